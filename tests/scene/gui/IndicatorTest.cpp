// The indicator: its charge and reset clocks frame by frame, the difficulty's delays, its
// content attributes, its event bindings and its three ways of drawing.
#include "scene/gui/Indicator.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/core/Difficulty.h"
#include "scene/scenes/SceneManagerFixture.h"
#include "support/LogCapture.h"

namespace vantor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A dial pointer that notes the angles it is turned to.
class Pointer : public Blitable {
public:
    // Notes the call before handing it to Blitable, so the base class still does its own turning.
    // The centre goes into x_ and y_ and the angle into rho_, which is where the dial tests read
    // them back.
    void rotateAbout(double cx, double cy, float angle) override
    {
        turns_.push_back({cx, cy, angle});
        Blitable::rotateAbout(cx, cy, angle);
    }
    // Puts nothing on the screen and reports success, so a dial can be drawn without a picture.
    // The flag is set here and cleared nowhere, so it tells that a draw has happened at some time,
    // not how often.
    bool draw(const SDL_Rect*) override { return drawn_ = true; }
    std::vector<Vector3d> turns_;
    bool drawn_ = false;
};

// Adds to the scene manager fixture a one-frame step, an event filter and the restoring of the
// difficulty. The clocks expected in the tests count on a frame of 20 ms: one frame takes a charge
// clock from 0 to 20.
class IndicatorTest : public test::SceneManagerTest {
protected:
    void TearDown() override
    {
        // The difficulty is set through a free function and not held by the fixture, so without
        // this line a test that ends on "impossible" would hand that on to the next one.
        setDifficulty("medium");
        test::SceneManagerTest::TearDown();
    }

    // One frame of the indicator as the scene runs it.
    static void frame(Indicator& indicator)
    {
        // Both calls are needed for a full step, in this order. A test that wants only the limits
        // applied, without a frame passing, calls updateState alone.
        indicator.update(getFrameTime());
        indicator.updateState();
    }

    // Picks the events of one indicator, in the order they were posted. The name must stand at the
    // very start and be followed by the colon, so "meter" matches "meter:35" but neither
    // "level_meter:35" nor "meter2:35".
    std::vector<std::string> indicatorEvents(const std::string& name) const
    {
        std::vector<std::string> events;
        for (const std::string& event : postedEvents())
            if (event.rfind(name + ":", 0) == 0)
                events.push_back(event);
        return events;
    }
};

// Pins the defaults that the other tests build on: times are in milliseconds, angles in radians,
// and the full range of a dial is one turn. A changed default shows up here first.
TEST_F(IndicatorTest, ANewIndicatorIsAVisibleTextChargingOverASecond)
{
    Indicator plain("level_meter");
    EXPECT_EQ(plain.getType(), Indicator::OT_INDICATOR);
    EXPECT_EQ(plain.style_, Indicator::STYLE_TEXT);
    EXPECT_EQ(plain.maxTimer_, 1000);
    EXPECT_EQ(plain.resetMaxTimer_, 500);
    EXPECT_EQ(plain.maxVal_, 1.0f);
    EXPECT_EQ(plain.indicatorStatus_, Indicator::CHARGING);
    EXPECT_FLOAT_EQ(plain.maxAngle_, static_cast<float>(2 * std::numbers::pi));
    EXPECT_FLOAT_EQ(plain.perspective_, static_cast<float>(std::numbers::pi / 2));
    EXPECT_EQ(plain.font_, "times");
    EXPECT_TRUE(plain.isVisible());
    EXPECT_TRUE(plain.isEnabled());
    EXPECT_TRUE(plain.isSensitive());
    // Only the skip and solve names start hidden. The hint indicator, checked after the loop, is
    // visible from the start although it takes a delay from the difficulty just as they do.
    for (const char* hiddenAtStart : {"_skip_indicator", "_solve_indicator"}) {
        Indicator gated(hiddenAtStart);
        EXPECT_FALSE(gated.isVisible()) << hiddenAtStart;
    }
    EXPECT_TRUE(Indicator("_hint_indicator").isVisible());
}

