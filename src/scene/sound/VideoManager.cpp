#include "scene/sound/VideoManager.h"

#include <cstdint>
#include <cstdlib>
#include <exception>

#include "platform/video/OpenAL_AudioInterfaceFactory.h"
#include "platform/video/TheoraVideoManager.h"
#include "scene/base/Logger.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/VideoManager";
constexpr std::uint64_t LOG_ERROR_CODE = 1;

// Made on the first use and kept to the end of the process (reachable, so not a leak):
// objects destroyed by static destructors after the exit hook still find it, shut.
VideoManager* made = nullptr;

void logKitText(const std::string& text)
{
    VLOG(LOG_INFO, FILE_CONST, "vantor::VideoManager::log") << text << logEnd;
}

} // namespace

VideoManager::VideoManager() = default;

VideoManager::~VideoManager() = default;

VideoManager& VideoManager::instance()
{
    if (made == nullptr) {
        made = new VideoManager();
        made->init();
        std::atexit(&VideoManager::shutdownIfMade);
    }
    return *made;
}

VideoManager* VideoManager::ifMade()
{
    return made;
}

void VideoManager::shutdownIfMade()
{
    if (made != nullptr)
        made->shutdown();
}

void VideoManager::init()
{
    TheoraVideoManager::setLogFunction(&logKitText);
    manager_ = std::make_unique<TheoraVideoManager>(1);
    audioFactory_ = std::make_unique<OpenAL_AudioInterfaceFactory>();
    manager_->setAudioInterfaceFactory(audioFactory_.get());
}

TheoraVideoClip* VideoManager::open(const std::string& fileName)
{
    if (manager_ == nullptr || audioFactory_ == nullptr)
        return nullptr;
    try {
        TheoraVideoClip* clip = manager_->createVideoClip(fileName, TH_RGB, 16, false);
        clip->pause();
        return clip;
    } catch (const std::exception& problem) {
        // A video that cannot play is skipped: the player shows nothing and ends at once.
        VLOG(LOG_ERROR_CODE, FILE_CONST, "vantor::VideoManager::open")
            << "ERROR: failed to open video " << fileName << " (" << problem.what() << ")" << logEnd;
    }
    return nullptr;
}

bool VideoManager::destroyClip(TheoraVideoClip* clip)
{
    if (manager_ == nullptr || audioFactory_ == nullptr || clip == nullptr)
        return false;
    manager_->destroyVideoClip(clip);
    return true;
}

void VideoManager::update(int dt)
{
    if (manager_ != nullptr)
        manager_->update(static_cast<float>(dt) / 1000.0f);
}

void VideoManager::shutdown()
{
    // The clips (and their sound sources) go before the sound device.
    manager_.reset();
    audioFactory_.reset();
}

void VideoManager::setSuspended(bool suspended)
{
    if (audioFactory_ != nullptr)
        audioFactory_->setSuspended(suspended);
}

} // namespace vantor
