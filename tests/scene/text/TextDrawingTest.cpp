/*
 * Checks how text turns into textured quads and how the pen moves, working from a small hand-made
 * font. The fixture installs a recording renderer, registers the font and makes it current,
 * because the text functions take no font argument and draw with the one set last. The tests then
 * call drawText, printText, printWideText or drawTextRotated and read the recorded drawQuadImp
 * calls back, comparing corners, texture coordinates and colours with values worked out from the
 * glyph numbers. Recorded calls pile up until cleared, so loops that count quads clear them before
 * drawing.
 */
#include "scene/text/TextDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "support/CurrentRecordingRenderer.h"
#include "support/TestFont.h"

namespace vantor {
namespace {

// Corners of one expected quad: position and texture coordinates, in drawing order.
struct Corner {
    float x, y, u, v;
};

// Compares one recorded quad with four hand-worked corners, matched by index, so the order of the
// corners is tested too. Positions may differ by a thousandth of a pixel; texture coordinates are
// fractions of the page and get a tighter tolerance.
void expectCorners(const test::RecordingRenderer::Call& quad, const std::vector<Corner>& expected)
{
    // Guards the indexing below. A failed ASSERT leaves just this helper, and the calling test
    // carries on.
    ASSERT_EQ(expected.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("corner " + std::to_string(i));
        EXPECT_NEAR(quad.corners[i].x_, expected[i].x, 1e-3);
        EXPECT_NEAR(quad.corners[i].y_, expected[i].y, 1e-3);
        EXPECT_NEAR(quad.corners[i].u_, expected[i].u, 1e-5);
        EXPECT_NEAR(quad.corners[i].v_, expected[i].v, 1e-5);
    }
}

// "serif" on a 100 x 80 page with a 20-pixel line: "A" sits one pixel right and three
// down of the pen, "B" two pixels left of it, and the code page's "А" (192) has a glyph.
class GlyphQuads : public ::testing::Test {
protected:
    // The renderer has to be in place before anything is recorded. When it can't be installed, the
    // skip returns from here with font_ still null, and googletest then doesn't run the test body.
    void SetUp() override
    {
        renderer_ = test::CurrentRecordingRenderer::install();
        if (renderer_ == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        // The glyph numbers are id, left, top, width and height on the page, x and y offset from
        // the pen, and advance. The address is kept so that tests can alter the page's texture
        // fields.
        font_ = &test::TestFonts::addDrawable("serif", 20, 5.0,
                                              {{'A', 10, 20, 8, 12, 1, 3, 9},
                                               {'B', 30, 20, 6, 12, static_cast<std::int32_t>(-2), 2, 7},
                                               {192, 40, 60, 10, 14, 0, 4, 11}});
        FontManager::setFont("serif");
        // Dropped last, so that calls recorded during the set-up don't count in a test.
        renderer_->clearCalls();
    }

    // Returns the calls by value, so a result held by a test stays valid after the renderer's list
    // is cleared.
    std::vector<test::RecordingRenderer::Call> quads() const { return renderer_->callsNamed("drawQuadImp"); }

    test::TestFonts fonts_;
    test::CurrentRecordingRenderer* renderer_ = nullptr;
    Font* font_ = nullptr;
};

TEST_F(GlyphQuads, TextureCoordinatesAreTheGlyphRectangleOverThePageOrRegionSize)
{
    // Starts at a value no lookup here gives, so an output left unwritten shows up.
    float uL = 5, vT = 5, uR = 5, vB = 5;
    ASSERT_TRUE(font_->getLetterTexCoords('A', uL, vT, uR, vB));
    EXPECT_FLOAT_EQ(uL, 0.1f);
    EXPECT_FLOAT_EQ(vT, 0.25f);
    EXPECT_FLOAT_EQ(uR, 0.18f);
    EXPECT_FLOAT_EQ(vB, 0.4f);

    // An id without a glyph fails but still overwrites all four outputs with -1, unlike the page
    // without a size further down.
    EXPECT_FALSE(font_->getLetterTexCoords('Z', uL, vT, uR, vB));
    for (float value : {uL, vT, uR, vB})
        EXPECT_EQ(value, -1.0f);

    // A page without a size leaves the outputs alone.
    font_->texture_.width_ = 0;
    // Set again because the failed lookup left -1 in them, which would hide whether this call
    // writes anything.
    uL = vT = uR = vB = 5;
    EXPECT_FALSE(font_->getLetterTexCoords('A', uL, vT, uR, vB));
    for (float value : {uL, vT, uR, vB})
        EXPECT_EQ(value, 5.0f);
}

TEST_F(GlyphQuads, DrawTextPutsOneQuadPerGlyphInCornerOrderFromThePen)
{
    // The literal is split because "\x01B" would be read as the single hex escape 0x1B. "A" lands
    // at 100 + 1 x 2 = 102 and 50 + 3 x 2 = 56; its advance moves the pen to 100 + 9 x 2 = 118,
    // and "B" starts at 118 - 2 x 2 = 114.
    EXPECT_TRUE(drawText(100, 50, "A\x01" "B", 2.0, 255, 0, 51, -1));
    // Blending and texture mode are set once for the whole string, not once per glyph.
    EXPECT_EQ(renderer_->callsNamed("enableDefaultBlending").size(), 1u);
    const auto modes = renderer_->callsNamed("setTextureMode");
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].values, std::vector<double>{1.0});
    const auto drawn = quads();
    // The byte without a glyph takes no room: "B" follows "A" by A's advance.
    ASSERT_EQ(drawn.size(), 2u);
    // Bottom-left, top-left, top-right, bottom-right; offsets and sizes scaled by 2.
    expectCorners(drawn[0], {{102, 80, 0.1f, 0.4f}, {102, 56, 0.1f, 0.25f}, {118, 56, 0.18f, 0.25f},
                             {118, 80, 0.18f, 0.4f}});
    // A negative offset draws left of the pen (118).
    expectCorners(drawn[1], {{114, 78, 0.3f, 0.4f}, {114, 54, 0.3f, 0.25f}, {126, 54, 0.36f, 0.25f},
                             {126, 78, 0.36f, 0.4f}});
    EXPECT_EQ(drawn[0].texturePath, "/textures/serif.png");
}

TEST_F(GlyphQuads, APageInAnAtlasRegionMapsTheGlyphIntoTheRegion)
{
    // With this flag the page fills just part of a larger texture, from (txo_, tyo_) to (txc_,
    // tyc_). The second pair is the far corner, not a size: the left edge is 0.5 + 0.1 x (1.0 -
    // 0.5) = 0.55 and the bottom 0.25 + 0.4 x (0.75 - 0.25) = 0.45.
    font_->texture_.customTexels_ = true;
    font_->texture_.txo_ = 0.5f;
    font_->texture_.tyo_ = 0.25f;
    font_->texture_.txc_ = 1.0f;
    font_->texture_.tyc_ = 0.75f;
    drawText(0, 0, "A", 1.0, 255, 255, 255, 255);
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 1u);
    expectCorners(drawn[0], {{1, 15, 0.55f, 0.45f}, {1, 3, 0.55f, 0.375f}, {9, 3, 0.59f, 0.375f}, {9, 15, 0.59f, 0.45f}});
}

