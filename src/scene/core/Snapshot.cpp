#include "scene/core/Snapshot.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <system_error>
#include <vector>

#include <zlib.h>

#include <boost/archive/archive_exception.hpp>
#include "scene/object/SnapshotIArchive.h"
#include <boost/archive/binary_oarchive.hpp>
#include <boost/iostreams/concepts.hpp>
#include <boost/iostreams/filtering_stream.hpp>
#include <boost/iostreams/operations.hpp>
#include <boost/serialization/nvp.hpp>

#include "platform/win32/Process.h"
#include "platform/win32/StopWatchdog.h"
#include "scene/base/Logger.h"
#include "scene/core/CoreFile.h"
#include "scene/core/FileReplacement.h"
#include "scene/core/GzipFilters.h"
#include "scene/core/LevelItems.h"
#include "scene/core/SnapshotItems.h"
#include "scene/core/TypeRegistration.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/Console.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/EffectBudget.h"
#include "scene/object/Event.h"
#include "scene/scenes/SceneManager.h"
#include "scene/sound/SoundManager.h"
#include "scene/text/DialogManager.h"
// The level's records reach these classes through pointers.
#include "scene/physical/Physical.h"
#include "scene/scenes/Scene.h"

namespace vantor {

namespace {

using snapshot::logError;
using snapshot::progress;

// Passes a snapshot's bytes on, before they are compressed: each chunk that comes back is
// progress that a stop request waits for, so that a long save is completed. Marked on this
// side, since a snapshot that compresses well reaches its file in few writes.
struct ProgressMarks : boost::iostreams::multichar_output_filter {
    template <class Sink>
    std::streamsize write(Sink& sink, const char* bytes, std::streamsize count)
    {
        platform::markProgress("writing a snapshot");
        return boost::iostreams::write(sink, bytes, count);
    }
};

} // namespace

// --- encoding ---

namespace {

void refuseLargerThanAnySnapshot(std::uintmax_t size, const std::string& what)
{
    if (size > SNAPSHOT_MOST_COMPRESSED)
        throw SnapshotError("\"" + what + "\" is larger than any snapshot (" + std::to_string(size) + " bytes)");
}

} // namespace

std::string inflateSnapshot(const std::string& compressed, const std::string& what)
{
    if (compressed.empty())
        throw SnapshotError("\"" + what + "\" is empty");
    if (compressed.size() < 18 || static_cast<unsigned char>(compressed[0]) != 0x1F
        || static_cast<unsigned char>(compressed[1]) != 0x8B)
        throw SnapshotError("\"" + what + "\" is not a gzip stream");
    refuseLargerThanAnySnapshot(compressed.size(), what);

    struct Inflating {
        z_stream stream{};
        ~Inflating() { inflateEnd(&stream); }
    } inflating;
    z_stream& stream = inflating.stream;
    // 16 + window bits: a gzip wrapper only, whose CRC-32 and length zlib checks.
    if (inflateInit2(&stream, 16 + SNAPSHOT_GZIP_WINDOW_BITS) != Z_OK)
        throw SnapshotError("cannot start decompressing \"" + what + "\"");

    // One byte past the most a snapshot holds tells a content that passes it.
    constexpr std::size_t room = SNAPSHOT_MOST_INFLATED + 1;
    const auto tooLarge = [&what] {
        return SnapshotError("\"" + what + "\" inflates to more than " + std::to_string(SNAPSHOT_MOST_INFLATED)
                             + " bytes, more than a snapshot holds");
    };
    std::string out;
    out.resize(std::min(compressed.size() * 4 + SNAPSHOT_BUFFER_SIZE, room));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::size_t produced = 0;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        if (produced == out.size()) {
            if (out.size() == room)
                throw tooLarge();
            out.resize(std::min(out.size() * 2, room));
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = static_cast<uInt>(out.size() - produced);
        result = inflate(&stream, Z_NO_FLUSH);
        platform::markProgress("reading a snapshot");
        produced = out.size() - stream.avail_out;
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            throw SnapshotError("\"" + what + "\" is truncated");
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            const std::string reason = stream.msg != nullptr ? stream.msg : "damaged data";
            throw SnapshotError("\"" + what + "\" is damaged: " + reason);
        }
    }
    if (produced > SNAPSHOT_MOST_INFLATED)
        throw tooLarge();
    if (stream.avail_in != 0)
        throw SnapshotError("\"" + what + "\" has data after the end of its gzip stream");
    out.resize(produced);
    return out;
}

