/*
 * Keeps the level's sounds by name and passes play, stop, pause and volume calls on to them, while
 * each Sound tracks its own mixer channels. Sounds enter the map from a definition file or a
 * snapshot, and a whole level's map can be swapped out and back while its channels play on. Scene
 * objects reach the manager through the SoundView installed during static initialization. Decoded
 * samples live in Sound's shared cache, so they outlast clear and go only with freeChunks.
 */
#include "scene/sound/SoundManager.h"

#include <algorithm>
#include <iostream>
#include <string_view>

#include <SDL/SDL_mixer.h>
#include <boost/iostreams/stream.hpp>

#include "platform/win32/Process.h"
#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/core/LevelItems.h"
#include "scene/core/ProfileSettings.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/SoundView.h"
#include "vfs/PhysFS.h"

namespace vantor {

namespace {

// The sound manager as the objects below it see it.
class SoundManagerView final : public SoundView {
public:
    void playDefault(std::int32_t objectType, ObjectEvent event) const override
    {
        SoundManager::instance().playDefault(objectType, event);
    }
    void play(const std::string& name) const override { SoundManager::instance().play(name, 1, false, -1); }
};

const SoundManagerView soundManagerView;
// Installing the view opens no audio, since the manager is built only when instance is first
// called. The view must be defined above this line, because globals of one file are initialized in
// order.
[[maybe_unused]] const bool objectsHearTheSounds = SoundView::install(soundManagerView);

constexpr const char* FILE_CONST = "src/scene/SoundManager";
constexpr std::uint64_t LOG_ERROR_CODE = 1;
constexpr std::uint64_t EXIT_FILE_NOT_FOUND = 2000;

// The mixer's output format.
constexpr int MIX_RATE = 22050;
constexpr int MIX_OUTPUT_CHANNELS = 2;
constexpr int MIX_BUFFER_SAMPLES = 4096;

// The category of a definition file's third column.
struct CategoryWord {
    std::string_view word;
    std::int32_t category;
};
constexpr CategoryWord categoryWords[] = {{"music", 3}, {"ambient", 2}};
constexpr std::int32_t EFFECT_CATEGORY = 1;
constexpr std::int32_t OTHER_CATEGORY = 0;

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
    // init runs inside the static's initializer, so later calls of instance do not open the device
    // again.
    static SoundManager manager = [] {
        SoundManager made;
        made.init();
        return made;
    }();
    return manager;
}

void SoundManager::init()
{
    if (Mix_OpenAudio(MIX_RATE, AUDIO_S16LSB, MIX_OUTPUT_CHANNELS, MIX_BUFFER_SAMPLES) != 0) {
        VLOG(LOG_ERROR_CODE, FILE_CONST, "vantor::SoundManager::init")
            << "ERROR: cannot open audio, the game plays without sound: " << Mix_GetError() << logEnd;
    }
    volumes_.fill(MIX_MAX_VOLUME);
}

void SoundManager::applyVolumes()
{
    for (auto& [name, sound] : sounds_)
        sound.setVolume(getVolume(sound.type_));
}

void SoundManager::clear()
{
    // Stopping comes first because the sounds hold the only record of their channels; once they
    // are erased, an endless loop could no longer be stopped by name.
    stop("*", true, -1);
    sounds_.clear();
}

namespace {

// Holds a level's sounds outside the manager until they are moved back or ended. The destructor
// makes the settling call itself: in the base's destructor the overrides and sounds_ would already
// be gone.
class SetAsideSounds final : public SetAsideItem {
public:
    explicit SetAsideSounds(SoundManager& manager) : manager_(manager)
    {
        // Only channels still playing go aside: a finished one is free for the next
        // level's sounds and must not be stopped on its behalf.
        for (auto& [name, sound] : manager_.sounds_)
            sound.dropFinishedChannels();
        sounds_.swap(manager_.sounds_);
    }
    // A level's looping sounds would play on with nothing left to stop them.
    ~SetAsideSounds() override { endUnlessSettled(); }

private:
    void moveBack() override
    {
        // The interim level's sounds are faded out and erased first, so the swap leaves this item
        // with an empty map.
        manager_.clear();
        dropPlaysEndedMeanwhile();
        sounds_.swap(manager_.sounds_);
    }
    // As clear ends a level's sounds: what still plays of them stops.
    void endContents() override
    {
        dropPlaysEndedMeanwhile();
        for (auto& [name, sound] : sounds_)
            sound.stop(true, -1);
        sounds_.clear();
    }

    // A play that ended meanwhile left its channel to others: whatever plays there now,
    // this sample again or another, is not this level's to stop.
    void dropPlaysEndedMeanwhile()
    {
        for (auto& [name, sound] : sounds_)
            sound.dropFinishedChannels();
    }

