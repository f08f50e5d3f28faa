/*
 * Writes GUI objects through Boost archives, reads them back and compares the two graphs field by
 * field, then checks which parts each object deletes. For the round trips, a builder fills an
 * object and a matching comparison takes the written and the read one; a table pairs them, and one
 * test runs each row through write, read, compare and release. Owned parts are compared as copies,
 * while references inside a graph are compared by position, as addresses differ. Cursor's state is
 * static, so its tests store it through empty objects and dispose of it afterwards.
 */
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/core/TypeRegistration.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gui/Button.h"
#include "scene/gui/CheckBox.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/EditBox.h"
#include "scene/gui/Indicator.h"
#include "scene/gui/InventoryPosition.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/Roster.h"
#include "scene/gui/Scrollbar.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/SnapshotError.h"
#include "scene/object/StaticObject.h"
#include "support/DynamicType.h"
#include "support/OwnershipCase.h"
#include "support/PersistenceExpectations.h"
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

// The read pointer refers to the read counterpart of the written child it referred to.
void expectSameChildReference(const CompositeObject& w, const Serializable* wp, const CompositeObject& r,
                              const Serializable* rp, const char* what)
{
    SCOPED_TRACE(what);
    if (wp == nullptr) {
        EXPECT_EQ(rp, nullptr);
        return;
    }
    // Addresses differ between the two graphs, so the index among the children stands for
    // identity: a pointer to w.objects_[1] must come back as r.objects_[1].
    const auto at = std::find(w.objects_.begin(), w.objects_.end(), wp);
    // The written reference has to be one of the written children; otherwise this returns before
    // end() is used as an index.
    ASSERT_NE(at, w.objects_.end());
    EXPECT_EQ(rp, r.objects_[at - w.objects_.begin()]);
}

void expectSameVector(const Vector5d& written, const Vector5d& read)
{
    // The casts select Vector4d's comparison. rho_ has a line of its own, so the check does not
    // depend on whether that comparison looks at it.
    EXPECT_TRUE(static_cast<const Vector4d&>(read) == static_cast<const Vector4d&>(written));
    EXPECT_EQ(read.rho_, written.rho_);
}

// ------------------------------------------------------------------ the widgets

Serializable* fullButton()
{
    // Each image is a separate object with its own name, so that two images exchanged between
    // fields can be told apart.
    auto* button = named(new Button, "start");
    button->type_ = 4;
    button->disabledImage_ = named(new DynamicObject, "start.off");
    button->pressedImage_ = named(new DynamicObject, "start.down");
    button->depressedImage_ = named(new DynamicObject, "start.up");
    button->hoveredImage_ = named(new DynamicObject, "start.over");
    button->state_ = 2;
    button->timer_ = 150;
    return button;
}

// A dynamic_cast to a reference throws std::bad_cast if the object is of another class, so a wrong
// type fails the test instead of being read as a Button. The other comparisons rely on the same.
void expectSameButton(const Serializable& ws, const Serializable& rs)
{
    const auto& w = dynamic_cast<const Button&>(ws);
    const auto& r = dynamic_cast<const Button&>(rs);
    expectSameRoot(w, r);
    expectSameObject(w.disabledImage_, r.disabledImage_, "disabledImage_");
    expectSameObject(w.pressedImage_, r.pressedImage_, "pressedImage_");
    expectSameObject(w.depressedImage_, r.depressedImage_, "depressedImage_");
    expectSameObject(w.hoveredImage_, r.hoveredImage_, "hoveredImage_");
    EXPECT_EQ(r.state_, w.state_);
    EXPECT_EQ(r.timer_, w.timer_);
}

Serializable* fullCheckBox()
{
    // As with the button, the four images have names of their own; group_ adds a string that must
    // survive beside them.
    auto* box = named(new CheckBox, "music");
    box->type_ = 48;
    box->onImage_ = named(new DynamicObject, "on");
    box->offImage_ = named(new DynamicObject, "off");
    box->onHoveredImage_ = named(new DynamicObject, "on.over");
    box->offHoveredImage_ = named(new DynamicObject, "off.over");
    box->state_ = 3;
    box->group_ = "sound";
    return box;
}

void expectSameCheckBox(const Serializable& ws, const Serializable& rs)
{
    const auto& w = dynamic_cast<const CheckBox&>(ws);
    const auto& r = dynamic_cast<const CheckBox&>(rs);
    expectSameRoot(w, r);
    expectSameObject(w.onImage_, r.onImage_, "onImage_");
    expectSameObject(w.offImage_, r.offImage_, "offImage_");
    expectSameObject(w.onHoveredImage_, r.onHoveredImage_, "onHoveredImage_");
    expectSameObject(w.offHoveredImage_, r.offHoveredImage_, "offHoveredImage_");
    EXPECT_EQ(r.state_, w.state_);
    EXPECT_EQ(r.group_, w.group_);
}

Serializable* fullEditBox()
{
    auto* box = named(new EditBox, "player_name");
    box->type_ = 46;
    box->text_ = "Ada";
    box->maxLength_ = 12;
    box->enabled_ = named(new StaticObject, "field");
    box->textPosition_ = Vector5d(100.0, 40.0, 200.0, 30.0, 0.0);
    // Set apart from the other numbers and not to zero, so that a rho_ lost on the way cannot pass
    // for the one written.
    box->textPosition_.rho_ = 0.125;
    box->timerMax_ = 500;
    return box;
}

