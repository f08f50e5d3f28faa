/*
 * Turns left presses and releases into drops of the carried object, and right presses into its
 * onRDown().
 */
#include "scene/scenes/HeldItemLayer.h"

#include "scene/object/Serializable.h"

namespace vantor {

bool HeldItemLayer::onDown(MouseInput& input)
{
    Serializable* held = input.held;
    if (held == nullptr)
        return false;
    if (input.isLeft()) {
        if (input.hovered == nullptr)
            return false;
        // The result is not looked at: the press is taken even when the drop is refused.
        held->dropOn(input.hovered);
        return true;
    }
    if (input.isRight()) {
        if (held->isEnabled())
            held->onRDown(input.point.x, input.point.y);
        return true;
    }
    return false;
}

bool HeldItemLayer::onUp(MouseInput& input)
{
    Serializable* o = input.hovered;
    // acceptsDrop() is asked before dropOn(), so a release over an object that takes no drops
    // passes on.
    return input.isLeft() && input.held != nullptr && o != nullptr && o->acceptsDrop() && input.held->dropOn(o);
}

} // namespace vantor
