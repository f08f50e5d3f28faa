#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/PngWriter.h"

namespace vantor::tools {

class LevelBuilder;

// The inventory panel of every level that carries things: a tray along the bottom of the
// screen with the task list on its left and a row of five slots, an arrow either side of
// them that scrolls the row through everything carried. Slid out, only the tray's top edge
// shows, with the first task in it; the pointer on that edge, or a thing arriving, slides
// the tray up, and it stays while the pointer is on its edge, its task list, a slot or an
// arrow. Around the slots it takes no clicks: a way at the bottom of a screen lies there.

// Where the panel's parts are when it is slid in (centres, in game pixels), for the builder
// and the tests.
struct PanelSpot {
    int x;
    int y;
};
inline constexpr int PANEL_SLOT_COUNT = 5;
inline constexpr PanelSpot PANEL_SLOT_CENTRES[PANEL_SLOT_COUNT] = {
    {428, 700}, {504, 700}, {580, 700}, {656, 700}, {732, 700}};
inline constexpr int PANEL_SLOT_SIZE = 60;
// The arrows: back to the things that came later, forth to those that came first.
inline constexpr PanelSpot PANEL_BACK{372, 700};
inline constexpr PanelSpot PANEL_FORTH{788, 700};
// The tray: its left and right edges and its top edge slid in; the screen's bottom is its
// bottom.
inline constexpr int PANEL_LEFT = 8;
inline constexpr int PANEL_RIGHT = 824;
inline constexpr int PANEL_TOP = 644;
// How far the panel slides, the engine's "ui_offset": slid out, its top edge lies this much
// lower, and only the first task line stays in the screen.
inline constexpr int PANEL_SLIDE = 100;

// The tray's and the arrows' pictures, for the textures pack.
std::vector<std::pair<std::string, Image>> drawPanelPictures();

// The panel of the level being built: its tray, arrows and slots, and the arrows' rules.
void addInventoryPanel(LevelBuilder& level);

// Places on the tray for that many numbered task lines, one under another.
void addTaskLines(int count);

} // namespace vantor::tools
