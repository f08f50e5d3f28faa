#pragma once

// Command bodies that drive the interface layer (ActionsInterface.cpp); bound in the command
// table.

#include <string>

namespace vantor {

class Action;

namespace commands {

// "off" hides the cursor layer; anything else shows it.
bool funcCursor(Action& action, const std::string& source, const std::string& module);
// The player's input as a whole.
bool funcControlsOn(Action& action, const std::string& source, const std::string& module);
bool funcControlsOff(Action& action, const std::string& source, const std::string& module);
// "walk", "zoom" or "move" (both) "=" "on", "off" or "toggle".
bool funcControls(Action& action, const std::string& source, const std::string& module);
// No effect of its own: content still carries the command.
bool funcGui(Action& action, const std::string& source, const std::string& module);
// "mode{time=ms}": the panel's main part fades in ("on", the default) or out ("off")
// over the time, holding the rule, then is shown or hidden.
bool funcUi(Action& action, const std::string& source, const std::string& module);
// A menu scene opens, or closes when it is the rule's own module.
bool funcPopup(Action& action, const std::string& source, const std::string& module);
bool funcPopdown(Action& action, const std::string& source, const std::string& module);
// Closes the first open menu; with none open, acts as "$popup".
bool funcPopdownLast(Action& action, const std::string& source, const std::string& module);
// The named screen's covered flag.
bool funcMock(Action& action, const std::string& source, const std::string& module);
bool funcUnmock(Action& action, const std::string& source, const std::string& module);
// "on", "off" or "shut" with {message=names;text=keys;diff=difficulties}.
bool funcMessage(Action& action, const std::string& source, const std::string& module);
// The player roster of the main menu ("__roster").
bool funcRosterAdd(Action& action, const std::string& source, const std::string& module);
bool funcRosterDelete(Action& action, const std::string& source, const std::string& module);
bool funcRosterUp(Action& action, const std::string& source, const std::string& module);
bool funcRosterDown(Action& action, const std::string& source, const std::string& module);
// The inventory panel.
bool funcInventoryOn(Action& action, const std::string& source, const std::string& module);
bool funcInventoryOff(Action& action, const std::string& source, const std::string& module);
bool funcInventoryOneForth(Action& action, const std::string& source, const std::string& module);
bool funcInventoryOneBack(Action& action, const std::string& source, const std::string& module);
bool funcInventoryListBack(Action& action, const std::string& source, const std::string& module);
bool funcInventoryListForth(Action& action, const std::string& source, const std::string& module);
// The journal: "toggle", "forth", "back", "down", "up", "a=page" and "d=page".
bool funcJournal(Action& action, const std::string& source, const std::string& module);

} // namespace commands
} // namespace vantor
