// The path move of an object's step sequence: the object follows a spline through the
// step's points at the speed the path gives, taking on the path's angle, scale and
// opacity on the way.
//
// The spline lives in the spline manager under the object's name while the move runs, so a
// second move of the same name cannot start meanwhile. The move that registered it gives
// the name back when it ends, when its object is destroyed, and when its step is dropped
// half-way (the next move of the name then takes the name over). A move read back from a
// save finds no spline (the manager is not part of a save) and rebuilds it from its
// points; its distance travelled is in the step.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "scene/logic/ObjectManager.h"
#include "scene/logic/StepperKinds.h"
#include "scene/math/SplineManager.h"
#include "scene/object/Blitable.h"
#include "scene/object/Clickable.h"
#include "scene/object/DestructionHooks.h"
#include "scene/object/Event.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/SceneManager.h"

namespace vantor::step_kinds {

namespace {

// argv_: the number of points n, then per point x, y, angle, alpha, speed, scale.
constexpr std::size_t VALUES_PER_POINT = 6;
constexpr std::size_t MIN_POINTS = 3;
// Every number of a point lies within this (pixels, radians, opacity, pixels a second, scale),
// and the points lie within this many pixels of one another in all: the path is sampled every
// few pixels when it is built, which must take a frame's time at most.
constexpr float MOST_PATH_NUMBER = 1.0e6f;
constexpr double MOST_PATH_LENGTH = 1.0e6;

// The control points of the step; none when its arguments are malformed.
std::vector<CMSplinePoint> pathPoints(const std::vector<float>& argv)
{
    if (argv.size() < 1 + MIN_POINTS * VALUES_PER_POINT || (argv.size() - 1) % VALUES_PER_POINT != 0)
        return {};
    const std::size_t n = (argv.size() - 1) / VALUES_PER_POINT;
    if (argv[0] != static_cast<float>(n))
        return {};
    const auto usable = [](float value) { return std::fabs(value) <= MOST_PATH_NUMBER; };
    if (!std::all_of(argv.begin() + 1, argv.end(), usable))
        return {};
    std::vector<CMSplinePoint> points(n);
    double length = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const float* v = &argv[1 + i * VALUES_PER_POINT];
        if (i > 0)
            length += std::hypot(v[0] - points[i - 1].position_.x_, v[1] - points[i - 1].position_.y_);
        if (length > MOST_PATH_LENGTH)
            return {};
        points[i].position_ = Vector3d(v[0], v[1], v[2]);
        points[i].alpha_ = v[3];
        points[i].speed_ = v[4];
        points[i].scale_ = v[5];
    }
    return points;
}

// Which object's move registered each name in the spline manager. Only compared with and
// dropped when an object ends, never called through. Never destroyed, so objects that end
// late in the program's exit still find it.
std::map<std::string, const Serializable*>& pathOwners()
{
    static auto* owners = new std::map<std::string, const Serializable*>();
    return *owners;
}

// The object's front step is a path move under way (started, not yet finished).
bool runsPath(const Serializable* object)
{
    const std::vector<Step>& steps = object->stepper_->steps_;
    return !steps.empty() && steps.front().type_ == ST_SPLINE_MOVE && steps.front().var_ >= 0.0f;
}

// Another object's move holds the name.
bool heldByAnother(const std::string& name, const Serializable* object)
{
    const auto owner = pathOwners().find(name);
    return owner != pathOwners().end() && owner->second != object && runsPath(owner->second);
}

void release(const std::string& name)
{
    pathOwners().erase(name);
    SplineManager::instance().remove(name);
}

// Registers the move's spline under the name, taking over a name whose own move is no
// longer under way. False when the name is taken otherwise.
bool registerPath(const std::string& name, const CMSpline& spline, const Serializable* object)
{
    if (pathOwners().count(name) != 0)
        release(name);
    if (!SplineManager::instance().add(name, spline))
        return false;
    pathOwners()[name] = object;
    return true;
}

// A move that ends with its object gives its name back.
void forgetPathsOf(Serializable* object)
{
    for (auto owner = pathOwners().begin(); owner != pathOwners().end();) {
        if (owner->second == object) {
            SplineManager::instance().remove(owner->first);
            owner = pathOwners().erase(owner);
        } else {
            ++owner;
        }
    }
}

[[maybe_unused]] const bool forgetsPathsOfDestroyedObjects = DestructionHooks::add(&forgetPathsOf);

void post(const std::string& name, ObjectEvent type, std::int32_t typeMod)
{
    ObjectManager::postEvent(Event(name, type, typeMod, std::string(), std::string(), std::string()));
}

// The path as it stands in the manager, rebuilt and registered when a move read back from
// a save misses it; null when the path cannot be had. A path under the name that cannot be
// followed (one of the core file's, without a segment or a length) ends the move as well.
const CMSpline* runningPath(const std::string& name, const std::vector<CMSplinePoint>& points,
                            const Serializable* object)
{
    if (const CMSpline* registered = SplineManager::instance().find(name))
        return registered->isReady() ? registered : nullptr;
    CMSpline rebuilt;
    if (!rebuilt.build(points, CMSpline::TYPE_CENTRIPETAL) || !rebuilt.isReady()
        || !registerPath(name, rebuilt, object))
        return nullptr;
    return SplineManager::instance().find(name);
}

} // namespace

// Kind 10. var_ is the distance travelled, -1 before the first run. Malformed arguments,
// an object that cannot be drawn, a path without length or a name whose move runs
// elsewhere finish the step at once without moving anything.
bool splineMove(Step& step, Serializable* object)
{
    auto* mover = dynamic_cast<Blitable*>(object);
    if (mover == nullptr)
        return true;
    const std::vector<CMSplinePoint> points = pathPoints(step.argv_);
    if (points.empty())
        return true;
    const std::string name = object->getName();
    if (heldByAnother(name, object))
        return true;

    if (step.var_ < 0.0f) {
        CMSpline spline;
        if (!spline.build(points, CMSpline::TYPE_CENTRIPETAL) || !spline.isReady()
            || !registerPath(name, spline, object))
            return true;
        if (!step.str_.empty()) {
            mover->clearEffects();
            mover->addZoneEffect(step.str_, dynamic_cast<Clickable*>(object), 0.0f, 0.0f, -1, 1, true);
        }
        step.var_ = 0.0f;
        post(name, ObjectEvent::PathStarted, 0);
        return false;
    }

    const CMSpline* path = runningPath(name, points, object);
    if (path == nullptr)
        return true;
    const float length = path->getLength();
    // The distance kept in a save lies on the path; one that does not counts from its nearer end.
    const float before = std::isnan(step.var_) ? 0.0f : std::clamp(step.var_, 0.0f, length);
    float distance = before + static_cast<float>(getFrameTime()) * path->getSpeed(before) / 1000.0f;
    distance = std::min(std::max(distance, 0.0f), length);
    const int segment = path->segmentAt(distance);
    if (segment != path->segmentAt(before))
        post(name, ObjectEvent::WaypointReached, segment);

    const Vector3d at = path->getPosition(distance);
    mover->setPosition(at.x_, at.y_, at.rho_);
    mover->setScale(path->getScale(distance));
    mover->setOwnOpacity(path->getAlpha(distance));
    step.var_ = distance;
    if (distance < length)
        return false;
    post(name, ObjectEvent::PathDone, 0);
    const auto owner = pathOwners().find(name);
    if (owner != pathOwners().end() && owner->second == object)
        release(name);
    return true;
}

} // namespace vantor::step_kinds