// caretVisible_ is not compared, so this says nothing about whether the blink phase is stored;
// only the period timerMax_ is checked.
void expectSameEditBox(const Serializable& ws, const Serializable& rs)
{
    const auto& w = dynamic_cast<const EditBox&>(ws);
    const auto& r = dynamic_cast<const EditBox&>(rs);
    expectSameRoot(w, r);
    EXPECT_EQ(r.text_, w.text_);
    EXPECT_EQ(r.maxLength_, w.maxLength_);
    expectSameObject(w.enabled_, r.enabled_, "enabled_");
    expectSameVector(w.textPosition_, r.textPosition_);
    EXPECT_EQ(r.timerMax_, w.timerMax_);
}

// The dial's pointer is one of the indicator's own children.
Serializable* fullIndicator()
{
    auto* indicator = named(new Indicator, "_hint_indicator");
    indicator->type_ = 44;
    // Made before the list so that one object serves both as a child and as pointer_. It is freed
    // as a child; the indicator does not delete it through pointer_.
    auto* pointer = named(new StaticObject, "needle");
    indicator->objects_ = {named(new StaticObject, "dial"), pointer};
    indicator->style_ = 2;
    indicator->str_ = "42";
    indicator->val_ = 0.5f;
    indicator->minVal_ = -1.0f;
    indicator->maxVal_ = 2.0f;
    indicator->minAngle_ = 0.25f;
    indicator->maxAngle_ = 3.5f;
    // The two timer pairs hold four different numbers, 120 of 1000 here and 30 of 500 below, so a
    // mix-up between them shows.
    indicator->curTimer_ = 120;
    indicator->maxTimer_ = 1000;
    indicator->timerActive_ = true;
    indicator->pointer_ = pointer;
    indicator->center_ = Vector2d(5.0, 6.0);
    indicator->direction_ = 0.75f;
    indicator->perspective_ = 1.5f;
    indicator->size_ = 12.0f;
    indicator->font_ = "times";
    indicator->indicatorStatus_ = 2;
    indicator->resetCurTimer_ = 30;
    indicator->resetMaxTimer_ = 500;
    return indicator;
}

void expectSameIndicator(const Serializable& ws, const Serializable& rs)
{
    const auto& w = dynamic_cast<const Indicator&>(ws);
    const auto& r = dynamic_cast<const Indicator&>(rs);
    expectSameRoot(w, r);
    expectSameObjects(w.objects_, r.objects_, "objects_");
    EXPECT_EQ(r.style_, w.style_);
    EXPECT_EQ(r.str_, w.str_);
    EXPECT_EQ(r.val_, w.val_);
    EXPECT_EQ(r.minVal_, w.minVal_);
    EXPECT_EQ(r.maxVal_, w.maxVal_);
    EXPECT_EQ(r.minAngle_, w.minAngle_);
    EXPECT_EQ(r.maxAngle_, w.maxAngle_);
    EXPECT_EQ(r.curTimer_, w.curTimer_);
    EXPECT_EQ(r.maxTimer_, w.maxTimer_);
    EXPECT_EQ(r.timerActive_, w.timerActive_);
    // Compared by position and not by content: a needle read as a second, equal object would look
    // right on its own but would no longer be the child that is drawn with the dial.
    expectSameChildReference(w, w.pointer_, r, r.pointer_, "pointer_");
    expectSameVector(w.center_, r.center_);
    EXPECT_EQ(r.direction_, w.direction_);
    EXPECT_EQ(r.perspective_, w.perspective_);
    EXPECT_EQ(r.size_, w.size_);
    EXPECT_EQ(r.font_, w.font_);
    EXPECT_EQ(r.indicatorStatus_, w.indicatorStatus_);
    EXPECT_EQ(r.resetCurTimer_, w.resetCurTimer_);
    EXPECT_EQ(r.resetMaxTimer_, w.resetMaxTimer_);
}

// The handle, bar and tile are the scroll bar's own children.
Serializable* fullScrollbar()
{
    auto* bar = named(new Scrollbar, "volume");
    bar->type_ = 43;
    bar->point_ = named(new DynamicObject, "handle");
    bar->bar_ = named(new DynamicObject, "bar");
    bar->tile_ = named(new DynamicObject, "tile");
    // The list order differs from the order in which the parts were made: bar_ is child 0, point_
    // child 1 and tile_ child 2. The parts are freed through this list, as the scroll bar does not
    // delete them through its three pointers.
    bar->objects_ = {bar->bar_, bar->point_, bar->tile_};
    bar->tileBase_ = Vector5d(4.0, -2.0, 16.0, 0.0, 0.0);
    bar->area_ = SDL_Rect{10, 20, 300, 8};
    bar->inverted_ = true;
    bar->val_ = 0.75f;
    return bar;
}

void expectSameScrollbar(const Serializable& ws, const Serializable& rs)
{
    const auto& w = dynamic_cast<const Scrollbar&>(ws);
    const auto& r = dynamic_cast<const Scrollbar&>(rs);
    expectSameRoot(w, r);
    expectSameObjects(w.objects_, r.objects_, "objects_");
    // In the default row a part that is null must come back as null; in the full row each must be
    // the read child at the same index.
    expectSameChildReference(w, w.point_, r, r.point_, "point_");
    expectSameChildReference(w, w.bar_, r, r.bar_, "bar_");
    expectSameChildReference(w, w.tile_, r, r.tile_, "tile_");
    expectSameVector(w.tileBase_, r.tileBase_);
    expectSameRect(w.area_, r.area_);
    EXPECT_EQ(r.inverted_, w.inverted_);
    EXPECT_EQ(r.val_, w.val_);
}

