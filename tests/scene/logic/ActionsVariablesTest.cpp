/*
 * Checks the variable commands ($vset, $vunset, $vpush, $vpop and the $vtest family) at two
 * depths. The first tests call Action::execute directly and read the outcome from the variable
 * store, the event bus and the Action itself; a rule fired there is only posted. The last test
 * puts the command into a registered rule and drives the bus frame by frame, so the time it holds
 * can be counted. The store and the ObjectManager are shared by all tests, so the fixture empties
 * them before and after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/logic/Action.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/scenes/SceneManager.h"
#include "support/LogCapture.h"
#include "support/Rules.h"

namespace vantor {
namespace {

using Variables = std::vector<std::pair<std::string, std::string>>;

// Counts how often rules reset it, so a rule can show how far it got.
class Probe : public Serializable {
public:
    explicit Probe(const std::string& name) : Serializable(name) {}
    bool reset() override
    {
        ++resets;
        return true;
    }
    int resets = 0;
};

class VariableCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        Logger::instance(); // its start-up sets variables of its own: before the store is emptied
        store().unset("*");
        // Pushed values are kept apart from the variables, so the stack is emptied as well; a push
        // left by a failed test would otherwise reach the next one.
        store().stack_ = LogicVarBucket();
        ObjectManager::clear();
        // Fixed, because frame counts follow from it: the $wait 60 used further down takes three
        // frames of 20.
        setFrameTime(20);
        // Comes after the clear above, which would drop the registration again.
        ObjectManager::registerObject(&probe_);
    }
    void TearDown() override
    {
        ObjectManager::clear();
        store().unset("*");
        store().stack_ = LogicVarBucket();
    }

    static LogicManager& store() { return LogicManager::instance(); }
    static void setAll(const Variables& variables)
    {
        for (const auto& [name, value] : variables)
            store().set(name, value);
    }
    // Whether the store holds a node at the dotted name (a variable set to "" included).
    static bool present(const std::string& name)
    {
        // get returns the empty text for a missing variable too, so telling the two apart needs a
        // look at the node itself.
        return store().root_.find(split(name, ".")) != nullptr;
    }

    Probe probe_{"probe"};
    test::LogCapture log_;
};

// ---------------------------------------------------------------- changing the store

struct StoreCase {
    const char* name;
    Variables before;
    std::vector<const char*> lines; // run in order, each with the source "lamp"
    // Must not be empty, and its first name must exist at the end, because the test hands
    // after.front() to present().
    Variables after;                // read back with get
    std::vector<const char*> absent;
};

TEST_F(VariableCommands, StoreCommandsChangeTheVariablesAndFinishAtOnceWithoutPostingAnything)
{
    // In the first push case $vset a=3 drops the child a.b, and $vpop a brings back both a=1 and
    // a.b=2. Where a did not exist at the push, the pop has nothing to restore and 3 stays, yet
    // the stack still ends empty. $vunset a.* removes the children but leaves a itself with the
    // empty text.
    const StoreCase cases[] = {
        {"set", {}, {"$vset door.state=open"}, {{"door.state", "open"}}, {}},
        {"set without a value gives the empty text", {}, {"$vset door.state"}, {{"door.state", ""}}, {}},
        {"options are not part of the value", {}, {"$vset door.state=open{nowait=true}"}, {{"door.state", "open"}}, {}},
        {"setting a node drops its children", {{"a.b", "1"}}, {"$vset a=2"}, {{"a", "2"}, {"a.b", ""}}, {"a.b"}},
        {"a bare command names the source", {}, {"$vset"}, {{"lamp", ""}}, {}},
        {"unset takes only the name", {{"a.b", "1"}, {"a.c", "2"}}, {"$vunset a.b=9"}, {{"a.c", "2"}}, {"a.b"}},
        {"unset of a level clears it", {{"a.b", "1"}, {"a.c", "2"}}, {"$vunset a.*"}, {{"a", ""}}, {"a.b", "a.c"}},
        {"unset of a missing name", {{"a", "1"}}, {"$vunset x.y"}, {{"a", "1"}}, {"x"}},
        {"push, change, pop restores value and children",
         {{"a", "1"}, {"a.b", "2"}},
         {"$vpush a", "$vset a=3", "$vpop a"},
         {{"a", "1"}, {"a.b", "2"}},
         {}},
        {"pop of a name missing at push keeps the new value", {}, {"$vpush a", "$vset a=3", "$vpop a"}, {{"a", "3"}}, {}},
        {"push and pop read only the name", {{"a", "1"}}, {"$vpush a=x", "$vset a=3", "$vpop a=y"}, {{"a", "1"}}, {}},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each case has to start from an empty store and
        // stack by itself.
        store().unset("*");
        store().stack_ = LogicVarBucket();
        setAll(c.before);
        for (const char* line : c.lines) {
            Action action(line, "lamp");
            EXPECT_TRUE(action.execute("lamp", "hall")) << line;
        }
        for (const auto& [name, value] : c.after)
            EXPECT_EQ(store().get(name), value) << name;
        EXPECT_TRUE(present(c.after.front().first));
        for (const char* name : c.absent)
            EXPECT_FALSE(present(name)) << name;
        EXPECT_TRUE(store().stack_.nodes_.empty()) << "every push was popped";
        EXPECT_TRUE(ObjectManager::getBus().empty());
    }
}

// ---------------------------------------------------------------- testing and branching

struct TestCase {
    const char* line;
    Variables variables;
    bool finishesAtOnce;
    const char* fired; // the custom rule fired, "" for none
};

// Adds custom rules that a test line can name. TEST_F tests can share this fixture as long as they
// do not call GetParam, which has a value only under TEST_P.
class VariableTests : public VariableCommands, public ::testing::WithParamInterface<TestCase> {
protected:
    void SetUp() override
    {
        VariableCommands::SetUp();
        // The rules are empty because it only matters whether they get posted. They are registered
        // after the base SetUp, whose clear would remove them.
        for (const char* name : RULES)
            ObjectManager::registerCustomRule(Rule(), name);
    }
    // The custom rules, at positions 1 to 4.
    static constexpr const char* RULES[] = {"openDoor", "r1", "r2", "r"};
};

TEST_P(VariableTests, FireTheRuleOfTheOutcomeAndHoldUnlessToldNotTo)
{
    const TestCase& c = GetParam();
    setAll(c.variables);
    Action action(c.line, "lamp");
    EXPECT_EQ(action.execute("lamp", "hall"), c.finishesAtOnce);
    // Looks at all four rules, so a wrong or additional one shows up: for "r1" position 2 must be
    // true and 1, 3 and 4 false. The std::string makes the comparison one of text, not of
    // pointers.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(test::customRuleFired(i + 1), std::string(c.fired) == VariableTests::RULES[i])
            << VariableTests::RULES[i];
    EXPECT_EQ(ObjectManager::getBus().size(), *c.fired == '\0' ? 0u : 1u);
    EXPECT_EQ(action.str_, c.fired);
    // The fired rule was only posted, never run: nothing is pending, so the next call ends.
    EXPECT_TRUE(action.execute("lamp", "hall"));
}

// With both given, true wins over yes and false over no. An outcome without a rule finishes at
// once. nowait takes true or yes, while nowait=false holds as if it were left out. In the
// $vtestand line with only b set, a compares as the empty text with "1", so the whole test fails
// and r2 fires.
INSTANTIATE_TEST_SUITE_P(
    EveryOutcome, VariableTests,
    ::testing::Values(
        TestCase{"$vtest door.state=open{true=openDoor}", {{"door.state", "open"}}, false, "openDoor"},
        TestCase{"$vtest door.state=open{true=openDoor}", {{"door.state", "closed"}}, true, ""},
        TestCase{"$vtest door.state=open{true=openDoor;nowait=true}", {{"door.state", "open"}}, true, "openDoor"},
        TestCase{"$vtest door.state=open{false=openDoor;nowait=false}", {{"door.state", "shut"}}, false, "openDoor"},
        TestCase{"$vtest a=1{yes=r1;no=r2}", {{"a", "1"}}, false, "r1"},
        TestCase{"$vtest a=1{yes=r1;no=r2}", {{"a", "2"}}, false, "r2"},
        TestCase{"$vtest a=1{true=r1;yes=r2;false=r;no=openDoor}", {{"a", "1"}}, false, "r1"},
        TestCase{"$vtest a=1{true=r1;yes=r2;false=r;no=openDoor}", {{"a", "0"}}, false, "r"},
        // Values compare exactly; a missing variable is the empty text.
        TestCase{"$vtest a=Open{true=r}", {{"a", "open"}}, true, ""},
        TestCase{"$vtest key={true=r}", {}, false, "r"},
        TestCase{"$vtest key{true=r}", {{"key", ""}}, false, "r"},
        // Without options a test only compares.
        TestCase{"$vtest a=1", {{"a", "1"}}, true, ""},
        TestCase{"$vtestand a=1|b=2{true=r}", {{"a", "1"}, {"b", "2"}}, false, "r"},
        TestCase{"$vtestand a=1|b=2{true=r}", {{"a", "1"}, {"b", "3"}}, true, ""},
        TestCase{"$vtestand a=1|b=2{true=r1;false=r2}", {{"b", "2"}}, false, "r2"},
        TestCase{"$vtestor a=1|b=2{false=r}", {{"a", "0"}, {"b", "0"}}, false, "r"},
        TestCase{"$vtestor a=1|b=2{false=r}", {{"a", "0"}, {"b", "2"}}, true, ""},
        TestCase{"$vtestor a=1|b=2{true=r1}", {{"a", "1"}, {"b", "2"}}, false, "r1"},
        TestCase{"$vtestor a=1|b=2{true=r1;nowait=yes}", {{"a", "1"}}, true, "r1"}));

TEST_F(VariableTests, AnUnknownRuleIsLoggedKeptAndNeverWaitedFor)
{
    store().set("a", "1");
    Action action("$vtest a=1{true=nobody}", "");
    // The first call returns false although nothing was posted. The second finds no pending event
    // and finishes, so an unknown name delays the rule by one call instead of holding it for good.
    EXPECT_FALSE(action.execute("lamp", "hall"));
    EXPECT_EQ(action.str_, "nobody");
    EXPECT_EQ(log_.takeTexts(), std::vector<std::string>{"Warning! customRule \"nobody\" was not founded!"});
    EXPECT_TRUE(ObjectManager::getBus().empty());
    EXPECT_TRUE(action.execute("lamp", "hall"));
}

TEST_F(VariableTests, AnEmptyArgumentTestsNothingAndFinishes)
{
    for (const char* word : {"$vtest", "$vtestand", "$vtestor", "$vset", "$vunset", "$vpush", "$vpop"}) {
        SCOPED_TRACE(word);
        // With a source, a bare word uses the source's name as its argument, as "$vset" from lamp
        // sets lamp. With neither, the name stays empty, and even $vset must not create a node.
        Action action(word, ""); // a rule without a source
        EXPECT_TRUE(action.execute("", "hall"));
        EXPECT_TRUE(ObjectManager::getBus().empty());
        EXPECT_TRUE(store().root_.nodes_.empty());
    }
}

// ---------------------------------------------------------------- in running rules

struct HoldCase {
    const char* state;
    const char* line;
    int frames; // until the rule has run past the test
    bool fires;
};

TEST_F(VariableCommands, ATestHoldsItsRuleUntilTheFiredRuleHasFinished)
{
    const HoldCase cases[] = {
        // Frame 1 fires openDoor, whose wait starts in the same pass; frame 3 finishes it.
        {"open", "$vtest door.state=open{true=openDoor}", 3, true},
        {"closed", "$vtest door.state=open{true=openDoor}", 1, false},
        {"open", "$vtest door.state=open{true=openDoor;nowait=true}", 1, true},
        {"closed", "$vtestand door.state=open|bell=on{false=openDoor}", 3, true},
        {"open", "$vtestor door.state=closed|door.state=ajar", 1, false},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Removes the rules of the previous case, but the probe as well, which is why it is
        // registered again.
        ObjectManager::clear();
        ObjectManager::registerObject(&probe_);
        probe_.resets = 0;
        store().set("door.state", c.state);
        // The store outlives the clear above, so a "yes" from an earlier case would pass for a
        // result of this one.
        store().unset("door.opened");
        ObjectManager::registerCustomRule(test::makeRule("", 0, {"$wait 60", "$vset door.opened=yes"}),
                                          "openDoor");
        // The reset stands behind the test, so probe_.resets leaves 0 only once the rule has been
        // let past it.
        ObjectManager::addRule(test::makeRule("door", 7, {c.line, "$reset probe"}));
        ObjectManager::postEvent(test::makeEvent("door", 7));
        int frames = 0;
        // The limit of 10 frames turns a rule that holds forever into a failed count instead of an
        // endless loop.
        while (probe_.resets == 0 && frames < 10) {
            test::runBusFrame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        // A rule fired without waiting goes on in its own frame: only its wait has begun.
        const bool waited = c.frames > 1;
        // With nowait the loop ends after frame 1, when 20 of the 60 have passed at most, so
        // door.opened is not set yet although openDoor has fired.
        EXPECT_EQ(store().get("door.opened") == "yes", c.fires && waited);
        // The door rule runs in every case, but this flag must follow c.fires: it belongs to
        // openDoor, which was registered first.
        EXPECT_EQ(ObjectManager::ruleset_.front().activated_, c.fires);
    }
}

} // namespace
} // namespace vantor
