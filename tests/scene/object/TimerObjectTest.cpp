/*
 * Drives a TimerObject through simulated frames and checks when it posts its event, how it draws
 * its next delay and when it stays silent. The timer counts curTimer_ down by the frame time,
 * fires once it is below 0, and then draws a new delay that refills it. Configuration, difficulty,
 * the event bus and the random generator are shared by all timers, so the fixture resets them
 * before each test. The helpers build on each other: timer() makes a started timer, run() counts
 * its events frame by frame, and firingFrames() turns those counts into frame numbers.
 */
#include "scene/object/TimerObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/core/Difficulty.h"
#include "scene/logic/ObjectManager.h"
#include "support/ArchiveRoundTrip.h"

namespace vantor {
namespace {

// A delay of D ms fires in frame D / FRAME_MS + 1, because reaching 0 is not enough: 100 ms is
// used up after 5 frames and the 6th fires.
constexpr int FRAME_MS = 20;

class TimerObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        configuration_.clear();
        applyDifficulty(1);
        ObjectManager::clear();
        // The fixed seed makes the random draws the same on each run, so the statistical checks
        // below cannot fail by chance now and then.
        seedTimerRandom(12345);
    }
    void TearDown() override
    {
        configuration_.clear();
        applyDifficulty(1);
        ObjectManager::clear();
    }

    // A running timer with the given properties.
    static std::unique_ptr<TimerObject> timer(const ParamList& params)
    {
        auto t = std::make_unique<TimerObject>("alarm");
        // The properties must be set before start(), which draws the first delay from them if none
        // has been drawn yet.
        t->setParams(params);
        t->start();
        return t;
    }

    // Runs frames of FRAME_MS; for each, how many kind-1 events the timer posted. The bus
    // merges equal events, so it is read and emptied after every frame.
    static std::vector<int> run(TimerObject& t, int frames)
    {
        std::vector<int> fired;
        fired.reserve(frames);
        for (int i = 0; i < frames; ++i) {
            t.update(FRAME_MS);
            int n = 0;
            for (const Event& e : ObjectManager::getBus()) {
                // Only events from "alarm" count, so a timer passed to run() must carry that name
                // or its events are missed.
                if (e.source_ == "alarm" && e.type_ == ObjectEvent::LDownDefault)
                    ++n;
            }
            fired.push_back(n);
            ObjectManager::clear();
        }
        return fired;
    }

    // 1-based numbers of the frames in which the timer fired.
    static std::vector<int> firingFrames(TimerObject& t, int frames)
    {
        const std::vector<int> fired = run(t, frames);
        std::vector<int> at;
        for (int i = 0; i < frames; ++i) {
            // The returned list names a frame once however often the timer fired in it, so a
            // double event has to be caught here.
            EXPECT_LE(fired[i], 1) << "frame " << i + 1;
            if (fired[i] > 0)
                at.push_back(i + 1);
        }
        return at;
    }

    // The delays of n successive draws.
    static std::vector<int> draws(TimerObject& t, int n)
    {
        std::vector<int> delays;
        delays.reserve(n);
        for (int i = 0; i < n; ++i) {
            t.nextDelay();
            // A draw sets the delay and the time left together. No frames pass here, so afterwards
            // the timer stands at the full length of its last draw.
            EXPECT_EQ(t.curTimer_, t.curDelay_);
            delays.push_back(t.curDelay_);
        }
        return delays;
    }
};

TEST_F(TimerObjectTest, FiresInTheFirstFrameBelowZeroWithItsNameAsSourceAndKindOne)
{
    auto t = std::make_unique<TimerObject>("alarm");
    t->setParams({{"meanDelay", "1000"}});
    t->start();
    ASSERT_EQ(t->curDelay_, 1000);

    for (int i = 0; i < 50; ++i)
        t->update(FRAME_MS);
    // 50 frames of 20 ms use up exactly 1000 ms. The 51st takes the timer to -20, which fires it;
    // the new delay then replaces that value, so the overshoot is not carried over and curTimer_
    // is 1000, not 980.
    EXPECT_EQ(t->curTimer_, 0);
    EXPECT_TRUE(ObjectManager::getBus().empty()) << "a timer at exactly 0 has not run out";

    t->update(FRAME_MS);
    ASSERT_EQ(ObjectManager::getBus().size(), 1u);
    const Event& e = ObjectManager::getBus().front();
    EXPECT_EQ(e.source_, "alarm");
    EXPECT_EQ(e.type_, ObjectEvent::LDownDefault);
    EXPECT_EQ(e.typeMod_, 0);
    EXPECT_EQ(e.dst_, "");
    EXPECT_EQ(e.value_, "");
    EXPECT_EQ(t->curRepeats_, 1);
    EXPECT_EQ(t->curTimer_, 1000) << "a new delay is drawn when it fires";
}

