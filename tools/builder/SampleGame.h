#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vantor::tools {

// One file of the game folder that the builder wrote.
struct GameFile {
    std::string name;
    std::uintmax_t bytes = 0;
};

// Makes the sample game in the folder (created when missing): "textures.pak" and
// "sounds.pak" with the pictures and sounds drawn and synthesized here, "core.dat" with
// the configuration, the fonts and the pointer, and the snapshots "intro.dat", "main.dat",
// "start.dat" and "moor.dat", all written with the engine's own writers. The working
// folder becomes the game folder, as the engine writes "core.dat" there. Throws
// std::runtime_error when a file cannot be made.
std::vector<GameFile> buildSampleGame(const std::filesystem::path& folder, const char* programPath);

} // namespace vantor::tools
