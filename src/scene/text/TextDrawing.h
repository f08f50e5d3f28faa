#pragma once

#include <string>
#include <string_view>

namespace vantor {

// The four ways a line of text reaches the screen: one textured quad per glyph of the
// current font (FontManager::setFont first: none of them selects a font). Positions are
// logical pixels, the pen at the top-left of the line; `scale` multiplies the font's
// glyphs (a text size S is S / the font's base size). Every byte (or the low byte of a
// wide character) is a glyph id; a character without a glyph is skipped and takes no room.
// Colours are 0 to 255; a negative red, green or blue is full intensity. Each returns false
// without drawing when the font's page cannot be drawn by the current renderer.

// The common one: alpha 0 to 255, a negative alpha is opaque.
bool drawText(int x, int y, std::string_view text, double scale, float r, float g, float b, float a);

// A pen that can measure without drawing (measureOnly: no quad, no renderer state). It ends
// one line lower; updateX and updateY write its final place back, cut to whole pixels and
// held to MOST_PEN.
// Always opaque.
bool printWideText(int& x, int& y, std::u16string_view text, double scale, int r, int g, int b, bool measureOnly,
                   bool updateX, bool updateY);

// The farthest printWideText and printText write a pen back, in pixels either way: far beyond
// any screen, and far enough inside int that callers' sums and differences of pens cannot
// overflow, however long the text or large its scale.
inline constexpr double MOST_PEN = 1 << 24;

// printWideText of the bytes, each widened to its own value. Always false.
bool printText(int& x, int& y, std::string_view text, double scale, int r, int g, int b, bool measureOnly,
               bool updateX, bool updateY);

// Turned (angle, radians) and slanted (slant, radians; pi/2 is upright) text at 1.2 times
// the font's size whatever `scale` says; the pen follows the turned baseline. Alpha is
// a / 255 as given. A character without a glyph ends the text.
bool drawTextRotated(int& x, int& y, std::string_view text, double scale, float r, float g, float b, float a,
                     float angle, float slant);

} // namespace vantor
