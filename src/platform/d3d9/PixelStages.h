/*
 * Computes the values of a single pixel with inline functions that keep no state, so the caller
 * decides the order of the steps. Colours travel as packed 32-bit words with alpha in the top
 * byte, and the arithmetic treats each 8-bit channel separately, saturating so that nothing
 * carries into its neighbour. Stage inputs are selected first and then combined; the blend asks
 * for one weight per channel and side.
 */
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/d3d9/Rasterizer.h"
#include "platform/d3d9/SpanKernels.h"

// One pixel through the general path of the rasterizer, step by step: texture sampling, the
// arithmetic of the texture stages, the comparisons of the alpha and stencil tests and the
// blend. The dedicated span loops give the same bits.
namespace vantor::platform::d3d9::pixel {

using kernels::lerp8;
using kernels::mul8;

// --- texture sampling ---

inline std::int64_t addressed(std::int64_t index, int size, Address mode)
{
    if (mode == Address::Clamp)
        return std::clamp<std::int64_t>(index, 0, size - 1);
    // The remainder takes the sign of the index, so negatives are moved up by one size: with size
    // 4, index -1 becomes 3 and index 5 becomes 1.
    const std::int64_t r = index % size;
    return r < 0 ? r + size : r;
}

inline std::uint32_t sample(const StageSampler& smp, Filter filter, std::int64_t s, std::int64_t t)
{
    // A stage without texels samples as opaque white.
    if (smp.texels == nullptr)
        return 0xFFFFFFFFu;
    // Coordinates are 16.16 fixed point with whole numbers on texel centres, so adding a half
    // picks the nearest: 0x18000 (1.5) gives texel 2, 0x17FFF gives texel 1.
    if (filter == Filter::Point) {
        const std::int64_t i = addressed((s + 0x8000) >> 16, smp.width, smp.addressU);
        const std::int64_t j = addressed((t + 0x8000) >> 16, smp.height, smp.addressV);
        return smp.texels[j * smp.width + i];
    }
    const std::int64_t si = s >> 16;
    const std::int64_t ti = t >> 16;
    // The weights are the top 8 bits of the fraction: s = 0x14000 lies in texel 1 with fx = 64, a
    // quarter of the way to texel 2.
    const auto fx = static_cast<std::uint32_t>((s >> 8) & 0xFF);
    const auto fy = static_cast<std::uint32_t>((t >> 8) & 0xFF);
    const std::int64_t i0 = addressed(si, smp.width, smp.addressU);
    // Each neighbour is addressed on its own, so at the last column of a 4-wide texture i1 wraps
    // to 0, or stays at 3 when clamped.
    const std::int64_t i1 = addressed(si + 1, smp.width, smp.addressU);
    const std::uint32_t* row0 = smp.texels + addressed(ti, smp.height, smp.addressV) * smp.width;
    const std::uint32_t* row1 = smp.texels + addressed(ti + 1, smp.height, smp.addressV) * smp.width;
    // Down the columns first, then across.
    return lerp8(lerp8(row0[i0], row1[i0], fy), lerp8(row0[i1], row1[i1], fy), fx);
}

// --- texture stage arithmetic ---

inline std::uint32_t argument(DWORD arg, std::uint32_t texel, std::uint32_t diffuse, std::uint32_t current,
                              std::uint32_t factor)
{
    std::uint32_t v = 0;
    switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE:
        v = diffuse;
        break;
    case D3DTA_CURRENT:
        v = current;
        break;
    case D3DTA_TEXTURE:
        v = texel;
        break;
    case D3DTA_TFACTOR:
        v = factor;
        break;
    default:
        v = 0xFFFFFFFFu;
        break;
    }
    if ((arg & D3DTA_COMPLEMENT) != 0)
        v = ~v;
    // The alpha is copied into all four channels. With both modifiers, 0x40FF0000 is inverted to
    // 0xBF00FFFF and ends as 0xBFBFBFBF.
    if ((arg & D3DTA_ALPHAREPLICATE) != 0)
        v = (v >> 24) * 0x01010101u;
    return v;
}

