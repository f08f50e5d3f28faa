/*
 * Feeds command lines such as `$invoke box*` to Action and checks which operations reach the
 * objects in the ObjectManager. The fixture registers probes of two owners, and each probe writes
 * its calls as "name.operation" into one static list, which takeCalls() empties between checks.
 * Registry, call list and held item are static too, so they are reset around each test. A test
 * whose command deletes probes has to call forgetDeleted() before it ends, since the fixture still
 * owns them.
 */
#include "scene/logic/Action.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/gui/Cursor.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/AnimationObject.h"
#include "scene/scenes/SceneManager.h"
#include "support/CommandProbe.h"
#include "support/LogCapture.h"

namespace vantor {
namespace {

using test::CommandProbe;

// Objects of two scenes: boxes and doors in the hall and the cellar, a lamp in the hall.
// Owned by the fixture unless a command deletes them; registered under their names.
class ObjectCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registry, call list and held item outlive a test, so whatever an earlier one left there
        // is dropped before the probes are added.
        ObjectManager::clear();
        CommandProbe::calls().clear();
        Cursor::heldObject_ = nullptr;
        setFrameTime(20);
        for (const auto& [name, owner] : std::vector<std::pair<const char*, const char*>>{
                 {"box1", "hall"}, {"box2", "cellar"}, {"door1", "hall"}, {"door2", "cellar"}, {"lamp", "hall"}})
            add(name, owner);
        // Emptied a second time, so that anything recorded while the probes were set up does not
        // count as a result of the test.
        CommandProbe::calls().clear();
    }
    void TearDown() override
    {
        // Runs before owned_ is destroyed, so the cursor and the registry lose their pointers
        // while the probes still exist.
        Cursor::heldObject_ = nullptr;
        ObjectManager::clear();
        CommandProbe::calls().clear();
    }

    // The probe belongs to owned_; the registry gets the bare pointer. Tests that need no more
    // than the name ignore the result.
    CommandProbe* add(const std::string& name, const std::string& owner, std::int32_t type = 0)
    {
        auto* probe = new CommandProbe(name, owner, type);
        owned_.emplace_back(name, probe);
        ObjectManager::registerObject(probe);
        return probe;
    }
    // Null for a name that is not registered or whose object is no CommandProbe. Callers use the
    // result unchecked, so pass names that are known to be there.
    CommandProbe* probe(const std::string& name)
    {
        return dynamic_cast<CommandProbe*>(ObjectManager::findObject(name));
    }
    // Gives up ownership of what a command deleted.
    void forgetDeleted()
    {
        // A name gone from the registry is taken as a deleted probe, and release() keeps the
        // unique_ptr from deleting it again. Call this while the registry is still filled: after
        // ObjectManager::clear() every probe would look deleted and would leak.
        for (auto& [name, owned] : owned_)
            if (ObjectManager::findObject(name) == nullptr)
                static_cast<void>(owned.release());
    }

    // The line run once, as a rule fired by `source` in `module` runs it.
    static bool run(const std::string& line, const std::string& source, const std::string& module)
    {
        // A command without an argument acts on the source: `$invoke` with the source box2 calls
        // box2.invoke.
        Action action(line, source);
        return action.execute(source, module);
    }
    static std::vector<std::string> takeCalls()
    {
        // Swapping with an empty vector hands over the calls and clears the shared list in one
        // step, so the next check starts from nothing.
        std::vector<std::string> calls;
        calls.swap(CommandProbe::calls());
        return calls;
    }

    // The name is kept beside the pointer because a deleted probe can no longer be asked for it.
    std::vector<std::pair<std::string, std::unique_ptr<CommandProbe>>> owned_;
    test::LogCapture log_;
};

// ------------------------------------------------ commands that call one operation per object

struct OperationCase {
    const char* line;
    const char* source; // the object that fired the rule
    const char* module;
    // Expected calls in order: the vectors are compared element by element, so box1 has to come
    // before box2.
    std::vector<std::string> calls;
};

class ObjectOperationCommands : public ObjectCommands, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(ObjectOperationCommands, CallTheOperationOnEveryObjectFoundAndFinishAtOnce)
{
    const OperationCase& c = GetParam();
    EXPECT_TRUE(run(c.line, c.source, c.module));
    EXPECT_EQ(takeCalls(), c.calls);
    // The objects act; the commands themselves post nothing.
    EXPECT_TRUE(ObjectManager::getBus().empty());
    EXPECT_TRUE(log_.takeTexts().empty());
}

