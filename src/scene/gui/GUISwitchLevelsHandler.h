#pragma once

#include "scene/gui/GUIManager.h"

namespace vantor {

// The one modal handler kind the GUI hook knows: it keeps a target and is ready as soon as
// it has one. Nothing in the game makes one, so the hook stays inactive.
class GUISwitchLevelsHandler : public IGUIHandler {
public:
    GUISwitchLevelsHandler() = default;

    // Forgets the target. True.
    bool reset() override;
    // False without a target; otherwise keeps it, then prepares and activates.
    bool attach(Serializable* target) override;
    bool activate() override { return true; }
    bool prepare() override { return true; }
    Serializable* getTarget() override { return target_; }
    bool update(int /*dt*/) override { return true; }

    Serializable* target_ = nullptr; // not owned
    int level_ = 0;
    bool switching_ = false;
    bool done_ = false;
};

} // namespace vantor
