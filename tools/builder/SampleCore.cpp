#include "builder/SampleCore.h"

#include <stdexcept>
#include <string_view>

#include "builder/PixelFont.h"
#include "builder/SampleCursor.h"
#include "builder/SamplePointer.h"
#include "builder/SampleText.h"
#include "scene/gui/Cursor.h"
#include "scene/object/StaticObject.h"
#include "scene/renderer/ImageManager.h"
#include "scene/text/FontManager.h"

namespace vantor::tools {

namespace {

// The font's glyphs are the lettering at this scale, each in a cell with a pixel of room.
constexpr int SCALE = 2;
constexpr int CELL_W = PixelFont::GLYPH_WIDTH * SCALE + 2;
constexpr int CELL_H = PixelFont::GLYPH_HEIGHT * SCALE + 2;
constexpr int ADVANCE = (PixelFont::GLYPH_WIDTH + PixelFont::SPACING) * SCALE; // pixels per letter
constexpr int LINE_HEIGHT = (PixelFont::GLYPH_HEIGHT + 2) * SCALE;

// The characters with a cell on the page, in cell order; lower-case letters share the
// cells of their capitals.
std::string_view pageCharacters()
{
    static const std::string characters = [] {
        std::string out;
        for (int c = 32; c < 127; ++c)
            if (PixelFont::hasGlyph(static_cast<char>(c)) && !(c >= 'a' && c <= 'z'))
                out.push_back(static_cast<char>(c));
        return out;
    }();
    return characters;
}

int cellOf(char c)
{
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return static_cast<int>(pageCharacters().find(upper));
}

Font makeFont(const std::string& name)
{
    Font font;
    font.name_ = name;
    font.indent_ = LINE_HEIGHT;
    font.space_ = ADVANCE;
    font.baseSize_ = LINE_HEIGHT;
    for (int c = 32; c < 127; ++c) {
        if (!PixelFont::hasGlyph(static_cast<char>(c)))
            continue;
        Letter letter;
        const int cell = cellOf(static_cast<char>(c));
        letter.rect_ = SDL_Rect{static_cast<Sint16>(cell * CELL_W + 1), 1,
                                static_cast<Uint16>(PixelFont::GLYPH_WIDTH * SCALE),
                                static_cast<Uint16>(PixelFont::GLYPH_HEIGHT * SCALE)};
        letter.xadv_ = ADVANCE;
        font.letters_[static_cast<std::uint32_t>(c)] = letter;
    }
    font.texture_ = ImageManager::getTexture(name + ".png", "/textures/");
    if (font.texture_.width_ == 0)
        throw std::runtime_error("the page of the font \"" + name + "\" is not in the textures pack");
    return font;
}

} // namespace

Image drawFontPage()
{
    const std::string_view characters = pageCharacters();
    Image page(static_cast<int>(characters.size()) * CELL_W, CELL_H, Rgba{255, 255, 255, 0});
    for (std::size_t i = 0; i < characters.size(); ++i)
        PixelFont::draw(page, static_cast<int>(i) * CELL_W + 1, 1, std::string_view(&characters[i], 1), SCALE,
                        Rgba{255, 255, 255, 255});
    return page;
}

void fillSampleCore()
{
    FontManager::instance();
    FontManager::fonts_.clear();
    for (const std::string& name : sampleFontNames())
        FontManager::fonts_[name] = makeFont(name);
    FontManager::currentFont_ = "times";
    // The lettering of the sample's written texts, and the texts.
    FontManager::fonts_[TEXT_FONT] = makeSampleTextFont();
    addSampleStrings();

    // The pointer's picture is centred on the pointer: its tip is the picture's centre.
    Cursor::instance();
    Cursor::dispose();
    auto* pointer = new StaticObject("pointer");
    if (!pointer->loadTexture("cursor.png")) {
        delete pointer;
        throw std::runtime_error("the pointer's picture is not in the textures pack");
    }
    // Stored asleep: a picture read from "core.dat" has no device texture, and waking the
    // cursor's pictures takes it again by the picture's path.
    pointer->sleep();
    Cursor::image_ = pointer;
    addCursorLook();
    addPointerLooks();
}

} // namespace vantor::tools
