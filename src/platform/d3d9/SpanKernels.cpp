/*
 * Turns texels or a single colour into finished target pixels, a row or a rectangle at a time.
 * Textured spans go in stages: two texel rows are blended into a row of columns, neighbouring
 * columns are blended into pixels, and a write step applies tint, alpha test and blending.
 * RectangleFilter::draw joins these stages for a whole rectangle and keeps its tables from one
 * call to the next; flat fills bypass them and change the target in place. The span functions work
 * off a row in falling widths: each vector helper returns how many pixels it finished, and the
 * next narrower one starts there.
 */
#include "platform/d3d9/SpanKernels.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__SSE2__)
// Needs 64-bit x86 with SSE2. Elsewhere the span functions run only their one-pixel loops,
// hasWideVectors gives false and RectangleFilter::draw declines every rectangle.
#define VANTOR_X86_VECTORS 1
#include <immintrin.h>
#endif

namespace vantor::platform::d3d9::kernels {

namespace {

// Gives the new value of one target pixel, or dst itself when nothing is to be drawn. The order
// matters: the tint also scales the alpha, so the alpha test and the blend must see the tinted
// value, not the texel's own.
inline std::uint32_t finishPixel(const SpanWrite& w, std::uint32_t c, std::uint32_t dst)
{
    if (w.tint)
        c = modulate(c, w.colour);
    const std::uint32_t alpha = c >> 24;
    if (!w.alphaPasses[alpha])
        return dst;
    // An opaque source hides the destination completely, so it is written as it stands. Whatever
    // is drawn here gets alpha 255, so a source alpha that passed the test without blending does
    // not reach the target.
    if (!w.blend || alpha == 255)
        return c | 0xFF000000u;
    return alpha == 0 ? dst : blendOver(c, dst, alpha);
}

#if defined(VANTOR_X86_VECTORS)

// --- SSE2: four pixels at a time ---

// round(x / 255) in each 16-bit lane, for x up to 255 * 255.
inline __m128i divide255(__m128i x)
{
    // The sum must stay within 16 bits. At the top of the range 255 * 255 = 65025 becomes 65153,
    // then 65153 + 254 = 65407, and shifting by 8 gives 255. For 200 * 100 = 20000 the steps are
    // 20128, 20206 and 78, where 20000 / 255 is 78.4.
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha in all four of its 16-bit lanes.
inline __m128i spreadAlpha(__m128i pixels) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, 0xFF), 0xFF); }

// Blends two texel rows vertically, with fy from 0 to 255 as the weight of row1 in 256ths. Handles
// whole groups of four and returns how many pixels that was, leaving up to three to the caller.
int blendRowsSse2(const std::uint32_t* row0, const std::uint32_t* row1, std::uint32_t fy, std::uint32_t* out, int count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i w1 = _mm_set1_epi16(static_cast<short>(fy));
    // The two weights add up to 256, so a channel's sum is at most 255 * 256 = 65280 and fits an
    // unsigned 16-bit lane; that is why the low half of each product is enough and the shift is a
    // logical one. With values 100 and 200 and fy = 64: (100 * 192 + 200 * 64) >> 8 = 125.
    const __m128i w0 = _mm_set1_epi16(static_cast<short>(256 - fy));
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row0 + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row1 + k));
        const __m128i l = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), w0),
                                                       _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), w1)),
                                         8);
        const __m128i h = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), w0),
                                                       _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), w1)),
                                         8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(l, h));
    }
    return k;
}

// Samples a row of blended columns at 16.16 positions s, s + ds and so on. Position 0x18000 (1.5)
// reads columns 1 and 2 with weight 128 each. Every pixel loads a column together with the next
// one, so the entry after the last indexed column must be readable even where the fraction is 0.
int lerpColumnsSse2(const std::uint32_t* columns, std::int32_t s, std::int32_t ds, std::uint32_t* out, int count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i whole = _mm_set1_epi16(256);
    const __m128i byte = _mm_set1_epi32(0xFF);
    const __m128i step = _mm_set1_epi32(4 * ds);
    __m128i at = _mm_add_epi32(_mm_set1_epi32(s), _mm_set_epi32(3 * ds, 2 * ds, ds, 0));
    alignas(16) std::int32_t index[4];
    int n = 0;
    for (; n + 4 <= count; n += 4) {
        _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_srai_epi32(at, 16));
        __m128i f = _mm_and_si128(_mm_srli_epi32(at, 8), byte);
        // The fraction is copied to both 16-bit halves of its lane, and the unpacking below
        // doubles it again, so that each of a pixel's four channels has its own copy of the
        // weight.
        f = _mm_or_si128(f, _mm_slli_epi32(f, 16));
        const __m128i f01 = _mm_unpacklo_epi32(f, f), f23 = _mm_unpackhi_epi32(f, f);
        const auto pair = [&](int k) {
            return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(columns + index[k])), zero);
        };
        // Each of these holds a pixel's left column in the lower 64 bits and its right column in
        // the upper 64. Regrouping two of them puts both left columns in one register and both
        // right columns in another, ready for the two weights.
        const __m128i p0 = pair(0), p1 = pair(1), p2 = pair(2), p3 = pair(3);
        const __m128i r01 =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi64(p0, p1), _mm_sub_epi16(whole, f01)),
                                         _mm_mullo_epi16(_mm_unpackhi_epi64(p0, p1), f01)),
                           8);
        const __m128i r23 =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi64(p2, p3), _mm_sub_epi16(whole, f23)),
                                         _mm_mullo_epi16(_mm_unpackhi_epi64(p2, p3), f23)),
                           8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), _mm_packus_epi16(r01, r23));
        at = _mm_add_epi32(at, step);
    }
    return n;
}

