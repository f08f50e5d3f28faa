#include "scene/sound/Sound.h"

#include <algorithm>

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/sound/ChannelPlays.h"
#include "scene/sound/SampleFile.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/Sound";
constexpr std::int32_t AMBIENT = 2;
constexpr std::int32_t MUSIC = 3;

// SDL_mixer's own decoder, which leaves the stream to its caller.
Mix_Chunk* decodeWithMixer(SDL_RWops* stream, int freeStream)
{
    return Mix_LoadWAV_RW(stream, freeStream);
}

} // namespace

Mix_Chunk* Sound::getChunk() const
{
    const auto found = chunks_.find(name_);
    return found != chunks_.end() ? found->second : nullptr;
}

void Sound::dropFinishedChannels()
{
    std::erase_if(channels_, [](const SoundSchedule& schedule) {
        return !ChannelPlays::isCurrent(schedule.channel_, schedule.play_) || Mix_Playing(schedule.channel_) == 0;
    });
}

bool Sound::play(int count, bool fade, int fadeMs)
{
    dropFinishedChannels();
    Mix_Chunk* chunk = getChunk();
    if (chunk == nullptr) {
        VLOG(LOG_VERBOSE, FILE_CONST, "vantor::Sound::play") << "CRITICAL ERROR: chunk is invalid!" << logEnd;
        return false;
    }
    // SDL_mixer counts extra loops: -1 is endless.
    const int loops = count >= 0 ? count - 1 : 0;
    // The first free channel, found here rather than by the mixer so that its volume can
    // be set before the sample starts: a channel keeps the volume its last sound left, and
    // a fade-in rises to the volume the channel has when it starts. With none free, -1
    // lets the mixer refuse and say why.
    int channel = Mix_GroupAvailable(-1);
    std::uint32_t mark = 0;
    if (channel >= 0) {
        Mix_Volume(channel, volume_);
        mark = ChannelPlays::begin(channel);
    }
    const int ms = fade ? (fadeMs >= 0 ? fadeMs : getConfigInt("fadein_time", 0)) : 0;
    // A fade of no time is no fade: the mixer divides by a fade's length while it mixes.
    if (ms > 0) {
        channel = Mix_FadeInChannelTimed(channel, chunk, loops, ms, -1);
    } else {
        channel = Mix_PlayChannelTimed(channel, chunk, loops, -1);
    }
    if (channel >= 0) {
        if (mark == 0) // the mixer chose the channel itself
            mark = ChannelPlays::begin(channel);
        channels_.push_back(SoundSchedule{channel, count, 128, mark});
        return true;
    }
    VLOG(LOG_DEBUG, FILE_CONST, "vantor::Sound::play")
        << "Sound " << path_ << name_ << "(" << type_ << "): error creating channel! Mix Error : " << Mix_GetError()
        << logEnd;
    return false;
}

void Sound::stop(bool fade, int fadeMs)
{
    dropFinishedChannels();
    const int ms = fadeMs >= 0 ? fadeMs : getConfigInt("fadeout_time", 0);
    for (const SoundSchedule& schedule : channels_) {
        // The mixer fades out only a channel it can hear: a silent one (muted, or at the
        // very start of a fade-in) would go on playing with nothing left to stop it, so it
        // is halted. One fading out already keeps its fade.
        const bool fading = fade && ms > 0
                            && (Mix_FadeOutChannel(schedule.channel_, ms) > 0
                                || Mix_FadingChannel(schedule.channel_) == MIX_FADING_OUT);
        if (!fading)
            Mix_HaltChannel(schedule.channel_);
    }
    channels_.clear();
}

void Sound::setVolume(int volume)
{
    dropFinishedChannels();
    volume_ = volume;
    for (const SoundSchedule& schedule : channels_)
        Mix_Volume(schedule.channel_, volume);
    if (Mix_Chunk* chunk = getChunk())
        Mix_VolumeChunk(chunk, volume);
}

void Sound::pause()
{
    dropFinishedChannels();
    for (const SoundSchedule& schedule : channels_)
        Mix_Pause(schedule.channel_);
}

void Sound::resume()
{
    dropFinishedChannels();
    for (const SoundSchedule& schedule : channels_)
        Mix_Resume(schedule.channel_);
}

void Sound::load()
{
    if (chunks_.find(name_) == chunks_.end())
        chunks_[name_] = loadSample("/sounds/" + name_, &decodeWithMixer);
    volume_ = MIX_MAX_VOLUME;
    // The recorded channel numbers belong to the run that wrote the snapshot; only the
    // play counts mean something here.
    std::vector<SoundSchedule> recorded;
    recorded.swap(channels_);
    if (type_ != MUSIC && type_ != AMBIENT)
        return;
    // A play refused (no channel free, no sample) is refused again: however many plays the
    // file records, the rest are not tried.
    for (const SoundSchedule& schedule : recorded)
        if (!play(schedule.iterations_, true, -1))
            break;
}

template <class Archive>
void SoundSchedule::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("iterations_", iterations_);
}

template <class Archive>
void Sound::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("type_", type_);
    ar& make_nvp("name_", name_);
    ar& make_nvp("path_", path_);
    ar& make_nvp("volume_", volume_);
    ar& make_nvp("channels_", channels_);
    if constexpr (Archive::is_loading::value)
        load();
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::SoundSchedule)
VANTOR_INSTANTIATE_SERIALIZE(vantor::Sound)
