#pragma once

#include <string>

namespace vantor {

// The current module name: the name of the scene the player is in, kept from the last
// scene that had one. Events posted without a module, the console and the key bindings
// take it.
std::string getLevelName();

// Called by the scene manager with the name of its current scene (the first visible entry
// of its list that is not a collectable item). A non-empty name becomes the current module
// name; an empty one (no such scene) leaves the remembered name as it is.
void rememberLevelName(const std::string& sceneName);

} // namespace vantor
