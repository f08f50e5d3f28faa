#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "scene/base/RGBQUAD.h"
#include "scene/base/Vectors.h"

namespace vantor {

// A small text that a puzzle owns and drives: it types its target text out one character
// at a time, like a terminal, optionally followed by a blinking input character. It is not
// a scene object: its owner updates, draws and stores it as a member.
class PrintableText {
public:
    // Opaque white "times" at size 20, one character every 300 ms, a "_" input character
    // blinking every 100 ms; hidden and nothing typed yet.
    PrintableText();
    // The text, where it starts, ms per character, the font, its size in pixels, the colour
    // as hexadecimal text, whether an input character follows, which one and its blink time.
    PrintableText(const std::string& text, const Vector2d& position, std::int32_t printDelay,
                  const std::string& fontType, std::int32_t fontSize, const std::string& color, bool isInputChar,
                  const std::string& inputChar, std::int32_t blinkTime);
    PrintableText(const PrintableText&) = default;
    PrintableText& operator=(const PrintableText&) = default;
    virtual ~PrintableText();

    // Typing starts again from the first character.
    virtual void restart();
    // Forgets the text and starts again.
    virtual void clear();
    // One frame of dt ms: the input character blinks and at most one character is typed.
    virtual bool update(int dt);
    // False only when the font cannot be used.
    virtual bool draw();
    // A new text (even the same one) is typed from its first character.
    virtual void setText(const std::string& text);
    virtual std::string getText() const;
    virtual void setPosition(double x, double y);
    virtual void setPosition(const Vector2d& position);
    virtual Vector2d getPosition() const;
    virtual void setFontType(const std::string& name);
    virtual std::string getFontType() const;
    virtual void setFontSize(std::int32_t size);
    virtual std::int32_t getFontSize() const;
    virtual void setColor(const RGBQUAD& color);
    virtual void setColor(float r, float g, float b, float a);
    virtual void setColor(const std::string& color);
    virtual RGBQUAD getColor() const;
    // Neither touches the typing: a hidden text keeps its progress.
    virtual void show();
    virtual void hide();
    virtual bool isVisible() const;
    // True once after the last character was typed.
    virtual bool takePrintDone();
    // The rest of the text at once, as if it had been typed; nothing is reported done.
    void finishTyping();

    // Stored as a member of its owner, without a base part. A text saved half-typed
    // resumes where it stopped.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);
    // For the owner, once the text is read: ValueRangeError naming the owner and the number
    // when the size or the place lies outside its range, or the last character typed is not
    // the last one of the text typed so far.
    void checkStored(const std::string& owner) const;

    RGBQUAD fontColor_;
    std::string fontType_;
    std::int32_t fontSize_ = 20; // pixels
    Vector2d position_;          // top-left of the pen
    std::string drawable_;       // the part of target_ typed so far
    std::string target_;         // the whole text to type
    std::int32_t lastAddIndex_ = -1; // index in target_ of the last typed character: drawable_'s size - 1
    std::int32_t printDelay_ = 300;  // ms between two characters
    std::int32_t waitingTime_ = 0;   // ms gathered toward the next character
    std::int32_t blinkTime_ = 100;   // ms the input character stays on or off
    std::int32_t blickShowedTime_ = 0; // ms gathered toward the next blink change
    bool isBlink_ = false;       // the input character is shown now
    bool isInputChar_ = true;
    std::string inputChar_;
    bool isVisible_ = false;
    bool isPrintDoneEvent_ = false; // the last character has been typed; cleared when polled
};

} // namespace vantor