// Commands differ in how far a pattern reaches: from the hall `$revoke door*` finds door1 and
// door2, but `$lock door*` just door1. The operation is not always named like the command: `$init`
// calls reset and `$close` calls disable.
INSTANTIATE_TEST_SUITE_P(
    ByNameAndByReference, ObjectOperationCommands,
    ::testing::Values(
        // An object name finds the objects of every scene.
        OperationCase{"$invoke box1", "", "cellar", {"box1.invoke"}},
        OperationCase{"$invoke box*", "", "hall", {"box1.invoke", "box2.invoke"}},
        OperationCase{"$invoke", "box2", "hall", {"box2.invoke"}},
        OperationCase{"$revoke door*", "", "hall", {"door1.revoke", "door2.revoke"}},
        OperationCase{"$start lamp", "", "cellar", {"lamp.start"}},
        OperationCase{"$stop box2", "", "hall", {"box2.stop"}},
        OperationCase{"$init *", "", "hall",
                      {"box1.reset", "box2.reset", "door1.reset", "door2.reset", "lamp.reset"}},
        // An object reference looks in the rule's module unless it names an owner...
        OperationCase{"$lock door*", "", "hall", {"door1.lock"}},
        OperationCase{"$lock cellar:door*", "", "hall", {"door2.lock"}},
        OperationCase{"$lock", "door1", "hall", {"door1.lock"}},
        // ...and an exact name not found there is the object registered under it.
        OperationCase{"$lock door2", "", "hall", {"door2.lock"}},
        OperationCase{"$close door1", "", "hall", {"door1.disable"}}));

// Looks at the state of the objects instead of the recorded calls. The lamp does not match box*
// and stays visible, and invoking box2 alone must not bring box1 back.
TEST_F(ObjectCommands, InvokeAndRevokeChangeTheFlagsOfTheObjectsFound)
{
    EXPECT_TRUE(run("$revoke box*", "", "hall"));
    EXPECT_FALSE(probe("box1")->isVisible());
    EXPECT_FALSE(probe("box2")->isEnabled());
    EXPECT_TRUE(probe("lamp")->isVisible());
    EXPECT_TRUE(run("$invoke box2", "", "hall"));
    EXPECT_TRUE(probe("box2")->hasFlags(0x106));
    EXPECT_FALSE(probe("box1")->isVisible());
}

TEST_F(ObjectCommands, ANameThatFindsNothingIsLoggedAndSkipped)
{
    // `$lock cellar:lamp*` belongs here because the lamp is registered for the hall: the owner in
    // the reference rules it out.
    const char* lines[] = {"$invoke ghost",    "$revoke ghost*",   "$start ghost", "$stop ghost",
                           "$init ghost",      "$delete ghost",    "$lock ghost",  "$lock cellar:lamp*",
                           "$click hall:ghost", "$close ghost"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        // Finding nothing still counts as finished, so execute() returns true.
        EXPECT_TRUE(run(line, "", "hall"));
        EXPECT_TRUE(takeCalls().empty());
        const std::vector<std::string> texts = log_.takeTexts();
        // An assertion that stops the test, because texts[0] is read next.
        ASSERT_EQ(texts.size(), 1u);
        // The record names the command and what it looked for.
        const Action action(line, "");
        EXPECT_EQ(texts[0], "WARNING: " + std::string(Action::commandName(action.type_)) + ": no object \""
                                + action.value_ + "\"");
    }
    // A bare command of a rule without a source names nothing: it only finishes.
    for (const char* line : {"$invoke", "$lock", "$click", "$close", "$delete"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(run(line, "", "hall"));
        EXPECT_TRUE(takeCalls().empty());
        EXPECT_TRUE(log_.takeTexts().empty());
    }
}

TEST_F(ObjectCommands, DeleteDetachesAndDeletesEveryObjectFound)
{
    EXPECT_TRUE(run("$delete box*", "", "hall"));
    // Has to follow the command before the test ends, or box1 and box2 would be deleted a second
    // time by owned_.
    forgetDeleted();
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"box1.deleted", "box2.deleted"}));
    EXPECT_EQ(ObjectManager::findObject("box1"), nullptr);
    EXPECT_EQ(ObjectManager::findObject("box2"), nullptr);
    EXPECT_NE(ObjectManager::findObject("lamp"), nullptr);
}

TEST_F(ObjectCommands, DeletingTheHeldItemLetsTheCursorForgetIt)
{
    // The cursor keeps a bare pointer. If deleting the lamp left it in place, the `$release` below
    // would act on a destroyed object.
    Cursor::heldObject_ = probe("lamp");
    EXPECT_TRUE(run("$delete lamp", "", "hall"));
    forgetDeleted();
    EXPECT_EQ(Cursor::getDragged(), nullptr);
    // The release that follows has nothing to act on.
    EXPECT_TRUE(run("$release", "", "hall"));
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"lamp.deleted"});
}

// ---------------------------------------------------------------- clicking and closing

