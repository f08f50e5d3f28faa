// The cursor keeps plain pointers to the objects under the pointer and to the one it
// carries; whichever way an object ends, the cursor must stop pointing at it. The frame run
// afterwards lets the sanitizer catch any pointer left behind.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/gameplay/CollectGroup.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/Container.h"
#include "scene/gameplay/ContainerObject.h"
#include "scene/gameplay/DoorObject.h"
#include "scene/gameplay/PutObject.h"
#include "scene/gameplay/WalkObject.h"
#include "scene/gui/Button.h"
#include "scene/gui/CheckBox.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/EditBox.h"
#include "scene/gui/Indicator.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/Scrollbar.h"
#include "scene/object/AnimationObject.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/EffectObject.h"
#include "scene/object/StaticObject.h"
#include "scene/scenes/SceneManagerFixture.h"
#include "scene/text/StaticText.h"

namespace vantor {
namespace {

// Crosses each listed object type with each way the cursor can refer to it and each way it can be
// destroyed: 19 types, 2 places and 5 endings make 190 cases. A case makes a fresh object, writes
// its address into the cursor's static members, destroys it, and looks for the address there
// before and after one cursor frame. The three small structs are table rows of a label and a
// function, so a new type, place or ending needs just one more row. The labels reach the failure
// output through SCOPED_TRACE.
struct Family {
    const char* name;
    std::function<Serializable*()> make;
};

template <class T>
Family family(const char* name)
{
    // T needs a default constructor and must derive from Serializable. The cast gives the rows one
    // return type, so later steps handle the object through its base pointer alone.
    return {name, [] { return static_cast<Serializable*>(new T()); }};
}

// Where the cursor refers to the object.
struct Place {
    const char* name;
    void (*put)(Serializable*);
};

// How the object ends.
struct Ending {
    const char* name;
    // Takes ownership of the object and destroys it.
    void (*destroy)(Serializable*);
};

// Compares addresses and never reads through them, because the test asks this about an object that
// has already been destroyed.
bool cursorRefersTo(const Serializable* object)
{
    const auto holds = [object](const std::vector<Serializable*>& list) {
        return std::find(list.begin(), list.end(), object) != list.end();
    };
    return Cursor::hoveredObject_ == object || Cursor::heldObject_ == object || holds(Cursor::enteredNow_)
        || holds(Cursor::enteredBefore_);
}

class CursorDestructionTest : public test::SceneManagerTest {};

TEST_F(CursorDestructionTest, DestroyedObjectIsForgottenByTheCursorHoweverItEnds)
{
    const Family families[] = {
        family<StaticObject>("StaticObject"),       family<AnimationObject>("AnimationObject"),
        family<DynamicObject>("DynamicObject"),     family<EffectObject>("EffectObject"),
        family<CompositeObject>("CompositeObject"), family<CollectObject>("CollectObject"),
        family<CollectGroup>("CollectGroup"),       family<PutObject>("PutObject"),
        family<Container>("Container"),             family<ContainerObject>("ContainerObject"),
        family<DoorObject>("DoorObject"),           family<WalkObject>("WalkObject"),
        family<Button>("Button"),                   family<CheckBox>("CheckBox"),
        family<EditBox>("EditBox"),                 family<Indicator>("Indicator"),
        family<Scrollbar>("Scrollbar"),             family<PopupMessage>("PopupMessage"),
        family<StaticText>("StaticText"),
    };
    const Place places[] = {
        {"under the pointer",
         [](Serializable* object) {
             // Hovering involves three members, so all are filled at once; an ending that resets
             // just hoveredObject_ still fails through either list.
             Cursor::hoveredObject_ = object;
             Cursor::enteredNow_ = {object};
             Cursor::enteredBefore_ = {object};
         }},
        {"held", [](Serializable* object) { Cursor::heldObject_ = object; }},
    };
    const Ending endings[] = {
        {"deleted directly", [](Serializable* object) { delete object; }},
        {"with its composite parent",
         [](Serializable* object) {
             // The object is not deleted here: the parent's own destruction has to take the child
             // with it, and the cursor has to notice that indirect end too.
             auto* parent = new CompositeObject();
             parent->addObject(object, true);
             delete parent;
         }},
        {"by the object manager",
         [](Serializable* object) {
             // The room stays in scenes_ after the object is gone, so the loop calls clearLevel()
             // before the next case adds another one.
             auto* room = new test::ProbeScene("room", Scene::OT_SCENE);
             SceneManager::scenes_.push_back(room);
             room->addObject(object, true);
             ObjectManager::destroyObject(object);
         }},
        {"with the level's screens",
         [](Serializable* object) {
             auto* room = new test::ProbeScene("room", Scene::OT_SCENE);
             SceneManager::scenes_.push_back(room);
             room->addObject(object, true);
             SceneManager::clear();
         }},
        {"with the inventory panel",
         [](Serializable* object) {
             // No room is involved here: the object hangs on the UI, and the same
             // SceneManager::clear() has to end it there.
             SceneManager::getUI().addFixed(object, false);
             SceneManager::clear();
         }},
    };
    for (const Family& f : families) {
        for (const Place& place : places) {
            for (const Ending& ending : endings) {
                SCOPED_TRACE(std::string(f.name) + ", " + place.name + ", " + ending.name);
                // The cursor's state is static, so each case starts by dropping what the previous
                // one left.
                Cursor::clear();
                Serializable* object = f.make();
                place.put(object);
                ending.destroy(object);
                // Checked before the frame runs, since updateHover() could rebuild the hover state
                // and so hide a pointer that the destruction had left behind.
                EXPECT_FALSE(cursorRefersTo(object));
                // A frame of the cursor: hover notifications, its update and its draw.
                Cursor::updateHover();
                Cursor::update(20);
                Cursor::draw();
                // The frame must not bring the address back either, for instance by moving it from
                // one list to the other.
                EXPECT_FALSE(cursorRefersTo(object));
                clearLevel();
            }
        }
    }
}

} // namespace
} // namespace vantor
