#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/PngWriter.h"

namespace vantor {
class Scene;
}

namespace vantor::tools {

class LevelBuilder;

// The loft's left half: a moth sent to the shrine wakes a wisp, and each wisp carried to one
// of three lamps lights it for a while; all three lit at once sets "loft.collector" to "done".
void addCollector(LevelBuilder& level, Scene& loft);
// The shrine where the wisps wake.
std::vector<std::pair<std::string, Image>> drawCollectorPictures();

} // namespace vantor::tools
