#include "platform/win32/StopWatchdog.h"

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include <boost/archive/binary_oarchive.hpp>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/win32/Process.h"
#include "scene/base/Logger.h"
#include "scene/core/Snapshot.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

namespace vantor::platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* ENDED_BY_THE_WATCHDOG = "WARNING: a stop request waited ";
constexpr const char* HELD_UP = "held up in a call that does not come back";
constexpr const char* PAST_THE_BUDGET = "whose orderly end went on past its budget";

// Where the forked program's save goes (set before the fork).
std::string savePath;

void waitForTheRequest()
{
    markProgress("waiting for the request");
    if (!test::waitUntil(isStopRequested))
        _exit(98);
}

std::chrono::nanoseconds threadCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Work that keeps the processor for `length` of this thread's own processor time, `step` done
// between each two parts of it. The watchdog counts the main thread's own time, which is at
// least that however busy the machine: only the work is timed, nothing waits on a clock.
template <class Step>
void work(std::chrono::nanoseconds length, Step step)
{
    const auto end = threadCpuTime() + length;
    while (threadCpuTime() < end)
        step();
}

// A part of the work that comes back well within the watchdog's patience.
constexpr auto PART = STOP_WATCHDOG_PATIENCE / 5;

// A call into a library that does not come back (SDL retrying a pointer grab another
// program holds), whether the request came or not.
[[noreturn]] void heldUpInACall()
{
    for (;;)
        pause();
}

[[noreturn]] void heldUpAtOnce()
{
    waitForTheRequest();
    heldUpInACall();
}

// Busy for three times the patience, but coming back from each part of its work: a level
// being read, frames on a slow machine. It is let finish.
[[noreturn]] void busyButComingBack()
{
    waitForTheRequest();
    work(STOP_WATCHDOG_PATIENCE * 3, [] {
        work(PART, [] {});
        markProgress("a part of the work");
    });
    exitProcess(3);
}

// An orderly end, to end with code 7, whose steps each come back but which never finishes:
// ended at the budget of the whole end, not let go on step after step.
[[noreturn]] void orderlyEndThatNeverFinishes()
{
    waitForTheRequest();
    beginOrderlyEnd(7);
    for (;;) {
        markProgress("the orderly end, shutting down", "a slow step");
        work(PART, [] {});
    }
}

// An end with an error code whose step does not come back: the code is the process's.
[[noreturn]] void orderlyEndWithAnErrorCodeHeldUp()
{
    waitForTheRequest();
    beginOrderlyEnd(42);
    markProgress("the orderly end, shutting down", "a step");
    heldUpInACall();
}

// The process's exit is under way: its destructors may take their time, and the logger
// goes with them; the watchdog must not meet it there.
[[noreturn]] void exitWhoseDestructorsTakeTheirTime()
{
    struct SlowToDestroy {
        ~SlowToDestroy()
        {
            work(STOP_WATCHDOG_PATIENCE * 3 / 2, [] {});
        }
    };
    waitForTheRequest();
    static const SlowToDestroy slow;
    exitProcess(5);
}

// A save whose writing outlasts the patience, the request coming while it is written: the
// save is completed and put in place, then the program ends in order.
[[noreturn]] void saveUnderWay()
{
    const bool written = writeSnapshotFile(savePath, [](boost::archive::binary_oarchive& archive) {
        waitForTheRequest();
        static const char zeros[4096] = {};
        work(STOP_WATCHDOG_PATIENCE * 3 / 2, [&archive] { archive.save_binary(zeros, sizeof zeros); });
    });
    exitProcess(written ? 0 : 97);
}

enum class Ended { InOrder, HeldUp, PastTheBudget };

struct AfterRequestCase {
    const char* name;
    void (*mainThread)(); // what the main thread does once the program has started
    int exitCode;
    Ended ended;
    const char* lastSeen; // where the watchdog's line says the main thread was last seen
};

void PrintTo(const AfterRequestCase& c, std::ostream* out)
{
    *out << c.name;
}

class ForkedProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::useUserDataFolder(home_);
        savePath = home_.file("game.sav");
    }
    std::string logText() const { return test::readWholeFile(home_.file("Morvane/Quillmoor/1.0/work.log")); }

    test::TempDir home_;
};

class StopWatchdog : public ForkedProgram, public ::testing::WithParamInterface<AfterRequestCase> {};

TEST_P(StopWatchdog, EndsTheProcessOnlyWhenTheMainThreadIsHeldUpOrItsEndPastItsBudget)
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
    if (c.ended == Ended::InOrder) {
        EXPECT_EQ(log.find(ENDED_BY_THE_WATCHDOG), std::string::npos) << log;
        return;
    }
    // The last line of the log, flushed before the end, says why, and where the main thread
    // was last seen.
    ASSERT_GT(log.size(), 1u);
    const std::string lastLine = log.substr(log.rfind('\n', log.size() - 2) + 1);
    EXPECT_NE(lastLine.find(ENDED_BY_THE_WATCHDOG), std::string::npos) << log;
    EXPECT_NE(lastLine.find(c.ended == Ended::HeldUp ? HELD_UP : PAST_THE_BUDGET), std::string::npos) << lastLine;
    EXPECT_NE(lastLine.find(std::string(" ms before, at \"") + c.lastSeen + "\""), std::string::npos) << lastLine;
    EXPECT_EQ(lastLine.find(", with the code ") != std::string::npos, c.exitCode != 0) << lastLine;
}

const AfterRequestCase AFTER_REQUEST_CASES[] = {
    {"HeldUpAtOnce", heldUpAtOnce, 0, Ended::HeldUp, "waiting for the request"},
    {"BusyButComingBack", busyButComingBack, 3, Ended::InOrder, ""},
    {"OrderlyEndThatNeverFinishes", orderlyEndThatNeverFinishes, 7, Ended::PastTheBudget,
     "the orderly end, shutting down: a slow step"},
    {"OrderlyEndWithAnErrorCodeHeldUp", orderlyEndWithAnErrorCodeHeldUp, 42, Ended::HeldUp,
     "the orderly end, shutting down: a step"},
    {"ExitWhoseDestructorsTakeTheirTime", exitWhoseDestructorsTakeTheirTime, 5, Ended::InOrder, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, StopWatchdog, ::testing::ValuesIn(AFTER_REQUEST_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The save under way was completed whole and put in place: it reads back, with every part
// written, and nothing is left beside it.
using StopWatchdogSave = ForkedProgram;

TEST_F(StopWatchdogSave, ASaveUnderWayAtTheRequestIsCompleted)
{
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        Logger::instance();
        catchStopSignals();
        saveUnderWay();
    }
    ASSERT_TRUE(test::waitUntil([] { return fs::exists(savePath + ".tmp"); }));
    ASSERT_EQ(kill(program, SIGTERM), 0);
    int status = 0;
    ASSERT_TRUE(test::waitUntil([&] { return waitpid(program, &status, WNOHANG) == program; })) << logText();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << logText();
    std::string bytes;
    ASSERT_NO_THROW(bytes = inflateSnapshotFile(savePath));
    EXPECT_GT(bytes.size(), 4096u * 16) << "the parts written after the request are in it";
    EXPECT_FALSE(fs::exists(savePath + ".tmp"));
    EXPECT_EQ(logText().find(ENDED_BY_THE_WATCHDOG), std::string::npos) << logText();
}

} // namespace
} // namespace vantor::platform
