/*
 * Picks the folder from the environment alone: an unset, empty or relative variable is passed
 * over, and the disk is not looked at.
 */
#include "platform/win32/UserFolders.h"

#include <cstdlib>

namespace vantor::platform {

std::optional<std::string> localAppDataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return std::string(xdg);
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.local/share";
    return std::nullopt;
}

} // namespace vantor::platform
