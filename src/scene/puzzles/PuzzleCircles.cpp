/*
 * Runs a puzzle in which pictures are turned about their own centres with the mouse until their
 * angle is back at 0. start() shuffles the angles and switches input on, onLDown() picks a circle,
 * update() turns it after the cursor on each step, and onLUp() decides whether it snaps home.
 * These steps share dragIndex_ and dragPosition_, while the flag beside each circle records that
 * it is home. Progress is reported as Done events, first under a circle's name and, once all flags
 * are set, under the puzzle's.
 */
#include "scene/puzzles/PuzzleCircles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "scene/base/Logger.h"
#include "scene/base/MathHelpers.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/Event.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/PuzzleCircles";
constexpr double TWO_PI = 6.283185307179586;
constexpr int HINT_LEVEL = 9;

} // namespace

PuzzleCircles::PuzzleCircles() = default;

PuzzleCircles::~PuzzleCircles()
{
    // The binding is by reference, so setting the pointer to null changes the entry in the list
    // itself.
    for (auto& [circle, fixed] : circles_) {
        delete circle;
        circle = nullptr;
    }
}

void PuzzleCircles::shuffleCircles()
{
    // The two lists are paired by index below, so a difference in length would read past the end
    // of the angles.
    if (circleAngles_.size() != circles_.size()) {
        VLOG(0x500, FILE_CONST, "vantor::PuzzleCircles::shuffleCircles")
            << "WARNING: circles puzzle " << getName() << " has " << circles_.size() << " circles but "
            << circleAngles_.size() << " start angles; the circles are left as they are" << logEnd;
        return;
    }
    for (std::size_t i = 0; i < circles_.size(); ++i) {
        double angle = circleAngles_[i];
        // A random start keeps twice the snap tolerance away from home, so that a circle
        // never starts close enough to snap at the first touch.
        if (angle == 0.0)
            angle = randomFloat(static_cast<float>(2.0 * fixRange_), static_cast<float>(TWO_PI - 2.0 * fixRange_));
        // Bound by reference, so that clearing the flag below reaches the stored pair.
        auto& [circle, fixed] = circles_[i];
        if (circle != nullptr) {
            Vector5d position = circle->getPosition();
            position.rho_ = angle;
            circle->setPlacement(position);
        }
        fixed = false;
    }
}

DynamicObject* PuzzleCircles::heldCircle() const
{
    // The index is also read from a snapshot, so it is checked against the list before use.
    if (dragIndex_ < 0 || static_cast<std::size_t>(dragIndex_) >= circles_.size())
        return nullptr;
    return circles_[static_cast<std::size_t>(dragIndex_)].first;
}

// The qualified call runs only the Blitable step of a circle and bypasses any override of update()
// in its own class.
void PuzzleCircles::updateCircles(int dt)
{
    for (auto it = circles_.rbegin(); it != circles_.rend(); ++it)
        if (it->first != nullptr)
            it->first->Blitable::update(dt);
}

void PuzzleCircles::postDone(const std::string& source)
{
    ObjectManager::postEvent(Event(source, ObjectEvent::Done, 0, "", "", ""));
}

bool PuzzleCircles::updateState()
{
    for (auto it = circles_.rbegin(); it != circles_.rend(); ++it)
        if (it->first != nullptr)
            it->first->updateState();
    return Blitable::updateState();
}

bool PuzzleCircles::setParam(const std::string& name, const std::string& value)
{
    if (name == "fixRange") {
        float range = 0.0f;
        // Text that does not begin with a number leaves the old tolerance in place.
        if (std::sscanf(value.c_str(), "%f", &range) == 1)
            fixRange_ = range;
    }
    return DynamicObject::setParam(name, value);
}

bool PuzzleCircles::isInside(int x, int y) const
{
    // A circle that reaches beyond the puzzle's own area still counts as part of the puzzle.
    bool inside = Clickable::isInside(x, y);
    for (const auto& [circle, fixed] : circles_)
        if (circle != nullptr && circle->isInside(x, y))
            inside = true;
    return inside;
}

bool PuzzleCircles::update(int dt)
{
    updateCircles(dt);
    if (dragIndex_ >= 0) {
        const int x = Cursor::getMouseX();
        const int y = Cursor::getMouseY();
        // Turning goes on only while the pointer stays over the puzzle.
        if (SceneManager::getObjectAt(x, y) != static_cast<Serializable*>(this)) {
            // Leaving the puzzle counts as a release, so a circle near home still snaps and may
            // complete the puzzle here.
            PuzzleCircles::onLUp(x, y);
            updateCircles(dt);
            return Blitable::update(dt);
        }
        DynamicObject* circle = heldCircle();
        if (circle != nullptr && !circles_[static_cast<std::size_t>(dragIndex_)].second) {
            const Vector2d pointer(x, y);
            Vector5d position = circle->getPosition();
            const Vector2d centre = position;
            // Only the change of the pointer's direction is added, so the circle does not jump to
            // face the cursor. If the direction from the centre goes from 0.5 to 0.7, a circle at
            // 1.0 moves to 1.2.
            position.rho_ +=
                centre.angleTo(pointer.x_, pointer.y_) - centre.angleTo(dragPosition_.x_, dragPosition_.y_);
            // This lifts a negative angle by a single turn and leaves angles above a full turn
            // alone; onLUp() reduces those before it judges them.
            if (position.rho_ < 0.0)
                position.rho_ += TWO_PI;
            circle->setPlacement(position);
            // The next step measures from here; without this the same movement would be added
            // again on every update.
            dragPosition_ = pointer;
        }
    }
    updateCircles(dt);
    return Blitable::update(dt);
}

