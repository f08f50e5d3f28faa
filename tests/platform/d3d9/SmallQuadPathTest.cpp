// Small quads as the particle renderer draws them (two triangles a quad: left-top, right-top,
// right-bottom and left-top, right-bottom, left-bottom), once with every shortcut of the
// software device and once through its general triangle path: the pictures must agree to
// the bit, pixel for pixel, for every size, place, turn, blending and texture.
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/d3d9/SoftwareDeviceFixture.h"

namespace vantor {
namespace {

using test::TexVertex;

struct QuadPlace {
    float cx, cy; // centre
    float size;   // side in pixels
    float angle;  // turn in radians
};

// Every size from 1 to 16 pixels at whole, half and odd fractional places, upright and turned
// by a few angles, and quads hanging over each border and corner of the 32 x 24 target.
std::vector<QuadPlace> quadTable()
{
    const float turns[] = {0.0f, 0.3f, 0.7853982f, 1.9f};
    const float offsets[] = {0.0f, 0.5f, 0.37f, 0.8125f};
    std::vector<QuadPlace> places;
    for (int size = 1; size <= 16; ++size)
        for (int k = 0; k < 4; ++k) {
            const float cx = 8.0f + float((size * 5 + k * 7) % 17) + offsets[k];
            const float cy = 6.0f + float((size * 3 + k * 5) % 13) + offsets[(k + size) % 4];
            places.push_back({cx, cy, float(size), turns[(size + k) % 4]});
        }
    const QuadPlace borders[] = {
        {0.3f, 10.0f, 7.0f, 0.0f},    {-2.6f, 12.25f, 9.0f, 0.5f}, {31.7f, 4.0f, 6.0f, 0.0f},
        {33.1f, 18.5f, 11.0f, 1.1f},  {15.0f, 0.2f, 8.0f, 0.0f},   {9.5f, -3.0f, 10.0f, 0.25f},
        {20.0f, 23.9f, 5.0f, 0.0f},   {4.0f, 25.5f, 12.0f, 2.2f},  {0.0f, 0.0f, 16.0f, 0.0f},
        {32.0f, 24.0f, 13.5f, 0.6f},  {-1.0f, 23.5f, 4.0f, 0.0f},  {31.5f, -0.5f, 3.0f, 0.9f},
    };
    places.insert(places.end(), std::begin(borders), std::end(borders));
    return places;
}

// Corners left-top, right-top, right-bottom, left-bottom.
struct QuadCorners {
    float x[4], y[4];
};

QuadCorners cornersOf(const QuadPlace& q)
{
    const float c = std::cos(q.angle), s = std::sin(q.angle), h = q.size / 2.0f;
    const float dx[4] = {-h, h, h, -h}, dy[4] = {-h, -h, h, h};
    QuadCorners out{};
    for (int k = 0; k < 4; ++k) {
        out.x[k] = q.cx + dx[k] * c - dy[k] * s;
        out.y[k] = q.cy + dx[k] * s + dy[k] * c;
    }
    return out;
}

// The table's quads, turned ones whose corners lie on pixel centres or on pixel edges, where
// the two triangles' shared diagonal meets the outer edges, and a few that are not convex.
std::vector<QuadCorners> cornerTable()
{
    std::vector<QuadCorners> quads;
    for (const QuadPlace& q : quadTable())
        quads.push_back(cornersOf(q));
    const QuadCorners onCentres[] = {
        {{10.5f, 14.5f, 10.5f, 6.5f}, {4.5f, 8.5f, 12.5f, 8.5f}},  // a diamond, every corner on a centre
        {{20.5f, 22.5f, 24.5f, 22.5f}, {10.5f, 8.5f, 10.5f, 12.5f}}, // the same turned the other way
        {{3.0f, 9.0f, 12.0f, 6.0f}, {15.0f, 14.0f, 20.0f, 21.0f}},  // corners on pixel corners
        {{16.5f, 21.5f, 19.5f, 14.5f}, {16.5f, 17.0f, 22.5f, 22.0f}}, // a parallelogram, two corners on centres
        {{5.0f, 15.0f, 8.3f, 9.0f}, {5.0f, 8.0f, 9.2f, 17.0f}},       // a dart: its third corner points inwards
        {{4.0f, 14.0f, 4.0f, 14.0f}, {4.0f, 14.0f, 14.0f, 4.0f}},     // a bow tie: the triangles wind both ways
        {{20.0f, 28.0f, 24.0f, 20.0f}, {3.0f, 3.0f, 3.0f, 9.0f}},     // a triangle with a corner on an edge
    };
    quads.insert(quads.end(), std::begin(onCentres), std::end(onCentres));
    // Parallelograms with every corner on a centre, their sides along each pair of these
    // steps: every way the edges at the diagonal's ends can lean, both windings.
    const int steps[][2] = {{3, -2}, {2, 4}, {-3, 1}, {1, 3}, {4, 0}, {0, -3}};
    int k = 0;
    for (const auto& u : steps)
        for (const auto& w : steps) {
            if (u[0] * w[1] == u[1] * w[0])
                continue;
            const float ax = 9.5f + float(k % 4) * 4.0f, ay = 7.5f + float(k % 3) * 3.0f;
            ++k;
            quads.push_back({{ax, ax + u[0], ax + u[0] + w[0], ax + w[0]}, {ay, ay + u[1], ay + u[1] + w[1], ay + w[1]}});
        }
    return quads;
}

// The two triangles of a quad with texture coordinates (u0, v0) at its left-top corner and
// (u1, v1) at its right-bottom one.
void addQuad(std::vector<TexVertex>& out, const QuadCorners& q, D3DCOLOR colour, float u0, float v0, float u1,
             float v1)
{
    const float u[4] = {u0, u1, u1, u0}, v[4] = {v0, v0, v1, v1};
    TexVertex corner[4];
    for (int k = 0; k < 4; ++k)
        corner[k] = TexVertex{q.x[k], q.y[k], 0.5f, colour, u[k], v[k]};
    out.insert(out.end(), {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]});
}

// Tints of the particles: half-transparent, white, faint, opaque, invisible and black.
constexpr D3DCOLOR TINTS[] = {0x99FF8040, 0xFFFFFFFF, 0x40FFFFFF, 0xFF10E0A0, 0x00FF0000, 0xCC000000, 0x7F7F8081};

enum class Texturing { None, Whole, AtlasCell };

struct DrawState {
    const char* name;
    Texturing texturing;
    DWORD op; // colour and alpha operation of stage 0
    DWORD filter;
    bool blend;
    DWORD destBlend;
    bool alphaTest; // alpha above 0 only, as the engine sets it
    DWORD writeEnable;
};

// Channel bits of D3DRS_COLORWRITEENABLE.
constexpr DWORD WRITE_RED = 1, WRITE_GREEN = 2, ALL_CHANNELS = 15;

const DrawState STATES[] = {
    {"untextured, alpha blended", Texturing::None, D3DTOP_SELECTARG2, D3DTEXF_LINEAR, true, D3DBLEND_INVSRCALPHA, true,
     ALL_CHANNELS},
    {"untextured, additive", Texturing::None, D3DTOP_SELECTARG2, D3DTEXF_LINEAR, true, D3DBLEND_ONE, true,
     ALL_CHANNELS},
    {"untextured, additive, no alpha test", Texturing::None, D3DTOP_SELECTARG2, D3DTEXF_LINEAR, true, D3DBLEND_ONE,
     false, ALL_CHANNELS},
    {"untextured, opaque, white texture stand-in", Texturing::None, D3DTOP_MODULATE, D3DTEXF_POINT, false,
     D3DBLEND_ZERO, false, ALL_CHANNELS},
    {"untextured, alpha blended, red and green written", Texturing::None, D3DTOP_SELECTARG2, D3DTEXF_LINEAR, true,
     D3DBLEND_INVSRCALPHA, true, WRITE_RED | WRITE_GREEN},
    {"textured, alpha blended, bilinear", Texturing::Whole, D3DTOP_MODULATE, D3DTEXF_LINEAR, true,
     D3DBLEND_INVSRCALPHA, true, ALL_CHANNELS},
    {"textured, additive, bilinear atlas cell", Texturing::AtlasCell, D3DTOP_MODULATE, D3DTEXF_LINEAR, true,
     D3DBLEND_ONE, true, ALL_CHANNELS},
    {"textured, alpha blended, point-sampled atlas cell", Texturing::AtlasCell, D3DTOP_MODULATE, D3DTEXF_POINT, true,
     D3DBLEND_INVSRCALPHA, true, ALL_CHANNELS},
    {"textured colour ignored, alpha blended", Texturing::Whole, D3DTOP_SELECTARG2, D3DTEXF_LINEAR, true,
     D3DBLEND_INVSRCALPHA, true, ALL_CHANNELS},
};

class SoftwareDeviceSmallQuads : public test::SoftwareDevice {
protected:
    void SetUp() override
    {
        test::SoftwareDevice::SetUp();
        // An 8 x 8 texture of 2 x 2 atlas cells, with every alpha from clear to opaque.
        std::vector<std::uint32_t> texels(64);
        for (int n = 0; n < 64; ++n)
            texels[n] = std::uint32_t((n * 37) % 256) << 24 | std::uint32_t(n * 4) << 16 |
                        std::uint32_t(255 - n * 3) << 8 | std::uint32_t((n * 91) % 256);
        texels[9] = 0x00FFFFFF;
        texels[10] = 0xFF000000;
        sprite_ = texture(8, 8, texels);
    }

