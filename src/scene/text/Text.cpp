#include "scene/text/Text.h"

#include "scene/object/TextHelpers.h"
#include "scene/text/FontManager.h"

namespace vantor {

namespace {

// What an indent marker ("~") puts before its word.
constexpr const char* TAB_TEXT = "    ";

// The font of that name as the font manager holds it; null when it holds none.
const Font* heldFont(const std::string& name)
{
    const auto font = FontManager::fonts_.find(name);
    return font == FontManager::fonts_.end() ? nullptr : &font->second;
}

// Glyph sizes scale by the text size over the font's base size; a font without a base
// size scales nothing.
double scaleOf(const Font* font, double size)
{
    return font == nullptr || font->baseSize_ == 0 ? 0.0 : size / static_cast<double>(font->baseSize_);
}

} // namespace

Word::Word(std::string content, std::string font, double size, double interval)
    : interval_(interval), size_(size), font_(std::move(font)), content_(std::move(content)), height_(size)
{
    measure();
}

void Word::measure()
{
    const Font* font = heldFont(font_);
    const double k = scaleOf(font, size_);
    width_ = 0.0;
    for (const char byte : content_) {
        width_ += interval_;
        if (font == nullptr)
            continue;
        const auto letter = font->letters_.find(static_cast<unsigned char>(byte));
        if (letter != font->letters_.end())
            width_ += letter->second.xadv_ * k;
    }
}

void Text::setText(const std::string& text)
{
    text_ = text;
    words_.clear();
    const Font* font = heldFont(font_);
    const double gap = font == nullptr ? 0.0 : font->space_ * scaleOf(font, size_);
    for (const std::string& part : split(text, "^")) {
        for (std::string word : split(part, " \t")) {
            if (word.front() == '~') {
                words_.emplace_back(Word(TAB_TEXT, font_, size_, 0.0), 0.0);
                word.erase(0, 1);
            }
            words_.emplace_back(Word(word, font_, size_, 0.0), gap);
        }
    }
}

TextBlock::TextBlock()
{
    size_ = 32.0;
}

} // namespace vantor