Serializable* fullPopupMessage()
{
    auto* popup = named(new PopupMessage, "tip");
    popup->type_ = 50;
    popup->objects_ = {named(new StaticObject, "balloon")};
    popup->startTime_ = 200;
    popup->runTime_ = 3000;
    popup->stopTime_ = 400;
    popup->phrase_ = "tip_1";
    popup->block_.text_ = "Look closer";
    popup->block_.font_ = "arial";
    popup->block_.size_ = 18.0;
    // Four different values, so exchanged channels would be noticed.
    popup->block_.color_ = RGBQUAD{10.0f, 20.0f, 30.0f, 40.0f};
    popup->block_.align_ = 2;
    popup->block_.rect_ = SDL_Rect{1, 2, 300, 100};
    popup->dynamicSwitching_ = true;
    popup->revokeByClick_ = true;
    return popup;
}

void expectSamePopupMessage(const Serializable& ws, const Serializable& rs)
{
    const auto& w = dynamic_cast<const PopupMessage&>(ws);
    const auto& r = dynamic_cast<const PopupMessage&>(rs);
    expectSameRoot(w, r);
    expectSameObjects(w.objects_, r.objects_, "objects_");
    // The three times are 200, 3000 and 400 in the full row, so reading them in another order
    // fails here.
    EXPECT_EQ(r.startTime_, w.startTime_);
    EXPECT_EQ(r.runTime_, w.runTime_);
    EXPECT_EQ(r.stopTime_, w.stopTime_);
    EXPECT_EQ(r.phrase_, w.phrase_);
    EXPECT_EQ(r.block_.text_, w.block_.text_);
    EXPECT_EQ(r.block_.font_, w.block_.font_);
    EXPECT_EQ(r.block_.size_, w.block_.size_);
    EXPECT_EQ(r.block_.color_, w.block_.color_);
    EXPECT_EQ(r.block_.align_, w.block_.align_);
    // SDL_Rect is a plain C struct without an equality operator, hence the helper in place of
    // EXPECT_EQ.
    expectSameRect(w.block_.rect_, r.block_.rect_);
    EXPECT_EQ(r.dynamicSwitching_, w.dynamicSwitching_);
    EXPECT_EQ(r.revokeByClick_, w.revokeByClick_);
}

// A roster whose slots point back at it.
Roster* fullRoster()
{
    // Returned as a Roster and not as the base class, because one row of the table goes on to take
    // its first slot.
    auto* roster = named(new Roster, "__roster");
    roster->type_ = 45;
    for (const char* name : {"slot0", "slot1"}) {
        auto* slot = named(new RosterPosition, name);
        // Closes a cycle, roster to slot and back, so storing it only ends if the archive
        // recognises an object it has already written.
        slot->roster_ = roster;
        slot->disabled_ = named(new StaticObject, std::string(name) + ".disabled");
        slot->enabled_ = named(new StaticObject, std::string(name) + ".enabled");
        slot->hovered_ = named(new StaticObject, std::string(name) + ".hovered");
        slot->selected_ = named(new StaticObject, std::string(name) + ".selected");
        // The size is read before the push, so it is 0 for slot0 and 1 for slot1: y becomes 20 and
        // then 50.
        slot->slotPosition_ = Vector5d(50.0, 20.0 + 30.0 * static_cast<double>(roster->positions_.size()), 200.0, 28.0, 0.0);
        roster->positions_.push_back(slot);
    }
    roster->maxNameLength_ = 14;
    // Larger than the number of slots, and it still has to come back as 3 and not be fitted to the
    // list.
    roster->startPosition_ = 3;
    return roster;
}

// Hands roster_ to expectSameObject() and not to expectSameRoster(), which calls this function for
// each slot: the two would call each other without end.
void expectSameRosterPositionFields(const RosterPosition& w, const RosterPosition& r)
{
    expectSameRoot(w, r);
    expectSameObject(w.disabled_, r.disabled_, "disabled_");
    expectSameObject(w.enabled_, r.enabled_, "enabled_");
    expectSameObject(w.hovered_, r.hovered_, "hovered_");
    expectSameObject(w.selected_, r.selected_, "selected_");
    expectSameVector(w.slotPosition_, r.slotPosition_);
    expectSameObject(w.roster_, r.roster_, "roster_");
}

void expectSameRoster(const Serializable& ws, const Serializable& rs)
{
    const auto& w = dynamic_cast<const Roster&>(ws);
    const auto& r = dynamic_cast<const Roster&>(rs);
    expectSameRoot(w, r);
    // Stops here on a different count, because the loop indexes both lists by the written size.
    ASSERT_EQ(r.positions_.size(), w.positions_.size());
    for (std::size_t i = 0; i < w.positions_.size(); ++i) {
        expectSameRosterPositionFields(*w.positions_[i], *r.positions_[i]);
        // The slot must point at the very roster that holds it, not at an equal copy made while
        // following the back pointer.
        EXPECT_EQ(r.positions_[i]->roster_, &r);
    }
    EXPECT_EQ(r.maxNameLength_, w.maxNameLength_);
    EXPECT_EQ(r.startPosition_, w.startPosition_);
}

