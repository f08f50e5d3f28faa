#pragma once

#include "scene/scenes/InputLayer.h"

namespace vantor {

// A menu or a dialog under the pointer takes its left presses itself.
class MenuDialogLayer final : public InputLayer {
public:
    std::string_view name() const override { return "menu-dialog"; }
    LayerHit hitAt(IntPoint point) const override;
    bool onDown(MouseInput& input) override;
};

} // namespace vantor
