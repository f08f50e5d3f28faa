#include "scene/puzzles/LockPanel.h"

namespace vantor {

LockPanelButton::LockPanelButton() = default;

LockPanelButton::~LockPanelButton() = default;

LockPanel::LockPanel() = default;

LockPanel::~LockPanel() = default;

} // namespace vantor
