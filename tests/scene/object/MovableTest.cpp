/*
 * Steps motions frame by frame and compares position, angle, flags and durations with values
 * worked out by hand from simple formulas. A typical test picks a numbered trajectory kind, sets
 * start, end and a speed or move time, switches the motion on and then calls updateMotion until a
 * chosen frame. Speeds may be set after the switch-on because the tests expect the duration to be
 * settled in the first updateMotion call. The fixture's frame length turns frame counts into
 * milliseconds, and the global configuration is shared state that supplies fallback speeds and
 * times. Swinging kinds get a fixture of their own with a pivot and an arm, and the last tests
 * cover archiving and two free helper functions.
 */
#include "scene/object/Movable.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/scenes/SceneManager.h"
#include "support/ArchiveRoundTrip.h"

namespace vantor {
namespace {

constexpr double PI = 3.141592653589793;
constexpr double DT = 20.0; // ms per frame in every test here

// Every test steps motions at 20 ms frames and starts from an empty
// configuration.
class MovableTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The configuration outlives a test, so a key such as object_speed set by one test would
        // otherwise supply a speed to the next, and the tests for motions without any speed would
        // no longer see none.
        configuration_.clear();
        setFrameTime(static_cast<int>(DT));
    }

    // Runs n frames; returns the result of the last.
    static bool run(Movable& motion, int frames)
    {
        // With zero frames nothing is stepped and the answer is false, the same as for a motion
        // still under way.
        bool result = false;
        for (int i = 0; i < frames; ++i)
            result = motion.updateMotion();
        return result;
    }

    // Runs until the motion stops, at most `limit` frames; returns the frames it
    // took.
    static int runToEnd(Movable& motion, int limit)
    {
        // updateMotion also returns true for a motion that is not switched on, so a motion that
        // has already stopped gives 1 here, not 0. The count starts at this call and leaves out
        // frames run before it.
        for (int i = 1; i <= limit; ++i) {
            if (motion.updateMotion() && !motion.isMoving())
                return i;
        }
        // A negative count marks a motion that outlasted the limit, which is why callers test the
        // result with > 0.
        return -1;
    }

    // A turn on the spot that slows to a stop at the end angle, switched on.
    static void slowingTurn(Movable& m, double from, double to, double speed)
    {
        // Kind 12 is a starting form: the first updateMotion turns it into kind 11 with a damping
        // time as long as the whole turn. Start and end share one point, so just the angle
        // changes.
        m.setTrajectory(12);
        m.setStart(0.0, 0.0, from);
        m.setEnd(0.0, 0.0, to);
        m.setSpeed(speed);
        m.setMoving(true);
    }

    // Switches on a motion between two points with both angles at 0 and no speed of its own.
    // Callers add vel_, a move time or damping afterwards, which must happen before the first
    // updateMotion. A caller that wants a turn has to call setEnd again with its angle.
    static void line(Movable& m, int kind, double x0, double y0, double x1, double y1)
    {
        m.setTrajectory(kind);
        m.setStart(x0, y0, 0.0);
        m.setEnd(x1, y1, 0.0);
        m.setMoving(true);
    }
};

// Checks the time and progress as well as the position, because a duration that came out as
// infinity or NaN can sit in time_ before it shows in the coordinates.
bool isFinite(const Movable& m)
{
    return std::isfinite(m.getMotionX()) && std::isfinite(m.getMotionY()) &&
           std::isfinite(m.getMotionRho()) && std::isfinite(m.time_) && std::isfinite(m.progress_);
}

// A motion observed after some frames.
struct MotionCase {
    // The name is printed through SCOPED_TRACE when a check fails, which is how a failing row of a
    // table is found.
    const char* name;
    std::function<void(Movable&)> prepare;
    int frames;
    double x, y, rho;
    bool result; // of the last updateMotion
    bool moving;
    bool done;
};

// Gives every case a new Movable, but not a new configuration: a key written by one case's prepare
// stays set for the cases after it in the table. A case placed after such a one must therefore set
// its own speed or time if the fallback would change its numbers.
void expectMotions(const std::vector<MotionCase>& cases)
{
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Movable m;
        c.prepare(m);
        bool result = false;
        for (int i = 0; i < c.frames; ++i)
            result = m.updateMotion();
        EXPECT_EQ(result, c.result);
        // Positions get a wider tolerance than angles, since they come out of longer sums and
        // products of larger numbers.
        EXPECT_NEAR(m.getMotionX(), c.x, 1e-6);
        EXPECT_NEAR(m.getMotionY(), c.y, 1e-6);
        EXPECT_NEAR(m.getMotionRho(), c.rho, 1e-9);
        EXPECT_EQ(m.isMoving(), c.moving);
        EXPECT_EQ(m.isDone(), c.done);
        EXPECT_TRUE(isFinite(m));
    }
}

