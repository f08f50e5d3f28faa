/*
 * Plays the game from the intro to the credits as a row of steps, each a free function that drives
 * a MainRoad with clicks, keys and frames and checks what the game shows, holds in the panel or
 * writes into its variables. The steps share no object of their own: the running game is their
 * state, so a step counts on the scene, the carried things and the variables left by those before
 * it. An ASSERT ends only the function it stands in, so a caller that must not go on after a
 * failed step has to ask HasFatalFailure itself. The snapshots of game state, saved bytes and
 * found lines turn that state into values that can be compared.
 */
#include "game/HomeWalk.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <stdexcept>

#include "builder/SamplePointer.h"
#include "builder/SampleVault.h"
#include "game/HollowRoad.h"
#include "game/KeptScreens.h"
#include "game/ScreenCompare.h"
#include "scene/gameplay/Collect.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/Indicator.h"
#include "scene/gui/UI.h"
#include "scene/logic/TaskManager.h"
#include "scene/object/Stepper.h"
#include "scene/puzzles/LockCode.h"
#include "scene/puzzles/LockPanel.h"
#include "scene/puzzles/PuzzleBAC.h"
#include "scene/scenes/Scene.h"
#include "scene/text/DialogManager.h"
#include "scene/text/Journal.h"
#include "support/PolymorphicRoundTrip.h"

