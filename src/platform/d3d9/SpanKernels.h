#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The inner loops of the software device's common drawing states, with the 8-bit arithmetic
// every path of the device shares. Each loop has a plain version and vector versions (SSE2,
// and AVX2 where the processor has it); all of them give the same bits.
namespace vantor::platform::d3d9::kernels {

// std::llround (halves away from zero) for |value| below 2^62, without the library call:
// value minus its whole part is exact, so the half is decided exactly.
inline std::int64_t roundToInteger(double value)
{
    const auto whole = static_cast<std::int64_t>(value); // towards zero
    const double rest = value - static_cast<double>(whole);
    return whole + (rest >= 0.5 ? 1 : 0) - (rest <= -0.5 ? 1 : 0);
}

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

// One colour over a span: every pixel of a primitive without texture whose colour is the same
// at all its corners comes out of the stages as that colour, so what lands in the target
// depends on the destination alone.
struct FlatSpan {
    enum class Blend : std::uint8_t {
        Replace, // no blending
        Over,    // source alpha over the destination
        Add,     // source times its alpha added to the destination
    };
    Blend blend = Blend::Replace;
    std::uint32_t colour = 0xFFFFFFFFu;    // A8R8G8B8, past the stages and the alpha test
    std::uint32_t writeMask = 0xFFFFFFFFu; // the bits of a pixel that may change
};

// `count` pixels from `dst` on. No default values: arrays of them are filled as rows are
// found, and clearing them first would cost more than a small primitive's pixels.
struct FlatRow {
    std::uint32_t* dst;
    int count;
};

// Writes the flat colour over the pixels of `rowCount` rows with the bits of the general pixel
// path (round(x / 255) products, saturation, the write mask and the opaque fourth byte). The
// rows of a primitive go together: small primitives have short rows, whose set-up would
// otherwise cost more than their pixels.
void fillRows(const FlatSpan& f, const FlatRow* rows, int rowCount);

// out[j - first] = the blend of texels j of row0 and row1 (clamped to the row of `width`)
// with weight fy (256ths) on row1, for first <= j <= last.
void blendColumns(const std::uint32_t* row0, const std::uint32_t* row1, int width, std::uint32_t fy,
                  std::int64_t first, std::int64_t last, std::uint32_t* out, bool wide);

// A rectangle of pixels filtered bilinearly from a texture whose columns run along the
// pixel rows (clamp addressing): every row reads the same columns with the same weights.
struct FilteredRectangle {
    const std::uint32_t* texels = nullptr; // A8R8G8B8 rows of `width`
    int width = 0;
    int height = 0;
    // Per texel row, the first and the last column whose alpha is not 0 (first above last:
    // none). When set, pixels reading no other texel are left alone: the caller has made sure
    // that pixels of alpha 0 draw nothing.
    const std::int32_t* visibleColumns = nullptr;
    std::int64_t s = 0;  // texel column at the first pixel of every row, 16.16 (s = u * width - 1/2)
    std::int64_t ds = 0; // from pixel to pixel
    std::int64_t t = 0;  // texel row at the first row, 16.16
    std::int64_t dt = 0; // from row to row
    int count = 0;       // pixels a row
    int rows = 0;
    std::uint32_t* dst = nullptr; // the first pixel of the first row
    std::size_t pitch = 0;        // pixels from a row to the next
    SpanWrite write;
};

// Draws FilteredRectangles with the bits of blendRows, lerpColumns and writeSpan. The columns
// and weights of each group of eight pixels are worked out once a rectangle; each row then
// blends its two texel rows over the columns it reads, and neighbouring columns into pixels
// that go straight on to the write, eight at a time.
class RectangleFilter {
public:
    // False, drawing nothing, when the rectangle does not suit: no AVX2, or pixels stepping
    // backwards or so far apart that eight of them read more than nine columns.
    bool draw(const FilteredRectangle& rectangle);

    struct alignas(32) Group {
        std::int32_t index[8];       // the column of each pixel, from base
        std::int16_t weightLo[16];   // 128 x the weight on the next column, lanes of pixels 0 1 4 5
        std::int16_t weightHi[16];   // and of pixels 2 3 6 7
        std::int32_t base = 0;       // the group's first column, from the rectangle's first
        std::int32_t span = 0;       // its last column is base + span
        int valid = 8;               // pixels of the group inside the rectangle
        bool consecutive = false;    // index is 0 1 2 .. 7: the columns need no picking
    };

private:
    std::vector<Group> groups_;
    // What groups_ was made for: the first pixel's position from its column, the step and
    // the pixels a row (0: nothing).
    std::int32_t tableS_ = 0;
    std::int32_t tableDs_ = 0;
    int tableCount_ = 0;
    std::vector<std::uint32_t> columns_; // the current row's blended columns
};

} // namespace vantor::platform::d3d9::kernels
