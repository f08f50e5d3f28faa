/*
 * Checks how a script line such as "$wait 500" becomes an Action, how that action runs frame by
 * frame, and how the inventory commands move the panel. The parsing tests need just the line and
 * the name of the object behind it. The execution tests call execute() repeatedly and read both
 * its return value and the lines it prints to the console, so they fix the frame time and switch
 * the console on first. Configuration, console and UI panel are shared by the whole program, which
 * is why the fixtures put back or empty what they touch. Tests that end the program run in a child
 * process.
 */
#include "scene/logic/Action.h"
#include "scene/logic/ActionHandlers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/base/Exception.h"
#include "scene/base/TextHelpers.h"
#include "scene/gui/InventoryPosition.h"
#include "scene/gui/UI.h"
#include "scene/logic/Console.h"
#include "scene/scenes/SceneManager.h"
#include "support/ConsoleText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

// ---------------------------------------------------------------- parsing

struct ParseCase {
    // The script line as level data would hold it, blanks and tabs included.
    const char* line;
    // Name handed in next to the line; it becomes the argument when a command stands alone, unless
    // that command takes no default.
    const char* source;
    // Expected command value; an unknown word is still accepted and gives CMD_OTHER.
    std::int32_t type;
    // Expected argument after the blanks between words have been collapsed, so "$click  box   2"
    // gives "box 2".
    const char* value;
};

class ActionParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ActionParsing, TakesTheCommandWordAndTheArgument)
{
    const ParseCase& c = GetParam();
    // The constructor throws on a line it can't parse, so reaching the checks below already shows
    // that the line was accepted.
    const Action action(c.line, c.source);
    EXPECT_EQ(action.type_, c.type);
    EXPECT_EQ(action.value_, c.value);
    // The parser fills nothing else.
    EXPECT_FALSE(action.executed_);
    EXPECT_TRUE(action.firstRun_);
    EXPECT_TRUE(action.option_.empty());
    EXPECT_TRUE(action.str_.empty());
}

// The last two rows separate a wrong word from a missing argument: "$Goto hall" is unknown but
// keeps "hall", while "$gotohall" is one unknown word and falls back to its source, which is empty
// here.
INSTANTIATE_TEST_SUITE_P(
    EveryArgumentForm, ActionParsing,
    ::testing::Values(
        // A word alone acts on the object that fired the rule...
        ParseCase{"$click", "door1", 5, "door1"}, ParseCase{"$goto", "", 22, ""},
        ParseCase{"$frobnicate", "door1", Action::CMD_OTHER, "door1"},
        ParseCase{"$", "door1", Action::CMD_OTHER, "door1"},
        // ...except these five, which get no argument.
        ParseCase{"$hint", "door1", 31, ""}, ParseCase{"$game_start", "door1", 42, ""},
        ParseCase{"$solve", "door1", 85, ""}, ParseCase{"$skip", "door1", 82, ""},
        ParseCase{"$reset", "door1", Action::CMD_RESET, ""},
        // With words after it, the argument is those words joined by single blanks.
        ParseCase{"$click  box   2", "door1", 5, "box 2"}, ParseCase{"\t$goto\tcellar \t", "x", 22, "cellar"},
        ParseCase{"$hint 2", "door1", 31, "2"}, ParseCase{"$reset puzzle1", "", Action::CMD_RESET, "puzzle1"},
        ParseCase{"$vset door.state=open{nowait=true}", "", 99, "door.state=open{nowait=true}"},
        ParseCase{"$journal a=map", "", 39, "a=map"}, ParseCase{"$wait @menu_delay", "", 111, "@menu_delay"},
        // Words are compared whole and case-sensitively.
        ParseCase{"$Goto hall", "", Action::CMD_OTHER, "hall"},
        ParseCase{"$gotohall", "", Action::CMD_OTHER, ""}));

TEST(ActionParsingFailure, LinesWithoutACommandWordThrowAndParseReportsThem)
{
    test::LogCapture log; // the exception logs itself
    // A line needs a word starting with "$" in first place. Blank lines have no word at all, and
    // in "hall $goto" the command comes too late to count.
    for (const char* line : {"", "   ", " \t ", "goto hall", "hall $goto", "\t x $y"}) {
        SCOPED_TRACE(line);
        try {
            const Action action(line, "door1");
            ADD_FAILURE() << "parsed";
        } catch (const Exception& e) {
            EXPECT_EQ(e.function_, "vantor::Action::Action");
            EXPECT_EQ(e.file_, "src\\scene\\ObjectManager");
            EXPECT_EQ(e.code_, 1u);
        }
        // parse() reports the same failure by returning false instead of throwing. The two fields
        // are filled beforehand to show that a failed parse leaves an existing action as it was.
        Action action;
        action.type_ = 99;
        action.value_ = "kept";
        EXPECT_FALSE(action.parse(line, "door1"));
        EXPECT_EQ(action.type_, 99);
        EXPECT_EQ(action.value_, "kept");
    }
}

