#pragma once

namespace vantor {
class Scene;
}

namespace vantor::tools {

class LevelBuilder;

// The loft's left half: a moth sent to the gate wakes a wisp, and each wisp carried to one of
// three lamps lights it for a while; all three lit at once sets "loft.collector" to "done".
void addCollector(LevelBuilder& level, Scene& loft);

} // namespace vantor::tools