    // Not owned; the manager must outlive this item.
    SoundManager& manager_;
    std::map<std::string, Sound> sounds_;
};

} // namespace

std::unique_ptr<SetAsideItem> SoundManager::setAside()
{
    return std::make_unique<SetAsideSounds>(*this);
}

void SoundManager::freeChunks()
{
    // A null entry marks a file that gave no chunk. Sounds look their chunk up by file name at
    // each use, so after the map is cleared they find null, not a freed pointer.
    for (auto& [name, chunk] : Sound::chunks_)
        if (chunk != nullptr)
            Mix_FreeChunk(chunk);
    Sound::chunks_.clear();
}

void SoundManager::loadConfig(const std::string& name)
{
    const std::string path = "/textual/" + name;
    if (!PhysFS::isInit() || !PhysFS::exists(path)) {
        std::cout << "BAILING OUT: sound config not found \"" << name << "\"" << std::endl;
        platform::exitProcess(EXIT_FILE_NOT_FOUND);
    }
    boost::iostreams::stream<PhysFS::FileDevice> in(path, PhysFS::OM_READ);
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> fields = split(line, "\t");
        if (fields.size() < 2 || fields[0].front() == '#')
            continue;
        Sound sound;
        sound.name_ = fields[1];
        sound.path_ = "/sounds/";
        sound.type_ = EFFECT_CATEGORY;
        // Two fields give an effect (1). With a third, "music" gives 3 and "ambient" 2; the match
        // is exact, so "Music" stays at 0.
        if (fields.size() > 2) {
            sound.type_ = OTHER_CATEGORY;
            for (const CategoryWord& entry : categoryWords)
                if (fields[2] == entry.word)
                    sound.type_ = entry.category;
        }
        // load needs name_ as its cache key and type_ to decide on restarts, so both are set
        // before it. A new sound has no recorded channels, so nothing starts playing here.
        sound.load();
        // A repeated name replaces the earlier entry, so the last line wins.
        sounds_[fields[0]] = sound;
    }
}

void SoundManager::setStoredVolume(const std::string& name, int volume)
{
    // The new value is heard from the sound's next play, which sets its channel to volume_ before
    // starting.
    for (Sound* sound : findSounds(name))
        sound->volume_ = volume;
}

std::int32_t SoundManager::getVolume(std::int32_t category) const
{
    if (category < 0 || category >= static_cast<std::int32_t>(volumes_.size()))
        return 0;
    return volumes_[static_cast<std::size_t>(category)];
}

void SoundManager::setProfileVolumes(const ProfileSettings& settings)
{
    // The total and ambience entries stay as they were. Sounds take the new values at the next
    // applyVolumes; until then a play still uses the sound's own volume_.
    volumes_[1] = settings.audio_.effects;
    volumes_[3] = settings.audio_.music;
}

namespace {

// Runs the operation on every sound of the group (0: every sound); true when there was one.
bool forEachSoundOfGroup(std::map<std::string, Sound>& sounds, std::int32_t group, void (Sound::*operation)())
{
    // Tells whether the group has a sound at all, even if none of its channels is playing. Sounds
    // of category 0 are reached only through group 0.
    bool matched = false;
    for (auto& [name, sound] : sounds) {
        if (group == 0 || sound.type_ == group) {
            (sound.*operation)();
            matched = true;
        }
    }
    return matched;
}

} // namespace

bool SoundManager::pause(std::int32_t group)
{
    return forEachSoundOfGroup(sounds_, group, &Sound::pause);
}

bool SoundManager::resume(std::int32_t group)
{
    return forEachSoundOfGroup(sounds_, group, &Sound::resume);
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
    // 200 becomes 128 and -5 becomes 0. The lower bound matters because Mix_Volume takes a
    // negative volume as a query and changes nothing.
    volume = std::clamp(volume, 0, MIX_MAX_VOLUME);
    // Group 0 changes only its own entry here, though every sound gets the volume. After
    // setVolume(0, 40) with music kept at 128, applyVolumes puts music back to 128.
    volumes_[static_cast<std::size_t>(group)] = volume;
    for (auto& [name, sound] : sounds_)
        if (group == 0 || sound.type_ == group)
            sound.setVolume(volume);
}

std::vector<Sound*> SoundManager::findSounds(const std::string& name)
{
    std::vector<Sound*> found;
    // The pointers lead into the map: adding sounds leaves them valid, but erasing the entry, as
    // clear does, ends them.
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
    // The result is not needed, since Sound::play logs its own failures.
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
    // These two cases end silently, whereas a composed name that has no sound goes on to play and
    // is logged there as not found.
    if (category.empty() || eventName.empty())
        return;
    play(category + "_" + eventName, 1, false, -1);
}

template <class Archive>
void SoundManager::serialize(Archive& ar, const unsigned int /*version*/)
{
    // Reading a sound runs Sound::load, which resets its volume to 128 and may restart music and
    // ambience. applyVolumes must therefore come after the whole map is read, and it replaces the
    // volumes the snapshot stored.
    ar& boost::serialization::make_nvp("sounds_", sounds_);
    if constexpr (Archive::is_loading::value)
        applyVolumes();
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::SoundManager)
