#include "platform/win32/OwnClock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/WaitUntil.h"

namespace vantor::platform {
namespace {

using std::chrono::milliseconds;
constexpr std::uint64_t MS = 1'000'000; // ns
// Threads of figures made up by the rows: ids no process has, so that none of the real
// threads the clock meets when it is made (the test program may be the container's process 1,
// with a thread 1) is taken for one of them.
constexpr int MAIN = -1;
constexpr int SOUND = -2;
constexpr int NEW_THREAD = -3;
constexpr int LOOKER = -9;

// The threads at one look, `passed` after the one before.
struct Look {
    milliseconds passed;
    std::vector<ThreadLook> threads;
};

// Looks at the main thread and the sound thread, 50 ms apart unless said otherwise. The looker
// is added to each, running a little between looks, unless the system keeps no figures.
struct ClockCase {
    const char* name;
    std::vector<Look> looks;
    milliseconds advanced; // from the first look to the last
    bool figuresMove = true;
};

void PrintTo(const ClockCase& c, std::ostream* out)
{
    *out << c.name;
}

Look lookAfter50(std::vector<ThreadLook> threads)
{
    return {milliseconds(50), std::move(threads)};
}

class OwnClockAdvance : public ::testing::TestWithParam<ClockCase> {};

TEST_P(OwnClockAdvance, StandsWhileAThreadWaitsStillAndOtherwiseTakesOffTheLongestWaitOnce)
{
    const ClockCase& c = GetParam();
    OwnClock clock(LOOKER);
    OwnClock::Clock::duration start{};
    for (std::size_t i = 0; i < c.looks.size(); ++i) {
        std::vector<ThreadLook> threads = c.looks[i].threads;
        if (c.figuresMove)
            threads.push_back({LOOKER, 'R', (i + 1) * MS / 10, 0});
        clock.advance(i == 0 ? milliseconds(0) : milliseconds(c.looks[i].passed), threads);
        if (i == 0)
            start = clock.ownTime();
    }
    EXPECT_EQ(clock.ownTime() - start, c.advanced);
}

const ClockCase CLOCK_CASES[] = {
    // The time passes for the program's own work and for its waits on anything but a processor.
    {"Working", {lookAfter50({{MAIN, 'R', 100 * MS, 0}}), lookAfter50({{MAIN, 'R', 150 * MS, 0}})}, milliseconds(50)},
    {"HeldUpInACall",
     {lookAfter50({{MAIN, 'S', 100 * MS, 0}}), lookAfter50({{MAIN, 'S', 100 * MS, 0}})},
     milliseconds(50)},
    {"HeldUpOnTheDisk",
     {lookAfter50({{MAIN, 'D', 100 * MS, 0}}), lookAfter50({{MAIN, 'D', 101 * MS, 0}})},
     milliseconds(50)},
    // The machine kept a thread waiting: counted once it ran again...
    {"KeptWaitingPartOfTheTime",
     {lookAfter50({{MAIN, 'R', 100 * MS, 0}}), lookAfter50({{MAIN, 'R', 120 * MS, 30 * MS}})},
     milliseconds(20)},
    {"TheLongestWaitOfAnyThread",
     {lookAfter50({{MAIN, 'S', 100 * MS, 0}, {SOUND, 'S', 5 * MS, 0}}),
      lookAfter50({{MAIN, 'S', 100 * MS, 10 * MS}, {SOUND, 'R', 6 * MS, 40 * MS}})},
     milliseconds(10)},
    {"JustComeOntoAProcessor",
     {lookAfter50({{MAIN, 'R', 100 * MS, 0}}), lookAfter50({{MAIN, 'R', 100 * MS, 20 * MS}})},
     milliseconds(30)},
    // ... one still going on, told by a thread ready that has not run since...
    {"MainThreadStillWaiting",
     {lookAfter50({{MAIN, 'R', 100 * MS, 0}}), lookAfter50({{MAIN, 'R', 100 * MS, 0}})},
     milliseconds(0)},
    {"ThreadWaitedForStillWaiting",
     {lookAfter50({{MAIN, 'S', 100 * MS, 0}, {SOUND, 'R', 5 * MS, 0}}),
      lookAfter50({{MAIN, 'S', 100 * MS, 0}, {SOUND, 'R', 5 * MS, 0}})},
     milliseconds(0)},
    // ... and each wait taken off once: what the clock stood for while the thread was seen
    // waiting is not taken off again when the wait is counted...
    {"AWaitSpanningALookIsTakenOffOnce",
     {lookAfter50({{MAIN, 'R', 100 * MS, 0}}), lookAfter50({{MAIN, 'R', 100 * MS, 0}}),
      lookAfter50({{MAIN, 'R', 110 * MS, 80 * MS}}), lookAfter50({{MAIN, 'R', 120 * MS, 120 * MS}})},
     milliseconds(0 + 20 + 10)},
    // ... and a wait longer than the look it is counted at is taken off the looks after it.
    {"AWaitLongerThanTheLook",
     {lookAfter50({{MAIN, 'R', 100 * MS, 0}}), lookAfter50({{MAIN, 'R', 101 * MS, 130 * MS}}),
      lookAfter50({{MAIN, 'S', 101 * MS, 130 * MS}}), lookAfter50({{MAIN, 'S', 101 * MS, 130 * MS}})},
     milliseconds(0 + 0 + 20)},
    // What a wait owes goes with its thread: the sound thread, kept waiting from 10 ms to 99 ms,
    // ends owing the 39 ms the look that counted it could not take off (a clock that stood for
    // every wait would read 61 ms)...
    {"AThreadThatEndsOwingAWait",
     {lookAfter50({{MAIN, 'S', 100 * MS, 0}, {SOUND, 'R', 5 * MS, 0}}),
      lookAfter50({{MAIN, 'S', 100 * MS, 0}, {SOUND, 'R', 6 * MS, 0}}),
      lookAfter50({{MAIN, 'S', 100 * MS, 0}, {SOUND, 'R', 7 * MS, 89 * MS}}), lookAfter50({{MAIN, 'S', 100 * MS, 0}})},
     milliseconds(50 + 0 + 50)},
    // ... and runs out at a look where another thread's wait makes the clock stand: the main
    // thread waits from 100 ms to 150 ms, while the sound thread owes 39 ms (61 ms again).
    {"AnOwedWaitRunsOutWhileAnotherThreadHoldsTheClock",
     {lookAfter50({{MAIN, 'S', 100 * MS, 0}, {SOUND, 'R', 5 * MS, 0}}),
      lookAfter50({{MAIN, 'S', 100 * MS, 0}, {SOUND, 'R', 6 * MS, 0}}),
      lookAfter50({{MAIN, 'R', 101 * MS, 0}, {SOUND, 'R', 7 * MS, 89 * MS}}),
      lookAfter50({{MAIN, 'R', 101 * MS, 0}, {SOUND, 'S', 7 * MS, 89 * MS}}),
      lookAfter50({{MAIN, 'R', 102 * MS, 50 * MS}, {SOUND, 'S', 7 * MS, 89 * MS}})},
     milliseconds(50 + 0 + 0 + 50)},
    // A thread met for the first time tells nothing yet.
    {"ANewThread",
     {lookAfter50({{MAIN, 'S', 100 * MS, 0}}), lookAfter50({{MAIN, 'S', 100 * MS, 0}, {NEW_THREAD, 'R', 0, 0}})},
     milliseconds(50)},
    // Without the system's figures, or with figures that never move (a system that keeps none
    // reads zeros), the time that passes.
    {"NothingToLookAt", {lookAfter50({}), lookAfter50({})}, milliseconds(50)},
    {"FiguresThatNeverMove",
     {lookAfter50({{MAIN, 'R', 0, 0}, {LOOKER, 'R', 0, 0}}), lookAfter50({{MAIN, 'R', 0, 0}, {LOOKER, 'R', 0, 0}}),
      lookAfter50({{MAIN, 'R', 0, 0}, {LOOKER, 'R', 0, 0}})},
     milliseconds(100),
     false},
};

INSTANTIATE_TEST_SUITE_P(Cases, OwnClockAdvance, ::testing::ValuesIn(CLOCK_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A thread always ready to run that the machine gives a processor for `runMs` out of every
// `runMs + waitMs`, looked at every 50 ms for 20 s: the clock runs with its time on the
// processor, give or take the wait going on at the last look.
struct ShareCase {
    int runMs;
    int waitMs;
};

class OwnClockShare : public ::testing::TestWithParam<ShareCase> {};

TEST_P(OwnClockShare, AThreadAlwaysReadyRunsTheClockAtItsShareOfTheProcessor)
{
    const ShareCase c = GetParam();
    const std::uint64_t period = (c.runMs + c.waitMs) * MS;
    // Its figures at `at`: it runs at the start of each period, and a wait is counted when
    // the thread runs again.
    const auto figuresAt = [&](std::uint64_t at) {
        const std::uint64_t periods = at / period;
        const std::uint64_t into = at % period;
        return ThreadLook{MAIN, 'R', periods * c.runMs * MS + std::min<std::uint64_t>(into, c.runMs * MS),
                          periods * c.waitMs * MS};
    };
    OwnClock clock(LOOKER);
    constexpr std::uint64_t LOOK = 50 * MS;
    constexpr std::uint64_t LENGTH = 20'000 * MS;
    for (std::uint64_t at = 0, i = 1; at <= LENGTH; at += LOOK, ++i) {
        const ThreadLook threads[] = {figuresAt(at), {LOOKER, 'R', i * MS, 0}};
        clock.advance(at == 0 ? milliseconds(0) : milliseconds(50), threads);
    }
    const auto ran = std::chrono::nanoseconds(figuresAt(LENGTH).ranNs);
    EXPECT_GE(clock.ownTime(), ran);
    EXPECT_LE(clock.ownTime(), ran + milliseconds(50));
}

INSTANTIATE_TEST_SUITE_P(Patterns, OwnClockShare,
                         ::testing::Values(ShareCase{3, 60}, ShareCase{4, 96}, ShareCase{1, 29}, ShareCase{20, 20},
                                           ShareCase{7, 13}, ShareCase{1, 200}),
                         [](const auto& info) {
                             return "Runs" + std::to_string(info.param.runMs) + "Waits"
                                    + std::to_string(info.param.waitMs);
                         });

// The system's figures of a thread: running while it looks, asleep while it waits for another.
TEST(OwnClockLook, ReadsAThreadsStateAndTimes)
{
    ThreadLook self;
    ASSERT_TRUE(OwnClock::lookAt(static_cast<int>(gettid()), self));
    EXPECT_EQ(self.id, static_cast<int>(gettid()));
    EXPECT_EQ(self.state, 'R');
    EXPECT_GT(self.ranNs, 0u);

    std::promise<void> release;
    std::atomic<int> id{0};
    std::thread waiting([&release, &id] {
        id = static_cast<int>(gettid());
        release.get_future().wait();
    });
    ThreadLook other;
    EXPECT_TRUE(test::waitUntil([&] { return id != 0 && OwnClock::lookAt(id, other) && other.state == 'S'; }));
    release.set_value();
    waiting.join();
    EXPECT_FALSE(OwnClock::lookAt(id, other)) << "a thread that ended";
}

} // namespace
} // namespace vantor::platform
