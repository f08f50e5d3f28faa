#include "platform/d3d9/Rasterizer.h"

#include "platform/d3d9/PixelStages.h"
#include "platform/d3d9/SpanKernels.h"

#include <algorithm>
#include <cmath>

namespace vantor::platform::d3d9 {

namespace {

using pixel::argument;
using pixel::blendPixel;
using pixel::compare;
using pixel::operate;
using pixel::sample;
using pixel::stencilOp;

constexpr std::int64_t SUBPIXELS = 256;            // position units per pixel
constexpr double GUARD_BAND = 1048576.0;           // pixels from the origin a vertex may lie
constexpr double FIXED_ONE = 65536.0;              // attribute units per texel or colour step
constexpr double STEP_LIMIT = 1099511627776.0;     // 2^40: keeps every plane evaluation in 64 bits
constexpr double VALUE_LIMIT = 4503599627370496.0; // 2^52

inline std::int64_t floorDiv(std::int64_t a, std::int64_t b) // b > 0
{
    std::int64_t q = a / b;
    if (a % b != 0 && a < 0)
        --q;
    return q;
}

inline std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return -floorDiv(-a, b); } // b > 0

inline std::int64_t toFixed(double value, double limit)
{
    if (!std::isfinite(value))
        return 0;
    return kernels::roundToInteger(std::clamp(value * FIXED_ONE, -limit, limit));
}

inline std::uint32_t channelOf(std::int64_t value)
{
    const std::int64_t v = (value + 0x8000) >> 16;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, 255));
}

// An attribute over the pixel grid: the value at pixel (i, j) is c + a (i - ai) + b (j - aj),
// where (ai, aj) is the primitive's anchor pixel.
struct Plane {
    std::int64_t a = 0;
    std::int64_t b = 0;
    std::int64_t c = 0;
    bool operator==(const Plane&) const = default;
    bool isConstant() const { return a == 0 && b == 0; }
};

// A primitive ready for its spans: the pipeline, the attribute planes and the filter each
// stage uses.
struct Primitive {
    const PixelPipeline* pipe = nullptr;
    RenderTarget* target = nullptr;
    int anchorI = 0;
    int anchorJ = 0;
    std::array<Plane, 4> colour;
    std::array<Plane, MAX_STAGES> s;
    std::array<Plane, MAX_STAGES> t;
    std::array<Filter, MAX_STAGES> filter{};
    bool wide = false; // the AVX2 loops may run

    bool samePlanes(const Primitive& other) const
    {
        if (anchorI != other.anchorI || anchorJ != other.anchorJ || colour != other.colour)
            return false;
        for (int k = 0; k < pipe->stageCount; ++k) {
            if (pipe->stages[k].sampler.texels == nullptr)
                continue;
            if (s[k] != other.s[k] || t[k] != other.t[k] || filter[k] != other.filter[k])
                return false;
        }
        return true;
    }
};

// The attributes at the first pixel of a span.
struct SpanStart {
    std::array<std::int64_t, 4> colour{};
    std::array<std::int64_t, MAX_STAGES> s{};
    std::array<std::int64_t, MAX_STAGES> t{};
};

// The diffuse colour where the span stands, packed as ARGB.
std::uint32_t packedDiffuse(const SpanStart& start)
{
    return channelOf(start.colour[3]) << 24 | channelOf(start.colour[0]) << 16 | channelOf(start.colour[1]) << 8 |
           channelOf(start.colour[2]);
}

SpanStart spanStart(const Primitive& p, int i, int j)
{
    const std::int64_t di = i - p.anchorI;
    const std::int64_t dj = j - p.anchorJ;
    SpanStart start;
    for (int c = 0; c < 4; ++c)
        start.colour[c] = p.colour[c].c + p.colour[c].a * di + p.colour[c].b * dj;
    for (int k = 0; k < MAX_STAGES; ++k) {
        start.s[k] = p.s[k].c + p.s[k].a * di + p.s[k].b * dj;
        start.t[k] = p.t[k].c + p.t[k].a * di + p.t[k].b * dj;
    }
    return start;
}

// Alpha test, stencil, blending and the write of one pixel whose colour left the stages.
inline void writePixel(const PixelPipeline& pipe, RenderTarget& target, int x, int y, std::uint32_t colour)
{
    if (!pipe.alphaPasses[colour >> 24])
        return;
    const std::size_t index = static_cast<std::size_t>(y) * target.width + x;
    if (pipe.stencil && target.stencil != nullptr) {
        const std::uint8_t old = target.stencil[index];
        const bool passed = compare(pipe.stencilFunc, pipe.stencilRef & pipe.stencilMask, old & pipe.stencilMask);
        const std::uint8_t changed = stencilOp(passed ? pipe.stencilPass : pipe.stencilFail, old, pipe.stencilRef);
        target.stencil[index] =
            static_cast<std::uint8_t>((old & ~pipe.stencilWriteMask) | (changed & pipe.stencilWriteMask));
        if (!passed)
            return;
    }
    const std::uint32_t dst = target.colour[index];
    std::uint32_t out = pipe.blend ? blendPixel(pipe, colour, dst) : colour;
    out = (dst & ~pipe.colourWriteMask) | (out & pipe.colourWriteMask);
    // The back buffer has no alpha channel (X8R8G8B8): its fourth byte always reads 0xFF.
    target.colour[index] = out | 0xFF000000u;
}

// --- span loops ---

using SpanLoop = void (*)(const Primitive&, int y, int x0, int x1, SpanStart start);

// Any state: every stage evaluated as the device's state says.
void genericSpan(const Primitive& p, int y, int x0, int x1, SpanStart start)
{
    const PixelPipeline& pipe = *p.pipe;
    for (int x = x0; x < x1; ++x) {
        const std::uint32_t diffuse = packedDiffuse(start);
        std::uint32_t current = diffuse;
        for (int k = 0; k < pipe.stageCount; ++k) {
            const TextureStage& stage = pipe.stages[k];
            const std::uint32_t texel = sample(stage.sampler, p.filter[k], start.s[k], start.t[k]);
            const std::uint32_t rgb =
                operate(stage.colorOp, argument(stage.colorArg1, texel, diffuse, current, pipe.textureFactor),
                        argument(stage.colorArg2, texel, diffuse, current, pipe.textureFactor));
            std::uint32_t alpha = current;
            if (stage.alphaOp != D3DTOP_DISABLE)
                alpha = operate(stage.alphaOp, argument(stage.alphaArg1, texel, diffuse, current, pipe.textureFactor),
                                argument(stage.alphaArg2, texel, diffuse, current, pipe.textureFactor));
            current = (rgb & 0x00FFFFFFu) | (alpha & 0xFF000000u);
        }
        writePixel(pipe, *p.target, x, y, current);
        for (int c = 0; c < 4; ++c)
            start.colour[c] += p.colour[c].a;
        for (int k = 0; k < pipe.stageCount; ++k) {
            start.s[k] += p.s[k].a;
            start.t[k] += p.t[k].a;
        }
    }
}

