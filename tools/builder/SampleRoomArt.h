#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/PngWriter.h"

namespace vantor::tools {

// The backgrounds of the rooms beyond the moor, each a room of its own, 1024 x 768: the
// cellar, the workshop, the boards room, and the mill with its loft. Each leaves room for
// the things the level puts in it (its puzzles, its ways) and draws what they stand on.
std::vector<std::pair<std::string, Image>> drawRoomPictures();

} // namespace vantor::tools
