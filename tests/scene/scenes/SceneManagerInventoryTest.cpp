#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/Container.h"
#include "scene/gameplay/ContainerObject.h"
#include "scene/gameplay/PutObject.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/SceneManagerFixture.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

constexpr std::uint64_t SHOWN = FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE;

// How often the object is held anywhere below the composite.
int timesHeld(const CompositeObject& holder, const Serializable* object)
{
    int held = 0;
    for (const Serializable* child : holder.objects_) {
        if (child == object)
            ++held;
        if (const auto* composite = dynamic_cast<const CompositeObject*>(child))
            held += timesHeld(*composite, object);
    }
    return held;
}

// A room (a plain scene, so that the level can be written) with a chest whose drawer holds
// items and a lock, a put target whose parts are a bolt, already placed, and items.
class SceneManagerInventoryTest : public test::SceneManagerTest {
protected:
    void SetUp() override
    {
        test::SceneManagerTest::SetUp();
        if (renderer_ == nullptr)
            return;
        buildLevel();
    }

public:
    void buildLevel()
    {
        room_ = new Scene();
        room_->setName("room");
        room_->setType(Scene::OT_SCENE);
        room_->setFlags(SHOWN);
        SceneManager::scenes_.push_back(room_);

        chest_ = make<Container>("chest", 9);
        drawer_ = make<ContainerObject>("drawer", Container::OT_CONTAINEROBJECT);
        chest_->addObject(drawer_, false);
        room_->addObject(chest_, false);

        lock_ = make<PutObject>("lock", 20);
        lock_->addObject(make<StaticObject>("bolt", 1), false);
        lock_->serializeCollection_ = {true};
        room_->addObject(lock_, false);
    }

    template <class T>
    static T* make(const std::string& name, std::int32_t type)
    {
        auto* object = new T();
        object->setName(name);
        object->setType(type);
        object->setFlags(SHOWN);
        return object;
    }

    // An item that goes to the inventory when taken, known to the registry.
    static CollectObject* item(const std::string& name)
    {
        auto* made = make<CollectObject>(name, 6);
        made->setDragType(2);
        ObjectManager::registerObject(made);
        return made;
    }

    // Puts an item among the lock's parts, not yet placed.
    void addPart(CollectObject* part)
    {
        lock_->addObject(part, false);
        lock_->serializeCollection_.push_back(false);
    }

    std::vector<std::string> inventoryNames() const { return SceneManager::getUI().getInventoryNames(); }

    Scene* room_ = nullptr;
    Container* chest_ = nullptr;
    ContainerObject* drawer_ = nullptr;
    PutObject* lock_ = nullptr;
    test::TempDir dir_;
};

