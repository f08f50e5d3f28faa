#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/PngWriter.h"

namespace vantor {
class Button;
class Scene;
} // namespace vantor

namespace vantor::tools {

class LevelBuilder;

// What the player's hand tells before a click: over things to take, ways to go, things to
// use and persons to talk to, the pointer shows a look of its own; the in-game buttons show
// when the pointer rests on them and when they are pressed. In the hidden-object screen a
// hint button, gated by its own charging indicator, makes one of the things still to find
// blink.

// The pointer's looks, by the names the objects carry.
inline constexpr const char* TAKE_LOOK = "take";
inline constexpr const char* GO_LOOK = "go";
inline constexpr const char* USE_LOOK = "use";
inline constexpr const char* TALK_LOOK = "talk";

// Where the panel's hint button is (its centre, in game pixels; its indicator lies above
// it), for the builder and the tests: right of the raised panel's arrows and above the
// hidden-object list's names, so that it covers none of them.
struct PointerSpot {
    int x;
    int y;
};
inline constexpr PointerSpot HINT_BUTTON{930, 660};
// The hint indicator's first charge, in milliseconds from the first visit of the hidden-
// object screen; later ones take the difficulty's "hint_delay_" setting.
inline constexpr int HINT_CHARGE_MS = 1000;
// The logic variable that remembers a full charge while the player is away from the screen.
inline constexpr const char* HINT_READY = "hint.ready";

// The pointer's looks and the in-game buttons' normal, hovered, pressed and disabled
// pictures.
std::vector<std::pair<std::string, Image>> drawPointerPictures();

// The pointer's looks as cursor animations, kept with the cursor in the core.
void addPointerLooks();

// A button on the screen with the four pictures "<stem>.png", "<stem>_hover.png",
// "<stem>_press.png" and "<stem>_off.png", centred on (x, y); a press posts event 7 as a
// click on a picture does.
Button& lookButton(LevelBuilder& level, Scene& owner, const std::string& name, const std::string& stem, double x,
                   double y);
// The same button on the panel, registered by its name; it starts hidden.
Button& panelButton(const std::string& name, const std::string& stem, double x, double y);

// Every room's MENU button in its top-right corner: saves the game and returns to the main
// menu; the rule re-arms itself so it works again after a load.
void addMenuButton(LevelBuilder& level, Scene& scene);

// The hint indicator and button on the panel and their rules; the hidden-object screen
// "hollow" must exist.
void addHintButton(LevelBuilder& level);

// Gives every object on the level's screens that takes clicks the pointer look of its kind:
// collectable items "take"; walk zones, doors and anything whose click changes the screen
// or the level "go"; anything whose click starts a dialog "talk"; the rest, puzzle parts
// included, "use". Buttons show their own looks, things to find in a hidden-object list
// give nothing away, and a look already given stays.
void givePointerLooks();

} // namespace vantor::tools