// Does finishPixel's work for groups of four and returns the number of pixels handled. The three
// outcomes of a group are told apart early: nothing passes and the target is not touched, all pass
// and hide the target so it is not read, or the two are mixed.
int writeSpanSse2(const SpanWrite& w, const std::uint32_t* src, std::uint32_t* dst, int count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i colourBits = _mm_set1_epi32(0x00FFFFFF);
    const __m128i tint = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(w.colour)), zero);
    // The processor has only a "greater than" for signed lanes, so "at least alphaFrom" is tested
    // as "above alphaFrom - 1". With alphaFrom = 0 the bound is -1 and every alpha passes; with
    // 256 it is 255 and none does.
    const __m128i alphaAbove = _mm_set1_epi32(w.alphaFrom - 1);
    int n = 0;
    for (; n + 4 <= count; n += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + n));
        __m128i lo = _mm_unpacklo_epi8(s, zero);
        __m128i hi = _mm_unpackhi_epi8(s, zero);
        if (w.tint) {
            lo = divide255(_mm_mullo_epi16(lo, tint));
            hi = divide255(_mm_mullo_epi16(hi, tint));
            s = _mm_packus_epi16(lo, hi);
        }
        // Which of the four pass the alpha test, as whole 32-bit lanes.
        __m128i passes;
        if (w.alphaFrom >= 0) {
            passes = _mm_cmpgt_epi32(_mm_srli_epi32(s, 24), alphaAbove);
        } else {
            // The passing alphas form no single upper range here, so each is looked up by itself.
            // Lanes 3 and 7 of lo hold the alphas of pixels 0 and 1, the same lanes of hi those of
            // pixels 2 and 3; the arguments run from the highest pixel down.
            passes = _mm_set_epi32(
                w.alphaPasses[_mm_extract_epi16(hi, 7)] ? -1 : 0, w.alphaPasses[_mm_extract_epi16(hi, 3)] ? -1 : 0,
                w.alphaPasses[_mm_extract_epi16(lo, 7)] ? -1 : 0, w.alphaPasses[_mm_extract_epi16(lo, 3)] ? -1 : 0);
        }
        const int passMask = _mm_movemask_epi8(passes);
        if (passMask == 0)
            continue;
        __m128i* target = reinterpret_cast<__m128i*>(dst + n);
        __m128i out = _mm_or_si128(s, opaque);
        // With all colour bits set, a pixel equals -1 only if its alpha is 255.
        const bool allOpaque =
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(s, colourBits), _mm_set1_epi32(-1))) == 0xFFFF;
        if (passMask == 0xFFFF && (!w.blend || allOpaque)) {
            _mm_storeu_si128(target, out);
            continue;
        }
        const __m128i d = _mm_loadu_si128(target);
        if (w.blend) {
            const __m128i alo = spreadAlpha(lo), ahi = spreadAlpha(hi);
            const __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
            // No lane needs a special case: alpha 255 gives back the source and alpha 0 the
            // destination's colour. The two products add up to at most 255 * 255, the limit of
            // divide255. With source 200, alpha 128 and destination 100: 25600 + 12700 = 38300,
            // which rounds to 150.
            const __m128i blo =
                divide255(_mm_add_epi16(_mm_mullo_epi16(lo, alo), _mm_mullo_epi16(dlo, _mm_sub_epi16(full, alo))));
            const __m128i bhi =
                divide255(_mm_add_epi16(_mm_mullo_epi16(hi, ahi), _mm_mullo_epi16(dhi, _mm_sub_epi16(full, ahi))));
            out = _mm_or_si128(_mm_packus_epi16(blo, bhi), opaque);
        }
        // Pixels that failed the alpha test are stored with the value just read, which leaves them
        // as they were.
        _mm_storeu_si128(target, _mm_or_si128(_mm_and_si128(passes, out), _mm_andnot_si128(passes, d)));
    }
    return n;
}

// --- AVX2: eight pixels at a time. Unpacking and packing work within each half of the
// register, so pixels are unpacked and packed back in the same order. ---

#define VANTOR_AVX2 __attribute__((target("avx2")))

// The same rounding as divide255: with y = x + 128, (y + (y >> 8)) >> 8 == (257 y) >> 16.
VANTOR_AVX2 inline __m256i divide255Wide(__m256i x)
{
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

VANTOR_AVX2 inline __m256i spreadAlphaWide(__m256i pixels)
{
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(pixels, 0xFF), 0xFF);
}

// Four pixels' pairs of colours (64 bits each) blended with their weights (16-bit lanes,
// four per pixel): 16-bit results in pixel order 0 1 | 2 3.
VANTOR_AVX2 inline __m256i lerpPairs(__m256i pairs, __m256i weights, __m256i whole, __m256i zero)
{
    // Unpacking works in each register half, so lo holds the column pairs of pixels 0 and 2 and hi
    // those of 1 and 3. Joining their lower 64-bit parts then gives the left columns of 0 1 | 2 3,
    // and their upper parts the right ones.
    const __m256i lo = _mm256_unpacklo_epi8(pairs, zero), hi = _mm256_unpackhi_epi8(pairs, zero);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi64(lo, hi), _mm256_sub_epi16(whole, weights)),
                         _mm256_mullo_epi16(_mm256_unpackhi_epi64(lo, hi), weights)),
        8);
}

// The same arithmetic as blendRowsSse2 in groups of eight. Must only be called where the processor
// has AVX2.
VANTOR_AVX2 int blendRowsAvx2(const std::uint32_t* row0, const std::uint32_t* row1, std::uint32_t fy,
                              std::uint32_t* out, int count)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i w1 = _mm256_set1_epi16(static_cast<short>(fy));
    const __m256i w0 = _mm256_set1_epi16(static_cast<short>(256 - fy));
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row0 + k));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row1 + k));
        const __m256i l = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), w0),
                                                             _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), w1)),
                                            8);
        const __m256i h = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), w0),
                                                             _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), w1)),
                                            8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_packus_epi16(l, h));
    }
    return k;
}

