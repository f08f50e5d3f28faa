#pragma once

// Command bodies that move objects (ActionsMotion.cpp); bound in the command table.

#include <string>

namespace vantor {

class Action;

namespace commands {

// "[reference]{x=;y=;dx=;dy=;a=;r=;time=;speed=;damping=;nowait=}": places or moves the
// objects; unfinished while a visible one still moves, unless told nowait.
bool funcMove(Action& action, const std::string& source, const std::string& module);
// Queues a path move through points5d_ (with params_) on the referenced objects.
bool funcMoveComposite(Action& action, const std::string& source, const std::string& module);

} // namespace commands
} // namespace vantor
