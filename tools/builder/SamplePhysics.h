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

// "workshop": a level of things that move by themselves. A lamp swings on a pivot without
// ever coming to rest, a ball falls and bounces on the shelves of the world "bench", and a
// cart standing on its own floor is pushed along by a click.
bool writeWorkshopLevel(const std::string& path);
// The workshop's pictures: the swinging lamp, the ball and the cart.
std::vector<std::pair<std::string, Image>> drawWorkshopPictures();
// The moor's way to the workshop: a signpost that loads it.
void addWorkshopSign(LevelBuilder& level, Scene& moor);

} // namespace vantor::tools
