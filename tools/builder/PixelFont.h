#pragma once

#include <string_view>

#include "common/PngWriter.h"

namespace vantor::tools {

// The builder's own lettering: capitals, digits and a little punctuation on a 5 x 7 grid,
// drawn into pictures at any whole-number scale. Lower-case letters are drawn as capitals;
// a character without a glyph is left as a blank.
class PixelFont {
public:
    static constexpr int GLYPH_WIDTH = 5;
    static constexpr int GLYPH_HEIGHT = 7;
    static constexpr int SPACING = 1; // columns between glyphs, before scaling

    // Width in pixels of the text at the scale.
    static int textWidth(std::string_view text, int scale);
    static int textHeight(int scale) { return GLYPH_HEIGHT * scale; }
    // The largest scale, at most `largest`, at which the text is no wider than `room`
    // pixels; 1 when even that is too wide.
    static int fittingScale(std::string_view text, int room, int largest);
    // Whether the character has a glyph (after the upper-case fold).
    static bool hasGlyph(char c);
    // Paints the text with its top-left corner at (x, y), blending the colour over the
    // picture; pixels outside the picture are skipped.
    static void draw(Image& image, int x, int y, std::string_view text, int scale, Rgba colour);
    // The same, centred on (cx, cy).
    static void drawCentred(Image& image, int cx, int cy, std::string_view text, int scale, Rgba colour);
};

} // namespace vantor::tools