    void useShortcuts(bool on)
    {
        auto& o = device_->rasterOptions();
        o.fastRectangles = o.specialisedSpans = o.wideVectors = o.flatFills = o.steppedEdges = on;
    }

    // A background whose every pixel differs, drawn the same way whichever path is tested.
    void drawBackground()
    {
        useShortcuts(false);
        device_->SetTexture(0, nullptr);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        device_->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        device_->SetRenderState(D3DRS_COLORWRITEENABLE, ALL_CHANNELS);
        std::vector<TexVertex> ramp = quad(0.0f, 0.0f, float(WIDTH), float(HEIGHT), 0);
        for (TexVertex& v : ramp)
            v.colour = (v.x > 0.0f ? 0xFFF02000u : 0xFF1080F0u) ^ (v.y > 0.0f ? 0x00309F30u : 0u);
        drawTriangles(ramp);
    }

    void useState(const DrawState& s)
    {
        device_->SetTexture(0, s.texturing == Texturing::None ? nullptr : sprite_);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, s.op);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, s.op);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, s.filter);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, s.filter);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, s.blend);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, s.destBlend);
        device_->SetRenderState(D3DRS_ALPHATESTENABLE, s.alphaTest);
        device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        device_->SetRenderState(D3DRS_ALPHAREF, 0);
        device_->SetRenderState(D3DRS_COLORWRITEENABLE, s.writeEnable);
    }

    // The picture of the quads over the background, through the shortcuts or the general path.
    std::vector<std::uint32_t> picture(const DrawState& s, const std::vector<TexVertex>& quads, bool shortcuts)
    {
        drawBackground();
        useState(s);
        useShortcuts(shortcuts);
        drawTriangles(quads);
        return std::vector<std::uint32_t>(device_->backBuffer(), device_->backBuffer() + WIDTH * HEIGHT);
    }

    static void quadTexture(const DrawState& s, int n, float& u0, float& v0, float& u1, float& v1)
    {
        u0 = v0 = 0.0f;
        u1 = v1 = 1.0f;
        if (s.texturing == Texturing::AtlasCell) {
            const int cell = n % 4; // cells left to right, then top to bottom
            u0 = 0.5f * float(cell % 2);
            v0 = 0.5f * float(cell / 2);
            u1 = u0 + 0.5f;
            v1 = v0 + 0.5f;
        }
    }

    IDirect3DTexture9* sprite_ = nullptr;
};

