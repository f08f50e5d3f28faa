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

// The loft's puzzle groups, in its right half: three moths, two wisps and three lanterns, each
// kind a group to be clicked through in time once its first thing is clicked (2.5 s for the
// moths, 1 s for the wisps, 2 s for the lamps), one group at a time. A finished group's
// things pop and vanish; when all three are gone the set's done event sets the variable
// "loft.groups" to "done".
void addGroups(LevelBuilder& level, Scene& loft);
// The lanterns hanging from the loft's beam.
std::vector<std::pair<std::string, Image>> drawGroupsPictures();

} // namespace vantor::tools
