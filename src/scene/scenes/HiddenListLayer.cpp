/*
 * Tells the enabled hidden-object list about left presses inside it, unless the journal is open,
 * and returns false in every case.
 */
#include "scene/scenes/HiddenListLayer.h"

#include "scene/gameplay/Hidden.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

bool HiddenListLayer::onDown(MouseInput& input)
{
    if (!input.isLeft() || SceneManager::journalActive_ || !SceneManager::hiddenActive_)
        return false;
    Hidden& hidden = SceneManager::getHidden();
    if (hidden.isInside(input.point.x, input.point.y) && hidden.isEnabled())
        hidden.onLDown(input.point.x, input.point.y);
    return false;
}

} // namespace vantor
