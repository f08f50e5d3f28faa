#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/Blitable.h"
#include "scene/object/Clickable.h"
#include "scene/renderer/Texture.h"

namespace vantor {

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
    // it (it goes with its level); the look those objects gave goes with them, and the
    // hover waits to be taken again where the pointer rests.
    static void clear();
    // What lies under the resting pointer changed without a motion (another screen shown, a
    // level loaded): the scene manager hovers the pointer's point again in its next update
    // (SceneManager::followPointer). Any hover taken since answers it.
    static void hoverAgain() { hoverPending_ = true; }
    static bool isHoverPending() { return hoverPending_; }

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
    // Drops every reference to the object. Runs for every object as it is destroyed (the
    // root destructor's hook): it only compares pointers.
    static void forget(Serializable* object);

    // The pointer moved to the game point (x, y): the held object follows it (onDrag),
    // then the point becomes the cursor's position. True.
    static bool onMouseMove(int& x, int& y);
    // The left button went up: a held object that takes drops is dropped on the hovered
    // object, or given back (onRDown) when that refuses; an inventory item stays held.
    static void onLUp();
    // A click that nothing took: the top scene hears of it (event 30), a scene that draws
    // hits shows a fading mark ("hit.png") and plays the cursor's click sound, and, while a
    // hidden-object list is open, the misclick counts towards the difficulty's penalty
    // ("__ui" event 23 when the count reaches "penalty_size_<difficulty>"). While the
    // layer is off it only wipes the marks and the count.
    static void onMissClick(int x, int y);
    // Once a frame: misclicks older than the penalty window are dropped, and once a whole
    // window has passed since a penalty, "__ui" hears that it is over (event 22).
    static void expireMisclicks();
    // The raw window position of the last mouse event, in window pixels.
    static void setWindowX(int x) { windowX_ = x; }
    static void setWindowY(int y) { windowY_ = y; }
    static int getWindowX() { return windowX_; }
    static int getWindowY() { return windowY_; }

    // The cursor layer, once a frame: the pointer's pictures advance; drawn last, the held
    // object (when it is drawn by dragging) and the pointer (an animation, else the image),
    // unless the operating system's pointer stands in for it.
    // The caption follows the hovered object (faded over "caption_decay_on"/"_off" ms).
    static bool update(int dt);
    // Held object, misclick marks, the caption box, then the pointer.
    static bool draw();
    // Give back and take again the textures of the pointer's pictures, the marks and the
    // lens textures (device reset); a second call in a row gives nothing back twice.
    static void sleep();
    static void wakeUp();
    static bool isSleeping() { return sleeping_; }

    // The operating system's pointer instead of the drawn cursor: shown or hidden through
    // SDL; in full screen, switching warps the pointer to its last window position (shown)
    // or to the window's centre (hidden).
    static void showSystemCursor(bool show);
    static bool isSystemCursor() { return systemCursor_; }
    // The system pointer's shape (IDC_* identifier) the event pump shows.
    static std::int32_t getSystemCursorId() { return systemCursorId_; }
    static void setSystemCursorId(std::int32_t id) { systemCursorId_ = id; }
    // While the animation of that name is selected, the system pointer takes the shape of
    // that IDC_* name (the arrow for an unknown name).
    static void registerSystemCursor(const std::string& animation, const std::string& shape);

    static bool isDragging() { return heldObject_ != nullptr; }
    static Serializable* getDragged() { return heldObject_; }
    // True for the held object, and when both it and the object are none; while an item
    // group is held, also for each piece joined into it.
    static bool isDragged(const Serializable* object);
    // Takes an item, a complete item group or a puzzle controller onto the cursor and marks
    // it dragged; false when something is held already, for null and for anything else.
    static bool startDrag(Serializable* object);
    // Lets the held object go (its dragged state cleared); false when none is held.
    static bool dropDragged();

    // Run-time state (not persisted). The cursor owns none of these objects.
    static inline Serializable* hoveredObject_ = nullptr;
    static inline Serializable* heldObject_ = nullptr;
    static inline int mouseX_ = 0; // game coordinates
    static inline int mouseY_ = 0;
    static inline bool leftButtonDown_ = false; // freezes the hover lists
    static inline bool hoverPending_ = false;   // see hoverAgain
    static inline unsigned int penaltySize_ = 0; // misclicks that trigger a penalty
    static inline double penaltyTime_ = 0.0;     // ms in which they must fall
    static inline std::vector<Serializable*> enteredNow_;    // under the pointer in this event
    static inline std::vector<Serializable*> enteredBefore_; // after the previous event
    // --- the cursor layer on or off ("$cursor") ---
    // While it is off the layer draws nothing and records no misclick marks; the flag is
    // persisted with the cursor.
    static void show() { showCursor_ = true; }
    static void hide() { showCursor_ = false; }
    static bool isShown() { return showCursor_; }
    static inline bool showCursor_ = true;
    static inline std::string captionText_;
    static inline int windowX_ = 0; // window pixels of the last mouse event
    static inline int windowY_ = 0;
    static inline bool systemCursor_ = false;
    static inline std::int32_t systemCursorId_ = 32512; // IDC_ARROW
    static inline std::vector<std::uint32_t> missClicks_; // ms clock readings
    // The clock reading of the last penalty while its window still runs.
    static inline std::optional<std::uint32_t> penaltyStart_;
    // Milliseconds since the program started; tests put a clock of their own here.
    static inline std::uint32_t (*clock_)() = nullptr;
    static inline float captionAlpha_ = 0.0f; // 0 to 1
    // The misclick marks on screen, oldest first, each with its remaining life in ms. The
    // cursor owns the marks.
    static inline std::vector<std::pair<Blitable*, int>> hits_;
    static inline bool sleeping_ = false; // textures given back
    // Animation name to the system pointer's shape shown while it is selected.
    static inline std::map<std::string, std::int32_t> systemCursorIds_;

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

    // --- persisted look ("core.dat"): the cursor owns every object here ---
    static inline Blitable* image_ = nullptr;       // drawn when no animation is selected
    static inline Blitable* leftCaption_ = nullptr; // the caption box's end pieces
    static inline Blitable* rightCaption_ = nullptr;
    static inline Blitable* midCaption_ = nullptr;  // repeated as often as the text needs
    static inline Vector2d leftOffset_;  // left piece from the caption origin
    static inline Vector2d rightOffset_; // right piece from the end of the text
    static inline Vector2d midOffset_;   // middle pieces (only y is used)
    static inline Vector2d textOffset_;  // caption text (only y is used)
    // Per cursor animation, the scale factors used while that animation moves.
    static inline std::map<std::string, Vector3d> animMoveScaleKoef_;

    // Run before the cursor is read: deletes the image, the caption pieces and every
    // animation object, empties the animation list, runs reset, forgets the entered
    // objects and clears the caption and the selected animation. Reading the core file
    // twice therefore replaces the cursor's look instead of adding to it.
    static void dispose();
    // Run after the cursor has been read; nothing further to do. True.
    static bool afterLoad() { return true; }
    // The offsets and scale factors as read: ValueRangeError naming the first one outside
    // its range.
    static void checkStored();

    // The stored form is class-wide: any cursor object reads and writes the same data.
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    template <class Archive>
    static void serializeFields(Archive& ar);
};

} // namespace vantor
