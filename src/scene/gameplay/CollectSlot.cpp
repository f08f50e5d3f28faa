#include "scene/gameplay/CollectSlot.h"

#include "scene/core/ArchiveTypes.h"

namespace vantor {

CollectSlot::CollectSlot() = default;

CollectSlot::~CollectSlot() = default;

template <class Archive>
void CollectSlot::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("collect_", collect_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::CollectSlot)