TEST_F(ObjectCommands, ClickPressesAndReleasesTheLeftButtonAtTheObjectsWholePixel)
{
    struct ClickCase {
        double x, y;
        bool enabled, sensitive;
        std::vector<std::string> calls;
    };
    // Coordinates are cut towards zero: 10.7 becomes 10 and -3.7 becomes -3, not -4. In the last
    // two rows one missing flag, enabled or sensitive, is enough to stop the click.
    const ClickCase cases[] = {
        {10.7, 20.2, true, true, {"door1.onLDown(10,20)", "door1.onLUp(10,20)"}},
        {-3.7, 0.0, true, true, {"door1.onLDown(-3,0)", "door1.onLUp(-3,0)"}},
        // The centre is held at the farthest a placement reaches.
        {1e30, 5.0, true, true, {"door1.onLDown(1000000000,5)", "door1.onLUp(1000000000,5)"}},
        {10.0, 20.0, false, true, {}},
        {10.0, 20.0, true, false, {}},
    };
    CommandProbe* door = probe("door1");
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + (c.enabled ? " enabled" : " disabled")
                     + (c.sensitive ? " sensitive" : " insensitive"));
        door->setX(c.x);
        door->setY(c.y);
        c.enabled ? door->enable() : door->disable();
        c.sensitive ? door->setSensitive() : door->setInsensitive();
        // Drops what the setup itself recorded; disable(), for one, writes a call of its own.
        takeCalls();
        // The pattern is looked up in the hall, so door2 of the cellar gets no click.
        EXPECT_TRUE(run("$click door*", "", "hall"));
        EXPECT_EQ(takeCalls(), c.calls);
    }
}

TEST_F(ObjectCommands, ClickRunsTheObjectsOwnHandlersWithTheirEvents)
{
    AnimationObject anim;
    anim.setName("crank");
    anim.setOwner("hall");
    // A click passes over objects that are not enabled, so the object is invoked first.
    anim.invoke();
    ObjectManager::registerObject(&anim);
    EXPECT_TRUE(run("$click", "crank", "hall"));
    ASSERT_FALSE(ObjectManager::getBus().empty());
    EXPECT_EQ(ObjectManager::getBus().front().source_, "crank");
    EXPECT_EQ(static_cast<int>(ObjectManager::getBus().front().type_), 7); // clicked
    // The object lives on the stack and is gone before TearDown clears the registry, so it has to
    // be taken out here.
    ObjectManager::eraseObject("crank");
}

TEST_F(ObjectCommands, CloseDisablesAndLetsThePointerLeaveAnObjectUnderIt)
{
    CommandProbe* door = probe("door1");
    // With entered_ set, closing also calls onMouseOut. For a door left as created, `$close door1`
    // calls disable and nothing else, as the table of operations shows.
    door->entered_ = true;
    EXPECT_TRUE(run("$close door1", "", "hall"));
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"door1.disable", "door1.onMouseOut"}));
    EXPECT_FALSE(door->isEnabled());
    EXPECT_TRUE(door->isVisible());
}

// ---------------------------------------------------------------- the held item

TEST_F(ObjectCommands, RightClickAndReleaseActOnlyOnAFittingHeldItem)
{
    struct HeldCase {
        const char* line;
        std::int32_t type; // -1: nothing held
        bool enabled;
        std::vector<std::string> calls;
    };
    // The held item's type decides: 6 and 7 take the right click, even when disabled, and 4 takes
    // the release. A right click is sent at 0,0 as a press and a release, while `$release` sends a
    // single onRDown at the mouse position.
    const HeldCase cases[] = {
        {"$rclick", 6, true, {"item.onRDown(0,0)", "item.onRUp(0,0)"}},
        {"$rclick", 7, false, {"item.onRDown(0,0)", "item.onRUp(0,0)"}},
        {"$rclick", 4, true, {}},
        {"$rclick", -1, true, {}},
        {"$release", 4, true, {"item.onRDown(300,200)"}},
        {"$release", 6, false, {}},
        {"$release", -1, true, {}},
    };
    // Values other than zero, so that the position passed by `$release` can be told from the 0,0
    // of `$rclick`.
    Cursor::mouseX_ = 300;
    Cursor::mouseY_ = 200;
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " holding type " + std::to_string(c.type));
        CommandProbe item("item", "ui", c.type < 0 ? 0 : c.type);
        c.enabled ? item.enable() : item.disable();
        Cursor::heldObject_ = c.type < 0 ? nullptr : &item;
        takeCalls();
        // The argument plays no part.
        EXPECT_TRUE(run(std::string(c.line) + " lamp", "", "hall"));
        EXPECT_EQ(takeCalls(), c.calls);
        // The item ends with this pass of the loop, so the cursor must not keep its address.
        Cursor::heldObject_ = nullptr;
    }
}

} // namespace
} // namespace vantor