// Feeds attributes as text, the way content gives them. An unreadable maxAngle or size leaves the
// field at its default, here one full turn and 12.
TEST_F(IndicatorTest, ContentAttributesSetTheFieldsAndBadNumbersChangeNothing)
{
    Indicator indicator("meter");
    indicator.setParam("minVal", "2");
    indicator.setParam("maxVal", "12");
    indicator.setParam("val", "5.5");
    indicator.setParam("minAngle", "90");
    indicator.setParam("maxAngle", "oops");
    indicator.setParam("time", "3000");
    indicator.setParam("timeOn", "true");
    indicator.setParam("direction", "0.25");
    indicator.setParam("size", "x");
    EXPECT_EQ(indicator.minVal_, 2.0f);
    EXPECT_EQ(indicator.maxVal_, 12.0f);
    EXPECT_EQ(indicator.val_, 5.5f);
    // The dial's limits are written in degrees and stored in radians, so 90 becomes about 1.5708.
    // The direction is stored as written: 0.25 stays 0.25.
    EXPECT_FLOAT_EQ(indicator.minAngle_, static_cast<float>(90 * 3.141592653 / 180));
    EXPECT_FLOAT_EQ(indicator.maxAngle_, static_cast<float>(2 * std::numbers::pi));
    EXPECT_EQ(indicator.maxTimer_, 3000);
    EXPECT_TRUE(indicator.timerActive_);
    EXPECT_EQ(indicator.direction_, 0.25f);
    EXPECT_EQ(indicator.size_, 12.0f);

    // Moves the style away from its default first, so that the unknown word "dial" can be seen to
    // leave it alone and "text" can be seen to change it.
    indicator.style_ = Indicator::STYLE_NUMBER;
    indicator.setParam("style", "dial");
    EXPECT_EQ(indicator.style_, Indicator::STYLE_NUMBER) << "only \"text\" is a style word";
    indicator.setParam("style", "text");
    EXPECT_EQ(indicator.style_, Indicator::STYLE_TEXT);

    // A value that begins with "@" names a configuration entry, and the entry's text is read in
    // its place.
    configuration_["slow_reset"] = "800";
    indicator.setParam("resetTime", "@slow_reset");
    EXPECT_EQ(indicator.resetMaxTimer_, 800);
    // Unlike the angles and the size, an unreadable reset time does not keep the old value: it
    // falls back to the default 500, not to the 800 read just before.
    indicator.setParam("resetTime", "soon");
    EXPECT_EQ(indicator.resetMaxTimer_, 500);
}

// Follows a charge of 3000 ms at 20 ms a frame, which is 150 frames. The value grows in step with
// the clock from the lower limit to the upper one, and the full event is posted in the frame that
// reaches the time, not in the one after it.
TEST_F(IndicatorTest, TheChargeIsFullInTheFrameItsTimeRunsOut)
{
    Indicator indicator("meter");
    indicator.setParam("time", "3000");
    indicator.setParam("timeOn", "true");
    indicator.setMaxVal(10.0f);
    // Starts at 1 to run 149 frames, one short of full. The clock then stands at 149 * 20 = 2980
    // and the value at 10 * 2980 / 3000, about 9.93.
    for (int i = 1; i < 150; ++i)
        frame(indicator);
    EXPECT_EQ(indicator.curTimer_, 2980);
    EXPECT_FLOAT_EQ(indicator.val_, 2980.0f / 300.0f);
    EXPECT_THAT(indicatorEvents("meter"), IsEmpty());
    frame(indicator);
    EXPECT_THAT(indicatorEvents("meter"), ElementsAre("meter:35"));
    EXPECT_EQ(indicator.indicatorStatus_, Indicator::FULL);
    EXPECT_FLOAT_EQ(indicator.val_, 10.0f);

    frame(indicator);
    frame(indicator);
    EXPECT_EQ(indicator.curTimer_, 3040) << "the clock runs on";
    EXPECT_FLOAT_EQ(indicator.val_, 10.0f) << "the value stays at the maximum";
    EXPECT_THAT(indicatorEvents("meter"), ElementsAre("meter:35")) << "full once";
}

