#include "platform/win32/Process.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include <signal.h>

#include "platform/win32/StopWatchdog.h"
#include "scene/base/Logger.h"

namespace vantor::platform {

namespace {
constexpr const char* FILE_NAME = "src/platform/win32/Process";
ExitHandler exitHandler = nullptr;

// Set by the signal handler, read by the game's thread.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch a lock-free flag");

extern "C" void onStopSignal(int /*signal*/)
{
    const int interrupted = errno;
    stopRequested.store(true);
    wakeStopWatchdog();
    errno = interrupted;
}
} // namespace

int reportedExitStatus(std::uint64_t code)
{
    const std::uint32_t code32 = static_cast<std::uint32_t>(code);
    if (code32 <= 255)
        return static_cast<int>(code32);
    const int low = static_cast<int>(code32 & 0xFFu);
    return low != 0 ? low : 1;
}

void exitProcess(std::uint64_t code)
{
    const int status = reportedExitStatus(code);
    // A replaced exit does not end the process; otherwise the end is this thread's, unless a
    // stop request's watchdog is ending the process already.
    if (exitHandler == nullptr && !takeProcessEnd())
        waitForTheEnd();
    if (static_cast<std::uint64_t>(status) != code) {
        VLOG(LOG_DEBUG, FILE_NAME, "vantor::platform::exitProcess")
            << "exit code " << code << " is reported as " << status << logEnd;
    }
    std::cout.flush();
    std::cerr.flush();
    if (exitHandler != nullptr)
        exitHandler(status);
    std::exit(status);
}

void setExitHandler(ExitHandler handler)
{
    exitHandler = handler;
}

void catchStopSignals()
{
    startStopWatchdog();
    struct sigaction action {};
    action.sa_handler = &onStopSignal;
    sigemptyset(&action.sa_mask);
    // Once caught, the default comes back: a second request ends the process even when the
    // first one's orderly end is stuck.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : {SIGTERM, SIGINT})
        sigaction(signal, &action, nullptr);
}

bool isStopRequested()
{
    return stopRequested.load();
}

} // namespace vantor::platform
