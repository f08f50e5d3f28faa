#pragma once

#include "scene/scenes/InputLayer.h"

namespace vantor {

// A message on the panel that a click closes takes every press while it is shown, above the
// menus, dialogs, panel and scenes: the click that closes it, wherever it falls, reaches
// nothing under it (no button pressed, no way taken, no misclick counted).
class ModalMessageLayer final : public InputLayer {
public:
    std::string_view name() const override { return "modal-message"; }
    LayerHit hitAt(IntPoint point) const override;
    bool onDown(MouseInput& input) override;
    bool onWheel(MouseInput& input) override;
};

} // namespace vantor
