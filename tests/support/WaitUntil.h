#pragma once

#include <chrono>
#include <thread>

namespace vantor::test {

// How long a test waits for another thread (a decoder, the mixer, a started program) before
// it gives up: far beyond what the slowest busy machine takes, so only a hang reaches it.
inline constexpr std::chrono::seconds HANG_LIMIT{120};

// Polls until `ready` holds: true then, false once the limit has passed. `ready` may do a
// step of work itself (a frame, an update) as well as look.
template <class Ready>
bool waitUntil(Ready ready, std::chrono::milliseconds limit = HANG_LIMIT)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Only gives the processor to the thread being waited for between two looks;
        // the wait ends at the first look that finds `ready`, whatever the time.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace vantor::test
