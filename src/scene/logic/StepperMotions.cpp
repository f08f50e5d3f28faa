// The step kinds that act over several frames on the owning object's motion, size,
// opacity and drawing effect, and on a scene's view.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/logic/StepperKinds.h"
#include "scene/object/Blitable.h"
#include "scene/object/Stepper.h"
#include "scene/renderer/ScreenMode.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"

namespace vantor::step_kinds {

namespace {

// The length of one hint blink in ms; the step's clock runs through it once.
constexpr float BLINK_TIME = 500.0f;

// A rectangle argument x, y, w, h aims at its centre.
struct Target {
    double x;
    double y;
};

Target rectCentre(const std::vector<float>& argv)
{
    return {argv[0] + argv[2] / 2.0, argv[1] + argv[3] / 2.0};
}

bool allFinite(const std::vector<float>& argv, std::size_t count)
{
    return std::all_of(argv.begin(), argv.begin() + static_cast<std::ptrdiff_t>(count),
                       [](float value) { return std::isfinite(value); });
}

// The start every move shares: from where the object stands to the target, angle 0.
// The kind's own parameters are set between this and startMoving.
void aimAt(Blitable& object, const Target& target)
{
    object.setStart(object.getX(), object.getY(), object.getPosition().rho_);
    object.setEnd(target.x, target.y, 0.0);
}

// A motion that stays where the object stands, for kinds that only need its clock.
void standStill(Blitable& object, double ms, int trajectory)
{
    const double x = object.getX();
    const double y = object.getY();
    const double rho = object.getPosition().rho_;
    object.setStart(x, y, rho);
    object.setEnd(x, y, rho);
    object.setTime(ms);
    object.setTrajectory(trajectory);
}

// The moves to a rectangle (11, 14): started when the object is neither moving nor done,
// finished in the run that finds the motion done, which is then cleared. "toinv" marks the
// flight of an item into the inventory, which takes the configured flight time.
bool runMoveToRect(Step& step, Serializable* object, bool fly)
{
    auto* moved = dynamic_cast<Blitable*>(object);
    if (moved == nullptr || step.argv_.size() < 4 || !allFinite(step.argv_, 4))
        return true;
    if (!moved->isMoving() && !moved->isDone()) {
        aimAt(*moved, rectCentre(step.argv_));
        const bool toInventory = step.str_ == "toinv";
        if (fly) {
            moved->setTrajectory(Movable::TRAJ_ARC);
            if (toInventory)
                moved->setMoveTime(getConfigFloat("object_toinventory_time", 0.0f));
        } else if (toInventory) {
            moved->setTime(getConfigFloat("anim_time", 0.0f));
            moved->setSpeed(getConfigFloat("object_toinventory_speed", 0.0f));
        }
        moved->setMoving(true);
        return false;
    }
    if (moved->isMoving() && !moved->isDone())
        return false;
    moved->resetDone();
    return true;
}

// The moves to a point (33, 34): started when the object is neither moving nor done; any
// later run finishes, leaving a motion under way to the object's own update.
bool runMoveToPoint(Step& step, Serializable* object)
{
    auto* moved = dynamic_cast<Blitable*>(object);
    if (moved == nullptr || step.argv_.size() < 2 || !allFinite(step.argv_, 2))
        return true;
    if (!moved->isMoving() && !moved->isDone()) {
        aimAt(*moved, {step.argv_[0], step.argv_[1]});
        moved->setMoving(true);
        return false;
    }
    if (moved->isDone())
        moved->resetDone();
    return true;
}

// The opacity of the hint blink at clock p (0 to 1): two fades to nothing and back.
float blinkOpacity(float p)
{
    if (p <= 0.25f)
        return 1.0f - 4.0f * p;
    if (p <= 0.5f)
        return 4.0f * (p - 0.25f);
    if (p <= 0.75f)
        return 1.0f - 4.0f * (p - 0.5f);
    return 4.0f * (p - 0.75f);
}

// The looks of the flight into the inventory: 44 fades out and 45 fades in over half the
// flight time under the shaking grid, 46 sweeps the strip distortion five times over the
// whole time while it fades as str_ says.
bool runFlightLook(Step& step, Serializable* object, float share)
{
    auto* drawn = dynamic_cast<Blitable*>(object);
    if (drawn == nullptr)
        return true;
    const float d = getConfigFloat("object_toinventory_time", 0.0f) * share;
    if (step.var_ < 0.0f) {
        step.var_ = d;
        const int ms = std::isfinite(d) ? static_cast<int>(std::clamp(d, -1.0e9f, 1.0e9f)) : 0;
        if (step.type_ == ST_TELEPORT_OUT) {
            drawn->fadeOut(ms);
        } else if (step.type_ == ST_TELEPORT_IN || step.str_ == "show") {
            drawn->fadeIn(ms);
        } else if (step.str_ == "hide") {
            drawn->fadeOut(ms);
        }
        drawn->setDrawEffect(step.type_ == ST_DISTORT ? Blitable::DRAW_EFFECT_STRIPS : Blitable::DRAW_EFFECT_SHAKE);
    }
    step.var_ -= static_cast<float>(getFrameTime());
    if (!(step.var_ > 0.0f)) {
        drawn->setDrawEffect(Blitable::DRAW_EFFECT_NONE);
        return true;
    }
    const float left = step.var_ / d;
    switch (step.type_) {
    case ST_TELEPORT_OUT:
        drawn->setDrawEffectProgress(1.0f - left);
        break;
    case ST_TELEPORT_IN:
        drawn->setDrawEffectProgress(left);
        break;
    default: {
        const float sweeps = 5.0f * left;
        drawn->setDrawEffectProgress(2.0f * (sweeps - std::floor(sweeps)) - 1.0f);
        break;
    }
    }
    return false;
}

Vector4d viewArgs(const std::vector<float>& argv, std::size_t first)
{
    return Vector4d(argv[first], argv[first + 1], argv[first + 2], argv[first + 3]);
}

} // namespace

// A scene's view moving from one rectangle to another over the step's time: the zoom into
// or out of a scene (37, whose end view is kept inside the whole screen) and the fly of a
// screen from or to a point (43). Finished when the end view is reached.
bool viewMove(Step& step, Serializable* object)
{
    Scene* scene = SceneManager::getScene(step.str_);
    if (scene == nullptr || scene != object || step.argv_.size() != 9)
        return true;
    const float time = step.argv_[0];
    const Vector4d start = viewArgs(step.argv_, 1);
    Vector4d end = viewArgs(step.argv_, 5);
    if (end.w_ == 0.0 || end.h_ == 0.0)
        return true;
    if (step.var_ < 0.0f) {
        step.var_ = 1.0f;
        if (step.type_ == ST_VIEW_MOVE) {
            scene->setViewRect(start);
        } else {
            const Vector4d saved = getSavedView();
            end.w_ = std::min(end.w_, saved.w_);
            end.h_ = std::min(end.h_, saved.h_);
            if (end.x_ + end.w_ / 2 > saved.w_)
                end.x_ = saved.w_ - end.w_ / 2;
            if (end.y_ + end.h_ / 2 > saved.h_)
                end.y_ = saved.h_ - end.h_ / 2;
            if (end.x_ - end.w_ / 2 < 0)
                end.x_ = end.w_ / 2;
            if (end.y_ - end.h_ / 2 < 0)
                end.y_ = end.h_ / 2;
            step.argv_[5] = static_cast<float>(end.x_);
            step.argv_[6] = static_cast<float>(end.y_);
            step.argv_[7] = static_cast<float>(end.w_);
            step.argv_[8] = static_cast<float>(end.h_);
        }
    }
    if (time <= 0.0f) {
        scene->setViewRect(end);
        return true;
    }
    step.var_ -= static_cast<float>(getFrameTime()) / time;
    if (step.var_ > 0.0f) {
        const double t = 1.0 - step.var_;
        scene->setViewRect(Vector4d(start.x_ + (end.x_ - start.x_) * t, start.y_ + (end.y_ - start.y_) * t,
                                    start.w_ + (end.w_ - start.w_) * t, start.h_ + (end.h_ - start.h_) * t));
        return false;
    }
    scene->setViewRect(end);
    return true;
}

bool moveToRect(Step& step, Serializable* object)
{
    return runMoveToRect(step, object, false);
}

bool flyToRect(Step& step, Serializable* object)
{
    return runMoveToRect(step, object, true);
}

bool moveToPoint(Step& step, Serializable* object)
{
    return runMoveToPoint(step, object);
}

bool moveElasticFadeIn(Step& step, Serializable* object)
{
    VLOG(LOG_DEBUG, FILE_CONST, EXECUTE) << "MOVE ELASTIC FADE IN" << logEnd;
    if (step.argv_.size() >= 2) {
        const auto* moved = dynamic_cast<const Blitable*>(object);
        if (moved != nullptr)
            VLOG(LOG_DEBUG, FILE_CONST, EXECUTE) << object->getName() << ' ' << static_cast<char>(moved->isMoving())
                                                 << ' ' << static_cast<char>(moved->isDone()) << logEnd;
    }
    return runMoveToPoint(step, object);
}

// A throw to the centre of the rectangle. The object's own update advances the motion, once
// a frame; the step only starts it and watches for its end (var_ 0: started).
bool slideToRect(Step& step, Serializable* object)
{
    auto* moved = dynamic_cast<Blitable*>(object);
    if (moved == nullptr || step.argv_.size() < 4 || !allFinite(step.argv_, 4))
        return true;
    if (moved->isMoving())
        return false;
    if (step.var_ >= 0.0f)
        return true; // the slide it started has ended
    aimAt(*moved, rectCentre(step.argv_));
    moved->setTrajectory(Movable::TRAJ_THROW);
    moved->setMoving(true);
    step.var_ = 0.0f;
    return false;
}

// Turns on the spot while fading out over argv_[0] seconds.
bool spinFadeOut(Step& step, Serializable* object)
{
    auto* spun = dynamic_cast<Blitable*>(object);
    if (spun == nullptr || step.argv_.empty() || !std::isfinite(step.argv_[0]) || !(step.argv_[0] > 0.0f))
        return true;
    const float ms = step.argv_[0] * 1000.0f;
    if (!spun->isMoving() && !spun->isDone()) {
        standStill(*spun, ms, Movable::TRAJ_STILL_B);
        spun->setRotating(true);
        spun->setMoving(true);
        spun->setAnimProgress(0.0f);
        spun->setOwnOpacity(1.0f);
        return false;
    }
    if (spun->isMoving() && !spun->isDone()) {
        spun->addAnimProgress(static_cast<float>(getFrameTime()) / ms);
        spun->setOwnOpacity(1.0f - spun->getAnimProgress());
        return false;
    }
    return true;
}

// The hint blink: one 500 ms run of the animation clock, the opacity fading to nothing and
// back twice. The object's own update advances the still motion that times it, once a
// frame; the step sets the opacity and, once that motion has ended, finishes at full
// opacity (var_ 0: the blink is under way).
bool blink(Step& step, Serializable* object)
{
    auto* blinking = dynamic_cast<Blitable*>(object);
    if (blinking == nullptr)
        return true;
    if (!blinking->isMoving()) {
        if (step.var_ >= 0.0f) {
            blinking->setOwnOpacity(1.0f);
            blinking->setAnimProgress(1.0f);
            return true;
        }
        standStill(*blinking, BLINK_TIME, Movable::TRAJ_STILL_C);
        blinking->setMoving(true);
        blinking->setAnimProgress(0.0f);
        blinking->setOwnOpacity(1.0f);
        step.var_ = 0.0f;
        return false;
    }
    step.var_ = 0.0f;
    const float p = blinking->getAnimProgress();
    blinking->setAnimProgress(p + static_cast<float>(getFrameTime()) / BLINK_TIME);
    blinking->setOwnOpacity(blinkOpacity(p));
    return false;
}

// The pulse of a found object: it grows, shrinks, grows again and shrinks while fading out,
// the phases ending at the shares t1, t2 and t3 of the duration (argv_: duration ms, t1,
// rate1, t2, rate2, t3, rate3, rate4; rates in pixels per ms). var_ is the time run so far.
bool elasticPulse(Step& step, Serializable* object)
{
    auto* pulsing = dynamic_cast<Blitable*>(object);
    if (pulsing == nullptr || step.argv_.size() < 8 || !allFinite(step.argv_, 8) || !(step.argv_[0] > 0.0f))
        return true;
    const float duration = step.argv_[0];
    const float t1 = step.argv_[1];
    const float t2 = step.argv_[3];
    const float t3 = step.argv_[5];
    // A time that is not a number (as a damaged save may hold it) starts the pulse again: it
    // would never reach its end.
    if (!(step.var_ >= 0.0f))
        step.var_ = 0.0f;
    const float dt = static_cast<float>(getFrameTime());
    step.var_ += dt;
    const float s = step.var_ / duration;
    if (s >= 1.0f)
        return true;
    Vector5d place = pulsing->getPosition();
    double change = 0.0;
    if (s < t1) {
        change = dt * step.argv_[2];
    } else if (s < t2) {
        change = -dt * step.argv_[4];
    } else if (s < t3) {
        change = dt * step.argv_[6];
    } else {
        change = -dt * step.argv_[7];
        pulsing->setOwnOpacity(1.0f - (s - t3) / (1.0f - t3));
    }
    place.w_ += change;
    place.h_ += change;
    pulsing->setPlacement(place);
    pulsing->setPreserveAspect(false);
    return false;
}

// Scales the object by the factor at the rate (argv_: rate in percent of the unit scale
// per second, factor); var_ holds the scale it started from.
bool scale(Step& step, Serializable* object)
{
    auto* scaled = dynamic_cast<Blitable*>(object);
    if (scaled == nullptr || step.argv_.size() != 2 || !allFinite(step.argv_, 2) || !(step.argv_[0] > 0.0f))
        return true;
    // A starting scale not yet taken, or one that is not a finite number (as a damaged save may
    // hold it), is taken now: from it no target is ever reached.
    if (!(step.var_ >= 0.0f) || !std::isfinite(step.var_))
        step.var_ = scaled->getScale();
    const float target = step.argv_[1] * step.var_;
    const bool growing = target > step.var_;
    const auto reached = [&] { return growing ? scaled->getScale() >= target : scaled->getScale() <= target; };
    if (reached())
        return true;
    const float change = static_cast<float>(getFrameTime()) * step.argv_[0] / 100000.0f;
    scaled->setScale(scaled->getScale() + (growing ? change : -change));
    return reached();
}

bool teleport(Step& step, Serializable* object)
{
    return runFlightLook(step, object, 0.5f);
}

bool distort(Step& step, Serializable* object)
{
    return runFlightLook(step, object, 1.0f);
}

} // namespace vantor::step_kinds