// Like lerpColumnsSse2 for eight pixels, with two ways to fetch the columns: a shuffle of two
// plain loads when the eight positions lie close together, and a gather when they do not. The
// choice is made anew for each group.
VANTOR_AVX2 int lerpColumnsAvx2(const std::uint32_t* columns, std::int32_t s, std::int32_t ds, std::uint32_t* out,
                                int count)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i whole = _mm256_set1_epi16(256);
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i step = _mm256_set1_epi32(8 * ds);
    const __m256i firstHalf = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    const __m256i secondHalf = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
    __m256i at = _mm256_add_epi32(_mm256_set1_epi32(s),
                                  _mm256_mullo_epi32(_mm256_set1_epi32(ds), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
    const auto* base = reinterpret_cast<const long long*>(columns);
    const __m256i seven = _mm256_set1_epi32(7);
    const __m256i one = _mm256_set1_epi32(1);
    int n = 0;
    for (; n + 8 <= count; n += 8) {
        const __m256i index = _mm256_srai_epi32(at, 16);
        __m256i f = _mm256_and_si256(_mm256_srli_epi32(at, 8), byte);
        f = _mm256_or_si256(f, _mm256_slli_epi32(f, 16));
        // The step may be negative, so the lowest column can belong to either end of the group. At
        // one column per pixel (ds = 0x10000) the ends lie 7 columns apart and the shuffle is
        // used; at two columns per pixel they lie 14 apart and the gather is needed.
        const std::int32_t at0 = s + n * ds, at7 = at0 + 7 * ds;
        const std::int32_t low = std::min(at0, at7) >> 16;
        if ((std::max(at0, at7) >> 16) - low <= 7) {
            // The eight pixels read at most nine neighbouring columns: picked from two
            // registers of eight instead of gathered.
            const __m256i near0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + low));
            // This load covers columns low + 8 to low + 15 although at most the first of them is
            // used, so the buffer must be readable well past the last column that is sampled.
            const __m256i near1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + low + 8));
            const __m256i i0 = _mm256_sub_epi32(index, _mm256_set1_epi32(low));
            const __m256i i1 = _mm256_add_epi32(i0, one);
            const __m256i c0 =
                _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(near0, i0), _mm256_permutevar8x32_epi32(near1, i0),
                                   _mm256_cmpgt_epi32(i0, seven));
            // The shuffle looks only at the low three bits of an index, so index 8 picks entry 0
            // from both registers; the comparison then takes the one from near1, which is column
            // low + 8. Without it the right neighbour would wrap round to column low.
            const __m256i c1 =
                _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(near0, i1), _mm256_permutevar8x32_epi32(near1, i1),
                                   _mm256_cmpgt_epi32(i1, seven));
            // Doubling within each half gives weights for pixels 0 1 | 4 5 and 2 3 | 6 7, the same
            // order in which the columns are unpacked below, so the final pack needs no
            // reordering.
            const __m256i flo = _mm256_unpacklo_epi32(f, f), fhi = _mm256_unpackhi_epi32(f, f);
            const __m256i rlo = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(c0, zero), _mm256_sub_epi16(whole, flo)),
                                 _mm256_mullo_epi16(_mm256_unpacklo_epi8(c1, zero), flo)),
                8);
            const __m256i rhi = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(c0, zero), _mm256_sub_epi16(whole, fhi)),
                                 _mm256_mullo_epi16(_mm256_unpackhi_epi8(c1, zero), fhi)),
                8);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n), _mm256_packus_epi16(rlo, rhi));
            at = _mm256_add_epi32(at, step);
            continue;
        }
        // Pairs (a column and the next) of pixels 0-3 and 4-7.
        const __m256i a = _mm256_i32gather_epi64(base, _mm256_castsi256_si128(index), 4);
        const __m256i b = _mm256_i32gather_epi64(base, _mm256_extracti128_si256(index, 1), 4);
        const __m256i ra = lerpPairs(a, _mm256_permutevar8x32_epi32(f, firstHalf), whole, zero);
        const __m256i rb = lerpPairs(b, _mm256_permutevar8x32_epi32(f, secondHalf), whole, zero);
        // Packed as 0 1 4 5 | 2 3 6 7: put the quarters back in order.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n),
                            _mm256_permute4x64_epi64(_mm256_packus_epi16(ra, rb), 0xD8));
        at = _mm256_add_epi32(at, step);
    }
    return n;
}

