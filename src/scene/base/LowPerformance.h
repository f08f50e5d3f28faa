#pragma once

namespace vantor {

// The low-performance mode (off at start): while it is on, drawable objects not marked
// for it are not drawn and give their textures back. Set from the player's profile and
// by the "low_performance" option.
bool isLowPerformance();
void setLowPerformance(bool on);

} // namespace vantor