TEST_F(MovableTest, TravellingKindsFollowTheirPaths)
{
    // Returns a closure that copies its arguments, since the closure runs later, inside
    // expectMotions, when the arguments of this call are gone. The two wrappers below copy the
    // inner function for the same reason.
    const auto kind = [](int k, double x0, double y0, double x1, double y1) {
        return [=](Movable& m) {
            m.setTrajectory(k);
            m.setStart(x0, y0, 0.0);
            m.setEnd(x1, y1, 0.0);
            m.setMoving(true);
        };
    };
    // Sets the travel speed in px/s after the inner function has run; it takes precedence over
    // speed_ and the configured object speed, which the cases without it exercise.
    const auto withVel = [](std::function<void(Movable&)> f, double vel) {
        return [=](Movable& m) {
            f(m);
            m.vel_ = vel;
        };
    };
    // Sets a duration in milliseconds, for kinds whose time does not come from a travel speed.
    const auto withTime = [](std::function<void(Movable&)> f, double ms) {
        return [=](Movable& m) {
            f(m);
            m.setMoveTime(ms);
        };
    };
    // Throw over 1000 ms: x = 0.1 p, y = -0.25 p + 0.0005 p^2 / 2.
    const auto throwY = [](double p) { return -0.25 * p + 0.0005 * p * p / 2.0; };
    // Kind 9 over 1000 ms: x = 100 f (2 - f).
    const auto easeX = [](double f) { return 100.0 * f * (2.0 - f); };

    // The frame count times 20 ms gives the elapsed time. For the throw, 10 frames are p = 200, so
    // y = -50 + 10 = -40; the top at p = 500 is -125 + 62.5 = -62.5, and at p = 1000 the terms
    // cancel to 0. Negative y is upwards. For kind 9, f = 0.5 gives 100 * 0.5 * 1.5 = 75.
    const std::vector<MotionCase> cases = {
        // 500 px at 250 px/s: 2000 ms.
        {"line, first frame", withVel(kind(0, 0, 0, 300, 400), 250), 1, 3.0, 4.0, 0.0, false, true, false},
        {"line, half way", withVel(kind(0, 0, 0, 300, 400), 250), 50, 150.0, 200.0, 0.0, false, true, false},
        {"line, last frame lands on the end", withVel(kind(0, 0, 0, 300, 400), 250), 100, 300.0, 400.0, 0.0,
         true, false, true},
        {"line, speed_ stands in for vel_",
         [=](Movable& m) {
             // 100 px at 100 px/s take 1000 ms, so 25 frames, or 500 ms, cover half of the way.
             kind(0, 0, 0, 0, -100)(m);
             m.setSpeed(100.0);
         },
         25, 0.0, -50.0, 0.0, false, true, false},
        {"line, configured object speed as the last resort",
         [=](Movable& m) {
             // Neither vel_ nor speed_ is set, so the 100 px run at 50 px/s for 2000 ms; 50 frames
             // reach the middle, x = 10 + 50 = 60.
             configuration_["object_speed"] = "50";
             kind(0, 10, 0, 110, 0)(m);
         },
         50, 60.0, 0.0, 0.0, false, true, false},
        {"throw, rising", withTime(kind(1, 0, 0, 100, 0), 1000), 10, 20.0, throwY(200), 0.0, false, true,
         false},
        {"throw, top of the arc", withTime(kind(1, 0, 0, 100, 0), 1000), 25, 50.0, throwY(500), 0.0, false,
         true, false},
        {"throw, landing", withTime(kind(1, 0, 0, 100, 0), 1000), 50, 100.0, 0.0, 0.0, true, false, true},
        {"throw, anim_time when no move time",
         [=](Movable& m) {
             // The configured 1000 ms must give the same arc as an explicit move time of 1000,
             // hence the same expected point as in the case for the top of the arc.
             configuration_["anim_time"] = "1000";
             kind(1, 0, 0, 100, 0)(m);
         },
         25, 50.0, throwY(500), 0.0, false, true, false},
        {"still kind 3 holds", withTime(kind(3, 5, 5, 50, 60), 100), 4, 5.0, 5.0, 0.0, false, true, false},
        {"still kind 4 jumps to the end", withTime(kind(4, 5, 5, 50, 60), 100), 5, 50.0, 60.0, 0.0, true,
         false, true},
        {"still kind 2 spins on the spot",
         [=](Movable& m) {
             // The frequency is in turns per second: 5 frames are 100 ms, and 2 turns per second
             // make 0.2 of a turn, about 1.2566 rad. The move time of 500 ms keeps the motion
             // running past the observed frame.
             configuration_["rotate_freq"] = "2";
             withTime(kind(2, 5, 5, 5, 5), 500)(m);
             m.setRotating(true);
         },
         5, 5.0, 5.0, 100.0 * 2.0 * 2.0 * 3.141592653 / 1000.0, false, true, false},
        {"ease-out, half time three quarters of the way", withVel(kind(9, 0, 0, 100, 0), 100), 25, easeX(0.5),
         0.0, 0.0, false, true, false},
        {"ease-out, lands", withVel(kind(9, 0, 0, 100, 0), 100), 50, 100.0, 0.0, 0.0, true, false, true},
        {"oscillation kind runs its line first", withVel(kind(8, 0, 0, 100, 0), 100), 25, 50.0, 0.0, 0.0,
         false, true, false},
        {"arc without amplitude is a straight line", withTime(kind(10, 0, 0, 100, 0), 1000), 25, 50.0, 0.0,
         0.0, false, true, false},
        {"arc lands", withTime(kind(10, 0, 0, 100, 0), 1000), 50, 100.0, 0.0, 0.0, true, false, true},
    };
    expectMotions(cases);
}

