#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vantor::platform {

// A thread's scheduling figures, as the system gives them at one look.
struct ThreadLook {
    int id = 0;
    char state = '?';        // 'R': running, or ready and waiting for a processor; 'S', 'D': waiting for something else
    std::uint64_t ranNs = 0; // time on a processor so far
    std::uint64_t waitedNs = 0; // time ready but kept waiting for a processor so far, counted once it runs again
};

// The process's own time: the time that passes, less the time the machine keeps the process's
// threads waiting for a processor, as far as looks at their figures tell it. At each look:
// - a thread ready to run that has not run since the last look is waiting still, and while
//   one is, the clock stands;
// - otherwise it runs by the time since the last look less the longest wait for a processor
//   that any one thread has counted since then (the system counts a wait once the thread runs
//   again), what the clock stood for while that thread was seen waiting left out: each wait
//   is taken off once, and the waits of different threads are not added up;
// - what a thread's wait has beyond the time since the last look is owed, and taken off the
//   looks after it in the same way, less each later look's time whether the clock ran or
//   stood for another thread at it; a thread that ends takes what it owes with it.
// So a thread the program waits for (the sound thread closing audio) counts as much as the one
// that waits, and a thread held up in a call (asleep in a library's retries) lets its time
// pass: a machine busy with other programs slows this clock as much as it slows the program,
// and a thread always ready to run sees it run at the share of the processor the machine
// gives it. Where threads wait at different times within a look, or a thread ends owing a
// wait, it runs ahead of a clock that stood for every wait. Without the system's figures, or
// with figures that never move (the system keeps none and reads zeros), it is the time that
// passes.
class OwnClock {
public:
    using Clock = std::chrono::steady_clock;

    // `looker`: the thread that looks. Its own waits do not count (a late look is not the
    // program kept waiting), but its figures show whether the system's figures move at all:
    // it ran to look.
    explicit OwnClock(int looker);

    // Looks at the process's threads: the own time since the clock was made.
    Clock::duration look();

    // Advances the clock by `passed` since the last look, given every thread at this one.
    void advance(Clock::duration passed, std::span<const ThreadLook> threads);
    Clock::duration ownTime() const { return own_; }

    // The figures of a thread of this process, or false.
    static bool lookAt(int id, ThreadLook& look);

    // The most threads followed; more are not looked at.
    static constexpr std::size_t MOST_THREADS = 64;

private:
    // A thread as the last look left it.
    struct Followed {
        ThreadLook look;
        // How long the clock has stood while this thread was ready and had not run since: that
        // much of the wait the system counts once it runs again is taken off already.
        Clock::duration stoodFor{0};
        // Wait counted but not yet taken off: what went past the time of the look it was
        // counted at, spent before it while the clock ran. Taken off the looks that follow.
        Clock::duration owed{0};
    };

    int looker_;
    Followed last_[MOST_THREADS];
    std::size_t lastCount_ = 0;
    bool figuresMove_ = false; // some thread's figures changed between two looks
    Clock::time_point lastLook_;
    Clock::duration own_{0};
};

} // namespace vantor::platform
