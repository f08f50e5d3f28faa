#include "scene/gui/EditBox.h"

#include "scene/core/ArchiveTypes.h"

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

template <class Archive>
void EditBox::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("text_", text_);
    ar& make_nvp("maxLength_", maxLength_);
    ar& make_nvp("enabled_", enabled_);
    ar& make_nvp("position_", textPosition_);
    ar& make_nvp("timerMax_", timerMax_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::EditBox)
