// The step kinds that hand the owning object between a scene, the inventory panel's top
// layer and the inventory, and the two hint flights between items and put targets.

#include "scene/gameplay/CollectObject.h"
#include "scene/logic/Stepper.h"
#include "scene/logic/StepperKinds.h"
#include "scene/scenes/SceneObjectTypes.h"

namespace vantor::step_kinds {

// Sends an item into the inventory panel: its drag type becomes "to inventory"; without
// arguments the panel slides in for it. Finished whatever the answer; anything but an item
// is left alone.
bool toInventory(Step& step, Serializable* object)
{
    const std::int32_t type = object->getType();
    if (type != scene_types::OT_COLLECTOBJECT && type != scene_types::OT_COLLECTGROUP)
        return true;
    auto* item = dynamic_cast<CollectObject*>(object);
    if (item == nullptr)
        return true;
    item->setDragType(scene_types::DRAG_TO_INVENTORY);
    item->moveToInventory(step.argv_.empty());
    return true;
}

} // namespace vantor::step_kinds
