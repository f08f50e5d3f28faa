#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/video/TheoraVideoClip.h"

class TheoraAudioInterfaceFactory;

// Owns every open clip and the worker threads that decode them ahead. Clips are made,
// advanced and destroyed from one thread (the frame loop's); the workers only decode.
class TheoraVideoManager {
public:
    using LogFunction = void (*)(const std::string&);

    explicit TheoraVideoManager(int workerThreads = 1);
    TheoraVideoManager(const TheoraVideoManager&) = delete;
    TheoraVideoManager& operator=(const TheoraVideoManager&) = delete;
    // Stops and joins the workers, then destroys the clips that are left.
    ~TheoraVideoManager();

    // Every later clip with sound gets its sound side from `factory` (not owned).
    void setAudioInterfaceFactory(TheoraAudioInterfaceFactory* factory) { audioFactory_ = factory; }
    TheoraAudioInterfaceFactory* getAudioInterfaceFactory() const { return audioFactory_; }

    // Opens the file at `path` in the virtual file system. Throws std::runtime_error
    // naming the reason when it is missing, not Ogg, has no Theora stream or broken headers.
    TheoraVideoClip* createVideoClip(const std::string& path, TheoraOutputMode mode = TH_RGB,
                                     int precachedFrames = 16, bool usePower2Stride = false);
    // Waits for a decode of the clip in progress, then destroys it.
    void destroyVideoClip(TheoraVideoClip* clip);
    // Advances every clip's clock by `seconds`.
    void update(float seconds);

    int getNumClips() const;
    // Where the kit's own messages go (one text each); none by default.
    static void setLogFunction(LogFunction function) { logFunction_ = function; }
    static void log(const std::string& text);

private:
    friend class TheoraVideoClip;

    void work();
    // A clip wants the worker again (a frame was taken, a restart); wakes it.
    void wake();
    TheoraVideoClip* pickClip();

    TheoraAudioInterfaceFactory* audioFactory_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable clipIdle_;
    std::vector<std::unique_ptr<TheoraVideoClip>> clips_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
    static inline LogFunction logFunction_ = nullptr;
};
