/*
 * Draws shapes and textures in software into an RGBA Image. Every shape ends in blendPixel, which
 * drops pixels outside the image and lays the colour over what is there, so shapes may hang over
 * the border and the order of calls decides what is on top. Round shapes measure coverage at the
 * pixel centre, at +0.5, and pass it through faded to soften their edges; rectangles and triangles
 * have hard edges. The textures draw their variation from a seeded generator, so the same
 * arguments give the same picture.
 */
#include "builder/Painter.h"

#include <algorithm>
#include <cmath>

namespace vantor::tools::paint {

namespace {

// Rounds to the nearest integer and clamps, so 254.6 gives 255 and -3 gives 0 instead of wrapping
// round.
std::uint8_t channel(double value)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Coverage of a pixel centre at distance d from an edge that lies at distance r.
double edgeCover(double d, double r)
{
    // The ramp is one pixel wide: for r = 10, a distance of 9.5 gives 1, 10 gives 0.5 and 10.5
    // gives 0.
    return std::clamp(r - d + 0.5, 0.0, 1.0);
}

// Measures the distance to the rectangle shrunk by the radius, which is what rounds the corners.
// In a 100 by 100 box at the origin with radius 10, the point (2.5, 3.5) is clamped to (10, 10),
// lies 9.92 away and gets a cover of about 0.58. The radius must not exceed half the width or
// height, because std::clamp needs ordered bounds.
bool insideRoundedRect(double px, double py, int x, int y, int w, int h, int radius, double& cover)
{
    const double left = x + radius;
    const double right = x + w - radius;
    const double top = y + radius;
    const double bottom = y + h - radius;
    const double cx = std::clamp(px, left, right);
    const double cy = std::clamp(py, top, bottom);
    const double d = std::hypot(px - cx, py - cy);
    // A radius of 0 needs its own case: every inside point has distance 0, and edgeCover(0, 0)
    // would make the whole shape half transparent.
    cover = radius > 0 ? edgeCover(d, radius) : 1.0;
    return px >= x && px < x + w && py >= y && py < y + h && cover > 0.0;
}

} // namespace

Rgba faded(Rgba colour, double cover)
{
    colour.a = channel(colour.a * std::clamp(cover, 0.0, 1.0));
    return colour;
}

Rgba mix(Rgba a, Rgba b, double t)
{
    return Rgba{channel(a.r + (b.r - a.r) * t), channel(a.g + (b.g - a.g) * t), channel(a.b + (b.b - a.b) * t),
                channel(a.a + (b.a - a.a) * t)};
}

void blendPixel(Image& image, int x, int y, Rgba colour)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || colour.a == 0)
        return;
    Rgba& dst = image.at(x, y);
    const double sa = colour.a / 255.0;
    const double da = dst.a / 255.0;
    const double outA = sa + da * (1.0 - sa);
    if (outA <= 0.0) {
        dst = Rgba{0, 0, 0, 0};
        return;
    }
    // Channels are stored without alpha multiplied in, so the weighted sum is divided by the
    // resulting alpha. Over a fully transparent pixel this returns the source colour unchanged.
    const auto blend = [&](std::uint8_t s, std::uint8_t d) { return channel((s * sa + d * da * (1.0 - sa)) / outA); };
    dst = Rgba{blend(colour.r, dst.r), blend(colour.g, dst.g), blend(colour.b, dst.b), channel(outA * 255.0)};
}

void fillRect(Image& image, int x, int y, int w, int h, Rgba colour)
{
    for (int j = std::max(y, 0); j < std::min(y + h, image.height); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, image.width); ++i)
            blendPixel(image, i, j, colour);
}

void verticalGradient(Image& image, int x, int y, int w, int h, Rgba top, Rgba bottom)
{
    // Dividing by h - 1 makes the last row exactly the bottom colour: five rows use 0, 0.25, 0.5,
    // 0.75 and 1. A single row takes the top colour, which avoids dividing by zero.
    for (int j = 0; j < h; ++j)
        fillRect(image, x, y + j, w, 1, mix(top, bottom, h > 1 ? static_cast<double>(j) / (h - 1) : 0.0));
}

void fillEllipse(Image& image, double cx, double cy, double rx, double ry, Rgba colour)
{
    if (rx <= 0.0 || ry <= 0.0)
        return;
    // The extra pixel on each side leaves room for the soft edge outside the radius.
    const int x0 = static_cast<int>(std::floor(cx - rx - 1));
    const int x1 = static_cast<int>(std::ceil(cx + rx + 1));
    const int y0 = static_cast<int>(std::floor(cy - ry - 1));
    const int y1 = static_cast<int>(std::ceil(cy + ry + 1));
    const double r = std::min(rx, ry);
    for (int j = y0; j <= y1; ++j)
        for (int i = x0; i <= x1; ++i) {
            const double dx = (i + 0.5 - cx) / rx;
            const double dy = (j + 0.5 - cy) / ry;
            // The distance is 1 on the outline and is scaled by the smaller radius to be roughly
            // in pixels. With radii 40 and 10, a pixel step changes it by 1 along the short axis
            // but by only 0.25 along the long one, so the edge is softer there.
            const double cover = edgeCover(std::hypot(dx, dy) * r, r);
            if (cover > 0.0)
                blendPixel(image, i, j, faded(colour, cover));
        }
}