// ---------------------------------------------------------------- the command table

TEST(ActionCommands, EveryValueHasItsWord)
{
    // The values are stored in snapshots: a few checked against the stored numbers.
    const std::pair<const char*, std::int32_t> stored[] = {
        {"$b2d_addBox", 1},   {"$click", 5},         {"$debug", 20},      {"$inventory_on", 33},
        {"$journal", 39},     {"$move_waving", 57},  {"$open", 59},       {"$quit", 66},
        {"$reset", 71},       {"$show", 81},         {"$vunset", 103},    {"$wait", 111},
        {"$warm_start", 113}, {"$rotate", 115},      {"$url", 118},       {"$reset_move", 119},
    };
    // Both directions are checked against literal numbers. Renumbering the table consistently
    // would pass the round trip below but make old snapshots run other commands.
    for (const auto& [word, value] : stored) {
        SCOPED_TRACE(word);
        EXPECT_EQ(Action::commandFromName(word), value);
        EXPECT_EQ(Action::commandName(value), word);
    }

    // Every word of the table reads back as its own value; no word is used twice.
    std::set<std::string_view> words;
    for (std::int32_t value = 1; value <= Action::COMMAND_COUNT; ++value) {
        SCOPED_TRACE(value);
        const std::string_view word = Action::commandName(value);
        // These two values lie inside the numbered range but have no word in scripts, so they
        // can't take part in the round trip.
        if (value == Action::CMD_OTHER || value == Action::CMD_NO_COMMAND) {
            EXPECT_TRUE(word.empty());
            continue;
        }
        // Has to stop the test on failure, because front() on an empty view is undefined.
        ASSERT_FALSE(word.empty());
        EXPECT_EQ(word.front(), '$');
        // insert() reports false in second when the word is already in the set, which is how a
        // duplicate shows up.
        EXPECT_TRUE(words.insert(word).second);
        EXPECT_EQ(Action::commandFromName(word), value);
    }
    // The lookup trims nothing and ignores no case: "$wait " with its trailing blank is unknown.
    // Splitting a line into words is the parser's job and comes before the lookup.
    for (const char* other : {"", "$", "$nop", "$WAIT", "wait", "$wait "})
        EXPECT_EQ(Action::commandFromName(other), Action::CMD_OTHER) << other;
    for (const std::int32_t outside : {0, -1, 120})
        EXPECT_TRUE(Action::commandName(outside).empty());
}

TEST(ActionCommands, EveryRowsFlagsAgreeWithHowTheCommandParsesAlone)
{
    // Content relies on exactly these acting on nothing in particular when given alone.
    const std::set<std::string_view> noDefault = {"$game_start", "$solve", "$skip", "$hint", "$reset"};
    for (const Action::Command& command : Action::commands()) {
        // Rows without a word can't be written in a script, and building an Action from an empty
        // line would throw.
        if (command.name.empty())
            continue;
        SCOPED_TRACE(command.name);
        const bool flagged = command.has(Action::NO_DEFAULT_ARGUMENT);
        // Compares in both directions: a listed command without the flag fails, and so does a
        // flagged command that isn't listed.
        EXPECT_EQ(flagged, noDefault.count(command.name) == 1);
        EXPECT_EQ(Action::hasFlag(command.value, Action::NO_DEFAULT_ARGUMENT), flagged);

        const Action alone(std::string(command.name), "door1");
        EXPECT_EQ(alone.value_, flagged ? "" : "door1");
        const Action given(std::string(command.name) + " lamp", "door1");
        EXPECT_EQ(given.value_, "lamp");
        // Only a bare "$reset" re-arms its rule.
        EXPECT_EQ(alone.isSelfReset(), command.value == Action::CMD_RESET);
        EXPECT_FALSE(given.isSelfReset());
    }
    for (const std::int32_t outside : {0, -1, Action::COMMAND_COUNT + 1}) {
        SCOPED_TRACE(outside);
        EXPECT_FALSE(Action::hasFlag(outside, Action::NO_DEFAULT_ARGUMENT));
        EXPECT_FALSE(Action::hasFlag(outside, Action::REARMS_RULE));
        Action action;
        // Set directly, as the field is public and can hold a value with no row in the table; the
        // flag lookup must then answer false instead of reading past the table.
        action.type_ = outside;
        EXPECT_FALSE(action.isSelfReset());
    }
}

