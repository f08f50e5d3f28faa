#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/base/RGBQUAD.h"
#include "scene/base/Vectors.h"
#include "scene/object/Clickable.h"

namespace vantor {

class Font;

// One laid-out word of a static text.
class StaticWord {
public:
    StaticWord() = default;
    StaticWord(std::string word, const Vector4d& position) : word_(std::move(word)), position_(position) {}
    StaticWord(const StaticWord&) = default;
    StaticWord& operator=(const StaticWord&) = default;
    virtual ~StaticWord() = default;

    // Move the placed word; return the new x or y.
    virtual double moveX(double dx) { return position_.x_ += dx; }
    virtual double moveY(double dy) { return position_.y_ += dy; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::string word_;   // as drawn
    Vector4d position_;  // x_, y_ the top-left corner (not the centre), w_, h_ the measured size
};

// A scene object showing a text from the string table, laid out word by word into its
// own hit area, so a text can fill a shaped region of a picture. It has no texture.
class StaticText : public virtual Clickable {
public:
    // Named "undefined"; font, size and colour from the configuration's defaults;
    // disabled, insensitive and hidden.
    StaticText();
    ~StaticText() override = default;

    // Lays the words out into the hit area (see below); false, keeping the old layout, when
    // the font has no name or no line height.
    bool prepare() override;
    // The colour's alpha follows k (0 to 1).
    void setOwnOpacity(float k) override;
    // "text" (a string-table key), "font" ("@" names a setting), "size" (likewise), "color"
    // (0xRRGGBBAA); then the clickable properties, whose answer is returned.
    bool setParam(const std::string& name, const std::string& value) override;
    // The fade step, then the step sequence and the state.
    bool update(int dt) override;
    // Every laid-out word where it was placed; false when hidden or the font cannot draw.
    bool draw(const SDL_Rect* clip) override;
    // Both put the colour back as set.
    bool show() override;
    bool hide() override;
    // No texture of its own: nothing to give back or take again.
    void sleep() override;
    void wakeUp() override;
    // Shows a hidden text from transparent to its colour over ms; a shown one stays.
    bool fadeIn(int ms) override;
    // Fades a shown text out over ms, then hides it.
    bool fadeOut(int ms) override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::int32_t position_ = 0; // an enumeration kept for the stored form; nothing reads it
    std::string text_;          // "^" ends a paragraph, "~" stands for an indent
    std::vector<StaticWord> words_;
    SDL_Rect bound_{0, 0, 0, 0}; // extent of the laid-out words
    std::int32_t fontSize_ = 0;  // pixels
    std::string fontType_;
    RGBQUAD fontColor_;     // as drawn: its alpha follows fades
    RGBQUAD fontColorBase_; // as set

private:
    // Selects the font; null when it has no name or no line height (it cannot lay out or
    // draw).
    const Font* selectFont() const;
    // Finds a place for one word from the pen on, appends it and moves the pen past it.
    void placeWord(const std::string& word, double scale, int& penX, int& penY, int& lineHeight, int& indent);
    // The first place from `rect` on, row by row, where the word lies wholly in the hit
    // area; below the area when there is none.
    SDL_Rect findPlace(SDL_Rect rect, int height) const;
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::StaticWord, 0)
BOOST_CLASS_VERSION(vantor::StaticText, 0)