enum class Diffuse { White, Constant, Varying };

// Pixels of the common states are made in chunks: the texels (filtered, and tinted when the
// tint changes along the span) first, then the tint, the alpha test and the blend over the
// destination (kernels::writeSpan).
constexpr int CHUNK = 128;
constexpr int COLUMNS = 2 * CHUNK + 2; // texture columns one chunk may read before it falls back

// The texels of `count` pixels from s, t (stepping ds, dt) into out, or a pointer straight
// into the texture when they are consecutive texels of one row.
const std::uint32_t* fetchTexels(const StageSampler& smp, bool bilinear, std::int64_t s, std::int64_t ds,
                                 std::int64_t t, std::int64_t dt, int count, std::uint32_t* out, std::uint32_t* columns,
                                 bool wide)
{
    const std::int64_t maxX = smp.width - 1;
    const std::int64_t maxY = smp.height - 1;
    if (!bilinear) {
        if (dt == 0) {
            const std::uint32_t* row = smp.texels + std::clamp<std::int64_t>((t + 0x8000) >> 16, 0, maxY) * smp.width;
            const std::int64_t first = (s + 0x8000) >> 16;
            // One texel per pixel, all inside the row: the row itself is the source.
            if (ds == 0x10000 && first >= 0 && first + count - 1 <= maxX)
                return row + first;
            for (int n = 0; n < count; ++n, s += ds)
                out[n] = row[std::clamp<std::int64_t>((s + 0x8000) >> 16, 0, maxX)];
            return out;
        }
        for (int n = 0; n < count; ++n, s += ds, t += dt)
            out[n] = smp.texels[std::clamp<std::int64_t>((t + 0x8000) >> 16, 0, maxY) * smp.width +
                                std::clamp<std::int64_t>((s + 0x8000) >> 16, 0, maxX)];
        return out;
    }
    const std::int64_t sLast = s + ds * (count - 1);
    // The columns the pixels read: each pixel reads its column and the next.
    const std::int64_t first = std::min(s, sLast) >> 16;
    const std::int64_t last = (std::max(s, sLast) >> 16) + 1;
    if (dt == 0 && last - first < COLUMNS && ds <= 0x1000000 && ds >= -0x1000000) {
        // Along a row of the texture the vertical weight is the same for every pixel: the two
        // texture rows are blended once per column (columns[j - first] for column j, clamped
        // to the texture), then neighbouring columns per pixel.
        const auto fy = static_cast<std::uint32_t>((t >> 8) & 0xFF);
        const std::uint32_t* row0 = smp.texels + std::clamp<std::int64_t>(t >> 16, 0, maxY) * smp.width;
        const std::uint32_t* row1 = smp.texels + std::clamp<std::int64_t>((t >> 16) + 1, 0, maxY) * smp.width;
        // Texel centres on pixel centres, one texel per pixel: every weight is 0 and the
        // filter gives the texels themselves.
        if (fy == 0 && ds == 0x10000 && (s & 0xFF00) == 0 && first >= 0 && last - 1 <= maxX)
            return row0 + first;
        kernels::blendColumns(row0, row1, smp.width, fy, first, last, columns, wide);
        kernels::lerpColumns(columns, static_cast<std::int32_t>(s - (first << 16)), static_cast<std::int32_t>(ds), out,
                             count, wide);
        return out;
    }
    for (int n = 0; n < count; ++n, s += ds, t += dt)
        out[n] = sample(smp, Filter::Linear, s, t);
    return out;
}

// The next `count` texels of the first stage (white when it has no texture), its
// coordinates moved on past them.
template <bool Textured>
const std::uint32_t* nextTexels(const Primitive& p, const StageSampler& smp, bool bilinear, SpanStart& start, int count,
                                std::uint32_t* source, std::uint32_t* columns)
{
    if constexpr (Textured) {
        const std::uint32_t* texels =
            fetchTexels(smp, bilinear, start.s[0], p.s[0].a, start.t[0], p.t[0].a, count, source, columns, p.wide);
        start.s[0] += p.s[0].a * count;
        start.t[0] += p.t[0].a * count;
        return texels;
    } else {
        std::fill(source, source + count, 0xFFFFFFFFu);
        return source;
    }
}

// The common states: one stage modulating the texture (or white, without one) with the
// diffuse colour, clamp addressing, no stencil, every channel written, and either no
// blending or source alpha over the destination.
// The stencil test of one pixel whose stencil value is `value`.
inline bool stencilPasses(const PixelPipeline& pipe, std::uint8_t value)
{
    return compare(pipe.stencilFunc, pipe.stencilRef & pipe.stencilMask, value & pipe.stencilMask);
}

