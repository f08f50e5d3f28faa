// A line of text drawn by the Direct3D renderer on the software device, read back and
// compared with a picture put together from the font's glyphs. The renderer insets texture
// coordinates by half a texel and filters bilinearly, so at the font's own size each screen
// pixel may take its colour from anywhere within one pixel of its place: the comparison
// allows that, with a tolerance of 3 per channel, and nothing more. Magnified, filtering
// blends neighbouring texels of a glyph, so there only the ink's place is compared: lit
// pixels lie within a texel of the glyphs' ink, and the ink's inner pixels are lit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scene/renderer/DX9/DirectXWindow.h"
#include "scene/text/TextDrawing.h"
#include "support/TestFont.h"

namespace vantor {
namespace {

using test::Rgba;
using test::TestImage;

constexpr int TOLERANCE = 3;

// The page: three glyphs of 2 x 2-pixel blocks; the clear texels are black so that
// filtering at a glyph's edge darkens it and never lightens it.
TestImage fontPage()
{
    const char* rows[8] = {
        "rrrrgg..bbbbbb..wwww..ww", "rrrrgg..bbbbbb..wwww..ww", "rr..gggg..bb....ww..wwww",
        "rr..gggg..bb....ww..wwww", "rrrrrr....bb....wwww..ww", "rrrrrr....bb....wwww..ww",
        "rr..rr..bbbbbb..ww..wwww", "rr..rr..bbbbbb..ww..wwww",
    };
    TestImage page(24, 8, Rgba{0, 0, 0, 0});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 24; ++x) {
            switch (rows[y][x]) {
            case 'r': page.at(x, y) = Rgba{230, 40, 20, 255}; break;
            case 'g': page.at(x, y) = Rgba{30, 200, 60, 255}; break;
            case 'b': page.at(x, y) = Rgba{40, 60, 220, 255}; break;
            case 'w': page.at(x, y) = Rgba{250, 250, 250, 255}; break;
            default: break;
            }
        }
    return page;
}

class TextOnDevice : public test::DirectXWindow {};

TEST_F(TextOnDevice, ALineOfTextMatchesItsGlyphsPutSideBySide)
{
    images_.writePng("glyphs.png", fontPage());
    test::TestFonts fonts;
    // "A" and "C" are 8 wide, "B" 6 wide and one pixel right of the pen.
    const std::vector<test::TestGlyph> glyphs = {
        {'A', 0, 0, 8, 8, 0, 0, 9}, {'B', 8, 0, 6, 8, 1, 0, 8}, {'C', 16, 0, 8, 8, 0, 0, 9}};
    Font& font = test::TestFonts::addDrawable("glyphs", 8, 3.0, glyphs, 24, 8);
    font.texture_ = load("glyphs.png");
    FontManager::setFont("glyphs");
    const TestImage page = fontPage();

    struct Case {
        int x, y;
        int scale;
        const char* text;
        bool colourExact; // within TOLERANCE of the reference's colours
    };
    const Case cases[] = {{3, 5, 1, "ABCA", true}, {2, 20, 2, "ABC", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        const std::string text = c.text;
        frame([&] { ASSERT_TRUE(drawText(c.x, c.y, text, c.scale, 255, 255, 255, 255)); });

        // The reference: each glyph's texels at the pen, over black.
        TestImage expected(WIDTH, HEIGHT, Rgba{0, 0, 0, 255});
        int pen = c.x;
        int inked = 0;
        for (const char ch : text) {
            const test::TestGlyph& g = *std::find_if(glyphs.begin(), glyphs.end(),
                                                     [ch](const test::TestGlyph& glyph) { return glyph.id == std::uint32_t(ch); });
            for (int ty = 0; ty < g.h * c.scale; ++ty)
                for (int tx = 0; tx < g.w * c.scale; ++tx) {
                    const Rgba& texel = page.at(g.x + tx / c.scale, g.y + ty / c.scale);
                    Rgba& out = expected.at(pen + g.xoff * c.scale + tx, c.y + g.yoff * c.scale + ty);
                    out = Rgba{static_cast<std::uint8_t>(texel.r * texel.a / 255),
                               static_cast<std::uint8_t>(texel.g * texel.a / 255),
                               static_cast<std::uint8_t>(texel.b * texel.a / 255), 255};
                    inked += texel.a != 0 ? 1 : 0;
                }
            pen += g.xadv * c.scale;
        }

        int largest = 0;
        int lit = 0;
        int litAwayFromInk = 0;
        int darkInsideInk = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                const std::uint32_t argb = pixel(x, y);
                const int got[3] = {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)};
                const bool isLit = (argb & 0xFFFFFF) != 0;
                lit += isLit ? 1 : 0;
                // Within one texel of the glyphs' ink, however large a texel is drawn.
                int inkAround = 0;
                int around = 0;
                const int reach = c.scale;
                for (int ny = std::max(0, y - reach); ny <= std::min(HEIGHT - 1, y + reach); ++ny)
                    for (int nx = std::max(0, x - reach); nx <= std::min(WIDTH - 1, x + reach); ++nx) {
                        const Rgba& e = expected.at(nx, ny);
                        inkAround += (e.r | e.g | e.b) != 0 ? 1 : 0;
                        ++around;
                    }
                litAwayFromInk += isLit && inkAround == 0 ? 1 : 0;
                darkInsideInk += !isLit && inkAround == around ? 1 : 0;
                for (int channel = 0; channel < 3; ++channel) {
                    int low = 255;
                    int high = 0;
                    for (int ny = std::max(0, y - 1); ny <= std::min(HEIGHT - 1, y + 1); ++ny)
                        for (int nx = std::max(0, x - 1); nx <= std::min(WIDTH - 1, x + 1); ++nx) {
                            const Rgba& e = expected.at(nx, ny);
                            const int value = channel == 0 ? e.r : channel == 1 ? e.g : e.b;
                            low = std::min(low, value);
                            high = std::max(high, value);
                        }
                    largest = std::max({largest, low - got[channel], got[channel] - high});
                }
            }
        EXPECT_EQ(litAwayFromInk, 0);
        EXPECT_EQ(darkInsideInk, 0);
        if (c.colourExact) {
            EXPECT_LE(largest, TOLERANCE);
        }
        // The text is there: about as many pixels lit as the glyphs have ink (filtering
        // lights a few more along the edges).
        EXPECT_GE(lit, inked * 3 / 4);
        EXPECT_LE(lit, inked * 3 / 2);
    }
}

} // namespace
} // namespace vantor
