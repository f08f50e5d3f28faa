#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/PngWriter.h"

namespace vantor::tools {

// The sample game's pictures, drawn in code: each a file name under "/textures/" and the
// picture. Full-screen pictures are the game's logical screen size, 1024 x 768.
std::vector<std::pair<std::string, Image>> drawSampleTextures();

} // namespace vantor::tools
