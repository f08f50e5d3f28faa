#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vantor::fuzz {

// What the engine's fatal endings (a missing picture, a damaged start-up file) throw instead
// of ending the process: one input ends, not the run. An exception like the engine's
// others, so a reader's own handling of a failed read runs as it does for any error.
class ProcessEnded : public std::runtime_error {
public:
    explicit ProcessEnded(int status);
    int status() const { return status_; }

private:
    int status_;
};

// Prepares the process for running inputs: a per-user data folder of its own under the
// system's temporary folder (the engine writes its log, settings and saves there), removed
// again at exit; the log file thrown away and no record kept in memory, so a long run
// neither fills the disk nor grows; fatal endings throw ProcessEnded. Call first, before
// anything of the engine starts.
void useScratchUserFolder();

// Prepares a level target: the game's packs of the folder that VANTOR_FUZZ_GAME names,
// mounted by their absolute paths (a pack is opened again by that name for every file read
// from it, long after the target has set up), the scene manager and the game's core file
// (its settings, effects, strings, fonts and the pointer's looks, which levels ask for), as
// the program has them when it reads a level. Then every level of the game (its ".dat"
// files but the core file) must load, and is cleared again: a target that cannot read them
// would refuse every level at its first sound and fuzz nothing behind it. Ends the process
// with a message on standard log when the folder is not named or holds no level, or the
// core file or a level does not load.
void useSampleGame();

// A path in the scratch folder.
std::string scratchFile(const std::string& name);

// Writes the bytes as the file, replacing it.
void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size);

// Bytes in the gzip layer a snapshot file has: as they are when they already start with the
// gzip magic (so the container's own checks get fuzzed too), compressed otherwise (so the
// archive inside gets fuzzed without every mutation failing the checksum).
std::string asSnapshotFile(const std::uint8_t* data, std::size_t size);

} // namespace vantor::fuzz
