#pragma once

#include "scene/scenes/InputLayer.h"

namespace vantor {

// The cursor notes that the left button is down, then lets the press on.
class CursorPressLayer final : public InputLayer {
public:
    std::string_view name() const override { return "cursor"; }
    bool onDown(MouseInput& input) override;
};

} // namespace vantor
