#include "scene/renderer/OpenGL/OpenGLRenderer.h"

#include <functional>
#include <iostream>
#include <sstream>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/win32/Process.h"
#include "scene/base/Logger.h"
#include "scene/renderer/OpenGL/OpenGLTestWindow.h"

namespace vantor {
namespace {

using test::BLACK;
using test::BLUE;
using test::GREEN;
using test::near;
using test::RED;
using test::Rgba;
using test::WHITE;

// --- without a display ---------------------------------------------------------------

TEST(OpenGLRendererSelection, KindOneIsTheOpenGLRenderer)
{
    const int previous = rendererKind_;
    rendererKind_ = RENDERER_OPENGL;
    RendererBase& current = getRenderer();
    rendererKind_ = previous;
    EXPECT_EQ(&current, static_cast<RendererBase*>(&OpenGLRenderer::instance()));
    EXPECT_EQ(&OpenGLRenderer::instance(), &OpenGLRenderer::instance());
    // Until its window is open the renderer draws no frame.
    EXPECT_FALSE(OpenGLRenderer::instance().checkDevice());
}

// Requests the renderer cannot serve end the game with a line on standard output. They
// are refused before OpenGL is touched, so no window is needed.
TEST(OpenGLRendererFatal, UnsupportedRequestsEndTheGame)
{
    test::TempDir home;
    test::useUserDataFolder(home);
    test::TextureFolder images;
    OpenGLRenderer& renderer = OpenGLRenderer::instance();
    const struct {
        const char* name;
        std::function<void()> request;
        std::uint64_t code;
        const char* line;
    } cases[] = {
        {"texture format", [&] { renderer.createTexture(4, 4, PixelFormat(7), nullptr, 0); }, 42,
         "CRITICAL ERROR: undefined texture format 7"},
        {"no texture format", [&] { renderer.createTexture(4, 4, PixelFormat::Unset, nullptr, 0); }, 42,
         "CRITICAL ERROR: undefined texture format 0"},
        {"texture mode", [&] { renderer.setTextureMode(2); }, 42, "CRITICAL ERROR: unsupported texture mode 2"},
        {"source blending", [&] { renderer.enableBlending(2, 2); }, 42,
         "CRITICAL ERROR: source blending 2 not supported"},
        {"destination blending", [&] { renderer.enableBlending(1, 3); }, 42,
         "CRITICAL ERROR: destination blending 3 not supported"},
        {"missing image", [&] { renderer.loadTexture("missing.png", "/textures/"); }, 2000,
         "BAILING OUT: file not found \"/textures/missing.png\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                // The line goes to standard output; the death test reads standard error.
                std::cout.rdbuf(std::cerr.rdbuf());
                c.request();
            },
            ::testing::ExitedWithCode(platform::reportedExitStatus(c.code)), ::testing::HasSubstr(c.line));
    }
}

// --- in a window ----------------------------------------------------------------------

using OpenGLRendererWindow = test::OpenGLWindow;

TEST_F(OpenGLRendererWindow, InitScreenOpensAGameSizedWindowWithAReadyDevice)
{
    const SDL_Surface* screen = renderer_.getSurface();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->w, WIDTH);
    EXPECT_EQ(screen->h, HEIGHT);
    EXPECT_NE(screen->flags & SDL_OPENGL, 0u);
    char* caption = nullptr;
    SDL_WM_GetCaption(&caption, nullptr);
    EXPECT_STREQ(caption, "Vantor");
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_GE(stencilBits, 1);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_THAT(viewport, ::testing::ElementsAre(0, 0, WIDTH, HEIGHT));

    for (int frame = 0; frame < 3; ++frame)
        EXPECT_TRUE(renderer_.checkDevice());
    EXPECT_NE(renderer_.getDeviceMode().windowHandle, 0u);
    EXPECT_EQ(getView(), Vector4d(512, 384, 1024, 768));
    EXPECT_EQ(renderer_.getViewport(), Vector4d(512, 384, 1024, 768));
    // Window and game coordinates coincide.
    EXPECT_EQ(renderer_.windowToScreen({1000, 700}), (IntPoint{1000, 700}));
    EXPECT_EQ(renderer_.screenToWindow({3, 4}), (IntPoint{3, 4}));

