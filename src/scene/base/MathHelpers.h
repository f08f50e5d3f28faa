#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include <SDL/SDL_video.h>

namespace vantor {

// Small geometric and random-number functions for motion, hit testing and rendering.
// Random numbers come from rand(), seeded at start.

// Rectangles that only touch count as intersecting.
bool rectsIntersect(const SDL_Rect& a, const SDL_Rect& b);
// Turns (x, y) about the origin by `angle` radians.
void rotatePoint(float& x, float& y, float angle);
// The angle equivalent to `target` that is reached from `current` the shorter way.
float nearestAngle(float current, float target);
// From a to b inclusive in 32768 steps; b when b <= a.
float randomFloat(float a, float b);
// From a to b - 1; b when b <= a.
int randomInt(int a, int b);
// The smallest power of two not below n; 1 for n <= 1 (texture sizes).
int nextPowerOfTwo(int n);

// A counter or a timer in milliseconds moved on by `by`, held at the int32 range: a timer that
// keeps counting (a key held down, a text that never finishes) or one read at its limit never
// overflows, and compares as it did.
inline std::int32_t saturatingAdd(std::int32_t value, int by)
{
    using Limits = std::numeric_limits<std::int32_t>;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{value} + by, Limits::min(), Limits::max()));
}

} // namespace vantor