inline std::uint32_t operate(DWORD op, std::uint32_t x, std::uint32_t y)
{
    switch (op) {
    case D3DTOP_SELECTARG1:
        return x;
    case D3DTOP_SELECTARG2:
        return y;
    case D3DTOP_MODULATE:
    case D3DTOP_MODULATE2X:
    case D3DTOP_MODULATE4X: {
        // The scale is applied to the already rounded 8-bit product and then capped: a product of
        // 100 gives 200 for MODULATE2X and 255 for MODULATE4X.
        const std::uint32_t scale = op == D3DTOP_MODULATE ? 1 : (op == D3DTOP_MODULATE2X ? 2 : 4);
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const std::uint32_t c =
                std::min<std::uint32_t>(255, mul8((x >> shift) & 0xFF, (y >> shift) & 0xFF) * scale);
            out |= c << shift;
        }
        return out;
    }
    case D3DTOP_ADD: {
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= std::min<std::uint32_t>(255, ((x >> shift) & 0xFF) + ((y >> shift) & 0xFF)) << shift;
        return out;
    }
    // An operation not handled above passes the second argument through.
    default:
        return y;
    }
}

// --- tests, blending and the write ---

// left FUNC right: the pixel's alpha against the reference for the alpha test, the masked
// reference against the masked stencil value for the stencil test.
inline bool compare(DWORD func, std::uint32_t left, std::uint32_t right)
{
    switch (func) {
    case D3DCMP_NEVER:
        return false;
    case D3DCMP_LESS:
        return left < right;
    case D3DCMP_EQUAL:
        return left == right;
    case D3DCMP_LESSEQUAL:
        return left <= right;
    case D3DCMP_GREATER:
        return left > right;
    case D3DCMP_NOTEQUAL:
        return left != right;
    case D3DCMP_GREATEREQUAL:
        return left >= right;
    // D3DCMP_ALWAYS ends here, and so does any unknown function, which therefore passes.
    default:
        return true;
    }
}

// The SAT forms stop at the ends of the range while INCR and DECR wrap: 255 stays 255 with INCRSAT
// but becomes 0 with INCR. No write mask is applied here, so the result is the full new value.
inline std::uint8_t stencilOp(DWORD op, std::uint8_t value, std::uint8_t reference)
{
    switch (op) {
    case D3DSTENCILOP_ZERO:
        return 0;
    case D3DSTENCILOP_REPLACE:
        return reference;
    case D3DSTENCILOP_INCRSAT:
        return value == 255 ? 255 : value + 1;
    case D3DSTENCILOP_DECRSAT:
        return value == 0 ? 0 : value - 1;
    case D3DSTENCILOP_INVERT:
        return static_cast<std::uint8_t>(~value);
    case D3DSTENCILOP_INCR:
        return static_cast<std::uint8_t>(value + 1);
    case D3DSTENCILOP_DECR:
        return static_cast<std::uint8_t>(value - 1);
    default:
        return value;
    }
}

// Weights run from 0 to 255, where 255 stands for one. The shift selects the channel for the
// colour factors; the alpha factors give the same weight whatever the shift. An unknown factor
// weighs 0.
inline std::uint32_t blendFactor(DWORD factor, std::uint32_t src, std::uint32_t dst, int shift)
{
    switch (factor) {
    case D3DBLEND_ZERO:
        return 0;
    case D3DBLEND_ONE:
        return 255;
    case D3DBLEND_SRCCOLOR:
        return (src >> shift) & 0xFF;
    case D3DBLEND_INVSRCCOLOR:
        return 255 - ((src >> shift) & 0xFF);
    case D3DBLEND_SRCALPHA:
        return src >> 24;
    case D3DBLEND_INVSRCALPHA:
        return 255 - (src >> 24);
    case D3DBLEND_DESTALPHA:
        return dst >> 24;
    case D3DBLEND_INVDESTALPHA:
        return 255 - (dst >> 24);
    case D3DBLEND_DESTCOLOR:
        return (dst >> shift) & 0xFF;
    case D3DBLEND_INVDESTCOLOR:
        return 255 - ((dst >> shift) & 0xFF);
    default:
        return 0;
    }
}

// Only the three colour channels are blended; the top byte of the result is left 0.
inline std::uint32_t blendPixel(const PixelPipeline& pipe, std::uint32_t src, std::uint32_t dst)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t s = (src >> shift) & 0xFF;
        const std::uint32_t d = (dst >> shift) & 0xFF;
        const std::uint32_t sum =
            s * blendFactor(pipe.srcBlend, src, dst, shift) + d * blendFactor(pipe.destBlend, src, dst, shift);
        // Adding 127 rounds to nearest. Source 200 at weight 128 over destination 100 at weight
        // 127 sums to 38300 and gives 150. The cap matters when the weights add up to more than
        // one, as with ONE and ONE.
        out |= std::min<std::uint32_t>(255, (sum + 127) / 255) << shift;
    }
    return out;
}

} // namespace vantor::platform::d3d9::pixel
