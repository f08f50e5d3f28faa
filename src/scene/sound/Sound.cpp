#include "scene/sound/Sound.h"

#include <algorithm>

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include "scene/core/ArchiveTypes.h"
#include "scene/core/Configuration.h"
#include "scene/object/Logger.h"

namespace vantor {

namespace {
constexpr const char* FILE_CONST = "src/scene/Sound";
}

Mix_Chunk* Sound::getChunk() const
{
    const auto found = chunks_.find(name_);
    return found != chunks_.end() ? found->second : nullptr;
}

void Sound::dropFinishedChannels()
{
    std::erase_if(channels_, [](const SoundSchedule& schedule) { return Mix_Playing(schedule.channel_) == 0; });
}

void Sound::play(int count, bool fade, int fadeMs)
{
    dropFinishedChannels();
    Mix_Chunk* chunk = getChunk();
    if (chunk == nullptr) {
        VLOG(LOG_VERBOSE, FILE_CONST, "vantor::Sound::play") << "CRITICAL ERROR: chunk is invalid!" << logEnd;
        return;
    }
    // SDL_mixer counts extra loops: -1 is endless.
    const int loops = count >= 0 ? count - 1 : 0;
    int channel = -1;
    if (fade) {
        const int ms = fadeMs >= 0 ? fadeMs : getConfigInt("fadein_time", 0);
        channel = Mix_FadeInChannelTimed(-1, chunk, loops, ms, -1);
    } else {
        channel = Mix_PlayChannelTimed(-1, chunk, loops, -1);
    }
    if (channel >= 0) {
        channels_.push_back(SoundSchedule{channel, count, 128});
        return;
    }
    VLOG(LOG_DEBUG, FILE_CONST, "vantor::Sound::play")
        << "Sound " << path_ << name_ << "(" << type_ << "): error creating channel! Mix Error : " << Mix_GetError()
        << logEnd;
}

void Sound::stop(bool fade, int fadeMs)
{
    dropFinishedChannels();
    const int ms = fadeMs >= 0 ? fadeMs : getConfigInt("fadeout_time", 0);
    for (const SoundSchedule& schedule : channels_) {
        if (fade)
            Mix_FadeOutChannel(schedule.channel_, ms);
        else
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
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::SoundSchedule)
VANTOR_INSTANTIATE_SERIALIZE(vantor::Sound)
