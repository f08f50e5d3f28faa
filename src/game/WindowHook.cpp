#include "game/WindowHook.h"

#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"

namespace vantor {

namespace {

// The filter that was installed before the hook; every event goes on to it.
SDL_EventFilter previousFilter = nullptr;

constexpr Uint8 ACTIVATION_STATES = SDL_APPINPUTFOCUS | SDL_APPACTIVE;

} // namespace

void installWindowHook()
{
    SDL_EventFilter current = SDL_GetEventFilter();
    if (current == &gameWindowProc)
        return; // installed already: keeping itself would pass every event round forever
    previousFilter = current;
    SDL_SetEventFilter(&gameWindowProc);
}

int SDLCALL gameWindowProc(const SDL_Event* event)
{
    if (event != nullptr) {
        switch (event->type) {
        case SDL_ACTIVEEVENT:
            if ((event->active.state & ACTIVATION_STATES) != 0) {
                RendererBase& renderer = getRenderer();
                if (event->active.gain != 0)
                    renderer.onActivate();
                else
                    renderer.onDeactivate();
            }
            break;
        case SDL_VIDEOEXPOSE:
            // A window asks to be painted again. The loop paints the whole picture every
            // frame, so there is nothing to mark as done here, in a window or full screen.
            break;
        default:
            break;
        }
    }
    return previousFilter != nullptr ? previousFilter(event) : 1;
}

} // namespace vantor
