#pragma once

// Command bodies that change scenes (ActionsScenes.cpp); bound in the command table.

#include <string>

namespace vantor {

class Action;

namespace commands {

// "[scene:]target": the scene's walk zone to that target answers the mouse again.
bool funcConnect(Action& action, const std::string& source, const std::string& module);
// "scene:target": that walk zone is switched off; "target" alone closes the top zoom.
bool funcDisconnect(Action& action, const std::string& source, const std::string& module);
// Every screen closes and the named one opens, in this frame.
bool funcGoto(Action& action, const std::string& source, const std::string& module);
// "scene{autosave=false}": dims, switches and brightens over the next frames.
bool funcWalk(Action& action, const std::string& source, const std::string& module);

} // namespace commands
} // namespace vantor
