#pragma once

#include <stdexcept>
#include <string>

#include <box2d/b2_math.h>

#include "scene/base/ValueRange.h"
#include "scene/base/Vectors.h"

namespace vantor {

// A value meant for Box2D that lies outside the range it can work with. A file being read
// is refused as damaged; a command leaves its object as it was.
class PhysicsRangeError : public ValueRangeError {
public:
    explicit PhysicsRangeError(const std::string& what) : ValueRangeError(what) {}
};

// The range of one kind of value the engine gives Box2D. Box2D asserts (in its release
// build too) on values that are not finite, and it computes in floats: a position of 1e38
// metres, a gravity of 1e30 or a mass whose inverse overflows becomes infinite within a
// step and NaN in the next, which ends the process in its assertions. So every value that
// comes from a file or from content is checked against its range before Box2D sees it.
// The limits lie far beyond anything a level needs (the sample's bodies are 0.1 to 10
// metres, its forces below 1000) and far enough below the float limits that a step with
// every value at its limit stays finite.
struct PhysicsRange : ValueRange {
    // The value as Box2D gets it; PhysicsRangeError naming `what` when it lies outside
    // the range or is not a number.
    float check(double value, const std::string& what) const;
    b2Vec2 check(const b2Vec2& value, const std::string& what) const;
};

namespace physics_range {

inline constexpr PhysicsRange SCALE{"pixels per metre", 0.1, 1.0e4};
// Where bodies, pivots, anchors and the points forces act at lie.
inline constexpr PhysicsRange POSITION{"metres", -1.0e7, 1.0e7};
// Half-extents, radii and lengths; negative ones are repaired or left to Box2D.
inline constexpr PhysicsRange SIZE{"metres", -1.0e4, 1.0e4};
inline constexpr PhysicsRange ANGLE{"radians", -1.0e9, 1.0e9};
inline constexpr PhysicsRange SPEED{"metres per second", -1.0e7, 1.0e7};
inline constexpr PhysicsRange SPIN{"radians per second", -1.0e7, 1.0e7};
inline constexpr PhysicsRange ACCELERATION{"metres per second squared", -1.0e4, 1.0e4};
// Positive densities below the minimum make masses whose inverses overflow.
inline constexpr PhysicsRange DENSITY{"kilograms per square metre", 1.0e-6, 1.0e4, true};
inline constexpr PhysicsRange RESTITUTION{"", 0.0, 1.0e3};
inline constexpr PhysicsRange FRICTION{"", 0.0, 1.0e3};
// Forces, impulses and torques, and the strengths that scale them.
inline constexpr PhysicsRange FORCE{"newtons", -1.0e6, 1.0e6};
// The most a motor joint may pull with: Box2D takes no negative limit.
inline constexpr PhysicsRange FORCE_LIMIT{"newtons", 0.0, 1.0e6};
// A motor joint's correction factor, which Box2D takes from 0 to 1.
inline constexpr PhysicsRange CORRECTION{"", 0.0, 1.0};

// A point in pixels, as metres at the scale.
void checkPoint(const Vector2d& point, double scale, const std::string& what);
// A rectangle in pixels (centre, size and angle) as a body gets it: its centre and
// half-size in metres at the scale, its angle turned by `angleOffset`.
void checkRect(const Vector5d& rect, double scale, double angleOffset, const std::string& what);

} // namespace physics_range

} // namespace vantor
