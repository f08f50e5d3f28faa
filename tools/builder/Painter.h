#pragma once

#include <cstdint>
#include <functional>

#include "common/PngWriter.h"

namespace vantor::tools {

// Drawing on a picture in memory, for the sample game's art. Every call blends its colour
// over what is there (source over, by the colour's alpha) and clips to the picture.
namespace paint {

// A colour from 0xRRGGBB and an alpha.
constexpr Rgba rgb(std::uint32_t hex, std::uint8_t alpha = 255)
{
    return Rgba{static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8), static_cast<std::uint8_t>(hex),
                alpha};
}
// The colour with its alpha scaled by `cover` (0 to 1).
Rgba faded(Rgba colour, double cover);
// a + (b - a) * t per channel, alpha included.
Rgba mix(Rgba a, Rgba b, double t);

void blendPixel(Image& image, int x, int y, Rgba colour);
void fillRect(Image& image, int x, int y, int w, int h, Rgba colour);
// Top to bottom from `top` to `bottom` over the rectangle.
void verticalGradient(Image& image, int x, int y, int w, int h, Rgba top, Rgba bottom);
// A disc with a one-pixel soft edge.
void fillDisc(Image& image, double cx, double cy, double radius, Rgba colour);
void fillEllipse(Image& image, double cx, double cy, double rx, double ry, Rgba colour);
// A light that fades from the colour at the centre to nothing at the radius.
void radialGlow(Image& image, double cx, double cy, double radius, Rgba colour);
void fillRoundedRect(Image& image, int x, int y, int w, int h, int radius, Rgba colour);
// A frame `thickness` pixels wide just inside the rounded rectangle.
void strokeRoundedRect(Image& image, int x, int y, int w, int h, int radius, int thickness, Rgba colour);
// Every pixel of each column x at or below height(x) (a skyline, hills, a floor edge).
void fillBelow(Image& image, const std::function<double(int x)>& height, Rgba colour);
// A solid triangle.
void fillTriangle(Image& image, double x0, double y0, double x1, double y1, double x2, double y2, Rgba colour);
// A straight line `width` pixels wide.
void line(Image& image, double x0, double y0, double x1, double y1, double width, Rgba colour);
// Courses of blocks over the rectangle, each row offset by half a block from the one above:
// every block a shade between `light` and `dark` picked by a fixed seed, the joints in
// `mortar` (a stone wall, a flagged floor).
void masonry(Image& image, int x, int y, int w, int h, int blockW, int blockH, Rgba light, Rgba dark, Rgba mortar,
             std::uint32_t seed);
// Boards side by side over the rectangle, upright (a wall) or lying (a floor), each a shade
// between `light` and `dark` by a fixed seed, with a dark seam between them.
void planks(Image& image, int x, int y, int w, int h, int plankWidth, bool upright, Rgba light, Rgba dark,
            std::uint32_t seed);
// Scatters `count` small specks of the colour at places picked by a fixed seed, so the
// same call always gives the same picture.
void speckle(Image& image, int x, int y, int w, int h, int count, std::uint32_t seed, Rgba colour);

} // namespace paint

} // namespace vantor::tools
