#pragma once

// Command bodies that skip or solve the puzzle in front of the player and switch the skip
// and solve indicators (ActionsPuzzleHelp.cpp); bound in the command table.

#include <string>

namespace vantor {

class Action;

namespace commands {

// "on", "off": the indicator and its button on the inventory panel shown or hidden;
// "reset": the indicator recharges; "offer": the button alone, shown while the screen in
// front of the player holds a puzzle still in play and hidden where none is left. Otherwise the targets (no argument: every object of the
// module's scene) are asked to skip or solve themselves, each that is enabled, and "__game"
// posts whether any did (70 or 72 for "$skip", 69 or 71 for "$solve").
bool funcSkip(Action& action, const std::string& source, const std::string& module);
bool funcSolve(Action& action, const std::string& source, const std::string& module);

} // namespace commands
} // namespace vantor
