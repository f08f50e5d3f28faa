#pragma once

// Command bodies over the logic variables (ActionsVariables.cpp); bound in the command table.

#include <string>

namespace vantor {

class Action;

namespace commands {

// "name=value": sets the variable.
bool funcVset(Action& action, const std::string& source, const std::string& module);
// "name": removes, puts aside or restores the variable.
bool funcVunset(Action& action, const std::string& source, const std::string& module);
bool funcVpush(Action& action, const std::string& source, const std::string& module);
bool funcVpop(Action& action, const std::string& source, const std::string& module);
// "name=value{true=rule;false=rule;nowait=bool}": fires the custom rule the options give
// for the outcome and waits for it, unless told nowait; later calls only watch that rule.
bool funcVtest(Action& action, const std::string& source, const std::string& module);
// The same over "a=1|b=2{...}": every pair must hold, or one is enough.
bool funcVtestand(Action& action, const std::string& source, const std::string& module);
bool funcVtestor(Action& action, const std::string& source, const std::string& module);

} // namespace commands
} // namespace vantor
