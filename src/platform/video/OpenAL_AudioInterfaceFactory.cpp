/*
 * Carries a clip's decoded sound to an OpenAL source and holds it to the clip's clock. insertData
 * turns decoded planes into chunks; feed takes back played buffers, compares the play head with
 * the clock, cuts new buffers from the chunks and starts the source. Positions are sample frames
 * on the clip's clock. The chunks, their end and the end flag are shared under soundMutex_, while
 * the OpenAL queue and its bookkeeping belong to the frame loop's thread. The factory holds the
 * device and context and lists its interfaces, so it has to outlive them.
 */
#include "platform/video/OpenAL_AudioInterfaceFactory.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/video/TheoraVideoClip.h"
#include "platform/video/TheoraVideoManager.h"

// ------------------------------------------------------------------ sound side of a clip

OpenAL_AudioInterface::OpenAL_AudioInterface(OpenAL_AudioInterfaceFactory& factory, TheoraVideoClip* owner,
                                             int channels, int frequency)
    : TheoraAudioInterface(owner, channels, frequency), factory_(factory), outputChannels_(channels >= 2 ? 2 : 1)
{
    alGenSources(1, &source_);
    allBuffers_.resize(BUFFER_COUNT);
    alGenBuffers(BUFFER_COUNT, allBuffers_.data());
    freeBuffers_ = allBuffers_;
    // A clip opened while the game is suspended stays silent from the start.
    suspended_ = factory.isSuspended();
    factory_.interfaces_.push_back(this);
}

OpenAL_AudioInterface::~OpenAL_AudioInterface()
{
    auto& list = factory_.interfaces_;
    // Off the factory's list first, so that setSuspended can't reach a deleted object.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    // Stopped and detached from the deleted source, every buffer can go.
    alDeleteBuffers(static_cast<ALsizei>(allBuffers_.size()), allBuffers_.data());
}

void OpenAL_AudioInterface::insertData(float** planes, int samples, std::int64_t position)
{
    const std::lock_guard<std::mutex> lock(soundMutex_);
    // Whatever overlaps the sound already here is left out.
    int first = 0;
    if (position < decodedEnd_) {
        if (decodedEnd_ - position >= samples)
            return;
        // With sound decoded up to 1000, a block of 300 frames at 900 loses its first 100; the
        // chunk starts at 1000 and decodedEnd_ becomes 1200.
        first = static_cast<int>(decodedEnd_ - position);
    }
    // A block that starts beyond decodedEnd_ leaves a gap between the chunks, which copyOut
    // renders as silence.
    Chunk chunk{position + first, {}};
    chunk.samples.resize(static_cast<std::size_t>(samples - first) * outputChannels_);
    std::int16_t* out = chunk.samples.data();
    for (int i = first; i < samples; ++i)
        for (int c = 0; c < outputChannels_; ++c) {
            // Samples beyond full scale would not fit into 16 bits: 1.5 is held at 1.0 and becomes
            // 32767. Channels after the second are not read.
            const float value = std::clamp(planes[c][i], -1.0f, 1.0f);
            *out++ = static_cast<std::int16_t>(std::lrint(value * 32767.0f));
        }
    decodedEnd_ = chunk.start + (samples - first);
    chunks_.push_back(std::move(chunk));
}

void OpenAL_AudioInterface::endOfSound()
{
    const std::lock_guard<std::mutex> lock(soundMutex_);
    // Lets queueBuffers send a last buffer that is shorter than the rest, and isDone come true.
    ended_ = true;
}

bool OpenAL_AudioInterface::isDone() const
{
    const std::lock_guard<std::mutex> lock(soundMutex_);
    // Over when no more sound will come, the device has given back every buffer and nothing
    // decoded is left to queue.
    return ended_ && queued_.empty() && nextPosition_ >= decodedEnd_;
}

ALint OpenAL_AudioInterface::sourceState() const
{
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state;
}

bool OpenAL_AudioInterface::isSourcePlaying() const
{
    return sourceState() == AL_PLAYING;
}

double OpenAL_AudioInterface::getPlayHead() const
{
    return seconds(playHead());
}

std::int64_t OpenAL_AudioInterface::playHead() const
{
    if (queued_.empty() || sourceState() == AL_STOPPED)
        return nextPosition_; // it ran dry: everything queued was played
    // The offset counts from the start of the oldest buffer still queued; the buffers
    // follow one another without a gap.
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    return queued_.front().start + offset;
}

void OpenAL_AudioInterface::reclaimPlayed()
{
    if (sourceState() == AL_STOPPED) {
        ranDry();
    } else {
        ALint processed = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0 && !queued_.empty(); --processed) {
            ALuint buffer = 0;
            // The source's queue and queued_ must shrink together: playHead adds the source's
            // offset to the start of the front entry, so a mismatch would shift the play head by a
            // whole buffer.
            alSourceUnqueueBuffers(source_, 1, &buffer);
            freeBuffers_.push_back(buffer);
            queued_.pop_front();
        }
    }
    const std::int64_t keepFrom = queued_.empty() ? nextPosition_ : queued_.front().start;
    const std::lock_guard<std::mutex> lock(soundMutex_);
    // Chunks stay until the oldest queued buffer is past them, not merely until they are queued: a
    // restart drops the queue, and sound not yet heard is then cut from them again.
    while (!chunks_.empty()
           && chunks_.front().start + static_cast<std::int64_t>(chunks_.front().samples.size()) / outputChannels_
                  <= keepFrom)
        chunks_.pop_front();
}

