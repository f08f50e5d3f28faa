#include "scene/object/Movable.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "scene/base/Configuration.h"
#include "scene/base/MathHelpers.h"
#include "scene/base/ValueRange.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/SceneView.h"
#include "scene/object/Serializable.h"

namespace vantor {

namespace {

// The angle constants carry ten significant digits; the motions were tuned
// against them.
constexpr double HALF_PI = 1.5707963265;
constexpr double PI = 3.141592653;
constexpr double TWO_PI = 6.283185306;
// A full turn in double precision, used where an end angle is unwrapped.
constexpr double FULL_TURN = 6.283185307179586;
constexpr double GRAVITY = 0.0005; // px/ms^2
// A pendulum whose swing is within this of its middle has died out (0.1
// degree).
constexpr double SWING_DEAD = 0.0017453292516666668;
// Angular step (per frame) of a circling motion that has no period to divide a
// turn by.
constexpr double CIRCLE_STEP_UNTIMED = 0.0017453292516666668;
// Marks a turn without end.
constexpr double ENDLESS = DBL_MAX;
// The most whole turns an end angle is unwrapped by one at a time: fewer than 65 are left once
// far-off angles are brought near. Past double precision (angles beyond about 1e16) a turn no
// longer changes the angle at all.
constexpr int MOST_UNWRAPPED_TURNS = 66;

// Brings an angle to at most one turn by whole turns. Only angles that are
// finite get reduced, and those far out are cut down with fmod first, so that a
// corrupt value cannot spin the loop forever.
double reduceAbove(double angle)
{
    if (!std::isfinite(angle))
        return angle;
    if (angle > 64.0 * TWO_PI)
        angle = std::fmod(angle, TWO_PI);
    while (angle > TWO_PI)
        angle -= TWO_PI;
    return angle;
}

// A rate of change over a duration; a motion without duration has none (it ends
// in the step that starts it, so the rate is never applied).
double perMs(double amount, double ms)
{
    return ms != 0.0 ? amount / ms : 0.0;
}

double animTime()
{
    return getConfigFloat("anim_time", 0.0f);
}

} // namespace

double randomInRange(double a, double b)
{
    // Fifteen random bits, whatever the runtime's RAND_MAX, so the result stays
    // in [a, b].
    return a + static_cast<double>(std::rand() & 0x7fff) * (b - a) / 32767.0;
}

double directionAngle(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double a;
    if (dy != 0.0)
        a = std::atan(dx / dy);
    else
        a = dx > 0.0 ? HALF_PI : -HALF_PI;
    double r = HALF_PI - a;
    if (dy < 0.0)
        r += PI;
    while (r > TWO_PI) // at most twice; a NaN does not enter
        r -= TWO_PI;
    return r;
}

Movable::~Movable() = default;

double Movable::getOscillationProgress() const
{
    return oscillationProgress_;
}

void Movable::setDirectionXY(double x, double y)
{
    directionVector_ = {x, y};
}

void Movable::setDirection(const Vector2d& direction)
{
    directionVector_ = direction;
}

Vector2d Movable::getDirection() const
{
    return directionVector_;
}

void Movable::setOscillationFadeDelay(double ms)
{
    oscillationFadeDelay_ = ms;
}

double Movable::getOscillationFadeDelay() const
{
    return oscillationFadeDelay_;
}

void Movable::setOscillationFadeTime(double ms)
{
    oscillationFadeTime_ = ms;
}

double Movable::getOscillationFadeTime() const
{
    return oscillationFadeTime_;
}

void Movable::setAccelerationTime(double ms)
{
    accelerationTime_ = ms;
}

double Movable::getAccelerationTime() const
{
    return accelerationTime_;
}

void Movable::setDampingTime(double value)
{
    dampingTime_ = value;
}

double Movable::getDampingTime() const
{
    return dampingTime_;
}

void Movable::setOscillationAmplitude(double px)
{
    oscillationAmplitude_ = px;
}

double Movable::getOscillationAmplitude() const
{
    return oscillationAmplitude_;
}

void Movable::setOscillationSpeed(double radPerSecond)
{
    oscillationSpeed_ = radPerSecond;
}

double Movable::getOscillationSpeed() const
{
    return oscillationSpeed_;
}

double Movable::moveX(double dx)
{
    x_ += dx;
    return x_;
}

double Movable::moveY(double dy)
{
    y_ += dy;
    return y_;
}

double Movable::getFraction() const
{
    return fraction_;
}

void Movable::setFraction(double fraction)
{
    fraction_ = fraction;
}

void Movable::setStart(double x, double y, double rho)
{
    startX_ = x;
    startY_ = y;
    startRho_ = rho;
    x_ = x;
    y_ = y;
    rho_ = rho;
}

void Movable::setEnd(double x, double y, double rho)
{
    endX_ = x;
    endY_ = y;
    endRho_ = rho;
}

void Movable::setMoveTime(double ms)
{
    if (!std::isnan(ms))
        moveTime_ = ms;
}

void Movable::setTime(double ms)
{
    if (!std::isnan(ms))
        time_ = ms;
}

void Movable::setSpeed(double speed)
{
    if (!std::isnan(speed))
        speed_ = speed;
}

void Movable::stop()
{
    moving_ = false;
    rotating_ = false;
    started_ = false;
    done_ = true;
    rhoVel_ = 0.0;
    xVel_ = 0.0;
    yVel_ = 0.0;
    xAcc_ = 0.0;
    yAcc_ = 0.0;
    rhoAcc_ = 0.0;
    progress_ = 0.0;
    time_ = 0.0;
}

double Movable::travelSpeed() const
{
    if (vel_ != 0.0)
        return vel_ / 1000.0;
    if (speed_ != 0.0)
        return speed_ / 1000.0;
    return getConfigFloat("object_speed", 0.0f) / 1000.0;
}

bool Movable::updateMotion()
{
    if (!moving_)
        return true;

    if (!started_) {
        done_ = false;
        if (time_ == 0.0)
            time_ = moveTime_ != 0.0 ? moveTime_ : animTime();
        moving_ = true;
        if (rotating_ && startRho_ == endRho_) {
            // A spin on the spot at the configured turns per second. Without a
            // duration the rate is the same turns per second, not a division by zero.
            const double freq = getConfigFloat("rotate_freq", 0.0f);
            rhoVel_ = time_ != 0.0 ? freq * (time_ / 1000.0) * 2.0 * PI / time_ : freq * 2.0 * PI / 1000.0;
        } else {
            rhoVel_ = 0.0;
        }
        rhoAcc_ = 0.0;
        x_ = startX_;
        y_ = startY_;
        startMotion();
        if (!moving_)
            return true; // a swinging kind without its three points
    }

    const double frameTime = SceneView::current().frameTime();
    progress_ += frameTime;

    if (time_ <= progress_) {
        switch (trajectory_) {
        case TRAJ_PENDULUM:
        case TRAJ_CIRCLE:
            progress_ = frameTime; // another period
            break;
        case TRAJ_SWING:
            // A new random target each period.
            rhoVel_ = perMs(randomInRange(startRho_, endRho_) - (startRho_ + rho_), time_);
            progress_ = frameTime;
            break;
        case TRAJ_OSCILLATION:
            return oscillate();
        case TRAJ_ROTATION:
            if (endRho_ != ENDLESS) {
                if (isSpin_)
                    rho_ = endRho_;
                stop();
                return true;
            }
            stepRotation(false);
            break;
        default:
            return finishCommon();
        }
    }

    if (rotating_)
        rho_ = progress_ * rhoVel_ + startRho_;

    switch (trajectory_) {
    case TRAJ_LINE:
    case TRAJ_OSCILLATION:
        stepLine();
        break;
    case TRAJ_THROW:
        x_ = xVel_ * progress_ + startX_;
        y_ = yVel_ * progress_ + yAcc_ * progress_ * progress_ / 2.0 + startY_;
        break;
    case TRAJ_PENDULUM:
        stepPendulum();
        stepCircle(rhoVel_);
        break;
    case TRAJ_CIRCLE:
        stepCircle(rhoVel_);
        break;
    case TRAJ_SWING:
        stepCircle(frameTime * rhoVel_);
        break;
    case TRAJ_EASE_OUT: {
        const double f = progress_ / time_;
        x_ = startX_ + (endX_ - startX_) * f * (2.0 - f);
        y_ = startY_ + (endY_ - startY_) * f * (2.0 - f);
        break;
    }
    case TRAJ_ARC:
        stepArc();
        break;
    case TRAJ_ROTATION:
        if (endRho_ != ENDLESS)
            stepRotation(true);
        break;
    default:
        break; // kinds 2 to 4 do not travel
    }

    if (!done_)
        started_ = true;
    return false;
}

void Movable::startMotion()
{
    switch (trajectory_) {
    case TRAJ_LINE:
    case TRAJ_OSCILLATION:
    case TRAJ_EASE_OUT:
        startLine();
        break;
    case TRAJ_THROW:
        xVel_ = perMs(endX_ - startX_, time_);
        yVel_ = perMs(endY_ - startY_ - GRAVITY * time_ * time_ / 2.0, time_);
        xAcc_ = 0.0;
        yAcc_ = GRAVITY;
        break;
    case TRAJ_PENDULUM:
    case TRAJ_CIRCLE:
    case TRAJ_SWING:
        if (!startSwinging()) {
            moving_ = false;
            rotating_ = false;
        }
        break;
    case TRAJ_ARC:
        startArc();
        break;
    case TRAJ_ROTATION:
    case TRAJ_ROTATION_STOP:
        startRotation();
        break;
    default:
        xVel_ = 0.0;
        yVel_ = 0.0;
        xAcc_ = 0.0;
        yAcc_ = 0.0;
        break;
    }
}

void Movable::startLine()
{
    const double dx = endX_ - startX_;
    const double dy = endY_ - startY_;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const bool turning = rotating_ && startRho_ != endRho_;
    const double requested = moveTime_ != 0.0 ? moveTime_ : animTime();

    // The time the travel takes at travel speed. With no speed at all there is no
    // such time; the line then takes the requested duration instead of forever.
    const double v = travelSpeed();
    double travelTime = 0.0;
    if (distance != 0.0)
        travelTime = v > 0.0 && std::isfinite(v) ? distance / v : requested;
    const double turnTime = rhoVel_ != 0.0 || turning ? requested : 0.0;
    time_ = std::max(travelTime, turnTime);

    if (turning && rhoVel_ == 0.0) {
        double d = endRho_ - startRho_;
        if (rotInverted_)
            d = d >= 0.0 ? d - FULL_TURN : d + FULL_TURN;
        rhoVel_ = perMs(d, time_);
    }
    xVel_ = perMs(dx, time_);
    yVel_ = perMs(dy, time_);
    xAcc_ = 0.0;
    yAcc_ = 0.0;
    if (dx != 0.0 || dy != 0.0) {
        const double larger = std::max(std::fabs(dx), std::fabs(dy));
        directionVector_ = {dx / larger, dy / larger};
    }
}

bool Movable::startSwinging()
{
    if (colors_.size() != 3)
        return false;
    const Vector2d& pivot = colors_[0];
    const Vector2d& arm = colors_[1];
    const Vector2d& middle = colors_[2];

    const bool swing = trajectory_ == TRAJ_SWING;
    if (!swing)
        rhoVel_ = time_ != 0.0 ? TWO_PI / time_ : CIRCLE_STEP_UNTIMED;
    xVel_ = 0.0;
    yVel_ = 0.0;
    xAcc_ = 0.0;
    yAcc_ = 0.0;
    const double a1 = directionAngle(pivot.x_, pivot.y_, arm.x_, arm.y_);
    const double a2 = directionAngle(pivot.x_, pivot.y_, middle.x_, middle.y_);
    startRho_ = a1;
    endRho_ = 2.0 * a2 - a1;
    massCenterOffset_.rho_ = rho_;
    if (!swing && time_ == 0.0)
        time_ = std::sqrt(pivot.distanceTo(arm.x_, arm.y_) / GRAVITY) * TWO_PI;
    // Where in its period the swing starts. A swing with no extent (the middle
    // lies in the arm's direction) starts at the beginning rather than at a NaN.
    const double extent = std::fabs(endRho_ - startRho_);
    progress_ = extent != 0.0 ? std::fabs(rho_) / (2.0 * extent) * time_ : 0.0;
    if (swing) {
        const double target = randomInRange(startRho_, endRho_);
        rhoVel_ = perMs(target - (a1 + rho_), time_);
    }
    return true;
}

void Movable::startArc()
{
    const float setting = getConfigFloat("object_toinventory_amplitude", 0.0f);
    float amp = setting;
    if (randomFloat(0.0f, 1.0f) > 0.25f) {
        const float scale = randomFloat(0.25f, 1.0f);
        const float sign = randomInt(-10, 10) > 0 ? 1.0f : -1.0f;
        amp *= scale * sign;
    } else {
        amp *= randomFloat(-0.25f, 0.25f);
    }
    // Bulge towards the screen, not off its edge.
    const double width = SceneView::current().screenWidth();
    if (x_ >= width - setting && amp < 0.0f)
        amp = -amp;
    else if (x_ < setting && amp > 0.0f)
        amp = -amp;
    oscillationAmplitude_ = amp;

    time_ = moveTime_;
    const Vector2d start(startX_, startY_);
    rhoVel_ = start.distanceTo(endX_, endY_);
    const double alpha = start.angleTo(endX_, endY_);
    xVel_ = std::cos(alpha);
    yVel_ = std::sin(alpha);
}

void Movable::startRotation()
{
    rho_ = startRho_;
    if (endRho_ == ENDLESS) {
        time_ = 0.0;
        trajectory_ = TRAJ_ROTATION;
        return;
    }
    if (trajectory_ == TRAJ_ROTATION_STOP && endRho_ > 0.0 && std::isfinite(endRho_) &&
        std::isfinite(startRho_)) {
        // Unwrap the end so the turn runs the way the speed points. Far-off angles
        // are brought near in one go rather than a turn at a time.
        if (speed_ > 0.0) {
            if (startRho_ - endRho_ > 64.0 * FULL_TURN)
                endRho_ += std::floor((startRho_ - endRho_) / FULL_TURN) * FULL_TURN;
            for (int turns = 0; endRho_ < startRho_ && turns < MOST_UNWRAPPED_TURNS; ++turns)
                endRho_ += FULL_TURN;
        } else {
            if (endRho_ - startRho_ > 64.0 * FULL_TURN)
                endRho_ -= std::floor((endRho_ - startRho_) / FULL_TURN) * FULL_TURN;
            for (int turns = 0; startRho_ < endRho_ && turns < MOST_UNWRAPPED_TURNS; ++turns)
                endRho_ -= FULL_TURN;
        }
    }
    const double s = std::fabs(speed_);
    if (s > 0.0) {
        time_ =
            (std::fabs(endRho_ - startRho_) - s * accelerationTime_ / 2000.0 - s * dampingTime_ / 2000.0) /
                s * 1000.0 +
            accelerationTime_ + dampingTime_;
    } else {
        // A turn with no speed never gets anywhere: it completes at once.
        time_ = 0.0;
    }
    if (trajectory_ == TRAJ_ROTATION_STOP) {
        time_ *= 2.0;
        dampingTime_ = time_;
    }
    trajectory_ = TRAJ_ROTATION;
}

bool Movable::finishCommon()
{
    // The same reset as stopping, with the point and angle on the end.
    stop();
    x_ = endX_;
    y_ = endY_;
    rho_ = endRho_;
    return true;
}

bool Movable::oscillate()
{
    const double over = progress_ - time_;
    double fade = 1.0;
    if (oscillationFadeDelay_ > 0.0 && oscillationFadeDelay_ < over) {
        fade = oscillationFadeTime_ > 0.0 ? 1.0 - (over - oscillationFadeDelay_) / oscillationFadeTime_ : 0.0;
    }
    oscillationProgress_ = std::sin(over / 1000.0 * oscillationSpeed_);
    const double o = fade * oscillationAmplitude_ * oscillationProgress_;
    x_ = endX_ + directionVector_.x_ * o;
    y_ = endY_ + directionVector_.y_ * o;
    if (fade > 0.0)
        return false;
    // Faded out: the same end as every other line, so that the next motion starts
    // from no progress.
    return finishCommon();
}

void Movable::stepLine()
{
    if (dampingTime_ > 0.0 && progress_ / time_ > 1.0 - dampingTime_) {
        // The rest of the line eases out from where the object is now, twice as
        // long as it would take at travel speed so that the speed falls to zero at
        // the end. With no travel speed at all, the line's own pace stands in for
        // it.
        const double remaining = Vector2d(x_, y_).distanceTo(endX_, endY_);
        double v = travelSpeed();
        if (!(v > 0.0 && std::isfinite(v)))
            v = std::sqrt(xVel_ * xVel_ + yVel_ * yVel_);
        const double easeTime = v > 0.0 ? 2.0 * remaining / v : 0.0;
        // A turn that runs with the line carries on from the present angle at a
        // rate that finishes it with the line, instead of starting over from its
        // start angle.
        if (rotating_) {
            const double turnLeft = rhoVel_ * std::max(time_ - progress_, 0.0);
            startRho_ = rho_;
            rhoVel_ = perMs(turnLeft, easeTime);
        }
        startX_ = x_;
        startY_ = y_;
        time_ = easeTime;
        xVel_ = perMs(endX_ - startX_, time_);
        yVel_ = perMs(endY_ - startY_, time_);
        progress_ = 0.0;
        trajectory_ = TRAJ_EASE_OUT;
        return;
    }
    x_ = progress_ * xVel_ + startX_;
    y_ = progress_ * yVel_ + startY_;
}

void Movable::stepPendulum()
{
    const double mid = (startRho_ + endRho_) / 2.0;
    const Vector2d& pivot = colors_[0];
    const double a1 = directionAngle(pivot.x_, pivot.y_, colors_[1].x_, colors_[1].y_);
    const double cur = rho_ + a1;
    // An arm of no length has no period; it then stays at the start of its swing.
    const double phase = time_ != 0.0 ? TWO_PI * progress_ / time_ : 0.0;
    double off = (mid - startRho_) * std::cos(phase);
    const double f = getFraction();
    const double newStart = f * startRho_ + (1.0 - f) * mid;
    const double newEnd = f * endRho_ + (1.0 - f) * mid;
    const double a = 2.0 * mid - cur;
    const double b = mid + off;
    const bool pastEnd = a <= newEnd && newEnd <= b;
    const bool pastStart = b <= newStart && newStart <= a;
    if (started_ && f != 1.0 && (pastEnd || pastStart)) {
        // A turning point: the damped swing narrows about its middle.
        startRho_ = reduceAbove(newStart);
        endRho_ = reduceAbove(newEnd);
        if (pastEnd) {
            progress_ = time_ / 2.0;
            off = endRho_ - mid;
        }
        if (pastStart) {
            progress_ = 0.0;
            off = startRho_ - mid;
        }
        if (std::fabs(mid - startRho_) <= SWING_DEAD) {
            moving_ = false;
            done_ = true;
            started_ = false;
            progress_ = 0.0;
        }
    }
    rhoVel_ = mid - cur - off;
}

void Movable::stepCircle(double angleStep)
{
    const Vector2d& pivot = colors_[0];
    const double a = directionAngle(pivot.x_, pivot.y_, x_, y_) + angleStep;
    rho_ = reduceAbove(rho_ + angleStep);
    const double r = pivot.distanceTo(x_, y_);
    x_ = pivot.x_ + r * std::cos(a);
    y_ = pivot.y_ + r * std::sin(a);
}

void Movable::stepArc()
{
    const double f = progress_ / time_;
    const float along = static_cast<float>(rhoVel_ * f);
    const float aside = static_cast<float>(std::sin(3.141592653589793 * f) * oscillationAmplitude_);
    x_ = startX_ + static_cast<float>(along * xVel_ - aside * yVel_);
    y_ = startY_ + static_cast<float>(along * yVel_ + aside * xVel_);
}

void Movable::stepRotation(bool finite)
{
    double speedNow = speed_;
    if (progress_ < accelerationTime_)
        speedNow = progress_ / accelerationTime_ * speed_;
    else if (finite && dampingTime_ > 0.0 && progress_ > time_ - dampingTime_)
        speedNow = (time_ - progress_) / dampingTime_ * speed_;

    const double frameTime = SceneView::current().frameTime();
    if (rotCenter_.isNonZero()) {
        // Orbit. rhoVel_ carries the orbit angle and rhoAcc_ the offset of the
        // object's direction from it; both are taken on the motion's first step.
        if (!started_) {
            rhoAcc_ = directionAngle(rotCenter_.x_, rotCenter_.y_, x_, y_) - startRho_;
            rhoVel_ = startRho_;
        }
        rhoVel_ += frameTime * speedNow / 1000.0;
        const double r = rotCenter_.distanceTo(x_, y_);
        x_ = rotCenter_.x_ + r * std::cos(rhoAcc_ + rhoVel_);
        y_ = rotCenter_.y_ + r * std::sin(rhoAcc_ + rhoVel_);
        if (isSpin_)
            rho_ = rhoVel_;
    } else {
        rho_ += frameTime * speedNow / 1000.0;
    }
}

template <class Archive>
void Movable::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("trajectory_", trajectory_);
    ar& make_nvp("colors_", colors_);
    ar& make_nvp("massCenterOffset_", massCenterOffset_);
    ar& make_nvp("rotCenter_", rotCenter_);
    ar& make_nvp("rotRadius_", rotRadius_);
    ar& make_nvp("rotPhiMax_", rotPhiMax_);
    ar& make_nvp("rotPhiMin_", rotPhiMin_);
    ar& make_nvp("rotRhoOffset_", rotRhoOffset_);
    ar& make_nvp("rotInverted_", rotInverted_);
    ar& make_nvp("xAcc_", xAcc_);
    ar& make_nvp("yAcc_", yAcc_);
    ar& make_nvp("rhoAcc_", rhoAcc_);
    ar& make_nvp("vel_", vel_);
    ar& make_nvp("xVel_", xVel_);
    ar& make_nvp("yVel_", yVel_);
    ar& make_nvp("rhoVel_", rhoVel_);
    ar& make_nvp("x_", x_);
    ar& make_nvp("y_", y_);
    ar& make_nvp("rho_", rho_);
    ar& make_nvp("startX_", startX_);
    ar& make_nvp("startY_", startY_);
    ar& make_nvp("startRho_", startRho_);
    ar& make_nvp("endX_", endX_);
    ar& make_nvp("endY_", endY_);
    ar& make_nvp("endRho_", endRho_);
    ar& make_nvp("started_", started_);
    ar& make_nvp("done_", done_);
    ar& make_nvp("moving_", moving_);
    ar& make_nvp("rotating_", rotating_);
    ar& make_nvp("isSpin_", isSpin_);
    ar& make_nvp("time_", time_);
    ar& make_nvp("speed_", speed_);
    ar& make_nvp("moveTime_", moveTime_);
    ar& make_nvp("progress_", progress_);
    ar& make_nvp("fraction_", fraction_);
    ar& make_nvp("oscillationAmplitude_", oscillationAmplitude_);
    ar& make_nvp("oscillationSpeed_", oscillationSpeed_);
    ar& make_nvp("oscillationProgress_", oscillationProgress_);
    ar& make_nvp("directionVector_", directionVector_);
    ar& make_nvp("dampingTime_", dampingTime_);
    ar& make_nvp("accelerationTime_", accelerationTime_);
    if constexpr (Archive::is_loading::value) {
        // A swing under way steps about its three points without looking at them again.
        const bool swinging = trajectory_ == TRAJ_PENDULUM || trajectory_ == TRAJ_CIRCLE || trajectory_ == TRAJ_SWING;
        if (swinging && moving_ && started_ && colors_.size() != 3) {
            const auto* object = dynamic_cast<const Serializable*>(this);
            const std::string name = object != nullptr ? "\"" + object->getName() + "\"" : std::string("a motion");
            throw ValueRangeError(name + ": trajectory_ is " + std::to_string(trajectory_)
                                  + ", a swinging motion under way, with " + std::to_string(colors_.size())
                                  + " points in colors_ instead of 3");
        }
    }
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::Movable)
