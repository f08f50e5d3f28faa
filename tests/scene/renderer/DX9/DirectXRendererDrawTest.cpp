// Small scenes drawn by the Direct3D renderer on the software device, read back pixel by
// pixel and compared with pictures worked out from the drawing rules: where a quad lands,
// the half-texel inset with bilinear filtering, tinting, blending, the alpha test, the
// stencil outline, lines and frames, the lens and the letterbox. Tolerance: none, every
// pixel is exact.
#include "scene/renderer/DX9/DirectXRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/d3d9/SpanKernels.h"
#include "scene/renderer/DX9/DirectXWindow.h"

namespace vantor {
namespace {

using test::DirectXWindow;
using test::modulated;
using test::Rgba;
using test::TestImage;

constexpr std::uint32_t BLACK = 0xFF000000u;

TEST_F(DirectXWindow, TexturedQuadLandsOnItsPixelsTinted)
{
    // Four 4 x 4 blocks: red, green / blue, white. Drawn at twice the size at (10, 12).
    TestImage image(8, 8);
    image.fill(0, 0, 4, 4, Rgba{255, 0, 0, 255});
    image.fill(4, 0, 4, 4, Rgba{0, 255, 0, 255});
    image.fill(0, 4, 4, 4, Rgba{0, 0, 255, 255});
    image.fill(4, 4, 4, 4, Rgba{255, 255, 255, 255});
    images_.writePng("blocks.png", image);
    const Texture blocks = load("blocks.png");
    frame([&] { sprite(blocks, 10, 12, 16, 16, 0.5f, 1.0f, 1.0f, 1.0f); });

    // Pixel offset o reads texel 7 o / 16 (the half-texel inset shrinks the picture by one
    // texel), so offsets 0..6 lie wholly in the first block and 10..15 in the second.
    const std::uint32_t tint = 0xFF80FFFF;
    const std::uint32_t colours[2][2] = {{modulated(0xFFFF0000, tint), modulated(0xFF00FF00, tint)},
                                         {modulated(0xFF0000FF, tint), modulated(0xFFFFFFFF, tint)}};
    for (int oy = 0; oy < 16; ++oy)
        for (int ox = 0; ox < 16; ++ox) {
            if ((ox > 6 && ox < 10) || (oy > 6 && oy < 10))
                continue;
            ASSERT_EQ(pixel(10 + ox, 12 + oy), colours[oy >= 8][ox >= 8]) << ox << "," << oy;
        }
    for (int o = 0; o < 16; ++o) {
        EXPECT_EQ(pixel(9, 12 + o), BLACK);
        EXPECT_EQ(pixel(26, 12 + o), BLACK);
        EXPECT_EQ(pixel(10 + o, 11), BLACK);
        EXPECT_EQ(pixel(10 + o, 28), BLACK);
    }
}

TEST_F(DirectXWindow, HalfTexelInsetWithBilinearFilteringGivesTheseGreys)
{
    // Greys 0, 100, 200, 250 on a quad of their own size: pixel i samples texel 3 i / 4.
    TestImage ramp(4, 1);
    const std::uint8_t greys[4] = {0, 100, 200, 250};
    for (int x = 0; x < 4; ++x)
        ramp.at(x, 0) = Rgba{greys[x], greys[x], greys[x], 255};
    images_.writePng("ramp.png", ramp);
    const Texture t = load("ramp.png");
    frame([&] { sprite(t, 20, 20, 4, 1); });
    const std::uint32_t expected[4] = {0, (0 * 64 + 100 * 192) >> 8, (100 * 128 + 200 * 128) >> 8,
                                       (200 * 192 + 250 * 64) >> 8};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(pixel(20 + x, 20), 0xFF000000u | expected[x] * 0x010101u) << x;
}

TEST_F(DirectXWindow, TurnedSpriteCoversThePixelsInsideItsOutline)
{
    const Texture t = solid("red.png", 0xFFFF0000, 4, 4);
    // A 20 x 20 square turned by 30 degrees about (32, 24).
    const float c = std::cos(0.5235988f), s = std::sin(0.5235988f);
    const float cx = 32.0f, cy = 24.0f;
    const auto at = [&](float dx, float dy, float u, float v) {
        return Vertex(cx + dx * c - dy * s, cy + dx * s + dy * c, u, v, 1, 1, 1, 1);
    };
    const Vertex c1 = at(-10, 10, 0, 1), c2 = at(-10, -10, 0, 0), c3 = at(10, -10, 1, 0), c4 = at(10, 10, 1, 1);
    frame([&] { renderer_.drawQuad(c1, c2, c3, c4, t); });

    // Pixel centres well inside are red, well outside black; within half a pixel of the
    // outline either may be true.
    int inside = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            // The pixel centre (x + 1/2) in game units, less the renderer's half-unit shift.
            const float gx = float(x) - cx, gy = float(y) - cy;
            const float along = gx * c + gy * s, across = -gx * s + gy * c;
            const float margin = std::max(std::fabs(along), std::fabs(across));
            if (margin < 9.4f) {
                ASSERT_EQ(pixel(x, y), 0xFFFF0000u) << x << "," << y;
                ++inside;
            } else if (margin > 10.6f) {
                ASSERT_EQ(pixel(x, y), BLACK) << x << "," << y;
            }
        }
    EXPECT_GT(inside, 300);
}

TEST_F(DirectXWindow, TransparentTexelsAreSkippedAndTranslucentOnesBlended)
{
    const Texture ground = solid("ground.png", 0xFF2040C0);
    const struct {
        const char* name;
        std::uint32_t argb;
    } cases[] = {
        {"clear", 0x00FFFFFF}, {"translucent", 0x80F08010}, {"nearly clear", 0x01FFFFFF}, {"opaque", 0xFF10E070}};
    std::vector<Texture> overlays;
    for (const auto& c : cases)
        overlays.push_back(solid(std::string(c.name) + ".png", c.argb));
    frame([&] {
        sprite(ground, 0, 0, WIDTH, HEIGHT);
        for (std::size_t n = 0; n < overlays.size(); ++n)
            sprite(overlays[n], 8.0f * float(n), 8, 4, 4, 1, 1, 1, 1);
    });
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        SCOPED_TRACE(cases[n].name);
        const std::uint32_t a = cases[n].argb >> 24;
        std::uint32_t expected = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const double s = (cases[n].argb >> shift) & 0xFF, d = (0xFF2040C0u >> shift) & 0xFF;
            expected |= std::uint32_t((s * a + d * (255 - a)) / 255.0 + 0.5) << shift;
        }
        EXPECT_EQ(pixel(8 * int(n) + 1, 9), expected);
    }
    EXPECT_EQ(pixel(0, 9), 0xFF2040C0u) << "a texel of alpha 0 fails the default alpha test";
}

