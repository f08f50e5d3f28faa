// The stored numbers of the widgets, the pop-ups and the panel along the bottom, each at the
// extremes of its type: the read refuses the file naming the number, or the game plays it
// bounded.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/gameplay/Collect.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/CollectSlot.h"
#include "scene/gameplay/OpenState.h"
#include "scene/gameplay/WalkObject.h"
#include "scene/gui/Button.h"
#include "scene/gui/CheckBox.h"
#include "scene/gui/EditBox.h"
#include "scene/gui/Indicator.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/Roster.h"
#include "scene/gui/Scrollbar.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/TaskManager.h"
#include "scene/object/DynamicObject.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "scene/text/FontManager.h"
#include "support/StoredNumbers.h"
#include "support/TestFont.h"

namespace vantor {
namespace {

using test::Expect;
using test::StoredClass;
using test::StoredNumberTest;

// Where the row's object lies, and its side in pixels.
constexpr double AT_X = 300.0;
constexpr double AT_Y = 200.0;
// The slider writes half of this side, 4, and the whole of it, 8, as plain numbers in its area, so
// a change here has to be carried there by hand.
constexpr double SIDE = 8.0;

// The lettering every text of the rows is written in: a font whose page is the test
// picture, so that the writing reaches its glyphs; the current font.
constexpr const char* LETTERING = "lettering";

// Gives the builders a font before any text is written. Most of them call it before making their
// widget, while the pop-up calls it after construction but still ahead of setText. It changes
// shared state: the font list, the current font and the configuration.
void giveTheLettering()
{
    std::vector<test::TestGlyph> glyphs;
    // The string holds every letter of the panel's task text, "Find the key", along with the
    // digits. A builder that shows other letters and wants them drawn needs them added here. The
    // cast keeps a character's code from coming out negative where plain char is signed.
    for (const char glyph : std::string("ABFdefhiknty0123456789/. "))
        glyphs.push_back({static_cast<unsigned char>(glyph), 0, 0, 2, 2, 0, 0, 7});
    Font& font = test::TestFonts::addDrawable(LETTERING, 10, 4, glyphs, 8, 8);
    // The path is written straight into the texture and so carries the "/textures/" folder itself,
    // while picture() hands loadTexture the bare file name.
    font.texture_.path_ = std::string("/textures/") + StoredNumberTest::PICTURE;
    FontManager::setFont(LETTERING);
    // The widgets find their lettering through these configuration keys, so each key has to name
    // the font added above. The sizes below are written as text, as the other configuration
    // entries of these builders are.
    for (const char* key : {"roster_ftype", "indicator_ftype", "indicator_aftype"})
        configuration_[key] = LETTERING;
    for (const char* key : {"roster_font", "indicator_afont"})
        configuration_[key] = "10";
}

// The test picture at the point, visible and answering the mouse.
template <class T = DynamicObject>
T* picture(const std::string& name, double x = AT_X, double y = AT_Y)
{
    auto* object = new T();
    object->setName(name);
    object->loadTexture(StoredNumberTest::PICTURE);
    // Placed after the texture is loaded, so that the side of 8 set here has the last word over
    // whatever size the picture brings. The five numbers are the two coordinates, the width, the
    // height and the angle.
    object->setPlacement(Vector5d(x, y, SIDE, SIDE, 0.0));
    object->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    return object;
}

// The object at the row's place, shown and answering the mouse, in the room and registered.
template <class T>
T* inRoom(Scene& room, T* object, const std::string& name)
{
    // No texture is loaded here, unlike in picture(): the widgets are given their looks by the
    // builders, as separate pictures. Name, place and flags are set before the object joins the
    // room.
    object->setName(name);
    object->setPlacement(Vector5d(AT_X, AT_Y, SIDE, SIDE, 0.0));
    object->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    room.addObject(object, false);
    // Only the widget itself is registered here, not the pictures that make it up. The name is the
    // key, so a second object of the same name would take over the entry.
    ObjectManager::objects_[name] = object;
    return object;
}

// A button held down: its pressed look counting the press time.
Serializable* pressedButton(Scene& room)
{
    // Set before the button is constructed, so that it is there whenever the button reads it. The
    // timer of 40 given below lies inside these 100, which leaves the press under way when the row
    // begins.
    configuration_["press_time"] = "100";
    auto* button = inRoom(room, new Button(), "button");
    button->type_ = 4;
    // All four looks are filled, not the pressed one alone, because the row for state_ changes the
    // state and another look may then be the one drawn.
    button->disabledImage_ = picture("button.off");
    button->pressedImage_ = picture("button.down");
    button->depressedImage_ = picture("button.up");
    button->hoveredImage_ = picture("button.over");
    button->state_ = Button::PRESSED;
    button->timer_ = 40;
    return button;
}

// A check box under the pointer, about to be clicked.
Serializable* hoveredCheckBox(Scene& room)
{
    auto* box = inRoom(room, new CheckBox(), "check box");
    box->type_ = CheckBox::OT_CHECKBOX;
    // Both the checked and the unchecked look are given, each plain and hovered, since a click
    // turns the box over and the row for state_ can start it from another look.
    box->onImage_ = picture("box.on");
    box->offImage_ = picture("box.off");
    box->onHoveredImage_ = picture("box.on.over");
    box->offHoveredImage_ = picture("box.off.over");
    box->state_ = CheckBox::UNCHECKED_HOVERED;
    return box;
}

// A name being typed, its caret blinking.
Serializable* typedName(Scene& room)
{
    giveTheLettering();
    auto* box = inRoom(room, new EditBox(), "name field");
    box->type_ = EditBox::OT_EDITBOX;
    // The template argument is spelled out because the default would make a DynamicObject, while
    // this look is made as a plain Blitable.
    box->enabled_ = picture<Blitable>("name field.back");
    box->text_ = "Ann";
    // A field 60 wide and 12 high, unturned. The table bends each of these five numbers in a row
    // of its own, so the other four stay at these ordinary values meanwhile.
    box->textPosition_ = Vector5d(AT_X, AT_Y, 60.0, 12.0, 0.0);
    box->timerMax_ = 40;
    return box;
}

// A dial charging, its pointer turning about its centre.
Serializable* chargingDial(Scene& room)
{
    // Any other style writes the value.
    giveTheLettering();
    auto* dial = inRoom(room, new Indicator(), "dial");
    dial->type_ = Indicator::OT_INDICATOR;
    auto* pointer = picture("dial.pointer");
    // The pointer is held twice, among the dial's children and in pointer_, and both have to mean
    // the same object.
    dial->addObject(pointer, false);
    dial->pointer_ = pointer;
    dial->style_ = Indicator::STYLE_DIAL;
    dial->center_ = Vector2d(AT_X, AT_Y);
    // The dial starts in agreement with itself: the value 2 on a scale from 0 to 10 is one fifth,
    // and so is the timer's 200 out of 1000 below. One fifth of the way from angle 0 to angle 3 is
    // 0.6. Each row then upsets one of these numbers while the rest stay ordinary.
    dial->minVal_ = 0.0f;
    dial->maxVal_ = 10.0f;
    dial->val_ = 2.0f;
    dial->minAngle_ = 0.0f;
    dial->maxAngle_ = 3.0f;
    dial->timerActive_ = true;
    dial->indicatorStatus_ = Indicator::CHARGING;
    dial->maxTimer_ = 1000;
    dial->curTimer_ = 200;
    return dial;
}

// The player's name written turned, its charge running back down.
Serializable* resettingName(Scene& room)
{
    giveTheLettering();
    auto* name = inRoom(room, new Indicator(), "player_name");
    name->type_ = Indicator::OT_INDICATOR;
    name->style_ = Indicator::STYLE_TEXT;
    name->str_ = "Ann";
    // Both angles differ from zero, so that the name really is turned, and both start well inside
    // the limits of 10000 either way that the table tries.
    name->direction_ = 0.5f;
    name->perspective_ = 1.5f;
    name->timerActive_ = true;
    name->indicatorStatus_ = Indicator::RESETTING;
    // The reset has timers of its own, here at 300 out of 500, apart from the charge's maxTimer_.
    // The rows of this entry bend the reset pair, and those of the dial bend the charging pair.
    name->resetMaxTimer_ = 500;
    name->resetCurTimer_ = 300;
    name->maxTimer_ = 1000;
    return name;
}

// A pop-up fading in among the panel's fixed objects.
Serializable* appearingPopup(Scene& /*room*/)
{
    // Built by hand rather than through inRoom(), because the pop-up belongs to the panel's fixed
    // objects and not to the room, which is why the room goes unused.
    auto* popup = new PopupMessage();
    popup->setName("tip");
    popup->type_ = 50;
    popup->addObject(picture("tip.balloon"), false);
    popup->setPlacement(Vector5d(AT_X, AT_Y, SIDE, SIDE, 0.0));
    popup->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    popup->transp_ = true;
    giveTheLettering();
    // The block gets its font and its rectangle before setText, so that the text is laid out with
    // both already known.
    popup->block_.font_ = LETTERING;
    popup->block_.rect_ = SDL_Rect{280, 180, 60, 20};
    popup->setText("A tip");
    popup->startTime_ = 100;
    popup->runTime_ = 200;
    popup->stopTime_ = 100;
    // The pop-up begins hidden and invoke() below sets it going. The three times, the text and the
    // place among the fixed objects all come before that call, so that the appearing starts from a
    // complete pop-up.
    popup->setStatus(PopupMessage::HIDDEN);
    SceneManager::getUI().addFixed(popup, false);
    ObjectManager::objects_[popup->getName()] = popup;
    popup->invoke();
    return popup;
}

// The players' list with two slots, the names shown in them once read (afterRead).
Serializable* rosterOfNames(Scene& room)
{
    giveTheLettering();
    auto* roster = inRoom(room, new Roster(), "roster");
    roster->type_ = Roster::OT_ROSTER;
    for (int i = 0; i < 2; ++i) {
        auto* slot = new RosterPosition();
        slot->setName("slot" + std::to_string(i));
        // Each slot points back to its list, besides standing in the list's positions_, so both
        // links have to be made.
        slot->roster_ = roster;
        slot->disabled_ = picture<Blitable>("slot.disabled");
        slot->enabled_ = picture<Blitable>("slot.enabled");
        slot->hovered_ = picture<Blitable>("slot.hovered");
        slot->selected_ = picture<Blitable>("slot.selected");
        // The slots lie 12 apart and are 12 high, at 200 and 212, so they touch without
        // overlapping.
        slot->slotPosition_ = Vector5d(AT_X, AT_Y + 12.0 * i, 60.0, 12.0, 0.0);
        roster->positions_.push_back(slot);
    }
    roster->maxNameLength_ = 12;
    // The list starts one name down. With the three names of showNames and two slots, that leaves
    // a name for each slot. The length limit of 12 is well above the three letters of each name.
    roster->startPosition_ = 1;
    return roster;
}

void showNames(Serializable* roster)
{
    // Runs on the object that came out of the read, so the names do not depend on what was stored.
    // The cast to a reference throws if the read gave something other than a Roster, instead of
    // yielding a null pointer.
    dynamic_cast<Roster&>(*roster).names_ = {"Ann", "Bob", "Nan"};
}

// A slider half way along its bar, its filled part tiled.
Serializable* halfwaySlider(Scene& room)
{
    auto* slider = inRoom(room, new Scrollbar(), "slider");
    slider->type_ = 43;
    slider->bar_ = picture("slider.bar");
    // Replaces the 8 by 8 placement that picture() gave with the full bar, 80 wide.
    slider->bar_->setPlacement(Vector5d(AT_X, AT_Y, 80.0, SIDE, 0.0));
    slider->point_ = picture("slider.handle");
    slider->tile_ = picture("slider.tile");
    // The parts are the slider's children as well as its named members. The handle and the tile
    // keep the place and size that picture() gave them.
    for (DynamicObject* part : {slider->bar_, slider->point_, slider->tile_})
        slider->addObject(part, false);
    slider->tileBase_ = Vector5d(2.0, 0.0, 8.0, 0.0, 0.0);
    // The rectangle is given by its corner, while placements go by the centre: 300 - 40 = 260 and
    // 200 - 4 = 196, so it covers the bar from 260 to 340 across and from 196 to 204 down. The
    // casts are needed because braces do not allow narrowing from double, and the results must fit
    // in 16 bits.
    slider->area_ = SDL_Rect{static_cast<Sint16>(AT_X - 40), static_cast<Sint16>(AT_Y - 4), 80, 8};
    slider->val_ = 0.5f;
    return slider;
}

// The panel sliding in with a thing carried in its first slot and a task on its first line.
Serializable* slidingPanel(Scene& /*room*/)
{
    giveTheLettering();
    // The configuration is written before the panel is touched, so that the sliding finds its
    // distance, speed and delay. The offsetY_ of 10 set below lies inside this offset of 40, part
    // of the way along.
    configuration_["ui_offset"] = "40";
    configuration_["ui_speed"] = "100";
    configuration_["ui_delay"] = "40";
    TaskManager& tasks = TaskManager::instance();
    // The task manager is shared by the whole program, so tasks left by an earlier row are dropped
    // first and "stored task" is the only one.
    tasks.tasks_.clear();
    tasks.create("stored task", "Find the key");
    tasks.activateTask("stored task");
    UI& panel = SceneManager::getUI();
    // Two slots 16 wide, at 300 and 320, with a gap of 4 between them.
    for (int i = 0; i < 2; ++i) {
        auto* slot = new InventoryPosition("slot" + std::to_string(i));
        slot->setPlacement(Vector5d(AT_X + 20.0 * i, 700.0, 16.0, 16.0, 0.0));
        slot->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        panel.positions_.push_back(slot);
    }
    // Three things for two slots: one is always left over, so the scrolling in turnTheRow has
    // something to bring into view.
    for (int i = 0; i < 3; ++i) {
        auto* item = picture<CollectObject>("carried" + std::to_string(i));
        item->type_ = scene_types::OT_COLLECTOBJECT;
        item->setInventorized(true);
        panel.inventory_.push_back(item);
    }
    // Called once both the slots and the things are in place, since it has to match the one with
    // the other.
    panel.refreshInventory();
    // The rows named lines_[0] reach this line through at(0), which throws on an empty list, so at
    // least one line has to be here.
    panel.lines_ = {VT_Rect(20.0, 690.0, 200.0, 12.0)};
    panel.shifted_ = true;
    panel.setStatus(UI::SLIDING_IN);
    panel.offsetY_ = 10.0;
    panel.countDown_ = 0;
    // There is no object of the row's own to hand back. The panel's numbers are reached through
    // SceneManager::getUI(), and neither panelNumber nor turnTheRow looks at the pointer it is
    // given.
    return nullptr;
}

// The player's arrows turn the row of things carried, and a thing flying in aims at the
// first slot.
void turnTheRow(Serializable* /*none*/)
{
    // The current font is chosen again, as this step runs apart from the builder that first set
    // it.
    FontManager::setFont(LETTERING);
    UI& panel = SceneManager::getUI();
    // Both ways of scrolling are used in both directions, so the bent numbers meet each of the
    // four moves. The rectangle asked for last is thrown away: working it out is the point of the
    // call.
    panel.scrollOneForth();
    panel.scrollListBack();
    panel.scrollListForth();
    panel.scrollOneBack();
    panel.getInventoryRect();
}

// A close-up ring open over the room, drawn with the room through the way that leads to it:
// its slot, under the pointer in the middle of the screen, drawn at the sizes of the panel's
// collecting display and grown. The numbers are the panel's: the frames are watched in the
// room, as a probe among the ring's slots would count as a slot of its own.
Serializable* openRing(Scene& room)
{
    // The middle of a screen of 1024 by 768.
    constexpr double MIDDLE_X = 512.0;
    constexpr double MIDDLE_Y = 384.0;
    UI& panel = SceneManager::getUI();
    // These sizes belong to the shared panel and not to the ring. Each starts well inside the
    // limits its row tries: 150 and 55 against 10000, 40 against 1000, and the growth of 1.1
    // against 10.
    panel.collectItem_ = picture<Blitable>("ring.frame");
    panel.collectSlotRadius_ = 150.0f;
    panel.collectFocusRadius_ = 55.0f;
    panel.collectItemRadius_ = 40.0f;
    panel.collectActionRadiusMultiplier_ = 1.1f;
    auto* ring = new Collect();
    ring->setName("ring");
    ring->setType(scene_types::OT_COLLECT);
    ring->setPlacement(Vector5d(MIDDLE_X, MIDDLE_Y, 0.0, 0.0, 0.0));
    ring->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    ring->status_ = OpenState::OPEN;
    ring->countDown_ = 60000;
    auto* slot = new CollectSlot("ring slot");
    // The slot needs its way back to the ring as well as its place among the ring's children
    // below.
    slot->collect_ = ring;
    slot->loadTexture(StoredNumberTest::PICTURE);
    slot->setPlacement(Vector5d(MIDDLE_X, MIDDLE_Y, 0.0, 0.0, 0.0));
    slot->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    ring->addObject(slot, false);
    // One entry for the ring's one slot, marked as not yet collected. Another slot would need
    // another entry.
    ring->collection_ = {false};
    // The ring has to be among the scenes for the way's target to be found by name. Putting it at
    // the front leaves whichever scene was last still last.
    SceneManager::scenes_.insert(SceneManager::scenes_.begin(), ring);
    auto* way = new WalkObject();
    way->setName("to the ring");
    way->walkType_ = WalkObject::ZOOM;
    // Must stay the same as the name given to the ring above, as it is the only link from the way
    // to the ring.
    way->target_ = "ring";
    way->setFlags(FLAG_VISIBLE | FLAG_ENABLED);
    room.walkObjects_.push_back(way);
    return nullptr;
}

// A number of the panel.
template <class At>
test::StoredNumber panelNumber(const std::string& member, At at, const std::vector<test::BoundValue>& besides = {})
{
    // The accessor returns a reference, spelled out with auto&, so that the test can write the
    // panel's own field; plain auto would hand back a copy. The accessor is captured by value
    // because it outlives this call. The panel is looked up anew at each use rather than kept.
    return test::storedNumber(
        "UI::" + member, [at](Serializable*) -> auto& { return at(SceneManager::getUI()); }, besides);
}

// The member is used twice, as text for the row's name and as the field itself, so the two cannot
// drift apart. The preprocessor splits a braced bound at its commas, since braces do not shield
// them, and __VA_ARGS__ puts the pieces back together. With no bounds given, the list is simply
// empty.
#define VANTOR_PANEL_NUMBER(member, ...) \
    panelNumber(#member, [](UI& panel) -> auto& { return panel.member; }, {__VA_ARGS__})

// A number of the roster's first slot.
#define VANTOR_SLOT_NUMBER(member)                                                                           \
    test::storedNumber("RosterPosition::" #member, [](Serializable* roster) -> auto& {                      \
        return dynamic_cast<Roster&>(*roster).positions_.at(0)->member;                                      \
    })

// Each entry holds a title, the builder of the object, its numbers and a step to run once it is
// read, left empty where none is needed. A number may bring values of its own besides the extremes
// of its type. These mostly come in pairs around a limit: for minAngle_, -10000 is played and
// -10010 is refused, which pins the limit between the two.
const std::vector<StoredClass>& classes()
{
    // Built on the first call and kept until the program ends, so the reference returned stays
    // good and the table is ready whenever the test framework asks for the rows.
    static const std::vector<StoredClass> table = {
        {"Button",
         pressedButton,
         {
             VANTOR_NUMBER(Button, state_),
             VANTOR_NUMBER(Button, timer_),
         },
         {}},
        {"CheckBox",
         hoveredCheckBox,
         {
             VANTOR_NUMBER(CheckBox, state_, {"the first look", CheckBox::UNCHECKED, Expect::Played},
                           {"before the first look", CheckBox::UNCHECKED - 1, Expect::Refused},
                           {"the last look", CheckBox::DISABLED, Expect::Played},
                           {"past the last look", CheckBox::DISABLED + 1, Expect::Refused}),
         },
         {}},
        {"EditBox",
         typedName,
         {
             VANTOR_NUMBER(EditBox, maxLength_),
             VANTOR_NUMBER(EditBox, timerMax_),
             VANTOR_NUMBER(EditBox, textPosition_.x_),
             VANTOR_NUMBER(EditBox, textPosition_.y_),
             VANTOR_NUMBER(EditBox, textPosition_.w_),
             VANTOR_NUMBER(EditBox, textPosition_.h_),
             VANTOR_NUMBER(EditBox, textPosition_.rho_),
         },
         {}},
        {"Indicator, a dial",
         chargingDial,
         {
             VANTOR_NUMBER(Indicator, style_),
             VANTOR_NUMBER(Indicator, val_),
             VANTOR_NUMBER(Indicator, minVal_),
             VANTOR_NUMBER(Indicator, maxVal_),
             VANTOR_NUMBER(Indicator, minAngle_, {"the lowest angle", -1.0e4, Expect::Played},
                           {"below the lowest angle", -1.001e4, Expect::Refused}),
             VANTOR_NUMBER(Indicator, maxAngle_, {"the highest angle", 1.0e4, Expect::Played},
                           {"past the highest angle", 1.001e4, Expect::Refused}),
             VANTOR_NUMBER(Indicator, curTimer_),
             VANTOR_NUMBER(Indicator, maxTimer_),
             VANTOR_NUMBER(Indicator, center_.x_, {"the leftmost centre", -1.0e6, Expect::Played},
                           {"left of the leftmost centre", -1.001e6, Expect::Refused}),
             VANTOR_NUMBER(Indicator, center_.y_, {"the lowest centre", 1.0e6, Expect::Played},
                           {"below the lowest centre", 1.001e6, Expect::Refused}),
             VANTOR_NUMBER(Indicator, indicatorStatus_),
         },
         {}},
        {"Indicator, a turned name",
         resettingName,
         {
             VANTOR_NUMBER(Indicator, direction_, {"the highest angle", 1.0e4, Expect::Played},
                           {"past the highest angle", 1.001e4, Expect::Refused}),
             VANTOR_NUMBER(Indicator, perspective_, {"the lowest angle", -1.0e4, Expect::Played},
                           {"below the lowest angle", -1.001e4, Expect::Refused}),
             VANTOR_NUMBER(Indicator, size_),
             VANTOR_NUMBER(Indicator, resetCurTimer_),
             VANTOR_NUMBER(Indicator, resetMaxTimer_),
         },
         {}},
        {"PopupMessage",
         appearingPopup,
         {
             VANTOR_NUMBER(PopupMessage, startTime_),
             VANTOR_NUMBER(PopupMessage, runTime_),
             VANTOR_NUMBER(PopupMessage, stopTime_),
         },
         {}},
        {"Roster",
         rosterOfNames,
         {
             VANTOR_NUMBER(Roster, startPosition_),
             VANTOR_NUMBER(Roster, maxNameLength_),
             VANTOR_SLOT_NUMBER(slotPosition_.x_),
             VANTOR_SLOT_NUMBER(slotPosition_.y_),
             VANTOR_SLOT_NUMBER(slotPosition_.w_),
             VANTOR_SLOT_NUMBER(slotPosition_.h_),
             VANTOR_SLOT_NUMBER(slotPosition_.rho_),
         },
         showNames},
        {"Scrollbar",
         halfwaySlider,
         {
             VANTOR_NUMBER(Scrollbar, tileBase_.x_),
             VANTOR_NUMBER(Scrollbar, tileBase_.y_),
             VANTOR_NUMBER(Scrollbar, tileBase_.w_),
             VANTOR_NUMBER(Scrollbar, tileBase_.h_),
             VANTOR_NUMBER(Scrollbar, tileBase_.rho_),
             VANTOR_NUMBER(Scrollbar, area_.x),
             VANTOR_NUMBER(Scrollbar, area_.y),
             VANTOR_NUMBER(Scrollbar, area_.w),
             VANTOR_NUMBER(Scrollbar, area_.h),
             VANTOR_NUMBER(Scrollbar, val_, {"full", 1.0, Expect::Played},
                           {"not a number", std::numeric_limits<long double>::quiet_NaN(), Expect::Refused}),
         },
         {}},
        {"UI",
         slidingPanel,
         {
             VANTOR_PANEL_NUMBER(countDown_),
             VANTOR_PANEL_NUMBER(offsetX_),
             VANTOR_PANEL_NUMBER(offsetY_, {"raised the most", 1.0e4, Expect::Played},
                                 {"raised past the most", 1.001e4, Expect::Refused},
                                 {"lowered the most", -1.0e4, Expect::Played},
                                 {"lowered past the most", -1.001e4, Expect::Refused}),
             VANTOR_PANEL_NUMBER(inventoryAcceptor_.x),
             VANTOR_PANEL_NUMBER(inventoryAcceptor_.y),
             VANTOR_PANEL_NUMBER(inventoryAcceptor_.w),
             VANTOR_PANEL_NUMBER(inventoryAcceptor_.h),
             panelNumber("lines_[0].x", [](UI& panel) -> auto& { return panel.lines_.at(0).x; }),
             panelNumber("lines_[0].y", [](UI& panel) -> auto& { return panel.lines_.at(0).y; }),
             panelNumber("lines_[0].w", [](UI& panel) -> auto& { return panel.lines_.at(0).w; }),
             panelNumber("lines_[0].h", [](UI& panel) -> auto& { return panel.lines_.at(0).h; },
                         {{"the tallest line", 1.0e4, Expect::Played},
                          {"past the tallest line", 1.001e4, Expect::Refused}}),
             VANTOR_PANEL_NUMBER(cursor_),
             VANTOR_PANEL_NUMBER(collectCenterPos_.x),
             VANTOR_PANEL_NUMBER(collectCenterPos_.y),
             VANTOR_PANEL_NUMBER(collectCenterPos_.w),
             VANTOR_PANEL_NUMBER(collectCenterPos_.h),
             VANTOR_PANEL_NUMBER(collectItemPos_.x),
             VANTOR_PANEL_NUMBER(collectItemPos_.y),
             VANTOR_PANEL_NUMBER(collectItemPos_.w),
             VANTOR_PANEL_NUMBER(collectItemPos_.h),
             VANTOR_PANEL_NUMBER(collectFocusPos_.x),
             VANTOR_PANEL_NUMBER(collectFocusPos_.y),
             VANTOR_PANEL_NUMBER(collectFocusPos_.w),
             VANTOR_PANEL_NUMBER(collectFocusPos_.h),
         },
         turnTheRow},
        {"UI, the collecting display",
         openRing,
         {
             VANTOR_PANEL_NUMBER(collectSlotRadius_, {"the widest ring", 1.0e4, Expect::Played},
                                 {"past the widest ring", 1.001e4, Expect::Refused},
                                 {"below no ring", -1.0, Expect::Refused}),
             VANTOR_PANEL_NUMBER(collectFocusRadius_, {"the widest focus", 1.0e4, Expect::Played},
                                 {"past the widest focus", 1.001e4, Expect::Refused}),
             VANTOR_PANEL_NUMBER(collectItemRadius_, {"the widest slot", 1.0e3, Expect::Played},
                                 {"past the widest slot", 1.001e3, Expect::Refused}),
             VANTOR_PANEL_NUMBER(collectCenterRadius_),
             VANTOR_PANEL_NUMBER(collectActionRadiusMultiplier_, {"the most growth", 10.0, Expect::Played},
                                 {"past the most growth", 10.01, Expect::Refused},
                                 {"shrinking past nothing", -0.5, Expect::Refused}),
         },
         {}},
    };
    return table;
}

// Adds nothing to the shared fixture but a name of its own, under which the rows of this table are
// registered and can be filtered.
class GuiStoredNumbers : public StoredNumberTest {};

TEST_P(GuiStoredNumbers, AreRefusedOrPlayedWithinTheirBounds)
{
    // The fixture does the whole of the work for one row, so a new number needs only a new entry
    // in the table.
    playRow(GetParam());
}

// rowsOf turns the table of classes into single rows, and each becomes a test of its own, so one
// failing number does not hide the others. The framework requires the names of the cases to be
// unique, so entries for the same class need to be told apart, as the two for Indicator are by
// their titles.
INSTANTIATE_TEST_SUITE_P(Each, GuiStoredNumbers, ::testing::ValuesIn(test::rowsOf(classes())), test::NamedCases());

} // namespace
} // namespace vantor
