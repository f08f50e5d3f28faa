/*
 * Checks the path from a game size to a picture on the screen. ScreenMode::fit scales the game
 * size into the desktop and centres it, and setViewportRect turns the resulting area into a
 * viewport given by its centre and size. The view tests share one view and one saved view through
 * free functions, so each begins with initView; setView, resetView and applyView then decide when
 * the projection follows. The window tests need SDL video open first, and a mode becomes valid
 * only after createWindow has run and the window's handle has been copied into it.
 */
#include "scene/renderer/ScreenMode.h"

#include <SDL/SDL.h>

#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/renderer/Mock/MockRenderer.h"
#include "scene/renderer/RendererSelection.h"
#include "support/RecordingRenderer.h"

namespace vantor {
namespace {

using test::RecordingRenderer;

// The smaller of the two ratios, desktop to game, scales both sides, and what is left over is
// split into two equal bars. For 1024x768 on 1920x1080 the height decides: 1080 / 768 is 1.40625,
// the width becomes 1440, and (1920 - 1440) / 2 gives the offset 240. On 1280x1024 the width
// decides with 1.25, so the height is 960 and the offset 32. A game size with a zero side gives a
// zero scaled area instead of a division by zero.
TEST(ScreenModeLetterbox, KeepsTheGameAspectOnAnyDesktop)
{
    const struct {
        const char* name;
        int gameW, gameH;
        bool full;
        int desktopW, desktopH;
        int windowW, windowH, scaledW, scaledH, offsetX, offsetY;
    } cases[] = {
        {"wide desktop: bars left and right", 1024, 768, true, 1920, 1080, 1920, 1080, 1440, 1080, 240, 0},
        {"tall desktop: bars above and below", 1024, 768, true, 1280, 1024, 1280, 1024, 1280, 960, 0, 32},
        {"same ratio: no bars", 800, 600, true, 1600, 1200, 1600, 1200, 1600, 1200, 0, 0},
        {"smaller desktop scales down", 1024, 768, true, 800, 600, 800, 600, 800, 600, 0, 0},
        // 1080 / 700 scales the width to 1542.857..., the bar to 188.57...: both truncated.
        {"results truncated", 1000, 700, true, 1920, 1080, 1920, 1080, 1542, 1080, 188, 0},
        {"window keeps the game size", 1024, 768, false, 1920, 1080, 1024, 768, 1024, 768, 0, 0},
        {"empty desktop is the game size", 1024, 768, true, 0, 0, 1024, 768, 1024, 768, 0, 0},
        {"no game size: nothing to place", 0, 0, true, 1920, 1080, 1920, 1080, 0, 0, 0, 0},
        {"no game height", 1024, 0, false, 1920, 1080, 1024, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenMode mode = ScreenMode::fit(c.gameW, c.gameH, 32, c.full, c.desktopW, c.desktopH);
        EXPECT_EQ(mode.windowWidth, c.windowW);
        EXPECT_EQ(mode.windowHeight, c.windowH);
        EXPECT_EQ(mode.scaledWidth, c.scaledW);
        EXPECT_EQ(mode.scaledHeight, c.scaledH);
        EXPECT_EQ(mode.offsetX, c.offsetX);
        EXPECT_EQ(mode.offsetY, c.offsetY);
        EXPECT_EQ(mode.gameWidth, c.gameW);
        EXPECT_EQ(mode.gameHeight, c.gameH);
        EXPECT_EQ(mode.colorDepth, 32);
        EXPECT_EQ(mode.fullScreen, c.full);
        // A fitted mode has no window yet, so its handle stays 0 until the caller fills it in.
        EXPECT_EQ(mode.windowHandle, 0u);
    }
}

TEST(ScreenModeLetterbox, DefaultModeIsAnEmptyFullScreen)
{
    const ScreenMode mode;
    EXPECT_TRUE(mode.fullScreen);
    // The fourth argument has to be true, since a default mode is full screen and the comparison
    // would otherwise fail on that flag.
    EXPECT_EQ(mode, ScreenMode::fit(0, 0, 0, true, 0, 0));
    EXPECT_FALSE(mode.isValid());
}

TEST(ScreenModeLetterbox, CompleteOnlyWithHandleAndGameSize)
{
    const struct {
        WindowHandle handle;
        int gameW, gameH;
        bool valid;
    } cases[] = {{7, 1024, 768, true}, {0, 1024, 768, false}, {7, 0, 768, false}, {7, 1024, 0, false}};
    for (const auto& c : cases) {
        // The desktop is left empty because validity does not depend on it: the three invalid rows
        // each zero just one of handle, width and height.
        ScreenMode mode = ScreenMode::fit(c.gameW, c.gameH, 32, false, 0, 0);
        mode.windowHandle = c.handle;
        EXPECT_EQ(mode.isValid(), c.valid) << c.handle << " " << c.gameW << "x" << c.gameH;
    }
}

// The viewport holds the centre of the area, not its corner: 240 + 1440 / 2 is 960. The odd sizes
// show the two axes rounding differently, 1081 / 2 counting as 540 but 1441 / 2 as 720.5.
TEST(ScreenModeViewport, LetterboxedAreaBecomesTheViewport)
{
    const struct {
        int scaledW, scaledH, offsetX, offsetY;
        double centreX, centreY;
    } cases[] = {
        {1440, 1080, 240, 0, 960.0, 540.0},
        {1440, 1081, 240, 0, 960.0, 540.0}, // the half height is rounded down before it is added
        {1441, 1080, 240, 0, 960.5, 540.0}, // the half width is not
        {1280, 960, 0, 32, 640.0, 512.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scaledW << "x" << c.scaledH);
        RecordingRenderer renderer;
        // The mode is filled by hand rather than by fit, so odd sizes that match no desktop can be
        // tried.
        ScreenMode mode;
        mode.scaledWidth = c.scaledW;
        mode.scaledHeight = c.scaledH;
        mode.offsetX = c.offsetX;
        mode.offsetY = c.offsetY;
        renderer.setViewportRect(mode);
        const Vector4d viewport = renderer.getViewport();
        EXPECT_EQ(viewport, Vector4d(c.centreX, c.centreY, c.scaledW, c.scaledH));
    }
}

// Works on the view behind the free functions, which belongs to no fixture object and so outlasts
// a test. A new test has to call initView before it relies on either view.
class ViewRectangle : public ::testing::Test {
protected:
    // The view goes to the current renderer: the draw-nothing one until a kind is chosen.
    RendererBase& renderer_ = getRenderer();
    // Centre x and y, then width and height: 512, 384 is the middle of a 1024x768 screen.
    const Vector4d screen_{512.0, 384.0, 1024.0, 768.0};
    const Vector4d zoomed_{300.0, 200.0, 512.0, 384.0};
};

TEST_F(ViewRectangle, InitViewSetsBothViews)
{
    initView(screen_);
    EXPECT_EQ(getView(), screen_);
    EXPECT_EQ(getSavedView(), screen_);
    EXPECT_FALSE(isViewChanged());
}

TEST_F(ViewRectangle, SetViewMovesTheProjectionAtOnce)
{
    initView(screen_);
    setView(zoomed_);
    EXPECT_EQ(getView(), zoomed_);
    EXPECT_EQ(getSavedView(), screen_);
    EXPECT_TRUE(isViewChanged());
    EXPECT_EQ(renderer_.getProjection(), zoomed_);
}

TEST_F(ViewRectangle, ResetViewReachesTheProjectionOnlyAtTheNextApply)
{
    initView(screen_);
    // Moves the projection away from the screen first; without this step the later checks could
    // not tell a delayed reset from an immediate one.
    setView(zoomed_);
    resetView();
    EXPECT_EQ(getView(), screen_);
    EXPECT_FALSE(isViewChanged());
    EXPECT_EQ(renderer_.getProjection(), zoomed_);
    applyView();
    EXPECT_EQ(renderer_.getProjection(), screen_);
}

// The projection passes through float. Near 512 neighbouring floats lie 2^-14 apart, about
// 0.000061, so 512.1234567891 lands on 512.1234741210938, while 384 is exact and comes back
// unchanged.
TEST_F(ViewRectangle, ProjectionIsRoundedToSinglePrecision)
{
    initView(Vector4d(512.1234567891, 384.0, 1024.0, 768.0));
    applyView();
    const Vector4d projection = renderer_.getProjection();
    EXPECT_EQ(projection.x_, 512.1234741210938);
    EXPECT_EQ(projection.y_, 384.0);
    // The view itself keeps full precision.
    EXPECT_EQ(getView().x_, 512.1234567891);
    // The change test compares the two full-precision views, so the rounding in the projection
    // does not count as a change.
    EXPECT_FALSE(isViewChanged());
}

TEST_F(ViewRectangle, AnyComponentCountsAsAChange)
{
    initView(screen_);
    const Vector4d changed[] = {{513.0, 384.0, 1024.0, 768.0},
                                {512.0, 385.0, 1024.0, 768.0},
                                {512.0, 384.0, 1023.0, 768.0},
                                {512.0, 384.0, 1024.0, 767.5}};
    // No initView is needed between rounds, because setView leaves the saved view alone and each
    // entry is compared with screen_ again.
    for (const Vector4d& view : changed) {
        setView(view);
        EXPECT_TRUE(isViewChanged()) << view.x_ << " " << view.y_ << " " << view.w_ << " " << view.h_;
    }
}

// Opens SDL's video with the dummy driver (the tests' environment); no display needed.
class SdlWindow : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without video.
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    // Also closes the video surface, so a surface pointer must not be kept past the end of a test.
    void TearDown() override { SDL_Quit(); }
};

// Uses a plain TEST rather than the SdlWindow fixture, because video must not be open here.
TEST(SdlWindowless, NoDesktopAndNoHandleWithoutVideo)
{
    EXPECT_EQ(desktopSize().width, 0);
    EXPECT_EQ(desktopSize().height, 0);
    RecordingRenderer renderer;
    EXPECT_EQ(renderer.getWindowHandle(), 0u);
}

TEST_F(SdlWindow, WindowOpensAtTheModeSizeWithTheCaption)
{
    const struct {
        bool full;
    } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.full);
        RecordingRenderer renderer;
        // The dummy driver reports no desktop, so full screen also gets the game size.
        const ScreenMode mode(640, 480, 32, c.full);
        EXPECT_EQ(mode.windowWidth, 640);
        EXPECT_EQ(mode.windowHeight, 480);
        renderer.createWindow(mode);
        // Fatal, since the next lines read through the pointer.
        ASSERT_NE(renderer.getSurface(), nullptr) << SDL_GetError();
        EXPECT_EQ(renderer.getSurface()->w, 640);
        EXPECT_EQ(renderer.getSurface()->h, 480);
        EXPECT_EQ(renderer.getSurface(), SDL_GetVideoSurface());
        // SDL keeps ownership of the caption string, so it is read here and not freed.
        char* title = nullptr;
        SDL_WM_GetCaption(&title, nullptr);
        ASSERT_NE(title, nullptr);
        EXPECT_STREQ(title, "Quillmoor Enigma");
    }
}

