/*
 * Reads whole video files into memory, makes clips of them and shares their decoding among worker
 * threads. A worker picks a clip, marks it busy, decodes one step and clears the mark, then picks
 * again. One mutex guards the clip list's changes, the busy marks and the stop flag, and is not
 * held during the decoding itself. One condition variable wakes workers for possible work, the
 * other tells a pending destroy that a decode has ended.
 */
#include "platform/video/TheoraVideoManager.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include <physfs.h>

#include "platform/video/TheoraDecoder.h"

namespace {

// The whole file, read through the virtual file system; throws with the reason.
std::vector<unsigned char> readWholeFile(const std::string& path)
{
    if (PHYSFS_isInit() == 0)
        throw std::runtime_error("the file system is not running");
    PHYSFS_File* file = PHYSFS_openRead(path.c_str());
    if (file == nullptr)
        throw std::runtime_error("file not found");
    const PHYSFS_sint64 length = PHYSFS_fileLength(file);
    std::vector<unsigned char> data;
    // PhysicsFS gives -1 for a length it cannot tell; that, like an empty file, yields an empty
    // vector rather than an exception.
    if (length > 0) {
        data.resize(static_cast<std::size_t>(length));
        const PHYSFS_sint64 read = PHYSFS_readBytes(file, data.data(), static_cast<PHYSFS_uint64>(length));
        // A short read keeps just the bytes that came. A failed one returns -1, which must not
        // reach the cast to an unsigned size.
        data.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    }
    PHYSFS_close(file);
    return data;
}

} // namespace

TheoraVideoManager::TheoraVideoManager(int workerThreads)
{
    // Zero or a negative count still gives one worker, since without any no clip would be decoded.
    const int count = std::max(1, workerThreads);
    for (int i = 0; i < count; ++i)
        workers_.emplace_back([this] { work(); });
    log("video manager: " + std::to_string(count) + " decoding thread(s)");
}

TheoraVideoManager::~TheoraVideoManager()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    workAvailable_.notify_all();
    // A worker may still be inside decodeOne, so all are joined before the clips go.
    for (std::thread& worker : workers_)
        worker.join();
    clips_.clear();
}

void TheoraVideoManager::log(const std::string& text)
{
    if (logFunction_ != nullptr)
        logFunction_(text);
}

TheoraVideoClip* TheoraVideoManager::createVideoClip(const std::string& path, TheoraOutputMode /*mode*/,
                                                     int precachedFrames, bool /*usePower2Stride*/)
{
    auto decoder = std::make_unique<TheoraDecoder>(readWholeFile(path));
    decoder->open();
    // Both sound answers are taken now because the move below leaves decoder null.
    const std::string soundProblem = decoder->getSoundProblem();
    const bool sound = decoder->hasSound();
    std::unique_ptr<TheoraVideoClip> clip(new TheoraVideoClip(*this, path, std::move(decoder), precachedFrames));
    TheoraVideoClip* made = clip.get();
    log("video clip " + path + ": " + std::to_string(made->getWidth()) + "x" + std::to_string(made->getHeight())
        + ", " + std::to_string(made->getFPS()) + " fps, "
        + (sound ? (made->getAudioInterface() != nullptr ? "with sound" : "sound not played (no sound device)")
                 : (soundProblem.empty() ? "no sound" : "silent: " + soundProblem)));
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        clips_.push_back(std::move(clip));
    }
    workAvailable_.notify_all();
    return made;
}

void TheoraVideoManager::destroyVideoClip(TheoraVideoClip* clip)
{
    // Declared outside the locked block, so the clip's destructor runs after mutex_ is released.
    std::unique_ptr<TheoraVideoClip> doomed;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto it = std::find_if(clips_.begin(), clips_.end(),
                                     [clip](const std::unique_ptr<TheoraVideoClip>& held) { return held.get() == clip; });
        if (it == clips_.end())
            return;
        // Out of the list first, so no worker picks it again; then wait out a decode.
        doomed = std::move(*it);
        clips_.erase(it);
        clipIdle_.wait(lock, [&doomed] { return !doomed->busy_; });
    }
}

void TheoraVideoManager::update(float seconds)
{
    // Clips are added and removed only on this thread, so the list can be walked unlocked.
    for (const std::unique_ptr<TheoraVideoClip>& clip : clips_)
        clip->update(seconds);
}

int TheoraVideoManager::getNumClips() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(clips_.size());
}

void TheoraVideoManager::wake()
{
    {
        // Taking the mutex for a moment keeps the wake-up from falling between a worker's failed
        // check and its sleep, where it would be lost.
        const std::lock_guard<std::mutex> lock(mutex_);
    }
    workAvailable_.notify_all();
}

// Runs with mutex_ held, as the wait condition in work. On a tie the earlier clip wins: ready
// counts 5, 2, 2 choose the second.
TheoraVideoClip* TheoraVideoManager::pickClip()
{
    // The clip with the fewest frames ready goes first, so no clip starves.
    TheoraVideoClip* chosen = nullptr;
    int fewest = std::numeric_limits<int>::max();
    for (const std::unique_ptr<TheoraVideoClip>& clip : clips_) {
        if (clip->busy_ || !clip->wantsWork())
            continue;
        const int ready = clip->getNumReadyFrames();
        if (ready < fewest) {
            fewest = ready;
            chosen = clip.get();
        }
    }
    return chosen;
}

void TheoraVideoManager::work()
{
    for (;;) {
        TheoraVideoClip* clip = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // When stopping, pickClip is not called and clip may be null, so the stop check must
            // come before clip is used.
            workAvailable_.wait(lock, [this, &clip] { return stopping_ || (clip = pickClip()) != nullptr; });
            if (stopping_)
                return;
            clip->busy_ = true;
        }
        clip->decodeOne();
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // Once the lock is released after this, a waiting destroy may delete the clip, so the
            // worker does not touch it again.
            clip->busy_ = false;
        }
        clipIdle_.notify_all();
    }
}
