// Pixel-exact pictures of the software device: coverage, sampling, colour arithmetic,
// tests and blending, lines, the two-stage lens and the rectangle fast path.
#include "platform/d3d9/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <utility>

#include "platform/d3d9/SoftwareDeviceFixture.h"

namespace vantor {
namespace {

using test::PlainVertex;
using test::product8;
using test::TexVertex;
using test::TwoSetVertex;

// The three ways the device may draw; each must give the same picture.
struct PathChoice {
    const char* name;
    bool fastRectangles;
    bool specialisedSpans;
    bool wideVectors;
    // This and the next switch default to on, so the entries below that give only three values
    // keep both.
    bool flatFills = true;
    bool steppedEdges = true;
};
// The order is relied upon. Two of the comparison tests take the first entry as their reference,
// and the one with transparent margins takes the last, where every shortcut is off. New entries
// belong between these two.
constexpr PathChoice ALL_PATHS[] = {
    {"every shortcut", true, true, true},
    {"every shortcut but the widest vectors", true, true, false},
    {"triangles, dedicated span loops", false, true, true},
    {"triangles, flat fills, edges divided on every row", false, false, false, true, false},
    {"triangles, general span loop", false, false, false, false, false},
};

class Rasterizer : public test::SoftwareDevice {
protected:
    // Sets all five switches, so nothing is left over from the path that a loop tried before.
    void usePath(const PathChoice& path)
    {
        device_->rasterOptions().fastRectangles = path.fastRectangles;
        device_->rasterOptions().specialisedSpans = path.specialisedSpans;
        device_->rasterOptions().wideVectors = path.wideVectors;
        device_->rasterOptions().flatFills = path.flatFills;
        device_->rasterOptions().steppedEdges = path.steppedEdges;
    }
    // Both factors apply to colour. The result is source * its factor + destination * its factor,
    // so ONE and ONE add, while SRCALPHA and INVSRCALPHA mix by the source's alpha.
    void useBlending(DWORD source, DWORD destination)
    {
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        device_->SetRenderState(D3DRS_SRCBLEND, source);
        device_->SetRenderState(D3DRS_DESTBLEND, destination);
    }
    // Stage 0 as the engine's renderer sets it: texture times diffuse, colour and alpha.
    void modulateStage0()
    {
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    }
    // Sprites as the renderer draws them: texture coordinates moved half a texel inwards and
    // places half a pixel on, so that a sprite drawn at its own size reads (w - 1) / w texel a
    // pixel and every pixel mixes neighbouring texels.
    static std::vector<TexVertex> insetSprite(float x, float y, float w, float h, int texW, int texH,
                                              D3DCOLOR colour, bool mirrored = false)
    {
        // For a texture 16 texels wide, hu is 1/32, so u runs from 0.03125 to 0.96875. That is 15
        // texels over 16 pixels, or 15/16 of a texel for each pixel.
        const float hu = 0.5f / float(texW), hv = 0.5f / float(texH);
        // Mirroring swaps the two ends of u and leaves the corners in place, so the winding stays
        // the same while u falls from left to right.
        const float u0 = mirrored ? 1.0f - hu : hu, u1 = mirrored ? hu : 1.0f - hu;
        return quad(x + 0.5f, y + 0.5f, x + w + 0.5f, y + h + 0.5f, colour, u0, hv, u1, 1.0f - hv);
    }
    // Affects stage 0 only. Both filters are set, so it makes no difference whether a sprite is
    // enlarged or reduced.
    void useFilter(DWORD filter, DWORD address = D3DTADDRESS_CLAMP)
    {
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSU, address);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSV, address);
    }
};

TEST_F(Rasterizer, QuadCoversExactlyThePixelsWhoseCentresLieInIt)
{
    const struct {
        float x0, y0, x1, y1;
    } rects[] = {
        {2.0f, 3.0f, 6.0f, 7.0f},     // whole pixels: centres 2.5 .. 5.5
        {1.5f, 2.5f, 4.5f, 5.5f},     // edges through centres: left and top in, right and bottom out
        {0.6f, 0.4f, 3.49f, 2.51f},   // fractional
        {-5.0f, -5.0f, 3.0f, 40.0f},  // beyond the buffer
        {10.2f, 10.2f, 10.4f, 10.4f}, // between centres: nothing
    };
    // The switches may change how a rectangle is filled but never which pixels it covers, so every
    // path runs the full set.
    for (const PathChoice& path : ALL_PATHS) {
        usePath(path);
        for (const auto& r : rects) {
            SCOPED_TRACE(::testing::Message()
                         << path.name << " rect " << r.x0 << "," << r.y0 << " - " << r.x1 << "," << r.y1);
            fill(0xFF000000);
            drawTriangles(quad(r.x0, r.y0, r.x1, r.y1, 0xFFFFFFFF));
            for (int y = 0; y < HEIGHT; ++y)
                for (int x = 0; x < WIDTH; ++x) {
                    const float cx = x + 0.5f, cy = y + 0.5f;
                    // The left and top edges belong to the rectangle, the right and bottom ones do
                    // not. From 1.5 to 4.5 the centres 1.5, 2.5 and 3.5 are in and 4.5 is out,
                    // which gives columns 1 to 3. From 0.6 to 3.49 only 1.5 and 2.5 remain.
                    const bool inside = cx >= r.x0 && cx < r.x1 && cy >= r.y0 && cy < r.y1;
                    ASSERT_EQ(at(x, y), inside ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
                }
        }
    }
}

// Pixels on an edge shared by two triangles must go to exactly one of them. Otherwise blended
// sprites would show a seam or a line that is too bright along their diagonal.
TEST_F(Rasterizer, TrianglesSharingEdgesDrawEveryPixelExactlyOnce)
{
    // Each triangle adds 16 to blue: a gap reads 0 and a double hit 32.
    useBlending(D3DBLEND_ONE, D3DBLEND_ONE);
    // The fan and the rectangles must not overlap, or a double hit would be correct. The fan
    // reaches down to 11.7 + 9 = 20.7 at most, and the rectangles start at 21.
    std::vector<TexVertex> fan;
    const float cx = 15.3f, cy = 11.7f;
    const int spokes = 11;
    for (int k = 0; k < spokes; ++k) {
        // The end angle of one triangle is computed exactly as the start angle of the next, from
        // the same whole number, so neighbours share identical corners rather than nearly equal
        // ones.
        const double a0 = 2 * M_PI * k / spokes, a1 = 2 * M_PI * (k + 1) / spokes;
        // Irregular radii so that edges cross centres at odd places; the rim stays inside.
        const float r0 = 5.0f + 2.0f * float(k % 3), r1 = 5.0f + 2.0f * float((k + 1) % 3);
        fan.push_back({cx, cy, 0.5f, 0xFF000010, 0, 0});
        fan.push_back({cx + r0 * float(std::cos(a0)), cy + r0 * float(std::sin(a0)), 0.5f, 0xFF000010, 0, 0});
        fan.push_back({cx + r1 * float(std::cos(a1)), cy + r1 * float(std::sin(a1)), 0.5f, 0xFF000010, 0, 0});
    }
    // Two rectangles meeting at x = 7.5, where a column of centres lies.
    for (const TexVertex& v : quad(1.0f, 21.0f, 7.5f, 23.5f, 0xFF000010))
        fan.push_back(v);
    // The centre of column 7 lies at 7.5, on the right edge of the first rectangle and the left
    // edge of this one. By the edge rule this rectangle owns the whole column.
    for (const TexVertex& v : quad(7.5f, 21.0f, 12.0f, 23.5f, 0xFF000010))
        fan.push_back(v);
    fill(0xFF000000);
    drawTriangles(fan);

    int covered = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const std::uint32_t blue = at(x, y) & 0xFF;
            // Two hits would give 0x20 and fail here. A gap reads 0, which is also what lies
            // outside, so gaps are caught by the checks after the loop.
            ASSERT_TRUE(blue == 0 || blue == 0x10) << x << "," << y << " blue " << blue;
            covered += blue == 0x10;
        }
    // The fan's centre region and the joined rectangles are covered without holes.
    EXPECT_EQ(at(15, 11) & 0xFF, 0x10u);
    // Columns 1 to 11 of row 22 run through both rectangles, so a gap at the join in column 7
    // would show.
    for (int x = 1; x < 12; ++x)
        EXPECT_EQ(at(x, 22) & 0xFF, 0x10u) << x;
    // A lower bound only. It keeps the test from passing when large parts of the fan are missing.
    EXPECT_GT(covered, 120);
}

