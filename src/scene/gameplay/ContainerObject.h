#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/base/Vectors.h"
#include "scene/gameplay/OpenState.h"
#include "scene/object/CompositeObject.h"

namespace vantor {

// One moving part of a container (a lid, a drawer, a door leaf) that a click opens or
// closes between two placements; the items inside it are its children and move with it.
// Its state is the root's status, an OpenState. With a delay it
// moves (and turns, when its marker points say so) between the two placements; without
// one it switches at once.
class ContainerObject : public virtual CompositeObject {
public:
    // Named "undefined"; zero placements, no marker points, no cursor animation.
    ContainerObject();
    ~ContainerObject() override;

    // --- own virtual operations ---
    virtual Vector3d setOpenPos(const Vector3d& position);
    virtual Vector3d setClosedPos(const Vector3d& position);
    // A child item (object type 6 or 7) whose drag type is not "ignore" (3) is still to
    // be collected.
    virtual bool hasUncollected() const;
    virtual void setRepeat(bool repeat) { repeat_ = repeat; }
    virtual bool isRepeat() const { return repeat_; }

    // Held shut by its container's lock, or let go; a pointer resting on the part takes the
    // look that goes with it at once.
    void holdShut(bool shut);

    // --- Clickable ---
    bool clickHook() override { return true; }

    // --- Serializable ---
    // Ends the movement: OPEN with the event FullyOpen, or CLOSED with FullyClosed.
    bool updateState() override;
    // "repeat", "delay", "rotateDirection" ("left" turns the other way), "cursor"; every
    // pair then goes on to the clickable and the drawable part. True.
    bool setParam(const std::string& name, const std::string& value) override;
    bool isInside(int x, int y) const override;
    // The child under the point, else the part itself.
    Serializable* getObjectAt(int x, int y) override;
    bool draw(const SDL_Rect* clip) override;
    // The pointer shows the part's cursor animation while it is over the part, the plain
    // pointer while the part is held shut.
    bool onMouseOver() override;
    bool onMouseOut() override;
    // Opens a closed part and closes an open one; false when disabled, spent or held shut.
    bool onLDown(int x, int y) override;
    // The clickable and drawable attributes, then "repeat".
    std::string getXmlAttributes() const override;
    // The part's own animation, stored as given.
    std::string getCursorAnimation() const override { return cursorAnimation_; }
    void setCursorAnimation(const std::string& animation) override { cursorAnimation_ = animation; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    Vector3d openPos_;                     // open placement: x, y, angle
    std::vector<Vector2d> openPosColors_;  // marker points of the open placement
    Vector3d closedPos_;                   // closed placement
    std::vector<Vector2d> closedPosColors_;
    bool firstSwitch_ = false;             // set by the first click that switches the part
    bool repeat_ = false;                  // may be switched again after the first switch
    std::int32_t delay_ = 0;               // 0 switches at once; anything else moves
    std::string cursorAnimation_;          // shown while the pointer is over the part
    // The container holding the part is locked. Not stored: the container sets it as it is
    // read, locked and unlocked. The scene hands a press to the part its hit test finds, not
    // to the container, so the lock must hold here.
    bool heldShut_ = false;

private:
    void post(ObjectEvent type) const;
    // The pointer's look over the part.
    std::string look() const;
};

} // namespace vantor
