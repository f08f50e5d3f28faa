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

#include "scene/base/Logger.h"

namespace vantor::platform {

namespace {

constexpr const char* FILE_NAME = "src/platform/win32/StopWatchdog";
constexpr std::uint64_t CODE_ENDED_WITHOUT_SHUTDOWN = 0x1000000080000000ULL; // a warning
using Clock = std::chrono::steady_clock;
// How often the watchdog looks, once a request has come.
constexpr Clock::duration LOOK_EVERY = std::chrono::milliseconds(50);

// Who ends the process. Like everything the watchdog looks at, constant-initialised with
// nothing to destroy: it may look while the process's exit destroys the rest.
enum Ender : int { NOBODY, RUNTIME_EXIT, WATCHDOG };
std::atomic<int> ender{NOBODY};
// When the orderly end took its last step, on the steady clock.
std::atomic<Clock::rep> lastOrderlyStep{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<Clock::rep>::is_always_lock_free);

// Posted by the signal handler (sem_post is safe there), waited on by the watchdog.
sem_t requestCame;
pid_t startedIn = 0;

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
//   as it does however the process ends.
[[noreturn]] void endInsteadOfTheMainThread(Clock::duration waited)
{
    LogRecord last(std::string(), CODE_ENDED_WITHOUT_SHUTDOWN, FILE_NAME, "vantor::platform::StopWatchdog", __LINE__);
    last << "WARNING: a stop request waited " << std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()
         << " ms for the program, held up in a call that does not come back; it ends without its shutdown";
    Logger::endFromAnyThread(last);
    _exit(0);
}

void watch()
{
    while (sem_wait(&requestCame) != 0) {
        if (errno != EINTR)
            return;
    }
    const Clock::time_point requested = Clock::now();
    for (;;) {
        std::this_thread::sleep_for(LOOK_EVERY);
        if (ender.load() == RUNTIME_EXIT)
            return;
        const Clock::time_point lastStep{Clock::duration(lastOrderlyStep.load())};
        const Clock::time_point now = Clock::now();
        if (now - std::max(requested, lastStep) < STOP_WATCHDOG_PATIENCE)
            continue;
        int nobody = NOBODY;
        if (!ender.compare_exchange_strong(nobody, WATCHDOG))
            return; // the runtime's exit is under way
        endInsteadOfTheMainThread(now - requested);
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
}

void wakeStopWatchdog() noexcept
{
    sem_post(&requestCame);
}

void markOrderlyEndStep()
{
    lastOrderlyStep.store(Clock::now().time_since_epoch().count());
    if (ender.load() == WATCHDOG)
        waitForTheEnd();
}

bool takeProcessEnd()
{
    int nobody = NOBODY;
    return ender.compare_exchange_strong(nobody, RUNTIME_EXIT) || nobody == RUNTIME_EXIT;
}

void waitForTheEnd()
{
    for (;;)
        pause();
}

} // namespace vantor::platform