TEST_F(Rasterizer, PointSamplingCopiesTexelsOneToOne)
{
    // Red rises and blue falls with the index, so no two texels are alike and a swapped row or
    // column shows. Texel 5, for example, has red 80 and blue 175.
    std::vector<std::uint32_t> texels(16);
    for (int n = 0; n < 16; ++n)
        texels[n] = 0xFF000000u | std::uint32_t(n * 16) << 16 | std::uint32_t(255 - n * 16);
    device_->SetTexture(0, texture(4, 4, texels));
    useFilter(D3DTEXF_POINT);
    for (const PathChoice& path : ALL_PATHS) {
        SCOPED_TRACE(path.name);
        usePath(path);
        fill(0xFF000000);
        // The quad is as large as the texture and lies on whole pixels, so each pixel centre falls
        // on a texel centre and the sample does not depend on rounding.
        drawTriangles(quad(3.0f, 2.0f, 7.0f, 6.0f, 0xFFFFFFFF));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(at(3 + x, 2 + y), texels[y * 4 + x]) << x << "," << y;
        // The pixels just left of the quad and just right of it have to keep the background.
        EXPECT_EQ(at(2, 2), 0xFF000000u);
        EXPECT_EQ(at(7, 5), 0xFF000000u);
    }
}

TEST_F(Rasterizer, AddressModesRepeatOrHoldTheEdgeTexel)
{
    const std::vector<std::uint32_t> texels = {0xFF0000FF, 0xFF00FF00}; // blue, green
    device_->SetTexture(0, texture(2, 1, texels));
    // Traced with u at the pixel centre. Wrapping, pixel 2 has u = 2 * 2.5 / 8 = 0.625, the green
    // texel. Clamping, pixel 3 has u = -1 + 3 * 3.5 / 8 = 0.3125, still blue, and pixel 4 has
    // 0.6875, green.
    const struct {
        DWORD address;
        float u0, u1;
        std::uint32_t expected[8];
    } cases[] = {
        // u from 0 to 2 over 8 pixels: texel floor(2u) taken modulo 2.
        {D3DTADDRESS_WRAP,
         0.0f,
         2.0f,
         {0xFF0000FF, 0xFF0000FF, 0xFF00FF00, 0xFF00FF00, 0xFF0000FF, 0xFF0000FF, 0xFF00FF00, 0xFF00FF00}},
        // u from -1 to 2: everything left of 0 reads the first texel, right of 1 the last.
        {D3DTADDRESS_CLAMP,
         -1.0f,
         2.0f,
         {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00}},
    };
    // Runs with the options the device starts with. The comparison tests further down cover
    // clamped and wrapped reads on the other paths.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        useFilter(D3DTEXF_POINT, c.address);
        fill(0xFF000000);
        drawTriangles(quad(0.0f, 0.0f, 8.0f, 1.0f, 0xFFFFFFFF, c.u0, 0.0f, c.u1, 1.0f));
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(at(x, 0), c.expected[x]) << x;
    }
}

TEST_F(Rasterizer, BilinearFilteringWeighsNeighboursInSteps256)
{
    // Grey levels 0, 100, 200, 250 stretched over 8 pixels: pixel i reads s = i / 2 - 1/4 in
    // texel units, so it mixes two texels with weights of 64 or 192 out of 256.
    const std::vector<std::uint32_t> texels = {0xFF000000, 0xFF646464, 0xFFC8C8C8, 0xFFFAFAFA};
    device_->SetTexture(0, texture(4, 1, texels));
    // The address mode stays at clamp, useFilter's default. The first and last pixels depend on
    // it, as their second texel would lie outside the texture.
    useFilter(D3DTEXF_LINEAR);
    // The shift cuts the fraction off instead of rounding: (200 * 192 + 250 * 64) / 256 is 212.5
    // and becomes 212. A path that rounds here would be off by one.
    const std::uint32_t expected[8] = {
        0,                           // clamped: texel 0 on both sides
        (0 * 192 + 100 * 64) >> 8,   // 25
        (0 * 64 + 100 * 192) >> 8,   // 75
        (100 * 192 + 200 * 64) >> 8, // 125
        (100 * 64 + 200 * 192) >> 8, // 175
        (200 * 192 + 250 * 64) >> 8, // 212
        (200 * 64 + 250 * 192) >> 8, // 237
        250,                         // clamped at the last texel
    };
    for (const PathChoice& path : ALL_PATHS) {
        SCOPED_TRACE(path.name);
        usePath(path);
        fill(0xFF000000);
        drawTriangles(quad(0.0f, 0.0f, 8.0f, 2.0f, 0xFFFFFFFF));
        for (int x = 0; x < 8; ++x) {
            // Multiplying by 0x010101 copies the grey level into all three channels: 25, or 0x19,
            // becomes 0x191919.
            EXPECT_EQ(at(x, 0), 0xFF000000u | expected[x] * 0x010101u) << x;
            EXPECT_EQ(at(x, 1), at(x, 0)) << "one texture row: every row alike";
        }
    }
}

