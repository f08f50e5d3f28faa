#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/base/RGBQUAD.h"
#include "scene/base/ValueRange.h"
#include "scene/base/Vectors.h"

namespace vantor {

// The largest text size a dialog box or a static text takes, in pixels: far beyond any line a
// screen shows, and small enough that a long word's advances at it stay far inside int.
inline constexpr int MOST_TEXT_SIZE = 1024;
// A stored text size: 0 to MOST_TEXT_SIZE pixels; a file holding another is damaged.
inline constexpr ValueRange TEXT_SIZE{"pixels", 0.0, MOST_TEXT_SIZE};

// A text size a property sets, held to 0 to MOST_TEXT_SIZE pixels; one outside is logged as a
// warning naming the object and the property.
int textSizeFromProperty(int size, const std::string& object, const char* property, const char* function);

// The most places a word laid out into a shaped area tries before it stays at the last one:
// an area of 65535 pixels a side searched in steps of one pixel would take billions.
inline constexpr int MOST_PLACES_TRIED = 1 << 16;

// A paragraph's indent after a line `height` pixels high at `scale`: four line heights, cut to
// whole pixels and held to the pen's reach (MOST_PEN).
int indentOf(int height, double scale);

// One measured word of a text run.
class Word {
public:
    Word() = default;
    // Measured with the font, which becomes the current one.
    Word(std::string content, std::string font, double size, double interval);
    Word(const Word&) = default;
    Word& operator=(const Word&) = default;
    virtual ~Word() = default;

    virtual double getWidth() const { return width_; }
    virtual double getHeight() const { return height_; }
    virtual double getInterval() const { return interval_; }
    // Sets the letter spacing and measures the word again.
    virtual void setInterval(double interval);
    virtual double getSize() const { return size_; }
    // Bytes of the word.
    virtual std::size_t getLength() const { return content_.size(); }
    // Draws the word with its top-left corner at (x, y), cut to whole pixels, at the text
    // size with the current font (the caller selects it). True.
    virtual bool draw(double x, double y, double size, const RGBQUAD& colour) const;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    double interval_ = 0.0; // extra pixels after every character
    double size_ = 0.0;     // text size in pixels
    std::string font_;
    std::string content_;
    double width_ = 0.0; // measured, pixels
    double height_ = 0.0;

private:
    // width_ = the advance of every byte at size_ plus interval_ after each. Fonts are
    // measured as the font manager holds them; a byte without a glyph, and every byte of a
    // font it does not hold, adds only the spacing.
    void measure();
};

// A run of words drawn with one font, size and colour.
class Text {
public:
    // align_: lines start at the left, or are centred; other values draw nothing.
    static constexpr std::int32_t ALIGN_LEFT = 0;
    static constexpr std::int32_t ALIGN_CENTRE = 1;

    Text() = default;
    // Selects the font, then builds the words of the text.
    Text(const std::string& text, const std::string& font, double size, RGBQUAD color);
    Text(const Text&) = default;
    Text& operator=(const Text&) = default;
    virtual ~Text() = default;

    // Replaces the text and measures its words with the current font: "^" and blanks cut
    // words, a word starting with "~" is indented by four blanks.
    void setText(const std::string& text);

    // Draws the words from (x, y) at the text size in the colour: lines start at x
    // (align_ 0) or are centred on getRect (align_ 1; x unused), a line is as far below the
    // last as interval_ says, and a word that would pass the wrapping edge starts a line.
    virtual bool drawColored(double x, double y, double size, const RGBQUAD& colour);
    // drawColored in the text's own colour.
    virtual bool draw(double x, double y, double size);
    // Whether a right edge at x passes the wrapping edge; a bare text never wraps.
    virtual bool overflows(double x) const;
    // The measured extent at 0, 0: the words and the gaps between them side by side, as
    // high as the font's line (its base size, whatever the text size).
    virtual SDL_Rect getRect() const;
    // Whether getRect is no wider and no higher than r.
    virtual bool fitsIn(const SDL_Rect& r) const;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::string text_; // with its markup: "^" and "~"
    std::vector<std::pair<Word, double>> words_; // each word and the gap after it, pixels
    std::string font_;
    double size_ = 0.0; // pixels
    RGBQUAD color_{255.0f, 255.0f, 255.0f, 255.0f};
    std::int32_t align_ = ALIGN_LEFT;
    // Line spacing: 0 the drawing size, 1 1.5 x size_, 2 2 x size_, 3 size_, other none.
    std::int32_t interval_ = 0;

private:
    // How far below a line the next one starts.
    double lineSpacing(double size) const;
    // Draws words [first, last) left to right from (x, y) with the gaps between them.
    void drawRun(std::size_t first, std::size_t last, double x, double y, double size, const RGBQUAD& colour) const;
};

// A text placed in a rectangle whose right edge wraps its lines, sized between a smallest
// and a largest box. Dialog phrases and pop-up messages keep their text this way.
class TextBlock : public Text {
public:
    // An empty block at size 32 in white, all rectangles zero.
    TextBlock();
    // The text in white, its rectangle fitted between the smallest and the largest box.
    TextBlock(const std::string& text, SDL_Rect min, SDL_Rect max, const std::string& font, double size);

    // The block's own rectangle.
    SDL_Rect getRect() const override;
    // Past the block's right edge (the edge itself still fits).
    bool overflows(double x) const override;
    // Sizes rect_ to the text within min_ and max_, flush with the side of max_ that min_
    // lies nearer to; then lays the text out.
    void fitRect();
    // Selects the block's font.
    void layout();
    // Draws the text from the rectangle's top-left corner, in the given or its own colour.
    bool drawInRectColored(const RGBQUAD& colour);
    bool drawInRect();
    TextBlock(const TextBlock&) = default;
    TextBlock& operator=(const TextBlock&) = default;
    ~TextBlock() override = default;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    SDL_Rect rect_{0, 0, 0, 0}; // where the block is drawn; its right edge wraps
    SDL_Rect min_{0, 0, 0, 0};  // the smallest box it may take
    SDL_Rect max_{0, 0, 0, 0};  // the largest
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::Word, 0)
BOOST_CLASS_VERSION(vantor::Text, 0)
BOOST_CLASS_VERSION(vantor::TextBlock, 0)
