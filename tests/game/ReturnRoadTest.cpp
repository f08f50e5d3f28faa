#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "builder/SampleLever.h"
#include "game/FarWalk.h"
#include "game/HollowRoad.h"
#include "game/HomeWalk.h"
#include "game/KeptScreens.h"
#include "game/MainRoad.h"
#include "game/StorySpots.h"
#include "scene/core/FrameRequests.h"
#include "scene/gameplay/Container.h"
#include "scene/gameplay/DoorObject.h"
#include "scene/gameplay/PutObject.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/UI.h"
#include "scene/logic/TaskManager.h"
#include "scene/puzzles/LockCode.h"
#include "scene/puzzles/LockPanel.h"
#include "scene/puzzles/PuzzleBAC.h"
#include "scene/puzzles/PuzzleCircles.h"
#include "scene/puzzles/PuzzleCollector.h"
#include "scene/puzzles/PuzzleGroup.h"
#include "scene/puzzles/PuzzleMozaic.h"
#include "scene/puzzles/PuzzlePhysicMaze.h"
#include "scene/puzzles/PuzzleSequence.h"
#include "scene/puzzles/PuzzleShift.h"
#include "scene/text/StringManager.h"

// Places the road leads back to, played through the real program: a way back loads the
// level afresh from its file, and the level finds its puzzles and things as the player
// left them there, solved ones solved and the rest as they first were, while the rune the
// place gave stays carried and is not announced again.
namespace vantor {
namespace {

constexpr double QUARTER = 1.5707963267948966;

class ReturnRoad : public MainRoad {
protected:
    // Runs the action lines as a rule of their own, as the console runs its lines; each
    // call's rule has a modifier of its own, so that it takes its event.
    void runLines(const std::vector<std::string>& lines)
    {
        queueRule(lines, "return_test", static_cast<std::int32_t>(ObjectEvent::LDownOpened), lineRuns_++);
        frames(2);
    }
    // The click leads to the screen.
    void walkTo(Spot way, const std::string& screen)
    {
        click(way);
        ASSERT_TRUE(framesUntil([&screen] { return scene() == screen; })) << screen;
    }
    // A new game, from the moor down into the cellar.
    void enterTheCellar()
    {
        startNewGameOnTheMoor();
        if (HasFatalFailure())
            return;
        walkTo(CELLAR_SIGN, "cellar");
    }
    // Frames until the condition holds, each of them watched for the place's rune being
    // announced by the pop-up.
    bool framesUntilWithoutAnnouncing(const std::string& area, const std::function<bool()>& done)
    {
        for (int i = 0; i < PATIENCE && !done() && !HasFatalFailure(); ++i) {
            frames(1);
            announced_ = announced_ || announcing(area);
        }
        return done();
    }
    static bool announcing(const std::string& area)
    {
        const auto& popup = dynamic_cast<const PopupMessage&>(object("story_popup"));
        return (popup.getStatus() == PopupMessage::APPEARING || popup.getStatus() == PopupMessage::SHOWN)
               && popup.block_.text_ == StringManager::instance().strings_["story_rune_" + area];
    }
    // The rune arrives in the panel and its pop-up tells of it.
    void runeArrives(const std::string& area)
    {
        ASSERT_TRUE(framesUntil([&area] { return panel().hasInInventory(area + "_rune"); })) << area;
        ASSERT_TRUE(framesUntil([&area] { return announcing(area); })) << area;
    }
    static bool listed(const std::string& task)
    {
        for (const Task& open : TaskManager::instance().getActiveTasks(0, -1))
            if (open.name_ == task)
                return true;
        return false;
    }
    // The place's rune is carried, its task done and its turn not told again.
    void expectTheRuneKept(const std::string& area)
    {
        EXPECT_TRUE(panel().hasInInventory(area + "_rune"));
        EXPECT_EQ(variable("story." + area), "found");
        EXPECT_FALSE(listed("story_" + area));
        for (int i = 0; i < 20; ++i) {
            frames(1);
            announced_ = announced_ || announcing(area);
        }
        EXPECT_FALSE(announced_) << "the " << area << " rune was announced again";
        announced_ = false;
    }

