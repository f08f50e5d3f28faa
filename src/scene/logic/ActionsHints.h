#pragma once

// Command bodies for the player's help and goals (ActionsHints.cpp); bound in the command
// table.

#include <string>

namespace vantor {

class Action;

namespace commands {

// No argument: the visible scene's most urgent hintable object shows a hint (events 24),
// or it refuses (events 27); with none, the exits or the zoom's close buttons are pointed
// at. "on", "off", "reset": the hint indicator and button.
bool funcHint(Action& action, const std::string& source, const std::string& module);
bool funcHiddenActivate(Action& action, const std::string& source, const std::string& module);
bool funcHiddenDeactivate(Action& action, const std::string& source, const std::string& module);
// "set" or "set=count": the set is prepared, compact names on, and shuffled.
bool funcHiddenInit(Action& action, const std::string& source, const std::string& module);
// "set{compactNames=bool}".
bool funcHiddenOptions(Action& action, const std::string& source, const std::string& module);
bool funcHiddenReset(Action& action, const std::string& source, const std::string& module);
// "count": that many random objects of the current set blink.
bool funcHiddenHint(Action& action, const std::string& source, const std::string& module);
// The task becomes active or completed; an unknown task is logged and skipped.
bool funcTodo(Action& action, const std::string& source, const std::string& module);
bool funcDone(Action& action, const std::string& source, const std::string& module);

} // namespace commands
} // namespace vantor