// Masked: a stencil test whose operations keep every stencil value only picks the pixels
// that change; they are made aside over a copy of the destination and copied back where the
// test passes.
template <bool Textured, Diffuse D, bool Masked = false>
void commonSpan(const Primitive& p, int y, int x0, int x1, SpanStart start)
{
    const PixelPipeline& pipe = *p.pipe;
    const StageSampler& smp = pipe.stages[0].sampler;
    const bool bilinear = p.filter[0] == Filter::Linear;
    std::uint32_t* dst = p.target->colour + static_cast<std::size_t>(y) * p.target->width;
    alignas(32) std::uint32_t source[CHUNK];
    alignas(32) std::uint32_t columns[COLUMNS + 1 + kernels::COLUMN_SLACK];
    [[maybe_unused]] alignas(32) std::uint32_t drawn[Masked ? CHUNK : 1];

    kernels::SpanWrite w;
    w.blend = pipe.blend;
    w.alphaPasses = pipe.alphaPasses.data();
    w.alphaFrom = pipe.alphaFrom;
    if constexpr (D == Diffuse::Constant) {
        w.tint = true;
        w.colour = packedDiffuse(start);
    }
    for (int x = x0; x < x1; x += CHUNK) {
        const int count = std::min(CHUNK, x1 - x);
        const std::uint32_t* texels = nextTexels<Textured>(p, smp, bilinear, start, count, source, columns);
        if constexpr (D == Diffuse::Varying) {
            // The tint changes from pixel to pixel: applied here, pixel by pixel.
            for (int n = 0; n < count; ++n) {
                const std::uint32_t tint = packedDiffuse(start);
                source[n] = kernels::modulate(texels[n], tint);
                for (int c = 0; c < 4; ++c)
                    start.colour[c] += p.colour[c].a;
            }
            texels = source;
        }
        if constexpr (Masked) {
            const std::uint8_t* stencil = p.target->stencil + static_cast<std::size_t>(y) * p.target->width + x;
            std::uint32_t* out = dst + x;
            std::copy(out, out + count, drawn);
            kernels::writeSpan(w, texels, drawn, count, p.wide);
            for (int n = 0; n < count; ++n)
                if (stencilPasses(pipe, stencil[n]))
                    out[n] = drawn[n];
        } else {
            kernels::writeSpan(w, texels, dst + x, count, p.wide);
        }
    }
}

template <bool Textured, bool Masked>
SpanLoop pickDiffuse(Diffuse diffuse)
{
    switch (diffuse) {
    case Diffuse::White:
        return &commonSpan<Textured, Diffuse::White, Masked>;
    case Diffuse::Constant:
        return &commonSpan<Textured, Diffuse::Constant, Masked>;
    default:
        return &commonSpan<Textured, Diffuse::Varying, Masked>;
    }
}

// A stencil test that never passes: no colour is written, and every pixel that passes the
// alpha test takes the stencil's fail operation (how masks are drawn). Only the alpha that
// leaves the single stage matters.
// Modulated: the alpha is the texel's times the diffuse one (the renderer's own state).
template <bool Textured, bool Modulated>
void stencilOnlySpan(const Primitive& p, int y, int x0, int x1, SpanStart start)
{
    const PixelPipeline& pipe = *p.pipe;
    const TextureStage& stage = pipe.stages[0];
    const StageSampler& smp = stage.sampler;
    const bool bilinear = p.filter[0] == Filter::Linear;
    const auto keep = static_cast<std::uint8_t>(~pipe.stencilWriteMask);
    std::uint8_t* stencil = p.target->stencil + static_cast<std::size_t>(y) * p.target->width;
    alignas(32) std::uint32_t source[CHUNK];
    alignas(32) std::uint32_t columns[COLUMNS + 1 + kernels::COLUMN_SLACK];
    for (int x = x0; x < x1; x += CHUNK) {
        const int count = std::min(CHUNK, x1 - x);
        const std::uint32_t* texels = nextTexels<Textured>(p, smp, bilinear, start, count, source, columns);
        for (int n = 0; n < count; ++n) {
            const std::uint32_t diffuse = packedDiffuse(start);
            for (int c = 0; c < 4; ++c)
                start.colour[c] += p.colour[c].a;
            std::uint32_t alpha = 0;
            if constexpr (Modulated)
                alpha = kernels::mul8(texels[n] >> 24, diffuse >> 24);
            else if (stage.alphaOp == D3DTOP_DISABLE)
                alpha = diffuse >> 24;
            else
                alpha = operate(stage.alphaOp, argument(stage.alphaArg1, texels[n], diffuse, diffuse, pipe.textureFactor),
                                argument(stage.alphaArg2, texels[n], diffuse, diffuse, pipe.textureFactor)) >>
                        24;
            if (!pipe.alphaPasses[alpha])
                continue;
            std::uint8_t& value = stencil[x + n];
            value = static_cast<std::uint8_t>((value & keep) |
                                              (stencilOp(pipe.stencilFail, value, pipe.stencilRef) & pipe.stencilWriteMask));
        }
    }
}

// Textured pixels tinted by the diffuse colour and added to the destination by their alpha
// (source alpha, one: how glowing particles are drawn), a chunk of texels at a time.
template <bool Varying>
void additiveSpan(const Primitive& p, int y, int x0, int x1, SpanStart start)
{
    const PixelPipeline& pipe = *p.pipe;
    const StageSampler& smp = pipe.stages[0].sampler;
    const bool bilinear = p.filter[0] == Filter::Linear;
    std::uint32_t* dst = p.target->colour + static_cast<std::size_t>(y) * p.target->width;
    alignas(32) std::uint32_t source[CHUNK];
    alignas(32) std::uint32_t columns[COLUMNS + 1 + kernels::COLUMN_SLACK];
    const std::uint32_t constant = packedDiffuse(start);
    for (int x = x0; x < x1; x += CHUNK) {
        const int count = std::min(CHUNK, x1 - x);
        const std::uint32_t* texels = nextTexels<true>(p, smp, bilinear, start, count, source, columns);
        for (int n = 0; n < count; ++n) {
            std::uint32_t tint = constant;
            if constexpr (Varying) {
                tint = packedDiffuse(start);
                for (int c = 0; c < 4; ++c)
                    start.colour[c] += p.colour[c].a;
            }
            const std::uint32_t colour = kernels::modulate(texels[n], tint);
            if (!pipe.alphaPasses[colour >> 24])
                continue;
            std::uint32_t& out = dst[x + n];
            out = blendPixel(pipe, colour, out) | 0xFF000000u;
        }
    }
}

bool isTextureTimesDiffuse(DWORD op, DWORD arg1, DWORD arg2)
{
    const auto isDiffuse = [](DWORD arg) { return arg == D3DTA_DIFFUSE || arg == D3DTA_CURRENT; };
    return op == D3DTOP_MODULATE &&
           ((arg1 == D3DTA_TEXTURE && isDiffuse(arg2)) || (arg2 == D3DTA_TEXTURE && isDiffuse(arg1)));
}

