#include "scene/gui/Indicator.h"

#include "scene/core/ArchiveTypes.h"

namespace vantor {

Indicator::Indicator() = default;

Indicator::~Indicator() = default;

template <class Archive>
void Indicator::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("style_", style_);
    ar& make_nvp("str_", str_);
    ar& make_nvp("val_", val_);
    ar& make_nvp("minVal_", minVal_);
    ar& make_nvp("maxVal_", maxVal_);
    ar& make_nvp("minAngle_", minAngle_);
    ar& make_nvp("maxAngle_", maxAngle_);
    ar& make_nvp("curTimer_", curTimer_);
    ar& make_nvp("maxTimer_", maxTimer_);
    ar& make_nvp("timerActive_", timerActive_);
    serializeReferences(ar, "pointer_", pointer_);
    ar& make_nvp("center_", center_);
    ar& make_nvp("direction_", direction_);
    ar& make_nvp("perspective_", perspective_);
    ar& make_nvp("size_", size_);
    ar& make_nvp("font_", font_);
    ar& make_nvp("status_", indicatorStatus_);
    ar& make_nvp("resetCurTimer_", resetCurTimer_);
    ar& make_nvp("resetMaxTimer_", resetMaxTimer_);
}

void Indicator::sleep()
{
    if (pointer_ != nullptr)
        pointer_->sleep();
    CompositeObject::sleep();
}

void Indicator::wakeUp()
{
    if (pointer_ != nullptr)
        pointer_->wakeUp();
    CompositeObject::wakeUp();
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::Indicator)
