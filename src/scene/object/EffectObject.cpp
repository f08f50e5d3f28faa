/*
 * Runs a scene object whose only visible output is particle generators, which it can clip to the
 * drawn shape of a mask and fly along waypoints. Each update first moves the generators towards
 * the waypoint in trajectoryIdx_, posting events on arrival and at the end of the path, and then
 * runs the drawable's own update. Values come in as name and text pairs through setParam, or from
 * an archive through serialize, which checks them before running the object ahead by its warm
 * start. The index ties start, addTrajectoryPoint and travel together: -1 means not travelling, 1
 * or more is the waypoint flown to.
 */
#include "scene/object/EffectObject.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "scene/base/Logger.h"
#include "scene/base/LowPerformance.h"
#include "scene/base/TextHelpers.h"
#include "scene/base/ValueRange.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/EffectGenerator.h"
#include "scene/object/SceneView.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/EffectObject";
constexpr std::uint64_t CODE_WARNING = 0x1000000080000000ULL;

// The leading number of the text, as "%d" and "%f" read it; the field keeps its
// value when there is none.
void scanInto(const std::string& value, std::int32_t& field)
{
    int number = 0;
    // Reading stops at the first character that does not fit, so "12abc" gives 12 and "3.7" gives
    // 3, while "abc" gives no number at all.
    if (std::sscanf(value.c_str(), "%d", &number) == 1)
        field = number;
}

void scanInto(const std::string& value, float& field)
{
    float number = 0.0f;
    if (std::sscanf(value.c_str(), "%f", &number) == 1)
        field = number;
}

// One settable name and the way its text is applied. The lambdas below capture nothing, so each
// converts to a plain function pointer and the whole table can be constexpr.
struct EffectProperty {
    std::string_view name;
    void (*apply)(EffectObject& object, const std::string& value);
};

// Names have to be unique, since setParam stops at the first match. For mask and generate only the
// exact text "true" switches on and any other text switches off, whereas a number that cannot be
// read leaves the old value.
constexpr EffectProperty EFFECT_PROPERTIES[] = {
    {"stopOnTrajectoryDone",
     [](EffectObject& o, const std::string& v) { o.stopOnTrajectoryDone_ = parseBool(v, false); }},
    {"mask", [](EffectObject& o, const std::string& v) { o.useMask_ = v == "true"; }},
    {"generate", [](EffectObject& o, const std::string& v) { o.setGenerate(v == "true"); }},
    {"maxCount", [](EffectObject& o, const std::string& v) { scanInto(v, o.maxCount_); }},
    {"totalCount", [](EffectObject& o, const std::string& v) { scanInto(v, o.totalCount_); }},
    {"meanDelay", [](EffectObject& o, const std::string& v) { scanInto(v, o.meanDelay_); }},
    {"varDelay", [](EffectObject& o, const std::string& v) { scanInto(v, o.varDelay_); }},
    {"effect", [](EffectObject& o, const std::string& v) { o.effect_ = v; }},
    {"warmStartDelay",
     [](EffectObject& o, const std::string& v) {
         scanInto(v, o.warmStartDelay_);
         // A warm start that is too long is shortened here, while checkStored refuses one that
         // comes from an archive. NaN fails this comparison and stays; warmStart then takes it as
         // no delay.
         if (o.warmStartDelay_ > static_cast<float>(EffectContainer::MOST_WARM_UP_MS)) {
             VLOG(CODE_WARNING, FILE_CONST, "vantor::EffectObject::setParam")
                 << "WARNING: \"" << o.getName() << "\": warm start \"warmStartDelay\" of " << o.warmStartDelay_
                 << " ms is more than the " << EffectContainer::MOST_WARM_UP_MS << " run; "
                 << EffectContainer::MOST_WARM_UP_MS << " is used" << logEnd;
             o.warmStartDelay_ = static_cast<float>(EffectContainer::MOST_WARM_UP_MS);
         }
     }},
};

} // namespace

EffectObject::EffectObject() = default;

// Serializable and Blitable are virtual bases, so the most derived class initialises them. A class
// derived from this one has to pass them the name itself.
EffectObject::EffectObject(const std::string& effectName, const Vector3d& position, std::int32_t count)
    : Serializable(effectName), Blitable(effectName), DynamicObject(effectName), maxCount_(count), totalCount_(count)
{
    setFlags(FLAG_VISIBLE);
    clearFlags(FLAG_ENABLED | FLAG_SENSITIVE);
    setType(OT_EFFECT);
    // Both delays still have their initial value of 0 here, and totalCount_ already holds count.
    addEffect(effectName, position, meanDelay_, varDelay_, totalCount_, EffectGenerator::MOST_KEPT, false);
    Blitable::setPosition(position.x_, position.y_, position.rho_);
}

