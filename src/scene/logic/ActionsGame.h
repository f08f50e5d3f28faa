#pragma once

// Command bodies that reach out of the running level (ActionsGame.cpp); bound in the
// command table.

#include <string>

namespace vantor {

class Action;

namespace commands {

// "on", "off", or "toggle" (also alone): the frame loop's pause.
bool funcGamePause(Action& action, const std::string& source, const std::string& module);
// Loading, saving, starting a game and going to the main menu, each behind the picture of
// file_ over rect_ while the level changes.
bool funcGameLoad(Action& action, const std::string& source, const std::string& module);
bool funcGameSave(Action& action, const std::string& source, const std::string& module);
bool funcGameStart(Action& action, const std::string& source, const std::string& module);
bool funcGameMain(Action& action, const std::string& source, const std::string& module);
// The renderer's snapshot display.
bool funcSnapshotOn(Action& action, const std::string& source, const std::string& module);
bool funcSnapshotOff(Action& action, const std::string& source, const std::string& module);
// A web link, or "@file" naming a file of the game folder that holds one, opens on the desktop.
bool funcUrl(Action& action, const std::string& source, const std::string& module);
// The current player's options: written to, or read again from, the settings file.
bool funcOptionsSave(Action& action, const std::string& source, const std::string& module);
bool funcOptionsLoad(Action& action, const std::string& source, const std::string& module);
// The orderly shutdown with exit code 0; does not return.
[[noreturn]] bool funcQuit(Action& action, const std::string& source, const std::string& module);

} // namespace commands
} // namespace vantor
