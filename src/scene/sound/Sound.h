#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

struct Mix_Chunk;

namespace vantor {

// One mixing channel a sound has started and not yet been seen finished.
// Only the play count is stored: the channel of a stored schedule means nothing to the
// next run.
struct SoundSchedule {
    std::int32_t channel_ = 0;    // SDL_mixer channel number
    std::int32_t iterations_ = 1; // the play count it was started with: 0 until stopped
    std::int32_t level_ = 128;
    std::uint32_t play_ = 0; // the play's mark on its channel (ChannelPlays); not stored

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);
};

// A named sound of the running level: one sample file, which may play on several channels
// at once. Samples are decoded once per file and shared through a process-wide cache.
class Sound {
public:
    // The decoded sample of name_, or null when the cache has none (or a failed decode).
    Mix_Chunk* getChunk() const;
    bool isValid() const { return getChunk() != nullptr; }

    // Runs after the sound was read from a snapshot: decodes the sample into the cache
    // unless it is there already (a sample missing from the packs ends the program), puts
    // the volume back to full and starts again, faded in, the music and ambience channels
    // the snapshot recorded. Effects are not restarted.
    void load();

    // Starts the sample on the first free channel: count N > 0 plays N times, 0 loops
    // until stopped, a negative count plays once. With fade, a negative fadeMs means the
    // configured "fadein_time". The channel plays at the sound's own volume, whatever an
    // earlier sound left on that channel number. False when no channel took it.
    bool play(int count, bool fade, int fadeMs);
    // Stops every channel of the sound, fading out over fadeMs (the configured
    // "fadeout_time" when negative) or at once, and forgets them.
    void stop(bool fade, int fadeMs);
    // Keeps the volume (0 to 128) and gives it to the sound's channels and to its sample,
    // which every sound of the same file shares.
    void setVolume(int volume);
    // Pause or resume every channel of the sound.
    void pause();
    void resume();
    // Forgets the channels whose play has ended: a channel that has played anything since,
    // even this sound's own sample for another sound, is not this sound's any more.
    void dropFinishedChannels();

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::int32_t type_ = 1; // 1 effect, 2 ambient, 3 music, 0 another category word
    std::string name_;      // sample file below "/sounds/"; the key of the sample cache
    std::string path_;      // folder, printed before name_ in log lines
    std::int32_t volume_ = 128;
    std::vector<SoundSchedule> channels_;

    // File name -> decoded sample (null when it decoded to nothing), for the life of the
    // process; emptied only by SoundManager::freeChunks.
    static inline std::map<std::string, Mix_Chunk*> chunks_;
};

} // namespace vantor
