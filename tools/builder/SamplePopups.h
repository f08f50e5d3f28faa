#pragma once

#include <string>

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

// Into the string table: what the engine tells the player when a save cannot be loaded or
// cannot be written.
void addPlayerMessages();

} // namespace vantor::tools
