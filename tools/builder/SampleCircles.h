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

// The mill's turning and catching machinery. In the left column three millstones, each
// turned by dragging round its centre until its mark points up again, where it locks
// ("mill.circles" becomes "done"). In the right column a lock of two bolts that shuttle in
// their rails: each is caught by a click while it lies inside the brass frame on its rail;
// three clicks that miss while it runs throw it back ("mill.lock" becomes "done" once
// both are caught).
void addCircles(LevelBuilder& level, Scene& mill);
// The pictures the machinery uses.
std::vector<std::pair<std::string, Image>> drawCirclesPictures();

} // namespace vantor::tools
