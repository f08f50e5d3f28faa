// The level and save reader: every input is loaded as a save while a small level runs, as
// the player's "continue" or a level change does, with the game's packs of the folder that
// VANTOR_FUZZ_GAME names mounted and its core file read. A file that is refused must leave
// the running level as it was; one that loads is played for a few frames (its level-loaded
// rules, steps, screens and effects) and cleared. The whole way a file takes: written,
// checked and inflated, then read (the level_archive target reads the archive alone,
// several times faster).

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "scene/core/Snapshot.h"
#include "scene/logic/ObjectManager.h"
#include "support/SmallLevelContent.h"

using namespace vantor;

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    fuzz::useScratchUserFolder();
    fuzz::useSampleGame();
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
        if (loadLevel(path, false, false))
            fuzz::playLoadedLevel();
    } catch (const fuzz::ProcessEnded&) {
        // A fatal ending past the read (the level's start-up work, its frames): the input
        // is done.
    }
    clearLevel();
    ObjectManager::ruleset_.clear();
    fuzz::startAgainIfEnded();
    return 0;
}
