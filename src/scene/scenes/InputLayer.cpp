// The walk through the input layers.
#include "scene/scenes/InputLayer.h"

#include <SDL/SDL_mouse.h>

#include "scene/object/Serializable.h"

namespace vantor {

bool MouseInput::isLeft() const
{
    return button == SDL_BUTTON_LEFT;
}

bool MouseInput::isRight() const
{
    return button == SDL_BUTTON_RIGHT;
}

bool MouseInput::isWheelUp() const
{
    return button == SDL_BUTTON_WHEELUP;
}

bool MouseInput::offerWheelToHovered() const
{
    // With nothing under the pointer the step stays untaken, and JournalLayer then scrolls its
    // pages instead.
    if (hovered == nullptr)
        return false;
    return isWheelUp() ? hovered->onWheelUp(point.x, point.y) : hovered->onWheelDown(point.x, point.y);
}

InputLayer* walkInputLayers(std::span<InputLayer* const> layers, InputHandler handler, MouseInput& input)
{
    // List order is priority: when the second of three layers answers true, the third never sees
    // the event, while the first has seen it and may have acted on it. Entries must not be null.
    for (InputLayer* layer : layers)
        if ((layer->*handler)(input))
            return layer;
    return nullptr;
}

Serializable* hitInputLayers(std::span<InputLayer* const> layers, IntPoint point)
{
    for (const InputLayer* layer : layers) {
        const LayerHit hit = layer->hitAt(point);
        // The object may be null here: the layer has decided that nothing is hit, and the layers
        // below are not asked.
        if (hit.decides)
            return hit.object;
    }
    return nullptr;
}

} // namespace vantor
