#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/object/Clickable.h"
#include "scene/object/RGBQUAD.h"
#include "scene/object/Vectors.h"

namespace vantor {

// One laid-out word of a static text.
class StaticWord {
public:
    StaticWord() = default;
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
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::StaticWord, 0)
BOOST_CLASS_VERSION(vantor::StaticText, 0)
