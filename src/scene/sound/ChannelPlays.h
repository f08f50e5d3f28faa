#pragma once

#include <cstdint>

namespace vantor {

// Tells the plays on one mixing channel apart. Each channel counts the plays started on it
// and the ends the mixer reports, so the mark a play takes at its start stays the channel's
// only while that play sounds: once it has ended, a sound that still holds the channel's
// number knows the channel is no longer its own, even when the next play is of the same sample.
class ChannelPlays {
public:
    // The mark of a play about to start on the free channel.
    static std::uint32_t begin(int channel);
    // Whether the play of that mark is still the one on its channel.
    static bool isCurrent(int channel, std::uint32_t mark);
};

} // namespace vantor
