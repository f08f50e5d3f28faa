#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "builder/SampleCursor.h"
#include "builder/SampleHollow.h"
#include "builder/SampleLever.h"
#include "builder/SamplePointer.h"
#include "builder/SamplePopups.h"
#include "game/FarWalk.h"
#include "game/HollowRoad.h"
#include "game/KeptScreens.h"
#include "game/ReadOnlyFolder.h"
#include "game/ScreenCompare.h"
#include "game/StorySpots.h"
#include "scene/base/Configuration.h"
#include "scene/core/FrameRequests.h"
#include "scene/gameplay/Collect.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gui/Button.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/Indicator.h"
#include "scene/gui/InventoryPosition.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/UI.h"
#include "scene/logic/Action.h"
#include "scene/object/Stepper.h"
#include "scene/puzzles/LockCode.h"
#include "scene/puzzles/PuzzleCircles.h"
#include "scene/puzzles/PuzzleCollector.h"
#include "scene/puzzles/PuzzleMozaic.h"
#include "scene/puzzles/PuzzlePhysicMaze.h"
#include "scene/puzzles/PuzzleShift.h"
#include "scene/scenes/Scene.h"

// The story played from a new game to the credits by a player who skips every puzzle with
// the panel's SKIP button and searches the hollow with its HINT button: the buttons wait
// for their indicators, a press empties the charge, and the skipped puzzles hand over the
// runes as solved ones do.
namespace vantor {
namespace {

constexpr Spot SKIP{tools::SKIP_BUTTON.x, tools::SKIP_BUTTON.y};
constexpr Spot HINT{tools::HINT_BUTTON.x, tools::HINT_BUTTON.y};

// The charges after the first, in ms, as the player's difficulty gives them: short, so that
// the run keeps to its time, and apart from the first charges, so that a wrong one shows.
constexpr int NEXT_SKIP_MS = 600;
constexpr int NEXT_HINT_MS = 300;
static_assert(NEXT_SKIP_MS != tools::SKIP_CHARGE_MS && NEXT_HINT_MS != tools::HINT_CHARGE_MS);
// Hints asked in the hollow: the first charge and two of the difficulty's.
constexpr int HINTS = 3;

// A button of the panel and the indicator that gates it.
struct Gate {
    const char* indicator;
    const char* button;
    const char* delaySetting; // followed by the difficulty's name
    Spot at;
};
constexpr Gate SKIP_GATE{"_skip_indicator", "_skip_button", "skip_delay_", SKIP};
constexpr Gate HINT_GATE{"_hint_indicator", "_hint_button", "hint_delay_", HINT};

class StorySkipRoad : public HollowRoad {
protected:
    static const Indicator& charge(const Gate& gate) { return dynamic_cast<const Indicator&>(object(gate.indicator)); }
    static bool carries(const std::string& item) { return SceneManager::getUI().hasInInventory(item); }
    // The centre of the panel's slot that shows the item.
    static Spot slotOf(const std::string& item)
    {
        for (const InventoryPosition* position : SceneManager::getUI().positions_)
            if (position->getContent() != nullptr && position->getContent()->getName() == item) {
                const Vector5d at = position->getPosition();
                return Spot{static_cast<int>(at.x_), static_cast<int>(at.y_)};
            }
        throw std::runtime_error("no slot shows " + item);
    }

    // A click on a way, and the screen it leads to.
    void travel(Spot way, const std::string& to)
    {
        click(way);
        ASSERT_TRUE(reaches(to)) << "now on " << scene();
    }

    // Frames until the gate's button shows: never before its indicator is full, and in time
    // for a charge of the given length.
    void waitForTheButton(const Gate& gate, int chargeMs)
    {
        const Indicator& indicator = charge(gate);
        ASSERT_TRUE(shown(gate.indicator)) << gate.indicator;
        EXPECT_EQ(indicator.maxTimer_, chargeMs) << gate.indicator;
        for (int i = 0; i < chargeMs / 20 + 10 && !shown(gate.button); ++i) {
            ASSERT_NE(indicator.indicatorStatus_, Indicator::RESETTING) << gate.indicator;
            frames(1);
        }
        ASSERT_TRUE(shown(gate.button)) << gate.indicator << " did not fill";
        EXPECT_EQ(indicator.indicatorStatus_, Indicator::FULL) << gate.button << " showed before its charge";
        EXPECT_GE(indicator.curTimer_, indicator.maxTimer_) << gate.indicator;
    }

    // The button pressed: it goes, its indicator runs back to empty and charges again for
    // as long as the player's difficulty says.
    void press(const Gate& gate)
    {
        click(gate.at);
        const Indicator& indicator = charge(gate);
        EXPECT_FALSE(shown(gate.button)) << gate.button;
        EXPECT_TRUE(shown(gate.indicator)) << gate.indicator;
        ASSERT_EQ(indicator.indicatorStatus_, Indicator::RESETTING) << gate.indicator;
        for (int i = 0; i < 100 && indicator.indicatorStatus_ == Indicator::RESETTING; ++i)
            frames(1);
        EXPECT_EQ(indicator.indicatorStatus_, Indicator::CHARGING) << gate.indicator;
        EXPECT_LE(indicator.curTimer_, 40) << gate.indicator << " charges again from empty";
        EXPECT_EQ(indicator.maxTimer_, getConfigInt(gate.delaySetting + difficultyName(getDifficulty()), 0));
        EXPECT_FALSE(shown(gate.button)) << gate.button;
    }

