#include "scene/gameplay/CollectObject.h"

#include <chrono>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "support/WaitUntil.h"

namespace vantor {
namespace {

// A glint looks for a free point of the item's rectangle. Placements out of an int's range
// (huge, infinite, not a number) once went through unchecked casts: undefined, and the
// search they gave was as good as endless. Outside any scene no point is free, so each
// case reports false, and it must end: the largest item's search takes seconds (on a busy
// machine half a minute), an endless one reaches the hang limit.
TEST(CollectObjectTest, GlintOnAnItemOfAnyPlacementEndsWithoutAFreePoint)
{
    configuration_["blick_effects"] = "engine_BlickA;engine_BlickB";
    constexpr double huge = 1e30;
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    struct Case {
        const char* what;
        Vector5d place;
    };
    const Case cases[] = {
        {"ordinary", {100, 100, 20, 10, 0}},
        {"huge size", {100, 100, huge, huge, 0}},
        {"size not a number", {100, 100, nan, nan, 0}},
        {"infinite size", {100, 100, inf, -inf, 0}},
        {"negative size", {100, 100, -40, -1e12, 0}},
        {"huge centre", {huge, -huge, 20, 10, 0}},
        {"centre not a number", {nan, inf, 20, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CollectObject item;
        item.position_ = c.place;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(item.startBlick());
        EXPECT_LT(std::chrono::steady_clock::now() - start, test::HANG_LIMIT);
    }
}

} // namespace
} // namespace vantor
