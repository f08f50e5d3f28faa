#pragma once

#include <cmath>
#include <iterator>

#include "builder/SamplePanel.h"
#include "builder/SampleStory.h"
#include "builder/SampleVault.h"
#include "game/MainRoad.h"

// Where the story's screens put their ways, signposts and the things the road needs, shared
// by the walks that play the story through.
namespace vantor {

inline constexpr Spot GLASSES{790, 490};
// The glasses as the close view of the note shows them on the screen.
inline constexpr Spot GLASSES_UP_CLOSE{512, 668};
inline constexpr Spot MOOR_TO_GARDEN{330, 515};
inline constexpr Spot STONES{480, 170};
inline constexpr Spot VAULT_HATCH{tools::VAULT_HATCH.x, tools::VAULT_HATCH.y};
inline constexpr Spot VAULT_UP{tools::VAULT_UP.x, tools::VAULT_UP.y};
inline constexpr Spot WORKSHOP_SIGN{900, 362};
inline constexpr Spot WORKSHOP_TO_MOOR{131, 560};
inline constexpr Spot CELLAR_SIGN{120, 352};
inline constexpr Spot CELLAR_TO_MOOR{930, 450};
inline constexpr Spot BOARDS_SIGN{131, 616};
inline constexpr Spot BOARDS_TO_WORKSHOP{140, 616};
inline constexpr Spot MILL_SIGN{140, 570};
inline constexpr Spot MILL_BACK{90, 616};
inline constexpr Spot NOTHING_ON_THE_CREDITS{100, 100};
inline constexpr Spot BELLS[] = {{330, 600}, {430, 600}, {530, 600}};
inline constexpr Spot FRAMES[] = {{700, 600}, {800, 600}, {900, 600}};
// The bell stands in the chest, seen once its lid is open. The altar takes it anywhere on
// its picture: here, on its body above the carved bell.
inline constexpr Spot BELL{250, 368};
inline constexpr Spot ALTAR{780, 460};
// The panel's five slots, left to right, as the panel shows them slid in; the newest item
// sits in the first.
inline constexpr Spot PANEL_SLOTS[] = {
    {tools::PANEL_SLOT_CENTRES[0].x, tools::PANEL_SLOT_CENTRES[0].y},
    {tools::PANEL_SLOT_CENTRES[1].x, tools::PANEL_SLOT_CENTRES[1].y},
    {tools::PANEL_SLOT_CENTRES[2].x, tools::PANEL_SLOT_CENTRES[2].y},
    {tools::PANEL_SLOT_CENTRES[3].x, tools::PANEL_SLOT_CENTRES[3].y},
    {tools::PANEL_SLOT_CENTRES[4].x, tools::PANEL_SLOT_CENTRES[4].y}};
static_assert(std::size(PANEL_SLOTS) == tools::PANEL_SLOT_COUNT);
inline constexpr Spot FIRST_PANEL_SLOT = PANEL_SLOTS[0];
// The arrows either side of the slots.
inline constexpr Spot PANEL_BACK{tools::PANEL_BACK.x, tools::PANEL_BACK.y};
inline constexpr Spot PANEL_FORTH{tools::PANEL_FORTH.x, tools::PANEL_FORTH.y};
// On the tray's top edge, which the slid-out panel leaves in the screen, right of its task
// line: the pointer there brings the panel in.
inline constexpr Spot PANEL_EDGE{600, (tools::PANEL_TOP + tools::PANEL_SLIDE + 768) / 2};
// The slots of the stones' ring, open, by the rune each takes: they fan out below the
// stones.
struct RingSlot {
    const char* rune;
    Spot at;
};
inline constexpr RingSlot STONES_RING[] = {
    {"vault_rune", {428, 311}},
    {"cellar_rune", {532, 311}},
    {"boards_rune", {350, 244}},
    {"mill_rune", {610, 244}},
};
// A picture exchange blocks clicks for 300 ms.
inline constexpr int EXCHANGE_FRAMES = 16;

// The home level's things on the road: the garden's items and its owl, bare garden ground
// that takes no click (a click there moves a talk on a row), and the moor's pool and the
// amulet's second half.
inline constexpr Spot ACORN{330, 620};
inline constexpr Spot FEATHER{430, 620};
inline constexpr Spot AMULET_HALF{530, 620};
inline constexpr Spot OWL{400, 250};
inline constexpr Spot GARDEN_GROUND{720, 180};
inline constexpr Spot POOL{640, 560};
inline constexpr Spot SECOND_HALF{420, 620};
// Where the credits' roll comes to rest, its last line in the middle of the screen.
inline const Spot CREDITS_UP{512, static_cast<int>(std::lround(tools::creditsRollRestY()))};
// Frames from the last rune laid until the credits' roll comes to rest: the stones wake on
// the moor for a few seconds, then the roll rises for twenty or so (frames of 20 ms).
inline constexpr int CREDITS_FRAMES = 2000;

} // namespace vantor

// The far side of the story: the cellar, the workshop, the boards room, the mill and its loft.
namespace vantor {

inline constexpr Spot CELLAR_DOOR{512, 380};
inline constexpr Spot CHEST_LID{250, 380};
inline constexpr Spot CELLAR_KEY{150, 600};
inline constexpr Spot CART{820, 520};
inline constexpr Spot MAZE_CENTRE{800, 260};
// The mosaic's tiles lie three to a row, 70 pixels apart.
constexpr Spot mosaicTile(int i)
{
    return {80 + 70 * (i % 3), 150 + 70 * (i / 3)};
}
inline constexpr Spot MILLSTONES[] = {{200, 165}, {200, 325}, {200, 485}};
inline constexpr Spot MILL_LADDER{940, 590};
inline constexpr Spot LOFT_LADDER{580, 566};
inline constexpr Spot LOFT_MOTH{110, 200};
inline constexpr Spot LOFT_GATE{380, 220};
inline constexpr Spot LOFT_WISP{380, 380};
inline constexpr Spot COLLECTOR_LAMPS[] = {{120, 530}, {270, 530}, {420, 530}};
inline constexpr Spot GROUP_MOTHS[] = {{580, 150}, {760, 250}, {940, 160}};
inline constexpr Spot GROUP_WISPS[] = {{600, 360}, {900, 380}};
inline constexpr Spot GROUP_LAMPS[] = {{700, 530}, {820, 520}, {950, 540}};

} // namespace vantor
