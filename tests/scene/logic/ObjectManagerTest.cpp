/*
 * Checks how ObjectManager queues and merges events, how it registers and finds objects, and how
 * it destroys them. The bus tests post events and compare the queue, mostly without running a
 * pass. The registry tests enter objects under a key and an id, then look them up, erase them or
 * destroy them. Ownership is the point to watch: clearing or erasing only forgets an object, while
 * destroying deletes it together with what it holds. Both fixtures clear the static state before
 * and after each test.
 */
#include "scene/logic/ObjectManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scene/gameplay/CollectObject.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/object/CompositeObject.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

// Takes the value before the module, the reverse of the Event constructor, so that the module can
// default to "hall".
Event makeEvent(std::string source, int type, int typeMod, std::string dst, std::string value,
                std::string module = "hall")
{
    return Event(std::move(source), static_cast<ObjectEvent>(type), typeMod, std::move(dst), std::move(module),
                 std::move(value));
}

// Flattens the queue to "source=value" in queue order, so one comparison covers order, merging and
// values.
std::vector<std::string> queuedValues()
{
    std::vector<std::string> values;
    for (const Event& event : ObjectManager::getBus())
        values.push_back(event.source_ + "=" + event.value_);
    return values;
}

class EventBus : public ::testing::Test {
protected:
    void SetUp() override { ObjectManager::clear(); }
    void TearDown() override { ObjectManager::clear(); }
};

// Door a, lamp x, door b and door c end as door=c, lamp=x: a merge keeps the place of the first
// event but takes the value and id of the latest. A merged post also returns true.
TEST_F(EventBus, AnEqualEventTakesTheNewValueAndIdInThePlaceOfTheFirst)
{
    EXPECT_TRUE(ObjectManager::postEvent(makeEvent("door", 7, 0, "", "a")));
    EXPECT_TRUE(ObjectManager::postEvent(makeEvent("lamp", 7, 0, "", "x")));
    ObjectManager::postEvent(makeEvent("door", 7, 0, "", "b"));
    const Event last = makeEvent("door", 7, 0, "", "c");
    EXPECT_TRUE(ObjectManager::postEvent(last));

    EXPECT_EQ(queuedValues(), (std::vector<std::string>{"door=c", "lamp=x"}));
    EXPECT_EQ(ObjectManager::getBus().front().id_, last.id_);
}

// The id stays that of the first event, so a repeated post leaves no trace in the queue.
TEST_F(EventBus, AnEqualEventWithTheSameValueChangesNothing)
{
    const Event first = makeEvent("door", 7, 0, "", "a");
    ObjectManager::postEvent(first);
    EXPECT_TRUE(ObjectManager::postEvent(makeEvent("door", 7, 0, "", "a")));
    ASSERT_EQ(ObjectManager::getBus().size(), 1u);
    EXPECT_EQ(ObjectManager::getBus().front().id_, first.id_);
}

// Each event after the first changes one compared field: source (in case only), type, typeMod, dst
// or module. The value is not compared, which is why they can all carry "v".
TEST_F(EventBus, EventsThatDifferInAnyComparedFieldQueueInPostingOrder)
{
    const Event events[] = {
        makeEvent("door", 7, 0, "", "v"),
        makeEvent("Door", 7, 0, "", "v"),
        makeEvent("door", 13, 0, "", "v"),
        makeEvent("door", 7, 1, "", "v"),
        makeEvent("door", 7, 0, "key", "v"),
        makeEvent("door", 7, 0, "", "v", "cellar"),
    };
    for (const Event& event : events)
        EXPECT_TRUE(ObjectManager::postEvent(event));

    const auto& bus = ObjectManager::getBus();
    ASSERT_EQ(bus.size(), std::size(events));
    for (std::size_t i = 0; i < bus.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bus[i].id_, events[i].id_);
    }
}

TEST_F(EventBus, ClearEmptiesTheQueue)
{
    ObjectManager::postEvent(makeEvent("door", 7, 0, "", "a"));
    ObjectManager::postEvent(makeEvent("lamp", 7, 0, "", "a"));
    ObjectManager::clear();
    EXPECT_TRUE(ObjectManager::getBus().empty());
    // A cleared bus holds nothing for a later post to merge into.
    ObjectManager::postEvent(makeEvent("door", 7, 0, "", "b"));
    EXPECT_EQ(queuedValues(), std::vector<std::string>{"door=b"});
}

