/*
 * Routes mouse buttons to GUIManager while it is active and lets them through while it is not.
 * Presses and wheel steps are taken without an answer, whereas a release also stores the hook's
 * result for the scene manager.
 */
#include "scene/scenes/GuiHookLayer.h"

#include <SDL/SDL_mouse.h>

#include "scene/gui/GUIManager.h"

namespace vantor {

bool GuiHookLayer::onDown(MouseInput& input)
{
    GUIManager& gui = GUIManager::instance();
    if (!gui.isActive())
        return false;
    // Left and right are taken here; a press of another button passes on.
    if (input.isLeft())
        gui.onLDown();
    else if (input.isRight())
        gui.onRDown();
    else
        return false;
    return true;
}

bool GuiHookLayer::onUp(MouseInput& input)
{
    GUIManager& gui = GUIManager::instance();
    if (!gui.isActive())
        return false;
    // The wheel's release is a second step for the hook.
    switch (input.button) {
    // The hook's result goes into input.answer; the true returned here only says that the walk
    // ends.
    case SDL_BUTTON_LEFT: input.answer = gui.onLUp(); return true;
    case SDL_BUTTON_RIGHT: input.answer = gui.onRUp(); return true;
    case SDL_BUTTON_WHEELUP: input.answer = gui.onWheelUp(); return true;
    case SDL_BUTTON_WHEELDOWN: input.answer = gui.onWheelDown(); return true;
    default: return false;
    }
}

bool GuiHookLayer::onWheel(MouseInput& input)
{
    GUIManager& gui = GUIManager::instance();
    if (!gui.isActive())
        return false;
    input.isWheelUp() ? gui.onWheelUp() : gui.onWheelDown();
    return true;
}

} // namespace vantor
