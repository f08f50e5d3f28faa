#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/base/Vectors.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gui/InventoryPosition.h"
#include "scene/object/Blitable.h"
#include "scene/object/CompositeObject.h"

namespace vantor {

// The inventory panel ("__ui"): the collected items shown through a row of slots, the
// objects drawn above the scenes (dialogs, frame overlays, pop-ups, items in flight) and the
// layout of the collecting display. Its slide state is the root's status, a PanelSlide.
class UI : public virtual CompositeObject {
public:
    // Where the panel is in its slide; stored in snapshots, so the numbers stay.
    enum PanelSlide : std::int32_t {
        SLID_OUT = 2,
        SHOWN = 3,
        SLIDING_IN = 4,
        SLIDING_OUT = 5,
    };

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
    // Takes every occurrence of the item, and every empty entry, out of the inventory and
    // refreshes the slots; false for a null item.
    bool removeFromInventory(CollectObject* item);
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

    // --- hit testing, drawing and state the scene manager uses ---
    // The first fixed dialog (type 12) that is visible, answers the mouse and holds the
    // point; null when none.
    virtual Serializable* getDialogAt(int x, int y);
    // The object under the point inside the first fixed frame overlay (type 17) that is
    // visible, answers the mouse and holds the point; null when none.
    virtual Serializable* getOverlayObjectAt(int x, int y);
    // Every fixed dialog, then every fixed frame overlay; true.
    virtual bool drawDialogs(const SDL_Rect* clip);
    // The persons of every fixed dialog, in list order, drawn behind the panel; true.
    bool showDialogPersons(const SDL_Rect* clip);
    virtual bool drawOverlays(const SDL_Rect* clip);
    // The panel slides out now. True.
    virtual bool slideOut();
    // A panel slid out or sliding out starts sliding in; either way no countdown runs. True.
    virtual bool slideIn();
    // Holds a shown panel open: while set, it does not count down towards sliding out.
    void setFreezState(bool freeze) { freezState_ = freeze; }
    bool getFreezState() const { return freezState_; }
    // Shows the first fixed frame overlay of that name ("none" first hides them all; an
    // empty name does nothing).
    virtual void showOverlay(const std::string& name);
    // Hides every fixed frame overlay of that name, or all of them for an empty name.
    virtual void hideOverlay(const std::string& name);
    // Whether the panel itself is drawn this frame (the scene manager decides every frame).
    virtual void hidePanel() { showPanel_ = false; }
    virtual void showPanel() { showPanel_ = true; }
    // Adds an object drawn above the scenes, at the front or the back; pop-up messages are
    // kept last. False for null and for an object already there.
    bool addFixed(Serializable* object, bool atFront);

    // --- the inventory ---
    // Puts an item into the inventory: back into its slot, merged into a listed entry
    // that takes it, or at the front as a new entry made visible in the slots. With slide
    // the panel slides in. False only for null.
    bool addToInventory(CollectObject* item, bool slide);
    // The last items fill the slots (no refresh of its own).
    void scrollToEnd();
    // Makes the last item of that name visible in the slots.
    void scrollTo(const std::string& name);
    // Whether an item of that name is in the inventory; the first such item, else null.
    virtual bool hasInInventory(const std::string& name) const;
    virtual CollectObject* findInInventory(const std::string& name) const;
    const std::vector<Serializable*>& getFixed() const { return fixed_; }
    // The first slot showing the item, else null.
    virtual InventoryPosition* findPosition(const CollectObject* item) const;
    // The first slot where it lies while the panel is slid out (its y lowered by the
    // current raise); all zero without slots. Items flying in aim at it.
    SDL_Rect getInventoryRect() const;
    // Keeps an item used up on a target until the level goes: it left every list and
    // registry, and is freed with the panel's other objects.
    void keepUsedUp(CollectObject* item);
    const std::vector<CollectObject*>& getUsedUp() const { return usedUp_; }
    // Commands ("$revoke", "$dismiss", ...) to the fixed objects of those types or names (or
    // of any other, with exclude), not to the panel itself; true when each took it.
    bool applyCommandByTypes(const std::vector<std::int32_t>& types, int command, bool exclude) override;
    bool applyCommandByNames(const std::vector<std::string>& names, int command, bool exclude) override;

