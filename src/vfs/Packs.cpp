#include "vfs/Packs.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "scene/base/Logger.h"
#include "vfs/PhysFS.h"

namespace vantor {

namespace {

constexpr const char* FILE_NAME = "src/vfs/Packs";

struct Pack {
    const char* archive;
    const char* mountPoint;
};

// In mounting order: each pack is appended behind the ones before it.
constexpr Pack PACKS[] = {
    {"sounds.pak", "/sounds"},
    {"textures.pak", "/textures"},
};

// Why a pack did not mount, in words, with the file it looked for: the archive library's
// own text ("not found", "unsupported") names neither.
std::string packTrouble(const std::string& archive)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(archive, error);
    const std::string where = "\"" + (error ? archive : path.string()) + "\"";
    if (!std::filesystem::exists(path, error))
        return "the pack " + where + " is missing (the game is started from another folder than its own?)";
    return "the pack " + where + " cannot be read as an archive: it is damaged or no ZIP file";
}

} // namespace

void mountPacks(const std::string& folder)
{
    // One guard per pack: a missing sound pack must not leave the game without pictures.
    for (const Pack& pack : PACKS) {
        const std::string archive =
            folder.empty() ? std::string(pack.archive) : (std::filesystem::path(folder) / pack.archive).string();
        try {
            PhysFS::mount(archive, pack.mountPoint, true);
        } catch (const PhysFS::Exception& e) {
            std::cout << "ERROR! Exception : " << e.what() << ": " << packTrouble(archive) << std::endl;
        }
    }
}

bool deinitForExit() noexcept
{
    try {
        if (!PhysFS::isInit())
            return true;
        PhysFS::deinit();
        return true;
    } catch (const std::exception& e) {
        try {
            VLOG(LOG_DEBUG, FILE_NAME, "vantor::deinitForExit")
                << "ERROR: the virtual file system did not shut down: " << e.what() << logEnd;
        } catch (...) {
            // The exit goes on even when the log cannot take the line.
        }
    }
    return false;
}

} // namespace vantor
