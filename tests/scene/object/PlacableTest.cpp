/*
 * Checks how a placed object keeps a drawn placement (position_, read by getPosition) beside a
 * rest placement (getTruePosition), and which operations change one or both. A placement is a
 * Vector5d of centre x, centre y, width, height and angle, and expectPlacement compares two of
 * them field by field. The table-driven tests build a new object for each row, so no row depends
 * on the one before. Results are read back through the getters, the screen rectangle, a subclass
 * that logs the virtual setters, and a binary archive round trip. The parallax test also writes
 * the cursor's static offset and sets it to zero again before it ends.
 */
#include "scene/object/Placable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "scene/base/Exception.h"
#include "scene/base/Vectors.h"
#include "scene/gui/Cursor.h"
#include "support/ArchiveRoundTrip.h"

namespace vantor {
namespace {

// NaN compares unequal to everything, itself included, so a refusal is checked by the setter's
// result and by the old values still being there.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Records which setters a composite operation reaches, so that a derived class
// that follows its placement (frames, layers) is seen to be told.
class TracingPlacable : public Placable {
public:
    bool setX(double x) override
    {
        // Logged before the base runs, so the list shows the order of the calls and would hold a
        // refused value's call too.
        calls_.push_back("x");
        return Placable::setX(x);
    }
    bool setY(double y) override
    {
        calls_.push_back("y");
        return Placable::setY(y);
    }
    bool setAngle(double radians) override
    {
        calls_.push_back("angle");
        return Placable::setAngle(radians);
    }

