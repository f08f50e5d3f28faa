#include "scene/gameplay/CollectGroup.h"

namespace vantor {

CollectGroup::CollectGroup() = default;

CollectGroup::~CollectGroup()
{
    for (CollectObject* component : components_)
        delete component;
    delete groupInventory_;
}

} // namespace vantor
