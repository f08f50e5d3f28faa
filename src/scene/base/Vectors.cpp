#include "scene/base/Vectors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>


namespace vantor {

namespace {

// The angle constants carry ten significant digits; directions computed from them are
// what scene data and motion were tuned against, so they are kept as they are.
constexpr double HALF_PI = 1.5707963265;
constexpr double PI = 3.141592653;
constexpr double TWO_PI = 6.283185306;

// The whole-pixel step of a side for randomPoint. A side shorter than one pixel has no
// step of its own; it is taken as one so that the point falls on the edge instead of
// dividing by zero. Steps beyond the range of rand() change nothing and are capped so the
// conversion stays defined.
long long pixelSteps(double size)
{
    constexpr double CAP = 4294967296.0;
    const double whole = std::clamp(std::floor(size), -CAP, CAP);
    if (whole == 0.0)
        return 1;
    return static_cast<long long>(whole);
}

} // namespace

Vector2d::Vector2d(const SDL_Rect& rect)
    : x_(rect.x + rect.w / 2.0), y_(rect.y + rect.h / 2.0)
{
}

double Vector2d::length() const
{
    return std::sqrt(x_ * x_ + y_ * y_);
}

double Vector2d::distanceTo(double x, double y) const
{
    const double dx = x_ - x;
    const double dy = y_ - y;
    return std::sqrt(dx * dx + dy * dy);
}

Vector2d Vector2d::polarOffset(double r, double a) const
{
    return {x_ + std::cos(a) * r, y_ + std::sin(a) * r};
}

double Vector2d::angleTo(double x, double y) const
{
    const double dx = x - x_;
    const double dy = y - y_;
    double t;
    if (dy == 0.0)
        t = dx > 0.0 ? HALF_PI : -HALF_PI;
    else
        t = std::atan(dx / dy);
    double c = HALF_PI - t;
    if (dy < 0.0)
        c += PI;
    // At most two turns can be in excess here, but a NaN must not spin.
    while (c > TWO_PI)
        c -= TWO_PI;
    return c;
}

void Vector2d::rotateAround(double cx, double cy, double a)
{
    if (a == 0.0)
        return;
    const double dx = x_ - cx;
    const double dy = y_ - cy;
    const double c = std::cos(a);
    const double s = std::sin(a);
    x_ = cx + c * dx - s * dy;
    y_ = cy + s * dx + c * dy;
}

bool Vector4d::encloses(const Vector4d& inner) const
{
    return w_ > inner.w_ && h_ > inner.h_ && std::fabs(inner.x_ - x_) < w_ / 2.0 - inner.w_ / 2.0 &&
           std::fabs(inner.y_ - y_) < h_ / 2.0 - inner.h_ / 2.0;
}

Vector4d Vector4d::fromRect(const SDL_Rect& rect)
{
    return {rect.x + rect.w / 2.0, rect.y + rect.h / 2.0, static_cast<double>(rect.w),
            static_cast<double>(rect.h)};
}

bool Vector4d::contains(double x, double y) const
{
    return x_ - w_ / 2.0 <= x && x <= x_ + w_ / 2.0 && y_ - h_ / 2.0 <= y && y <= y_ + h_ / 2.0;
}

Vector2d Vector4d::randomPoint() const
{
    // NaN or infinite sizes have no pixel grid; the centre is the only sensible answer.
    if (w_ == 0.0 || h_ == 0.0 || !std::isfinite(w_) || !std::isfinite(h_))
        return {x_, y_};
    const long long r1 = std::rand();
    const long long r2 = std::rand();
    return {static_cast<double>(r2 % pixelSteps(w_)) + x_ - w_ / 2.0,
            static_cast<double>(r1 % pixelSteps(h_)) + y_ - h_ / 2.0};
}

void Vector5d::rotateAround(double cx, double cy, double a)
{
    Vector2d::rotateAround(cx, cy, a);
    rho_ = a;
}

Vector3d Vector3d::fromRectCentre(const VT_Rect& rect)
{
    return {rect.x + rect.w / 2.0, rect.y + rect.h / 2.0, 0.0};
}

void Vector3d::rotateAround(double cx, double cy, double a)
{
    Vector2d::rotateAround(cx, cy, a);
    rho_ = a;
}

void Vector3d::normalizeAngle()
{
    // Whole turns at once, so a huge or negative angle costs no loop; a NaN stays NaN.
    constexpr double FULL_TURN = 6.283185307179586;
    if (rho_ >= FULL_TURN)
        rho_ -= std::floor(rho_ / FULL_TURN) * FULL_TURN;
    else if (rho_ < 0.0)
        rho_ += (std::floor(-rho_ / FULL_TURN) + 1.0) * FULL_TURN;
}

} // namespace vantor
