#include "scene/gui/CheckBox.h"

#include "scene/core/ArchiveTypes.h"

namespace vantor {

CheckBox::CheckBox() = default;

CheckBox::~CheckBox()
{
    delete onImage_;
    delete offImage_;
    delete onHoveredImage_;
    delete offHoveredImage_;
}

template <class Archive>
void CheckBox::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("onImage_", onImage_);
    ar& make_nvp("offImage_", offImage_);
    ar& make_nvp("onHoveredImage_", onHoveredImage_);
    ar& make_nvp("offHoveredImage_", offHoveredImage_);
    ar& make_nvp("state_", state_);
    ar& make_nvp("group_", group_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::CheckBox)
