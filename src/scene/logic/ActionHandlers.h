#pragma once

// What the command bodies of every family share: finding the objects a command argument
// names, and logging what it names in vain or cannot carry out yet. Internal to the action
// code; the bodies themselves are declared by their family headers (ActionsFlow.h, ...).

#include <string>
#include <string_view>
#include <vector>

namespace vantor {

class Action;
class Serializable;

namespace commands {

// The objects of an object name (any owner, "*" for a prefix) or of an object reference
// (owner ":" name, the module when no owner is given). A name that finds nothing is
// logged under the function's name; an empty name finds nothing silently.
std::vector<Serializable*> namedTargets(const Action& action, const std::string& name, const char* function);
std::vector<Serializable*> referencedTargets(const Action& action, const std::string& reference,
                                             const std::string& module, const char* function);
// Logs that the command's argument named nothing it could act on; the command goes on
// without it.
void logNoTarget(const Action& action, std::string_view name, const char* function = "vantor::Action::execute");

} // namespace commands
} // namespace vantor
