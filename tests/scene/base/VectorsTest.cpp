/*
 * Pins down the numeric behaviour of the scene's small geometry types: building them from
 * rectangles, angles and rotation, arithmetic, hit tests, random points and archiving. The tests
 * build their own values and share no objects; those that predict random draws seed the C
 * library's generator first. Results that binary fractions can hold are compared exactly, while
 * trigonometric ones get a tolerance. The persistence tests at the end send values through Boost
 * archives, once to compare the fields read back and once to fix the names and order of the stored
 * fields.
 */
#include "scene/base/Vectors.h"

#include <gtest/gtest.h>

#include "support/ArchiveRoundTrip.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

#include "scene/object/SnapshotIArchive.h"
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "scene/base/RGBQUAD.h"

namespace vantor {
namespace {

// The corner moves by half the size without rounding: x is 10 + 5/2 = 12.5 and y is 20 + 4/2 = 22.
// An integer division would lose the half pixel and give 12.
TEST(Vectors, RectangleGivesCentreFormWithHalfPixels)
{
    const SDL_Rect rect{10, 20, 5, 4};

    const Vector2d centre(rect);
    EXPECT_DOUBLE_EQ(centre.x_, 12.5);
    EXPECT_DOUBLE_EQ(centre.y_, 22.0);

    const Vector4d placement = Vector4d::fromRect(rect);
    EXPECT_EQ(placement, Vector4d(12.5, 22.0, 5.0, 4.0));
    EXPECT_EQ(Vector4d(rect), placement);

    Vector5d turned(rect);
    // The cast limits the comparison to centre and size, so the angle needs its own check below.
    EXPECT_EQ(static_cast<const Vector4d&>(turned), placement);
    EXPECT_EQ(turned.rho_, 0.0);

    // A corner left of and above the origin.
    const Vector4d negative = Vector4d::fromRect(SDL_Rect{-7, -3, 3, 1});
    // Halves are added for negative corners too: -7 + 1.5 = -5.5 and -3 + 0.5 = -2.5.
    EXPECT_EQ(negative, Vector4d(-5.5, -2.5, 3.0, 1.0));
}

TEST(Vectors, ConstructorsLeaveUnnamedFieldsZero)
{
    const Vector5d point(3.0, 4.0);
    EXPECT_EQ(point.w_, 0.0);
    EXPECT_EQ(point.h_, 0.0);
    EXPECT_EQ(point.rho_, 0.0);
    EXPECT_FALSE(point.hasSize());
    EXPECT_DOUBLE_EQ(point.length(), 5.0);

    const Vector3d none;
    EXPECT_FALSE(none.isNonZero());
    EXPECT_EQ(none.rho_, 0.0);
    EXPECT_TRUE(Vector2d(0.0, -1.0).isNonZero());
}

struct AngleCase {
    const char* what;
    double x, y;
    double angle;
};

// Expected values repeat the shortened constants on purpose. EXPECT_DOUBLE_EQ allows four units in
// the last place, and an exact quarter turn differs from 1.5707963265 by about 3e-10, so switching
// to full precision fails here. The slanted cases are a quarter turn minus atan(dx/dy), plus a
// half turn when the target lies above. With equal coordinates the result matches straight left.
TEST(Vectors, AngleToUsesTenDigitConstants)
{
    // From (10, 10); y grows downward.
    const AngleCase cases[] = {
        {"straight below", 10.0, 15.0, 1.5707963265},
        {"straight right", 15.0, 10.0, 0.0},
        {"straight above", 10.0, 5.0, 1.5707963265 + 3.141592653},
        {"straight left", 5.0, 10.0, 1.5707963265 + 1.5707963265},
        {"down and right", 15.0, 15.0, 1.5707963265 - std::atan(1.0)},
        {"up and left", 5.0, 5.0, 1.5707963265 - std::atan(1.0) + 3.141592653},
        {"the point itself", 10.0, 10.0, 1.5707963265 + 1.5707963265},
    };
    const Vector2d from(10.0, 10.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(from.angleTo(c.x, c.y), c.angle);
    }
}

TEST(Vectors, AngleToWrapsPastAFullTurn)
{
    // Nearly straight right but a hair above: the raw direction lands just past the
    // ten-digit full turn and has to come back to about zero.
    const double angle = Vector2d(0.0, 0.0).angleTo(1.0, -1e-20);
    EXPECT_GE(angle, 0.0);
    // The raw sum is 1.5707963265 + pi/2 + 3.141592653, about 3e-10 more than twice 3.141592653.
    // That remainder is what the wrap leaves, hence a bound of 1e-9 and not an exact zero.
    EXPECT_LT(angle, 1e-9);
}

TEST(Vectors, RotateAroundTurnsAboutTheCentre)
{
    // The offset from the centre is (1, 0); a quarter turn makes it (0, 1), which puts the point
    // at (1, 2).
    Vector2d p(2.0, 1.0);
    p.rotateAround(1.0, 1.0, std::acos(0.0)); // a quarter turn: +x goes to +y
    EXPECT_NEAR(p.x_, 1.0, 1e-12);
    EXPECT_NEAR(p.y_, 2.0, 1e-12);

    // Both new coordinates come from the old ones.
    Vector2d q(3.0, 5.0);
    q.rotateAround(0.0, 0.0, 3.14159265358979323846);
    EXPECT_NEAR(q.x_, -3.0, 1e-12);
    EXPECT_NEAR(q.y_, -5.0, 1e-12);

    // A zero angle is exact, however far away the centre.
    Vector2d still(0.1, 0.7);
    // Doubles near 1e12 lie about 0.0001 apart, so subtracting this centre and adding it back
    // would round 0.1 and 0.7. The exact comparisons rule that out.
    still.rotateAround(1e12, -1e12, 0.0);
    EXPECT_EQ(still.x_, 0.1);
    EXPECT_EQ(still.y_, 0.7);
}

// The rotation overwrites rho_ with the given angle: 0.3 is replaced by a quarter turn, not raised
// to about 1.87. Width and height stay as they were.
TEST(Vectors, PlacementRotateAroundSetsItsAngle)
{
    Vector5d placement(2.0, 1.0, 8.0, 6.0, 0.3);
    placement.rotateAround(1.0, 1.0, std::acos(0.0));
    EXPECT_NEAR(placement.x_, 1.0, 1e-12);
    EXPECT_NEAR(placement.y_, 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(placement.rho_, std::acos(0.0));
    EXPECT_EQ(placement.w_, 8.0);
    EXPECT_EQ(placement.h_, 6.0);

    // Turning by zero leaves the position alone but must still store the angle, so the earlier
    // quarter turn becomes 0. A shortcut for zero angles may not skip that assignment.
    placement.rotateAround(100.0, 100.0, 0.0);
    EXPECT_NEAR(placement.x_, 1.0, 1e-12);
    EXPECT_EQ(placement.rho_, 0.0);
}

// The three-field type follows the same rule as the full placement: the old 0.3 is discarded.
TEST(Vectors, PointWithAngleRotateAroundSetsItsAngle)
{
    Vector3d point(2.0, 1.0, 0.3);
    point.rotateAround(1.0, 1.0, std::acos(0.0));
    EXPECT_NEAR(point.x_, 1.0, 1e-12);
    EXPECT_NEAR(point.y_, 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(point.rho_, std::acos(0.0));
}

TEST(Vectors, RectangleCentreOfTheEnginesRectangle)
{
    // Half the size is added to the corner: 10 + 2.5 = 12.5 and -4 + 4 = 0.
    const Vector3d centre = Vector3d::fromRectCentre(VT_Rect(10.0, -4.0, 5.0, 8.0));
    EXPECT_DOUBLE_EQ(centre.x_, 12.5);
    EXPECT_DOUBLE_EQ(centre.y_, 0.0);
    EXPECT_EQ(centre.rho_, 0.0);
}

// Whole turns are dropped first, then a negative input gains one turn. So -TURN - 1 leaves -1 and
// ends at TURN - 1, while -TURN leaves 0 and ends at TURN. Code that uses the result must accept a
// full turn as well as zero.
TEST(Vectors, NormalizedAngleTakesWholeTurns)
{
    constexpr double TURN = 6.283185307179586;
    struct Case {
        double rho, expected;
    };
    const Case cases[] = {
        {0.0, 0.0},           {1.0, 1.0},
        {TURN, 0.0},          {TURN + 1.0, 1.0},
        {5 * TURN + 0.5, 0.5}, {-1.0, TURN - 1.0},
        {-TURN - 1.0, TURN - 1.0},
        // An exact negative multiple of a turn gains one turn too many.
        {-TURN, TURN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rho);
        Vector3d point(1.0, 2.0, c.rho);
        point.normalizeAngle();
        // The tolerance absorbs rounding in inputs such as 5 * TURN + 0.5; the position must come
        // through untouched.
        EXPECT_NEAR(point.rho_, c.expected, 1e-9);
        EXPECT_EQ(point.x_, 1.0);
    }
    // A huge angle lands in one turn at once, without a loop.
    for (const double huge : {1e300, -1e300}) {
        Vector3d point(0.0, 0.0, huge);
        point.normalizeAngle();
        EXPECT_GE(point.rho_, 0.0);
        // The upper bound is inclusive because a negative angle can end on exactly one turn.
        EXPECT_LE(point.rho_, TURN);
    }
}

TEST(Vectors, ArithmeticAndDistances)
{
    const Vector2d sum = Vector2d(1.5, -2.0) + Vector2d(0.5, 4.0);
    EXPECT_EQ(sum.x_, 2.0);
    EXPECT_EQ(sum.y_, 2.0);

    // Angles are subtracted like coordinates, here 1 - 0.25 = 0.75, and are not normalized in
    // these checks.
    const Vector3d diff = Vector3d(5.0, 7.0, 1.0) - Vector3d(2.0, 10.0, 0.25);
    EXPECT_EQ(diff.x_, 3.0);
    EXPECT_EQ(diff.y_, -3.0);
    EXPECT_EQ(diff.rho_, 0.75);

    // Subtracting a plain vector shifts only the centre; size and angle are carried over from the
    // left operand.
    const Vector5d moved = Vector5d(10.0, 20.0, 4.0, 6.0, 0.5) - Vector2d(3.0, -2.0);
    EXPECT_EQ(moved.x_, 7.0);
    EXPECT_EQ(moved.y_, 22.0);
    EXPECT_EQ(moved.w_, 4.0);
    EXPECT_EQ(moved.h_, 6.0);
    EXPECT_EQ(moved.rho_, 0.5);

    EXPECT_DOUBLE_EQ(Vector2d(1.0, 2.0).distanceTo(4.0, 6.0), 5.0);

    // The result is the point reached, not the bare offset: two units along a quarter turn from
    // (1, 1) is (1, 3).
    const Vector2d offset = Vector2d(1.0, 1.0).polarOffset(2.0, std::acos(0.0));
    EXPECT_NEAR(offset.x_, 1.0, 1e-12);
    EXPECT_NEAR(offset.y_, 3.0, 1e-12);
}

struct ContainsCase {
    double x, y;
    bool inside;
};

TEST(Vectors, ContainsIncludesAllFourEdges)
{
    // Centre (10, 20), 4 wide and 6 high: x from 8 to 12, y from 17 to 23.
    const ContainsCase cases[] = {
        {10.0, 20.0, true},  {8.0, 20.0, true},   {12.0, 20.0, true},  {10.0, 17.0, true},
        {10.0, 23.0, true},  {8.0, 17.0, true},   {12.0, 23.0, true},  {7.999, 20.0, false},
        {12.001, 20.0, false}, {10.0, 16.999, false}, {10.0, 23.001, false},
    };
    const Vector4d box(10.0, 20.0, 4.0, 6.0);
    // The corner (8, 17) would lie outside a box really turned by 1 radian, so expecting it inside
    // proves that rho_ is ignored.
    const Vector5d turned(10.0, 20.0, 4.0, 6.0, 1.0); // the angle plays no part
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(box.contains(c.x, c.y), c.inside);
        EXPECT_EQ(turned.contains(c.x, c.y), c.inside);
    }
}

// No tolerance is applied: a height that differs by 0.0000001 already makes the rectangles
// unequal.
TEST(Vectors, EqualityIsExactOverCentreAndSize)
{
    const Vector4d a(1.0, 2.0, 3.0, 4.0);
    EXPECT_TRUE(a == Vector4d(1.0, 2.0, 3.0, 4.0));
    EXPECT_FALSE(a != Vector4d(1.0, 2.0, 3.0, 4.0));
    EXPECT_TRUE(a != Vector4d(1.0, 2.0, 3.0, 4.0000001));
    EXPECT_TRUE(a != Vector4d(1.0, 2.0, 5.0, 4.0));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Vector4d withNan(nan, 2.0, 3.0, 4.0);
    // NaN equals nothing, itself included, so a shortcut that compares addresses or raw bytes
    // would fail here. The two operators must stay opposites.
    EXPECT_FALSE(withNan == withNan);
    EXPECT_TRUE(withNan != withNan);
}

// One zero side is enough to return the centre, even with a height of 10. Seeding twice makes the
// untouched sequence known: if randomPoint() drew a number, the next std::rand() would no longer
// equal first.
TEST(Vectors, RandomPointOfSizelessRectangleIsCentreWithoutDrawing)
{
    std::srand(17);
    const int first = std::rand();
    std::srand(17);

    const Vector2d p = Vector4d(3.5, -2.0, 0.0, 10.0).randomPoint();
    EXPECT_EQ(p.x_, 3.5);
    EXPECT_EQ(p.y_, -2.0);
    EXPECT_EQ(std::rand(), first);
}

TEST(Vectors, RandomPointTakesYFromFirstDrawAndXFromSecond)
{
    // Draws known from the seed; the width and height differ so a swap shows.
    std::srand(4242);
    const int r1 = std::rand();
    const int r2 = std::rand();
    std::srand(4242);

    const Vector2d p = Vector4d(100.0, 50.0, 1000.0, 7.0).randomPoint();
    // The draw is reduced modulo the side and added to the left or top edge. With r1 = 10 and r2 =
    // 1234 the point would be x = 234 + 100 - 500 = -166 and y = 3 + 50 - 3.5 = 49.5.
    EXPECT_EQ(p.x_, (r2 % 1000) + 100.0 - 500.0);
    EXPECT_EQ(p.y_, (r1 % 7) + 50.0 - 3.5);
}

TEST(Vectors, RandomPointStaysOnPixelStepsInsideLeftTopEdges)
{
    // The width 5.5 gives five steps, so x runs from 17.25 to 21.25 and stays short of the right
    // edge at 22.75; y runs from 28.5 to 30.5.
    const Vector4d box(20.0, 30.0, 5.5, 3.0); // left 17.25, top 28.5
    std::srand(99);
    for (int i = 0; i < 500; ++i) {
        const Vector2d p = box.randomPoint();
        const double dx = p.x_ - 17.25;
        const double dy = p.y_ - 28.5;
        // Exact comparison works because these edges are multiples of a quarter, which doubles
        // hold without rounding.
        ASSERT_EQ(dx, std::floor(dx));
        ASSERT_EQ(dy, std::floor(dy));
        ASSERT_GE(dx, 0.0);
        ASSERT_LT(dx, 5.0); // whole steps of the floored width
        ASSERT_GE(dy, 0.0);
        ASSERT_LT(dy, 3.0); // never on the bottom edge
    }
}

TEST(Vectors, RandomPointOfSubPixelRectangleStaysOnItsEdge)
{
    // A side shorter than a pixel has no whole step; it must not divide by zero.
    const Vector2d p = Vector4d(10.0, 10.0, 0.5, 0.25).randomPoint();
    // Both sides floor to zero steps, leaving the left top corner: 10 - 0.25 = 9.75 and 10 - 0.125
    // = 9.875.
    EXPECT_EQ(p.x_, 9.75);
    EXPECT_EQ(p.y_, 9.875);
}

using test::binaryRoundTrip;

TEST(VectorsPersistence, BinaryArchiveKeepsEveryField)
{
    const Vector5d placement(-12.25, 640.5, 33.0, 0.125, -1.75);
    const Vector5d placementBack = binaryRoundTrip(placement);
    EXPECT_EQ(static_cast<const Vector4d&>(placementBack), placement);
    EXPECT_EQ(placementBack.rho_, -1.75);

    const Vector3d pose(1.5, -2.5, 3.25);
    const Vector3d poseBack = binaryRoundTrip(pose);
    EXPECT_EQ(poseBack.x_, 1.5);
    EXPECT_EQ(poseBack.y_, -2.5);
    EXPECT_EQ(poseBack.rho_, 3.25);

    const VT_Rect rect(-3.5, 7.25, 1024.0, 0.5);
    const VT_Rect rectBack = binaryRoundTrip(rect);
    EXPECT_EQ(rectBack.x, -3.5);
    EXPECT_EQ(rectBack.y, 7.25);
    EXPECT_EQ(rectBack.w, 1024.0);
    EXPECT_EQ(rectBack.h, 0.5);

    // Position and size sit at the limits of signed and unsigned 16-bit fields, so storing them in
    // a narrower or wrongly signed type would show.
    const SDL_Rect screen{-32768, 32767, 65535, 1};
    const SDL_Rect screenBack = binaryRoundTrip(screen);
    EXPECT_EQ(screenBack.x, -32768);
    EXPECT_EQ(screenBack.y, 32767);
    EXPECT_EQ(screenBack.w, 65535);
    EXPECT_EQ(screenBack.h, 1);

    const RGBQUAD colour(12.5f, 0.0f, 255.0f, 170.0f);
    EXPECT_EQ(binaryRoundTrip(colour), colour);
}

TEST(VectorsPersistence, FieldsAreStoredUnderTheirNamesBasePartFirst)
{
    std::ostringstream text;
    {
        // The inner block destroys the archive before the text is read, because its destructor
        // writes the closing root tag.
        boost::archive::xml_oarchive out(text);
        const Vector5d placement(1.0, 2.0, 3.0, 4.0, 5.0);
        const SDL_Rect rect{6, 7, 8, 9};
        const VT_Rect engineRect(10.0, 11.0, 12.0, 13.0);
        out << boost::serialization::make_nvp("placement", placement);
        out << boost::serialization::make_nvp("rect", rect);
        out << boost::serialization::make_nvp("engineRect", engineRect);
    }
    const std::string xml = text.str();
    // Opening class tags lack their bracket since the archive adds attributes there. Doubles are
    // written in scientific form, so 11.0 appears as 1.1 with an exponent, while the integer
    // rectangle keeps plain digits.
    const char* inOrder[] = {"<Vector4d",   "<Vector2d",  "<x_>1.0",   "<y_>2.0",   "</Vector2d>", "<w_>3.0",
                             "<h_>4.0",     "</Vector4d>", "<rho_>5.0", "<rect.x>6", "<rect.y>7",   "<rect.w>8",
                             "<rect.h>9",   "<x>1.0",     "<y>1.1",    "<w>1.2",    "<h>1.3"};
    std::string::size_type at = 0;
    for (const char* tag : inOrder) {
        SCOPED_TRACE(tag);
        // Each search starts where the previous tag was found, so a field stored too early counts
        // as missing.
        const std::string::size_type found = xml.find(tag, at);
        ASSERT_NE(found, std::string::npos) << xml;
        at = found;
    }
}

} // namespace
} // namespace vantor