EffectObject::~EffectObject()
{
    delete mask_;
}

// ---------------------------------------------------------------- own
// operations

bool EffectObject::hasTrajectory() const
{
    // A single waypoint already counts, although start and travel need at least two before
    // anything moves.
    return !trajectory_.empty();
}

void EffectObject::reservedHook(std::int32_t /*value*/) {}

void EffectObject::reservedHook() {}

void EffectObject::addTrajectoryPoint(const Vector5d& coord, float speed, std::int32_t time, bool active)
{
    // Set again on every call. With one waypoint travel sees a count of 1 and does nothing, so
    // movement begins once the second is added. The generators then fly from wherever they are,
    // because start puts them on the first waypoint only while the index is negative.
    trajectoryIdx_ = 1;
    trajectory_.emplace_back(coord, speed, time, active);
}

bool EffectObject::warmStart()
{
    // The negated comparison makes NaN count as no delay, along with 0 and negative values.
    if (!(warmStartDelay_ > 0.0f))
        return true;
    // A delay beyond the int range would make the conversion undefined; no warm
    // start could use that much anyway.
    const int total = warmStartDelay_ >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(warmStartDelay_);
    return warmUp(total, WARM_START_STEP_MS, false);
}

void EffectObject::setMask(Blitable* mask)
{
    // Without this test, setting the same mask again would delete it and keep a dangling pointer.
    if (mask == mask_)
        return;
    delete mask_;
    mask_ = mask;
}

// ---------------------------------------------------------------- Serializable

bool EffectObject::updateState()
{
    return Blitable::updateState();
}

void EffectObject::setOwnOpacity(float opacity)
{
    EffectContainer::setOwnOpacity(opacity);
}

bool EffectObject::setParam(const std::string& name, const std::string& value)
{
    for (const EffectProperty& property : EFFECT_PROPERTIES)
        if (property.name == name) {
            property.apply(*this, value);
            break;
        }
    return true;
}

bool EffectObject::isInside(int /*x*/, int /*y*/) const
{
    return false;
}

bool EffectObject::update(int dt)
{
    // When travel is skipped the path stands still and posts no waypoint events, while the
    // drawable's update below still runs.
    if (!isLowPerformance() || isEnableOnLowPerformance_)
        travel(dt);
    return Blitable::update(dt);
}

bool EffectObject::draw(const SDL_Rect* clip)
{
    // A draw that is skipped on purpose still reports success.
    if (!isVisible() || !SceneView::current().effectsEnabled())
        return true;
    if (isLowPerformance() && !isEnableOnLowPerformance_)
        return true;
    return drawClipped(clip);
}

bool EffectObject::start()
{
    setGenerate(true);
    // The qualified call bypasses this class's update, so no travel happens here.
    EffectContainer::update(0);
    // A path under way is left alone. One that has ended has index -1 and is flown again from its
    // first waypoint.
    if (trajectoryIdx_ < 0 && trajectory_.size() > 1) {
        // travel only ever adds to these counters, so values left from an earlier flight would cut
        // the waits of the next one short.
        for (TrajectoryPoint& point : trajectory_)
            point.timer_ = 0;
        trajectoryIdx_ = 1;
        setPreEffectPosition(trajectory_.front().coord_, -1);
        setPostEffectPosition(trajectory_.front().coord_, -1);
        // Events number the waypoints from 1, so this is the front one; travel posts the later
        // ones as index + 1.
        postPathEvent(ObjectEvent::WaypointReached, 1);
    }
    return true;
}

bool EffectObject::stop()
{
    setGenerate(false);
    return true;
}

std::string EffectObject::getXmlAttributes() const
{
    // The names match those setParam reads. "mask" is the useMask_ switch, not the mask object.
    std::ostringstream out;
    out << DynamicObject::getXmlAttributes();
    out << " maxCount=\"" << maxCount_ << '"';
    out << " totalCount=\"" << totalCount_ << '"';
    out << " mask=\"" << (useMask_ ? "true" : "false") << '"';
    out << " meanDelay=\"" << meanDelay_ << '"';
    out << " varDelay=\"" << varDelay_ << '"';
    // The effect name is free text and could hold quotes or angle brackets that would break the
    // attribute; the numbers and the flag cannot.
    out << " effect=\"" << escapeXmlAttribute(effect_) << '"';
    return out.str();
}

