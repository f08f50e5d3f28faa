#include "scene/physical/PhysicsRange.h"

#include <algorithm>
#include <sstream>

namespace vantor {

float PhysicsRange::check(double value, const std::string& what) const
{
    // A limit is in range whether a field holds it as a double or as a float (rounded either
    // way). Written so that NaN fails every comparison and is refused.
    const double lowest = std::min(low, static_cast<double>(static_cast<float>(low)));
    const double highest = std::max(high, static_cast<double>(static_cast<float>(high)));
    if ((value >= lowest && value <= highest) || (zeroToo && value == 0.0))
        return static_cast<float>(value);
    std::ostringstream text;
    text << what << " is " << value << ", outside " << (zeroToo ? "0 and " : "") << low << " to " << high;
    if (*unit != '\0')
        text << " " << unit;
    throw PhysicsRangeError(text.str());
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
    SIZE.check(rect.w_ / scale / 2.0, what + ".w / scale / 2");
    SIZE.check(rect.h_ / scale / 2.0, what + ".h / scale / 2");
    ANGLE.check(rect.rho_ + angleOffset, what + ".rho");
}

} // namespace physics_range

} // namespace vantor
