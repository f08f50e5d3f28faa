#pragma once

#include <chrono>
#include <cstdint>

namespace vantor::platform {

// The main thread obeys a stop request where it looks at it: between the steps of its
// start-up and before each pass of the frame loop, and then ends in order. A call into a
// library can keep it from looking for as long as it likes: SDL's X11 driver, opening a full
// screen, retries every 100 ms a pointer grab that another program holds (another full-screen
// game, a menu, a screen lock), inside SDL_SetVideoMode, until that program lets go.
//
// So a thread of its own watches each request. The main thread marks its progress wherever
// it comes back from a piece of work (a start-up step, a pass of the frame loop, an item of a
// file read or written, a chunk of a save, a step of the orderly end); work that comes back,
// however long it takes in all, is let finish, and a save under way is completed. Only the
// main thread's marks count, the main thread being the one that started the watchdog: the
// same file code runs on other threads too (a save written by a worker), and their marks are
// ignored, so that they neither keep a held-up main thread going nor mix their steps into its
// line. The watchdog ends the process itself only when
// - no mark has come for its patience: the main thread is held up in a call that does not
//   come back; or
// - the orderly end as a whole has gone on past its budget.
// Both are counted in the process's own time (see OwnClock.h), which stands while the machine
// keeps one of its threads waiting for a processor: a machine busy with other programs slows
// the watchdog down as much as it slows the program. On a machine so busy that the program
// gets almost no processor, that time hardly runs; so a main thread that has not marked for
// the backstop's time on the steady clock counts as held up whatever its own time says. That
// bounds the end on any machine, and lies far above the longest stretch a working main
// thread goes without a mark.
// Ending the process, the watchdog writes a last line to the log saying so, how long since
// the request, where the main thread was last seen and how long ago, closes the log and ends
// the process at once, with the code the orderly end was asked for (0 when none had begun).
// Once the process's exit is under way on the main thread (its destructors), the watchdog
// never acts.

// How long the main thread may stay away, with a request waiting, before it counts as held up.
inline constexpr std::chrono::milliseconds STOP_WATCHDOG_PATIENCE{1000};
// How long the orderly end may take in all once a request is waiting: counted from the
// request, or from the end's start when that is later.
inline constexpr std::chrono::milliseconds ORDERLY_END_BUDGET{2000};
// How long the main thread may stay away, with a request waiting, on the steady clock, however
// little of the processor the machine gives the program.
inline constexpr std::chrono::milliseconds STOP_WATCHDOG_BACKSTOP{10000};

// The clocks the watchdog goes by, its wait between two looks, the moment between its
// decision to end the process and the end, and the start of a wait for the end: the process's
// own, unless a program puts in others before the watchdog starts (a test that steps its own
// clocks and lets the watchdog look once per step, rather than wait for the real ones, or lets
// the main thread come back once the watchdog has decided and sees it wait for the end).
struct StopWatchdogClocks {
    // The steady clock: when the request came, when the main thread marked, the backstop.
    // Called in the stop signal's handler, so it must be safe there, and by the main thread
    // in the middle of each mark, between its step and its item.
    std::chrono::steady_clock::time_point (*now)() noexcept;
    // The process's own time since any fixed point, read on the watchdog's thread once the
    // request has come (see OwnClock.h).
    std::chrono::steady_clock::duration (*ownTime)();
    // Waits, on the watchdog's thread, until its next look: 50 ms of real time.
    void (*untilTheNextLook)();
    // Called on the watchdog's thread once it has decided to end the process, before its line:
    // nothing, the end following at once.
    void (*onceItHasDecided)();
    // Called on a thread that waits for another to end the process (waitForTheEnd), once it
    // does nothing else but wait: nothing.
    void (*asItWaitsForTheEnd)();
};
void useStopWatchdogClocks(const StopWatchdogClocks& clocks);

// Starts the watchdog, once in each process (a forked child starts its own), for the calling
// thread: the main thread, whose marks it follows. Part of catching the stop signals: call it
// before the handler is installed.
void startStopWatchdog();

// Wakes the watchdog for a request. Safe in a signal handler.
void wakeStopWatchdog() noexcept;

// The main thread came back from a piece of work, `where` (and, when given, `what`: an item's
// name) naming it in the watchdog's line. Both must last as long as the process (literals,
// names from constant tables). Cheap enough for every pass of the frame loop and every chunk
// written. Should the watchdog be ending the process already, the caller waits here for
// that end, so that the two never work on the same things at once. On any other thread than
// the one that started the watchdog (and before it starts), it does nothing. Not for a signal
// handler: a mark made there would tear the main thread's mark it interrupts.
void markProgress(const char* where, const char* what = nullptr) noexcept;

// The orderly end begins, to end the process with `code`: the budget starts, and the code is
// the one the watchdog ends with should it have to take over.
void beginOrderlyEnd(std::uint64_t code) noexcept;

// The calling thread is about to end the process through the runtime's exit. False when the
// watchdog is ending it already: the caller must then wait for that end (waitForTheEnd) and
// touch nothing more. After true, the watchdog never acts.
bool takeProcessEnd();

// Waits, for good, for another thread to end the process.
[[noreturn]] void waitForTheEnd();

} // namespace vantor::platform
