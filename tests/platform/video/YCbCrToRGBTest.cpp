/*
 * Checks convertYCbCrToRGB against a floating-point reference for 4:2:0, 4:2:2 and 4:4:4 input.
 * Each case builds its planes from fixed seeds, converts one rectangle of the picture into a
 * tightly packed three-byte-per-pixel buffer, and compares every component with the reference
 * computed from the same planes. The rectangles vary in start and size because subsampled chroma
 * makes odd edges a separate path to get right.
 */
#include "platform/video/YCbCrToRGB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/CaseNames.h"

namespace {

// Planes of a 20 × 12 picture with a different value at every sample, so a pixel given
// the wrong chroma sample (or luma) is off by far more than the rounding.
class Planes {
public:
    explicit Planes(th_pixel_fmt layout) : layout_(layout)
    {
        // 4:2:0 halves both chroma dimensions (10 × 6 here), 4:2:2 only the width (10 × 12). The
        // picture's even size makes these divisions exact.
        const int chromaWidth = layout == TH_PF_444 ? WIDTH : WIDTH / 2;
        const int chromaHeight = layout == TH_PF_420 ? HEIGHT / 2 : HEIGHT;
        fill(0, WIDTH, HEIGHT, 1u);
        fill(1, chromaWidth, chromaHeight, 2u);
        fill(2, chromaWidth, chromaHeight, 3u);
    }

    const th_ycbcr_buffer& buffer() const { return buffer_; }

    // The pixel at the picture's (x, y) by the BT.601 video-range formulas in floating point.
    std::vector<int> expected(int x, int y) const
    {
        // Takes the nearest chroma sample without interpolation, counted from the picture's origin
        // and not the rectangle's. With a rectangle starting at x = 1, output column 0 uses chroma
        // column 0, while columns 1 and 2 share chroma column 1.
        const int cx = layout_ == TH_PF_444 ? x : x / 2;
        const int cy = layout_ == TH_PF_420 ? y / 2 : y;
        const double luma = 1.164383 * (sample(0, x, y) - 16);
        const double cb = sample(1, cx, cy) - 128;
        const double cr = sample(2, cx, cy) - 128;
        // Video-range input can leave 0..255: with neutral chroma, luma 0 gives about -18.6 and
        // luma 255 about 278.3.
        const auto channel = [](double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
        return {channel(luma + 1.596027 * cr), channel(luma - 0.812968 * cr - 0.391762 * cb),
                channel(luma + 2.017232 * cb)};
    }

    static constexpr int WIDTH = 20;
    static constexpr int HEIGHT = 12;

private:
    void fill(int plane, int w, int h, std::uint32_t seed)
    {
        // A stride wider than the plane, as the decoder's own planes have.
        const int stride = w + 7;
        data_[plane].resize(static_cast<std::size_t>(stride) * h);
        // The bytes beyond the width are filled too, so a reader that ignores the stride gets
        // wrong values.
        for (unsigned char& value : data_[plane]) {
            seed = seed * 1664525u + 1013904223u;
            value = static_cast<unsigned char>(seed >> 24);
        }
        buffer_[plane].width = w;
        buffer_[plane].height = h;
        buffer_[plane].stride = stride;
        // Must follow the resize, which may move the storage.
        buffer_[plane].data = data_[plane].data();
    }
    int sample(int plane, int x, int y) const
    {
        return data_[plane][static_cast<std::size_t>(y) * buffer_[plane].stride + x];
    }

    th_pixel_fmt layout_;
    std::vector<unsigned char> data_[3];
    th_ycbcr_buffer buffer_{};
};

struct ConversionCase {
    const char* what;
    th_pixel_fmt layout;
    // The rectangle's top left corner; start plus size must stay within 20 × 12, as expected() has
    // no bounds checks.
    int pictureX;
    int pictureY;
    int width;
    int height;
};

std::string nameOf(const ConversionCase& c)
{
    return vantor::test::caseName(c.what);
}

void PrintTo(const ConversionCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

class YCbCrToRGB : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(YCbCrToRGB, EveryPixelTakesItsOwnChromaSampleWithinARoundingStep)
{
    const ConversionCase& c = GetParam();
    const Planes planes(c.layout);
    // One row more than the picture, to catch a write past its end.
    std::vector<unsigned char> out(static_cast<std::size_t>(c.width) * (c.height + 1) * 3, 0xA5);
    convertYCbCrToRGB(planes.buffer(), c.layout, c.pictureX, c.pictureY, c.width, c.height, out.data());
    for (int row = 0; row < c.height; ++row)
        for (int column = 0; column < c.width; ++column) {
            const std::vector<int> want = planes.expected(c.pictureX + column, c.pictureY + row);
            // Rows have no padding: at width 15, row 1 starts at byte 45.
            const unsigned char* got = &out[(static_cast<std::size_t>(row) * c.width + column) * 3];
            for (int k = 0; k < 3; ++k)
                ASSERT_LE(std::abs(got[k] - want[static_cast<std::size_t>(k)]), 1)
                    << "pixel " << column << "," << row << " component " << k;
        }
    // For a 15 × 9 rectangle this covers bytes 405 to 449, the spare row.
    for (std::size_t i = static_cast<std::size_t>(c.width) * c.height * 3; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0xA5) << "written past the picture at byte " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, YCbCrToRGB,
    ::testing::Values(ConversionCase{"420 whole", TH_PF_420, 0, 0, 20, 12},
                      ConversionCase{"420 odd start", TH_PF_420, 1, 1, 18, 10},
                      ConversionCase{"420 odd width", TH_PF_420, 2, 2, 15, 9},
                      ConversionCase{"420 odd start and width", TH_PF_420, 3, 1, 16, 11},
                      ConversionCase{"420 one column", TH_PF_420, 5, 0, 1, 12},
                      ConversionCase{"422 odd start", TH_PF_422, 1, 0, 19, 12},
                      ConversionCase{"422 odd width", TH_PF_422, 0, 3, 17, 9},
                      ConversionCase{"444 whole", TH_PF_444, 0, 0, 20, 12},
                      ConversionCase{"444 odd start and width", TH_PF_444, 3, 1, 15, 10}),
    vantor::test::NamedCases());

} // namespace
