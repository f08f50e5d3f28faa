// The core file reader: the configuration map and the shared managers read from one input,
// as start-up reads "core.dat" (which then ends the program on a damaged file instead of
// going on). Each effect a file that is read defines is then built and run for a few
// frames, as a level's generators run it, with the game's packs of the folder that
// VANTOR_FUZZ_GAME names mounted for the effects' pictures.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "FuzzSupport.h"
#include "scene/core/CoreFile.h"
#include "scene/core/Snapshot.h"
#include "scene/core/TypeRegistration.h"
#include "scene/gui/Cursor.h"
#include "scene/object/SnapshotIArchive.h"

using namespace vantor;

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    fuzz::useScratchUserFolder();
    fuzz::mountSampleGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::scratchFile(CORE_FILE_NAME);
    const std::string file = fuzz::asSnapshotFile(data, size);
    fuzz::writeFile(path, reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    bool read = false;
    try {
        SnapshotReader reader(path);
        SnapshotIArchive& archive = reader.openArchive();
        registerTypes(archive);
        try {
            readCore(archive);
        } catch (...) {
            archive.deleteUnclaimed();
            throw;
        }
        read = true;
    } catch (const std::exception&) {
        // Refused (and logged): what start-up turns into its fatal ending.
    } catch (const fuzz::ProcessEnded&) {
        // A fatal ending while the file was read: the input is done.
    }
    // What an effect does while it runs is the game's frame: an exception out of it ends
    // the game, and so fails the input.
    try {
        if (read)
            fuzz::playEveryEffect();
    } catch (const fuzz::ProcessEnded&) {
        // A fatal ending while an effect was built or ran: the input is done.
    }
    // The pointer owns what the file gave it (its picture, captions and looks); the program
    // frees them at its end, so each input does too, or the next input's read and the
    // statics' end would find them unowned.
    Cursor::dispose();
    return 0;
}
