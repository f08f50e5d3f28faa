#pragma once

#include <array>
#include <cstdint>

#include "platform/d3d9/D3D9Types.h"
#include "platform/d3d9/SpanKernels.h"

// The pixel pipeline of the software device: triangles and lines in screen pixels are
// turned into coloured, tested and blended pixels of a 32-bit colour plane with an 8-bit
// stencil plane.
//
// Conventions (fixed so that pictures are reproducible to the bit):
// - A pixel (i, j) has its centre at (i + 0.5, j + 0.5). Positions are snapped to 1/256
//   pixel; coverage is decided exactly on the snapped positions with the top-left rule
//   (a centre on a top or left edge is inside, on a bottom or right edge outside), so two
//   triangles sharing an edge never both draw a pixel of it, nor leave a gap.
// - Attributes are planes over the pixel grid in 16.16 fixed point, evaluated exactly in
//   64-bit integers: texture coordinates in texel units (s = u * width - 1/2), colours on
//   the 0 to 255 scale (a pixel takes the nearest integer).
// - Point sampling reads texel floor(u * width); bilinear filtering weighs the four texels
//   around (s, t) with 8-bit fractions, down the two columns first, then across (each step
//   rounded down). Clamp and wrap addressing.
// - Every product of two 8-bit values (modulation, blending) is rounded to the nearest
//   integer: round(a * b / 255).
// - The fast path draws two triangles that make an axis-aligned rectangle with identical
//   attribute planes as one rectangle; it visits exactly the pixels the triangles would
//   and feeds them the same integers, so its picture is identical to theirs. Where pixels of
//   alpha 0 draw nothing (blending source alpha over the destination, or an alpha test that
//   drops them), pixels reading nothing but texels of alpha 0 are skipped.
// - Primitives without texture whose corners share one colour (particles, shapes) skip the
//   attribute planes: every pixel they cover takes that colour, so rows are filled with it.
// - Triangle rows may be found by stepping each edge's quotient from row to row instead of
//   dividing afresh on every row; both give the same columns.
namespace vantor::platform::d3d9 {

// The colour and stencil planes drawn into (rows of `width` values).
struct RenderTarget {
    std::uint32_t* colour = nullptr;
    std::uint8_t* stencil = nullptr; // null: no stencil plane
    int width = 0;
    int height = 0;
};

// Half-open pixel rectangle [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

enum class Filter : std::uint8_t { Point, Linear };
enum class Address : std::uint8_t { Clamp, Wrap };

// What one texture stage reads: its texture (A8R8G8B8 rows of `width`) or, when there is
// none, opaque white.
struct StageSampler {
    const std::uint32_t* texels = nullptr;
    // Per texel row, the first and the last column whose alpha is not 0 (first above last:
    // none), two values a row; null when not known.
    const std::int32_t* visibleColumns = nullptr;
    int width = 0;
    int height = 0;
    Filter magFilter = Filter::Point;
    Filter minFilter = Filter::Point;
    Address addressU = Address::Wrap;
    Address addressV = Address::Wrap;
};

struct TextureStage {
    DWORD colorOp = D3DTOP_DISABLE;
    DWORD colorArg1 = D3DTA_TEXTURE;
    DWORD colorArg2 = D3DTA_CURRENT;
    DWORD alphaOp = D3DTOP_DISABLE;
    DWORD alphaArg1 = D3DTA_TEXTURE;
    DWORD alphaArg2 = D3DTA_CURRENT;
    StageSampler sampler;
};

inline constexpr int MAX_STAGES = 2;

// Everything about the device's state that decides a pixel, flattened for one draw call.
struct PixelPipeline {
    std::array<TextureStage, MAX_STAGES> stages;
    int stageCount = 0; // stages before the first disabled one
    D3DCOLOR textureFactor = 0xFFFFFFFF;

    // alphaPasses[a]: whether a pixel of alpha a passes the alpha test (all true when off).
    std::array<bool, 256> alphaPasses{};
    // When the passing alphas are exactly those from some value up (256: none), that value;
    // otherwise -1.
    int alphaFrom = 0;

    bool blend = false;
    DWORD srcBlend = D3DBLEND_ONE;
    DWORD destBlend = D3DBLEND_ZERO;

    bool stencil = false;
    DWORD stencilFunc = D3DCMP_ALWAYS;
    std::uint8_t stencilRef = 0;
    std::uint8_t stencilMask = 0xFF;
    std::uint8_t stencilWriteMask = 0xFF;
    DWORD stencilFail = D3DSTENCILOP_KEEP;
    DWORD stencilPass = D3DSTENCILOP_KEEP;

    D3DCOLOR colourWriteMask = 0xFFFFFFFF; // the bits of a pixel that may change

    PixelRect clip; // the viewport within the render target
};

// Fills alphaPasses for an alpha test (or with true when the test is off).
void setAlphaTest(PixelPipeline& pipeline, bool enabled, DWORD func, std::uint8_t reference);

// A vertex in screen pixels with its colour (0 to 255 per channel) and, per texture stage,
// the texture coordinates that stage reads.
struct ScreenVertex {
    double x = 0.0;
    double y = 0.0;
    std::array<float, 4> colour{}; // red, green, blue, alpha
    std::array<std::array<float, 2>, MAX_STAGES> tex{};
};

// Counters of what was drawn, for tests and benchmarks.
struct RasterStats {
    std::uint64_t triangles = 0;      // triangles drawn one by one
    std::uint64_t fastRectangles = 0; // triangle pairs drawn as one rectangle
    std::uint64_t filteredRectangles = 0; // of those, drawn by the kernel for filtered rectangles
    std::uint64_t flatPrimitives = 0; // triangles and rectangles of one colour filled without planes
    std::uint64_t lines = 0;
    std::uint64_t pixels = 0; // pixels that went through the pixel pipeline
};

// Which shortcuts may be taken; each gives the same picture as going without it.
struct RasterOptions {
    bool fastRectangles = true;   // triangle pairs forming a rectangle as one rectangle
    bool specialisedSpans = true; // spans of the common states through dedicated loops
    bool wideVectors = true;      // those loops eight pixels at a time where the processor can
    bool flatFills = true;        // primitives of one colour without texture as plain fills
    bool steppedEdges = true;     // triangle rows from edges stepped row by row
};

class Rasterizer {
public:
    // A triangle list: `count` triangles, three vertices each.
    void drawTriangles(const PixelPipeline& pipeline, RenderTarget& target, const ScreenVertex* vertices,
                       std::size_t count);
    // A line list: `count` segments, two vertices each. The first pixel of a segment is
    // drawn, the last one is not.
    void drawLines(const PixelPipeline& pipeline, RenderTarget& target, const ScreenVertex* vertices,
                   std::size_t count);

    RasterOptions options;
    RasterStats stats;

private:
    // Draws the triangle at v, and the next one with it when `pairable` and the two make a
    // rectangle, both of the colour `flat` holds; gives the triangles it consumed.
    std::size_t drawFlat(const PixelPipeline& pipeline, RenderTarget& target, const kernels::FlatSpan& flat,
                         const ScreenVertex* v, bool pairable);

    kernels::RectangleFilter filter_; // its tables, kept from one rectangle to the next
};

} // namespace vantor::platform::d3d9