SpanLoop chooseSpanLoop(const Primitive& p, bool specialised)
{
    const PixelPipeline& pipe = *p.pipe;
    if (!specialised || pipe.stageCount != 1)
        return &genericSpan;
    const TextureStage& stage = pipe.stages[0];
    const bool textured = stage.sampler.texels != nullptr;
    if (textured && (stage.sampler.addressU != Address::Clamp || stage.sampler.addressV != Address::Clamp))
        return &genericSpan;
    const bool modulated = isTextureTimesDiffuse(stage.alphaOp, stage.alphaArg1, stage.alphaArg2);
    const bool stencil = pipe.stencil && p.target->stencil != nullptr;
    if (stencil && pipe.stencilFunc == D3DCMP_NEVER) {
        if (textured)
            return modulated ? &stencilOnlySpan<true, true> : &stencilOnlySpan<true, false>;
        return modulated ? &stencilOnlySpan<false, true> : &stencilOnlySpan<false, false>;
    }
    if (!isTextureTimesDiffuse(stage.colorOp, stage.colorArg1, stage.colorArg2) || !modulated)
        return &genericSpan;
    if (stencil && (pipe.stencilFail != D3DSTENCILOP_KEEP || pipe.stencilPass != D3DSTENCILOP_KEEP))
        return &genericSpan;
    if ((pipe.colourWriteMask & 0x00FFFFFFu) != 0x00FFFFFFu)
        return &genericSpan;

    Diffuse diffuse = Diffuse::Constant;
    if (!std::all_of(p.colour.begin(), p.colour.end(), [](const Plane& c) { return c.isConstant(); }))
        diffuse = Diffuse::Varying;
    else if (std::all_of(p.colour.begin(), p.colour.end(), [](const Plane& c) { return channelOf(c.c) == 255; }))
        diffuse = Diffuse::White;

    if (pipe.blend && !(pipe.srcBlend == D3DBLEND_SRCALPHA && pipe.destBlend == D3DBLEND_INVSRCALPHA)) {
        if (textured && !stencil && pipe.srcBlend == D3DBLEND_SRCALPHA && pipe.destBlend == D3DBLEND_ONE)
            return diffuse == Diffuse::Varying ? &additiveSpan<true> : &additiveSpan<false>;
        return &genericSpan;
    }
    if (stencil)
        return textured ? pickDiffuse<true, true>(diffuse) : pickDiffuse<false, true>(diffuse);
    return textured ? pickDiffuse<true, false>(diffuse) : pickDiffuse<false, false>(diffuse);
}

// --- triangle set-up ---

struct Snapped {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

bool snap(const ScreenVertex& v, Snapped& out)
{
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || std::fabs(v.x) > GUARD_BAND || std::fabs(v.y) > GUARD_BAND)
        return false;
    out.x = kernels::roundToInteger(v.x * SUBPIXELS);
    out.y = kernels::roundToInteger(v.y * SUBPIXELS);
    return true;
}

// The attribute planes of a triangle (snapped corners p, attribute values read by get).
template <class Get>
Plane planeOf(const Snapped (&p)[3], double det, double anchorX, double anchorY, double scale, double offset, Get get)
{
    const double f0 = get(0) * scale + offset;
    const double f1 = get(1) * scale + offset;
    const double f2 = get(2) * scale + offset;
    const double dx1 = static_cast<double>(p[1].x - p[0].x) / SUBPIXELS;
    const double dy1 = static_cast<double>(p[1].y - p[0].y) / SUBPIXELS;
    const double dx2 = static_cast<double>(p[2].x - p[0].x) / SUBPIXELS;
    const double dy2 = static_cast<double>(p[2].y - p[0].y) / SUBPIXELS;
    const double a = ((f1 - f0) * dy2 - (f2 - f0) * dy1) / det;
    const double b = (dx1 * (f2 - f0) - dx2 * (f1 - f0)) / det;
    const double x0 = static_cast<double>(p[0].x) / SUBPIXELS;
    const double y0 = static_cast<double>(p[0].y) / SUBPIXELS;
    const double c = f0 + a * (anchorX - x0) + b * (anchorY - y0);
    return Plane{toFixed(a, STEP_LIMIT), toFixed(b, STEP_LIMIT), toFixed(c, VALUE_LIMIT)};
}

bool setUp(const PixelPipeline& pipe, RenderTarget& target, const ScreenVertex* v, Snapped (&p)[3], Primitive& out)
{
    for (int k = 0; k < 3; ++k)
        if (!snap(v[k], p[k]))
            return false;
    const std::int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (area == 0)
        return false;
    const double det = static_cast<double>(area) / static_cast<double>(SUBPIXELS * SUBPIXELS);

    out.pipe = &pipe;
    out.target = &target;
    out.anchorI = static_cast<int>(floorDiv(p[0].x, SUBPIXELS));
    out.anchorJ = static_cast<int>(floorDiv(p[0].y, SUBPIXELS));
    const double ax = out.anchorI + 0.5;
    const double ay = out.anchorJ + 0.5;
    for (int c = 0; c < 4; ++c)
        out.colour[c] = planeOf(p, det, ax, ay, 1.0, 0.0, [&](int k) { return double(v[k].colour[c]); });
    for (int k = 0; k < MAX_STAGES; ++k) {
        const StageSampler& smp = pipe.stages[k].sampler;
        if (k >= pipe.stageCount || smp.texels == nullptr) {
            out.s[k] = out.t[k] = Plane{};
            out.filter[k] = Filter::Point;
            continue;
        }
        out.s[k] = planeOf(p, det, ax, ay, smp.width, -0.5, [&](int n) { return double(v[n].tex[k][0]); });
        out.t[k] = planeOf(p, det, ax, ay, smp.height, -0.5, [&](int n) { return double(v[n].tex[k][1]); });
        // Texels per pixel decide between the minifying and the magnifying filter.
        const double sx = out.s[k].a / FIXED_ONE, tx = out.t[k].a / FIXED_ONE;
        const double sy = out.s[k].b / FIXED_ONE, ty = out.t[k].b / FIXED_ONE;
        const bool minifying = std::max(sx * sx + tx * tx, sy * sy + ty * ty) > 1.0;
        out.filter[k] = minifying ? smp.minFilter : smp.magFilter;
    }
    return true;
}

struct Edge {
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    std::int64_t x0 = 0;
    std::int64_t y0 = 0;
    std::int64_t threshold = 0; // 0 on a top or left edge (a centre on it is inside), else 1
};

Edge edgeOf(const Snapped& from, const Snapped& to)
{
    Edge e;
    e.dx = to.x - from.x;
    e.dy = to.y - from.y;
    e.x0 = from.x;
    e.y0 = from.y;
    const bool topLeft = e.dy < 0 || (e.dy == 0 && e.dx > 0);
    e.threshold = topLeft ? 0 : 1;
    return e;
}