TEST_F(MovableTest, LineTimeIsTheLongerOfTravelAndTurn)
{
    // In the inverted case the turn from 0 to 1 goes the other way, through 1 - 2 pi = -5.283 rad.
    // After 200 of 1000 ms the angle is therefore about -1.057.
    struct Case {
        const char* name;
        bool rotating;
        bool inverted;
        double endRho;
        double expectedTime;
        double rhoAfter10; // angle after 200 ms
    };
    // 100 px at 200 px/s takes 500 ms; a turn wants the move time of 1000 ms.
    const Case cases[] = {
        {"travel only", false, false, 1.0, 500.0, 0.0},
        {"turn takes longer", true, false, 1.0, 1000.0, 0.2},
        {"turn the long way round", true, true, 1.0, 1000.0, 200.0 * (1.0 - 6.283185307179586) / 1000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Movable m;
        m.setTrajectory(0);
        m.setStart(0.0, 0.0, 0.0);
        m.setEnd(100.0, 0.0, c.endRho);
        m.vel_ = 200.0;
        m.setMoveTime(1000.0);
        m.setRotating(c.rotating);
        m.rotInverted_ = c.inverted;
        m.setMoving(true);
        run(m, 10);
        EXPECT_DOUBLE_EQ(m.time_, c.expectedTime);
        // The line is stretched to the longer time: after 200 ms x is 40 when the line takes 500
        // ms, but 20 when the turn makes it 1000 ms.
        EXPECT_NEAR(m.getMotionX(), 200.0 * 100.0 / c.expectedTime, 1e-9);
        EXPECT_NEAR(m.getMotionRho(), c.rhoAfter10, 1e-9);
        EXPECT_DOUBLE_EQ(m.getDirection().x_, 1.0);
        EXPECT_DOUBLE_EQ(m.getDirection().y_, 0.0);
        // Whatever the turn did on the way, the end puts the angle on the end
        // angle.
        EXPECT_EQ(runToEnd(m, 100) > 0, true);
        // Also holds for the case that does not rotate, where the angle stays 0 on the way and is
        // set to 1 at the end, and for the inverted one, which arrives at 1 - 2 pi and must still
        // report 1.
        EXPECT_DOUBLE_EQ(m.getMotionRho(), c.endRho);
    }
}

TEST_F(MovableTest, DampedLineEasesOutFromWhereItIs)
{
    // 400 px at 200 px/s: 2000 ms; the last quarter eases out.
    Movable m;
    line(m, 0, 0.0, 0.0, 400.0, 0.0);
    m.vel_ = 200.0;
    m.setDampingTime(0.25);

    run(m, 75); // 1500 ms: still the straight line
    EXPECT_DOUBLE_EQ(m.getMotionX(), 300.0);
    EXPECT_EQ(m.trajectory_, 0);

    // The frame that crosses the threshold makes the change and does not advance the point, so x
    // is still 300 and the easing starts counting on the next frame.
    run(m, 1); // 1520 ms is past three quarters: the rest becomes an easing line
    EXPECT_EQ(m.trajectory_, 9);
    EXPECT_DOUBLE_EQ(m.getMotionX(), 300.0);
    // The easing curve f (2 - f) starts at twice its average speed. Doubling the time for the
    // remaining 100 px to 1000 ms makes the initial speed 2 * 100 / 1000 = 0.2 px/ms, equal to the
    // travel speed, so there is no jerk at the change.
    EXPECT_DOUBLE_EQ(m.time_,
                     2.0 * 100.0 / 0.2); // twice the rest at travel speed

    // 500 of the 1000 ms give f = 0.5 and 0.75 of the remaining 100 px, so x = 375. The next 25
    // frames complete the easing.
    run(m, 25);
    EXPECT_DOUBLE_EQ(m.getMotionX(), 300.0 + 100.0 * 0.75);
    EXPECT_FALSE(m.isDone());
    EXPECT_TRUE(run(m, 25));
    EXPECT_DOUBLE_EQ(m.getMotionX(), 400.0);
    EXPECT_TRUE(m.isDone());
}

TEST_F(MovableTest, TurnCarriesOnSmoothlyIntoTheEasedRest)
{
    // A turn from 0 to 2 with the line; the angle must not fall back when the
    // line starts easing out.
    Movable m;
    line(m, 0, 0.0, 0.0, 400.0, 0.0);
    // The helper has set the end angle to 0, so the end is set again with the angle of 2. The
    // line's 2000 ms outlast the turn's 1000 ms, so the turn is still under way when the last
    // quarter begins.
    m.setEnd(400.0, 0.0, 2.0);
    m.vel_ = 200.0;
    m.setMoveTime(1000.0);
    m.setRotating(true);
    m.setDampingTime(0.25);

    double previous = 0.0;
    int frames = 0;
    // The loop leaves on the frame that returns true, before its body runs, so the final angle is
    // checked after the loop. The cap of 1000 frames keeps a motion that never ends from hanging
    // the test; isDone then fails.
    while (!m.updateMotion() && ++frames < 1000) {
        EXPECT_GE(m.getMotionRho(), previous) << "frame " << frames;
        EXPECT_LE(m.getMotionRho(), 2.0 + 1e-9) << "frame " << frames;
        previous = m.getMotionRho();
    }
    EXPECT_TRUE(m.isDone());
    EXPECT_DOUBLE_EQ(m.getMotionRho(), 2.0);
}

// Kinds 0 and 9 take their time from the travel speed. With no speed at all (no
// vel_, no speed_, no configured object speed) they must still produce finite
// times and end.
TEST_F(MovableTest, LinesWithoutAnySpeedStayFiniteAndEnd)
{
    struct Case {
        const char* name;
        int kind;
        double moveTime;
        double damping;
        int frames;    // frames to observe
        double x;      // x after them
        int endsAfter; // frames until done, counted from the start
    };
    // In the damped row, 25 frames bring x to 50 and frame 26 changes to easing without moving.
    // The remaining 50 px take 2 * 50 / 0.1 = 1000 ms, or 50 frames, so the end is frame 26 + 50 =
    // 76. Frame 51 is half way through the easing: 50 + 50 * 0.75 = 87.5.
    const Case cases[] = {
        {"line takes the move time", 0, 400.0, 0.0, 10, 50.0, 20},
        {"easing line takes the move time", 9, 400.0, 0.0, 10, 75.0, 20},
        {"line without any time ends at once", 0, 0.0, 0.0, 1, 100.0, 1},
        {"easing line without any time ends at once", 9, 0.0, 0.0, 1, 100.0, 1},
        // Eases from 50 at the line's own pace (0.1 px/ms): 1000 ms more.
        {"damped line eases at its own pace", 0, 1000.0, 0.5, 51, 87.5, 76},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Movable m;
        line(m, c.kind, 0.0, 0.0, 100.0, 0.0);
        m.setMoveTime(c.moveTime);
        m.setDampingTime(c.damping);
        // Stays -1 if the motion has not ended within 1000 frames, which matches no expected frame
        // and so fails the comparison below.
        int endedAt = -1;
        for (int frame = 1; frame <= 1000 && endedAt < 0; ++frame) {
            m.updateMotion();
            // Checked on every frame and not just at the end, because landing on the end point
            // could replace a NaN that an earlier frame had produced.
            ASSERT_TRUE(isFinite(m)) << "frame " << frame;
            if (frame == c.frames) {
                EXPECT_NEAR(m.getMotionX(), c.x, 1e-9);
            }
            if (m.isDone())
                endedAt = frame;
        }
        EXPECT_EQ(endedAt, c.endsAfter);
        EXPECT_DOUBLE_EQ(m.getMotionX(), 100.0);
    }
}

TEST_F(MovableTest, OscillationRunsAtFullAmplitudeThenFades)
{
    // Line of 1000 ms, then 5 px at pi rad/s; full for 500 ms, fading over 1000
    // ms.
    Movable m;
    // The amplitude is not set here, so the 5 px in the expected values are the default of a new
    // Movable; changing that default changes this test and the one without a fade delay.
    line(m, 8, 0.0, 0.0, 100.0, 0.0);
    m.vel_ = 100.0;
    m.setOscillationSpeed(PI);
    m.setOscillationFadeDelay(500.0);
    m.setOscillationFadeTime(1000.0);

    struct Sample {
        int frame;   // total frames so far
        double over; // ms past the line's end
        double fade;
    };
    // Fade is 1 up to 500 ms past the line and then 1 - (over - 500) / 1000. At frame 90, over is
    // 1800 - 1000 = 800 and fade 0.7, so x = 100 + 0.7 * 5 * sin(0.8 pi), about 102.06. At frame
    // 110 the sine is negative and x is about 99.12.
    const Sample samples[] = {{50, 0.0, 1.0}, {75, 500.0, 1.0}, {90, 800.0, 0.7}, {110, 1200.0, 0.3}};
    int frame = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.frame);
        EXPECT_FALSE(run(m, s.frame - frame));
        frame = s.frame;
        // The progress is the bare sine without amplitude or fade, so it is compared apart from
        // the position, which contains both.
        EXPECT_NEAR(m.getOscillationProgress(), std::sin(s.over / 1000.0 * PI), 1e-12);
        EXPECT_NEAR(m.getMotionX(), 100.0 + s.fade * 5.0 * std::sin(s.over / 1000.0 * PI), 1e-9);
        EXPECT_TRUE(m.isMoving());
    }
    EXPECT_TRUE(run(m, 125 - frame)); // 1500 ms past the end: faded out
    EXPECT_FALSE(m.isMoving());
    EXPECT_TRUE(m.isDone());
    EXPECT_DOUBLE_EQ(m.getMotionX(), 100.0);

    // The next motion starts from the beginning, not from the oscillation's
    // leftovers.
    line(m, 0, 100.0, 0.0, 200.0, 0.0);
    // 100 px at the vel_ of 100 left from before take 1000 ms, so one frame moves 2 px to 102.
    // Progress kept from the oscillation would put the point further along.
    EXPECT_FALSE(m.updateMotion());
    EXPECT_DOUBLE_EQ(m.getMotionX(), 102.0);
    EXPECT_FALSE(m.isDone());
}

