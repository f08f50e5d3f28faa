#pragma once

#include <cstdint>
#include <vector>

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/gameplay/CollectObject.h"
#include "scene/gui/InventoryPosition.h"
#include "scene/object/Blitable.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/Vectors.h"

namespace vantor {

// The inventory panel ("__ui"): the collected items shown through a row of slots, the
// objects drawn above the scenes (dialogs, frame overlays, pop-ups, items in flight) and the
// layout of the collecting display. Its slide state is the root's status: 2 slid out,
// 3 shown, 4 sliding in, 5 sliding out.
//
// So far this holds the panel's data, its stored form, what it does right after being read
// and the scrolling of the inventory; sliding, hit tests and drawing come with the GUI
// behaviour.
class UI : public virtual CompositeObject {
public:
    // Named "__ui", panel and main part shown, then invoked (visible, enabled, answering
    // the mouse).
    UI();
    // Deletes the fixed objects, the inventory, the slots and the collecting display.
    ~UI() override;

    // Run right after the panel has been read: the first time, the panel is shifted by the
    // configuration value "ui_offset" (remembered in shifted_, which is stored); then it
    // wakes up.
    bool afterLoad();

    // --- the inventory's scrolling window ---
    // Puts the items from index cursor_ on into the slots, first limiting cursor_ to
    // 0 .. max(0, items - slots); items in a slot are placed on it, except the one the
    // cursor holds. True.
    bool refreshInventory();
    // One item further or back; a whole row of slots back or further. Each refreshes.
    bool scrollOneForth();
    bool scrollOneBack();
    bool scrollListBack();
    bool scrollListForth();
    // The panel itself shown, enabled and answering the mouse, or none of these. True.
    bool inventoryOn();
    bool inventoryOff();

    // --- the main part ("$ui") and the fixed objects the hint commands look for ---
    // While the main part is off only frame overlays take clicks and only items in flight
    // are drawn among the fixed objects.
    virtual void hideMain() { showMain_ = false; }
    virtual void showMain() { showMain_ = true; }
    virtual bool isMainShown() const { return showMain_; }
    // The first fixed object of that name; a frame overlay of another name is searched
    // among its children before the next fixed object. Null when none.
    virtual Serializable* findFixed(const std::string& name) const;
    // Every fixed object whose name contains the text, each frame overlay followed by those
    // of its children whose names contain it.
    virtual std::vector<Serializable*> findFixedContaining(const std::string& text) const;

    // --- Serializable ---
    // The fixed objects and the items fade with the panel (a NaN reaches none of them);
    // then the panel's own opacity.
    void setOwnOpacity(float opacity) override;
    // The inventory items (all but the one on the cursor) and the slots move with the
    // panel, the task lines too (vertically); then the composite's children. 0.
    double moveX(double dx) override;
    double moveY(double dy) override;
    // The composite first, then every fixed object, item and slot, then the collecting
    // display's objects.
    void sleep() override;
    void wakeUp() override;

    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    std::int32_t countDown_ = 0;            // ms before a shown panel slides out
    double offsetX_ = 0.0;
    double offsetY_ = 0.0;                  // how far the panel is raised (0 out .. "ui_offset")
    bool shifted_ = false;                  // the one-time shift by "ui_offset" is done
    std::vector<Serializable*> fixed_;      // owned: drawn above the scenes
    SDL_Rect inventoryAcceptor_{0, 0, 0, 0};
    std::vector<CollectObject*> inventory_; // owned: the items, in display order
    std::vector<InventoryPosition*> positions_; // owned: the slots, left to right
    std::vector<VT_Rect> lines_;            // places of the numbered task lines
    std::int32_t cursor_ = 0;               // index of the item in the first slot
    Blitable* collectCenter_ = nullptr;     // owned: the collecting display's objects
    Blitable* collectItem_ = nullptr;
    Blitable* collectItemCover_ = nullptr;
    Blitable* collectFocus_ = nullptr;
    SDL_Rect collectCenterPos_{0, 0, 0, 0};
    SDL_Rect collectItemPos_{0, 0, 0, 0};
    SDL_Rect collectFocusPos_{0, 0, 0, 0};
    float collectSlotRadius_ = 100.0f;
    float collectFocusRadius_ = 0.0f;
    float collectItemRadius_ = 0.0f;
    float collectCenterRadius_ = 0.0f;
    float collectActionRadiusMultiplier_ = 0.0f;
    bool showPanel_ = true;  // the scene manager lets the panel be drawn
    bool showMain_ = true;   // the main part is on
    bool freezState_ = false; // a shown panel does not count down

private:
    std::int32_t itemCount() const;
    std::int32_t slotCount() const;

    template <class Archive>
    void serializeFields(Archive& ar);
};

template <class Archive>
void UI::serializeFields(Archive& ar)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("countDown_", countDown_);
    ar& make_nvp("offsetX_", offsetX_);
    ar& make_nvp("offsetY_", offsetY_);
    ar& make_nvp("shifted_", shifted_);
    ar& make_nvp("fixed_", fixed_);
    ar& make_nvp("inventoryAcceptor_", inventoryAcceptor_);
    ar& make_nvp("inventory_", inventory_);
    ar& make_nvp("positions_", positions_);
    ar& make_nvp("lines_", lines_);
    ar& make_nvp("cursor_", cursor_);
    ar& make_nvp("collectCenter_", collectCenter_);
    ar& make_nvp("collectItem_", collectItem_);
    ar& make_nvp("collectItemCover_", collectItemCover_);
    ar& make_nvp("collectFocus_", collectFocus_);
    ar& make_nvp("collectCenterPos_", collectCenterPos_);
    ar& make_nvp("collectItemPos_", collectItemPos_);
    ar& make_nvp("collectFocusPos_", collectFocusPos_);
    ar& make_nvp("collectSlotRadius_", collectSlotRadius_);
    ar& make_nvp("collectFocusRadius_", collectFocusRadius_);
    ar& make_nvp("collectItemRadius_", collectItemRadius_);
    ar& make_nvp("collectCenterRadius_", collectCenterRadius_);
    ar& make_nvp("collectActionRadiusMultiplier_", collectActionRadiusMultiplier_);
    ar& make_nvp("showPanel_", showPanel_);
    ar& make_nvp("showMain_", showMain_);
    ar& make_nvp("freezState_", freezState_);
}

template <class Archive>
void UI::save(Archive& ar, const unsigned int /*version*/) const
{
    // Written exactly as held; the cast only lets one field list serve both directions.
    const_cast<UI*>(this)->serializeFields(ar);
}

template <class Archive>
void UI::load(Archive& ar, const unsigned int /*version*/)
{
    serializeFields(ar);
    afterLoad();
}

} // namespace vantor