TEST_F(EventBus, EventsQueuedOtherThanByPostingAreStillFoundEqual)
{
    // As a snapshot brings them, or a test that fills the queue itself.
    ObjectManager::bus_.push_back(makeEvent("door", 7, 0, "", "a"));
    ObjectManager::bus_.push_back(makeEvent("lamp", 7, 0, "", "a"));
    ObjectManager::postEvent(makeEvent("door", 7, 0, "", "b"));
    EXPECT_EQ(queuedValues(), (std::vector<std::string>{"door=b", "lamp=a"}));

    // Now the queue shrinks behind postEvent's back: "c" must be queued as new, and "d" must merge
    // into it.
    ObjectManager::bus_.clear();
    ObjectManager::postEvent(makeEvent("door", 7, 0, "", "c"));
    ObjectManager::postEvent(makeEvent("door", 7, 0, "", "d"));
    EXPECT_EQ(queuedValues(), std::vector<std::string>{"door=d"});

    // Released buttons leave the queue in the first pass; a later post of one is new.
    ObjectManager::postEvent(makeEvent("button", 12, 0, "", "x"));
    // The first pass removes the button and leaves the door at the front. The next button is
    // therefore queued at the end, while door "e" still merges into its old place.
    ObjectManager::processEvents(true);
    ObjectManager::postEvent(makeEvent("button", 12, 0, "", "y"));
    ObjectManager::postEvent(makeEvent("door", 7, 0, "", "e"));
    EXPECT_EQ(queuedValues(), (std::vector<std::string>{"door=e", "button=y"}));
}

// ---------------------------------------------------------------- the registry

Serializable* named(const std::string& name, const std::string& owner = "", const std::string& uid = "uid")
{
    auto* object = new Serializable(name);
    object->owner_ = owner;
    object->uid_ = uid;
    return object;
}

// Objects made by a test, deleted at its end unless the registry destroyed them.
class ObjectRegistry : public ::testing::Test {
protected:
    void SetUp() override { ObjectManager::clear(); }
    // The registry is emptied before the objects are deleted, so it never holds pointers to
    // deleted ones.
    void TearDown() override
    {
        ObjectManager::clear();
        for (Serializable* object : owned_)
            delete object;
    }

    // Takes ownership before registering, so the object is deleted even if the registration is
    // refused. An empty key registers it under its own name. Objects that the registry will
    // destroy must not come through here, or they would be deleted twice.
    Serializable* add(Serializable* object, const std::string& key = "")
    {
        owned_.push_back(object);
        EXPECT_TRUE(ObjectManager::registerObject(object, key));
        return object;
    }
    // Destroyed by the registry: not deleted again.
    void release(Serializable* object) { std::erase(owned_, object); }

    // Turns a null entry into "null", so that a wrong result shows up in the comparison and does
    // not crash the test.
    static std::vector<std::string> names(const std::vector<Serializable*>& objects)
    {
        std::vector<std::string> result;
        for (const Serializable* object : objects)
            result.push_back(object == nullptr ? "null" : object->getName());
        return result;
    }

    std::vector<Serializable*> owned_;
};

TEST_F(ObjectRegistry, BracketedKeysAreStoredAndFoundWithoutTheirBrackets)
{
    // The key wins over the object's name: "box" is found as "chest".
    Serializable* chest = add(named("box"), "[chest]");
    EXPECT_EQ(ObjectManager::objects_.count("chest"), 1u);
    EXPECT_EQ(ObjectManager::findObject("[chest]"), chest);
    EXPECT_EQ(ObjectManager::findObject("chest"), chest);
    EXPECT_EQ(ObjectManager::findObjects("[chest]"), std::vector<Serializable*>{chest});
    EXPECT_FALSE(ObjectManager::registerObject(nullptr, "x"));
}

TEST_F(ObjectRegistry, NamesFindTheirObjectsAndAStarMatchesAPrefix)
{
    // Registered out of order on purpose, since the results are expected sorted by key. Only
    // "door1" belongs to scene2.
    for (const char* name : {"drawer", "doorway", "door1", "door", "do"})
        add(named(name, std::string(name) == "door1" ? "scene2" : "scene1"));
    struct Case {
        const char* name;
        const char* owner;
        std::vector<std::string> expected;
    };
    // "door*" finds door, door1 and doorway but neither "do" nor "drawer"; with the owner scene1,
    // door1 drops out.
    const Case cases[] = {
        {"door*", "", {"door", "door1", "doorway"}},
        {"*", "", {"do", "door", "door1", "doorway", "drawer"}},
        {"door", "", {"door"}},
        {"door*", "scene1", {"door", "doorway"}},
        // The literal name falls back to the object of that key, whatever its owner.
        {"door1", "scene1", {"door1"}},
        {"dr*", "scene2", {}},
        {"window", "", {}},
        {"window*", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.owner);
        EXPECT_EQ(names(ObjectManager::findObjects(c.name, c.owner)), c.expected);
    }
    // A lookup of a name that is not there adds nothing.
    EXPECT_EQ(ObjectManager::findObject("window"), nullptr);
    // The five registered objects and nothing more: a lookup through the map's operator[] would
    // have left an empty "window" entry.
    EXPECT_EQ(ObjectManager::objects_.size(), 5u);
}

