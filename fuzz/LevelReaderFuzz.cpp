// The level and save reader: every input is loaded as a save while a small level runs, as
// the player's "continue" or a level change does, with the game's packs of the folder that
// VANTOR_FUZZ_GAME names mounted. A file that is refused must leave the
// running level as it was; one that loads is played for a frame's worth of start-up work
// and cleared.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "scene/core/Snapshot.h"
#include "scene/logic/ObjectManager.h"
#include "scene/scenes/SceneManager.h"
#include "support/SmallLevelContent.h"
#include "vfs/Packs.h"
#include "vfs/PhysFS.h"

using namespace vantor;

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    fuzz::useScratchUserFolder();
    // The game's packs, as the program mounts them from the game's folder, so that the
    // pictures a level names are there and its reading goes past them.
    PhysFS::init(nullptr, false);
    if (const char* game = std::getenv("VANTOR_FUZZ_GAME")) {
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(game);
        mountPacks();
        std::filesystem::current_path(before);
    }
    SceneManager::instance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::scratchFile("input.sav");
    const std::string file = fuzz::asSnapshotFile(data, size);
    fuzz::writeFile(path, reinterpret_cast<const std::uint8_t*>(file.data()), file.size());

    clearLevel();
    ObjectManager::ruleset_.clear();
    test::buildSmallLevel();
    try {
        loadLevel(path, false, false);
    } catch (const fuzz::ProcessEnded&) {
        // A fatal ending past the read (the level's start-up work): the input is done.
    }
    clearLevel();
    ObjectManager::ruleset_.clear();
    return 0;
}
