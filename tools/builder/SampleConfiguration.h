#pragma once

#include <span>
#include <string_view>

namespace vantor::tools {

struct ConfigEntry {
    std::string_view key;
    std::string_view value;
};

// The engine's settings as the sample game ships them in "core.dat": every known key with
// the engine's default value. Kept in this one place so the builder can take the engine's
// own defaults table instead once the engine has one.
std::span<const ConfigEntry> engineConfigurationDefaults();

// Replaces the configuration store with these settings.
void fillSampleConfiguration();

} // namespace vantor::tools
