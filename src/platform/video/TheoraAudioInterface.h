#pragma once

#include <cstdint>

class TheoraVideoClip;

// The sound side of one clip. The worker thread hands it decoded samples with their place
// on the clip's clock; the frame loop's thread moves them to the sound device, keeps them
// with the clip's clock and follows the clip's pause, play and restart.
class TheoraAudioInterface {
public:
    TheoraAudioInterface(TheoraVideoClip* owner, int channels, int frequency)
        : clip_(owner), channels_(channels), frequency_(frequency)
    {
    }
    TheoraAudioInterface(const TheoraAudioInterface&) = delete;
    TheoraAudioInterface& operator=(const TheoraAudioInterface&) = delete;
    virtual ~TheoraAudioInterface() = default;

    // Worker thread: `samples` decoded samples per channel, one plane per channel, in -1..1;
    // the first is due at sample frame `position` of the clip's clock (frames from its start).
    virtual void insertData(float** planes, int samples, std::int64_t position) = 0;
    // Worker thread: no more sound follows until the next flush.
    virtual void endOfSound() = 0;
    // Frame loop's thread: the clip advanced by `seconds`.
    virtual void update(float seconds) = 0;
    virtual void pause() = 0;
    virtual void play() = 0;
    // Drops everything queued or pending (the clip went back to its start).
    virtual void flush() = 0;
    // Frame loop's thread: the sound has ended and all of it has been played (or passed over
    // to keep up with the clock).
    virtual bool isDone() const = 0;

    int getChannels() const { return channels_; }
    int getFrequency() const { return frequency_; }
    TheoraVideoClip* getClip() const { return clip_; }

protected:
    TheoraVideoClip* clip_;
    int channels_;
    int frequency_;
};

// Makes the sound side of each clip that has sound; may give none (no sound device),
// and the clip then plays silently.
class TheoraAudioInterfaceFactory {
public:
    TheoraAudioInterfaceFactory() = default;
    TheoraAudioInterfaceFactory(const TheoraAudioInterfaceFactory&) = delete;
    TheoraAudioInterfaceFactory& operator=(const TheoraAudioInterfaceFactory&) = delete;
    virtual ~TheoraAudioInterfaceFactory() = default;

    virtual TheoraAudioInterface* createInstance(TheoraVideoClip* owner, int channels, int frequency) = 0;
};