    // --- the boards room ---
    static bool mosaicUpright()
    {
        auto& mosaic = dynamic_cast<PuzzleMozaic&>(object("board_mosaic"));
        for (Serializable* child : mosaic.objects_) {
            const auto& tile = dynamic_cast<PuzzleMozaicTile&>(*child);
            if (tile.tileStatus_ != PuzzleMozaicTile::TILE_RESTING
                || std::lround(tile.getPosition().rho_ / QUARTER) % 4 != 0)
                return false;
        }
        return true;
    }
    static PuzzlePhysicMaze& maze() { return dynamic_cast<PuzzlePhysicMaze&>(object("board_maze")); }
    static PuzzleSequence& bells() { return dynamic_cast<PuzzleSequence&>(object("board_bells")); }
    static PuzzleShift& shift() { return dynamic_cast<PuzzleShift&>(object("board_shift")); }
    // The frames' pictures, frame by frame.
    static std::vector<std::int32_t> framesShow()
    {
        std::vector<std::int32_t> shown;
        for (Serializable* frame : shift().objects_)
            shown.push_back(dynamic_cast<PuzzleShiftGroup&>(*frame).getIndex());
        return shown;
    }
    // The maze's board held tilted until its ball has rolled into its corner.
    void rollTheBall()
    {
        const Spot grip = walk::tiltTheMaze(*this);
        framesUntil([] { return variable("boards.maze") == "done"; });
        press(grip, false);
        frames(1);
        ASSERT_EQ(variable("boards.maze"), "done");
    }