    // Frames until the skip indicator is full (in time for a charge of the given length) and
    // its rule has run: the button is not offered on this screen, where nothing is left to
    // skip.
    void expectNoSkipOnceCharged(int chargeMs, const char* where)
    {
        const Indicator& indicator = charge(SKIP_GATE);
        ASSERT_TRUE(framesUntil(
            [&indicator] {
                return indicator.indicatorStatus_ == Indicator::FULL && indicator.curTimer_ >= indicator.maxTimer_;
            },
            chargeMs / 20 + 10))
            << "the charge did not fill " << where;
        EXPECT_TRUE(framesUntil([] { return variable(tools::SKIP_READY) == "yes"; })) << where;
        EXPECT_FALSE(shown(SKIP_GATE.button)) << "SKIP offered " << where;
    }

    // The button stays hidden over the frames, and the charge is neither spent nor lost.
    void expectNoSkipFor(int count, const std::string& where)
    {
        for (int frame = 0; frame < count && !HasFatalFailure(); ++frame) {
            ASSERT_FALSE(shown(SKIP_GATE.button)) << "SKIP offered " << where << ", frame " << frame;
            frames(1);
        }
        EXPECT_EQ(charge(SKIP_GATE).indicatorStatus_, Indicator::FULL) << where;
        EXPECT_EQ(variable(tools::SKIP_READY), "yes") << where;
    }

    // The charge full and ready: the button waits to be offered.
    static void expectChargeKept(const std::string& where)
    {
        const Indicator& indicator = charge(SKIP_GATE);
        EXPECT_EQ(indicator.indicatorStatus_, Indicator::FULL) << "the charge was spent " << where;
        EXPECT_GE(indicator.curTimer_, indicator.maxTimer_) << where;
        EXPECT_EQ(variable(tools::SKIP_READY), "yes") << where;
    }

    // Runs the action lines as a rule of their own, as the console's lines run.
    void runLines(const std::vector<std::string>& lines)
    {
        queueRule(lines, "skip_test", static_cast<std::int32_t>(ObjectEvent::LDownOpened), lineRuns_++);
        frames(2);
    }
    std::int32_t lineRuns_ = 0;

    void skip(int chargeMs)
    {
        waitForTheButton(SKIP_GATE, chargeMs);
        if (HasFatalFailure())
            return;
        press(SKIP_GATE);
    }

    // The lights behind the bells and the frames, come on in full.
    static bool boardLightsOn()
    {
        for (const char* light : {"bells_light", "frames_light"})
            if (!shown(light) || object(light).getOpacity() < 0.99f)
                return false;
        return true;
    }

    static void expectAll(const std::vector<std::string>& variables, const std::string& value)
    {
        for (const std::string& name : variables)
            EXPECT_EQ(variable(name), value) << name;
    }

    // The thing the last hint made blink; empty when none does.
    static std::string blinking()
    {
        std::string found;
        for (const tools::HollowFind& thing : tools::HOLLOW_FINDS)
            if (object(thing.name).hasStep(ST_BLINK)) {
                EXPECT_EQ(found, "") << "a hint makes one thing blink";
                found = thing.name;
            }
        return found;
    }
    // A line the thing counts for, one named on the list where there is one.
    static const Entry& lineOf(const std::string& thing)
    {
        const Entry* line = nullptr;
        for (const Entry& entry : tools::HOLLOW_ENTRIES)
            for (const char* find : entry.finds)
                if (thing == find && (line == nullptr || isListed(entry)))
                    line = &entry;
        if (line == nullptr)
            throw std::runtime_error("no line has " + thing);
        return *line;
    }

