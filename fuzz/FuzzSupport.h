#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantor::fuzz {

// Gives the process a per-user data folder of its own under the system's temporary folder
// (the engine writes its log, settings and saves there), removed again at exit. The log
// file is thrown away and no record is kept in memory, so a long run neither fills the disk
// nor grows. Call first, before anything of the engine starts.
void useScratchUserFolder();

// A path in the scratch folder.
std::string scratchFile(const std::string& name);

// Writes the bytes as the file, replacing it.
void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size);

// Bytes in the gzip layer a snapshot file has: as they are when they already start with the
// gzip magic (so the container's own checks get fuzzed too), compressed otherwise (so the
// archive inside gets fuzzed without every mutation failing the checksum).
std::string asSnapshotFile(const std::uint8_t* data, std::size_t size);

} // namespace vantor::fuzz
