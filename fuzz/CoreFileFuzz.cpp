// The core file reader: the configuration map and the shared managers read from one input,
// as start-up reads "core.dat" (which then ends the program on a damaged file instead of
// going on).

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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::scratchFile(CORE_FILE_NAME);
    const std::string file = fuzz::asSnapshotFile(data, size);
    fuzz::writeFile(path, reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    try {
        SnapshotReader reader(path);
        SnapshotIArchive& archive = reader.openArchive();
        registerTypes(archive);
        try {
            readCore(archive);
        } catch (const std::exception&) {
            archive.deleteUnclaimed();
            throw;
        }
    } catch (const std::exception&) {
        // Refused (and logged): what start-up turns into its fatal ending.
    }
    // The pointer owns what the file gave it (its picture, captions and looks); the program
    // frees them at its end, so each input does too, or the next input's read and the
    // statics' end would find them unowned.
    Cursor::dispose();
    return 0;
}
