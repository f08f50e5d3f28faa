#include "scene/gui/InventoryPosition.h"

#include "scene/core/ArchiveTypes.h"

namespace vantor {

InventoryPosition::InventoryPosition() = default;

InventoryPosition::~InventoryPosition() = default;

template <class Archive>
void InventoryPosition::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("content_", content_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::InventoryPosition)
