#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/PngWriter.h"

namespace vantor {
class Button;
class DynamicObject;
class Scene;
} // namespace vantor

namespace vantor::tools {

class LevelBuilder;

// The main menu of "main.dat": NEW GAME (asking first when it would replace a game in
// progress), CONTINUE (only with a game to continue), QUIT, and the players' panel: the
// roster of three slots with arrows for longer lists, a name field, ADD and DELETE.

// Where the menu's widgets are (centres, in game pixels), for the builder and the tests.
struct MenuSpot {
    int x;
    int y;
};
inline constexpr MenuSpot NEW_GAME_BUTTON{512, 270};
inline constexpr MenuSpot CONTINUE_BUTTON{512, 350};
inline constexpr MenuSpot QUIT_BUTTON{512, 430};
// The roster's slots run down from the first, one step apart.
inline constexpr int PLAYER_SLOTS = 3;
inline constexpr MenuSpot FIRST_PLAYER_SLOT{856, 300};
inline constexpr int PLAYER_SLOT_STEP = 54;
inline constexpr MenuSpot PLAYERS_UP{856, 250};
inline constexpr MenuSpot PLAYERS_DOWN{856, 458};
inline constexpr MenuSpot NEW_PLAYER_NAME{856, 540};
inline constexpr MenuSpot ADD_PLAYER{790, 605};
inline constexpr MenuSpot DELETE_PLAYER{922, 605};
// The message the engine tells the player in, over the game's buttons.
inline constexpr MenuSpot MENU_MESSAGE{512, 350};
// The question NEW GAME asks when the player has a game in progress.
inline constexpr MenuSpot NEW_GAME_YES{412, 470};
inline constexpr MenuSpot NEW_GAME_NO{612, 470};

// The menu's pictures, each a file name under "/textures/" and the picture.
std::vector<std::pair<std::string, Image>> drawMainMenuPictures();

// A picture of one of a widget's looks, centred on (x, y): shown, enabled and taking clicks.
DynamicObject* widgetLook(const std::string& name, const std::string& file, double x, double y);

// A button drawn in four looks, the pictures stem + "_normal.png", "_hovered.png",
// "_pressed.png" and "_disabled.png", centred on (x, y); shown, enabled and taking clicks.
Button& addLookedButton(LevelBuilder& level, Scene& owner, const std::string& name, const std::string& stem, int x,
                        int y);

// The screen "main_menu" and the question screen "new_game_question", their widgets and
// rules, and the menu's music and click; the menu's screen.
Scene& addMainMenu(LevelBuilder& level);

} // namespace vantor::tools