// Tint, alpha test, blend and write of eight pixels whose colours arrive unpacked (16-bit
// lanes: pixels 0 1 4 5 in lo, 2 3 6 7 in hi). Masked: only the lanes of `valid` are read
// and written. Which steps run is fixed for a whole loop (Threshold: the alpha test passes
// exactly the alphas from w.alphaFrom up).
template <bool Tint, bool Blend, bool Threshold>
struct WideWriter {
    VANTOR_AVX2 explicit WideWriter(const SpanWrite& w)
        : alphaPasses(w.alphaPasses), zero(_mm256_setzero_si256()), full(_mm256_set1_epi16(255)),
          opaque(_mm256_set1_epi32(static_cast<int>(0xFF000000u))), colourBits(_mm256_set1_epi32(0x00FFFFFF)),
          tint(_mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(w.colour)), zero)),
          alphaAbove(_mm256_set1_epi32(w.alphaFrom - 1))
    {
    }

    // packed: the eight colours as they came, when the caller has them so (else unused).
    template <bool Masked, bool Packed>
    VANTOR_AVX2 void eight(__m256i lo, __m256i hi, __m256i packed, std::uint32_t* dst, __m256i valid) const
    {
        // The tint comes first because the alpha test and the blend factors below are taken from
        // the tinted alpha.
        if constexpr (Tint) {
            lo = divide255Wide(_mm256_mullo_epi16(lo, tint));
            hi = divide255Wide(_mm256_mullo_epi16(hi, tint));
        }
        // The packed colours can be used only while they still match lo and hi; after a tint they
        // are out of date and must be packed again.
        const __m256i s = Packed && !Tint ? packed : _mm256_packus_epi16(lo, hi);
        __m256i passes;
        if constexpr (Threshold) {
            passes = _mm256_cmpgt_epi32(_mm256_srli_epi32(s, 24), alphaAbove);
        } else {
            // An arbitrary set of passing alphas cannot be compared in one step, so the pixels go
            // through memory and each alpha is looked up in the table.
            alignas(32) std::uint32_t pixels[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(pixels), s);
            const auto pass = [&](int k) { return alphaPasses[pixels[k] >> 24] ? -1 : 0; };
            passes = _mm256_setr_epi32(pass(0), pass(1), pass(2), pass(3), pass(4), pass(5), pass(6), pass(7));
        }
        // Lanes outside the span count as failing, so a group whose valid pixels all fail also
        // returns without touching the target.
        if constexpr (Masked)
            passes = _mm256_and_si256(passes, valid);
        const int passMask = _mm256_movemask_epi8(passes);
        if (passMask == 0)
            return;
        __m256i* target = reinterpret_cast<__m256i*>(dst);
        __m256i out = _mm256_or_si256(s, opaque);
        // The shortcut stores all eight pixels, so a masked group must not take it: it would write
        // beyond the end of the row.
        if constexpr (!Masked) {
            const bool allOpaque =
                _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_or_si256(s, colourBits), _mm256_set1_epi32(-1))) == -1;
            if (passMask == -1 && (!Blend || allOpaque)) {
                _mm256_storeu_si256(target, out);
                return;
            }
        }
        // The masked load does not access the lanes outside the span, which may lie past the end
        // of the target's memory; they read as 0.
        const __m256i d = Masked ? _mm256_maskload_epi32(reinterpret_cast<const int*>(dst), valid)
                                 : _mm256_loadu_si256(target);
        if constexpr (Blend) {
            const __m256i alo = spreadAlphaWide(lo), ahi = spreadAlphaWide(hi);
            const __m256i dlo = _mm256_unpacklo_epi8(d, zero), dhi = _mm256_unpackhi_epi8(d, zero);
            const __m256i blo = divide255Wide(
                _mm256_add_epi16(_mm256_mullo_epi16(lo, alo), _mm256_mullo_epi16(dlo, _mm256_sub_epi16(full, alo))));
            const __m256i bhi = divide255Wide(
                _mm256_add_epi16(_mm256_mullo_epi16(hi, ahi), _mm256_mullo_epi16(dhi, _mm256_sub_epi16(full, ahi))));
            out = _mm256_or_si256(_mm256_packus_epi16(blo, bhi), opaque);
        }
        const __m256i result = _mm256_blendv_epi8(d, out, passes);
        if constexpr (Masked)
            _mm256_maskstore_epi32(reinterpret_cast<int*>(dst), valid, result);
        else
            _mm256_storeu_si256(target, result);
    }

    // Held apart (not a SpanWrite): copying the caller's freshly written SpanWrite whole
    // stalls, and a reference would be read again after every store to the target.
    const bool* const alphaPasses;
    // The constructor builds tint from zero, and members are initialised in the order they are
    // declared, so zero must stay ahead of tint.
    const __m256i zero, full, opaque, colourBits, tint, alphaAbove;
};

// Runs Body<Tint, Blend, Threshold>::run(w, args...) with the steps w asks for.
template <template <bool, bool, bool> class Body, class... Args>
auto withWriteSteps(const SpanWrite& w, Args... args)
{
    // One bit for each step, so the choice is made once per call and not once per pixel. A tint
    // without blending and with an alpha threshold gives 4 + 0 + 1 = 5. The arguments after w are
    // passed on by value.
    switch ((w.tint ? 4 : 0) | (w.blend ? 2 : 0) | (w.alphaFrom >= 0 ? 1 : 0)) {
    case 0:
        return Body<false, false, false>::run(w, args...);
    case 1:
        return Body<false, false, true>::run(w, args...);
    case 2:
        return Body<false, true, false>::run(w, args...);
    case 3:
        return Body<false, true, true>::run(w, args...);
    case 4:
        return Body<true, false, false>::run(w, args...);
    case 5:
        return Body<true, false, true>::run(w, args...);
    case 6:
        return Body<true, true, false>::run(w, args...);
    default:
        return Body<true, true, true>::run(w, args...);
    }
}

template <bool Tint, bool Blend, bool Threshold>
struct WriteSpanAvx2 {
    // Writes whole groups of eight and returns how many pixels that was. The last argument of
    // eight() is only a filler, since the unmasked form does not look at it.
    VANTOR_AVX2 static int run(const SpanWrite& w, const std::uint32_t* src, std::uint32_t* dst, int count)
    {
        const WideWriter<Tint, Blend, Threshold> writer(w);
        int n = 0;
        for (; n + 8 <= count; n += 8) {
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + n));
            writer.template eight<false, true>(_mm256_unpacklo_epi8(s, writer.zero),
                                               _mm256_unpackhi_epi8(s, writer.zero), s, dst + n, s);
        }
        return n;
    }
};

// (from (256 - f) + to f) >> 8 in each 16-bit lane, with 128 f in weights: that is
// from + floor((to - from) f / 256), the high half of 2 (to - from) times 128 f (both within
// 16 signed bits).
VANTOR_AVX2 inline __m256i lerpLanes(__m256i from, __m256i to, const std::int16_t* weights)
{
    // Example: from 200, to 100 and f = 64 give twice = -200 and a weight of 8192; the high half
    // of -1638400 is -25, so the result is 175, the same as (200 * 192 + 100 * 64) >> 8. The
    // doubled difference stays within 510 and the weight within 32640. The weights are loaded with
    // an aligned load, so they must lie on a 32-byte boundary.
    const __m256i twice = _mm256_slli_epi16(_mm256_sub_epi16(to, from), 1);
    return _mm256_add_epi16(from,
                            _mm256_mulhi_epi16(twice, _mm256_load_si256(reinterpret_cast<const __m256i*>(weights))));
}