// The rows and columns of pixel centres inside [min, max] clipped to the rectangle.
void centreRange(std::int64_t min, std::int64_t max, int clipLow, int clipHigh, int& first, int& last)
{
    first = static_cast<int>(std::max<std::int64_t>(clipLow, ceilDiv(min - SUBPIXELS / 2, SUBPIXELS)));
    last = static_cast<int>(std::min<std::int64_t>(clipHigh - 1, floorDiv(max - SUBPIXELS / 2, SUBPIXELS)));
}

// floor(value / divisor) for a value that grows by `step` from one row to the next, kept as
// a quotient and a remainder so that the rows after the first divide nothing.
struct SteppedQuotient {
    std::int64_t quotient = 0;
    std::int64_t remainder = 0; // 0 <= remainder < divisor
    std::int64_t divisor = 1;
    std::int64_t stepQuotient = 0;
    std::int64_t stepRemainder = 0;

    void start(std::int64_t value, std::int64_t step, std::int64_t by) // by > 0
    {
        divisor = by;
        quotient = floorDiv(value, by);
        remainder = value - quotient * by;
        stepQuotient = floorDiv(step, by);
        stepRemainder = step - stepQuotient * by;
    }
    void next()
    {
        quotient += stepQuotient;
        remainder += stepRemainder;
        if (remainder >= divisor) {
            remainder -= divisor;
            ++quotient;
        }
    }
};

// The rows of the convex polygon whose edges (inside on their positive side) are given, between
// rows rowFirst and rowLast and columns colFirst and colLast, found without dividing on each row.
// With m = E(0) - threshold, which grows by 256 dx a row: an edge going up (dy < 0) keeps
// i >= ceil(-m / (-256 dy)) = -floor(m / (-256 dy)), one going down i <= floor(m / (256 dy)),
// and a level one keeps the row whole or empties it.
template <int N, class Row>
void steppedRows(const Edge (&edges)[N], int colFirst, int colLast, int rowFirst, int rowLast, Row row)
{
    SteppedQuotient bound[N];
    std::int64_t level[N] = {};
    const std::int64_t cy0 = rowFirst * SUBPIXELS + SUBPIXELS / 2;
    for (int k = 0; k < N; ++k) {
        const Edge& e = edges[k];
        const std::int64_t m = e.dx * (cy0 - e.y0) - e.dy * (SUBPIXELS / 2 - e.x0) - e.threshold;
        if (e.dy != 0)
            bound[k].start(m, e.dx * SUBPIXELS, (e.dy < 0 ? -e.dy : e.dy) * SUBPIXELS);
        else
            level[k] = m;
    }
    for (int j = rowFirst; j <= rowLast; ++j) {
        std::int64_t lo = colFirst;
        std::int64_t hi = colLast;
        for (int k = 0; k < N; ++k) {
            const Edge& e = edges[k];
            if (e.dy < 0)
                lo = std::max(lo, -bound[k].quotient);
            else if (e.dy > 0)
                hi = std::min(hi, bound[k].quotient);
            else if (level[k] + (j - rowFirst) * e.dx * SUBPIXELS < 0)
                hi = lo - 1;
            bound[k].next();
        }
        if (lo <= hi)
            row(j, static_cast<int>(lo), static_cast<int>(hi + 1));
    }
}

// Calls row(j, x0, x1) for each row j of pixels the triangle covers, x0..x1 - 1 being its
// pixels there, within the clip rectangle.
template <class Row>
void triangleRows(const Snapped (&corners)[3], const PixelRect& clip, bool stepped, Row row)
{
    Snapped p[3] = {corners[0], corners[1], corners[2]};
    // Make the inside the positive side of every edge.
    const std::int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (area < 0)
        std::swap(p[1], p[2]);
    const Edge edges[3] = {edgeOf(p[0], p[1]), edgeOf(p[1], p[2]), edgeOf(p[2], p[0])};

    int colFirst, colLast, rowFirst, rowLast;
    centreRange(std::min({p[0].x, p[1].x, p[2].x}), std::max({p[0].x, p[1].x, p[2].x}), clip.x0, clip.x1, colFirst,
                colLast);
    centreRange(std::min({p[0].y, p[1].y, p[2].y}), std::max({p[0].y, p[1].y, p[2].y}), clip.y0, clip.y1, rowFirst,
                rowLast);
    if (rowFirst > rowLast || colFirst > colLast)
        return;
    // E(i) = dx (cy - y0) - dy (cx - x0) with cx = 256 i + 128, cy = 256 j + 128; a centre is
    // inside when E >= threshold on every edge.
    if (!stepped) {
        for (int j = rowFirst; j <= rowLast; ++j) {
            const std::int64_t cy = j * SUBPIXELS + SUBPIXELS / 2;
            std::int64_t lo = colFirst;
            std::int64_t hi = colLast;
            for (const Edge& e : edges) {
                const std::int64_t base = e.dx * (cy - e.y0) - e.dy * (SUBPIXELS / 2 - e.x0);
                const std::int64_t step = -e.dy * SUBPIXELS;
                if (step > 0)
                    lo = std::max(lo, ceilDiv(e.threshold - base, step));
                else if (step < 0)
                    hi = std::min(hi, floorDiv(base - e.threshold, -step));
                else if (base < e.threshold)
                    hi = lo - 1;
            }
            if (lo <= hi)
                row(j, static_cast<int>(lo), static_cast<int>(hi + 1));
        }
        return;
    }
    steppedRows(edges, colFirst, colLast, rowFirst, rowLast, row);
}

