#pragma once

#include "scene/scenes/InputLayer.h"

namespace vantor {

// The modal GUI hook: while it is active it takes every button, the wheel included.
class GuiHookLayer final : public InputLayer {
public:
    std::string_view name() const override { return "gui"; }
    bool onDown(MouseInput& input) override;
    bool onUp(MouseInput& input) override;
    bool onWheel(MouseInput& input) override;
};

} // namespace vantor
