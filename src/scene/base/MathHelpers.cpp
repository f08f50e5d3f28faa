#include "scene/base/MathHelpers.h"

#include <cmath>
#include <cstdlib>

namespace vantor {

namespace {

// Ten significant digits, as the engine's other angle arithmetic uses them.
constexpr double PI = 3.141592653;
constexpr double TWO_PI = 6.283185306;

// Brings an angle into (-2pi, 2pi) by whole turns. An angle many turns out is first cut
// down with fmod: subtracting one turn at a time would take forever, and past 2^24 it
// would not even change the float.
float reduceTurns(float angle)
{
    if (std::fabs(angle) > 64.0 * TWO_PI)
        angle = static_cast<float>(std::fmod(static_cast<double>(angle), TWO_PI));
    while (angle >= TWO_PI)
        angle = static_cast<float>(angle - TWO_PI);
    while (angle <= -TWO_PI)
        angle = static_cast<float>(angle + TWO_PI);
    return angle;
}

} // namespace

bool rectsIntersect(const SDL_Rect& a, const SDL_Rect& b)
{
    // The 16-bit fields are promoted to int, so the sums cannot wrap.
    if (b.x + b.w < a.x || b.y + b.h < a.y)
        return false;
    if (b.x > a.x + a.w || b.y > a.y + a.h)
        return false;
    return true;
}

void rotatePoint(float& x, float& y, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float oldX = x;
    x = oldX * c - y * s;
    y = y * c + oldX * s;
}

float nearestAngle(float current, float target)
{
    if (current == target || !std::isfinite(current) || !std::isfinite(target))
        return target;
    target = reduceTurns(target);
    current = reduceTurns(current);
    if (target - current > PI)
        target = static_cast<float>(target - TWO_PI);
    else if (current - target > PI)
        target = static_cast<float>(target + TWO_PI);
    return target;
}

float randomFloat(float a, float b)
{
    if (b <= a)
        return b;
    return a + (b - a) * (static_cast<float>(std::rand() & 0x7fff) / 32767.0f);
}

int randomInt(int a, int b)
{
    if (a >= b)
        return b;
    // The span of two ints may not fit an int; the result, from a to b - 1, always does.
    const long long span = static_cast<long long>(b) - a;
    return static_cast<int>(a + std::rand() % span);
}

int nextPowerOfTwo(int n)
{
    // 2^30 is the largest power of two an int holds; larger requests get it.
    constexpr int LARGEST = 1 << 30;
    int power = 1;
    while (power < n && power < LARGEST)
        power <<= 1;
    return power;
}

} // namespace vantor
