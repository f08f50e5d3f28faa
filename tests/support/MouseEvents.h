#pragma once

#include <SDL/SDL.h>

namespace vantor::test {

// The mouse events the window system hands SDL, at a point of the window, as the game reads
// them from SDL's queue.
inline SDL_Event mouseMotion(int x, int y)
{
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = static_cast<Uint16>(x);
    motion.motion.y = static_cast<Uint16>(y);
    return motion;
}

inline SDL_Event mouseButton(int x, int y, bool down, Uint8 which = SDL_BUTTON_LEFT)
{
    SDL_Event button{};
    button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    button.button.button = which;
    button.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    button.button.x = static_cast<Uint16>(x);
    button.button.y = static_cast<Uint16>(y);
    return button;
}

} // namespace vantor::test
