#pragma once

// Command bodies that act on scene objects (ActionsObjects.cpp); bound in the command table.

#include <string>

namespace vantor {

class Action;

namespace commands {

// The objects named by the argument (any owner): their own operation of that name.
bool funcInvoke(Action& action, const std::string& source, const std::string& module);
bool funcRevoke(Action& action, const std::string& source, const std::string& module);
bool funcStart(Action& action, const std::string& source, const std::string& module);
bool funcStop(Action& action, const std::string& source, const std::string& module);
// Resets the named objects.
bool funcInit(Action& action, const std::string& source, const std::string& module);
// Detaches and deletes the named objects.
bool funcDelete(Action& action, const std::string& source, const std::string& module);
// On the referenced objects ("name" in the module, or "owner:name").
bool funcLock(Action& action, const std::string& source, const std::string& module);
// A left click at the object's centre, through its own button handlers.
bool funcClick(Action& action, const std::string& source, const std::string& module);
// Disabled; the pointer leaves it when it is over it.
bool funcClose(Action& action, const std::string& source, const std::string& module);
// A right click on the item held on the cursor.
bool funcRclick(Action& action, const std::string& source, const std::string& module);
// The held item is released at the pointer.
bool funcRelease(Action& action, const std::string& source, const std::string& module);
bool funcDialogStart(Action& action, const std::string& source, const std::string& module);

} // namespace commands
} // namespace vantor
