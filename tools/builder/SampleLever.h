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

// The mill's lever, in the middle of the ground floor: clicked, it is pulled up or down
// (the lamp above it lights or goes out); carried up to its upper slot, a click there
// hoists the sack. Both slots show on the wall, joined by the groove it slides along, and a
// lever let go on the way drops into the nearer one. The cog beside it turns with each pull
// and springs back, taking the handle back to rest. Each pull sets "mill.lever".

// Where the lever's things are (centres, in game pixels), for the builder and the tests.
struct LeverSpot {
    int x;
    int y;
};
inline constexpr LeverSpot LEVER_LOW{470, 470};  // the lower slot, where the lever starts
inline constexpr LeverSpot LEVER_HIGH{470, 230}; // the upper slot
inline constexpr LeverSpot LEVER_LIGHT{590, 130};
inline constexpr LeverSpot LEVER_SACK{600, 585};
inline constexpr LeverSpot LEVER_SACK_HOISTED{600, 330};

std::vector<std::pair<std::string, Image>> drawLeverPictures();
void addLever(LevelBuilder& level, Scene& mill);

// A skip pressed on the mill's floor hoists the sack as the lever's pull in its upper slot
// does (with whatever that pull's rule does by then), so that skipping the floor leaves no
// lever to work: a controller is no puzzle that "$skip" could ask. Registers the hoist and
// gives the line that a skip which skipped something runs; call it once the level's rules
// for the hoist are complete.
std::string addLeverSkip();

} // namespace vantor::tools
