#pragma once

// Command bodies that steer a rule's flow (ActionsFlow.cpp); bound in the command table.

#include <string>

namespace vantor {

class Action;

namespace commands {

// The argument's milliseconds (a configuration reference allowed) of frame time pass.
bool funcWait(Action& action, const std::string& source, const std::string& module);
// "name{nowait=true}": fires the custom rule and waits for it, unless told nowait.
bool funcUevent(Action& action, const std::string& source, const std::string& module);
// Resets the referenced objects; alone, the owning rule re-arms itself instead.
bool funcReset(Action& action, const std::string& source, const std::string& module);
// Stops the motion of the referenced objects.
bool funcResetMove(Action& action, const std::string& source, const std::string& module);
// The named collectable items go into the inventory, sliding in or at once.
bool funcRequire(Action& action, const std::string& source, const std::string& module);
bool funcRequireSilent(Action& action, const std::string& source, const std::string& module);

} // namespace commands
} // namespace vantor