    // Names in call order; a test clears it to look at the next group of operations alone.
    std::vector<std::string> calls_;
};

// The comparison allows the few units in the last place that EXPECT_DOUBLE_EQ allows. A NaN in a
// field fails here, since it equals nothing.
void expectPlacement(const Vector5d& actual, const Vector5d& expected)
{
    EXPECT_DOUBLE_EQ(actual.x_, expected.x_);
    EXPECT_DOUBLE_EQ(actual.y_, expected.y_);
    EXPECT_DOUBLE_EQ(actual.w_, expected.w_);
    EXPECT_DOUBLE_EQ(actual.h_, expected.h_);
    EXPECT_DOUBLE_EQ(actual.rho_, expected.rho_);
}

TEST(Placable, NewObjectIsUndefinedAndUnplaced)
{
    Placable object;
    EXPECT_EQ(object.getName(), "undefined");
    expectPlacement(object.getPosition(), Vector5d());
    expectPlacement(object.getTruePosition(), Vector5d());
    EXPECT_EQ(object.getMaxOffsetX(), 0.0f);
    // The comparison above cannot tell -0.0f from 0.0f, as the two compare equal, so the sign bit
    // is read on its own.
    EXPECT_TRUE(std::signbit(object.getMaxOffsetX())) << "the x factor starts as negative zero";
    EXPECT_EQ(object.getMaxOffsetY(), 0.0f);
    EXPECT_FALSE(object.isMoveOffset());
    const SDL_Rect rect = object.getRect();
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.w, 0);
}

TEST(Placable, ScreenRectangleTruncatesTowardZero)
{
    // The corner is the centre less half the size, worked out in floating point and cut
    // afterwards: 10.7 - 5.0 / 2 = 8.2 gives 8, and 50.0 - 20.99 / 2 = 39.505 gives 39.
    struct Case {
        double x, y, w, h;
        // The expected corner is signed and 16 bits wide, which is why 70000 comes back as 70000 -
        // 65536 = 4464.
        Sint16 rx, ry;
        Uint16 rw, rh;
    };
    const Case cases[] = {
        {10.7, 22.0, 5.0, 4.0, 8, 20, 5, 4},        // 8.2 -> 8
        {2.0, 2.0, 5.0, 5.0, 0, 0, 5, 5},           // -0.5 -> 0, not -1
        {-3.0, -10.25, 5.0, 0.5, -5, -10, 5, 0},    // -5.5 -> -5, -10.5 -> -10
        {100.0, 50.0, 99.9, 20.99, 50, 39, 99, 20}, // sizes truncate too
        {0.0, 0.0, 0.0, 0.0, 0, 0, 0, 0},
        // Kept in 16 bits: 40000 wraps to 40000 - 65536.
        {40000.0, 70000.0, 0.0, 0.0, -25536, 4464, 0, 0},
        // A value no int can hold (as no setter leaves one) counts as 0.
        {1e300, NaN, 4.0, 4.0, 0, 0, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "centre (" << c.x << ", " << c.y << ") size " << c.w << " x " << c.h);
        Placable object;
        // Written straight into the field, because the setters would hold 1e300 to their bound and
        // refuse NaN. The rest placement stays at its default, so the rectangle must come from the
        // drawn one, and the angle of 0.7 must not alter it.
        object.position_ = Vector5d(c.x, c.y, c.w, c.h, 0.7);
        const SDL_Rect rect = object.getRect();
        EXPECT_EQ(rect.x, c.rx);
        EXPECT_EQ(rect.y, c.ry);
        EXPECT_EQ(rect.w, c.rw);
        EXPECT_EQ(rect.h, c.rh);
    }
}

TEST(Placable, SetRectTakesCentreFormInBothPlacementsAndRoundTrips)
{
    // Odd sizes test the half pixel: corner 10 with width 5 has its centre at 12.5, and 12.5 - 2.5
    // gives 10 again. Halves are exact in a double, so truncation loses nothing, for negative
    // corners either.
    const SDL_Rect rects[] = {{10, 20, 5, 4}, {-7, -3, 3, 1}, {0, 0, 0, 0}, {1000, 700, 1024, 768}};
    for (const SDL_Rect& r : rects) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y << " " << r.w << "x" << r.h);
        Placable object;
        object.setAngle(0.25); // the rest placement takes the drawn angle as well
        EXPECT_TRUE(object.setRect(r));
        const Vector5d expected(r.x + r.w / 2.0, r.y + r.h / 2.0, r.w, r.h, 0.25);
        expectPlacement(object.getPosition(), expected);
        // setAngle alone leaves the rest angle at 0, so a rest angle of 0.25 can only have come
        // from setRect.
        expectPlacement(object.getTruePosition(), expected);
        const SDL_Rect back = object.getRect();
        EXPECT_EQ(back.x, r.x);
        EXPECT_EQ(back.y, r.y);
        EXPECT_EQ(back.w, r.w);
        EXPECT_EQ(back.h, r.h);
    }
}

TEST(Placable, SettersRefuseNaNAndAngleStaysOffTheRestPlacement)
{
    Placable object;
    object.setPlacement(Vector5d(1.0, 2.0, 3.0, 4.0, 0.0));

    EXPECT_FALSE(object.setX(NaN));
    EXPECT_FALSE(object.setY(NaN));
    EXPECT_FALSE(object.setAngle(NaN));
    // A sum with NaN is NaN, so a shift is refused just as a direct set is.
    EXPECT_FALSE(object.shiftX(NaN));
    expectPlacement(object.getPosition(), Vector5d(1.0, 2.0, 3.0, 4.0, 0.0));

    EXPECT_TRUE(object.setAngle(0.5));
    EXPECT_DOUBLE_EQ(object.getPosition().rho_, 0.5);
    // The drawn and rest angles now differ, and they stay apart through the centre and size
    // setters below, which write both placements.
    EXPECT_DOUBLE_EQ(object.getTruePosition().rho_, 0.0);

    EXPECT_TRUE(object.setX(-8.0));
    EXPECT_TRUE(object.setY(9.5));
    object.setWidth(-1.0); // sizes are not checked
    object.setHeight(6.0);
    expectPlacement(object.getTruePosition(), Vector5d(-8.0, 9.5, -1.0, 6.0, 0.0));
    expectPlacement(object.getPosition(), Vector5d(-8.0, 9.5, -1.0, 6.0, 0.5));

    // Unlike setAngle, a whole placement carries its angle into the rest placement as well.
    object.setPlacement(Vector5d(5.0, 6.0, 7.0, 8.0, 1.5));
    expectPlacement(object.getTruePosition(), Vector5d(5.0, 6.0, 7.0, 8.0, 1.5));
}

