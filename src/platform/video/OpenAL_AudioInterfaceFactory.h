#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/video/TheoraAudioInterface.h"

class OpenAL_AudioInterfaceFactory;

// A clip's sound through one OpenAL source fed with a ring of queued 16-bit buffers.
class OpenAL_AudioInterface : public TheoraAudioInterface {
public:
    OpenAL_AudioInterface(OpenAL_AudioInterfaceFactory& factory, TheoraVideoClip* owner, int channels, int frequency);
    ~OpenAL_AudioInterface() override;

    void insertData(float** planes, int samples) override;
    void update(float seconds) override;
    void pause() override;
    void play() override;
    void flush() override;

    // The game lost the window: the source stops sounding until it comes back.
    void setSuspended(bool suspended);

    // Sample frames handed to OpenAL since the last flush (for tests and logs).
    std::int64_t getQueuedSamples() const { return queuedSamples_; }
    bool isSourcePlaying() const;

private:
    static constexpr int BUFFER_COUNT = 8;

    OpenAL_AudioInterfaceFactory& factory_;
    int outputChannels_; // OpenAL's core formats take one or two channels
    ALuint source_ = 0;
    std::vector<ALuint> allBuffers_;
    std::vector<ALuint> freeBuffers_;
    bool playing_ = false;
    bool suspended_ = false;
    std::int64_t queuedSamples_ = 0;

    std::mutex pendingMutex_;
    std::vector<std::int16_t> pending_; // interleaved, not yet given to OpenAL
};

// Opens the sound device and context once; without a device it makes no sound sides
// and every clip plays silently.
class OpenAL_AudioInterfaceFactory : public TheoraAudioInterfaceFactory {
public:
    OpenAL_AudioInterfaceFactory();
    ~OpenAL_AudioInterfaceFactory() override;

    TheoraAudioInterface* createInstance(TheoraVideoClip* owner, int channels, int frequency) override;

    bool hasDevice() const { return context_ != nullptr; }
    // Pauses every clip's sound while the game is suspended, and lets it go on after.
    void setSuspended(bool suspended);
    bool isSuspended() const { return suspended_; }

private:
    friend class OpenAL_AudioInterface;

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool suspended_ = false;
    std::vector<OpenAL_AudioInterface*> interfaces_;
};
