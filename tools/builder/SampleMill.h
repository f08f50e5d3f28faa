#pragma once

#include <string>

namespace vantor {
class Scene;
}

namespace vantor::tools {

class LevelBuilder;

// "mill": the old mill beyond the boards room, two screens of machinery puzzles. The
// ground floor ("mill") and, up its ladder, the loft ("loft"). A signpost in the mill
// leads back to the boards room.
bool writeMillLevel(const std::string& path);
// The boards room's way to the mill: a signpost that loads it.
void addMillSign(LevelBuilder& level, Scene& boards);

} // namespace vantor::tools
