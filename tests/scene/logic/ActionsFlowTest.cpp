/*
 * Runs the reset, motion stop, wait and item hand-over commands against a small level "hall" and
 * checks what they leave behind in the objects, the event bus, the inventory and the log. A test
 * builds an Action from a text line and executes it; a result of true means the command has
 * finished. The commands find their targets in the shared ObjectManager registry, so the fixtures
 * fill it before a test and clear it afterwards. The item tests extend the basic fixture with a
 * scene whose contents move into the interface's inventory, which has to be emptied again as well.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "scene/gameplay/CollectObject.h"
#include "scene/gui/UI.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/StaticObject.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/sound/SoundManager.h"
#include "support/LogCapture.h"
#include "support/Rules.h"

namespace vantor {
namespace {

// A movable scene object that also counts its own resets.
class Mover : public StaticObject {
public:
    // Serializable is a virtual base, so this most derived class has to construct it with the
    // name; the initialisation inside StaticObject is skipped.
    explicit Mover(const std::string& name) : Serializable(name), StaticObject(name) {}
    // Does not call the base version, so a reset leaves both motion flags as they were. The tests
    // rely on this to tell a reset from a stop.
    bool reset() override
    {
        ++resets;
        return true;
    }
    int resets = 0;
};

// The level "hall" with two movers, "lamp" and "lamp2".
class FlowCommands : public ::testing::Test {
protected:
    // Also called in the middle of a test to restore the starting state: the registry is cleared
    // before the movers go in again, and both motion flags are set anew.
    void SetUp() override
    {
        ObjectManager::clear();
        // The wait test depends on this step of 20 ms.
        setFrameTime(20);
        for (Mover* mover : {&lamp_, &lamp2_}) {
            mover->setMoving(true);
            mover->setRotating(true);
            mover->setOwner("hall");
            ObjectManager::registerObject(mover);
        }
    }
    void TearDown() override { ObjectManager::clear(); }

    // The default source "door" is not a registered object, so a command that falls back on its
    // source has to be given another one.
    static bool run(const std::string& line, const std::string& source = "door")
    {
        Action action(line, source);
        return action.execute(source, "hall");
    }
    // False only when both flags are off, so a stop that ends just one of the two motions is
    // noticed.
    static bool moving(const Mover& mover) { return mover.isMoving() || mover.rotating_; }

    Mover lamp_{"lamp"};
    Mover lamp2_{"lamp2"};
    test::LogCapture log_;
};

struct ResetCase {
    const char* line;
    // For "$reset" this means one counted reset, for "$reset_move" that the motion has ended.
    bool lamp;  // reset or stopped
    bool lamp2;
};

TEST_F(FlowCommands, ResetAndResetMoveActOnTheNamedObjectsOfTheModule)
{
    const ResetCase cases[] = {
        {"lamp", true, false},
        {"lamp*", true, true},
        {"hall:lamp2", false, true},
        {"hall:lamp2:x", false, true}, // parts after the name are ignored
    };
    for (const char* command : {"$reset ", "$reset_move "}) {
        for (const ResetCase& c : cases) {
            SCOPED_TRACE(command + std::string(c.line));
            // Each row needs both movers in motion again; the counters are zeroed separately
            // because SetUp leaves them alone.
            SetUp();
            lamp_.resets = lamp2_.resets = 0;
            EXPECT_TRUE(run(command + std::string(c.line)));
            // One table serves both commands. For "$reset_move hall:lamp2" no reset is counted,
            // lamp still moves (false || !false) and lamp2 stands still (false || !true).
            const bool resetting = std::string(command) == "$reset ";
            EXPECT_EQ(lamp_.resets, resetting && c.lamp ? 1 : 0);
            EXPECT_EQ(lamp2_.resets, resetting && c.lamp2 ? 1 : 0);
            // Only the motion command stops motions, and only on what it names.
            EXPECT_EQ(moving(lamp_), resetting || !c.lamp);
            EXPECT_EQ(moving(lamp2_), resetting || !c.lamp2);
            EXPECT_TRUE(ObjectManager::getBus().empty());
            EXPECT_TRUE(log_.takeTexts().empty());
        }
    }
}

TEST_F(FlowCommands, ResetAloneTouchesNoObjectAndReArmsItsRule)
{
    Action reset("$reset", "lamp");
    // The source "lamp" must not stand in for the missing argument here, otherwise the command
    // would reset the lamp instead of its own rule.
    EXPECT_TRUE(reset.value_.empty());
    EXPECT_TRUE(reset.isSelfReset());
    EXPECT_TRUE(reset.execute("lamp", "hall"));
    EXPECT_EQ(lamp_.resets, 0);

    // "$reset_move" alone acts on the object that fired the rule.
    EXPECT_TRUE(run("$reset_move", "lamp2"));
    EXPECT_FALSE(moving(lamp2_));
    EXPECT_TRUE(moving(lamp_));
}

TEST_F(FlowCommands, ResetMoveSkipsObjectsThatDoNotMove)
{
    // A bare Serializable has no motion to stop. It is named directly first, then met among the
    // movers through "*", where it must not keep them from being stopped.
    Serializable still("still");
    still.setOwner("hall");
    ObjectManager::registerObject(&still);
    EXPECT_TRUE(run("$reset_move still"));
    EXPECT_TRUE(run("$reset_move *"));
    EXPECT_FALSE(moving(lamp_));
    EXPECT_FALSE(moving(lamp2_));
}

TEST_F(FlowCommands, AWaitOfNearlyTheWholeRangeStillEnds)
{
    Action wait("$wait " + std::to_string(INT_MAX), "");
    EXPECT_FALSE(wait.execute("rule", "hall"));
    EXPECT_EQ(wait.wait_, INT_MAX);
    // One frame before the end of the range: the count must stop at its top, not wrap.
    wait.timer_ = INT_MAX - 10;
    // A frame adds 20 ms to a count that has 10 left, so a plain sum would pass INT_MAX by 10.
    EXPECT_TRUE(wait.execute("rule", "hall"));
    // Both fields return to zero, so the next run reads its time afresh.
    EXPECT_EQ(wait.timer_, 0);
    EXPECT_EQ(wait.wait_, 0);
}

// ---------------------------------------------------------------- items by script

class RequireCommands : public FlowCommands {
protected:
    void SetUp() override
    {
        FlowCommands::SetUp();
        hall_ = new Scene("hall");
        hall_->setFlags(FLAG_VISIBLE | FLAG_ENABLED);
        SceneManager::scenes_.push_back(hall_);
        for (const char* name : {"key1", "key2"}) {
            auto* key = new CollectObject();
            key->setName(name);
            key->type_ = 6;
            // Half opacity and no sensitivity are set on purpose: a taken item must end up opaque
            // and sensitive, which would prove nothing if it started that way.
            key->setOwnOpacity(0.5f);
            key->clearFlags(FLAG_SENSITIVE);
            hall_->addObject(key, false);
            ObjectManager::registerObject(key);
        }
        // Matches the patterns "key*" and "key1*" but is not a CollectObject, and its name sorts
        // between the two keys.
        auto* keyhole = new StaticObject("key1hole");
        hall_->addObject(keyhole, false);
        ObjectManager::registerObject(keyhole);
    }
    // Taken items have left the scene, so they are deleted here and not through hall_. The scene
    // list is emptied before the scene goes, so it holds no dead pointer.
    void TearDown() override
    {
        UI& ui = SceneManager::getUI();
        for (CollectObject* item : ui.inventory_)
            delete item;
        ui.inventory_.clear();
        ui.status_ = 0;
        SceneManager::scenes_.clear();
        delete hall_;
        FlowCommands::TearDown();
    }

    // Null when the name is unknown or belongs to something other than a CollectObject.
    static CollectObject* item(const std::string& name)
    {
        return dynamic_cast<CollectObject*>(ObjectManager::findObject(name));
    }
    static std::vector<std::string> inventoryNames()
    {
        std::vector<std::string> names;
        for (CollectObject* entry : SceneManager::getUI().inventory_)
            names.push_back(entry->getName());
        return names;
    }
    static std::vector<std::string> postedSources()
    {
        std::vector<std::string> sources;
        for (const Event& posted : ObjectManager::getBus())
            sources.push_back(posted.source_ + ":" + std::to_string(static_cast<int>(posted.type_)));
        return sources;
    }

    Scene* hall_ = nullptr;
};

struct RequireCase {
    const char* line;
    std::vector<std::string> inventory; // newest first
    bool slides;
};

TEST_F(RequireCommands, ItemsGoIntoTheInventoryUntilTheFirstObjectThatIsNotAnOutsideItem)
{
    const RequireCase cases[] = {
        {"$require key1", {"key1"}, true},
        {"$require_silent key1", {"key1"}, false},
        // In key order: key1, key1hole (not an item: the list ends there), key2.
        {"$require key1*", {"key1"}, true},
        {"$require key*", {"key1"}, true},
        {"$require_silent key2", {"key2"}, false},
        {"$require key1hole", {}, false},
    };
    for (const RequireCase& c : cases) {
        SCOPED_TRACE(c.line);
        // The test framework has already run SetUp once; without this call the next SetUp would
        // overwrite hall_ and leave the old scene and inventory behind.
        TearDown();
        SetUp();
        EXPECT_TRUE(run(c.line));
        EXPECT_EQ(inventoryNames(), c.inventory);
        EXPECT_EQ(SceneManager::getUI().status_ == 4, c.slides) << "the panel slides in";
        std::vector<std::string> posted;
        for (const std::string& name : c.inventory) {
            CollectObject* taken = item(name);
            ASSERT_NE(taken, nullptr);
            EXPECT_TRUE(taken->isInventorized());
            EXPECT_FALSE(hall_->hasNamedChild(name));
            EXPECT_EQ(taken->getOwner(), "ui");
            EXPECT_EQ(taken->getDragType(), 2);
            EXPECT_TRUE(taken->isSensitive());
            EXPECT_FLOAT_EQ(taken->getOpacity(), 1.0f);
            // The event is expected from the silent command too; the two differ only in the
            // sliding panel.
            posted.push_back(name + ":29");
        }
        EXPECT_EQ(postedSources(), posted);
    }
}

TEST_F(RequireCommands, AnItemAlreadyInTheInventoryEndsTheCommandAtOnce)
{
    EXPECT_TRUE(run("$require key1"));
    // Clears the traces of the first take, so anything found in the loop comes from the repeated
    // commands.
    ObjectManager::bus_.clear();
    SceneManager::getUI().status_ = 0;
    // key1 is in the inventory: the walk over key1, key1hole, key2 stops at once.
    for (const char* line : {"$require key1", "$require key*", "$require_silent key1"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(run(line));
        EXPECT_EQ(inventoryNames(), std::vector<std::string>{"key1"});
        // "$require key*" matches key2 as well, so its staying in the scene shows that the walk
        // ended at key1.
        EXPECT_TRUE(hall_->hasNamedChild("key2"));
        EXPECT_TRUE(ObjectManager::getBus().empty());
        EXPECT_EQ(SceneManager::getUI().status_, 0);
    }
}

// ---------------------------------------------------------------- names that find nothing

TEST_F(RequireCommands, ANameThatFindsNoObjectIsLoggedAndSkipped)
{
    // A recognisable volume for the "$soundvol" line, whose value refers to an object that does
    // not exist: the volume must stay at 77.
    SoundManager::instance().setMusicVolume(77);
    const char* lines[] = {
        "$reset ghost", "$reset hall:ghost", "$reset_move ghost*", "$require ghost", "$require_silent ghost*",
        "$soundvol music=^ghost",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        Action action(line, "door");
        EXPECT_TRUE(action.execute("door", "hall")) << "finished at once";
        // Taking the records also empties the log, so the count of one belongs to this line alone.
        const std::vector<LogRecord> records = log_.take();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].level_, LEVEL_WARNING);
        EXPECT_NE(records[0].text_.find("ghost"), std::string::npos) << records[0].text_;
        EXPECT_NE(records[0].text_.find(std::string(Action::commandName(action.type_))), std::string::npos);
        EXPECT_TRUE(ObjectManager::getBus().empty());
        EXPECT_TRUE(inventoryNames().empty());
        EXPECT_EQ(lamp_.resets, 0);
        EXPECT_TRUE(moving(lamp_));
        EXPECT_EQ(SoundManager::instance().getVolume(3), 77);
    }
}

} // namespace
} // namespace vantor
