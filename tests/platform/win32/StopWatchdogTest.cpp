#include "platform/win32/StopWatchdog.h"

#include <chrono>
#include <csignal>
#include <ostream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/win32/Process.h"
#include "scene/base/Logger.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

namespace vantor::platform {
namespace {

constexpr const char* ENDED_WITHOUT_SHUTDOWN = "WARNING: a stop request waited ";
// How long a program may take from a stop request to its end.
constexpr auto STOP_LIMIT = std::chrono::seconds(3);

void waitForTheRequest()
{
    if (!test::waitUntil(isStopRequested))
        _exit(98);
}

// Work that lasts half as long again as the watchdog's patience, `step` taken between each
// two of its parts: only what it outlasts is timed, nothing waits on a clock between steps.
template <class Step>
void workPastThePatience(Step step)
{
    const auto end = std::chrono::steady_clock::now() + STOP_WATCHDOG_PATIENCE * 3 / 2;
    while (std::chrono::steady_clock::now() < end) {
        step();
        std::this_thread::yield();
    }
}

// A call into a library that does not come back (SDL retrying a pointer grab another
// program holds), whether the request came or not.
[[noreturn]] void heldUpInACall()
{
    for (;;)
        pause();
}

// An orderly end whose steps follow each other at once, but which lasts longer than the
// watchdog's patience in all.
[[noreturn]] void orderlyEndThatTakesItsTime()
{
    waitForTheRequest();
    workPastThePatience(markOrderlyEndStep);
    exitProcess(3);
}

[[noreturn]] void orderlyEndHeldUpAfterAStep()
{
    waitForTheRequest();
    markOrderlyEndStep();
    heldUpInACall();
}

// The process's exit is under way: its destructors may take their time, and the logger
// goes with them; the watchdog must not meet it there.
[[noreturn]] void exitWhoseDestructorsTakeTheirTime()
{
    struct SlowToDestroy {
        ~SlowToDestroy()
        {
            workPastThePatience([] {});
        }
    };
    waitForTheRequest();
    static const SlowToDestroy slow;
    exitProcess(5);
}

struct AfterRequestCase {
    const char* name;
    void (*mainThread)(); // what the main thread does once the program has started
    int exitCode;
    bool endedByTheWatchdog;
};

void PrintTo(const AfterRequestCase& c, std::ostream* out)
{
    *out << c.name;
}

class StopWatchdog : public ::testing::TestWithParam<AfterRequestCase> {
protected:
    void SetUp() override { test::useUserDataFolder(home_); }
    std::string logText() const { return test::readWholeFile(home_.file("Morvane/Quillmoor/1.0/work.log")); }

    test::TempDir home_;
};

TEST_P(StopWatchdog, EndsTheProcessOnlyWhenTheMainThreadIsHeldUp)
{
    const AfterRequestCase& c = GetParam();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        Logger::instance();
        catchStopSignals();
        VLOG(LOG_DEBUG, "", "") << "started" << logEnd;
        const char started = 'y';
        [[maybe_unused]] const auto written = write(ready[1], &started, 1);
        c.mainThread();
        _exit(99);
    }
    char started = 0;
    ASSERT_EQ(read(ready[0], &started, 1), 1);
    close(ready[0]);
    close(ready[1]);

    ASSERT_EQ(kill(program, SIGTERM), 0);
    const auto sent = std::chrono::steady_clock::now();
    int status = 0;
    const bool ended = test::waitUntil([&] { return waitpid(program, &status, WNOHANG) == program; });
    if (!ended) {
        kill(program, SIGKILL);
        waitpid(program, &status, 0);
        FAIL() << "the program did not end:\n" << logText();
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode);

    const std::string log = logText();
    EXPECT_NE(log.find("\"started\""), std::string::npos) << log;
    if (c.endedByTheWatchdog) {
        EXPECT_LE(std::chrono::steady_clock::now() - sent, STOP_LIMIT);
        // The last line of the log, flushed before the end, says why.
        ASSERT_GT(log.size(), 1u);
        const std::size_t lastLine = log.rfind('\n', log.size() - 2);
        EXPECT_NE(log.find(ENDED_WITHOUT_SHUTDOWN, lastLine), std::string::npos) << log;
    } else {
        EXPECT_EQ(log.find(ENDED_WITHOUT_SHUTDOWN), std::string::npos) << log;
    }
}

const AfterRequestCase AFTER_REQUEST_CASES[] = {
    {"HeldUpInACall", heldUpInACall, 0, true},
    {"OrderlyEndHeldUpAfterAStep", orderlyEndHeldUpAfterAStep, 0, true},
    {"OrderlyEndThatTakesItsTime", orderlyEndThatTakesItsTime, 3, false},
    {"ExitWhoseDestructorsTakeTheirTime", exitWhoseDestructorsTakeTheirTime, 5, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, StopWatchdog, ::testing::ValuesIn(AFTER_REQUEST_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantor::platform
