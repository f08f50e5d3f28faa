/*
 * Lays a string-table text out word by word inside the object's hit area, then draws it from that
 * stored layout. setParam fills the text and font fields, prepare splits the text and carries one
 * pen through placeWord and findPlace, and draw replays words_ without measuring. New text
 * therefore shows only after another prepare, while a new font, size or colour acts on the next
 * draw at the old places. Fades touch only the alpha of fontColor_: fadeIn and fadeOut start them,
 * update advances them, and fontColorBase_ keeps the colour to return to.
 */
#include "scene/text/StaticText.h"

#include <algorithm>
#include <cstdint>

#include "scene/base/Configuration.h"
#include "scene/base/TextHelpers.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/text/FontManager.h"
#include "scene/text/StringManager.h"
#include "scene/text/Text.h"
#include "scene/text/TextDrawing.h"

namespace vantor {

namespace {

struct StaticTextProperty {
    const char* name;
    void (*apply)(StaticText& text, const std::string& value);
};

constexpr StaticTextProperty PROPERTIES[] = {
    {"text", [](StaticText& text, const std::string& key) { text.text_ = StringManager::instance().getString(key); }},
    {"font", [](StaticText& text, const std::string& value) { text.fontType_ = resolveReference(value); }},
    {"size",
     [](StaticText& text, const std::string& value) {
         text.fontSize_ = textSizeFromProperty(parseInt(value, text.fontSize_), text.getName(), "size",
                                               "vantor::StaticText::setParam");
     }},
    {"color",
     [](StaticText& text, const std::string& value) {
         // Both colours are replaced; otherwise the next show or hide would bring the earlier
         // colour back.
         text.fontColor_ = RGBQUAD(value);
         text.fontColorBase_ = text.fontColor_;
     }},
};

} // namespace

// Members are initialised in declaration order, so fontColor_ is ready when fontColorBase_ copies
// it.
StaticText::StaticText()
    : fontSize_(getConfigInt("default_font", 0)),
      fontType_(getConfigString("default_ftype", std::string())),
      fontColor_(getConfigString("default_fcolor", std::string())),
      fontColorBase_(fontColor_)
{
    disable();
    setInsensitive();
    // The base hide: the text's own hide only restores fontColor_, which is fontColorBase_
    // already.
    Serializable::hide();
}

bool StaticText::setParam(const std::string& name, const std::string& value)
{
    for (const StaticTextProperty& property : PROPERTIES) {
        if (name == property.name) {
            property.apply(*this, value);
            break;
        }
    }
    // The base sees every name, also one the table has just handled, and its answer alone is
    // returned.
    return Clickable::setParam(name, value);
}

const Font* StaticText::selectFont() const
{
    // Changes the FontManager's current font, which is shared. printText and drawText are given no
    // font, so it has to be selected before they run.
    FontManager::setFont(fontType_);
    const Font& font = FontManager::getCurrentFont();
    return font.name_.empty() || font.baseSize_ == 0 ? nullptr : &font;
}

bool StaticText::prepare()
{
    const SDL_Rect area = getRect();
    // Starts empty, one pixel inside the area's corner; placeWord widens it with each word.
    bound_ = SDL_Rect{static_cast<Sint16>(area.x + 1), static_cast<Sint16>(area.y + 1), 0, 0};
    const Font* font = selectFont();
    if (font == nullptr)
        return false;
    const double scale = fontSize_ / font->getBaseSize();
    // A new layout replaces the old one.
    words_.clear();
    int penX = area.x + 1;
    int penY = area.y + 1;
    int lineHeight = 0;
    int indent = 0;
    for (const std::string& paragraph : split(text_, "^")) {
        for (std::string word : split(paragraph, " \t")) {
            // The search resumes at the start of the inserted blanks, so the tab text must hold no
            // "~" itself or the loop would not end.
            for (std::size_t at = word.find('~'); at != std::string::npos; at = word.find('~', at))
                word.replace(at, 1, Font::getTabText());
            placeWord(word, scale, penX, penY, lineHeight, indent);
        }
        // Every paragraph after the first starts indented.
        penX = area.x + indent + 1;
        // lineHeight and indent come from the last word placed. A paragraph without words moves
        // down by that same height again, or by 0 when no word has been placed yet.
        penY += lineHeight;
    }
    return true;
}

// The four references carry the layout from word to word. The word is first measured at the pen,
// then findPlace may send it elsewhere, so the pen is set to the found place and advanced a second
// time from there.
void StaticText::placeWord(const std::string& word, double scale, int& penX, int& penY, int& lineHeight, int& indent)
{
    const int x0 = penX;
    const int y0 = penY;
    // Measured with the pen: as wide as its advances, as high as the font's line.
    printText(penX, penY, word, scale, 255, 255, 255, true, true, true);
    SDL_Rect place{static_cast<Sint16>(x0), static_cast<Sint16>(y0), static_cast<Uint16>(penX - x0),
                   static_cast<Uint16>(penY - y0)};
    lineHeight = place.h;
    indent = indentOf(place.h, scale);
    place = findPlace(place, place.h);
    penX = place.x;
    penY = place.y;
    // The corner of bound_ stays fixed and only its far edges grow. With x 11 and width 40, a word
    // at 60 of width 30 gives right = max(51, 90) = 90 and a new width of 79.
    const int right = std::max(bound_.x + bound_.w, place.x + place.w);
    const int bottom = std::max(bound_.y + bound_.h, place.y + place.h);
    bound_.w = static_cast<Uint16>(right - bound_.x);
    bound_.h = static_cast<Uint16>(bottom - bound_.y);
    words_.emplace_back(word, Vector4d(place.x, place.y, place.w, place.h));
    printText(penX, penY, word, scale, 255, 255, 255, true, true, false);
    // The blank is part of the pen's path but not of the word's rectangle, so it does not widen
    // bound_.
    printWideText(penX, penY, u" ", scale, 255, 255, 255, true, true, false);
}

// Steps by the word's height, both to the right and down. In an area from 10 to 200, a word 50
// wide and 20 high starting at 11 is tried at 11, 31 and so on to 151, where it would end at 201;
// the next row starts at 11 again, 20 lower.
SDL_Rect StaticText::findPlace(SDL_Rect rect, int height) const
{
    const SDL_Rect area = getRect();
    const int right = area.x + area.w;
    const int bottom = area.y + area.h;
    const int startY = rect.y;
    // A word of no height still moves on.
    const int step = std::max(height, 1);
    // The search runs in int: the area's far edges lie past what the rectangle's 16 bits hold.
    int x = rect.x;
    int y = rect.y;
    const auto at = [&rect](int px, int py) {
        SDL_Rect moved = rect;
        moved.x = static_cast<Sint16>(px);
        moved.y = static_cast<Sint16>(py);
        return moved;
    };
    // Already too low to fit, so no search is made: the word stays at the pen, or starts a new
    // line when it would also cross the right edge.
    if (y + rect.h > bottom) {
        if (x + rect.w > right)
            return at(area.x + 1, y + height);
        return rect;
    }
    if (containsRect(rect))
        return rect;
    int tries = 0;
    // Only steps to the right count as tries. A word too wide for any such step still ends the
    // loop, because y grows by at least 1 a row.
    while (y < bottom && y + rect.h < bottom && tries < MOST_PLACES_TRIED) {
        if (containsRect(at(x, y)))
            return at(x, y);
        while (x < right && x + rect.w < right && ++tries < MOST_PLACES_TRIED) {
            x += step;
            if (containsRect(at(x, y)))
                return at(x, y);
        }
        x = area.x + 1;
        y += step;
    }
    // Nowhere inside: the word still goes in, below the area.
    if (y > bottom && x + rect.w > right)
        return at(area.x, startY + height);
    // Also reached when the tries run out; x and y then stand at the start of the next row, which
    // has not been tested.
    return at(x, y);
}

bool StaticText::draw(const SDL_Rect* /*clip*/)
{
    if (!isVisible())
        return false;
    const Font* font = selectFont();
    if (font == nullptr)
        return false;
    const double scale = fontSize_ / font->getBaseSize();
    // The words stay where they were laid out, wherever the object has moved since.
    for (const StaticWord& word : words_)
        drawText(doubleToInt(word.position_.x_), doubleToInt(word.position_.y_), word.word_, scale, fontColor_.r_,
                 fontColor_.g_, fontColor_.b_, fontColor_.a_);
    return true;
}

bool StaticText::show()
{
    fontColor_ = fontColorBase_;
    return Serializable::show();
}

bool StaticText::hide()
{
    fontColor_ = fontColorBase_;
    return Serializable::hide();
}

void StaticText::setOwnOpacity(float k)
{
    // Only the drawn colour changes: k of 0.5 gives an alpha of 127.5, and fontColorBase_ keeps
    // its own.
    fontColor_.a_ = k * 255.0f;
}

bool StaticText::fadeIn(int ms)
{
    // A text that is fading out still counts as visible, so this call leaves that fade running.
    if (isVisible())
        return true;
    setFadeTime(ms);
    changeVisibleStateModificator_ = 1;
    show();
    // Must follow show(), which puts the full alpha back; the other way round the text would
    // appear at full strength before fading in.
    setOwnOpacity(0.0f);
    return true;
}

bool StaticText::fadeOut(int ms)
{
    if (isVisible()) {
        setFadeTime(ms);
        // The alpha is left alone until the next update. A fade-in under way is turned round,
        // since its text is already visible.
        changeVisibleStateModificator_ = -1;
    }
    return true;
}

bool StaticText::update(int dt)
{
    // The fade counts down here, once a frame: the base update below must not see it too.
    if (changeVisibleStateModificator_ != 0) {
        countDownFade(dt);
        const bool fadingIn = changeVisibleStateModificator_ > 0;
        // Hiding waits for the timer to run out, so the text stays drawable throughout the fade.
        if (!fadingIn && changeVisibleStateTimer_ <= 0)
            hide();
        if (changeVisibleStateTimer_ <= 0) {
            changeVisibleStateTimer_ = 0;
            changeVisibleStateTotalTime_ = 0;
            changeVisibleStateModificator_ = 0;
            // Fully opaque, whatever alpha the colour was set with.
            setOwnOpacity(1.0f);
        } else {
            const float left = static_cast<float>(changeVisibleStateTimer_) / changeVisibleStateTotalTime_;
            // The set alpha is the ceiling. With 250 of 1000 ms left and a base alpha of 204
            // (0.8), fading in gives 0.75 * 0.8 = 0.6, an alpha of 153; fading out gives 0.2, an
            // alpha of 51.
            const float k = (fadingIn ? 1.0f - left : left) * (fontColorBase_.a_ / 255.0f);
            setOwnOpacity(k);
        }
    }
    // Both results are taken before they are joined, so an unfinished step sequence does not keep
    // the state from being updated.
    const bool stepsDone = updateStepper();
    const bool stateDone = updateState();
    return stepsDone && stateDone;
}

void StaticText::sleep() {}

void StaticText::wakeUp() {}

template <class Archive>
void StaticWord::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("word_", word_);
    ar& make_nvp("position_", position_);
}

template <class Archive>
void StaticText::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Clickable", boost::serialization::base_object<Clickable>(*this));
    ar& make_nvp("position_", position_);
    ar& make_nvp("text_", text_);
    ar& make_nvp("words_", words_);
    ar& make_nvp("bound_", bound_);
    ar& make_nvp("fontSize_", fontSize_);
    ar& make_nvp("fontType_", fontType_);
    ar& make_nvp("fontColor_", fontColor_);
    ar& make_nvp("fontColorBase_", fontColorBase_);
    // A stored size has not passed through textSizeFromProperty, so it is checked here, once the
    // base is read and getName() can supply the name for the message.
    if constexpr (Archive::is_loading::value)
        TEXT_SIZE.check(fontSize_, "\"" + getName() + "\": fontSize_");
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::StaticWord)
VANTOR_INSTANTIATE_SERIALIZE(vantor::StaticText)
