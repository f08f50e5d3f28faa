#include "scene/gameplay/CollectObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "scene/base/Configuration.h"

namespace vantor {
namespace {

// A glint looks for a free point of the item's rectangle, trying n + 1 random points at most,
// n being a tenth of its area in hundreds of pixels. Placements out of an int's range (huge,
// infinite, not a number) once went through unchecked casts: undefined, and the search they
// gave was as good as endless. Each case finds no free point after exactly its n + 1 tries,
// every one inside the item's rectangle as far as it is kept (a size beyond any screen counts
// as 4096 pixels, a centre beyond 2^20 pixels of the origin as that far).
TEST(CollectObjectTest, GlintOnAnItemOfAnyPlacementEndsWithoutAFreePoint)
{
    constexpr double huge = 1e30;
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    constexpr int far = 1 << 20;
    struct Case {
        const char* what;
        Vector5d place;
        long probes;
        int left, top, right, bottom; // where the points may lie, edges included
    };
    const Case cases[] = {
        {"ordinary", {100, 100, 20, 10, 0}, 21, 90, 95, 109, 104},
        {"huge size", {100, 100, huge, huge, 0}, 1677722, -1948, -1948, 2147, 2147},
        {"size not a number", {100, 100, nan, nan, 0}, 1, 100, 100, 100, 100},
        {"infinite size", {100, 100, inf, -inf, 0}, 1, -1948, 100, 2147, 100},
        {"negative size", {100, 100, -40, -1e12, 0}, 1, 100, 100, 100, 100},
        {"huge centre", {huge, -huge, 20, 10, 0}, 21, far - 10, -far - 5, far + 9, -far + 4},
        {"centre not a number", {nan, inf, 20, 10, 0}, 21, -10, far - 5, 9, far + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long probes = 0;
        int left = std::numeric_limits<int>::max();
        int top = left;
        int right = std::numeric_limits<int>::min();
        int bottom = right;
        const auto nowhere = [&](int x, int y) {
            ++probes;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
            return false;
        };
        EXPECT_FALSE(CollectObject::findGlintPoint(c.place, nowhere).has_value());
        EXPECT_EQ(probes, c.probes);
        EXPECT_GE(left, c.left);
        EXPECT_GE(top, c.top);
        EXPECT_LE(right, c.right);
        EXPECT_LE(bottom, c.bottom);
    }

    // The item's own glint outside any scene, where no point is free.
    configuration_["blick_effects"] = "engine_BlickA;engine_BlickB";
    CollectObject item;
    item.position_ = cases[0].place;
    EXPECT_FALSE(item.startBlick());
}

// The first point found on the item is the glint's, and no more are tried.
TEST(CollectObjectTest, GlintSearchEndsAtTheFirstPointOnTheItem)
{
    long probes = 0;
    IntPoint last;
    const std::optional<IntPoint> found = CollectObject::findGlintPoint({100, 100, 20, 10, 0}, [&](int x, int y) {
        last = IntPoint{x, y};
        return ++probes == 3;
    });
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, last);
    EXPECT_EQ(probes, 3);
}

} // namespace
} // namespace vantor
