#pragma once

// Command bodies that move the view of the visible scene (ActionsCamera.cpp); bound in the
// command table.

#include <string>

namespace vantor {

class Action;

namespace commands {

// The visible scene's view moves to the action's rectangle or back to the saved full view,
// at once or over the argument's milliseconds ("zoom_time", "unzoom_time" by default)
// through a view step of the scene; then the command waits while that step leads the
// scene's sequence. params_ marks a move under way, so a saved game goes on waiting.
bool funcCameraZoom(Action& action, const std::string& source, const std::string& module);
bool funcCameraUnzoom(Action& action, const std::string& source, const std::string& module);
// The saved view becomes the global view again, at once.
bool funcCameraReset(Action& action, const std::string& source, const std::string& module);
// No effect.
bool funcCameraMove(Action& action, const std::string& source, const std::string& module);

} // namespace commands
} // namespace vantor