// With a spread of 0.5 even the normal distribution is bypassed and 1500.7 is cut to 1500. That
// takes 75 frames to reach 0 and one more to fire, and each new delay starts in full, so the
// period is 76 frames.
TEST_F(TimerObjectTest, SpreadBelowOneGivesTheTruncatedMeanEveryTime)
{
    auto t = timer({{"meanDelay", "1500.7"}, {"varDelay", "0.5"}, {"ranDist", "normal"}});
    for (int delay : draws(*t, 50))
        EXPECT_EQ(delay, 1500);
    // Without end, every 1500 ms: the 76th frame, then every 75 frames after.
    EXPECT_EQ(firingFrames(*t, 230), (std::vector<int>{76, 152, 228}));
}

TEST_F(TimerObjectTest, UniformDelaysAreWholeMillisecondsOverTheRangeBothEndsIncluded)
{
    // For the uniform distribution varDelay is the full width, half of it on each side of the
    // mean: 1000 with 400 gives 800 to 1200, 100 with 400 gives -100 to 300 before the low end is
    // raised, and 10.9 with 4 gives 8.9 to 12.9, cut to 8 and 12.
    const struct {
        const char* mean;
        const char* spread;
        int lo;
        int hi;
    } cases[] = {
        {"1000", "400", 800, 1200},
        {"100", "400", 0, 300}, // the low end is raised to 0
        {"10.9", "4", 8, 12},   // ends truncated after the spread is applied
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mean) + " +- " + c.spread);
        auto t = timer({{"meanDelay", c.mean}, {"varDelay", c.spread}});
        // The widest range has 401 values, so 20000 draws are practically certain to include both
        // ends.
        const std::vector<int> delays = draws(*t, 20000);
        const auto [lo, hi] = std::minmax_element(delays.begin(), delays.end());
        EXPECT_EQ(*lo, c.lo);
        EXPECT_EQ(*hi, c.hi);
        // Guards against draws that hit the ends but little in between: more than half the width
        // must appear as different values.
        EXPECT_GT(std::set<int>(delays.begin(), delays.end()).size(), static_cast<std::size_t>((c.hi - c.lo) / 2));
    }
}

TEST_F(TimerObjectTest, NormalDelaysFollowMeanAndDeviationAndNeverGoBelowZero)
{
    auto t = timer({{"meanDelay", "1000"}, {"varDelay", "100"}, {"ranDist", "normal"}});
    const std::vector<int> delays = draws(*t, 20000);
    double sum = 0.0, squares = 0.0;
    for (int d : delays) {
        sum += d;
        squares += static_cast<double>(d) * d;
    }
    const double mean = sum / delays.size();
    // For the normal distribution varDelay is the standard deviation. It is recovered as the root
    // of the mean square minus the squared mean. With 20000 draws the mean's standard error is
    // about 0.7 ms, so a tolerance of 3 leaves ample room.
    const double deviation = std::sqrt(squares / delays.size() - mean * mean);
    // Truncation toward zero lowers the mean by about half a millisecond.
    EXPECT_NEAR(mean, 999.5, 3.0);
    EXPECT_NEAR(deviation, 100.0, 3.0);

    // Around a small mean half the draws fall below 0: they become 0, and the timer fires
    // again in the very next frame.
    auto wide = timer({{"meanDelay", "10"}, {"varDelay", "5000"}, {"ranDist", "normal"}});
    const std::vector<int> wideDelays = draws(*wide, 2000);
    EXPECT_EQ(*std::min_element(wideDelays.begin(), wideDelays.end()), 0);
    // About 1000 of the 2000 draws should be 0, with a deviation of roughly 22, so the bounds are
    // wide but still rule out a draw that is repeated until positive.
    const auto zeros = std::count(wideDelays.begin(), wideDelays.end(), 0);
    EXPECT_GT(zeros, 800);
    EXPECT_LT(zeros, 1200);

    // A drawn delay of 0 still counts down, unlike a mean of 0: one frame takes the timer to -20
    // and it fires.
    wide->curDelay_ = 0;
    wide->curTimer_ = 0;
    seedTimerRandom(1);
    std::vector<int> fired = run(*wide, 1);
    EXPECT_EQ(fired[0], 1);
}