// Marks everything queued as heard. nextPosition_ stays, so cutting goes on where the lost queue
// ended.
void OpenAL_AudioInterface::ranDry()
{
    // A stopped source counts every buffer on its queue as played, also those queued after
    // it stopped, and starting it again would play them all from the first: the queue goes.
    silentBefore_ = std::max(silentBefore_, nextPosition_);
    dropQueue();
}

void OpenAL_AudioInterface::dropQueue()
{
    // Rewound, not only stopped: a stopped source would count buffers queued later as played.
    alSourceRewind(source_);
    // Detaches the whole queue at once, which OpenAL allows only on a source that is neither
    // playing nor paused; hence the rewind first.
    alSourcei(source_, AL_BUFFER, 0);
    for (const QueuedBuffer& dropped : queued_)
        freeBuffers_.push_back(dropped.buffer);
    queued_.clear();
}

void OpenAL_AudioInterface::restartAt(std::int64_t position, std::int64_t head)
{
    dropQueue();
    // The head is passed in because playHead can't tell it once the queue is gone. If the sound
    // runs ahead, with the head at 52800 and the clock at 48000, buffers are cut from 48000 but
    // stay silent up to 52800, so nothing is heard twice.
    silentBefore_ = std::max(silentBefore_, head);
    nextPosition_ = position;
}

void OpenAL_AudioInterface::copyOut(std::int64_t from, int frames, std::int16_t* out) const
{
    const int channels = outputChannels_;
    // Starts from silence, so gaps between chunks and sound already played need no handling of
    // their own.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, std::int16_t{0});
    const std::int64_t to = from + frames;
    for (const Chunk& chunk : chunks_) {
        if (chunk.start >= to)
            break;
        const std::int64_t chunkEnd = chunk.start + static_cast<std::int64_t>(chunk.samples.size()) / channels;
        // For frames 1000 to 3400 and a chunk from 2000 to 5000, frames 2000 to 3400 are copied,
        // 1000 frames into the output.
        const std::int64_t begin = std::max({from, chunk.start, silentBefore_});
        const std::int64_t end = std::min(to, chunkEnd);
        if (begin < end)
            std::copy_n(chunk.samples.data() + (begin - chunk.start) * channels, (end - begin) * channels,
                        out + (begin - from) * channels);
    }
}

void OpenAL_AudioInterface::queueBuffers(std::int64_t clock, std::int64_t head)
{
    // At 48000 Hz a buffer holds 2400 frames, and all eight together 0.4 seconds.
    const int bufferFrames = std::max(1, static_cast<int>(std::lround(frequency_ * BUFFER_SECONDS)));
    while (!freeBuffers_.empty()) {
        int frames = 0;
        {
            const std::lock_guard<std::mutex> lock(soundMutex_);
            // Negative after a skip to a place not decoded yet; the loop then ends and waits for
            // sound.
            const std::int64_t available = decodedEnd_ - nextPosition_;
            if (available >= bufferFrames)
                frames = bufferFrames;
            else if (ended_ && available > 0)
                frames = static_cast<int>(available); // the end of the sound
            else
                break;
            // The lock covers just the copy into scratch_, so insertData need not wait for the
            // OpenAL calls below.
            scratch_.resize(static_cast<std::size_t>(frames) * outputChannels_);
            copyOut(nextPosition_, frames, scratch_.data());
        }
        // A source that ran dry since the last look has played what it holds: the next
        // buffer must not go on behind those.
        if (!queued_.empty() && sourceState() == AL_STOPPED)
            ranDry();
        // ranDry leaves nextPosition_ alone, so the samples already in scratch_ still belong at
        // this place.
        const ALuint buffer = freeBuffers_.back();
        freeBuffers_.pop_back();
        alBufferData(buffer, outputChannels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, scratch_.data(),
                     static_cast<ALsizei>(scratch_.size() * sizeof(std::int16_t)), frequency_);
        alSourceQueueBuffers(source_, 1, &buffer);
        // The buffer sounds once the head has reached it: with the clock at 48000, the head at
        // 47500 and the buffer at 50000, that is clip time 50500 in frames.
        if (factory_.queueObserver_)
            factory_.queueObserver_({seconds(nextPosition_), seconds(frames), seconds(clock + nextPosition_ - head),
                                     seconds(std::max(nextPosition_, silentBefore_))});
        queued_.push_back({buffer, nextPosition_, frames});
        nextPosition_ += frames;
        queuedSamples_ += frames;
    }
}