// ---------------------------------------------------------------- execution

class ActionExecution : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tracing depends on this setting; without it execute() prints nothing and the console
        // checks would find no lines.
        configuration_["game_debug"] = "true";
        consoleClear();
        // Each execute() call counts as one frame of 20, the step behind the call counts and timer
        // values expected below.
        setFrameTime(20);
    }
    void TearDown() override
    {
        // The configuration outlives the test, so the key is removed for whatever runs next.
        configuration_.erase("game_debug");
        consoleClear();
    }

    static std::vector<std::string> consoleText() { return test::consoleText(); }

    test::LogCapture log_;
};

TEST_F(ActionExecution, CommandsWithoutEffectFinishAtOnceAndOnlyTraceTheirRun)
{
    // "$nop" is not in the command table. It runs as CMD_OTHER and finishes like the others, so an
    // unknown word in level data doesn't stop a rule.
    for (const char* word : {"$focus", "$hide", "$logic", "$show", "$stay", "$style", "$take", "$use", "$nop"}) {
        SCOPED_TRACE(word);
        consoleClear();
        Action action(std::string(word) + " lamp", "");
        EXPECT_TRUE(action.execute("door", "hall"));
        EXPECT_TRUE(action.isExecuted());
        EXPECT_FALSE(action.firstRun_);
        // The trace names the module, the second argument of execute(); the first one, "door",
        // doesn't appear in it.
        EXPECT_EQ(consoleText(), std::vector<std::string>{"ACTION: " + std::to_string(action.type_)
                                                          + ", value: lamp, module hall, timer: 0"});
        // Finished: a second run does nothing, not even the trace.
        EXPECT_TRUE(action.execute("door", "hall"));
        EXPECT_EQ(consoleLines().size(), 1u);
    }
    // An unknown or effectless command isn't reported in the log either.
    EXPECT_TRUE(log_.takeTexts().empty());
}

TEST_F(ActionExecution, TheTraceStaysOffWhileTheConsoleIsDisabled)
{
    configuration_["game_debug"] = "false";
    Action action("$hide lamp", "");
    EXPECT_TRUE(action.execute("door", "hall"));
    EXPECT_TRUE(consoleLines().empty());
}

TEST_F(ActionExecution, WaitCountsFrameTimeAndReportsUnfinishedUntilTheTimeIsUp)
{
    Action wait("$wait 500", "");
    int calls = 0;
    // Each call adds the frame time first and then compares. Calls 1 to 24 leave the timer at 20
    // to 480 and return false; call 25 reaches 500 and returns true, so the loop body runs 24
    // times.
    while (!wait.execute("rule", "hall")) {
        ++calls;
        // Ends the test if the wait never finishes, which would otherwise loop forever.
        ASSERT_LT(calls, 100);
        EXPECT_EQ(wait.timer_, 20 * calls);
        EXPECT_EQ(wait.wait_, 500);
        EXPECT_FALSE(wait.isExecuted());
        EXPECT_FALSE(wait.firstRun_);
    }
    EXPECT_EQ(calls + 1, 25);
    // Finishing clears both working fields, so a later run starts counting from zero.
    EXPECT_EQ(wait.timer_, 0);
    EXPECT_EQ(wait.wait_, 0);
    // One trace line per call, each with the time counted before it.
    const std::vector<std::string> lines = consoleText();
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines.front(), "ACTION: 111, value: 500, module hall, timer: 0");
    EXPECT_EQ(lines.back(), "ACTION: 111, value: 500, module hall, timer: 480");
}

TEST_F(ActionExecution, WaitsNoLongerThanAFrameFinishInTheirFirstCall)
{
    // A wait of 20 is already over when the first frame has been added. Text that is no number and
    // a negative time also finish at once instead of blocking the rule.
    for (const char* line : {"$wait 0", "$wait 20", "$wait soon", "$wait -5"}) {
        SCOPED_TRACE(line);
        Action wait(line, "");
        EXPECT_TRUE(wait.execute("rule", "hall"));
    }
    // An argument starting with "@" names a configuration entry. 40 takes two frames of 20: the
    // first call returns false, the second true.
    configuration_["menu_delay"] = "40";
    Action configured("$wait @menu_delay", "");
    EXPECT_FALSE(configured.execute("rule", "hall"));
    EXPECT_TRUE(configured.execute("rule", "hall"));
    // The fixture removes just its own key, so this one has to go here.
    configuration_.erase("menu_delay");
}

