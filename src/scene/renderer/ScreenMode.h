#pragma once

#include <cstdint>

#include "scene/base/Vectors.h"

namespace vantor {

// The native handle of the game window (0 until known).
using WindowHandle = std::uintptr_t;

// A point in whole pixels: window pixels or logical game coordinates.
struct IntPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const IntPoint&) const = default;
};

// How the game's fixed logical screen is shown: in a window of exactly the game size, or
// full screen at the desktop's size with the picture scaled up and letterboxed so that the
// game's aspect ratio is kept.
struct ScreenMode {
    std::int32_t windowWidth = 0; // client area: the desktop in full screen, else the game size
    std::int32_t windowHeight = 0;
    std::int32_t scaledWidth = 0; // the game picture inside the window after scaling
    std::int32_t scaledHeight = 0;
    std::int32_t gameWidth = 0; // the logical game size
    std::int32_t gameHeight = 0;
    std::int32_t offsetX = 0; // top-left corner of the scaled picture (the letterbox bars)
    std::int32_t offsetY = 0;
    std::int32_t colorDepth = 0; // bits per pixel
    bool fullScreen = true;
    WindowHandle windowHandle = 0;

    ScreenMode() = default;
    // The mode for a game of gameW x gameH: in full screen on the desktop (desktopSize),
    // otherwise in a window of the game size. The handle is 0.
    ScreenMode(int gameW, int gameH, int depth, bool full);

    // The same arithmetic with the window size given: full screen uses windowW x windowH
    // (the desktop), a window always has the game size. An empty game or desktop size gives
    // no scaled picture (all zero) instead of dividing by zero; an empty desktop (SDL's dummy
    // driver reports 0 x 0) is taken as the game size.
    static ScreenMode fit(int gameW, int gameH, int depth, bool full, int desktopW, int desktopH);

    // Complete: the window handle and the game size are known.
    bool isValid() const { return windowHandle != 0 && gameWidth != 0 && gameHeight != 0; }

    bool operator==(const ScreenMode&) const = default;
};

// The desktop's size as SDL reports it before the first video mode is set (afterwards SDL
// reports the mode's size, so the first reading made without a mode is kept). 0 x 0 when SDL
// video is not running or the driver cannot tell.
struct DesktopSize {
    int width = 0;
    int height = 0;
};
DesktopSize desktopSize();

// The view rectangles, in logical coordinates (centre x, centre y, width, height): the
// current view is what the projection shows now; the saved view is the whole logical screen,
// set when the screen is set up, to which camera changes return.
void initView(const Vector4d& rect);
// The current view becomes the saved one; the projection follows at the next applyView.
void resetView();
void setView(const Vector4d& rect);
// Hands the current view, each component rounded to single precision, to the current
// renderer as its projection.
void applyView();
Vector4d getView();
Vector4d getSavedView();
bool isViewChanged();

} // namespace vantor
