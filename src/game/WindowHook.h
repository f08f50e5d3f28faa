#pragma once

#include <SDL/SDL_events.h>

namespace vantor {

// The game window's own look at its messages, before the event queue: the renderer learns
// at once when the application gains or loses the player's attention, whichever part of
// the engine happens to pump events. SDL hands every event to one filter as it pumps them
// on the frame loop's thread; the hook takes that place and passes each event on to the
// filter that was there.

// Puts gameWindowProc in front of the filter that is installed now, keeping that one.
void installWindowHook();

// Activation changes (input focus or the window shown or minimised) call the current
// renderer's onActivate or onDeactivate. Every event is then passed to the kept filter, and
// its answer (1 keeps the event in the queue, 0 drops it) is the result; without one, 1.
int SDLCALL gameWindowProc(const SDL_Event* event);

} // namespace vantor
