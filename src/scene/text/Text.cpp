/*
 * Splits marked-up text into measured words and breaks the lines only while drawing, flush left or
 * centred. setText stores each word with the gap that follows it, and drawColored asks the virtual
 * overflows where a line ends. Plain Text answers that nothing overflows and so stays on one line;
 * TextBlock answers from the rectangle that fitRect chose between its small and large boxes.
 * Measuring and drawing share FontManager's current font, so the right font must be selected
 * before either.
 */
#include "scene/text/Text.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/text/FontManager.h"
#include "scene/text/TextDrawing.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/Text";
constexpr std::uint64_t CODE_WARNING = 0x1000000080000000ULL;

// Pixels per base-size pixel of the current font at a text size. A font without a line
// height has no scale: its glyphs measure nothing.
double currentScale(double size)
{
    const double base = FontManager::getCurrentFont().getBaseSize();
    return base > 0.0 ? size / base : 0.0;
}

} // namespace

int textSizeFromProperty(int size, const std::string& object, const char* property, const char* function)
{
    // Out-of-range sizes are pulled to the nearer limit and logged: -5 becomes 0.
    const int held = std::clamp(size, 0, MOST_TEXT_SIZE);
    if (held != size)
        VLOG(CODE_WARNING, FILE_CONST, function)
            << "WARNING: \"" << object << "\": text size \"" << property << "\" of " << size
            << " pixels is outside 0 to " << MOST_TEXT_SIZE << "; " << held << " is used" << logEnd;
    return held;
}

int indentOf(int height, double scale)
{
    // Four line heights times the scale: a height of 20 at scale 0.5 gives 40. The clamp comes
    // before the cut to int, so a huge product stays within the pen's range.
    return doubleToInt(std::clamp(height * 4.0 * scale, -MOST_PEN, MOST_PEN));
}

Word::Word(std::string content, std::string font, double size, double interval)
    : interval_(interval), size_(size), font_(std::move(font)), content_(std::move(content)), height_(size)
{
    measure();
}

void Word::measure()
{
    // Leaves this word's font selected after the call, so code that needs another font has to
    // select it again.
    FontManager::setFont(font_);
    const Font& current = FontManager::getCurrentFont();
    const double scale = currentScale(size_);
    width_ = 0.0;
    // The cast keeps bytes above 127 from becoming negative glyph numbers. The interval follows
    // every byte, the last one included: three letters advancing 10 at scale 0.5 with interval 1
    // measure 3 * (5 + 1) = 18.
    for (const char byte : content_)
        width_ += current.getLetter(static_cast<unsigned char>(byte)).xadv_ * scale + interval_;
}

void Word::setInterval(double interval)
{
    interval_ = interval;
    // width_ includes the interval, so it must be measured again.
    measure();
}

// Draws with whatever font is current and does not select font_; drawColored selects the text's
// font before its loops. The size given here does not change width_, which was measured at size_.
bool Word::draw(double x, double y, double size, const RGBQUAD& colour) const
{
    // A font without a line height has no scale: it draws nothing.
    const double scale = currentScale(size);
    if (scale > 0.0)
        drawText(doubleToInt(x), doubleToInt(y), content_, scale, colour.r_, colour.g_, colour.b_, colour.a_);
    return true;
}

Text::Text(const std::string& text, const std::string& font, double size, RGBQUAD color)
    : font_(font), size_(size), color_(color)
{
    // setText reads the width of a blank from the current font, so the font is selected first.
    FontManager::setFont(font_);
    setText(text);
}

