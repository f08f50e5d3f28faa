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

// The options screen of the main menu: sliders for the music and the sound effects, check
// boxes for the system pointer and the full screen, a radio group for the difficulty, and
// a way back that keeps the settings in the player's profile. The widgets show the
// current player's settings whenever the profile is applied.

// Where the options' widgets are (centres, in game pixels), for the builder and the tests.
struct OptionsSpot {
    int x;
    int y;
};
// The main menu's button that opens the options.
inline constexpr OptionsSpot OPTIONS_ENTRY{880, 700};
// Both sliders' tracks run from x 400 (0) to x 800 (1), full at the start.
inline constexpr int SLIDER_LEFT = 400;
inline constexpr int SLIDER_LENGTH = 400;
inline constexpr int MUSIC_SLIDER_Y = 200;
inline constexpr int SOUND_SLIDER_Y = 280;
inline constexpr OptionsSpot SYSTEM_POINTER_BOX{620, 360};
inline constexpr OptionsSpot FULL_SCREEN_BOX{620, 440};
// The difficulty's radio group, on one line.
inline constexpr OptionsSpot EASY_BOX{420, 540};
inline constexpr OptionsSpot MEDIUM_BOX{580, 540};
inline constexpr OptionsSpot HARD_BOX{760, 540};
inline constexpr OptionsSpot OPTIONS_BACK{512, 700};

// The options' pictures, each a file name under "/textures/" and the picture.
std::vector<std::pair<std::string, Image>> drawOptionsPictures();

// The button on the main menu that opens the options screen.
void addOptionsEntry(LevelBuilder& level, Scene& menu);
// The options screen with its widgets and rules; its back button returns to "main_menu".
void addOptionsScreen(LevelBuilder& level);

} // namespace vantor::tools
