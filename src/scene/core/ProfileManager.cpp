#include "scene/core/ProfileManager.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/win32/Process.h"
#include "platform/win32/UserFolders.h"

namespace vantor {

namespace {

std::string findOrCreateDataFolder()
{
    auto base = platform::localAppDataFolder();
    std::error_code error;
    if (base) {
        std::filesystem::path folder = std::filesystem::path(*base) / ProfileManager::MAKER /
                                       ProfileManager::GAME_ID / ProfileManager::VERSION;
        std::filesystem::create_directories(folder, error);
        if (!error && std::filesystem::is_directory(folder, error))
            return folder.string();
    }
    std::cout << "CRITICAL ERROR: no application data folder found!" << std::endl;
    platform::exitProcess(42);
}

} // namespace

ProfileManager& ProfileManager::instance()
{
    static ProfileManager manager;
    return manager;
}

ProfileManager::ProfileManager() : dataFolder_(findOrCreateDataFolder()) {}

std::string ProfileManager::getUserFilePath(const std::string& fileName) const
{
    return dataFolder_ + "/" + fileName;
}

} // namespace vantor
