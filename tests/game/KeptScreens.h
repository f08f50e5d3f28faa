#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/PngWriter.h"
#include "game/ScreenCompare.h"

namespace vantor {

// Keeps the frame shown last as "<name>.png" in the folder that VANTOR_KEEP_SCREENS names
// (an absolute path), for a person to look at what a road test saw; without it, nothing.
inline void keepScreen(const std::string& name)
{
    const char* folder = std::getenv("VANTOR_KEEP_SCREENS");
    if (folder == nullptr || *folder == '\0')
        return;
    std::filesystem::create_directories(folder);
    std::ofstream out(std::filesystem::path(folder) / (name + ".png"), std::ios::binary);
    out << tools::encodePng(screenshot());
}

} // namespace vantor