bool PuzzleCircles::draw(const SDL_Rect* clip)
{
    if (!isVisible())
        return false;
    for (auto it = circles_.rbegin(); it != circles_.rend(); ++it)
        if (it->first != nullptr)
            it->first->draw(clip);
    return Blitable::draw(clip);
}

bool PuzzleCircles::onLUp(int x, int y)
{
    if (isDone_ || !active_)
        return Blitable::onLUp(x, y);
    if (DynamicObject* circle = heldCircle()) {
        // A circle may have been turned any number of times round: only its angle within
        // one turn decides.
        double angle = std::fmod(circle->getPosition().rho_, TWO_PI);
        // fmod keeps the sign of its input, so -0.05 stays -0.05 and becomes about 6.233 here,
        // which the test below sees as close to a full turn.
        if (angle < 0.0)
            angle += TWO_PI;
        const double range = fixRange_;
        // Home can be reached from either side. With a tolerance of 0.1, angles up to 0.1 or from
        // about 6.183 upwards snap, while 0.3 stays where it was let go.
        if (angle <= range || angle >= TWO_PI - range) {
            Vector5d position = circle->getPosition();
            position.rho_ = 0.0;
            circle->setPlacement(position);
            circles_[static_cast<std::size_t>(dragIndex_)].second = true;
            postDone(circle->getName());
        }
    }
    // Checked after the snap above, so the release that fixes the last circle also finishes the
    // puzzle. Its own event is posted before the puzzle's.
    const bool allFixed = std::all_of(circles_.begin(), circles_.end(), [](const auto& entry) { return entry.second; });
    if (allFixed) {
        isDone_ = true;
        postDone(getName());
    }
    // Cleared last, because the snap above still needs the index to find the circle and its flag.
    dragIndex_ = -1;
    return Blitable::onLUp(x, y);
}

bool PuzzleCircles::onLDown(int x, int y)
{
    if (!isDone_ && active_) {
        // The search runs from first to last while draw() goes from last to first, so where
        // circles overlap the click goes to the one drawn on top. Change both orders together.
        for (std::size_t i = 0; i < circles_.size(); ++i) {
            const auto& [circle, fixed] = circles_[i];
            if (circle == nullptr || !circle->isInside(x, y))
                continue;
            // A fixed circle takes the click but cannot be turned.
            dragIndex_ = fixed ? -1 : static_cast<std::int32_t>(i);
            // Starting from the point of the click makes the first update() add only the movement
            // made since then.
            dragPosition_ = Vector2d(x, y);
            return true;
        }
    }
    return Blitable::onLDown(x, y);
}

bool PuzzleCircles::start()
{
    // A finished puzzle has to go through reset() before it can be started again.
    if (isDone_)
        return false;
    enable();
    active_ = true;
    dragIndex_ = -1;
    shuffleCircles();
    return true;
}

bool PuzzleCircles::stop()
{
    // Angles and fixed flags stay as they are, but a later start() shuffles them anew.
    disable();
    active_ = false;
    return true;
}

bool PuzzleCircles::reset()
{
    isDone_ = false;
    dragIndex_ = -1;
    shuffleCircles();
    return true;
}

bool PuzzleCircles::isHintable(int level) const
{
    // The level must match exactly; a higher one does not count.
    return level == HINT_LEVEL && isHintShown() && isVisible() && isSensitive() && isEnabled();
}

bool PuzzleCircles::skip()
{
    postDone(getName());
    return true;
}

bool PuzzleCircles::solve()
{
    // The circles are set home without events of their own; only the puzzle's Done follows, from
    // skip().
    for (auto& [circle, fixed] : circles_) {
        if (circle != nullptr) {
            Vector5d position = circle->getPosition();
            position.rho_ = 0.0;
            circle->setPlacement(position);
        }
        isDone_ = true;
        fixed = true;
    }
    return PuzzleCircles::skip();
}

void PuzzleCircles::sleep()
{
    for (auto& [circle, fixed] : circles_)
        if (circle != nullptr)
            circle->sleep();
    Blitable::sleep();
}

void PuzzleCircles::wakeUp()
{
    for (auto& [circle, fixed] : circles_)
        if (circle != nullptr)
            circle->wakeUp();
    Blitable::wakeUp();
}

template <class Archive>
void PuzzleCircles::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("fixRange_", fixRange_);
    ar& make_nvp("isDone_", isDone_);
    ar& make_nvp("active_", active_);
    ar& make_nvp("dragIndex_", dragIndex_);
    ar& make_nvp("dragPosition_", dragPosition_);
    serializeOwners(ar, "circles_", circles_);
    ar& make_nvp("circleAngles_", circleAngles_);
    if constexpr (Archive::is_loading::value) {
        // Checked only after both lists have been read. The exception stops a load whose circles
        // and angles could not be paired by index.
        if (circleAngles_.size() != circles_.size())
            throw PuzzleDataError("PuzzleCircles '" + name_ + "': " + std::to_string(circles_.size()) +
                                  " circles but " + std::to_string(circleAngles_.size()) +
                                  " start angles");
    }
}

} // namespace vantor

// serialize() is a template defined in this source file, so other files cannot instantiate it
// themselves.
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleCircles)
