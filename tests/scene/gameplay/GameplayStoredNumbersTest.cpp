// The stored numbers of the gameplay classes, each at the extremes of its type: the read
// refuses the file naming the number, or the game plays it bounded.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/gameplay/Collect.h"
#include "scene/gameplay/CollectGroup.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/Container.h"
#include "scene/gameplay/ContainerObject.h"
#include "scene/gameplay/DoorObject.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gameplay/OpenState.h"
#include "scene/gameplay/PutObject.h"
#include "scene/gameplay/WalkObject.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/DynamicObject.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "support/StoredNumbers.h"
#include "support/TestFont.h"

namespace vantor {
namespace {

using test::BoundValue;
using test::Expect;
using test::StoredClass;
using test::StoredNumberTest;

// Either side of the million pixels (or radians) a place or an angle may lie off.
const std::vector<BoundValue> ABOVE = {{"the bound", 1.0e6, Expect::Played},
                                       {"past the bound", 1000001.0, Expect::Refused}};
// Each checked place or angle takes one of the two lists, so a field is tried on one side only:
// the lid's openPos_.x_ goes up to 1000000, its openPos_.y_ down to -1000000. The second value of
// each list is a single unit further out, which pins the limit itself and not merely some large
// number.
const std::vector<BoundValue> BELOW = {{"the lower bound", -1.0e6, Expect::Played},
                                       {"past the lower bound", -1000001.0, Expect::Refused}};

// Type numbers for the door and for the ring's slot, written out here; the other builders take
// theirs from scene_types or from the class itself.
constexpr std::int32_t OT_DOOR = 16;
constexpr std::int32_t OT_COLLECTSLOT = 8;

// The object, named and typed, with the test picture at (300, 200), 8 x 8, shown and
// answering the mouse.
template <class T>
T* shown(T* object, const std::string& name, std::int32_t type)
{
    // The name has to be set before the object reaches registered(), which files it under
    // getName().
    object->setName(name);
    object->setType(type);
    object->loadTexture(StoredNumberTest::PICTURE);
    object->setPlacement(Vector5d(300.0, 200.0, 8.0, 8.0, 0.0));
    object->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    return object;
}

// The object comes back neither registered nor added to a scene. The door's frames and the altar's
// bell stay out of the object table, while the cup on the list is passed through registered() by
// its builder.
DynamicObject* picture(const std::string& name)
{
    return shown(new DynamicObject(), name, DynamicObject::OT_STATIC);
}

// Files the object in the shared table under its current name, so setName must have run first, and
// a second object of the same name would take over the entry. The pointer comes back with its own
// type, which lets a builder keep using it as well as return it.
template <class T>
T* registered(T* object)
{
    ObjectManager::objects_[object->getName()] = object;
    return object;
}

// A door half-way open: three frames cross-fading at 10 frames a second, the second shown.
Serializable* openingDoor(Scene& room)
{
    auto* door = shown(new DoorObject(), "door", OT_DOOR);
    for (const char* frame : {"door.0", "door.1", "door.2"})
        door->doorframes_.push_back(picture(frame));
    door->fps_ = 10.0f;
    door->setBlendType(2);
    door->status_ = OpenState::OPENING;
    // Status and frame go together: index 1 is "door.1", the middle of the three frames, so the
    // door has one frame behind it and one still ahead.
    door->curFrame_ = 1;
    door->frameDelay_ = 90;
    room.addObject(door, false);
    return registered(door);
}

// A chest's lid, closed, that a click sets turning open over its markers.
Serializable* closedLid(Scene& room)
{
    auto* chest = new Container();
    chest->setName("chest");
    chest->setType(scene_types::OT_CONTAINER);
    chest->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    auto* lid = shown(new ContainerObject(), "lid", Container::OT_CONTAINEROBJECT);
    // The start equals closedPos_ below, so the lid stands where its CLOSED status says. Opening
    // takes it 20 pixels up, from y 200 to 180, and turns it by 0.5 radians.
    lid->setStart(300.0, 200.0, 0.0);
    lid->closedPos_ = Vector3d(300.0, 200.0, 0.0);
    lid->openPos_ = Vector3d(300.0, 180.0, 0.5);
    // Both marker lists need three entries, because the table below names index 0 and index 2 of
    // each. The closed ones lie level at 4 pixels either side of x 300, the edges of the 8 pixel
    // picture; the open ones climb from y 180 to 176.
    lid->closedPosColors_ = {Vector2d(296.0, 200.0), Vector2d(300.0, 200.0), Vector2d(304.0, 200.0)};
    lid->openPosColors_ = {Vector2d(296.0, 180.0), Vector2d(300.0, 178.0), Vector2d(304.0, 176.0)};
    lid->delay_ = 150;
    lid->status_ = OpenState::CLOSED;
    // The lid goes into the chest and the chest into the room, so the room reaches the lid only
    // through its container. Both are registered, but the lid is returned, as the table's fields
    // are the lid's.
    chest->addObject(lid, false);
    room.addObject(chest, false);
    ObjectManager::objects_[chest->getName()] = chest;
    return registered(lid);
}

// A key lying in the room that a click takes onto the pointer.
Serializable* keyInTheRoom(Scene& room)
{
    auto* key = shown(new CollectObject("key"), "key", scene_types::OT_COLLECTOBJECT);
    key->setDragType(Clickable::DRAG_KEEP);
    // The rectangle covers the picture exactly when that is centred on its placement: 300 - 4 =
    // 296 and 200 - 4 = 196, 8 wide and 8 high.
    key->dragRectOrig_ = SDL_Rect{296, 196, 8, 8};
    room.addObject(key, false);
    return registered(key);
}

// One piece of a two-piece amulet lying in the room.
Serializable* amuletPiece(Scene& room)
{
    auto* piece = shown(new CollectGroup("amulet#left"), "amulet#left", scene_types::OT_COLLECTGROUP);
    // Two pieces are called for while only this one is built, so the group is incomplete when the
    // case starts.
    piece->groupCount_ = 2;
    piece->tempInventoryBounds_ = SDL_Rect{296, 196, 8, 8};
    room.addObject(piece, false);
    return registered(piece);
}

// An altar that takes a bell, its hint ghost shown.
Serializable* altarForABell(Scene& room)
{
    auto* altar = shown(new PutObject(), "altar", scene_types::OT_PUTOBJECT);
    altar->addObject(picture("bell"), false);
    // One flag for the one object added above; another object on the altar would need another flag
    // here.
    altar->serializeCollection_ = {false};
    altar->showHint_ = 1;
    altar->succesKeyCombineCount_ = 1;
    room.addObject(altar, false);
    return registered(altar);
}

// A way into a close-up that flies in from the way's zoom point, its sparks on.
Serializable* wayIntoACloseUp(Scene& room)
{
    configuration_["zoom_effect_enable"] = "true";
    // The close-up is tied to the way by name alone: target_ below must repeat "closeup", and the
    // scene is listed with the scene manager, not placed in the room.
    auto* closeUp = new Scene("closeup");
    closeUp->setType(scene_types::OT_ZOOM);
    closeUp->emergingType_ = Scene::EMERGING_FLY;
    SceneManager::scenes_.push_back(closeUp);
    // The way is set up by hand instead of through shown(), since it gets no picture and a larger
    // area, 40 x 40.
    auto* way = new WalkObject();
    way->setName("way");
    way->setType(scene_types::OT_WALKOBJECT);
    way->setPlacement(Vector5d(300.0, 200.0, 40.0, 40.0, 0.0));
    way->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    way->target_ = "closeup";
    way->walkType_ = WalkObject::ZOOM;
    way->particles_ = true;
    way->zoomPoint_ = Vector2d(300.0, 200.0);
    // Ways are kept in the room's own list of walk objects, unlike the other things built here,
    // which go in through addObject.
    room.walkObjects_.push_back(way);
    return registered(way);
}

// A close-up ring standing open round (300, 200) with one slot.
Serializable* openRing(Scene& /*room*/)
{
    // The delay is stored as text, and countDown_ below starts at 500, half of these 1000.
    configuration_["collect_delay"] = "1000";
    auto* ring = new Collect();
    ring->setName("ring");
    ring->setType(scene_types::OT_COLLECT);
    ring->setPlacement(Vector5d(300.0, 200.0, 0.0, 0.0, 0.0));
    ring->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    ring->setCenter(Vector2d(300.0, 200.0));
    ring->addObject(shown(new DynamicObject(), "cup", OT_COLLECTSLOT), false);
    // One flag to match the single cup added as a slot.
    ring->collection_ = {false};
    ring->status_ = OpenState::OPEN;
    ring->countDown_ = 500;
    // The ring is listed as a scene in its own right, so the room goes unused; the parameter stays
    // because the table needs the same signature from each builder.
    SceneManager::scenes_.push_back(ring);
    return registered(ring);
}

// The list of things to find, in the room, naming the cup on its one line in a font it draws.
Serializable* listNamingACup(Scene& room)
{
    // The glyphs made here are the letters a to z and the space, which is enough for "a cup".
    // Other wording on the line, such as capitals or digits, would need glyphs added.
    std::vector<test::TestGlyph> glyphs;
    for (char letter = 'a'; letter <= 'z'; ++letter)
        glyphs.push_back({static_cast<std::uint32_t>(letter), 0, 0, 6, 10, 0, 0, 7});
    glyphs.push_back({' ', 0, 0, 1, 10, 0, 0, 4});
    test::TestFonts::addDrawable("listed", 10, 4.0, glyphs);
    // This must repeat the name under which the font was added just above.
    configuration_["hidden_ftype"] = "listed";
    configuration_["hidden_font"] = "12";
    DynamicObject* cup = registered(picture("cup"));
    room.addObject(cup, false);
    auto* list = new Hidden();
    list->setName("list");
    list->setFlags(FLAG_VISIBLE | FLAG_ENABLED);
    HiddenItem item;
    item.name_ = "cup";
    item.wname_ = "a cup";
    item.initted_ = item.active_ = true;
    // The item points at the very cup that was put in the room, not at a second object of that
    // name.
    item.objects_ = {HiddenObject{cup, true, false}};
    // The key, the set's own name and currSet_ below are all "room"; they have to agree for the
    // current set to be the one filled here.
    list->repo_["room"] = HiddenSet{"room", {item}, true, true};
    // At least one line must exist, because the table names the fields of lines_[0].
    list->lines_ = {VT_Rect(10.0, 20.0, 200.0, 18.0)};
    list->currSet_ = "room";
    room.addObject(list, false);
    return registered(list);
}

// Each row joins a class name, the builder that sets up a live object of it, and the numbers to be
// tried on that object. A number may carry its own limits with the outcome expected at each:
// frameDelay_ is played at 0 and refused at -1. An indexed field must exist in what the builder
// makes, so shortening a builder's list means changing its row too.
const std::vector<StoredClass>& classes()
{
    // Built once, on the first call. That call comes from the instantiation at the end, below
    // ABOVE and BELOW, so both lists are already filled when the rows use them.
    static const std::vector<StoredClass> table = {
        {"DoorObject",
         openingDoor,
         {
             VANTOR_NUMBER(DoorObject, frameDelay_, {"the bound", 0, Expect::Played},
                           {"past the bound", -1, Expect::Refused}),
             VANTOR_NUMBER(DoorObject, curFrame_),
         },
         {}},
        {"ContainerObject",
         closedLid,
         {
             VANTOR_NUMBER(ContainerObject, openPos_.x_, ABOVE),
             VANTOR_NUMBER(ContainerObject, openPos_.y_, BELOW),
             VANTOR_NUMBER(ContainerObject, openPos_.rho_, BELOW),
             VANTOR_NUMBER(ContainerObject, closedPos_.x_, BELOW),
             VANTOR_NUMBER(ContainerObject, closedPos_.y_, ABOVE),
             VANTOR_NUMBER(ContainerObject, closedPos_.rho_, ABOVE),
             VANTOR_NUMBER(ContainerObject, openPosColors_[0].x_, ABOVE),
             VANTOR_NUMBER(ContainerObject, openPosColors_[2].y_, BELOW),
             VANTOR_NUMBER(ContainerObject, closedPosColors_[0].y_, ABOVE),
             VANTOR_NUMBER(ContainerObject, closedPosColors_[2].x_, BELOW),
             VANTOR_NUMBER(ContainerObject, delay_),
         },
         {}},
        {"CollectObject",
         keyInTheRoom,
         {
             VANTOR_NUMBER(CollectObject, cursorX_, ABOVE),
             VANTOR_NUMBER(CollectObject, cursorY_, BELOW),
             VANTOR_NUMBER(CollectObject, dragRectOrig_.x),
             VANTOR_NUMBER(CollectObject, dragRectOrig_.y),
             VANTOR_NUMBER(CollectObject, dragRectOrig_.w),
             VANTOR_NUMBER(CollectObject, dragRectOrig_.h),
         },
         {}},
        {"CollectGroup",
         amuletPiece,
         {
             VANTOR_NUMBER(CollectGroup, groupCount_),
             VANTOR_NUMBER(CollectGroup, tempInventoryBounds_.x),
             VANTOR_NUMBER(CollectGroup, tempInventoryBounds_.w),
         },
         {}},
        {"PutObject",
         altarForABell,
         {
             VANTOR_NUMBER(PutObject, succesKeyCombineCount_),
             VANTOR_NUMBER(PutObject, showHint_),
         },
         {}},
        {"WalkObject",
         wayIntoACloseUp,
         {
             VANTOR_NUMBER(WalkObject, walkType_),
             VANTOR_NUMBER(WalkObject, particleCoef_),
             VANTOR_NUMBER(WalkObject, zoomPoint_.x_, BELOW),
             VANTOR_NUMBER(WalkObject, zoomPoint_.y_, ABOVE),
         },
         {}},
        {"Hidden",
         listNamingACup,
         {
             VANTOR_NUMBER(Hidden, lines_[0].x, ABOVE),
             VANTOR_NUMBER(Hidden, lines_[0].y, BELOW),
             VANTOR_NUMBER(Hidden, lines_[0].w, ABOVE),
             VANTOR_NUMBER(Hidden, lines_[0].h, BELOW),
         },
         {}},
        {"Collect",
         openRing,
         {
             VANTOR_NUMBER(Collect, countDown_),
             VANTOR_NUMBER(Collect, customCenter_.x_),
             VANTOR_NUMBER(Collect, customDirection_.y_),
             VANTOR_NUMBER(Collect, density_),
             VANTOR_NUMBER(Collect, friction_),
             VANTOR_NUMBER(Collect, maxForceInvoke_),
             VANTOR_NUMBER(Collect, maxTorqueInvoke_),
             VANTOR_NUMBER(Collect, correctionFactorInvoke_),
             VANTOR_NUMBER(Collect, maxForceRevoke_),
             VANTOR_NUMBER(Collect, maxTorqueRevoke_),
             VANTOR_NUMBER(Collect, correctionFactorRevoke_),
         },
         {}},
    };
    return table;
}

// Adds nothing to the base, but gives the suite a name of its own: GoogleTest joins the test and
// its instantiation through the fixture's name.
class GameplayStoredNumbers : public StoredNumberTest {};

TEST_P(GameplayStoredNumbers, AreRefusedOrPlayedWithinTheirBounds)
{
    playRow(GetParam());
}

// The table is flattened into rows, each becoming a separate test case. GoogleTest needs the
// generated case names to be unique within the suite, so the same field should not be listed twice
// for a class.
INSTANTIATE_TEST_SUITE_P(Each, GameplayStoredNumbers, ::testing::ValuesIn(test::rowsOf(classes())),
                         test::NamedCases());

} // namespace
} // namespace vantor
