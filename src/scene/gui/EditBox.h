#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/Blitable.h"
#include "scene/object/DynamicObject.h"

namespace vantor {

// Prints a menu text (an edit box's or a roster slot's) with the roster's font settings
// ("roster_ftype", "roster_font") in the colour of the configuration key, from the
// top-left corner of the rectangle (centre form). False when the font is unusable.
bool printMenuText(const Vector5d& rect, const std::string& text, const std::string& colourKey);

// The one-line text entry of the menus (a new profile's name): while visible and enabled
// it takes the typed characters, and draws them over its background with a blinking caret.
class EditBox : public virtual DynamicObject {
public:
    static constexpr std::int32_t OT_EDITBOX = 46;

    // Named "undefined"; empty text, zero rectangle, no image, at most 16 characters.
    EditBox();
    // Deletes its background image.
    ~EditBox() override;

    // --- own virtual operations ---
    // A longer text is cut to the new limit.
    virtual void setMaxLength(unsigned int length);
    // Appends the character unless the text is already at its limit. True.
    virtual bool insertChar(char character);
    // Removes the last character, when there is one. True.
    virtual bool erase();
    std::string getText() const override { return text_; }

    // --- Serializable ---
    // Counts the caret's time.
    bool update(int dt) override;
    // Blinks the caret every timerMax_ ms; never with timerMax_ 0.
    bool updateState() override;
    // "cursorDelay": the caret's blink period in ms.
    bool setParam(const std::string& name, const std::string& value) override;
    // The box holds the keyboard while it is visible and enabled.
    Serializable* getFocused() override;
    // The box answers no event binding.
    void onEvent(Event event) override;
    // The background, then the text with the caret.
    bool draw(const SDL_Rect* clip) override;
    // The background moves; the box's own placement and text rectangle stay.
    double moveX(double dx) override;
    double moveY(double dy) override;
    bool setX(double x) override;
    bool setY(double y) override;
    bool isInside(int x, int y) const override;
    bool onMouseOver() override;
    bool onMouseOut() override;
    // Typing needs no click: none is taken.
    bool onLDown(int x, int y) override;
    void sleep() override;
    void wakeUp() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    std::string text_;              // typed so far
    // The text rectangle (centre form); the text starts at its top-left corner. Persisted
    // as "position_"; named apart so that it does not hide the object's own placement.
    Vector5d textPosition_;
    Blitable* enabled_ = nullptr;   // owned: the background drawn under the text
    unsigned int maxLength_ = 16;   // longest text that may be typed
    unsigned int caretTimer_ = 0;   // run-time only: ms since the caret last blinked
    unsigned int timerMax_ = 0;     // blink period in ms; 0 shows no caret
    bool caretVisible_ = false;     // run-time only
};

} // namespace vantor
