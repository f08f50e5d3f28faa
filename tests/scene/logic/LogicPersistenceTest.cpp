/*
 * Writes actions, rules, variables and the object registry to Boost binary archives and checks
 * what comes back when they are read. Plain values pass through binaryRoundTrip, while the shared
 * managers are saved in one scope, changed or cleared, and read in a second scope that registers
 * the same types. LogicManager is saved from a copy, read into a copy and then assigned to the
 * live instance, whereas ObjectManager is read in place. The scene manager has to go before the
 * object registry in both directions, since the registry's pointers refer to objects the scenes
 * hold.
 */
#include <sstream>
#include <string>
#include <utility>

#include "scene/object/SnapshotIArchive.h"
#include <boost/archive/binary_oarchive.hpp>
#include <gtest/gtest.h>

#include "scene/base/ValueRange.h"
#include "scene/core/TypeRegistration.h"
#include "scene/logic/Action.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/object/DynamicObject.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "support/ArchiveRoundTrip.h"

namespace vantor {
namespace {

// An action stopped in the middle of its work. Its values differ from the defaults checked in the
// next test, so a field lost on the way through the archive shows up as a default.
Action waitingAction()
{
    Action action;
    action.executed_ = true;
    action.firstRun_ = false;
    action.timer_ = 120;
    action.wait_ = 500;
    action.type_ = 17;
    action.value_ = "500";
    action.option_ = "opt";
    action.rect_ = VT_Rect(1.0, 2.0, 3.0, 4.0);
    // Both numbers are exact in binary floating point, so the tests can compare them with plain
    // equality.
    action.params_ = {0.5f, -1.0f};
    action.points5d_ = {Vector5d(1.0, 2.0, 3.0, 4.0, 0.5)};
    action.groupType_ = 2;
    action.file_ = "link.url";
    action.str_ = "half done";
    return action;
}

TEST(ActionPersistenceTest, DefaultActionIsReadyWithNoCommand)
{
    const Action action;
    EXPECT_FALSE(action.executed_);
    // A new action counts as not yet run; the rule test below relies on this for the fresh action
    // inside its group.
    EXPECT_TRUE(action.firstRun_);
    EXPECT_EQ(action.timer_, 0);
    EXPECT_EQ(action.wait_, 0);
    EXPECT_EQ(action.type_, 0);
    EXPECT_EQ(action.groupType_, 0);
    EXPECT_TRUE(action.value_.empty());
    EXPECT_TRUE(action.params_.empty());
    EXPECT_TRUE(action.group_.empty());
    EXPECT_EQ(action.rect_.w, 0.0);
}

// A rule half way through its actions, with a group, comes back with its progress.
TEST(RulePersistenceTest, RuleWithItsActionsAndProgressRoundTrips)
{
    Rule rule("door", ObjectEvent::LDownOpened, 3, "key");
    Action group;
    // One action in progress next to one that never ran: the progress flags must be kept for each
    // sub-action, not for the group as a whole.
    group.group_ = {waitingAction(), Action("$wait 100", "door")};
    rule.addAction(waitingAction());
    rule.addAction(group);
    rule.module_ = "hall";
    rule.activated_ = true;
    rule.isAlreadyProcessed_ = true;
    rule.isDone_ = true;

    const Rule back = test::binaryRoundTrip(rule);
    EXPECT_EQ(back.source_, "door");
    EXPECT_EQ(back.type_, ObjectEvent::LDownOpened);
    EXPECT_EQ(back.typeMod_, 3);
    EXPECT_EQ(back.dst_, "key");
    EXPECT_EQ(back.module_, "hall");
    EXPECT_TRUE(back.activated_);
    EXPECT_TRUE(back.isAlreadyProcessed_);
    EXPECT_TRUE(back.isDone_);
    // An assertion that stops the test, because the indexing below would run past the end of a
    // shorter list.
    ASSERT_EQ(back.actions_.size(), 2u);
    const Action& first = back.actions_[0];
    EXPECT_TRUE(first.executed_);
    EXPECT_FALSE(first.firstRun_);
    EXPECT_EQ(first.timer_, 120);
    EXPECT_EQ(first.wait_, 500);
    EXPECT_EQ(first.type_, 17);
    EXPECT_EQ(first.value_, "500");
    EXPECT_EQ(first.option_, "opt");
    EXPECT_EQ(first.rect_.h, 4.0);
    EXPECT_EQ(first.params_, (std::vector<float>{0.5f, -1.0f}));
    ASSERT_EQ(first.points5d_.size(), 1u);
    EXPECT_EQ(first.points5d_[0].rho_, 0.5);
    EXPECT_EQ(first.groupType_, 2);
    EXPECT_EQ(first.file_, "link.url");
    EXPECT_EQ(first.str_, "half done");
    ASSERT_EQ(back.actions_[1].group_.size(), 2u);
    EXPECT_EQ(back.actions_[1].group_[0].str_, "half done");
    // Its neighbour in the group comes back with firstRun_ false, so the flag was not spread
    // across the group.
    EXPECT_TRUE(back.actions_[1].group_[1].firstRun_);
}

// Sub-actions and variables are read by recursion: a file that nests them deeper than the
// game ever does is refused before its depth can exhaust the stack.
TEST(NestingPersistenceTest, ActionsAndVariablesNestedPastTheirBoundAreRefused)
{
    // Wraps one plain action in the given number of groups: depth 0 is the bare action, depth 2 a
    // group holding a group holding it.
    const auto nestedActions = [](int depth) {
        Action action("$wait 1", "door");
        for (int i = 0; i < depth; ++i) {
            Action group;
            // The inner action is moved into its group and the variable refilled on the next line,
            // so the growing chain is not copied at each level.
            group.group_.push_back(std::move(action));
            action = std::move(group);
        }
        return action;
    };
    // Sixteen levels are the deepest that are read; seventeen must throw.
    EXPECT_EQ(test::binaryRoundTrip(nestedActions(16)).group_.size(), 1u);
    // A try block is used instead of a throw assertion because the message is checked too: it must
    // name the member and its bound. Reaching the line after the read is itself a failure.
    try {
        test::binaryRoundTrip(nestedActions(17));
        ADD_FAILURE() << "sub-actions 17 deep are read";
    } catch (const ValueRangeError& error) {
        EXPECT_NE(std::string(error.what()).find("group_ nested more than 16 deep"), std::string::npos) << error.what();
    }

    // Builds a chain of the given number of nodes, each called "p". It sets the value on a bare
    // bucket because the manager's own set refuses names of more than 64 parts, so the 65-part
    // tree could not be made there.
    const auto nestedVariables = [](std::size_t parts) {
        LogicVarBucket root;
        root.set(LogicPath(parts, "p"), "1");
        return root;
    };
    EXPECT_EQ(test::binaryRoundTrip(nestedVariables(64)).get(LogicPath(64, "p")).var_.content_.second, "1");
    try {
        test::binaryRoundTrip(nestedVariables(65));
        ADD_FAILURE() << "a variable of 65 parts is read";
    } catch (const ValueRangeError& error) {
        EXPECT_NE(std::string(error.what()).find("nodes_ nested more than 64 deep"), std::string::npos) << error.what();
    }
}

TEST(LogicManagerPersistenceTest, OnlyTheVariableTreeTravels)
{
    LogicManager& live = LogicManager::instance();
    live.set("_system.scene", "hall");
    live.set("quest.door.open", "1");
    // Put in the stack directly, to show below that it does not come back from the archive.
    live.stack_ = LogicVarBucket("saved", "x");
    std::stringstream buffer;
    {
        // The archive is closed by the end of this block, before the buffer is read, so that its
        // output is complete.
        boost::archive::binary_oarchive out(buffer);
        registerTypes(out);
        const LogicManager copy(live);
        out << copy;
    }
    // The live state is moved away from the saved one in three ways: a variable removed, one
    // added, and the stack emptied. The checks at the end therefore can't pass on leftovers.
    live.unset("quest");
    live.set("other", "2");
    live.stack_ = LogicVarBucket();
    {
        vantor::SnapshotIArchive in(buffer);
        registerTypes(in);
        // Made by copying, since default construction throws while the shared instance exists.
        LogicManager copy(live);
        in >> copy;
        live = copy;
    }
    EXPECT_EQ(live.get("_system.scene"), "hall");
    EXPECT_EQ(live.get("quest.door.open"), "1");
    EXPECT_EQ(live.getInt("quest.door.open"), 1);
    // Set after saving and gone after reading: the stored tree replaces the current one and is not
    // merged into it.
    EXPECT_EQ(live.get("other"), "");
    EXPECT_TRUE(live.stack_.nodes_.empty()); // the stack is not stored
    // The instance lives on after this test, so its variables are removed for the tests that
    // follow.
    live.unset("*");
}

// What a level puts aside before the next one is read comes back there: the snapshot's
// variables replace the tree, not the stack.
TEST(LogicManagerPersistenceTest, AVariablePutAsideOutlivesReadingASnapshot)
{
    LogicManager& live = LogicManager::instance();
    live.unset("*");
    live.set("door", "open");
    live.set("hall.lamp", "dark");
    std::stringstream buffer;
    {
        boost::archive::binary_oarchive out(buffer);
        registerTypes(out);
        const LogicManager copy(live);
        out << copy;
    }
    live.set("door", "locked");
    // Saved after the snapshot was written, so the stack holds "locked" while the snapshot holds
    // "open".
    live.push("door");
    live.push("cellar"); // missing here: brings nothing back
    {
        vantor::SnapshotIArchive in(buffer);
        registerTypes(in);
        // The copy brings the live stack with it. Reading replaces only its tree, so the
        // assignment below returns the same stack to the live instance; with an empty stack here
        // the pushed "door" would be lost.
        LogicManager copy(live);
        in >> copy;
        live = copy;
    }
    EXPECT_EQ(live.get("door"), "open") << "the snapshot's tree";
    EXPECT_EQ(live.get("hall.lamp"), "dark");
    live.pop("door");
    live.pop("cellar");
    // The value put aside wins over the snapshot's, but only for the name that was pushed;
    // "hall.lamp" keeps what was read.
    EXPECT_EQ(live.get("door"), "locked");
    EXPECT_EQ(live.get("hall.lamp"), "dark");
    EXPECT_EQ(live.get("cellar"), "");
    // Both entries are used up, including "cellar", which had nothing to restore.
    EXPECT_TRUE(live.stack_.nodes_.empty());
    live.unset("*");
}

// The managers keep their state in static members, which would otherwise reach the next test with
// pointers to this one's objects.
class ObjectManagerPersistenceTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The registry only refers to objects held by the scenes, so it lets go of them first.
        ObjectManager::clear();
        SceneManager::clear();
    }
};