TEST_F(GlyphQuads, ColourComponentsAreFractionsOf255AndNegativeMeansFull)
{
    struct Case {
        float r, g, b, a;
        float expected[4];
    };
    // Zero has to stay zero and not count as "full": 51 / 255 gives 0.2, 102 / 255 gives 0.4,
    // while -1 and -7 both give 1. The rule holds for alpha as well as for the colours.
    const Case cases[] = {
        {-1, 0, 255, 51, {1, 0, 1, 0.2f}},
        {0, -7, 102, -1, {0, 1, 0.4f, 1}},
        {255, 255, 255, 0, {1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.r) + " " + std::to_string(c.a));
        renderer_->clearCalls();
        drawText(0, 0, "A", 1.0, c.r, c.g, c.b, c.a);
        const auto drawn = quads();
        ASSERT_EQ(drawn.size(), 1u);
        for (const Vertex& v : drawn[0].corners) {
            EXPECT_FLOAT_EQ(v.r_, c.expected[0]);
            EXPECT_FLOAT_EQ(v.g_, c.expected[1]);
            EXPECT_FLOAT_EQ(v.b_, c.expected[2]);
            EXPECT_FLOAT_EQ(v.a_, c.expected[3]);
        }
    }
}

TEST_F(GlyphQuads, UpperCodePageBytesAndTheLowByteOfWideCharactersAreGlyphIds)
{
    // A plain char may be signed, which makes this byte negative; it must still find glyph 192.
    drawText(0, 0, "\xC0", 1.0, 255, 255, 255, 255);
    int x = 0;
    int y = 0;
    // U+0141's low byte is 0x41, "A"; U+00C0 is 192.
    printWideText(x, y, u"\u0141\u00C0", 1.0, 255, 255, 255, false, false, false);
    int px = 0;
    int py = 0;
    printText(px, py, "\xC0", 1.0, 255, 255, 255, false, false, false);
    const auto drawn = quads();
    // One quad from drawText, two from the wide text and one from printText, in that order. Corner
    // 0 is the bottom-left one, so its u tells which glyph was drawn.
    ASSERT_EQ(drawn.size(), 4u);
    const float u192 = 0.4f;
    const float uA = 0.1f;
    EXPECT_NEAR(drawn[0].corners[0].u_, u192, 1e-6);
    EXPECT_NEAR(drawn[1].corners[0].u_, uA, 1e-6);
    EXPECT_NEAR(drawn[2].corners[0].u_, u192, 1e-6);
    // After A's advance of 9.
    EXPECT_NEAR(drawn[2].corners[0].x_, 9.0f, 1e-6);
    EXPECT_NEAR(drawn[3].corners[0].u_, u192, 1e-6);
    // The pen prints opaque.
    EXPECT_EQ(drawn[1].corners[2].a_, 1.0f);
}

