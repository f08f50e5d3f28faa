#pragma once

#include <cstdint>

// The inner loops of the software device's common drawing states, with the 8-bit arithmetic
// every path of the device shares. Each loop has a plain version and vector versions (SSE2,
// and AVX2 where the processor has it); all of them give the same bits.
namespace vantor::platform::d3d9::kernels {

// round(a * b / 255) for a, b in 0..255.
inline std::uint32_t mul8(std::uint32_t a, std::uint32_t b) { return (a * b + 127u) / 255u; }

// (1 - f) x + f y per channel of two A8R8G8B8 colours, f in 256ths, rounded down.
inline std::uint32_t lerp8(std::uint32_t x, std::uint32_t y, std::uint32_t f)
{
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = (((x & 0x00FF00FFu) * g + (y & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((x >> 8) & 0x00FF00FFu) * g + ((y >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

// Each channel of the texel times the matching channel of the colour (A8R8G8B8 both).
inline std::uint32_t modulate(std::uint32_t texel, std::uint32_t colour)
{
    return mul8(texel >> 24, colour >> 24) << 24 | mul8((texel >> 16) & 0xFF, (colour >> 16) & 0xFF) << 16 |
           mul8((texel >> 8) & 0xFF, (colour >> 8) & 0xFF) << 8 | mul8(texel & 0xFF, colour & 0xFF);
}

// Source alpha over the destination: round((s a + d (255 - a)) / 255) per colour channel;
// the result is opaque (the back buffer has no alpha).
inline std::uint32_t blendOver(std::uint32_t src, std::uint32_t dst, std::uint32_t a)
{
    const std::uint32_t na = 255 - a;
    std::uint32_t rb = (src & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * na + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t g = ((src >> 8) & 0xFFu) * a + ((dst >> 8) & 0xFFu) * na + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    return 0xFF000000u | rb | g << 8;
}

// Entries past the last column lerpColumns reads whole registers from.
inline constexpr int COLUMN_SLACK = 16;

// Whether the processor runs the AVX2 loops.
bool hasWideVectors();

// out[k] = the blend of row0[k] and row1[k] with weight fy (256ths) on row1, for k < count.
void blendRows(const std::uint32_t* row0, const std::uint32_t* row1, std::uint32_t fy, std::uint32_t* out, int count,
               bool wide);

// For each of `count` pixels, at = s + n ds (16.16 fixed point, column units, s >= 0): the
// blend of columns[at >> 16] and the next column with weight (at >> 8) & 255 on the next.
// columns must have COLUMN_SLACK readable entries past the last one used.
void lerpColumns(const std::uint32_t* columns, std::int32_t s, std::int32_t ds, std::uint32_t* out, int count,
                 bool wide);

// What the last stage does to each pixel of a span.
struct SpanWrite {
    bool tint = false;                  // multiply by colour
    std::uint32_t colour = 0xFFFFFFFFu; // A8R8G8B8
    bool blend = false;                 // source alpha over the destination
    const bool* alphaPasses = nullptr;  // alphaPasses[a]: alpha a passes the alpha test
    int alphaFrom = -1;                 // when >= 0, exactly the alphas from this value pass
};

// Tint, alpha test, blend and write `count` source colours over dst.
void writeSpan(const SpanWrite& w, const std::uint32_t* src, std::uint32_t* dst, int count, bool wide);

} // namespace vantor::platform::d3d9::kernels