void OpenAL_AudioInterface::feed()
{
    // Comes first: the play head and the free buffers used below depend on the queue being up to
    // date.
    reclaimPlayed();
    const double now = clip_ != nullptr ? clip_->getTimePosition() : 0.0;
    const auto clock = static_cast<std::int64_t>(std::llround(now * frequency_));
    std::int64_t head = playHead();
    const bool sounding = playing_ && !suspended_;
    // Positive when the sound is behind the clock, negative when it is ahead. At 48000 Hz up to
    // 1920 frames either way are let pass.
    const std::int64_t drift = clock - head;
    const std::int64_t tolerance = std::llround(SYNC_TOLERANCE * frequency_);
    if (sounding && std::llabs(drift) > tolerance) {
        bool heardAll = false;
        {
            const std::lock_guard<std::mutex> lock(soundMutex_);
            // When the sound is over and the clock runs on, the drift keeps growing; without this
            // check each call would restart the queue.
            heardAll = ended_ && head >= decodedEnd_;
        }
        // Behind the clock the sound skips ahead to it (unless it is over); ahead of the
        // clock, silence waits for it.
        if (drift < 0 || !heardAll) {
            restartAt(clock, head);
            // The new queue begins at the clock, so the old head no longer holds for the times
            // worked out in queueBuffers.
            head = clock;
        }
    }
    // Buffers are filled while paused or suspended too, so sound is ready when the source starts.
    queueBuffers(clock, head);
    if (!sounding || queued_.empty())
        return;
    ALint state = sourceState();
    if (state == AL_STOPPED) {
        // It ran dry behind the last buffer queued: only sound it has not played may be on
        // its queue when it starts again.
        ranDry();
        queueBuffers(clock, head);
        state = sourceState();
    }
    // Covers a source that is new, rewound or paused. This is also how sound resumes after a
    // suspension.
    if (!queued_.empty() && state != AL_PLAYING)
        alSourcePlay(source_);
}

void OpenAL_AudioInterface::update(float /*seconds*/)
{
    feed();
}

void OpenAL_AudioInterface::pause()
{
    // With the flag down, feed won't start the source again. The queue stays, and play goes on
    // from the same place.
    playing_ = false;
    alSourcePause(source_);
}

void OpenAL_AudioInterface::play()
{
    playing_ = true;
    // At once, so that the sound starts with the clock.
    feed();
}

void OpenAL_AudioInterface::flush()
{
    dropQueue();
    nextPosition_ = 0;
    // Otherwise sound from the start of the clip would be silenced as already played; likewise
    // decodedEnd_ goes back to 0 so that insertData doesn't drop it as overlap.
    silentBefore_ = 0;
    queuedSamples_ = 0;
    const std::lock_guard<std::mutex> lock(soundMutex_);
    chunks_.clear();
    decodedEnd_ = 0;
    ended_ = false;
}

void OpenAL_AudioInterface::setSuspended(bool suspended)
{
    // Nothing is started here when the suspension ends: the next feed does it, if the clip is
    // playing.
    suspended_ = suspended;
    if (suspended)
        alSourcePause(source_);
}

// ---------------------------------------------------------------------------- factory

OpenAL_AudioInterfaceFactory::OpenAL_AudioInterfaceFactory()
{
    device_ = alcOpenDevice(nullptr);
    if (device_ == nullptr) {
        TheoraVideoManager::log("no sound device for video: clips play silently");
        return;
    }
    context_ = alcCreateContext(device_, nullptr);
    if (context_ == nullptr || alcMakeContextCurrent(context_) == ALC_FALSE) {
        TheoraVideoManager::log("no sound context for video: clips play silently");
        if (context_ != nullptr)
            alcDestroyContext(context_);
        // Both pointers go back to null, so hasDevice answers false, createInstance makes nothing
        // and the destructor has nothing to release.
        context_ = nullptr;
        alcCloseDevice(device_);
        device_ = nullptr;
        return;
    }
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    TheoraVideoManager::log(std::string("video sound device: ") + (name != nullptr ? name : "unnamed"));
}

OpenAL_AudioInterfaceFactory::~OpenAL_AudioInterfaceFactory()
{
    if (context_ != nullptr) {
        // A context must not be current when it is destroyed, and it has to go before its device
        // is closed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_ != nullptr)
        alcCloseDevice(device_);
}

TheoraAudioInterface* OpenAL_AudioInterfaceFactory::createInstance(TheoraVideoClip* owner, int channels, int frequency)
{
    // Null means the clip plays without sound: there is no context, or the stream's format makes
    // no sense.
    if (context_ == nullptr || channels <= 0 || frequency <= 0)
        return nullptr;
    return new OpenAL_AudioInterface(*this, owner, channels, frequency);
}

void OpenAL_AudioInterfaceFactory::setSuspended(bool suspended)
{
    // Kept for interfaces created later, which read it in their constructor; the loop tells those
    // that exist already.
    suspended_ = suspended;
    for (OpenAL_AudioInterface* audio : interfaces_)
        audio->setSuspended(suspended);
}