namespace vantor::walk {

namespace {

// Frames enough, after a click, for a talk's box to fade out and the next to fade in
// (200 ms each, in frames of 20 ms), and a few more.
constexpr int FADE_FRAMES = 24;
constexpr Spot HINT{tools::HINT_BUTTON.x, tools::HINT_BUTTON.y};

UI& panel()
{
    return SceneManager::getUI();
}

std::vector<std::string> openTasks()
{
    std::vector<std::string> names;
    for (const Task& task : TaskManager::instance().getActiveTasks(0, -1))
        names.push_back(task.name_);
    return names;
}

bool isOpen(const std::string& task)
{
    for (const std::string& name : openTasks())
        if (name == task)
            return true;
    return false;
}

// Sends press and release as two events with frames between them, so the game handles the press
// before the release comes. The same event is reused, which keeps the key's symbol for the
// release.
void pressKey(MainRoad& road, SDLKey which)
{
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = which;
    MainRoad::push(key);
    road.frames(1);
    key.type = SDL_KEYUP;
    key.key.state = SDL_RELEASED;
    MainRoad::push(key);
    road.frames(2);
}

// Waits for the name the thing has in the panel, which need not be the clicked thing's own: the
// second half of the amulet is awaited as "amulet#". A failure here ends this helper, not the step
// that called it.
void takeIntoThePanel(MainRoad& road, Spot at, const std::string& item)
{
    road.click(at);
    ASSERT_TRUE(road.framesUntil([&] { return panel().hasInInventory(item); })) << item << " never reached the panel";
}

Spot vaultSpot(tools::VaultSpot at)
{
    return Spot{at.x, at.y};
}

// The cast is to a reference, so an object of another type under this name throws std::bad_cast
// and fails the test instead of handing back null.
PuzzleBAC& terminal()
{
    return dynamic_cast<PuzzleBAC&>(MainRoad::object("vault_terminal"));
}

LockPanel& keyPad()
{
    return dynamic_cast<LockPanel&>(MainRoad::object("vault_pad"));
}

// The texts of the terminal's grid, counters included, in its order.
std::vector<std::string> gridTexts()
{
    std::vector<std::string> texts;
    for (const PuzzleBAC::wordData& part : terminal().outputText_)
        texts.push_back(part.text_);
    return texts;
}

// The wheel's step has ended on its symbol.
bool restsOn(std::size_t wheel, int symbol)
{
    const LockCodeGroup& group = dynamic_cast<LockCode&>(MainRoad::object("vault_lock")).groupList_.at(wheel);
    // The symbol alone is not enough: the wheel must also have stopped changing and its counter be
    // back at zero, so a wait on this does not end in the middle of a turn.
    return !group.isChanging_ && group.changeCounter_ == 0 && group.currentIndex_ == symbol;
}

// Clicks the thing of the hollow; whether its found sequence started.
bool findThing(MainRoad& road, const std::string& find)
{
    // Asks right after the click, while the found sequence is under way. A thing collected earlier
    // should not be passed in again, which is why findListedLines asks collected first.
    road.click(HollowRoad::spot(find));
    return HollowRoad::beingFound(find);
}

// A box of the vault's art, as the screenshots' box, and its centre, where the builder placed
// its picture.
constexpr ScreenBox onScreen(const tools::VaultBox& box)
{
    return ScreenBox{box.x, box.y, box.w, box.h};
}

constexpr Spot centreOf(const tools::VaultBox& box)
{
    // Halves are whole numbers, rounded down: a box at x 100 with a width of 51 has its centre at
    // 100 + 25 = 125.
    return Spot{box.x + box.w / 2, box.y + box.h / 2};
}

} // namespace

// GoogleTest finds this function by its name and argument when it prints a GameState in a failed
// comparison, so it has to stay in the namespace of that type. Without it the message would not
// spell out which variable, task or page differs.
void PrintTo(const GameState& state, std::ostream* out)
{
    *out << "scene " << state.scene << "; variables";
    for (const auto& [name, value] : state.variables)
        *out << ' ' << name << '=' << value;
    *out << "; panel";
    for (const std::string& item : state.inventory)
        *out << ' ' << item;
    *out << "; tasks";
    for (const std::string& task : state.tasks)
        *out << ' ' << task;
    *out << "; journal";
    for (const std::string& page : state.journal)
        *out << ' ' << page;
}

// Takes the whole state as plain values, so one taken before a save can be held against one taken
// after it. Panel, tasks and journal are kept as lists, which makes their order part of the
// comparison.
GameState gameState()
{
    GameState state;
    state.scene = MainRoad::scene();
    LogicManager::instance().dumpRoot(state.variables);
    state.inventory = SceneManager::getInventoryNames();
    state.tasks = openTasks();
    state.journal = SceneManager::getJournalPageNames();
    return state;
}

std::string savedBytes(const std::string& name)
{
    return test::writeThroughPointer(&MainRoad::object(name));
}

// Gives one text for each entry of the hollow, in the order of HOLLOW_ENTRIES. With one of the two
// feathers found, the line reads "hollow_feathers named found 1 of 2"; with both found it is
// crossed off and reads "hollow_feathers found 2 of 2".
std::vector<std::string> foundLines()
{
    std::vector<std::string> lines;
    for (const tools::HollowEntry& entry : tools::HOLLOW_ENTRIES) {
        const HiddenItem& item = HollowRoad::item(entry);
        lines.push_back(std::string(entry.name) + (HollowRoad::isListed(entry) ? " named" : "") + " found " +
                        std::to_string(item.foundCount()) + " of " + std::to_string(item.activatedCount()));
    }
    return lines;
}

void saveAndContinue(MainRoad& road)
{
    // The scene's name is copied before the menu opens, as it is the only record here of where the
    // game has to continue.
    const std::string screen = MainRoad::scene();
    road.click(MENU);
    ASSERT_EQ(MainRoad::scene(), "main_menu");
    road.click(CONTINUE);
    ASSERT_TRUE(road.framesUntil([&] { return MainRoad::scene() == screen; })) << "continued on " << MainRoad::scene();
}

// ------------------------------------------------------------------------- home

void beginANewGame(MainRoad& road)
{
    // Needs a game that has just started and still stands at its intro. Each scene is expected
    // directly after its click, without a further wait.
    ASSERT_EQ(MainRoad::scene(), "intro");
    road.click(BEGIN);
    ASSERT_EQ(MainRoad::scene(), "main_menu");
    road.click(NEW_GAME);
    ASSERT_EQ(MainRoad::scene(), "cottage");
    ASSERT_TRUE(isOpen("story_note"));
}

void readTheNoteAndLightTheLamp(MainRoad& road)
{
    // The width of the view tells how close the scene is seen: a smaller one means zoomed in. It
    // is measured before the first click, so that the end of the close-up can be checked against
    // the same number.
    const double fullWidth = SceneManager::getScene("cottage")->getViewRect().w_;
    road.click(GLASSES);
    ASSERT_TRUE(road.framesUntil([] { return MainRoad::variable("cottage.note") == "read"; }));
    EXPECT_LT(SceneManager::getScene("cottage")->getViewRect().w_, fullWidth) << "the note is seen up close";
    EXPECT_FALSE(isOpen("story_note")) << "reading the note ticks its task";
    road.click(GLASSES_UP_CLOSE);
    EXPECT_TRUE(road.framesUntil([] { return MainRoad::shown("glasses"); })) << "the glasses were put down";
    EXPECT_DOUBLE_EQ(SceneManager::getScene("cottage")->getViewRect().w_, fullWidth);

    road.click(LAMP);
    EXPECT_EQ(MainRoad::variable("cottage.lamp"), "lit");
    road.click(DOOR);
    ASSERT_EQ(MainRoad::scene(), "garden");
}

// Later steps need all three: goToTheMoor looks for them in the panel, and joinTheAmulet needs
// this half there to see it replaced.
void takeTheGardensThings(MainRoad& road)
{
    takeIntoThePanel(road, ACORN, "acorn");
    takeIntoThePanel(road, FEATHER, "feather");
    takeIntoThePanel(road, AMULET_HALF, "amulet#1");
}

void talkWithTheOwl(MainRoad& road)
{
    DialogManager& talk = DialogManager::instance();
    road.click(OWL);
    // A box takes 10 frames to fade out and the next 10 to fade in, so 24 frames leave 4 to spare.
    // The same wait follows every row, so that the next click meets a box fully shown.
    road.frames(FADE_FRAMES);
    ASSERT_NE(talk.index_, -1) << "the owl does not talk";
    // Two persons in two boxes, a click for each row.
    std::vector<std::string> boxes;
    // An index of -1 means that no talk is running. The box is noted before the click that leaves
    // its row, so the three rows give three names; the limit of ten keeps a talk that does not end
    // from hanging the test.
    for (int row = 0; row < 10 && talk.index_ != -1; ++row) {
        boxes.push_back(talk.activeDialog_);
        road.click(GARDEN_GROUND);
        road.frames(FADE_FRAMES);
    }
    ASSERT_EQ(talk.index_, -1) << "the talk never ended";
    EXPECT_EQ(boxes, (std::vector<std::string>{"dlg_cabin", "dlg_perch", "dlg_cabin"}));
    EXPECT_EQ(MainRoad::variable("garden.talk"), "over");
    EXPECT_EQ(MainRoad::scene(), "garden") << "the rows' clicks stayed in the talk";
    // The page the journal opens at, then the pages in the order given.
    ASSERT_EQ(SceneManager::getJournalPageNames(),
              (std::vector<std::string>{"page_moths", "page_owl", "page_moths"}));

    // "j" opens the journal at the last page given, whose back leads to the first.
    pressKey(road, SDLK_j);
    ASSERT_TRUE(SceneManager::isJournalActive());
    Journal& journal = SceneManager::getJournal();
    ASSERT_NE(journal.getCurrentPage(), nullptr);
    EXPECT_EQ(journal.getCurrentPage()->getName(), "page_moths");
    journal.back();
    road.frames(1);
    EXPECT_EQ(journal.getCurrentPage()->getName(), "page_owl");
    pressKey(road, SDLK_j);
    EXPECT_FALSE(SceneManager::isJournalActive());
}

void enterTheHollow(MainRoad& road)
{
    road.click(WAY_TO_THE_HOLLOW);
    ASSERT_TRUE(road.framesUntil([] { return MainRoad::scene() == "hollow"; }));
    ASSERT_TRUE(SceneManager::isHiddenActive());
}

void findListedLines(MainRoad& road, int lines)
{
    for (int line = 0; line < lines; ++line) {
        // The names are read anew for every line, because a find can cross off more than one line
        // and waiting ones then move up. Taking the front one each time works whatever the order
        // has become.
        const std::vector<const HollowRoad::Entry*> named = HollowRoad::listed();
        ASSERT_FALSE(named.empty()) << "the list closed early";
        const HollowRoad::Entry& first = *named.front();
        // A line is done when all its things are found: the feathers take two clicks, or one if a
        // feather was collected before. Collected things are passed over, since a click on them
        // would start no found sequence and the assertion below would fail.
        for (const char* find : first.finds)
            if (!HollowRoad::collected(find)) {
                ASSERT_TRUE(findThing(road, find)) << find;
            }
        EXPECT_FALSE(HollowRoad::isListed(first)) << first.name << " stays named once found";
    }
    // The found things end their way out (into the panel or out of sight) before anything
    // else is asked of the hollow.
    ASSERT_TRUE(road.framesUntil([] {
        // With the search closed the wait ends at once, without a look at the steps of the things.
        if (!SceneManager::isHiddenActive())
            return true;
        for (const tools::HollowFind& find : tools::HOLLOW_FINDS)
            if (!MainRoad::object(find.name).stepper_->steps_.empty())
                return false;
        return true;
    }));
    // Only entries marked for the panel are checked, and only once their first thing is collected,
    // so this also holds after a part of the list.
    for (const tools::HollowEntry& entry : tools::HOLLOW_ENTRIES)
        if (entry.inventory && HollowRoad::collected(entry.finds.front())) {
            EXPECT_TRUE(panel().hasInInventory(entry.finds.front())) << entry.name;
        }
}

void askForAHint(MainRoad& road)
{
    // The button is shown only when the hint is charged, so this is the wait for the charge. The
    // blink is looked for directly after the click, before it can run out, and at least one thing
    // must still be there to find.
    ASSERT_TRUE(road.framesUntil([] { return MainRoad::shown("_hint_button"); })) << "the hint never charged";
    road.click(HINT);
    std::vector<std::string> blinking;
    for (const tools::HollowFind& find : tools::HOLLOW_FINDS)
        if (MainRoad::object(find.name).hasStep(ST_BLINK))
            blinking.push_back(find.name);
    ASSERT_EQ(blinking.size(), 1u) << "one thing blinks";
    EXPECT_FALSE(HollowRoad::collected(blinking.front())) << "the hint shows a thing still to find";
    EXPECT_FALSE(MainRoad::shown("_hint_button")) << "the hint charges anew";
}

void findTheRestOfTheList(MainRoad& road)
{
    // The number of named lines is read once, before the first find, since the list fills up again
    // as lines are crossed off. What is left after that is found line by line below.
    findListedLines(road, static_cast<int>(HollowRoad::listed().size()));
    // Each round crosses off at least one line, so as many rounds as there are entries are enough.
    // The loop normally ends earlier, when the last find closes the search.
    for (int round = 0; round < static_cast<int>(tools::HOLLOW_ENTRIES.size()) && SceneManager::isHiddenActive();
         ++round) {
        findListedLines(road, 1);
        // A failed assertion inside findListedLines returns only from there; without this check
        // the remaining rounds would go on in a hollow that is already in a wrong state.
        if (::testing::Test::HasFatalFailure())
            return;
    }
    ASSERT_FALSE(SceneManager::isHiddenActive()) << "the list is still open";
    EXPECT_EQ(MainRoad::variable("garden.hollow"), "searched");
    for (const char* kept : {"hollow_key", "hollow_ring"})
        EXPECT_TRUE(panel().hasInInventory(kept)) << kept;
    // Nothing is left to hint at: neither the button nor its charging indicator stays.
    EXPECT_TRUE(road.framesUntil([] { return !MainRoad::shown("_hint_button") && !MainRoad::shown("_hint_indicator"); }))
        << "the hint's button or indicator stays";
    road.click(WAY_BACK);
    ASSERT_TRUE(road.framesUntil([] { return MainRoad::scene() == "garden"; }));
    expectTheHollowClosed(road);
}

void expectTheHollowClosed(MainRoad& road)
{
    ASSERT_EQ(MainRoad::scene(), "garden");
    EXPECT_TRUE(MainRoad::shown("garden_hollow_closed")) << "the way in still looks open";
    // The cursor's animation is asked for after a frame with the pointer on the way in, so that it
    // belongs to this place and not to where the pointer was before.
    MainRoad::movePointer(WAY_TO_THE_HOLLOW);
    road.frames(1);
    EXPECT_EQ(Cursor::getAnimationName(), "") << "the pointer shows a way into the searched hollow";
    road.click(WAY_TO_THE_HOLLOW);
    EXPECT_EQ(MainRoad::scene(), "garden") << "the searched hollow opened again";
    EXPECT_FALSE(SceneManager::isHiddenActive());
}

void goToTheMoor(MainRoad& road)
{
    // Everything comes along in the order it was taken, but the hollow's key and ring, which
    // the story leaves in the garden.
    std::vector<std::string> carried = panel().getInventoryNames();
    std::erase_if(carried, [](const std::string& name) { return name == "hollow_key" || name == "hollow_ring"; });
    road.click(SIGNPOST);
    ASSERT_EQ(MainRoad::scene(), "moor");
    road.frames(3);
    for (const char* thing : {"acorn", "feather", "amulet#1"})
        EXPECT_TRUE(panel().hasInInventory(thing)) << thing << " stayed behind";
    // The lists are compared whole, so a changed order or an extra thing fails as well. From
    // acorn, feather, amulet#1, hollow_key and hollow_ring, the moor must show acorn, feather,
    // amulet#1.
    EXPECT_EQ(panel().getInventoryNames(), carried);
}

void watchTheVision(MainRoad& road)
{
    // Starting from "unseen" makes sure that the wait below ends through this click and not
    // through a vision seen before.
    ASSERT_EQ(MainRoad::variable("moor.vision"), "unseen");
    road.click(POOL);
    ASSERT_TRUE(road.framesUntilWithinHangLimit([] { return MainRoad::variable("moor.vision") == "seen"; }));
}

void joinTheAmulet(MainRoad& road)
{
    takeIntoThePanel(road, SECOND_HALF, "amulet#");
    EXPECT_FALSE(panel().hasInInventory("amulet#1")) << "the halves are one now";
}

void enterTheVault(MainRoad& road)
{
    road.click(vaultSpot(tools::VAULT_HATCH));
    ASSERT_EQ(MainRoad::scene(), "vault");
    // The pad must be hidden on entering, or its appearance in turnTheSecondWheel would not prove
    // that the lock opened.
    EXPECT_FALSE(MainRoad::shown("vault_pad"));
}

void turnTheFirstWheel(MainRoad& road)
{
    // One click turns the wheel one symbol on, which counts on a start at symbol 0: a target of 3
    // takes three clicks. The lock has to stay shut afterwards, because the second wheel is not
    // set yet.
    for (int step = 0; step < tools::WHEEL_ONE_TARGET; ++step)
        road.click(vaultSpot(tools::WHEEL_ONE_NEXT));
    ASSERT_TRUE(road.framesUntil([] { return restsOn(0, tools::WHEEL_ONE_TARGET); }));
    EXPECT_EQ(MainRoad::variable("vault.lock"), "shut");
}

// Comes after turnTheFirstWheel, as the lock is expected to open as soon as this wheel rests. A
// single click back is enough to reach the target.
void turnTheSecondWheel(MainRoad& road)
{
    // Back past its first symbol onto its last.
    road.click(vaultSpot(tools::WHEEL_TWO_PREV));
    ASSERT_TRUE(road.framesUntil([] { return restsOn(1, tools::WHEEL_TWO_TARGET); }));
    ASSERT_TRUE(road.framesUntil([] { return MainRoad::shown("vault_pad"); })) << "the lock did not open";
    EXPECT_EQ(MainRoad::variable("vault.lock"), "open");
}

void typeTheCode(MainRoad& road)
{
    // Each part of the code is the name of a key on the pad, and the code is checked only after
    // "$enter".
    for (const std::string& key : tools::vaultCode())
        road.click(keySpot(key));
    road.click(keySpot("$enter"));
    ASSERT_TRUE(road.framesUntil([] { return MainRoad::variable("vault.pad") == "open"; }));
    // Its display says so and goes on saying it: a key pressed on the open pad is not typed
    // over OPEN, checks nothing and leaves it open.
    EXPECT_TRUE(MainRoad::shown("vault_pad_open"));
    // Both elements must be std::string for the list's type to be deduced, hence the explicit one.
    // Thirty frames then give the pad time to react before it is checked to be still open.
    for (const std::string& key : {tools::vaultCode().front(), std::string("$enter")})
        road.click(keySpot(key));
    road.frames(30);
    EXPECT_FALSE(keyPad().locked_) << "a key locked the open pad";
    EXPECT_EQ(MainRoad::variable("vault.pad"), "open");
    EXPECT_TRUE(MainRoad::shown("vault_pad_open"));
    expectThePadShowsOpen(road);
    keepScreen("vault_pad_open_after_keys");
}

void expectThePadShowsOpen(MainRoad& road)
{
    EXPECT_TRUE(keyPad().digits_.empty()) << "keys were typed on the open pad";
    // The pointer is moved away and a frame drawn first, so that the cursor does not lie over the
    // display in the screenshot.
    MainRoad::movePointer(POINTER_AT_REST);
    road.frames(1);
    expectRegionShows(screenshot(),
                      expectedScreen("vault_bg.png", {{"vault_pad_open.png", centreOf(tools::VAULT_PAD_DISPLAY)}}),
                      "the open pad's display", onScreen(tools::VAULT_PAD_DISPLAY));
}

// Returns the screen as it was before the blinking is watched. The checks are EXPECTs because
// GoogleTest's ASSERT macros can only be used in functions that return void.
tools::Image solvedTerminalOnScreen(MainRoad& road)
{
    EXPECT_TRUE(road.framesUntil([] { return MainRoad::shown("vault_terminal_solved"); }))
        << "the solved terminal shows no solved screen";
    // A click on the closed terminal is a misclick, whose mark fades away.
    EXPECT_TRUE(road.framesUntil([] { return Cursor::hits_.empty(); })) << "a misclick's mark stays";
    MainRoad::movePointer(POINTER_AT_REST);
    road.frames(1);
    const tools::Image shown = screenshot();
    // The cursor after the word blinks on under the solved screen and off again, and the
    // terminal looks the same all the while.
    constexpr ScreenBox area = onScreen(tools::VAULT_TERMINAL);
    // One flag for each phase of the cursor, off and on. Every frame notes its phase and keeps the
    // largest difference from the first screenshot; the wait ends once both phases were seen, so
    // the comparison covers the cursor in either state.
    bool blinked[2] = {false, false};
    int largest = 0;
    EXPECT_TRUE(road.framesUntil([&] {
        blinked[terminal().printableText_.isBlink_ ? 1 : 0] = true;
        largest = std::max(largest, largestDifference(screenshot(), shown, area));
        return blinked[0] && blinked[1];
    })) << "the cursor after the word never blinked";
    EXPECT_LE(largest, SCREENSHOT_TOLERANCE) << "the solved terminal changes as its cursor blinks";
    return shown;
}

// Takes a fresh picture and compares only the terminal's box with the one given, so changes
// elsewhere in the vault do not count. The last argument serves only the failure message.
void expectTheTerminalAsSolved(MainRoad& road, const tools::Image& solved, const std::string& way)
{
    EXPECT_LE(largestDifference(solvedTerminalOnScreen(road), solved, onScreen(tools::VAULT_TERMINAL)),
              SCREENSHOT_TOLERANCE)
        << "the solved terminal " << way << " shows other than at its solve";
}

Spot keySpot(const std::string& name)
{
    for (const tools::VaultKey& key : tools::VAULT_KEYS)
        if (name == key.name)
            return vaultSpot(key.at);
    // An unknown name throws instead of giving some default place, as a click there would fail
    // later and far from its cause.
    throw std::runtime_error("no key " + name);
}

Spot terminalWord(const std::string& word)
{
    // Parts that are not words are passed over, even if their text is the same. The position is
    // cut to whole pixels, so 120.7 becomes 120.
    for (const PuzzleBAC::wordData& part : terminal().outputText_)
        if (part.isWord_ && part.text_ == word)
            return Spot{static_cast<int>(part.position_.x_), static_cast<int>(part.position_.y_)};
    throw std::runtime_error("the grid does not show " + word);
}

std::string wrongTerminalWord()
{
    for (const PuzzleBAC::wordData& part : terminal().outputText_)
        if (part.isWord_ && part.text_ != MainRoad::variable("vault_terminal.answer"))
            return part.text_;
    throw std::runtime_error("the grid shows no wrong word");
}

void solveTheTerminal(MainRoad& road)
{
    const std::string answer = MainRoad::variable("vault_terminal.answer");
    ASSERT_FALSE(answer.empty());
    const int lives = terminal().currentLives_;
    const std::string tried = wrongTerminalWord();
    // The wrong word has to come first, since a solved terminal judges no more words. From 4 lives
    // it leaves 3, and 3 must remain to the end of this step.
    road.click(terminalWord(tried));
    EXPECT_EQ(terminal().currentLives_, lives - 1);
    road.click(terminalWord(answer));
    ASSERT_EQ(MainRoad::variable("vault.terminal"), "solved");
    EXPECT_TRUE(MainRoad::shown("vault_terminal_solved")) << "the solved screen came after the solve";
    // Solved, it shows its word typed out, and a word not tried yet costs nothing.
    EXPECT_TRUE(road.framesUntil([&answer] { return terminal().printableText_.drawable_ == answer; }));
    // The grid is kept with its counters, so a later comparison shows any change that judging
    // another word would make. The word clicked next is neither the answer nor the one already
    // tried.
    const std::vector<std::string> grid = gridTexts();
    for (const PuzzleBAC::wordData& part : terminal().outputText_)
        if (part.isWord_ && part.text_ != answer && part.text_ != tried) {
            road.click(terminalWord(part.text_));
            break;
        }
    EXPECT_EQ(terminal().currentLives_, lives - 1);
    EXPECT_EQ(gridTexts(), grid) << "the solved terminal judged a word";
    // Nor does the word clicked replace the one typed out, a few frames on.
    road.frames(10);
    EXPECT_EQ(terminal().printableText_.drawable_, answer);
    const tools::Image screen = solvedTerminalOnScreen(road);
    const Spot centre = centreOf(tools::VAULT_TERMINAL);
    const tools::Image expected =
        expectedScreen("vault_bg.png", {{"vault_terminal.png", centre}, {"vault_terminal_solved.png", centre}});
    // Compares just the areas given by vaultTerminalCovers, with both terminal pictures placed at
    // the same centre over the background.
    for (const tools::VaultBox& box : tools::vaultTerminalCovers())
        expectScreenShows(screen, expected, "what the solved screen covers", onScreen(box));
    keepScreen("vault_terminal_solved");
}

void climbOutOfTheVault(MainRoad& road)
{
    // The rune has to be in the panel before the way up is taken, because wakeTheStones can only
    // place what was carried out of the vault.
    ASSERT_TRUE(road.framesUntil([] { return panel().hasInInventory("vault_rune"); }));
    road.frames(2);
    EXPECT_EQ(MainRoad::variable("story.vault"), "found");
    road.click(vaultSpot(tools::VAULT_UP));
    ASSERT_EQ(MainRoad::scene(), "moor");
}

// ---------------------------------------------------------------------- ending

void wakeTheStones(MainRoad& road)
{
    road.click(STONES);
    auto& ring = dynamic_cast<Collect&>(MainRoad::object("stones_ring"));
    // The runes can be put in only after the ring has opened, so the loop waits for that status
    // first.
    ASSERT_TRUE(road.framesUntil([&ring] { return ring.getStatus() == 3; })) << "the ring never opened";
    for (const RingSlot& slot : STONES_RING) {
        // Checked before each rune, so the ending may come only with the last one and not with an
        // incomplete ring.
        EXPECT_EQ(MainRoad::variable("story.ending"), "waiting") << "the stones woke early";
        // The pointer coming onto the panel's edge slides it in; its arrows bring the rune
        // into a slot.
        MainRoad::movePointer(POINTER_AT_REST);
        road.frames(1);
        Spot place{};
        showInThePanel(road, slot.rune, place);
        // showInThePanel hands the place back through its last argument; if it failed, the place
        // means nothing and must not be clicked.
        if (::testing::Test::HasFatalFailure())
            return;
        road.click(place);
        // What the cursor holds must be the very object the panel lists under the rune's name, not
        // just something picked up at that place.
        ASSERT_EQ(Cursor::getDragged(), panel().findInInventory(slot.rune)) << slot.rune << " was not taken up";
        road.click(slot.at);
        EXPECT_TRUE(ring.isCollected(slot.rune)) << slot.rune;
    }
    EXPECT_TRUE(ring.isComplete());
    EXPECT_EQ(MainRoad::variable("story.ending"), "reached");
}

void watchTheCredits(MainRoad& road)
{
    // Two waits, each with its own limit: first for the scene, then for the story's variable to go
    // on from "reached" to "credits". Only then is the roll expected at its end position.
    ASSERT_TRUE(road.framesUntil([] { return MainRoad::scene() == "credits"; }, CREDITS_FRAMES));
    ASSERT_TRUE(road.framesUntil([] { return MainRoad::variable("story.ending") == "credits"; }, CREDITS_FRAMES));
    MainRoad::expectAt("credits_roll", CREDITS_UP);
}

void leaveTheCredits(MainRoad& road)
{
    // Nothing is clicked here: the credits have to lead back to the main menu by themselves.
    ASSERT_TRUE(road.framesUntil([] { return MainRoad::scene() == "main_menu"; }));
}

} // namespace vantor::walk
