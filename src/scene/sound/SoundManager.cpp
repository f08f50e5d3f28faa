#include "scene/sound/SoundManager.h"

#include <algorithm>
#include <string_view>

#include <SDL/SDL_mixer.h>

#include "scene/core/ArchiveTypes.h"
#include "scene/core/ProfileSettings.h"
#include "scene/object/Logger.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/SoundManager";

struct SoundCategory {
    std::int32_t objectType;
    std::string_view word;
};

// Object types that play default sounds for their events.
constexpr SoundCategory soundCategories[] = {
    {4, "button"},           {9, "container"}, {11, "cursor"}, {16, "door"},
    {19, "lockpanelbutton"}, {20, "put"},      {25, "walk"},   {47, "hidden"},
};

} // namespace

SoundManager& SoundManager::instance()
{
    static SoundManager manager;
    return manager;
}

std::int32_t SoundManager::getVolume(std::int32_t category) const
{
    if (category < 0 || category >= static_cast<std::int32_t>(volumes_.size()))
        return 0;
    return volumes_[static_cast<std::size_t>(category)];
}

void SoundManager::setProfileVolumes(const ProfileSettings& settings)
{
    volumes_[1] = settings.audio_.effects;
    volumes_[3] = settings.audio_.music;
}

namespace {

template <class F>
void forEachChannelOfGroup(std::map<std::string, Sound>& sounds, std::int32_t group, F&& f)
{
    for (auto& [name, sound] : sounds)
        if (group == 0 || sound.type_ == group)
            for (const SoundSchedule& schedule : sound.channels_)
                f(schedule.channel_);
}

} // namespace

void SoundManager::pause(std::int32_t group)
{
    forEachChannelOfGroup(sounds_, group, [](int channel) { Mix_Pause(channel); });
}

void SoundManager::resume(std::int32_t group)
{
    forEachChannelOfGroup(sounds_, group, [](int channel) { Mix_Resume(channel); });
}

void SoundManager::stop(const std::string& name, bool fade, int fadeMs)
{
    if (name == "*") {
        for (auto& [key, sound] : sounds_)
            sound.stop(fade, -1);
        return;
    }
    for (Sound* sound : findSounds(name))
        sound->stop(fade, fadeMs);
}

void SoundManager::setVolume(std::int32_t group, int volume)
{
    if (group < 0 || group >= static_cast<std::int32_t>(volumes_.size()))
        return;
    volume = std::clamp(volume, 0, MIX_MAX_VOLUME);
    volumes_[static_cast<std::size_t>(group)] = volume;
    for (auto& [name, sound] : sounds_)
        if (group == 0 || sound.type_ == group)
            sound.setVolume(volume);
}

std::vector<Sound*> SoundManager::findSounds(const std::string& name)
{
    std::vector<Sound*> found;
    const auto entry = sounds_.find(name);
    if (entry != sounds_.end())
        found.push_back(&entry->second);
    return found;
}

void SoundManager::play(const std::string& name, int count, bool fade, int fadeMs)
{
    const std::vector<Sound*> found = findSounds(name);
    if (found.empty()) {
        VLOG(LOG_DEBUG, FILE_CONST, "vantor::SoundManager::play") << "ERROR: sound " << name << " is not found!"
                                                                 << logEnd;
        return;
    }
    for (Sound* sound : found)
        sound->play(count, fade, fadeMs);
}

std::string SoundManager::defaultSoundCategory(std::int32_t objectType)
{
    for (const SoundCategory& category : soundCategories) {
        if (category.objectType == objectType)
            return std::string(category.word);
    }
    return {};
}

void SoundManager::playDefault(std::int32_t objectType, ObjectEvent event)
{
    const std::string category = defaultSoundCategory(objectType);
    const std::string eventName = objectEventName(event);
    if (category.empty() || eventName.empty())
        return;
    play(category + "_" + eventName, 1, false, -1);
}

template <class Archive>
void SoundManager::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("sounds_", sounds_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::SoundManager)
