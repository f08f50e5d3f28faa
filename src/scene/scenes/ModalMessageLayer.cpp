#include "scene/scenes/ModalMessageLayer.h"

#include "scene/gui/UI.h"
#include "scene/object/Serializable.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

LayerHit ModalMessageLayer::hitAt(IntPoint /*point*/) const
{
    return LayerHit::atIfAny(SceneManager::getUI().getModalPopup());
}

bool ModalMessageLayer::onDown(MouseInput& input)
{
    Serializable* message = SceneManager::getUI().getModalPopup();
    if (message == nullptr)
        return false;
    // Only the left button closes it; any other press is swallowed all the same.
    if (input.isLeft())
        message->onLDown(input.point.x, input.point.y);
    return true;
}

bool ModalMessageLayer::onWheel(MouseInput& /*input*/)
{
    return SceneManager::getUI().getModalPopup() != nullptr;
}

} // namespace vantor