TEST_F(GlyphQuads, ThePenMeasuresWithoutDrawingAndWritesBackWhatIsAsked)
{
    struct Case {
        bool updateX, updateY;
        int expectedX, expectedY;
    };
    // "AB" at scale 1.5 from (10, 20): the advances 9 and 7 make 24 pixels; the pen ends a
    // line of 30 pixels lower.
    const Case cases[] = {{true, true, 34, 50}, {true, false, 34, 20}, {false, true, 10, 50}, {false, false, 10, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.updateX) + std::to_string(c.updateY));
        renderer_->clearCalls();
        int x = 10;
        int y = 20;
        // The first flag asks for measuring, and the call then returns false because nothing is
        // drawn; the other two choose which coordinates are written back.
        EXPECT_FALSE(printText(x, y, "AB", 1.5, 255, 255, 255, true, c.updateX, c.updateY));
        EXPECT_EQ(x, c.expectedX);
        EXPECT_EQ(y, c.expectedY);
        // Measuring touches no renderer state.
        EXPECT_TRUE(renderer_->calls().empty());
    }
    // Nothing to print still moves the pen a line down; the pen is cut to whole pixels.
    int x = 3;
    int y = 4;
    // An empty text has no width, so x stays 3, while y becomes 4 + 20 x 1.25 = 29. The result is
    // true although no quad is drawn.
    EXPECT_TRUE(printWideText(x, y, u"", 1.25, 0, 0, 0, false, true, true));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 29);
    EXPECT_TRUE(quads().empty());
    EXPECT_TRUE(drawText(0, 0, "", 1.0, 0, 0, 0, 0));
    EXPECT_TRUE(quads().empty());
}