    bool announced_ = false;
    std::int32_t lineRuns_ = 0;
};

// The boards room entered again from the mill: first with two boards set right, which it
// shows set right while the other two are as the room first had them; then with all four,
// which it shows solved with their rune carried.
TEST_F(ReturnRoad, TheBoardsRoomEnteredAgainShowsTheBoardsAsTheyWereLeft)
{
    startNewGameOnTheMoor();
    if (HasFatalFailure())
        return;
    walkTo(WORKSHOP_SIGN, "workshop");
    walkTo(BOARDS_SIGN, "boards");
    if (HasFatalFailure())
        return;
    const std::vector<std::int32_t> firstOrder = framesShow();
    ASSERT_FALSE(mosaicUpright()) << "the mosaic starts shuffled";
    walk::turnTheMosaicUpright(*this);
    walk::ringTheBells(*this);
    if (HasFatalFailure())
        return;

    walkTo(MILL_SIGN, "mill");
    walkTo(MILL_BACK, "boards");
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(framesUntil([] { return mosaicUpright() && bells().isDone_; })) << "the solved boards came undone";
    EXPECT_EQ(variable("boards.mosaic"), "done");
    EXPECT_EQ(variable("boards.bells"), "done");
    EXPECT_FALSE(maze().isDone_);
    EXPECT_FALSE(shift().isDone_);
    EXPECT_EQ(framesShow(), firstOrder) << "the frames were never touched";
    EXPECT_EQ(variable("boards.maze"), "unsolved");
    EXPECT_EQ(variable("boards.shift"), "unsolved");
    EXPECT_FALSE(panel().hasInInventory("boards_rune")) << "two boards are still to set right";

    rollTheBall();
    walk::sortTheFrames(*this);
    if (HasFatalFailure())
        return;
    runeArrives("boards");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(framesUntil([] { return !maze().actor_->isVisible() || maze().actor_->getOpacity() < 0.01f; }))
        << "the rolling ball stays in sight";

    walkTo(MILL_SIGN, "mill");
    walkTo(MILL_BACK, "boards");
    if (HasFatalFailure())
        return;
    const std::vector<std::int32_t> right = {0, 1, 2};
    EXPECT_TRUE(framesUntilWithoutAnnouncing("boards", [&right] {
        return mosaicUpright() && bells().isDone_ && maze().isDone_ && shift().isDone_ && framesShow() == right;
    })) << "the solved boards came undone";
    // Home in its corner, the rolling ball fades into the cup as it did when it rolled there
    // (the cup shows it at rest, which the boards' own road looks at).
    EXPECT_TRUE(framesUntil([] { return !maze().actor_->isVisible() || maze().actor_->getOpacity() < 0.01f; }))
        << "the rolling ball is back on the board";
    for (const char* board : {"mosaic", "maze", "bells", "shift"})
        EXPECT_EQ(variable(std::string("boards.") + board), "done") << board;
    expectTheRuneKept("boards");

    movePointer(POINTER_AT_REST);
    frames(2);
    keepScreen("boards_entered_again");

    // The finished picture is locked, as it is when the player finishes it: a click of either
    // button on a tile turns nothing, and the board stays ticked with its rune carried.
    click(mosaicTile(4));
    press(mosaicTile(7), true, SDL_BUTTON_RIGHT);
    frames(1);
    press(mosaicTile(7), false, SDL_BUTTON_RIGHT);
    frames(5);
    EXPECT_TRUE(mosaicUpright()) << "a click turned a tile of the finished mosaic";
    EXPECT_EQ(variable("boards.mosaic"), "done");
    EXPECT_TRUE(panel().hasInInventory("boards_rune"));
    movePointer(POINTER_AT_REST);
    frames(2);
    keepScreen("boards_after_a_click_on_the_solved_mosaic");
}

// The cellar entered again from the moor: the door left open stays open with the key in its
// lock, the opened chest open with the bell in it; and once the bell is laid on the altar,
// the bell stands there and the chest is empty.
TEST_F(ReturnRoad, TheCellarEnteredAgainShowsItsDoorChestAndAltarAsTheyWereLeft)
{
    enterTheCellar();
    if (HasFatalFailure())
        return;
    walk::takeIntoHand(*this, CELLAR_KEY, "cellar_key");
    if (HasFatalFailure())
        return;
    auto door = [] { return &dynamic_cast<DoorObject&>(object("cellar_door")); };
    click(CELLAR_DOOR);
    ASSERT_FALSE(door()->isLocked());
    click(CELLAR_DOOR);
    ASSERT_TRUE(framesUntil([&door] { return door()->getStatus() == 3; }));
    click(CHEST_LID);
    ASSERT_EQ(variable("cellar.chest"), "open");

    walkTo(CELLAR_TO_MOOR, "moor");
    walkTo(CELLAR_SIGN, "cellar");
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(framesUntil([&door] { return door()->getStatus() == 3; })) << "the door is shut again";
    EXPECT_FALSE(door()->isLocked());
    EXPECT_FALSE(shown("cellar_key")) << "the key lies by the door again";
    EXPECT_TRUE(shown("chest_open"));
    EXPECT_TRUE(shown("bell")) << "the bell left in the chest";
    // A click on the open chest opens nothing again.
    click(CHEST_LID);
    EXPECT_TRUE(shown("bell"));

    walk::takeIntoHand(*this, BELL, "bell");
    if (HasFatalFailure())
        return;
    click(ALTAR);
    ASSERT_EQ(variable("cellar.altar"), "done");
    runeArrives("cellar");
    if (HasFatalFailure())
        return;

    walkTo(CELLAR_TO_MOOR, "moor");
    walkTo(CELLAR_SIGN, "cellar");
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(framesUntilWithoutAnnouncing("cellar", [] { return shown("altar_bell"); }))
        << "the bell is gone from the altar";
    EXPECT_FALSE(shown("bell")) << "the bell is back in the chest";
    EXPECT_FALSE(shown("altar")) << "the altar still wants a bell";
    EXPECT_TRUE(shown("chest_open"));
    EXPECT_TRUE(framesUntil([&door] { return door()->getStatus() == 3; })) << "the door is shut again";
    expectTheRuneKept("cellar");
}

// The finished cellar's chest, open and emptied: the pointer over it is the plain one, and
// a click on it gives no second bell and changes nothing the player carries; so in the
// cellar where the bell was laid, and in it entered again, in this run and in a game
// continued after a restart from a save made on the moor.
struct CellarReturn {
    const char* name;
    bool continued;
};

void PrintTo(const CellarReturn& way, std::ostream* out)
{
    *out << way.name;
}

class FinishedCellar : public ReturnRoad, public ::testing::WithParamInterface<CellarReturn> {
protected:
    // The bell laid on the altar is used up; the cellar entered again holds one out of sight.
    static bool bellOffered()
    {
        const Serializable* bell = ObjectManager::findObject("bell");
        return bell != nullptr && bell->isVisible();
    }
    void expectTheEmptyChestOffersNothing(const std::string& when)
    {
        SCOPED_TRACE(when);
        // The open chest's lid where it was clicked open, and its body below.
        for (const Spot at : {CHEST_LID, Spot{CHEST_LID.x, CHEST_LID.y + 50}}) {
            const std::vector<std::string> carried = inventory();
            movePointer(POINTER_AT_REST);
            frames(1);
            movePointer(at);
            frames(2);
            EXPECT_EQ(Cursor::getAnimationName(), "") << "the empty chest offers itself to use";
            click(at);
            frames(5);
            EXPECT_FALSE(bellOffered()) << "a second bell came out of the chest";
            EXPECT_EQ(inventory(), carried);
            EXPECT_EQ(variable("cellar.chest"), "open");
            EXPECT_EQ(variable("cellar.altar"), "done");
        }
    }
};

TEST_P(FinishedCellar, TheEmptiedChestGivesNoSecondBell)
{
    enterTheCellar();
    if (HasFatalFailure())
        return;
    walk::layTheBellOnTheAltar(*this);
    if (HasFatalFailure())
        return;
    runeArrives("cellar");
    if (HasFatalFailure())
        return;
    expectTheEmptyChestOffersNothing("emptied");

    walkTo(CELLAR_TO_MOOR, "moor");
    if (GetParam().continued) {
        click(MENU);
        ASSERT_TRUE(framesUntil([] { return scene() == "main_menu"; }));
        restart();
        click(BEGIN);
        ASSERT_TRUE(framesUntil([] { return scene() == "main_menu"; }));
        click(CONTINUE);
        ASSERT_TRUE(framesUntil([] { return scene() == "moor"; }));
    }
    walkTo(CELLAR_SIGN, "cellar");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(framesUntil([] { return shown("altar_bell"); })) << "the cellar was not put back as it was left";
    expectTheEmptyChestOffersNothing("entered again");
    movePointer(POINTER_AT_REST);
    frames(2);
    keepScreen(std::string("cellar_finished_entered_again_") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Ways, FinishedCellar,
                         ::testing::Values(CellarReturn{"InThisRun", false}, CellarReturn{"InAContinuedGame", true}),
                         [](const ::testing::TestParamInfo<CellarReturn>& info) {
                             return std::string(info.param.name);
                         });

// The mill's two floors entered again through the boards room: first with the millstones
// home alone, which the mill shows home with its sack still down (the game's own solving of
// a board entered again is no skip, which would hoist it); then with all done, the bolts
// caught, the sack hoisted, and in the loft the lamps done and the groups gone.
TEST_F(ReturnRoad, TheMillAndItsLoftEnteredAgainShowTheirPuzzlesAsTheyWereLeft)
{
    startNewGameInTheMill();
    if (HasFatalFailure())
        return;
    auto stones = [] { return &dynamic_cast<PuzzleCircles&>(object("mill_circles")); };
    const auto stonesHome = [&stones] {
        for (const auto& stone : stones()->circles_)
            if (!stone.second)
                return false;
        return true;
    };
    const Vector5d down = dynamic_cast<Placable&>(object("mill_sack")).getPosition();
    walk::turnTheMillstonesHome(*this);
    walkTo(MILL_BACK, "boards");
    walkTo(MILL_SIGN, "mill");
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(framesUntil(stonesHome)) << "the millstones turned away again";
    frames(50);
    EXPECT_NEAR(dynamic_cast<Placable&>(object("mill_sack")).getPosition().y_, down.y_, 1.0) << "the sack rose";
    EXPECT_EQ(variable("mill.sack"), "down");
    EXPECT_EQ(variable("mill.lock"), "unsolved");

    walk::carryTheLeverUp(*this);
    if (HasFatalFailure())
        return;
    click({tools::LEVER_HIGH.x, tools::LEVER_HIGH.y});
    ASSERT_TRUE(framesUntil([] { return variable("mill.sack") == "hoisted"; })) << "the sack stays down";
    const Vector5d hoisted = dynamic_cast<Placable&>(object("mill_sack")).getPosition();
    ASSERT_NEAR(hoisted.y_, tools::LEVER_SACK_HOISTED.y, 1.0);
    // The bolts caught as the skip catches them; the loft's puzzles likewise.
    runLines({"$solve mill_lock"});
    ASSERT_TRUE(framesUntil([] { return variable("mill.lock") == "done"; }));
    walkTo(MILL_LADDER, "loft");
    runLines({"$solve loft_collector", "$solve loft_groups"});
    runeArrives("mill");
    if (HasFatalFailure())
        return;

    walkTo(LOFT_LADDER, "mill");
    walkTo(MILL_BACK, "boards");
    walkTo(MILL_SIGN, "mill");
    if (HasFatalFailure())
        return;
    // A caught bolt is shown settled in its frame, the running one put away.
    const auto boltsCaught = [] {
        for (const char* bolt : {"mill_bolt_upper", "mill_bolt_lower"})
            if (!shown(std::string(bolt) + "_caught") || shown(bolt))
                return false;
        return true;
    };
    const auto sackUp = [&hoisted] {
        const Vector5d sack = dynamic_cast<Placable&>(object("mill_sack")).getPosition();
        return std::abs(sack.x_ - hoisted.x_) < 1.0 && std::abs(sack.y_ - hoisted.y_) < 1.0;
    };
    EXPECT_TRUE(framesUntilWithoutAnnouncing("mill", [&stonesHome, &boltsCaught, &sackUp] {
        return stonesHome() && boltsCaught() && sackUp();
    })) << "the mill's puzzles came undone";

    walkTo(MILL_LADDER, "loft");
    if (HasFatalFailure())
        return;
    auto& collector = dynamic_cast<PuzzleCollector&>(object("loft_collector"));
    auto& groups = dynamic_cast<PuzzleGroups&>(object("loft_groups"));
    EXPECT_TRUE(framesUntilWithoutAnnouncing("mill", [&collector, &groups] {
        for (const PuzzleCollectorElement* lamp : collector.elementList_)
            if (!lamp->isDone())
                return false;
        for (const auto& group : groups.groups_)
            if (!group.first.isDone())
                return false;
        return true;
    })) << "the loft's puzzles came undone";
    for (const char* puzzle : {"mill.circles", "mill.lock", "mill.sack", "loft.collector", "loft.groups"})
        EXPECT_NE(variable(puzzle), "unsolved") << puzzle;
    expectTheRuneKept("mill");
}

// The vault below the moor played by clicks, then entered again: while the moor's level
// stays loaded, in a game continued through the menu, and once the moor is loaded afresh
// from the garden and from the cellar, the terminal shows what it showed when it was
// solved; after each fresh load the lock's wheels are on their symbols, the key pad shown
// open and taking no key, its display reading OPEN, the terminal showing its word and
// judging none; and the hatch leads down each time it is taken.
TEST_F(ReturnRoad, TheVaultUnderTheMoorLoadedAgainStaysOpen)
{
    startNewGameOnTheMoor();
    if (HasFatalFailure())
        return;
    walk::enterTheVault(*this);
    walk::turnTheFirstWheel(*this);
    walk::turnTheSecondWheel(*this);
    walk::typeTheCode(*this);
    if (HasFatalFailure())
        return;
    const std::string word = variable("vault_terminal.answer");
    walk::solveTheTerminal(*this);
    const tools::Image solved = walk::solvedTerminalOnScreen(*this);
    runeArrives("vault");
    if (HasFatalFailure())
        return;
    walkTo(VAULT_UP, "moor");
    walkTo(VAULT_HATCH, "vault");
    walk::expectTheTerminalAsSolved(*this, solved, "entered again");
    keepScreen("vault_terminal_after_up_and_down");
    walk::saveAndContinue(*this);
    walk::expectTheTerminalAsSolved(*this, solved, "continued");
    keepScreen("vault_terminal_continued");
    if (HasFatalFailure())
        return;

    // Out of the moor's level and back: its file read afresh.
    struct Away {
        Spot out;
        std::string level;
        Spot back;
    };
    for (const Away& away : {Away{MOOR_TO_GARDEN, "garden", SIGNPOST}, Away{CELLAR_SIGN, "cellar", CELLAR_TO_MOOR}}) {
        SCOPED_TRACE("from the " + away.level);
        walkTo(VAULT_UP, "moor");
        walkTo(away.out, away.level);
        walkTo(away.back, "moor");
        walkTo(VAULT_HATCH, "vault");
        if (HasFatalFailure())
            return;
        auto& lock = dynamic_cast<LockCode&>(object("vault_lock"));
        auto& pad = dynamic_cast<LockPanel&>(object("vault_pad"));
        auto& terminal = dynamic_cast<PuzzleBAC&>(object("vault_terminal"));
        EXPECT_TRUE(framesUntilWithoutAnnouncing("vault", [&lock, &pad] { return lock.isDone_ && !pad.locked_; }))
            << "the vault shut again";
        EXPECT_TRUE(framesUntil([] { return shown("vault_pad"); }));
        EXPECT_TRUE(shown("vault_pad_open")) << "the pad does not show that it is open";
        EXPECT_EQ(variable("vault.pad"), "open");
        EXPECT_EQ(variable("vault.terminal"), "solved");
        EXPECT_EQ(variable("vault_terminal.answer"), "") << "the terminal waits for its word again";
        EXPECT_EQ(variable("vault.skip"), "unused") << "the vault put back counts as skipped";
        // The terminal shows the word found, lit in its grid and typed out below it, and
        // nothing of the tries counted afresh.
        EXPECT_EQ(terminal.printableText_.drawable_, word);
        EXPECT_TRUE(terminal.printableText_.isVisible());
        for (const PuzzleBAC::wordData& part : terminal.outputText_)
            if (part.isWord_ && part.text_ == word) {
                EXPECT_EQ(part.color, terminal.wordSelectedColor_);
            }
        walk::expectTheTerminalAsSolved(*this, solved, "loaded afresh");
        keepScreen("vault_entered_again_from_the_" + away.level);
    }

    // The pad stays open whatever is pressed on it, its display reading OPEN, and the
    // terminal takes nothing now.
    auto& pad = dynamic_cast<LockPanel&>(object("vault_pad"));
    auto& terminal = dynamic_cast<PuzzleBAC&>(object("vault_terminal"));
    click(walk::keySpot(tools::vaultCode().front()));
    click(walk::keySpot("$enter"));
    frames(30);
    EXPECT_FALSE(pad.locked_) << "a key locked the open pad";
    EXPECT_TRUE(shown("vault_pad_open"));
    walk::expectThePadShowsOpen(*this);
    keepScreen("vault_entered_again_pad_after_keys");
    const auto gridTexts = [&terminal] {
        std::vector<std::string> texts;
        for (const PuzzleBAC::wordData& part : terminal.outputText_)
            texts.push_back(part.text_);
        return texts;
    };
    const std::vector<std::string> grid = gridTexts();
    const int lives = terminal.currentLives_;
    for (const PuzzleBAC::wordData& part : terminal.outputText_)
        if (part.isWord_ && part.text_ != word) {
            click(walk::terminalWord(part.text_));
            break;
        }
    frames(10);
    EXPECT_EQ(terminal.currentLives_, lives) << "the solved terminal took a try";
    EXPECT_EQ(gridTexts(), grid) << "the solved terminal judged a word";
    EXPECT_EQ(terminal.printableText_.drawable_, word);
    walk::expectTheTerminalAsSolved(*this, solved, "clicked once loaded afresh");
    expectTheRuneKept("vault");

    // Up and down again, as often as the player likes.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        walkTo(VAULT_UP, "moor");
        walkTo(VAULT_HATCH, "vault");
        if (HasFatalFailure())
            return;
    }
    EXPECT_TRUE(shown("vault_pad_open"));
}

// The garden loaded again from the moor keeps the searched hollow closed.
TEST_F(ReturnRoad, TheSearchedHollowStaysClosedWhenTheGardenIsLoadedAgain)
{
    startNewGameInTheGarden();
    if (HasFatalFailure())
        return;
    walk::enterTheHollow(*this);
    if (HasFatalFailure())
        return;
    walk::findTheRestOfTheList(*this);
    if (HasFatalFailure())
        return;
    walkTo(SIGNPOST, "moor");
    walkTo(MOOR_TO_GARDEN, "garden");
    if (HasFatalFailure())
        return;
    frames(10);
    EXPECT_EQ(variable("garden.hollow"), "searched");
    walk::expectTheHollowClosed(*this);
}

// The garden loaded again from the moor is as the owl's talk left it: dark while the owl
// has not been spoken to, lit once the talk is over.
TEST_F(ReturnRoad, TheGardenLoadedAgainStaysLitOnceTheOwlHasTalked)
{
    startNewGameInTheGarden();
    if (HasFatalFailure())
        return;
    for (const bool talked : {false, true}) {
        SCOPED_TRACE(talked ? "after the talk" : "before the talk");
        if (talked) {
            walk::talkWithTheOwl(*this);
            if (HasFatalFailure())
                return;
            EXPECT_TRUE(shown("garden_glow")) << "the talk lights the garden";
        }
        walkTo(SIGNPOST, "moor");
        walkTo(MOOR_TO_GARDEN, "garden");
        if (HasFatalFailure())
            return;
        EXPECT_EQ(variable("garden.talk"), talked ? "over" : "none");
        if (talked) {
            EXPECT_TRUE(framesUntil([] { return shown("garden_glow"); })) << "the garden's light";
        } else {
            frames(10);
            EXPECT_FALSE(shown("garden_glow")) << "the garden's light";
        }
    }
}

} // namespace
} // namespace vantor