// A reset runs its own clock down and scales the charge with it. With 500 ms of reset for 1000 ms
// of charge, each 20 ms frame takes 40 off the charge, so the way back needs 25 frames.
TEST_F(IndicatorTest, AResetRunsTheChargeBackAndRechargesWithTheDifficultysTime)
{
    configuration_["skip_delay_hard"] = "2000";
    setDifficulty("hard");
    Indicator indicator("level_skip_meter");
    // Set after construction, so this charge takes 1000 ms. The 2000 ms of the difficulty come
    // into force only when the reset has finished.
    indicator.setParam("time", "1000");
    indicator.setParam("resetTime", "500");
    indicator.setParam("timeOn", "true");
    for (int i = 0; i < 50; ++i)
        frame(indicator);
    ASSERT_EQ(indicator.indicatorStatus_, Indicator::FULL);
    // Drops the event posted when the charge became full, so that the next check sees the reset's
    // event alone.
    ObjectManager::clear();

    EXPECT_TRUE(indicator.reset());
    EXPECT_THAT(indicatorEvents("level_skip_meter"), ElementsAre("level_skip_meter:36"));
    EXPECT_EQ(indicator.indicatorStatus_, Indicator::RESETTING);
    std::vector<int> clocks;
    // Runs 24 of the 25 frames: the clock goes from 960 after the first to 40 after the last, and
    // the status must still be RESETTING. The next frame brings it to 0 and starts the new charge.
    for (int i = 0; i < 24; ++i) {
        frame(indicator);
        clocks.push_back(indicator.curTimer_);
    }
    EXPECT_EQ(clocks.front(), 960);
    EXPECT_EQ(clocks.back(), 40);
    EXPECT_EQ(indicator.indicatorStatus_, Indicator::RESETTING);
    frame(indicator);
    EXPECT_EQ(indicator.indicatorStatus_, Indicator::CHARGING);
    EXPECT_EQ(indicator.curTimer_, 0);
    EXPECT_EQ(indicator.maxTimer_, 2000) << "the charge time comes from the difficulty";
    EXPECT_FLOAT_EQ(indicator.val_, indicator.minVal_);
    frame(indicator);
    EXPECT_EQ(indicator.curTimer_, 20) << "and charging starts again";
}

// A reset time of zero leaves nothing to scale the charge by, so the reset has to end in its first
// frame, with the charge at 0, instead of dividing by that zero.
TEST_F(IndicatorTest, AResetWithoutAResetTimeFinishesAtOnce)
{
    Indicator indicator("meter");
    indicator.setParam("timeOn", "true");
    indicator.setParam("resetTime", "0");
    indicator.curTimer_ = 1000;
    indicator.reset();
    frame(indicator);
    EXPECT_EQ(indicator.indicatorStatus_, Indicator::CHARGING);
    EXPECT_EQ(indicator.curTimer_, 0);
}

// The delay is looked up under the kind found in the name, then "_delay_" and the difficulty, as
// in "hint_delay_medium". The kind may stand inside a longer name: "level_hint_door" counts as a
// hint.
TEST_F(IndicatorTest, HintSkipAndSolveIndicatorsTakeTheirDifficultysDelay)
{
    configuration_["solve_delay_easy"] = "1100";
    configuration_["hint_delay_medium"] = "1200";
    configuration_["skip_delay_nightmare"] = "1300";
    configuration_["hint_delay_impossible"] = "1400";
    struct Case {
        const char* name;
        const char* difficulty;
        int maxTimer;
    };
    const Case cases[] = {
        {"_solve_indicator", "easy", 1100},
        {"level_hint_door", "medium", 1200},
        {"_skip_indicator", "nightmare", 1300},
        {"_hint_indicator", "impossible", 1400},
        {"_hint_indicator", "hard", 1}, // a missing setting: 1 ms
        {"plain_meter", "easy", 700},   // not gated: keeps its time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.difficulty);
        setDifficulty(c.difficulty);
        Indicator indicator(c.name);
        // Neither 700 nor 650 is a result that a gated case expects, so a field left untouched
        // would be noticed. The plain meter keeps its 700 but still has its clock set back to 0.
        indicator.maxTimer_ = 700;
        indicator.curTimer_ = 650;
        indicator.applyDifficultyDelays();
        EXPECT_EQ(indicator.maxTimer_, c.maxTimer);
        EXPECT_EQ(indicator.curTimer_, 0);
        EXPECT_EQ(indicator.indicatorStatus_, Indicator::CHARGING);
    }
}