void fillDisc(Image& image, double cx, double cy, double radius, Rgba colour)
{
    fillEllipse(image, cx, cy, radius, radius, colour);
}

void radialGlow(Image& image, double cx, double cy, double radius, Rgba colour)
{
    const int x0 = static_cast<int>(std::floor(cx - radius));
    const int y0 = static_cast<int>(std::floor(cy - radius));
    const int size = static_cast<int>(std::ceil(2 * radius)) + 1;
    for (int j = y0; j < y0 + size; ++j)
        for (int i = x0; i < x0 + size; ++i) {
            const double t = 1.0 - std::hypot(i + 0.5 - cx, j + 0.5 - cy) / radius;
            // Squaring makes the glow fall off quickly: halfway out, a quarter of the colour's
            // alpha is left.
            if (t > 0.0)
                blendPixel(image, i, j, faded(colour, t * t));
        }
}

void fillRoundedRect(Image& image, int x, int y, int w, int h, int radius, Rgba colour)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            double cover = 0.0;
            if (insideRoundedRect(i + 0.5, j + 0.5, x, y, w, h, radius, cover))
                blendPixel(image, i, j, faded(colour, cover));
        }
}

// Paints the outer shape minus an inner one inset by the thickness. Twice the thickness must fit
// in both width and height, or the inner bounds cross.
void strokeRoundedRect(Image& image, int x, int y, int w, int h, int radius, int thickness, Rgba colour)
{
    const int t = thickness;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            double outer = 0.0;
            double inner = 0.0;
            if (!insideRoundedRect(i + 0.5, j + 0.5, x, y, w, h, radius, outer))
                continue;
            // The inner radius shrinks with the inset, for example from 12 to 9 at thickness 3,
            // which keeps the band even round the corners.
            const bool in = insideRoundedRect(i + 0.5, j + 0.5, x + t, y + t, w - 2 * t, h - 2 * t,
                                              std::max(radius - t, 0), inner);
            // Well inside the inner shape this is 0, in the band it is 1, and an inner cover of
            // 0.3 leaves 0.7.
            const double cover = outer * (in ? 1.0 - inner : 1.0);
            if (cover > 0.0)
                blendPixel(image, i, j, faded(colour, cover));
        }
}

void fillBelow(Image& image, const std::function<double(int x)>& height, Rgba colour)
{
    for (int i = 0; i < image.width; ++i) {
        const double top = height(i);
        const int first = std::max(0, static_cast<int>(std::floor(top)));
        // The top row is partly covered: a height of 10.25 paints row 10 at 0.75 and the rows from
        // 11 down in full.
        if (first < image.height && first >= 0)
            blendPixel(image, i, first, faded(colour, 1.0 - (top - std::floor(top))));
        for (int j = first + 1; j < image.height; ++j)
            blendPixel(image, i, j, colour);
    }
}

