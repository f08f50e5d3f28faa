#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "scene/object/Event.h"
#include "scene/sound/Sound.h"

namespace vantor {

class ProfileSettings;
class SetAsideItem;

// The registry of the running level's named sounds; scene objects, actions and effects
// play sounds through it by name.
class SoundManager {
public:
    // The one manager, built on first use (which opens audio, see init) and destroyed at
    // exit.
    static SoundManager& instance();

    // Opens the audio device (22050 Hz, 16-bit, stereo, 4096-sample buffer) and sets every
    // category to full volume. Where no device opens, an "ERROR: " line says why and the
    // game runs on silently: every later sound call then does nothing audible.
    void init();

    SoundManager() = default;
    SoundManager(const SoundManager&) = default;
    SoundManager& operator=(const SoundManager&) = default;

    // Plays the sound of that name (count, fade-in, fade time in ms, as Sound::play);
    // an unknown name is logged and play goes on.
    void play(const std::string& name, int count, bool fade, int fadeMs);
    // Plays the default sound of an object type for an event: the type's category word,
    // "_" and the event's name ("door_opened"); nothing for a type without a category or
    // an event without a name.
    void playDefault(std::int32_t objectType, ObjectEvent event);
    // Stops the sound of that name, "*" every sound (a fade then takes the configured
    // "fadeout_time", whatever fadeMs says); an unknown name stops nothing, silently.
    void stop(const std::string& name, bool fade, int fadeMs);
    // Keeps a group's volume, clamped to 0..128, and gives it to every sound of the group
    // (1 effect, 2 ambient, 3 music; 0 every sound, whatever its group). Other groups are
    // ignored.
    void setVolume(std::int32_t group, int volume);
    void setTotalVolume(int volume) { setVolume(0, volume); }
    void setEffectVolume(int volume) { setVolume(1, volume); }
    void setAmbientVolume(int volume) { setVolume(2, volume); }
    void setMusicVolume(int volume) { setVolume(3, volume); }
    // Pause or resume the channels of every sound of a group (1 effect, 2 ambient, 3 music);
    // group 0 takes every sound. The window's suspend and resume use group 0. True when
    // some sound belongs to the group.
    bool pause(std::int32_t group);
    bool resume(std::int32_t group);
    // Gives every sound the volume kept for its own category (a sound of category 0 the
    // total): after a snapshot's sounds were read, and to bring kept volumes to the sounds.
    void applyVolumes();
    // The level's end: every channel fades out over the configured "fadeout_time" and the
    // sounds are forgotten. Decoded samples stay cached.
    void clear();
    // Moves the named sounds out, their channels playing on, until put back: a level that
    // comes back goes on sounding as it was, one that ends fades out as clear fades it.
    std::unique_ptr<SetAsideItem> setAside();
    // The program's end: frees every cached sample. Nothing may play them any more.
    void freeChunks();
    // Adds the sounds of a definition file under "/textual/": per line, tab-separated, the
    // sound's name, its file below "/sounds/" and optionally its category word ("music",
    // "ambient"; any other word gives category 0; none gives an effect). Lines whose first
    // field begins with "#" and lines of one field are skipped. A missing file ends the
    // program ("BAILING OUT", exit code 2000), as does a missing sample.
    void loadConfig(const std::string& name);
    // Writes the volume kept by the sound of that name without touching its channels or
    // its sample.
    void setStoredVolume(const std::string& name, int volume);
    // The sounds of exactly that name: none or one.
    std::vector<Sound*> findSounds(const std::string& name);

    // The volume kept for a sound category (0 all, 1 effects, 2 ambience, 3 music), 0 to
    // 128; 0 for any other category.
    std::int32_t getVolume(std::int32_t category) const;
    // Keeps the profile's effects and music volumes for their categories without touching
    // any sound playing now.
    void setProfileVolumes(const ProfileSettings& settings);

    // The category word of an object type's default sounds; "" for types without one.
    static std::string defaultSoundCategory(std::int32_t objectType);

    // The third item of every level snapshot and save.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::map<std::string, Sound> sounds_; // by the name rules use
    // By category: 0 all, 1 effects, 2 ambience, 3 music; 0 to 128. Not persisted.
    std::array<std::int32_t, 4> volumes_{128, 128, 128, 128};
};

} // namespace vantor
