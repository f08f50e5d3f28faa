/*
 * Checks the small geometry, angle, random and rounding helpers, mostly through tables of inputs
 * and expected results. The helpers are called directly and share no state except the generator
 * behind std::rand, which the random tests seed before drawing so that a run repeats. Several
 * cases sit where plain arithmetic would overflow, lose precision or loop for too long.
 */
#include "scene/base/MathHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vantor {
namespace {

struct IntersectCase {
    const char* what;
    SDL_Rect b;
    bool intersects;
};

TEST(MathHelpers, RectanglesThatTouchIntersect)
{
    // Edges count as part of a rectangle: a left neighbour ending at x 0+10=10 touches a, while
    // one ending at 0+9=9 misses it.
    const SDL_Rect a{10, 10, 20, 20}; // x 10..30, y 10..30
    const IntersectCase cases[] = {
        {"inside", {15, 15, 2, 2}, true},
        {"around", {0, 0, 100, 100}, true},
        {"overlapping corner", {25, 25, 10, 10}, true},
        {"touching left edge", {0, 15, 10, 5}, true},
        {"touching right edge", {30, 15, 5, 5}, true},
        {"touching top edge", {15, 0, 5, 10}, true},
        {"touching bottom edge", {15, 30, 5, 5}, true},
        {"touching corner", {30, 30, 5, 5}, true},
        {"left of", {0, 15, 9, 5}, false},
        {"right of", {31, 15, 5, 5}, false},
        {"above", {15, 0, 5, 9}, false},
        {"below", {15, 31, 5, 5}, false},
        {"far corner of 16-bit range", {32767, 32767, 65535, 65535}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rectsIntersect(a, c.b), c.intersects);
    }
    // A rectangle at the bottom of the range reaching right across the origin: the sums
    // must not wrap in 16 bits.
    EXPECT_TRUE(rectsIntersect(a, SDL_Rect{-32768, 15, 65535, 1}));
}

TEST(MathHelpers, RotatePointUsesOldCoordinatesForBoth)
{
    // With both results taken from the old pair, a quarter turn brings (3, 4) to (-4, 3). Using
    // the new x to work out y would give about -4 instead of 3.
    float x = 3.0f;
    float y = 4.0f;
    rotatePoint(x, y, static_cast<float>(std::acos(0.0))); // quarter turn
    EXPECT_NEAR(x, -4.0f, 1e-5f);
    EXPECT_NEAR(y, 3.0f, 1e-5f);

    float px = 2.0f;
    float py = -1.0f;
    rotatePoint(px, py, 0.0f);
    EXPECT_EQ(px, 2.0f);
    EXPECT_EQ(py, -1.0f);
}

struct AngleCase {
    float current;
    float target;
    float result;
};

// The result is the target moved by whole turns to lie within half a turn of the current angle.
// From 0.1 to 6.2 is 6.1, more than half a turn, so 6.2 becomes about -0.083.
TEST(MathHelpers, NearestAngleTurnsTheShorterWay)
{
    const AngleCase cases[] = {
        {0.1f, 6.2f, static_cast<float>(6.2f - 6.283185306)},
        {6.2f, 0.1f, static_cast<float>(0.1f + 6.283185306)},
        {1.0f, 2.0f, 2.0f},
        {2.5f, 2.5f, 2.5f},
        {0.0f, 7.0f, static_cast<float>(7.0f - 6.283185306)}, // a full turn off the target
        {0.0f, -7.0f, static_cast<float>(-7.0f + 6.283185306)},
        {0.0f, 3.0f, 3.0f},                                     // under half a turn: kept
        {-3.0f, 3.0f, static_cast<float>(3.0f - 6.283185306)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_FLOAT_EQ(nearestAngle(c.current, c.target), c.result);
    }
}

TEST(MathHelpers, NearestAngleEndsForAnglesFarOrNotFinite)
{
    // Subtracting one turn at a time from these would never finish.
    const float far = nearestAngle(0.0f, 1e30f);
    EXPECT_TRUE(std::isfinite(far));
    EXPECT_LE(std::fabs(far), 3.2f);

    const float many = nearestAngle(0.5f, 0.5f + 1000.0f * 6.283185306f);
    EXPECT_NEAR(many, 0.5f, 1e-2f);

    // An infinite or NaN angle has no nearest turn, so the target comes back as it is, even when
    // the current angle is the infinite one.
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(nearestAngle(0.0f, inf), inf);
    EXPECT_TRUE(std::isnan(nearestAngle(inf, std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(nearestAngle(-inf, 1.0f), 1.0f);
}

TEST(MathHelpers, RandomFloatStaysInRangeAndHandlesEmptyRange)
{
    EXPECT_EQ(randomFloat(5.0f, 5.0f), 5.0f);
    EXPECT_EQ(randomFloat(5.0f, 2.0f), 2.0f);

    std::srand(123);
    for (int i = 0; i < 1000; ++i) {
        const float v = randomFloat(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
    }
}

TEST(MathHelpers, RandomIntDrawsOnlyForAProperRange)
{
    // The first draw after seeding is noted and the seed set again; an unchanged next draw then
    // shows that an empty or reversed range returns its second bound without using the generator.
    std::srand(5);
    const int first = std::rand();
    std::srand(5);
    EXPECT_EQ(randomInt(4, 4), 4);
    EXPECT_EQ(randomInt(9, 3), 3);
    EXPECT_EQ(std::rand(), first); // neither call drew a number

    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = randomInt(-3, 2);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 1); // b itself is never drawn
        sawLow = sawLow || v == -3;
        sawHigh = sawHigh || v == 1;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);

    // The span overflows an int; the result must still lie in range.
    for (int i = 0; i < 100; ++i) {
        const int v = randomInt(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

struct PowerCase {
    int n;
    int power;
};

TEST(MathHelpers, NextPowerOfTwo)
{
    // The answer stops at 1 << 30, the largest power of two an int holds, so for larger n it is
    // less than n. Zero and negative n give 1.
    const PowerCase cases[] = {
        {-5, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {255, 256}, {256, 256}, {257, 512},
        {1 << 30, 1 << 30}, {(1 << 30) + 1, 1 << 30}, {INT_MAX, 1 << 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(nextPowerOfTwo(c.n), c.power);
    }
}

} // namespace
} // namespace vantor
