#include "game/FrameLoop.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vantor {
namespace {

// A clock the test moves: sleeping advances it by the time slept, unless the test makes
// sleeps come back early.
class FakeClock final : public FrameClock {
public:
    std::uint32_t ticks() override { return now_; }
    void delay(std::uint32_t ms) override
    {
        delays_.push_back(ms);
        now_ += ms > shortfall_ ? ms - shortfall_ : 0;
    }

    std::uint32_t now_ = 1000;
    std::uint32_t shortfall_ = 0; // ms that every sleep falls short by
    std::vector<std::uint32_t> delays_;
};

// Records what the loop asks for; each step can take time on the fake clock.
class FakeWork final : public FrameWork {
public:
    explicit FakeWork(FakeClock& clock) : clock_(clock) {}

    bool isIdle() override
    {
        calls_.push_back("idle?");
        return idle_;
    }
    bool pollEvents() override
    {
        calls_.push_back("poll");
        clock_.now_ += inputMs_;
        return !quit_;
    }
    void resetProcessed() override { calls_.push_back("reset"); }
    void processEvents(bool firstPass) override { calls_.push_back(firstPass ? "bus1" : "bus2"); }
    void update(int dt) override
    {
        calls_.push_back("update");
        dts_.push_back(dt);
        clock_.now_ += workMs_;
    }
    void draw() override { calls_.push_back("draw"); }
    void processRequests() override { calls_.push_back("requests"); }
    bool isStopRequested() override { return stop_; }

    FakeClock& clock_;
    bool idle_ = false;
    bool quit_ = false;
    bool stop_ = false;
    std::uint32_t inputMs_ = 0; // time the event pump takes
    std::uint32_t workMs_ = 0;  // time update, draw and requests take together
    std::vector<std::string> calls_;
    std::vector<int> dts_;
};

class FrameLoopTiming : public ::testing::Test {
protected:
    FakeClock clock_;
    FakeWork work_{clock_};
    FrameLoop loop_{clock_, work_};
};

TEST_F(FrameLoopTiming, AFrameRunsItsStepsInOrder)
{
    loop_.start();
    EXPECT_EQ(loop_.runPass(), FrameLoop::Pass::Frame);
    const std::vector<std::string> expected = {"idle?", "reset", "bus1", "poll", "update", "bus2", "draw", "requests"};
    EXPECT_EQ(work_.calls_, expected);
}

TEST_F(FrameLoopTiming, WorkTimeDecidesTheSleepAndTheStepIsAtMostTwenty)
{
    const struct {
        std::uint32_t workMs;
        std::uint32_t sleep;     // in the second frame; 0 for none
        int dt;                  // of the second frame
        std::uint32_t period;    // from one frame start to the next
    } cases[] = {
        {0, 20, 20, 20}, {5, 15, 20, 20}, {19, 1, 20, 20}, {20, 0, 20, 20}, {50, 0, 20, 50}, {1000, 0, 20, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.workMs);
        FakeClock clock;
        FakeWork work(clock);
        FrameLoop loop(clock, work);
        work.workMs_ = c.workMs;
        loop.start();
        loop.runPass();
        const std::uint32_t firstStart = loop.getFrameStart();
        clock.delays_.clear();
        loop.runPass();
        EXPECT_EQ(clock.delays_, c.sleep == 0 ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{c.sleep});
        ASSERT_EQ(work.dts_.size(), 2u);
        EXPECT_EQ(work.dts_[1], c.dt);
        EXPECT_EQ(loop.getFrameStart() - firstStart, c.period);
    }
}

TEST_F(FrameLoopTiming, InputTimeIsNotTakenOffTheSleep)
{
    work_.workMs_ = 5;
    work_.inputMs_ = 3;
    loop_.start();
    loop_.runPass();
    clock_.delays_.clear();
    loop_.runPass();
    // Measured before input: 5 ms since the frame start, so 15 ms of sleep although the
    // pump took 3 more; the step still does not exceed 20.
    EXPECT_EQ(clock_.delays_, std::vector<std::uint32_t>{15});
    EXPECT_EQ(work_.dts_.back(), 20);
}

TEST_F(FrameLoopTiming, ASleepThatEndsEarlyGivesTheShorterStep)
{
    clock_.shortfall_ = 2;
    loop_.start();
    loop_.runPass();
    EXPECT_EQ(clock_.delays_, std::vector<std::uint32_t>{20});
    EXPECT_EQ(work_.dts_, std::vector<int>{18});
}

TEST_F(FrameLoopTiming, AWrappedCounterStillMeasuresTheFrame)
{
    clock_.now_ = 0xFFFFFFF0u;
    work_.workMs_ = 30; // the counter passes 2^32 during the first frame
    loop_.start();
    loop_.runPass();
    clock_.delays_.clear();
    loop_.runPass();
    EXPECT_TRUE(clock_.delays_.empty());
    EXPECT_EQ(work_.dts_.back(), 20);
}

TEST_F(FrameLoopTiming, IdlePassesOnlyPumpAndSleepAndKeepTheFrameStart)
{
    loop_.start();
    const std::uint32_t start = loop_.getFrameStart();
    work_.idle_ = true;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loop_.runPass(), FrameLoop::Pass::Idle);
    EXPECT_EQ(work_.calls_, (std::vector<std::string>{"idle?", "poll", "idle?", "poll", "idle?", "poll"}));
    EXPECT_EQ(clock_.delays_, (std::vector<std::uint32_t>{100, 100, 100}));
    EXPECT_EQ(loop_.getFrameStart(), start);

    // The first frame afterwards has 300 ms behind it: no sleep, a step of 20.
    work_.idle_ = false;
    clock_.delays_.clear();
    EXPECT_EQ(loop_.runPass(), FrameLoop::Pass::Frame);
    EXPECT_TRUE(clock_.delays_.empty());
    EXPECT_EQ(work_.dts_, std::vector<int>{20});
    EXPECT_EQ(loop_.getFrameStart(), start + 300);
}

TEST_F(FrameLoopTiming, QuitWhileIdleEndsAtOnce)
{
    work_.idle_ = true;
    work_.quit_ = true;
    loop_.start();
    EXPECT_EQ(loop_.runPass(), FrameLoop::Pass::QuitNow);
    EXPECT_EQ(work_.calls_, (std::vector<std::string>{"idle?", "poll"}));
    EXPECT_TRUE(clock_.delays_.empty());
    EXPECT_EXIT(loop_.run(), ::testing::ExitedWithCode(0), "");
}

TEST_F(FrameLoopTiming, QuitWhilePlayingFinishesTheFrameAndEndsTheLoop)
{
    loop_.start();
    loop_.runPass();
    work_.quit_ = true;
    work_.calls_.clear();
    loop_.run();
    EXPECT_TRUE(loop_.isQuitRequested());
    const std::vector<std::string> expected = {"idle?", "reset", "bus1", "poll", "update", "bus2", "draw", "requests"};
    EXPECT_EQ(work_.calls_, expected);
}

// A stop request from outside ends the loop before its next pass, idle or playing, and
// leaves the shutdown to the program's orderly end (no exit here).
TEST_F(FrameLoopTiming, StopRequestEndsTheLoopIdleOrPlaying)
{
    for (const bool idle : {false, true}) {
        SCOPED_TRACE(idle ? "idle" : "playing");
        FakeWork work(clock_);
        FrameLoop loop(clock_, work);
        work.idle_ = idle;
        loop.start();
        work.stop_ = true;
        loop.run();
        EXPECT_TRUE(loop.isQuitRequested());
        EXPECT_TRUE(work.calls_.empty());
    }
}

} // namespace
} // namespace vantor
