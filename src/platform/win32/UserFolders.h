#pragma once

#include <optional>
#include <string>

namespace vantor::platform {

// The user's local application-data folder: $XDG_DATA_HOME when it is an absolute path,
// else $HOME/.local/share; nothing when neither gives a usable folder.
std::optional<std::string> localAppDataFolder();

} // namespace vantor::platform
