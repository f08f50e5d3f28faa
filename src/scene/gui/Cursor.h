#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "scene/object/Vectors.h"
#include "scene/renderer/Texture.h"

namespace vantor {

class Blitable;
class Serializable;

// The game's mouse cursor. All of its state is class-wide: there is one pointer.
class Cursor {
public:
    // The pointer position minus half the screen width and height, refreshed on every
    // mouse motion; placed objects with a parallax factor drift against it.
    static inline Vector2d screenCenterOffset_;

    // --- life cycle, hover tracking and the held object ---
    // The cursor; the first call runs init.
    static Cursor& instance();
    // Reads the misclick penalty limits ("penalty_time", "penalty_size").
    static void init();
    // Forgets the hovered object and this event's entered list; releases the left button.
    static void reset();
    // reset, forgets the previous entered list and lets the held object go without telling
    // it (it goes with its level).
    static void clear();

    static Vector2d getScreenCenterOffset() { return screenCenterOffset_; }
    static int getMouseX() { return mouseX_; }
    static int getMouseY() { return mouseY_; }

    // Takes the object under the pointer (null for none) and enters it; refused (false)
    // for the held object.
    static bool setHovered(Serializable* object);
    // Records an object as under the pointer during this mouse event; ignored for null,
    // for one already recorded and while the left button is held.
    static void enter(Serializable* object);
    // Sends onMouseOut to the enabled objects the pointer left and onMouseOver to those it
    // entered (both lists frozen while the left button is held), then onMouseMove to every
    // enabled object under it.
    static void updateHover();
    static void onLDown() { leftButtonDown_ = true; }
    // Drops every reference to an object that is about to be destroyed.
    static void forget(Serializable* object);

    static bool isDragging() { return heldObject_ != nullptr; }
    static Serializable* getDragged() { return heldObject_; }
    // True for the held object, and when both it and the object are none.
    static bool isDragged(const Serializable* object);
    // Lets the held object go (its dragged state cleared); false when none is held.
    static bool dropDragged();

    // Run-time state (not persisted). The cursor owns none of these objects.
    static inline Serializable* hoveredObject_ = nullptr;
    static inline Serializable* heldObject_ = nullptr;
    static inline int mouseX_ = 0; // game coordinates
    static inline int mouseY_ = 0;
    static inline bool leftButtonDown_ = false; // freezes the hover lists
    static inline unsigned int penaltySize_ = 0; // misclicks that trigger a penalty
    static inline double penaltyTime_ = 0.0;     // ms in which they must fall
    static inline std::vector<Serializable*> enteredNow_;    // under the pointer in this event
    static inline std::vector<Serializable*> enteredBefore_; // after the previous event
    static inline bool showCursor_ = true;
    static inline std::string captionText_;
    static inline float captionAlpha_ = 0.0f; // 0 to 1

    // --- lens textures: drawables shown through a lens around the pointer ---
    // A copy of the lens texture stored under the name; an empty (invalid) texture for a
    // name not held.
    static Texture getLensTexture(const std::string& name);
    // True at once when a valid lens texture of that name is stored; otherwise loads
    // "/textures/" + name and stores it. A texture that cannot be loaded is fatal:
    // "CRITICAL ERROR: lens texture not found!", exit code 42.
    static bool loadLensTexture(const std::string& name);
    // Lens textures by name; persisted with the cursor.
    static inline std::map<std::string, Texture> lensTexMap_;

    // --- cursor animations: shown at the pointer while it is over an interactive object ---
    // Selects the animation of that name; the empty name, "none" and a name that is not a
    // known animation select none.
    static void setAnimation(std::string name);
    // The selected animation's name; "" when none is selected.
    static const std::string& getAnimationName() { return animationName_; }
    // The cursor animations: name to animation object (owned by the cursor) and its offset
    // from the pointer. Persisted with the cursor.
    static inline std::map<std::string, std::pair<Blitable*, Vector2d>> animation_;
    // Run-time only.
    static inline std::string animationName_;
};

} // namespace vantor
