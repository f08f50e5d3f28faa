#include "scene/renderer/ScreenMode.h"

#include <cstdlib>

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>

#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"

namespace vantor {

namespace {

constexpr const char* GAME_TITLE = "Quillmoor Enigma";

// SDL_HWSURFACE | SDL_HWACCEL | SDL_HWPALETTE | SDL_DOUBLEBUF, and for full screen also
// SDL_FULLSCREEN | SDL_NOFRAME.
constexpr Uint32 WINDOW_FLAGS = 0x60000101u;
constexpr Uint32 FULL_SCREEN_FLAGS = 0xE0000121u;

DesktopSize desktop_;
bool desktopKnown_ = false;

Vector4d currentView_;
Vector4d savedView_;

} // namespace

DesktopSize desktopSize()
{
    if (desktopKnown_)
        return desktop_;
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info == nullptr)
        return {};
    const DesktopSize size{info->current_w, info->current_h};
    // Once a mode is set SDL reports the mode instead of the desktop, so only a reading
    // made before the first mode is kept.
    if (SDL_GetVideoSurface() == nullptr) {
        desktop_ = size;
        desktopKnown_ = true;
    }
    return size;
}

ScreenMode::ScreenMode(int gameW, int gameH, int depth, bool full)
{
    DesktopSize desktop;
    if (full)
        desktop = desktopSize();
    *this = fit(gameW, gameH, depth, full, desktop.width, desktop.height);
}

ScreenMode ScreenMode::fit(int gameW, int gameH, int depth, bool full, int desktopW, int desktopH)
{
    ScreenMode mode;
    mode.gameWidth = gameW;
    mode.gameHeight = gameH;
    mode.colorDepth = depth;
    mode.fullScreen = full;
    mode.windowHandle = 0;

    int windowW = gameW;
    int windowH = gameH;
    if (full && desktopW > 0 && desktopH > 0) {
        windowW = desktopW;
        windowH = desktopH;
    }
    mode.windowWidth = windowW;
    mode.windowHeight = windowH;
    // Without a game size (configuration keys missing) there is no picture to place.
    if (gameW <= 0 || gameH <= 0 || windowW <= 0 || windowH <= 0)
        return mode;

    const float w = static_cast<float>(gameW);
    const float h = static_cast<float>(gameH);
    const float W = static_cast<float>(windowW);
    const float H = static_cast<float>(windowH);
    float scaledW, scaledH, offsetX, offsetY;
    if (w / h <= W / H) {
        // The window is at least as wide as the game: bars left and right, or none.
        const float t = H / h;
        scaledH = H;
        scaledW = w * t;
        offsetX = (W - scaledW) / 2.0f;
        offsetY = 0.0f;
    } else {
        // The game is wider: bars above and below.
        const float t = W / w;
        scaledW = W;
        scaledH = h * t;
        offsetY = (H - scaledH) / 2.0f;
        offsetX = 0.0f;
    }
    mode.scaledWidth = static_cast<std::int32_t>(scaledW);
    mode.scaledHeight = static_cast<std::int32_t>(scaledH);
    mode.offsetX = static_cast<std::int32_t>(offsetX);
    mode.offsetY = static_cast<std::int32_t>(offsetY);
    return mode;
}

void RendererBase::setViewportRect(const ScreenMode& mode)
{
    const auto scaledW = static_cast<std::uint32_t>(mode.scaledWidth);
    const auto scaledH = static_cast<std::uint32_t>(mode.scaledHeight);
    // The horizontal centre may fall on a half pixel; the vertical one is rounded down.
    const double centreX = mode.offsetX + scaledW / 2.0;
    const double centreY = static_cast<double>(mode.offsetY + static_cast<std::int64_t>(scaledH / 2));
    setViewport(Vector4d(centreX, centreY, static_cast<double>(scaledW), static_cast<double>(scaledH)));
}

void RendererBase::createWindow(const ScreenMode& mode)
{
    // The Direct3D renderer draws with a software device into whatever surface SDL gives,
    // so no particular SDL video driver is forced here (the environment's choice, e.g. the
    // dummy driver of the tests, stays in force).

    // The previous window's surface belongs to SDL, which frees it when the mode changes.
    surface_ = nullptr;

    // Read the desktop size before the first mode replaces it in SDL's report.
    desktopSize();

    Uint32 flags = WINDOW_FLAGS;
    if (mode.fullScreen) {
        flags = FULL_SCREEN_FLAGS;
    } else {
        // A window of exactly the game size, placed by SDL in the middle of the desktop;
        // the window manager adds the frame and caption around the client area.
        setenv("SDL_VIDEO_CENTERED", "1", 1);
    }
    SDL_WM_SetCaption(GAME_TITLE, nullptr);
    surface_ = SDL_SetVideoMode(mode.windowWidth, mode.windowHeight, mode.colorDepth, flags);
}

WindowHandle RendererBase::getWindowHandle()
{
    static SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) == 1) {
#if defined(SDL_VIDEO_DRIVER_X11)
        if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.window != 0)
            return static_cast<WindowHandle>(info.info.x11.window);
#endif
    }
    // A video driver without a window system (SDL's dummy driver) has no native window; the
    // open video surface then stands for it, so that a mode with an open window is complete.
    if (SDL_Surface* screen = SDL_GetVideoSurface())
        return reinterpret_cast<WindowHandle>(screen);
    return 0;
}

void initView(const Vector4d& rect)
{
    currentView_ = rect;
    savedView_ = rect;
}

void resetView() { currentView_ = savedView_; }

void setView(const Vector4d& rect)
{
    currentView_ = rect;
    applyView();
}

void applyView()
{
    const Vector4d projection(static_cast<float>(currentView_.x_), static_cast<float>(currentView_.y_),
                              static_cast<float>(currentView_.w_), static_cast<float>(currentView_.h_));
    getRenderer().setProjection(projection);
}

Vector4d getView() { return currentView_; }

Vector4d getSavedView() { return savedView_; }

bool isViewChanged() { return currentView_ != savedView_; }

} // namespace vantor