// The triangles (a, b, c) and (a, c, d) of a strictly convex quadrilateral a b c d together,
// in one pass over its rows. The top-left rule takes a centre lying on edges exactly when the
// centre moved right by an infinitesimal (and down by a far smaller one) lies strictly inside:
// no such moved point lies on the shared diagonal, so the two triangles draw the centres
// inside the four outer edges by the same rule, corners included. False, drawing nothing,
// when the corners do not make such a quadrilateral.
template <class Row>
bool quadRows(const Snapped (&corners)[4], const PixelRect& clip, Row row)
{
    std::int64_t turns[4];
    for (int k = 0; k < 4; ++k) {
        const Snapped& p = corners[k];
        const Snapped& q = corners[(k + 1) % 4];
        const Snapped& r = corners[(k + 2) % 4];
        turns[k] = (q.x - p.x) * (r.y - q.y) - (r.x - q.x) * (q.y - p.y);
    }
    const bool positive = turns[0] > 0 && turns[1] > 0 && turns[2] > 0 && turns[3] > 0;
    const bool negative = turns[0] < 0 && turns[1] < 0 && turns[2] < 0 && turns[3] < 0;
    if (!positive && !negative)
        return false;
    // The inside on the positive side of every edge, as the triangles orient theirs.
    const Snapped p[4] = {corners[0], corners[positive ? 1 : 3], corners[2], corners[positive ? 3 : 1]};
    const Edge edges[4] = {edgeOf(p[0], p[1]), edgeOf(p[1], p[2]), edgeOf(p[2], p[3]), edgeOf(p[3], p[0])};
    int colFirst, colLast, rowFirst, rowLast;
    centreRange(std::min({p[0].x, p[1].x, p[2].x, p[3].x}), std::max({p[0].x, p[1].x, p[2].x, p[3].x}), clip.x0,
                clip.x1, colFirst, colLast);
    centreRange(std::min({p[0].y, p[1].y, p[2].y, p[3].y}), std::max({p[0].y, p[1].y, p[2].y, p[3].y}), clip.y0,
                clip.y1, rowFirst, rowLast);
    if (rowFirst <= rowLast && colFirst <= colLast)
        steppedRows(edges, colFirst, colLast, rowFirst, rowLast, row);
    return true;
}

void drawTriangle(const Primitive& prim, const Snapped (&corners)[3], SpanLoop loop, bool stepped, RasterStats& stats)
{
    ++stats.triangles;
    triangleRows(corners, prim.pipe->clip, stepped, [&](int j, int x0, int x1) {
        loop(prim, j, x0, x1, spanStart(prim, x0, j));
        stats.pixels += static_cast<std::uint64_t>(x1 - x0);
    });
}

// Whether two triangles are (a, b, c) and (a, c, d).
bool sharesDiagonal(const Snapped (&first)[3], const Snapped (&second)[3])
{
    return first[0].x == second[0].x && first[0].y == second[0].y && first[2].x == second[1].x &&
           first[2].y == second[1].y;
}

// Whether the triangles (a, b, c) and (a, c, d) cover an axis-aligned rectangle; its snapped
// bounds when they do.
bool formRectangle(const Snapped (&first)[3], const Snapped (&second)[3], Snapped& low, Snapped& high)
{
    const auto same = [](const Snapped& u, const Snapped& v) { return u.x == v.x && u.y == v.y; };
    if (!same(first[0], second[0]) || !same(first[2], second[1]))
        return false;
    const Snapped& a = first[0];
    const Snapped& b = first[1];
    const Snapped& c = first[2];
    const Snapped& d = second[2];
    if (a.x == c.x || a.y == c.y)
        return false;
    const Snapped corner1{a.x, c.y};
    const Snapped corner2{c.x, a.y};
    if (!((same(b, corner1) && same(d, corner2)) || (same(b, corner2) && same(d, corner1))))
        return false;
    low = Snapped{std::min(a.x, c.x), std::min(a.y, c.y)};
    high = Snapped{std::max(a.x, c.x), std::max(a.y, c.y)};
    return true;
}

// Draws the rows y0..y1 - 1, pixels x0..x1 - 1, of a rectangle through the kernel for
// bilinearly filtered rectangles, when its state and its texture coordinates suit it. Kept
// out of drawRectangle, whose calls of the span loops it would otherwise slow down.
__attribute__((noinline)) bool drawFilteredRectangle(const Primitive& prim, int x0, int x1, int y0, int y1,
                                                     SpanLoop loop, kernels::RectangleFilter& filter)
{
    const PixelPipeline& pipe = *prim.pipe;
    const StageSampler& smp = pipe.stages[0].sampler;
    const bool white = loop == &commonSpan<true, Diffuse::White>;
    if (!prim.wide || prim.filter[0] != Filter::Linear || (!white && loop != &commonSpan<true, Diffuse::Constant>))
        return false;
    // Texel columns along the pixel rows, the same in every row.
    if (prim.s[0].b != 0 || prim.t[0].a != 0 || prim.s[0].a <= 0)
        return false;
    const SpanStart start = spanStart(prim, x0, y0);
    // One texel per pixel with centres on centres: every weight is 0, which the span loop
    // does with a plain copy.
    if (prim.s[0].a == 0x10000 && (start.s[0] & 0xFF00) == 0 && prim.t[0].b == 0x10000 && (start.t[0] & 0xFF00) == 0)
        return false;
    kernels::FilteredRectangle r;
    r.texels = smp.texels;
    r.width = smp.width;
    r.height = smp.height;
    // Pixels of alpha 0 leave the destination as it is when blending (source alpha over it)
    // or when the alpha test drops them.
    if (pipe.blend || !pipe.alphaPasses[0])
        r.visibleColumns = smp.visibleColumns;
    r.s = start.s[0];
    r.ds = prim.s[0].a;
    r.t = start.t[0];
    r.dt = prim.t[0].b;
    r.count = x1 - x0;
    r.rows = y1 - y0;
    r.dst = prim.target->colour + static_cast<std::size_t>(y0) * prim.target->width + x0;
    r.pitch = static_cast<std::size_t>(prim.target->width);
    r.write.blend = pipe.blend;
    r.write.alphaPasses = pipe.alphaPasses.data();
    r.write.alphaFrom = pipe.alphaFrom;
    if (!white) {
        r.write.tint = true;
        r.write.colour = packedDiffuse(start);
    }
    return filter.draw(r);
}