void expectSameRosterPosition(const Serializable& ws, const Serializable& rs)
{
    const auto& w = dynamic_cast<const RosterPosition&>(ws);
    const auto& r = dynamic_cast<const RosterPosition&>(rs);
    expectSameRosterPositionFields(w, r);
    // A slot made on its own has no roster, so there is nothing further to follow in the default
    // row.
    if (r.roster_ != nullptr) {
        expectSameRoster(*w.roster_, *r.roster_);
        // Holds because the full row stores the first slot of its roster. The archive meets that
        // slot twice, once directly and once through the roster, and both must lead to one object.
        EXPECT_EQ(r.roster_->positions_.front(), &r);
    }
}

void releaseRosterPosition(Serializable* object)
{
    // Expects a RosterPosition; for another class the cast gives null, and the next line would
    // read through it.
    auto* slot = dynamic_cast<RosterPosition*>(object);
    // A slot inside a roster must go through the roster: deleting the slot alone would leave a
    // dangling pointer in positions_, which the roster deletes as well.
    if (slot->roster_ != nullptr)
        delete slot->roster_; // owns the slot
    else
        delete slot;
}

Serializable* fullInventoryPosition()
{
    auto* slot = named(new InventoryPosition, "slot3");
    slot->type_ = 1;
    // No inventory exists here to own the item, so releaseInventoryPosition() has to free it
    // beside the slot.
    slot->content_ = named(new CollectObject, "key");
    return slot;
}

void expectSameInventoryPosition(const Serializable& ws, const Serializable& rs)
{
    const auto& w = dynamic_cast<const InventoryPosition&>(ws);
    const auto& r = dynamic_cast<const InventoryPosition&>(rs);
    expectSameRoot(w, r);
    // The item is compared by content, unlike in the panel, where it must be one of the
    // inventory's own objects.
    expectSameObject(w.content_, r.content_, "content_");
}

// The slot only shows its item: the item belongs to the inventory.
void releaseInventoryPosition(Serializable* object)
{
    auto* slot = dynamic_cast<InventoryPosition*>(object);
    // An empty slot has null here, and deleting null does nothing.
    delete slot->content_;
    delete slot;
}

// Stored as already shifted, so reading it does not move it.
Serializable* fullUI()
{
    // Not passed through named(), since the constructor already names the panel "__ui".
    auto* ui = new UI;
    ui->status_ = 3;
    ui->objects_ = {named(new StaticObject, "panel")};
    ui->countDown_ = 1500;
    ui->offsetX_ = 1.5;
    ui->offsetY_ = 40.0;
    ui->shifted_ = true;
    // Two different classes in one list, so each element has to come back as its own class and not
    // merely as the type the list is declared with.
    ui->fixed_ = {named(new DynamicObject, "dialog"), named(new PopupMessage, "tip")};
    ui->inventoryAcceptor_ = SDL_Rect{0, 600, 1024, 168};
    auto* key = named(new CollectObject, "key");
    // The key is item 1 of the inventory and is also what slot0 shows below, while slot1 stays
    // empty. The inventory owns it, so the panel must free it once.
    ui->inventory_ = {named(new CollectObject, "coin"), key};
    auto* slot0 = named(new InventoryPosition, "slot0");
    slot0->content_ = key;
    ui->positions_ = {slot0, named(new InventoryPosition, "slot1")};
    ui->lines_ = {VT_Rect(10.0, 20.0, 0.0, 16.0)};
    ui->cursor_ = 1;
    ui->collectCenter_ = named(new StaticObject, "c.center");
    ui->collectItem_ = named(new StaticObject, "c.item");
    ui->collectItemCover_ = named(new StaticObject, "c.cover");
    ui->collectFocus_ = named(new StaticObject, "c.focus");
    ui->collectCenterPos_ = SDL_Rect{1, 2, 3, 4};
    ui->collectItemPos_ = SDL_Rect{5, 6, 7, 8};
    ui->collectFocusPos_ = SDL_Rect{9, 10, 11, 12};
    // Not the default of 100, so a radius that was not read would be noticed.
    ui->collectSlotRadius_ = 80.0f;
    ui->collectFocusRadius_ = 10.0f;
    ui->collectItemRadius_ = 20.0f;
    ui->collectCenterRadius_ = 30.0f;
    ui->collectActionRadiusMultiplier_ = 1.25f;
    // Both of these flags start as true, so false is the value that proves they were stored.
    ui->showPanel_ = false;
    ui->showMain_ = false;
    ui->freezState_ = true;
    return ui;
}