TEST_F(TimerObjectTest, TimersStartedTogetherDrawDifferentDelaysAndReseedingRepeatsThem)
{
    // Timers built in the same instant share the one generator, so they do not all wait
    // the same time.
    std::vector<std::unique_ptr<TimerObject>> timers;
    std::set<int> delays;
    for (int i = 0; i < 8; ++i) {
        timers.push_back(timer({{"meanDelay", "1000"}, {"varDelay", "400"}}));
        delays.insert(timers.back()->curDelay_);
    }
    EXPECT_GT(delays.size(), 4u);

    seedTimerRandom(99);
    const std::vector<int> first = draws(*timers[0], 10);
    // The sequence depends on the seed alone, not on which timer draws, as both have the same mean
    // and spread.
    seedTimerRandom(99);
    EXPECT_EQ(draws(*timers[1], 10), first);
}

TEST_F(TimerObjectTest, DifficultyTakesTheMeanFromThatDifficultysAutohintTime)
{
    const struct {
        int difficulty;
        const char* key;
        int ms;
    } cases[] = {
        {0, "autohint_time_easy", 400},     {1, "autohint_time_medium", 300},
        {2, "autohint_time_hard", 200},     {3, "autohint_time_nightmare", 100},
        {4, "autohint_time_impossible", 60},
    };
    // All five times are stored up front, so each case has to pick its own key from among the
    // others.
    for (const auto& c : cases) {
        configuration_[c.key] = std::to_string(c.ms);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        applyDifficulty(c.difficulty);
        ObjectManager::clear();
        auto t = timer({{"meanDelay", "difficulty"}});
        EXPECT_TRUE(t->isDifficultyMeanDelay_);
        EXPECT_FLOAT_EQ(t->meanDelay_, static_cast<float>(c.ms));
        // Runs just long enough for two events: 400 ms gives frames 21 and 42, 60 ms gives 4 and
        // 8. The second shows that the redraw after firing uses the same mean.
        const std::vector<int> at = firingFrames(*t, 2 * (c.ms / FRAME_MS + 1));
        ASSERT_EQ(at.size(), 2u);
        EXPECT_EQ(at[0], c.ms / FRAME_MS + 1);
        EXPECT_EQ(at[1], 2 * (c.ms / FRAME_MS + 1));
    }

    // The mean follows a change of difficulty at the next draw.
    applyDifficulty(0);
    auto t = timer({{"meanDelay", "difficulty"}});
    applyDifficulty(3);
    // The timer started with a mean of 400 ms; the word "difficulty" is remembered as a flag, so
    // this draw looks the mean up again and gets 100.
    t->nextDelay();
    EXPECT_EQ(t->curDelay_, 100);
}

TEST_F(TimerObjectTest, DifficultyWithoutAnAutohintTimeNeverFires)
{
    configuration_["autohint_time_hard"] = "0";
    for (int difficulty : {1, 2}) { // 1: not configured at all
        SCOPED_TRACE(difficulty);
        applyDifficulty(difficulty);
        ObjectManager::clear();
        auto t = timer({{"meanDelay", "difficulty"}, {"curTimer", "-5"}});
        t->curTimer_ = -5; // even a timer already below 0 stays silent
        EXPECT_EQ(run(*t, 100), std::vector<int>(100, 0));
        EXPECT_EQ(t->curRepeats_, 0);
    }
}

TEST_F(TimerObjectTest, DifficultyOutsideTheTableKeepsTheMean)
{
    applyDifficulty(7);
    ObjectManager::clear();
    // The list names meanDelay twice and is applied in order: 250 must come first, so that
    // "difficulty" finds a mean to keep when level 7 has no entry.
    auto t = timer({{"meanDelay", "250"}, {"meanDelay", "difficulty"}});
    EXPECT_EQ(t->curDelay_, 250);
}

TEST_F(TimerObjectTest, RepeatsLimitTheEventsUntilReset)
{
    const struct {
        const char* maxRepeats;
        int expected;
    } cases[] = {{"-1", 10}, {"0", 0}, {"3", 3}, {"1", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxRepeats);
        auto t = timer({{"meanDelay", "100"}, {"maxRepeats", c.maxRepeats}});
        // 100 ms at 20 ms per frame fires every 6th frame: 10 times in 60 frames.
        const std::vector<int> fired = run(*t, 60);
        EXPECT_EQ(std::count(fired.begin(), fired.end(), 1), c.expected);
        EXPECT_EQ(t->curRepeats_, c.expected);
    }

    auto t = timer({{"meanDelay", "100"}, {"maxRepeats", "3"}});
    run(*t, 60);
    ASSERT_EQ(t->curRepeats_, 3);
    // A spent timer has run below 0 by now, so reset() must refill the time as well as clear the
    // count; otherwise the first event would come in frame 1 instead of 6.
    t->reset();
    EXPECT_EQ(t->curRepeats_, 0);
    EXPECT_EQ(t->curTimer_, 100);
    EXPECT_EQ(firingFrames(*t, 60), (std::vector<int>{6, 12, 18}));
}

