#include "platform/win32/StopWatchdog.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <boost/archive/binary_oarchive.hpp>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <semaphore.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/win32/Process.h"
#include "scene/base/Logger.h"
#include "scene/core/Snapshot.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

extern char** environ;

namespace vantor::platform {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* ENDED_BY_THE_WATCHDOG = "WARNING: a stop request waited ";
constexpr const char* HELD_UP = "held up in a call that does not come back";
constexpr const char* PAST_THE_BUDGET = "whose orderly end went on past its budget";

// Each row's program is this test program started afresh, playing the program at once: a
// forked copy would inherit what the suites before it left in this process (a log opened in
// another folder, sound, threads that do not run in a copy) and end with it. It tells the test
// on the given pipe when it may be asked to stop.
constexpr const char* PLAY_VARIABLE = "VANTOR_STOP_WATCHDOG_PLAYS";
constexpr const char* READY_VARIABLE = "VANTOR_STOP_WATCHDOG_READY";

// Where a program's save goes: beside its user folder.
std::string savePathIn(const std::string& home)
{
    return home + "/game.sav";
}

// Tells the test that the program may be asked to stop now, and waits for the request.
void untilTheRequest()
{
    const char ready = 'y';
    [[maybe_unused]] const auto written = write(std::atoi(std::getenv(READY_VARIABLE)), &ready, 1);
    if (!test::waitUntil(isStopRequested))
        _exit(98);
}

void waitForTheRequest()
{
    markProgress("waiting for the request");
    untilTheRequest();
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

// The same, marking two steps by turns as fast as it can: the budget ends it all the same, and
// the line names one of its marks. Whether a look meets a mark half written is chance here;
// heldUpInTheMiddleOfAMark makes it certain.
[[noreturn]] void orderlyEndMarkingWithoutPause()
{
    waitForTheRequest();
    beginOrderlyEnd(7);
    for (;;) {
        markProgress("the first step", "its item");
        markProgress("the second step", "another item");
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

// Time that the row steps. The steady clock and the process's own move only when the row moves
// them, and the watchdog looks once at each step: the line's figures are exact, and a busy
// machine changes nothing but how long the row takes. The row steps from the main thread while
// it marks, and from a thread of its own once the main thread is held up.
constexpr Clock::duration STEP = std::chrono::milliseconds(50);

struct SteppedTime {
    // Far from 0, which the watchdog takes for "no request yet".
    std::atomic<Clock::rep> steady{std::chrono::duration_cast<Clock::duration>(std::chrono::hours(1)).count()};
    std::atomic<Clock::rep> own{0};
    Clock::duration ownPerStep{0};
    sem_t lookAwaited;    // posted by the watchdog as it waits for its next look: the last one is over
    sem_t lookLet;        // posted by the row to let it look
    sem_t mainThreadHeld; // posted as the main thread is held up in the middle of a mark
};
SteppedTime stepped;

// Set by the main thread to be held up at its next clock read: in the middle of its next mark.
thread_local bool heldAtTheNextClockRead = false;

void waitOn(sem_t& semaphore)
{
    while (sem_wait(&semaphore) != 0 && errno == EINTR) {
    }
}

Clock::time_point steppedNow() noexcept
{
    if (heldAtTheNextClockRead) {
        sem_post(&stepped.mainThreadHeld);
        heldUpInACall();
    }
    return Clock::time_point(Clock::duration(stepped.steady.load()));
}

Clock::duration steppedOwnTime()
{
    return Clock::duration(stepped.own.load());
}

void untilTheRowLetsItLook()
{
    sem_post(&stepped.lookAwaited);
    waitOn(stepped.lookLet);
}

// Moves the clocks on by a step while the watchdog waits, and lets it look once: back when it
// has looked (never, when it ends the process).
void stepTheClocks()
{
    waitOn(stepped.lookAwaited);
    stepped.steady += STEP.count();
    stepped.own += stepped.ownPerStep.count();
    sem_post(&stepped.lookLet);
    waitOn(stepped.lookAwaited);
    sem_post(&stepped.lookAwaited); // it waits still, for the next step
}

// Before the request, when the watchdog does not look: the steady clock alone moves on.
void passBeforeTheRequest(Clock::duration passed)
{
    stepped.steady += passed.count();
}

// Steps the clocks from a thread of its own until the process ends, once `begin` has come.
void stepOnForEver(sem_t* begin = nullptr)
{
    std::thread([begin] {
        if (begin != nullptr)
            waitOn(*begin);
        for (;;)
            stepTheClocks();
    }).detach();
}

void endStraightAway() {}

void justWait() {}

void useSteppedClocks(Clock::duration ownPerStep, void (*onceTheWatchdogHasDecided)() = endStraightAway,
                      void (*asAThreadWaitsForTheEnd)() = justWait)
{
    sem_init(&stepped.lookAwaited, 0, 0);
    sem_init(&stepped.lookLet, 0, 0);
    sem_init(&stepped.mainThreadHeld, 0, 0);
    stepped.ownPerStep = ownPerStep;
    useStopWatchdogClocks(
        {steppedNow, steppedOwnTime, untilTheRowLetsItLook, onceTheWatchdogHasDecided, asAThreadWaitsForTheEnd});
}

// A machine that gives the program none of the processor: its own time stands (a thread of it
// always ready to run, kept waiting), while the steady clock goes on.
void steppedWhileTheMachineKeepsItWaiting()
{
    useSteppedClocks(Clock::duration(0));
}

// A machine that keeps none of the program's threads waiting: its own time goes with the
// steady clock.
void steppedOnAFreeMachine()
{
    useSteppedClocks(STEP);
}

// A call that comes back at the moment the watchdog has decided to end the process, on the
// watchdog's thread before it ends it. The end then waits until the main thread is in its wait
// for the end, wherever it came to it from: asleep is not enough, a main thread that slept a
// while before it went on would be asleep too.
sem_t callCameBack;
std::atomic<bool> mainThreadWaitsForTheEnd{false};

void letTheCallComeBack()
{
    sem_post(&callCameBack);
    test::waitUntil([] { return mainThreadWaitsForTheEnd.load(); });
}

void seeTheMainThreadWaitForTheEnd()
{
    if (gettid() == getpid())
        mainThreadWaitsForTheEnd.store(true);
}

void steppedOnAFreeMachineUntilTheWatchdogDecides()
{
    sem_init(&callCameBack, 0, 0);
    useSteppedClocks(STEP, letTheCallComeBack, seeTheMainThreadWaitForTheEnd);
}

// Marks at every step after the request, for twice the backstop in all: each part of its work
// comes back, so it ends in order, however long ago the request came.
[[noreturn]] void markingOnPastTheBackstop()
{
    waitForTheRequest();
    for (Clock::duration passed{0}; passed < STOP_WATCHDOG_BACKSTOP * 2; passed += STEP) {
        markProgress("a part of the work");
        stepTheClocks();
    }
    exitProcess(3);
}

// Last seen long before the request, and held up since.
constexpr std::chrono::milliseconds SEEN_BEFORE_THE_REQUEST = STOP_WATCHDOG_BACKSTOP * 6;

[[noreturn]] void heldUpLongAfterItsLastMark()
{
    markProgress("the last step before the request");
    passBeforeTheRequest(SEEN_BEFORE_THE_REQUEST);
    untilTheRequest();
    stepOnForEver();
    heldUpInACall();
}

// Comes back once, a while after the request, and is held up since.
constexpr std::chrono::milliseconds MARKED_AFTER_THE_REQUEST = std::chrono::milliseconds(3000);

[[noreturn]] void heldUpAfterAMarkPastTheRequest()
{
    waitForTheRequest();
    for (Clock::duration passed{0}; passed < MARKED_AFTER_THE_REQUEST; passed += STEP)
        stepTheClocks();
    markProgress("a step after the request");
    stepOnForEver();
    heldUpInACall();
}

// Held up in the middle of a mark, its step written and its item not yet: the watchdog looks
// at every step while the main thread is there, until it ends the process.
[[noreturn]] void heldUpInTheMiddleOfAMark()
{
    waitForTheRequest();
    markProgress("the first step", "its item");
    stepOnForEver(&stepped.mainThreadHeld);
    heldAtTheNextClockRead = true;
    markProgress("the second step", "another item");
    heldUpInACall();
}

// Held up in a call that comes back once the watchdog has decided to end the process: back,
// the main thread marks and, seeing the request, would begin its orderly end with its own code.
[[noreturn]] void comingBackOnceTheWatchdogHasDecided()
{
    waitForTheRequest();
    stepOnForEver();
    waitOn(callCameBack);
    markProgress("back from the call");
    beginOrderlyEnd(9);
    exitProcess(9);
}

// Held up while a worker writes a save, marking each of its items for three times the
// patience: marks of another thread than the main one.
[[noreturn]] void heldUpWhileAWorkerMarks()
{
    waitForTheRequest();
    std::thread([] {
        for (Clock::duration passed{0}; passed < STOP_WATCHDOG_PATIENCE * 3; passed += STEP) {
            markProgress("writing a file's item", "a worker's save");
            stepTheClocks();
        }
        for (;;)
            stepTheClocks();
    }).detach();
    heldUpInACall();
}

// A save whose writing outlasts the patience, the request coming while it is written: the
// save is completed and put in place, then the program ends in order. Its parts, each work
// that comes back well within the patience and then 4 KB written, make the same file on any
// machine.
constexpr int SAVE_PARTS = 16;
constexpr std::size_t SAVE_PART_BYTES = 4096;
constexpr auto SAVE_PART_WORK = STOP_WATCHDOG_PATIENCE * 3 / 2 / SAVE_PARTS;

std::string savePart(int part)
{
    return std::string(SAVE_PART_BYTES, static_cast<char>('a' + part));
}

[[noreturn]] void saveUnderWay()
{
    const bool written =
        writeSnapshotFile(savePathIn(std::getenv("XDG_DATA_HOME")), [](boost::archive::binary_oarchive& archive) {
            waitForTheRequest();
            for (int part = 0; part < SAVE_PARTS; ++part) {
                work(SAVE_PART_WORK, [] {});
                const std::string bytes = savePart(part);
                archive.save_binary(bytes.data(), bytes.size());
            }
        });
    exitProcess(written ? 0 : 97);
}

// What a row's program does: `setUp` before it can be asked to stop, if anything, then what
// its main thread does once it has started.
struct ProgramPlay {
    const char* name;
    void (*setUp)();
    void (*mainThread)();
};

const ProgramPlay PROGRAMS[] = {
    {"heldUpAtOnce", nullptr, heldUpAtOnce},
    {"busyButComingBack", nullptr, busyButComingBack},
    {"orderlyEndThatNeverFinishes", nullptr, orderlyEndThatNeverFinishes},
    {"orderlyEndMarkingWithoutPause", nullptr, orderlyEndMarkingWithoutPause},
    {"orderlyEndWithAnErrorCodeHeldUp", nullptr, orderlyEndWithAnErrorCodeHeldUp},
    {"exitWhoseDestructorsTakeTheirTime", nullptr, exitWhoseDestructorsTakeTheirTime},
    {"markingOnPastTheBackstop", steppedWhileTheMachineKeepsItWaiting, markingOnPastTheBackstop},
    {"heldUpLongAfterItsLastMark", steppedWhileTheMachineKeepsItWaiting, heldUpLongAfterItsLastMark},
    {"heldUpAfterAMarkPastTheRequest", steppedWhileTheMachineKeepsItWaiting, heldUpAfterAMarkPastTheRequest},
    {"heldUpInTheMiddleOfAMark", steppedWhileTheMachineKeepsItWaiting, heldUpInTheMiddleOfAMark},
    {"heldUpWhileAWorkerMarks", steppedOnAFreeMachine, heldUpWhileAWorkerMarks},
    {"comingBackOnceTheWatchdogHasDecided", steppedOnAFreeMachineUntilTheWatchdogDecides,
     comingBackOnceTheWatchdogHasDecided},
    {"saveUnderWay", nullptr, saveUnderWay},
};

class PlayedProgram : public ::testing::Environment {
public:
    void SetUp() override
    {
        const char* name = std::getenv(PLAY_VARIABLE);
        if (name == nullptr)
            return;
        for (const ProgramPlay& play : PROGRAMS) {
            if (std::string_view(play.name) != name)
                continue;
            Logger::instance();
            if (play.setUp != nullptr)
                play.setUp();
            catchStopSignals();
            VLOG(LOG_DEBUG, "", "") << "started" << logEnd;
            play.mainThread();
        }
        _exit(99);
    }
};

[[maybe_unused]] ::testing::Environment* const playedProgram = ::testing::AddGlobalTestEnvironment(new PlayedProgram);

// A row's program, started on a per-user folder of its own.
class StartedProgram : public ::testing::Test {
protected:
    void SetUp() override { test::useUserDataFolder(home_); }
    void TearDown() override
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Starts the program and waits until it is ready for a request.
    void start(const char* play)
    {
        const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        const std::string only = std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name();
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        std::vector<std::string> settings{std::string(PLAY_VARIABLE) + "=" + play,
                                          std::string(READY_VARIABLE) + "=" + std::to_string(ready[1])};
        std::vector<char*> environment;
        for (std::string& setting : settings)
            environment.push_back(setting.data());
        for (char** setting = environ; *setting != nullptr; ++setting)
            environment.push_back(*setting);
        environment.push_back(nullptr);
        const char* const argv[] = {self.c_str(), only.c_str(), nullptr};
        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        pid_ = fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            close(ready[0]);
            dup2(quiet, STDOUT_FILENO); // the test framework's lines of the started copy
            execve(self.c_str(), const_cast<char* const*>(argv), environment.data());
            _exit(127);
        }
        close(quiet);
        close(ready[1]);
        char started = 0;
        const auto got = read(ready[0], &started, 1);
        close(ready[0]);
        ASSERT_EQ(got, 1) << "the program ended before it started:\n" << logText();
    }

    // Asks the program to stop and waits for its end: its status.
    int stop()
    {
        if (kill(pid_, SIGTERM) != 0)
            return -1;
        int status = 0;
        const bool ended = test::waitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
        if (!ended)
            return -1;
        pid_ = 0;
        return status;
    }

    std::string logText() const { return test::readWholeFile(home_.file("Morvane/Quillmoor/1.0/work.log")); }
    std::string savePath() const { return savePathIn(home_.path().string()); }

    test::TempDir home_;
    pid_t pid_ = 0;
};

enum class Ended { InOrder, HeldUp, PastTheBudget };

struct AfterRequestCase {
    const char* name;
    const char* play; // what the program does (PROGRAMS)
    int exitCode;
    Ended ended;
    // Where the watchdog's line may say the main thread was last seen: one of these.
    std::vector<std::string> lastSeen;
    // On the clocks the row steps, the line's figures in ms, exact: how long the request waited,
    // and how long before the main thread was last seen. On the real clocks (-1) not timed.
    long long waited = -1;
    long long lastSeenBefore = -1;
};

void PrintTo(const AfterRequestCase& c, std::ostream* out)
{
    *out << c.name;
}

class StopWatchdog : public StartedProgram, public ::testing::WithParamInterface<AfterRequestCase> {};

TEST_P(StopWatchdog, EndsTheProcessOnlyWhenTheMainThreadIsHeldUpOrItsEndPastItsBudget)
{
    const AfterRequestCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(c.play));
    const int status = stop();
    ASSERT_NE(status, -1) << "the program did not end:\n" << logText();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode);

    const std::string log = logText();
    EXPECT_NE(log.find("\"started\""), std::string::npos) << log;
    if (c.ended == Ended::InOrder) {
        EXPECT_EQ(log.find(ENDED_BY_THE_WATCHDOG), std::string::npos) << log;
        return;
    }
    // The last line of the log, flushed before the end, says why, how long the request
    // waited, and where the main thread was last seen.
    ASSERT_GT(log.size(), 1u);
    const std::string lastLine = log.substr(log.rfind('\n', log.size() - 2) + 1);
    ASSERT_NE(lastLine.find(ENDED_BY_THE_WATCHDOG), std::string::npos) << log;
    if (c.waited >= 0) {
        EXPECT_NE(lastLine.find(ENDED_BY_THE_WATCHDOG + std::to_string(c.waited) + " ms for the program"),
                  std::string::npos)
            << lastLine;
        EXPECT_NE(lastLine.find("last seen " + std::to_string(c.lastSeenBefore) + " ms before"), std::string::npos)
            << lastLine;
    }
    EXPECT_NE(lastLine.find(c.ended == Ended::HeldUp ? HELD_UP : PAST_THE_BUDGET), std::string::npos) << lastLine;
    bool seenAtOne = false;
    for (const std::string& where : c.lastSeen)
        seenAtOne = seenAtOne || lastLine.find(" ms before, at \"" + where + "\"") != std::string::npos;
    EXPECT_TRUE(seenAtOne) << lastLine;
    EXPECT_EQ(lastLine.find(", with the code ") != std::string::npos, c.exitCode != 0) << lastLine;
}

const AfterRequestCase AFTER_REQUEST_CASES[] = {
    {"HeldUpAtOnce", "heldUpAtOnce", 0, Ended::HeldUp, {"waiting for the request"}},
    {"BusyButComingBack", "busyButComingBack", 3, Ended::InOrder, {}},
    {"OrderlyEndThatNeverFinishes",
     "orderlyEndThatNeverFinishes",
     7,
     Ended::PastTheBudget,
     {"the orderly end, shutting down: a slow step"}},
    {"OrderlyEndMarkingWithoutPause",
     "orderlyEndMarkingWithoutPause",
     7,
     Ended::PastTheBudget,
     {"the first step: its item", "the second step: another item"}},
    {"OrderlyEndWithAnErrorCodeHeldUp",
     "orderlyEndWithAnErrorCodeHeldUp",
     42,
     Ended::HeldUp,
     {"the orderly end, shutting down: a step"}},
    {"ExitWhoseDestructorsTakeTheirTime", "exitWhoseDestructorsTakeTheirTime", 5, Ended::InOrder, {}},
    // On a machine that gives the program none of the processor, the backstop counts on the
    // steady clock from the later of the last mark and the request. A main thread that marks
    // on is not cut short however long after the request...
    {"MarkingOnWhileTheMachineKeepsItWaiting", "markingOnPastTheBackstop", 3, Ended::InOrder, {}},
    // ... one last seen long before the request is ended the backstop's length after the
    // request, not at once...
    {"HeldUpLongAfterItsLastMark",
     "heldUpLongAfterItsLastMark",
     0,
     Ended::HeldUp,
     {"the last step before the request"},
     STOP_WATCHDOG_BACKSTOP.count(),
     (SEEN_BEFORE_THE_REQUEST + STOP_WATCHDOG_BACKSTOP).count()},
    // ... and one last seen after the request, the backstop's length after that mark.
    {"HeldUpAfterAMarkPastTheRequest",
     "heldUpAfterAMarkPastTheRequest",
     0,
     Ended::HeldUp,
     {"a step after the request"},
     (MARKED_AFTER_THE_REQUEST + STOP_WATCHDOG_BACKSTOP).count(),
     STOP_WATCHDOG_BACKSTOP.count()},
    // The line names the last whole mark, never a step with another mark's item.
    {"HeldUpInTheMiddleOfAMark",
     "heldUpInTheMiddleOfAMark",
     0,
     Ended::HeldUp,
     {"the first step: its item"},
     STOP_WATCHDOG_BACKSTOP.count(),
     STOP_WATCHDOG_BACKSTOP.count()},
    // A save written on a worker is not the main thread coming back: ended at the patience,
    // last seen where the main thread was.
    {"HeldUpWhileAWorkerMarks",
     "heldUpWhileAWorkerMarks",
     0,
     Ended::HeldUp,
     {"waiting for the request"},
     STOP_WATCHDOG_PATIENCE.count(),
     STOP_WATCHDOG_PATIENCE.count()},
    // A main thread that comes back once the watchdog has decided does nothing more: it begins
    // no orderly end beside the watchdog's, which ends with its own line and code.
    {"ComingBackOnceTheWatchdogHasDecided",
     "comingBackOnceTheWatchdogHasDecided",
     0,
     Ended::HeldUp,
     {"waiting for the request"},
     STOP_WATCHDOG_PATIENCE.count(),
     STOP_WATCHDOG_PATIENCE.count()},
};

INSTANTIATE_TEST_SUITE_P(Cases, StopWatchdog, ::testing::ValuesIn(AFTER_REQUEST_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The save under way was completed whole and put in place: it reads back, with every part
// written in order, and nothing is left beside it.
using StopWatchdogSave = StartedProgram;

TEST_F(StopWatchdogSave, ASaveUnderWayAtTheRequestIsCompleted)
{
    ASSERT_NO_FATAL_FAILURE(start("saveUnderWay"));
    ASSERT_TRUE(test::waitUntil([this] { return fs::exists(savePath() + ".tmp"); }));
    const int status = stop();
    ASSERT_NE(status, -1) << "the program did not end:\n" << logText();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << logText();
    std::string bytes;
    ASSERT_NO_THROW(bytes = inflateSnapshotFile(savePath()));
    std::size_t at = 0;
    for (int part = 0; part < SAVE_PARTS; ++part) {
        at = bytes.find(savePart(part), at);
        ASSERT_NE(at, std::string::npos) << "part " << part << " of " << SAVE_PARTS;
    }
    EXPECT_FALSE(fs::exists(savePath() + ".tmp"));
    EXPECT_EQ(logText().find(ENDED_BY_THE_WATCHDOG), std::string::npos) << logText();
}

} // namespace
} // namespace vantor::platform
