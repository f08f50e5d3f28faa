#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "scene/text/FontManager.h"

namespace vantor::test {

// One glyph of a made-up font: its rectangle on the page and its metrics at base size.
struct TestGlyph {
    std::uint32_t id;
    Sint16 x, y;
    Uint16 w, h;
    std::int32_t xoff, yoff, xadv;
};

// Puts fonts with made-up metrics into the font manager for the life of the object and
// gives the manager its earlier fonts back afterwards. Fonts made by add have no page
// image: they measure words but cannot be drawn or measured with the pen. Fonts made by
// addDrawable have a made-up device page (an OpenGL id and a size), which the recording
// renderer accepts.
class TestFonts {
public:
    TestFonts() : savedFonts_(FontManager::fonts_), savedCurrent_(FontManager::currentFont_)
    {
        FontManager::fonts_.clear();
        FontManager::currentFont_.clear();
    }
    ~TestFonts()
    {
        FontManager::fonts_ = savedFonts_;
        FontManager::currentFont_ = savedCurrent_;
    }
    TestFonts(const TestFonts&) = delete;
    TestFonts& operator=(const TestFonts&) = delete;

    // A font whose line is `baseSize` pixels high, whose blank is `space` pixels wide and
    // whose glyphs advance by the given pixels at base size.
    static Font& add(const std::string& name, std::uint32_t baseSize, double space,
                     const std::map<char, int>& advances)
    {
        Font font;
        font.name_ = name;
        font.baseSize_ = baseSize;
        font.indent_ = baseSize;
        font.space_ = space;
        for (const auto& [glyph, advance] : advances) {
            Letter letter;
            letter.xadv_ = advance;
            font.letters_[static_cast<unsigned char>(glyph)] = letter;
        }
        return FontManager::fonts_.insert_or_assign(name, font).first->second;
    }

    // A drawable font: the glyphs on a page of pageWidth x pageHeight pixels.
    static Font& addDrawable(const std::string& name, std::uint32_t baseSize, double space,
                             const std::vector<TestGlyph>& glyphs, int pageWidth = 100, int pageHeight = 80)
    {
        Font& font = add(name, baseSize, space, {});
        for (const TestGlyph& g : glyphs) {
            Letter letter;
            letter.rect_ = SDL_Rect{g.x, g.y, g.w, g.h};
            letter.xoff_ = g.xoff;
            letter.yoff_ = g.yoff;
            letter.xadv_ = g.xadv;
            font.letters_[g.id] = letter;
        }
        font.texture_ = Texture(PAGE_ID, pageWidth, pageHeight, pageWidth, pageHeight);
        font.texture_.path_ = "/textures/" + name + ".png";
        return font;
    }

    // The device id of every made-up page.
    static constexpr std::uint32_t PAGE_ID = 77;

private:
    std::map<std::string, Font> savedFonts_;
    std::string savedCurrent_;
};

} // namespace vantor::test