TEST_F(TimerObjectTest, StopPausesWithTheTimeLeftAndStartResumesIt)
{
    auto t = timer({{"meanDelay", "1000"}, {"varDelay", "400"}});
    const int delay = t->curDelay_;
    run(*t, 10);
    EXPECT_EQ(t->curTimer_, delay - 200);

    t->stop();
    EXPECT_FALSE(t->isVisible());
    // 100 frames are 2000 ms, more than the longest possible delay of 1200, so a timer that kept
    // counting would have fired.
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(t->update(FRAME_MS));
    t->curTimer_ = -1;
    EXPECT_FALSE(t->updateState()) << "a hidden timer does not fire";
    EXPECT_TRUE(ObjectManager::getBus().empty());
    // Puts back the time left at the pause, which the check above overwrote.
    t->curTimer_ = delay - 200;

    t->start();
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(t->curDelay_, delay) << "start keeps a delay drawn before";
    EXPECT_EQ(t->curTimer_, delay - 200);
    const std::vector<int> at = firingFrames(*t, 100);
    ASSERT_FALSE(at.empty());
    // The division rounds down and the extra frame crosses 0: with 790 ms left, 39 frames leave 10
    // and the 40th fires.
    EXPECT_EQ(at[0], (delay - 200) / FRAME_MS + 1);
}

TEST_F(TimerObjectTest, FreshTimerDoesNotCountUntilADelayIsDrawn)
{
    TimerObject t("alarm");
    t.setParam("meanDelay", "100");
    EXPECT_EQ(t.curDelay_, -1);
    // A curDelay_ of -1 means that no delay has been drawn. Setting the mean does not draw one, so
    // 400 ms pass without any countdown.
    for (int i = 0; i < 20; ++i)
        t.update(FRAME_MS);
    EXPECT_EQ(t.curTimer_, 0);
    EXPECT_TRUE(ObjectManager::getBus().empty());

    // Setting the time left also marks a delay as drawn.
    t.setParam("curTimer", "40");
    EXPECT_EQ(t.curDelay_, 40);
    // 40 ms go to 20, 0 and -20, so the third frame fires even though start() was never called.
    EXPECT_EQ(firingFrames(t, 3), std::vector<int>{3});
}

TEST_F(TimerObjectTest, NoMeanMeansNoCountdown)
{
    auto t = timer({{"meanDelay", "0"}});
    EXPECT_EQ(t->curDelay_, 0);
    // If the timer counted from 0 it would fire in the very first frame; without a mean it stays
    // at 0.
    EXPECT_EQ(run(*t, 20), std::vector<int>(20, 0));
    EXPECT_EQ(t->curTimer_, 0);
}

TEST_F(TimerObjectTest, PropertiesReadNumbersConfigurationReferencesAndKeepOldValues)
{
    configuration_["hint_spread"] = "250";
    TimerObject t("alarm");
    t.setParams({{"varDelay", "@hint_spread"}, {"meanDelay", "800"}, {"maxRepeats", "4"}, {"curRepeats", "2"},
                 {"ranDist", "normal"}});
    EXPECT_FLOAT_EQ(t.varDelay_, 250.0f);
    EXPECT_FLOAT_EQ(t.meanDelay_, 800.0f);
    EXPECT_EQ(t.maxRepeats_, 4);
    EXPECT_EQ(t.curRepeats_, 2);
    EXPECT_EQ(t.ranDist_, TIMER_DISTRIBUTION_NORMAL);

    // Unreadable numbers leave the old values in place, but an unknown distribution name does not:
    // it switches the timer from normal back to uniform.
    t.setParams({{"varDelay", "soon"}, {"meanDelay", "later"}, {"maxRepeats", "x"}, {"ranDist", "gauss"}});
    EXPECT_FLOAT_EQ(t.varDelay_, 250.0f);
    EXPECT_FLOAT_EQ(t.meanDelay_, 800.0f);
    EXPECT_EQ(t.maxRepeats_, 4);
    EXPECT_EQ(t.ranDist_, TIMER_DISTRIBUTION_UNIFORM);
    EXPECT_FALSE(t.isDifficultyMeanDelay_);

    // The root's properties still apply.
    t.setParam("visible", "false");
    EXPECT_FALSE(t.isVisible());
}

