/*
 * Prints menu text in the roster's font and builds a one-line text entry on top of it. Typed
 * characters collect in text_ up to maxLength_. The caret runs in two steps: update adds up the
 * elapsed time, updateState turns that time into blinks, and draw then prints the text with or
 * without the caret.
 */
#include "scene/gui/EditBox.h"

#include <cstdio>

#include "scene/base/Configuration.h"
#include "scene/base/TextHelpers.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/text/FontManager.h"
#include "scene/text/TextDrawing.h"

namespace vantor {

bool printMenuText(const Vector5d& rect, const std::string& text, const std::string& colourKey)
{
    FontManager::setFont(getConfigString("roster_ftype", ""));
    const Font font = FontManager::getCurrentFont();
    // The base size is the divisor of the scale below, so a font with size zero has to stop here.
    if (font.getName().empty() || font.getBaseSize() == 0.0)
        return false;
    // A "roster_font" of 24 with a base size of 48 prints at scale 0.5.
    const double scale = getConfigFloat("roster_font", 0.0f) / font.getBaseSize();
    const RGBQUAD colour(getConfigString(colourKey, ""));
    // Saturating: a rectangle however far off prints off the screen.
    int x = doubleToInt(rect.x_ - rect.w_ / 2.0);
    // Half the height comes off the centre: y_ 300 with h_ 40 starts the text at 280.
    int y = doubleToInt(rect.y_ - rect.h_ / 2.0);
    return printText(x, y, text, scale, static_cast<int>(colour.r_), static_cast<int>(colour.g_),
                     static_cast<int>(colour.b_), false, false, false);
}

EditBox::EditBox() = default;

EditBox::~EditBox()
{
    delete enabled_;
}

void EditBox::setMaxLength(unsigned int length)
{
    // Only a longer text is resized, since resize would pad a shorter one with zero characters up
    // to the limit.
    maxLength_ = length;
    if (text_.size() > maxLength_)
        text_.resize(maxLength_);
}

bool EditBox::insertChar(char character)
{
    if (text_.size() < maxLength_)
        text_.push_back(character);
    return true;
}

bool EditBox::erase()
{
    // pop_back on an empty string is undefined, hence the test.
    if (!text_.empty())
        text_.pop_back();
    return true;
}

Serializable* EditBox::getFocused()
{
    return isVisible() && isEnabled() ? this : nullptr;
}

bool EditBox::update(int dt)
{
    caretTimer_ += static_cast<unsigned int>(dt);
    return Blitable::update(dt);
}

bool EditBox::updateState()
{
    if (timerMax_ == 0) {
        caretTimer_ = 0;
    } else if (caretTimer_ >= timerMax_) {
        // Time past the period is dropped: with timerMax_ 500 and 30 ms frames the caret flips at
        // 510 and counts again from 0.
        caretVisible_ = !caretVisible_;
        caretTimer_ = 0;
    }
    return Blitable::updateState();
}

bool EditBox::setParam(const std::string& name, const std::string& value)
{
    unsigned int delay = 0;
    // A value that does not start with a number leaves the blink period as it was.
    if (name == "cursorDelay" && std::sscanf(value.c_str(), "%u", &delay) == 1)
        timerMax_ = delay;
    return DynamicObject::setParam(name, value);
}

void EditBox::onEvent(Event /*event*/) {}

bool EditBox::draw(const SDL_Rect* clip)
{
    if (enabled_ != nullptr)
        enabled_->drawClipped(clip);
    // The underscore goes onto a temporary copy, so "Ann" may show as "Ann_" while text_ stays
    // "Ann".
    const bool caret = timerMax_ > 0 && caretVisible_;
    return printMenuText(textPosition_, caret ? text_ + "_" : text_, "roster_fcolor");
}

double EditBox::moveX(double dx)
{
    if (enabled_ != nullptr)
        enabled_->moveX(dx);
    return 0.0;
}

double EditBox::moveY(double dy)
{
    if (enabled_ != nullptr)
        enabled_->moveY(dy);
    return 0.0;
}

bool EditBox::setX(double x)
{
    if (enabled_ != nullptr)
        enabled_->setX(x);
    return true;
}

bool EditBox::setY(double y)
{
    if (enabled_ != nullptr)
        enabled_->setY(y);
    return true;
}

bool EditBox::isInside(int x, int y) const
{
    return Clickable::isInside(x, y);
}

bool EditBox::onMouseOver()
{
    return DynamicObject::onMouseOver();
}

bool EditBox::onMouseOut()
{
    return DynamicObject::onMouseOut();
}

bool EditBox::onLDown(int /*x*/, int /*y*/)
{
    return false;
}

void EditBox::sleep()
{
    Blitable::sleep();
    if (enabled_ != nullptr)
        enabled_->sleep();
}

void EditBox::wakeUp()
{
    Blitable::wakeUp();
    if (enabled_ != nullptr)
        enabled_->wakeUp();
}

template <class Archive>
void EditBox::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("text_", text_);
    ar& make_nvp("maxLength_", maxLength_);
    serializeOwners(ar, "enabled_", enabled_);
    ar& make_nvp("position_", textPosition_);
    ar& make_nvp("timerMax_", timerMax_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::EditBox)
