#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/video/TheoraAudioInterface.h"

class OpenAL_AudioInterfaceFactory;

// A clip's sound through one OpenAL source fed with a ring of short queued 16-bit buffers.
// Each buffer is cut from the decoded sound at the place the clip's clock will have reached
// when the buffer starts to sound, so the sound keeps with the pictures whenever it arrives:
// sound the clock has passed is skipped, and silence fills in where it has not come yet.
class OpenAL_AudioInterface : public TheoraAudioInterface {
public:
    OpenAL_AudioInterface(OpenAL_AudioInterfaceFactory& factory, TheoraVideoClip* owner, int channels, int frequency);
    ~OpenAL_AudioInterface() override;

    void insertData(float** planes, int samples, std::int64_t position) override;
    void endOfSound() override;
    void update(float seconds) override;
    void pause() override;
    void play() override;
    void flush() override;
    bool isDone() const override;

    // The game lost the window: the source stops sounding until it comes back.
    void setSuspended(bool suspended);

    // Sample frames handed to OpenAL since the last flush (for tests and logs).
    std::int64_t getQueuedSamples() const { return queuedSamples_; }
    bool isSourcePlaying() const;
    // Seconds of the clip's sound that the device has played: where its play head is.
    double getPlayHead() const;
    // The OpenAL source the sound plays on (tests set its state as a device would).
    ALuint getSource() const { return source_; }

private:
    static constexpr int BUFFER_COUNT = 8;
    // Seconds a buffer holds: short, so that a correction is heard soon after it is made.
    static constexpr double BUFFER_SECONDS = 0.05;
    // The play head may stray this far from the clock before the queue is cut again there.
    static constexpr double SYNC_TOLERANCE = 0.04;

    // Decoded samples from `start` on (sample frames on the clip's clock), interleaved.
    struct Chunk {
        std::int64_t start;
        std::vector<std::int16_t> samples;
    };
    struct QueuedBuffer {
        ALuint buffer;
        std::int64_t start;
        int frames;
    };

    // Moves sound to the device and keeps it with the clock (frame loop's thread).
    void feed();
    void reclaimPlayed();
    ALint sourceState() const;
    // The source stopped at the end of its queue: it played every buffer on it, and none of
    // them may sound again when it starts anew.
    void ranDry();
    // Empties the source's queue; its buffers are free again.
    void dropQueue();
    std::int64_t playHead() const;
    // Drops the device's queue and goes on from `position`.
    void restartAt(std::int64_t position, std::int64_t head);
    void queueBuffers(std::int64_t clock, std::int64_t head);
    // `frames` sample frames from `from` on; silence where nothing was decoded. Called with
    // soundMutex_ held.
    void copyOut(std::int64_t from, int frames, std::int16_t* out) const;
    double seconds(std::int64_t frames) const { return static_cast<double>(frames) / frequency_; }

    OpenAL_AudioInterfaceFactory& factory_;
    int outputChannels_; // OpenAL's core formats take one or two channels
    ALuint source_ = 0;
    std::vector<ALuint> allBuffers_;
    std::vector<ALuint> freeBuffers_;
    std::deque<QueuedBuffer> queued_; // as in the source's queue, oldest first
    std::int64_t nextPosition_ = 0;   // where the next buffer starts
    std::int64_t silentBefore_ = 0;   // what the device has played is not played again
    bool playing_ = false;
    bool suspended_ = false;
    std::int64_t queuedSamples_ = 0;
    std::vector<std::int16_t> scratch_;

    mutable std::mutex soundMutex_;
    std::deque<Chunk> chunks_;    // in order, not overlapping
    std::int64_t decodedEnd_ = 0; // where the last chunk ends
    bool ended_ = false;
};

// What one buffer handed to the device holds, and when it will sound.
struct QueuedSound {
    double soundTime; // seconds into the clip's sound of its first sample
    double length;    // seconds
    double clipTime;  // the clip's time at which it starts to sound
    double soundFrom; // seconds into the sound: the buffer is silent before it, where the device played already
};

// Opens the sound device and context once; without a device it makes no sound sides
// and every clip plays silently.
class OpenAL_AudioInterfaceFactory : public TheoraAudioInterfaceFactory {
public:
    using QueueObserver = std::function<void(const QueuedSound&)>;

    OpenAL_AudioInterfaceFactory();
    ~OpenAL_AudioInterfaceFactory() override;

    TheoraAudioInterface* createInstance(TheoraVideoClip* owner, int channels, int frequency) override;

    bool hasDevice() const { return context_ != nullptr; }
    // Pauses every clip's sound while the game is suspended, and lets it go on after.
    void setSuspended(bool suspended);
    bool isSuspended() const { return suspended_; }
    // Told of every buffer any clip hands to the device, on the frame loop's thread: what
    // the device is given and when, without listening to it.
    void setQueueObserver(QueueObserver observer) { queueObserver_ = std::move(observer); }

private:
    friend class OpenAL_AudioInterface;

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool suspended_ = false;
    std::vector<OpenAL_AudioInterface*> interfaces_;
    QueueObserver queueObserver_;
};