TEST_F(ObjectRegistry, EmptyEntriesCountAsAbsentAndMayBeFilled)
{
    // An entry without an object must not count as taken, because registering over a taken key
    // ends the program.
    ObjectManager::objects_["lamp"] = nullptr;
    ObjectManager::uid_["u7"] = nullptr;
    EXPECT_EQ(ObjectManager::findObject("lamp"), nullptr);
    EXPECT_TRUE(ObjectManager::findObjects("*").empty());
    Serializable* lamp = add(named("lamp", "", "u7"));
    EXPECT_EQ(ObjectManager::findObject("lamp"), lamp);
    EXPECT_EQ(ObjectManager::uid_.at("u7"), lamp);
}

// Many objects share the default id, so entering it would let one of them stand for all.
TEST_F(ObjectRegistry, TheFirstObjectOfAnIdKeepsItAndTheDefaultIdIsNeverEntered)
{
    Serializable* a = add(named("a"));
    Serializable* b = add(named("b"));
    EXPECT_EQ(ObjectManager::uid_.count("uid"), 0u);
    EXPECT_EQ(ObjectManager::findObject("a"), a);
    EXPECT_EQ(ObjectManager::findObject("b"), b);

    Serializable* first = add(named("first", "", "17"));
    add(named("second", "", "17"));
    // The second object with the id 17 is still registered by name; it only gets no entry in the
    // id table.
    EXPECT_EQ(ObjectManager::uid_.at("17"), first);
    EXPECT_EQ(ObjectManager::uid_.size(), 1u);
}

TEST_F(ObjectRegistry, TypesAndExactErasure)
{
    Serializable* door = add(named("door"));
    door->type_ = 16;
    add(named("lamp"));
    add(named("gate"))->type_ = 16;
    EXPECT_EQ(names(ObjectManager::findObjectsByType(16)), (std::vector<std::string>{"door", "gate"}));
    // Finds all three, although two of them have type 16, so 58 is not compared like an ordinary
    // type.
    EXPECT_EQ(ObjectManager::findObjectsByType(58).size(), 3u);
    EXPECT_TRUE(ObjectManager::findObjectsByType(22).empty());

    // Erasing takes the key literally: "do" is only the beginning of "door" and removes nothing.
    EXPECT_FALSE(ObjectManager::eraseObject("do"));
    EXPECT_TRUE(ObjectManager::eraseObject("door"));
    EXPECT_EQ(ObjectManager::findObject("door"), nullptr);
    // The pointer is still good after eraseObject, which removes the entry and not the object.
    ObjectManager::uid_["x"] = door;
    EXPECT_TRUE(ObjectManager::eraseUid("x"));
    EXPECT_FALSE(ObjectManager::eraseUid("x"));
    EXPECT_TRUE(ObjectManager::unregisterObject(ObjectManager::findObject("lamp")));
    EXPECT_EQ(ObjectManager::findObject("lamp"), nullptr);
    EXPECT_FALSE(ObjectManager::unregisterObject(nullptr));
}

TEST(ObjectRegistryFatal, ASecondObjectUnderATakenKeyEndsTheProgram)
{
    ObjectManager::clear();
    Serializable chest("chest");
    Serializable other("other");
    ObjectManager::registerObject(&chest);
    test::TempDir dir;
    const std::string out = dir.file("stdout.txt");
    EXPECT_EXIT(
        {
            if (std::freopen(out.c_str(), "w", stdout) == nullptr)
                std::exit(1);
            ObjectManager::registerObject(&other, "[chest]");
            std::exit(0);
        },
        ::testing::ExitedWithCode(5), "");
    // The message names the taken key, not the name of the object that was refused.
    EXPECT_EQ(test::readWholeFile(out), "Error registering chest, already registered\n");
    ObjectManager::clear();
}

TEST_F(ObjectRegistry, ClearForgetsEveryObjectButDeletesNone)
{
    Serializable* door = add(named("door", "", "9"));
    ObjectManager::addObserver("lamp", door);
    ObjectManager::clear();
    EXPECT_TRUE(ObjectManager::findObjects("*").empty());
    EXPECT_TRUE(ObjectManager::uid_.empty());
    EXPECT_TRUE(ObjectManager::observers_.empty());
    EXPECT_EQ(door->getName(), "door"); // still alive: the test deletes it
}

TEST_F(ObjectRegistry, TheIdListingShowsEveryObjectWithAnId)
{
    // Only objects with an id of their own are listed. "lamp" has the default one and stays out.
    add(named("door", "", "d1"));
    add(named("lamp"));
    const std::string dump = ObjectManager::dumpObjects();
    EXPECT_TRUE(dump.starts_with("<objects>\n<object "));
    EXPECT_TRUE(dump.ends_with(" />\n</objects>\n"));
    EXPECT_NE(dump.find("door"), std::string::npos);
    EXPECT_EQ(dump.find("lamp"), std::string::npos);
}

