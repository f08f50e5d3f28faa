/*
 * Keeps a curve's entries sorted by x as they are added, which lets interpolate find the two
 * neighbours of x by binary search.
 */
#include "platform/spark/Interpolator.h"

#include <algorithm>

namespace SPK {

void Interpolator::addEntry(float x, float y0, float y1)
{
    // An entry with an x already present goes after the earlier ones, so two at the same x make a
    // jump.
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), x,
                                     [](float value, const Entry& e) { return value < e.x; });
    entries_.insert(at, Entry{x, y0, y1});
}

float Interpolator::interpolate(float x, float blend) const
{
    if (entries_.empty())
        return 0.0f;
    const auto value = [blend](const Entry& e) { return e.y0 + (e.y1 - e.y0) * blend; };
    if (x <= entries_.front().x)
        return value(entries_.front());
    if (x >= entries_.back().x)
        return value(entries_.back());
    // The tests above leave x between the ends, so next has an entry before it. From 1 at x 0 to 3
    // at x 1, x 0.25 gives 1.5.
    const auto next = std::upper_bound(entries_.begin(), entries_.end(), x,
                                       [](float v, const Entry& e) { return v < e.x; });
    const Entry& b = *next;
    const Entry& a = *(next - 1);
    const float span = b.x - a.x;
    const float f = span > 0.0f ? (x - a.x) / span : 1.0f;
    return value(a) + (value(b) - value(a)) * f;
}

} // namespace SPK
