#pragma once

#include <GL/glew.h>

#include <dlfcn.h>
#include <link.h>

#include <SDL/SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/renderer/ImageManager.h"
#include "scene/renderer/OpenGL/OpenGLRenderer.h"
#include "scene/renderer/RendererSelection.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"
#include "support/TextureFolder.h"
#include "support/WaitUntil.h"

#include "support/Sanitizers.h"

#if VANTOR_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace vantor::test {

// SDL 1.2's X11 OpenGL set-up and libX11 keep a few blocks they never free (the chosen
// visual of every video mode, some strings of the display connection). While one of these
// lives, what the current thread allocates is left out of the leak check. Without the leak
// checker it does nothing: a guard that is only held for its scope, never read.
class [[maybe_unused]] IgnoringSystemLeaks {
public:
#if VANTOR_ADDRESS_SANITIZER
    IgnoringSystemLeaks() { __lsan_disable(); }
    ~IgnoringSystemLeaks() { __lsan_enable(); }
#else
    IgnoringSystemLeaks() = default;
#endif
    IgnoringSystemLeaks(const IgnoringSystemLeaks&) = delete;
    IgnoringSystemLeaks& operator=(const IgnoringSystemLeaks&) = delete;
};

// Whether the run is a CI run, where a missing OpenGL context is a failure, not a skip.
inline bool isCiRun()
{
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::strcmp(ci, "true") == 0;
}

// Mesa's driver module is unloaded when SDL closes the display, and what it still holds
// would then count as leaked. Holding one more reference keeps it loaded to the end.
inline void keepOpenGLDriversLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr)
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD);
            return 0;
        },
        nullptr);
}

// Brings SDL's video up on the X display. A virtual X server on a busy machine refuses a
// connection now and then, for a moment or for seconds: the display counts as missing only
// when it has not answered within the hang limit (in CI; elsewhere, where there may truly be
// no display, after a few seconds).
inline bool startSdlVideo()
{
    const std::chrono::milliseconds limit = isCiRun() ? HANG_LIMIT : std::chrono::seconds(5);
    return waitUntil([] { return SDL_Init(SDL_INIT_VIDEO) == 0; }, limit);
}

// Skips the test (fails it in CI) when the condition does not hold. Only in SetUp or in
// a test body: both macros return from the function.
#define VANTOR_REQUIRE_GL(condition, why)                                                              \
    do {                                                                                               \
        if (!(condition)) {                                                                            \
            if (::vantor::test::isCiRun())                                                             \
                FAIL() << "no OpenGL context in CI: " << (why);                                        \
            else                                                                                       \
                GTEST_SKIP() << "no OpenGL context (needs an X display, e.g. xvfb-run): " << (why);    \
        }                                                                                              \
    } while (false)

// An OpenGL game window of 1024 x 768 opened by the OpenGL renderer, which is the current
// renderer for the test. Game coordinates and window pixels coincide; pixels are read
// back from the frame being drawn (the back buffer).
// SDL's video on the X display comes up for a suite's first test and ends after its last:
// bringing it up and opening the window cost seconds, more than most tests. Each test
// starts the renderer afresh and opens the window in its mode again, which keeps the
// window of the same mode, with its textures given back and its drawing states reset.
class OpenGLWindow : public ::testing::Test {
protected:
    static constexpr int WIDTH = 1024;
    static constexpr int HEIGHT = 768;

    static void TearDownTestSuite() { endVideo(); }

    void SetUp() override
    {
        useUserDataFolder(home_);
        previousKind_ = rendererKind_;
        rendererKind_ = RENDERER_OPENGL;
        // Every test gets the dummy driver, which has no OpenGL.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        const char* display = std::getenv("DISPLAY");
        VANTOR_REQUIRE_GL(display != nullptr && *display != '\0', "DISPLAY is not set");
        {
            const IgnoringSystemLeaks ignoring;
            if (!videoStarted_) {
                VANTOR_REQUIRE_GL(startSdlVideo(), SDL_GetError());
                videoStarted_ = true;
            }
            openWindow();
            keepOpenGLDriversLoaded();
        }
        VANTOR_REQUIRE_GL(renderer_.getDeviceState() == DEVICE_READY, SDL_GetError());
    }