TEST_F(ActionExecution, ResetMakesTheNextRunAFirstRunAndKeepsTheWorkingFields)
{
    Action wait("$wait 100", "");
    wait.option_ = "kept";
    EXPECT_FALSE(wait.execute("rule", "hall"));
    // Interrupts the wait after one frame: the counted time goes back to 0, while the length of
    // 100 and the option stay.
    wait.reset();
    EXPECT_FALSE(wait.isExecuted());
    EXPECT_TRUE(wait.firstRun_);
    EXPECT_EQ(wait.timer_, 0);
    EXPECT_EQ(wait.wait_, 100);
    EXPECT_EQ(wait.option_, "kept");

    // A finished action runs again after a reset.
    Action hide("$hide", "lamp");
    EXPECT_TRUE(hide.execute("rule", "hall"));
    hide.reset();
    consoleClear();
    EXPECT_TRUE(hide.execute("rule", "hall"));
    EXPECT_EQ(consoleLines().size(), 1u);
}

TEST_F(ActionExecution, AGroupRunsItsSubActionsSideBySide)
{
    Action group;
    // The same value as "$hide", so a group that ran its own command would add a further "ACTION:
    // 24" line to the trace.
    group.type_ = 24; // a group's own command is not used
    group.group_ = {Action("$hide a", ""), Action("$wait 60", ""), Action("$show b", "")};

    // The group is finished when its slowest sub-action is. The wait of 60 needs three calls, so
    // this one and the next return false and the third returns true.
    EXPECT_FALSE(group.execute("rule", "hall"));
    // All three ran, the third although the second is unfinished; the group itself prints
    // nothing and keeps its first run.
    EXPECT_EQ(consoleText(), (std::vector<std::string>{"ACTION: 24, value: a, module hall, timer: 0",
                                                       "ACTION: 111, value: 60, module hall, timer: 0",
                                                       "ACTION: 81, value: b, module hall, timer: 0"}));
    EXPECT_TRUE(group.firstRun_);
    EXPECT_TRUE(group.group_[0].isExecuted());
    EXPECT_FALSE(group.group_[1].isExecuted());
    EXPECT_TRUE(group.group_[2].isExecuted());

    // Drops the lines of the first call, leaving those of the second and third to compare.
    consoleClear();
    EXPECT_FALSE(group.execute("rule", "hall"));
    EXPECT_TRUE(group.execute("rule", "hall"));
    // Later calls only advanced the waiting one.
    EXPECT_EQ(consoleText(), (std::vector<std::string>{"ACTION: 111, value: 60, module hall, timer: 20",
                                                       "ACTION: 111, value: 60, module hall, timer: 40"}));
    EXPECT_TRUE(group.isExecuted());

    // Resetting the group resets its sub-actions.
    group.reset();
    for (const Action& sub : group.group_)
        EXPECT_FALSE(sub.isExecuted());
}

TEST(ActionExecutionFatal, AValueWithoutACommandEndsTheProgram)
{
    for (const std::int32_t value : {Action::CMD_NO_COMMAND, 0, 120, -3}) {
        SCOPED_TRACE(value);
        test::TempDir dir;
        const std::string out = dir.file("stdout.txt");
        Action action;
        action.type_ = value;
        // The statement runs in a child process, and EXPECT_EXIT matches stderr only, so the child
        // sends its stdout to a file that the parent reads afterwards. The exit codes 1 and 0 mark
        // a failed redirection and a return from execute(); both differ from the expected 42 and
        // fail the test.
        EXPECT_EXIT(
            {
                if (std::freopen(out.c_str(), "w", stdout) == nullptr)
                    std::exit(1);
                action.execute("rule", "hall");
                std::exit(0);
            },
            ::testing::ExitedWithCode(42), "");
        EXPECT_EQ(test::readWholeFile(out), "CRITICAL ERROR: action command " + std::to_string(value)
                                                + " is unrecognized!\n");
    }
}