TEST_F(Rasterizer, TextureTimesVertexColourRoundsEachChannel)
{
    modulateStage0();
    useFilter(D3DTEXF_POINT);
    // The pairs cover the neutral cases, white and black, and values around 127 and 128, where a
    // slightly different rounding of the product would first show.
    const struct {
        std::uint32_t texel;
        D3DCOLOR diffuse;
    } cases[] = {
        {0xFFFFFFFF, 0xFF804020}, {0xFF808080, 0xFF808080}, {0xFF0A141E, 0xFFFFFFFF},
        {0xFFC0C0C0, 0xFF010203}, {0xFF7F7F7F, 0xFF7F8081}, {0xFF102030, 0xFF000000},
    };
    for (const PathChoice& path : ALL_PATHS) {
        usePath(path);
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << path.name << std::hex << " texel " << c.texel << " diffuse " << c.diffuse);
            device_->SetTexture(0, texture(1, 1, {c.texel}));
            fill(0xFF000000);
            drawTriangles(quad(0.0f, 0.0f, 2.0f, 2.0f, c.diffuse));
            std::uint32_t expected = 0xFF000000u;
            // Runs over blue, green and red only. Alpha is left at 255 from the start value, since
            // the texels and the diffuse colours are all opaque.
            for (int shift = 0; shift < 24; shift += 8)
                expected |= product8((c.texel >> shift) & 0xFF, (c.diffuse >> shift) & 0xFF) << shift;
            EXPECT_EQ(at(1, 1), expected);
        }
    }
}

TEST_F(Rasterizer, GouraudColourIsInterpolatedAcrossTheQuad)
{
    // Red rises from 0 at the left edge to 255 at the right edge of a 16-pixel quad.
    std::vector<TexVertex> vertices = quad(0.0f, 0.0f, 16.0f, 4.0f, 0);
    // The left corners lie at x = 0, the right ones at 16. Both corners of a side get the same
    // colour, so red depends on x alone and one row is enough to check.
    for (TexVertex& v : vertices)
        v.colour = v.x > 0.0f ? 0xFFFF0000u : 0xFF000000u;
    for (const PathChoice& path : ALL_PATHS) {
        SCOPED_TRACE(path.name);
        usePath(path);
        fill(0xFF000000);
        drawTriangles(vertices);
        for (int x = 0; x < 16; ++x) {
            // The colour is taken at the pixel centre and rounded to nearest. Pixel 0 gives 255 *
            // 0.5 / 16 = 7.97, so 8, and pixel 15 gives 247.03, so 247. Neither end value is
            // reached.
            const auto expected = static_cast<std::uint32_t>(std::floor(255.0 * (x + 0.5) / 16.0 + 0.5));
            EXPECT_EQ(at(x, 2), 0xFF000000u | expected << 16) << x;
        }
    }
}

TEST_F(Rasterizer, SourceAlphaOverDestinationRoundsToNearest)
{
    useBlending(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    modulateStage0();
    const std::uint32_t backgrounds[] = {0xFF000000, 0xFFFFFFFF, 0xFF3C7AB4, 0xFFFE0102};
    // Alpha is left at 0 here because the loop puts the alpha under test into the top byte with an
    // OR.
    const std::uint32_t colours[] = {0x00FFFFFF, 0x00000000, 0x00C86432, 0x00017FFE};
    for (const PathChoice& path : ALL_PATHS) {
        usePath(path);
        // Steps of 3 still hit both ends, as 255 is 3 * 85, so fully transparent and fully opaque
        // are among the values tried.
        for (std::uint32_t alpha = 0; alpha < 256; alpha += 3) {
            for (std::uint32_t background : backgrounds) {
                fill(background);
                std::vector<TexVertex> quads;
                // Four quads of 2 x 2 pixels side by side, one for each colour, so that one draw
                // and one fill serve four checks.
                for (int n = 0; n < 4; ++n)
                    for (const TexVertex& v :
                         quad(float(2 * n), 0.0f, float(2 * n + 2), 2.0f, alpha << 24 | colours[n]))
                        quads.push_back(v);
                drawTriangles(quads);
                for (int n = 0; n < 4; ++n) {
                    std::uint32_t expected = 0xFF000000u;
                    for (int shift = 0; shift < 24; shift += 8) {
                        // Example for green with alpha 51, colour 100 over 122: (100 * 51 + 122 *
                        // 204) / 255 = 117.6, which rounds to 118. The reference is computed in
                        // floating point so that it shares no integer trick with the device.
                        const double s = (colours[n] >> shift) & 0xFF, d = (background >> shift) & 0xFF;
                        expected |= std::uint32_t((s * alpha + d * (255 - alpha)) / 255.0 + 0.5) << shift;
                    }
                    ASSERT_EQ(at(2 * n, 0), expected) << path.name << " alpha " << alpha << std::hex << " colour "
                                                      << colours[n] << " over " << background;
                }
            }
        }
    }
}

TEST_F(Rasterizer, AlphaTestDropsPixelsThatFailTheComparison)
{
    // The pixel's alpha stands on the left of the comparison and the reference on the right.
    // GREATEREQUAL with 128 drops 127 and keeps 128. The values sit right at the limits, where an
    // error of one would change the outcome.
    const struct {
        DWORD func;
        DWORD reference;
        std::uint32_t alpha;
        bool drawn;
    } cases[] = {
        {D3DCMP_GREATER, 0, 0, false},         {D3DCMP_GREATER, 0, 1, true},     {D3DCMP_GREATEREQUAL, 128, 127, false},
        {D3DCMP_GREATEREQUAL, 128, 128, true}, {D3DCMP_LESS, 10, 9, true},       {D3DCMP_LESS, 10, 10, false},
        {D3DCMP_EQUAL, 77, 77, true},          {D3DCMP_NOTEQUAL, 77, 77, false}, {D3DCMP_NEVER, 0, 255, false},
        {D3DCMP_ALWAYS, 255, 0, true},
    };
    modulateStage0();
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    for (const PathChoice& path : ALL_PATHS) {
        usePath(path);
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << path.name << " func " << c.func << " ref " << c.reference << " alpha " << c.alpha);
            device_->SetRenderState(D3DRS_ALPHAFUNC, c.func);
            device_->SetRenderState(D3DRS_ALPHAREF, c.reference);
            fill(0xFF000000);
            drawTriangles(quad(0.0f, 0.0f, 2.0f, 2.0f, c.alpha << 24 | 0x00FFFFFF));
            // Blending is off, so a pixel that passes is plain white whatever its alpha, even 0
            // under ALWAYS.
            EXPECT_EQ(at(0, 0), c.drawn ? 0xFFFFFFFFu : 0xFF000000u);
        }
    }
}