std::string inflateSnapshotFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        throw SnapshotError("cannot open \"" + path + "\"");
    std::string compressed;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0)
        throw SnapshotError("cannot read \"" + path + "\"");
    // Refused before a byte of it is held.
    refuseLargerThanAnySnapshot(static_cast<std::uintmax_t>(size), path);
    compressed.resize(static_cast<std::size_t>(size));
    file.seekg(0, std::ios::beg);
    if (size > 0 && !file.read(compressed.data(), size))
        throw SnapshotError("cannot read \"" + path + "\"");
    return inflateSnapshot(compressed, path);
}

SnapshotReader::SnapshotReader(const std::string& path) : path_(path), data_(inflateSnapshotFile(path))
{
    // The signature is checked by hand first: the archive library would take the length
    // of a damaged signature at its word and try to allocate it.
    static constexpr char signature[] = "serialization::archive";
    constexpr std::uint64_t signatureLength = sizeof signature - 1;
    std::uint64_t length = 0;
    if (data_.size() < sizeof length + signatureLength
        || (std::memcpy(&length, data_.data(), sizeof length), length != signatureLength)
        || data_.compare(sizeof length, signatureLength, signature) != 0)
        throw SnapshotError("\"" + path_ + "\" is not a snapshot: no archive signature");
    // A throw-away archive reads and checks the rest of the header now, before the caller acts.
    try {
        SnapshotIArchive header(data_, 0);
    } catch (const boost::archive::archive_exception& e) {
        throw SnapshotError("\"" + path_ + "\" is not a snapshot: " + e.what());
    } catch (const SnapshotError& e) {
        throw SnapshotError("\"" + path_ + "\" is not a snapshot: " + e.what());
    }
}

SnapshotReader::~SnapshotReader() = default;

SnapshotIArchive& SnapshotReader::openArchive()
{
    archive_.reset();
    try {
        archive_ = std::make_unique<SnapshotIArchive>(data_, 0);
    } catch (const boost::archive::archive_exception& e) {
        throw SnapshotError("\"" + path_ + "\" is not a snapshot: " + e.what());
    } catch (const SnapshotError& e) {
        throw SnapshotError("\"" + path_ + "\" is not a snapshot: " + e.what());
    }
    return *archive_;
}

bool writeSnapshotFile(const std::string& path,
                       const std::function<void(boost::archive::binary_oarchive&)>& items)
{
    namespace io = boost::iostreams;
    std::string failure;
    const bool written = replaceFile(
        path,
        [&items](std::ostream& file) {
            io::filtering_ostream out;
            out.push(ProgressMarks(), SNAPSHOT_BUFFER_SIZE);
            out.push(io::gzip_compressor(io::gzip_params(SNAPSHOT_GZIP_LEVEL, io::gzip::deflated,
                                                         SNAPSHOT_GZIP_WINDOW_BITS, SNAPSHOT_GZIP_MEM_LEVEL,
                                                         io::gzip::default_strategy, "", "", 0),
                                         SNAPSHOT_BUFFER_SIZE));
            out.push(file);
            // Set only now: a chain without its sink counts as bad.
            out.exceptions(std::ios::badbit);
            {
                boost::archive::binary_oarchive archive(out, 0);
                registerTypes(archive);
                items(archive);
            }
            // Completes the gzip stream: the trailer goes out when the chain closes.
            out.flush();
            out.reset();
        },
        failure);
    if (!written)
        logError("vantor::writeSnapshotFile", "snapshot \"" + path + "\" not written (" + failure + "); the previous file is kept");
    return written;
}

// --- level snapshots ---

namespace {

// Every row's clear, in table order.
void clearLevelItems()
{
    for (const LevelItem& item : levelItems())
        if (item.clear != nullptr)
            item.clear();
}

// What a level leaves outside its items: the cursor's hold on its objects, the console.
void clearOutsideTheItems()
{
    Cursor::clear();
    consoleClear();
}

} // namespace

void clearLevel()
{
    clearLevelItems();
    clearOutsideTheItems();
}

