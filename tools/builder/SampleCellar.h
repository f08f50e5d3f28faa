#pragma once

#include <string>

namespace vantor {
class Scene;
}

namespace vantor::tools {

class LevelBuilder;

// "cellar": a door locked until its key is brought, a chest whose lid opens at a click, and
// an altar that takes a bell. The chest and the altar report to the rules, which note it in
// "cellar.chest" and "cellar.altar".
bool writeCellarLevel(const std::string& path);
// The moor's way down to the cellar: a signpost that loads it.
void addCellarSign(LevelBuilder& level, Scene& moor);

} // namespace vantor::tools