// Works in two phases on the same stencil buffer: quads first count marks without touching the
// picture, then one large quad is coloured only where a mark is odd.
TEST_F(Rasterizer, StencilMaskLimitsDrawingToTheCoveredPixels)
{
    device_->SetRenderState(D3DRS_STENCILENABLE, 1);
    // Building the mask: the test never passes, so no colour is written and every covered
    // pixel counts one up (or down).
    device_->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_NEVER);
    // The operation for a failed test is the one that counts, because NEVER makes the test fail on
    // each covered pixel.
    device_->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_INCR);
    fill(0xFF000000);
    drawTriangles(quad(2.0f, 2.0f, 10.0f, 10.0f, 0xFFFFFFFF));
    // Overlaps the first quad from 6 to 10 on both axes, where the count reaches 2.
    drawTriangles(quad(6.0f, 6.0f, 14.0f, 14.0f, 0xFFFFFFFF));
    device_->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_DECR);
    drawTriangles(quad(0.0f, 12.0f, 4.0f, 16.0f, 0xFFFFFFFF)); // from 0: wraps to 255
    EXPECT_EQ(at(3, 3), 0xFF000000u) << "building the mask writes no colour";
    // The pointer is read again after the next draw, so it has to stay valid and show the current
    // contents.
    const std::uint8_t* stencil = device_->stencilBuffer();
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil[3 * WIDTH + 3], 1);
    EXPECT_EQ(stencil[7 * WIDTH + 7], 2);
    EXPECT_EQ(stencil[13 * WIDTH + 1], 255);
    EXPECT_EQ(stencil[20 * WIDTH + 20], 0);

    // Drawing where the lowest bit is set.
    device_->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_NOTEQUAL);
    device_->SetRenderState(D3DRS_STENCILREF, 0);
    device_->SetRenderState(D3DRS_STENCILMASK, 1);
    // Keeping the value on pass and fail alike is what lets the loop below still compare the
    // picture with the mask that was used.
    device_->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
    device_->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    drawTriangles(quad(0.0f, 0.0f, float(WIDTH), float(HEIGHT), 0xFF00FF00));
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            ASSERT_EQ(at(x, y), (stencil[y * WIDTH + x] & 1) != 0 ? 0xFF00FF00u : 0xFF000000u) << x << "," << y;
    EXPECT_EQ(stencil[7 * WIDTH + 7], 2) << "keep leaves the mask as it was";
}

TEST_F(Rasterizer, LinesDrawTheirFirstPixelAndNotTheirLast)
{
    // The expected pixels are those whose centres lie between the two ends along the longer axis,
    // so drawing leftwards gives the same set as rightwards. In the shallow line, column 3 has its
    // centre at 3.5 and y = 0.875, row 0. Column 4 has y = 1.125, row 1.
    const struct {
        const char* name;
        float x0, y0, x1, y1;
        std::set<std::pair<int, int>> pixels;
    } cases[] = {
        {"rightwards", 2.0f, 3.0f, 6.0f, 3.0f, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {"leftwards", 6.0f, 3.0f, 2.0f, 3.0f, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {"downwards", 4.5f, 1.0f, 4.5f, 4.0f, {{4, 1}, {4, 2}, {4, 3}}},
        {"diagonal", 1.0f, 1.0f, 5.0f, 5.0f, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"shallow", 0.0f, 0.0f, 8.0f, 2.0f, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}},
        {"no length", 3.0f, 3.0f, 3.0f, 3.0f, {}},
    };
    device_->SetFVF(test::PLAIN_FVF);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(0xFF000000);
        const PlainVertex segment[2] = {{c.x0, c.y0, 0.5f, 0xFFFFFFFF}, {c.x1, c.y1, 0.5f, 0xFFFFFFFF}};
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_LINELIST, 1, segment, sizeof(PlainVertex)), D3D_OK);
        // Collecting everything that changed, not just looking up the expected places, makes a
        // stray pixel fail the test as well as a missing one.
        std::set<std::pair<int, int>> drawn;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                if (at(x, y) != 0xFF000000u)
                    drawn.insert({x, y});
        EXPECT_EQ(drawn, c.pixels);
    }
}

TEST_F(Rasterizer, LensStageMultipliesASecondTextureReadWithTheSecondCoordinates)
{
    // Stage 0: a red-and-green texture times the diffuse colour, read with the first set;
    // stage 1: that times a grey ramp, read with the second set.
    device_->SetTexture(0, texture(2, 1, {0xFFFF0000, 0xFF00FF00}));
    // The second texel's alpha of 0x40 goes through the alpha stage only. Blending is off, so it
    // must not darken the picture.
    device_->SetTexture(1, texture(1, 2, {0xFF808080, 0x40FFFFFF}));
    for (DWORD stage = 0; stage < 2; ++stage) {
        device_->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device_->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    }
    modulateStage0();
    // Stage 1 reads with the second coordinate set. With the first set it would vary from left to
    // right and the two halves checked below would come out wrong.
    device_->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device_->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    device_->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);

    // Over 4 x 4 pixels the first set runs left to right, the second top to bottom.
    const D3DCOLOR diffuse = 0xFFFFFF80;
    // The last four values are the first coordinate pair and then the second. Corner a at (4, 4)
    // has 1, 0 for the first texture and 0, 1 for the second.
    const TwoSetVertex a{4, 4, 0.5f, diffuse, 1, 0, 0, 1}, b{0, 4, 0.5f, diffuse, 0, 0, 0, 1};
    const TwoSetVertex c{0, 0, 0.5f, diffuse, 0, 0, 0, 0}, d{4, 0, 0.5f, diffuse, 1, 0, 0, 0};
    const TwoSetVertex vertices[6] = {a, b, c, a, c, d};
    fill(0xFF000000);
    device_->SetFVF(test::TWO_SET_FVF);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, vertices, sizeof(TwoSetVertex)), D3D_OK);

    // The top half of the lens is grey 128, the bottom half white.
    const std::uint32_t half = product8(255, 128);
    // Blue stays 0 although the diffuse has blue 0x80, because neither texel of the first texture
    // has blue.
    EXPECT_EQ(at(0, 0), 0xFF000000u | half << 16);
    EXPECT_EQ(at(3, 1), 0xFF000000u | half << 8);
    EXPECT_EQ(at(0, 3), 0xFFFF0000u);
    EXPECT_EQ(at(3, 3), 0xFF00FF00u);
}

