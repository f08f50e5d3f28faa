#include "scene/gui/Button.h"

#include "scene/core/ArchiveTypes.h"

namespace vantor {

Button::Button() = default;

Button::~Button()
{
    delete disabledImage_;
    delete pressedImage_;
    delete depressedImage_;
    delete hoveredImage_;
}

template <class Archive>
void Button::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("disabledImage_", disabledImage_);
    ar& make_nvp("pressedImage_", pressedImage_);
    ar& make_nvp("depressedImage_", depressedImage_);
    ar& make_nvp("hoveredImage_", hoveredImage_);
    ar& make_nvp("timer_", timer_);
    ar& make_nvp("state_", state_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::Button)