// blendColumns with the processor's widest registers, in one piece: columns left and right
// of the texture take its edge texels, and the last few inside it are read under a mask.
// Up to seven entries of out past the last may be written.
VANTOR_AVX2 inline void blendColumnsAvx2(const std::uint32_t* row0, const std::uint32_t* row1, int width,
                                         std::uint32_t fy, std::int64_t first, std::int64_t last, std::uint32_t* out)
{
    // Both first and last are included, and out[0] belongs to column first, which may be negative.
    // For width 20 and columns -2 to 21, two entries repeat the left edge, 0 to 15 come from two
    // full loads, 16 to 19 from the masked one, and two entries repeat the right edge.
    const std::int64_t maxX = width - 1;
    std::int64_t j = first;
    if (j < 0) {
        const std::uint32_t edge = lerp8(row0[0], row1[0], fy);
        for (; j <= last && j < 0; ++j)
            out[j - first] = edge;
    }
    const std::int64_t end = std::min(last, maxX);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i w1 = _mm256_set1_epi16(static_cast<short>(fy));
    const __m256i w0 = _mm256_set1_epi16(static_cast<short>(256 - fy));
    const auto blend = [&](__m256i a, __m256i b) VANTOR_AVX2 {
        const __m256i l = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), w0),
                                                             _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), w1)),
                                            8);
        const __m256i h = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), w0),
                                                             _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), w1)),
                                            8);
        return _mm256_packus_epi16(l, h);
    };
    for (; j + 7 <= end; j += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (j - first)),
                            blend(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row0 + j)),
                                  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row1 + j))));
    if (j <= end) {
        // Only the end - j + 1 columns left in the texture are loaded; a full load could run past
        // its last texel. The store still writes eight entries, the surplus ones as zeros.
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(end - j + 1)),
                                                _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (j - first)),
                            blend(_mm256_maskload_epi32(reinterpret_cast<const int*>(row0 + j), mask),
                                  _mm256_maskload_epi32(reinterpret_cast<const int*>(row1 + j), mask)));
        j = end + 1;
    }
    // Must come after the masked store, whose surplus zeros fall on exactly these entries and are
    // replaced here by the edge colour.
    if (j <= last) {
        const std::uint32_t edge = lerp8(row0[maxX], row1[maxX], fy);
        for (; j <= last; ++j)
            out[j - first] = edge;
    }
}

// The rows of a FilteredRectangle, its groups worked out (RectangleFilter::draw).
template <bool Tint, bool Blend, bool Threshold>
struct FilteredRowsAvx2 {
    VANTOR_AVX2 static void run(const SpanWrite& w, const FilteredRectangle& r, const RectangleFilter::Group* groups,
                                int groupCount, std::uint32_t* columns, std::int64_t first);
};

// Draws the rectangle row by row: find the two texel rows and their weight, drop groups at both
// ends that show nothing, blend the columns the remaining groups read, then sample and write those
// groups. Everything horizontal comes from the group tables, which are the same for all rows.
template <bool Tint, bool Blend, bool Threshold>
VANTOR_AVX2 void FilteredRowsAvx2<Tint, Blend, Threshold>::run(const SpanWrite& w, const FilteredRectangle& r,
                                                               const RectangleFilter::Group* groups, int groupCount,
                                                               std::uint32_t* columns, std::int64_t first)
{
    const WideWriter<Tint, Blend, Threshold> writer(w);
    const std::int64_t maxX = r.width - 1;
    const std::int64_t maxY = r.height - 1;
    // Whether a group reads any texel of the columns lo..hi.
    const auto shows = [&](const RectangleFilter::Group& g, std::int64_t lo, std::int64_t hi) {
        // A group reads columns base to base + span, counted from first. They are clamped as the
        // sampling clamps them, so a group lying entirely left of the texture still counts as
        // reading column 0.
        return std::clamp<std::int64_t>(first + g.base, 0, maxX) <= hi &&
               std::clamp<std::int64_t>(first + g.base + g.span, 0, maxX) >= lo;
    };
    const int count = r.count;
    for (int row = 0; row < r.rows; ++row) {
        std::uint32_t* dst = r.dst + static_cast<std::size_t>(row) * r.pitch;
        // The next rows of the target are asked for ahead: rows lie far apart in memory.
        if (row + 2 < r.rows) {
            const std::uint32_t* ahead = dst + 2 * r.pitch;
            // Steps of 16 pixels are 64 bytes, one cache line. The row need not start on a line
            // boundary, so its last pixel is asked for separately.
            for (int x = 0; x < count; x += 16)
                __builtin_prefetch(ahead + x, 1);
            __builtin_prefetch(ahead + count - 1, 1);
        }
        const std::int64_t t = r.t + r.dt * row;
        const auto fy = static_cast<std::uint32_t>((t >> 8) & 0xFF);
        // Clamping each row by itself repeats the edge rows outside the texture. For t = -0x4000
        // (a quarter above row 0) the rows are -1 and 0, both become row 0, and the weight of 192
        // then has no effect.
        const std::int64_t row0 = std::clamp<std::int64_t>(t >> 16, 0, maxY);
        const std::int64_t row1 = std::clamp<std::int64_t>((t >> 16) + 1, 0, maxY);
        int from = 0, to = groupCount;
        if (r.visibleColumns != nullptr) {
            // Starts as an empty range and grows to cover the visible columns of both texel rows.
            // If neither row has any, it stays empty, no group shows and the whole row is skipped.
            // Skipping leaves the target as it is, so visibleColumns may be given only when pixels
            // of alpha 0 draw nothing.
            std::int64_t lo = maxX + 1, hi = -1;
            for (const std::int64_t texelRow : {row0, row1}) {
                const std::int64_t a = r.visibleColumns[2 * texelRow], b = r.visibleColumns[2 * texelRow + 1];
                if (a <= b) {
                    lo = std::min(lo, a);
                    hi = std::max(hi, b);
                }
            }
            // Only the two ends are trimmed; an invisible group between visible ones is still
            // sampled and written.
            while (from < to && !shows(groups[from], lo, hi))
                ++from;
            while (to > from && !shows(groups[to - 1], lo, hi))
                --to;
            if (from == to)
                continue;
        }
        const std::int32_t columnFrom = groups[from].base;
        const std::int32_t columnTo = groups[to - 1].base + groups[to - 1].span;
        // Entry c of columns stands for texture column first + c, so each group can use its base
        // as a direct index. Entries outside the blended range may still hold an earlier row's
        // values; the groups drawn do not select them.
        blendColumnsAvx2(r.texels + row0 * r.width, r.texels + row1 * r.width, r.width, fy, first + columnFrom,
                         first + columnTo, columns + columnFrom);
        for (int g = from; g < to; ++g) {
            const RectangleFilter::Group& group = groups[g];
            __m256i c0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + group.base));
            __m256i c1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + group.base + 1));
            // When the eight pixels read eight columns in a row, the two loads already have them
            // in place. Otherwise each lane picks its column by the table, which also squeezes an
            // enlarged texture's repeated columns into one group.
            if (!group.consecutive) {
                const __m256i index = _mm256_load_si256(reinterpret_cast<const __m256i*>(group.index));
                c0 = _mm256_permutevar8x32_epi32(c0, index);
                c1 = _mm256_permutevar8x32_epi32(c1, index);
            }
            const __m256i lo = lerpLanes(_mm256_unpacklo_epi8(c0, writer.zero), _mm256_unpacklo_epi8(c1, writer.zero),
                                    group.weightLo);
            const __m256i hi = lerpLanes(_mm256_unpackhi_epi8(c0, writer.zero), _mm256_unpackhi_epi8(c1, writer.zero),
                                    group.weightHi);
            // The third argument, and here the fifth too, are fillers that this form of eight()
            // ignores. Only the last group can have fewer than eight valid pixels, and it goes
            // through the masked form to stay inside the row.
            if (group.valid == 8) {
                writer.template eight<false, false>(lo, hi, lo, dst + 8 * g, lo);
            } else {
                const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
                writer.template eight<true, false>(lo, hi, lo, dst + 8 * g,
                                                   _mm256_cmpgt_epi32(_mm256_set1_epi32(group.valid), lanes));
            }
        }
    }
}

