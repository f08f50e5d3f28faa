#include "game/FrameLoop.h"

#include <algorithm>

#include <SDL/SDL.h>

#include "platform/win32/Process.h"
#include "scene/core/GameCore.h"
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

namespace {

// Hooks into the scene manager and the event bus, whose frame operations arrive with their
// own work. Until a build has them, a frame does what the engine already offers: the
// window's queue is drained for a quit request, and nothing else advances.
template <class S = SceneManager>
bool sceneManagerIdle()
{
    bool idle = false;
    if constexpr (requires(S& s) { s.isSuspended(); })
        idle = idle || S::instance().isSuspended();
    if constexpr (requires(S& s) { s.isPaused(); })
        idle = idle || S::instance().isPaused();
    return idle;
}

template <class S = SceneManager>
bool pollWindowEvents()
{
    if constexpr (requires(S& s) { s.pollEvents(); }) {
        return S::instance().pollEvents();
    } else {
        bool goOn = true;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
            goOn = goOn && event.type != SDL_QUIT;
        return goOn;
    }
}

template <class S = SceneManager>
void updateScenes(int dt)
{
    if constexpr (requires(S& s) { s.update(dt); })
        S::instance().update(dt);
}

template <class S = SceneManager>
void drawScenes()
{
    if constexpr (requires(S& s) { s.draw(); })
        S::instance().draw();
}

template <class O = ObjectManager>
void resetRules()
{
    if constexpr (requires(O& o) { o.resetProcessed(); })
        O::instance().resetProcessed();
}

template <class O = ObjectManager>
void runEventBus(bool firstPass)
{
    if constexpr (requires(O& o) { o.processEvents(firstPass); })
        O::instance().processEvents(firstPass);
}

} // namespace

bool EngineFrameWork::isIdle()
{
    return sceneManagerIdle();
}

bool EngineFrameWork::pollEvents()
{
    return pollWindowEvents();
}

void EngineFrameWork::resetProcessed()
{
    resetRules();
}

void EngineFrameWork::processEvents(bool firstPass)
{
    runEventBus(firstPass);
}

void EngineFrameWork::update(int dt)
{
    updateScenes(dt);
}

void EngineFrameWork::draw()
{
    drawScenes();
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