void expectSameUI(const Serializable& ws, const Serializable& rs)
{
    const auto& w = dynamic_cast<const UI&>(ws);
    const auto& r = dynamic_cast<const UI&>(rs);
    expectSameRoot(w, r);
    expectSameObjects(w.objects_, r.objects_, "objects_");
    EXPECT_EQ(r.countDown_, w.countDown_);
    EXPECT_EQ(r.offsetX_, w.offsetX_);
    EXPECT_EQ(r.offsetY_, w.offsetY_);
    EXPECT_TRUE(r.shifted_); // reading always leaves the panel shifted
    expectSameObjects(w.fixed_, r.fixed_, "fixed_");
    expectSameRect(w.inventoryAcceptor_, r.inventoryAcceptor_);
    expectSameObjects(w.inventory_, r.inventory_, "inventory_");
    expectSameObjects(w.positions_, r.positions_, "positions_");
    // Bounded by both sizes, so that a differing slot count does not lead to an index past the
    // end.
    for (std::size_t i = 0; i < w.positions_.size() && i < r.positions_.size(); ++i) {
        // Turns the written item into its index: slot0 shows the key at index 1, so the read slot
        // must point at r.inventory_[1] itself.
        const auto at = std::find(w.inventory_.begin(), w.inventory_.end(), w.positions_[i]->content_);
        // An empty slot ends up here, as its null is not found among the items, and it must be
        // empty after reading too.
        if (at == w.inventory_.end()) {
            EXPECT_EQ(r.positions_[i]->content_, nullptr);
        } else {
            EXPECT_EQ(r.positions_[i]->content_, r.inventory_[at - w.inventory_.begin()]);
        }
    }
    ASSERT_EQ(r.lines_.size(), w.lines_.size());
    // Only x, y and h of a line are compared.
    for (std::size_t i = 0; i < w.lines_.size(); ++i) {
        EXPECT_EQ(r.lines_[i].x, w.lines_[i].x);
        EXPECT_EQ(r.lines_[i].y, w.lines_[i].y);
        EXPECT_EQ(r.lines_[i].h, w.lines_[i].h);
    }
    EXPECT_EQ(r.cursor_, w.cursor_);
    expectSameObject(w.collectCenter_, r.collectCenter_, "collectCenter_");
    expectSameObject(w.collectItem_, r.collectItem_, "collectItem_");
    expectSameObject(w.collectItemCover_, r.collectItemCover_, "collectItemCover_");
    expectSameObject(w.collectFocus_, r.collectFocus_, "collectFocus_");
    expectSameRect(w.collectCenterPos_, r.collectCenterPos_);
    expectSameRect(w.collectItemPos_, r.collectItemPos_);
    expectSameRect(w.collectFocusPos_, r.collectFocusPos_);
    EXPECT_EQ(r.collectSlotRadius_, w.collectSlotRadius_);
    EXPECT_EQ(r.collectFocusRadius_, w.collectFocusRadius_);
    EXPECT_EQ(r.collectItemRadius_, w.collectItemRadius_);
    EXPECT_EQ(r.collectCenterRadius_, w.collectCenterRadius_);
    EXPECT_EQ(r.collectActionRadiusMultiplier_, w.collectActionRadiusMultiplier_);
    EXPECT_EQ(r.showPanel_, w.showPanel_);
    EXPECT_EQ(r.showMain_, w.showMain_);
    EXPECT_EQ(r.freezState_, w.freezState_);
}

// ------------------------------------------------------------------ the round-trip table

struct RoundTripCase {
    const char* name;
    // Builds a new object on each call; the test owns what it gets and passes it to release.
    std::function<Serializable*()> make;
    std::function<void(const Serializable&, const Serializable&)> expectSame;
    // Fits the rows in which the object owns its whole graph. The roster position rows replace it,
    // because there the roster is the owner.
    std::function<void(Serializable*)> release = [](Serializable* object) { delete object; };
};

