/*
 * Checks the store of dotted-name variables through its one shared instance, which holds a live
 * tree of LogicVarBucket nodes in root_ and a second tree, stack_, that push fills and pop takes
 * from. Both trees outlive a test, so the fixture empties them before its tests run. The tests act
 * through set, get, unset, push and pop, then look straight into root_ and stack_ where needed,
 * because get returns the same empty text for a missing variable and for one that holds nothing.
 * Messages written to the log are collected with LogCapture and compared as text.
 */
#include "scene/logic/LogicManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "scene/base/Logger.h"
#include "support/LogCapture.h"

namespace vantor {
namespace {

class LogicVariables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The logger opens its file through the profile manager, whose start-up applies a
        // profile and sets variables: have that done before the store is emptied.
        Logger::instance();
        store().unset("*");
        // A test may leave pushed copies behind, as the dump test does with "a"; a later test that
        // expects an empty stack would fail without this.
        store().stack_ = LogicVarBucket();
    }

    static LogicManager& store() { return LogicManager::instance(); }
};

TEST_F(LogicVariables, SetCreatesTheNodesOnTheWayWithEmptyValues)
{
    EXPECT_TRUE(store().set("a.b", "1"));
    EXPECT_EQ(store().get("a.b"), "1");
    EXPECT_EQ(store().get("a"), "");
    // A node keeps its own part of the name beside its value: the child is stored as "b", not
    // "a.b", and the parent made on the way has a name but an empty value.
    const LogicVarBucket a = store().root_.getBucket("a");
    EXPECT_EQ(a.var_.content_.first, "a");
    EXPECT_EQ(a.nodes_.at("b").var_.content_, (std::pair<std::string, std::string>{"b", "1"}));
}

TEST_F(LogicVariables, SettingANodeDropsItsChildrenButKeepsItsSiblings)
{
    store().set("a.b", "1");
    store().set("a.c", "2");
    store().set("a.c.d", "3");
    // Setting replaces the whole node, so "a.c.d" goes with the old "a.c", while "a.b" hangs
    // beside it and stays.
    store().set("a.c", "4");
    EXPECT_EQ(store().get("a.b"), "1");
    EXPECT_EQ(store().get("a.c"), "4");
    EXPECT_EQ(store().get("a.c.d"), "");

    store().set("a", "2");
    EXPECT_EQ(store().get("a"), "2");
    EXPECT_EQ(store().get("a.b"), "");
}

