#include <SDL/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "builder/SampleLever.h"
#include "game/FarWalk.h"
#include "game/MainRoad.h"
#include "game/StorySpots.h"
#include "scene/core/FrameRequests.h"
#include "scene/gameplay/Collect.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/UI.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/logic/TaskManager.h"
#include "scene/physical/PhysicalCloth.h"
#include "scene/scenes/Scene.h"
#include "scene/sound/SoundManager.h"
#include "scene/text/StringManager.h"

// The sample's story played through the real program: the ways between the screens, the
// task list, the pop-ups, the close view of the cottage's note, the moor's banner, the
// runes carried from level to level and the stones that end the game with the credits.
namespace vantor {
namespace {

const std::vector<std::string> ALL_TASKS = {"story_note",   "story_vault", "story_cellar",
                                            "story_boards", "story_mill",  "story_stones"};

class StoryRoad : public MainRoad {
protected:
    void enterTheMoor()
    {
        startNewGameOnTheMoor();
        if (HasFatalFailure())
            return;
    }
    // The names of the tasks the panel lists, in its order.
    static std::vector<std::string> activeTasks()
    {
        std::vector<std::string> names;
        for (const Task& task : TaskManager::instance().getActiveTasks(0, -1))
            names.push_back(task.name_);
        return names;
    }
    static PopupMessage& popup(const std::string& name = "story_popup")
    {
        return dynamic_cast<PopupMessage&>(object(name));
    }
    // The pop-up is on its way in or shown, with the string-table text of the key.
    static void expectPopup(const std::string& key, const std::string& name = "story_popup")
    {
        const PopupMessage& shown = popup(name);
        EXPECT_TRUE(shown.getStatus() == PopupMessage::APPEARING || shown.getStatus() == PopupMessage::SHOWN)
            << shown.getStatus();
        EXPECT_EQ(shown.block_.text_, StringManager::instance().strings_[key]);
    }
    // Frames until the area's rune is noted: its story variable says "found" and the pop-up
    // tells of it.
    void waitForTheRuneNoted(const std::string& area)
    {
        framesUntil([&area] {
            const PopupMessage& shown = popup();
            return variable("story." + area) == "found"
                   && (shown.getStatus() == PopupMessage::APPEARING || shown.getStatus() == PopupMessage::SHOWN)
                   && shown.block_.text_ == StringManager::instance().strings_["story_rune_" + area];
        });
    }
    // Runs the action lines as a rule of their own, the way the console's lines run. Each
    // call's rule has a modifier of its own: a rule that has run does not take its event
    // again.
    void runLines(const std::vector<std::string>& lines)
    {
        queueRule(lines, "story_test", static_cast<std::int32_t>(ObjectEvent::LDownOpened), lineRuns_++);
        frames(2);
    }
    static Vector4d view(const std::string& screen) { return SceneManager::getScene(screen)->getViewRect(); }
    std::int32_t lineRuns_ = 0;
    // Brings the panel in, when it has slid out, and takes the item in its first slot onto
    // the pointer; the item's name, or "" when the panel gave none.
    std::string takeFromPanel()
    {
        movePointer(PANEL_EDGE);
        framesUntil([] { return SceneManager::getUI().getStatus() == 3; });
        movePointer(FIRST_PANEL_SLOT);
        frames(1);
        click(FIRST_PANEL_SLOT);
        const Serializable* held = Cursor::getDragged();
        return held != nullptr ? held->getName() : "";
    }
    // Takes the rune in the panel's first slot onto the pointer and lays it in its slot of
    // the stones' ring; the rune's name, or "" when the panel gave none.
    std::string placeFirstRune()
    {
        const std::string rune = takeFromPanel();
        for (const RingSlot& slot : STONES_RING)
            if (rune == slot.rune)
                click(slot.at);
        return rune;
    }
    // The runes, as if carried in from their places, each noted "found" by its arrival.
    void carryRunes(const std::vector<std::string>& areas)
    {
        std::vector<std::string> lines;
        for (const std::string& area : areas)
            lines.push_back("$require " + area + "_rune");
        runLines(lines);
        framesUntil([&areas] {
            for (const std::string& area : areas)
                if (variable("story." + area) != "found")
                    return false;
            return true;
        });
    }
    static Collect& ring() { return dynamic_cast<Collect&>(object("stones_ring")); }
    void waitForRing(int status)
    {
        framesUntil([status] { return ring().getStatus() == status; });
    }
    // The objects of the level with a rule that loads another level.
    static std::vector<std::string> levelLoaders()
    {
        std::vector<std::string> names;
        for (const Rule& rule : ObjectManager::ruleset_)
            for (const Action& action : rule.actions_)
                if (action.type_ == Action::commandFromName("$game_load")
                    && ObjectManager::findObject(rule.source_) != nullptr)
                    names.push_back(rule.source_);
        return names;
    }
    static bool usable(const std::string& name) { return object(name).isVisible() && object(name).isSensitive(); }
};

const std::vector<std::string> ALL_AREAS = {"vault", "cellar", "boards", "mill"};
// The level-loading signs of the moor and where they stand.
struct MoorSign {
    const char* name;
    Spot at;
};
constexpr MoorSign MOOR_SIGNS[] = {
    {"moor_garden", MOOR_TO_GARDEN}, {"workshop_sign", WORKSHOP_SIGN}, {"cellar_sign", CELLAR_SIGN}};

// ------------------------------------------------------------------------ ways back

struct WayCase {
    const char* name;
    std::vector<Spot> road;     // clicks from the moor
    std::vector<std::string> screens; // the screen after each click
    const char* ambience;              // what plays on the last of them
    Spot wayBack;
    const char* back;
};

void PrintTo(const WayCase& c, std::ostream* out)
{
    *out << c.name;
}

class WaysBack : public StoryRoad, public ::testing::WithParamInterface<WayCase> {};

TEST_P(WaysBack, EveryScreenOffTheMoorHasAWayBackToWhereItWasReached)
{
    const WayCase& c = GetParam();
    enterTheMoor();
    if (HasFatalFailure())
        return;
    for (std::size_t i = 0; i < c.road.size(); ++i) {
        click(c.road[i]);
        ASSERT_EQ(scene(), c.screens[i]);
    }
    EXPECT_TRUE(playing(c.ambience)) << c.ambience;
    click(c.wayBack);
    EXPECT_EQ(scene(), c.back);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WaysBack,
    ::testing::Values(WayCase{"moor", {}, {}, "wind", MOOR_TO_GARDEN, "garden"},
                      WayCase{"vault", {VAULT_HATCH}, {"vault"}, "wind", VAULT_UP, "moor"},
                      WayCase{"workshop", {WORKSHOP_SIGN}, {"workshop"}, "machines", WORKSHOP_TO_MOOR, "moor"},
                      WayCase{"cellar", {CELLAR_SIGN}, {"cellar"}, "drips", CELLAR_TO_MOOR, "moor"},
                      WayCase{"boards", {WORKSHOP_SIGN, BOARDS_SIGN}, {"workshop", "boards"}, "machines",
                              BOARDS_TO_WORKSHOP, "workshop"},
                      WayCase{"mill", {WORKSHOP_SIGN, BOARDS_SIGN, MILL_SIGN}, {"workshop", "boards", "mill"},
                              "machines", MILL_BACK, "boards"}),
    [](const ::testing::TestParamInfo<WayCase>& info) { return std::string(info.param.name); });

TEST_F(StoryRoad, TheWayBackFromTheMoorOpensTheGardenWithTheTasksAsTheyWere)
{
    enterTheMoor();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(activeTasks(), ALL_TASKS) << "a new game gives every task";
    click(MOOR_TO_GARDEN);
    ASSERT_EQ(scene(), "garden");
    EXPECT_TRUE(playing("birds"));
    EXPECT_FALSE(shown("cottage")) << "the way back opens on the garden, not the cottage";
    EXPECT_EQ(activeTasks(), ALL_TASKS) << "the garden's level does not hand the tasks out again";
    click(GATE);
    EXPECT_EQ(scene(), "cottage");
}

// ------------------------------------------------------------------- tasks kept done

// A leg of a road: a click on a way and the screen it leads to. MENU stands for the menu's
// save and CONTINUE, RESTARTED for a restart of the program and CONTINUE; both lead back to
// the screen the game was on.
struct Leg {
    Spot at;
    const char* scene;
};
constexpr Spot RESTARTED{-1, -1};

struct KeptTaskCase {
    const char* name;
    const char* task;
    std::vector<Leg> road; // from where the task is done
};

void PrintTo(const KeptTaskCase& c, std::ostream* out)
{
    *out << c.name;
}

class KeptTask : public StoryRoad, public ::testing::WithParamInterface<KeptTaskCase> {
protected:
    // The task done where the road starts.
    void doTheTask(const std::string& task)
    {
        if (task == "story_note") {
            startNewGameInTheCottage();
            if (HasFatalFailure())
                return;
            click(GLASSES);
            click(GLASSES_UP_CLOSE);
        } else {
            startNewGameInTheMill();
            if (HasFatalFailure())
                return;
            runLines({"$require mill_rune"});
            framesUntil([] { return variable("story.mill") == "found"; });
        }
        ASSERT_FALSE(listed(task)) << task << " is done";
    }
    static bool listed(const std::string& task)
    {
        const std::vector<std::string> tasks = activeTasks();
        return std::find(tasks.begin(), tasks.end(), task) != tasks.end();
    }
    void walk(const Leg& leg)
    {
        if (leg.at.x == MENU.x && leg.at.y == MENU.y) {
            click(MENU);
            framesUntil([] { return scene() == "main_menu"; });
        } else if (leg.at.x == RESTARTED.x) {
            click(MENU);
            framesUntil([] { return scene() == "main_menu"; });
            restart();
            click(BEGIN);
        } else {
            click(leg.at);
        }
        if (scene() == "main_menu")
            click(CONTINUE);
        framesUntil([&leg] { return scene() == leg.scene; });
        ASSERT_EQ(scene(), leg.scene);
        // The task list is given again by the level's load, at once or from the variables.
        framesUntil([] { return !TaskManager::instance().getActiveTasks(0, -1).empty(); });
    }
};

TEST_P(KeptTask, StaysDoneOverTheMenuARestartAndLaterLevels)
{
    const KeptTaskCase& c = GetParam();
    doTheTask(c.task);
    if (HasFatalFailure())
        return;
    for (const Leg& leg : c.road) {
        walk(leg);
        if (HasFatalFailure())
            return;
        EXPECT_FALSE(listed(c.task)) << c.task << " is back on the list in " << leg.scene
                                     << (leg.at.x == MENU.x ? " after the menu" : "");
        EXPECT_TRUE(listed("story_stones")) << "the tasks still to do are listed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, KeptTask,
    ::testing::Values(
        // Read in the cottage; no rune tells it in the levels after.
        KeptTaskCase{"TheNoteRead",
                     "story_note",
                     {{DOOR, "garden"},
                      {SIGNPOST, "moor"},
                      {WORKSHOP_SIGN, "workshop"},
                      {MENU, "workshop"},
                      {BOARDS_SIGN, "boards"},
                      {MILL_SIGN, "mill"},
                      {MILL_LADDER, "loft"},
                      {RESTARTED, "loft"},
                      {LOFT_LADDER, "mill"},
                      {MILL_BACK, "boards"},
                      {BOARDS_TO_WORKSHOP, "workshop"},
                      {WORKSHOP_TO_MOOR, "moor"},
                      {CELLAR_SIGN, "cellar"},
                      {CELLAR_TO_MOOR, "moor"},
                      {MOOR_TO_GARDEN, "garden"}}},
        // The mill's rune carried up to the loft and back down the road.
        KeptTaskCase{"TheMillGoing",
                     "story_mill",
                     {{MILL_LADDER, "loft"},
                      {MENU, "loft"},
                      {RESTARTED, "loft"},
                      {LOFT_LADDER, "mill"},
                      {MILL_BACK, "boards"},
                      {BOARDS_TO_WORKSHOP, "workshop"},
                      {WORKSHOP_TO_MOOR, "moor"}}}),
    [](const ::testing::TestParamInfo<KeptTaskCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------- the note up close

TEST_F(StoryRoad, TheGlassesZoomOntoTheNoteWhichTellsTheStoryAndTicksTheFirstTask)
{
    start();
    frames(1);
    click(BEGIN);
    click(NEW_GAME);
    ASSERT_EQ(scene(), "cottage");
    const Vector4d full = view("cottage");
    EXPECT_EQ(activeTasks(), ALL_TASKS);
    EXPECT_EQ(SceneManager::getUI().lines_.size(), ALL_TASKS.size()) << "a line for every task";

    click(GLASSES);
    const Vector4d close = view("cottage");
    EXPECT_NEAR(close.x_, 790.0, 0.5);
    EXPECT_NEAR(close.y_, 362.5, 0.5);
    EXPECT_NEAR(close.w_, 460.0, 0.5);
    EXPECT_NEAR(close.h_, 345.0, 0.5);
    EXPECT_EQ(variable("cottage.note"), "read");
    expectPopup("story_note_read");
    std::vector<std::string> left(ALL_TASKS.begin() + 1, ALL_TASKS.end());
    EXPECT_EQ(activeTasks(), left);
    EXPECT_FALSE(shown("glasses"));
    EXPECT_TRUE(shown("glasses_down"));

    // Up close the glasses lie elsewhere on the screen; a click there puts the note down.
    click(GLASSES_UP_CLOSE);
    const Vector4d back = view("cottage");
    EXPECT_NEAR(back.x_, full.x_, 0.5);
    EXPECT_NEAR(back.w_, full.w_, 0.5);
    EXPECT_NEAR(back.h_, full.h_, 0.5);
    EXPECT_TRUE(shown("glasses"));
    EXPECT_FALSE(shown("glasses_down"));
    // Reading it again changes nothing on the list.
    click(GLASSES);
    EXPECT_EQ(activeTasks(), left);
}

// ------------------------------------------------------------------------- the banner

TEST_F(StoryRoad, TheBannerHangsFromItsPoleAndMovesInTheGusts)
{
    enterTheMoor();
    if (HasFatalFailure())
        return;
    auto& banner = dynamic_cast<PhysicalCloth&>(object("banner"));
    ASSERT_NE(banner.getBody(0, 0), nullptr);
    const int columns = banner.cols_;
    const int rows = banner.rows_;
    std::vector<b2Vec2> before;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            before.push_back(banner.getBody(c, r)->GetPosition());
    // The farthest, in pixels, a body of the top edge (or of the rest) has moved.
    const auto moved = [&](bool topEdge) {
        double most = 0.0;
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                if ((r == 0) == topEdge) {
                    const b2Vec2 start = before[static_cast<std::size_t>(c * rows + r)];
                    most = std::max(most, (banner.getBody(c, r)->GetPosition() - start).Length() * banner.physScale_);
                }
        return most;
    };
    // The first gust comes after 1.2 s.
    framesUntil([&] { return moved(false) > 3.0; });
    EXPECT_LT(moved(true), 1.0) << "the top edge is sewn to the pole";
    EXPECT_GT(moved(false), 3.0) << "the rest blows in the wind";
}

// ------------------------------------------------------------------- runes and ending

TEST_F(StoryRoad, TheCellarsRuneComesWithTheBellAndTravelsToTheMoorThroughASave)
{
    enterTheMoor();
    if (HasFatalFailure())
        return;
    click(CELLAR_SIGN);
    ASSERT_EQ(scene(), "cellar");
    // The bell, taken from the opened chest and laid on the altar, hands over the cellar's rune.
    EXPECT_FALSE(shown("bell")) << "the bell lies in the chest";
    click(CHEST_LID);
    EXPECT_TRUE(shown("bell"));
    walk::takeIntoHand(*this, BELL, "bell");
    if (HasFatalFailure())
        return;
    click(ALTAR);
    ASSERT_EQ(variable("cellar.altar"), "done");
    framesUntil([] { return SceneManager::getUI().hasInInventory("cellar_rune"); });
    ASSERT_TRUE(SceneManager::getUI().hasInInventory("cellar_rune"));
    waitForTheRuneNoted("cellar");
    expectPopup("story_rune_cellar");
    EXPECT_EQ(variable("story.cellar"), "found");
    EXPECT_EQ(activeTasks(),
              (std::vector<std::string>{"story_note", "story_vault", "story_boards", "story_mill", "story_stones"}));

    click(CELLAR_TO_MOOR);
    ASSERT_EQ(scene(), "moor");
    framesUntil([] { return SceneManager::getUI().hasInInventory("cellar_rune"); });
    EXPECT_TRUE(SceneManager::getUI().hasInInventory("cellar_rune")) << "the rune came along";
    framesUntil([] { return variable("story.cellar") == "found"; });
    EXPECT_EQ(variable("story.cellar"), "found") << "the moor knows it from the rune";
    EXPECT_EQ(variable("story.vault"), "");

    click(MENU);
    ASSERT_EQ(scene(), "main_menu");
    click(CONTINUE);
    ASSERT_EQ(scene(), "moor");
    EXPECT_TRUE(SceneManager::getUI().hasInInventory("cellar_rune"));
    EXPECT_EQ(variable("story.cellar"), "found");
}

TEST_F(StoryRoad, TheLastBoardSetRightHandsOverTheBoardsRune)
{
    enterTheMoor();
    if (HasFatalFailure())
        return;
    click(WORKSHOP_SIGN);
    click(BOARDS_SIGN);
    ASSERT_EQ(scene(), "boards");
    runLines({"$vset boards.mosaic=done", "$vset boards.maze=done"});
    // The bells first: two boards still wait, so no rune yet.
    walk::ringTheBells(*this);
    if (HasFatalFailure())
        return;
    frames(5);
    EXPECT_FALSE(SceneManager::getUI().hasInInventory("boards_rune"));
    // The last one, set right, hands it over.
    walk::sortTheFrames(*this);
    if (HasFatalFailure())
        return;
    framesUntil([] { return SceneManager::getUI().hasInInventory("boards_rune"); });
    EXPECT_TRUE(SceneManager::getUI().hasInInventory("boards_rune"));
    waitForTheRuneNoted("boards");
    EXPECT_EQ(variable("story.boards"), "found");
    expectPopup("story_rune_boards");
}

// The vault's rune waits for both its key pad and its terminal's word grid, whichever is
// done last.
struct VaultCase {
    const char* name;
    const char* first;  // done first: no rune yet
    const char* second; // done last: the rune comes
};

void PrintTo(const VaultCase& c, std::ostream* out)
{
    *out << c.name;
}

class VaultRune : public StoryRoad, public ::testing::WithParamInterface<VaultCase> {};

TEST_P(VaultRune, ComesWhenBothTheKeyPadAndTheTerminalAreDone)
{
    const VaultCase& c = GetParam();
    enterTheMoor();
    if (HasFatalFailure())
        return;
    click(VAULT_HATCH);
    ASSERT_EQ(scene(), "vault");
    runLines({c.first});
    frames(10);
    EXPECT_FALSE(SceneManager::getUI().hasInInventory("vault_rune")) << "one of the two is not enough";
    EXPECT_EQ(variable("story.vault"), "");
    runLines({c.second});
    EXPECT_EQ(variable("vault.pad"), "open");
    EXPECT_EQ(variable("vault.terminal"), "solved");
    framesUntil([] { return SceneManager::getUI().hasInInventory("vault_rune"); });
    EXPECT_TRUE(SceneManager::getUI().hasInInventory("vault_rune"));
    waitForTheRuneNoted("vault");
    EXPECT_EQ(variable("story.vault"), "found");
    expectPopup("story_rune_vault");
    click(VAULT_UP);
    EXPECT_EQ(scene(), "moor");
}

// The pad opened as its code would open it; the grid solved as its words would.
INSTANTIATE_TEST_SUITE_P(Orders, VaultRune,
                         ::testing::Values(VaultCase{"PadFirst", "$unlock vault_pad", "$solve vault_terminal"},
                                           VaultCase{"TerminalFirst", "$solve vault_terminal", "$unlock vault_pad"}),
                         [](const ::testing::TestParamInfo<VaultCase>& info) { return std::string(info.param.name); });

// The mill's rune comes when the last of its five puzzles, on both floors, is done: here
// the lever's hoisting of the sack, pulled by the pointer, after the other four.
TEST_F(StoryRoad, TheMillsLastPuzzleDoneHandsOverItsRune)
{
    startNewGameInTheMill();
    if (HasFatalFailure())
        return;
    // Three puzzles done as their own rules note it; the loft's groups solved for real.
    runLines({"$vset mill.circles=done", "$vset mill.lock=done", "$vset loft.collector=done"});
    runLines({"$solve loft_groups"});
    ASSERT_EQ(variable("loft.groups"), "done");
    frames(10);
    EXPECT_FALSE(SceneManager::getUI().hasInInventory("mill_rune")) << "the lever is still to pull";

    // The lever carried to its upper slot (held 300 ms, then dragged), then pulled: it
    // hoists the sack.
    walk::carryTheLeverUp(*this);
    if (HasFatalFailure())
        return;
    click({tools::LEVER_HIGH.x, tools::LEVER_HIGH.y});
    ASSERT_EQ(variable("mill.lever"), "hoisted");
    framesUntil([] { return SceneManager::getUI().hasInInventory("mill_rune"); });
    EXPECT_TRUE(SceneManager::getUI().hasInInventory("mill_rune"));
    waitForTheRuneNoted("mill");
    EXPECT_EQ(variable("story.mill"), "found");
    expectPopup("story_rune_mill");
    EXPECT_EQ(activeTasks(),
              (std::vector<std::string>{"story_note", "story_vault", "story_cellar", "story_boards", "story_stones"}));
}

TEST_F(StoryRoad, TheStonesRingTakesTheFourRunesThenTheCreditsRollIntoTheMainMenu)
{
    enterTheMoor();
    if (HasFatalFailure())
        return;
    Collect& ring = this->ring();
    EXPECT_FALSE(ring.isVisible());
    carryRunes(ALL_AREAS);
    for (const std::string& area : ALL_AREAS)
        EXPECT_EQ(variable("story." + area), "found") << area;
    EXPECT_EQ(activeTasks(), (std::vector<std::string>{"story_note", "story_stones"}));
    click(STONES);
    waitForRing(3);
    ASSERT_EQ(ring.getStatus(), 3) << "the ring is open";
    EXPECT_NE(popup().block_.text_, StringManager::instance().strings_["story_stones_sleep"]);
    EXPECT_EQ(variable("story.ending"), "waiting");

    // Each rune taken from the panel and laid in its own slot; the stones wait for the last.
    for (std::size_t placed = 1; placed <= std::size(STONES_RING); ++placed) {
        SCOPED_TRACE(placed);
        const std::string rune = placeFirstRune();
        ASSERT_FALSE(rune.empty());
        EXPECT_TRUE(ring.isCollected(rune)) << rune;
        EXPECT_FALSE(SceneManager::getUI().hasInInventory(rune)) << rune << " stays in the ring";
        if (placed < std::size(STONES_RING)) {
            EXPECT_EQ(variable("story.ending"), "waiting");
            EXPECT_EQ(ring.getStatus(), 3) << "the ring stays open for the next rune";
        }
    }
    EXPECT_TRUE(ring.isComplete());
    EXPECT_EQ(variable("story.ending"), "reached");
    // The stones' words stand on a band of their own, below them.
    expectPopup("story_stones_wake", "stones_words");
    EXPECT_EQ(activeTasks(), std::vector<std::string>{"story_note"});
    framesUntil([] { return scene() == "credits"; }, CREDITS_FRAMES);
    ASSERT_EQ(scene(), "credits");
    EXPECT_TRUE(playing("ending"));
    const double start = dynamic_cast<Placable&>(object("credits_roll")).getPosition().y_;
    framesUntil([] { return variable("story.ending") == "credits"; }, CREDITS_FRAMES);
    EXPECT_EQ(variable("story.ending"), "credits") << "the roll has come up";
    EXPECT_NEAR(dynamic_cast<Placable&>(object("credits_roll")).getPosition().y_, CREDITS_UP.y, 0.5);
    EXPECT_GT(start, 768.0) << "it started below the screen";
    // A click ends the credits before their time.
    click(NOTHING_ON_THE_CREDITS);
    EXPECT_EQ(scene(), "main_menu");
}

// More things carried than the panel has slots: its arrows bring each rune into a slot at
// the ring, and all four are laid in it from there.
TEST_F(StoryRoad, EveryRuneIsReachedInThePanelAtTheRing)
{
    enterTheMoor();
    if (HasFatalFailure())
        return;
    carryRunes(ALL_AREAS);
    // Taken after the runes, the garden's things and the amulet's half take the first slots.
    runLines({"$require acorn", "$require feather", "$require amulet#2"});
    framesUntil([] { return SceneManager::getUI().inventory_.size() == 7; });
    UI& panel = SceneManager::getUI();
    ASSERT_EQ(panel.inventory_.size(), 7u);
    ASSERT_LT(panel.positions_.size(), panel.inventory_.size());
    std::size_t outOfSight = 0;
    for (const RingSlot& slot : STONES_RING)
        outOfSight += panel.findPosition(panel.findInInventory(slot.rune)) == nullptr ? 1 : 0;
    EXPECT_GT(outOfSight, 0u) << "every rune shows already";

    click(STONES);
    waitForRing(3);
    ASSERT_EQ(ring().getStatus(), 3);
    for (const RingSlot& slot : STONES_RING) {
        SCOPED_TRACE(slot.rune);
        Spot place{};
        walk::showInThePanel(*this, slot.rune, place);
        if (HasFatalFailure())
            return;
        click(place);
        ASSERT_EQ(Cursor::getDragged(), panel.findInInventory(slot.rune));
        click(slot.at);
        EXPECT_TRUE(ring().isCollected(slot.rune));
    }
    EXPECT_TRUE(ring().isComplete());
    EXPECT_EQ(variable("story.ending"), "reached");
}

// With a rune missing the stones sleep: a click says what they want, a rune carried over
// them opens nothing, and every way off the moor stays open.
class MissingRune : public StoryRoad, public ::testing::WithParamInterface<std::string> {};

TEST_P(MissingRune, TheStonesSleepAndTheRingStaysShut)
{
    enterTheMoor();
    if (HasFatalFailure())
        return;
    std::vector<std::string> carried;
    for (const std::string& area : ALL_AREAS)
        if (area != GetParam())
            carried.push_back(area);
    carryRunes(carried);
    ASSERT_EQ(variable("story." + carried.back()), "found");

    click(STONES);
    expectPopup("story_stones_sleep");
    frames(10);
    EXPECT_EQ(ring().getStatus(), 2) << "no ring";
    EXPECT_FALSE(ring().isVisible());

    // A rune taken from the panel and carried over the stones.
    const std::string held = takeFromPanel();
    ASSERT_FALSE(held.empty());
    movePointer(STONES);
    frames(10);
    EXPECT_EQ(ring().getStatus(), 2) << "carrying " << held << " over the stones opened the ring";
    EXPECT_FALSE(ring().isCollected(held));

    for (const std::string& name : levelLoaders())
        EXPECT_TRUE(usable(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(Runes, MissingRune, ::testing::ValuesIn(ALL_AREAS),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Runes laid in the ring are used up and a level load builds the moor afresh: from the
// ring's opening no way leaves for another level, while the vault below, closing and
// reopening the ring, and the menu's save and continue all keep the runes laid.
TEST_F(StoryRoad, NoRuneLaidInTheRingIsLostBeforeTheStonesWake)
{
    enterTheMoor();
    if (HasFatalFailure())
        return;
    carryRunes(ALL_AREAS);
    const std::vector<std::string> loaders = levelLoaders();
    ASSERT_FALSE(loaders.empty());
    for (const std::string& name : loaders)
        ASSERT_TRUE(usable(name)) << name << ": the runes alone close nothing";
    click(STONES);
    waitForRing(3);
    ASSERT_EQ(ring().getStatus(), 3);
    const std::string first = placeFirstRune();
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(ring().isCollected(first));

    for (const std::string& name : loaders)
        EXPECT_FALSE(usable(name)) << name << " would leave " << first << " behind";
    for (const MoorSign& sign : MOOR_SIGNS) {
        click(sign.at);
        frames(4);
        EXPECT_EQ(scene(), "moor") << sign.name;
    }

    // The stones close the ring and open it again, the rune still laid.
    click(STONES);
    waitForRing(2);
    ASSERT_EQ(ring().getStatus(), 2);
    click(STONES);
    waitForRing(3);
    ASSERT_EQ(ring().getStatus(), 3);
    EXPECT_TRUE(ring().isCollected(first));
    EXPECT_FALSE(SceneManager::getUI().hasInInventory(first));

    // Down into the vault and back up.
    click(VAULT_HATCH);
    ASSERT_EQ(scene(), "vault");
    click(VAULT_UP);
    ASSERT_EQ(scene(), "moor");

    // Through the menu's save and continue.
    click(MENU);
    ASSERT_EQ(scene(), "main_menu");
    click(CONTINUE);
    ASSERT_EQ(scene(), "moor");
    EXPECT_TRUE(ring().isCollected(first)) << "the save keeps the ring";
    for (const std::string& name : levelLoaders())
        EXPECT_FALSE(usable(name)) << name;
    for (const RingSlot& slot : STONES_RING)
        EXPECT_EQ(SceneManager::getUI().hasInInventory(slot.rune), slot.rune != first) << slot.rune;

    // The rest laid: the stones wake.
    click(STONES);
    waitForRing(3);
    ASSERT_EQ(ring().getStatus(), 3);
    for (std::size_t left = std::size(STONES_RING) - 1; left > 0; --left)
        ASSERT_FALSE(placeFirstRune().empty()) << left;
    EXPECT_TRUE(ring().isComplete());
    framesUntil([] { return scene() == "credits"; }, CREDITS_FRAMES);
    EXPECT_EQ(scene(), "credits");
}

} // namespace
} // namespace vantor
