#include "scene/gameplay/ContainerObject.h"

namespace vantor {

namespace {

constexpr std::int32_t OT_COLLECTOBJECT = 6;
constexpr std::int32_t OT_COLLECTGROUP = 7;
constexpr std::int32_t DRAG_IGNORE = 3;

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

} // namespace vantor
