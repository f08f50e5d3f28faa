#include "game/FrameLoop.h"

#include <algorithm>

#include <SDL/SDL.h>

#include "platform/win32/Process.h"
#include "platform/win32/StopWatchdog.h"
#include "scene/core/FrameRequests.h"
#include "scene/logic/ObjectManager.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

std::uint32_t SdlFrameClock::ticks()
{
    return SDL_GetTicks();
}

void SdlFrameClock::delay(std::uint32_t ms)
{
    SDL_Delay(ms);
}

bool EngineFrameWork::isIdle()
{
    return SceneManager::isSuspended() || SceneManager::isPaused();
}

bool EngineFrameWork::pollEvents()
{
    return SceneManager::pollEvents();
}

bool EngineFrameWork::isStopRequested()
{
    return platform::isStopRequested();
}

void EngineFrameWork::resetProcessed()
{
    ObjectManager::resetProcessed();
}

void EngineFrameWork::processEvents(bool firstPass)
{
    ObjectManager::processEvents(firstPass);
}

void EngineFrameWork::update(int dt)
{
    SceneManager::update(dt);
}

void EngineFrameWork::draw()
{
    SceneManager::draw();
}

void EngineFrameWork::processRequests()
{
    vantor::processRequests();
}

void FrameLoop::start()
{
    frameStart_ = clock_.ticks();
}

FrameLoop::Pass FrameLoop::runPass()
{
    // The main thread is back for another pass: whatever the last one did has come back.
    platform::markProgress("the frame loop");
    // Looked at before anything else: an idle game (a minimised window) obeys it as well.
    if (work_.isStopRequested()) {
        quit_ = true;
        return Pass::Stopped;
    }
    std::uint32_t now = clock_.ticks();
    // Unsigned: a counter that wrapped still gives the time since the frame start.
    std::uint32_t elapsed = now - frameStart_;

    if (work_.isIdle()) {
        if (!work_.pollEvents())
            return Pass::QuitNow;
        // The frame start stays: the first frame afterwards neither waits nor steps further.
        clock_.delay(IDLE_SLEEP_MS);
        return Pass::Idle;
    }

    work_.resetProcessed();
    work_.processEvents(true);
    if (!work_.pollEvents())
        quit_ = true; // the frame still runs to its end

    if (elapsed < MIN_FRAME_MS) {
        clock_.delay(MIN_FRAME_MS - elapsed);
        now = clock_.ticks();
        elapsed = now - frameStart_;
    }
    const int dt = static_cast<int>(std::min(MAX_STEP_MS, elapsed));

    work_.update(dt);
    work_.processEvents(false);
    work_.draw();
    frameStart_ = now;
    work_.processRequests();
    return Pass::Frame;
}

void FrameLoop::run()
{
    while (!quit_) {
        if (runPass() == Pass::QuitNow)
            platform::exitProcess(0);
    }
}

} // namespace vantor
