#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/gameplay/OpenState.h"
#include "scene/object/DynamicObject.h"

namespace vantor {

// A door that opens and closes by a frame animation when clicked and may stay locked until
// the player puts the right keys into its keyholes (a keyhole counts as filled while it is
// visible). Its state is the root's status, an OpenState. It
// draws its current frame and its keyholes instead of a picture of its own.
class DoorObject : public virtual DynamicObject {
public:
    // Named "undefined"; no frames, no keyholes; the rest comes from the snapshot.
    DoorObject();
    // Deletes every keyhole, then every frame.
    ~DoorObject() override;

    // --- own virtual operations ---
    // Without keyholes the lock flag; with keyholes, while one of them is still empty.
    virtual bool isLocked() const;
    virtual bool isFirstSwitch() const { return firstSwitch_; }
    virtual void setRepeat(bool repeat) { repeat_ = repeat; }
    virtual bool isRepeat() const { return repeat_; }

    // --- DynamicObject ---
    // "none" while locked, and once open for a door that switches only once.
    std::string getCursorAnimationName() const override;

    // --- Blitable: the highlight reaches the door, its frames and its keyholes ---
    void setFrameHighlight(bool highlight) override;
    void setOutlineHighlight(bool highlight) override;

    // --- Serializable ---
    // The animation: at most one frame step per update, then the drawable's own update.
    bool updateState() override;
    // "cur_frame", "keep", "first_switch", "locked", "keys", "repeat", "key_<index>"; every
    // pair then goes on to the dynamic object, whose answer is the answer.
    bool setParam(const std::string& name, const std::string& value) override;
    // Locks with empty keyholes (event 34); unlocks with every keyhole filled (event 62).
    bool lock() override;
    bool unlock() override;
    // The current frame's own hit test; false while the frame index is out of range.
    bool isInside(int x, int y) const override;
    // The current frame (cross-fading into the next while it moves), then the keyholes.
    bool draw(const SDL_Rect* clip) override;
    // A key into a keyhole of its name; true when the key was taken from the player.
    bool dropOn(Serializable* item) override;
    // Locked: event 60; else opens a closed door or closes an open one. Always true.
    bool onLDown(int x, int y) override;
    std::string getXmlAttributes() const override;
    // Level 3: locked with a key for it in the inventory; level 7: closed and unlocked.
    bool isHintable(int level) const override;
    bool hint(int level) override;
    void sleep() override;
    void wakeUp() override;
    // Frames and keyholes follow the door's parallax shift.
    bool updateOffset() override;

    // The door takes no other pointer input.
    bool onMouseMove(int x, int y) override;
    bool onDrag(int x, int y) override;
    bool onDragStart(int x, int y) override;
    bool onDragEnd(int x, int y) override;
    bool onLUp(int x, int y) override;
    bool onRUp(int x, int y) override;
    bool onRDown(int x, int y) override;
    bool onWheelDown(int x, int y) override;
    bool onWheelUp(int x, int y) override;
    bool inputHookA(int x, int y) override;
    bool inputHookB(int x, int y) override;
    bool clickHook() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    std::vector<DynamicObject*> doorframes_; // owned: frame 0 closed ... last open
    std::vector<DynamicObject*> keyholes_;   // owned: one per key; visible = key placed
    std::int32_t frameDelay_ = 0;            // ms spent on the current frame
    std::int32_t curFrame_ = -1;             // the frame shown; -1 without frames
    bool locked_ = false;                    // used only when there are no keyholes
    bool firstSwitch_ = false;
    bool repeat_ = false;
    bool keepKeys_ = false;                  // a used key stays with the player
    bool keysOnly_ = false;                  // a key must be dropped on its own keyhole

private:
    // Milliseconds one animation frame lasts; at least 1, so that a very high speed still
    // gives a frame length to divide by.
    int frameLength() const;
    bool hasFrame(int index) const { return index >= 0 && index < static_cast<int>(doorframes_.size()); }
    void post(ObjectEvent type) const;
    // The pointer takes an object's look as it enters it; a door changes its look as it
    // opens, closes, locks and unlocks, under a pointer that may rest on it all the while.
    // A pointer on the door shows the look of the door as it is now.
    void showLookUnderPointer() const;
};

} // namespace vantor
