#pragma once

#include <string>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "scene/object/Blitable.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/Vectors.h"

namespace vantor {

// The one-line text entry of the menus (a new profile's name): while visible and enabled
// it takes the typed characters, and draws them over its background with a blinking caret.
//
// So far this holds the box's data and its stored form.
class EditBox : public virtual DynamicObject {
public:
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
    // The box holds the keyboard while it is visible and enabled.
    Serializable* getFocused() override;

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