TEST_F(MovableTest, OscillationWithoutFadeDelayNeverEnds)
{
    Movable m;
    line(m, 8, 0.0, 0.0, 0.0, 50.0);
    m.vel_ = 500.0;
    // 500 frames are 10 s, of which the line uses 100 ms (50 px at 500 px/s). The remaining 9900
    // ms go into the sine at the default 1 rad/s, which is why the expected value takes 100 off.
    EXPECT_FALSE(run(m, 500));
    EXPECT_TRUE(m.isMoving());
    // Moves along the line's direction only.
    EXPECT_DOUBLE_EQ(m.getMotionX(), 0.0);
    EXPECT_NEAR(m.getMotionY(), 50.0 + 5.0 * std::sin((500 * DT - 100.0) / 1000.0), 1e-9);
}

// Swinging kinds about the pivot (0, 0): the arm starts at 45 degrees, the
// middle of the swing is straight down.
class SwingTest : public MovableTest {
protected:
    static constexpr double ARM = 100.0;

    void prepare(Movable& m, int kind, double moveTime)
    {
        const double a = PI / 4.0;
        // The order of the points matters: pivot, the arm's starting tip, then a point in the
        // direction of the middle of the swing. y grows downwards, so (0, ARM) lies straight below
        // the pivot at angle pi/2.
        m.colors_ = {Vector2d(0.0, 0.0), Vector2d(ARM * std::cos(a), ARM * std::sin(a)), Vector2d(0.0, ARM)};
        m.setTrajectory(kind);
        // The motion's start must be the same point as the second entry above, as the tests take
        // the arm's first angle to be pi/4 and its length to be ARM.
        m.setStart(ARM * std::cos(a), ARM * std::sin(a), 0.0);
        m.setMoveTime(moveTime);
        m.setMoving(true);
    }

    // The result lies between -pi and pi. Tests compare it directly with expected angles, which
    // works as long as those stay inside that range.
    static double armAngle(const Movable& m) { return std::atan2(m.getMotionY(), m.getMotionX()); }
    static double armLength(const Movable& m) { return std::hypot(m.getMotionX(), m.getMotionY()); }
};

TEST_F(SwingTest, CirclingAdvancesOnceEveryFrame)
{
    Movable m;
    prepare(m, 6, 2000.0);
    for (int frame = 1; frame <= 150; ++frame) { // past the 2000 ms period: it repeats
        ASSERT_FALSE(m.updateMotion());
        // The expected turn counts frames, not milliseconds: a move time of 2000 gives 2 pi / 2000
        // rad a frame, so 150 frames turn the arm by about 0.471 rad. A step taken twice in one
        // frame would double this and fail at the first frame.
        const double turned = frame * 6.283185306 / 2000.0;
        ASSERT_NEAR(armAngle(m), PI / 4.0 + turned, 1e-6) << frame;
        ASSERT_NEAR(armLength(m), ARM, 1e-9);
        ASSERT_NEAR(m.getMotionRho(), turned, 1e-9);
    }
    EXPECT_TRUE(m.isMoving());
    // The swing runs from the arm's direction to its mirror image across the
    // middle.
    EXPECT_NEAR(m.startRho_, PI / 4.0, 1e-9);
    EXPECT_NEAR(m.endRho_, 3.0 * PI / 4.0, 1e-9);
}

TEST_F(SwingTest, UndampedPendulumSwingsAboutTheMiddle)
{
    Movable m;
    prepare(m, 5, 0.0); // no time: the period of a pendulum of that length
    // The period is settled in the first update, so that update has to come before time_ is read.
    // It also counts as frame 1, which is why the loop skips the update for that frame but still
    // checks the angle.
    m.updateMotion();
    // sqrt(100 / 0.0005) is about 447.2, times 2 pi about 2810 ms.
    const double period = std::sqrt(ARM / 0.0005) * 6.283185306;
    EXPECT_NEAR(m.time_, period, 1e-6);
    // One period (2810 ms) of frames.
    for (int frame = 1; frame * DT < period; ++frame) {
        if (frame > 1) {
            ASSERT_FALSE(m.updateMotion());
        }
        // The arm's angle: the middle minus pi/4 cos(2 pi t / T).
        const double expected = PI / 2.0 - PI / 4.0 * std::cos(6.283185306 * frame * DT / period);
        ASSERT_NEAR(armAngle(m), expected, 1e-6) << frame;
        ASSERT_NEAR(armLength(m), ARM, 1e-9);
    }
    EXPECT_TRUE(m.isMoving());
}