#undef VANTOR_AVX2

#endif

} // namespace

// Tells whether the AVX2 paths can run. The processor is asked once and the answer kept. Callers
// must not pass wide as true to the span functions where this is false, since the processor would
// meet instructions it does not know.
bool hasWideVectors()
{
#if defined(VANTOR_X86_VECTORS)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
#else
    return false;
#endif
}

// Blends two texel rows vertically for any count. A row of 23 pixels is done as 16 by AVX2, 4 by
// SSE2 and 3 singly; without wide it is 20 and 3.
void blendRows(const std::uint32_t* row0, const std::uint32_t* row1, std::uint32_t fy, std::uint32_t* out, int count,
               bool wide)
{
    int k = 0;
#if defined(VANTOR_X86_VECTORS)
    if (wide)
        k = blendRowsAvx2(row0, row1, fy, out, count);
    k += blendRowsSse2(row0 + k, row1 + k, fy, out + k, count - k);
#else
    (void)wide;
#endif
    for (; k < count; ++k)
        out[k] = lerp8(row0[k], row1[k], fy);
}

void lerpColumns(const std::uint32_t* columns, std::int32_t s, std::int32_t ds, std::uint32_t* out, int count,
                 bool wide)
{
    int n = 0;
#if defined(VANTOR_X86_VECTORS)
    if (wide)
        n = lerpColumnsAvx2(columns, s, ds, out, count);
    // The narrower loop must carry on from the position of pixel n, not from s, so the start is
    // moved along with the pointers.
    n += lerpColumnsSse2(columns, s + n * ds, ds, out + n, count - n);
#else
    (void)wide;
#endif
    for (std::int32_t at = s + n * ds; n < count; ++n, at += ds)
        out[n] = lerp8(columns[at >> 16], columns[(at >> 16) + 1], static_cast<std::uint32_t>((at >> 8) & 0xFF));
}

// blendRows for a range of columns that may reach beyond the texture on either side, where the
// edge texel is repeated. Unlike blendColumnsAvx2 it writes no entry past the last.
void blendColumns(const std::uint32_t* row0, const std::uint32_t* row1, int width, std::uint32_t fy,
                  std::int64_t first, std::int64_t last, std::uint32_t* out, bool wide)
{
    const std::int64_t maxX = width - 1;
    for (std::int64_t j = first; j <= last;) {
        if (j < 0 || j > maxX) {
            const std::int64_t edge = j < 0 ? 0 : maxX;
            out[j - first] = lerp8(row0[edge], row1[edge], fy);
            ++j;
        } else {
            // Inside the texture the columns are consecutive, so all of them up to the edge or the
            // end of the range go to blendRows in one call. Afterwards j is either past last or on
            // the first column right of the texture.
            const std::int64_t run = std::min(last, maxX) - j + 1;
            blendRows(row0 + j, row1 + j, fy, out + (j - first), static_cast<int>(run), wide);
            j += run;
        }
    }
}