// Each case starts from value 3 within 0 to 10 and sends one event through one binding. A new
// limit rebuilds the text from the unchanged value, as in "3/20". Number styles show the whole
// part, so 7.9 reads "7/10", and take "seven" as 0, while the text style shows the word and leaves
// the value at 3.
TEST_F(IndicatorTest, BindingsActByTheirMethodWord)
{
    struct Case {
        const char* word;
        std::int32_t style;
        const char* value;
        float val, minVal, maxVal;
        const char* text;
        bool resets;
    };
    const Case cases[] = {
        {"val", Indicator::STYLE_NUMBER, "7", 7, 0, 10, "7", false},
        {"val", Indicator::STYLE_FRACTION, "7.9", 7.9f, 0, 10, "7/10", false},
        {"val", Indicator::STYLE_NUMBER, "seven", 0, 0, 10, "0", false},
        {"val", Indicator::STYLE_TEXT, "seven", 3, 0, 10, "seven", false},
        {"min", Indicator::STYLE_NUMBER, "2", 3, 2, 10, "3", false},
        {"max", Indicator::STYLE_FRACTION, "20", 3, 0, 20, "3/20", false},
        {"reset", Indicator::STYLE_NUMBER, "", 3, 0, 10, "", true},
        {"on", Indicator::STYLE_NUMBER, "1", 3, 0, 10, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.value);
        ObjectManager::clear();
        Indicator indicator("meter");
        indicator.style_ = c.style;
        indicator.maxVal_ = 10.0f;
        indicator.val_ = 3.0f;
        // Emptied so that any text found afterwards was written by the binding. The "reset" and
        // "on" cases expect it to stay empty.
        indicator.str_.clear();
        ObjEvCb binding;
        binding.object_ = "lever";
        binding.type_ = ObjectEvent::ContentChange;
        binding.target_ = ObjEvCb::targetFromWord(c.word);
        indicator.cbVector_.push_back(binding);
        indicator.onEvent(Event("lever", ObjectEvent::ContentChange, 0, "", "", c.value));
        // Comes from an object the binding does not name, so it must change nothing. If it were
        // taken, the "val" cases would end at 99.
        indicator.onEvent(Event("other", ObjectEvent::ContentChange, 0, "", "", "99"));
        EXPECT_FLOAT_EQ(indicator.val_, c.val);
        EXPECT_FLOAT_EQ(indicator.minVal_, c.minVal);
        EXPECT_FLOAT_EQ(indicator.maxVal_, c.maxVal);
        EXPECT_EQ(indicator.str_, c.text);
        EXPECT_EQ(indicator.indicatorStatus_ == Indicator::RESETTING, c.resets);
    }
}

// The limits are crossed on purpose, which makes the order of clamping visible. The upper limit
// has the last word: 7 ends at 5, not at 10.
TEST_F(IndicatorTest, TheValueStaysWithinItsLimits)
{
    Indicator indicator("meter");
    indicator.minVal_ = 10.0f;
    indicator.maxVal_ = 5.0f;
    indicator.val_ = 7.0f;
    indicator.updateState();
    EXPECT_EQ(indicator.val_, 5.0f);
}

// The pointer's angle follows the value's share of its range: 1 out of 0 to 4 is a quarter, and a
// quarter of the way from 1 to 3 is 1.5. The turn is made about center_.
TEST_F(IndicatorTest, ADialTurnsItsPointerOverTheRange)
{
    Indicator indicator("dial");
    auto* pointer = new Pointer();
    indicator.pointer_ = pointer;
    indicator.style_ = Indicator::STYLE_DIAL;
    indicator.center_ = Vector2d(50, 60);
    indicator.minAngle_ = 1.0f;
    indicator.maxAngle_ = 3.0f;
    indicator.minVal_ = 0.0f;
    indicator.maxVal_ = 4.0f;
    indicator.val_ = 1.0f;
    EXPECT_TRUE(indicator.draw(nullptr));
    ASSERT_EQ(pointer->turns_.size(), 1u);
    EXPECT_EQ(pointer->turns_[0].x_, 50.0);
    EXPECT_EQ(pointer->turns_[0].y_, 60.0);
    EXPECT_FLOAT_EQ(static_cast<float>(pointer->turns_[0].rho_), 1.5f);
    EXPECT_TRUE(pointer->drawn_);

    // Both limits are now 0, so the share of the range would be a division by zero. The dial falls
    // back to minAngle_.
    indicator.maxVal_ = 0.0f;
    indicator.draw(nullptr);
    EXPECT_FLOAT_EQ(static_cast<float>(pointer->turns_[1].rho_), 1.0f) << "equal limits: the first angle";

    // A hidden dial reports that it drew nothing and does not turn its pointer either, so the
    // count stays at the two turns made before.
    indicator.hide();
    EXPECT_FALSE(indicator.draw(nullptr));
    EXPECT_EQ(pointer->turns_.size(), 2u);
    // The test made the pointer and frees it, so the indicator is treated as only borrowing
    // pointer_.
    delete pointer;
}