TEST_F(Rasterizer, ShortcutsGiveTheSamePictureAsTheGeneralPath)
{
    // Random sprites as the renderer draws them (two triangles per quad, corners 4-1-2 and
    // 4-2-3), axis-aligned at fractional places and scales, some tinted, some with a colour
    // ramp, some rotated, through bilinear and point sampling, alpha test and stencil.
    std::vector<std::uint32_t> texels(16 * 8);
    // The seed is fixed, so a failing picture can be produced again.
    std::mt19937 random(20240611);
    for (std::uint32_t& t : texels)
        t = random();
    IDirect3DTexture9* sprite = texture(16, 8, texels);
    // A larger target than the fixture's, so that spans run long.
    constexpr int W = 96, H = 64;
    std::uniform_real_distribution<float> place(-10.0f, 90.0f), size(0.3f, 40.0f), unit(0.0f, 1.0f);

    // The list is built once, before the loops, so that all paths and states draw the same
    // vertices in the same order. Later sprites lie over earlier ones, and with blending a
    // different order would give a different picture.
    std::vector<TexVertex> sprites;
    for (int n = 0; n < 150; ++n) {
        const float x = place(random), y = place(random), w = size(random), h = size(random);
        // Each third sprite is untinted. The others get random colours with an alpha of at least
        // 0x20, so none is fully invisible.
        const D3DCOLOR colour = n % 3 == 0 ? 0xFFFFFFFF : std::uint32_t(random()) | 0x20000000u;
        // Texture coordinates reach past the texture's edges at times (clamped there).
        std::vector<TexVertex> q = quad(x, y, x + w, y + h, colour, unit(random) * 0.8f - 0.3f, unit(random) * 0.5f,
                                        0.5f + unit(random) * 0.8f, 0.5f + unit(random) * 0.5f);
        // Replaces the sprite's colour. Two different colours in one quad force the paths to
        // interpolate instead of using one tint throughout.
        if (n % 7 == 0) // a colour ramp from left to right
            for (TexVertex& v : q)
                v.colour = v.x > x ? 0xFF20FF80u : 0x80FF2010u;
        if (n % 11 == 0) // turned by a third of a radian about its first corner
            for (TexVertex& v : q) {
                // Both distances are taken before the corner is changed; otherwise the new y would
                // be computed from the x already turned. The sides are no longer axis-aligned
                // afterwards, so such quads have to be drawn as triangles.
                const float dx = v.x - x, dy = v.y - y;
                v.x = x + dx * 0.944957f - dy * 0.327195f;
                v.y = y + dx * 0.327195f + dy * 0.944957f;
            }
        sprites.insert(sprites.end(), q.begin(), q.end());
    }
    // Slivers one pixel wide showing a vast stretch of (clamped) texture.
    for (int n = 0; n < 3; ++n) {
        // u covers 60000 texture widths, 960000 texels, in 0.9 of a pixel. The step from pixel to
        // pixel is far beyond the texture's size, which tests that large coordinates are clamped
        // and do not overflow.
        const std::vector<TexVertex> q =
            quad(float(20 * n) + 0.2f, 3.0f, float(20 * n) + 1.1f, 40.0f, 0xFFFFFFFF, -20000.0f, 0.0f, 40000.0f, 1.0f);
        sprites.insert(sprites.end(), q.begin(), q.end());
    }
    // A few with one texel on each pixel, texel centres on pixel centres.
    for (int n = 0; n < 6; ++n) {
        // Width and height come out as 16 and 8, the size of the texture, at whole coordinates.
        // The first one starts at (-4, -2), so its left and top parts are cut off.
        const std::vector<TexVertex> q = quad(float(n * 13 - 4), float(n * 9 - 2), float(n * 13 + 12), float(n * 9 + 6),
                                              n % 2 == 0 ? 0xFFFFFFFF : 0xC0A0FF40);
        sprites.insert(sprites.end(), q.begin(), q.end());
    }

    const struct {
        const char* name;
        DWORD filter;
        bool blend, alphaTest, stencil, textured;
    } states[] = {
        {"bilinear blended", D3DTEXF_LINEAR, true, true, false, true},
        {"point opaque", D3DTEXF_POINT, false, false, false, true},
        {"bilinear with stencil", D3DTEXF_LINEAR, true, false, true, true},
        {"untextured blended", D3DTEXF_POINT, true, true, false, false},
    };
    IDirect3D9* otherD3d = nullptr;
    for (const auto& s : states) {
        SCOPED_TRACE(s.name);
        std::vector<std::uint32_t> pictures[std::size(ALL_PATHS)];
        for (std::size_t p = 0; p < std::size(ALL_PATHS); ++p) {
            // A new device for each path and state, so no render state, stencil value or counter
            // is carried from one picture to the next. The fixture's helper also fills in
            // otherD3d, which has to be released along with the device.
            IDirect3DDevice9* device = makeDevice(otherD3d, W, H);
            device->rasterOptions().fastRectangles = ALL_PATHS[p].fastRectangles;
            device->rasterOptions().specialisedSpans = ALL_PATHS[p].specialisedSpans;
            device->rasterOptions().wideVectors = ALL_PATHS[p].wideVectors;
            device->rasterOptions().flatFills = ALL_PATHS[p].flatFills;
            device->rasterOptions().steppedEdges = ALL_PATHS[p].steppedEdges;
            // The sprite was created by the fixture's device and is shared by all the devices made
            // here. A null texture gives the untextured state.
            device->SetTexture(0, s.textured ? sprite : nullptr);
            device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
            device->SetSamplerState(0, D3DSAMP_MINFILTER, s.filter);
            device->SetSamplerState(0, D3DSAMP_MAGFILTER, s.filter);
            device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
            device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, s.blend);
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            device->SetRenderState(D3DRS_ALPHATESTENABLE, s.alphaTest);
            device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
            device->SetRenderState(D3DRS_ALPHAREF, 90);
            device->SetRenderState(D3DRS_STENCILENABLE, s.stencil);
            device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
            // The reference stays at its default of 0. The first sprite to draw a pixel raises its
            // stencil to 1, and later ones then fail the EQUAL test, so each pixel is drawn once
            // at most.
            device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0xFF336699, 1.0f, 0);
            drawTriangles(sprites, device);
            // The picture is copied before the device is released, as the back buffer belongs to
            // it.
            pictures[p].assign(device->backBuffer(), device->backBuffer() + W * H);
            // Guards against an empty comparison: if the shortcut were never taken, the pictures
            // would match for the wrong reason. Of the 159 quads, 14 are turned, which leaves 145
            // that could take it, some of them off the target.
            if (ALL_PATHS[p].fastRectangles)
                EXPECT_GT(device->rasterStats().fastRectangles, 100u) << "the fast path was taken";
            else
                EXPECT_EQ(device->rasterStats().fastRectangles, 0u);
            device->Release();
            otherD3d->Release();
        }
        // The first path is the reference. Comparing pixel by pixel lets the message give the path
        // and the place of the first difference.
        for (std::size_t p = 1; p < std::size(ALL_PATHS); ++p)
            for (int i = 0; i < W * H; ++i)
                ASSERT_EQ(pictures[p][i], pictures[0][i])
                    << ALL_PATHS[p].name << " differs at " << i % W << "," << i / W;
    }
}