TEST_F(SdlWindow, OpenWindowCompletesTheMode)
{
    RecordingRenderer renderer;
    ScreenMode mode(1024, 768, 32, false);
    renderer.createWindow(mode);
    // The handle can be asked for only now: it comes from the open window, and the mode handed to
    // createWindow still carried 0.
    mode.windowHandle = renderer.getWindowHandle();
    EXPECT_NE(mode.windowHandle, 0u);
    EXPECT_TRUE(mode.isValid());
}

// SDL 1.2 has a single video surface, which setting a new mode may replace. The renderer therefore
// has to take up the new pointer, and the comparison with SDL_GetVideoSurface catches a stale one.
TEST_F(SdlWindow, ReopeningTheWindowTakesTheNewSize)
{
    RecordingRenderer renderer;
    renderer.createWindow(ScreenMode(1024, 768, 32, false));
    renderer.createWindow(ScreenMode(800, 600, 32, false));
    ASSERT_NE(renderer.getSurface(), nullptr);
    EXPECT_EQ(renderer.getSurface()->w, 800);
    EXPECT_EQ(renderer.getSurface(), SDL_GetVideoSurface());
}

TEST_F(SdlWindow, FullScreenSwitchTakesTheWindowHandle)
{
    // Set before the switch, because setFullScreen is given only the flag and no size.
    configuration_["screen_width"] = "1024";
    configuration_["screen_height"] = "768";
    RecordingRenderer renderer;
    renderer.createWindow(ScreenMode(1024, 768, 32, true));
    ASSERT_TRUE(renderer.setFullScreen(false));
    const ScreenMode& requested = renderer.getRequestedMode();
    EXPECT_FALSE(requested.fullScreen);
    // The requested mode has to carry the handle of the window already open, or isValid would
    // refuse it.
    EXPECT_EQ(requested.windowHandle, renderer.getWindowHandle());
    EXPECT_TRUE(requested.isValid());
}

} // namespace
} // namespace vantor
