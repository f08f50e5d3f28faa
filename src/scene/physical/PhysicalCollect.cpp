#include "scene/physical/PhysicalCollect.h"

#include "scene/core/ArchiveTypes.h"

namespace vantor {

PhysicalCollect::~PhysicalCollect() = default;

PhysicalCollectSlot::~PhysicalCollectSlot() = default;

template <class Archive>
void PhysicalCollect::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("Physical", boost::serialization::base_object<Physical>(*this));
}

template <class Archive>
void PhysicalCollectSlot::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("Physical", boost::serialization::base_object<Physical>(*this));
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PhysicalCollect)
VANTOR_INSTANTIATE_SERIALIZE(vantor::PhysicalCollectSlot)