TEST_F(DirectXWindow, AlphaTestThresholdKeepsTexelsAtOrAboveIt)
{
    const Texture faint = solid("faint.png", 0x64FFFFFF);   // alpha 100
    const Texture strong = solid("strong.png", 0x80FFFFFF); // alpha 128
    const struct {
        const char* name;
        float threshold; // < 0: the test switched off
        bool faintDrawn, strongDrawn;
    } cases[] = {
        {"half: reference 127", 0.5f, false, true},
        {"128: reference 128", 128.0f, false, true},
        {"129", 129.0f, false, false},
        {"off", -1.0f, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame([&] {
            if (c.threshold < 0)
                renderer_.disableAlphaTest();
            else
                renderer_.enableAlphaTest(c.threshold);
            sprite(faint, 0, 0, 4, 4);
            sprite(strong, 8, 0, 4, 4);
        });
        EXPECT_EQ(pixel(1, 1) != BLACK, c.faintDrawn);
        EXPECT_EQ(pixel(9, 1) != BLACK, c.strongDrawn);
    }
}

TEST_F(DirectXWindow, OutlineRingSurroundsTheObjectAndTheFillCoversIt)
{
    const Texture object = solid("object.png", 0xFFFFFF00, 4, 4);
    renderer_.setFillColor(RGBQUAD(0, 255, 0, 255));
    renderer_.setOutlineColor(RGBQUAD(255, 0, 0, 255));
    frame([&] {
        renderer_.requestOutline(true);
        sprite(object, 20, 16, 16, 16);
    });
    // The object covers [20, 36) x [16, 32): the fill over all of it (threshold 0 lets every
    // texel into the silhouette); the ring reaches 3 units further.
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const bool object = x >= 20 && x < 36 && y >= 16 && y < 32;
            const bool grown = x >= 17 && x < 39 && y >= 13 && y < 35;
            const std::uint32_t expected = object ? 0xFF00FF00u : (grown ? 0xFFFF0000u : BLACK);
            ASSERT_EQ(pixel(x, y), expected) << x << "," << y;
        }
    const std::uint8_t* stencil = device().stencilBuffer();
    for (int n = 0; n < WIDTH * HEIGHT; ++n)
        ASSERT_EQ(stencil[n], 0) << "the mask is cleared at its end";
    EXPECT_FALSE(renderer_.isOutlineRequested()) << "a request lasts for one quad";
}

