#pragma once

#include <map>
#include <string>

#include "scene/text/FontManager.h"

namespace vantor::test {

// Puts fonts with made-up metrics into the font manager for the life of the object and
// gives the manager its earlier fonts back afterwards. The fonts have no page image: they
// measure text but draw nothing.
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

private:
    std::map<std::string, Font> savedFonts_;
    std::string savedCurrent_;
};

} // namespace vantor::test