TEST_F(TimerObjectTest, HugeMeansAreHeldAtTheLongestDelay)
{
    // 1e12 is beyond the 32-bit range, and converting such a float to an integer is undefined in
    // C++, so it has to be limited first. In the normal case a wrapped result would show up as a
    // negative delay.
    auto t = timer({{"meanDelay", "1e12"}});
    EXPECT_EQ(t->curDelay_, 2147483647);
    auto n = timer({{"meanDelay", "1e12"}, {"varDelay", "1e11"}, {"ranDist", "normal"}});
    EXPECT_GE(n->curDelay_, 0);
}

TEST_F(TimerObjectTest, CountsStopAtTheirLimitsInsteadOfWrapping)
{
    constexpr std::int32_t LOWEST = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t LARGEST = std::numeric_limits<std::int32_t>::max();
    const struct {
        const char* what;
        const char* maxRepeats;
        std::int32_t curTimer;
        std::int32_t curRepeats;
        int fired;
        std::int32_t timerAfter;
        std::int32_t repeatsAfter;
    } cases[] = {
        // Spent, it counts down for as long as it shows: 4 frames of 20 ms past the lowest.
        {"a spent timer near the lowest time", "3", LOWEST + 30, 3, 0, LOWEST, 3},
        {"a spent timer at the lowest time", "3", LOWEST, 3, 0, LOWEST, 3},
        // Endless, it fires and draws its next delay; its count stays at the largest.
        {"an endless timer's count at the largest", "-1", -1, LARGEST, 1, 1000 - 3 * FRAME_MS, LARGEST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = timer({{"meanDelay", "1000"}, {"maxRepeats", c.maxRepeats}});
        // Written after timer(), since start() has already drawn 1000. From LOWEST + 30 the first
        // frame leaves 10 above the lowest and the second must stop there. From -1 the endless
        // timer fires at once, draws 1000 and loses 60 in the other three frames, ending at 940.
        t->curTimer_ = c.curTimer;
        t->curRepeats_ = c.curRepeats;
        const std::vector<int> fired = run(*t, 4);
        EXPECT_EQ(std::count(fired.begin(), fired.end(), 1), c.fired);
        EXPECT_EQ(t->curTimer_, c.timerAfter);
        EXPECT_EQ(t->curRepeats_, c.repeatsAfter);
    }
}

TEST_F(TimerObjectTest, SnapshotKeepsEveryField)
{
    TimerObject t("alarm");
    // Fields are set directly, so no parsing or draw alters them, and the numbers all differ, so a
    // swapped pair would show. 1200.5 is exact as a float.
    t.meanDelay_ = 1200.5f;
    t.varDelay_ = 30.0f;
    t.curDelay_ = 1190;
    t.curTimer_ = 77;
    t.maxRepeats_ = 5;
    t.curRepeats_ = 2;
    t.isDifficultyMeanDelay_ = true;
    t.ranDist_ = TIMER_DISTRIBUTION_NORMAL;
    const TimerObject back = test::binaryRoundTrip(t);
    EXPECT_EQ(back.getName(), "alarm");
    EXPECT_FLOAT_EQ(back.meanDelay_, 1200.5f);
    EXPECT_FLOAT_EQ(back.varDelay_, 30.0f);
    EXPECT_EQ(back.curDelay_, 1190);
    EXPECT_EQ(back.curTimer_, 77);
    EXPECT_EQ(back.maxRepeats_, 5);
    EXPECT_EQ(back.curRepeats_, 2);
    EXPECT_TRUE(back.isDifficultyMeanDelay_);
    EXPECT_EQ(back.ranDist_, TIMER_DISTRIBUTION_NORMAL);
}

TEST_F(TimerObjectTest, FreshTimerIsNamedUndefinedWithItsDefaults)
{
    const TimerObject t;
    EXPECT_EQ(t.getName(), "undefined");
    EXPECT_EQ(t.getType(), 0);
    // The two -1 defaults differ in meaning: here no delay is drawn yet, while for maxRepeats_ it
    // means no limit.
    EXPECT_EQ(t.curDelay_, -1);
    EXPECT_EQ(t.maxRepeats_, -1);
    EXPECT_EQ(t.ranDist_, TIMER_DISTRIBUTION_UNIFORM);
}

} // namespace
} // namespace vantor
