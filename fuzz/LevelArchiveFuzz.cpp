// The level reader's archive alone: every input is read as a level's archive straight from
// memory, the way a load reads a checked file's contents: the level is cleared and the items
// read; a refused archive frees what nothing took in, one that is read is played for a few
// frames as level_reader plays it. Set up once, as level_reader is (the game's packs and
// core file): there is neither a file, nor the gzip layer, nor a running level to keep and
// read back per input (level_reader covers those), so several times more inputs run than
// through level_reader. An input in the gzip layer (a kept save) is inflated first, so both
// level targets replay the same files.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#include "FuzzSupport.h"
#include "scene/core/LevelItems.h"
#include "scene/core/Snapshot.h"
#include "scene/core/TypeRegistration.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/SnapshotIArchive.h"

using namespace vantor;

namespace {

// What a level file's reader checks before the running level is touched: the archive's
// signature, by hand (the archive library would take a damaged signature's length at its
// word), then the rest of its header.
bool hasArchiveHeader(const std::string& bytes)
{
    static constexpr char signature[] = "serialization::archive";
    constexpr std::uint64_t signatureLength = sizeof signature - 1;
    std::uint64_t length = 0;
    if (bytes.size() < sizeof length + signatureLength)
        return false;
    std::memcpy(&length, bytes.data(), sizeof length);
    if (length != signatureLength || bytes.compare(sizeof length, signatureLength, signature) != 0)
        return false;
    try {
        SnapshotIArchive header(bytes, 0);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void readInput(const std::string& bytes)
{
    if (!hasArchiveHeader(bytes))
        return;
    SnapshotIArchive archive(bytes, 0);
    registerTypes(archive);
    try {
        readLevelItems(archive);
    } catch (...) {
        // Refused (a std::exception), or the program ended while the items were read.
        clearLevel();
        archive.deleteUnclaimed();
        try {
            throw;
        } catch (const std::exception&) {
            return;
        }
    }
    postLevelLoaded();
    fuzz::playLoadedLevel();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    fuzz::useScratchUserFolder();
    fuzz::useSampleGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f
            && static_cast<unsigned char>(bytes[1]) == 0x8b)
            bytes = inflateSnapshot(bytes, "the input");
        readInput(bytes);
    } catch (const fuzz::ProcessEnded&) {
        // A fatal ending past the read (the level's start-up work): the input is done.
    } catch (const SnapshotError&) {
        // A damaged gzip layer: refused before the level is touched.
    }
    clearLevel();
    ObjectManager::ruleset_.clear();
    fuzz::startAgainIfEnded();
    return 0;
}
