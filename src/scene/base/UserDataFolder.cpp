#include "scene/base/UserDataFolder.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/win32/Process.h"
#include "platform/win32/UserFolders.h"

namespace vantor {

namespace fs = std::filesystem;

std::string UserDataFolder::find()
{
    // Asked every time: the folder may have been removed while the game runs.
    const auto base = platform::localAppDataFolder();
    std::string tried = "neither XDG_DATA_HOME nor HOME names an absolute folder";
    if (base) {
        const fs::path folder = fs::path(*base) / MAKER / GAME_ID / VERSION;
        std::error_code made;
        fs::create_directories(folder, made);
        std::error_code error;
        if (fs::is_directory(folder, error))
            return folder.string();
        // Built piece by piece: GCC 12 warns falsely (-Wrestrict) on literal + string chains.
        tried.assign(1, '"').append(folder.string()).append("\" cannot be made");
        if (made)
            tried.append(": ").append(made.message());
    }
    std::cout << "CRITICAL ERROR: no application data folder found! (" << tried << ")" << std::endl;
    platform::exitProcess(42);
}

} // namespace vantor
