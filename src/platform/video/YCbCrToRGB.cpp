#include "platform/video/YCbCrToRGB.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Fixed-point factors (16 fractional bits) of the BT.601 video-range conversion, per
// component value, and a clamp over the whole reach of the sums.
struct Tables {
    static constexpr int CLAMP_LOW = 384; // the sums reach about -280 and 535
    std::array<std::int32_t, 256> luma{};
    std::array<std::int32_t, 256> redFromCr{};
    std::array<std::int32_t, 256> greenFromCr{};
    std::array<std::int32_t, 256> greenFromCb{};
    std::array<std::int32_t, 256> blueFromCb{};
    std::array<unsigned char, 1024> clamp{};

    Tables()
    {
        for (int i = 0; i < 256; ++i) {
            luma[i] = static_cast<std::int32_t>(1.164383 * 65536.0 * (i - 16) + 32768.0);
            redFromCr[i] = static_cast<std::int32_t>(1.596027 * 65536.0 * (i - 128));
            greenFromCr[i] = static_cast<std::int32_t>(-0.812968 * 65536.0 * (i - 128));
            greenFromCb[i] = static_cast<std::int32_t>(-0.391762 * 65536.0 * (i - 128));
            blueFromCb[i] = static_cast<std::int32_t>(2.017232 * 65536.0 * (i - 128));
        }
        for (int i = 0; i < 1024; ++i)
            clamp[i] = static_cast<unsigned char>(std::clamp(i - CLAMP_LOW, 0, 255));
    }
};

const Tables& tables()
{
    static const Tables built;
    return built;
}

// One chroma sample's share of each component, in the tables' fixed point.
struct Chroma {
    std::int32_t red;
    std::int32_t green;
    std::int32_t blue;
};

inline Chroma chroma(const Tables& t, int cb, int cr)
{
    return Chroma{t.redFromCr[cr], t.greenFromCr[cr] + t.greenFromCb[cb], t.blueFromCb[cb]};
}

inline void putPixel(unsigned char* pixel, const unsigned char* clamp, std::int32_t luma, const Chroma& c)
{
    pixel[0] = clamp[(luma + c.red) >> 16];
    pixel[1] = clamp[(luma + c.green) >> 16];
    pixel[2] = clamp[(luma + c.blue) >> 16];
}

} // namespace

void convertYCbCrToRGB(const th_ycbcr_buffer planes, th_pixel_fmt layout, int pictureX, int pictureY, int width,
                       int height, unsigned char* out)
{
    const Tables& t = tables();
    const unsigned char* clamp = t.clamp.data() + Tables::CLAMP_LOW;
    const int xShift = layout == TH_PF_444 ? 0 : 1;
    const int yShift = layout == TH_PF_420 ? 1 : 0;
    for (int row = 0; row < height; ++row) {
        const int y = pictureY + row;
        const unsigned char* lumaRow = planes[0].data + static_cast<std::ptrdiff_t>(y) * planes[0].stride;
        const unsigned char* cbRow = planes[1].data + static_cast<std::ptrdiff_t>(y >> yShift) * planes[1].stride;
        const unsigned char* crRow = planes[2].data + static_cast<std::ptrdiff_t>(y >> yShift) * planes[2].stride;
        unsigned char* pixel = out + static_cast<std::ptrdiff_t>(row) * width * 3;
        const auto single = [&](int column) {
            const int x = pictureX + column;
            putPixel(pixel, clamp, t.luma[lumaRow[x]], chroma(t, cbRow[x >> xShift], crRow[x >> xShift]));
            pixel += 3;
        };
        int column = 0;
        if (xShift == 0) {
            for (; column < width; ++column)
                single(column);
            continue;
        }
        // Horizontally halved chroma: each sample serves an even column and the odd one after
        // it, so its share is worked out once for the pair. A picture that starts on an odd
        // column, or ends on an even one, has a column without its partner.
        if ((pictureX & 1) != 0 && column < width)
            single(column++);
        for (; column + 1 < width; column += 2) {
            const int x = pictureX + column;
            const Chroma c = chroma(t, cbRow[x >> 1], crRow[x >> 1]);
            putPixel(pixel, clamp, t.luma[lumaRow[x]], c);
            putPixel(pixel + 3, clamp, t.luma[lumaRow[x + 1]], c);
            pixel += 6;
        }
        if (column < width)
            single(column);
    }
}
