#include "scene/sound/ChannelPlays.h"

#include <SDL/SDL_mixer.h>

#include <array>
#include <atomic>

namespace vantor {

namespace {

// More channels than the game ever allocates; a channel beyond them is never anyone's own.
constexpr int CHANNELS = 256;

// Written by the mixer's thread when a channel ends, read on the game's.
std::array<std::atomic<std::uint32_t>, CHANNELS> counts{};

bool known(int channel)
{
    return channel >= 0 && channel < CHANNELS;
}

void channelFinished(int channel)
{
    if (known(channel))
        counts[static_cast<std::size_t>(channel)].fetch_add(1);
}

} // namespace

std::uint32_t ChannelPlays::begin(int channel)
{
    // Set before every play: the mixer keeps one callback, and audio may have been reopened.
    Mix_ChannelFinished(&channelFinished);
    if (!known(channel))
        return 0;
    return counts[static_cast<std::size_t>(channel)].fetch_add(1) + 1;
}

bool ChannelPlays::isCurrent(int channel, std::uint32_t mark)
{
    return known(channel) && counts[static_cast<std::size_t>(channel)].load() == mark;
}

} // namespace vantor
