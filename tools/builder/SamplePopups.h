#pragma once

#include <string>
#include <utility>
#include <vector>

#include "builder/Painter.h"

namespace vantor {
class PopupMessage;
} // namespace vantor

namespace vantor::tools {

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

// The band of that pop-up and its dimmed screen.
std::vector<std::pair<std::string, Image>> drawPopupPictures();

// Into the string table: what the engine tells the player when a save cannot be loaded or
// cannot be written.
void addPlayerMessages();

} // namespace vantor::tools
