#pragma once

#include "scene/scenes/InputLayer.h"

namespace vantor {

// The open journal: a left press outside it closes it, the wheel turns its pages when the
// object under the pointer does not take the step.
class JournalLayer final : public InputLayer {
public:
    std::string_view name() const override { return "journal"; }
    LayerHit hitAt(IntPoint point) const override;
    bool onDown(MouseInput& input) override;
    bool onWheel(MouseInput& input) override;
};

} // namespace vantor
