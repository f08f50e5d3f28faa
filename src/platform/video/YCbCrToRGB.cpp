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
        for (int column = 0; column < width; ++column) {
            const int x = pictureX + column;
            const int cb = cbRow[x >> xShift];
            const int cr = crRow[x >> xShift];
            const std::int32_t l = t.luma[lumaRow[x]];
            pixel[0] = clamp[(l + t.redFromCr[cr]) >> 16];
            pixel[1] = clamp[(l + t.greenFromCr[cr] + t.greenFromCb[cb]) >> 16];
            pixel[2] = clamp[(l + t.blueFromCb[cb]) >> 16];
            pixel += 3;
        }
    }
}
