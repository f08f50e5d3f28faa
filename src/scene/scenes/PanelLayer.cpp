#include "scene/scenes/PanelLayer.h"

#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

LayerHit PanelLayer::hitAt(IntPoint p) const
{
    // The panel's objects and items, then the frame overlays.
    UI& ui = SceneManager::getUI();
    if (Serializable* hit = ui.getObjectAt(p.x, p.y))
        return LayerHit::at(hit);
    return LayerHit::atIfAny(ui.getOverlayObjectAt(p.x, p.y));
}

bool PanelLayer::onDown(MouseInput& input)
{
    // The hidden-object list stands in the panel's place while it is open.
    if (!input.isLeft() || SceneManager::journalActive_ || SceneManager::hiddenActive_)
        return false;
    UI& ui = SceneManager::getUI();
    const IntPoint p = input.point;
    if (!ui.isInside(p.x, p.y) || !ui.isEnabled())
        return false;
    Serializable* held = input.held;
    if (held == nullptr) {
        if (input.hovered != nullptr)
            input.hovered->onLDown(p.x, p.y);
        else
            ui.onLDown(p.x, p.y);
    } else if (!held->dropOn(input.hovered) && SceneManager::moveToInventory(held, true)) {
        // Refused by what lies in the panel: the item goes back in.
        Cursor::dropDragged();
    }
    return true;
}

} // namespace vantor
