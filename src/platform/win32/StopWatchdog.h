#pragma once

#include <chrono>

namespace vantor::platform {

// The main thread obeys a stop request where it looks at it: between the steps of its
// start-up and before each pass of the frame loop, and then ends in order. A call into a
// library can keep it from looking for as long as it likes: SDL's X11 driver, opening a full
// screen, retries every 100 ms a pointer grab that another program holds (another full-screen
// game, a menu, a screen lock), inside SDL_SetVideoMode, until that program lets go.
//
// So a thread of its own watches each request. When a request has waited a second and the
// main thread has not come back to end in order, or the orderly end it came back to has not
// taken a step for a second, the watchdog ends the process itself: the log gets a last line
// saying so and is closed, and the process ends at once with exit code 0. Once the process's
// exit is under way on the main thread (its destructors), the watchdog never acts.

// How long a request waits for the main thread, and an orderly end between two of its steps.
inline constexpr std::chrono::steady_clock::duration STOP_WATCHDOG_PATIENCE = std::chrono::seconds(1);

// Starts the watchdog, once in each process (a forked child starts its own). Part of
// catching the stop signals: call it before the handler is installed.
void startStopWatchdog();

// Wakes the watchdog for a request. Safe in a signal handler.
void wakeStopWatchdog() noexcept;

// The orderly end takes its next step: the watchdog gives it another second. Should the
// watchdog have begun to end the process already, the caller waits here for that end, so
// that the two never shut the same things down at once.
void markOrderlyEndStep();

// The calling thread is about to end the process through the runtime's exit. False when the
// watchdog is ending it already: the caller must then wait for that end (waitForTheEnd) and
// touch nothing more. After true, the watchdog never acts.
bool takeProcessEnd();

// Waits, for good, for another thread to end the process.
[[noreturn]] void waitForTheEnd();

} // namespace vantor::platform