TEST_F(SwingTest, DampedPendulumComesToRestAtTheMiddle)
{
    Movable m;
    prepare(m, 5, 0.0);
    // Any swing in the test above goes on at full width; this fraction is what makes the pendulum
    // lose width and finally stop.
    m.setFraction(0.5);
    double widest = 0.0;
    int frames = 0;
    while (m.isMoving() && frames < 5000) {
        m.updateMotion();
        ++frames;
        // 200 frames are 4000 ms, well past the first period of about 2810 ms, so the full width
        // at the start is not counted.
        if (frames > 200) // after the first swing the swing must have narrowed
            widest = std::max(widest, std::fabs(armAngle(m) - PI / 2.0));
    }
    // Tells a pendulum that stopped by itself from a loop that ran into its cap.
    EXPECT_LT(frames, 5000);
    EXPECT_TRUE(m.isDone());
    EXPECT_LT(widest, PI / 4.0);
    // The swing is cut off once it is small and not when it is exactly zero, so the arm may rest
    // slightly beside the middle.
    EXPECT_NEAR(armAngle(m), PI / 2.0, 0.002);
}

TEST_F(SwingTest, RandomSwingStaysOnItsCircleAtItsRate)
{
    // A fixed seed repeats the same run of random targets, so a failure at some frame can be
    // reproduced.
    std::srand(12345);
    Movable m;
    prepare(m, 7, 600.0);
    m.updateMotion();
    for (int frame = 2; frame <= 200; ++frame) {
        const double before = armAngle(m);
        // The rate is in rad per ms and must be read before the update: the step of a frame uses
        // the rate in force when the frame begins.
        const double rate = m.rhoVel_;
        ASSERT_FALSE(m.updateMotion());
        ASSERT_NEAR(armLength(m), ARM, 1e-9);
        // Progress starts again when a new target is drawn, so a value of exactly one frame marks
        // that frame. Its step does not have to match the rate read before it.
        if (m.progress_ != DT) { // not the frame that drew a new target
            ASSERT_NEAR(armAngle(m) - before, DT * rate, 1e-9) << frame;
        }
        ASSERT_TRUE(std::isfinite(m.rhoVel_));
    }
    EXPECT_TRUE(m.isMoving());
}

TEST_F(SwingTest, SwingingKindsNeedThreePoints)
{
    for (int kind : {5, 6, 7}) {
        SCOPED_TRACE(kind);
        Movable m;
        prepare(m, kind, 1000.0);
        // Leaves the pivot and the arm without the middle. The motion must then end at once,
        // report true and keep its start point, instead of reading a third point.
        m.colors_.pop_back();
        m.setRotating(true);
        EXPECT_TRUE(m.updateMotion());
        EXPECT_FALSE(m.isMoving());
        EXPECT_FALSE(m.isStarted());
        EXPECT_DOUBLE_EQ(m.getMotionX(), ARM * std::cos(PI / 4.0));
    }
}

TEST_F(SwingTest, SwingWithoutExtentDoesNotProduceNaN)
{
    // The middle lies in the arm's own direction: nothing to swing across.
    Movable m;
    prepare(m, 5, 1000.0);
    // The start angle and its mirror image across the middle coincide at pi/4, so the swing has
    // width 0 and a division by that width would give NaN.
    m.colors_[2] = m.colors_[1];
    run(m, 10);
    EXPECT_TRUE(isFinite(m));
}

TEST_F(MovableTest, TurnsOnTheSpot)
{
    // The speed is in rad/s here and goes through setSpeed, not vel_. An end angle of DBL_MAX
    // stands for a turn without an end.
    const auto turn = [](int kind, double from, double to, double speed) {
        return [=](Movable& m) {
            m.setTrajectory(kind);
            m.setStart(0.0, 0.0, from);
            m.setEnd(0.0, 0.0, to);
            m.setSpeed(speed);
            m.setMoving(true);
        };
    };
    const auto ramped = [](std::function<void(Movable&)> f, double up, double down) {
        return [=](Movable& m) {
            f(m);
            m.setAccelerationTime(up);
            m.setDampingTime(down);
        };
    };
    // Sum of the angle steps at 20 ms: speed ramps up linearly over `up` ms.
    const auto rampedAngle = [](double speed, double up, int frames) {
        // Adds up discrete steps because the expected angle has to match stepping and not the
        // integral. With speed 1 and a ramp of 200 ms, frames 1 to 9 add 0.02 * (0.1 + ... + 0.9)
        // = 0.09 and frame 10 adds 0.02, giving 0.11 where the integral would give 0.1.
        double a = 0.0;
        for (int k = 1; k <= frames; ++k) {
            const double p = k * DT;
            a += DT * (p < up ? p / up * speed : speed) / 1000.0;
        }
        return a;
    };
    // Every turn here stays at the point (0, 0).
    const auto turnCase = [](const char* name, std::function<void(Movable&)> prepare, int frames, double rho,
                             bool result, bool moving) {
        // Takes done as the opposite of moving, which fits these cases because a turn here stops
        // just by completing.
        return MotionCase{name, std::move(prepare), frames, 0.0, 0.0, rho, result, moving, !moving};
    };
    // The endless turn reaches 0.5 + 6 s * 2 rad/s = 12.5 rad, which shows that the angle is not
    // wrapped at 2 pi. The endless slowing turn has no end to slow down for, so it runs at full
    // speed: 10 frames at -1 rad/s give -0.2.
    const std::vector<MotionCase> cases = {
        turnCase("half way at pi rad/s", turn(11, 0.0, PI, PI), 25, PI / 2.0, false, true),
        turnCase("ends exactly on the end angle", turn(11, 0.0, PI, PI), 50, PI, true, false),
        turnCase("negative speed turns backwards", turn(11, 1.0, 0.0, -1.0), 25, 0.5, false, true),
        turnCase("endless turn keeps going", turn(11, 0.5, DBL_MAX, 2.0), 300, 0.5 + 300 * DT * 2.0 / 1000.0,
                 false, true),
        turnCase("endless turn ramps up", ramped(turn(11, 0.0, DBL_MAX, 1.0), 200.0, 0.0), 20,
                 rampedAngle(1.0, 200.0, 20), false, true),
        turnCase("ramped finite turn ramps up", ramped(turn(11, 0.0, 1.0, 1.0), 200.0, 0.0), 10,
                 rampedAngle(1.0, 200.0, 10), false, true),
        turnCase("ramped finite turn ends on its angle", ramped(turn(11, 0.0, 1.0, 1.0), 200.0, 200.0), 60,
                 1.0, true, false),
        turnCase("slowing turn ends on its angle", turn(12, 0.0, PI, PI), 100, PI, true, false),
        // No speed: a finite turn cannot get anywhere and completes at once.
        turnCase("turn without speed completes at once", turn(11, 0.0, 2.0, 0.0), 1, 2.0, true, false),
        // Endless and slowing with a negative speed: must not hang unwrapping the
        // end.
        turnCase("endless slowing turn backwards", turn(12, 0.0, DBL_MAX, -1.0), 10, -10 * DT / 1000.0, false,
                 true),
    };
    expectMotions(cases);
}

