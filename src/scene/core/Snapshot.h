#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "scene/object/SnapshotError.h"

namespace boost::archive {
class binary_oarchive;
} // namespace boost::archive

namespace vantor {

class SnapshotIArchive;

// --- the snapshot file encoding, shared by levels, saves and "core.dat" ---
// A plain binary file holding one gzip stream (deflate, level -1, window 15 bits, memory
// level 8, default strategy, no name, no comment, time 0), and in it one binary archive
// with the standard header, the engine's classes registered in their fixed order, then
// the file's items, each a manager stored by value.

// The gzip stream's parameters, as written (and, for the window and buffer, as read).
inline constexpr int SNAPSHOT_GZIP_LEVEL = -1;
inline constexpr int SNAPSHOT_GZIP_WINDOW_BITS = 15;
inline constexpr int SNAPSHOT_GZIP_MEM_LEVEL = 8;
inline constexpr std::size_t SNAPSHOT_BUFFER_SIZE = 4096;

// The most bytes a snapshot inflates to. The sample game's largest level inflates to about
// 156 KB: this leaves a hundred times that for real levels, while a file of a megabyte or two
// of compressed zeros, which would inflate to gigabytes, is refused once its content passes
// it, having cost the reader no more than this (and half as much again as its buffer grows).
inline constexpr std::size_t SNAPSHOT_MOST_INFLATED = 16 * 1024 * 1024;
// The largest gzip file the writer makes of that much content, at worst (zlib's bound on a
// deflate stream, with gzip's 18 bytes of header and trailer): a larger file cannot be one of
// its snapshots, and is refused before it is read.
inline constexpr std::size_t SNAPSHOT_MOST_COMPRESSED = SNAPSHOT_MOST_INFLATED + (SNAPSHOT_MOST_INFLATED >> 12)
                                                        + (SNAPSHOT_MOST_INFLATED >> 14)
                                                        + (SNAPSHOT_MOST_INFLATED >> 25) + 7 + 18;

// The whole decompressed content of a gzip file. The file is read whole and inflated in
// memory so that its integrity (gzip header, CRC-32 and length in the trailer, nothing
// after the stream) is known before anything acts on it. A file larger than
// SNAPSHOT_MOST_COMPRESSED, or whose content passes SNAPSHOT_MOST_INFLATED, is refused, the
// inflating stopped there. Throws SnapshotError.
std::string inflateSnapshotFile(const std::string& path);
// The same for gzip bytes already in memory; `what` names them in the error text.
std::string inflateSnapshot(const std::string& compressed, const std::string& what);

// A snapshot being read: the checked, decompressed file and the archive over it.
class SnapshotReader {
public:
    // Reads and inflates the file and checks the archive header, so that a damaged file is
    // refused before the caller touches the running game. Throws SnapshotError.
    explicit SnapshotReader(const std::string& path);
    ~SnapshotReader();
    SnapshotReader(const SnapshotReader&) = delete;
    SnapshotReader& operator=(const SnapshotReader&) = delete;

    // Creates the archive over the data (the header is read again); registerTypes and the
    // items follow. Throws SnapshotError.
    SnapshotIArchive& openArchive();
    SnapshotIArchive& archive() { return *archive_; }

    const std::string& data() const { return data_; }

private:
    std::string path_;
    std::string data_;
    std::unique_ptr<SnapshotIArchive> archive_;
};

// Writes a snapshot: the archive (classes registered) is handed to `items`, which writes
// the file's items. The file is first written next to the target under a temporary name
// and renamed over it only when complete, so a failed write (a throwing item, a full
// disk, an unwritable folder) leaves any earlier file at the path as it was; the failure
// is logged with an "ERROR: " line and false is returned.
bool writeSnapshotFile(const std::string& path,
                       const std::function<void(boost::archive::binary_oarchive&)>& items);

// --- level snapshots: levels, "main.dat", "start.dat" and saves ---

// Replaces the running level by the snapshot at the path. The file is read and checked
// before the level is touched: a missing or damaged file is logged with an "ERROR: " line,
// leaves the running level untouched and gives false. A file that passes those checks but
// whose items turn out damaged is refused the same way: the running level, set aside whole
// (see SetAsideLevel) while the file was read into the emptied engine, is put back, the very
// objects it held. At start-up (`startUp`) the level is cleared instead, there being none to
// go back to: such a file ends the process (exit code 42). A level read logs its own first
// effect refused for want of room (EffectBudget); a refused file's running level does not.
bool loadLevel(const std::string& path, bool keepJournal, bool keepInventory, bool startUp = false);
// Writes the running level to a snapshot at the path, replacing any file there only when
// the new one is complete. False (logged) when it could not be written.
bool compileLevel(const std::string& path);
// loadLevel / compileLevel of name + "." + extension.
bool loadLevelFile(const std::string& name, const std::string& extension, bool keepJournal, bool keepInventory,
                   bool startUp = false);
bool compileLevelFile(const std::string& name, const std::string& extension);
// A level the game cannot go on without (the first level at start-up): a missing or
// damaged file ends the program with a "CRITICAL ERROR: " line and exit code 42.
void loadLevelFileOrExit(const std::string& name, const std::string& extension);
// "autosave.sav" in the working folder, both flags false.
bool loadAutosave();
// Writes "core.dat", then the running level as name + ".dat".
bool compileCoreAndLevel(const std::string& name);

// Empties the running level: scenes, object registry and event bus, sounds, dialogs, the
// cursor's held item, the console. The core-file managers and the configuration stay.
void clearLevel();
// Posts the level-loaded event ("__system", type 21).
void postLevelLoaded();

} // namespace vantor
