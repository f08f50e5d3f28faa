/*
 * Runs the steps that move, fade, scale and distort an object frame by frame and counts the frames
 * until the queue is empty. Tests queue a step on a small box and then call updateStepper, which
 * runs the queue alone, or update, which also advances the box's own motion and fades. The queue
 * runs before the motion, so a step that waits for a motion sees its end one frame late, which
 * explains the extra frame in many expected counts. Flight and animation times come from shared
 * settings that the fixture clears before and after each test.
 */
#include "scene/object/Stepper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/object/StaticObject.h"
#include "scene/scenes/SceneManager.h"
#include "support/LogCapture.h"
#include "support/PolymorphicRoundTrip.h"

namespace vantor {
namespace {

constexpr float INF = std::numeric_limits<float>::infinity();

// A 40 x 20 picture at (100, 200), standing still, in frames of 20 ms. The frame runs the
// object's whole update: its step queue first, then its own motion and fades.
class MotionSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        setFrameTime(20);
        // Cleared here as well as in TearDown, so that a test finds these times missing unless it
        // sets them; one test depends on the flight time being absent.
        for (const char* key : KEYS)
            configuration_.erase(key);
        configuration_["anim_time"] = "100";
        box_ = std::make_unique<StaticObject>("box");
        box_->setPlacement(Vector5d(100.0, 200.0, 40.0, 20.0, 0.0));
    }
    void TearDown() override
    {
        for (const char* key : KEYS)
            configuration_.erase(key);
        setFrameTime(0);
    }

    static Step step(std::int32_t kind, std::vector<float> argv, const std::string& str = "")
    {
        Step made(kind, std::move(argv), 0);
        made.setStr(str);
        return made;
    }

    // Runs frames until the queue is empty; the number of the frame that emptied it, or 0
    // when it still holds steps after `limit` frames.
    int framesUntilDone(int limit = 200)
    {
        // Counts from the call, not from the start of the step, so a caller that has already run
        // the first frame compares with one less. The queue is looked at after a full update, so
        // one that is empty beforehand still gives 1.
        for (int frame = 1; frame <= limit; ++frame) {
            box_->update(getFrameTime());
            if (box_->stepper_->steps_.empty())
                return frame;
        }
        return 0;
    }

    static constexpr const char* KEYS[] = {"anim_time", "object_toinventory_time", "object_toinventory_speed",
                                           "object_speed", "rotate_freq"};
    std::unique_ptr<StaticObject> box_;
};

// ------------------------------------------------------------------ refused arguments

struct RefusedCase {
    const char* name;
    std::int32_t kind;
    std::vector<float> argv;
};

class RefusedMotionArguments : public MotionSteps, public ::testing::WithParamInterface<RefusedCase> {};