// Draws a bilinearly filtered rectangle with clamped coordinates, or returns false before changing
// any target pixel, in which case the caller has to draw it another way. Horizontal columns and
// weights are worked out once in groups of eight and then used for every row.
bool RectangleFilter::draw(const FilteredRectangle& r)
{
#if defined(VANTOR_X86_VECTORS)
    // The step must run left to right, because the tables take a group's first pixel for its
    // leftmost column and its last for its rightmost. The bound on ds * count keeps every position
    // within 32 bits.
    if (!hasWideVectors() || r.count <= 0 || r.rows <= 0 || r.ds <= 0 || r.ds > 0x20000 ||
        r.ds * r.count > (std::int64_t{1} << 30))
        return false;
    // The first rows of the target are asked for while the tables are made (the rows loop
    // asks two rows ahead from there on).
    for (int row = 0; row < std::min(r.rows, 2); ++row) {
        const std::uint32_t* at = r.dst + static_cast<std::size_t>(row) * r.pitch;
        for (int x = 0; x < r.count; x += 16)
            __builtin_prefetch(at + x, 1);
        __builtin_prefetch(at + r.count - 1, 1);
    }
    // Positions from the column of the first pixel, which keeps them within 32 bits.
    const std::int64_t first = r.s >> 16;
    // Only the fraction of a column is left: a start of -0x8000 gives first = -1 and s = 0x8000.
    // Rectangles that start at different whole columns therefore get the same s and can share one
    // table.
    const auto s = static_cast<std::int32_t>(r.s - (first << 16));
    const auto ds = static_cast<std::int32_t>(r.ds);
    const int groupCount = (r.count + 7) / 8;
    // The table depends on nothing else: sprites of one size at whole pixels share it.
    if (s != tableS_ || ds != tableDs_ || r.count != tableCount_) {
        // Marks the table as unusable while it is rebuilt. Giving up half way leaves this 0 in
        // place, and since a drawn count is above 0, no later call can mistake the partial table
        // for a finished one.
        tableCount_ = 0;
        groups_.resize(static_cast<std::size_t>(groupCount));
        for (int g = 0; g < groupCount; ++g) {
            Group& group = groups_[static_cast<std::size_t>(g)];
            group.valid = std::min(8, r.count - 8 * g);
            group.base = (s + 8 * g * ds) >> 16;
            for (int k = 0; k < 8; ++k) {
                // Lanes past the end repeat the last pixel.
                const std::int32_t at = s + (8 * g + std::min(k, group.valid - 1)) * ds;
                group.index[k] = (at >> 16) - group.base;
                // Depends on the length as well as the step: at two columns per pixel a full group
                // reaches index 14 and is refused, while a rectangle 4 pixels wide reaches only 6
                // and is drawn.
                if (group.index[k] > 7)
                    return false; // the eight would read more than nine columns
                // Scaled by 128 as lerpLanes expects; the largest value, 255 * 128 = 32640, still
                // fits a signed 16-bit lane.
                const auto f = static_cast<std::int16_t>(((at >> 8) & 0xFF) * 128);
                // The lanes of the unpacked halves: pixels 0 1 4 5, then 2 3 6 7.
                std::int16_t* weights = (k & 2) == 0 ? group.weightLo : group.weightHi;
                // Pixel 5 has bit 1 clear, so it belongs to weightLo, and its slot is 1 + 2 = 3,
                // the weights 12 to 15. Each weight is stored four times, once per channel.
                const int slot = (k & 1) + ((k & 4) >> 1);
                std::fill(weights + 4 * slot, weights + 4 * slot + 4, f);
            }
            // Positions grow with k, so lane 7 has the rightmost column, and the one after it is
            // its right neighbour.
            group.span = group.index[7] + 1;
            group.consecutive = true;
            for (int k = 0; k < 8; ++k)
                group.consecutive = group.consecutive && group.index[k] == k;
        }
        const Group& last = groups_.back();
        // The last group reaches furthest because the step is positive. The slack takes up the
        // entries beyond it: a group's second load and the masked store in blendColumnsAvx2 can
        // each run up to seven past the last column needed.
        columns_.resize(static_cast<std::size_t>(last.base + last.span) + 1 + COLUMN_SLACK);
        // The key is stored only once the whole table and the column buffer are ready.
        tableS_ = s;
        tableDs_ = ds;
        tableCount_ = r.count;
    }
    withWriteSteps<FilteredRowsAvx2>(r.write, r, groups_.data(), groupCount, columns_.data(), first);
    return true;
#else
    (void)r;
    return false;
#endif
}

// Writes a row of colours to the target through tint, alpha test and blending, in groups of eight
// if wide, then four, then singly. The steps are chosen once for the eight-pixel loop, while the
// other two check them as they go.
void writeSpan(const SpanWrite& w, const std::uint32_t* src, std::uint32_t* dst, int count, bool wide)
{
    int n = 0;
#if defined(VANTOR_X86_VECTORS)
    if (wide)
        n = withWriteSteps<WriteSpanAvx2>(w, src, dst, count);
    n += writeSpanSse2(w, src + n, dst + n, count - n);
#else
    (void)wide;
#endif
    for (; n < count; ++n)
        dst[n] = finishPixel(w, src[n], dst[n]);
}

namespace {

// One flat colour's effect on a destination pixel, worked out once for all of them.
struct FlatPixel {
    // Everything that does not depend on the destination is worked out here. For the additive mode
    // each channel is scaled by alpha beforehand: a red of 200 at alpha 128 becomes 100, so a
    // destination red of 180 ends at 255 and not at 280.
    explicit FlatPixel(const FlatSpan& f)
        : blend(f.blend), colour(f.colour), keep(~f.writeMask), alpha(f.colour >> 24),
          // round((s a + 255 d) / 255) is d + round(s a / 255): a saturating add of one value.
          addend(mul8((f.colour >> 16) & 0xFF, alpha) << 16 | mul8((f.colour >> 8) & 0xFF, alpha) << 8 |
                 mul8(f.colour & 0xFF, alpha))
    {
    }

