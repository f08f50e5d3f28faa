#include <string>

#include <gtest/gtest.h>

#include "game/FarWalk.h"
#include "game/MainRoad.h"
#include "game/StorySpots.h"
#include "scene/gui/UI.h"

// The far side of the story played through the real program by clicks alone, from the moor
// through the cellar, the workshop, the boards room, the mill and its loft back to the moor.
namespace vantor {
namespace {

class FarWalkRoad : public MainRoad {};

TEST_F(FarWalkRoad, TheCellarTheBoardsAndTheMillArePlayedThroughByClicksBackToTheMoor)
{
    startNewGameOnTheMoor();
    if (HasFatalFailure())
        return;

    // Each step checks its puzzles' variables as it solves them: a level's own variables go
    // with it, and the story knows an area left behind by its rune.
    walk::playTheCellar(*this);
    if (HasFatalFailure())
        return;
    walk::playTheWorkshopAndBoards(*this);
    if (HasFatalFailure())
        return;
    for (const char* board : {"mosaic", "maze", "bells", "shift"})
        EXPECT_EQ(variable(std::string("boards.") + board), "done") << board;
    walk::playTheMill(*this);
    if (HasFatalFailure())
        return;

    EXPECT_EQ(scene(), "moor");
    for (const char* area : {"cellar", "boards", "mill"}) {
        EXPECT_TRUE(SceneManager::getUI().hasInInventory(std::string(area) + "_rune")) << area;
        EXPECT_EQ(variable(std::string("story.") + area), "found") << area;
    }
}

} // namespace
} // namespace vantor
