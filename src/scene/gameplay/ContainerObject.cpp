#include "scene/gameplay/ContainerObject.h"

#include "scene/core/ArchiveTypes.h"

namespace vantor {

namespace {

constexpr std::int32_t OT_COLLECTOBJECT = 6;
constexpr std::int32_t OT_COLLECTGROUP = 7;

} // namespace

ContainerObject::ContainerObject() = default;

ContainerObject::~ContainerObject() = default;

bool ContainerObject::hasUncollected() const
{
    for (Serializable* child : objects_) {
        if (child == nullptr)
            continue;
        const std::int32_t type = child->getType();
        if (type != OT_COLLECTOBJECT && type != OT_COLLECTGROUP)
            continue;
        const auto* item = dynamic_cast<const Clickable*>(child);
        if (item != nullptr && item->getDragType() != DRAG_IGNORE)
            return true;
    }
    return false;
}

template <class Archive>
void ContainerObject::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("openPos_", openPos_);
    ar& make_nvp("openPosColors_", openPosColors_);
    ar& make_nvp("closedPos_", closedPos_);
    ar& make_nvp("closedPosColors_", closedPosColors_);
    ar& make_nvp("firstSwitch_", firstSwitch_);
    ar& make_nvp("repeat_", repeat_);
    ar& make_nvp("delay_", delay_);
    ar& make_nvp("cursorAnimation_", cursorAnimation_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::ContainerObject)