// Written after the scene manager, as in a snapshot: the registry refers to the objects
// the scenes own, and after reading both share them again.
TEST_F(ObjectManagerPersistenceTest, RegistryRulesAndBusComeBackSharingTheScenesObjects)
{
    auto* scene = new Scene();
    scene->name_ = "hall";
    auto* door = new DynamicObject();
    door->name_ = "door";
    door->uid_ = "u7";
    scene->addObject(door, false);
    SceneManager::scenes_ = {scene};
    ObjectManager::uidModuleName_ = "module";
    // Three kinds of entry: an object inside a scene, the scene itself, and a name without an
    // object.
    ObjectManager::objects_ = {{"door", door}, {"hall", scene}, {"gone", nullptr}};
    ObjectManager::uid_ = {{"u7", door}};
    // The observers are a list, and their order is checked after reading.
    ObjectManager::observers_ = {{"key", {door, scene}}};
    ObjectManager::postEvent(Event("door", ObjectEvent::Opened, 0, "", "hall", "v"));
    Rule rule("door", ObjectEvent::Opened, 0, "");
    rule.addAction(waitingAction());
    ObjectManager::ruleset_ = {rule};
    ObjectManager::customRules_ = {"first", "second"};

    std::stringstream buffer;
    {
        boost::archive::binary_oarchive out(buffer);
        registerTypes(out);
        // The scenes are static, so this local object stands for all of them when it is written.
        const SceneManager sceneManager;
        // Both managers share one archive, in this order. Boost tracks objects stored through
        // pointers within an archive, so the door is written once and each later reference leads
        // back to the same object.
        out << sceneManager;
        out << ObjectManager::instance();
    }
    ObjectManager::clear();
    SceneManager::clear();
    {
        vantor::SnapshotIArchive in(buffer);
        registerTypes(in);
        SceneManager sceneManager;
        in >> sceneManager;
        in >> ObjectManager::instance();
    }

    ASSERT_EQ(SceneManager::scenes_.size(), 1u);
    auto* readScene = dynamic_cast<Scene*>(SceneManager::scenes_[0]);
    ASSERT_NE(readScene, nullptr);
    ASSERT_EQ(readScene->objects_.size(), 1u);
    // The addresses are compared, not the contents: an equal but separate door in the registry
    // would fail the checks below.
    Serializable* readDoor = readScene->objects_[0];
    EXPECT_EQ(ObjectManager::uidModuleName_, "module");
    EXPECT_EQ(ObjectManager::objects_.at("door"), readDoor);
    EXPECT_EQ(ObjectManager::objects_.at("hall"), readScene);
    ASSERT_EQ(ObjectManager::objects_.count("gone"), 1u); // null entries are kept
    EXPECT_EQ(ObjectManager::objects_.at("gone"), nullptr);
    EXPECT_EQ(ObjectManager::uid_.at("u7"), readDoor);
    ASSERT_EQ(ObjectManager::observers_.at("key").size(), 2u);
    EXPECT_EQ(ObjectManager::observers_.at("key")[0], readDoor);
    EXPECT_EQ(ObjectManager::observers_.at("key")[1], readScene);
    ASSERT_EQ(ObjectManager::getBus().size(), 1u);
    EXPECT_EQ(ObjectManager::getBus()[0].source_, "door");
    EXPECT_EQ(ObjectManager::getBus()[0].value_, "v");
    ASSERT_EQ(ObjectManager::ruleset_.size(), 1u);
    ASSERT_EQ(ObjectManager::ruleset_[0].actions_.size(), 1u);
    EXPECT_EQ(ObjectManager::ruleset_[0].actions_[0].str_, "half done");
    EXPECT_EQ(ObjectManager::customRules_, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ObjectManagerPersistenceTest, ClearEmptiesAllSevenMembersAndDeletesNothing)
{
    // A local object, not one made with new: if clear tried to delete it, the program would be
    // freeing memory that was never allocated.
    DynamicObject door;
    ObjectManager::uidModuleName_ = "module";
    ObjectManager::objects_ = {{"door", &door}};
    ObjectManager::uid_ = {{"u", &door}};
    ObjectManager::observers_ = {{"key", {&door}}};
    ObjectManager::postEvent(Event("door", ObjectEvent::Opened, 0, "", "hall", ""));
    ObjectManager::ruleset_ = {Rule("door", ObjectEvent::Opened, 0, "")};
    ObjectManager::customRules_ = {"first"};
    ObjectManager::clear();
    EXPECT_TRUE(ObjectManager::uidModuleName_.empty());
    EXPECT_TRUE(ObjectManager::objects_.empty());
    EXPECT_TRUE(ObjectManager::uid_.empty());
    EXPECT_TRUE(ObjectManager::observers_.empty());
    EXPECT_TRUE(ObjectManager::getBus().empty());
    EXPECT_TRUE(ObjectManager::ruleset_.empty());
    EXPECT_TRUE(ObjectManager::customRules_.empty());
}

} // namespace
} // namespace vantor
