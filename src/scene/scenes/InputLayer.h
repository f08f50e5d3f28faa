#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "scene/renderer/ScreenMode.h"

namespace vantor {

class Serializable;

// One mouse button event on its way through the input layers.
struct MouseInput {
    IntPoint point;                   // logical coordinates
    std::uint8_t button = 0;          // SDL's button number: 1 left, 2 middle, 3 right, 4 and 5 the wheel
    Serializable* hovered = nullptr;  // the object under the point, by the scene manager's hit test
    Serializable* held = nullptr;     // the object the cursor carries
    bool answer = true;               // what the scene manager's handler returns

    bool isLeft() const;
    bool isRight() const;
    bool isWheelUp() const;
    // Hands a wheel step to the object under the point; whether the object took it.
    bool offerWheelToHovered() const;
};

// What a layer would hit at a point: either it decides, and the hit test ends with its object
// (null: nothing is hit there), or it lets the point through to the layers below.
struct LayerHit {
    bool decides = false;
    Serializable* object = nullptr;

    static LayerHit through() { return {}; }
    static LayerHit at(Serializable* object) { return {true, object}; }
    // Decides only when it hits something.
    static LayerHit atIfAny(Serializable* object) { return {object != nullptr, object}; }
};

// A layer of the interface that mouse buttons pass through from the top down: each layer
// either takes the event, which ends the walk, or lets it on to the layers below. A press
// and a release walk the same layers in the same order; a wheel step is a press of its own.
// The hit test that finds the object under the pointer (hover, and the object a press is
// meant for) asks the same layers in the same order.
class InputLayer {
public:
    virtual ~InputLayer() = default;
    // A short name for traces and tests.
    virtual std::string_view name() const = 0;
    // What the layer would hit at the point, in logical coordinates.
    virtual LayerHit hitAt(IntPoint) const { return LayerHit::through(); }
    // Whether the layer took the event. A layer may act on an event and still pass it on.
    virtual bool onDown(MouseInput&) { return false; }
    virtual bool onUp(MouseInput&) { return false; }
    virtual bool onWheel(MouseInput&) { return false; }
};

using InputHandler = bool (InputLayer::*)(MouseInput&);

// Offers the input to the layers from the first on; the layer that took it, or null.
InputLayer* walkInputLayers(std::span<InputLayer* const> layers, InputHandler handler, MouseInput& input);

// The object under the point: the answer of the first layer that decides; null when none does.
Serializable* hitInputLayers(std::span<InputLayer* const> layers, IntPoint point);

// The scene manager's layers, topmost first.
std::span<InputLayer* const> sceneInputLayers();

} // namespace vantor
