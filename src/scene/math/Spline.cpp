#include "scene/math/Spline.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "scene/base/Exception.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/math/Spline";
constexpr std::uint64_t CODE_SHORT_WINDOW = 513;
// The path's length is measured in straight pieces of about this many pixels.
constexpr double SAMPLE_SPACING = 10.0;
// The most pieces a whole path is measured in, shared out evenly between its segments: a path
// of far-flung or countless points (a damaged save's step) is measured more coarsely instead of
// for minutes, while a path of a few segments keeps its 10-pixel pieces over thousands of
// screens.
constexpr double MOST_SAMPLES = 65536.0;

using Knots = std::array<float, 4>;

// The knots of the four points starting at p. A neighbour that coincides with the point
// before it would give a zero knot interval, and the blends divide by those: such an
// interval counts as one unit instead, so the path stays defined through repeated points.
Knots knotsOf(const CMSplinePoint* p, std::int32_t type)
{
    if (type == CMSpline::TYPE_UNIFORM)
        return {0.0f, 1.0f, 2.0f, 3.0f};
    Knots knots{0.0f, 0.0f, 0.0f, 0.0f};
    for (std::size_t q = 1; q < knots.size(); ++q) {
        const float dx = static_cast<float>(p[q].position_.x_ - p[q - 1].position_.x_);
        const float dy = static_cast<float>(p[q].position_.y_ - p[q - 1].position_.y_);
        const float distance = std::sqrt(dx * dx + dy * dy);
        float interval = type == CMSpline::TYPE_CHORDAL ? distance : std::sqrt(distance);
        if (interval == 0.0f)
            interval = 1.0f;
        knots[q] = knots[q - 1] + interval;
    }
    return knots;
}

// The value at t of the line through (ta, va) and (tb, vb), in single precision.
float blend(float va, float vb, float ta, float tb, float t)
{
    return ((tb - t) * va + (t - ta) * vb) / (tb - ta);
}

// One value of a Catmull-Rom window at knot parameter t: the blends of the neighbouring
// pairs, then of the triples, then of the middle; it runs from v[1] at knots[1] to v[2]
// at knots[2]. Every intermediate is rounded to a float.
float barryGoldman(const std::array<float, 4>& v, const Knots& knots, float t)
{
    const float a1 = blend(v[0], v[1], knots[0], knots[1], t);
    const float a2 = blend(v[1], v[2], knots[1], knots[2], t);
    const float a3 = blend(v[2], v[3], knots[2], knots[3], t);
    const float b1 = blend(a1, a2, knots[0], knots[2], t);
    const float b2 = blend(a2, a3, knots[1], knots[3], t);
    return blend(b1, b2, knots[1], knots[2], t);
}

// 2a - b in all six values: the extra end point that continues the path straight on.
CMSplinePoint mirrored(const CMSplinePoint& a, const CMSplinePoint& b)
{
    CMSplinePoint p;
    p.position_ = Vector3d(2.0 * a.position_.x_ - b.position_.x_, 2.0 * a.position_.y_ - b.position_.y_,
                           2.0 * a.position_.rho_ - b.position_.rho_);
    p.alpha_ = 2.0f * a.alpha_ - b.alpha_;
    p.speed_ = 2.0f * a.speed_ - b.speed_;
    p.scale_ = 2.0f * a.scale_ - b.scale_;
    return p;
}

double planeDistance(const Vector3d& a, const Vector3d& b)
{
    return std::hypot(b.x_ - a.x_, b.y_ - a.y_);
}

} // namespace