// Which setting names the font depends on the indicator: "score" reads "indicator_ftype" and
// "player_name" reads "indicator_aftype". With an empty font name the draw returns false and no
// glyph goes out.
TEST_F(IndicatorTest, TextIndicatorsDrawInTheirConfiguredFontOrNotAtAll)
{
    test::TestFonts::addDrawable("meterfont", 10, 5, {{'4', 0, 0, 8, 10, 0, 0, 8}, {'2', 10, 0, 8, 10, 0, 0, 8}});
    struct Case {
        const char* name;
        const char* fontKey;
        const char* font;
        bool drawn;
    };
    const Case cases[] = {
        {"score", "indicator_ftype", "meterfont", true},
        {"score", "indicator_ftype", "", false},
        {"player_name", "indicator_aftype", "meterfont", true},
        {"player_name", "indicator_aftype", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in '" + c.font + "'");
        // Without this the font key of an earlier case would still be there, and a case with an
        // empty font could find a usable one.
        configuration_.clear();
        configuration_[c.fontKey] = c.font;
        configuration_["indicator_afont"] = "10";
        Indicator indicator(c.name);
        indicator.setRect(SDL_Rect{100, 200, 60, 20});
        indicator.str_ = "42";
        renderer_->clearCalls();
        EXPECT_EQ(indicator.draw(nullptr), c.drawn);
        // Quads may still be waiting in a batch after the draw, so they are sent out before
        // counting. The text "42" has two glyphs and so gives two quads.
        getRenderer().flushQuads();
        EXPECT_EQ(renderer_->callsNamed("drawQuadImp").size(), c.drawn ? 2u : 0u);
    }
}

// Clocks read from a file at the ends of their range count on without wrapping: the charge
// saturates once full, the reset finishes and brings the charge back within its range.
TEST_F(IndicatorTest, StoredClocksAtTheEndsOfTheirRangeSaturate)
{
    constexpr std::int32_t MOST = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t LEAST = std::numeric_limits<std::int32_t>::min();
    // The clocks and status before one frame, then what that frame must leave behind. At MOST - 10
    // a step of 20 would pass the largest integer, so the clock stops at MOST and counts as full.
    struct Case {
        const char* what;
        std::int32_t status;
        std::int32_t curTimer, maxTimer, resetCurTimer, resetMaxTimer;
        std::int32_t statusAfter;
        std::int32_t curTimerAfter, resetCurTimerAfter;
    };
    const Case cases[] = {
        {"full at the largest charge", Indicator::FULL, MOST, 1000, 0, 500, Indicator::FULL, MOST, 0},
        {"charging a frame from the largest time", Indicator::CHARGING, MOST - 10, MOST, 0, 500, Indicator::FULL,
         MOST, 0},
        {"charging from the lowest charge", Indicator::CHARGING, LEAST, 1000, 0, 500, Indicator::CHARGING,
         LEAST + 20, 0},
        {"resetting from the lowest reset clock", Indicator::RESETTING, 500, 1000, LEAST, 500,
         Indicator::CHARGING, 0, 0},
        {"resetting from the largest reset clock over a largest charge", Indicator::RESETTING, 0, MOST, MOST, 1,
         Indicator::RESETTING, MOST, MOST - 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Indicator indicator("meter");
        indicator.timerActive_ = true;
        indicator.indicatorStatus_ = c.status;
        indicator.curTimer_ = c.curTimer;
        indicator.maxTimer_ = c.maxTimer;
        // The reset clock counts down. From LEAST it must not wrap to a large positive number but
        // end the reset at 0. From MOST with a reset time of 1 the scaled charge is far too large
        // and is held at maxTimer_.
        indicator.resetCurTimer_ = c.resetCurTimer;
        indicator.resetMaxTimer_ = c.resetMaxTimer;
        frame(indicator);
        EXPECT_EQ(indicator.indicatorStatus_, c.statusAfter);
        EXPECT_EQ(indicator.curTimer_, c.curTimerAfter);
        EXPECT_EQ(indicator.resetCurTimer_, c.resetCurTimerAfter);
    }
}

// A value set from outside shows its whole part however large, and the charge clock follows
// it within its range.
TEST_F(IndicatorTest, AValuePastEveryIntegerShowsSaturated)
{
    constexpr float INF = std::numeric_limits<float>::infinity();
    // The text and the clock have separate bounds: the text stops at the ends of a 64-bit integer,
    // the clock at 0 and at the largest 32-bit one. The text is also not held to maxVal_, which is
    // 10 here.
    struct Case {
        const char* what;
        float value;
        const char* text;
        std::int32_t curTimer;
    };
    const Case cases[] = {
        {"a value", 7.5f, "7", 7500},
        {"far past the integers", 1e30f, "9223372036854775807", std::numeric_limits<std::int32_t>::max()},
        {"infinity", INF, "9223372036854775807", std::numeric_limits<std::int32_t>::max()},
        {"far below the integers", -1e30f, "-9223372036854775808", 0},
        {"not a number", std::nanf(""), "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Indicator indicator("meter");
        indicator.style_ = Indicator::STYLE_NUMBER;
        indicator.timerActive_ = true;
        indicator.minVal_ = 0.0f;
        indicator.maxVal_ = 10.0f;
        indicator.maxTimer_ = 10000;
        indicator.curTimer_ = 0;
        // With a range of 0 to 10 over 10000 ms, the value 7.5 puts the clock at 7500, while the
        // text shows only "7".
        indicator.setValue(c.value);
        EXPECT_EQ(indicator.str_, c.text);
        EXPECT_EQ(indicator.curTimer_, c.curTimer);
    }
}

// Angles from content beyond a thousand turns are taken at the nearest end of the range, and
// one that is not a number is not taken; each is told.
TEST_F(IndicatorTest, AnglesFromContentStayWithinTheirRange)
{
    // The bound is 1.0e4 radians on either side. For minAngle and maxAngle it applies after the
    // change from degrees: 1e9 ends at 1.0e4 itself, not at 1.0e4 degrees turned into radians.
    struct Case {
        const char* attribute;
        const char* value;
        float angle;
        bool warned;
    };
    const Case cases[] = {
        {"direction", "2.5", 2.5f, false},
        {"direction", "1e30", 1.0e4f, true},
        {"perspective", "-inf", -1.0e4f, true},
        {"perspective", "nan", 0.25f, true},
        {"minAngle", "90", static_cast<float>(90 * 3.141592653 / 180), false},
        {"minAngle", "1e9", 1.0e4f, true},
        {"maxAngle", "-1e9", -1.0e4f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + " " + c.value);
        test::LogCapture log;
        Indicator indicator("meter");
        // All four fields start from a value that no readable case expects, so the "nan" case can
        // show that the old angle was kept.
        indicator.direction_ = indicator.perspective_ = indicator.minAngle_ = indicator.maxAngle_ = 0.25f;
        indicator.setParam(c.attribute, c.value);
        const std::string attribute = c.attribute;
        const float angle = attribute == "direction"     ? indicator.direction_
                            : attribute == "perspective" ? indicator.perspective_
                            : attribute == "minAngle"    ? indicator.minAngle_
                                                         : indicator.maxAngle_;
        EXPECT_FLOAT_EQ(angle, c.angle);
        // A warning counts only if one and the same message names both the indicator and the
        // attribute, so an unrelated warning does not satisfy the check.
        bool warned = false;
        for (const std::string& text : log.takeTexts())
            warned = warned || (text.find("WARNING: \"meter\"") != std::string::npos
                                && text.find(c.attribute) != std::string::npos);
        EXPECT_EQ(warned, c.warned);
    }
}

// Drawn before its first update, a dial whose stored value lies far past limits almost
// equal turns its pointer to the first angle, not to an infinite one.
TEST_F(IndicatorTest, ADialWithAValueTooFarPastItsLimitsPointsAtTheFirstAngle)
{
    Indicator indicator("dial");
    auto* pointer = new Pointer();
    indicator.pointer_ = pointer;
    indicator.style_ = Indicator::STYLE_DIAL;
    indicator.minAngle_ = 1.0f;
    indicator.maxAngle_ = 3.0f;
    indicator.minVal_ = 0.0f;
    // The smallest positive float keeps the limits unequal, so a test for equal limits does not
    // catch this case. Dividing 1e30 by it overflows to infinity, and the angle has to fall back
    // to minAngle_.
    indicator.maxVal_ = std::numeric_limits<float>::denorm_min();
    indicator.val_ = 1e30f;
    indicator.draw(nullptr);
    ASSERT_EQ(pointer->turns_.size(), 1u);
    EXPECT_FLOAT_EQ(static_cast<float>(pointer->turns_[0].rho_), 1.0f);
    delete pointer;
}

} // namespace
} // namespace vantor