    // Asks a hint whenever its button is ready and finds the thing that blinks (a thing
    // waiting below the list's lines is found once the lines above it are); after a few
    // hints the rest of the list is found line by line.
    void searchTheHollowByHints()
    {
        int charge = tools::HINT_CHARGE_MS;
        for (int hints = 0; hints < HINTS && SceneManager::isHiddenActive(); ++hints) {
            waitForTheButton(HINT_GATE, charge);
            if (HasFatalFailure())
                return;
            press(HINT_GATE);
            charge = NEXT_HINT_MS;
            const std::string hinted = blinking();
            ASSERT_NE(hinted, "") << "the hint showed nothing";
            ASSERT_FALSE(collected(hinted)) << hinted << " was found already";
            ASSERT_TRUE(findUntilListed(lineOf(hinted))) << hinted;
            ASSERT_TRUE(findThing(hinted)) << hinted;
        }
        for (std::vector<const Entry*> left = listed(); !left.empty(); left = listed())
            ASSERT_TRUE(find(*left.front())) << left.front()->name;
    }
};

TEST_F(StorySkipRoad, EveryPuzzleSkippedAndTheHollowSearchedByHintsTheStoryRunsToTheCredits)
{
    start();
    frames(1);
    click(BEGIN);
    click(NEW_GAME);
    ASSERT_EQ(scene(), "cottage");
    setConfigValue(std::string("skip_delay_") + difficultyName(getDifficulty()), std::to_string(NEXT_SKIP_MS));
    setConfigValue(std::string("hint_delay_") + difficultyName(getDifficulty()), std::to_string(NEXT_HINT_MS));
    click(GLASSES);
    ASSERT_EQ(variable("cottage.note"), "read");
    click(GLASSES_UP_CLOSE);
    travel(DOOR, "garden");

    // The hollow, searched with the help of its hints.
    EXPECT_FALSE(shown(HINT_GATE.indicator)) << "the hint belongs to the hidden-object screen";
    travel(WAY_TO_THE_HOLLOW, "hollow");
    frames(1);
    searchTheHollowByHints();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(variable("garden.hollow"), "searched");
    framesUntil([] { return carries("hollow_key") && carries("hollow_ring"); });
    travel(WAY_BACK, "garden");
    EXPECT_FALSE(shown(HINT_GATE.button));

    // The vault: the first skip opens the code lock and solves the terminal, which brings
    // the key pad; the second opens the pad, which hands over the rune.
    travel(SIGNPOST, "moor");
    EXPECT_FALSE(shown(SKIP_GATE.button)) << "the skip charges from the level's loading";
    // Full, the button waits for a screen with a puzzle: not the moor, but the vault.
    expectNoSkipOnceCharged(tools::SKIP_CHARGE_MS, "on the moor");
    if (HasFatalFailure())
        return;
    travel(VAULT_HATCH, "vault");
    EXPECT_TRUE(shown(SKIP_GATE.button)) << "the full charge offers the button with the vault's puzzles";
    // Up to the moor and down again, the vault unsolved: the moor offers nothing, and the
    // vault offers the button again at once, its charge kept.
    travel(VAULT_UP, "moor");
    expectNoSkipFor(PATIENCE / 4, "on the moor reached from the unsolved vault");
    travel(VAULT_HATCH, "vault");
    EXPECT_TRUE(shown(SKIP_GATE.button)) << "the vault entered again offers the kept charge";
    skip(tools::SKIP_CHARGE_MS);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(variable("vault.skip"), "used");
    expectAll({"vault.terminal"}, "solved");
    // The lock's wheels turn to their symbols, and the lock opens onto the key pad.
    framesUntil([] { return variable("vault.lock") == "open" && shown("vault_pad"); });
    expectAll({"vault.lock"}, "open");
    for (const LockCodeGroup& wheel : dynamic_cast<const LockCode&>(object("vault_lock")).groupList_)
        EXPECT_EQ(wheel.currentIndex_, wheel.resultIndex_) << "a wheel shows its symbol";
    ASSERT_TRUE(shown("vault_pad"));
    EXPECT_FALSE(carries("vault_rune")) << "the pad is still shut";
    skip(NEXT_SKIP_MS);
    if (HasFatalFailure())
        return;
    // The pad types its code by itself.
    framesUntil([] { return variable("vault.pad") == "open"; });
    EXPECT_EQ(variable("vault.pad"), "open");
    framesUntil([] { return carries("vault_rune"); });
    ASSERT_TRUE(carries("vault_rune"));
    framesUntil([] { return variable("story.vault") == "found"; });
    EXPECT_EQ(variable("story.vault"), "found");
    expectNoSkipOnceCharged(NEXT_SKIP_MS, "in the vault once its last puzzle is skipped");
    travel(VAULT_UP, "moor");
    expectNoSkipFor(PATIENCE / 4, "on the moor reached from the solved vault");

    // The cellar has no puzzle: the bell is taken from the chest and laid on the altar by hand.
    travel(CELLAR_SIGN, "cellar");
    click(CHEST_LID);
    click(BELL);
    framesUntil([] { return carries("bell"); });
    framesUntil([] { return SceneManager::getUI().getStatus() == 3; });
    frames(2);
    click(slotOf("bell"));
    ASSERT_NE(Cursor::getDragged(), nullptr);
    click(ALTAR);
    ASSERT_EQ(variable("cellar.altar"), "done");
    framesUntil([] { return carries("cellar_rune"); });
    ASSERT_TRUE(carries("cellar_rune"));
    travel(CELLAR_TO_MOOR, "moor");
    // The vault entered again, from a moor loaded afresh, shows its puzzles solved: nothing
    // to skip there.
    expectNoSkipOnceCharged(tools::SKIP_CHARGE_MS, "on the moor");
    travel(VAULT_HATCH, "vault");
    for (int frame = 0; frame < PATIENCE / 2 && !HasFatalFailure(); ++frame) {
        ASSERT_FALSE(shown(SKIP_GATE.button)) << "SKIP offered in the vault entered again, frame " << frame;
        frames(1);
    }
    travel(VAULT_UP, "moor");

    // The boards room: one skip sets all four boards right, and the last hands the rune.
    travel(WORKSHOP_SIGN, "workshop");
    travel(BOARDS_SIGN, "boards");
    skip(tools::SKIP_CHARGE_MS);
    if (HasFatalFailure())
        return;
    expectAll({"boards.mosaic", "boards.maze", "boards.bells", "boards.shift"}, "done");
    EXPECT_TRUE(framesUntil(boardLightsOn)) << "the skipped bells and frames do not show they are right";
    framesUntil([] { return carries("boards_rune"); });
    ASSERT_TRUE(carries("boards_rune"));
    framesUntil([] { return variable("story.boards") == "found"; });
    EXPECT_EQ(variable("story.boards"), "found");
    expectNoSkipOnceCharged(NEXT_SKIP_MS, "in the boards room once its boards are skipped");

    // The mill: a skip on each floor skips that floor's puzzles.
    travel(MILL_SIGN, "mill");
    skip(tools::SKIP_CHARGE_MS);
    if (HasFatalFailure())
        return;
    expectAll({"mill.circles", "mill.lock"}, "done");
    // The lever is no puzzle to skip: the skip hoists the sack for it.
    framesUntil([] { return variable("mill.lever") == "hoisted"; });
    EXPECT_EQ(variable("mill.lever"), "hoisted");
    framesUntil(
        [] { return dynamic_cast<Placable&>(object("mill_sack")).getPosition().y_ <= tools::LEVER_SACK_HOISTED.y; });
    expectAt("mill_sack", Spot{tools::LEVER_SACK_HOISTED.x, tools::LEVER_SACK_HOISTED.y});
    expectAll({"loft.collector", "loft.groups"}, "unsolved");
    EXPECT_FALSE(carries("mill_rune")) << "the loft's puzzles are still to do";
    expectNoSkipOnceCharged(NEXT_SKIP_MS, "on the mill's floor once its puzzles are skipped");
    travel(MILL_LADDER, "loft");
    EXPECT_TRUE(shown(SKIP_GATE.button)) << "the full charge offers the button with the loft's puzzles";
    skip(NEXT_SKIP_MS);
    if (HasFatalFailure())
        return;
    expectAll({"loft.collector", "loft.groups"}, "done");
    for (const PuzzleCollectorElement* lamp : dynamic_cast<const PuzzleCollector&>(object("loft_collector")).elementList_)
        EXPECT_TRUE(lamp->isDone()) << lamp->getName() << " is lit";
    framesUntil([] { return carries("mill_rune"); });
    ASSERT_TRUE(carries("mill_rune")) << "the loft's puzzles were the mill's last";
    framesUntil([] { return variable("story.mill") == "found"; });
    EXPECT_EQ(variable("story.mill"), "found");
    expectNoSkipOnceCharged(NEXT_SKIP_MS, "in the loft once its puzzles are skipped");
    travel(LOFT_LADDER, "mill");
    EXPECT_FALSE(shown(SKIP_GATE.button)) << "SKIP offered on the mill's solved floor";
    travel(MILL_BACK, "boards");
    // The boards room entered again, its boards set right and showing it.
    EXPECT_TRUE(framesUntil(boardLightsOn)) << "the boards room entered again";
    expectNoSkipOnceCharged(tools::SKIP_CHARGE_MS, "in the boards room entered again");
    travel(BOARDS_TO_WORKSHOP, "workshop");
    travel(WORKSHOP_TO_MOOR, "moor");
    expectNoSkipOnceCharged(tools::SKIP_CHARGE_MS, "on the moor reached from the workshop");
    framesUntil([] { return variable("story.boards") == "found"; });

    // The stones open their ring; the four runes laid in it from the panel wake them, and
    // the credits roll into the main menu.
    for (const char* area : {"vault", "cellar", "boards", "mill"})
        EXPECT_EQ(variable(std::string("story.") + area), "found") << area;
    click(STONES);
    auto& ring = dynamic_cast<Collect&>(object("stones_ring"));
    framesUntil([&ring] { return ring.getStatus() == 3; });
    ASSERT_EQ(ring.getStatus(), 3) << "the ring is open";
    for (const RingSlot& slot : STONES_RING) {
        Spot place{};
        walk::showInThePanel(*this, slot.rune, place);
        if (HasFatalFailure())
            return;
        click(place);
        ASSERT_NE(Cursor::getDragged(), nullptr) << slot.rune;
        click(slot.at);
        EXPECT_TRUE(ring.isCollected(slot.rune)) << slot.rune;
    }
    EXPECT_EQ(variable("story.ending"), "reached");
    // The stones' waking, charged or not, offers nothing to skip.
    for (int frame = 0; frame < CREDITS_FRAMES && scene() != "credits" && !HasFatalFailure(); ++frame) {
        ASSERT_FALSE(shown(SKIP_GATE.button)) << "SKIP offered while the stones wake";
        frames(1);
    }
    ASSERT_EQ(scene(), "credits");
    click(NOTHING_ON_THE_CREDITS);
    EXPECT_EQ(scene(), "main_menu");
}

// ----------------------------------------------------------------- the moor's ways

// A way onto the moor, taken with the skip's charge full: from the moor along the road to
// where the way starts, then the way itself.
struct MoorWayCase {
    const char* name;
    std::vector<std::pair<Spot, const char*>> road; // clicks from the moor, and the screens they lead to
    Spot way;
    bool withinTheLevel; // no load between: the charge stays full
};

void PrintTo(const MoorWayCase& c, std::ostream* out)
{
    *out << c.name;
}

class MoorWay : public StorySkipRoad, public ::testing::WithParamInterface<MoorWayCase> {};

// Whichever way the player comes onto the moor, which has no puzzle, the skip button is not
// offered there and a click where it would be spends nothing; down in the vault, whose
// puzzles are all in play, the button is offered as soon as the charge is full.
TEST_P(MoorWay, OffersNoSkipOnTheMoorAndTheVaultOffersItWithTheChargeKept)
{
    const MoorWayCase& c = GetParam();
    startNewGameOnTheMoor();
    if (HasFatalFailure())
        return;
    expectNoSkipOnceCharged(tools::SKIP_CHARGE_MS, "on the moor");
    for (const auto& [at, screen] : c.road) {
        travel(at, screen);
        if (HasFatalFailure())
            return;
        if (std::string(screen) == "vault")
            EXPECT_TRUE(shown(SKIP_GATE.button)) << "the full charge offers the button with the vault's puzzles";
    }
    travel(c.way, "moor");
    if (HasFatalFailure())
        return;
    if (c.withinTheLevel) {
        expectNoSkipFor(PATIENCE / 4, std::string("on the moor reached ") + c.name);
        settlePointer(POINTER_AT_REST);
        keepScreen(std::string("moor_reached_") + c.name);
    } else {
        expectNoSkipOnceCharged(tools::SKIP_CHARGE_MS, "on the moor reached by a load");
    }
    if (HasFatalFailure())
        return;
    // Where the button would be there is only the panel.
    click(SKIP);
    expectNoSkipFor(10, "after a click where the button would be");
    EXPECT_EQ(variable("vault.skip"), "unused");

    travel(VAULT_HATCH, "vault");
    EXPECT_TRUE(shown(SKIP_GATE.button)) << "the vault entered again does not offer the full charge";
    expectChargeKept("on the way down");
    EXPECT_EQ(variable("vault.lock"), "shut");
    if (c.withinTheLevel) {
        settlePointer(POINTER_AT_REST);
        keepScreen(std::string("vault_offers_skip_again_") + c.name);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MoorWay,
    ::testing::Values(MoorWayCase{"UpFromTheUnsolvedVault", {{VAULT_HATCH, "vault"}}, VAULT_UP, true},
                      MoorWayCase{"ByTheGardensSignpost", {{MOOR_TO_GARDEN, "garden"}}, SIGNPOST, false},
                      MoorWayCase{"FromTheWorkshop", {{WORKSHOP_SIGN, "workshop"}}, WORKSHOP_TO_MOOR, false},
                      MoorWayCase{"FromTheCellar", {{CELLAR_SIGN, "cellar"}}, CELLAR_TO_MOOR, false},
                      MoorWayCase{"ThroughTheMenu", {{MENU, "main_menu"}}, CONTINUE, false}),
    [](const ::testing::TestParamInfo<MoorWayCase>& info) { return std::string(info.param.name); });

// --------------------------------------------------------- a click with nothing to skip

// Where the button is shown (as a level's own rules may show it) with nothing left to skip,
// a click on it skips nothing and spends nothing: the charge stays full and the button goes,
// to be offered, and spent, where there is a puzzle to skip.
struct NothingToSkipCase {
    const char* name;
    Spot way; // to the screen, from the moor; {0, 0} for the moor itself
    const char* screen;
    bool solved;     // its puzzles done first, as their own solutions do them
    bool vaultBelow; // the unsolved vault is a way down from it
};

void PrintTo(const NothingToSkipCase& c, std::ostream* out)
{
    *out << c.name;
}

class NothingToSkip : public StorySkipRoad, public ::testing::WithParamInterface<NothingToSkipCase> {
protected:
    // The lock turned to its symbols, then the key pad opened and the terminal's word found:
    // the rune is handed over.
    void solveTheVault()
    {
        runLines({"$solve vault_lock"});
        ASSERT_TRUE(framesUntil([] { return variable("vault.lock") == "open" && shown("vault_pad"); }));
        runLines({"$unlock vault_pad", "$solve vault_terminal"});
        ASSERT_TRUE(framesUntil([] { return variable("story.vault") == "found"; }));
    }
};

TEST_P(NothingToSkip, AClickOnTheButtonKeepsTheCharge)
{
    const NothingToSkipCase& c = GetParam();
    startNewGameOnTheMoor();
    if (HasFatalFailure())
        return;
    expectNoSkipOnceCharged(tools::SKIP_CHARGE_MS, "on the moor");
    if (c.way.x != 0)
        travel(c.way, c.screen);
    if (c.solved)
        solveTheVault();
    if (HasFatalFailure())
        return;
    // The story's pop-up gone by itself.
    ASSERT_TRUE(framesUntil([] { return object("story_popup").getStatus() == PopupMessage::HIDDEN; }));
    expectNoSkipFor(PATIENCE / 10, std::string("with nothing to skip ") + c.name);
    const std::vector<std::string> before = {variable("vault.lock"), variable("vault.pad"), variable("vault.terminal")};

    Action offered("$skip on", "");
    ASSERT_TRUE(offered.execute("", ""));
    ASSERT_TRUE(shown(SKIP_GATE.button));
    click(SKIP);
    EXPECT_EQ(variable("vault.skip"), "refused");
    EXPECT_EQ(variable(tools::SKIP_PRESSED), "no");
    EXPECT_EQ((std::vector<std::string>{variable("vault.lock"), variable("vault.pad"), variable("vault.terminal")}),
              before);
    expectChargeKept("after a click that skipped nothing");
    expectNoSkipFor(PATIENCE / 10, "after a click that skipped nothing");
    if (!c.vaultBelow || HasFatalFailure())
        return;
    travel(VAULT_HATCH, "vault");
    EXPECT_TRUE(shown(SKIP_GATE.button)) << "the kept charge is not offered with the vault's puzzles";
    press(SKIP_GATE);
    EXPECT_EQ(variable("vault.skip"), "used");
    framesUntil([] { return variable("vault.lock") == "open"; });
    EXPECT_EQ(variable("vault.lock"), "open");
}

INSTANTIATE_TEST_SUITE_P(Screens, NothingToSkip,
                         ::testing::Values(NothingToSkipCase{"OnTheMoor", Spot{0, 0}, "moor", false, true},
                                           NothingToSkipCase{"InTheSolvedVault", VAULT_HATCH, "vault", true, false}),
                         [](const ::testing::TestParamInfo<NothingToSkipCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------- the panel's buttons under a message

// A button of the panel offered on its screen when a save fails there: the player's message
// shows over the screen dimmed, the panel's strip and the button included, and a click on the
// button only closes the message.
class UnderTheMessage;
struct UnderTheMessageCase {
    const char* name;
    const Gate* gate;
    int chargeMs;
    void (*reach)(UnderTheMessage& road);
    std::vector<std::string> (*whatAPressDoes)(); // what the button's press changes
};

void PrintTo(const UnderTheMessageCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnderTheMessage : public StorySkipRoad, public ::testing::WithParamInterface<UnderTheMessageCase> {
public:
    static void toTheVault(UnderTheMessage& road)
    {
        road.startNewGameOnTheMoor();
        if (!HasFatalFailure())
            road.travel(VAULT_HATCH, "vault");
    }
    static void toTheHollow(UnderTheMessage& road)
    {
        road.startNewGameInTheGarden();
        if (!HasFatalFailure())
            road.travel(WAY_TO_THE_HOLLOW, "hollow");
    }
    static std::vector<std::string> theVault()
    {
        return {variable("vault.lock"), variable("vault.pad"), variable("vault.terminal"), variable("vault.skip"),
                variable(tools::SKIP_PRESSED)};
    }
    static std::vector<std::string> theHollow() { return {blinking(), variable(tools::HINT_READY)}; }

protected:
    static PopupMessage& message() { return dynamic_cast<PopupMessage&>(object(PLAYER_MESSAGE_POPUP)); }
    static bool lit(const Gate& gate)
    {
        const auto& button = dynamic_cast<const Button&>(object(gate.button));
        return button.shownImage() == button.hoveredImage_;
    }
    // The gate's charge full and its button offered.
    static void expectOffered(const Gate& gate, const std::string& when)
    {
        EXPECT_TRUE(shown(gate.button)) << gate.button << " " << when;
        EXPECT_EQ(charge(gate).indicatorStatus_, Indicator::FULL) << gate.indicator << " " << when;
        EXPECT_GE(charge(gate).curTimer_, charge(gate).maxTimer_) << gate.indicator << " " << when;
    }
};

// The dimmed screen lets through this much of each colour (the sample's black at 110 of 255).
constexpr double SEEN_THROUGH_THE_DIM = (255.0 - 110.0) / 255.0;

TEST_P(UnderTheMessage, TheButtonIsDimmedWithThePanelAndItsClickOnlyClosesTheMessage)
{
    const UnderTheMessageCase& c = GetParam();
    const Gate& gate = *c.gate;
    c.reach(*this);
    if (HasFatalFailure())
        return;
    const std::string screen = scene();
    waitForTheButton(gate, c.chargeMs);
    if (HasFatalFailure())
        return;
    // The button lights up under the pointer, as long as nothing lies over it.
    movePointer(gate.at);
    frames(2);
    ASSERT_TRUE(lit(gate));
    movePointer(MENU);
    ASSERT_TRUE(framesUntil([] { return panel().getStatus() == 2; })) << "the panel never slid out";
    frames(2);
    const tools::Image before = screenshot();
    const std::vector<std::string> untouched = c.whatAPressDoes();
    {
        const ReadOnlyFolder readOnly(dataFolder(), dataFolder() / "Player.sav");
        click(MENU);
    }
    ASSERT_EQ(scene(), screen);
    ASSERT_TRUE(framesUntil([] { return message().getStatus() == PopupMessage::SHOWN; }));
    ASSERT_TRUE(framesUntil([] { return object(tools::PLAYER_MESSAGE_COVER).getOpacity() > 0.99f; }));
    frames(2);

    // The whole screen is dimmed alike: the button, the panel's edge, and the screen on both
    // sides of the line where the message's own backdrop gives way to its cover over the panel.
    const tools::Image during = screenshot();
    const int line = tools::PLAYER_MESSAGE_OVER_PANEL_TOP;
    for (const Spot at :
         {gate.at, PANEL_EDGE, Spot{20, line - 1}, Spot{20, line}, Spot{512, line - 1}, Spot{512, line}}) {
        SCOPED_TRACE(::testing::Message() << "(" << at.x << "," << at.y << ")");
        const tools::Rgba& lit = before.at(at.x, at.y);
        const tools::Rgba& dim = during.at(at.x, at.y);
        EXPECT_NEAR(dim.r, lit.r * SEEN_THROUGH_THE_DIM, 3.0);
        EXPECT_NEAR(dim.g, lit.g * SEEN_THROUGH_THE_DIM, 3.0);
        EXPECT_NEAR(dim.b, lit.b * SEEN_THROUGH_THE_DIM, 3.0);
    }

    // Under the pointer the button stays unlit, and its click closes the message and does
    // nothing else: the charge stays full for the next click.
    movePointer(gate.at);
    frames(2);
    EXPECT_FALSE(lit(gate)) << "the button lights up under the message";
    keepScreen(std::string("message_over_the_panel_") + c.name);
    click(gate.at);
    EXPECT_TRUE(framesUntil([] { return message().getStatus() == PopupMessage::HIDDEN; }));
    EXPECT_EQ(c.whatAPressDoes(), untouched) << "the click that closed the message pressed the button";
    expectOffered(gate, "after the message");
    EXPECT_EQ(scene(), screen);
    EXPECT_FALSE(shown(tools::PLAYER_MESSAGE_COVER));

    // The message gone, the button takes the next click, as it does.
    movePointer(gate.at);
    frames(2);
    EXPECT_TRUE(lit(gate));
    press(gate);
    EXPECT_NE(c.whatAPressDoes(), untouched) << "the button did nothing after the message";
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, UnderTheMessage,
    ::testing::Values(UnderTheMessageCase{"SkipInTheVault", &SKIP_GATE, tools::SKIP_CHARGE_MS,
                                          &UnderTheMessage::toTheVault, &UnderTheMessage::theVault},
                      UnderTheMessageCase{"HintInTheHollow", &HINT_GATE, tools::HINT_CHARGE_MS,
                                          &UnderTheMessage::toTheHollow, &UnderTheMessage::theHollow}),
    [](const ::testing::TestParamInfo<UnderTheMessageCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------- a skipped puzzle's look

// The picture a thing is drawn with, by its name in the textures pack.
std::string pictureOf(const Blitable& thing)
{
    const std::string& path = thing.texture_.path_;
    return path.substr(path.find_last_of('/') + 1);
}

Spot spotOf(double x, double y)
{
    return Spot{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

PlacedPicture upright(const Serializable& thing)
{
    const auto& drawn = dynamic_cast<const Blitable&>(thing);
    return {pictureOf(drawn), spotOf(drawn.getPosition().x_, drawn.getPosition().y_)};
}

// A skipped puzzle and how its solution looks: groups of its solved pieces, each group a
// part of the screen where their pictures lie upright at their places, over what shows behind
// them once they are solved (a board's light) and the screen's own background.
struct SolvedGroup {
    std::vector<PlacedPicture> behind;
    std::vector<PlacedPicture> pieces;
};
using Look = std::vector<SolvedGroup>;
// The lights the boards room shows behind its skipped boards whose look changes.
constexpr const char* LIT[] = {"mosaic_light", "maze_light", "frames_light"};

struct SolvedLookCase {
    const char* name;
    void (*reach)(MainRoad&);
    bool (*settled)();
    Look (*solution)();
};

void PrintTo(const SolvedLookCase& c, std::ostream* out)
{
    *out << c.name;
}

class SkippedPuzzle : public MainRoad, public ::testing::WithParamInterface<SolvedLookCase> {
protected:
    // The part of the screen the pictures cover.
    static ScreenBox around(const std::vector<PlacedPicture>& placed)
    {
        std::vector<std::string> names;
        for (const PlacedPicture& picture : placed)
            names.push_back(picture.name);
        const std::map<std::string, tools::Image> pictures = builderPictures(names);
        int left = 1024, top = 768, right = 0, bottom = 0;
        for (const PlacedPicture& picture : placed) {
            const tools::Image& image = pictures.at(picture.name);
            left = std::min(left, picture.centre.x - image.width / 2);
            top = std::min(top, picture.centre.y - image.height / 2);
            right = std::max(right, picture.centre.x - image.width / 2 + image.width);
            bottom = std::max(bottom, picture.centre.y - image.height / 2 + image.height);
        }
        return ScreenBox{left, top, right - left, bottom - top};
    }
};

TEST_P(SkippedPuzzle, ShowsItsSolvedLook)
{
    const SolvedLookCase& c = GetParam();
    c.reach(*this);
    if (HasFatalFailure())
        return;
    const std::string screen = scene();
    // The button shown at once, as its full charge shows it (the charge is the skip road's).
    Action ready("$skip on", "");
    ASSERT_TRUE(ready.execute("", ""));
    click(SKIP);
    ASSERT_TRUE(framesUntil(c.settled)) << "the skip did not solve it";
    // Out of the way: the story's pop-up that tells of a rune handed over gone by itself (its
    // band reaches over the mosaic's upper tiles), the pointer at rest, and the panel, which
    // the rune brings in, sent out again.
    ASSERT_TRUE(framesUntil([] { return object("story_popup").getStatus() == PopupMessage::HIDDEN; }));
    settlePointer(POINTER_AT_REST);
    panel().slideOut();
    ASSERT_TRUE(framesUntil([] { return panel().getStatus() == 2; }));
    const std::string background = pictureOf(*SceneManager::getScene(screen));
    const tools::Image shown = screenshot();
    for (const SolvedGroup& group : c.solution()) {
        ASSERT_FALSE(group.pieces.empty());
        std::vector<PlacedPicture> drawn = group.behind;
        drawn.insert(drawn.end(), group.pieces.begin(), group.pieces.end());
        expectRegionShows(shown, expectedScreen(background, drawn), group.pieces.front().name.c_str(),
                          around(group.pieces));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Looks, SkippedPuzzle,
    ::testing::Values(
        // Every tile of the mosaic upright, the maze's ball at rest in its cup, and every
        // frame with its own picture, each board lit from behind.
        SolvedLookCase{"TheBoards",
                       [](MainRoad& road) {
                           road.startNewGameOnTheMoor();
                           if (::testing::Test::HasFatalFailure())
                               return;
                           road.click(WORKSHOP_SIGN);
                           road.click(BOARDS_SIGN);
                       },
                       [] {
                           // The frames cross-fade to their own pictures after the skip has
                           // set them right: settled once no picture of theirs fades.
                           const auto& shift = dynamic_cast<const PuzzleShift&>(MainRoad::object("board_shift"));
                           const auto fading = [](const Serializable* frame) {
                               const auto& pictures = dynamic_cast<const PuzzleShiftGroup&>(*frame).objects_;
                               return std::any_of(pictures.begin(), pictures.end(), [](const Serializable* picture) {
                                   return picture->changeVisibleStateModificator_ != 0;
                               });
                           };
                           // The rolling ball fades into the cup that shows it at rest.
                           const auto& maze = dynamic_cast<const PuzzlePhysicMaze&>(MainRoad::object("board_maze"));
                           return MainRoad::variable("boards.mosaic") == "done" && shift.isDone_
                                  && shift.blockTimer_ <= 0
                                  && std::none_of(shift.objects_.begin(), shift.objects_.end(), fading)
                                  && maze.actor_->getOpacity() < 0.01f
                                  && std::all_of(std::begin(LIT), std::end(LIT), [](const char* light) {
                                         return MainRoad::object(light).getOpacity() > 0.99f;
                                     });
                       },
                       [] {
                           Look look(3);
                           look[0].behind.push_back(upright(MainRoad::object("mosaic_light")));
                           for (const Serializable* tile :
                                dynamic_cast<const PuzzleMozaic&>(MainRoad::object("board_mosaic")).objects_)
                               look[0].pieces.push_back(upright(*tile));
                           look[1].behind.push_back(upright(MainRoad::object("maze_light")));
                           const PlacedPicture board = upright(MainRoad::object("board_maze"));
                           look[1].pieces = {board, {"maze_ball_home.png", board.centre}};
                           look[2].behind.push_back(upright(MainRoad::object("frames_light")));
                           for (const Serializable* frame :
                                dynamic_cast<const PuzzleShift&>(MainRoad::object("board_shift")).objects_) {
                               const auto& group = dynamic_cast<const PuzzleShiftGroup&>(*frame);
                               look[2].pieces.push_back(upright(*group.findObject(group.getResultName())));
                           }
                           return look;
                       }},
        // The millstones with their marks up, and each bolt settled in its frame.
        SolvedLookCase{"TheMillsFloor",
                       [](MainRoad& road) { road.startNewGameInTheMill(); },
                       [] {
                           return dynamic_cast<const PuzzleCircles&>(MainRoad::object("mill_circles")).isDone_
                                  && MainRoad::variable("mill.lock") == "done";
                       },
                       [] {
                           Look look(1);
                           for (const auto& [stone, fixed] :
                                dynamic_cast<const PuzzleCircles&>(MainRoad::object("mill_circles")).circles_)
                               look[0].pieces.push_back(upright(*stone));
                           for (const char* bolt : {"mill_bolt_upper", "mill_bolt_lower"}) {
                               look.emplace_back();
                               for (const char* part : {"_rail", "_frame", "_caught"})
                                   look.back().pieces.push_back(upright(MainRoad::object(std::string(bolt) + part)));
                           }
                           return look;
                       }}),
    [](const ::testing::TestParamInfo<SolvedLookCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantor
