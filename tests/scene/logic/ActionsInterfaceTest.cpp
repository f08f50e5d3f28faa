// The interface commands: the cursor layer, the input switches, the panel's main part,
// menus as pop-ups, covered scenes, pop-up messages and the roster.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/core/Difficulty.h"
#include "scene/core/ProfileFolder.h"
#include "scene/core/ProfileManager.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/EditBox.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/Roster.h"
#include "scene/logic/Action.h"
#include "scene/scenes/SceneManagerFixture.h"
#include "scene/text/StringManager.h"
#include "support/LogCapture.h"
#include "support/TestFont.h"

namespace vantor {
namespace {

using test::ProbeScene;

// Runs a command line as a rule of the given source and module runs it, once; whether it
// finished.
bool run(const std::string& line, const std::string& source = "lamp", const std::string& module = "room")
{
    // There is only one execute here. A command that needs several frames isn't finished after it,
    // so the fade tests keep an Action of their own and call it in a loop.
    Action action(line, source);
    return action.execute(source, module);
}

// The texts of the warnings a command wrote about names that found nothing.
std::vector<std::string> missingTargets(test::LogCapture& log)
{
    // Taking the texts empties the log, so each call returns only the warnings written since the
    // last time the log was taken.
    std::vector<std::string> lines;
    for (const std::string& text : log.takeTexts())
        if (text.find(": no object ") != std::string::npos)
            lines.push_back(text);
    return lines;
}

// Sets the stage for the interface commands: a visible room, a closed menu called options and a
// zoom called closeup, with the cursor and all input switches on.
class InterfaceCommands : public test::SceneManagerTest {
protected:
    void SetUp() override
    {
        test::SceneManagerTest::SetUp();
        room_ = addScreen("room", Scene::OT_SCENE);
        options_ = addScreen("options", Scene::OT_MENU);
        // Menus start closed, so that a test sees "$popup" open this one.
        options_->clearFlags(0x106);
        closeup_ = addScreen("closeup", Scene::OT_ZOOM);
        // These switches are static and keep what an earlier test left in them, so each test sets
        // them itself.
        SceneManager::setInputsEnabled(true);
        SceneManager::setControlsWalkEnabled(true);
        SceneManager::setControlsZoomEnabled(true);
        Cursor::show();
    }
    void TearDown() override
    {
        // Cursor and panel are shared by the whole program. A test that ends with the panel hidden
        // or half transparent would otherwise pass that on to the next one.
        Cursor::show();
        SceneManager::getUI().showMain();
        SceneManager::getUI().setOwnOpacity(1.0f);
        test::SceneManagerTest::TearDown();
    }

    test::LogCapture log_;
    ProbeScene* room_ = nullptr;
    ProbeScene* options_ = nullptr;
    ProbeScene* closeup_ = nullptr;
};

// ---------------------------------------------------------------- cursor and inputs

TEST_F(InterfaceCommands, CursorAndInputSwitchesFinishAtOnce)
{
    struct Case {
        const char* line;
        bool cursorShown;
        bool inputs;
    };
    // The rows build on each other. The second "off" is there so that the bare "$cursor" really
    // has to switch the cursor on again. "Off" with a capital doesn't count as "off".
    const Case cases[] = {
        {"$cursor off", false, true},
        {"$cursor on", true, true},
        {"$cursor off", false, true},
        {"$cursor", true, true}, // alone it gets the source's name, which is not "off"
        {"$cursor Off", true, true},
        {"$controls_off", true, false},
        {"$controls_off now", true, false},
        {"$controls_on", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Set anew for each row, because the commands that switch the inputs clear it.
        Cursor::hoveredObject_ = room_;
        EXPECT_TRUE(run(c.line));
        EXPECT_EQ(Cursor::isShown(), c.cursorShown);
        EXPECT_EQ(SceneManager::isInputsEnabled(), c.inputs);
        // Switching the inputs also lets go of what the pointer was over.
        if (std::string(c.line).rfind("$controls", 0) == 0) {
            EXPECT_EQ(Cursor::hoveredObject_, nullptr);
        }
    }
    // The last row may leave a pointer to the room, which must not outlive the room itself.
    Cursor::hoveredObject_ = nullptr;
}

TEST_F(InterfaceCommands, ControlsSwitchWalkingAndZoomingApartOrTogether)
{
    struct Case {
        bool walk;
        bool zoom;
        const char* argument;
        bool walkAfter;
        bool zoomAfter;
        bool logged;
    };
    // "move" stands for walking and zooming together, and its toggle doesn't swap a mixed state:
    // from walk on and zoom off it switches both on, and it switches both off when both were on. A
    // line with one name and one value is logged even if either is unknown, as in "run=on"; no
    // "=", two of them, or no name before it leaves the log empty.
    const Case cases[] = {
        {true, true, "walk=toggle", false, true, true},   {false, true, "walk=toggle", true, true, true},
        {false, false, "walk=on", true, false, true},     {true, true, "walk=off", false, true, true},
        {true, false, "zoom=toggle", true, true, true},   {false, false, "zoom=on", false, true, true},
        {true, true, "zoom=off", true, false, true},      {true, false, "move=toggle", true, true, true},
        {true, true, "move=toggle", false, false, true},  {false, false, "move=toggle", true, true, true},
        {false, true, "move=on", true, true, true},       {true, false, "move=off", false, false, true},
        {true, false, "walk=maybe", true, false, true},   {true, false, "run=on", true, false, true},
        {true, false, "walk", true, false, false},        {true, false, "walk=on=off", true, false, false},
        {true, false, "=on", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        SceneManager::setControlsWalkEnabled(c.walk);
        SceneManager::setControlsZoomEnabled(c.zoom);
        // Drops what was logged so far, so that the comparison below sees this command's line
        // alone.
        log_.take();
        EXPECT_TRUE(run(std::string("$controls ") + c.argument));
        EXPECT_EQ(SceneManager::isControlsWalkEnabled(), c.walkAfter);
        EXPECT_EQ(SceneManager::isControlsZoomEnabled(), c.zoomAfter);
        const std::vector<std::string> lines = log_.takeTexts();
        if (c.logged) {
            const std::string argument = c.argument;
            const std::size_t equals = argument.find('=');
            // The expected line is built from the two halves of the argument: "walk=toggle" gives
            // "$controls walk = toggle".
            EXPECT_EQ(lines, std::vector<std::string>{"$controls " + argument.substr(0, equals) + " = "
                                                      + argument.substr(equals + 1)});
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

TEST_F(InterfaceCommands, GuiReadsItsArgumentAndChangesNothing)
{
    UI& panel = SceneManager::getUI();
    // The list holds a well-formed argument, a missing one and two broken ones; each has to finish
    // in one call, with the panel, the inputs and the event bus as they were.
    for (const char* line : {"$gui panel=on{time=5}", "$gui", "$gui =", "$gui {"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(run(line));
        EXPECT_TRUE(panel.isMainShown());
        EXPECT_TRUE(SceneManager::isInputsEnabled());
        EXPECT_TRUE(ObjectManager::getBus().empty());
    }
}

// ------------------------------------------------------------------ the panel's fade

TEST_F(InterfaceCommands, UiFadesThePanelsMainPartInOrOutOverItsTime)
{
    struct Case {
        const char* line;
        const char* source;
        bool shownBefore;
        int calls;
        bool fadingOut;
        bool shownAfter;
    };
    // A call stands for 20 ms, so 200 ms take 10 calls and 500 ms take 25. No time, a negative
    // time, or 15 ms, which is less than one step, finish in the first call.
    const Case cases[] = {
        {"$ui on{time=200}", "", false, 10, false, true},
        {"$ui off{time=500}", "", true, 25, true, false},
        {"$ui {time=100}", "", false, 5, false, true},
        {"$ui off", "", true, 1, true, false},
        {"$ui on", "", false, 1, false, true},
        {"$ui off{time=-40}", "", true, 1, true, false},
        {"$ui off{time=15}", "", true, 1, true, false}, // less than a frame
        {"$ui", "", false, 1, false, false},             // no argument: nothing at all
        {"$ui", "lamp", false, 1, false, true},          // the source's name is a mode like "on"
    };
    UI& panel = SceneManager::getUI();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " from " + c.source);
        if (c.shownBefore)
            panel.showMain();
        else
            panel.hideMain();
        // Half opacity is a value that shows where the fade starts: it runs from fully off or
        // fully on and not from here. It also shows that the line without an argument leaves the
        // opacity alone.
        panel.setOwnOpacity(0.5f);
        Action action(c.line, c.source);
        int calls = 0;
        // Worked back from the number of calls. For the rows that finish in one call the loop is
        // never entered, so it doesn't matter that this gives 20 for them.
        const int time = c.calls * 20;
        while (!action.execute(c.source, "room")) {
            ++calls;
            // Ends the test if the fade never finishes, where it would otherwise loop forever.
            ASSERT_LT(calls, 100);
            // The panel is on while it fades, its opacity a share of the time gone by.
            EXPECT_TRUE(panel.isMainShown());
            // For 200 ms the first call gives 20 / 200 = 0.1: opacity 0.1 when fading in, 0.9 when
            // fading out.
            const float share = static_cast<float>(20 * calls) / static_cast<float>(time);
            EXPECT_NEAR(panel.getOpacity(), c.fadingOut ? 1.0f - share : share, 1e-5f);
        }
        // The call that returned true left the loop without being counted, hence the one added.
        EXPECT_EQ(calls + 1, c.calls);
        EXPECT_EQ(panel.isMainShown(), c.shownAfter);
        // A finished fade puts the opacity back to full even after fading out, since the panel is
        // then hidden by its switch; otherwise it would come back invisible the next time it is
        // shown.
        if (std::string(c.line) != "$ui" || std::string(c.source) != "") {
            EXPECT_FLOAT_EQ(panel.getOpacity(), 1.0f);
        } else {
            EXPECT_FLOAT_EQ(panel.getOpacity(), 0.5f);
        }
    }
}

// A fade read back from a file goes on from its stored count: one beyond the fade's length
// starts from the length, one far below it ends the fade without wrapping round.
TEST_F(InterfaceCommands, UiGoesOnFromAnyStoredCount)
{
    struct Case {
        std::int32_t stored;
        int calls;
        float opacityAfterFirst;
    };
    // The count is the time left of 200 ms. The largest value is cut to 200 and loses its first
    // 20, so 180 / 200 = 0.9 and all ten calls follow. The smallest ends the fade in the first
    // call, which also puts the opacity back to 1.
    const Case cases[] = {
        {100, 5, 0.4f}, // 100 of 200 ms left, 20 gone: 80 left
        {INT32_MAX, 10, 0.9f},
        {INT32_MIN, 1, 1.0f},
    };
    UI& panel = SceneManager::getUI();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        panel.showMain();
        panel.setOwnOpacity(1.0f);
        Action action("$ui off{time=200}", "");
        // Marks the action as already started, so execute goes on from the stored timer instead of
        // setting it to the full length.
        action.firstRun_ = false;
        action.timer_ = c.stored;
        // Starts at 1 because the first call is made before the loop, to read the opacity right
        // after it.
        int calls = 1;
        bool finished = action.execute("", "room");
        EXPECT_FLOAT_EQ(panel.getOpacity(), c.opacityAfterFirst);
        while (!finished && calls < 100) {
            finished = action.execute("", "room");
            ++calls;
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(panel.isMainShown());
    }
}

// ------------------------------------------------------------------- menus and covers

TEST_F(InterfaceCommands, PopupOpensAMenuAndItsOwnRuleClosesIt)
{
    struct Case {
        const char* line;
        const char* module;
        bool menuOpenBefore;
        bool menuOpenAfter;
        bool roomShownAfter;
        std::vector<std::string> missing;
    };
    // The module decides what "$popup options" does: a rule of the menu itself closes it, while a
    // rule of the room opens it and leaves it open if it already was. The room is a scene, so
    // neither "$popup" nor "$popdown" hides it.
    const Case cases[] = {
        {"$popup options", "room", false, true, true, {}},
        {"$popup options", "options", true, false, true, {}},
        {"$popup options", "room", true, true, true, {}},
        {"$popup room", "room", false, false, true, {}}, // not a menu
        {"$popup nowhere", "room", false, false, true, {"nowhere"}},
        {"$popdown options", "room", true, false, true, {}},
        {"$popdown room", "room", false, false, true, {}},
        {"$popdown nowhere", "room", true, true, true, {"nowhere"}},
        // The last open menu closes; only with none open does the argument open one.
        {"$popdown_last room", "room", true, false, true, {}},
        {"$popdown_last options", "room", false, true, true, {}},
        {"$popdown_last nowhere", "room", false, false, true, {"nowhere"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " in " + c.module);
        // Each row sets the flags of menu and room itself, so its result doesn't depend on the
        // rows before.
        if (c.menuOpenBefore)
            options_->setFlags(0x106);
        else
            options_->clearFlags(0x106);
        room_->setFlags(0x106);
        log_.take();
        EXPECT_TRUE(run(c.line, "button", c.module));
        EXPECT_EQ(options_->isVisible(), c.menuOpenAfter);
        EXPECT_EQ(room_->isVisible(), c.roomShownAfter);
        std::vector<std::string> missing;
        // The command's name in the expected warning comes from the type the line was parsed to,
        // not from the text of the line.
        for (const std::string& name : c.missing)
            missing.push_back("WARNING: " + std::string(Action::commandName(Action(c.line, "").type_))
                              + ": no object \"" + name + "\"");
        EXPECT_EQ(missingTargets(log_), missing);
    }
}

TEST_F(InterfaceCommands, MockCoversAScreenAndUnmockUncoversIt)
{
    EXPECT_TRUE(run("$mock closeup"));
    EXPECT_TRUE(closeup_->isCovered());
    // Only the named screen is covered; the room stays as it was.
    EXPECT_FALSE(room_->isCovered());
    EXPECT_TRUE(run("$unmock closeup"));
    EXPECT_FALSE(closeup_->isCovered());
    for (const char* line : {"$mock nowhere", "$unmock nowhere"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(run(line));
        // Exactly one warning for each line, because the line before had its own taken out.
        EXPECT_EQ(missingTargets(log_).size(), 1u);
        EXPECT_FALSE(closeup_->isCovered());
    }
}

// ------------------------------------------------------------------- pop-up messages

class MessageCommands : public InterfaceCommands {
protected:
    void SetUp() override
    {
        InterfaceCommands::SetUp();
        for (const char* name : {"tip", "note"}) {
            auto message = std::make_unique<PopupMessage>();
            message->setName(name);
            message->setType(50);
            message->setStatus(PopupMessage::HIDDEN);
            message->dynamicSwitching_ = true;
            // The registry gets a plain pointer while messages_ keeps the ownership, so the
            // messages must live as long as they are registered.
            ObjectManager::registerObject(message.get());
            messages_.push_back(std::move(message));
        }
        // Another object whose name the "*" of every message also takes.
        other_.setName("tipJar");
        // This one is a member of the fixture and is no message: it is found by name but must be
        // passed over.
        ObjectManager::registerObject(&other_);
        StringManager::instance().strings_ = {{"T1", "Look up"}, {"T2", "Look down"}};
        test::TestFonts::add("", 16, 4.0, {});
        // The "diff" lists are checked against this: "easy,hard" lets a message through,
        // "hard,nightmare" stops it.
        setDifficulty("easy");
        std::srand(11);
    }
    void TearDown() override
    {
        StringManager::instance().strings_.clear();
        // The difficulty is global, so it doesn't stay at "easy" for the tests that follow.
        setDifficulty("medium");
        InterfaceCommands::TearDown();
    }

    // The two accessors rely on the order in which SetUp creates the messages: tip first, then
    // note.
    PopupMessage& tip() { return *messages_[0]; }
    // The messages' blocks name no font: their words are measured with this one.
    test::TestFonts fonts_;
    PopupMessage& note() { return *messages_[1]; }

    std::vector<std::unique_ptr<PopupMessage>> messages_;
    Serializable other_;
};

TEST_F(MessageCommands, OnShowsTheChosenMessagesWithATextOfTheStringTable)
{
    struct Case {
        const char* line;
        bool tipShown;
        bool noteShown;
        std::set<std::string> texts; // the tip's possible texts
    };
    // Two kinds of missing text differ: with no key at all, or a list of empty ones, the message
    // says "undefined", while a key that the table lacks gives an empty text. Without "message="
    // both messages are shown. An unknown word such as "show" does nothing.
    const Case cases[] = {
        {"$message on{message=tip;text=T1}", true, false, {"Look up"}},
        {"$message on{message=tip;text=T1,T2}", true, false, {"Look up", "Look down"}},
        {"$message on{message=tip}", true, false, {"undefined"}},
        {"$message on{message=tip;text=,}", true, false, {"undefined"}},
        {"$message on{message=tip;text=T9}", true, false, {""}}, // a key the table lacks
        {"$message on{text=T2}", true, true, {"Look down"}},     // every message
        {"$message on{message=tip;diff=easy,hard}", true, false, {"undefined"}},
        {"$message on{message=tip;diff=hard,nightmare}", false, false, {}},
        {"$message show{message=tip}", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        for (PopupMessage* message : {&tip(), &note()}) {
            // Each row starts with both messages hidden and a marker as their text, so a message
            // that must not appear can be seen to have kept its old text as well.
            message->dismiss();
            message->block_.setText("before");
        }
        EXPECT_TRUE(run(c.line));
        EXPECT_EQ(tip().getStatus(), c.tipShown ? PopupMessage::APPEARING : PopupMessage::HIDDEN);
        EXPECT_EQ(note().getStatus(), c.noteShown ? PopupMessage::APPEARING : PopupMessage::HIDDEN);
        if (c.tipShown) {
            // With two keys either text may be picked, so the check is that the text is one of the
            // possible ones.
            EXPECT_EQ(c.texts.count(tip().block_.text_), 1u) << tip().block_.text_;
        } else {
            EXPECT_EQ(tip().block_.text_, "before");
        }
    }
}

TEST_F(MessageCommands, OnPicksEachListedTextAtRandom)
{
    std::set<std::string> seen;
    // If both texts are equally likely, the chance that 40 picks miss one of them is about 2 in 2
    // to the power of 40, so a missing text means that it can't be picked.
    for (int i = 0; i < 40; ++i) {
        tip().dismiss();
        run("$message on{message=tip;text=T1,T2}");
        seen.insert(tip().block_.text_);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Look up", "Look down"}));
}

TEST_F(MessageCommands, OffRevokesAndShutDismisses)
{
    struct Case {
        const char* line;
        std::int32_t tipAfter;
        std::int32_t noteAfter;
    };
    // "off" starts the way out and leaves the message disappearing, while "shut" hides it in one
    // step. A name that finds nothing must not be taken for every message: both stay shown.
    const Case cases[] = {
        {"$message off{message=tip}", PopupMessage::DISAPPEARING, PopupMessage::SHOWN},
        {"$message shut{message=tip}", PopupMessage::HIDDEN, PopupMessage::SHOWN},
        {"$message shut", PopupMessage::HIDDEN, PopupMessage::HIDDEN}, // no block: every message
        {"$message shut{message=nobody}", PopupMessage::SHOWN, PopupMessage::SHOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        tip().setStatus(PopupMessage::SHOWN);
        note().setStatus(PopupMessage::SHOWN);
        log_.take();
        // Run without a source, so a line with no argument doesn't get a name in its place.
        EXPECT_TRUE(run(c.line, ""));
        EXPECT_EQ(tip().getStatus(), c.tipAfter);
        EXPECT_EQ(note().getStatus(), c.noteAfter);
    }
}

TEST_F(MessageCommands, NamesThatFindNoMessageAreLogged)
{
    // The second name does find an object, but not a message, and has to be reported in the same
    // way as a name that finds nothing.
    for (const char* line : {"$message on{message=nobody}", "$message on{message=tipJar}"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(run(line));
        EXPECT_EQ(missingTargets(log_).size(), 1u);
        EXPECT_EQ(tip().getStatus(), PopupMessage::HIDDEN);
    }
    // A message without an argument (a rule of no source) does nothing, quietly.
    EXPECT_TRUE(run("$message", ""));
    EXPECT_TRUE(missingTargets(log_).empty());
}

// ------------------------------------------------------------------ an empty level

TEST(InterfaceCommandsOnNothing, EveryCommandFinishesAtOnceWhenItsObjectsAreMissing)
{
    test::LogCapture log;
    // Both are emptied, the level and the registry, so no command finds a screen, a hidden-object
    // set's objects or a roster by name.
    clearLevel();
    ObjectManager::clear();
    const char* lines[] = {
        "$camera_zoom 500",   "$camera_unzoom 500", "$camera_reset",        "$camera_move",
        "$controls walk=on",  "$cursor on",         "$gui a=b",             "$ui on",
        "$popup options",     "$popdown options",   "$popdown_last options", "$mock room",
        "$unmock room",       "$message on",        "$message off{message=tip}", "$roster_add Eve",
        "$roster_add ^edit",  "$roster_delete",     "$roster_up",           "$roster_down",
        "$hint",              "$hint on",           "$hint reset",          "$hiddeninit room1=3",
        "$hiddenoptions room1{compactNames=true}",  "$hiddenreset room1",   "$hiddenactivate room1",
        "$hiddendeactivate",  "$hiddenhint 3",      "$todo find_key",       "$done find_key",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        Action action(line, "lamp");
        action.rect_ = VT_Rect(0, 0, 100, 100);
        // Each line must finish in its first call, even one with a number such as "$camera_zoom
        // 500"; a command that waited for an object that isn't there would hold up its rule for
        // good.
        EXPECT_TRUE(action.execute("lamp", "room"));
    }
    // "$ui on" in the list acts on the shared panel, so it is put back as other tests expect it.
    SceneManager::getUI().showMain();
    SceneManager::getUI().setOwnOpacity(1.0f);
    ObjectManager::clear();
}

// ------------------------------------------------------------------------ the roster

class RosterCommands : public test::ProfileFolder {
protected:
    void SetUp() override
    {
        ProfileFolder::SetUp();
        std::filesystem::create_directories(dataFolder());
        test::writeWholeFile(game_.file("start.dat"), "start");
        ProfileManager& profiles = ProfileManager::instance();
        // Profiles left from before would add names and files the tests don't expect, so they are
        // deleted before the three known ones are created.
        profiles.scanProfiles();
        for (const std::string& name : profiles.getProfileNames())
            profiles.deleteProfile(name);
        for (const char* name : {"Bo", "Cy", "Di"})
            profiles.createProfile(name);
        ObjectManager::clear();
        roster_.name_ = "__roster";
        roster_.setType(Roster::OT_ROSTER);
        // Two positions for three names, so the list has exactly one step to scroll. Each position
        // needs its pointer back to the roster.
        for (int i = 0; i < 2; ++i) {
            auto* slot = new RosterPosition();
            slot->roster_ = &roster_;
            roster_.positions_.push_back(slot);
        }
        roster_.names_ = {"Bo", "Cy", "Di"};
        // The positions are filled from the names, so this comes after both are in place.
        roster_.refresh();
        ObjectManager::registerObject(&roster_);
        box_.setName("nameEdit");
        box_.setType(46);
        box_.text_ = "Anna";
        ObjectManager::registerObject(&box_);
    }
    void TearDown() override
    {
        // The roster and the edit box are members of this fixture; the registry has to let go of
        // them before they are destroyed.
        ObjectManager::clear();
        ProfileFolder::TearDown();
    }

    test::LogCapture log_;
    Roster roster_;
    EditBox box_;
};

// The edit box's text, once taken, is emptied for the next name; a name given in the line
// leaves the box as it is.
TEST_F(RosterCommands, AddingTakesTheNameOrTheEditBoxsText)
{
    struct Case {
        const char* line;
        std::vector<std::string> names;
        std::size_t missing;
        const char* boxAfter;
    };
    // A "^" makes the rest the name of an edit box to read from, and a "^" that leads to no edit
    // box is logged and adds nothing. A new name goes to the front of the list. A name already
    // listed changes nothing, not even the order, and is not logged.
    const Case cases[] = {
        {"$roster_add ^nameEdit", {"Anna", "Bo", "Cy", "Di"}, 0, ""},
        {"$roster_add Eve", {"Eve", "Bo", "Cy", "Di"}, 0, "Anna"},
        {"$roster_add Cy", {"Bo", "Cy", "Di"}, 0, "Anna"},           // listed already
        {"$roster_add ^nobody", {"Bo", "Cy", "Di"}, 1, "Anna"},
        {"$roster_add ^__roster", {"Bo", "Cy", "Di"}, 1, "Anna"},    // not an edit box
        {"$roster_add ^", {"Bo", "Cy", "Di"}, 1, "Anna"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // List and box are put back for each row, because a successful add changes the list and
        // may empty the box.
        roster_.names_ = {"Bo", "Cy", "Di"};
        box_.text_ = "Anna";
        log_.take();
        EXPECT_TRUE(run(c.line));
        EXPECT_EQ(roster_.names_, c.names);
        EXPECT_EQ(missingTargets(log_).size(), c.missing);
        EXPECT_EQ(box_.text_, c.boxAfter);
        // Four names mean that one was added. It must then have its save file and be selected; the
        // profile is deleted so that the next row starts with the three known ones.
        if (c.names.size() == 4) {
            EXPECT_TRUE(std::filesystem::exists(savePath(c.names.front())));
            EXPECT_EQ(roster_.getSelectedName(), c.names.front());
            ProfileManager::instance().deleteProfile(c.names.front());
        }
    }
}

TEST_F(RosterCommands, ScrollingAndDeletingActOnTheRosterAndItsSelection)
{
    // The list moves from start 0 to 1 and shows Cy and Di. The selection stays at the first
    // position and not on the name, so it changes from Bo to Cy, and scrolling up brings Bo back.
    EXPECT_TRUE(run("$roster_down"));
    EXPECT_EQ(roster_.startPosition_, 1u);
    EXPECT_EQ(roster_.getSelectedName(), "Cy");
    EXPECT_TRUE(run("$roster_up"));
    EXPECT_EQ(roster_.getSelectedName(), "Bo");
    // What goes is the selected name, Bo, with its save file; the source of the rule is called
    // lamp and plays no part. Cy moves up and becomes the current profile.
    EXPECT_TRUE(run("$roster_delete"));
    EXPECT_EQ(roster_.names_, (std::vector<std::string>{"Cy", "Di"}));
    EXPECT_FALSE(std::filesystem::exists(savePath("Bo")));
    EXPECT_EQ(ProfileManager::instance().getCurrentProfile(), "Cy");
    EXPECT_TRUE(missingTargets(log_).empty());
}

TEST_F(RosterCommands, WithoutARosterUnderItsNameNothingHappensButALogLine)
{
    // The object is still registered as "__roster", so the name alone is found; the commands must
    // check the type as well before they treat it as a roster.
    roster_.setType(Roster::OT_ROSTER + 1); // something else took the name
    for (const char* line : {"$roster_add Eve", "$roster_delete", "$roster_up", "$roster_down"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(run(line));
        EXPECT_EQ(missingTargets(log_).size(), 1u);
    }
    EXPECT_EQ(roster_.names_, (std::vector<std::string>{"Bo", "Cy", "Di"}));
    EXPECT_EQ(roster_.startPosition_, 0u);
    // The name must not reach the profiles either: without a roster to show it, no save file is
    // made.
    EXPECT_FALSE(std::filesystem::exists(savePath("Eve")));
}

} // namespace
} // namespace vantor
