#include "scene/gameplay/CollectGroup.h"

#include "scene/core/ArchiveTypes.h"

namespace vantor {

CollectGroup::CollectGroup() = default;

CollectGroup::~CollectGroup()
{
    for (CollectObject* component : components_)
        delete component;
    delete groupInventory_;
}

template <class Archive>
void CollectGroup::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CollectObject", boost::serialization::base_object<CollectObject>(*this));
    ar& make_nvp("combineInSitu_", combineInSitu_);
    ar& make_nvp("components_", components_);
    serializeReferences(ar, "parent_", parent_);
    ar& make_nvp("groupName_", groupName_);
    ar& make_nvp("groupCount_", groupCount_);
    ar& make_nvp("groupInventory_", groupInventory_);
    ar& make_nvp("tempInventoryBounds_", tempInventoryBounds_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::CollectGroup)