// Wherever an item lies and however it leaves for the inventory (or for good), it has one
// owner afterwards; clearing the level then deletes it exactly once (the sanitizer build
// reports a second delete).
TEST_F(SceneManagerInventoryTest, AnItemLeavingForTheInventoryLeavesItsHolderWhereverItLies)
{
    struct Place {
        const char* name;
        std::function<void(SceneManagerInventoryTest&, CollectObject*)> put;
    };
    const Place places[] = {
        {"lying in the room", [](SceneManagerInventoryTest& t, CollectObject* i) { t.room_->addObject(i, true); }},
        {"in the chest's drawer", [](SceneManagerInventoryTest& t, CollectObject* i) { t.drawer_->addObject(i, true); }},
        {"among the lock's parts", [](SceneManagerInventoryTest& t, CollectObject* i) { t.addPart(i); }},
    };
    struct Exit {
        const char* name;
        std::function<void(CollectObject*)> leave;
        bool kept; // still exists afterwards, in the inventory
    };
    const Exit exits[] = {
        {"sent by the scene manager", [](CollectObject* i) { EXPECT_TRUE(SceneManager::moveToInventory(i, false)); },
         true},
        {"sent by its own step in a frame",
         [](CollectObject* i) {
             i->addStep(Step(ST_TO_INVENTORY, 0));
             SceneManager::getScene("room")->update(20);
         },
         true},
        {"destroyed", [](CollectObject* i) { EXPECT_TRUE(ObjectManager::destroyObject(i)); }, false},
    };

    for (const Place& place : places) {
        for (const Exit& exit : exits) {
            SCOPED_TRACE(std::string(place.name) + ", " + exit.name);
            clearLevel();
            ObjectManager::clear();
            buildLevel();
            CollectObject* ring = item("ring");
            place.put(*this, ring);
            // Taken now: reaching the virtual base reads the object, which may be gone below.
            const Serializable* const held = ring;
            ASSERT_EQ(timesHeld(*room_, held), 1);

            exit.leave(ring);

            EXPECT_EQ(timesHeld(*room_, held), 0);
            // The lock keeps one placed flag per part: the bolt's.
            EXPECT_EQ(lock_->objects_.size(), 1u);
            EXPECT_EQ(lock_->serializeCollection_, std::vector<bool>{true});
            if (exit.kept) {
                ASSERT_EQ(SceneManager::getUI().inventory_.size(), 1u);
                EXPECT_EQ(SceneManager::getUI().inventory_[0], ring);
                EXPECT_TRUE(ring->isInventorized());
                EXPECT_EQ(ring->getOwner(), "ui");
            } else {
                EXPECT_TRUE(SceneManager::getUI().inventory_.empty());
            }
            clearLevel();
        }
    }
}

// Starts with the panel as a fresh process has it: a process of its own.
using SceneManagerInventoryTestInAFreshProcess = SceneManagerInventoryTest;
TEST_F(SceneManagerInventoryTestInAFreshProcess, EveryItemOfAHolderGoesOverInTheSameFrame)
{
    const std::vector<std::string> names = {"ring", "coin", "key"};
    for (const std::string& name : names) {
        CollectObject* made = item(name);
        made->addStep(Step(ST_TO_INVENTORY, {0.0f}, 0));
        drawer_->addObject(made, false);
    }
    room_->update(20);
    // Each item left the drawer during its own update; none was passed over.
    EXPECT_TRUE(drawer_->objects_.empty());
    EXPECT_EQ(inventoryNames().size(), names.size());
    // Handed over quietly (one argument): the panel did not slide.
    EXPECT_NE(SceneManager::getUI().getStatus(), 4);
}

TEST_F(SceneManagerInventoryTest, ItemsTakenOutOfHoldersSurviveASnapshotOnce)
{
    CollectObject* ring = item("ring");
    drawer_->addObject(ring, false);
    CollectObject* key = item("key");
    addPart(key);
    ASSERT_TRUE(SceneManager::moveToInventory(ring, false));
    ASSERT_TRUE(SceneManager::moveToInventory(key, false));

    const std::string path = dir_.file("level.dat");
    ASSERT_TRUE(compileLevel(path));
    clearLevel();
    ObjectManager::clear();
    // The lock's parts and flags still agree in the file, or reading would refuse it.
    ASSERT_TRUE(loadLevel(path, false, false));

    EXPECT_EQ(inventoryNames(), (std::vector<std::string>{"key", "ring"}));
    auto* room = dynamic_cast<CompositeObject*>(SceneManager::getScene("room"));
    ASSERT_NE(room, nullptr);
    for (CollectObject* loaded : SceneManager::getUI().inventory_) {
        EXPECT_EQ(timesHeld(*room, loaded), 0) << loaded->getName();
        EXPECT_EQ(ObjectManager::findObject(loaded->getName()), loaded) << "one object, shared with the registry";
    }
    auto* lock = dynamic_cast<PutObject*>(room->findObject("lock"));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->serializeCollection_, std::vector<bool>{true});
    clearLevel();
}

} // namespace
} // namespace vantor