    void TearDown() override
    {
        // Textures of this context must not outlive it in the cache.
        if (videoStarted_)
            ImageManager::reset();
        if (!keepsVideoForTheNextTest())
            endVideo();
        rendererKind_ = previousKind_;
        for (const char* key : {"screen_width", "screen_height", "full_screen", "physics_debug"})
            configuration_.erase(key);
    }

    // False for a window opened inside a test of another fixture, whose suite's end would
    // not close it: its video ends with the test.
    virtual bool keepsVideoForTheNextTest() const { return true; }

    static void endVideo()
    {
        if (!videoStarted_)
            return;
        const IgnoringSystemLeaks ignoring;
        SDL_Quit();
        videoStarted_ = false;
    }

    void openWindow(bool fullScreen = false)
    {
        const IgnoringSystemLeaks ignoring;
        renderer_.start();
        renderer_.initScreen(ScreenMode(WIDTH, HEIGHT, 32, fullScreen));
    }

    // A new frame on a black screen, with the whole game screen in view.
    void beginFrame()
    {
        renderer_.beginFrame();
        renderer_.clearScreen();
    }

    // The colour at a game point, once what is pending is drawn.
    Rgba pixel(int x, int y)
    {
        renderer_.flushQuads();
        std::uint8_t rgba[4] = {};
        glReadPixels(x, HEIGHT - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return Rgba{rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    // A quad over [x, x + w) x [y, y + h) in the scene objects' corner order (bottom-left,
    // top-left, top-right, bottom-right), showing the texture's texel rectangle.
    void quad(float x, float y, float w, float h, const Texture& texture, float r = 1.0f, float g = 1.0f,
              float b = 1.0f, float a = 1.0f)
    {
        const float u0 = texture.txo_, v0 = texture.tyo_, u1 = texture.txc_, v1 = texture.tyc_;
        renderer_.drawQuad(Vertex(x, y + h, u0, v1, r, g, b, a), Vertex(x, y, u0, v0, r, g, b, a),
                           Vertex(x + w, y, u1, v0, r, g, b, a), Vertex(x + w, y + h, u1, v1, r, g, b, a),
                           texture);
    }
    void solid(float x, float y, float w, float h, float r, float g, float b, float a = 1.0f)
    {
        quad(x, y, w, h, Texture(), r, g, b, a);
    }

    // An image of one colour in the test folder, loaded by the renderer.
    Texture plainTexture(const std::string& name, int width, int height, Rgba colour)
    {
        images_.writePng(name, TestImage(width, height, colour));
        return renderer_.loadTexture(name, "/textures/");
    }

    TempDir home_;
    TextureFolder images_;
    OpenGLRenderer& renderer_ = OpenGLRenderer::instance();

private:
    int previousKind_ = 0;
    static inline bool videoStarted_ = false;
};

// A colour within `tolerance` of the expected one in every channel.
inline ::testing::AssertionResult near(const Rgba& actual, const Rgba& expected, int tolerance = 2)
{
    auto close = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", "
                                         << int(actual.b) << "), expected (" << int(expected.r) << ", "
                                         << int(expected.g) << ", " << int(expected.b) << ") within "
                                         << tolerance;
}

inline constexpr Rgba BLACK{0, 0, 0, 255};
inline constexpr Rgba WHITE{255, 255, 255, 255};
inline constexpr Rgba RED{255, 0, 0, 255};
inline constexpr Rgba GREEN{0, 255, 0, 255};
inline constexpr Rgba BLUE{0, 0, 255, 255};

} // namespace vantor::test
