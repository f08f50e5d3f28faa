#include "scene/gui/EditBox.h"

namespace vantor {

EditBox::EditBox() = default;

EditBox::~EditBox()
{
    delete enabled_;
}

void EditBox::setMaxLength(unsigned int length)
{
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
    if (!text_.empty())
        text_.pop_back();
    return true;
}

Serializable* EditBox::getFocused()
{
    return isVisible() && isEnabled() ? this : nullptr;
}

} // namespace vantor
