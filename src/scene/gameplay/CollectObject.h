#pragma once

#include <functional>
#include <optional>
#include <string>

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/Blitable.h"
#include "scene/object/DynamicObject.h"
#include "scene/renderer/ScreenMode.h"

namespace vantor {

// A collectable item: it lies in a scene, a close-up or a put target until the player takes
// it onto the cursor or sends it into the inventory panel, from where it can be used on
// other objects. It may carry its own pictures for the inventory and for dragging.
class CollectObject : public virtual DynamicObject {
public:
    // Named "undefined", as items read from a snapshot start; every stored field then
    // comes from the snapshot.
    CollectObject();
    // A new item (object type 6): collectable, but hidden, disabled and deaf to the mouse
    // until its scene description switches it on.
    explicit CollectObject(const std::string& name);
    // Leaves the registries, gives back its textures, deletes the inventory and drag
    // pictures and says so on the console.
    ~CollectObject() override;

    // --- own operations ---
    virtual void setDragRectOrig(SDL_Rect rect) { dragRectOrig_ = rect; }
    // Replace (and delete) the picture on the cursor or in the inventory; a new picture
    // sleeps or wakes with the item. True.
    virtual bool setDragImage(Blitable* image);
    virtual Blitable* getDragImage() const { return dragImage_; }
    virtual bool setInventoryImage(Blitable* image);
    virtual Blitable* getInventoryImage() const { return inventory_; }
    virtual bool isInventorized() const { return inventorized_; }
    // Entering the inventory puts the item's own picture to sleep when an inventory picture
    // stands for it; leaving it wakes that picture again. True.
    virtual bool setInventorized(bool inventorized);
    virtual bool isInEffectPending() const { return inEffectPending_; }
    virtual void setInEffectPending(bool pending) { inEffectPending_ = pending; }
    virtual bool isDone() const { return itemDone_; }
    // The held item goes back where it came from: into its inventory slot, or to the
    // rectangle it was taken from; then the cursor lets it go (its answer).
    virtual bool returnDragged(int x, int y);

    // Sends the item from its scene into the inventory panel (the scene manager decides
    // whether it may go), sliding the panel in when asked; the item is then drawn at full
    // opacity and brightness. The scene manager's answer.
    bool moveToInventory(bool slideIn);
    // The scene's idle sparkle may pick the item.
    bool isAutoHint() const { return autoHint_; }
    // Keeps the idle sparkle off the item (not persisted).
    bool isBlickSuppressed() const { return blickSuppressed_; }
    void setBlickSuppressed(bool suppressed) { blickSuppressed_ = suppressed; }
    // The idle sparkle: one random effect of "blick_effects" at a random point of the item
    // where the item is the topmost object. False when no such effect or point was found.
    virtual bool startBlick();
    // Where a glint on an item placed at `place` (centre, width, height) shows: random points
    // of its rectangle are tried until `onItem` says the item is the topmost object at one; at
    // most n + 1 of them, n being a tenth of the area in hundreds of pixels (a size beyond
    // any screen counts as the largest one). None: nullopt.
    static std::optional<IntPoint> findGlintPoint(const Vector5d& place,
                                                  const std::function<bool(int x, int y)>& onItem);

    // --- Serializable ---
    // The click: onto the cursor or into the inventory by the container's and the item's
    // drag types (see the source for the order of the rules).
    bool onLDown(int x, int y) override;
    // The item follows the pointer, its grab point kept under it. True.
    bool onDrag(int x, int y) override;
    // Cancels a drag of this item: back where it came from (event 47 when it came from a
    // scene). True.
    bool onRDown(int x, int y) override;
    // The held item used on an object: slots, doors, put targets and walk zones answer at
    // once; anything else hears of it through event 10 and the rules.
    bool dropOn(Serializable* target) override;
    // The item's own reaction to a use no rule took (doors, put targets, the slot of its
    // name, walk zones); a use that takes it uses the item up. Another item's slot in a
    // close-up refuses it, posting the use event (10) on the close-up for the rules.
    bool acceptItem(Serializable* target) override;
    // An item under the pointer never takes a dropped object.
    bool acceptsDrop() const override { return false; }
    bool onMouseMove(int x, int y) override;
    bool onLUp(int x, int y) override;
    bool onRUp(int x, int y) override;
    void setOverlaysVisible(bool visible) override;
    // Into rect when given (an inventory slot), with the inventory or drag picture when
    // one stands for the item; highlighted green (enabled) or red when sensitive.
    bool draw(const SDL_Rect* rect) override;
    bool isHintable(int level) const override;
    bool hint(int level) override;
    void sleep() override;
    void wakeUp() override;
    bool fadeIn(int ms) override;
    bool fadeOut(int ms) override;
    void setOwnOpacity(float opacity) override;
    void setDrawEffect(int effect) override;
    void setDrawEffectProgress(float progress) override;
    // "drag" (also keeps the idle sparkle off an "ignore" item) and "autoHint"; every pair
    // goes on to the dynamic object.
    bool setParam(const std::string& name, const std::string& value) override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    // Persisted as "done_"; named apart so that it does not hide Movable's motion flag.
    bool itemDone_ = false;
    // Persisted as "dragged_"; named apart from the root's own dragged flag, which is the
    // one the cursor sets.
    bool itemDragged_ = false;
    SDL_Rect dragRectOrig_{0, 0, 0, 0}; // where an item taken from a scene returns to
    bool inventorized_ = false;         // the item is in the inventory panel
    Blitable* inventory_ = nullptr;     // owned: the item's picture in the inventory
    Blitable* dragImage_ = nullptr;     // owned: the item's picture on the cursor
    float cursorX_ = 0.0f;              // grab offset from the rectangle's left edge
    float cursorY_ = 0.0f;              // grab offset from its top edge
    bool inEffectPending_ = false;      // run-time only: the panel owes it an arrival effect
    bool autoHint_ = true;              // the scene's idle sparkle may pick the item
    bool blickSuppressed_ = false;      // run-time only

protected:
    // Used up on a target: off the cursor, out of the inventory (the panel keeps it until the
    // level goes), hidden, deaf, out of every registry and asleep.
    void useUp();
    // The picture drawn into a slot rectangle: centred at its own size when it is smaller
    // both ways, else stretched to the rectangle.
    static SDL_Rect fitInto(const SDL_Rect& picture, const SDL_Rect& slot);
};

} // namespace vantor