void fillTriangle(Image& image, double x0, double y0, double x1, double y1, double x2, double y2, Rgba colour)
{
    const int minX = static_cast<int>(std::floor(std::min({x0, x1, x2})));
    const int maxX = static_cast<int>(std::ceil(std::max({x0, x1, x2})));
    const int minY = static_cast<int>(std::floor(std::min({y0, y1, y2})));
    const int maxY = static_cast<int>(std::ceil(std::max({y0, y1, y2})));
    const auto side = [](double ax, double ay, double bx, double by, double px, double py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    // Twice the signed area. Dividing by it gives inside points three values of 0 or more
    // whichever way round the corners are listed. For (0,0), (10,0), (0,10) it is 100, and the
    // point (2.5, 2.5) yields 0.25, 0.5 and 0.25.
    const double area = side(x0, y0, x1, y1, x2, y2);
    if (area == 0.0)
        return;
    for (int j = minY; j <= maxY; ++j)
        for (int i = minX; i <= maxX; ++i) {
            const double px = i + 0.5;
            const double py = j + 0.5;
            const double a = side(x0, y0, x1, y1, px, py) / area;
            const double b = side(x1, y1, x2, y2, px, py) / area;
            const double c = side(x2, y2, x0, y0, px, py) / area;
            if (a >= 0 && b >= 0 && c >= 0)
                blendPixel(image, i, j, colour);
        }
}

void line(Image& image, double x0, double y0, double x1, double y1, double width, Rgba colour)
{
    const double length = std::hypot(x1 - x0, y1 - y0);
    // Discs sit at most half a pixel apart: a length of 10 gives 20 steps and 21 discs. A zero
    // length still gives one step, which draws a dot.
    const int steps = std::max(1, static_cast<int>(std::ceil(length * 2)));
    // Overlapping discs along the line; the blend of overlaps is kept off by drawing into a
    // mask first.
    Image mask(image.width, image.height, Rgba{0, 0, 0, 0});
    for (int s = 0; s <= steps; ++s) {
        const double t = static_cast<double>(s) / steps;
        const double cx = x0 + (x1 - x0) * t;
        const double cy = y0 + (y1 - y0) * t;
        const double r = width / 2;
        for (int j = static_cast<int>(cy - r - 1); j <= static_cast<int>(cy + r + 1); ++j)
            for (int i = static_cast<int>(cx - r - 1); i <= static_cast<int>(cx + r + 1); ++i) {
                // The mask is written directly, without the bounds check of blendPixel, so it
                // needs its own.
                if (i < 0 || j < 0 || i >= image.width || j >= image.height)
                    continue;
                const double cover = edgeCover(std::hypot(i + 0.5 - cx, j + 0.5 - cy), r);
                Rgba& m = mask.at(i, j);
                // Keeping the largest cover instead of adding them stops overlapping discs from
                // darkening a translucent line or hardening its edge.
                m.a = std::max(m.a, channel(cover * 255.0));
            }
    }
    for (int j = 0; j < image.height; ++j)
        for (int i = 0; i < image.width; ++i)
            if (mask.at(i, j).a != 0)
                blendPixel(image, i, j, faded(colour, mask.at(i, j).a / 255.0));
}

namespace {

// A fixed sequence of numbers from the seed (xorshift), the same for the same seed.
class Dice {
public:
    // The added 1 keeps seed 0 from giving a state of 0, on which xorshift would stay for ever.
    explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    std::uint32_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // The remainder runs from 0 to 999, so both 0.0 and 1.0 can come up and mix can reach either
    // end colour.
    double unit() { return (next() % 1000u) / 999.0; }

private:
    std::uint32_t state_;
};

} // namespace

// Mortar goes down first and the blocks are inset by a pixel on each side, which leaves joints two
// pixels wide. Both block sizes must be positive, or the loops do not end.
void masonry(Image& image, int x, int y, int w, int h, int blockW, int blockH, Rgba light, Rgba dark, Rgba mortar,
             std::uint32_t seed)
{
    Dice dice(seed);
    fillRect(image, x, y, w, h, mortar);
    for (int row = 0; row * blockH < h; ++row) {
        const int top = y + row * blockH;
        // Odd rows start half a block to the left, and the part outside the area is cut off below.
        const int shift = row % 2 == 0 ? 0 : blockW / 2;
        for (int left = x - shift; left < x + w; left += blockW) {
            const int l = std::max(left, x);
            const int r = std::min(left + blockW, x + w);
            const int b = std::min(top + blockH, y + h);
            // Slivers of three pixels or less stay mortar and draw no number from the dice.
            if (r - l > 3 && b - top > 3)
                fillRect(image, l + 1, top + 1, r - l - 2, b - top - 2, mix(dark, light, dice.unit()));
        }
    }
}

void planks(Image& image, int x, int y, int w, int h, int plankWidth, bool upright, Rgba light, Rgba dark,
            std::uint32_t seed)
{
    Dice dice(seed);
    const int across = upright ? w : h;
    for (int at = 0; at < across; at += plankWidth) {
        const Rgba shade = mix(dark, light, dice.unit());
        // The last plank takes what is left: 100 pixels with a plank width of 30 give 30, 30, 30
        // and 10. The plank width must be positive for the loop to end.
        const int size = std::min(plankWidth, across - at);
        if (upright) {
            fillRect(image, x + at, y, size, h, shade);
            fillRect(image, x + at, y, 2, h, mix(dark, rgb(0x000000), 0.4));
        } else {
            fillRect(image, x, y + at, w, size, shade);
            fillRect(image, x, y + at, w, 2, mix(dark, rgb(0x000000), 0.4));
        }
    }
}

void speckle(Image& image, int x, int y, int w, int h, int count, std::uint32_t seed, Rgba colour)
{
    std::uint32_t state = seed * 2654435761u + 1u;
    const auto next = [&state]() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int n = 0; n < count; ++n) {
        // The column is drawn before the row, and swapping them would change the picture for a
        // given seed. The max avoids a remainder by zero when the area is empty.
        const int i = x + static_cast<int>(next() % static_cast<std::uint32_t>(std::max(w, 1)));
        const int j = y + static_cast<int>(next() % static_cast<std::uint32_t>(std::max(h, 1)));
        blendPixel(image, i, j, colour);
    }
}

} // namespace vantor::tools::paint
