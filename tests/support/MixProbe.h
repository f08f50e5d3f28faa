#pragma once

#include <SDL/SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "support/WaitUntil.h"

namespace vantor::test {

// Listens to the mixer's finished output (16-bit samples) on SDL_mixer's audio thread and
// keeps, per mixed buffer, its loudest sample and the sum of its samples' magnitudes. On
// the dummy audio driver the mixer runs in real time: a buffer of 4096 frames takes about
// 186 ms.
class MixProbe {
public:
    struct Buffer {
        int loudest = 0;
        std::int64_t level = 0; // sum of |sample| over the buffer
    };

    MixProbe() { Mix_SetPostMix(&MixProbe::listen, this); }
    ~MixProbe() { Mix_SetPostMix(nullptr, nullptr); }
    MixProbe(const MixProbe&) = delete;
    MixProbe& operator=(const MixProbe&) = delete;

    // How many buffers have been mixed so far.
    std::size_t mixed()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return buffers_.size();
    }
    // Waits until `count` buffers after the first `from` are mixed and returns them; none
    // when the mixer stopped.
    std::vector<Buffer> buffersAfter(std::size_t from, std::size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        mixedMore_.wait_for(lock, HANG_LIMIT, [&] { return buffers_.size() >= from + count; });
        if (buffers_.size() < from + count)
            return {};
        return std::vector<Buffer>(buffers_.begin() + static_cast<std::ptrdiff_t>(from),
                                   buffers_.begin() + static_cast<std::ptrdiff_t>(from + count));
    }
    // The loudest sample of the next `count` buffers that start after this call.
    int loudestOfNext(std::size_t count)
    {
        // The buffer being mixed now may have begun before the call: it is skipped.
        const std::vector<Buffer> next = buffersAfter(mixed() + 1, count);
        int loudest = 0;
        for (const Buffer& buffer : next)
            loudest = std::max(loudest, buffer.loudest);
        return next.empty() ? -1 : loudest;
    }

private:
    static void listen(void* self, Uint8* stream, int length)
    {
        auto* probe = static_cast<MixProbe*>(self);
        Buffer buffer;
        const auto* samples = reinterpret_cast<const Sint16*>(stream);
        for (int i = 0; i < length / 2; ++i) {
            const int magnitude = std::abs(static_cast<int>(samples[i]));
            buffer.loudest = std::max(buffer.loudest, magnitude);
            buffer.level += magnitude;
        }
        {
            const std::lock_guard<std::mutex> lock(probe->mutex_);
            probe->buffers_.push_back(buffer);
        }
        probe->mixedMore_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable mixedMore_;
    std::vector<Buffer> buffers_;
};

} // namespace vantor::test