TEST_F(MovableTest, TurnTimesIncludeTheRamps)
{
    struct Case {
        int kind;
        double from, to, speed, up, down;
        double time, damping;
    };
    // A linear ramp covers half the angle that full speed would, so it adds half its length to the
    // time: 1000 + 200 / 2 + 400 / 2 = 1300 ms. Kind 12 is slowing all the way, so its average
    // speed is half and the time doubles from 1000 to 2000 ms.
    const Case cases[] = {
        {11, 0.0, PI, PI, 0.0, 0.0, 1000.0, 0.0},
        {11, 0.0, 1.0, 1.0, 200.0, 0.0, 1100.0, 0.0},
        {11, 0.0, 1.0, 1.0, 200.0, 400.0, 1300.0, 400.0},
        {12, 0.0, PI, PI, 0.0, 0.0, 2000.0, 2000.0}, // slows down over all of it
    };
    for (const Case& c : cases) {
        Movable m;
        m.setTrajectory(c.kind);
        m.setStart(0.0, 0.0, c.from);
        m.setEnd(0.0, 0.0, c.to);
        m.setSpeed(c.speed);
        m.setAccelerationTime(c.up);
        m.setDampingTime(c.down);
        m.setMoving(true);
        m.updateMotion();
        EXPECT_NEAR(m.time_, c.time, 1e-9) << c.kind << " " << c.to;
        // For kind 12 the damping time set above was 0, and the first update replaces it with the
        // whole duration.
        EXPECT_DOUBLE_EQ(m.getDampingTime(), c.damping);
        EXPECT_EQ(m.trajectory_, 11);
    }
}

TEST_F(MovableTest, SlowingTurnUnwrapsTheEndTheWayItTurns)
{
    struct Case {
        double from, to, speed, unwrapped;
    };
    // A turn forwards from 5 to 1 has to end at 1 + 2 pi = 7.283, as 1 lies behind the start. A
    // turn backwards from 1 to 5 ends at 5 - 2 pi = -1.283.
    const Case cases[] = {
        {5.0, 1.0, 1.0, 1.0 + 6.283185307179586},  // forwards past a full turn
        {1.0, 5.0, -1.0, 5.0 - 6.283185307179586}, // backwards
        {1.0, 5.0, 1.0, 5.0},                      // already ahead
        {1.0, -2.0, 1.0, -2.0},                    // negative ends are left alone
    };
    for (const Case& c : cases) {
        Movable m;
        slowingTurn(m, c.from, c.to, c.speed);
        m.updateMotion();
        EXPECT_NEAR(m.endRho_, c.unwrapped, 1e-12) << c.from << " -> " << c.to;
        EXPECT_TRUE(runToEnd(m, 10000) > 0);
        // The motion keeps the unwrapped angle at its end and does not fold it back to the angle
        // that was passed to setEnd.
        EXPECT_NEAR(m.getMotionRho(), m.endRho_, 1e-12);
    }
}

// Beyond about 1e16 radians a whole turn no longer changes a double: an end that far from the
// start (a save's, or a command's angle) is unwrapped by a bounded count of turns, and the turn
// still starts, taking a time of its own.
TEST_F(MovableTest, SlowingTurnBeyondATurnsPrecisionStillStarts)
{
    struct Case {
        double from, to, speed;
    };
    // From 5e17 to 3, reaching the start in whole turns would take about 8e16 additions, and past
    // roughly 7e16 adding 6.28 leaves the double unchanged. In the rows that start at 1, the end
    // itself is already that large.
    const Case cases[] = {
        {5e17, 3.0, 1.0}, {1e18, 0.5, 2.0}, {2e18, 1.0, 1.0}, {1e300, 1.0, 1.0}, {1.0, 1e17, -1.0}, {1.0, 1e300, -2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " at " << c.speed);
        Movable m;
        slowingTurn(m, c.from, c.to, c.speed);
        // That this call returns at all is part of the test, since an unbounded loop would hang
        // here. The final angle is not checked, as turns have no exact meaning at this size.
        m.updateMotion();
        EXPECT_EQ(m.trajectory_, 11);
        EXPECT_TRUE(std::isfinite(m.time_));
    }
}

TEST_F(MovableTest, SlowingTurnDecelerates)
{
    Movable m;
    m.setTrajectory(12);
    m.setStart(0.0, 0.0, 0.0);
    m.setEnd(0.0, 0.0, PI);
    m.setSpeed(PI);
    m.setMoving(true);
    // Starts at infinity so that the first step passes the comparison with its predecessor.
    double previousStep = std::numeric_limits<double>::infinity();
    double previous = 0.0;
    // The turn takes 2000 ms, or 100 frames. Stopping at 99 keeps the landing frame out, so each
    // checked step belongs to the slowdown and the angle is still short of pi.
    for (int frame = 1; frame < 100; ++frame) {
        m.updateMotion();
        const double step = m.getMotionRho() - previous;
        ASSERT_GT(step, 0.0) << frame;
        ASSERT_LT(step, previousStep) << frame;
        previousStep = step;
        previous = m.getMotionRho();
    }
    EXPECT_LT(previous, PI);
}

