#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantor::tools {

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
    bool operator==(const Rgba&) const = default;
};

// A picture drawn in code (by the sample builder or a test): RGBA pixels, row after row.
struct Image {
    Image(int width, int height, Rgba fill = {}) : width(width), height(height), pixels(width * height, fill) {}

    Rgba& at(int x, int y) { return pixels[y * width + x]; }
    const Rgba& at(int x, int y) const { return pixels[y * width + x]; }
    // Paints the rectangle [x, x + w) x [y, y + h).
    void fill(int x, int y, int w, int h, Rgba colour);

    int width;
    int height;
    std::vector<Rgba> pixels;
};

// How a picture is stored in the PNG file, so the same picture can reach the decoder in
// each of the layouts game images come in.
enum class PngLayout {
    Rgba8,    // colour type 6: 32 bits per pixel
    Rgb8,     // colour type 2: 24 bits per pixel, alpha dropped (every pixel opaque)
    Paletted, // colour type 3: 8-bit indices, the alphas in a tRNS chunk
};

// The bytes of a PNG file holding the picture. A paletted file needs at most 256 distinct
// colours; more abort the program.
std::string encodePng(const Image& image, PngLayout layout = PngLayout::Rgba8);

// The picture as the layout stores it: Rgb8 makes every pixel opaque, the others keep it.
Image storedImage(const Image& image, PngLayout layout);

const char* layoutName(PngLayout layout);

} // namespace vantor::tools
