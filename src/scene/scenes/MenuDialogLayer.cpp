#include "scene/scenes/MenuDialogLayer.h"

#include "scene/object/Serializable.h"
#include "scene/scenes/SceneObjectTypes.h"

namespace vantor {

bool MenuDialogLayer::onDown(MouseInput& input)
{
    Serializable* o = input.hovered;
    if (!input.isLeft() || o == nullptr
        || (o->getType() != scene_types::OT_MENU && o->getType() != scene_types::OT_DIALOG))
        return false;
    o->onLDown(input.point.x, input.point.y);
    return true;
}

} // namespace vantor
