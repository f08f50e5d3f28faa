/*
 * Checks values on their way to Box2D: one outside its range throws PhysicsRangeError with a text
 * naming it, one inside comes back as a float, and the physics_range helpers turn pixels into
 * metres before they check.
 */
#include "scene/physical/PhysicsRange.h"

namespace vantor {

float PhysicsRange::check(double value, const std::string& what) const
{
    if (!contains(value))
        throw PhysicsRangeError(refusal(value, what));
    return static_cast<float>(value);
}

b2Vec2 PhysicsRange::check(const b2Vec2& value, const std::string& what) const
{
    return b2Vec2(check(value.x, what + ".x"), check(value.y, what + ".y"));
}

namespace physics_range {

void checkPoint(const Vector2d& point, double scale, const std::string& what)
{
    POSITION.check(point.x_ / scale, what + ".x / scale");
    POSITION.check(point.y_ / scale, what + ".y / scale");
}

void checkRect(const Vector5d& rect, double scale, double angleOffset, const std::string& what)
{
    checkPoint(rect, scale, what);
    // Half sizes are what is checked: 300 pixels at a scale of 100 count as 1.5 metres.
    SIZE.check(rect.w_ / scale / 2.0, what + ".w / scale / 2");
    SIZE.check(rect.h_ / scale / 2.0, what + ".h / scale / 2");
    ANGLE.check(rect.rho_ + angleOffset, what + ".rho");
}

} // namespace physics_range

} // namespace vantor