// Motions, bodies, paths, pulses and drags set the centre, the size or the whole placement every
// frame and may carry them off without end: each is held within the bound a read placement is
// checked against, so what the game writes reads back.
TEST(Placable, SettersHoldThePlacementWithinWhatAReadTakes)
{
    // The bound is symmetric: the same figure with either sign limits the centre and the size.
    const double most = Placable::MOST_COORDINATE;
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double value, held;
    };
    const Case cases[] = {
        {1e30, most}, {-1e30, -most}, {infinity, most}, {-infinity, -most},
        {most, most}, {-most, -most}, {123.5, 123.5}, {-0.25, -0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Placable object;
        object.name_ = "flown";
        // A value beyond the bound is not refused as NaN is: it is cut to the bound and the setter
        // still reports true.
        EXPECT_TRUE(object.setX(c.value));
        // The object starts at y = 0, so the shift equals the new coordinate and one held value
        // serves both axes.
        EXPECT_TRUE(object.shiftY(c.value));
        object.setWidth(c.value);
        object.setHeight(c.value);
        expectPlacement(object.getPosition(), Vector5d(c.held, c.held, c.held, c.held, 0.0));
        expectPlacement(object.getTruePosition(), Vector5d(c.held, c.held, c.held, c.held, 0.0));
        // In the rows that end on the bound, the read must accept the bound itself and not just
        // values below it.
        const Placable back = test::binaryRoundTrip(object);
        expectPlacement(back.getPosition(), object.getPosition());

        Placable whole;
        whole.name_ = "pulsed";
        // Opposite signs reach both ends of the range in one call: for 1e30, x is held at the
        // bound and y at its negative.
        EXPECT_TRUE(whole.setPlacement(Vector5d(c.value, -c.value, c.value, -c.value, 0.5)));
        expectPlacement(whole.getTruePosition(), Vector5d(c.held, -c.held, c.held, -c.held, 0.5));
        expectPlacement(test::binaryRoundTrip(whole).getPosition(), whole.getPosition());
    }

    // Not a number changes no part: each keeps what it was.
    Placable object;
    object.setPlacement(Vector5d(1.0, 2.0, 3.0, 4.0, 0.0));
    object.setWidth(NaN);
    object.setHeight(NaN);
    // Each part is judged by itself: x and width are NaN and stay 1 and 3, while y and height
    // still move to 20 and 40.
    object.setPlacement(Vector5d(NaN, 20.0, NaN, 40.0, 0.0));
    expectPlacement(object.getTruePosition(), Vector5d(1.0, 20.0, 3.0, 40.0, 0.0));
}

