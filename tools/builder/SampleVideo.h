#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vantor {
class Scene;
} // namespace vantor

namespace vantor::tools {

class LevelBuilder;

// The moor's pool: a stone picture that, clicked, plays a short vision clip with its sound
// over the water. Both files go in the textures pack.
std::vector<std::pair<std::string, std::string>> makeSampleVideoFiles();

// The pool and its vision in the moor: a click on the pool plays the vision twice, then the
// rule on its done event sets "moor.vision" from "unseen" to "seen".
void addMoorVision(LevelBuilder& level, Scene& moor);

} // namespace vantor::tools
