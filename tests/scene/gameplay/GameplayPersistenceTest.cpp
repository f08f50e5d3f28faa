/*
 * Writes gameplay objects to an archive, reads them back and compares the two graphs, then checks
 * refused files, ownership and default values. For the round trips, a builder function makes an
 * object with its fields filled and a comparison function checks the copy against it; a table
 * pairs them up and runs them through one parameterised test, for filled and for default objects.
 * Several graphs contain cycles, so the comparisons check the identity of pointers as well as
 * values, and a graph has to be freed through its owner. The later tables feed in files whose flag
 * count differs from the child count and count which attached objects are deleted along with their
 * holder.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "scene/core/TypeRegistration.h"
#include "scene/gameplay/Collect.h"
#include "scene/gameplay/CollectGroup.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/CollectSlot.h"
#include "scene/gameplay/CollectionMismatch.h"
#include "scene/gameplay/Container.h"
#include "scene/gameplay/ContainerObject.h"
#include "scene/gameplay/DoorObject.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gameplay/PutObject.h"
#include "scene/gameplay/WalkObject.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/StaticObject.h"
#include "support/DynamicType.h"
#include "support/PersistenceExpectations.h"
#include "support/OwnershipCase.h"
#include "support/PolymorphicRoundTrip.h"

namespace vantor {
namespace {

// ------------------------------------------------------------------ comparison helpers

using test::expectSameObject;
using test::expectSameObjects;
using test::expectSameRect;
using test::expectSameRoot;
using test::expectSameVector;
using test::named;

// Adds the three-component case to the imported overloads.
void expectSameVector(const Vector3d& written, const Vector3d& read)
{
    // The casts select the overload for Vector2d. Without them the call would match this function
    // again and recurse without end.
    expectSameVector(static_cast<const Vector2d&>(written), static_cast<const Vector2d&>(read));
    EXPECT_EQ(read.rho_, written.rho_);
}

// ------------------------------------------------------------------ the classes

void expectSameCollectObjectFields(const CollectObject& w, const CollectObject& r)
{
    // Takes the concrete class instead of the base, so that the group, which is a CollectObject
    // too, can reuse it. The checks are of the EXPECT kind, so one run reports every differing
    // field.
    expectSameRoot(w, r);
    EXPECT_EQ(r.itemDone_, w.itemDone_);
    EXPECT_EQ(r.itemDragged_, w.itemDragged_);
    expectSameRect(w.dragRectOrig_, r.dragRectOrig_);
    EXPECT_EQ(r.inventorized_, w.inventorized_);
    // Written and read object live in separate graphs, so their pointers differ by nature; what is
    // compared is the object behind them. The text names the field in a failure.
    expectSameObject(w.inventory_, r.inventory_, "inventory_");
    expectSameObject(w.dragImage_, r.dragImage_, "dragImage_");
    EXPECT_EQ(r.cursorX_, w.cursorX_);
    EXPECT_EQ(r.cursorY_, w.cursorY_);
    EXPECT_EQ(r.autoHint_, w.autoHint_);
}

// Fills the part that CollectObject and CollectGroup have in common. The attached pictures take
// their names from the given one, so a failure shows whose picture it is.
void fillCollectObject(CollectObject& item, const std::string& name)
{
    item.name_ = name;
    item.type_ = 6;
    item.itemDone_ = true;
    item.itemDragged_ = true;
    // The negative x shows that the sign survives the trip.
    item.dragRectOrig_ = SDL_Rect{-3, 4, 50, 60};
    item.inventorized_ = true;
    // The two pictures have different classes, so reading has to restore the right class behind
    // each pointer.
    item.inventory_ = named(new StaticObject, name + ".inv");
    item.dragImage_ = named(new DynamicObject, name + ".drag");
    item.cursorX_ = 1.5f;
    item.cursorY_ = -2.25f;
    item.autoHint_ = false;
}

Serializable* fullCollectObject()
{
    auto* item = new CollectObject;
    fillCollectObject(*item, "key");
    return item;
}

// Gives the comparison the signature the table needs. A dynamic_cast to a reference throws
// std::bad_cast when the object has another class, which fails the test instead of comparing the
// wrong thing.
void expectSameCollectObject(const Serializable& w, const Serializable& r)
{
    expectSameCollectObjectFields(dynamic_cast<const CollectObject&>(w), dynamic_cast<const CollectObject&>(r));
}

Serializable* fullCollectGroup()
{
    auto* group = new CollectGroup;
    fillCollectObject(*group, "amulet#1");
    // Overwrites the type 6 that fillCollectObject() has just set, so this has to come after it.
    group->type_ = 7;
    group->combineInSitu_ = true;
    auto* piece = named(new CollectGroup, "amulet#2");
    // Makes a cycle: the piece is a component of the group and points back to it. Deleting the
    // group still ends, because a group deletes its components but not its parent.
    piece->parent_ = group;
    // The piece has to stay last, since the comparison looks for it at the back of the list.
    group->components_ = {named(new CollectObject, "amulet#3"), piece};
    // The group's own parent is one of its components here, so that this pointer too leads to an
    // object already in the graph and needs no further owner.
    group->parent_ = piece;
    group->groupName_ = "amulet";
    group->groupCount_ = 3;
    group->groupInventory_ = named(new StaticObject, "amulet.whole");
    group->tempInventoryBounds_ = SDL_Rect{1, 2, 3, 4};
    return group;
}

void expectSameCollectGroup(const Serializable& ws, const Serializable& rs)
{
    const auto& w = dynamic_cast<const CollectGroup&>(ws);
    const auto& r = dynamic_cast<const CollectGroup&>(rs);
    expectSameCollectObjectFields(w, r);
    EXPECT_EQ(r.combineInSitu_, w.combineInSitu_);
    expectSameObjects(w.components_, r.components_, "components_");
    expectSameObject(w.parent_, r.parent_, "parent_");
    // A piece's parent is the very group that was read, not a copy of it.
    if (!r.components_.empty()) {
        // Compares addresses within the read graph: parent_ has to be the same object as the last
        // component. A default group has no components and skips this.
        EXPECT_EQ(r.parent_, r.components_.back());
        if (auto* piece = dynamic_cast<CollectGroup*>(r.components_.back())) {
            // The way back closes the cycle: the piece must point to the group under test itself.
            EXPECT_EQ(piece->parent_, &r);
        }
    }
    EXPECT_EQ(r.groupName_, w.groupName_);
    EXPECT_EQ(r.groupCount_, w.groupCount_);
    expectSameObject(w.groupInventory_, r.groupInventory_, "groupInventory_");
    expectSameRect(w.tempInventoryBounds_, r.tempInventoryBounds_);
}

// A close-up with a slot that points back at it, a plain child and an empty entry; the
// second child is collected.
Collect* fullCollect()
{
    auto* collect = named(new Collect, "ring");
    collect->type_ = 5;
    auto* slot = named(new CollectSlot, "key");
    // The slot's pointer does not own the close-up; the ownership runs the other way, through
    // objects_.
    slot->collect_ = collect;
    collect->objects_ = {slot, named(new StaticObject, "frame"), nullptr};
    // One flag for each entry of objects_, the empty one included. Three entries need three flags,
    // or the file would be refused when read.
    collect->collection_ = {false, true, false};
    collect->countDown_ = 7;
    collect->customCenter_ = Vector2d(10.5, -20.0);
    collect->customDirection_ = Vector2d(3.0, 4.0);
    collect->useCustomCenter_ = true;
    collect->useCustomDirection_ = true;
    // The values for invoke and revoke differ from one another, so two fields exchanged in writing
    // or reading would show up.
    collect->density_ = 1.25f;
    collect->friction_ = 0.5f;
    collect->maxForceInvoke_ = 11.0f;
    collect->maxTorqueInvoke_ = 12.0f;
    collect->correctionFactorInvoke_ = 0.125f;
    collect->maxForceRevoke_ = 21.0f;
    collect->maxTorqueRevoke_ = 22.0f;
    collect->correctionFactorRevoke_ = 0.25f;
    collect->activezone_ = named(new StaticObject, "zone");
    return collect;
}

void expectSameCollect(const Serializable& ws, const Serializable& rs)
{
    const auto& w = dynamic_cast<const Collect&>(ws);
    const auto& r = dynamic_cast<const Collect&>(rs);
    expectSameRoot(w, r);
    expectSameObjects(w.objects_, r.objects_, "objects_");
    // The flags are compared as a whole, in number and order, since a flag belongs to the child at
    // the same position.
    EXPECT_EQ(r.collection_, w.collection_);
    EXPECT_EQ(r.countDown_, w.countDown_);
    expectSameVector(w.customCenter_, r.customCenter_);
    expectSameVector(w.customDirection_, r.customDirection_);
    EXPECT_EQ(r.useCustomCenter_, w.useCustomCenter_);
    EXPECT_EQ(r.useCustomDirection_, w.useCustomDirection_);
    EXPECT_EQ(r.density_, w.density_);
    EXPECT_EQ(r.friction_, w.friction_);
    EXPECT_EQ(r.maxForceInvoke_, w.maxForceInvoke_);
    EXPECT_EQ(r.maxTorqueInvoke_, w.maxTorqueInvoke_);
    EXPECT_EQ(r.correctionFactorInvoke_, w.correctionFactorInvoke_);
    EXPECT_EQ(r.maxForceRevoke_, w.maxForceRevoke_);
    EXPECT_EQ(r.maxTorqueRevoke_, w.maxTorqueRevoke_);
    EXPECT_EQ(r.correctionFactorRevoke_, w.correctionFactorRevoke_);
    expectSameObject(w.activezone_, r.activezone_, "activezone_");
    if (!r.objects_.empty()) {
        // In the filled close-up the slot is the first child. Its collect_ must lead to the object
        // just read, which proves that the cycle was restored and not unrolled into copies.
        if (auto* slot = dynamic_cast<CollectSlot*>(r.objects_.front())) {
            EXPECT_EQ(slot->collect_, &r);
        }
    }
}

// The slot is written first; its close-up, which owns it, comes along.
Serializable* fullCollectSlot()
{
    // The caller gets the slot alone; the close-up can still be reached through the slot's
    // collect_, which is how releaseCollectSlot() finds it.
    return fullCollect()->objects_.front();
}

void expectSameCollectSlot(const Serializable& ws, const Serializable& rs)
{
    const auto& w = dynamic_cast<const CollectSlot&>(ws);
    const auto& r = dynamic_cast<const CollectSlot&>(rs);
    expectSameRoot(w, r);
    expectSameObject(w.collect_, r.collect_, "collect_");
    if (r.collect_ != nullptr) {
        // Reading started at the slot, so the close-up arrives as a pointer behind it. It gets the
        // full comparison here, with its other child and its numbers.
        expectSameCollect(*w.collect_, *r.collect_);
        // The same link seen from the close-up: its first child must be this slot and not a second
        // one.
        EXPECT_EQ(r.collect_->objects_.front(), &r);
    }
}

// Frees the graph from whichever end owns it. Deleting just the slot would leave its close-up
// behind, and deleting both would free the slot twice. A default slot has no close-up and is
// deleted itself.
void releaseCollectSlot(Serializable* object)
{
    auto* slot = dynamic_cast<CollectSlot*>(object);
    if (slot->collect_ != nullptr)
        delete slot->collect_; // owns the slot
    else
        delete slot;
}

Serializable* fullPutObject()
{
    auto* put = named(new PutObject, "lock");
    put->type_ = 20;
    put->objects_ = {named(new DynamicObject, "key"), named(new DynamicObject, "gear")};
    // Two flags for the two entries of objects_. The override list has three entries and is not
    // bound to this count.
    put->serializeCollection_ = {true, false};
    put->succesKeyCombineCount_ = 4;
    put->zone_ = named(new DynamicObject, "lock.zone");
    // The overrides are objects of their own, although they carry the names of the parts, and the
    // empty entry in the middle must keep its place.
    put->objectsOverride_ = {named(new StaticObject, "key"), nullptr, named(new DynamicObject, "gear")};
    put->showHint_ = 2;
    put->showParts_ = true;
    put->keepKeys_ = true;
    put->hoverOn_ = true;
    put->fullScreenActiveZone_ = true;
    return put;
}

void expectSamePutObject(const Serializable& ws, const Serializable& rs)
{
    const auto& w = dynamic_cast<const PutObject&>(ws);
    const auto& r = dynamic_cast<const PutObject&>(rs);
    expectSameRoot(w, r);
    expectSameObjects(w.objects_, r.objects_, "objects_");
    EXPECT_EQ(r.serializeCollection_, w.serializeCollection_);
    EXPECT_EQ(r.succesKeyCombineCount_, w.succesKeyCombineCount_);
    expectSameObject(w.zone_, r.zone_, "zone_");
    expectSameObjects(w.objectsOverride_, r.objectsOverride_, "objectsOverride_");
    EXPECT_EQ(r.showHint_, w.showHint_);
    EXPECT_EQ(r.showParts_, w.showParts_);
    EXPECT_EQ(r.keepKeys_, w.keepKeys_);
    EXPECT_EQ(r.hoverOn_, w.hoverOn_);
    EXPECT_EQ(r.fullScreenActiveZone_, w.fullScreenActiveZone_);
    // The zone is the target's hit area: once read it draws only while highlighted.
    if (r.zone_ != nullptr) {
        // plainDraw_ is the one value here that is meant to differ: reading the target changes it
        // in the zone, while the written zone keeps it set.
        EXPECT_TRUE(w.zone_->plainDraw_);
        EXPECT_FALSE(r.zone_->plainDraw_);
    }
}

Serializable* fullContainerObject()
{
    auto* part = named(new ContainerObject, "drawer");
    part->type_ = 10;
    part->objects_ = {named(new CollectObject, "coin")};
    part->openPos_ = Vector3d(100.0, 50.0, 0.5);
    // The two colour lists have different lengths, three and one, so mixing them up fails at the
    // size check already.
    part->openPosColors_ = {Vector2d(1.0, 2.0), Vector2d(3.0, 4.0), Vector2d(5.0, 6.0)};
    // The negative third component differs from that of openPos_, so it has to be compared too;
    // the Vector3d overload above does that.
    part->closedPos_ = Vector3d(90.0, 50.0, -0.25);
    part->closedPosColors_ = {Vector2d(7.0, 8.0)};
    part->firstSwitch_ = true;
    part->repeat_ = true;
    part->delay_ = 300;
    part->cursorAnimation_ = "hand";
    return part;
}

void expectSameContainerObject(const Serializable& ws, const Serializable& rs)
{
    const auto& w = dynamic_cast<const ContainerObject&>(ws);
    const auto& r = dynamic_cast<const ContainerObject&>(rs);
    expectSameRoot(w, r);
    expectSameObjects(w.objects_, r.objects_, "objects_");
    expectSameVector(w.openPos_, r.openPos_);
    // An ASSERT, because the loop below indexes both lists by the written size and must not run
    // past the end of a shorter one.
    ASSERT_EQ(r.openPosColors_.size(), w.openPosColors_.size());
    for (std::size_t i = 0; i < w.openPosColors_.size(); ++i)
        expectSameVector(w.openPosColors_[i], r.openPosColors_[i]);
    expectSameVector(w.closedPos_, r.closedPos_);
    ASSERT_EQ(r.closedPosColors_.size(), w.closedPosColors_.size());
    for (std::size_t i = 0; i < w.closedPosColors_.size(); ++i)
        expectSameVector(w.closedPosColors_[i], r.closedPosColors_[i]);
    EXPECT_EQ(r.firstSwitch_, w.firstSwitch_);
    EXPECT_EQ(r.repeat_, w.repeat_);
    EXPECT_EQ(r.delay_, w.delay_);
    EXPECT_EQ(r.cursorAnimation_, w.cursorAnimation_);
}

Serializable* fullContainer()
{
    auto* chest = named(new Container, "chest");
    chest->type_ = 9;
    chest->locked_ = true;
    // The chest takes over the filled part with its coin, which makes the graph three levels deep.
    chest->objects_ = {fullContainerObject()};
    return chest;
}

void expectSameContainer(const Serializable& ws, const Serializable& rs)
{
    const auto& w = dynamic_cast<const Container&>(ws);
    const auto& r = dynamic_cast<const Container&>(rs);
    expectSameRoot(w, r);
    EXPECT_EQ(r.locked_, w.locked_);
    ASSERT_EQ(r.objects_.size(), w.objects_.size());
    for (std::size_t i = 0; i < w.objects_.size(); ++i)
        expectSameContainerObject(*w.objects_[i], *r.objects_[i]);
    // The number is worked out from the children, so this checks that those read back are still
    // recognised as container parts.
    EXPECT_EQ(r.countContainers(), w.countContainers());
}

Serializable* fullDoorObject()
{
    auto* door = named(new DoorObject, "gate");
    door->type_ = 16;
    door->doorframes_ = {named(new DynamicObject, "gate.0"), named(new DynamicObject, "gate.1"),
                         named(new DynamicObject, "gate.2")};
    door->keyholes_ = {named(new DynamicObject, "gate.key")};
    // A door caught in the middle of its work: 40 ms into a frame and at index 2, the last of its
    // three frames.
    door->frameDelay_ = 40;
    door->curFrame_ = 2;
    door->locked_ = true;
    door->firstSwitch_ = true;
    door->repeat_ = true;
    door->keepKeys_ = true;
    door->keysOnly_ = true;
    return door;
}

void expectSameDoorObject(const Serializable& ws, const Serializable& rs)
{
    const auto& w = dynamic_cast<const DoorObject&>(ws);
    const auto& r = dynamic_cast<const DoorObject&>(rs);
    expectSameRoot(w, r);
    // Frames and keyholes are separate lists with different lengths, three and one, and their
    // order is part of the comparison.
    expectSameObjects(w.doorframes_, r.doorframes_, "doorframes_");
    expectSameObjects(w.keyholes_, r.keyholes_, "keyholes_");
    EXPECT_EQ(r.frameDelay_, w.frameDelay_);
    EXPECT_EQ(r.curFrame_, w.curFrame_);
    EXPECT_EQ(r.locked_, w.locked_);
    EXPECT_EQ(r.firstSwitch_, w.firstSwitch_);
    EXPECT_EQ(r.repeat_, w.repeat_);
    EXPECT_EQ(r.keepKeys_, w.keepKeys_);
    EXPECT_EQ(r.keysOnly_, w.keysOnly_);
}

Serializable* fullWalkObject()
{
    auto* walk = named(new WalkObject, "to_hall");
    walk->type_ = 25;
    // The destination is held as text and not as a pointer, so no other object comes along when
    // this one is written.
    walk->target_ = "hall";
    walk->walkType_ = WalkObject::ZOOM;
    walk->useDimm_ = true;
    walk->useAutosave_ = true;
    walk->particles_ = true;
    walk->particleCoef_ = 2.5f;
    walk->zoomPoint_ = Vector2d(320.0, 240.0);
    walk->noWalk_ = true;
    return walk;
}

void expectSameWalkObject(const Serializable& ws, const Serializable& rs)
{
    const auto& w = dynamic_cast<const WalkObject&>(ws);
    const auto& r = dynamic_cast<const WalkObject&>(rs);
    expectSameRoot(w, r);
    EXPECT_EQ(r.target_, w.target_);
    EXPECT_EQ(r.walkType_, w.walkType_);
    EXPECT_EQ(r.useDimm_, w.useDimm_);
    EXPECT_EQ(r.useAutosave_, w.useAutosave_);
    EXPECT_EQ(r.particles_, w.particles_);
    EXPECT_EQ(r.particleCoef_, w.particleCoef_);
    expectSameVector(w.zoomPoint_, r.zoomPoint_);
    EXPECT_EQ(r.noWalk_, w.noWalk_);
}

// Two sets; the items' objects are the list's own children (the scene objects of a real
// level live elsewhere, but any tracked object shows that the reference survives).
Serializable* fullHidden()
{
    auto* hidden = named(new Hidden, "hidden");
    hidden->type_ = 47;
    auto* cup = named(new StaticObject, "cup");
    auto* saucer = named(new StaticObject, "saucer");
    // The list owns cup and saucer; the items below refer to the same two objects without owning
    // them.
    hidden->objects_ = {cup, saucer};
    HiddenItem tea;
    tea.name_ = "tea";
    tea.wname_ = "Tea set";
    tea.initted_ = tea.active_ = tea.persistent_ = tea.first_ = true;
    tea.inventory_ = tea.hide_ = tea.colorAlternate_ = true;
    // The two entries differ in their last flag, so entries that changed places would be noticed.
    tea.objects_ = {HiddenObject{cup, true, true}, HiddenObject{saucer, true, false}};
    HiddenItem ghost;
    ghost.name_ = "ghost";
    // An entry without an object must come back without one.
    ghost.objects_ = {HiddenObject{nullptr, false, true}};
    hidden->repo_["kitchen"] = HiddenSet{"kitchen", {tea, ghost}, true, true};
    // A set with no items and both flags off, next to the filled one, covers the empty case inside
    // the map.
    hidden->repo_["attic"] = HiddenSet{"attic", {}, false, false};
    hidden->lines_ = {VT_Rect(10.0, 20.0, 200.0, 18.0), VT_Rect(10.0, 40.0, 200.0, 18.0)};
    hidden->currSet_ = "kitchen";
    return hidden;
}

void expectSameHidden(const Serializable& ws, const Serializable& rs)
{
    const auto& w = dynamic_cast<const Hidden&>(ws);
    const auto& r = dynamic_cast<const Hidden&>(rs);
    expectSameRoot(w, r);
    expectSameObjects(w.objects_, r.objects_, "objects_");
    EXPECT_EQ(r.currSet_, w.currSet_);
    ASSERT_EQ(r.lines_.size(), w.lines_.size());
    for (std::size_t i = 0; i < w.lines_.size(); ++i) {
        EXPECT_EQ(r.lines_[i].x, w.lines_[i].x);
        EXPECT_EQ(r.lines_[i].y, w.lines_[i].y);
        EXPECT_EQ(r.lines_[i].w, w.lines_[i].w);
        EXPECT_EQ(r.lines_[i].h, w.lines_[i].h);
    }
    // Equal sizes, together with finding every written key in the loop below, mean that the two
    // maps have the same keys.
    ASSERT_EQ(r.repo_.size(), w.repo_.size());
    for (const auto& [key, ws_] : w.repo_) {
        SCOPED_TRACE(key);
        const auto found = r.repo_.find(key);
        // Has to stop the test, since the next line would otherwise dereference the end iterator.
        ASSERT_NE(found, r.repo_.end());
        const HiddenSet& rs_ = found->second;
        EXPECT_EQ(rs_.name_, ws_.name_);
        EXPECT_EQ(rs_.initted_, ws_.initted_);
        EXPECT_EQ(rs_.compactNames_, ws_.compactNames_);
        ASSERT_EQ(rs_.items_.size(), ws_.items_.size());
        for (std::size_t i = 0; i < ws_.items_.size(); ++i) {
            const HiddenItem& wi = ws_.items_[i];
            const HiddenItem& ri = rs_.items_[i];
            EXPECT_EQ(ri.name_, wi.name_);
            EXPECT_EQ(ri.wname_, wi.wname_);
            EXPECT_EQ(ri.initted_, wi.initted_);
            EXPECT_EQ(ri.active_, wi.active_);
            EXPECT_EQ(ri.persistent_, wi.persistent_);
            EXPECT_EQ(ri.first_, wi.first_);
            EXPECT_EQ(ri.inventory_, wi.inventory_);
            EXPECT_EQ(ri.hide_, wi.hide_);
            EXPECT_EQ(ri.colorAlternate_, wi.colorAlternate_);
            ASSERT_EQ(ri.objects_.size(), wi.objects_.size());
            for (std::size_t j = 0; j < wi.objects_.size(); ++j) {
                EXPECT_EQ(ri.objects_[j].activated_, wi.objects_[j].activated_);
                EXPECT_EQ(ri.objects_[j].collected_, wi.objects_[j].collected_);
                // The entry refers to the very child that was read, not to a copy.
                const auto at = std::find(w.objects_.begin(), w.objects_.end(), wi.objects_[j].object_);
                // Pointers of the two graphs cannot be compared directly, so the position stands
                // in for them. The saucer is at index 1 in the written list, so the read entry
                // must point to index 1 of the read list. An object that is not in the list, here
                // the null one, must be null after reading.
                if (at == w.objects_.end()) {
                    EXPECT_EQ(ri.objects_[j].object_, nullptr);
                } else {
                    EXPECT_EQ(ri.objects_[j].object_, r.objects_[at - w.objects_.begin()]);
                }
            }
        }
    }
}

// ------------------------------------------------------------------ the round-trip table

struct RoundTripCase {
    const char* name;
    // Makes a new object whose release is up to the test.
    std::function<Serializable*()> make;
    std::function<void(const Serializable&, const Serializable&)> expectSame;
    // Fits objects that own their whole graph, so a case can leave it out. Where the object is
    // owned by something it points to, as with a slot, the case has to bring its own function.
    std::function<void(Serializable*)> release = [](Serializable* object) { delete object; };
};

// Pairs a default object with a filled one. The default covers empty lists and null pointers, the
// filled one the values and links. A new class needs both rows, plus a release function if it does
// not own its graph.
std::vector<RoundTripCase> roundTripCases()
{
    return {
        {"CollectObjectDefault", [] { return new CollectObject; }, expectSameCollectObject},
        {"CollectObjectFull", fullCollectObject, expectSameCollectObject},
        {"CollectGroupDefault", [] { return new CollectGroup; }, expectSameCollectGroup},
        {"CollectGroupFull", fullCollectGroup, expectSameCollectGroup},
        {"CollectSlotDefault", [] { return new CollectSlot; }, expectSameCollectSlot, releaseCollectSlot},
        {"CollectSlotFull", fullCollectSlot, expectSameCollectSlot, releaseCollectSlot},
        {"CollectDefault", [] { return new Collect; }, expectSameCollect},
        {"CollectFull", [] { return static_cast<Serializable*>(fullCollect()); }, expectSameCollect},
        {"PutObjectDefault", [] { return new PutObject; }, expectSamePutObject},
        {"PutObjectFull", fullPutObject, expectSamePutObject},
        {"ContainerDefault", [] { return new Container; }, expectSameContainer},
        {"ContainerFull", fullContainer, expectSameContainer},
        {"ContainerObjectDefault", [] { return new ContainerObject; }, expectSameContainerObject},
        {"ContainerObjectFull", fullContainerObject, expectSameContainerObject},
        {"DoorObjectDefault", [] { return new DoorObject; }, expectSameDoorObject},
        {"DoorObjectFull", fullDoorObject, expectSameDoorObject},
        {"WalkObjectDefault", [] { return new WalkObject; }, expectSameWalkObject},
        {"WalkObjectFull", fullWalkObject, expectSameWalkObject},
        {"HiddenDefault", [] { return new Hidden; }, expectSameHidden},
        {"HiddenFull", fullHidden, expectSameHidden},
    };
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages;
// without it the raw bytes of the struct would appear. It has to stay in the namespace of the
// struct.
void PrintTo(const RoundTripCase& c, std::ostream* out)
{
    *out << c.name;
}

class GameplayRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(GameplayRoundTrip, ComesBackThroughASerializablePointerAsTheSameClassWithEqualFields)
{
    const RoundTripCase& c = GetParam();
    Serializable* written = c.make();
    // Both directions use a pointer to the base, so the archive has to record the real class and
    // create it again on reading.
    Serializable* read = test::readThroughPointer(test::writeThroughPointer(written));
    // Stops here on null, because the following lines dereference the pointer.
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(test::dynamicType(read), test::dynamicType(written));
    c.expectSame(*written, *read);
    // Both graphs are freed through their owners; ASan reports anything left or freed twice.
    c.release(read);
    c.release(written);
}

// The case names become part of the test names, so they must be unique and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Classes, GameplayRoundTrip, ::testing::ValuesIn(roundTripCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ refused files

// The refused object is read by value here, as the archive's items are, so that the
// partly read object is freed by its own destructor: an object read through a pointer that
// fails is abandoned by the archive library, and the process ends on it anyway.
template <class T>
std::string writeByValue(const T& object)
{
    std::ostringstream buffer;
    {
        // The inner block ends the archive before the text is taken: it may complete its output
        // only on destruction, so reading the buffer earlier could miss the end.
        boost::archive::binary_oarchive out(buffer);
        // The types have to be registered before the object and in the same way on both sides,
        // because classes behind base pointers are looked up by this registration.
        registerTypes(out);
        out << object;
    }
    return buffer.str();
}

template <class T>
void readByValue(const std::string& data, T& object)
{
    // The object comes from the caller and is filled in place. If reading throws, it stays with
    // the caller, whose cleanup then frees the children read so far.
    std::istringstream buffer(data);
    vantor::SnapshotIArchive in(buffer);
    registerTypes(in);
    in >> object;
}

// The two functions hide the class being tested behind plain strings, which lets Collect and
// PutObject cases stand in one table.
struct MismatchCase {
    const char* name;
    std::function<std::string()> write;
    std::function<void(const std::string&)> read;
    // The two counts that the error text must name.
    std::size_t flags;
    std::size_t children;
};

void PrintTo(const MismatchCase& c, std::ostream* out)
{
    *out << c.name;
}

// Builds a case for class T. T has to be written out at the call, since it cannot be deduced from
// a lambda passed as std::function.
template <class T>
MismatchCase mismatch(const char* name, std::function<T*()> make, std::size_t flags, std::size_t children)
{
    return {name,
            [make] {
                // Owns the written graph, so it is freed as soon as its bytes exist; make was
                // captured by copy because the case outlives this call.
                const std::unique_ptr<T> written(make());
                return writeByValue(*written);
            },
            [](const std::string& data) {
                // Held by a unique_ptr so that the exception expected from the next line still
                // destroys the partly read object on its way out.
                auto read = std::make_unique<T>();
                readByValue(data, *read);
            },
            flags, children};
}

class GameplayFlagMismatch : public ::testing::TestWithParam<MismatchCase> {};

TEST_P(GameplayFlagMismatch, AFileWhoseFlagsDoNotMatchTheChildrenIsRefused)
{
    const MismatchCase& c = GetParam();
    // Stands outside the try block, so an exception thrown while writing fails the test and is not
    // taken for the expected refusal.
    const std::string data = c.write();
    try {
        c.read(data);
        // Reached when reading went through without an exception.
        FAIL() << "the mismatch was accepted";
    } catch (const CollectionMismatch& e) {
        const std::string text = e.what();
        // The parentheses belong to the search, so that a count of 1 is not found inside a longer
        // number such as 12. For the first case the text must contain "(1)" and "(3)".
        EXPECT_NE(text.find("(" + std::to_string(c.flags) + ")"), std::string::npos) << text;
        EXPECT_NE(text.find("(" + std::to_string(c.children) + ")"), std::string::npos) << text;
    }
}

// Covers both directions for the two classes: a wrong number of flags next to children, and flags
// where there are no children. The two numbers closing a case are flags, then children.
INSTANTIATE_TEST_SUITE_P(
    Classes, GameplayFlagMismatch,
    ::testing::Values(mismatch<Collect>("CollectFewerFlagsThanChildren",
                                        [] {
                                            // Starts from the valid close-up and cuts its three
                                            // flags down to one. The expected child count of 3
                                            // includes the empty entry.
                                            Collect* collect = fullCollect();
                                            collect->collection_ = {true};
                                            return collect;
                                        },
                                        1, 3),
                      mismatch<Collect>("CollectFlagsWithoutChildren",
                                        [] {
                                            auto* collect = new Collect;
                                            // The check must also work with an empty child list,
                                            // where a loop over the children would notice nothing.
                                            collect->collection_ = {true, false};
                                            return collect;
                                        },
                                        2, 0),
                      mismatch<PutObject>("PutObjectMoreFlagsThanParts",
                                          [] {
                                              // The builder returns the base pointer for the
                                              // round-trip table, so the concrete class has to be
                                              // recovered before its flags can be changed.
                                              auto* put = dynamic_cast<PutObject*>(fullPutObject());
                                              // Three flags against two parts. The override list
                                              // happens to have three entries as well, so the
                                              // expected 2 shows that the flags are measured
                                              // against objects_.
                                              put->serializeCollection_ = {true, true, false};
                                              return put;
                                          },
                                          3, 2),
                      mismatch<PutObject>("PutObjectFlagsWithoutParts",
                                          [] {
                                              auto* put = new PutObject;
                                              put->serializeCollection_ = {false};
                                              return put;
                                          },
                                          1, 0)),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ ownership

using test::Counted;
using test::OwnershipCase;

class GameplayOwnership : public ::testing::TestWithParam<OwnershipCase> {};

TEST_P(GameplayOwnership, DeletingThroughTheRootDeletesExactlyWhatTheObjectOwns)
{
    test::expectDeletesExactlyWhatItOwns(GetParam());
}

// The attached objects are Counted ones that share the counter d, and the number closing a case is
// how many of them must go when the object is deleted. The object itself is not counted. What it
// refers to without owning goes into others, which keeps it reachable for freeing afterwards.
INSTANTIATE_TEST_SUITE_P(
    Classes, GameplayOwnership,
    ::testing::Values(
        OwnershipCase{"CollectObjectPictures",
                      [](int& d, std::vector<Serializable*>&) {
                          auto* item = new CollectObject;
                          item->inventory_ = new Counted<StaticObject>(d);
                          item->dragImage_ = new Counted<StaticObject>(d);
                          return static_cast<Serializable*>(item);
                      },
                      2},
        OwnershipCase{"CollectGroupComponentsButNotItsParent",
                      [](int& d, std::vector<Serializable*>& others) {
                          auto* group = new CollectGroup;
                          group->components_ = {new Counted<CollectObject>(d), new Counted<CollectGroup>(d)};
                          group->groupInventory_ = new Counted<StaticObject>(d);
                          // The parent is counted too: if the group deleted it along with two
                          // components and the picture, the count would be 4 instead of 3.
                          auto* parent = new Counted<CollectGroup>(d);
                          group->parent_ = parent;
                          others.push_back(parent);
                          return static_cast<Serializable*>(group);
                      },
                      3},
        OwnershipCase{"CollectActiveZoneAndChildren",
                      [](int& d, std::vector<Serializable*>&) {
                          auto* collect = new Collect;
                          collect->activezone_ = new Counted<StaticObject>(d);
                          // The empty entry must be skipped on deletion. The slot and the active
                          // zone make the expected 2.
                          collect->objects_ = {new Counted<CollectSlot>(d), nullptr};
                          collect->collection_ = {false, false};
                          return static_cast<Serializable*>(collect);
                      },
                      2},
        OwnershipCase{"CollectSlotNotItsCloseUp",
                      [](int& d, std::vector<Serializable*>& others) {
                          auto* slot = new CollectSlot;
                          auto* collect = new Counted<Collect>(d);
                          // Unlike in fullCollectSlot(), the close-up does not list the slot among
                          // its children, so freeing it later does not touch the slot that is
                          // already gone.
                          slot->collect_ = collect;
                          others.push_back(collect);
                          return static_cast<Serializable*>(slot);
                      },
                      0},
        OwnershipCase{"PutObjectOverridesZoneAndPartsSkippingNulls",
                      [](int& d, std::vector<Serializable*>&) {
                          auto* put = new PutObject;
                          // Two real overrides between empty entries, plus the zone and one part,
                          // make the expected 4.
                          put->objectsOverride_ = {nullptr, new Counted<StaticObject>(d), nullptr,
                                                   new Counted<DynamicObject>(d)};
                          put->zone_ = new Counted<DynamicObject>(d);
                          put->objects_ = {new Counted<DynamicObject>(d)};
                          return static_cast<Serializable*>(put);
                      },
                      4},
        OwnershipCase{"PutObjectWithNothingOfItsOwn",
                      [](int& d, std::vector<Serializable*>&) {
                          auto* put = new PutObject;
                          // With neither zone nor overrides the destructor meets a null zone and
                          // an empty list, and the single part is still deleted.
                          put->objects_ = {new Counted<DynamicObject>(d)};
                          return static_cast<Serializable*>(put);
                      },
                      1},
        OwnershipCase{"DoorObjectFramesAndKeyholes",
                      [](int& d, std::vector<Serializable*>&) {
                          auto* door = new DoorObject;
                          // Two frames and one keyhole add up to 3, so both lists have to be
                          // deleted.
                          door->doorframes_ = {new Counted<DynamicObject>(d), new Counted<DynamicObject>(d)};
                          door->keyholes_ = {new Counted<DynamicObject>(d)};
                          return static_cast<Serializable*>(door);
                      },
                      3},
        OwnershipCase{"HiddenNotTheObjectsItsItemsCount",
                      [](int& d, std::vector<Serializable*>& others) {
                          auto* hidden = new Hidden;
                          auto* cup = new Counted<StaticObject>(d);
                          HiddenItem item;
                          // The cup is known to the item alone and is missing from the list's own
                          // objects_, so deleting the list must leave it alive.
                          item.objects_ = {HiddenObject{cup, true, false}};
                          hidden->repo_["set"] = HiddenSet{"set", {item}, true, false};
                          others.push_back(cup);
                          return static_cast<Serializable*>(hidden);
                      },
                      0}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ default construction

TEST(GameplayDefaults, ObjectsReadFromASnapshotStartAsTheStoredFormExpects)
{
    // A changed default alters the state an object has before a snapshot fills it, so these values
    // are fixed here one by one.
    const Collect collect;
    EXPECT_EQ(collect.name_, "undefined");
    EXPECT_EQ(collect.type_, DynamicObject::OT_STATIC);
    EXPECT_EQ(collect.density_, 10.0f);
    EXPECT_EQ(collect.friction_, 0.0f);
    EXPECT_EQ(collect.maxForceInvoke_, 500.0f);
    EXPECT_EQ(collect.maxTorqueInvoke_, 300.0f);
    // An exact comparison works, because both sides come from the same float literal and no
    // arithmetic is involved.
    EXPECT_EQ(collect.correctionFactorInvoke_, 0.09f);
    EXPECT_EQ(collect.maxForceRevoke_, 300.0f);
    EXPECT_EQ(collect.maxTorqueRevoke_, 300.0f);
    EXPECT_EQ(collect.correctionFactorRevoke_, 0.02f);
    EXPECT_EQ(collect.activezone_, nullptr);

    // The one hidden-object list is named for itself; composites keep object type 0.
    const Hidden hidden;
    EXPECT_EQ(hidden.name_, "hidden");
    EXPECT_EQ(hidden.type_, 0);

    const CollectGroup group;
    EXPECT_EQ(group.name_, "undefined");
    EXPECT_EQ(group.type_, DynamicObject::OT_STATIC);
    EXPECT_TRUE(group.components_.empty());

    const PutObject put;
    // Type 0 as for the hidden-object list above, in contrast to the close-up and the group, which
    // start as OT_STATIC.
    EXPECT_EQ(put.type_, 0);
    EXPECT_TRUE(put.isComplete()); // no parts
}

TEST(GameplayAccessors, PutObjectIsCompleteOnlyWhenEveryPartIsPlaced)
{
    PutObject put;
    // There are no parts in objects_, so the answer comes from the flags alone.
    put.serializeCollection_ = {true, true};
    EXPECT_TRUE(put.isComplete());
    // The missing part stands between two placed ones, so looking at just the first or the last
    // flag would give the wrong answer.
    put.serializeCollection_ = {true, false, true};
    EXPECT_FALSE(put.isComplete());
}

TEST(GameplayAccessors, ContainerCountsOnlyItsContainerObjects)
{
    Container chest;
    auto* lid = new ContainerObject;
    // Sets the type by hand, so the count does not depend on what a new ContainerObject starts
    // with.
    lid->type_ = Container::OT_CONTAINEROBJECT;
    auto* drawer = new ContainerObject;
    drawer->type_ = Container::OT_CONTAINEROBJECT;
    // Four entries, of which two count: the static object is passed over and the empty entry must
    // not be dereferenced.
    chest.objects_ = {lid, new StaticObject, nullptr, drawer};
    EXPECT_EQ(chest.countContainers(), 2);
}

} // namespace
} // namespace vantor