TEST_F(DirectXWindow, LinesAndFramesWaitForFlushLines)
{
    const Texture object = solid("frame.png", 0xFF404040, 2, 2);
    renderer_.setFrameColor(RGBQUAD(0, 0, 255, 255));
    frame([&] {
        renderer_.drawLine(10, 10, 30, 10, 2, 1, 1, 1, 1);
        renderer_.requestFrame(true);
        sprite(object, 40, 20, 10, 8);
        EXPECT_EQ(renderer_.getLineCount(), 8u);
        renderer_.flushQuads();
        EXPECT_EQ(pixel(20, 11), BLACK) << "lines wait for flushLines";
        renderer_.flushLines();
        EXPECT_EQ(renderer_.getLineCount(), 0u);
    });
    // The band around the line: its long sides one unit above and below, each drawn from
    // its first point up to its last (the picture sits half a unit right and down).
    for (int x = 11; x <= 30; ++x)
        EXPECT_EQ(pixel(x, 11), 0xFFFFFFFFu) << x;
    for (int x = 10; x <= 29; ++x)
        EXPECT_EQ(pixel(x, 9), 0xFFFFFFFFu) << x;
    EXPECT_EQ(pixel(20, 10), BLACK);
    // The frame: the quad's four edges in the frame colour, over the object.
    EXPECT_EQ(pixel(45, 20), 0xFF0000FFu);
    EXPECT_EQ(pixel(40, 24), 0xFF0000FFu);
    EXPECT_EQ(pixel(45, 24), 0xFF404040u);
}

TEST_F(DirectXWindow, LensMultipliesTheObjectByTheLensTexture)
{
    const Texture object = solid("object.png", 0xFFC08040, 2, 2);
    const Texture lens = solid("lens.png", 0xFF80FF80, 2, 2);
    const Texture plain = solid("plain.png", 0xFFFFFFFF, 2, 2);
    const Vertex c1(4, 12, 0, 1, 1, 1, 1, 1), c2(4, 4, 0, 0, 1, 1, 1, 1), c3(12, 4, 1, 0, 1, 1, 1, 1),
        c4(12, 12, 1, 1, 1, 1, 1, 1);
    frame([&] {
        renderer_.bindTexture(object, 0);
        renderer_.beginLens();
        renderer_.drawLensQuad(c1, c2, c3, c4, lens, 0);
        renderer_.endLens(c1, c2, c3, c4);
        // After the lens the default states are back: a plain sprite is drawn as usual.
        sprite(plain, 20, 4, 4, 4, 0.5f, 0.5f, 0.5f, 1.0f);
    });
    EXPECT_EQ(pixel(8, 8), modulated(0xFFC08040, 0xFF80FF80));
    EXPECT_EQ(pixel(3, 8), BLACK);
    EXPECT_EQ(pixel(21, 5), modulated(0xFFFFFFFF, 0xFF808080));
}

TEST_F(DirectXWindow, LetterboxKeepsThePictureBetweenTheBars)
{
    // A 32 x 24 game full screen on a 100 x 48 desktop: twice the size, bars of 18 pixels.
    openWindow(ScreenMode::fit(32, 24, 32, true, 100, 48));
    ASSERT_EQ(device().width(), 100);
    const Texture white = solid("white.png", 0xFFFFFFFF);
    frame([&] { sprite(white, 0, 0, 32, 24); });
    // The half-unit offset of the picture is a whole pixel at twice the size; the viewport
    // clips the rest at the bars.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool drawn = x >= 19 && x < 82 && y >= 1;
            ASSERT_EQ(pixel(x, y), drawn ? 0xFFFFFFFFu : BLACK) << x << "," << y;
        }
}

