#pragma once

#include <SDL/SDL.h>

#include <functional>
#include <string>

#include "game/MainRoad.h"
#include "game/StorySpots.h"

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
// groups, which bring the mill's rune; then back through the boards room and the workshop
// to the moor.
void playTheMill(MainRoad& road);

// --- the single moves the steps are made of, shared with the road tests of each puzzle ---

// A click of either button with one frame for the pointer's move, the press and the release
// each: for puzzles that answer at once, where the click's usual settling frames cost time.
void tap(MainRoad& road, Spot at, Uint8 which = SDL_BUTTON_LEFT);

// In the cellar: the chest opened, its bell taken and laid on the altar.
void layTheBellOnTheAltar(MainRoad& road);

// Takes the item lying at the spot into the panel and from its slot onto the cursor.
void takeIntoHand(MainRoad& road, Spot at, const std::string& item);

// Brings the panel in with the pointer on its edge and turns its row with the arrows until a
// slot shows the item, which must be carried; `at` is the centre of that slot.
void showInThePanel(MainRoad& road, const std::string& item, Spot& at);

// Every mosaic tile turned upright, a round of left clicks at a time.
void turnTheMosaicUpright(MainRoad& road);
// The maze's board grabbed right of its centre and turned a fifth of a quarter clockwise;
// the button stays down at the spot returned.
Spot tiltTheMaze(MainRoad& road);
// The bells rung in the order the puzzle keeps.
void ringTheBells(MainRoad& road);
// The frames' pictures put in order by exchanges, each waited out.
void sortTheFrames(MainRoad& road);

// Grabs the millstone right of its centre, carries the pointer round it by the sweep
// (radians, clockwise on the screen when positive) and lets go.
void turnMillstone(MainRoad& road, Spot centre, double sweep);
// Every millstone not yet home turned forward the rest of its turn, to its mark.
void turnTheMillstonesHome(MainRoad& road);
// The lever held until it can be carried, carried into the upper slot and let go there.
void carryTheLeverUp(MainRoad& road);
// The collector's moth sent to the gate, and the wisp it wakes taken up.
void takeAWisp(MainRoad& road);

} // namespace vantor::walk