TEST_F(Rasterizer, MasksAndGlowGiveTheSamePictureAsTheGeneralPath)
{
    // How the renderer outlines a sprite and draws glowing particles: masks counted up and
    // down in the stencil where the texture passes the alpha test (nothing coloured), a
    // tinted fill and sprites drawn only where the mask's lowest bit is set, then sprites
    // added to the picture by their alpha. Every path must leave the same picture and mask.
    constexpr int W = 96, H = 64;
    std::mt19937 random(5150);
    std::vector<std::uint32_t> texels(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Distance from the middle of the texture, 1.0 at eight texels out. Alpha falls from
            // the centre, where texel (7, 7) gets 232, to 0 towards the rim. The corners lie
            // beyond 1.0 and are held at 0, so the alpha test has a round shape to cut.
            const double d = std::hypot(x - 7.5, y - 7.5) / 8.0;
            const auto a = static_cast<std::uint32_t>(std::clamp(1.0 - d, 0.0, 1.0) * 255.0);
            texels[y * 16 + x] = a << 24 | (static_cast<std::uint32_t>(random()) & 0x00FFFFFFu);
        }
    std::uniform_real_distribution<float> place(-8.0f, 80.0f), size(2.0f, 40.0f);
    // Draws from the shared generator, so the sets made below depend on the order of the calls and
    // on their counts.
    const auto sprites = [&](int count, bool ramp) {
        std::vector<TexVertex> all;
        for (int n = 0; n < count; ++n) {
            const float x = place(random), y = place(random), w = size(random), h = size(random);
            // The tint's alpha is at least 0x40. It is multiplied with the texture's, so the
            // outline that passes the alpha test differs from sprite to sprite.
            std::vector<TexVertex> q = quad(x, y, x + w, y + h, static_cast<std::uint32_t>(random()) | 0x40000000u);
            if (ramp && n % 3 == 0)
                for (TexVertex& v : q)
                    v.colour = v.x > x ? 0xFF20FF80u : 0x30FF2010u;
            all.insert(all.end(), q.begin(), q.end());
        }
        return all;
    };
    const std::vector<TexVertex> grown = sprites(30, true), inner = sprites(20, true), through = sprites(30, true),
                                 glow = sprites(40, true);
    // The name hides the fixture's fill helper within this test. The background comes from Clear
    // instead.
    const std::vector<TexVertex> fill = quad(0.0f, 0.0f, float(W), float(H), 0x5500FF00u);

    const struct {
        const char* name;
        DWORD filter;
    } filters[] = {{"bilinear", D3DTEXF_LINEAR}, {"point", D3DTEXF_POINT}};
    IDirect3DTexture9* sprite = texture(16, 16, texels);
    IDirect3D9* otherD3d = nullptr;
    for (const auto& f : filters) {
        SCOPED_TRACE(f.name);
        // One picture and one mask for each path, at the same index as in ALL_PATHS. They are kept
        // until all the paths have drawn.
        std::vector<std::uint32_t> pictures[std::size(ALL_PATHS)];
        std::vector<std::uint8_t> masks[std::size(ALL_PATHS)];
        for (std::size_t p = 0; p < std::size(ALL_PATHS); ++p) {
            IDirect3DDevice9* device = makeDevice(otherD3d, W, H);
            device->rasterOptions().fastRectangles = ALL_PATHS[p].fastRectangles;
            device->rasterOptions().specialisedSpans = ALL_PATHS[p].specialisedSpans;
            device->rasterOptions().wideVectors = ALL_PATHS[p].wideVectors;
            device->rasterOptions().flatFills = ALL_PATHS[p].flatFills;
            device->rasterOptions().steppedEdges = ALL_PATHS[p].steppedEdges;
            device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
            device->SetSamplerState(0, D3DSAMP_MINFILTER, f.filter);
            device->SetSamplerState(0, D3DSAMP_MAGFILTER, f.filter);
            device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
            device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0xFF336699, 1.0f, 0);
            // Sets the same operation for pass and fail, so it serves both phases: with NEVER the
            // fail operation counts and no colour is written, with NOTEQUAL and KEEP the mask only
            // selects.
            const auto stencil = [device](DWORD func, DWORD operation) {
                device->SetRenderState(D3DRS_STENCILENABLE, 1);
                device->SetRenderState(D3DRS_STENCILFUNC, func);
                device->SetRenderState(D3DRS_STENCILREF, 0);
                device->SetRenderState(D3DRS_STENCILMASK, 1);
                device->SetRenderState(D3DRS_STENCILFAIL, operation);
                device->SetRenderState(D3DRS_STENCILPASS, operation);
            };
            device->SetTexture(0, sprite);
            // The alpha test comes before the stencil, so texels that are too faint do not count
            // and the mask follows the sprite's shape instead of its rectangle.
            device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
            device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
            device->SetRenderState(D3DRS_ALPHAREF, 90);
            stencil(D3DCMP_NEVER, D3DSTENCILOP_INCR);
            drawTriangles(grown, device);
            // Counting down under the inner sprites takes a mark of 1 back to 0. Where there was
            // no mark, 0 wraps to 255, whose lowest bit is set, so that pixel counts as inside the
            // mask.
            stencil(D3DCMP_NEVER, D3DSTENCILOP_DECR);
            drawTriangles(inner, device);
            // From here on only the mask selects pixels. Faint texels inside it are blended too.
            device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
            stencil(D3DCMP_NOTEQUAL, D3DSTENCILOP_KEEP);
            drawTriangles(through, device);
            // Without a texture the fill is a flat tint, which takes the paths through their
            // untextured code with the stencil on.
            device->SetTexture(0, nullptr);
            drawTriangles(fill, device);
            // Copied after the last draw that uses the stencil. The draws through the mask keep
            // it, so it must still equal what the two counting draws left.
            masks[p].assign(device->stencilBuffer(), device->stencilBuffer() + W * H);
            device->SetRenderState(D3DRS_STENCILENABLE, 0);
            device->SetTexture(0, sprite);
            // With a destination factor of ONE, the sprite's colour times its alpha is added to
            // the picture and nothing is taken away, so bright spots can only saturate.
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
            drawTriangles(glow, device);
            pictures[p].assign(device->backBuffer(), device->backBuffer() + W * H);
            device->Release();
            otherD3d->Release();
        }
        // The masks counted both ways: some pixels are in, some out.
        EXPECT_NE(std::count(masks[0].begin(), masks[0].end(), 0), W * H);
        // With the check above it: zero marks must be neither everywhere nor absent, or the masked
        // draws would have tested only one outcome.
        EXPECT_NE(std::count(masks[0].begin(), masks[0].end(), 0), 0);
        for (std::size_t p = 1; p < std::size(ALL_PATHS); ++p) {
            // The mask is compared as well, since an error in it could stay hidden where the
            // colours happen to agree.
            EXPECT_EQ(masks[p], masks[0]) << ALL_PATHS[p].name;
            for (int i = 0; i < W * H; ++i)
                ASSERT_EQ(pictures[p][i], pictures[0][i])
                    << ALL_PATHS[p].name << " differs at " << i % W << "," << i / W;
        }
    }
}

