#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/PngWriter.h"

namespace vantor {
class Font;
class Scene;
} // namespace vantor

namespace vantor::tools {

class LevelBuilder;

// The sample's written text: the lettering font "quill", with a glyph for every character
// from 32 to 126 and for some Cyrillic letters of code page 1251 (192 to 255, the small
// letters sharing their capitals' glyphs), and the note on the cottage's wall, a static
// text in English laid out inside the shape of its parchment.

inline constexpr const char* TEXT_FONT = "quill";
// The string-table key of the note's text and the note's object name.
inline constexpr const char* NOTE_KEY = "cottage_note";
inline constexpr const char* NOTE_NAME = "cottage_note";

// The pictures: the font's page and the parchment, whose opaque pixels are the note's area.
std::vector<std::pair<std::string, Image>> drawSampleTextPictures();

// The font, its page taken from the mounted textures pack.
Font makeSampleTextFont();

// The string-table entries the sample's texts use.
void addSampleStrings();

// The parchment on the cottage's wall with the note laid out on it. The font and the string
// table must be filled first.
void addCottageNote(LevelBuilder& level, Scene& cottage);

} // namespace vantor::tools
