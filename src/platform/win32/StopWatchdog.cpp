#include "platform/win32/StopWatchdog.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <system_error>
#include <thread>

#include <semaphore.h>
#include <unistd.h>

#include "platform/win32/OwnClock.h"
#include "platform/win32/Process.h"
#include "platform/win32/ProgressMarks.h"
#include "scene/base/Logger.h"

namespace vantor::platform {

namespace {

constexpr const char* FILE_NAME = "src/platform/win32/StopWatchdog";
constexpr std::uint64_t CODE_ENDED_WITHOUT_SHUTDOWN = 0x1000000080000000ULL; // a warning
using Clock = std::chrono::steady_clock;
// How often the watchdog looks, once a request has come.
constexpr Clock::duration LOOK_EVERY = std::chrono::milliseconds(50);

// Like everything the watchdog looks at, constant-initialised with nothing to destroy: it may
// look while the process's exit destroys the rest.

Clock::time_point steadyNow() noexcept
{
    return Clock::now();
}

// The process's own time, on the clock the watchdog's thread makes at its first look.
Clock::duration processOwnTime()
{
    static OwnClock own(static_cast<int>(gettid()));
    return own.look();
}

void lookAfterAPause()
{
    std::this_thread::sleep_for(LOOK_EVERY);
}

void endStraightAway() {}

void justWait() {}

StopWatchdogClocks clocks{steadyNow, processOwnTime, lookAfterAPause, endStraightAway, justWait};

// Who ends the process.
enum Ender : int { NOBODY, RUNTIME_EXIT, WATCHDOG };
std::atomic<int> ender{NOBODY};

// Set on the thread that started the watchdog, the only one whose marks count.
thread_local bool marksProgress = false;

// The main thread's marks. Only one thread may make them: hence only the main thread's count.
constinit ProgressMarks marks{"the start-up"};

// When the (first) request came, and when the orderly end began (0: it has not), and the code
// it ends with.
std::atomic<Clock::rep> requestedAt{0};
std::atomic<Clock::rep> orderlyEndBegan{0};
std::atomic<std::uint64_t> orderlyEndCode{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<Clock::rep>::is_always_lock_free
              && std::atomic<std::uint64_t>::is_always_lock_free);

// Posted by the signal handler (sem_post is safe there), waited on by the watchdog.
sem_t requestCame;
pid_t startedIn = 0;

long long millisecondsOf(Clock::duration duration)
{
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
}

enum class Why { HeldUp, PastTheBudget };

// Ends the process from the watchdog's thread while the main thread is somewhere else
// entirely: inside SDL, Xlib, the sound libraries or the engine's own managers, none of which
// is made for two threads, and any of which it may hold half changed. So only this is done:
// - nothing of SDL or of the managers. The window, its pointer grab and the X connection are
//   the X server's to drop when the process goes, the sound device the system's. (A screen
//   mode that SDL switched stays switched: only SDL's thread could switch it back.)
// - no exit(): it would run the static destructors and exit handlers on this thread and tear
//   down the managers, the log among them, under the main thread. _exit() ends every thread
//   at once, without them.
// - the log, through its own lock, which also keeps any later line of the main thread out:
//   a last line that says why, then it is flushed and closed.
// - the data folder's lock is held by an open file: it goes with the process's descriptors,
//   as it does however the process ends. A save the main thread was writing leaves at most
//   its temporary file beside the save, which the next save of that name writes over.
[[noreturn]] void endInsteadOfTheMainThread(Why why, Clock::time_point now, const ProgressMarks::Mark& mark)
{
    const std::uint64_t code = orderlyEndCode.load();
    const Clock::time_point requested{Clock::duration(requestedAt.load())};

    LogRecord last(std::string(), CODE_ENDED_WITHOUT_SHUTDOWN, FILE_NAME, "vantor::platform::StopWatchdog", __LINE__);
    last << "WARNING: a stop request waited " << millisecondsOf(now - requested) << " ms for the program, "
         << (why == Why::HeldUp ? "held up in a call that does not come back"
                                : "whose orderly end went on past its budget")
         << ": last seen " << millisecondsOf(now - mark.at) << " ms before, at \"" << mark.where;
    if (mark.what != nullptr)
        last << ": " << mark.what;
    last << "\"; it ends without " << (why == Why::HeldUp ? "its shutdown" : "the rest of its shutdown");
    if (code != 0)
        last << ", with the code " << code << " it was ending with";
    Logger::endFromAnyThread(last);
    _exit(reportedExitStatus(code));
}

void watch()
{
    while (sem_wait(&requestCame) != 0) {
        if (errno != EINTR)
            return;
    }
    const Clock::time_point requested{Clock::duration(requestedAt.load())};
    // On the process's own clock: when the watchdog last saw a new mark, and when the
    // orderly end's budget started (negative: not yet).
    Clock::duration sawMark = clocks.ownTime();
    std::uint64_t seenMade = marks.last().made;
    Clock::duration budgetFrom = orderlyEndBegan.load() != 0 ? sawMark : Clock::duration(-1);
    for (;;) {
        clocks.untilTheNextLook();
        if (ender.load() == RUNTIME_EXIT)
            return;
        const Clock::duration ownNow = clocks.ownTime();
        const ProgressMarks::Mark mark = marks.last();
        if (mark.made != seenMade) {
            seenMade = mark.made;
            sawMark = ownNow;
        }
        if (budgetFrom < Clock::duration(0) && orderlyEndBegan.load() != 0)
            budgetFrom = ownNow;
        const Clock::time_point now = clocks.now();
        Why why;
        if (ownNow - sawMark >= STOP_WATCHDOG_PATIENCE || now - std::max(mark.at, requested) >= STOP_WATCHDOG_BACKSTOP)
            why = Why::HeldUp;
        else if (budgetFrom >= Clock::duration(0) && ownNow - budgetFrom >= ORDERLY_END_BUDGET)
            why = Why::PastTheBudget;
        else
            continue;
        int nobody = NOBODY;
        if (!ender.compare_exchange_strong(nobody, WATCHDOG))
            return; // the runtime's exit is under way
        clocks.onceItHasDecided();
        endInsteadOfTheMainThread(why, now, mark);
    }
}

} // namespace

void startStopWatchdog()
{
    if (startedIn == getpid())
        return;
    if (sem_init(&requestCame, 0, 0) != 0)
        return;
    try {
        std::thread(watch).detach();
    } catch (const std::system_error&) {
        // Without a thread of its own, a request is obeyed where the main thread looks at it.
        return;
    }
    startedIn = getpid();
    marksProgress = true;
}

void useStopWatchdogClocks(const StopWatchdogClocks& replacement)
{
    clocks = replacement;
}

void wakeStopWatchdog() noexcept
{
    Clock::rep never = 0;
    requestedAt.compare_exchange_strong(never, clocks.now().time_since_epoch().count());
    sem_post(&requestCame);
}

void markProgress(const char* where, const char* what) noexcept
{
    if (!marksProgress)
        return;
    marks.make(where, what, clocks.now);
    if (ender.load() == WATCHDOG)
        waitForTheEnd();
}

void beginOrderlyEnd(std::uint64_t code) noexcept
{
    orderlyEndCode.store(code);
    orderlyEndBegan.store(clocks.now().time_since_epoch().count());
    markProgress("the start of the orderly end");
}

bool takeProcessEnd()
{
    int nobody = NOBODY;
    return ender.compare_exchange_strong(nobody, RUNTIME_EXIT) || nobody == RUNTIME_EXIT;
}

void waitForTheEnd()
{
    clocks.asItWaitsForTheEnd();
    for (;;)
        pause();
}

} // namespace vantor::platform
