#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/PngWriter.h"

namespace vantor {
class Scene;
} // namespace vantor

namespace vantor::tools {

class LevelBuilder;

// The sample's story: the keeper of the moor has gone and the standing stones sleep. Three
// runes wake them, one from the vault, one from the cellar's altar and one from the
// boards room; each is handed to the player when that place's puzzles are done, travels
// in the inventory from level to level, and the stones on the moor open the way to the
// credits once all three are carried. The task list follows the road; pop-ups mark its
// turns. Each level writer calls its own one function here.

// The story's pictures and sounds, for the textures and sounds packs.
std::vector<std::pair<std::string, Image>> drawStoryPictures();
std::vector<std::pair<std::string, std::string>> synthesizeStorySounds();

// Where the credits' roll stands (the height of its centre on the screen): first wholly
// below the screen, at rest once its last line stands in the middle of it.
double creditsRollStartY();
double creditsRollRestY();

// The task list and the texts of the pop-ups, into the game data of "core.dat".
void addStoryCore();

// The cottage and the garden, in the level a new game starts from and in the way back from
// the moor into the garden alike.
void addHomeStory(LevelBuilder& level, Scene& cottage, Scene& garden);
// The moor (the vault's screen included): the way back to the garden, the vault's rune,
// the way up from the vault, the banner and the standing stones with the ending.
void addMoorStory(LevelBuilder& level, Scene& moor);
void addWorkshopStory(LevelBuilder& level, Scene& workshop);
void addCellarStory(LevelBuilder& level, Scene& cellar);
void addBoardsStory(LevelBuilder& level, Scene& boards);
void addMillStory(LevelBuilder& level, Scene& mill);

// What a place entered again puts back as the player left it. Every way to another level
// puts the places' variables aside, and the level it loads takes them back; when the level
// comes from its own file (not from a save, which holds its state already) and the test
// (pairs of variable=value, joined by "|") holds on them, the actions run after the level's
// own first-load actions. `name` names the rule that runs them.
void whenEnteredAgain(LevelBuilder& level, const std::string& name, const std::string& test,
                      const std::vector<std::string>& actions);

// The task list is kept in "core.dat", not in the saves: a level of the story (one that
// holds the story's pop-up) gives the tasks again on every load, a continued game's too,
// each ticked off when the story's variables say it is done. The runes tell the most, and
// travel in the panel; what no rune tells (the keeper's note read) is put aside on the
// variables' stack by every way to another level and taken back by the level it loads.
// Called by writeSampleLevel, before the level is written.
void giveStoryTasksOnLoad(LevelBuilder& level);

} // namespace vantor::tools