// A picture with transparent margins: an opaque ellipse with a soft rim, fully transparent
// rows above and below it, and a few stray texels at the very edges of otherwise empty rows.
std::vector<std::uint32_t> spritePicture(int w, int h, std::mt19937& random)
{
    // The texels are stored row by row without gaps, index y * w + x, which is also how the caller
    // copies them into the texture.
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The distance is scaled so that 1.0 is the ellipse's rim, with half axes of 0.4 w and
            // 0.35 h. At 24 x 20 these are 9.6 and 7 texels, so the top row has dy = -9.5 / 7 =
            // -1.36 and is fully transparent.
            const double dx = (x + 0.5 - w / 2.0) / (w * 0.4), dy = (y + 0.5 - h / 2.0) / (h * 0.35);
            // The factor 4 makes the rim soft: alpha is full up to three quarters of the radius
            // and then falls to 0 at the edge.
            const double a = std::clamp((1.0 - std::hypot(dx, dy)) * 4.0, 0.0, 1.0);
            // Transparent texels get random colours as well. If a path let them into the picture
            // where their alpha should keep them out, the noise would show it.
            texels[y * w + x] = std::uint32_t(a * 255.0 + 0.5) << 24 | (random() & 0x00FFFFFFu);
        }
    // These three are written after the loop so that they replace what the ellipse put there. A
    // path that skips transparent margins has to find them, even at the first and last column.
    texels[1 * w + 0] = 0x80FF0000u;          // alone at the first column
    texels[2 * w + w - 1] = 0xFF00FF00u;      // alone at the last column
    texels[(h - 2) * w + w / 3] = 0x030000FFu; // faint and alone in its row: shown where it weighs enough
    return texels;
}

TEST_F(Rasterizer, InsetSpritesWithTransparentMarginsMatchTheGeneralPath)
{
    // Renderer-like sprites over pictures with transparent margins, at whole and fractional
    // places, at their own size, enlarged, slightly reduced, of odd widths, mirrored, tinted,
    // partly off the target; under the states that make pixels of alpha 0 draw nothing and
    // under those where they do draw.
    constexpr int W = 96, H = 64;
    std::mt19937 random(7031);
    // The second size is odd on both axes and small, so row ends do not fall on multiples of a
    // vector's width.
    const struct {
        int w, h;
    } pictures[] = {{24, 20}, {13, 9}};
    const struct {
        const char* name;
        bool blend, alphaTest;
        DWORD alphaFunc;
        DWORD alphaRef;
    } states[] = {
        {"blended, alpha above 0 as the renderer", true, true, D3DCMP_GREATER, 0},
        {"blended without the alpha test", true, false, D3DCMP_ALWAYS, 0},
        {"alpha test above 0 only", false, true, D3DCMP_GREATER, 0},
        {"alpha test below 200 with blending", true, true, D3DCMP_LESS, 200},
        {"opaque: transparent texels are drawn", false, false, D3DCMP_ALWAYS, 0},
    };
    for (const auto& picture : pictures) {
        const std::vector<std::uint32_t> texels = spritePicture(picture.w, picture.h, random);
        // Sprites start up to 12 pixels before the target and as late as 8 pixels from its far
        // side, so they are cut at all four edges.
        std::uniform_int_distribution<int> across(-12, W - 8), down(-12, H - 8);
        std::uniform_real_distribution<float> fraction(0.0f, 1.0f);
        // The own size appears twice and so makes up a larger share. The last scale brings either
        // picture to a width of 37 pixels. The factors below 1 reduce the sprite, so its texture
        // step exceeds one texel per pixel.
        const float scales[] = {1.0f, 1.0f, 1.5f, 3.0f, 0.93f, 0.6f, 37.0f / float(picture.w)};
        std::vector<TexVertex> sprites;
        for (int n = 0; n < 60; ++n) {
            const float scale = scales[n % std::size(scales)];
            float x = float(across(random)), y = float(down(random));
            // Each third sprite moves to a fractional place. The others stay on whole pixels,
            // where the half-pixel shift in insetSprite decides the coverage.
            if (n % 3 == 1) {
                x += fraction(random);
                y += fraction(random);
            }
            const D3DCOLOR colour = n % 4 == 3 ? (std::uint32_t(random()) | 0x40000000u) : 0xFFFFFFFFu;
            // The divisors 3, 4, 7 and 10 used for place, tint, scale and mirroring differ, so the
            // features meet in many combinations among the 60 sprites.
            const std::vector<TexVertex> q = insetSprite(x, y, float(picture.w) * scale, float(picture.h) * scale,
                                                         picture.w, picture.h, colour, n % 10 == 9);
            sprites.insert(sprites.end(), q.begin(), q.end());
        }
        for (const auto& state : states) {
            SCOPED_TRACE(::testing::Message() << state.name << ", picture " << picture.w << "x" << picture.h);
            std::vector<std::uint32_t> drawn[std::size(ALL_PATHS)];
            for (std::size_t p = 0; p < std::size(ALL_PATHS); ++p) {
                IDirect3D9* d3d = nullptr;
                IDirect3DDevice9* device = makeDevice(d3d, W, H);
                device->rasterOptions().fastRectangles = ALL_PATHS[p].fastRectangles;
                device->rasterOptions().specialisedSpans = ALL_PATHS[p].specialisedSpans;
                device->rasterOptions().wideVectors = ALL_PATHS[p].wideVectors;
            device->rasterOptions().flatFills = ALL_PATHS[p].flatFills;
            device->rasterOptions().steppedEdges = ALL_PATHS[p].steppedEdges;
                IDirect3DTexture9* sprite = nullptr;
                ASSERT_EQ(device->CreateTexture(UINT(picture.w), UINT(picture.h), 1, 0, D3DFMT_A8R8G8B8,
                                                D3DPOOL_MANAGED, &sprite, nullptr),
                          D3D_OK);
                D3DLOCKED_RECT locked{};
                ASSERT_EQ(sprite->LockRect(0, &locked, nullptr, 0), D3D_OK);
                // One copy for the whole picture works only while the texture's rows follow each
                // other without gaps, with a pitch of w * 4.
                std::memcpy(locked.pBits, texels.data(), texels.size() * 4);
                sprite->UnlockRect(0);
                device->SetTexture(0, sprite);
                device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
                device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
                device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
                device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
                device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
                device->SetRenderState(D3DRS_ALPHABLENDENABLE, state.blend);
                device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
                device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
                device->SetRenderState(D3DRS_ALPHATESTENABLE, state.alphaTest);
                device->SetRenderState(D3DRS_ALPHAFUNC, state.alphaFunc);
                device->SetRenderState(D3DRS_ALPHAREF, state.alphaRef);
                // A busy background, so that a pixel left alone differs from one drawn over.
                device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0xFF336699, 1.0f, 0);
                const std::vector<TexVertex> ground = quad(0, 0, W, H, 0xFFFFFFFF, 0.0f, 0.0f, 5.0f, 7.0f);
                // The ground is drawn with blending and alpha test off, so that it covers the
                // whole target alike under all the states. Both are set again before the sprites.
                device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
                device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
                // The coordinates run to 5 and 7, so the small noise texture repeats across the
                // target. Clamping is restored before the sprites, whose filtering would otherwise
                // reach round to the opposite edge.
                device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
                device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
                IDirect3DTexture9* noise = nullptr;
                ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &noise, nullptr), D3D_OK);
                ASSERT_EQ(noise->LockRect(0, &locked, nullptr, 0), D3D_OK);
                // The product overflows for larger k and wraps at 32 bits, which is well defined
                // for unsigned values. It gives the sixteen texels different colours; the format
                // ignores the top byte.
                for (int k = 0; k < 16; ++k)
                    static_cast<std::uint32_t*>(locked.pBits)[k] = 0x9E3779B9u * std::uint32_t(k + 1);
                noise->UnlockRect(0);
                device->SetTexture(0, noise);
                drawTriangles(ground, device);
                device->SetTexture(0, sprite);
                device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
                device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
                device->SetRenderState(D3DRS_ALPHABLENDENABLE, state.blend);
                device->SetRenderState(D3DRS_ALPHATESTENABLE, state.alphaTest);
                // The ground may have been counted too, so only the increase from here on is
                // attributed to the sprites.
                const std::uint64_t before = device->rasterStats().filteredRectangles;
                drawTriangles(sprites, device);
                drawn[p].assign(device->backBuffer(), device->backBuffer() + W * H);
                const std::uint64_t filtered = device->rasterStats().filteredRectangles - before;
                // The filtered kernel needs both switches and a processor that supports it. Only
                // the first path turns both on. Elsewhere the counter must stay at 0, which proves
                // that the switches really turn the kernel off.
                if (ALL_PATHS[p].fastRectangles && ALL_PATHS[p].wideVectors &&
                    platform::d3d9::kernels::hasWideVectors())
                    EXPECT_GT(filtered, 30u) << "the kernel for filtered rectangles drew most sprites";
                else
                    EXPECT_EQ(filtered, 0u);
                // Unbinding drops the device's reference, so the sprite's own Release is the last
                // one. The textures go before their device, and the device before the interface
                // that made it.
                device->SetTexture(0, nullptr);
                sprite->Release();
                noise->Release();
                device->Release();
                d3d->Release();
            }
            // Here the last path is the reference: with all shortcuts off, it is the plain loop
            // that the others are measured against.
            const std::vector<std::uint32_t>& general = drawn[std::size(ALL_PATHS) - 1];
            for (std::size_t p = 0; p + 1 < std::size(ALL_PATHS); ++p)
                for (int i = 0; i < W * H; ++i)
                    ASSERT_EQ(drawn[p][i], general[i]) << ALL_PATHS[p].name << " differs at " << i % W << "," << i / W;
        }
    }
}