// At a scale of 1e12 the advances of 16 pixels reach 16e12, far beyond an int, and converting such
// a double to int is undefined. The pen is therefore held between -MOST_PEN and MOST_PEN before it
// is written back.
TEST_F(GlyphQuads, ThePenIsWrittenBackWithinItsReachHoweverFarTheTextGoes)
{
    struct Case {
        const char* what;
        double scale;
        int expected; // both ways
    };
    const Case cases[] = {
        {"a scale of a million million", 1e12, static_cast<int>(MOST_PEN)},
        {"a scale of minus a million million", -1e12, -static_cast<int>(MOST_PEN)},
        {"an infinite scale", std::numeric_limits<double>::infinity(), static_cast<int>(MOST_PEN)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int x = 10;
        int y = 20;
        printText(x, y, "AB", c.scale, 255, 255, 255, true, true, true);
        EXPECT_EQ(x, c.expected);
        EXPECT_EQ(y, c.expected);
    }
}

TEST_F(GlyphQuads, TurnedTextOfAnyAngleIsDrawnWholeTurnsAside)
{
    struct Case {
        const char* what;
        float angle;
    };
    const float quarter = std::numbers::pi_v<float> / 2;
    const Case cases[] = {
        {"1e30", 1e30f},
        {"minus 1e30", -1e30f},
        {"the largest float", std::numeric_limits<float>::max()},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"not a number", std::numeric_limits<float>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer_->clearCalls();
        int x = 100;
        int y = 50;
        // Huge and non-finite angles must still give one quad per glyph. The tests check the count
        // alone here, not where the quads land.
        EXPECT_TRUE(drawTextRotated(x, y, "AA", 1.0, 255, 255, 255, 255, c.angle, quarter));
        EXPECT_EQ(quads().size(), 2u);
    }
    // Two hundred turns past a quarter turn draw as the quarter turn does.
    const auto firstCorner = [this, quarter](float angle) {
        renderer_->clearCalls();
        int x = 100;
        int y = 50;
        drawTextRotated(x, y, "A", 1.0, 255, 255, 255, 255, angle, quarter);
        // The lambda returns the vertex by value, so it outlives the temporary vector it is taken
        // from.
        return quads().at(0).corners[0];
    };
    // A float near 1258 has steps of about 0.0001 radians, so the two angles don't agree exactly;
    // the tolerance of 0.05 pixels leaves room for that.
    const Vertex turned = firstCorner(quarter + 400 * std::numbers::pi_v<float>);
    const Vertex once = firstCorner(quarter);
    EXPECT_NEAR(turned.x_, once.x_, 0.05);
    EXPECT_NEAR(turned.y_, once.y_, 0.05);
}

TEST_F(GlyphQuads, TurnedTextIsDrawnAtItsOwnScaleAroundThePen)
{
    struct Case {
        const char* what;
        float angle;
        float slant;
        std::vector<Corner> first;
        float secondLeft[2]; // the second glyph's bottom-left corner
    };
    const float half = std::numbers::pi_v<float> / 2;
    // 18 is how far the foot of "A" lies below the pen, 3.6 + 14.4, so the push is about 12.7
    // pixels right and up. At a slant of a quarter turn the cosine is practically zero, which is
    // why the unslanted cases pass half.
    const float foot = 18.0f * std::cos(half / 2); // the slant's push of the foot at 45 degrees
    // "A" at 1.2: offsets (1.2, 3.6), size 9.6 x 14.4, advance 10.8; the second "A" follows.
    const Case cases[] = {
        {"upright", 0.0f, half, {{101.2f, 68, 0.1f, 0.4f}, {101.2f, 53.6f, 0.1f, 0.25f}, {110.8f, 53.6f, 0.18f, 0.25f}, {110.8f, 68, 0.18f, 0.4f}}, {112.0f, 68}},
        {"a quarter turn", half, half, {{82, 51.2f, 0.1f, 0.4f}, {96.4f, 51.2f, 0.1f, 0.25f}, {96.4f, 60.8f, 0.18f, 0.25f}, {82, 60.8f, 0.18f, 0.4f}}, {82, 62.0f}},
        {"a quarter turn and a whole one more", half + 4 * half, half, {{82, 51.2f, 0.1f, 0.4f}, {96.4f, 51.2f, 0.1f, 0.25f}, {96.4f, 60.8f, 0.18f, 0.25f}, {82, 60.8f, 0.18f, 0.4f}}, {82, 62.0f}},
        {"slanted by 45 degrees", 0.0f, half / 2, {{101.2f + foot, 68 - foot, 0.1f, 0.4f}, {101.2f, 53.6f, 0.1f, 0.25f}, {110.8f, 53.6f, 0.18f, 0.25f}, {110.8f + foot, 68 - foot, 0.18f, 0.4f}}, {112.0f + foot, 68 - foot}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer_->clearCalls();
        int x = 100;
        int y = 50;
        // The scale asked for plays no part.
        EXPECT_TRUE(drawTextRotated(x, y, "AA", 5.0, 255, 255, 255, -255, c.angle, c.slant));
        // The pen is passed as variables but stays put, whatever the length of the text.
        EXPECT_EQ(x, 100);
        EXPECT_EQ(y, 50);
        const auto drawn = quads();
        ASSERT_EQ(drawn.size(), 2u);
        expectCorners(drawn[0], c.first);
        EXPECT_NEAR(drawn[1].corners[0].x_, c.secondLeft[0], 1e-3);
        EXPECT_NEAR(drawn[1].corners[0].y_, c.secondLeft[1], 1e-3);
        // Its alpha is taken as given.
        EXPECT_FLOAT_EQ(drawn[0].corners[0].a_, -1.0f);
    }
}

TEST_F(GlyphQuads, TurnedTextDrawsUpperCodePageLettersAndStopsAtACharacterWithoutGlyph)
{
    int x = 0;
    int y = 0;
    // Unlike drawText, which skips a byte without a glyph, turned text ends there, so "B" is not
    // drawn. The splits keep "A" and "B" out of the hex escapes before them.
    EXPECT_TRUE(drawTextRotated(x, y, "\xC0" "A\x01" "B", 1.0, 255, 255, 255, 255, 0.0f, std::numbers::pi_v<float> / 2));
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[0].corners[0].u_, 0.4f, 1e-6);
    EXPECT_NEAR(drawn[1].corners[0].u_, 0.1f, 1e-6);
}

} // namespace
} // namespace vantor
