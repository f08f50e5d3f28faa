#include <cstdlib>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/win32/SystemCursor.h"
#include "scene/base/TextHelpers.h"
#include "scene/core/FrameRequests.h"
#include "scene/core/ProfileManager.h"
#include "scene/gui/EditBox.h"
#include "scene/logic/Console.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/scenes/SceneManagerFixture.h"

namespace vantor {
namespace {

using test::probeLog;
using test::ProbeScene;
using test::pushActive;
using test::pushButton;
using test::pushKey;
using test::pushMotion;
using test::pushQuit;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class SceneManagerInputTest : public test::SceneManagerTest {
protected:
    void SetUp() override
    {
        test::SceneManagerTest::SetUp();
        test::drainEvents();
        consoleClear();
        consoleSetInputActive(false);
        consoleSetVisible(false);
        room_ = addScreen("room", Scene::OT_SCENE);
    }
    void TearDown() override
    {
        // Leave the console shut for the next test of the process.
        configuration_["game_debug"] = "true";
        consoleSetInputActive(false);
        consoleSetVisible(false);
        test::SceneManagerTest::TearDown();
    }

    // The commands the console traced, as "ACTION: <value>" (its trace needs the switch).
    static std::vector<std::string> tracedActions()
    {
        std::vector<std::string> actions;
        for (const std::u16string& line : consoleLines()) {
            const std::string text = toNarrow(line);
            if (text.rfind("ACTION: ", 0) == 0)
                actions.push_back(text.substr(0, text.find(',')));
        }
        return actions;
    }
    // One frame of the pump.
    static bool frame() { return SceneManager::pollEvents(); }

    EditBox* addEditBox()
    {
        auto* box = new EditBox();
        box->setName("name");
        box->setType(46);
        box->setFlags(FLAG_VISIBLE | FLAG_ENABLED);
        room_->addObject(box, true);
        return box;
    }

    ProbeScene* room_ = nullptr;
};

// ------------------------------------------------------------------------ key bindings

struct BindingCase {
    const char* name;
    SDLKey key;
    const char* configKey;
    const char* value;
    std::vector<std::string> expected;
};

TEST_F(SceneManagerInputTest, BoundKeyRunsItsActionListOnceAsTheKeyboard)
{
    const BindingCase cases[] = {
        {"two commands in order", SDLK_F1, "keyF1", "$skip,$hint", {"ACTION: 82", "ACTION: 31"}},
        {"commas alone run nothing", SDLK_F12, "keyF12", ",,,", {}},
        {"$nop runs nothing", SDLK_ESCAPE, "keyESC", "$nop", {}},
        {"a part that is no command is skipped", SDLK_TAB, "keyTAB", "oops,$hint", {"ACTION: 31"}},
        {"letters are bound too", SDLK_m, "keyM", "$skip", {"ACTION: 82"}},
        {"an unbound key runs nothing", SDLK_q, "keyQ", "$skip", {}},
    };
    for (const BindingCase& c : cases) {
        SCOPED_TRACE(c.name);
        configuration_.clear();
        configuration_["game_debug"] = "true"; // the console traces what runs
        configuration_[c.configKey] = c.value;
        consoleClear();
        pushKey(c.key);
        EXPECT_TRUE(frame());
        EXPECT_THAT(tracedActions(), ElementsAreArray(c.expected));
    }
}

TEST_F(SceneManagerInputTest, BindingsRunEvenWhileInputsAreOffButTypingAndTheJournalDoNot)
{
    configuration_["game_debug"] = "true";
    configuration_["keyI"] = "$hint";
    EditBox* box = addEditBox();
    Journal& journal = SceneManager::getJournal();
    journal.activePages_ = {0};
    SceneManager::setInputsEnabled(false);
    for (SDLKey key : {SDLK_i, SDLK_j}) {
        pushKey(key);
        frame();
    }
    EXPECT_THAT(tracedActions(), ElementsAre("ACTION: 31"));
    EXPECT_EQ(box->getText(), "");
    EXPECT_FALSE(SceneManager::journalActive_);

    SceneManager::setInputsEnabled(true);
    pushKey(SDLK_j);
    frame();
    // Without the console, 'j' is typed into the box and opens the journal.
    EXPECT_EQ(box->getText(), "j");
    EXPECT_TRUE(SceneManager::journalActive_);
    journal.activePages_.clear();
}

TEST_F(SceneManagerInputTest, OneKeyIsHandledPerFrameAndWhatFollowsItWaits)
{
    configuration_["game_debug"] = "true";
    // Commands that change nothing and post nothing, so only the click shows on the bus.
    configuration_["keyF1"] = "$show";
    configuration_["keyF2"] = "$stay";
    pushKey(SDLK_F1);
    pushKey(SDLK_F2);
    pushButton(SDL_BUTTON_LEFT, 500, 500);
    frame();
    EXPECT_THAT(tracedActions(), ElementsAre("ACTION: 81"));
    EXPECT_THAT(postedEvents(), IsEmpty());
    frame();
    EXPECT_THAT(tracedActions(), ElementsAre("ACTION: 81", "ACTION: 92"));
    EXPECT_THAT(postedEvents(), IsEmpty());
    frame();
    EXPECT_THAT(postedEvents(), ElementsAre("room:30"));
}

TEST_F(SceneManagerInputTest, KeyUpAlsoEndsTheFramesPump)
{
    pushKey(SDLK_a, KMOD_NONE, SDL_KEYUP);
    pushButton(SDL_BUTTON_LEFT, 500, 500);
    frame();
    EXPECT_THAT(postedEvents(), IsEmpty());
    frame();
    EXPECT_THAT(postedEvents(), ElementsAre("room:30"));
}

// ------------------------------------------------------------------- typing and shortcuts

struct TypingCase {
    const char* name;
    std::vector<std::pair<SDLKey, SDLMod>> keys;
    const char* text;
};

TEST_F(SceneManagerInputTest, TypedCharactersReachTheFocusedEditBox)
{
    const TypingCase cases[] = {
        {"letters, digits, blank, full stop and comma", {{SDLK_a, KMOD_NONE}, {SDLK_7, KMOD_NONE}, {SDLK_SPACE, KMOD_NONE},
                                                         {SDLK_PERIOD, KMOD_NONE}, {SDLK_COMMA, KMOD_NONE}}, "a7 .,"},
        {"shift makes capitals and passes nothing else", {{SDLK_b, KMOD_LSHIFT}, {SDLK_2, KMOD_RSHIFT}}, "B"},
        {"other keys are not typed", {{SDLK_MINUS, KMOD_NONE}, {SDLK_SEMICOLON, KMOD_NONE}}, ""},
        {"backspace erases", {{SDLK_x, KMOD_NONE}, {SDLK_y, KMOD_NONE}, {SDLK_BACKSPACE, KMOD_NONE}}, "x"},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditBox* box = addEditBox();
        for (const auto& [key, mod] : c.keys) {
            pushKey(key, mod);
            frame();
        }
        EXPECT_EQ(box->getText(), c.text);
        room_->removeObject(box);
        delete box;
    }
}

TEST_F(SceneManagerInputTest, AltReturnAsksForTheOtherScreenModeAndNothingElse)
{
    // Storing the mode asks the profile manager, whose first use applies a profile's
    // options (a screen mode among them) and tells the rules: that is done beforehand.
    ProfileManager::instance();
    configuration_["game_debug"] = "true";
    consoleSetVisible(true);
    consoleSetInputActive(true);
    consoleAppendChar(u'x');
    const bool full = getRenderer().isFullScreen();
    pushKey(SDLK_RETURN, KMOD_LALT);
    frame();
    // The console's line was not run.
    EXPECT_EQ(toNarrow(consoleInput()), ">x");
    ObjectManager::clear();
    processRequests();
    ASSERT_EQ(ObjectManager::getBus().size(), 1u);
    const Event& event = ObjectManager::getBus().front();
    EXPECT_EQ(event.source_, "__system");
    EXPECT_EQ(static_cast<int>(event.type_), 75);
    EXPECT_EQ(event.value_, getRenderer().isFullScreen() ? "true" : "false");
    EXPECT_EQ(getRenderer().getRequestedMode().fullScreen, !full);
}

TEST_F(SceneManagerInputTest, AltF4EndsTheGameInOrderAndPlainF4DoesNot)
{
    pushKey(SDLK_F4);
    frame();
    EXPECT_EXIT(
        {
            pushKey(SDLK_F4, KMOD_LALT);
            frame();
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SceneManagerInputTest, ConsoleKeysWorkOnlyWithTheDeveloperSwitch)
{
    // Off by default: the backquote shows nothing and the keys act as without a console.
    pushKey(SDLK_BACKQUOTE);
    frame();
    EXPECT_FALSE(consoleIsVisible());

    configuration_["game_debug"] = "true";
    Journal& journal = SceneManager::getJournal();
    journal.activePages_ = {0};
    const std::vector<std::pair<SDLKey, SDLMod>> keys = {
        {SDLK_BACKQUOTE, KMOD_NONE},  // shows the console
        {SDLK_BACKSLASH, KMOD_NONE},  // gives it the keyboard
        {SDLK_j, KMOD_NONE},          // typed, not the journal
        {SDLK_2, KMOD_LSHIFT},        // '@'
        {SDLK_a, KMOD_RSHIFT},        // 'A'
        {SDLK_MINUS, KMOD_NONE},      // '-'
        {SDLK_EQUALS, KMOD_NONE},     // '='
        {SDLK_BACKSPACE, KMOD_NONE},  // erases the '='
    };
    for (const auto& [key, mod] : keys) {
        pushKey(key, mod);
        frame();
    }
    EXPECT_TRUE(consoleHasFocus());
    EXPECT_EQ(toNarrow(consoleInput()), ">j@A-");
    EXPECT_FALSE(SceneManager::journalActive_);

    // Return runs the line and keeps it in the history; Up brings it back.
    pushKey(SDLK_RETURN);
    frame();
    EXPECT_EQ(toNarrow(consoleInput()), ">");
    pushKey(SDLK_UP);
    frame();
    EXPECT_EQ(toNarrow(consoleInput()), ">j@A-");

    // With the keyboard at the console, the bindings wait.
    configuration_["keyF1"] = "$skip";
    consoleClear();
    pushKey(SDLK_F1);
    frame();
    EXPECT_THAT(tracedActions(), IsEmpty());
    journal.activePages_.clear();
}

// --------------------------------------------------------------------- window and pump

TEST_F(SceneManagerInputTest, SuspendedWindowDropsEverythingButActivation)
{
    pushActive(0, SDL_APPACTIVE);
    pushQuit();
    pushButton(SDL_BUTTON_LEFT, 500, 500);
    EXPECT_TRUE(frame()) << "a quit while suspended is dropped";
    EXPECT_TRUE(SceneManager::isSuspended());
    EXPECT_THAT(postedEvents(), IsEmpty());

    pushActive(1, SDL_APPINPUTFOCUS);
    pushQuit();
    EXPECT_FALSE(frame());
    EXPECT_FALSE(SceneManager::isSuspended());
}

TEST_F(SceneManagerInputTest, MouseFocusCountsForSuspendOnlyInFullScreen)
{
    pushActive(0, SDL_APPMOUSEFOCUS);
    frame();
    EXPECT_FALSE(SceneManager::isSuspended());
    EXPECT_FALSE(SceneManager::appActive_);

    // While the pointer is outside the window no motion is followed.
    pushMotion(300, 200);
    frame();
    EXPECT_NE(Cursor::getMouseX(), 300);

    pushActive(1, SDL_APPMOUSEFOCUS);
    frame();
    EXPECT_TRUE(SceneManager::appActive_);

    configuration_["full_screen"] = "true";
    pushActive(0, SDL_APPMOUSEFOCUS);
    frame();
    EXPECT_TRUE(SceneManager::isSuspended());
    pushActive(1, SDL_APPMOUSEFOCUS);
    frame();
    EXPECT_FALSE(SceneManager::isSuspended());
}

TEST_F(SceneManagerInputTest, PausedGameFollowsNoMouseMotion)
{
    SceneManager::setPaused(true);
    pushMotion(300, 200);
    frame();
    EXPECT_NE(Cursor::getMouseX(), 300);
    SceneManager::setPaused(false);
    pushMotion(300, 200);
    frame();
    EXPECT_EQ(Cursor::getMouseX(), 300);
    EXPECT_EQ(Cursor::getWindowY(), 200);
}

TEST_F(SceneManagerInputTest, SystemPointerShapeIsSetOnlyWhileTheSystemPointerIsUsed)
{
    const std::uint64_t before = platform::systemCursorChanges();
    pushMotion(10, 10);
    frame();
    EXPECT_EQ(platform::systemCursorChanges(), before);

    Cursor::systemCursor_ = true;
    Cursor::setSystemCursorId(platform::IDC_WAIT);
    pushMotion(20, 20);
    frame();
    EXPECT_EQ(platform::systemCursorChanges(), before + 1);
    EXPECT_EQ(platform::currentSystemCursor(), platform::IDC_WAIT);
    // A key is no mouse event.
    pushKey(SDLK_q);
    frame();
    EXPECT_EQ(platform::systemCursorChanges(), before + 1);
    Cursor::systemCursor_ = false;
}

} // namespace
} // namespace vantor
