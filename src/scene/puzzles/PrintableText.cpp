/*
 * Types a text out one character at a time and draws it, with an optional blinking input mark.
 * target_ holds the whole text and drawable_ the part typed so far; update extends that part and
 * draw shows it. lastAddIndex_ is the index of the last typed character, one below the length of
 * drawable_, so code that changes one has to change the other. Typing the last character raises a
 * flag, which takePrintDone hands out.
 */
#include "scene/puzzles/PrintableText.h"

#include "scene/base/TextHelpers.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/puzzles/PuzzleRange.h"
#include "scene/text/FontManager.h"
#include "scene/text/TextDrawing.h"

namespace vantor {

PrintableText::PrintableText() : fontColor_("0xFFFFFFFF"), fontType_("times"), inputChar_("_") {}

PrintableText::PrintableText(const std::string& text, const Vector2d& position, std::int32_t printDelay,
                             const std::string& fontType, std::int32_t fontSize, const std::string& color,
                             bool isInputChar, const std::string& inputChar, std::int32_t blinkTime)
    : fontColor_(color), fontType_(fontType), fontSize_(fontSize), position_(position), target_(text),
      printDelay_(printDelay), blinkTime_(blinkTime), isInputChar_(isInputChar), inputChar_(inputChar)
{
}

PrintableText::~PrintableText() = default;

// Keeps target_, so the same text is typed again from its first character.
void PrintableText::restart()
{
    drawable_.clear();
    lastAddIndex_ = -1;
    waitingTime_ = 0;
}

void PrintableText::clear()
{
    target_.clear();
    restart();
}

bool PrintableText::update(int dt)
{
    if (!isVisible_)
        return true;
    // Blinking goes on after the text is complete, so it comes before the early return below. With
    // blinkTime_ 500 and frames of 200 ms the mark flips on the third call, at 600, and the extra
    // 100 is dropped.
    if (isInputChar_) {
        blickShowedTime_ = saturatingAdd(blickShowedTime_, dt);
        if (blickShowedTime_ >= blinkTime_) {
            blickShowedTime_ = 0;
            isBlink_ = !isBlink_;
        }
    }
    // An empty target_ also ends here, without raising the print-done flag.
    if (drawable_.size() >= target_.size())
        return true;
    // One character per call, however long the frame was.
    waitingTime_ = saturatingAdd(waitingTime_, dt);
    if (waitingTime_ >= printDelay_) {
        // The index starts at -1, so the first step reads target_[0].
        ++lastAddIndex_;
        drawable_ += target_[static_cast<std::size_t>(lastAddIndex_)];
        waitingTime_ = 0;
    }
    // Reached only while characters were still due, so the flag goes up once per typed-out text
    // and not on every later frame.
    if (drawable_.size() == target_.size())
        isPrintDoneEvent_ = true;
    return true;
}

void PrintableText::finishTyping()
{
    // Fills in the rest at once without raising the print-done flag; the next update finds nothing
    // left to type and does not raise it either.
    drawable_ = target_;
    lastAddIndex_ = static_cast<std::int32_t>(target_.size()) - 1;
    waitingTime_ = 0;
}

bool PrintableText::draw()
{
    if (!isVisible_)
        return true;
    FontManager::setFont(fontType_);
    const Font& font = FontManager::getCurrentFont();
    // A base size of 0 would make the scale below a division by zero. A base size of 24 with
    // fontSize_ 48 gives a scale of 2.
    if (font.getName().empty() || font.getBaseSize() == 0.0)
        return false;
    const double scale = fontSize_ / font.getBaseSize();
    int x = doubleToInt(position_.x_);
    int y = doubleToInt(position_.y_);
    printText(x, y, drawable_, scale, floatToInt(fontColor_.r_), floatToInt(fontColor_.g_), floatToInt(fontColor_.b_),
              false, true, false);
    if (isInputChar_ && isBlink_)
        drawText(x, y, inputChar_, scale, fontColor_.r_, fontColor_.g_, fontColor_.b_, fontColor_.a_);
    return true;
}

void PrintableText::setText(const std::string& text)
{
    target_ = text;
    drawable_.clear();
    waitingTime_ = 0;
    lastAddIndex_ = -1;
}

std::string PrintableText::getText() const
{
    // The full text, even while only part of it is typed.
    return target_;
}

void PrintableText::setPosition(double x, double y)
{
    position_.x_ = x;
    position_.y_ = y;
}

void PrintableText::setPosition(const Vector2d& position)
{
    position_ = position;
}

Vector2d PrintableText::getPosition() const
{
    return position_;
}

void PrintableText::setFontType(const std::string& name)
{
    fontType_ = name;
}

std::string PrintableText::getFontType() const
{
    return fontType_;
}

void PrintableText::setFontSize(std::int32_t size)
{
    fontSize_ = size;
}

std::int32_t PrintableText::getFontSize() const
{
    return fontSize_;
}

void PrintableText::setColor(const RGBQUAD& color)
{
    fontColor_ = color;
}

void PrintableText::setColor(float r, float g, float b, float a)
{
    fontColor_ = RGBQUAD(r, g, b, a);
}

void PrintableText::setColor(const std::string& color)
{
    fontColor_ = RGBQUAD(color);
}

RGBQUAD PrintableText::getColor() const
{
    return fontColor_;
}

void PrintableText::show()
{
    isVisible_ = true;
}

void PrintableText::hide()
{
    isVisible_ = false;
}

bool PrintableText::isVisible() const
{
    return isVisible_;
}

bool PrintableText::takePrintDone()
{
    // Taking the flag clears it, so a finished text is reported to one caller only.
    if (!isPrintDoneEvent_)
        return false;
    isPrintDoneEvent_ = false;
    return true;
}

// Keeps a loaded text from typing out of bounds: with "abc" typed, lastAddIndex_ must be 2, and a
// stored 7 would make update go on at target_[8]. The sum is taken in 64 bits because the largest
// 32-bit index plus 1 would overflow. serialize does not run this check itself.
void PrintableText::checkStored(const std::string& owner) const
{
    const std::string what = "\"" + owner + "\": ";
    puzzle_range::checkCount(fontSize_, 0, puzzle_range::MOST_FONT_SIZE, "pixels", what + "fontSize_");
    puzzle_range::POSITION.check(position_.x_, what + "position_.x_");
    puzzle_range::POSITION.check(position_.y_, what + "position_.y_");
    // The next character typed is target_[lastAddIndex_ + 1].
    if (std::int64_t{lastAddIndex_} + 1 != static_cast<std::int64_t>(drawable_.size()))
        throw ValueRangeError(what + "lastAddIndex_ is " + std::to_string(lastAddIndex_) + ", but "
                              + std::to_string(drawable_.size()) + " characters are typed");
}

template <class Archive>
void PrintableText::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    // Fields are read back in the order they are written, so a new or moved line changes the
    // stored layout.
    ar& make_nvp("fontColor_", fontColor_);
    ar& make_nvp("fontType_", fontType_);
    ar& make_nvp("fontSize_", fontSize_);
    ar& make_nvp("position_", position_);
    ar& make_nvp("drawable_", drawable_);
    ar& make_nvp("target_", target_);
    ar& make_nvp("lastAddIndex_", lastAddIndex_);
    ar& make_nvp("printDelay_", printDelay_);
    ar& make_nvp("waitingTime_", waitingTime_);
    ar& make_nvp("blinkTime_", blinkTime_);
    ar& make_nvp("blickShowedTime_", blickShowedTime_);
    ar& make_nvp("isBlink_", isBlink_);
    ar& make_nvp("isInputChar_", isInputChar_);
    ar& make_nvp("inputChar_", inputChar_);
    ar& make_nvp("isVisible_", isVisible_);
    ar& make_nvp("isPrintDoneEvent_", isPrintDoneEvent_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PrintableText)
