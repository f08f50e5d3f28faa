#pragma once

#include "scene/scenes/InputLayer.h"

namespace vantor {

// The object the cursor carries: a left press or release offers it to the object under the
// pointer, a right press gives it back.
class HeldItemLayer final : public InputLayer {
public:
    std::string_view name() const override { return "held-item"; }
    bool onDown(MouseInput& input) override;
    bool onUp(MouseInput& input) override;
};

} // namespace vantor
