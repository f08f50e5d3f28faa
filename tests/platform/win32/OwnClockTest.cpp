#include "platform/win32/OwnClock.h"

#include <atomic>
#include <chrono>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/WaitUntil.h"

namespace vantor::platform {
namespace {

using std::chrono::milliseconds;
constexpr std::uint64_t MS = 1'000'000; // ns

// The main thread (1) and the sound thread (2): what they were at the last look, what they are
// at this one, 50 ms later.
struct AdvanceCase {
    const char* name;
    std::vector<ThreadLook> before;
    std::vector<ThreadLook> now;
    milliseconds advanced;
};

void PrintTo(const AdvanceCase& c, std::ostream* out)
{
    *out << c.name;
}

class OwnClockAdvance : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(OwnClockAdvance, StandsOnlyWhileAThreadWaitsForAProcessor)
{
    const AdvanceCase& c = GetParam();
    OwnClock clock(-1);
    clock.advance(milliseconds(0), c.before);
    const auto start = clock.ownTime();
    clock.advance(milliseconds(50), c.now);
    EXPECT_EQ(clock.ownTime() - start, c.advanced);
}

const AdvanceCase ADVANCE_CASES[] = {
    // The time passes for the program's own work and for its waits on anything but a processor.
    {"Working", {{1, 'R', 100 * MS, 0}}, {{1, 'R', 150 * MS, 0}}, milliseconds(50)},
    {"HeldUpInACall", {{1, 'S', 100 * MS, 0}}, {{1, 'S', 100 * MS, 0}}, milliseconds(50)},
    {"HeldUpOnTheDisk", {{1, 'D', 100 * MS, 0}}, {{1, 'D', 101 * MS, 0}}, milliseconds(50)},
    // The machine kept a thread waiting: counted once it ran again...
    {"KeptWaitingPartOfTheTime", {{1, 'R', 100 * MS, 0}}, {{1, 'R', 120 * MS, 30 * MS}}, milliseconds(20)},
    {"TheLongestWaitOfAnyThread",
     {{1, 'S', 100 * MS, 0}, {2, 'S', 5 * MS, 0}},
     {{1, 'S', 100 * MS, 10 * MS}, {2, 'R', 6 * MS, 40 * MS}},
     milliseconds(10)},
    // ... a wait counted at once for many looks back, never a clock going back...
    {"AWaitLongerThanTheLook", {{1, 'R', 100 * MS, 0}}, {{1, 'R', 101 * MS, 400 * MS}}, milliseconds(0)},
    // ... and one still going on, told by a thread ready that has not run since.
    {"MainThreadStillWaiting", {{1, 'R', 100 * MS, 0}}, {{1, 'R', 100 * MS, 0}}, milliseconds(0)},
    {"ThreadWaitedForStillWaiting",
     {{1, 'S', 100 * MS, 0}, {2, 'R', 5 * MS, 0}},
     {{1, 'S', 100 * MS, 0}, {2, 'R', 5 * MS, 0}},
     milliseconds(0)},
    // A thread met for the first time tells nothing yet.
    {"ANewThread", {{1, 'S', 100 * MS, 0}}, {{1, 'S', 100 * MS, 0}, {3, 'R', 0, 0}}, milliseconds(50)},
    // Without the system's figures, the time that passes.
    {"NothingToLookAt", {}, {}, milliseconds(50)},
};

INSTANTIATE_TEST_SUITE_P(Cases, OwnClockAdvance, ::testing::ValuesIn(ADVANCE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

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