void EffectObject::sleep()
{
    if (mask_ != nullptr)
        mask_->sleep();
    Blitable::sleep();
}

void EffectObject::wakeUp()
{
    if (mask_ != nullptr)
        mask_->wakeUp();
    Blitable::wakeUp();
}

bool EffectObject::updateOffset()
{
    if (!isMoveOffset_) {
        Blitable::updateOffset();
        return true;
    }
    // The shift is the change in the distance between position_ and truePosition_ across the base
    // call, so only the new part is passed on. If that distance goes from 4 to 6.5, dx is 2.5 and
    // a waypoint at 100 moves to 102.5.
    const double beforeX = position_.x_ - truePosition_.x_;
    const double beforeY = position_.y_ - truePosition_.y_;
    Blitable::updateOffset();
    const double dx = (position_.x_ - truePosition_.x_) - beforeX;
    const double dy = (position_.y_ - truePosition_.y_) - beforeY;
    if (mask_ != nullptr) {
        Vector5d placement = mask_->getPosition();
        placement.x_ += dx;
        placement.y_ += dy;
        mask_->setPlacement(placement);
    }
    for (TrajectoryPoint& point : trajectory_) {
        point.coord_.x_ += dx;
        point.coord_.y_ += dy;
    }
    return true;
}

// ---------------------------------------------------------------- drawing

bool EffectObject::drawClipped(const SDL_Rect* clip)
{
    // Tested before the flush, so an object with nothing alive does not break up the batch.
    if (!hasLiveEffects())
        return true;
    RendererBase& renderer = getRenderer();
    // The effects must not be batched with quads queued before them, nor with the
    // mask.
    renderer.flushQuads();
    // With useMask_ set but no mask object, the effects are drawn unclipped.
    const bool masked = useMask_ && mask_ != nullptr;
    if (masked) {
        renderer.beginMask();
        mask_->drawClipped(clip);
        // Quads of the mask may still be queued, and they have to reach the renderer before
        // applyMask ends the drawing of the mask.
        renderer.flushQuads();
        renderer.applyMask();
    }
    EffectContainer::drawPreEffects();
    EffectContainer::drawPostEffects();
    if (masked)
        renderer.endMask();
    return restoreEffectsAlpha();
}

// ---------------------------------------------------------------- travel

void EffectObject::travel(int dt)
{
    const auto count = static_cast<std::int32_t>(trajectory_.size());
    if (count <= 1 || trajectoryIdx_ < 1 || trajectoryIdx_ >= count)
        return;
    // The waypoint behind gives the wait and the speed of this leg; the one ahead gives the place
    // and the active flag.
    TrajectoryPoint& from = trajectory_[static_cast<std::size_t>(trajectoryIdx_ - 1)];
    if (!from.isDoneWaiting()) {
        // A wait as long as the counter holds ends there, without wrapping.
        from.timer_ = doubleToInt(static_cast<double>(from.timer_) + dt);
        return;
    }
    const TrajectoryPoint& target = trajectory_[static_cast<std::size_t>(trajectoryIdx_)];
    // Speed is per second and dt is in ms: a speed of 200 over 50 ms gives a step of 10.
    const double step = static_cast<double>(from.speed_) * dt / 1000.0;
    // Both lists move every frame, arrived or not.
    const bool preArrived = moveGenerators(true, target.coord_, step);
    const bool postArrived = moveGenerators(false, target.coord_, step);
    if (!preArrived || !postArrived)
        return;

    // Reached only when both lists are on the waypoint, so the faster one waits for the slower.
    // Arriving at index 1 posts waypoint 2, and the index moves on after that.
    setGenerate(target.active_);
    postPathEvent(ObjectEvent::WaypointReached, trajectoryIdx_ + 1);
    ++trajectoryIdx_;
    if (trajectoryIdx_ >= count) {
        // Back to -1 so that start can fly the path again. PathDone therefore follows the last
        // WaypointReached, and generation is switched off only after both.
        trajectoryIdx_ = -1;
        postPathEvent(ObjectEvent::PathDone, 0);
        if (stopOnTrajectoryDone_)
            stop();
    }
}