TEST(Placable, MovesShiftBothPlacements)
{
    struct Case {
        const char* name;
        double startX, startY, dx, dy;
    };
    const Case cases[] = {
        {"right and down", 7.0, 1.0, 3.0, 4.5},
        {"left and up", 7.0, 1.0, -10.0, -2.0},
        {"not at all", 7.0, 1.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Placable object;
        object.setPosition(c.startX, c.startY, 0.0);
        // moveX and moveY return the new coordinate, whereas shiftX and shiftY below return
        // whether the value was taken.
        EXPECT_DOUBLE_EQ(object.moveX(c.dx), c.startX + c.dx);
        EXPECT_DOUBLE_EQ(object.moveY(c.dy), c.startY + c.dy);
        EXPECT_DOUBLE_EQ(object.getTruePosition().x_, c.startX + c.dx);
        EXPECT_DOUBLE_EQ(object.getTruePosition().y_, c.startY + c.dy);

        EXPECT_TRUE(object.shiftX(c.dx));
        EXPECT_TRUE(object.shiftY(c.dy));
        // Two equal displacements have been applied by now: in the first row x goes from 7 to 10
        // by moveX and to 13 by shiftX.
        EXPECT_DOUBLE_EQ(object.getX(), c.startX + 2 * c.dx);
        EXPECT_DOUBLE_EQ(object.getY(), c.startY + 2 * c.dy);
    }
}

TEST(Placable, CompositeOperationsGoThroughTheVirtualSetters)
{
    TracingPlacable object;
    object.setPosition(1.0, 2.0, 0.3);
    // The order is part of the check, since a derived class may act on each call as it comes.
    EXPECT_EQ(object.calls_, (std::vector<std::string>{"x", "y", "angle"}));

    object.calls_.clear();
    object.moveX(1.0);
    object.shiftY(1.0);
    object.rotateAbout(0.0, 0.0, 1.0f);
    // moveX accounts for the first "x", shiftY for the first "y", and rotateAbout for the last
    // three entries.
    EXPECT_EQ(object.calls_, (std::vector<std::string>{"x", "y", "x", "y", "angle"}));
}

TEST(Placable, IsInsideIncludesEdgesAndIgnoresTheTurn)
{
    Placable object;
    // The box spans x from 40 to 60 and y from 35 to 45, both ends included. Turned by 0.7 it
    // would no longer cover its unturned corner (40, 35), which the table expects to be inside.
    object.setPlacement(Vector5d(50.0, 40.0, 20.0, 10.0, 0.7));
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {
        {50, 40, true},  {40, 35, true},  {60, 45, true},  {40, 45, true},
        {39, 40, false}, {61, 40, false}, {50, 34, false}, {50, 46, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(object.isInside(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(Placable, ParallaxShiftsTheDrawnPlacementOnly)
{
    // This offset is static and so shared with other tests; it is zeroed near the end.
    Cursor::screenCenterOffset_ = Vector2d(100.0, -40.0);
    Placable object;
    object.setPlacement(Vector5d(300.0, 200.0, 64.0, 32.0, 0.2));
    object.setMaxOffsetX(0.1f);
    object.setMaxOffsetY(0.05f);

    // Without the flag nothing moves.
    EXPECT_TRUE(object.updateOffset());
    expectPlacement(object.getPosition(), Vector5d(300.0, 200.0, 64.0, 32.0, 0.2));

    object.setMoveOffset(true);
    EXPECT_TRUE(object.updateState()); // the per-frame update applies the shift
    const Vector5d shifted = object.getPosition();
    // The shift is the factor times the cursor offset: 300 + 0.1 * 100 = 310, and 200 + 0.05 * -40
    // = 198. The factors are floats that hold 0.1 and 0.05 inexactly, hence the tolerance.
    EXPECT_NEAR(shifted.x_, 310.0, 1e-5);
    EXPECT_NEAR(shifted.y_, 198.0, 1e-5);
    EXPECT_DOUBLE_EQ(shifted.w_, 64.0);
    EXPECT_DOUBLE_EQ(shifted.rho_, 0.2);
    expectPlacement(object.getTruePosition(), Vector5d(300.0, 200.0, 64.0, 32.0, 0.2));

    // The shift is recomputed from the rest placement, not added up.
    object.updateOffset();
    EXPECT_NEAR(object.getX(), 310.0, 1e-5);

    // Clearing the flag leaves the object where the last update put it.
    object.setMoveOffset(false);
    // With the offset at zero a recomputed x would be 300, so finding 310 afterwards shows that
    // the update did nothing without the flag.
    Cursor::screenCenterOffset_ = Vector2d(0.0, 0.0);
    object.updateOffset();
    EXPECT_NEAR(object.getX(), 310.0, 1e-5);
}

TEST(Placable, RotateAboutTurnsTheCentreToTheAbsoluteAngle)
{
    struct Case {
        const char* name;
        double x, y, rho, cx, cy;
        float angle;
    };
    const Case cases[] = {
        {"quarter turn about the origin", 10.0, 0.0, 0.0, 0.0, 0.0, 1.5707964f},
        {"back from an angle", 110.0, 50.0, 0.5, 100.0, 50.0, 0.0f},
        {"about its own centre", 4.0, 5.0, 1.0, 4.0, 5.0, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Placable object;
        object.setPlacement(Vector5d(c.x, c.y, 8.0, 8.0, c.rho));
        object.rotateAbout(c.cx, c.cy, c.angle);
        // The angle given is absolute, so the centre turns by its difference from the present one.
        // In the second row that is 0 - 0.5 = -0.5, which takes (110, 50) to about (108.78,
        // 45.21); in the third the distance to the pivot is 0 and just the angle changes.
        const double d = c.angle - c.rho;
        const double dx = c.x - c.cx;
        const double dy = c.y - c.cy;
        EXPECT_NEAR(object.getX(), c.cx + std::cos(d) * dx - std::sin(d) * dy, 1e-4);
        EXPECT_NEAR(object.getY(), c.cy + std::sin(d) * dx + std::cos(d) * dy, 1e-4);
        // The angle was passed as a float, so the stored double is compared at that precision.
        EXPECT_FLOAT_EQ(static_cast<float>(object.getPosition().rho_), c.angle);
    }
}

TEST(Placable, PointFromPlacedObjectAndFromNone)
{
    Placable object;
    object.setPlacement(Vector5d(12.5, -3.0, 10.0, 10.0, 0.75));
    const Vector3d point(&object);
    EXPECT_DOUBLE_EQ(point.x_, 12.5);
    EXPECT_DOUBLE_EQ(point.y_, -3.0);
    EXPECT_DOUBLE_EQ(point.rho_, 0.75);

    const Placable* none = nullptr;
    try {
        const Vector3d missing(none);
        // FAIL records the failure and returns from the test, so the handler below does not see
        // it.
        FAIL() << "no exception for a missing object";
    } catch (const Exception& e) {
        // The four fields are compared as literals, so a change to what the constructor throws has
        // to be repeated here.
        EXPECT_EQ(e.file_, "src/scene/Serializable");
        EXPECT_EQ(e.function_, "vantor::Vector3d::Vector3d");
        EXPECT_EQ(e.line_, 159);
        EXPECT_EQ(e.code_, 299u);
    }
}

TEST(Placable, PlacementSurvivesAnArchiveRoundTrip)
{
    Placable object;
    object.name_ = "lamp";
    // Must come before the two lines below: it writes both placements and would wipe out the
    // differences they make. Those differences reveal a read that mixes up the two placements.
    object.setPlacement(Vector5d(1.5, -2.5, 30.0, 40.0, 0.0));
    object.setAngle(0.25);     // drawn angle differs from the rest angle
    object.position_.x_ = 3.5; // a parallax shift
    object.setMaxOffsetX(0.125f);
    object.setMaxOffsetY(-0.5f);
    object.setMoveOffset(true);

    const Placable back = test::binaryRoundTrip(object);
    EXPECT_EQ(back.getName(), "lamp");
    expectPlacement(back.getPosition(), Vector5d(3.5, -2.5, 30.0, 40.0, 0.25));
    expectPlacement(back.getTruePosition(), Vector5d(1.5, -2.5, 30.0, 40.0, 0.0));
    // 0.125 and -0.5 have exact float forms, so plain equality is enough.
    EXPECT_EQ(back.getMaxOffsetX(), 0.125f);
    EXPECT_EQ(back.getMaxOffsetY(), -0.5f);
    EXPECT_TRUE(back.isMoveOffset());
}

} // namespace
} // namespace vantor