// ---------------------------------------------------------------- destroying objects

TEST_F(ObjectRegistry, DestroyingAnObjectForgetsItAndEverythingItHoldsEverywhere)
{
    // A chest holding a lid; the lid is registered under a key of its own and shares its
    // id with an older object, which keeps the id.
    Serializable* older = add(named("older", "", "shared"));
    // Not passed through add(), because destroyObject deletes the chest and the lid it holds.
    auto* chest = new CompositeObject("chest");
    chest->uid_ = "c1";
    Serializable* lid = named("lid", "chest", "shared");
    chest->addObject(lid, false);
    ObjectManager::registerObject(chest);
    ObjectManager::registerObject(lid, "[chest_lid]");
    // A second way to reach the lid. Destroying has to search for the object itself, since its own
    // id and name do not lead here.
    ObjectManager::uid_["lid-alias"] = lid;
    Serializable* watcher = add(named("watcher"));
    ObjectManager::addObserver("chest", watcher);
    ObjectManager::addObserver("lamp", lid);
    ObjectManager::addObserver("lamp", watcher);
    ObjectManager::addObserver("lid", watcher);
    // The cursor keeps a bare pointer to what it drags, which would dangle once the lid is
    // deleted.
    Cursor::heldObject_ = lid;

    EXPECT_TRUE(ObjectManager::destroyObject(chest));
    EXPECT_EQ(Cursor::getDragged(), nullptr);
    EXPECT_EQ(names(ObjectManager::findObjects("*")), (std::vector<std::string>{"older", "watcher"}));
    // "shared", "c1" and "lid-alias" were entered. The last two go, and "shared" stays because it
    // belongs to the older object.
    EXPECT_EQ(ObjectManager::uid_.size(), 1u);
    EXPECT_EQ(ObjectManager::uid_.at("shared"), older);
    // The lists of the destroyed objects' own names are gone; their entries elsewhere too.
    EXPECT_EQ(ObjectManager::observers_.count("chest"), 0u);
    // Goes by the lid's name, although the lid was registered under "chest_lid".
    EXPECT_EQ(ObjectManager::observers_.count("lid"), 0u);
    // The list held the lid and the watcher; only the destroyed one is taken out.
    EXPECT_EQ(ObjectManager::observers_.at("lamp"), std::vector<Serializable*>{watcher});
    EXPECT_FALSE(ObjectManager::destroyObject(nullptr));
}

TEST_F(ObjectRegistry, DestroyingDetachesFromTheScenesAndTheInventory)
{
    auto* scene = new Scene();
    scene->setName("hall");
    Serializable* vase = named("vase", "hall");
    scene->addObject(vase, false);
    // Destroying reaches a scene through this list, so the scene has to be in it before the vase
    // is destroyed.
    SceneManager::scenes_.push_back(scene);
    ObjectManager::registerObject(vase);

    auto* key = new CollectObject();
    key->setName("key");
    key->type_ = 6;
    UI& ui = SceneManager::getUI();
    // The empty slot in front checks that a null entry does no harm. It goes together with the
    // key, which leaves the inventory empty.
    ui.inventory_ = {nullptr, key};
    ObjectManager::registerObject(key);

    EXPECT_TRUE(ObjectManager::destroyObject(vase));
    EXPECT_TRUE(scene->getObjects().empty());
    EXPECT_TRUE(ObjectManager::destroyObject(key));
    EXPECT_TRUE(ui.inventory_.empty());
    EXPECT_TRUE(ObjectManager::findObjects("*").empty());

    // The scene belongs to this test, so it leaves the shared list before it is deleted.
    SceneManager::scenes_.clear();
    delete scene;
}

// "box*" matches box1, box1_lid and box2, but destroying box1 already deletes its lid. The pointer
// found for the lid must then be skipped, or it would be deleted a second time.
TEST_F(ObjectRegistry, DestroyingByNameSkipsWhatWentWithAnEarlierOne)
{
    auto* box = new CompositeObject("box1");
    Serializable* lid = named("box1_lid", "box1");
    box->addObject(lid, false);
    ObjectManager::registerObject(box);
    ObjectManager::registerObject(lid);
    // Shares only "bo" with the pattern and has to survive.
    add(named("bowl"));
    Serializable* box2 = named("box2");
    ObjectManager::registerObject(box2);
    EXPECT_TRUE(ObjectManager::destroyObjects("box*"));
    EXPECT_EQ(names(ObjectManager::findObjects("*")), std::vector<std::string>{"bowl"});
    // A pattern that matches nothing still counts as success.
    EXPECT_TRUE(ObjectManager::destroyObjects("nothing*"));
}

} // namespace
} // namespace vantor