// An empty list counts as arrived, so an object with generators in just one list still finishes
// its path.
bool EffectObject::moveGenerators(bool preDraw, const Vector5d& target, double step)
{
    const int n = preDraw ? getPreEffectCount() : getPostEffectCount();
    bool allArrived = true;
    for (int i = 0; i < n; ++i) {
        const Vector5d p = preDraw ? getPreEffectPosition(i) : getPostEffectPosition(i);
        const double dx = target.x_ - p.x_;
        const double dy = target.y_ - p.y_;
        const double length = std::hypot(dx, dy);
        // A step that reaches the waypoint lands exactly on it. A negative (or
        // unreadable) speed does not send the generator away from its waypoint: it
        // stays where it is.
        double k = 1.0;
        // k is the share of the remaining distance covered now: a step of 10 gives 0.25 with 40
        // left, and 1.25, cut to 1, with 8 left. A generator already on the waypoint has length 0
        // and keeps k at 1, which also avoids dividing by zero.
        if (length != 0.0) {
            k = step / length;
            if (!(k > 0.0))
                k = 0.0;
            else if (k > 1.0)
                k = 1.0;
        }
        // The target is copied at k = 1 because p + (target - p) can round to a neighbouring
        // value.
        const Vector5d moved = k == 1.0 ? Vector5d(target.x_, target.y_, 0.0, 0.0, 0.0)
                                        : Vector5d(p.x_ + k * dx, p.y_ + k * dy, 0.0, 0.0, 0.0);
        if (preDraw)
            setPreEffectPosition(moved, i);
        else
            setPostEffectPosition(moved, i);
        allArrived = allArrived && k == 1.0;
    }
    return allArrived;
}

void EffectObject::checkStored() const
{
    const std::string what = "\"" + getName() + "\": ";
    // Reading runs the warm start: a longer one is damage, which would hold the read up.
    if (warmStartDelay_ > static_cast<float>(MOST_WARM_UP_MS)) {
        std::ostringstream text;
        text << what << "warmStartDelay_ is " << warmStartDelay_ << " ms, more than the " << MOST_WARM_UP_MS
             << " a warm start runs";
        throw ValueRangeError(text.str());
    }
    // The generators fly to the waypoints, and their place is stored within its range.
    for (std::size_t i = 0; i < trajectory_.size(); ++i) {
        // Names the exact field in the error, for example trajectory_[2].coord_.x_. Only x_ and y_
        // are checked, the two that moveGenerators reads.
        const std::string point = what + "trajectory_[" + std::to_string(i) + "].coord_";
        EffectGenerator::SPAWN_POINT.check(trajectory_[i].coord_.x_, point + ".x_");
        EffectGenerator::SPAWN_POINT.check(trajectory_[i].coord_.y_, point + ".y_");
    }
}

void EffectObject::postPathEvent(ObjectEvent kind, std::int32_t typeMod) const
{
    // Event replaces the empty module with the current level name. The result is dropped, so
    // without an installed poster the event is lost silently.
    postObjectEvent(
        Event(getName(), kind, typeMod, std::string(), std::string(), std::string()));
}

// The order and names of these entries are the stored format. Moving, renaming or inserting one
// affects the reading of existing archives, so such a change needs a new class version and a
// branch on it.
template <class Archive>
void EffectObject::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("maxCount_", maxCount_);
    ar& make_nvp("totalCount_", totalCount_);
    ar& make_nvp("meanDelay_", meanDelay_);
    ar& make_nvp("varDelay_", varDelay_);
    ar& make_nvp("useMask_", useMask_);
    ar& make_nvp("effect_", effect_);
    serializeOwners(ar, "mask_", mask_);
    ar& make_nvp("trajectory_", trajectory_);
    ar& make_nvp("trajectoryIdx_", trajectoryIdx_);
    ar& make_nvp("warmStartDelay_", warmStartDelay_);
    ar& make_nvp("stopOnTrajectoryDone_", stopOnTrajectoryDone_);
    // The check has to come first, since warmStart already runs updates on the loaded values.
    if constexpr (Archive::is_loading::value) {
        checkStored();
        // A loaded effect goes on where it was: it runs ahead by its warm-start delay.
        warmStart();
    }
}

} // namespace vantor

// The body of serialize is visible only in this source file, so its archive versions have to be
// instantiated here.
VANTOR_INSTANTIATE_SERIALIZE(vantor::EffectObject)
