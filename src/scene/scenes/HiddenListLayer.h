#pragma once

#include "scene/scenes/InputLayer.h"

namespace vantor {

// The open hidden-object list hears a left press inside it and lets the press on.
class HiddenListLayer final : public InputLayer {
public:
    std::string_view name() const override { return "hidden-list"; }
    bool onDown(MouseInput& input) override;
};

} // namespace vantor