    // --- the collecting display's layout, read by the close-ups and their slots ---
    float getCollectSlotRadius() const { return collectSlotRadius_; }
    float getCollectFocusRadius() const { return collectFocusRadius_; }
    float getCollectItemRadius() const { return collectItemRadius_; }
    float getCollectActionRadiusMultiplier() const { return collectActionRadiusMultiplier_; }
    Blitable* getCollectItem() const { return collectItem_; }
    Blitable* getCollectItemCover() const { return collectItemCover_; }
    SDL_Rect getCollectCenterPos() const { return collectCenterPos_; }
    SDL_Rect getCollectItemPos() const { return collectItemPos_; }

    // --- drawing above the scenes ---
    // Pop-up messages, then the dim when the scene manager dims at this level. True.
    virtual bool drawPopups(const SDL_Rect* clip);
    // Every fixed object but frame overlays, dialogs and pop-ups (only items while the main
    // part is off). True.
    virtual bool drawFixed(const SDL_Rect* clip);

    // --- carrying the inventory over a level load ---
    // The names of the listed items, in display order.
    std::vector<std::string> getInventoryNames() const;
    // In a freshly read level, sends every item registered under one of the names into the
    // inventory through its step queue (quietly: the panel does not slide). A null entry,
    // an object that is no item and an item already in the inventory are passed over.
    // True when any such entry was met. The names are in display order, and the items
    // keep it: each takes its place among those carried in before it, whatever order their
    // steps run in, behind anything taken since.
    bool restoreInventory(const std::vector<std::string>& names);

    // --- Serializable ---
    // The slide: 2 slid out, 3 shown (counting down "ui_delay" once the pointer has left),
    // 4 sliding in, 5 sliding out, over "ui_offset" pixels in "ui_speed" ms. True.
    bool updateState() override;
    // The fixed objects (a dialog's fades run here), the items' effects, items in flight
    // that are done, then the panel.
    bool update(int dt) override;
    // Pop-ups and dim, then (unless the hidden-object list is open or the main part is off)
    // the panel, its slots from the last, the numbered task lines and the fixed objects.
    // False when no usable font is current for the task lines.
    bool draw(const SDL_Rect* clip) override;
    // The last fixed object under the point decides; otherwise false.
    bool onLDown(int x, int y) override;
    // The pointer came over a slot: no countdown, and a slid-out panel slides in.
    bool onMouseOver() override;
    // The pointer left: a shown or sliding-in panel counts down "ui_delay".
    bool onMouseOut() override;
    bool onMouseMove(int x, int y) override;
    // Only while the main part is on and the panel visible and enabled: the panel's
    // children, a slot holding an item or a fixed object holds the point.
    bool isInside(int x, int y) const override;
    // A fixed object (not a dialog or frame overlay) under the point, else, unless the
    // hidden-object list is open or the panel is off, the item of the slot under the
    // point, else the panel's own child.
    Serializable* getObjectAt(int x, int y) override;
    // Unlinks every occurrence among the fixed objects, then among the panel's children.
    bool removeObject(Serializable* object) override;
    // Empties the panel for the next level: the fixed objects, items, slots and the
    // collecting display are deleted, the slide and scroll state reset; the show switches
    // and the collecting display's rectangles stay.
    bool clearChildren() override;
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
    // The raise, the task lines' heights and the collecting display's radii as read:
    // ValueRangeError naming the first one outside its range.
    void checkStored() const;

    std::int32_t countDown_ = 0;            // ms before a shown panel slides out
    double offsetX_ = 0.0;
    double offsetY_ = 0.0;                  // pixels the panel is raised (0 out .. "ui_offset")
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
    // Owned, not persisted: items used up on a target in this level.
    std::vector<CollectObject*> usedUp_;

private:
    std::int32_t itemCount() const;
    std::int32_t slotCount() const;
    // Where an item carried in by the last load goes: behind what was taken since the load
    // and what was carried before it.
    std::vector<CollectObject*>::iterator carriedPlace(const CollectObject& item);

    // Not persisted: the names carried in by the last load, in display order, and those
    // of them still on their way into the inventory.
    std::vector<std::string> carried_;
    std::vector<std::string> arriving_;

    template <class Archive>
    void serializeFields(Archive& ar);
};

} // namespace vantor