void expectSamePictures(const std::vector<std::uint32_t>& fast, const std::vector<std::uint32_t>& general, int width)
{
    for (std::size_t i = 0; i < fast.size(); ++i)
        ASSERT_EQ(fast[i], general[i]) << std::hex << "at " << std::dec << i % width << "," << i / width;
}

TEST_F(SoftwareDeviceSmallQuads, EachQuadMatchesTheGeneralTrianglePath)
{
    const std::vector<QuadCorners> places = cornerTable();
    for (const DrawState& s : STATES) {
        const auto flatBefore = device_->rasterStats().flatPrimitives;
        for (std::size_t n = 0; n < places.size(); ++n) {
            const QuadCorners& q = places[n];
            SCOPED_TRACE(::testing::Message() << s.name << ": quad " << n << " from " << q.x[0] << "," << q.y[0]
                                              << " to " << q.x[2] << "," << q.y[2]);
            float u0, v0, u1, v1;
            quadTexture(s, static_cast<int>(n), u0, v0, u1, v1);
            std::vector<TexVertex> one;
            addQuad(one, q, TINTS[n % std::size(TINTS)], u0, v0, u1, v1);
            const std::vector<std::uint32_t> general = picture(s, one, false);
            const std::vector<std::uint32_t> fast = picture(s, one, true);
            expectSamePictures(fast, general, WIDTH);
        }
        if (s.texturing == Texturing::None || s.op == D3DTOP_SELECTARG2) {
            EXPECT_GT(device_->rasterStats().flatPrimitives, flatBefore) << s.name << ": the flat fills drew";
        }
    }
}

TEST_F(SoftwareDeviceSmallQuads, OverlappingQuadsInOneDrawMatchTheGeneralTrianglePath)
{
    // Every quad of the table in one call, as a particle group is drawn: each blends over the
    // ones before it.
    const std::vector<QuadCorners> places = cornerTable();
    for (const DrawState& s : STATES) {
        SCOPED_TRACE(s.name);
        std::vector<TexVertex> all;
        for (std::size_t n = 0; n < places.size(); ++n) {
            float u0, v0, u1, v1;
            quadTexture(s, static_cast<int>(n), u0, v0, u1, v1);
            addQuad(all, places[n], TINTS[n % std::size(TINTS)], u0, v0, u1, v1);
        }
        const std::vector<std::uint32_t> general = picture(s, all, false);
        const std::vector<std::uint32_t> fast = picture(s, all, true);
        expectSamePictures(fast, general, WIDTH);
        drawBackground();
        int changed = 0;
        for (int i = 0; i < WIDTH * HEIGHT; ++i)
            changed += device_->backBuffer()[i] != fast[static_cast<std::size_t>(i)];
        EXPECT_GT(changed, WIDTH * HEIGHT / 2) << "the quads cover most of the target";
    }
}

} // namespace
} // namespace vantor