void Text::setText(const std::string& text)
{
    text_ = text;
    words_.clear();
    const double gap = FontManager::getCurrentFont().space_ * currentScale(size_);
    // "^" only separates words here: no break or indent is stored for it.
    for (const std::string& part : split(text_, "^")) {
        for (std::string word : split(part, " \t")) {
            // A leading "~" becomes a word of its own with gap 0, so the rest follows it directly.
            // Later "~" characters stay in the word, and a lone "~" leaves an empty word behind
            // the tab.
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
    // Cut to whole pixels word by word, saturating: stored widths and gaps may be anything.
    int width = 0;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        width = doubleToInt(width + words_[i].first.getWidth());
        // The gap after the last word is not counted, since nothing follows it.
        if (i + 1 < words_.size())
            width = doubleToInt(width + std::abs(words_[i].second));
    }
    const int height = doubleToInt(FontManager::getFont(font_).getBaseSize());
    return SDL_Rect{0, 0, static_cast<Uint16>(width), static_cast<Uint16>(height)};
}

bool Text::overflows(double /*x*/) const
{
    return false;
}

bool Text::fitsIn(const SDL_Rect& r) const
{
    // getRect is virtual, so a TextBlock compares its fitted rectangle here, not the extent of its
    // words.
    const SDL_Rect extent = getRect();
    return extent.w <= r.w && extent.h <= r.h;
}

double Text::lineSpacing(double size) const
{
    // Only mode 0 follows the size being drawn. With size_ 20 and a drawing size of 24, modes 0 to
    // 3 give 24, 30, 40 and 20.
    switch (interval_) {
    case 0: return size;
    case 1: return 1.5 * size_;
    case 2: return 2.0 * size_;
    case 3: return size_;
    default: return 0.0; // every line over the first
    }
}

// Draws words first up to, but not including, last on one line. The gap stored before the first
// word is skipped, so the line begins exactly at x.
void Text::drawRun(std::size_t first, std::size_t last, double x, double y, double size, const RGBQUAD& colour) const
{
    double penX = x;
    for (std::size_t i = first; i < last; ++i) {
        if (i > first && words_[i - 1].second > 0.0)
            penX += words_[i - 1].second;
        words_[i].first.draw(penX, y, size, colour);
        penX += words_[i].first.getWidth();
    }
}

bool Text::drawColored(double x, double y, double size, const RGBQUAD& colour)
{
    // Any other alignment draws nothing and still reports success.
    if (align_ != ALIGN_LEFT && align_ != ALIGN_CENTRE)
        return true;
    FontManager::setFont(font_);
    double penY = y;
    if (align_ == ALIGN_LEFT) {
        double penX = x;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < words_.size(); ++i) {
            const Word& word = words_[i].first;
            // Tested for the very first word too: a first word wider than the block starts
            // one line lower.
            if (overflows(penX + word.getWidth())) {
                penY += lineSpacing(size);
                penX = x;
                // Marks the word that opens the line, so the gap before it is not added. With a
                // right edge of 100, words of 60 and 50 starting at 0 reach 110, so the second is
                // drawn at 0 on the next line.
                lineStart = i;
            }
            if (i != lineStart && words_[i - 1].second > 0.0)
                penX += words_[i - 1].second;
            word.draw(penX, penY, size, colour);
            penX += word.getWidth();
        }
        return true;
    }
    // Centring uses this rectangle's x and width; the x passed in plays no part.
    const SDL_Rect area = getRect();
    std::size_t next = 0;
    while (next < words_.size()) {
        // A line takes words while they fit, and always at least one.
        const std::size_t first = next;
        double lineWidth = words_[first].first.getWidth();
        // next moves past the first word before any test, so even a word wider than the area is
        // drawn and the outer loop ends.
        for (++next; next < words_.size(); ++next) {
            const double width = words_[next].first.getWidth();
            if (overflows(area.x + lineWidth + width))
                break;
            lineWidth += width;
            if (words_[next - 1].second > 0.0)
                lineWidth += words_[next - 1].second;
        }
        // Half the line goes to each side of the middle: an area at 10 of width 200 and a line of
        // 80 give 110 - 40 = 70.
        drawRun(first, next, area.x + area.w / 2.0 - lineWidth / 2.0, penY, size, colour);
        penY += lineSpacing(size);
    }
    return true;
}

bool Text::draw(double x, double y, double size)
{
    return drawColored(x, y, size, color_);
}

TextBlock::TextBlock()
{
    size_ = 32.0;
}

TextBlock::TextBlock(const std::string& text, SDL_Rect min, SDL_Rect max, const std::string& font, double size)
    : Text(text, font, size, RGBQUAD{255.0f, 255.0f, 255.0f, 255.0f}), min_(min), max_(max)
{
    // Needs the words the base constructor has just measured, so it runs in the body.
    fitRect();
}

SDL_Rect TextBlock::getRect() const
{
    return rect_;
}

void TextBlock::fitRect()
{
    // Calls the base version by name: the override would return rect_, the very value being worked
    // out.
    const SDL_Rect extent = Text::getRect();
    // The large box caps the extent, then the small box sets the floor and wins. With widths 50
    // and 200, an extent of 300 gives 200 and one of 20 gives 50.
    const int width = std::max<int>(min_.w, std::min<int>(extent.w, max_.w));
    const int height = std::max<int>(min_.h, std::min<int>(extent.h, max_.h));
    // Flush with the left (top) edge of the large box when the small one lies nearer to it.
    const int x = (min_.x - max_.x) < ((max_.x + max_.w) - (min_.x + min_.w)) ? max_.x : max_.x + max_.w - width;
    // With the small box at 20, 30 high, in a large one at 0, 100 high, 20 is less than 50 and y
    // is 0. Equal distances go to the bottom edge, as they go to the right edge for x.
    const int y = (min_.y - max_.y) < ((max_.y + max_.h) - (min_.y + min_.h)) ? max_.y : max_.y + max_.h - height;
    rect_ = SDL_Rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(width),
                     static_cast<Uint16>(height)};
    layout();
}

void TextBlock::layout()
{
    // Only the font is selected; no line breaks are stored, as drawColored finds them on each
    // draw.
    FontManager::setFont(font_);
}

bool TextBlock::overflows(double x) const
{
    // The right edge itself still fits: at x 10 and width 100, 110 stays on the line and 111 does
    // not.
    return rect_.x + rect_.w < x;
}

bool TextBlock::drawInRectColored(const RGBQUAD& colour)
{
    drawColored(rect_.x, rect_.y, size_, colour);
    return true;
}

bool TextBlock::drawInRect()
{
    draw(rect_.x, rect_.y, size_);
    return true;
}

template <class Archive>
void Word::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("content_", content_);
    ar& make_nvp("interval_", interval_);
    ar& make_nvp("size_", size_);
    ar& make_nvp("font_", font_);
    // The measured width is stored, so loading a word needs no font.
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
    // The fitted rectangle is stored beside its two limits, so loading does not call fitRect.
    ar& make_nvp("rect_", rect_);
    ar& make_nvp("min_", min_);
    ar& make_nvp("max_", max_);
}

} // namespace vantor

// The serialize templates are defined in this source file, so they are instantiated here for use
// from other sources.
VANTOR_INSTANTIATE_SERIALIZE(vantor::Word)
VANTOR_INSTANTIATE_SERIALIZE(vantor::Text)
VANTOR_INSTANTIATE_SERIALIZE(vantor::TextBlock)
