#pragma once

#include "game/MainRoad.h"

// The far side of the story played through by clicks and drags, as steps that more than one
// end-to-end test walks: the cellar, the workshop with the boards room, and the mill with its
// loft. Each step starts and ends on a named screen and stops at the first fatal assertion;
// callers check HasFatalFailure() after it.
namespace vantor::walk {

// From the moor: the cellar's key opens its door, the chest gives the bell, the bell on the
// altar brings the cellar's rune; back on the moor at the end.
void playTheCellar(MainRoad& road);

// From the moor: the workshop (the lamp swings, the cart is pushed once), then the boards
// room, where the mosaic, the maze, the bells and the frames are solved and the boards' rune
// arrives; stays in the boards room.
void playTheWorkshopAndBoards(MainRoad& road);

// From the boards room: the mill's millstones, lever and bolts, the loft's collector and
// groups; then back through the boards room and the workshop to the moor.
void playTheMill(MainRoad& road);

} // namespace vantor::walk
