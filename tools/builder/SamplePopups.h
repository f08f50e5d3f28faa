#pragma once

#include <string>
#include <utility>
#include <vector>

#include "builder/Painter.h"

namespace vantor {
class PopupMessage;
} // namespace vantor

namespace vantor::tools {

class LevelBuilder;

// The parts of the player's message over the panel (see addPlayerMessageOverPanel).
inline constexpr const char* PLAYER_MESSAGE_GUARD = "player_message_guard";
inline constexpr const char* PLAYER_MESSAGE_COVER = "player_message_cover";
// Where they begin: the screen below this height, with the panel's strip and buttons.
inline constexpr int PLAYER_MESSAGE_OVER_PANEL_TOP = 600;

// The sample's pop-up messages: bare light words that fade in over the screen, stay a few
// seconds and fade out; and the texts the engine tells the player in them.

// A pop-up of the sample's look, centred on (x, y) with its words in a w by h box, hidden
// until shown; it lives among the panel's fixed objects of the level being built. A new
// text replaces the one shown.
PopupMessage& addTextPopup(const std::string& name, double x, double y, int w, int h);

// The pop-up the engine tells the player in of a game that is lost or refused (a save that
// cannot be loaded or written): large words on a dark band across the middle of the screen,
// centred at height y, over the screen dimmed, that stay until the player clicks anywhere.
// One per level.
PopupMessage& addPlayerMessagePopup(double y);

// The same message in a level with the panel, whose strip and buttons the engine draws over
// the pop-ups and hits before them: the screen below the panel's top is dimmed, and a click
// there closes the message, by two parts of the message kept among the panel's objects. The
// message must lie above them. Once the level's panel is built, layPlayerMessageOverPanel
// puts them in their places.
PopupMessage& addPlayerMessageOverPanel(LevelBuilder& level, double y);
// In a level with that message: the guard becomes the first of the panel's fixed objects,
// hit before any, and the cover the last that is drawn over the pop-ups. Nothing elsewhere.
void layPlayerMessageOverPanel();

// The band of that pop-up and its dimmed screen, whole or cut in two over the panel.
std::vector<std::pair<std::string, Image>> drawPopupPictures();

// Into the string table: what the engine tells the player when a save cannot be loaded or
// cannot be written.
void addPlayerMessages();

} // namespace vantor::tools