// The pixels whose centres lie in [low, high) on both axes: exactly the pixels the two
// triangles of the rectangle draw under the top-left rule.
void drawRectangle(const Primitive& prim, const Snapped& low, const Snapped& high, SpanLoop loop, RasterStats& stats,
                   kernels::RectangleFilter& filter)
{
    const PixelRect& clip = prim.pipe->clip;
    const auto first = [](std::int64_t v) { return ceilDiv(v - SUBPIXELS / 2, SUBPIXELS); };
    const int x0 = static_cast<int>(std::max<std::int64_t>(clip.x0, first(low.x)));
    const int x1 = static_cast<int>(std::min<std::int64_t>(clip.x1, first(high.x)));
    const int y0 = static_cast<int>(std::max<std::int64_t>(clip.y0, first(low.y)));
    const int y1 = static_cast<int>(std::min<std::int64_t>(clip.y1, first(high.y)));
    ++stats.fastRectangles;
    if (x0 >= x1 || y0 >= y1)
        return;
    if (drawFilteredRectangle(prim, x0, x1, y0, y1, loop, filter)) {
        ++stats.filteredRectangles;
        stats.pixels += static_cast<std::uint64_t>(x1 - x0) * static_cast<std::uint64_t>(y1 - y0);
        return;
    }
    for (int j = y0; j < y1; ++j) {
        // The next rows of the target are asked for ahead: rows lie far apart in memory.
        if (j + 2 < y1) {
            const std::uint32_t* ahead = prim.target->colour + static_cast<std::size_t>(j + 2) * prim.target->width;
            for (int x = x0; x < x1; x += 16)
                __builtin_prefetch(ahead + x, 1);
            __builtin_prefetch(ahead + x1 - 1, 1);
        }
        loop(prim, j, x0, x1, spanStart(prim, x0, j));
        stats.pixels += static_cast<std::uint64_t>(x1 - x0);
    }
}

bool clipIsEmpty(const PixelRect& clip) { return clip.x0 >= clip.x1 || clip.y0 >= clip.y1; }

// --- primitives of one colour ---

constexpr int FLAT_ROWS = 32; // rows of a primitive handed to the fill loop at once

// Whether a stage operation hands on the diffuse colour unchanged, whatever the texel (a
// missing texture reads white, and white times a colour is that colour).
bool passesDiffuse(DWORD op, DWORD arg1, DWORD arg2, bool textured)
{
    const auto isDiffuse = [](DWORD arg) { return arg == D3DTA_DIFFUSE || arg == D3DTA_CURRENT; };
    switch (op) {
    case D3DTOP_SELECTARG1:
        return isDiffuse(arg1);
    case D3DTOP_SELECTARG2:
        return isDiffuse(arg2);
    case D3DTOP_MODULATE:
        return !textured && isTextureTimesDiffuse(op, arg1, arg2);
    default:
        return false;
    }
}

// Whether every pixel of a primitive with one colour at its corners leaves the stages as that
// colour and meets the target in a way fillSpan knows; how it meets it when it does.
bool flatState(const PixelPipeline& pipe, const RenderTarget& target, kernels::FlatSpan::Blend& blend)
{
    if (pipe.stageCount > 1 || (pipe.stencil && target.stencil != nullptr))
        return false;
    if (pipe.stageCount == 1) {
        const TextureStage& stage = pipe.stages[0];
        const bool textured = stage.sampler.texels != nullptr;
        if (!passesDiffuse(stage.colorOp, stage.colorArg1, stage.colorArg2, textured))
            return false;
        if (stage.alphaOp != D3DTOP_DISABLE && !passesDiffuse(stage.alphaOp, stage.alphaArg1, stage.alphaArg2, textured))
            return false;
    }
    if (!pipe.blend)
        blend = kernels::FlatSpan::Blend::Replace;
    else if (pipe.srcBlend == D3DBLEND_SRCALPHA && pipe.destBlend == D3DBLEND_INVSRCALPHA)
        blend = kernels::FlatSpan::Blend::Over;
    else if (pipe.srcBlend == D3DBLEND_SRCALPHA && pipe.destBlend == D3DBLEND_ONE)
        blend = kernels::FlatSpan::Blend::Add;
    else
        return false;
    return true;
}

// The colour of a primitive whose `count` corners share it, as its pixels take it from the
// colour planes (whose slopes are then 0); false when the corners differ.
bool flatColour(const ScreenVertex* v, int count, std::uint32_t& colour)
{
    for (int k = 1; k < count; ++k)
        if (v[k].colour != v[0].colour)
            return false;
    const auto channel = [&](int c) { return channelOf(toFixed(double(v[0].colour[c]), VALUE_LIMIT)); };
    colour = channel(3) << 24 | channel(0) << 16 | channel(1) << 8 | channel(2);
    return true;
}

} // namespace

void setAlphaTest(PixelPipeline& pipeline, bool enabled, DWORD func, std::uint8_t reference)
{
    for (std::uint32_t a = 0; a < 256; ++a)
        pipeline.alphaPasses[a] = !enabled || compare(func, a, reference);
    const auto firstPass = std::find(pipeline.alphaPasses.begin(), pipeline.alphaPasses.end(), true);
    const bool threshold = std::all_of(firstPass, pipeline.alphaPasses.end(), [](bool p) { return p; });
    pipeline.alphaFrom = threshold ? static_cast<int>(firstPass - pipeline.alphaPasses.begin()) : -1;
}

void Rasterizer::drawTriangles(const PixelPipeline& pipeline, RenderTarget& target, const ScreenVertex* vertices,
                               std::size_t count)
{
    if (clipIsEmpty(pipeline.clip))
        return;
    kernels::FlatSpan flat;
    flat.writeMask = pipeline.colourWriteMask;
    const bool flatFills = options.flatFills && flatState(pipeline, target, flat.blend);
    std::size_t n = 0;
    while (n < count) {
        const ScreenVertex* v = vertices + 3 * n;
        if (flatFills && flatColour(v, 3, flat.colour)) {
            n += drawFlat(pipeline, target, flat, v, n + 1 < count);
            continue;
        }
        Snapped first[3];
        Primitive prim;
        if (!setUp(pipeline, target, v, first, prim)) {
            ++n;
            continue;
        }
        prim.wide = options.wideVectors && kernels::hasWideVectors();
        const SpanLoop loop = chooseSpanLoop(prim, options.specialisedSpans);
        if (options.fastRectangles && n + 1 < count) {
            Snapped second[3];
            Snapped low, high;
            Primitive other;
            if (snap(v[3], second[0]) && snap(v[4], second[1]) && snap(v[5], second[2]) &&
                formRectangle(first, second, low, high) && setUp(pipeline, target, v + 3, second, other) &&
                prim.samePlanes(other)) {
                drawRectangle(prim, low, high, loop, stats, filter_);
                n += 2;
                continue;
            }
        }
        drawTriangle(prim, first, loop, options.steppedEdges, stats);
        ++n;
    }
}