    std::uint32_t operator()(std::uint32_t d) const
    {
        std::uint32_t out = colour;
        if (blend == FlatSpan::Blend::Over) {
            out = blendOver(colour, d, alpha);
        } else if (blend == FlatSpan::Blend::Add) {
            out = 0;
            for (int shift = 0; shift < 24; shift += 8)
                out |= std::min<std::uint32_t>(255, ((d >> shift) & 0xFF) + ((addend >> shift) & 0xFF)) << shift;
        }
        // Protected bits come from the destination and the others from the result. The alpha byte
        // is set to 255 last, whatever the write mask says.
        return (d & keep) | (out & ~keep) | 0xFF000000u;
    }

    FlatSpan::Blend blend;
    std::uint32_t colour;
    std::uint32_t keep; // the bits that stay as they are
    std::uint32_t alpha;
    // Computed from alpha in the constructor, so alpha has to stay declared before it.
    std::uint32_t addend;
};

#if defined(VANTOR_X86_VECTORS)

// FlatPixel four pixels at a time.
template <FlatSpan::Blend B>
struct FlatPixels {
    // Prepares the same values as FlatPixel, spread over all lanes. The blend mode is a template
    // argument, so the loop over a row does not test it.
    explicit FlatPixels(const FlatPixel& p)
        : colour(_mm_set1_epi32(static_cast<int>(p.colour))), keep(_mm_set1_epi32(static_cast<int>(p.keep))),
          opaque(_mm_set1_epi32(static_cast<int>(0xFF000000u))), addend(_mm_set1_epi32(static_cast<int>(p.addend))),
          // s a + 128 and 255 - a per channel: the source's share of round((s a + d (255 - a)) / 255).
          source(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(colour, _mm_setzero_si128()),
                                               _mm_set1_epi16(static_cast<short>(p.alpha))),
                               _mm_set1_epi16(128))),
          share(_mm_set1_epi16(static_cast<short>(255 - p.alpha)))
    {
    }

    __m128i operator()(__m128i d) const
    {
        __m128i out = colour;
        if constexpr (B == FlatSpan::Blend::Over) {
            const __m128i zero = _mm_setzero_si128();
            const auto half = [&](__m128i d16) {
                // The rounding term is already in source, so one multiplication and one addition
                // remain for each channel. The sum is at most 255 * 255 + 128 = 65153 and fits 16
                // bits.
                const __m128i x = _mm_add_epi16(_mm_mullo_epi16(d16, share), source);
                return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
            };
            out = _mm_packus_epi16(half(_mm_unpacklo_epi8(d, zero)), half(_mm_unpackhi_epi8(d, zero)));
        } else if constexpr (B == FlatSpan::Blend::Add) {
            // The byte-wise addition stops at 255 by itself. The addend's alpha byte is 0, so it
            // adds nothing there.
            out = _mm_adds_epu8(d, addend);
        }
        return _mm_or_si128(_mm_or_si128(_mm_and_si128(d, keep), _mm_andnot_si128(keep, out)), opaque);
    }

    // source is built from colour in the constructor, so colour must stay declared ahead of it.
    __m128i colour, keep, opaque, addend, source, share;
};

// Fills rows in place, the last group of each possibly overlapping the one before it, so that a
// row of four or more pixels needs no single-pixel loop.
template <FlatSpan::Blend B>
void fillRowsSse2(const FlatPixel& pixel, const FlatRow* rows, int rowCount)
{
    const FlatPixels<B> four(pixel);
    // The rows lie far apart in the target and are rarely cached: all of them are asked for
    // before the first is read, so that their fetches overlap.
    for (int r = 0; r < rowCount; ++r) {
        __builtin_prefetch(rows[r].dst, 1);
        __builtin_prefetch(rows[r].dst + rows[r].count - 1, 1);
    }
    for (int r = 0; r < rowCount; ++r) {
        std::uint32_t* dst = rows[r].dst;
        const int count = rows[r].count;
        // A tail of four would begin before dst and change pixels outside the row.
        if (count < 4) {
            for (int n = 0; n < count; ++n)
                dst[n] = pixel(dst[n]);
            continue;
        }
        // The last four pixels are read before any store: when they overlap the groups before
        // them, both stores write the same values.
        auto* tail = reinterpret_cast<__m128i*>(dst + count - 4);
        const __m128i last = _mm_loadu_si128(tail);
        // For 10 pixels the groups start at 0 and 4 and the tail at 6, so pixels 6 and 7 are
        // stored twice. Reading the tail after the loop would blend them twice. The strict
        // comparison leaves a final full group to the tail: with 8 pixels only the group at 0 is
        // done here.
        for (int n = 0; n + 4 < count; n += 4) {
            auto* at = reinterpret_cast<__m128i*>(dst + n);
            _mm_storeu_si128(at, four(_mm_loadu_si128(at)));
        }
        _mm_storeu_si128(tail, four(last));
    }
}

#endif

} // namespace

// Applies one flat colour to all the given rows. The per-colour values are worked out once, so
// handing over many rows in one call spreads that cost and lets their memory be fetched together.
void fillRows(const FlatSpan& f, const FlatRow* rows, int rowCount)
{
    const FlatPixel pixel(f);
#if defined(VANTOR_X86_VECTORS)
    switch (f.blend) {
    case FlatSpan::Blend::Replace:
        fillRowsSse2<FlatSpan::Blend::Replace>(pixel, rows, rowCount);
        return;
    case FlatSpan::Blend::Over:
        fillRowsSse2<FlatSpan::Blend::Over>(pixel, rows, rowCount);
        return;
    case FlatSpan::Blend::Add:
        fillRowsSse2<FlatSpan::Blend::Add>(pixel, rows, rowCount);
        return;
    }
#else
    for (int r = 0; r < rowCount; ++r)
        for (int n = 0; n < rows[r].count; ++n)
            rows[r].dst[n] = pixel(rows[r].dst[n]);
#endif
}

} // namespace vantor::platform::d3d9::kernels
