#include "vfs/Packs.h"

#include <iostream>

#include "scene/object/Logger.h"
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

} // namespace

void mountPacks()
{
    // One guard per pack: a missing sound pack must not leave the game without pictures.
    for (const Pack& pack : PACKS) {
        try {
            PhysFS::mount(pack.archive, pack.mountPoint, true);
        } catch (const PhysFS::Exception& e) {
            std::cout << "ERROR! Exception : " << e.what() << std::endl;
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