    // The buffer-object entry points are looked up once the context exists.
    EXPECT_TRUE(renderer_.hasBufferObjects());
    std::ostringstream report;
    renderer_.reportEntryPoints(report);
    std::vector<std::string> lines;
    std::istringstream reportLines(report.str());
    for (std::string line; std::getline(reportLines, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), OpenGLRenderer::ENTRY_POINT_COUNT);
    EXPECT_EQ(lines.front(), "glBindBuffer found!");
    EXPECT_EQ(lines.back(), "glBindVertexArray found!");

    // A frame is drawn and presented.
    beginFrame();
    EXPECT_TRUE(renderer_.endFrame());
}

TEST_F(OpenGLRendererWindow, PngImageBecomesAPowerOfTwoTextureShowingTheImage)
{
    // Four quadrants of different colours show where each part of the image lands.
    test::TestImage image(300, 200, RED);
    image.fill(150, 0, 150, 100, GREEN);
    image.fill(0, 100, 150, 100, BLUE);
    image.fill(150, 100, 150, 100, WHITE);
    for (test::PngLayout layout : {test::PngLayout::Rgba8, test::PngLayout::Rgb8}) {
        SCOPED_TRACE(test::layoutName(layout));
        images_.writePng("door.png", image, layout);
        const Texture texture = renderer_.loadTexture("door.png", "/textures/");
        EXPECT_EQ(texture.path_, "/textures/door.png");
        EXPECT_NE(texture.glId_, 0u);
        EXPECT_EQ(texture.width_, 300);
        EXPECT_EQ(texture.height_, 200);
        EXPECT_EQ(texture.deviceWidth_, 512);
        EXPECT_EQ(texture.deviceHeight_, 256);
        EXPECT_FLOAT_EQ(texture.txc_, 0.5859375f);
        EXPECT_FLOAT_EQ(texture.tyc_, 0.78125f);
        EXPECT_TRUE(renderer_.isTextureValid(texture));

        beginFrame();
        quad(100, 100, 300, 200, texture);
        EXPECT_TRUE(near(pixel(175, 150), RED));
        EXPECT_TRUE(near(pixel(325, 150), GREEN));
        EXPECT_TRUE(near(pixel(175, 250), BLUE));
        EXPECT_TRUE(near(pixel(325, 250), WHITE));
        EXPECT_TRUE(near(pixel(50, 50), BLACK));
        // The image's last row and column reach the quad's edge: nothing of the texture's
        // padding shows.
        EXPECT_TRUE(near(pixel(399, 299), WHITE, 8));
        renderer_.endFrame();
    }
}

TEST_F(OpenGLRendererWindow, PalettedImageKeepsItsTransparencyAndWarns)
{
    Logger::instance().setListThreshold(LEVEL_VERBOSE);
    const std::size_t firstRecord = Logger::instance().records().size();
    test::TestImage image(8, 8, Rgba{0, 0, 0, 0});
    image.fill(0, 0, 4, 8, BLUE);
    images_.writePng("key.png", image, test::PngLayout::Paletted);
    const Texture texture = renderer_.loadTexture("key.png", "/textures/");
    ASSERT_TRUE(renderer_.isTextureValid(texture));

    const auto& records = Logger::instance().records();
    bool warned = false;
    for (std::size_t i = firstRecord; i < records.size(); ++i)
        warned = warned || records[i].text_ == "Warning: the image is not truecolor..  this will probably break";
    EXPECT_TRUE(warned);

    beginFrame();
    solid(0, 0, 200, 200, 1, 0, 0);
    quad(0, 0, 80, 80, texture);
    EXPECT_TRUE(near(pixel(20, 40), BLUE));
    EXPECT_TRUE(near(pixel(60, 40), RED)); // transparent texels leave what was there
}

