// The Direct3D renderer's life cycle and device-state machine, texture loading and making,
// batching, coordinate mapping, failures and physics debug drawing, on the software device.
#include "scene/renderer/DX9/DirectXRenderer.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/win32/Process.h"
#include "scene/gui/Cursor.h"
#include "scene/renderer/DX9/DirectXWindow.h"
#include "scene/renderer/OpenGL/OpenGLTestWindow.h"
#include "support/PrivateXServer.h"
#include "support/XPointer.h"

namespace vantor {
namespace {

using platform::d3d9::DeviceCall;
using test::DirectXWindow;
// The renderer's ways of ending the game: each test runs in a process of its own, whose log
// file it reads after the end.
using DirectXWindowFatal = test::DirectXWindow;
using test::Rgba;
using test::TestImage;

// Calls the static packing directly, so no device or window is needed. The packed value is
// 0xAARRGGBB: 0.002 gives floor(0.51 + 0.5) = 1, and 0.998 gives floor(254.49 + 0.5) = 0xFE.
TEST(DirectXRendererRules, VertexColoursPackToDeviceColours)
{
    // The scale is chosen for red, green and blue together. In {128, 0.5, 255, 1} the 0.5 is then
    // half a step out of 255 and rounds to 1, not to 0x80, while alpha 1 still becomes 0xFF.
    const struct {
        float r, g, b, a;
        D3DCOLOR packed;
    } cases[] = {
        {1, 1, 1, 1, 0xFFFFFFFF},
        {0.5f, 0.25f, 0, 1, 0xFF804000}, // floor(c * 255 + 0.5)
        {0.002f, 0.998f, 0.5f, 0.5f, 0x8001FE80},
        {128, 0.5f, 255, 1, 0xFF8001FF}, // one channel above 1: all on the 0 to 255 scale
        {2, 1, 0, 0.25f, 0x40020100},    // alpha stays on the 0 to 1 scale
        {1.0f, 1.0f, 1.0f, 0.0f, 0x00FFFFFF},
        {-3, 0, 400, 7, 0xFF0000FF}, // out of range: clamped to a byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectXRenderer::packColour(c.r, c.g, c.b, c.a), c.packed)
            << c.r << " " << c.g << " " << c.b << " " << c.a;
}

// The parameters are computed from the mode alone, so no device is opened. The handle is a plain
// number that is only compared.
TEST(DirectXRendererRules, PresentParametersFollowTheScreenMode)
{
    for (const bool full : {false, true}) {
        // A windowed mode keeps the game's 800 x 600 as its back buffer. Full screen takes the
        // desktop's 1920 x 1080, so the picture is scaled inside the back buffer and the monitor's
        // mode stays.
        ScreenMode mode = ScreenMode::fit(800, 600, 32, full, 1920, 1080);
        mode.windowHandle = 0x1234;
        const D3DPRESENT_PARAMETERS p = DirectXRenderer::presentParameters(mode);
        EXPECT_EQ(p.BackBufferWidth, full ? 1920u : 800u);
        EXPECT_EQ(p.BackBufferHeight, full ? 1080u : 600u);
        EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);
        // Direct3D 9 takes a count of 0 as one back buffer.
        EXPECT_EQ(p.BackBufferCount, 0u);
        EXPECT_EQ(p.MultiSampleType, D3DMULTISAMPLE_NONE);
        EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_FLIP);
        EXPECT_EQ(p.hDeviceWindow, reinterpret_cast<HWND>(0x1234));
        EXPECT_EQ(p.Windowed, full ? 0 : 1);
        EXPECT_EQ(p.EnableAutoDepthStencil, 1);
        EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_D24S8);
        EXPECT_EQ(p.FullScreen_RefreshRateInHz, 0u);
        // With the immediate interval, Present does not wait for the vertical retrace, so the
        // frame rate has to be held elsewhere if it is to be held.
        EXPECT_EQ(p.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
    }
}

TEST(DirectXRendererRules, KindTwoIsServedByTheDirectXRenderer)
{
    // The renderer kind is a global that later tests read too, so the old value is put back at the
    // end.
    const int previous = rendererKind_;
    rendererKind_ = RENDERER_DIRECTX;
    EXPECT_EQ(&getRenderer(), static_cast<RendererBase*>(&DirectXRenderer::instance()));
    // The previous line has already made the single instance through instance(), so constructing a
    // second one must throw.
    EXPECT_THROW(DirectXRenderer(), tarnel::SingletonInstanceException);
    rendererKind_ = previous;
}

// Goes through the drawing calls in the state that start() leaves, with no device. The flushes
// report success because nothing is queued, whereas beginFrame and endFrame report false so that a
// caller can skip the frame.
TEST(DirectXRendererRules, WithoutADeviceNothingIsDrawnAndNothingBreaks)
{
    DirectXRenderer& renderer = DirectXRenderer::instance();
    renderer.start();
    EXPECT_EQ(renderer.getDevice(), nullptr);
    EXPECT_FALSE(renderer.beginFrame());
    Texture texture;
    // The texture has a size but no device texture behind it, so drawQuad meets a missing device
    // and a missing texture at once.
    texture.width_ = texture.height_ = 4;
    const Vertex corner(1, 1, 0, 0, 1, 1, 1, 1);
    renderer.drawQuad(corner, corner, corner, corner, texture);
    renderer.drawLine(0, 0, 5, 5, 1, 1, 1, 1, 1);
    renderer.enableAlphaTest(0.5f);
    renderer.beginMask();
    renderer.endMask();
    EXPECT_TRUE(renderer.flushLines());
    EXPECT_TRUE(renderer.flushQuads());
    EXPECT_FALSE(renderer.endFrame());
    EXPECT_EQ(renderer.getAvailableTextureMemory(), 0u);
    EXPECT_FALSE(renderer.takeSnapshot());
    EXPECT_FALSE(renderer.hasSnapshot());
}

// SetUp has already opened the window, so the first half only reads back what initScreen left on
// the device and in the view. The view is a centre and a size: (32, 24) and 64 x 48.
TEST_F(DirectXWindow, ScreenSetUpOpensTheDeviceWithTheMode)
{
    EXPECT_EQ(device().width(), WIDTH);
    EXPECT_EQ(device().height(), HEIGHT);
    EXPECT_EQ(renderer_.getDeviceMode(), renderer_.getRequestedMode());
    EXPECT_TRUE(renderer_.getDeviceMode().isValid());
    // The letterboxed area is the viewport; the view is the whole game.
    D3DVIEWPORT9 viewport{};
    device().GetViewport(&viewport);
    EXPECT_EQ(viewport.X, 0u);
    EXPECT_EQ(viewport.Width, DWORD(WIDTH));
    EXPECT_EQ(getView(), Vector4d(WIDTH / 2.0, HEIGHT / 2.0, WIDTH, HEIGHT));
    EXPECT_EQ(renderer_.GetFlags(), 0u) << "no physics debug drawing unless configured";
    DWORD state = 0;
    device().GetRenderState(D3DRS_LIGHTING, &state);
    EXPECT_EQ(state, 0u) << "the default states are applied";

    // The key takes effect when a screen is opened, hence the second openWindow. TearDown erases
    // it, so that the following tests run without debug drawing.
    configuration_["physics_debug"] = "true";
    openWindow(ScreenMode::fit(WIDTH, HEIGHT, 32, false, 0, 0));
    EXPECT_EQ(renderer_.GetFlags(), 0x1Bu);
}

// Each side is rounded up to a power of two, and txc_ and tyc_ mark where the picture ends inside
// the larger texture: 300 / 512 = 0.5859375 and 200 / 256 = 0.78125. A side that is already a
// power of two stays, with an end of 1.
TEST_F(DirectXWindow, LoadedTextureSitsInAPowerOfTwoTexture)
{
    const struct {
        const char* name;
        int width, height, deviceWidth, deviceHeight;
        float txc, tyc;
    } cases[] = {
        {"wide.png", 300, 200, 512, 256, 0.5859375f, 0.78125f},
        {"square.png", 256, 256, 256, 256, 1.0f, 1.0f},
        {"odd.png", 3, 5, 4, 8, 0.75f, 0.625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestImage image(c.width, c.height, Rgba{10, 20, 30, 255});
        // Marks the first and last pixel with colours of their own, so that swapped channels, a
        // flipped picture or a wrong row length would show in the texels below.
        image.at(0, 0) = Rgba{200, 100, 50, 128};
        image.at(c.width - 1, c.height - 1) = Rgba{1, 2, 3, 0};
        images_.writePng(c.name, image);
        Texture t = renderer_.loadTexture(c.name, "/textures/");
        ASSERT_NE(t.d3dTexture_, nullptr);
        EXPECT_EQ(t.path_, std::string("/textures/") + c.name);
        EXPECT_EQ(t.width_, c.width);
        EXPECT_EQ(t.height_, c.height);
        EXPECT_EQ(t.deviceWidth_, c.deviceWidth);
        EXPECT_EQ(t.deviceHeight_, c.deviceHeight);
        EXPECT_FLOAT_EQ(t.txc_, c.txc);
        EXPECT_FLOAT_EQ(t.tyc_, c.tyc);
        EXPECT_EQ(t.txo_, 0.0f);
        EXPECT_EQ(t.atlasRows_, 1);
        EXPECT_TRUE(renderer_.isTextureValid(t));
        EXPECT_EQ(t.d3dTexture_->width(), c.deviceWidth);
        const std::uint32_t* texels = t.d3dTexture_->texels();
        EXPECT_EQ(texels[0], 0x80C86432u);
        EXPECT_EQ(texels[1], 0xFF0A141Eu);
        // Rows in the device texture are deviceWidth texels apart, not width: for the 3 x 5
        // picture the last pixel is at 4 * 4 + 2 = 18. Its alpha is 0 and its colour survives, so
        // colours are not multiplied by alpha on loading.
        EXPECT_EQ(texels[(c.height - 1) * c.deviceWidth + c.width - 1], 0x00010203u);
        // These textures were not loaded through the fixture's load(), so TearDown does not know
        // them and the test must delete them itself. Deleting clears the caller's own pointer.
        renderer_.deleteTexture(t);
        EXPECT_EQ(t.d3dTexture_, nullptr);
        EXPECT_FALSE(renderer_.isTextureValid(t));
    }
}

// A file that exists but cannot be decoded gives back an invalid texture and the game goes on,
// unlike a missing file, which ends the process in the next test.
TEST_F(DirectXWindow, FileThatIsNotAPictureGivesAnEmptyTexture)
{
    images_.writeFile("broken.png", "not a picture");
    const Texture t = renderer_.loadTexture("broken.png", "/textures/");
    EXPECT_EQ(t.d3dTexture_, nullptr);
    EXPECT_FALSE(renderer_.isTextureValid(t));
}

TEST_F(DirectXWindowFatal, MissingTextureEndsTheProcessWithTheFileCode)
{
    // The statement runs in a child process, so this process keeps its renderer. The child's log
    // records are lost with it, and only the log file on disk carries its message back.
    EXPECT_EXIT(renderer_.loadTexture("missing.png", "/textures/"),
                ::testing::ExitedWithCode(platform::reportedExitStatus(2000)), "");
    EXPECT_NE(logFile().find("ERROR: (262948) '/textures/missing.png'"), std::string::npos) << logFile();
}

TEST_F(DirectXWindow, CreatedTextureTakesTheGivenPixelsInAnyLayout)
{
    // The two leading 0xFF bytes are not pixels: the offset of 2 must skip them. Without it the
    // first RGBA texel would begin with 0xFF, 0xFF, 10, 20.
    const std::uint8_t rgba[] = {0xFF, 0xFF, 10, 20, 30, 40, 50, 60, 70, 80};
    const std::uint8_t bgr[] = {30, 20, 10, 60, 50, 40};
    // The same bytes 10, 20, 30, 40 give 0x280A141E when read as RGBA and 0x281E140A as BGRA, with
    // 40 = 0x28 as alpha both times. BGR has no alpha byte, so the texel becomes opaque.
    const struct {
        PixelFormat format;
        const std::uint8_t* pixels;
        std::uint32_t offset;
        std::uint32_t first, second;
    } cases[] = {
        {PixelFormat::RGBA, rgba, 2, 0x280A141E, 0x50323C46},
        {PixelFormat::BGRA, rgba, 2, 0x281E140A, 0x50463C32},
        {PixelFormat::BGR, bgr, 0, 0xFF0A141E, 0xFF28323C},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        Texture t = renderer_.createTexture(2, 1, c.format, c.pixels, c.offset);
        ASSERT_TRUE(renderer_.isTextureValid(t));
        EXPECT_EQ(t.deviceWidth_, 2);
        EXPECT_EQ(t.d3dTexture_->texels()[0], c.first);
        EXPECT_EQ(t.d3dTexture_->texels()[1], c.second);
        renderer_.deleteTexture(t);
    }
    // Null pixels ask for a texture without contents. The sizes are rounded up as for a loaded
    // picture, 300 to 512 and 20 to 32, and the path stays empty because no file stands behind it.
    Texture empty = renderer_.createTexture(300, 20, PixelFormat::RGB, nullptr, 0);
    EXPECT_EQ(empty.deviceWidth_, 512);
    EXPECT_EQ(empty.deviceHeight_, 32);
    EXPECT_FLOAT_EQ(empty.txc_, 300.0f / 512.0f);
    EXPECT_FLOAT_EQ(empty.tyc_, 20.0f / 32.0f);
    EXPECT_TRUE(empty.path_.empty());
    renderer_.deleteTexture(empty);
}

// The source may be larger than the texture. What fits is copied, while the source keeps its own
// row length: the second row starts at byte 6 * 3 = 18 = 0x12, although only four of the six
// pixels in the first row were taken.
TEST_F(DirectXWindow, UpdateTextureWritesRgbRowsInsideTheTexture)
{
    Texture t = renderer_.createTexture(4, 2, PixelFormat::RGB, nullptr, 0);
    // Three rows of six pixels: more than the 4 x 2 texture holds.
    std::vector<std::uint8_t> frame(6 * 3 * 3);
    // Each byte holds its own index, so a texel tells which source bytes it came from; the 54
    // bytes do not wrap around.
    for (std::size_t n = 0; n < frame.size(); ++n)
        frame[n] = static_cast<std::uint8_t>(n);
    const Texture updated = renderer_.updateTexture(t, 6, 3, frame.data());
    const std::uint32_t* texels = t.d3dTexture_->texels();
    EXPECT_EQ(texels[0], 0xFF000102u);
    EXPECT_EQ(texels[3], 0xFF090A0Bu);
    EXPECT_EQ(texels[4], 0xFF121314u) << "the second row starts six source pixels on";
    EXPECT_EQ(updated.d3dTexture_, t.d3dTexture_);
    // The returned copy measures the source against the texture, 6 / 4 = 1.5, and is not limited
    // to 1 even though the surplus pixels were dropped.
    EXPECT_FLOAT_EQ(updated.txc_, 6.0f / 4.0f);

    // Starting three bytes in skips one pixel, so texel 0 becomes 03 04 05. A frame of 2 x 1 in a
    // 4 x 2 texture ends at 0.5 in both directions.
    const Texture part = renderer_.updateTexture(t, 2, 1, frame.data() + 3);
    EXPECT_EQ(texels[0], 0xFF030405u);
    EXPECT_FLOAT_EQ(part.txc_, 0.5f);
    EXPECT_FLOAT_EQ(part.tyc_, 0.5f);

    // The copy still points at the same device texture; its zero width alone makes it invalid. The
    // texels therefore show whether the update was really refused.
    Texture invalid = t;
    invalid.width_ = 0;
    const Texture nothing = renderer_.updateTexture(invalid, 2, 1, frame.data() + 9);
    EXPECT_EQ(nothing.d3dTexture_, nullptr);
    EXPECT_EQ(texels[0], 0xFF030405u) << "an invalid texture changes nothing";
    renderer_.deleteTexture(t);
}

TEST_F(DirectXWindow, FullQuadBatchIsDrawnAndANewOneBegins)
{
    // The four corners coincide, so the quads cover no area. Only the counts matter here.
    const Texture t = solid("dot.png", 0xFFFFFFFF);
    const Vertex corner(1, 1, 0, 0, 1, 1, 1, 1);
    frame([&] {
        // Reset after the frame has begun, so that the counts below hold nothing but the quads'
        // own draw calls.
        device().resetStats();
        for (std::uint32_t n = 0; n < RendererBase::QUAD_CAPACITY; ++n)
            renderer_.drawQuad(corner, corner, corner, corner, t);
        EXPECT_EQ(renderer_.getQuadCount(), RendererBase::QUAD_CAPACITY);
        EXPECT_EQ(device().stats().drawCalls, 0u) << "8192 quads wait in one batch";
        // One quad more than the batch holds: the full batch goes out first as 8192 * 2 = 16384
        // triangles, then this quad is queued as the first of the next batch.
        renderer_.drawQuad(corner, corner, corner, corner, t);
        EXPECT_EQ(device().stats().drawCalls, 1u);
        EXPECT_EQ(device().stats().primitives, 2u * RendererBase::QUAD_CAPACITY);
        EXPECT_EQ(renderer_.getQuadCount(), 1u);
    });
    // The second call comes from the end of the frame, which draws the single quad still waiting.
    EXPECT_EQ(device().stats().drawCalls, 2u);
}

// Quads are queued under one texture and one set of device states. Before either changes, the
// waiting quads must be drawn, or they would appear with the new texture, blending or projection.
TEST_F(DirectXWindow, BatchEndsWhenTheTextureOrADrawingStateChanges)
{
    const Texture a = solid("a.png", 0xFFFF0000);
    const Texture b = solid("b.png", 0xFF00FF00);
    frame([&] {
        device().resetStats();
        sprite(a, 0, 0, 2, 2);
        sprite(a, 2, 0, 2, 2);
        sprite(b, 4, 0, 2, 2);
        EXPECT_EQ(device().stats().drawCalls, 1u) << "the texture changed";
        EXPECT_EQ(renderer_.getQuadCount(), 1u);
        // The blend cache: blending is already on, so nothing is drawn.
        renderer_.enableDefaultBlending();
        // Asks for the same factors that default blending uses, so the state does not change and
        // the batch may go on.
        renderer_.enableBlending(1, 2);
        EXPECT_EQ(renderer_.getQuadCount(), 1u);
        renderer_.disableBlending();
        EXPECT_EQ(renderer_.getQuadCount(), 0u) << "quads queued for blending are drawn first";
        // Starts at 1, so that a query which wrote nothing could not pass for the expected 0.
        DWORD blending = 1;
        device().GetRenderState(D3DRS_ALPHABLENDENABLE, &blending);
        EXPECT_EQ(blending, 0u);
        sprite(b, 6, 0, 2, 2);
        renderer_.enableBlending(1, 2);
        EXPECT_EQ(renderer_.getQuadCount(), 0u);
        sprite(b, 8, 0, 2, 2);
        // This is the same view the window was opened with, and the batch is still drawn: setting
        // a projection ends a batch without comparing old and new.
        renderer_.setProjection(Vector4d(32, 24, 64, 48));
        EXPECT_EQ(renderer_.getQuadCount(), 0u) << "quads placed for the old projection are drawn first";
        sprite(b, 10, 0, 2, 2);
        renderer_.beginMask();
        EXPECT_EQ(renderer_.getQuadCount(), 0u);
        renderer_.endMask();
    });
    // Lies in the sprite at x 8 to 10, which was queued before the projection was set, and shows
    // that the early flush really put it on the screen.
    EXPECT_EQ(pixel(9, 1), 0xFF00FF00u);
}

TEST_F(DirectXWindow, BlendingIsSwitchedOffAfterANewFrameToo)
{
    // Every frame starts blending again; the blend cache follows, so switching it off in the
    // next frame really switches it off.
    frame([&] { renderer_.disableBlending(); });
    frame([&] {
        renderer_.disableBlending();
        DWORD blending = 1;
        device().GetRenderState(D3DRS_ALPHABLENDENABLE, &blending);
        EXPECT_EQ(blending, 0u);
    });
}

// The supported pair is source 1 with destination 2. Each case gets one half of it wrong, so both
// arguments have to be checked.
TEST_F(DirectXWindowFatal, OnlySourceAlphaBlendingIsSupported)
{
    const struct {
        std::uint32_t source, destination;
        const char* where;
    } cases[] = {{2, 2, "vantor::DirectXRenderer::enableBlending"}, {1, 1, "vantor::DirectXRenderer::enableBlending"}};
    for (const auto& c : cases) {
        EXPECT_EXIT(renderer_.enableBlending(c.source, c.destination), ::testing::ExitedWithCode(42), "");
        EXPECT_NE(logFile().find("ERROR: (16777216)"), std::string::npos) << logFile();
        EXPECT_NE(logFile().find(c.where), std::string::npos);
    }
}

// Thresholds below 1 are fractions of 255 and are cut off, not rounded: 0.5 gives 127 where
// packColour would give 128. From 1 upwards the value is the reference itself, so 1.0 gives 1 and
// lets far more through than 0.999, which gives 254. The result is kept within 0 to 255.
TEST_F(DirectXWindow, AlphaTestReferenceFollowsTheThreshold)
{
    const struct {
        float threshold;
        DWORD reference;
    } cases[] = {{0.5f, 127}, {128.0f, 128}, {0.0f, 0}, {1.0f, 1}, {0.999f, 254}, {300.0f, 255}, {-2.0f, 0}};
    for (const auto& c : cases) {
        renderer_.enableAlphaTest(c.threshold);
        DWORD enabled = 0, func = 0, reference = 0;
        device().GetRenderState(D3DRS_ALPHATESTENABLE, &enabled);
        device().GetRenderState(D3DRS_ALPHAFUNC, &func);
        device().GetRenderState(D3DRS_ALPHAREF, &reference);
        EXPECT_EQ(enabled, 1u);
        EXPECT_EQ(func, DWORD(D3DCMP_GREATEREQUAL));
        EXPECT_EQ(reference, c.reference) << c.threshold;
    }
    renderer_.disableAlphaTest();
    DWORD enabled = 1, reference = 0;
    device().GetRenderState(D3DRS_ALPHATESTENABLE, &enabled);
    device().GetRenderState(D3DRS_ALPHAREF, &reference);
    EXPECT_EQ(enabled, 0u);
    // Switching the test off also sets the reference to 1, so the last threshold does not linger
    // in the device.
    EXPECT_EQ(reference, 1u);
}

// A drawLine of width 1 adds four entries to the batch, so a quarter of the capacity in calls
// fills it exactly. A full batch waits until the next line needs room, and that line's four
// entries then open the new batch.
TEST_F(DirectXWindow, LineBatchDrawsWhenFullAndGoesOn)
{
    frame([&] {
        device().resetStats();
        for (std::uint32_t n = 0; n < DirectXRenderer::LINE_CAPACITY / 4; ++n)
            renderer_.drawLine(1, 1, 2, 2, 1, 1, 1, 1, 1);
        EXPECT_EQ(renderer_.getLineCount(), DirectXRenderer::LINE_CAPACITY);
        EXPECT_EQ(device().stats().drawCalls, 0u);
        renderer_.drawLine(1, 1, 2, 2, 1, 1, 1, 1, 1);
        EXPECT_EQ(device().stats().drawCalls, 1u);
        EXPECT_EQ(renderer_.getLineCount(), 4u);
    });
}

TEST_F(DirectXWindow, WindowAndGamePointsMapAcrossTheLetterbox)
{
    // A 32 x 24 game full screen on a 100 x 48 desktop: scale 2, bars of 18 pixels.
    openWindow(ScreenMode::fit(32, 24, 32, true, 100, 48));
    // The window point is held inside the picture, the bar is taken off and the rest divided by
    // the scale: (50, 30) gives (50 - 18) / 2 = 16 and 30 / 2 = 15. The result stays between 1 and
    // the size less 1, so (95, 47) ends at x 31.
    const struct {
        IntPoint window;
        IntPoint game;
    } cases[] = {
        {{50, 30}, {16, 15}}, // inside the picture
        {{10, 20}, {1, 10}},  // left bar: x 1
        {{18, 0}, {1, 1}},    // the lower bound is 1
        {{95, 47}, {31, 23}}, // right bar
        {{81, 47}, {31, 23}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(renderer_.windowToScreen(c.window), c.game) << c.window.x << "," << c.window.y;
    EXPECT_EQ(renderer_.screenToWindow({16, 15}), (IntPoint{50, 30}));
    // The way back has no lower bound of 1: game point 0 lands on the bar's inner edge at 0 * 2 +
    // 18.
    EXPECT_EQ(renderer_.screenToWindow({0, 0}), (IntPoint{18, 0}));

    // In a window nothing is scaled and the pointer is left alone.
    openWindow(ScreenMode::fit(WIDTH, HEIGHT, 32, false, 0, 0));
    SDL_WarpMouse(5, 5);
    EXPECT_EQ(renderer_.windowToScreen({40, 0}), (IntPoint{40, 1}));
    int x = -1, y = -1;
    // SDL updates its mouse state while events are pumped, so without this the position read next
    // could be older than the warp.
    SDL_PumpEvents();
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ((IntPoint{x, y}), (IntPoint{5, 5}));
}

// The renderer in full screen on an X server of the test's own, whose pointer no other
// test's window holds: a 64 x 48 game on an 800 x 480 desktop, scale 10, bars of 80 pixels
// left and right.
class DirectXFullScreenOnX : public DirectXWindow {
protected:
    static constexpr int DESKTOP_WIDTH = 800;
    static constexpr int DESKTOP_HEIGHT = 480;

    void SetUp() override
    {
        // Remembered before the variable is overwritten. An unset and an empty variable both leave
        // the string empty, and TearDown then unsets it.
        if (const char* driver = std::getenv("SDL_VIDEODRIVER"))
            previousDriver_ = driver;
        server_.emplace(DESKTOP_WIDTH, DESKTOP_HEIGHT);
        ASSERT_TRUE(server_->ready()) << server_->failure();
        // Must come before the base SetUp, which calls SDL_Init: that is when SDL reads the
        // variable and chooses its driver.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // Set before the call, so that a base SetUp that fails half way is still torn down. If the
        // X server does not start, the flag stays false and TearDown leaves the base alone, which
        // would otherwise restore a renderer kind that was never saved.
        baseSetUp_ = true;
        // SDL's X11 driver and libX11 keep a few strings of the display connection.
        const test::IgnoringSystemLeaks ignoring;
        DirectXWindow::SetUp();
        // A failed ASSERT in the base returns from the base function alone, so the failure has to
        // be asked for here before another window is opened.
        if (HasFatalFailure())
            return;
        // The base has opened a normal window; this replaces it. The scale is the smaller of 800 /
        // 64 = 12.5 and 480 / 48 = 10, so the picture is 640 pixels wide and leaves (800 - 640) /
        // 2 = 80 on either side.
        openWindow(ScreenMode::fit(WIDTH, HEIGHT, 32, true, DESKTOP_WIDTH, DESKTOP_HEIGHT));
    }

    void TearDown() override
    {
        // SDL closes its display before the server goes with the fixture.
        if (baseSetUp_) {
            const test::IgnoringSystemLeaks ignoring;
            DirectXWindow::TearDown();
        }
        if (previousDriver_.empty())
            unsetenv("SDL_VIDEODRIVER");
        else
            setenv("SDL_VIDEODRIVER", previousDriver_.c_str(), 1);
    }

    // Optional, so that the server starts in SetUp, where a failure can be reported, and not while
    // the fixture is constructed.
    std::optional<test::PrivateXServer> server_;
    std::string previousDriver_;
    bool baseSetUp_ = false;
};

// A point in the bars holds the system pointer at the picture's edge, where the drawn one
// can follow; a point inside the picture leaves it where the player has it. An event is read
// after the player moved on (a frame after a change of screen takes long): put back to that
// event's point, the pointer would undo the move, and the next click would land where it
// was. A player who chose the system's own pointer takes it anywhere.
TEST_F(DirectXFullScreenOnX, OnlyAPointInTheBarsMovesTheSystemPointer)
{
    ASSERT_TRUE(renderer_.isFullScreen());
    // Where the player has put the pointer since the events were queued.
    constexpr IntPoint MOVED_TO{600, 100};
    // Both edges count as picture: x 720 = 80 + 640 leaves the pointer alone, though its game
    // value (720 - 80) / 10 = 64 is held at 63. In a bar only x is corrected: (790, 0) moves the
    // pointer to (720, 0), although the game is told y 1.
    const struct {
        const char* what;
        bool systemPointer; // the player's choice of pointer
        IntPoint event;     // window pixels
        IntPoint game;      // what the game is told
        IntPoint pointer;   // where the X server's pointer is after the event
    } cases[] = {
        {"inside the picture", false, {400, 240}, {32, 24}, MOVED_TO},
        {"on the picture's left edge", false, {80, 300}, {1, 30}, MOVED_TO},
        {"on its right edge", false, {720, 479}, {63, 47}, MOVED_TO},
        {"in the left bar", false, {10, 200}, {1, 20}, {80, 200}},
        {"in the right bar", false, {790, 0}, {63, 1}, {720, 0}},
        {"in the left bar, the system's pointer", true, {10, 200}, {1, 20}, MOVED_TO},
        {"inside the picture, the system's pointer", true, {400, 240}, {32, 24}, MOVED_TO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Cursor::instance();
        Cursor::showSystemCursor(c.systemPointer);
        // The bar cases move the pointer, so it is put back to the player's place before each
        // event.
        ASSERT_TRUE(test::warpXPointer(MOVED_TO.x, MOVED_TO.y));
        EXPECT_EQ(renderer_.windowToScreen(c.event), c.game);
        IntPoint pointer{-1, -1};
        ASSERT_TRUE(test::readXPointer(pointer.x, pointer.y));
        EXPECT_EQ(pointer, c.pointer) << "the pointer is at (" << pointer.x << "," << pointer.y << ")";
    }
    // The choice of pointer is static and would otherwise reach into later tests.
    Cursor::showSystemCursor(false);
}

TEST_F(DirectXWindow, ModeWithoutAScaledSizeOnlyShiftsByTheOffsets)
{
    ScreenMode mode = ScreenMode::fit(WIDTH, HEIGHT, 32, false, 0, 0);
    // A scaled width of 0 means there is no scale to multiply or divide by. Both mappings must
    // then fall back to the offsets, 10 + 5 = 15 and 20 + 7 = 27, and undo each other.
    mode.scaledWidth = 0;
    mode.offsetX = 5;
    mode.offsetY = 7;
    openWindow(mode);
    EXPECT_EQ(renderer_.screenToWindow({10, 20}), (IntPoint{15, 27}));
    EXPECT_EQ(renderer_.windowToScreen({15, 27}), (IntPoint{10, 20}));
}

TEST_F(DirectXWindow, DeviceLossIsRecoveredAndDrawingResumes)
{
    images_.writePng("cached.png", TestImage(1, 1, Rgba{0, 255, 0, 255}));
    const Texture before = ImageManager::loadTexture("cached.png", "/textures/");
    ASSERT_TRUE(before.isValid());

    device().loseDevice();
    // The frame still begins because checkDevice goes by the renderer's own state, which is ready
    // until Present fails and marks the device lost.
    frame([&] {});
    EXPECT_EQ(renderer_.getDeviceState(), DEVICE_LOST) << "Present reported the loss";
    for (int n = 0; n < 2; ++n)
        EXPECT_FALSE(renderer_.checkDevice());
    // Each failed check writes the same three records, and the state stays lost, so the game can
    // go on asking once a frame.
    const std::vector<std::string> lost = {"Recovering device", "DeviceState 2", "WARNING: device lost!",
                                           "Recovering device", "DeviceState 2", "WARNING: device lost!"};
    EXPECT_EQ(newRecordTexts(), lost);

    device().allowReset();
    // Moves the start of newRecordTexts forward, so that the next comparison sees the records of
    // the recovery alone.
    firstRecord_ = Logger::instance().records().size();
    // Direct3D 9 refuses a reset while resources in the default pool are alive, so the renderer
    // has to let go of its own before the reset and make them again after it.
    ASSERT_TRUE(renderer_.checkDevice());
    EXPECT_EQ(renderer_.getDeviceState(), DEVICE_READY);
    const std::vector<std::string> reset = {"Recovering device", "DeviceState 2",
                                            "Test cooperative level: " + std::to_string(D3DERR_DEVICENOTRESET),
                                            "Monitor before reset: 64 48 22 0", "Monitor after reset: 64 48 22 0"};
    EXPECT_EQ(newRecordTexts(), reset);
    EXPECT_EQ(ImageManager::getUseCount(before.getHandle()), -1) << "the cache was emptied before the reset";

    // The resources come back: buffers are made again and images load anew.
    const Texture again = ImageManager::loadTexture("cached.png", "/textures/");
    ASSERT_TRUE(again.isValid());
    frame([&] { sprite(again, 0, 0, 4, 4); });
    EXPECT_EQ(pixel(1, 1), 0xFF00FF00u);
}

TEST_F(DirectXWindow, ResetWaitsWhileTheLossLasts)
{
    device().loseDevice();
    // No Present has noticed the loss here, so the state is set by hand to bring the renderer to
    // the point where resetDevice is called.
    renderer_.setDeviceState(DEVICE_LOST);
    renderer_.resetDevice();
    EXPECT_EQ(newRecordTexts(), std::vector<std::string>{"Wait for better chance"});
    EXPECT_EQ(renderer_.getDeviceState(), DEVICE_LOST);

    // A failed reset leaves the device lost; the next recovery tries again.
    device().allowReset();
    // Fails a single reset: the first check reports false and stays lost, and the second succeeds
    // with no further help.
    device().failNext(DeviceCall::Reset, D3DERR_DRIVERINTERNALERROR);
    EXPECT_FALSE(renderer_.checkDevice());
    EXPECT_TRUE(renderer_.checkDevice());
}

TEST_F(DirectXWindow, FullScreenSwitchResetsTheDeviceWithTheNewMode)
{
    // The switch builds its new mode from the configured game size, so the keys must be there
    // first. They are erased at the end because the configuration outlives the test.
    configuration_["screen_width"] = std::to_string(WIDTH);
    configuration_["screen_height"] = std::to_string(HEIGHT);
    EXPECT_TRUE(renderer_.setFullScreen(true));
    EXPECT_TRUE(renderer_.isFullScreen());
    EXPECT_EQ(renderer_.getDeviceState(), DEVICE_READY);
    // One reset on the same device shows that it was kept and not made anew. Asking again for the
    // mode already in use returns false.
    EXPECT_EQ(device().stats().resets, 1u);
    EXPECT_EQ(device().presentParameters().Windowed, 0);
    EXPECT_FALSE(renderer_.setFullScreen(true)) << "already there";
    configuration_.erase("screen_width");
    configuration_.erase("screen_height");
}

TEST_F(DirectXWindowFatal, UnrecoverableDeviceEndsTheProcess)
{
    const struct {
        const char* name;
        HRESULT cooperativeLevel; // D3D_OK: no device at all
        const char* record;
    } cases[] = {
        {"no device", D3D_OK, "ERROR: (2164260864)"},
        {"driver error", D3DERR_DRIVERINTERNALERROR, "ERROR: (16777250)"},
        {"other failure", E_FAIL, "ERROR: (16777216)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                if (c.cooperativeLevel == D3D_OK) {
                    renderer_.releaseDevice();
                } else {
                    // Both steps are needed: with a ready state checkDevice would pass without
                    // asking the device for its cooperative level. They run in the child process,
                    // so the next case starts again with a working device.
                    device().overrideCooperativeLevel(c.cooperativeLevel);
                    renderer_.setDeviceState(DEVICE_LOST);
                }
                renderer_.checkDevice();
            },
            ::testing::ExitedWithCode(42), "");
        EXPECT_NE(logFile().find(c.record), std::string::npos) << logFile();
        EXPECT_NE(logFile().find("vantor::DirectXRenderer::recoverDevice"), std::string::npos);
    }
}

TEST_F(DirectXWindow, DeviceThatCannotBeMadeLeavesTheStateLost)
{
    // Arms one failure on the Direct3D object, then initializes again, so the device SetUp opened
    // is replaced by none.
    renderer_.getDirect3D()->failNextCreateDevice(D3DERR_NOTAVAILABLE);
    renderer_.initializeDevice();
    EXPECT_EQ(renderer_.getDeviceState(), DEVICE_LOST);
    EXPECT_EQ(renderer_.getDevice(), nullptr);
    const std::vector<LogRecord>& records = Logger::instance().records();
    ASSERT_FALSE(records.empty());
    const std::string& text = records.back().text_;
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // prefix. The text after it varies with the call.
    EXPECT_EQ(text.rfind("ERROR: (2164260864) can not create Direct3D device 0x", 0), 0u) << text;
    EXPECT_NE(text.find(" " + std::to_string(D3DERR_NOTAVAILABLE)), std::string::npos) << text;
    EXPECT_FALSE(renderer_.beginFrame());
    // The next frame's check finds no device to recover.
    EXPECT_EXIT(renderer_.checkDevice(), ::testing::ExitedWithCode(42), "");
}

TEST_F(DirectXWindowFatal, PresentFailureOtherThanLossEndsTheGame)
{
    // Armed here but used up in the child, whose frame reaches Present. The log shows the exit
    // code in decimal: 0x11000000 is 285212672.
    device().failNext(DeviceCall::Present, E_FAIL);
    EXPECT_EXIT(frame([] {}), ::testing::ExitedWithCode(platform::reportedExitStatus(0x11000000)), "");
    EXPECT_NE(logFile().find("ERROR: (285212672)"), std::string::npos) << logFile();
}

TEST_F(DirectXWindowFatal, IncompleteModeEndsTheGameAtDeviceCreation)
{
    // Without a game size (the configuration keys missing) the mode is incomplete.
    EXPECT_EXIT(renderer_.initScreen(ScreenMode::fit(0, 0, 32, false, 0, 0)),
                ::testing::ExitedWithCode(platform::reportedExitStatus(0x38000000)), "");
    EXPECT_NE(logFile().find("ERROR: (939524096)"), std::string::npos) << logFile();
}

TEST_F(DirectXWindow, PhysicsShapesJoinTheLineBatch)
{
    const b2Color red(1, 0, 0);
    frame([&] {
        // Physics lengths are in metres, so the box runs from (10, 10) to (30, 20) in game units.
        // Its outline is four lines.
        b2AABB box;
        box.lowerBound = b2Vec2(0.1f, 0.1f);
        box.upperBound = b2Vec2(0.3f, 0.2f);
        renderer_.DrawAABB(&box, red);
        EXPECT_EQ(renderer_.getLineCount(), 4u);
        renderer_.DrawCircle(b2Vec2(0.4f, 0.24f), 0.1f, red);
        // The circle is drawn as 16 lines, from 4 to 20. The solid circle and the segment then add
        // 17 together.
        EXPECT_EQ(renderer_.getLineCount(), 20u);
        renderer_.DrawSolidCircle(b2Vec2(0.4f, 0.24f), 0.1f, b2Vec2(1, 0), red);
        renderer_.DrawSegment(b2Vec2(0, 0.4f), b2Vec2(0.2f, 0.4f), red);
        EXPECT_EQ(renderer_.getLineCount(), 37u);
        const b2Vec2 triangle[3] = {{0, 0}, {0.1f, 0}, {0, 0.1f}};
        renderer_.DrawSolidPolygon(triangle, 3, red);
        EXPECT_EQ(renderer_.getLineCount(), 37u) << "only four-cornered shapes are drawn";
        // Taken just before the square, so that the one extra draw call can be put down to its
        // fill, while its four outline lines go on waiting in the batch.
        const auto draws = device().stats().drawCalls;
        const b2Vec2 square[4] = {{0.5f, 0.02f}, {0.6f, 0.02f}, {0.6f, 0.12f}, {0.5f, 0.12f}};
        renderer_.DrawSolidPolygon(square, 4, red);
        EXPECT_EQ(renderer_.getLineCount(), 41u);
        EXPECT_EQ(device().stats().drawCalls, draws + 1) << "the fill is drawn at once";
        renderer_.flushLines();
    });
    EXPECT_EQ(pixel(20, 10), 0xFFFF0000u) << "top edge of the box, 100 units per metre";
    EXPECT_EQ(pixel(15, 40), 0xFFFF0000u) << "the segment";
    // The square's fill: red at 0.3 alpha over black.
    EXPECT_EQ(pixel(55, 7), 0xFF000000u | std::uint32_t(255 * 77 / 255.0 + 0.5) << 16);
}

} // namespace
} // namespace vantor
