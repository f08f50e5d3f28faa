#pragma once

// Command bodies that switch the state of named scene objects in one step
// (ActionsStates.cpp); bound in the command table. Names take an optional "owner:" in
// front, and a trailing "*" matches every name with that prefix; a name that finds nothing
// is logged and skipped.

#include <string>

namespace vantor {

class Action;

namespace commands {

// "[owner:]name": every object found is enabled; one the resting pointer is over gets its
// mouse-over at once.
bool funcOpen(Action& action, const std::string& source, const std::string& module);
// "[owner:]name": every object found is unlocked.
bool funcUnlock(Action& action, const std::string& source, const std::string& module);
// "name:index": the index joins the blocked rules of the puzzle controllers found. Any
// other form holds the rule at this command for good (logged once).
bool funcUnuse(Action& action, const std::string& source, const std::string& module);
// "[owner:]hide)show", "hide)" or "show": shows, then hides (a hidden object under the
// pointer gets its mouse-out).
bool funcReplace(Action& action, const std::string& source, const std::string& module);
// As "$replace" with fades over {time=ms} (500 by default).
bool funcReplaceF(Action& action, const std::string& source, const std::string& module);
// "start=name" sets the drawable's lens to the action's stored lens texture; "stop=name"
// switches it off.
bool funcLens(Action& action, const std::string& source, const std::string& module);
// "name=ms": the particle effects of the effect objects found are run ahead by that time.
bool funcWarmStart(Action& action, const std::string& source, const std::string& module);

} // namespace commands
} // namespace vantor