TEST(ActionExecutionFatal, QuitEndsTheGameWithCodeZero)
{
    Action quit("$quit", "");
    // Fails as well if execute() returns, since the child must end inside the call.
    EXPECT_EXIT(quit.execute("menu", "main_menu"), ::testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------- the inventory panel

class InventoryCommands : public ::testing::Test {
protected:
    // The panel belongs to the scene manager and is shared between tests, so the three flags start
    // cleared.
    void SetUp() override { ui().clearFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE); }
    void TearDown() override { fill(0, 0); }

    static UI& ui() { return SceneManager::getUI(); }

    // A panel with that many slots (at x = 100 * i) and items.
    static void fill(int slots, int items)
    {
        // Slots and items are deleted before the lists are cleared, as the lists hold plain
        // pointers. fill(0, 0) therefore just empties the panel.
        for (InventoryPosition* slot : ui().positions_)
            delete slot;
        for (CollectObject* item : ui().inventory_)
            delete item;
        ui().positions_.clear();
        ui().inventory_.clear();
        for (int i = 0; i < slots; ++i) {
            auto* slot = new InventoryPosition();
            slot->setX(100.0 * i);
            slot->setY(700.0);
            ui().positions_.push_back(slot);
        }
        for (int i = 0; i < items; ++i) {
            auto* item = new CollectObject();
            item->setName("item" + std::to_string(i));
            ui().inventory_.push_back(item);
        }
    }

    // Parses with no source object and makes one call; true means the command finished in it.
    static bool run(const std::string& line)
    {
        Action action(line, "");
        return action.execute("Keyboard", "hall");
    }
};

TEST_F(InventoryCommands, OnAndOffSwitchThePanelsVisibleEnabledAndMouseFlags)
{
    // A bit outside the three that the commands switch; it must survive both. 0x1106 is this bit
    // together with those three, 0x106.
    ui().setFlags(0x1000);
    EXPECT_TRUE(run("$inventory_on"));
    EXPECT_TRUE(ui().hasFlags(0x1106));
    EXPECT_TRUE(run("$inventory_off"));
    EXPECT_EQ(ui().getFlags() & 0x1106, 0x1000u);
}

struct ScrollCase {
    const char* command;
    int slots;
    int items;
    // Position of the first item shown, set before the command runs.
    std::int32_t cursor;
    std::int32_t expected;
};

TEST_F(InventoryCommands, ScrollingMovesTheWindowWithinTheItems)
{
    // The cursor stays between 0 and items minus slots, or at 0 when the items fit. With 10 items
    // in 4 slots the limit is 6: a page forward from 4 would give 8 and ends at 6, a page back
    // from 3 would give -1 and ends at 0.
    const ScrollCase cases[] = {
        {"$inventory_oneforth", 4, 10, 0, 1},  {"$inventory_oneforth", 4, 10, 6, 6},
        {"$inventory_oneforth", 4, 3, 0, 0},   {"$inventory_oneback", 4, 10, 3, 2},
        {"$inventory_oneback", 4, 10, 0, 0},   {"$inventory_listback", 4, 10, 3, 0},
        {"$inventory_listback", 4, 10, 6, 2},  {"$inventory_listforth", 4, 10, 0, 4},
        {"$inventory_listforth", 4, 10, 4, 6}, {"$inventory_listforth", 4, 10, 6, 6},
        {"$inventory_listforth", 4, 2, 0, 0},  // the refresh also pulls a stray cursor back
        {"$inventory_oneback", 4, 10, 40, 6},  {"$inventory_oneback", 4, 10, -7, 0},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " from " + std::to_string(c.cursor) + " with "
                     + std::to_string(c.items) + " items");
        fill(c.slots, c.items);
        ui().cursor_ = c.cursor;
        EXPECT_TRUE(run(c.command));
        EXPECT_EQ(ui().cursor_, c.expected);
        // The slots show the window that starts at the cursor, and its items lie on them.
        for (int i = 0; i < c.slots; ++i) {
            const InventoryPosition* slot = ui().positions_[static_cast<std::size_t>(i)];
            // Slot i shows the item at cursor + i. With 3 items in 4 slots the last slot has none
            // and must be empty, not keep an old pointer.
            const int index = ui().cursor_ + i;
            if (index >= c.items) {
                EXPECT_EQ(slot->getContent(), nullptr);
                continue;
            }
            CollectObject* item = ui().inventory_[static_cast<std::size_t>(index)];
            EXPECT_EQ(slot->getContent(), item);
            // fill() gives the items no position, so a match with the slot comes from the command
            // laying them out.
            EXPECT_DOUBLE_EQ(item->getX(), slot->getX());
            EXPECT_DOUBLE_EQ(item->getY(), slot->getY());
        }
    }
}

} // namespace
} // namespace vantor