TEST_F(OpenGLRendererWindow, VertexColourTintsTheTextureOnEitherScale)
{
    const Texture white = plainTexture("white.png", 4, 4, WHITE);
    const struct {
        const char* name;
        float r, g, b;
        Rgba expected;
    } cases[] = {
        {"0 to 1", 1.0f, 0.5f, 0.0f, Rgba{255, 128, 0, 255}},
        {"0 to 255", 255.0f, 128.0f, 0.0f, Rgba{255, 128, 0, 255}},
        {"grey", 0.25f, 0.25f, 0.25f, Rgba{64, 64, 64, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        beginFrame();
        quad(10, 10, 40, 40, white, c.r, c.g, c.b);
        EXPECT_TRUE(near(pixel(30, 30), c.expected));
    }
}

TEST_F(OpenGLRendererWindow, BlendingMixesHalfTransparentQuadsWithWhatIsBehind)
{
    const Texture white = plainTexture("white.png", 4, 4, WHITE);
    beginFrame();
    solid(0, 0, 100, 100, 1, 0, 0);
    renderer_.enableDefaultBlending();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    quad(0, 0, 50, 100, white, 1, 1, 1, 0.5f);
    EXPECT_TRUE(near(pixel(25, 50), Rgba{255, 128, 128, 255}));

    // Without blending the same quad replaces what is behind.
    renderer_.disableBlending();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    quad(50, 0, 50, 100, white, 1, 1, 1, 0.5f);
    EXPECT_TRUE(near(pixel(75, 50), WHITE));

    // Every blending request draws what is pending first, also when blending is already on.
    for (int call = 0; call < 2; ++call) {
        solid(200, 0, 10, 10, 0, 0, 1);
        EXPECT_EQ(renderer_.pendingQuads(), 1u);
        renderer_.enableBlending(1, 2);
        EXPECT_EQ(renderer_.pendingQuads(), 0u);
    }
}

TEST_F(OpenGLRendererWindow, QuadsOfDifferentTexturesKeepTheirOwnTexture)
{
    const Texture red = plainTexture("red.png", 4, 4, RED);
    const Texture blue = plainTexture("blue.png", 4, 4, BLUE);
    beginFrame();
    const Texture* order[] = {&red, &red, &blue, &red, &blue, &blue};
    for (int i = 0; i < 6; ++i)
        quad(20.0f * i, 0, 20, 20, *order[i]);
    solid(120, 0, 20, 20, 0, 1, 0); // an untextured quad after them
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(near(pixel(20 * i + 10, 10), order[i] == &red ? RED : BLUE)) << "quad " << i;
    EXPECT_TRUE(near(pixel(130, 10), GREEN));
}

TEST_F(OpenGLRendererWindow, FullBatchIsDrawnAndBatchingGoesOn)
{
    // One 1 x 1 quad per pixel, more than one batch holds.
    const int count = static_cast<int>(RendererBase::QUAD_CAPACITY) + 3;
    beginFrame();
    for (int i = 0; i < count; ++i) {
        solid(static_cast<float>(i % WIDTH), static_cast<float>(i / WIDTH), 1, 1, 0, 1, 0);
        ASSERT_LE(renderer_.pendingQuads(), RendererBase::QUAD_CAPACITY);
    }
    EXPECT_EQ(renderer_.pendingQuads(), 3u);
    renderer_.flushQuads();
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(WIDTH) * 9 * 4);
    glReadPixels(0, HEIGHT - 9, WIDTH, 9, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    int green = 0;
    for (int i = 0; i < count; ++i) {
        const int x = i % WIDTH;
        const int row = 8 - i / WIDTH; // read bottom-up
        const std::uint8_t* p = &rows[(static_cast<std::size_t>(row) * WIDTH + x) * 4];
        green += p[0] == 0 && p[1] == 255 && p[2] == 0 ? 1 : 0;
    }
    EXPECT_EQ(green, count);
}

TEST_F(OpenGLRendererWindow, StencilMaskLimitsWhatIsDrawnNext)
{
    const struct {
        const char* name;
        std::function<void()> mask;
        std::vector<std::pair<int, int>> inside;
        std::vector<std::pair<int, int>> outside;
    } cases[] = {
        {"one quad", [this] { solid(100, 100, 100, 100, 1, 1, 1); }, {{150, 150}},
         {{50, 150}, {250, 150}}},
        // Two mask quads overlap: the overlap is inside the mask too.
        {"overlapping quads",
         [this] {
             solid(100, 100, 100, 100, 1, 1, 1);
             solid(150, 150, 100, 100, 1, 1, 1);
         },
         {{120, 120}, {175, 175}, {225, 225}},
         {{120, 225}, {225, 120}}},
        // A smaller quad taken away leaves a ring.
        {"subtracted quad",
         [this] {
             solid(100, 100, 100, 100, 1, 1, 1);
             renderer_.beginMaskSubtract();
             solid(120, 120, 60, 60, 1, 1, 1);
         },
         {{110, 150}, {190, 150}},
         {{150, 150}, {50, 50}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        beginFrame();
        renderer_.beginMask();
        c.mask();
        // Mask quads change no colour.
        for (const auto& [x, y] : c.inside)
            EXPECT_TRUE(near(pixel(x, y), BLACK));
        renderer_.applyMask();
        solid(0, 0, 400, 400, 1, 0, 0);
        renderer_.endMask();
        for (const auto& [x, y] : c.inside)
            EXPECT_TRUE(near(pixel(x, y), RED)) << x << ", " << y;
        for (const auto& [x, y] : c.outside)
            EXPECT_TRUE(near(pixel(x, y), BLACK)) << x << ", " << y;
        // After the mask, drawing is unclipped again.
        solid(0, 0, 400, 400, 0, 0, 1);
        EXPECT_TRUE(near(pixel(50, 50), BLUE));
    }
}

TEST_F(OpenGLRendererWindow, OutlineRingSurroundsTheObjectWithoutCoveringIt)
{
    const Texture red = plainTexture("opaque.png", 32, 32, RED);
    const struct {
        const char* name;
        RGBQUAD fill;
        Rgba inside;
    } cases[] = {
        {"clear fill", RGBQUAD{0, 0, 0, 0}, RED},
        {"opaque fill", RGBQUAD{0, 0, 255, 255}, BLUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        beginFrame();
        renderer_.enableDefaultBlending();
        renderer_.setFillColor(c.fill);
        renderer_.setOutlineColor(RGBQUAD{0, 255, 0, 255});
        renderer_.requestOutline(true);
        quad(100, 100, 32, 32, red);
        // The object covers [100, 132); the ring is 3 units wide around it.
        EXPECT_TRUE(near(pixel(116, 116), c.inside));
        EXPECT_TRUE(near(pixel(101, 116), c.inside));
        for (const auto& [x, y] : {std::pair{98, 116}, {133, 116}, {116, 98}, {116, 133}, {98, 98}})
            EXPECT_TRUE(near(pixel(x, y), GREEN)) << x << ", " << y;
        for (const auto& [x, y] : {std::pair{95, 116}, {136, 116}, {116, 95}, {116, 136}})
            EXPECT_TRUE(near(pixel(x, y), BLACK)) << x << ", " << y;
        EXPECT_FALSE(renderer_.isOutlineRequested());
    }
}

TEST_F(OpenGLRendererWindow, AlphaTestKeepsTexelsFromTheThresholdUp)
{
    test::TestImage image(4, 1, RED);
    image.at(0, 0).a = 100;
    image.at(1, 0).a = 127;
    image.at(2, 0).a = 128;
    image.at(3, 0).a = 255;
    images_.writePng("steps.png", image);
    const Texture steps = renderer_.loadTexture("steps.png", "/textures/");
    const struct {
        float threshold;
        bool drawn[4];
    } cases[] = {
        {0.5f, {false, true, true, true}}, // a fraction of 255: 127
        {128.0f, {false, false, true, true}},
        {255.0f, {false, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold);
        beginFrame();
        renderer_.enableAlphaTest(c.threshold);
        quad(0, 0, 400, 10, steps);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pixel(100 * i + 50, 5).r != 0, c.drawn[i]) << "texel " << i;
        // Back to the renderer's own test: only fully transparent texels are left out.
        renderer_.disableAlphaTest();
        quad(0, 20, 400, 10, steps);
        for (int i = 0; i < 4; ++i)
            EXPECT_NE(pixel(100 * i + 50, 25).r, 0) << "texel " << i;
    }
}

TEST_F(OpenGLRendererWindow, LinesAndFramesAppearAtFlushLines)
{
    beginFrame();
    renderer_.drawLine(100, 200.5f, 300, 200.5f, 0, 1, 1, 1, 1);
    EXPECT_EQ(renderer_.pendingLineSegments(), 4u);
    EXPECT_TRUE(near(pixel(200, 200), BLACK));
    renderer_.flushLines();
    EXPECT_EQ(renderer_.pendingLineSegments(), 0u);
    EXPECT_TRUE(near(pixel(200, 200), WHITE));

    // The frame of a highlighted quad is its four edges in the frame colour.
    renderer_.setPlainDraw(false);
    renderer_.setFrameColor(RGBQUAD{255, 255, 0, 255});
    renderer_.requestFrame(true);
    quad(50.5f, 50.5f, 30, 30, Texture());
    renderer_.flushLines();
    const Rgba yellow{255, 255, 0, 255};
    for (const auto& [x, y] : {std::pair{65, 50}, {80, 65}, {65, 80}, {50, 65}})
        EXPECT_TRUE(near(pixel(x, y), yellow)) << x << ", " << y;
    EXPECT_TRUE(near(pixel(65, 65), BLACK));

    // More segments than the batch holds: a full batch is drawn and the rest follow.
    const int lines = static_cast<int>(OpenGLRenderer::MAX_LINE_SEGMENTS / 4) + 2;
    for (int i = 0; i < lines; ++i) {
        const float y = 300.5f + static_cast<float>(i % 200);
        renderer_.drawLine(10, y, 20, y, 0, 0, 1, 0, 1);
        ASSERT_LE(renderer_.pendingLineSegments(), OpenGLRenderer::MAX_LINE_SEGMENTS);
    }
    renderer_.flushLines();
    EXPECT_TRUE(near(pixel(15, 300), GREEN));
    EXPECT_TRUE(near(pixel(15, 499), GREEN));
}

TEST_F(OpenGLRendererWindow, ProjectionShowsTheViewAndIsLogged)
{
    Logger::instance().setListThreshold(LEVEL_VERBOSE);
    const std::size_t firstRecord = Logger::instance().records().size();
    beginFrame();
    renderer_.setProjection(Vector4d(512, 384, 1024, 768));
    const auto& records = Logger::instance().records();
    ASSERT_GT(records.size(), firstRecord);
    EXPECT_EQ(records.back().text_, "glOrtho set 0, 1024, 768, 0");
    EXPECT_EQ(records.back().code_, LOG_DEBUG);
    EXPECT_EQ(records.back().line_, 0);

    // A quad waiting in the batch is drawn where the old projection put it.
    solid(0, 0, 10, 10, 1, 0, 0);
    // Zoomed in twice on the top-left quarter.
    renderer_.setProjection(Vector4d(256, 192, 512, 384));
    EXPECT_EQ(renderer_.getProjection(), Vector4d(256, 192, 512, 384));
    solid(100, 100, 10, 10, 0, 0, 1);
    EXPECT_TRUE(near(pixel(5, 5), RED));
    EXPECT_TRUE(near(pixel(15, 15), BLACK));
    EXPECT_TRUE(near(pixel(210, 210), BLUE));
    EXPECT_TRUE(near(pixel(105, 105), BLACK));

    // The default projection is the fixed 1024 x 768 screen.
    renderer_.setDefaultProjection();
    solid(300, 300, 10, 10, 0, 1, 0);
    EXPECT_TRUE(near(pixel(305, 305), GREEN));
}

TEST_F(OpenGLRendererWindow, SnapshotCopiesThePictureWithItsSize)
{
    configuration_["screen_width"] = "1024";
    configuration_["screen_height"] = "768";
    beginFrame();
    solid(0, 0, 1024, 384, 1, 0, 0); // top half red
    solid(0, 384, 1024, 384, 0, 0, 1); // bottom half blue
    renderer_.setSnapshotEnabled(true);
    ASSERT_TRUE(renderer_.takeSnapshot());
    EXPECT_TRUE(renderer_.isSnapshotEnabled());
    ASSERT_TRUE(renderer_.hasSnapshot());
    const Texture snapshot = renderer_.getSnapshot();
    EXPECT_EQ(snapshot.width_, 1024);
    EXPECT_EQ(snapshot.height_, 768);
    EXPECT_EQ(snapshot.deviceWidth_, OpenGLRenderer::SNAPSHOT_SIZE);
    EXPECT_EQ(snapshot.deviceHeight_, OpenGLRenderer::SNAPSHOT_SIZE);

    // Drawn the way the scene manager paints it: rows stored bottom-up from the corner.
    beginFrame();
    const float uMax = 1024.0f / 2048.0f;
    const float vMax = 768.0f / 2048.0f;
    renderer_.bindTexture(snapshot, 0);
    renderer_.drawQuad(Vertex(0, 768, 0, 0, 1, 1, 1, 1), Vertex(0, 0, 0, vMax, 1, 1, 1, 1),
                       Vertex(1024, 0, uMax, vMax, 1, 1, 1, 1), Vertex(1024, 768, uMax, 0, 1, 1, 1, 1), snapshot);
    renderer_.unbindTexture();
    EXPECT_TRUE(near(pixel(10, 10), RED));
    EXPECT_TRUE(near(pixel(1013, 370), RED));
    EXPECT_TRUE(near(pixel(500, 400), BLUE));
    EXPECT_TRUE(near(pixel(1013, 757), BLUE));

    // Every copy reuses the one texture; switching the mode off gives the copy up.
    ASSERT_TRUE(renderer_.takeSnapshot());
    EXPECT_EQ(renderer_.getSnapshot().glId_, snapshot.glId_);
    renderer_.setSnapshotEnabled(false);
    EXPECT_FALSE(renderer_.hasSnapshot());
}

TEST_F(OpenGLRendererWindow, SnapshotOfAGameWiderThanTheScreenKeepsItsAspect)
{
    // The configured game is twice as wide as high; the screen (the full-screen video
    // mode) is 1024 x 768, so the picture has bars above and below.
    configuration_["screen_width"] = "1024";
    configuration_["screen_height"] = "512";
    configuration_["full_screen"] = "true";
    beginFrame();
    solid(0, 128, 1024, 512, 0, 1, 0);
    ASSERT_TRUE(renderer_.takeSnapshot());
    const Texture snapshot = renderer_.getSnapshot();
    EXPECT_EQ(snapshot.width_, 1024);
    EXPECT_EQ(snapshot.height_, 512);

    beginFrame();
    renderer_.drawQuad(Vertex(0, 512, 0, 0, 1, 1, 1, 1), Vertex(0, 0, 0, 0.25f, 1, 1, 1, 1),
                       Vertex(1024, 0, 0.5f, 0.25f, 1, 1, 1, 1), Vertex(1024, 512, 0.5f, 0, 1, 1, 1, 1), snapshot);
    // Only the green band was copied.
    EXPECT_TRUE(near(pixel(5, 5), GREEN));
    EXPECT_TRUE(near(pixel(1000, 505), GREEN));
}

TEST_F(OpenGLRendererWindow, TexturesMadeFromPixelsInEveryFormat)
{
    // Three pixels wide, so 3-byte rows are not 4-byte aligned; two rows: top orange,
    // bottom teal. The block starts after an offset of 5 bytes.
    const Rgba top{255, 128, 0, 255};
    const Rgba bottom{0, 128, 255, 255};
    const struct {
        PixelFormat format;
        int bytes;
        bool reversed; // blue first
    } cases[] = {
        {PixelFormat::RGBA, 4, false},
        {PixelFormat::RGB, 3, false},
        {PixelFormat::BGRA, 4, true},
        {PixelFormat::BGR, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        std::vector<std::uint8_t> block(5, 0xEE);
        for (int row = 0; row < 2; ++row) {
            const Rgba colour = row == 0 ? top : bottom;
            for (int column = 0; column < 3; ++column) {
                block.push_back(c.reversed ? colour.b : colour.r);
                block.push_back(colour.g);
                block.push_back(c.reversed ? colour.r : colour.b);
                if (c.bytes == 4)
                    block.push_back(255);
            }
        }
        const Texture texture = renderer_.createTexture(3, 2, c.format, block.data(), 5);
        ASSERT_TRUE(renderer_.isTextureValid(texture));
        EXPECT_EQ(texture.format_, c.format);
        EXPECT_EQ(texture.deviceWidth_, 3);
        EXPECT_EQ(texture.deviceHeight_, 2);
        EXPECT_FLOAT_EQ(texture.txc_, 1.0f);
        EXPECT_FLOAT_EQ(texture.tyc_, 1.0f);
        beginFrame();
        quad(0, 0, 300, 200, texture);
        EXPECT_TRUE(near(pixel(150, 20), top));
        EXPECT_TRUE(near(pixel(150, 180), bottom));
        Texture doomed = texture;
        renderer_.deleteTexture(doomed);
        EXPECT_EQ(doomed.glId_, 0u);
    }
}

TEST_F(OpenGLRendererWindow, UpdateReplacesTexelsAndSetsTheUsedPart)
{
    // Without pixels the texture is cleared: fully transparent, so nothing shows.
    const Texture video = renderer_.createTexture(4, 2, PixelFormat::RGBA, nullptr, 0);
    beginFrame();
    solid(0, 0, 400, 200, 0, 0, 1);
    quad(0, 0, 400, 200, video);
    EXPECT_TRUE(near(pixel(200, 100), BLUE));

    // A 2 x 1 frame of RGB pixels in the top-left corner.
    const std::uint8_t frame[] = {255, 0, 0, 0, 255, 0};
    const Texture updated = renderer_.updateTexture(video, 2, 1, frame);
    EXPECT_EQ(updated.glId_, video.glId_);
    EXPECT_FLOAT_EQ(updated.txc_, 0.5f);
    EXPECT_FLOAT_EQ(updated.tyc_, 0.5f);
    beginFrame();
    quad(0, 0, 200, 100, updated);
    EXPECT_TRUE(near(pixel(50, 50), RED));
    EXPECT_TRUE(near(pixel(150, 50), GREEN));

    // The full size keeps the whole texture; a frame larger than the texture changes nothing.
    EXPECT_FLOAT_EQ(renderer_.updateTexture(video, 4, 2, std::vector<std::uint8_t>(24, 255).data()).txc_, 1.0f);
    const Texture refused = renderer_.updateTexture(video, 8, 2, std::vector<std::uint8_t>(48, 0).data());
    EXPECT_FLOAT_EQ(refused.txc_, video.txc_);
    beginFrame();
    quad(0, 0, 400, 200, video);
    EXPECT_TRUE(near(pixel(350, 150), WHITE));
}

TEST_F(OpenGLRendererWindow, DeletingTheBoundTextureDrawsItsPendingQuadsFirst)
{
    Texture red = plainTexture("red.png", 4, 4, RED);
    beginFrame();
    quad(0, 0, 50, 50, red);
    ASSERT_EQ(renderer_.pendingQuads(), 1u);
    renderer_.deleteTexture(red);
    EXPECT_EQ(red.glId_, 0u);
    EXPECT_FALSE(renderer_.isTextureValid(red));
    EXPECT_TRUE(near(pixel(25, 25), RED));
    // The renderer no longer counts the deleted texture as bound: a texture made next
    // (OpenGL may hand the same id out again) is bound and drawn with its own texels.
    const Texture blue = plainTexture("blue.png", 4, 4, BLUE);
    quad(50, 0, 50, 50, blue);
    EXPECT_TRUE(near(pixel(75, 25), BLUE));
}

TEST_F(OpenGLRendererWindow, UploadMakesATextureFromTheRecordsOwnPixels)
{
    std::vector<std::uint8_t> pixels(2 * 2 * 4, 255);
    Texture record(pixels.data(), static_cast<std::uint32_t>(pixels.size()));
    record.format_ = PixelFormat::RGBA;
    const Texture uploaded = renderer_.uploadTexture(record, 0, 0, 2, 2);
    ASSERT_TRUE(renderer_.isTextureValid(uploaded));
    beginFrame();
    quad(0, 0, 20, 20, uploaded);
    EXPECT_TRUE(near(pixel(10, 10), WHITE));
    // A block too small for the asked size is not read past its end.
    EXPECT_FALSE(renderer_.isTextureValid(renderer_.uploadTexture(record, 0, 0, 4, 4)));
}

TEST_F(OpenGLRendererWindow, LensShowsTheObjectThroughTheLensTexture)
{
    const Texture object = plainTexture("object.png", 8, 8, Rgba{255, 255, 0, 255});
    test::TestImage lensImage(8, 8, Rgba{0, 0, 0, 0});
    lensImage.fill(0, 0, 4, 8, Rgba{255, 0, 255, 255}); // left half opaque magenta
    images_.writePng("lens.png", lensImage);
    Texture lens = renderer_.loadTexture("lens.png", "/textures/");
    beginFrame();
    renderer_.bindTexture(object, 1);
    renderer_.beginLens();
    const float x = 100, y = 100, w = 80, h = 80;
    renderer_.drawLensQuad(Vertex(x, y + h, 0, 1, 1, 1, 1, 1), Vertex(x, y, 0, 0, 1, 1, 1, 1),
                           Vertex(x + w, y, 1, 0, 1, 1, 1, 1), Vertex(x + w, y + h, 1, 1, 1, 1, 1, 1), lens, 0);
    renderer_.endLens(Vertex(x, y + h, 0, 1, 1, 1, 1, 1), Vertex(x, y, 0, 0, 1, 1, 1, 1),
                      Vertex(x + w, y, 1, 0, 1, 1, 1, 1), Vertex(x + w, y + h, 1, 1, 1, 1, 1, 1));
    // Yellow times magenta is red; where the lens is clear nothing is drawn.
    EXPECT_TRUE(near(pixel(120, 140), RED));
    EXPECT_TRUE(near(pixel(170, 140), BLACK));
    // Ordinary quads afterwards use one texture again.
    quad(300, 100, 20, 20, object);
    EXPECT_TRUE(near(pixel(310, 110), Rgba{255, 255, 0, 255}));
}

TEST_F(OpenGLRendererWindow, ScreenModeSwitchBringsThePictureBack)
{
    configuration_["screen_width"] = "1024";
    configuration_["screen_height"] = "768";
    ImageManager::textures_.clear();
    images_.writePng("door.png", test::TestImage(16, 16, GREEN));
    const Texture before = ImageManager::getTexture("door.png", "/textures/");
    ASSERT_TRUE(before.isValid());

    for (bool fullScreen : {true, false}) {
        SCOPED_TRACE(fullScreen ? "to full screen" : "back to a window");
        {
            const test::IgnoringSystemLeaks ignoring; // the window is opened again
            ASSERT_TRUE(renderer_.setFullScreen(fullScreen));
        }
        EXPECT_TRUE(renderer_.checkDevice());
        EXPECT_EQ(renderer_.isFullScreen(), fullScreen);
        EXPECT_EQ(renderer_.getSurface()->w, WIDTH);
        // The textures of the old context were given up; the owners load them again.
        EXPECT_TRUE(ImageManager::textures_.empty());
        const Texture again = ImageManager::getTexture("door.png", "/textures/");
        ASSERT_TRUE(again.isValid());
        beginFrame();
        quad(10, 10, 30, 30, again);
        EXPECT_TRUE(near(pixel(25, 25), GREEN));
        EXPECT_TRUE(renderer_.endFrame());
    }
    // The view is not changed by a switch.
    EXPECT_EQ(getView(), Vector4d(512, 384, 1024, 768));
}

TEST_F(OpenGLRendererWindow, StartForgetsTheDrawingStates)
{
    const Texture red = plainTexture("red.png", 4, 4, RED);
    renderer_.bindTexture(red, 0);
    renderer_.enableTexturing(1);
    renderer_.enableDefaultBlending();
    renderer_.setTextureMode(1);
    EXPECT_EQ(renderer_.getTextureMode(), 1u);
    renderer_.start();
    EXPECT_FALSE(renderer_.isTexturingEnabled());
    EXPECT_EQ(renderer_.getTextureMode(), 0u);
    EXPECT_EQ(renderer_.getDeviceState(), DEVICE_NOT_READY);
    EXPECT_EQ(renderer_.getSurface(), nullptr);
    // The live context follows the flags.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

} // namespace
} // namespace vantor
