#include "support/XPointer.h"

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>

#include <X11/Xlib.h>

namespace vantor::test {

bool warpXPointer(int x, int y)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11 || info.info.x11.window == 0)
        return false;
    // A connection of its own, as another client's (the device driver's) would be: SDL's
    // is SDL's to read from.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XWarpPointer(display, None, info.info.x11.window, 0, 0, 0, 0, x, y);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

} // namespace vantor::test
