/*
 * Runs an object through a ramp of its frame rate, a count of its loops and a repeated journey
 * between two placements. Each update advances the journey first, then the loop count and the ramp
 * timer, and then enters Blitable::update, which steps the frames with the current fps_ and
 * afterwards reaches updateState, where the new timer becomes the rate for the next tick. start
 * and stop only set the counters, direction and timer that update reads; prepareMove supplies the
 * speeds and has to run before a journey can go anywhere.
 */
#include "scene/object/AnimationObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "scene/base/TextHelpers.h"
#include "scene/object/ArchiveTypes.h"

namespace vantor {
namespace {

// A float property: the leading number, else a fallback (or the field unchanged).
struct FloatProperty {
    std::string_view name;
    // A pointer to member lets the one loop in setParam write whichever field the name selects.
    float AnimationObject::*field;
    // When set, a text without a number leaves the field alone and fallback is not used.
    bool keepOnFailure;
    float fallback;
};

// With a text that holds no number, "runFPS" goes back to 10 while "moveTime" keeps the value it
// had.
constexpr std::array<FloatProperty, 5> FLOAT_PROPERTIES = {{
    {"startFPS", &AnimationObject::animStartFPS_, false, 0.0f},
    {"runFPS", &AnimationObject::animRunFPS_, false, 10.0f},
    {"runTime", &AnimationObject::animTransTime_, false, 1000.0f},
    {"animCount", &AnimationObject::animCount_, false, 0.0f},
    {"moveTime", &AnimationObject::moveTime_, true, 0.0f},
}};

// Calls f on every frame that is there.
template <class F>
void forEachFrame(const std::vector<Blitable*>& frames, F&& f)
{
    for (Blitable* frame : frames)
        if (frame != nullptr)
            f(*frame);
}

} // namespace

// The root is a virtual base, so the most derived class builds it. A class derived from this one
// must name Serializable in its own constructor, as the initializer here is then skipped.
AnimationObject::AnimationObject() : Serializable(std::string("undefined")) {}

AnimationObject::AnimationObject(const std::string& name) : Serializable(name), DynamicObject(name) {}

AnimationObject::~AnimationObject() = default;

// ---------------------------------------------------------------- own operations

bool AnimationObject::isTransparent() const
{
    return transparent_ != 0;
}

// Turning transparency off does not give FLAG_SENSITIVE back by itself; the next show does that.
void AnimationObject::setTransparent(bool transparent)
{
    transparent_ = transparent ? 1 : 0;
    if (transparent)
        clearFlags(FLAG_SENSITIVE);
}

void AnimationObject::prepareMove()
{
    if (!isMove_)
        return;
    // Snapshots always hold the object's reference placement; without one the object and
    // its frames keep their own sizes, and a zero reference size or cycle length would
    // only give endless speeds and scales, so those count as "unchanged".
    const Vector5d base = basePositions_.empty() ? start_ : basePositions_.front();
    // Frames are shifted by the object's distance from its reference and scaled by the ratio of
    // sizes. With a reference x of 100 and width of 200, and a start x of 150 and width of 100, a
    // frame kept at x 120 with width 80 lands at x 170 with width 40.
    const float dx = static_cast<float>(start_.x_ - base.x_);
    const float dy = static_cast<float>(start_.y_ - base.y_);
    const float sw = base.w_ != 0.0 ? static_cast<float>(start_.w_ / base.w_) : 1.0f;
    const float sh = base.h_ != 0.0 ? static_cast<float>(start_.h_ / base.h_) : 1.0f;

    if (moveTime_ != 0.0f) {
        const double time = moveTime_;
        // Going from x 100 to x 300 in 2000 ms gives 0.1 pixels per ms, so a tick of 16 ms moves
        // the object by 1.6.
        moveOffset_ = Vector2d((end_.x_ - start_.x_) / time, (end_.y_ - start_.y_) / time);
        sizeOffset_ = Vector2d((end_.w_ - start_.w_) / time, (end_.h_ - start_.h_) / time);
    } else {
        moveOffset_ = Vector2d();
        sizeOffset_ = Vector2d();
    }

    // Each cycle begins from start_ itself, so rounding gathered by the small steps of one cycle
    // does not reach the next.
    setPlacement(start_);
    // Entries beyond the last frame have no frame to place.
    const std::size_t placed = std::min(basePositions_.size(), frames_.size() + 1);
    for (std::size_t i = 1; i < placed; ++i) {
        Blitable* frame = frames_[i - 1];
        if (frame == nullptr)
            continue;
        const Vector5d& p = basePositions_[i];
        frame->setPlacement(Vector5d(p.x_ + dx, p.y_ + dy, p.w_ * sw, p.h_ * sh, p.rho_));
    }
}

void AnimationObject::postDone()
{
    postObjectEvent(Event(getName(), ObjectEvent::Done, 0, "", "", ""));
}

// ---------------------------------------------------------------- root operations

bool AnimationObject::updateState()
{
    // update lets the timer run past either end, and it is brought back here. With rates 0 and 10
    // and a ramp of 1000 ms, a timer of 250 gives 2.5 frames per second.
    if (animTransTimer_ <= 0.0f) {
        animTransTimer_ = 0.0f;
        fps_ = animStartFPS_;
    } else if (animTransTimer_ >= animTransTime_) {
        animTransTimer_ = animTransTime_;
        fps_ = animRunFPS_;
    } else {
        const float t = animTransTime_ > 0.0f ? animTransTimer_ / animTransTime_ : 1.0f;
        float rate = animStartFPS_ + (animRunFPS_ - animStartFPS_) * t;
        // Inside the ramp the running rate is also the ceiling: with a rest rate of 20 and a
        // running rate of 10, the halfway value of 15 is cut to 10.
        rate = std::min(animRunFPS_, rate);
        fps_ = rate > 0.0f ? rate : 0.0f;
    }
    return Blitable::updateState();
}

bool AnimationObject::setParam(const std::string& name, const std::string& value)
{
    bool matched = false;
    for (const FloatProperty& property : FLOAT_PROPERTIES) {
        if (property.name == name) {
            float number = 0.0f;
            if (scanLeadingFloat(value, number))
                this->*property.field = number;
            else if (!property.keepOnFailure)
                this->*property.field = property.fallback;
            matched = true;
            break;
        }
    }
    if (!matched && name == "moveCount")
        scanLeadingInt(value, moveCount_);
    DynamicObject::setParam(name, value);
    return true;
}

bool AnimationObject::update(int dt)
{
    // A hidden object stands still: its journey, loops and ramp wait, and Blitable::update is not
    // reached either.
    if (!isVisible())
        return true;

    // Moving.
    if (animCount_ >= 0.0f && isMove_ && (moveTransCount_ < moveCount_ || moveCount_ == 0)) {
        // A cycle longer than the counter holds stops it at the largest, without wrapping.
        moveTransTime_ = doubleToInt(static_cast<double>(moveTransTime_) + dt);
        // The cycle length counts in whole milliseconds.
        if (static_cast<double>(moveTransTime_) >= std::trunc(static_cast<double>(moveTime_))) {
            // Time beyond the cycle's end is dropped. With a cycle of 1000 ms and ticks of 16 ms,
            // the cycle ends at 1008 and the next one counts from 0.
            moveTransTime_ = 0;
            // Endless moving keeps counting its cycles: the count stops at the largest.
            if (moveTransCount_ < std::numeric_limits<std::int32_t>::max())
                ++moveTransCount_;
            // With moveCount_ 3 the first two cycle ends go back to the start and the third
            // finishes the journey; the test at the top of the block then keeps it from running
            // again.
            if (moveTransCount_ < moveCount_ || moveCount_ <= 0) {
                prepareMove();
            } else {
                postDone();
                if (!stopLastFrame_)
                    hide();
                return true;
            }
        }
        const double ms = dt;
        // Object and frames take the same step in pixels, and each keeps its own angle.
        const auto moved = [&](const Vector5d& p) {
            return Vector5d(p.x_ + ms * moveOffset_.x_, p.y_ + ms * moveOffset_.y_, p.w_ + ms * sizeOffset_.x_,
                            p.h_ + ms * sizeOffset_.y_, p.rho_);
        };
        setPlacement(moved(getPosition()));
        forEachFrame(frames_, [&](Blitable& frame) { frame.setPlacement(moved(frame.getPosition())); });
    }

    // Loop counting against the run limit.
    // A rate of 0 (or below) plays no frames, so no loops pass.
    if (animMaxCount_ > 0.0f && animCount_ >= 0.0f && animCount_ < animMaxCount_ && !frames_.empty() &&
        fps_ > 0.0f) {
        // One loop of 20 frames at 10 frames per second lasts 2000 ms, so a tick of 16 ms adds
        // 0.008 loops.
        const float period = static_cast<float>(frames_.size()) / fps_ * 1000.0f;
        const float step = static_cast<float>(dt) / period;
        animCount_ += animDirection_ ? step : -step;
        // The block is entered only below the limit, so crossing it posts the event once per run.
        if (animCount_ >= animMaxCount_)
            postDone();
    }
    // With stopLastFrame_ set, a finished object returns before the ramp and Blitable::update,
    // which leaves its picture frozen.
    if (animMaxCount_ > 0.0f && animCount_ >= animMaxCount_ && stopLastFrame_)
        return true;

    // The ramp.
    const float previous = animTransTimer_;
    animTransTimer_ += animDirection_ ? static_cast<float>(dt) : -static_cast<float>(dt);

    if (animMaxCount_ > 0.0f && (animCount_ >= animMaxCount_ || animCount_ == -1.0f)) {
        // A timer of 0 makes updateState choose the rest rate at once instead of ramping down to
        // it.
        if (!stopLastFrame_)
            animTransTimer_ = 0.0f;
        return Blitable::update(dt);
    }

    if (dt > 0) {
        // Compares the timer before and after the step, so each end is reported once. From 992 a
        // tick of 16 gives 1008 on a ramp of 1000; updateState cuts that to 1000, and the next
        // tick no longer starts below the end.
        if (animDirection_ && previous < animTransTime_ && animTransTime_ <= animTransTimer_)
            postObjectEvent(
                Event(getName(), ObjectEvent::RampUpDone, 0, "", "", ""));
        else if (!animDirection_ && previous > 0.0f && animTransTimer_ <= 0.0f)
            postObjectEvent(
                Event(getName(), ObjectEvent::RampDownDone, 0, "", "", ""));
    }

    // Without frames the single picture swings up and back down over the ramp's length.
    if (frames_.empty() && animTransTime_ != 0.0f) {
        float progress = animTransTimer_ / animTransTime_;
        if (progress > 1.0f) {
            progress = 1.0f;
            animDirection_ = !animDirection_;
        } else if (progress < 0.0f) {
            progress = 0.0f;
            animDirection_ = !animDirection_;
            // A swing up and back is one loop, counted when it reaches the bottom.
            if (animMaxCount_ > 0.0f)
                animCount_ += 1.0f;
        }
        setAnimProgress(progress);
        // Half the progress stands for the part of the swing already done. With a limit of 1.5,
        // the top of the second swing gives 1 + 0.5 and ends the run.
        if (animMaxCount_ > 0.0f && animCount_ + progress / 2.0f >= animMaxCount_) {
            animCount_ += progress / 2.0f;
            postDone();
        }
    }

    return Blitable::update(dt);
}

bool AnimationObject::draw(const SDL_Rect* clip)
{
    if (!isVisible())
        return false;
    // The frames stretch with the moving size.
    if (isMove_)
        forEachFrame(frames_, [](Blitable& frame) { frame.setPreserveAspect(false); });
    const bool drawn = Blitable::draw(clip);
    if (isMove_)
        forEachFrame(frames_, [](Blitable& frame) { frame.setPreserveAspect(false); });
    return drawn;
}

bool AnimationObject::onLDown(int x, int y)
{
    postObjectEvent(Event(getName(), ObjectEvent::LDownOpened, 0, "", "", ""));
    return Blitable::onLDown(x, y);
}

bool AnimationObject::start()
{
    // Restarts the cycle count and clock but not the placement; prepareMove is what puts the
    // object back at start_.
    moveTransCount_ = 0;
    moveTransTime_ = 0;
    animDirection_ = true;
    // A count of 0 or more opens both the journey and the loop count in update, and the -1 set by
    // stop closes them.
    animCount_ = 0.0f;
    frame_ = -1;
    setAnimProgress(0.0f);
    animTransTimer_ = 0.0f;
    return Blitable::start();
}

bool AnimationObject::stop()
{
    animDirection_ = false;
    animCount_ = -1.0f;
    setAnimProgress(0.0f);
    // The way down begins at the top even when the way up was cut short: stopping at 300 of 1000
    // ms still ramps down from the running rate.
    animTransTimer_ = animTransTime_;
    return Blitable::stop();
}

bool AnimationObject::show()
{
    setFlags(FLAG_VISIBLE);
    if (transparent_ == 0)
        setFlags(FLAG_SENSITIVE);
    else
        clearFlags(FLAG_SENSITIVE);
    return true;
}

bool AnimationObject::hide()
{
    clearFlags(FLAG_VISIBLE | FLAG_SENSITIVE);
    return true;
}

std::string AnimationObject::getXmlAttributes() const
{
    return DynamicObject::getXmlAttributes();
}

template <class Archive>
void AnimationObject::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    // The binary archive stores values by order, without their names, so moving, adding or
    // retyping an entry changes how existing files are read. fps_ is not in the list, since
    // updateState works it out from the timer.
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("animRunFPS_", animRunFPS_);
    ar& make_nvp("animStartFPS_", animStartFPS_);
    ar& make_nvp("animTransTime_", animTransTime_);
    ar& make_nvp("animTransTimer_", animTransTimer_);
    ar& make_nvp("animDirection_", animDirection_);
    ar& make_nvp("animCount_", animCount_);
    ar& make_nvp("transparent_", transparent_);
    ar& make_nvp("isMove_", isMove_);
    ar& make_nvp("moveTime_", moveTime_);
    ar& make_nvp("moveOffset_", moveOffset_);
    ar& make_nvp("sizeOffset_", sizeOffset_);
    ar& make_nvp("start_", start_);
    ar& make_nvp("end_", end_);
    ar& make_nvp("moveCount_", moveCount_);
    ar& make_nvp("moveTransTime_", moveTransTime_);
    ar& make_nvp("moveTransCount_", moveTransCount_);
    ar& make_nvp("basePositions_", basePositions_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::AnimationObject)