TEST_F(MovableTest, OrbitsCarryThePointRoundTheCentre)
{
    struct Case {
        const char* name;
        double x, y; // start point; the centre is (100, 100), radius 100
        bool spin;
    };
    const Case cases[] = {
        {"from straight right", 200.0, 100.0, true},
        {"from straight below", 100.0, 200.0, true},
        {"from the upper left, without spin", 100.0 - 70.71067811865476, 100.0 - 70.71067811865476, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Movable m;
        m.setTrajectory(11);
        // With a centre away from the start point, the same turn kind moves the point on a circle;
        // its radius follows from the distance between the two, 100 in each case.
        m.rotCenter_ = Vector2d(100.0, 100.0);
        m.isSpin_ = c.spin;
        m.setStart(c.x, c.y, 0.0);
        m.setEnd(c.x, c.y, PI);
        m.setSpeed(PI / 2.0); // a quarter turn per 500 ms
        m.setMoving(true);
        const double from = std::atan2(c.y - 100.0, c.x - 100.0);
        // Half a turn at pi/2 rad/s takes 2000 ms, so 75 frames stay short of the end and
        // updateMotion keeps returning false.
        for (int frame = 1; frame <= 75; ++frame) {
            ASSERT_FALSE(m.updateMotion());
            const double turned = frame * DT / 1000.0 * PI / 2.0;
            const double dx = m.getMotionX() - 100.0;
            const double dy = m.getMotionY() - 100.0;
            ASSERT_NEAR(std::hypot(dx, dy), 100.0, 1e-6) << frame;
            // atan2 jumps at pi, so the difference is reduced by whole turns. From straight below,
            // pi/2 + 2.356 = 3.927 after 75 frames, while atan2 reports -2.356; the difference is
            // -2 pi and remainder makes it 0.
            ASSERT_NEAR(std::remainder(std::atan2(dy, dx) - from - turned, 2.0 * PI), 0.0, 1e-6) << frame;
            ASSERT_NEAR(m.getMotionRho(), c.spin ? turned : 0.0, 1e-9) << frame;
        }
    }
}

TEST_F(MovableTest, ArcBulgesTowardsTheScreen)
{
    // Sets the upper bound of the amplitude, which is drawn at random for each arc; hence the run
    // over many seeds and the check of a range instead of a value.
    configuration_["object_toinventory_amplitude"] = "40";
    struct Case {
        const char* name;
        double x;
        int sign; // allowed sign of the amplitude: +1 not negative, -1 not positive
    };
    const Case cases[] = {
        {"at the right edge", 1000.0, +1},
        {"at the left edge", 10.0, -1},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            std::srand(seed);
            Movable m;
            line(m, 10, c.x, 300.0, c.x + 100.0, 300.0);
            m.setMoveTime(1000.0);
            run(m, 25);
            const double amp = m.getOscillationAmplitude();
            EXPECT_LE(std::fabs(amp), 40.0);
            // Multiplying by the sign lets one comparison serve both edges. Zero passes for
            // either, since a draw may come out flat.
            EXPECT_GE(amp * c.sign, 0.0);
            // Half way the bulge is at its widest, square to the line.
            EXPECT_NEAR(m.getMotionX(), c.x + 50.0, 1e-3);
            EXPECT_NEAR(m.getMotionY(), 300.0 + amp, 1e-3);
        }
    }
}

TEST_F(MovableTest, NothingMovesUntilSwitchedOn)
{
    Movable m;
    m.setTrajectory(0);
    m.setStart(1.0, 2.0, 3.0);
    m.setEnd(10.0, 20.0, 30.0);
    m.vel_ = 100.0;
    // True here means that there is nothing to step, not that a motion was completed: isDone stays
    // false. Callers that need to know about completion have to ask isDone.
    EXPECT_TRUE(m.updateMotion());
    EXPECT_DOUBLE_EQ(m.getMotionX(), 1.0);
    EXPECT_DOUBLE_EQ(m.progress_, 0.0);
    EXPECT_FALSE(m.isStarted());
    EXPECT_FALSE(m.isDone());
}

TEST_F(MovableTest, StopEndsTheMotionWhereItIs)
{
    Movable m;
    line(m, 0, 0.0, 0.0, 100.0, 0.0);
    m.vel_ = 100.0;
    m.setRotating(true);
    run(m, 10);
    EXPECT_TRUE(m.isStarted());
    m.stop();
    EXPECT_FALSE(m.isMoving());
    EXPECT_FALSE(m.isStarted());
    EXPECT_FALSE(m.rotating_);
    // A stopped motion counts as done even though it never reached its end, and it stays so until
    // resetDone. The position is kept at 10 frames * 2 px = 20, while times and velocities go back
    // to 0.
    EXPECT_TRUE(m.isDone());
    EXPECT_DOUBLE_EQ(m.getMotionX(), 20.0);
    EXPECT_EQ(m.time_, 0.0);
    EXPECT_EQ(m.progress_, 0.0);
    EXPECT_EQ(m.xVel_, 0.0);
    EXPECT_TRUE(m.updateMotion());
    m.resetDone();
    EXPECT_FALSE(m.isDone());
}

TEST_F(MovableTest, TimeAndSpeedSettersIgnoreNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Movable m;
    m.setMoveTime(300.0);
    m.setTime(200.0);
    m.setSpeed(100.0);
    // The earlier valid values must survive. A NaN stored as a time would spread into the position
    // through every later calculation with it.
    m.setMoveTime(nan);
    m.setTime(nan);
    m.setSpeed(nan);
    EXPECT_EQ(m.moveTime_, 300.0);
    EXPECT_EQ(m.time_, 200.0);
    EXPECT_EQ(m.speed_, 100.0);
}

