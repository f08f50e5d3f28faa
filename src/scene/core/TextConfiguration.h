#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vantor {

// One built-in configuration default.
struct ConfigurationDefault {
    std::string_view key;
    std::string_view value;
};

// The engine's built-in default of every known configuration key.
std::span<const ConfigurationDefault> configurationDefaults();

// Fills the configuration store from a plain text file: first every known key gets its
// built-in default, then the file's assignments ("key = value" lines, with comment, block
// comment, section and empty lines between them) override keys that the store has. The
// file never adds keys. Reading stops at the first line that fits no form; what was read
// before it still counts. The path is taken as the runtime opens it (relative to the
// working folder, not through the virtual file system). False when the file cannot be
// opened; the defaults are in place either way.
bool loadTextConfiguration(const std::string& path);

} // namespace vantor
