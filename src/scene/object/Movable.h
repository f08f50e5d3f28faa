#pragma once

#include <cstdint>
#include <vector>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/base/Vectors.h"

namespace vantor {

// The motion state of a drawable object: one motion of thirteen kinds that
// carries the current point (x_, y_) and angle rho_ from a start towards an end
// over a time. The drawable calls updateMotion once per frame while the object
// moves and copies the current point and angle into its placement.
//
// Times are milliseconds, positions scene pixels, angles radians.
//
// Note for classes that also derive from Serializable: the root's virtual
// stop() and this class's stop() are different operations; call Movable::stop()
// by its full name.
class Movable {
public:
    // The motion kinds stored in trajectory_.
    enum Trajectory : std::int32_t {
        TRAJ_LINE = 0,    // straight line at travel speed
        TRAJ_THROW = 1,   // throw under gravity
        TRAJ_STILL_A = 2, // no travel; the angle may still turn
        TRAJ_STILL_B = 3,
        TRAJ_STILL_C = 4,
        TRAJ_PENDULUM = 5,       // pendulum about colors_[0], damped by fraction_
        TRAJ_CIRCLE = 6,         // circling about colors_[0]
        TRAJ_SWING = 7,          // random swing about colors_[0]
        TRAJ_OSCILLATION = 8,    // straight line, then oscillation about the end
        TRAJ_EASE_OUT = 9,       // line that slows to a stop
        TRAJ_ARC = 10,           // arc into the inventory
        TRAJ_ROTATION = 11,      // turn on the spot or orbit rotCenter_, with speed ramps
        TRAJ_ROTATION_STOP = 12, // rotation that slows to a stop (becomes 11)
    };

    Movable() = default;
    Movable(const Movable&) = default;
    Movable& operator=(const Movable&) = default;

    // The virtual operations in table order; a drawable's own operations follow
    // them.
    virtual ~Movable();
    virtual double getOscillationProgress() const;
    virtual void setDirectionXY(double x, double y);
    virtual void setDirection(const Vector2d& direction);
    virtual Vector2d getDirection() const;
    virtual void setOscillationFadeDelay(double ms);
    virtual double getOscillationFadeDelay() const;
    virtual void setOscillationFadeTime(double ms);
    virtual double getOscillationFadeTime() const;
    virtual void setAccelerationTime(double ms);
    virtual double getAccelerationTime() const;
    virtual void setDampingTime(double value);
    virtual double getDampingTime() const;
    virtual void setOscillationAmplitude(double px);
    virtual double getOscillationAmplitude() const;
    virtual void setOscillationSpeed(double radPerSecond);
    virtual double getOscillationSpeed() const;
    // x_ += dx; returns the new x_. In a drawable this is the same operation as
    // the root's moveX.
    virtual double moveX(double dx);
    virtual double moveY(double dy);
    virtual double getFraction() const;
    virtual void setFraction(double fraction);
    // One motion step. True when nothing moves or the motion ended in this step.
    virtual bool updateMotion();

    bool isMoving() const { return moving_; }
    bool isStarted() const { return started_; }
    bool isDone() const { return done_; }
    double getMotionX() const { return x_; }
    double getMotionY() const { return y_; }
    double getMotionRho() const { return rho_; }
    double getVel() const { return vel_; }
    // Sets the start and puts the current point and angle there.
    void setStart(double x, double y, double rho);
    void setEnd(double x, double y, double rho);
    // NaN is ignored by these three.
    void setMoveTime(double ms);
    void setTime(double ms);
    void setSpeed(double speed);
    void setTrajectory(int kind) { trajectory_ = kind; }
    void setMoving(bool moving) { moving_ = moving; }
    void setRotating(bool rotating) { rotating_ = rotating; }
    void resetDone() { done_ = false; }
    // Ends any motion at once, leaving the point where it is.
    void stop();

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    // Persisted, in this order.
    std::int32_t trajectory_ = TRAJ_LINE;
    std::vector<Vector2d> colors_; // pivot, starting arm end, middle of the swing
    Vector3d massCenterOffset_;    // rho_: the angle when a swinging motion starts
    Vector2d rotCenter_;           // orbit centre of kind 11; zero turns on the spot
    double rotRadius_ = 0.0;
    double rotPhiMax_ = 0.0;
    double rotPhiMin_ = 0.0;
    double rotRhoOffset_ = 0.0;
    bool rotInverted_ = false; // kind 0: turn the longer way round
    double xAcc_ = 0.0;        // px/ms^2
    double yAcc_ = 0.0;
    double rhoAcc_ = 0.0; // also the angular offset of an orbit
    double vel_ = 0.0;    // px/s
    double xVel_ = 0.0;   // per ms; the kinds reuse them
    double yVel_ = 0.0;
    double rhoVel_ = 0.0;
    double x_ = 0.0;
    double y_ = 0.0;
    double rho_ = 0.0;
    double startX_ = 0.0;
    double startY_ = 0.0;
    double startRho_ = 0.0;
    double endX_ = 0.0;
    double endY_ = 0.0;
    double endRho_ = 0.0; // the largest double: kind 11 turns without end
    bool started_ = false;
    bool done_ = false;
    bool moving_ = false;
    bool rotating_ = false;
    bool isSpin_ = true;                // kind 11: the own angle follows the orbit
    double time_ = 0.0;                 // ms; 0 = not yet chosen
    double speed_ = 0.0;                // px/s; rad/s for kind 11
    double moveTime_ = 0.0;             // ms; 0 = the configured "anim_time"
    double progress_ = 0.0;             // ms elapsed
    double fraction_ = 1.0;             // pendulum damping; 1 = undamped
    double oscillationAmplitude_ = 5.0; // px
    double oscillationSpeed_ = 1.0;     // rad/s
    double oscillationProgress_ = 0.0;
    Vector2d directionVector_;
    double dampingTime_ = 0.0;      // kind 11: ms; kinds 0 and 8: eased share of the line
    double accelerationTime_ = 0.0; // ms

    // Not persisted.
    double oscillationFadeTime_ = 1.0;  // ms
    double oscillationFadeDelay_ = 0.0; // ms; 0 = the oscillation never fades

private:
    void startMotion();
    void startLine();
    bool startSwinging();
    void startArc();
    void startRotation();
    bool finishCommon();
    bool oscillate();
    void stepLine();
    void stepPendulum();
    void stepCircle(double angleStep);
    void stepArc();
    void stepRotation(bool finite);
    double travelSpeed() const; // px/ms
};

// a + rand() * (b - a) / 32767.
double randomInRange(double a, double b);
// The direction of the segment (x1, y1) -> (x2, y2) in [0, 2pi), from the
// positive x axis towards the positive y axis.
double directionAngle(double x1, double y1, double x2, double y2);

} // namespace vantor

BOOST_CLASS_VERSION(vantor::Movable, 0)
