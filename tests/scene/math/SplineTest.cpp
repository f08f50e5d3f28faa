#include "scene/math/Spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "scene/base/Exception.h"
#include "scene/math/SplineManager.h"
#include "support/LogCapture.h"

namespace vantor {
namespace {

constexpr double NEAR = 1e-3;

CMSplinePoint at(double x, double y, double rho = 0.0, float alpha = 1.0f, float speed = 100.0f, float scale = 1.0f)
{
    CMSplinePoint p;
    p.position_ = Vector3d(x, y, rho);
    p.alpha_ = alpha;
    p.speed_ = speed;
    p.scale_ = scale;
    return p;
}

CMSpline built(const std::vector<CMSplinePoint>& points, std::int32_t type = CMSpline::TYPE_CENTRIPETAL)
{
    CMSpline spline;
    EXPECT_TRUE(spline.build(points, type));
    return spline;
}

void expectPoint(const Vector3d& got, double x, double y)
{
    EXPECT_NEAR(got.x_, x, NEAR);
    EXPECT_NEAR(got.y_, y, NEAR);
}

// Every value of a straight two-point path is linear along it: the mirrored end points
// continue each value at the same rate and the knots are evenly spaced.
TEST(SplinePath, AStraightTwoPointPathIsLinearInEveryValueAndClampedAtItsEnds)
{
    const CMSpline spline = built({at(0, 0, 0.0, 1.0f, 100.0f, 1.0f), at(100, 0, 1.0, 0.0f, 300.0f, 2.0f)});
    ASSERT_EQ(spline.points_.size(), 4u);
    EXPECT_FALSE(spline.looped_);
    EXPECT_TRUE(spline.isReady());
    const CMSplinePoint& lead = spline.points_.front();
    const CMSplinePoint& trail = spline.points_.back();
    EXPECT_EQ(lead.position_.x_, -100.0);
    EXPECT_EQ(lead.position_.rho_, -1.0);
    EXPECT_EQ(lead.alpha_, 2.0f);
    EXPECT_EQ(lead.speed_, -100.0f);
    EXPECT_EQ(lead.scale_, 0.0f);
    EXPECT_EQ(trail.position_.x_, 200.0);
    EXPECT_EQ(trail.speed_, 500.0f);
    EXPECT_NEAR(spline.getLength(), 100.0, NEAR);
    EXPECT_EQ(spline.points_[1].param_, 0.0f);
    EXPECT_NEAR(spline.points_[2].param_, 100.0, NEAR);

    struct Case {
        float d;
        double along; // the distance the getters are expected to answer for
    };
    const Case cases[] = {{-5, 0}, {0, 0}, {12.5f, 12.5}, {37, 37}, {99.9f, 99.9}, {100, 100}, {250, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        expectPoint(spline.getPosition(c.d), c.along, 0);
        EXPECT_NEAR(spline.getPosition(c.d).rho_, c.along / 100, NEAR);
        EXPECT_NEAR(spline.getAlpha(c.d), 1 - c.along / 100, NEAR);
        EXPECT_NEAR(spline.getSpeed(c.d), 100 + 2 * c.along, 0.01);
        EXPECT_NEAR(spline.getScale(c.d), 1 + c.along / 100, NEAR);
        EXPECT_EQ(spline.segmentAt(c.d), 0);
    }
}

// On a straight path with uneven spacing, chordal knots keep the position proportional
// to the knot parameter; centripetal and uniform knots do not.
TEST(SplinePath, KnotSpacingShapesTheWindowAsItsTypeSays)
{
    const std::vector<CMSplinePoint> uneven = {at(0, 0), at(10, 0), at(100, 0)};
    struct Case {
        std::int32_t type;
        float t;
        double x; // worked out from the window -10, 0, 10, 100
    };
    const Case cases[] = {
        {CMSpline::TYPE_CHORDAL, 10, 0}, // knots 0, 10, 20, 110: x = t - 10
        {CMSpline::TYPE_CHORDAL, 15, 5},   {CMSpline::TYPE_CHORDAL, 20, 10},
        {CMSpline::TYPE_UNIFORM, 1, 0},    // knots 0, 1, 2, 3
        {CMSpline::TYPE_UNIFORM, 1.5f, 0}, // the long last step pulls the middle back
        {CMSpline::TYPE_UNIFORM, 2, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " t " << c.t);
        const CMSpline spline = built(uneven, c.type);
        const CMSplinePoint got = spline.interpolate(0, c.t);
        expectPoint(got.position_, c.x, 0);
        EXPECT_EQ(got.param_, 0.0f);
    }

    // Chordal: the distance along the path is the x coordinate everywhere.
    const CMSpline chordal = built(uneven, CMSpline::TYPE_CHORDAL);
    EXPECT_NEAR(chordal.getLength(), 100.0, NEAR);
    for (const float d : {0.0f, 2.5f, 5.0f, 9.99f, 10.0f, 42.0f, 77.7f, 100.0f})
        EXPECT_NEAR(chordal.getPosition(d).x_, d, 0.01) << d;
    EXPECT_EQ(chordal.segmentAt(9.99f), 0);
    EXPECT_EQ(chordal.segmentAt(10.0f), 1);
}

TEST(SplinePath, AnUnknownSpacingIsBuiltAsCentripetal)
{
    const std::vector<CMSplinePoint> uneven = {at(0, 0), at(10, 0), at(100, 30), at(40, 80)};
    const CMSpline centripetal = built(uneven, CMSpline::TYPE_CENTRIPETAL);
    const CMSpline chordal = built(uneven, CMSpline::TYPE_CHORDAL);
    // The spacings differ on this path, so the comparison below can tell them apart.
    ASSERT_GT(std::fabs(centripetal.getPosition(50).y_ - chordal.getPosition(50).y_), 0.1);
    for (const std::int32_t type : {3, -1, 1000}) {
        SCOPED_TRACE(type);
        const CMSpline spline = built(uneven, type);
        EXPECT_EQ(spline.type_, CMSpline::TYPE_CENTRIPETAL);
        EXPECT_EQ(spline.getLength(), centripetal.getLength());
        for (const float d : {0.0f, 33.0f, 50.0f, 120.0f, 1000.0f}) {
            EXPECT_EQ(spline.getPosition(d).x_, centripetal.getPosition(d).x_);
            EXPECT_EQ(spline.getPosition(d).y_, centripetal.getPosition(d).y_);
        }
    }
    // A stored spline whose spacing is out of range reads as centripetal as well.
    CMSpline stored = centripetal;
    stored.type_ = 9;
    EXPECT_EQ(stored.getPosition(50).y_, centripetal.getPosition(50).y_);
}

TEST(SplinePath, APathWhoseEndsMeetWithinTwoPixelsIsLooped)
{
    struct Case {
        double lastX, lastY;
        bool looped;
    };
    const Case cases[] = {{0, 0, true}, {1, 1, true}, {-1.9, 1.9, true}, {2, 0, false}, {0, -2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lastX << "," << c.lastY);
        const CMSpline spline = built({at(0, 0), at(100, 0), at(100, 100), at(0, 100), at(c.lastX, c.lastY)});
        EXPECT_EQ(spline.looped_, c.looped);
        ASSERT_EQ(spline.points_.size(), 7u);
        if (c.looped) {
            // The path goes on through its own second-to-last and second points.
            expectPoint(spline.points_.front().position_, 0, 100);
            expectPoint(spline.points_.back().position_, 100, 0);
        } else {
            expectPoint(spline.points_.front().position_, -100, 0);
            expectPoint(spline.points_.back().position_, 2 * c.lastX, 2 * c.lastY - 100);
        }
    }
}

// A closed square: every side bends outward alike, the corners are met exactly, and the
// path runs on smoothly through its start.
TEST(SplinePath, AClosedSquareHasEqualSegmentsThroughItsCorners)
{
    const CMSpline square = built({at(0, 0), at(100, 0), at(100, 100), at(0, 100), at(0, 0)});
    ASSERT_TRUE(square.looped_);
    const float side = square.points_[2].param_;
    EXPECT_GT(side, 100.0f);
    EXPECT_LT(side, 110.0f);
    EXPECT_NEAR(square.getLength(), 4 * side, 0.01);
    const double corners[][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(square.points_[static_cast<std::size_t>(i) + 1].param_, i * side, 0.01);
        expectPoint(square.getPosition(square.points_[static_cast<std::size_t>(i) + 1].param_), corners[i][0],
                    corners[i][1]);
    }
    // The middle of the first side bulges out of the square (y < 0) by as much as the
    // middle of the third bulges the other way.
    const Vector3d top = square.getPosition(side / 2);
    const Vector3d bottom = square.getPosition(2.5f * side);
    EXPECT_NEAR(top.x_, 50, 0.01);
    EXPECT_LT(top.y_, 0);
    EXPECT_NEAR(bottom.x_, 50, 0.01);
    EXPECT_NEAR(bottom.y_, 100 - top.y_, 0.01);
    // Through the start the path heads along the diagonal from the last corner to the
    // second, so it leaves the square there; the square's diagonal mirrors the points
    // just before and just after it.
    const Vector3d before = square.getPosition(square.getLength() - 1);
    const Vector3d after = square.getPosition(1);
    EXPECT_GT(after.x_, 0);
    EXPECT_LT(after.y_, 0);
    EXPECT_NEAR(before.x_, after.y_, 0.01);
    EXPECT_NEAR(before.y_, after.x_, 0.01);
}

TEST(SplinePath, SegmentsChangeAtTheControlPointsDistances)
{
    const CMSpline path = built({at(0, 0), at(60, 0), at(60, 80), at(140, 80)});
    ASSERT_EQ(path.points_.size(), 6u);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        const float boundary = path.points_[static_cast<std::size_t>(i) + 1].param_;
        EXPECT_EQ(path.segmentAt(std::nextafter(boundary, 0.0f)), i - 1);
        EXPECT_EQ(path.segmentAt(boundary), i);
    }
    expectPoint(path.getPosition(path.points_[2].param_), 60, 0);
    expectPoint(path.getPosition(path.points_[3].param_), 60, 80);
    EXPECT_EQ(path.segmentAt(-1), 0);
    EXPECT_EQ(path.segmentAt(path.getLength()), 2);
    EXPECT_EQ(path.segmentAt(1e9f), 2);
    expectPoint(path.getPosition(1e9f), 140, 80);
}

bool allFinite(const CMSpline& spline, float d)
{
    const Vector3d p = spline.getPosition(d);
    return std::isfinite(p.x_) && std::isfinite(p.y_) && std::isfinite(p.rho_) && std::isfinite(spline.getAlpha(d))
           && std::isfinite(spline.getSpeed(d)) && std::isfinite(spline.getScale(d));
}

TEST(SplinePath, CoincidentNeighbouringPointsGiveDefinedPositions)
{
    // Two points a pixel apart close the loop on themselves: both extra points repeat a
    // control point.
    const CMSpline tiny = built({at(0, 0), at(1, 0)});
    EXPECT_TRUE(tiny.looped_);
    EXPECT_TRUE(tiny.isReady());
    EXPECT_NEAR(tiny.getLength(), 1.0, 1e-6);
    for (const float d : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        SCOPED_TRACE(d);
        ASSERT_TRUE(allFinite(tiny, d));
        EXPECT_GE(tiny.getPosition(d).x_, 0.0);
        EXPECT_LE(tiny.getPosition(d).x_, 1.0);
    }
    // Symmetric ends make the middle of the path the middle of the pixel.
    expectPoint(tiny.getPosition(0.5f), 0.5, 0);

    // A point given twice: the segment between the two copies has no length and no
    // distance falls in it.
    const CMSpline twice = built(
        {at(0, 0, 0, 1, 100, 1), at(50, 0, 0, 0.5f, 100, 1), at(50, 0, 0, 0.5f, 100, 1), at(100, 0, 0, 0, 100, 1)});
    const float middle = twice.points_[2].param_;
    EXPECT_EQ(twice.points_[3].param_, middle);
    for (float d = 0; d <= twice.getLength(); d += 2.5f)
        ASSERT_TRUE(allFinite(twice, d)) << d;
    expectPoint(twice.getPosition(middle), 50, 0);
    EXPECT_NEAR(twice.getAlpha(middle), 0.5, NEAR);
    EXPECT_EQ(twice.segmentAt(std::nextafter(middle, 0.0f)), 0);
    EXPECT_EQ(twice.segmentAt(middle), 2);
    for (const int window : {0, 1, 2})
        for (const float t : {0.0f, 1.0f, 5.0f, 20.0f}) {
            const CMSplinePoint p = twice.interpolate(window, t);
            EXPECT_TRUE(std::isfinite(p.position_.x_) && std::isfinite(p.alpha_)) << window << " " << t;
        }
}

void expectNotReady(const std::function<void()>& call)
{
    try {
        call();
        ADD_FAILURE() << "no throw";
    } catch (const std::uint64_t code) {
        EXPECT_EQ(code, 513u);
    }
}

// A path's points are a step's arguments, which a save holds: points far apart or without a place
// are measured in a bounded number of pieces, every distance between them defined.
TEST(SplinePath, FarFlungPointsAreMeasuredInBoundedPieces)
{
    const double far = 3.0e38;
    const double nan = std::nan("");
    const std::vector<std::vector<CMSplinePoint>> paths = {
        {at(0, 0), at(far, 0), at(far, far)},
        {at(-far, -far), at(far, far), at(0, far)},
        {at(0, 0), at(nan, 0), at(10, 10)},
        {at(0, 0), at(1e7, 0), at(1e7, 1e7), at(0, 1e7), at(0, 0)},
    };
    for (const std::vector<CMSplinePoint>& points : paths) {
        SCOPED_TRACE(points[1].position_.x_);
        CMSpline spline;
        EXPECT_TRUE(spline.build(points, CMSpline::TYPE_CENTRIPETAL));
        EXPECT_EQ(spline.points_.size(), points.size() + 2);
    }
    // A path of sane length keeps its 10-pixel pieces: a straight one measures its own length.
    const CMSpline straight = built({at(0, 0), at(25000, 0), at(50000, 0)});
    EXPECT_NEAR(straight.getLength(), 50000.0f, 1.0f);
}

TEST(SplinePath, GettersOfASplineThatIsNotReadyThrow513)
{
    CMSpline same;
    ASSERT_TRUE(same.build({at(40, 40), at(40, 40)}, CMSpline::TYPE_CENTRIPETAL));
    EXPECT_EQ(same.getLength(), 0.0f);
    const CMSpline empty;
    for (const CMSpline* spline : {static_cast<const CMSpline*>(&same), &empty}) {
        EXPECT_FALSE(spline->isReady());
        for (const float d : {-1.0f, 0.0f, 5.0f}) {
            expectNotReady([&] { spline->getPosition(d); });
            expectNotReady([&] { spline->getAlpha(d); });
            expectNotReady([&] { spline->getSpeed(d); });
            expectNotReady([&] { spline->getScale(d); });
            expectNotReady([&] { spline->segmentAt(d); });
        }
    }
}

TEST(SplinePath, AWindowWithoutFourPointsThrowsTheEngineException)
{
    test::LogCapture log;
    const CMSpline path = built({at(0, 0), at(100, 0), at(200, 50)}); // 5 stored points
    EXPECT_NO_THROW(path.interpolate(1, 15));
    for (const int window : {-1, 2, 3, 100}) {
        SCOPED_TRACE(window);
        try {
            path.interpolate(window, 15);
            ADD_FAILURE() << "no throw";
        } catch (const Exception& e) {
            EXPECT_EQ(e.code_, 513u);
        }
    }
    EXPECT_EQ(log.take().size(), 4u);
}

TEST(SplinePath, FewerThanTwoPointsLeaveTheSplineAsItWas)
{
    CMSpline spline = built({at(0, 0), at(100, 0)});
    const CMSpline before = spline;
    EXPECT_FALSE(spline.build({at(5, 5)}, CMSpline::TYPE_CENTRIPETAL));
    EXPECT_FALSE(spline.build({}, CMSpline::TYPE_UNIFORM));
    EXPECT_EQ(spline.type_, before.type_);
    EXPECT_EQ(spline.getLength(), before.getLength());
    ASSERT_EQ(spline.points_.size(), before.points_.size());
    EXPECT_EQ(spline.points_[1].position_.x_, 0.0);
    // A rebuild replaces everything, the loop flag included.
    ASSERT_TRUE(spline.build({at(0, 0), at(30, 0), at(30, 30), at(0, 1)}, CMSpline::TYPE_UNIFORM));
    EXPECT_TRUE(spline.looped_);
    EXPECT_EQ(spline.points_.size(), 6u);
    ASSERT_TRUE(spline.build({at(0, 0), at(30, 0)}, CMSpline::TYPE_UNIFORM));
    EXPECT_FALSE(spline.looped_);
    EXPECT_EQ(spline.points_.size(), 4u);
    EXPECT_NEAR(spline.getLength(), 30, NEAR);
}

TEST(SplineManagerRegistry, NamesAreAddedOnceFetchedAsCopiesAndRemoved)
{
    test::LogCapture log;
    SplineManager& manager = SplineManager::instance();
    const CMSpline first = built({at(0, 0), at(100, 0)});
    const CMSpline second = built({at(0, 0), at(0, 300)});

    EXPECT_TRUE(manager.add("bird", first));
    EXPECT_FALSE(manager.add("bird", second));
    EXPECT_TRUE(manager.add("fish", second));
    CMSpline got = manager.get("bird");
    EXPECT_NEAR(got.getLength(), 100, NEAR);
    got.length_ = 5;
    EXPECT_NEAR(manager.get("bird").getLength(), 100, NEAR);
    ASSERT_NE(manager.find("fish"), nullptr);
    EXPECT_NEAR(manager.find("fish")->getLength(), 300, NEAR);
    EXPECT_TRUE(log.take().empty());

    EXPECT_TRUE(manager.remove("bird"));
    EXPECT_FALSE(manager.remove("bird"));
    EXPECT_EQ(manager.find("bird"), nullptr);
    try {
        manager.get("bird");
        ADD_FAILURE() << "no throw";
    } catch (const Exception& e) {
        EXPECT_EQ(e.code_, 818u);
        EXPECT_EQ(e.function_, "vantor::SplineManager::get");
    }
    const std::vector<LogRecord> records = log.take();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].code_, 818u);
    // The name is free again.
    EXPECT_TRUE(manager.add("bird", second));
    EXPECT_NEAR(manager.get("bird").getLength(), 300, NEAR);
    manager.splines_.clear();
}

} // namespace
} // namespace vantor
