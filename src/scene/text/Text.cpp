#include "scene/text/Text.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "scene/core/ArchiveTypes.h"
#include "scene/object/TextHelpers.h"
#include "scene/text/FontManager.h"

namespace vantor {

namespace {

// Pixels per base-size pixel of the current font at a text size. A font without a line
// height has no scale: its glyphs measure nothing.
double currentScale(double size)
{
    const double base = FontManager::getCurrentFont().getBaseSize();
    return base > 0.0 ? size / base : 0.0;
}

} // namespace

Word::Word(std::string content, std::string font, double size, double interval)
    : interval_(interval), size_(size), font_(std::move(font)), content_(std::move(content)), height_(size)
{
    FontManager::setFont(font_);
    const Font& current = FontManager::getCurrentFont();
    const double scale = currentScale(size_);
    for (const char byte : content_)
        width_ += current.getLetter(static_cast<unsigned char>(byte)).xadv_ * scale + interval_;
}

Text::Text(const std::string& text, const std::string& font, double size, RGBQUAD color)
    : font_(font), size_(size), color_(color)
{
    FontManager::setFont(font_);
    setText(text);
}

void Text::setText(const std::string& text)
{
    text_ = text;
    words_.clear();
    const double gap = FontManager::getCurrentFont().space_ * currentScale(size_);
    for (const std::string& part : split(text_, "^")) {
        for (std::string word : split(part, " \t")) {
            if (word.front() == '~') {
                word.erase(0, 1);
                words_.emplace_back(Word(Font::getTabText(), font_, size_, 0.0), 0.0);
            }
            words_.emplace_back(Word(std::move(word), font_, size_, 0.0), gap);
        }
    }
}

SDL_Rect Text::getRect() const
{
    int width = 0;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        width = static_cast<int>(width + words_[i].first.getWidth());
        if (i + 1 < words_.size())
            width = static_cast<int>(width + std::abs(words_[i].second));
    }
    const int height = static_cast<int>(FontManager::getFont(font_).getBaseSize());
    return SDL_Rect{0, 0, static_cast<Uint16>(width), static_cast<Uint16>(height)};
}

TextBlock::TextBlock()
{
    size_ = 32.0;
}

TextBlock::TextBlock(const std::string& text, SDL_Rect min, SDL_Rect max, const std::string& font, double size)
    : Text(text, font, size, RGBQUAD{255.0f, 255.0f, 255.0f, 255.0f}), min_(min), max_(max)
{
    fitRect();
}

SDL_Rect TextBlock::getRect() const
{
    return rect_;
}

void TextBlock::fitRect()
{
    const SDL_Rect extent = Text::getRect();
    const int width = std::max<int>(min_.w, std::min<int>(extent.w, max_.w));
    const int height = std::max<int>(min_.h, std::min<int>(extent.h, max_.h));
    // Flush with the left (top) edge of the large box when the small one lies nearer to it.
    const int x = (min_.x - max_.x) < ((max_.x + max_.w) - (min_.x + min_.w)) ? max_.x : max_.x + max_.w - width;
    const int y = (min_.y - max_.y) < ((max_.y + max_.h) - (min_.y + min_.h)) ? max_.y : max_.y + max_.h - height;
    rect_ = SDL_Rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(width),
                     static_cast<Uint16>(height)};
    layout();
}

void TextBlock::layout()
{
    FontManager::setFont(font_);
}

template <class Archive>
void Word::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("content_", content_);
    ar& make_nvp("interval_", interval_);
    ar& make_nvp("size_", size_);
    ar& make_nvp("font_", font_);
    ar& make_nvp("width_", width_);
    ar& make_nvp("height_", height_);
}

template <class Archive>
void Text::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("text_", text_);
    ar& make_nvp("words_", words_);
    ar& make_nvp("font_", font_);
    ar& make_nvp("size_", size_);
    ar& make_nvp("color_", color_);
    ar& make_nvp("align_", align_);
    ar& make_nvp("interval_", interval_);
}

template <class Archive>
void TextBlock::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Text", boost::serialization::base_object<Text>(*this));
    ar& make_nvp("rect_", rect_);
    ar& make_nvp("min_", min_);
    ar& make_nvp("max_", max_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::Word)
VANTOR_INSTANTIATE_SERIALIZE(vantor::Text)
VANTOR_INSTANTIATE_SERIALIZE(vantor::TextBlock)
