/*
 * Gives the zone shapes their geometry: start positions for particles, border crossings of a
 * segment, points pushed onto a border, and normals. The shapes work in world coordinates, from
 * the transformed position or, for a line, its transformed ends, so a system's offset has to be
 * passed on before these answers fit it. Plane and ring keep their normal at unit length, which
 * lets a dot product with it serve as a signed distance. The box handles its three axes in loops
 * through the component helpers.
 */
#include "platform/spark/Zone.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/spark/Particle.h"
#include "platform/spark/Random.h"

namespace SPK {

namespace {
constexpr float PI = 3.14159265358979f;
// How far beside the border moveAtBorder sets a point for plane, ring and box. Exactly on the
// border, rounding could put it on either side.
constexpr float BORDER_EPSILON = 0.01f;

// Two unit vectors across the normal.
void basisAcross(const Vector3D& normal, Vector3D& u, Vector3D& v)
{
    // The helper must not run along the normal, or the cross product would shrink to nothing. For
    // the normal (0, 0, 1) the helper is the x axis, giving u = (0, -1, 0) and v = (1, 0, 0).
    const Vector3D helper = std::fabs(normal.x) < 0.9f ? Vector3D(1.0f, 0.0f, 0.0f) : Vector3D(0.0f, 1.0f, 0.0f);
    u = helper.cross(normal);
    u.normalize();
    v = normal.cross(u);
    v.normalize();
}

float component(const Vector3D& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
void setComponent(Vector3D& v, int axis, float value) { (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = value; }
} // namespace

// --- Point ---

void Point::generatePosition(Particle& particle, bool /*full*/) const { particle.position() = getTransformedPosition(); }

Vector3D Point::computeNormal(const Vector3D& point) const
{
    Vector3D n = point - getTransformedPosition();
    n.normalize();
    return n;
}

// --- Plane ---

Plane::Plane(const Vector3D& position, const Vector3D& normal) : Zone(position) { setNormal(normal); }

void Plane::setNormal(const Vector3D& normal)
{
    normal_ = normal;
    // A zero vector has no direction, so the plane falls back to facing up the y axis and the
    // distances below stay meaningful.
    if (normal_.normalize() == 0.0f)
        normal_ = Vector3D(0.0f, 1.0f, 0.0f);
}

void Plane::generatePosition(Particle& particle, bool /*full*/) const { particle.position() = getTransformedPosition(); }

bool Plane::contains(const Vector3D& point) const { return (point - getTransformedPosition()).dot(normal_) <= 0.0f; }

bool Plane::intersects(const Vector3D& v0, const Vector3D& v1, Vector3D* intersection, Vector3D* normal) const
{
    const float d0 = (v0 - getTransformedPosition()).dot(normal_);
    const float d1 = (v1 - getTransformedPosition()).dot(normal_);
    // A distance of 0 counts as inside, as in contains. Past this test the two distances differ,
    // so the division below never has a zero divisor.
    if ((d0 <= 0.0f) == (d1 <= 0.0f))
        return false;
    // The share of the way from v0 at which the distance reaches 0: with d0 = 3 and d1 = -1 it is
    // 3 / 4.
    const float t = d0 / (d0 - d1);
    if (intersection != nullptr)
        *intersection = v0 + (v1 - v0) * t;
    // Turned to the side v0 is on: the plane's own normal when v0 lies in front, the opposite one
    // when it lies behind.
    if (normal != nullptr)
        *normal = d0 > 0.0f ? normal_ : normal_ * -1.0f;
    return true;
}

void Plane::moveAtBorder(Vector3D& point, bool inside) const
{
    const float d = (point - getTransformedPosition()).dot(normal_);
    // Taking away d lands on the plane, the epsilon goes a little past it. With d = 2 and inside,
    // the point moves 2.01 against the normal and ends at distance -0.01, which contains accepts.
    point -= normal_ * (d + (inside ? BORDER_EPSILON : -BORDER_EPSILON));
}

// --- Ring ---

Ring::Ring(const Vector3D& position, const Vector3D& normal, float minRadius, float maxRadius)
    : Zone(position), normal_(normal)
{
    if (normal_.normalize() == 0.0f)
        normal_ = Vector3D(0.0f, 0.0f, 1.0f);
    setRadius(minRadius, maxRadius);
}

void Ring::setRadius(float minRadius, float maxRadius)
{
    // Takes the radii in either order and lifts negative ones to 0: (5, 2) becomes 2 and 5, (-1,
    // 3) becomes 0 and 3.
    minRadius_ = std::max(0.0f, std::min(minRadius, maxRadius));
    maxRadius_ = std::max(0.0f, std::max(minRadius, maxRadius));
}

void Ring::generatePosition(Particle& particle, bool /*full*/) const
{
    Vector3D u;
    Vector3D v;
    basisAcross(normal_, u, v);
    // The square root spreads the points evenly over the ring's area.
    const float r2min = minRadius_ * minRadius_;
    const float r2max = maxRadius_ * maxRadius_;
    // With radii 0 and 10 the draw runs from 0 to 100; a draw of 25 gives radius 5, the circle
    // that holds a quarter of the area.
    const float radius = std::sqrt(random(r2min, r2max));
    const float angle = random(0.0f, 2.0f * PI);
    particle.position() = getTransformedPosition() + u * (radius * std::cos(angle)) + v * (radius * std::sin(angle));
}

void Ring::moveAtBorder(Vector3D& point, bool inside) const
{
    Vector3D rel = point - getTransformedPosition();
    // Drops the part along the normal, so the distance is measured within the ring's plane and the
    // result lies in it.
    rel -= normal_ * rel.dot(normal_);
    const float dist = rel.normalize();
    // The middle radius decides which edge is meant. With radii 2 and 6, a point at 3 goes to the
    // inner edge (2.01 inside, 1.99 outside) and one at 5 to the outer edge (5.99 inside, 6.01
    // outside).
    const float target = dist < (minRadius_ + maxRadius_) * 0.5f ? minRadius_ + (inside ? BORDER_EPSILON : -BORDER_EPSILON)
                                                                   : maxRadius_ + (inside ? -BORDER_EPSILON : BORDER_EPSILON);
    point = getTransformedPosition() + rel * target;
}

// --- Line ---

Line::Line(const Vector3D& p0, const Vector3D& p1) : Zone((p0 + p1) * 0.5f), p0_(p0), p1_(p1) {}

void Line::generatePosition(Particle& particle, bool /*full*/) const
{
    const Vector3D a = getTransformedBound(0);
    const Vector3D b = getTransformedBound(1);
    particle.position() = a + (b - a) * random(0.0f, 1.0f);
}

void Line::moveAtBorder(Vector3D& point, bool /*inside*/) const
{
    const Vector3D a = getTransformedBound(0);
    const Vector3D d = getTransformedBound(1) - a;
    const float len2 = d.getSqrNorm();
    // Projects the point onto the line and holds it between the ends: on a line from x = 0 to x =
    // 10, a point at x = 12 gives 1.2, cut to 1, the second end. A line without length uses its
    // first end.
    const float t = len2 > 0.0f ? std::clamp((point - a).dot(d) / len2, 0.0f, 1.0f) : 0.0f;
    point = a + d * t;
}

Vector3D Line::computeNormal(const Vector3D& point) const
{
    Vector3D onLine = point;
    // Borrows moveAtBorder for the nearest point of the line; the side passed makes no difference
    // there.
    moveAtBorder(onLine, true);
    Vector3D n = point - onLine;
    if (n.normalize() == 0.0f) {
        // On the line itself: the normal in the screen's plane.
        const Vector3D d = getTransformedBound(1) - getTransformedBound(0);
        // A quarter turn in x and y: the direction (3, 4, 0) gives (-4, 3, 0), at unit length
        // (-0.8, 0.6, 0).
        n = Vector3D(-d.y, d.x, 0.0f);
        n.normalize();
    }
    return n;
}

// --- AABox ---

AABox::AABox(const Vector3D& position, const Vector3D& dimension)
    : Zone(position), dimension_(std::fabs(dimension.x), std::fabs(dimension.y), std::fabs(dimension.z))
{
}

void AABox::generatePosition(Particle& particle, bool full) const
{
    const Vector3D half = dimension_ * 0.5f;
    Vector3D p(random(-half.x, half.x), random(-half.y, half.y), random(-half.z, half.z));
    if (!full) {
        // On the border: one coordinate is pushed to a face.
        const int axis = random15() % 3;
        // The other two coordinates keep their random values, so the point lies somewhere on the
        // chosen face.
        const float h = component(half, axis);
        setComponent(p, axis, random15() % 2 == 0 ? -h : h);
    }
    particle.position() = getTransformedPosition() + p;
}

bool AABox::contains(const Vector3D& point) const
{
    const Vector3D rel = point - getTransformedPosition();
    const Vector3D half = dimension_ * 0.5f;
    return std::fabs(rel.x) <= half.x && std::fabs(rel.y) <= half.y && std::fabs(rel.z) <= half.z;
}

bool AABox::intersects(const Vector3D& v0, const Vector3D& v1, Vector3D* intersection, Vector3D* normal) const
{
    const bool in0 = contains(v0);
    // Goes on only with one end inside and the other outside. The ends then differ on some axis,
    // so the loop below finds a crossing.
    if (in0 == contains(v1))
        return false;
    const Vector3D c = getTransformedPosition();
    const Vector3D half = dimension_ * 0.5f;
    const Vector3D d = v1 - v0;
    // Slabs: entering, the crossing is the latest near face; leaving, the earliest far face.
    float best = in0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    int bestAxis = 0;
    float bestSign = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float dir = component(d, axis);
        // Without movement along this axis its faces are never reached, and the divisions would be
        // by zero.
        if (dir == 0.0f)
            continue;
        // The shares of the segment at which this axis's two face planes are reached. For a box
        // from -1 to 1 and x running from 3 to 0, they are 1.33 and 0.67; entering takes the
        // nearer, 0.67, which is x = 1.
        const float lo = (component(c, axis) - component(half, axis) - component(v0, axis)) / dir;
        const float hi = (component(c, axis) + component(half, axis) - component(v0, axis)) / dir;
        const float tNear = std::min(lo, hi);
        const float tFar = std::max(lo, hi);
        if (in0 ? tFar < best : tNear > best) {
            best = in0 ? tFar : tNear;
            bestAxis = axis;
            // The face normal points towards v0: outwards when v0 is outside.
            bestSign = (dir > 0.0f) != in0 ? -1.0f : 1.0f;
        }
    }
    // Rounding must not carry the crossing past an end of the segment.
    best = std::clamp(best, 0.0f, 1.0f);
    if (intersection != nullptr)
        *intersection = v0 + d * best;
    if (normal != nullptr) {
        *normal = Vector3D();
        setComponent(*normal, bestAxis, bestSign);
    }
    return true;
}

namespace {

// The axis of the box face nearest to a point (relative to the box's centre).
int nearestFaceAxis(const Vector3D& rel, const Vector3D& half)
{
    int axis = 0;
    float nearest = std::numeric_limits<float>::max();
    for (int a = 0; a < 3; ++a) {
        // The distance to the closer of the two face planes on this axis. With half sizes (5, 2,
        // 2) and the point (4, 0.5, 0) the gaps are 1, 1.5 and 2, so x wins; on a tie the earlier
        // axis stays.
        const float gap = std::fabs(component(half, a) - std::fabs(component(rel, a)));
        if (gap < nearest) {
            nearest = gap;
            axis = a;
        }
    }
    return axis;
}

} // namespace

void AABox::moveAtBorder(Vector3D& point, bool inside) const
{
    const Vector3D rel = point - getTransformedPosition();
    const Vector3D half = dimension_ * 0.5f;
    const int axis = nearestFaceAxis(rel, half);
    const float sign = component(rel, axis) < 0.0f ? -1.0f : 1.0f;
    const float h = component(half, axis) + (inside ? -BORDER_EPSILON : BORDER_EPSILON);
    // Changes one coordinate and leaves the other two. With half size 5 and the point 4 left of
    // the centre, inside puts it 4.99 left of the centre.
    setComponent(point, axis, component(getTransformedPosition(), axis) + sign * h);
}

Vector3D AABox::computeNormal(const Vector3D& point) const
{
    const Vector3D rel = point - getTransformedPosition();
    const Vector3D half = dimension_ * 0.5f;
    // The same choice of face as in moveAtBorder, so the normal belongs to the face a point would
    // be moved to.
    const int axis = nearestFaceAxis(rel, half);
    Vector3D n;
    setComponent(n, axis, component(rel, axis) < 0.0f ? -1.0f : 1.0f);
    return n;
}

} // namespace SPK
