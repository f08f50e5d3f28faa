#include "builder/SampleMill.h"

#include <string>

#include "builder/LevelBuilder.h"
#include "builder/SampleLevels.h"
#include "builder/SampleLever.h"
#include "builder/SampleCollector.h"
#include "builder/SampleCursor.h"
#include "builder/SampleGroups.h"
#include "builder/SampleCircles.h"
#include "builder/SampleStory.h"
#include "builder/SamplePointer.h"
#include "scene/core/EngineClasses.h"
#include "scene/logic/Rule.h"
#include "scene/scenes/Scene.h"

namespace vantor::tools {

void addMillSign(LevelBuilder& level, Scene& boards)
{
    // At the bottom left, over the way back to the workshop.
    level.clickable(boards, "mill_sign", "way_mill.png", 140, 570);
    level.rule("mill_sign", ObjectEvent::LDownOpened, {"$game_load mill"});
}

bool writeMillLevel(const std::string& path)
{
    LevelBuilder level;

    // The ground floor. Its puzzles stand in three columns: the left third (x 40 to 360),
    // the middle (x 380 to 640) and the right third (x 660 to 1000), between y 90 and 620.
    Scene& mill = level.scene("mill", "mill_bg.png", true);
    addMenuButton(level, mill);
    // At the bottom left, above the panel's task list.
    level.clickable(mill, "mill_back", "way_boards.png", 140, 616);
    level.rule("mill_back", ObjectEvent::LDownOpened, {"$game_load boards"});
    // The ladder up stands at the right, under the bolts and clear of the panel's buttons.
    level.clickable(mill, "mill_ladder", "ladder_up.png", 940, 570);
    level.rule("mill_ladder", ObjectEvent::LDownOpened, {"$goto loft", "$reset"});
    addLever(level, mill);
    addCircles(level, mill);

    // The loft. Its puzzles stand in two halves: the left (x 40 to 500) and the right
    // (x 520 to 1000), between y 90 and 620.
    Scene& loft = level.scene("loft", "loft_bg.png");
    addMenuButton(level, loft);
    // The trapdoor down lies in the floor between the collector's lamps and the lanterns,
    // above the panel's task list and slots.
    level.clickable(loft, "loft_ladder", "ladder_down.png", 580, 566);
    level.rule("loft_ladder", ObjectEvent::LDownOpened, {"$goto mill", "$reset"});
    addCollector(level, loft);
    addGroups(level, loft);
    addMillStory(level, mill);
    // The puzzles of both floors can be skipped from the panel, the lever's hoist with them.
    addPuzzleSkip(level, {{addLeverSkip()}, {}});

    givePointerLooks();
    return writeSampleLevel(level, path);
}

} // namespace vantor::tools
