/*
 * Moves one part between its closed and open placements. A press reads the status, posts Opening
 * or Closing and sets up a motion; updateState then steps that motion and, when it ends, stores
 * the resting status and posts the closing event of the pair. With a delay of 0 the press does all
 * of this itself. The flag heldShut_ both refuses the press and changes the pointer's look.
 * Reading a part also checks that its placements and markers lie in a usable range.
 */
#include "scene/gameplay/ContainerObject.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "scene/base/ValueRange.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/Event.h"
#include "scene/object/Movable.h"

namespace vantor {

namespace {

constexpr std::int32_t OT_COLLECTOBJECT = 6;
constexpr std::int32_t OT_COLLECTGROUP = 7;


constexpr double MOVE_TIME = 1000.0; // ms of an opening or closing movement
// Marker sets give a turn only when both hold the three points of a segment.
constexpr std::size_t MARKERS_FOR_TURN = 3;

// Where a part's placements and markers may lie, and its angles: far beyond any screen and
// any turn, near enough that a motion between them stays finite and countable in pixels.
constexpr ValueRange PLACE{"pixels", -1.0e6, 1.0e6};
constexpr ValueRange ANGLE{"radians", -1.0e6, 1.0e6};

} // namespace

ContainerObject::ContainerObject() = default;

ContainerObject::~ContainerObject() = default;

void ContainerObject::post(ObjectEvent type) const
{
    // The event carries the part's own name, which is the name Container::observeParts subscribes
    // to.
    ObjectManager::postEvent(Event(getName(), type, 0, "", "", ""));
}

Vector3d ContainerObject::setOpenPos(const Vector3d& position)
{
    openPos_ = position;
    return openPos_;
}

Vector3d ContainerObject::setClosedPos(const Vector3d& position)
{
    closedPos_ = position;
    return closedPos_;
}

bool ContainerObject::setParam(const std::string& name, const std::string& value)
{
    if (name == "repeat") {
        // Exactly "true" switches it on; any other text, "1" or "True" included, switches it off.
        repeat_ = value == "true";
    } else if (name == "delay") {
        int delay = 0;
        // Text that does not begin with a number leaves the old delay in place, while "12ms" reads
        // as 12.
        if (std::sscanf(value.c_str(), "%d", &delay) == 1)
            delay_ = delay;
    } else if (name == "rotateDirection") {
        rotInverted_ = value == "left";
    } else if (name == "cursor") {
        setCursorAnimation(value);
    }
    Clickable::setParam(name, value);
    Blitable::setParam(name, value);
    return true;
}

std::string ContainerObject::getXmlAttributes() const
{
    return Clickable::getXmlAttributes() + Blitable::getOwnXmlAttributes() + " repeat=\"" +
           (repeat_ ? "true" : "false") + "\"";
}

bool ContainerObject::isInside(int x, int y) const
{
    if (!isSensitive())
        return false;
    return Clickable::isInside(x, y) || CompositeObject::isInside(x, y);
}

Serializable* ContainerObject::getObjectAt(int x, int y)
{
    if (Serializable* child = CompositeObject::getObjectAt(x, y))
        return child;
    return Clickable::isInside(x, y) ? this : nullptr;
}

bool ContainerObject::draw(const SDL_Rect* clip)
{
    return CompositeObject::draw(clip);
}

std::string ContainerObject::look() const
{
    // Entering the part and changing its lock both ask here, so the two cannot show different
    // pointers.
    return heldShut_ ? std::string() : getCursorAnimation();
}

void ContainerObject::holdShut(bool shut)
{
    // The flag is stored first because look() reads it. The cursor is shared by the whole scene,
    // so it is touched only while the pointer is on this part.
    heldShut_ = shut;
    if (isEntered())
        Cursor::setAnimation(look());
}

bool ContainerObject::onMouseOver()
{
    Cursor::setAnimation(look());
    // Marked as entered, as any clickable is, so that a lock coming or going under the resting
    // pointer changes the look at once.
    Clickable::onMouseOver();
    return CompositeObject::onMouseOver();
}

bool ContainerObject::onMouseOut()
{
    Cursor::setAnimation("");
    Clickable::onMouseOut();
    return CompositeObject::onMouseOut();
}

bool ContainerObject::onLDown(int /*x*/, int /*y*/)
{
    // Without repeat_ a part switches once: the first press opens a closed part, the next is
    // refused and the part stays open.
    if (!isEnabled() || heldShut_ || (firstSwitch_ && !repeat_))
        return false;
    double angleClosed = 0.0;
    double angleOpen = 0.0;
    // The direction runs from the first marker to the third. With any other number of markers both
    // angles stay 0, so the part slides without turning.
    if (openPosColors_.size() == MARKERS_FOR_TURN && closedPosColors_.size() == MARKERS_FOR_TURN) {
        angleClosed = directionAngle(closedPosColors_[0].x_, closedPosColors_[0].y_, closedPosColors_[2].x_,
                                     closedPosColors_[2].y_);
        angleOpen = directionAngle(openPosColors_[0].x_, openPosColors_[0].y_, openPosColors_[2].x_,
                                   openPosColors_[2].y_);
    }
    if (status_ == OpenState::CLOSED) {
        firstSwitch_ = true;
        // The whole switch is completed within this press, so updateState finds a resting status
        // and no motion to step.
        if (delay_ == 0) {
            post(ObjectEvent::FullyOpen);
            post(ObjectEvent::Opening);
            status_ = OpenState::OPEN;
            setMoving(false);
            return true;
        }
        post(ObjectEvent::Opening);
        status_ = OpenState::OPENING;
        const double turn = angleOpen - angleClosed;
        const double rho = getMotionRho();
        // The place starts from the closed placement but the angle from the motion's present one,
        // and the turn is added to that below. The angle stored in openPos_ is not used here.
        setStart(closedPos_.x_, closedPos_.y_, rho);
        double dx = openPos_.x_ - closedPos_.x_;
        double dy = openPos_.y_ - closedPos_.y_;
        // One marker on each side is enough to replace the plain offset, and openPos_ then has no
        // say in the end point. Example: closed marker (100, 100), part at (110, 100), open marker
        // (200, 150), turn of a quarter circle with cosine 0 and sine 1. The relative place (10,
        // 0) turns into (0, 10), so dx = 0 + 200 - 110 = 90 and dy = 10 + 150 - 100 = 60.
        if (!openPosColors_.empty() && !closedPosColors_.empty()) {
            // The part's place relative to its closed marker, turned with the markers and
            // carried to the open marker.
            const double here_x = getX();
            const double here_y = getY();
            const float rx = static_cast<float>(here_x - closedPosColors_[0].x_);
            const float ry = static_cast<float>(here_y - closedPosColors_[0].y_);
            const float c = std::cos(static_cast<float>(turn));
            const float s = std::sin(static_cast<float>(turn));
            const float turnedX = rx * c - ry * s;
            const float turnedY = rx * s + ry * c;
            dx = turnedX + openPosColors_[0].x_ - here_x;
            dy = turnedY + openPosColors_[0].y_ - here_y;
        }
        setEnd(closedPos_.x_ + dx, closedPos_.y_ + dy, rho + turn);
        setTime(MOVE_TIME);
        setMoveTime(MOVE_TIME); // a line takes this as its duration when it starts
        setRotating(turn != 0.0);
        setMoving(true);
        return true;
    }
    if (status_ == OpenState::OPEN) {
        firstSwitch_ = true;
        if (delay_ == 0) {
            post(ObjectEvent::FullyClosed);
            post(ObjectEvent::Closing);
            status_ = OpenState::CLOSED;
            setMoving(false);
            return true;
        }
        post(ObjectEvent::Closing);
        status_ = OpenState::CLOSING;
        // Used only to decide whether the motion rotates; the final angle comes from closedPos_
        // itself, so closing ends on the stored placement whatever the markers say.
        const double turn = angleClosed - angleOpen;
        // Closing starts where the motion now stands, not at openPos_, since markers may have led
        // the opening to a different point.
        setStart(getMotionX(), getMotionY(), getMotionRho());
        setEnd(closedPos_.x_, closedPos_.y_, closedPos_.rho_);
        setTime(MOVE_TIME);
        setMoveTime(MOVE_TIME);
        setRotating(turn != 0.0);
        setMoving(true);
        return true;
    }
    // A press during a movement is accepted but changes nothing: the part neither stops nor turns
    // back.
    return true;
}

bool ContainerObject::updateState()
{
    if (status_ == OpenState::CLOSED || status_ == OpenState::OPEN) {
        setMoving(false);
    } else if (status_ == OpenState::OPENING) {
        if (updateMotion()) {
            // The status changes before the event goes out, because a container hearing FullyOpen
            // asks its parts' statuses in isComplete.
            status_ = OpenState::OPEN;
            post(ObjectEvent::FullyOpen);
        }
    } else if (status_ == OpenState::CLOSING) {
        if (updateMotion()) {
            status_ = OpenState::CLOSED;
            post(ObjectEvent::FullyClosed);
        }
    }
    // The drawable's update steps the motion once more, so a movement runs at twice the
    // speed of its time; the content is tuned to that.
    return Blitable::updateState();
}

bool ContainerObject::hasUncollected() const
{
    for (Serializable* child : objects_) {
        if (child == nullptr)
            continue;
        const std::int32_t type = child->getType();
        if (type != OT_COLLECTOBJECT && type != OT_COLLECTGROUP)
            continue;
        // A child with a matching type number that is not a Clickable has no drag type to ask for
        // and is not counted.
        const auto* item = dynamic_cast<const Clickable*>(child);
        if (item != nullptr && item->getDragType() != DRAG_IGNORE)
            return true;
    }
    return false;
}

template <class Archive>
void ContainerObject::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    // Fields are read back in the order they were written, so moving one of these lines makes
    // existing snapshots unreadable. The base comes first, and the checks below need the name it
    // brings.
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("openPos_", openPos_);
    ar& make_nvp("openPosColors_", openPosColors_);
    ar& make_nvp("closedPos_", closedPos_);
    ar& make_nvp("closedPosColors_", closedPosColors_);
    ar& make_nvp("firstSwitch_", firstSwitch_);
    ar& make_nvp("repeat_", repeat_);
    ar& make_nvp("delay_", delay_);
    ar& make_nvp("cursorAnimation_", cursorAnimation_);
    if constexpr (Archive::is_loading::value) {
        // The checks get a label such as "lid": openPosColors_[2].x_, which names the object, the
        // list, the entry and the coordinate.
        const std::string what = "\"" + getName() + "\": ";
        for (const auto& [place, name] : {std::pair{&openPos_, "openPos_"}, std::pair{&closedPos_, "closedPos_"}}) {
            PLACE.check(place->x_, what + name + ".x_");
            PLACE.check(place->y_, what + name + ".y_");
            ANGLE.check(place->rho_, what + name + ".rho_");
        }
        for (const auto& [markers, name] :
             {std::pair{&openPosColors_, "openPosColors_"}, std::pair{&closedPosColors_, "closedPosColors_"}}) {
            for (std::size_t i = 0; i < markers->size(); ++i) {
                const std::string at = what + name + "[" + std::to_string(i) + "]";
                PLACE.check((*markers)[i].x_, at + ".x_");
                PLACE.check((*markers)[i].y_, at + ".y_");
            }
        }
    }
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::ContainerObject)