TEST_F(DirectXWindow, UntexturedQuadIsDrawnAtOnceBesidePendingQuads)
{
    const Texture t = solid("pending.png", 0xFF00FF00);
    frame([&] {
        sprite(t, 0, 0, 8, 8);
        const auto drawsBefore = device().stats().drawCalls;
        renderer_.drawQuadImp(Vertex(4, 12, 0, 0, 1, 0, 0, 1), Vertex(4, 4, 0, 0, 1, 0, 0, 1),
                              Vertex(12, 4, 0, 0, 1, 0, 0, 1), Vertex(12, 12, 0, 0, 1, 0, 0, 1), Texture());
        EXPECT_EQ(device().stats().drawCalls, drawsBefore + 1);
        EXPECT_EQ(renderer_.getQuadCount(), 1u) << "the textured quad still waits";
    });
    // Drawn first, the red quad ends up under the green one where they overlap.
    EXPECT_EQ(pixel(6, 6), 0xFF00FF00u);
    EXPECT_EQ(pixel(10, 10), 0xFFFF0000u);
}

TEST_F(DirectXWindow, SpritesGiveTheSamePixelsOnEveryPathOfTheDevice)
{
    // A badge with transparent margins as the scenes draw it: at its own size on whole
    // pixels, enlarged and tinted, at fractions of a pixel, half out of the window. Every way
    // the device may draw gives the pixels of its general path, and where the processor has
    // the widest vectors the renderer's quads go through the kernel for filtered rectangles.
    TestImage badge(20, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) {
            const double d = std::hypot((x + 0.5 - 10.0) / 8.0, (y + 0.5 - 8.0) / 6.0);
            const auto alpha = static_cast<std::uint8_t>(std::clamp((1.0 - d) * 3.0, 0.0, 1.0) * 255.0 + 0.5);
            badge.at(x, y) = Rgba{std::uint8_t(x * 12), std::uint8_t(y * 15), std::uint8_t(255 - x * 9), alpha};
        }
    images_.writePng("badge.png", badge);
    const Texture picture = load("badge.png");
    const Texture ground = solid("ground.png", 0xFF2040C0);
    const struct {
        const char* name;
        bool fastRectangles, specialisedSpans, wideVectors;
    } paths[] = {
        {"every shortcut", true, true, true},
        {"every shortcut but the widest vectors", true, true, false},
        {"triangles, general span loop", false, false, false},
    };
    std::vector<std::uint32_t> pictures[std::size(paths)];
    for (std::size_t p = 0; p < std::size(paths); ++p) {
        device().rasterOptions().fastRectangles = paths[p].fastRectangles;
        device().rasterOptions().specialisedSpans = paths[p].specialisedSpans;
        device().rasterOptions().wideVectors = paths[p].wideVectors;
        // The general path takes no shortcut at all.
        device().rasterOptions().flatFills = paths[p].fastRectangles;
        device().rasterOptions().steppedEdges = paths[p].fastRectangles;
        const std::uint64_t before = device().rasterStats().filteredRectangles;
        frame([&] {
            sprite(ground, 0, 0, WIDTH, HEIGHT);
            sprite(picture, 3, 4, 20, 16);
            sprite(picture, 28, 2, 30, 24, 1.0f, 0.5f, 0.8f, 0.9f);
            sprite(picture, 10.25f, 25.5f, 20, 16);
            sprite(picture, -7, 38, 20, 16);
            sprite(picture, 51, 30, 20, 16);
        });
        const std::uint64_t filtered = device().rasterStats().filteredRectangles - before;
        if (paths[p].fastRectangles && paths[p].wideVectors && platform::d3d9::kernels::hasWideVectors())
            EXPECT_EQ(filtered, 5u) << "every badge through the kernel for filtered rectangles";
        else
            EXPECT_EQ(filtered, 0u) << paths[p].name;
        pictures[p].assign(device().backBuffer(), device().backBuffer() + WIDTH * HEIGHT);
    }
    const std::vector<std::uint32_t>& general = pictures[std::size(paths) - 1];
    for (std::size_t p = 0; p + 1 < std::size(paths); ++p)
        for (int i = 0; i < WIDTH * HEIGHT; ++i)
            ASSERT_EQ(pictures[p][i], general[i]) << paths[p].name << " differs at " << i % WIDTH << "," << i / WIDTH;
    EXPECT_EQ(pixel(4, 5), 0xFF2040C0u) << "a transparent corner of the badge leaves the ground";
    EXPECT_NE(pixel(13, 12), 0xFF2040C0u) << "the badge's middle covers it";
}

} // namespace
} // namespace vantor