bool CMSpline::build(const std::vector<CMSplinePoint>& points, std::int32_t type)
{
    if (points.size() < 2)
        return false;
    type_ = type == TYPE_CHORDAL || type == TYPE_UNIFORM ? type : TYPE_CENTRIPETAL;
    points_.clear();
    length_ = 0.0f;

    const std::size_t n = points.size();
    const CMSplinePoint& first = points.front();
    const CMSplinePoint& last = points.back();
    looped_ = std::fabs(first.position_.x_ - last.position_.x_) < 2.0
              && std::fabs(first.position_.y_ - last.position_.y_) < 2.0;

    // A closed path continues through its own points; an open one straight on.
    points_.reserve(n + 2);
    points_.push_back(looped_ ? points[n - 2] : mirrored(first, points[1]));
    points_.insert(points_.end(), points.begin(), points.end());
    points_.push_back(looped_ ? points[1] : mirrored(last, points[n - 2]));
    points_.front().param_ = 0.0f;
    points_.back().param_ = 0.0f;

    // Each segment gets its share of the pieces; NaN distances get none.
    const double mostSteps = std::max(1.0, MOST_SAMPLES / static_cast<double>(points_.size() - 3));
    for (std::size_t j = 0; j + 3 < points_.size(); ++j) {
        const Vector3d& from = points_[j + 1].position_;
        const Vector3d& to = points_[j + 2].position_;
        const double wanted = planeDistance(from, to) / SAMPLE_SPACING;
        const int steps = wanted > 0.0 ? static_cast<int>(std::min(wanted, mostSteps)) : 0;
        const Knots knots = knotsOf(&points_[j], type_);
        double segment = 0.0;
        Vector3d previous = from;
        for (int k = 1; k < steps; ++k) {
            const float t = knots[1] + (knots[2] - knots[1]) * static_cast<float>(k) / static_cast<float>(steps);
            const Vector3d sample = interpolate(static_cast<int>(j), t).position_;
            segment += planeDistance(previous, sample);
            previous = sample;
        }
        segment += planeDistance(previous, to);
        length_ += static_cast<float>(segment);
        points_[j + 2].param_ = points_[j + 1].param_ + static_cast<float>(segment);
    }
    return true;
}

CMSplinePoint CMSpline::interpolate(int window, float t) const
{
    if (window < 0 || static_cast<std::size_t>(window) + 4 > points_.size())
        throw Exception(FILE_CONST, "vantor::CMSpline::interpolate", __LINE__, CODE_SHORT_WINDOW);
    const CMSplinePoint* p = &points_[static_cast<std::size_t>(window)];
    const Knots knots = knotsOf(p, type_);
    const auto value = [&](auto field) {
        return barryGoldman({field(p[0]), field(p[1]), field(p[2]), field(p[3])}, knots, t);
    };
    CMSplinePoint result;
    result.position_ = Vector3d(value([](const CMSplinePoint& q) { return static_cast<float>(q.position_.x_); }),
                                value([](const CMSplinePoint& q) { return static_cast<float>(q.position_.y_); }),
                                value([](const CMSplinePoint& q) { return static_cast<float>(q.position_.rho_); }));
    result.alpha_ = value([](const CMSplinePoint& q) { return q.alpha_; });
    result.speed_ = value([](const CMSplinePoint& q) { return q.speed_; });
    result.scale_ = value([](const CMSplinePoint& q) { return q.scale_; });
    return result;
}

CMSpline::Location CMSpline::locate(float d) const
{
    if (!isReady())
        throw CODE_NOT_READY;
    const int last = static_cast<int>(points_.size()) - 4;
    const auto knotsAt = [this](int window) { return knotsOf(&points_[static_cast<std::size_t>(window)], type_); };
    if (d <= 0.0f)
        return {0, knotsAt(0)[1]};
    if (d < length_) {
        for (int i = 0; i <= last; ++i) {
            const float from = points_[static_cast<std::size_t>(i) + 1].param_;
            const float to = points_[static_cast<std::size_t>(i) + 2].param_;
            if (from <= d && d < to) {
                const Knots knots = knotsAt(i);
                return {i, knots[1] + (knots[2] - knots[1]) * ((d - from) / (to - from))};
            }
        }
    }
    // At or past the end, or a distance no segment holds.
    return {last, knotsAt(last)[2]};
}

CMSplinePoint CMSpline::pointAt(float d) const
{
    const Location at = locate(d);
    return interpolate(at.window, at.t);
}

Vector3d CMSpline::getPosition(float d) const
{
    return pointAt(d).position_;
}

float CMSpline::getAlpha(float d) const
{
    return pointAt(d).alpha_;
}

float CMSpline::getSpeed(float d) const
{
    return pointAt(d).speed_;
}

float CMSpline::getScale(float d) const
{
    return pointAt(d).scale_;
}

int CMSpline::segmentAt(float d) const
{
    return locate(d).window;
}

} // namespace vantor