void postLevelLoaded()
{
    // The module is filled in with the current one.
    ObjectManager::postEvent(Event("__system", ObjectEvent::LevelLoaded, 0, "", "", ""));
}

bool loadLevel(const std::string& path, bool keepJournal, bool keepInventory, bool startUp)
{
    progress() << "Loading level " << path << logEnd;

    // Read and check the whole file first: a missing or damaged file must not cost the
    // player the level that is running.
    std::unique_ptr<SnapshotReader> reader;
    try {
        reader = std::make_unique<SnapshotReader>(path);
    } catch (const SnapshotError& e) {
        logError("vantor::loadLevel", std::string("level not loaded: ") + e.what());
        return false;
    }

    const std::vector<std::string> inventory = SceneManager::getInventoryNames();
    const std::vector<std::string> journalPages = SceneManager::getJournalPageNames();

    progress() << "clearLevel()" << logEnd;
    // An archive can still turn out damaged item by item, after the engine is emptied: during
    // play the running level waits aside, whole, to be put back then. At start-up there is
    // nothing to go back to.
    std::optional<SetAsideLevel> running;
    if (startUp)
        clearLevel();
    else
        running.emplace();
    progress() << "initLevel()" << logEnd;
    progress() << "loadCore()" << logEnd;
    progress() << "Preparing to load level \"" << path << "\"" << logEnd;
    progress() << "Pushing decompressor" << logEnd;
    progress() << "Pushing input stream" << logEnd;
    progress() << "Creating archive" << logEnd;
    SnapshotIArchive* archive = nullptr;
    try {
        archive = &reader->openArchive();
    } catch (const SnapshotError& e) {
        progress() << "Exception " << e.what() << logEnd;
        platform::exitProcess(42);
    }
    progress() << "Registering types" << logEnd;
    registerTypes(*archive);
    progress() << "Loading level file " << path << logEnd;

    try {
        readLevelItems(*archive);
    } catch (...) {
        // However the read ends (refused, or the program ending inside it: a picture or a
        // person a woken object misses), what a damaged file made is freed now, not left
        // behind: what the items took in with their clear, what nothing took in with it.
        clearLevelItems();
        archive->deleteUnclaimed();
        try {
            throw;
        } catch (const std::exception& e) {
            // The item has logged the failure.
            if (!running)
                platform::exitProcess(42);
            running->putBack();
            logError("vantor::loadLevel",
                     "level \"" + path + "\" not loaded: " + e.what() + "; the running level goes on");
            return false;
        }
    }
    // The level that was running ends here, as clearing ends a level.
    if (running) {
        running->end();
        clearOutsideTheItems();
    }
    // The level read logs its own first refused effect (EffectBudget); a file refused has
    // returned above, leaving the running level as it was, its refusal logged or not.
    EffectBudget::newLevel();
    if (keepInventory)
        SceneManager::restoreInventory(inventory);
    if (keepJournal)
        SceneManager::restoreJournalPages(journalPages);
    postLevelLoaded();
    progress() << "Loading level " << path << " done!" << logEnd;
    return true;
}

bool compileLevel(const std::string& path)
{
    return writeSnapshotFile(path, [](boost::archive::binary_oarchive& archive) {
        for (const LevelItem& item : levelItems())
            item.write(archive, item.name, item.announcement);
    });
}

bool loadLevelFile(const std::string& name, const std::string& extension, bool keepJournal, bool keepInventory,
                   bool startUp)
{
    return loadLevel(name + "." + extension, keepJournal, keepInventory, startUp);
}

bool compileLevelFile(const std::string& name, const std::string& extension)
{
    return compileLevel(name + "." + extension);
}

void loadLevelFileOrExit(const std::string& name, const std::string& extension)
{
    if (!loadLevelFile(name, extension, false, false, true)) {
        std::cout << "CRITICAL ERROR: cannot load the level \"" << name << "." << extension << "\"" << std::endl;
        platform::exitProcess(42);
    }
}

bool loadAutosave()
{
    return loadLevelFile("autosave", "sav", false, false);
}

bool compileCoreAndLevel(const std::string& name)
{
    const bool core = compileCore();
    const bool level = compileLevelFile(name, "dat");
    return core && level;
}

} // namespace vantor
