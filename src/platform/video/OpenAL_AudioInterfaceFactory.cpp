#include "platform/video/OpenAL_AudioInterfaceFactory.h"

#include <algorithm>
#include <cmath>
#include <string>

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
    suspended_ = factory.isSuspended();
    factory_.interfaces_.push_back(this);
}

OpenAL_AudioInterface::~OpenAL_AudioInterface()
{
    auto& list = factory_.interfaces_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    // Stopped and detached from the deleted source, every buffer can go.
    alDeleteBuffers(static_cast<ALsizei>(allBuffers_.size()), allBuffers_.data());
}

void OpenAL_AudioInterface::insertData(float** planes, int samples)
{
    const std::lock_guard<std::mutex> lock(pendingMutex_);
    const std::size_t start = pending_.size();
    pending_.resize(start + static_cast<std::size_t>(samples) * outputChannels_);
    std::int16_t* out = pending_.data() + start;
    for (int i = 0; i < samples; ++i)
        for (int c = 0; c < outputChannels_; ++c) {
            const float value = std::clamp(planes[c][i], -1.0f, 1.0f);
            *out++ = static_cast<std::int16_t>(std::lrint(value * 32767.0f));
        }
}

bool OpenAL_AudioInterface::isSourcePlaying() const
{
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAL_AudioInterface::update(float /*seconds*/)
{
    // Buffers OpenAL has played come back to be filled again.
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        freeBuffers_.push_back(buffer);
    }
    // A tenth of a second a buffer, taken as soon as there is that much.
    const std::size_t chunk = static_cast<std::size_t>(frequency_ / 10) * outputChannels_;
    {
        const std::lock_guard<std::mutex> lock(pendingMutex_);
        std::size_t taken = 0;
        while (!freeBuffers_.empty() && pending_.size() - taken >= chunk && chunk > 0) {
            const ALuint buffer = freeBuffers_.back();
            freeBuffers_.pop_back();
            alBufferData(buffer, outputChannels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pending_.data() + taken,
                         static_cast<ALsizei>(chunk * sizeof(std::int16_t)), frequency_);
            alSourceQueueBuffers(source_, 1, &buffer);
            taken += chunk;
            queuedSamples_ += static_cast<std::int64_t>(chunk / outputChannels_);
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(taken));
    }
    ALint queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    if (playing_ && !suspended_ && queued > 0 && !isSourcePlaying())
        alSourcePlay(source_);
}

void OpenAL_AudioInterface::pause()
{
    playing_ = false;
    alSourcePause(source_);
}

void OpenAL_AudioInterface::play()
{
    playing_ = true;
    // The source starts at the next update, once something is queued.
}

void OpenAL_AudioInterface::flush()
{
    alSourceStop(source_);
    ALint queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    while (queued-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        freeBuffers_.push_back(buffer);
    }
    queuedSamples_ = 0;
    const std::lock_guard<std::mutex> lock(pendingMutex_);
    pending_.clear();
}

void OpenAL_AudioInterface::setSuspended(bool suspended)
{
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
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_ != nullptr)
        alcCloseDevice(device_);
}

TheoraAudioInterface* OpenAL_AudioInterfaceFactory::createInstance(TheoraVideoClip* owner, int channels, int frequency)
{
    if (context_ == nullptr || channels <= 0 || frequency <= 0)
        return nullptr;
    return new OpenAL_AudioInterface(*this, owner, channels, frequency);
}

void OpenAL_AudioInterfaceFactory::setSuspended(bool suspended)
{
    suspended_ = suspended;
    for (OpenAL_AudioInterface* audio : interfaces_)
        audio->setSuspended(suspended);
}