TEST_F(LogicVariables, EmptyPartsOfANameAreIgnored)
{
    // Leading, trailing and doubled dots give empty parts, which are dropped, so all the spellings
    // here reduce to the path a, b.
    store().set("a..b", "x");
    for (const char* name : {"a.b", ".a.b.", "a..b", "...a.b"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(store().get(name), "x");
    }
}

TEST_F(LogicVariables, ANameThatAddressesTheRootIsRefused)
{
    store().set("a", "1");
    // With the empty parts dropped these names have no part left, which means the root. The root
    // can't take a value, so set returns false and "a" must survive.
    for (const char* name : {"", ".", "..."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(store().set(name, "x"));
        EXPECT_EQ(store().get(name), "");
    }
    EXPECT_EQ(store().get("a"), "1");
}

// Each part of a name is a level of the tree, which is walked and read by recursion: a name of
// more parts than are kept is left alone, with a warning naming it.
TEST_F(LogicVariables, ANameOfTooManyPartsIsLeftAlone)
{
    test::LogCapture log;
    // The first part is there before the loop, so the loop adds parts - 1 more: nameOf(3) gives
    // "p.p.p".
    const auto nameOf = [](std::size_t parts) {
        std::string name = "p";
        for (std::size_t i = 1; i < parts; ++i)
            name += ".p";
        return name;
    };
    const std::string kept = nameOf(64);
    const std::string tooDeep = nameOf(65);
    EXPECT_TRUE(store().set(kept, "1"));
    EXPECT_EQ(store().get(kept), "1");
    // A name of exactly 64 parts is still accepted without a warning, so the four warnings counted
    // below come from the refused calls alone.
    EXPECT_TRUE(log.takeTexts().empty());

    EXPECT_FALSE(store().set(tooDeep, "2"));
    EXPECT_FALSE(store().push(tooDeep));
    EXPECT_FALSE(store().pop(tooDeep));
    EXPECT_FALSE(store().unset(tooDeep));
    const std::vector<std::string> warnings = log.takeTexts();
    // One warning for each of set, push, pop and unset.
    ASSERT_EQ(warnings.size(), 4u);
    // rfind with position 0 can only match at the very start, which makes this a prefix check; the
    // rest of the long name is not compared.
    for (const std::string& warning : warnings)
        EXPECT_EQ(warning.rfind("WARNING: variable \"p.p.p", 0), 0u) << warning;
    EXPECT_EQ(store().get(tooDeep), "");
    EXPECT_TRUE(store().stack_.nodes_.empty());
    EXPECT_EQ(store().get(kept), "1");
}

TEST_F(LogicVariables, MissingVariablesReadEmpty)
{
    store().set("a.b", "1");
    // In turn: a missing top name, a path below a missing name, a missing sibling, a path below a
    // leaf, and a child's name given without its parent.
    for (const char* name : {"x", "x.y", "a.c", "a.b.c", "b"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(store().get(name), "");
        EXPECT_EQ(store().getInt(name), 0);
    }
    // Reading creates nothing.
    EXPECT_EQ(store().root_.nodes_.size(), 1u);
    // Had the lookup of "a.c" made a node, "a" would have two children here.
    EXPECT_EQ(store().root_.nodes_.at("a").nodes_.size(), 1u);
}

TEST_F(LogicVariables, UnsetRemovesAVariableWithEverythingUnderIt)
{
    store().set("a.b.c", "1");
    store().set("a.d", "2");
    EXPECT_TRUE(store().unset("a.b"));
    EXPECT_EQ(store().get("a.b.c"), "");
    // get would read empty for a node that was merely blanked, so the map itself is asked whether
    // "b" is gone.
    EXPECT_EQ(store().root_.nodes_.at("a").nodes_.count("b"), 0u);
    EXPECT_EQ(store().get("a.d"), "2");
}

TEST_F(LogicVariables, UnsetOfAMissingPathIsFalseAndChangesNothing)
{
    store().set("a.b", "1");
    // A star needs the node whose level it clears: "x.*" and "a.c.*" fail because "x" and "a.c" do
    // not exist.
    for (const char* name : {"x", "x.y", "x.*", "a.c", "a.c.*"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(store().unset(name));
    }
    EXPECT_EQ(store().get("a.b"), "1");
}

TEST_F(LogicVariables, StarClearsALevelWithTheValueAndNameOfItsNode)
{
    store().set("a", "top");
    store().set("a.b", "1");
    store().set("a.c.d", "2");
    store().set("e", "3");

    EXPECT_TRUE(store().unset("a.*"));
    const auto& a = store().root_.nodes_.at("a"); // the node itself stays in the tree
    EXPECT_TRUE(a.nodes_.empty());
    // Both the name and the value inside the node are blanked, although its parent still finds it
    // under the key "a".
    EXPECT_EQ(a.var_.content_, (std::pair<std::string, std::string>{"", ""}));
    EXPECT_EQ(store().get("e"), "3");

    EXPECT_TRUE(store().unset("*"));
    EXPECT_TRUE(store().root_.nodes_.empty());
    EXPECT_EQ(store().get("e"), "");
}

TEST_F(LogicVariables, AChildLiterallyNamedStarIsRemovedAlone)
{
    store().set("a.*", "x");
    store().set("a.b", "1");
    // A real child called "*" takes precedence over the wildcard: only that child goes. With no
    // such child the same call would have cleared the whole level, "a.b" included.
    EXPECT_TRUE(store().unset("a.*"));
    EXPECT_EQ(store().get("a.b"), "1");
    EXPECT_EQ(store().get("a.*"), "");
}

TEST_F(LogicVariables, UnsetOfTheRootNameClearsTheWholeTree)
{
    for (const char* name : {"", "."}) {
        SCOPED_TRACE(name);
        store().set("a.b", "1");
        // Unlike set, which refuses a name without parts, unset accepts it and treats it as the
        // whole tree.
        EXPECT_TRUE(store().unset(name));
        EXPECT_TRUE(store().root_.nodes_.empty());
    }
}

TEST_F(LogicVariables, GetIntReadsALeadingDecimalNumber)
{
    // Reading skips leading blanks, takes an optional sign directly followed by digits, and stops
    // at the first other character: "0x10" gives 0 and "- 5" gives 0. Numbers out of range stop at
    // the nearest limit instead of wrapping, so 2147483648 gives 2147483647.
    const struct {
        const char* text;
        std::int32_t number;
    } cases[] = {
        {"12abc", 12}, {" 7", 7}, {"\t7", 7}, {"-3", -3}, {"+5", 5},
        {"3.9", 3}, {"abc", 0}, {"0x10", 0}, {"", 0}, {"- 5", 0},
        {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN}, {"-99999999999999999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        store().set("n", c.text);
        EXPECT_EQ(store().getInt("n"), c.number);
    }
}

TEST_F(LogicVariables, BucketsAreCopiedWholeAndStoredAnywhere)
{
    store().set("a.b", "1");
    LogicVarBucket copy = store().root_.getBucket("a");
    copy.set(LogicPath{"c"}, "2");
    EXPECT_EQ(store().get("a.c"), ""); // a copy, not a view

    // Storing a node of the same tree under one of its own children must not lose it.
    LogicVarBucket& root = store().root_;
    // The source contains the target: "a" is stored below its own child "b". What lands at "a.b.x"
    // is "a" as it was before the call, so its "b" is read back as "a.b.x.b".
    EXPECT_TRUE(root.setBucket(LogicPath{"a", "b", "x"}, root.get(LogicPath{"a"})));
    EXPECT_EQ(store().get("a.b.x.b"), "1");
    // The argument refers to a node inside the very subtree being replaced, so its content must be
    // taken before the old "a" is dropped. The value "1" and the "x" below it both move up one
    // level.
    EXPECT_TRUE(root.setBucket(LogicPath{"a"}, root.nodes_.at("a").nodes_.at("b")));
    EXPECT_EQ(store().get("a"), "1");
    EXPECT_EQ(store().get("a.x.b"), "1");

    EXPECT_FALSE(root.set(LogicPath{}, "x"));
    EXPECT_TRUE(root.get(LogicPath{"missing"}).nodes_.empty());
}

TEST_F(LogicVariables, PopBringsBackThePushedSubtree)
{
    store().set("a", "old");
    store().set("a.b", "child");
    store().set("keep", "k");
    EXPECT_TRUE(store().push("a"));
    // push only copied "a"; the live node is still there and can be changed without touching the
    // saved one.
    store().set("a", "new"); // drops a.b
    store().set("a.c", "later");
    EXPECT_EQ(store().get("a.b"), "");

    // The saved node replaces the current one whole, so "a.c", made after the push, disappears,
    // and "keep" outside the subtree is not affected.
    EXPECT_TRUE(store().pop("a"));
    EXPECT_EQ(store().get("a"), "old");
    EXPECT_EQ(store().get("a.b"), "child");
    EXPECT_EQ(store().get("a.c"), "");
    EXPECT_EQ(store().get("keep"), "k");
    EXPECT_TRUE(store().stack_.nodes_.empty());
    // Popped once: a second pop restores nothing.
    store().set("a", "again");
    // True here does not mean that something was restored; pop also succeeds when nothing is saved
    // under the name.
    EXPECT_TRUE(store().pop("a"));
    EXPECT_EQ(store().get("a"), "again");
}

TEST_F(LogicVariables, PushingTwiceKeepsOnlyTheNewerCopy)
{
    store().set("x.y", "1");
    store().push("x.y");
    store().set("x.y", "2");
    // The extra dots name the same path, so this copy takes the place of the first. There is one
    // saved copy per name, not a pile of them: the pop gives 2, and 1 is lost.
    store().push("..x.y");
    store().set("x.y", "3");
    store().pop("x.y");
    EXPECT_EQ(store().get("x.y"), "2");
}

TEST_F(LogicVariables, PopOfANameMissingAtPushLeavesTheCurrentValue)
{
    store().push("fresh");
    store().set("fresh", "made later");
    EXPECT_TRUE(store().pop("fresh"));
    EXPECT_EQ(store().get("fresh"), "made later");
    // The pop clears the saved entry even when it had nothing to bring back.
    EXPECT_TRUE(store().stack_.nodes_.empty());

    // Never pushed at all: nothing changes but the pop still succeeds.
    EXPECT_TRUE(store().pop("never"));
    EXPECT_EQ(store().get("fresh"), "made later");

    // A variable set to the empty text still has a name: it is restored.
    store().set("blank", "");
    store().push("blank");
    store().set("blank", "filled");
    store().pop("blank");
    EXPECT_EQ(store().get("blank"), "");
    // A missing variable reads empty too, so the count shows that the node exists.
    EXPECT_EQ(store().root_.nodes_.count("blank"), 1u);
}

TEST_F(LogicVariables, TheRootNameSavesEverythingButRestoresNothing)
{
    store().set("a", "1");
    store().push("");
    // The whole tree was copied, so "a" sits in the stack under its own name.
    EXPECT_EQ(store().stack_.getBucket("a").var_.content_.second, "1");
    store().set("a", "2");
    store().pop(".");
    EXPECT_EQ(store().get("a"), "2");
    EXPECT_TRUE(store().stack_.nodes_.empty());
}

TEST_F(LogicVariables, DumpWritesEveryNodeUnderItsOwnName)
{
    test::LogCapture log;
    // Starting the log applies the player's profile, which sets variables of its own.
    store().unset("*");
    store().set("a.b", "1");
    store().push("a");
    store().dump();
    // Each tree is written parent first, from a root with neither name nor value. The lines carry
    // only the last part of a name, so the pushed "a.b" shows as "b" below "a".
    EXPECT_EQ(log.takeTexts(), (std::vector<std::string>{
                                   "dumping root",
                                   "LogicVarBucket \"\" = \"\"",
                                   "LogicVarBucket \"a\" = \"\"",
                                   "LogicVarBucket \"b\" = \"1\"",
                                   "dumping stack",
                                   "LogicVarBucket \"\" = \"\"",
                                   "LogicVarBucket \"a\" = \"\"",
                                   "LogicVarBucket \"b\" = \"1\"",
                                   "",
                                   "",
                               }));
}

TEST_F(LogicVariables, CollectingGivesEveryValueWithItsDottedName)
{
    store().set("b.c", "2");
    store().set("a", "1");
    store().set("a.x.y", "3");
    store().set("a.z", "");
    store().set("d", "4");
    store().set("b", "5"); // drops b.c
    store().set("b.c", "6");
    std::vector<std::pair<std::string, std::string>> vars;
    store().dumpRoot(vars);
    // Names come in sorted order with a parent before its children. Nodes with an empty value are
    // left out, so "a.x", made only on the way to "a.x.y", and "a.z" are missing.
    EXPECT_EQ(vars, (std::vector<std::pair<std::string, std::string>>{
                        {"a", "1"}, {"a.x.y", "3"}, {"b", "5"}, {"b.c", "6"}, {"d", "4"}}));

    store().push("a.x");
    std::vector<std::pair<std::string, std::string>> stacked;
    store().dumpStack(stacked);
    // The node "a" made on the way in the stack is empty and so is skipped, while the name still
    // starts from the top.
    EXPECT_EQ(stacked, (std::vector<std::pair<std::string, std::string>>{{"a.x.y", "3"}}));
}

TEST(LogicManagerInstance, OneStoreAndCopiesThatDoNotRegister)
{
    LogicManager& store = LogicManager::instance();
    EXPECT_EQ(&store, &LogicManager::instance());
    // Default construction registers the instance, so it throws while one exists.
    EXPECT_THROW(LogicManager second, tarnel::SingletonInstanceException);

    // This test runs without the fixture and has to empty the tree itself.
    store.unset("*");
    store.set("a", "1");
    store.stack_.set(LogicPath{"s"}, "2");
    // Copy construction does not register, so a copy can live beside the instance, carry both
    // trees and be assigned back, which is how the persistence tests read a stored tree.
    LogicManager copy(store);
    EXPECT_EQ(copy.get("a"), "1");
    EXPECT_EQ(copy.stack_.getBucket("s").var_.content_.second, "2");

    copy.set("a", "changed");
    store = copy;
    EXPECT_EQ(store.get("a"), "changed");
}

} // namespace
} // namespace vantor
