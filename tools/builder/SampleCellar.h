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

// "cellar": a door locked until its key is brought, a chest whose lid opens at a click to
// show the bell inside, and a stone altar that takes the bell. The chest and the altar
// report to the rules, which note it in "cellar.chest" and "cellar.altar".
bool writeCellarLevel(const std::string& path);
// The cellar's pictures: its door, chest, altar, key and bell.
std::vector<std::pair<std::string, Image>> drawCellarPictures();
// The moor's way down to the cellar: a signpost that loads it.
void addCellarSign(LevelBuilder& level, Scene& moor);

} // namespace vantor::tools
