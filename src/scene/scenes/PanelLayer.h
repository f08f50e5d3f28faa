#pragma once

#include "scene/scenes/InputLayer.h"

namespace vantor {

// The inventory panel takes a left press inside it (its fixed objects, pop-up messages among
// them, are inside it and hit before its items): its object under the pointer or the panel
// itself gets it, or the held item is offered there and goes back into the inventory when
// refused.
class PanelLayer final : public InputLayer {
public:
    std::string_view name() const override { return "panel"; }
    LayerHit hitAt(IntPoint point) const override;
    bool onDown(MouseInput& input) override;
};

} // namespace vantor
