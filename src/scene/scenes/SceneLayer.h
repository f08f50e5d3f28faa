#pragma once

#include "scene/scenes/InputLayer.h"

namespace vantor {

// The bottom layer: the object under the pointer, or the top scene for a press on nothing.
// It takes whatever reaches it; a left press an object refuses is a misclick.
class SceneLayer final : public InputLayer {
public:
    std::string_view name() const override { return "scene"; }
    LayerHit hitAt(IntPoint point) const override;
    bool onDown(MouseInput& input) override;
    bool onUp(MouseInput& input) override;
    bool onWheel(MouseInput& input) override;
};

} // namespace vantor
