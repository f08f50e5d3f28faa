/*
 * Finds the open menu or panel dialog at a point and gives it left presses. The hit test's result
 * comes back to onDown() as input.hovered, where its type is checked.
 */
#include "scene/scenes/MenuDialogLayer.h"

#include "scene/gui/UI.h"
#include "scene/object/Serializable.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"

namespace vantor {

LayerHit MenuDialogLayer::hitAt(IntPoint p) const
{
    // An open menu is modal: it alone decides.
    for (Serializable* entry : SceneManager::scenes_) {
        if (entry != nullptr && entry->getType() == scene_types::OT_MENU && entry->isVisible()
            && entry->isSensitive()) {
            // The first visible, sensitive menu in the list decides. Where none of its objects is
            // hit, the menu itself is the answer.
            Serializable* hit = entry->getObjectAt(p.x, p.y);
            return LayerHit::at(hit != nullptr ? hit : entry);
        }
    }
    // A dialog on the panel.
    return LayerHit::atIfAny(SceneManager::getUI().getDialogAt(p.x, p.y));
}

bool MenuDialogLayer::onDown(MouseInput& input)
{
    Serializable* o = input.hovered;
    // An object inside a menu has its own type, so a press on it passes on here.
    if (!input.isLeft() || o == nullptr
        || (o->getType() != scene_types::OT_MENU && o->getType() != scene_types::OT_DIALOG))
        return false;
    o->onLDown(input.point.x, input.point.y);
    return true;
}

} // namespace vantor
