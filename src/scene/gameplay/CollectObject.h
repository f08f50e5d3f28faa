#pragma once

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include "scene/object/Blitable.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/Vectors.h"

namespace vantor {

// A collectable item: it lies in a scene, a close-up or a put target until the player takes
// it onto the cursor or sends it into the inventory panel, from where it can be used on
// other objects. It may carry its own pictures for the inventory and for dragging.
//
// So far this holds the item's data, its stored form and its hand-over to the inventory
// panel; taking, dragging and using the item come with the gameplay behaviour.
class CollectObject : public virtual DynamicObject {
public:
    // Named "undefined", as items read from a snapshot start; every stored field then
    // comes from the snapshot.
    CollectObject();
    // Deletes the inventory and drag pictures.
    ~CollectObject() override;

    bool isInventorized() const { return inventorized_; }
    // Entering the inventory puts the item's own picture to sleep when an inventory picture
    // stands for it; leaving it wakes that picture again. True.
    bool setInventorized(bool inventorized);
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
};

} // namespace vantor
