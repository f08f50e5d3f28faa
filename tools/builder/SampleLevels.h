#pragma once

#include <string>

namespace vantor {
class CollectObject;
class Scene;
}

namespace vantor::tools {

class LevelBuilder;

// The sample game's snapshots, each written with the engine's level writer to the path.
// The textures pack must be mounted at "/textures". Each returns false when writing failed.

// Writes a level of the sample once it is put together: the story's tasks given on every
// load, the player's message laid over the panel, then the level as the builder writes it.
bool writeSampleLevel(LevelBuilder& level, const std::string& path);

// "intro": the title screen the program opens first; a click goes on to the main menu.
bool writeIntroLevel(const std::string& path);
// "main_menu": new game, continue (the player's save), quit, and the list of players.
bool writeMainMenuLevel(const std::string& path);
// The new-game template: the cottage (where a new game begins) and the garden. Lighting the
// lamp shows its glow, lifts the darkness, sends the moth to the light and notes it in the
// variable "cottage.lamp"; the door and the gate go between the two; the signpost leads to
// the moor level; the menu button saves the game and returns to the main menu.
bool writeNewGameLevel(const std::string& path);
// "garden.dat": the same two screens opening on the garden, the way back from the moor.
bool writeGardenLevel(const std::string& path);
// "moor": a second level, reached from the garden's signpost.
bool writeMoorLevel(const std::string& path);
// The item's own picture (a file of the textures pack) stands for it in the panel too: an
// item without a picture for the panel is drawn there marked as a thing to take.
void givePanelPicture(CollectObject& item, const std::string& picture);
// The things a player may carry from the garden and the moor (the acorn, the feather, either
// half of the amulet and the whole of it), out of sight in a level beyond the moor: the
// level's loading puts the carried ones straight into their slots.
void addCarriedItems(Scene& owner);

} // namespace vantor::tools
