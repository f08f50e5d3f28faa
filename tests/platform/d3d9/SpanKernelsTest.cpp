// The shared arithmetic of the software device's pixel loops, against the standard library.
#include "platform/d3d9/SpanKernels.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

namespace vantor {
namespace {

using platform::d3d9::kernels::roundToInteger;

TEST(SpanKernels, RoundingToIntegersMatchesTheLibrary)
{
    // Halves go away from zero; the largest double below a half, values next to whole
    // numbers and numbers too large to have fractions are where shortcuts go wrong.
    const double belowHalf = std::nextafter(0.5, 0.0);
    const double cases[] = {0.0,
                            -0.0,
                            0.5,
                            -0.5,
                            belowHalf,
                            -belowHalf,
                            1.5,
                            -1.5,
                            2.5,
                            -2.5,
                            std::nextafter(2.5, 0.0),
                            std::nextafter(-2.5, 0.0),
                            std::nextafter(3.0, 0.0),
                            1e-300,
                            4503599627370495.5,  // 2^52 - 1/2: the last half a double holds
                            -4503599627370495.5,
                            4503599627370497.0,  // past 2^52: whole numbers only
                            -4503599627370497.0,
                            1099511627776.5,     // 2^40 + 1/2
                            268435455.99609375}; // a place of 2^20 pixels in 256ths, less one
    for (const double value : cases)
        EXPECT_EQ(roundToInteger(value), std::llround(value)) << value;

    // Places in 256ths of a pixel and attributes in 16.16, as the rasterizer rounds them.
    std::mt19937_64 random(99);
    std::uniform_real_distribution<double> place(-1048576.0 * 256.0, 1048576.0 * 256.0);
    std::uniform_int_distribution<std::int64_t> halves(-(std::int64_t{1} << 40), std::int64_t{1} << 40);
    for (int n = 0; n < 20000; ++n) {
        const double a = place(random);
        const double b = static_cast<double>(halves(random)) + 0.5;
        ASSERT_EQ(roundToInteger(a), std::llround(a)) << a;
        ASSERT_EQ(roundToInteger(b), std::llround(b)) << b;
    }
}

} // namespace
} // namespace vantor
