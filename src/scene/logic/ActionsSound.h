#pragma once

// Command bodies that play and stop named sounds and set the volumes of the sound groups
// (ActionsSound.cpp); bound in the command table.

#include <string>

namespace vantor {

class Action;

namespace commands {

// "name" loops until stopped; "name=N" plays N times.
bool funcSoundplay(Action& action, const std::string& source, const std::string& module);
// "name", "name=N" or "name=N{fadetime=ms}": fading in.
bool funcSoundplayf(Action& action, const std::string& source, const std::string& module);
// "name" stops the sound; "$soundstopf" takes "name{fadetime=ms}" and fades it out.
bool funcSoundstop(Action& action, const std::string& source, const std::string& module);
bool funcSoundstopf(Action& action, const std::string& source, const std::string& module);
// "[group=]volume", the volume a number or "^slider".
bool funcSoundvol(Action& action, const std::string& source, const std::string& module);

} // namespace commands
} // namespace vantor
