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

// The hollow beside the garden: a walk zone in the garden's top-left corner leads to a
// screen of things to find. Entering opens the hidden-object list of the set "hollow"
// (every line of HOLLOW_ENTRIES in play, four named at once along the bottom); finding
// them all sets "garden.hollow" to "searched" and closes the way in. A walk zone in the
// hollow's top-left corner leads back. Fireflies sparkle over the hollow the whole time,
// and a glowing stone in its bottom-right corner makes one thing still to find blink.

// Where the hollow's things are (centres, in game pixels), for the builder and the tests.
struct HollowSpot {
    int x;
    int y;
};
inline constexpr HollowSpot HOLLOW_WAY{60, 440};  // in the garden, between the trees at its left edge
inline constexpr HollowSpot HOLLOW_BACK{50, 260}; // in the hollow, a gap of moonlight at its left edge
inline constexpr HollowSpot HOLLOW_HINT{960, 540}; // the glowing stone, above the hint button
// A thing lying in the hollow: the object a click finds.
struct HollowFind {
    const char* name;
    const char* picture;
    HollowSpot at;
};
inline constexpr HollowFind HOLLOW_FINDS[] = {
    {"hollow_moth", "hollow_moth.png", {232, 322}},       // resting on the low branch
    {"hollow_lamp", "hollow_lantern.png", {430, 212}},    // hanging from the canopy by its long cord
    {"hollow_wisp", "hollow_wisp.png", {650, 260}},       // drifting under the trees
    {"hollow_sign", "hollow_sign.png", {850, 466}},       // an old sign stuck in the ground
    {"hollow_key", "hollow_key.png", {300, 520}},         // among the roots
    {"hollow_feather_a", "hollow_feather.png", {170, 500}},
    {"hollow_feather_b", "hollow_feather.png", {700, 610}},
    {"hollow_coin", "hollow_coin.png", {540, 520}},
    {"hollow_shell", "hollow_shell.png", {380, 628}},     // by the puddle
    {"hollow_mushroom", "hollow_mushroom.png", {130, 600}}, // at the foot of the left trunk
    {"hollow_bell", "hollow_bell.png", {560, 134}},       // hanging from the canopy by its cord
    {"hollow_ring", "hollow_ring.png", {972, 230}},       // in a knot of the right trunk
    {"hollow_candle", "hollow_candle.png", {640, 420}},   // on the stump
    {"hollow_leaf", "hollow_leaf.png", {330, 585}},
};
// A line of the list: its key, the label it shows and the things that count for it (all
// of them must be found). The key counts for two lines at once, "key" and "iron"; the two
// feathers make one line. Found things of an inventory line fly into the panel, the
// others vanish.
struct HollowEntry {
    const char* name;
    const char* label;
    std::vector<const char*> finds;
    bool inventory;
};
inline const std::vector<HollowEntry> HOLLOW_ENTRIES = {
    {"hollow_moth", "moth", {"hollow_moth"}, false},
    {"hollow_lamp", "lamp", {"hollow_lamp"}, false},
    {"hollow_wisp", "wisp", {"hollow_wisp"}, false},
    {"hollow_sign", "signpost", {"hollow_sign"}, false},
    {"hollow_key", "key", {"hollow_key"}, true},
    {"hollow_iron", "iron", {"hollow_key"}, true},
    {"hollow_feathers", "feathers", {"hollow_feather_a", "hollow_feather_b"}, false},
    {"hollow_coin", "coin", {"hollow_coin"}, false},
    {"hollow_shell", "shell", {"hollow_shell"}, false},
    {"hollow_mushroom", "mushroom", {"hollow_mushroom"}, false},
    {"hollow_bell", "bell", {"hollow_bell"}, false},
    {"hollow_ring", "ring", {"hollow_ring"}, true},
    {"hollow_candle", "candle", {"hollow_candle"}, false},
    {"hollow_leaf", "leaf", {"hollow_leaf"}, false},
};
// The fireflies: a sparkle effect kept running at each point.
inline constexpr HollowSpot HOLLOW_FIREFLIES[] = {{250, 110}, {470, 220}, {790, 150}, {210, 470},
                                                  {590, 340}, {880, 600}, {480, 560}, {960, 420}};

// The hollow screen, its set and rules, and the zone that leads to it from the garden.
void addHollow(LevelBuilder& level, Scene& garden);

// The hollow's own pictures: its background and the things to find that no other screen
// shows.
std::vector<std::pair<std::string, Image>> drawHollowPictures();

} // namespace vantor::tools