TEST_F(MovableTest, MoveShiftsTheCurrentPointOnly)
{
    Movable m;
    m.setStart(1.0, 2.0, 0.0);
    // The return value is the new coordinate, 1 + 3 = 4, and not the distance moved.
    EXPECT_DOUBLE_EQ(m.moveX(3.0), 4.0);
    EXPECT_DOUBLE_EQ(m.moveY(-5.0), -3.0);
    EXPECT_DOUBLE_EQ(m.startX_, 1.0);
    EXPECT_DOUBLE_EQ(m.startY_, 2.0);
}

TEST(MovablePersistence, MotionStateSurvivesAnArchiveRoundTripExceptTheFade)
{
    Movable m;
    m.trajectory_ = 7;
    m.colors_ = {Vector2d(1, 2), Vector2d(3, 4), Vector2d(5, 6)};
    m.massCenterOffset_ = Vector3d(7, 8, 9);
    m.rotCenter_ = Vector2d(10, 11);
    // Lists the fields by address so that one loop can fill them and another can compare them.
    double* doubles[] = {&m.rotRadius_,
                         &m.rotPhiMax_,
                         &m.rotPhiMin_,
                         &m.rotRhoOffset_,
                         &m.xAcc_,
                         &m.yAcc_,
                         &m.rhoAcc_,
                         &m.vel_,
                         &m.xVel_,
                         &m.yVel_,
                         &m.rhoVel_,
                         &m.x_,
                         &m.y_,
                         &m.rho_,
                         &m.startX_,
                         &m.startY_,
                         &m.startRho_,
                         &m.endX_,
                         &m.endY_,
                         &m.endRho_,
                         &m.time_,
                         &m.speed_,
                         &m.moveTime_,
                         &m.progress_,
                         &m.fraction_,
                         &m.oscillationAmplitude_,
                         &m.oscillationSpeed_,
                         &m.oscillationProgress_,
                         &m.dampingTime_,
                         &m.accelerationTime_};
    double value = 100.0;
    // Each field gets a different value (101.25, 102.5 and so on), so two fields stored or loaded
    // in swapped order are noticed. Multiples of 1.25 of this size are exact in binary, which
    // allows the comparison without a tolerance.
    for (double* d : doubles)
        *d = value += 1.25;
    m.rotInverted_ = true;
    m.started_ = true;
    m.done_ = true;
    m.moving_ = true;
    m.rotating_ = true;
    // False among flags that are all true, so a flag that is always loaded as true shows up.
    m.isSpin_ = false;
    m.directionVector_ = Vector2d(-1, 0.5);
    // Both values differ from the 1 and 0 expected after loading, so the checks at the end can
    // tell whether the fade was stored.
    m.setOscillationFadeTime(700.0);
    m.setOscillationFadeDelay(300.0);

    Movable back = test::binaryRoundTrip(m);
    EXPECT_EQ(back.trajectory_, 7);
    ASSERT_EQ(back.colors_.size(), 3u);
    EXPECT_EQ(back.colors_[2].y_, 6.0);
    EXPECT_EQ(back.massCenterOffset_.rho_, 9.0);
    EXPECT_EQ(back.rotCenter_.y_, 11.0);
    // Must match the first list in order and length: the loop below takes its length from the
    // first list alone and pairs the entries by index.
    double* backDoubles[] = {&back.rotRadius_,
                             &back.rotPhiMax_,
                             &back.rotPhiMin_,
                             &back.rotRhoOffset_,
                             &back.xAcc_,
                             &back.yAcc_,
                             &back.rhoAcc_,
                             &back.vel_,
                             &back.xVel_,
                             &back.yVel_,
                             &back.rhoVel_,
                             &back.x_,
                             &back.y_,
                             &back.rho_,
                             &back.startX_,
                             &back.startY_,
                             &back.startRho_,
                             &back.endX_,
                             &back.endY_,
                             &back.endRho_,
                             &back.time_,
                             &back.speed_,
                             &back.moveTime_,
                             &back.progress_,
                             &back.fraction_,
                             &back.oscillationAmplitude_,
                             &back.oscillationSpeed_,
                             &back.oscillationProgress_,
                             &back.dampingTime_,
                             &back.accelerationTime_};
    for (std::size_t i = 0; i < std::size(doubles); ++i)
        EXPECT_EQ(*backDoubles[i], *doubles[i]) << "double field " << i;
    EXPECT_TRUE(back.rotInverted_);
    EXPECT_TRUE(back.started_);
    EXPECT_TRUE(back.done_);
    EXPECT_TRUE(back.moving_);
    EXPECT_TRUE(back.rotating_);
    EXPECT_FALSE(back.isSpin_);
    EXPECT_EQ(back.getDirection().x_, -1.0);
    // The fade of an oscillation is set by whoever starts it; it is not stored.
    EXPECT_EQ(back.getOscillationFadeTime(), 1.0);
    EXPECT_EQ(back.getOscillationFadeDelay(), 0.0);
}

TEST(MovableHelpers, DirectionAngleRunsFromTheXAxisTowardsY)
{
    struct Case {
        double x2, y2, angle;
    };
    // The expected angles use the short constant 3.141592653 on purpose: it is about 6e-10 below
    // pi, far more than the tolerance of 1e-12, so an exact pi would fail. The angles run from 0
    // up to a full turn and are never negative; (1, -1) gives about 5.498 and not -0.785.
    const Case cases[] = {
        {1.0, 0.0, 0.0},
        {0.0, 1.0, 1.5707963265},
        {-1.0, 0.0, 3.141592653},
        {0.0, -1.0, 4.7123889795},
        {1.0, 1.0, 1.5707963265 - std::atan(1.0)},
        {1.0, -1.0, 1.5707963265 + std::atan(1.0) + 3.141592653},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(directionAngle(3.0, 4.0, 3.0 + c.x2, 4.0 + c.y2), c.angle, 1e-12) << c.x2 << "," << c.y2;
}

TEST(MovableHelpers, RandomInRangeStaysInRange)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::srand(seed);
        // Both bounds are allowed results, and a range that crosses zero also covers negative
        // values. With equal bounds, as in the last check, that value itself must come back
        // exactly.
        const double r = randomInRange(-2.0, 3.0);
        EXPECT_GE(r, -2.0);
        EXPECT_LE(r, 3.0);
    }
    EXPECT_EQ(randomInRange(4.0, 4.0), 4.0);
}

} // namespace
} // namespace vantor