TEST_F(Rasterizer, TexelsWrittenAfterADrawAreShownByTheNext)
{
    // What a texture shows is worked out from its texels; writing them again through a lock
    // must not leave the next draw with the old answer.
    modulateStage0();
    useFilter(D3DTEXF_LINEAR);
    useBlending(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    device_->SetRenderState(D3DRS_ALPHAREF, 0);
    // Starts out fully transparent, the state in which a path may decide that there is nothing to
    // draw.
    IDirect3DTexture9* sprite = texture(16, 16, std::vector<std::uint32_t>(256, 0x00FFFFFFu));
    device_->SetTexture(0, sprite);
    const struct {
        std::uint32_t texel;
        std::uint32_t inside; // every pixel of the sprite, after drawing it over black
    } steps[] = {
        {0x00FFFFFFu, 0xFF000000u}, // transparent: nothing drawn
        {0xFF20C040u, 0xFF20C040u}, // opaque: the texel itself (every filter weight mixes equals)
        {0x00FFFFFFu, 0xFF000000u}, // transparent again
    };
    // The texture is shared by all the paths, and each run goes from transparent to opaque and
    // back. An answer remembered too long would leave the sprite missing in the second step or
    // still visible in the third.
    for (const PathChoice& path : ALL_PATHS) {
        usePath(path);
        for (const auto& step : steps) {
            SCOPED_TRACE(::testing::Message() << path.name << ", texel " << std::hex << step.texel);
            D3DLOCKED_RECT locked{};
            ASSERT_EQ(sprite->LockRect(0, &locked, nullptr, 0), D3D_OK);
            // Writes all 256 texels of the 16 x 16 texture in one run, which relies on its rows
            // having no gaps. The texture stays bound meanwhile, so no new SetTexture call tells
            // the device of the change.
            std::fill_n(static_cast<std::uint32_t*>(locked.pBits), 256, step.texel);
            sprite->UnlockRect(0);
            fill(0xFF000000);
            drawTriangles(insetSprite(4.0f, 3.0f, 16.0f, 16.0f, 16, 16, 0xFFFFFFFF));
            // The sprite covers the pixels whose centres lie in [4.5, 20.5) x [3.5, 19.5).
            for (int y = 3; y < 19; ++y)
                for (int x = 4; x < 20; ++x)
                    ASSERT_EQ(at(x, y), step.inside) << x << "," << y;
            // The centre of column 3 is at 3.5, left of the sprite's edge at 4.5. In the next
            // check column 20 has its centre at 20.5, exactly on the right edge, which does not
            // belong to the sprite.
            EXPECT_EQ(at(3, 3), 0xFF000000u);
            EXPECT_EQ(at(20, 18), 0xFF000000u);
        }
    }
}

} // namespace
} // namespace vantor
