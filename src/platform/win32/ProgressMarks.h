#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace vantor::platform {

// The marks one thread leaves of its progress (the main thread's, which the stop watchdog
// follows): where it came back from a piece of work, and when. Another thread reads the last
// one at any moment, and neither ever waits for the other. Each mark is written whole into a
// slot of its own and only then made the last one, so that a reader takes one mark's three
// parts together, never one mark's step with another's item or time, and a writer kept in the
// middle of a mark leaves the mark before it to be read. A reader whose slot the writer came
// round to again while it read reads again.
// Only one thread may write, and not from a signal handler: a mark made there would tear the
// one it interrupts. Constant-initialised, with nothing to destroy: a reader may read while
// the process's exit destroys the rest.
class ProgressMarks {
public:
    using Clock = std::chrono::steady_clock;

    struct Mark {
        std::uint64_t made; // how many marks were made with this one
        const char* where;
        const char* what;
        Clock::time_point at;
    };

    // The reader's loads, in their order: the count of marks, then its slot's parts, then the
    // count again, its look for a lap.
    enum class Read { Count, Where, What, At, Lap };

    // `first`: where the writer is before its first mark, at the clock's 0.
    constexpr explicit ProgressMarks(const char* first) : slots_{{first, nullptr, 0}} {}

    // Makes a mark. `where` and `what` must outlive every read of it. `now()` is read between
    // the step and the item, where a clock put in by a test can hold the writer in the middle
    // of a mark.
    template <class Now>
    void make(const char* where, const char* what, Now now) noexcept;

    // The last whole mark.
    Mark last() const noexcept
    {
        return last([](Read) {});
    }
    // The same, calling `afterLoad(read)` after each of its loads: there a test can have the
    // writer lap the reader. After the look for a lap, the call comes once the reader has
    // decided whether to read again: a lap from then on must not change what it returns.
    template <class AfterLoad>
    Mark last(AfterLoad afterLoad) const noexcept;

private:
    struct Slot {
        std::atomic<const char*> where;
        std::atomic<const char*> what;
        std::atomic<Clock::rep> at;
    };
    static constexpr std::uint64_t SLOTS = 8;
    static_assert(std::atomic<const char*>::is_always_lock_free && std::atomic<Clock::rep>::is_always_lock_free
                  && std::atomic<std::uint64_t>::is_always_lock_free);

    Slot slots_[SLOTS];
    // How many marks were made: the last one is in slot made_ % SLOTS.
    std::atomic<std::uint64_t> made_{0};
};

template <class Now>
void ProgressMarks::make(const char* where, const char* what, Now now) noexcept
{
    const std::uint64_t made = made_.load(std::memory_order_relaxed) + 1;
    Slot& slot = slots_[made % SLOTS];
    // A reader that sees any part of this mark in the slot sees that the marks up to the last
    // one were made, and so that the slot's mark it came for is gone.
    std::atomic_thread_fence(std::memory_order_release);
    slot.where.store(where, std::memory_order_relaxed);
    slot.at.store(now().time_since_epoch().count(), std::memory_order_relaxed);
    slot.what.store(what, std::memory_order_relaxed);
    made_.store(made, std::memory_order_release);
}

template <class AfterLoad>
ProgressMarks::Mark ProgressMarks::last(AfterLoad afterLoad) const noexcept
{
    for (;;) {
        const std::uint64_t made = made_.load(std::memory_order_acquire);
        afterLoad(Read::Count);
        const Slot& slot = slots_[made % SLOTS];
        const char* const where = slot.where.load(std::memory_order_relaxed);
        afterLoad(Read::Where);
        const char* const what = slot.what.load(std::memory_order_relaxed);
        afterLoad(Read::What);
        const Clock::rep at = slot.at.load(std::memory_order_relaxed);
        afterLoad(Read::At);
        std::atomic_thread_fence(std::memory_order_acquire);
        // The writer begins to write into a slot again SLOTS - 1 marks after its mark: from
        // then on, what was read of the slot may be another mark's.
        const bool lapped = made_.load(std::memory_order_relaxed) - made >= SLOTS - 1;
        afterLoad(Read::Lap);
        if (!lapped)
            return {made, where, what, Clock::time_point(Clock::duration(at))};
    }
}

} // namespace vantor::platform
