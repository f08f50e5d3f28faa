#pragma once

namespace vantor {
class Scene;
} // namespace vantor

namespace vantor::tools {

class LevelBuilder;

// The hollow beside the garden: a walk zone in the garden's top-left corner leads to a
// screen of things to find. Entering opens the hidden-object list of the set
// "hollow" (four things, two lines at once); finding them all sets "garden.hollow" to
// "searched" and closes the way in. A walk zone in the hollow's top-left corner leads back.

// Where the hollow's things are (centres, in game pixels), for the builder and the tests.
struct HollowSpot {
    int x;
    int y;
};
inline constexpr HollowSpot HOLLOW_WAY{70, 110};  // in the garden
inline constexpr HollowSpot HOLLOW_BACK{70, 110}; // in the hollow
struct HollowFind {
    const char* name;
    const char* picture;
    HollowSpot at;
};
inline constexpr HollowFind HOLLOW_FINDS[] = {
    {"hollow_moth", "moth.png", {220, 260}},
    {"hollow_lamp", "lamp.png", {430, 330}},
    {"hollow_wisp", "wisp.png", {650, 260}},
    {"hollow_sign", "signpost.png", {850, 420}},
};

// The hollow screen, its set and rules, and the zone that leads to it from the garden.
void addHollow(LevelBuilder& level, Scene& garden);

} // namespace vantor::tools