// Without it GoogleTest would describe a failing parameter by the raw bytes of the struct.
void PrintTo(const RoundTripCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<RoundTripCase> roundTripCases()
{
    // Each class appears twice, as constructed and filled in: the first covers fields nobody has
    // set, the second the values and links. RosterPositionFull enters the graph from a slot, so
    // the roster is reached through the back pointer and not the other way round.
    return {
        {"ButtonDefault", [] { return new Button; }, expectSameButton},
        {"ButtonFull", fullButton, expectSameButton},
        {"CheckBoxDefault", [] { return new CheckBox; }, expectSameCheckBox},
        {"CheckBoxFull", fullCheckBox, expectSameCheckBox},
        {"EditBoxDefault", [] { return new EditBox; }, expectSameEditBox},
        {"EditBoxFull", fullEditBox, expectSameEditBox},
        {"IndicatorDefault", [] { return new Indicator; }, expectSameIndicator},
        {"IndicatorFull", fullIndicator, expectSameIndicator},
        {"ScrollbarDefault", [] { return new Scrollbar; }, expectSameScrollbar},
        {"ScrollbarFull", fullScrollbar, expectSameScrollbar},
        {"PopupMessageDefault", [] { return new PopupMessage; }, expectSamePopupMessage},
        {"PopupMessageFull", fullPopupMessage, expectSamePopupMessage},
        {"RosterDefault", [] { return new Roster; }, expectSameRoster},
        {"RosterFull", [] { return static_cast<Serializable*>(fullRoster()); }, expectSameRoster},
        {"RosterPositionDefault", [] { return new RosterPosition; }, expectSameRosterPosition,
         releaseRosterPosition},
        {"RosterPositionFull", [] { return static_cast<Serializable*>(fullRoster()->positions_.front()); },
         expectSameRosterPosition, releaseRosterPosition},
        {"UIDefault", [] { return new UI; }, expectSameUI},
        {"UIFull", fullUI, expectSameUI},
    };
}

class GuiRoundTrip : public ::testing::TestWithParam<RoundTripCase> {
protected:
    // The configuration is shared by the whole process, and reading a panel depends on it through
    // "ui_offset", so no entry may reach the next test.
    void TearDown() override { configuration_.clear(); }
};

TEST_P(GuiRoundTrip, ComesBackThroughASerializablePointerAsTheSameClassWithEqualFields)
{
    const RoundTripCase& c = GetParam();
    Serializable* written = c.make();
    // written stays alive until the end, because the comparison needs both graphs side by side.
    Serializable* read = test::readThroughPointer(test::writeThroughPointer(written));
    ASSERT_NE(read, nullptr);
    // Both pointers are of the base class, so the class itself has to be checked at run time
    // before the fields are.
    EXPECT_EQ(test::dynamicType(read), test::dynamicType(written));
    c.expectSame(*written, *read);
    // Both graphs are freed through their owners; ASan reports anything left or freed twice.
    c.release(read);
    c.release(written);
}

// The row's name becomes part of the test's name, so it must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Classes, GuiRoundTrip, ::testing::ValuesIn(roundTripCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Slots are not among the registered classes: the panel stores them through pointers of
// their own class, and so does this test.
TEST(InventoryPositionPersistence, ASlotComesBackWithItsItemOrEmpty)
{
    // The first slot is empty and the second holds a key, so both a null and a real item pass
    // through the archive.
    for (InventoryPosition* written : {new InventoryPosition, dynamic_cast<InventoryPosition*>(fullInventoryPosition())}) {
        std::ostringstream out;
        {
            boost::archive::binary_oarchive archive(out);
            registerTypes(archive);
            // The pointer's declared class is also the object's real class, and in that case Boost
            // needs no registration to store it.
            const InventoryPosition* stored = written;
            archive << stored;
        }
        InventoryPosition* read = nullptr;
        {
            std::istringstream in(out.str());
            vantor::SnapshotIArchive archive(in);
            registerTypes(archive);
            archive >> read;
        }
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(test::dynamicType(read), typeid(InventoryPosition));
        expectSameInventoryPosition(*written, *read);
        // The read slot has its own copy of the item, so the two graphs are freed separately.
        releaseInventoryPosition(read);
        releaseInventoryPosition(written);
    }
}

// ------------------------------------------------------------------ the panel after reading

TEST(UIAfterLoad, APanelNotYetShiftedMovesOnceByTheConfiguredOffsetWithItsItemsAndLines)
{
    // The text is read as a number and added to y: the item goes from 100 to 140 and the line from
    // 500 to 540.
    configuration_["ui_offset"] = "40";
    auto* ui = new UI;
    auto* item = named(new CollectObject, "coin");
    item->setY(100.0);
    ui->inventory_ = {item};
    ui->lines_ = {VT_Rect(10.0, 500.0, 0.0, 16.0)};
    ui->setY(600.0);

    // The panel is written with shifted_ still false, which is what makes the read apply the
    // offset and then set the flag.
    Serializable* read = test::readThroughPointer(test::writeThroughPointer(ui));
    const auto& back = dynamic_cast<const UI&>(*read);
    EXPECT_TRUE(back.shifted_);
    EXPECT_EQ(back.inventory_.front()->getY(), 140.0);
    EXPECT_EQ(back.lines_.front().y, 540.0);

    // Stored again, the shifted panel is not moved a second time.
    Serializable* again = test::readThroughPointer(test::writeThroughPointer(read));
    const auto& twice = dynamic_cast<const UI&>(*again);
    // A second shift would give 180 here and 580 for the line.
    EXPECT_EQ(twice.inventory_.front()->getY(), 140.0);
    EXPECT_EQ(twice.lines_.front().y, 540.0);

    // Three separate graphs, each freed through its own panel, which owns the items in its
    // inventory.
    delete again;
    delete read;
    delete ui;
    configuration_.clear();
}

// ------------------------------------------------------------------ ownership

using test::Counted;
using test::OwnershipCase;

// Each row builds an object from Counted parts, which add to d when they are destroyed, returns
// through others the parts the object must not delete, and ends with the number of deletions
// expected. Only Counted objects add to that number, not the plain owner.
class GuiOwnership : public ::testing::TestWithParam<OwnershipCase> {};

TEST_P(GuiOwnership, DeletingThroughTheRootDeletesExactlyWhatTheObjectOwns)
{
    test::expectDeletesExactlyWhatItOwns(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Classes, GuiOwnership,
    ::testing::Values(
        OwnershipCase{"ButtonImages",
                      [](int& d, std::vector<Serializable*>&) {
                          // All four images belong to the button, so four deletions are expected.
                          auto* button = new Button;
                          button->disabledImage_ = new Counted<DynamicObject>(d);
                          button->pressedImage_ = new Counted<DynamicObject>(d);
                          button->depressedImage_ = new Counted<DynamicObject>(d);
                          button->hoveredImage_ = new Counted<DynamicObject>(d);
                          return static_cast<Serializable*>(button);
                      },
                      4},
        OwnershipCase{"CheckBoxImagesSkippingNulls",
                      [](int& d, std::vector<Serializable*>&) {
                          // Only two of the four images are set; the destructor has to pass over
                          // the others, and two deletions are counted.
                          auto* box = new CheckBox;
                          box->onImage_ = new Counted<DynamicObject>(d);
                          box->offHoveredImage_ = new Counted<DynamicObject>(d);
                          return static_cast<Serializable*>(box);
                      },
                      2},
        OwnershipCase{"EditBoxBackground",
                      [](int& d, std::vector<Serializable*>&) {
                          auto* box = new EditBox;
                          box->enabled_ = new Counted<StaticObject>(d);
                          return static_cast<Serializable*>(box);
                      },
                      1},
        OwnershipCase{"IndicatorNotItsPointer",
                      [](int& d, std::vector<Serializable*>& others) {
                          // The needle is left out of objects_ here, unlike in fullIndicator(), so
                          // a deletion could only come through pointer_, and none may happen.
                          auto* indicator = new Indicator;
                          auto* pointer = new Counted<StaticObject>(d);
                          indicator->pointer_ = pointer;
                          others.push_back(pointer);
                          return static_cast<Serializable*>(indicator);
                      },
                      0},
        OwnershipCase{"ScrollbarNotItsParts",
                      [](int& d, std::vector<Serializable*>& others) {
                          // Again the parts are not listed as children. They go into others, as
                          // the scroll bar's three pointers own nothing.
                          auto* bar = new Scrollbar;
                          bar->point_ = new Counted<DynamicObject>(d);
                          bar->bar_ = new Counted<DynamicObject>(d);
                          bar->tile_ = new Counted<DynamicObject>(d);
                          others = {bar->point_, bar->bar_, bar->tile_};
                          return static_cast<Serializable*>(bar);
                      },
                      0},
        OwnershipCase{"RosterSlotsAndTheirImages",
                      [](int& d, std::vector<Serializable*>&) {
                          auto* roster = new Roster;
                          auto* slot = new Counted<RosterPosition>(d);
                          slot->roster_ = roster;
                          slot->disabled_ = new Counted<StaticObject>(d);
                          slot->enabled_ = new Counted<StaticObject>(d);
                          slot->selected_ = new Counted<StaticObject>(d);
                          slot->hovered_ = new Counted<StaticObject>(d);
                          // One slot and its four images make five. The null entry must be
                          // skipped, and the slot's pointer back to the roster must not cause a
                          // second deletion of the roster.
                          roster->positions_ = {slot, nullptr};
                          return static_cast<Serializable*>(roster);
                      },
                      5},
        OwnershipCase{"InventoryPositionNotItsItem",
                      [](int& d, std::vector<Serializable*>& others) {
                          // The slot may go away while the item lives on, so the count stays 0 and
                          // the item is returned through others.
                          auto* slot = new InventoryPosition;
                          auto* item = new Counted<CollectObject>(d);
                          slot->content_ = item;
                          others.push_back(item);
                          return static_cast<Serializable*>(slot);
                      },
                      0},
        OwnershipCase{"UIFixedInventorySlotsAndCollectDisplay",
                      [](int& d, std::vector<Serializable*>&) {
                          auto* ui = new UI;
                          ui->fixed_ = {new Counted<DynamicObject>(d), nullptr};
                          auto* item = new Counted<CollectObject>(d);
                          ui->inventory_ = {item};
                          auto* slot = new Counted<InventoryPosition>(d);
                          // The item is reachable from the inventory and from the slot but may be
                          // deleted only once. The seven are one fixed object, the item, the slot
                          // and the four collect pictures; the null in fixed_ adds nothing.
                          slot->content_ = item;
                          ui->positions_ = {slot};
                          ui->collectCenter_ = new Counted<StaticObject>(d);
                          ui->collectItem_ = new Counted<StaticObject>(d);
                          ui->collectItemCover_ = new Counted<StaticObject>(d);
                          ui->collectFocus_ = new Counted<StaticObject>(d);
                          return static_cast<Serializable*>(ui);
                      },
                      7}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ default construction

TEST(GuiDefaults, ObjectsReadFromASnapshotStartAsTheStoredFormExpects)
{
    // Boost constructs an object first and then loads into it, so a field that an archive does not
    // carry keeps the value from the constructor.
    const UI ui;
    EXPECT_EQ(ui.name_, "__ui");
    EXPECT_TRUE(ui.hasFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE));
    EXPECT_EQ(ui.collectSlotRadius_, 100.0f);
    EXPECT_TRUE(ui.showPanel_);
    EXPECT_TRUE(ui.showMain_);
    // Has to start as false: a panel stored in this state is the one that reading moves by the
    // configured offset.
    EXPECT_FALSE(ui.shifted_);

    const EditBox box;
    EXPECT_EQ(box.name_, "undefined");
    EXPECT_EQ(box.type_, DynamicObject::OT_STATIC);
    // The limit that applies until setMaxLength() gives another one.
    EXPECT_EQ(box.maxLength_, 16u);

    const PopupMessage popup;
    // fullPopupMessage() uses 18 instead, so a size that was not read would show as 32 there.
    EXPECT_EQ(popup.block_.size_, 32.0);
    EXPECT_EQ(popup.type_, 0);
}

// ------------------------------------------------------------------ the cursor ("core.dat")

class CursorPersistence : public ::testing::Test {
protected:
    // The look is static and would pass to the next test, and its pictures would stay allocated.
    void TearDown() override { Cursor::dispose(); }

    static std::string write()
    {
        // The string is taken from the buffer only after the inner scope has destroyed the
        // archive.
        std::ostringstream buffer;
        {
            boost::archive::binary_oarchive out(buffer);
            registerTypes(out);
            // Holds no look of its own: storing it writes Cursor's static members, which the test
            // has filled in beforehand.
            const Cursor cursor;
            out << cursor;
        }
        return buffer.str();
    }

    // Replaces the static look with the stored one. An error in the data leaves as an exception,
    // which the test with the doubled name relies on.
    static void read(const std::string& data)
    {
        std::istringstream buffer(data);
        vantor::SnapshotIArchive in(buffer);
        registerTypes(in);
        Cursor cursor;
        in >> cursor;
    }
};

TEST_F(CursorPersistence, TheLookSurvivesAndReadingReplacesInsteadOfAdding)
{
    Cursor::image_ = named(new StaticObject, "arrow");
    Cursor::leftCaption_ = named(new StaticObject, "left");
    Cursor::rightCaption_ = named(new StaticObject, "right");
    Cursor::midCaption_ = named(new StaticObject, "mid");
    Cursor::leftOffset_ = Vector2d(1.0, 2.0);
    Cursor::rightOffset_ = Vector2d(3.0, 4.0);
    Cursor::midOffset_ = Vector2d(0.0, 5.0);
    Cursor::textOffset_ = Vector2d(0.0, 6.0);
    Cursor::screenCenterOffset_ = Vector2d(-7.0, 8.0);
    Cursor::animMoveScaleKoef_ = {{"hand", Vector3d(1.0, 1.5, 2.0)}};
    // Kept in the map by value, so this local copy can go out of scope; the path is what is
    // checked after reading.
    Texture lens;
    lens.path_ = "/textures/lens.png";
    Cursor::lensTexMap_ = {{"lens", lens}};
    Cursor::animation_ = {{"hand", {named(new DynamicObject, "hand"), Vector2d(9.0, 10.0)}},
                          {"eye", {named(new DynamicObject, "eye"), Vector2d(-1.0, 0.0)}}};
    Cursor::showCursor_ = false;
    Cursor::captionText_ = "a chest";
    // Chosen before writing so that there is a current animation to lose; after the reads its name
    // must be empty, although a look called "hand" exists again.
    Cursor::setAnimation("hand");
    const std::string data = write();

    // Reading twice (as a second start reads "core.dat" again) frees the first look; ASan
    // reports the pieces and animation objects otherwise.
    read(data);
    read(data);

    // Checked before the name is read through the pointer.
    ASSERT_NE(Cursor::image_, nullptr);
    EXPECT_EQ(Cursor::image_->name_, "arrow");
    ASSERT_NE(Cursor::midCaption_, nullptr);
    EXPECT_EQ(Cursor::leftCaption_->name_, "left");
    EXPECT_EQ(Cursor::rightCaption_->name_, "right");
    EXPECT_EQ(Cursor::midCaption_->name_, "mid");
    expectSameVector(Vector2d(1.0, 2.0), Cursor::leftOffset_);
    expectSameVector(Vector2d(3.0, 4.0), Cursor::rightOffset_);
    expectSameVector(Vector2d(0.0, 5.0), Cursor::midOffset_);
    expectSameVector(Vector2d(0.0, 6.0), Cursor::textOffset_);
    expectSameVector(Vector2d(-7.0, 8.0), Cursor::screenCenterOffset_);
    // The count comes first because operator[] would add a missing entry and hide its absence.
    ASSERT_EQ(Cursor::animMoveScaleKoef_.count("hand"), 1u);
    EXPECT_EQ(Cursor::animMoveScaleKoef_["hand"].rho_, 2.0);
    ASSERT_EQ(Cursor::lensTexMap_.count("lens"), 1u);
    EXPECT_EQ(Cursor::lensTexMap_["lens"].path_, "/textures/lens.png");
    // Two and not more: a read that added to the map instead of replacing it would be noticed here
    // or by the leak check.
    ASSERT_EQ(Cursor::animation_.size(), 2u);
    EXPECT_EQ(Cursor::animation_["hand"].first->name_, "hand");
    expectSameVector(Vector2d(9.0, 10.0), Cursor::animation_["hand"].second);
    EXPECT_FALSE(Cursor::showCursor_);
    // What the pointer showed belongs to the look that was replaced.
    EXPECT_TRUE(Cursor::captionText_.empty());
    EXPECT_TRUE(Cursor::getAnimationName().empty());
}

// A look named twice is damage, refused through the reader of every owning map: the second
// look's picture is freed with the refused read, not dropped, nor put in place of the first.
TEST_F(CursorPersistence, ALookNamedTwiceIsRefused)
{
    Cursor::animation_ = {{"look-a", {named(new DynamicObject, "first"), Vector2d(1.0, 2.0)}},
                          {"look-b", {named(new DynamicObject, "second"), Vector2d(3.0, 4.0)}}};
    std::string data = write();
    // Empties the map, so the clash can only come from the two names within the data and not from
    // a look still in memory.
    Cursor::dispose();
    const std::size_t at = data.find("look-b");
    ASSERT_NE(at, std::string::npos);
    // Both names have six characters, so the stored length and the bytes after it stay valid, and
    // the repeated key is the only thing wrong.
    data.replace(at, 6, "look-a");
    try {
        read(data);
        ADD_FAILURE() << "read without an error";
    } catch (const vantor::SnapshotError& e) {
        // Checks the reason as well, since damaged data could also be refused for something else.
        EXPECT_NE(std::string(e.what()).find("a key twice"), std::string::npos) << e.what();
    }
}

TEST_F(CursorPersistence, DisposeLetsGoOfEverythingTheCursorOwnsAndKeepsTheRest)
{
    // The counted objects write to this local when they are destroyed, so dispose() has to run
    // before the test returns.
    int destroyed = 0;
    Cursor::image_ = new Counted<StaticObject>(destroyed);
    Cursor::midCaption_ = new Counted<StaticObject>(destroyed);
    Cursor::animation_ = {{"hand", {new Counted<DynamicObject>(destroyed), Vector2d()}}};
    Cursor::showCursor_ = false;
    Cursor::dispose();
    // The image, the middle caption and the one animation object; the captions that were not set
    // add nothing.
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(Cursor::image_, nullptr);
    EXPECT_EQ(Cursor::midCaption_, nullptr);
    EXPECT_TRUE(Cursor::animation_.empty());
    EXPECT_FALSE(Cursor::showCursor_); // a setting, not part of the disposed look
    // The dispose() in TearDown() leaves this setting alone, so it is put back by hand for the
    // tests that follow.
    Cursor::showCursor_ = true;
}

} // namespace
} // namespace vantor
