#pragma once

#include <memory>
#include <string>

class OpenAL_AudioInterfaceFactory;
class TheoraVideoClip;
class TheoraVideoManager;

namespace vantor {

// The one video manager: owns the decoding kit (one worker thread) and the sound device
// that clips play their sound through. The scene manager advances it every frame.
class VideoManager {
public:
    // The manager, initialised on the first call.
    static VideoManager& instance();
    // Shuts the manager down when it was ever made (the program's exit path); a later
    // instance() finds it shut.
    static void shutdownIfMade();
    // The manager when a player has made it, else null: the frame and the suspend path ask
    // this, so a game without videos starts no worker thread and opens no sound device.
    static VideoManager* ifMade();

    VideoManager(const VideoManager&) = delete;
    VideoManager& operator=(const VideoManager&) = delete;

    void init();
    // A clip of the file, paused; null without a manager, or when the file cannot be
    // played (one "ERROR: " line says why).
    TheoraVideoClip* open(const std::string& fileName);
    // Whether the clip was destroyed.
    bool destroyClip(TheoraVideoClip* clip);
    // Advances every clip by `dt` milliseconds.
    void update(int dt);
    // Joins the worker and closes the sound device.
    void shutdown();
    // While the game is suspended clips make no sound.
    void setSuspended(bool suspended);

    TheoraVideoManager* getKit() const { return manager_.get(); }
    OpenAL_AudioInterfaceFactory* getAudioFactory() const { return audioFactory_.get(); }

private:
    VideoManager();
    ~VideoManager();

    std::unique_ptr<TheoraVideoManager> manager_;
    std::unique_ptr<OpenAL_AudioInterfaceFactory> audioFactory_;
};

} // namespace vantor