// A refused step counts as finished, so it does not hold up the steps behind it. The aspect
// setting is checked because a running pulse turns it off.
TEST_P(RefusedMotionArguments, FinishInTheFirstRunWithoutTouchingTheObject)
{
    const RefusedCase& c = GetParam();
    box_->addStep(step(c.kind, c.argv));
    EXPECT_TRUE(box_->updateStepper());
    EXPECT_FALSE(box_->isMoving());
    EXPECT_FALSE(box_->isDone());
    const Vector5d place = box_->getPosition();
    EXPECT_EQ(place.x_, 100.0);
    EXPECT_EQ(place.y_, 200.0);
    EXPECT_EQ(place.w_, 40.0);
    EXPECT_EQ(place.h_, 20.0);
    EXPECT_FLOAT_EQ(box_->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(box_->getOpacity(), 1.0f);
    EXPECT_TRUE(box_->isPreserveAspect());
}

// The lists show the limits. A pulse takes eight values and a duration other than 0; a scale takes
// exactly two, with a rate other than 0. Moves to a rectangle need four values, and the flight
// refuses an infinite one.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RefusedMotionArguments,
    ::testing::Values(RefusedCase{"MoveToRectWithThreeValues", ST_MOVE_TO_RECT, {1, 2, 3}},
                      RefusedCase{"SlideWithThreeValues", ST_SLIDE_TO_RECT, {1, 2, 3}},
                      RefusedCase{"FlyWithThreeValues", ST_FLY_TO_RECT, {1, 2, 3}},
                      RefusedCase{"FlyToAnEndlessRectangle", ST_FLY_TO_RECT, {0, 0, INF, 10}},
                      RefusedCase{"SpinWithoutTime", ST_SPIN_FADE_OUT, {}},
                      RefusedCase{"SpinOfNoTime", ST_SPIN_FADE_OUT, {0}},
                      RefusedCase{"ElasticMoveWithOneValue", ST_MOVE_ELASTIC_FADE_IN, {5}},
                      RefusedCase{"MoveToPointWithoutValues", ST_MOVE_TO_POINT, {}},
                      RefusedCase{"PulseWithSevenValues", ST_ELASTIC_PULSE, {1000, 0.25f, 1, 0.5f, 1, 0.75f, 1}},
                      RefusedCase{"PulseOfNoDuration", ST_ELASTIC_PULSE, {0, 0.25f, 1, 0.5f, 1, 0.75f, 1, 1}},
                      RefusedCase{"ScaleWithOneValue", ST_SCALE, {100}},
                      RefusedCase{"ScaleWithThreeValues", ST_SCALE, {100, 2, 3}},
                      RefusedCase{"ScaleAtNoRate", ST_SCALE, {0, 2}}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(MotionSteps, MotionKindsLeaveObjectsWithoutAPictureAlone)
{
    Serializable plain("plain");
    for (std::int32_t kind : {ST_MOVE_TO_RECT, ST_SLIDE_TO_RECT, ST_FLY_TO_RECT, ST_SPIN_FADE_OUT, ST_BLINK,
                              ST_MOVE_TO_POINT, ST_ELASTIC_PULSE, ST_SCALE, ST_TELEPORT_OUT, ST_DISTORT})
        plain.addStep(step(kind, {1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(plain.updateStepper());
}

// ------------------------------------------------------------------ moves to a target

struct MoveCase {
    const char* name;
    std::int32_t kind;
    std::vector<float> argv;
    const char* str;
    int frames;  // the frame in which the step finishes
    // This is the centre, not the corner: a 40 x 20 rectangle at (300, 400) gives 300 + 20 = 320
    // and 400 + 10 = 410. The zeros of cases still moving are not checked.
    double x, y; // where the object stands then
    bool stillMoving;
    bool leftDone; // the motion's done mark is left as the motion set it
};

class MoveSteps : public MotionSteps, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveSteps, StartInTheFirstRunAndFinishAsTheKindSays)
{
    const MoveCase& c = GetParam();
    // Set for the cases without "toinv" too, which shows that they ignore it: the plain flight
    // ends in frame 2 although 200 ms are configured.
    configuration_["object_toinventory_time"] = "200";
    configuration_["object_toinventory_speed"] = "1000";
    box_->addStep(step(c.kind, c.argv, c.str));
    // This call and the updateState below make up the first frame, split so that the moving state
    // can be checked in between. Hence c.frames - 1 for the rest.
    EXPECT_FALSE(box_->updateStepper());
    EXPECT_TRUE(box_->isMoving());
    box_->updateState();
    EXPECT_EQ(framesUntilDone(), c.frames - 1);
    EXPECT_EQ(box_->isMoving(), c.stillMoving);
    EXPECT_EQ(box_->isDone(), c.leftDone); // else cleared for the next move
    if (!c.stillMoving) {
        EXPECT_NEAR(box_->getX(), c.x, 1e-9);
        EXPECT_NEAR(box_->getY(), c.y, 1e-9);
    }
}

// Counts are the time divided by 20 ms, rounded up, plus the frame in which the step sees the end.
// 282.8 ms takes 15 frames and finishes in the 16th; 200 ms takes 10 and finishes in the 11th.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MoveSteps,
    ::testing::Values(
        // anim_time 100 ms: five frames of motion, seen done in the sixth.
        MoveCase{"ToRect", ST_MOVE_TO_RECT, {300, 400, 40, 20}, "", 6, 320, 410, false, false},
        // 282.8 px at 1000 px/s: fifteen frames of motion.
        MoveCase{"ToRectIntoTheInventory", ST_MOVE_TO_RECT, {300, 400, 0, 0}, "toinv", 16, 300, 400, false, false},
        // The flight takes the configured 200 ms into the inventory, else no time at all.
        MoveCase{"FlyIntoTheInventory", ST_FLY_TO_RECT, {300, 400, 40, 20}, "toinv", 11, 320, 410, false, false},
        MoveCase{"Fly", ST_FLY_TO_RECT, {300, 400, 40, 20}, "", 2, 320, 410, false, false},
        // The moves to a point finish in the run after the start; the motion goes on.
        MoveCase{"ToPoint", ST_MOVE_TO_POINT, {150, 250}, "", 2, 0, 0, true, false},
        MoveCase{"ElasticToPoint", ST_MOVE_ELASTIC_FADE_IN, {150, 250}, "", 2, 0, 0, true, false},
        // The slide is advanced once a frame by the object's own update: 100 ms.
        MoveCase{"Slide", ST_SLIDE_TO_RECT, {300, 400, 40, 20}, "", 6, 320, 410, false, true}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(MotionSteps, AMoveToAPointFoundDoneOnlyClearsTheMark)
{
    // The qualified call runs Movable's own stop and bypasses any override. The step takes the
    // done mark as the end of its own move, so it finishes without starting one.
    box_->Movable::stop(); // done, from an earlier motion
    box_->addStep(step(ST_MOVE_TO_POINT, {150, 250}));
    EXPECT_TRUE(box_->updateStepper());
    EXPECT_FALSE(box_->isDone());
    EXPECT_FALSE(box_->isMoving());
    EXPECT_EQ(box_->getX(), 100.0);
}

TEST_F(MotionSteps, TheElasticMoveWritesItsTwoLinesEveryRun)
{
    test::LogCapture log;
    box_->addStep(step(ST_MOVE_ELASTIC_FADE_IN, {150, 250}));
    // One value is refused, but the title line is written first. This step runs in the second
    // frame, right after the first one finishes, so that frame gives three lines.
    box_->addStep(step(ST_MOVE_ELASTIC_FADE_IN, {150}));
    box_->update(20);
    box_->update(20);
    // The length is passed because the text holds zero bytes, at which a plain C string would end:
    // "box " is four characters, then a flag byte, a space and another flag byte make 7. The first
    // flag turns to 1 once the box moves.
    const std::string off("box \0 \0", 7);
    const std::string moving("box \1 \0", 7);
    EXPECT_EQ(log.takeTexts(), (std::vector<std::string>{"MOVE ELASTIC FADE IN", off, "MOVE ELASTIC FADE IN", moving,
                                                         "MOVE ELASTIC FADE IN"}));
}

// ------------------------------------------------------------------ blink and spin

struct BlinkCase {
    int frameTime;
    int frames; // the frame in which the blink finishes
};

class BlinkSteps : public MotionSteps, public ::testing::WithParamInterface<BlinkCase> {};

// At 20 ms, 500 ms are 25 frames, so the blink ends in the 26th. At 30 ms, 16.7 rounds up to 17,
// giving 18; at 7 ms, 71.4 rounds up to 72, giving 73.
TEST_P(BlinkSteps, OneBlinkOfHalfASecondEndsAtFullOpacity)
{
    setFrameTime(GetParam().frameTime);
    box_->addStep(Step(ST_BLINK, 0));
    EXPECT_EQ(framesUntilDone(), GetParam().frames);
    EXPECT_FLOAT_EQ(box_->getOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(box_->getAnimProgress(), 1.0f);
    EXPECT_FALSE(box_->isMoving());
    EXPECT_EQ(box_->getX(), 100.0);
}

// The still motion runs 500 ms from the first frame; the step sees its end one frame later.
INSTANTIATE_TEST_SUITE_P(FrameLengths, BlinkSteps,
                         ::testing::Values(BlinkCase{20, 26}, BlinkCase{30, 18}, BlinkCase{7, 73}),
                         [](const ::testing::TestParamInfo<BlinkCase>& info) {
                             return "Frames" + std::to_string(info.param.frameTime) + "ms";
                         });

TEST_F(MotionSteps, TheBlinkFadesToNothingAndBackTwice)
{
    box_->addStep(Step(ST_BLINK, 0));
    std::vector<float> opacities;
    for (int frame = 0; frame < 25; ++frame) {
        box_->update(20);
        opacities.push_back(box_->getOpacity());
    }
    // The starting run sets 1; then p = 0, 0.04, 0.08, ... before each run.
    const float expected[] = {1.0f, 1.0f, 0.84f, 0.68f, 0.52f, 0.36f, 0.2f, 0.04f, 0.12f, 0.28f};
    // From entry 1 on, entry i belongs to p = 0.04 * (i - 1), and the values follow |1 - 4p| in
    // the first half: p = 0.24 gives 0.04 and p = 0.28 gives 0.12. The curve starts over at p =
    // 0.5.
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NEAR(opacities[i], expected[i], 1e-5) << i;
    EXPECT_NEAR(opacities[14], 0.92f, 1e-5); // p = 0.52, fading again
    EXPECT_FALSE(box_->stepper_->steps_.empty());
}

TEST_F(MotionSteps, ABlinkOnAMovingObjectEndsWithItsMotion)
{
    // The blink takes the motion already under way as its clock instead of its own 500 ms. The
    // move lasts five frames: one runs before the blink is queued, four complete it, and the next
    // sees the end.
    box_->setStart(100.0, 200.0, 0.0);
    box_->setEnd(160.0, 200.0, 0.0);
    box_->setMoving(true);
    box_->update(20); // the move starts: 100 ms
    box_->addStep(Step(ST_BLINK, 0));
    EXPECT_EQ(framesUntilDone(), 5);
    EXPECT_FLOAT_EQ(box_->getOpacity(), 1.0f);
    EXPECT_EQ(box_->getX(), 160.0);
}

TEST_F(MotionSteps, TheSpinFadesOutOverItsTimeAndStopsWithTheMotion)
{
    configuration_["rotate_freq"] = "1";
    // The time is in seconds here: 0.2 is 200 ms, or ten frames. Each run after the first takes
    // off 20 / 200 = 0.1.
    box_->addStep(step(ST_SPIN_FADE_OUT, {0.2f}));
    box_->update(20);
    EXPECT_FLOAT_EQ(box_->getOpacity(), 1.0f);
    box_->update(20);
    EXPECT_NEAR(box_->getOpacity(), 0.9f, 1e-5);
    EXPECT_NE(box_->getPosition().rho_, 0.0); // it turns on the spot
    EXPECT_EQ(box_->getX(), 100.0);
    // Two frames have run already, so the step finishes in frame 11, and that run no longer lowers
    // the opacity.
    EXPECT_EQ(framesUntilDone(), 9);
    // The fade stays where the motion left it: nine runs of 0.1 in all.
    EXPECT_NEAR(box_->getOpacity(), 0.1f, 1e-5);
    EXPECT_TRUE(box_->isDone());
}

// ------------------------------------------------------------------ pulse and scale

TEST_F(MotionSteps, ThePulseGrowsShrinksGrowsAndFadesOutOverItsDuration)
{
    // The first value is the duration in milliseconds. The second, fourth and sixth are the
    // fractions s at which the phases change; the third, fifth, seventh and eighth are the rates
    // of the four phases in pixels per millisecond. In a frame of 20 ms, 0.5 gives +10 px and 0.25
    // gives -5 px.
    box_->addStep(step(ST_ELASTIC_PULSE, {1000, 0.25f, 0.5f, 0.5f, 0.25f, 0.75f, 0.1f, 0.2f}));
    std::vector<double> widths;
    std::vector<float> opacities;
    for (int frame = 1; frame <= 49; ++frame) {
        EXPECT_FALSE(box_->updateStepper()) << frame;
        widths.push_back(box_->getPosition().w_);
        opacities.push_back(box_->getOpacity());
    }
    // s = 0.02 .. 0.24: 12 runs of +10 px; 0.26 .. 0.48: 12 of -5; 0.5 .. 0.74: 13 of +2;
    // 0.76 .. 0.98: 12 of -4.
    EXPECT_NEAR(widths[11], 40.0 + 120.0, 1e-9);
    // Frame n is stored at index n - 1, so index 23 is s = 0.48. s = 0.5 already belongs to the
    // third phase, which therefore has 13 runs.
    EXPECT_NEAR(widths[23], 160.0 - 60.0, 1e-9);
    EXPECT_NEAR(widths[36], 100.0 + 26.0, 1e-9);
    EXPECT_NEAR(widths[48], 126.0 - 48.0, 1e-9);
    // Height changes by the same pixels as width, not in proportion: 40 x 20 ends as 78 x 58.
    EXPECT_NEAR(box_->getPosition().h_, 20.0 + 120.0 - 60.0 + 26.0 - 48.0, 1e-9);
    EXPECT_FLOAT_EQ(opacities[36], 1.0f);
    // The fade fills the last quarter: opacity is 1 - (s - 0.75) / 0.25, so s = 0.98 leaves 0.08.
    EXPECT_NEAR(opacities[37], 1.0f - 0.01f / 0.25f, 1e-5);
    EXPECT_NEAR(opacities[48], 1.0f - 0.23f / 0.25f, 1e-5);
    EXPECT_FALSE(box_->isPreserveAspect());
    EXPECT_TRUE(box_->updateStepper()); // s = 1
    EXPECT_NEAR(box_->getPosition().w_, 78.0, 1e-9);
    EXPECT_EQ(box_->getX(), 100.0);
}

TEST_F(MotionSteps, ADelayedPulseStartsItsClockInTheFrameItActs)
{
    // Two runs use up 40 of the 50 ms of delay; the third covers the last 10 and acts. It counts a
    // full frame of 20 ms as pulse time, not the part left over.
    box_->addStep(Step(ST_ELASTIC_PULSE, {100, 0.5f, 1.0f, 0.6f, 1.0f, 0.7f, 1.0f, 1.0f}, 50));
    box_->updateStepper();
    box_->updateStepper();
    EXPECT_EQ(box_->getPosition().w_, 40.0); // 10 ms of delay left
    // While the delay runs, var_ stays at -1: the clock has not started. Afterwards it holds the
    // elapsed milliseconds.
    EXPECT_FLOAT_EQ(box_->stepper_->steps_[0].var_, -1.0f);
    box_->updateStepper();
    EXPECT_EQ(box_->getPosition().w_, 60.0); // s = 0.2: growing
    EXPECT_FLOAT_EQ(box_->stepper_->steps_[0].var_, 20.0f);
    for (int frame = 4; frame <= 6; ++frame)
        EXPECT_FALSE(box_->updateStepper()) << frame;
    EXPECT_TRUE(box_->updateStepper()); // s = 1 in the fifth frame that acts
}

struct ScaleCase {
    const char* name;
    float scale;
    float rate;
    // Multiplies the scale the step started from; it is not the final scale. A start of 2 with a
    // factor of 0.5 ends at 1.
    float factor;
    int frames;
    float end;
};

class ScaleSteps : public MotionSteps, public ::testing::WithParamInterface<ScaleCase> {};

// The step ends once the target is reached or passed and does not pull the scale back: at 0.06 a
// frame from 1.0, the ninth frame is the first beyond 1.5 and leaves 1.54.
TEST_P(ScaleSteps, TheScaleChangesByTheRateUntilItReachesTheFactor)
{
    const ScaleCase& c = GetParam();
    box_->setScale(c.scale);
    box_->addStep(step(ST_SCALE, {c.rate, c.factor}));
    EXPECT_EQ(framesUntilDone(), c.frames);
    EXPECT_NEAR(box_->getScale(), c.end, 1e-4);
}

// A rate of 156.25 changes the scale by 1/32 in a frame of 20 ms.
INSTANTIATE_TEST_SUITE_P(Factors, ScaleSteps,
                         ::testing::Values(ScaleCase{"Doubles", 1.0f, 156.25f, 2.0f, 32, 2.0f},
                                           ScaleCase{"Halves", 2.0f, 156.25f, 0.5f, 32, 1.0f},
                                           ScaleCase{"PassesTheTarget", 1.0f, 300.0f, 1.5f, 9, 1.54f}, // 0.06 a frame
                                           ScaleCase{"IsThereAlready", 1.0f, 100.0f, 1.0f, 1, 1.0f}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// A save may hold a pulse's time or a scale's starting scale at any value: the step starts
// again from now and ends as a fresh one does, never running for good.
TEST_F(MotionSteps, APulseOrScaleWithAStoredScratchNotANumberStartsAgainAndEnds)
{
    // Ordered comparisons with NaN are false, so a check for having reached the target would not
    // come true by itself.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::int32_t kind;
        std::vector<float> argv;
        float var;
        int frames;
    };
    // The expected frames are those of a fresh step: 1000 ms at 20 ms a frame gives 50, and a
    // change of 1.0 at 1/32 a frame gives 32, whether up to 2 or down to 0.
    const Case cases[] = {
        {"pulse from not a number", ST_ELASTIC_PULSE, {1000, 0.25f, 0.5f, 0.5f, 0.25f, 0.75f, 0.1f, 0.2f}, nan, 50},
        {"scale from not a number", ST_SCALE, {156.25f, 2.0f}, nan, 32},
        {"scale from infinity", ST_SCALE, {156.25f, 2.0f}, inf, 32},
        {"scale to nothing from infinity", ST_SCALE, {156.25f, 0.0f}, inf, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box_->setScale(1.0f);
        Step stored = step(c.kind, c.argv);
        stored.var_ = c.var;
        box_->addStep(stored);
        EXPECT_EQ(framesUntilDone(), c.frames);
        // Empties the queue even when the frame limit was hit, so a failing case does not carry
        // its step into the next.
        box_->stepper_->clear();
    }
}

// ------------------------------------------------------------------ looks of the flight

struct LookCase {
    const char* name;
    std::int32_t kind;
    const char* str;
    bool startsVisible;
    int effect;     // drawing effect while it runs
    float progress; // its progress after the first run
    int frames;     // the frame in which the step finishes
    bool endsVisible;
};

class LookSteps : public MotionSteps, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookSteps, TheDrawingEffectRunsOverTheFlightTimeWithTheFade)
{
    const LookCase& c = GetParam();
    // With 200 ms configured, the distortion takes ten frames and a teleport five. The teleport's
    // progress changes by 0.2 a frame, up from 0 going out and down from 1 coming in.
    configuration_["object_toinventory_time"] = "200";
    if (!c.startsVisible)
        box_->hide();
    box_->addStep(step(c.kind, {}, c.str));
    box_->update(20);
    EXPECT_EQ(box_->drawEffect_, c.effect);
    EXPECT_NEAR(box_->drawEffectProgress_, c.progress, 1e-5);
    EXPECT_EQ(framesUntilDone(), c.frames - 1);
    EXPECT_EQ(box_->drawEffect_, Blitable::DRAW_EFFECT_NONE);
    EXPECT_EQ(box_->isVisible(), c.endsVisible);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LookSteps,
                         ::testing::Values(LookCase{"TeleportOut", ST_TELEPORT_OUT, "", true, 1, 0.2f, 5, false},
                                           LookCase{"TeleportIn", ST_TELEPORT_IN, "", false, 1, 0.8f, 5, true},
                                           // var_ 180 of 200: 2 * frac(4.5) - 1 = 0.
                                           LookCase{"DistortHiding", ST_DISTORT, "hide", true, 2, 0.0f, 10, false},
                                           LookCase{"DistortShowing", ST_DISTORT, "show", false, 2, 0.0f, 10, true},
                                           LookCase{"DistortOnly", ST_DISTORT, "other", false, 2, 0.0f, 10, false}),
                         [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

TEST_F(MotionSteps, WithoutAFlightTimeTheLooksEndAtOnce)
{
    // SetUp erased object_toinventory_time, so there is no flight time although anim_time is set.
    // Both steps finish in one run.
    box_->addStep(step(ST_TELEPORT_OUT, {}));
    box_->addStep(step(ST_DISTORT, {}, "hide"));
    EXPECT_TRUE(box_->updateStepper());
    EXPECT_EQ(box_->drawEffect_, Blitable::DRAW_EFFECT_NONE);
}

// ------------------------------------------------------------------ saved half-way

TEST_F(MotionSteps, ASaveTakenMidBlinkResumesTheBlink)
{
    box_->addStep(Step(ST_BLINK, 0));
    for (int frame = 0; frame < 10; ++frame)
        box_->update(20);
    std::unique_ptr<Serializable> loaded(test::readThroughPointer(test::writeThroughPointer(box_.get())));
    auto* back = dynamic_cast<StaticObject*>(loaded.get());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->stepper_->steps_.size(), 1u);
    EXPECT_NEAR(back->getOpacity(), box_->getOpacity(), 1e-6);
    int frames = 0;
    // The limit turns a blink that does not end after loading into a failed count of 100 instead
    // of an endless loop.
    while (!back->stepper_->steps_.empty() && frames < 100) {
        back->update(20);
        ++frames;
    }
    EXPECT_EQ(frames, 16); // the 26 frames of a whole blink
    EXPECT_FLOAT_EQ(back->getOpacity(), 1.0f);
}

TEST_F(MotionSteps, ASaveTakenMidFlightLandsWhereTheFlightWasGoing)
{
    configuration_["object_toinventory_time"] = "200";
    // The flight takes ten frames and an eleventh to see the end; four run before the save, which
    // leaves seven for the loaded box.
    box_->addStep(step(ST_FLY_TO_RECT, {300, 400, 40, 20}, "toinv"));
    for (int frame = 0; frame < 4; ++frame)
        box_->update(20);
    std::unique_ptr<Serializable> loaded(test::readThroughPointer(test::writeThroughPointer(box_.get())));
    auto* back = dynamic_cast<StaticObject*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isMoving());
    int frames = 0;
    while (!back->stepper_->steps_.empty() && frames < 100) {
        back->update(20);
        ++frames;
    }
    EXPECT_EQ(frames, 7); // the 11 frames of the whole flight
    // The same centre as for a flight that was not saved, so the target has to survive the round
    // trip along with the motion.
    EXPECT_NEAR(back->getX(), 320.0, 1e-9);
    EXPECT_NEAR(back->getY(), 410.0, 1e-9);
    EXPECT_FALSE(back->isDone());
}

} // namespace
} // namespace vantor
