#pragma once

// Command bodies that change the game's options and the debug switch
// (ActionsOptions.cpp); bound in the command table.

#include <string>

namespace vantor {

class Action;

namespace commands {

// "setting=value": a key alone (the source's own property), or a target, "." and a key.
// The target "__game" sets a configuration value, "__system" one of the player's options,
// any other target the named object's property. A malformed argument does nothing.
bool funcOption(Action& action, const std::string& source, const std::string& module);
// "general=toggle|on|off" switches "game_debug"; "log=text" writes the text to the log.
bool funcDebug(Action& action, const std::string& source, const std::string& module);

} // namespace commands
} // namespace vantor