std::size_t Rasterizer::drawFlat(const PixelPipeline& pipeline, RenderTarget& target, const kernels::FlatSpan& flat,
                                 const ScreenVertex* v, bool pairable)
{
    Snapped first[3];
    for (int k = 0; k < 3; ++k)
        if (!snap(v[k], first[k]))
            return 1;
    if ((first[1].x - first[0].x) * (first[2].y - first[0].y) == (first[2].x - first[0].x) * (first[1].y - first[0].y))
        return 1;
    // The alpha test passes all of the primitive's pixels or none of them.
    const bool visible = pipeline.alphaPasses[flat.colour >> 24];
    const PixelRect& clip = pipeline.clip;
    ++stats.flatPrimitives;
    Snapped second[3];
    Snapped low, high;
    std::uint32_t colour = 0;
    pairable = pairable && flatColour(v + 3, 3, colour) && colour == flat.colour && snap(v[3], second[0]) &&
               snap(v[4], second[1]) && snap(v[5], second[2]);
    if (pairable && options.fastRectangles && formRectangle(first, second, low, high)) {
        // The pixels whose centres lie in [low, high) on both axes.
        const auto firstCentre = [](std::int64_t at) { return ceilDiv(at - SUBPIXELS / 2, SUBPIXELS); };
        const int x0 = static_cast<int>(std::max<std::int64_t>(clip.x0, firstCentre(low.x)));
        const int x1 = static_cast<int>(std::min<std::int64_t>(clip.x1, firstCentre(high.x)));
        const int y0 = static_cast<int>(std::max<std::int64_t>(clip.y0, firstCentre(low.y)));
        const int y1 = static_cast<int>(std::min<std::int64_t>(clip.y1, firstCentre(high.y)));
        ++stats.fastRectangles;
        if (x0 >= x1 || y0 >= y1)
            return 2;
        stats.pixels += static_cast<std::uint64_t>(x1 - x0) * static_cast<std::uint64_t>(y1 - y0);
        if (!visible)
            return 2;
        kernels::FlatRow rows[FLAT_ROWS];
        for (int j = y0; j < y1; j += FLAT_ROWS) {
            const int batch = std::min(FLAT_ROWS, y1 - j);
            for (int k = 0; k < batch; ++k)
                rows[k] = {target.colour + static_cast<std::size_t>(j + k) * target.width + x0, x1 - x0};
            kernels::fillRows(flat, rows, batch);
        }
        return 2;
    }
    kernels::FlatRow rows[FLAT_ROWS];
    int batch = 0;
    const auto fill = [&](int j, int x0, int x1) {
        stats.pixels += static_cast<std::uint64_t>(x1 - x0);
        if (!visible)
            return;
        rows[batch++] = {target.colour + static_cast<std::size_t>(j) * target.width + x0, x1 - x0};
        if (batch == FLAT_ROWS) {
            kernels::fillRows(flat, rows, batch);
            batch = 0;
        }
    };
    // A turned quad: its two triangles in one pass over its rows.
    std::size_t consumed = 1;
    const Snapped corners[4] = {first[0], first[1], first[2], second[2]};
    if (pairable && options.steppedEdges && sharesDiagonal(first, second) &&
        quadRows(corners, clip, fill)) {
        stats.triangles += 2;
        consumed = 2;
    } else {
        ++stats.triangles;
        triangleRows(first, clip, options.steppedEdges, fill);
    }
    if (batch > 0)
        kernels::fillRows(flat, rows, batch);
    return consumed;
}

void Rasterizer::drawLines(const PixelPipeline& pipeline, RenderTarget& target, const ScreenVertex* vertices,
                           std::size_t count)
{
    if (clipIsEmpty(pipeline.clip))
        return;
    const PixelRect& clip = pipeline.clip;
    for (std::size_t n = 0; n < count; ++n) {
        const ScreenVertex& from = vertices[2 * n];
        const ScreenVertex& to = vertices[2 * n + 1];
        Snapped ignored;
        if (!snap(from, ignored) || !snap(to, ignored))
            continue;
        const double dx = to.x - from.x;
        const double dy = to.y - from.y;
        if (dx == 0.0 && dy == 0.0)
            continue;
        ++stats.lines;

        // One pixel per column (or row, for a steep segment), from the first centre at or
        // after the start up to, but not including, the end.
        const bool xMajor = std::fabs(dx) >= std::fabs(dy);
        const double start = xMajor ? from.x : from.y;
        const double length = xMajor ? dx : dy;
        long first, last;
        if (length > 0) {
            first = static_cast<long>(std::ceil(start - 0.5));
            last = static_cast<long>(std::ceil(start + length - 0.5)) - 1;
        } else {
            first = static_cast<long>(std::floor(start + length - 0.5)) + 1;
            last = static_cast<long>(std::floor(start - 0.5));
        }
        const long majorLow = xMajor ? clip.x0 : clip.y0;
        const long majorHigh = xMajor ? clip.x1 : clip.y1;
        first = std::max(first, majorLow);
        last = std::min(last, majorHigh - 1);
        Primitive prim;
        prim.pipe = &pipeline;
        prim.target = &target;
        for (int k = 0; k < MAX_STAGES; ++k)
            prim.filter[k] = pipeline.stages[k].sampler.magFilter;
        for (long m = first; m <= last; ++m) {
            const double f = (m + 0.5 - start) / length;
            const double minor = xMajor ? from.y + f * dy : from.x + f * dx;
            const long other = static_cast<long>(std::floor(minor));
            const long x = xMajor ? m : other;
            const long y = xMajor ? other : m;
            if (x < clip.x0 || x >= clip.x1 || y < clip.y0 || y >= clip.y1)
                continue;
            SpanStart at;
            for (int c = 0; c < 4; ++c)
                at.colour[c] = toFixed(from.colour[c] + f * (to.colour[c] - from.colour[c]), VALUE_LIMIT);
            for (int k = 0; k < pipeline.stageCount; ++k) {
                const StageSampler& smp = pipeline.stages[k].sampler;
                const double u = from.tex[k][0] + f * (to.tex[k][0] - from.tex[k][0]);
                const double v = from.tex[k][1] + f * (to.tex[k][1] - from.tex[k][1]);
                at.s[k] = toFixed(u * smp.width - 0.5, VALUE_LIMIT);
                at.t[k] = toFixed(v * smp.height - 0.5, VALUE_LIMIT);
            }
            genericSpan(prim, static_cast<int>(y), static_cast<int>(x), static_cast<int>(x) + 1, at);
            ++stats.pixels;
        }
    }
}

} // namespace vantor::platform::d3d9
