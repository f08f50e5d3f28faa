#include <string>

#include <gtest/gtest.h>

#include "game/FarWalk.h"
#include "game/MainRoad.h"
#include "game/StorySpots.h"
#include "scene/core/ProfileManager.h"
#include "scene/puzzles/PuzzleCollector.h"

// The sample's loft, played through the real program: its collector is finished by clicks
// alone, the right button putting back what the hand holds.
namespace vantor {
namespace {

constexpr Spot EMPTY_FLOOR{270, 300};

class CollectorRoad : public MainRoad {
protected:
    // A new game, then the mill loaded as its signpost in the boards room loads it (the
    // way there is another road's), and up the ladder.
    void enterTheLoft()
    {
        startNewGameInTheGarden();
        if (HasFatalFailure())
            return;
        ProfileManager::instance().loadLevelFile("mill");
        frames(2);
        ASSERT_EQ(scene(), "mill");
        click(MILL_LADDER);
        ASSERT_EQ(scene(), "loft");
    }
    void rightTap(Spot at) { walk::tap(*this, at, SDL_BUTTON_RIGHT); }
    static PuzzleCollector& collector() { return dynamic_cast<PuzzleCollector&>(object("loft_collector")); }
};

TEST_F(CollectorRoad, TheThreeLampsLitAtOnceFinishTheCollector)
{
    enterTheLoft();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(variable("loft.collector"), "unsolved");
    PuzzleCollector& puzzle = collector();
    ASSERT_EQ(puzzle.status_, PuzzleCollector::EMPTY_HANDED);

    // The moth taken flutters above the pointer; the right button puts it back.
    walk::tap(*this, LOFT_MOTH);
    ASSERT_EQ(puzzle.status_, PuzzleCollector::TOOL_CARRIED);
    movePointer(EMPTY_FLOOR);
    frames(2);
    EXPECT_NEAR(puzzle.instrumentFrames_[0]->getPosition().y_, EMPTY_FLOOR.y - 30, 0.5);
    rightTap(EMPTY_FLOOR);
    EXPECT_EQ(puzzle.status_, PuzzleCollector::EMPTY_HANDED);
    EXPECT_EQ(puzzle.drawList_.back(), puzzle.instrumentZone_) << "the moth rests in its place again";

    // A wisp taken and put back lies ready again.
    walk::takeAWisp(*this);
    if (HasFatalFailure())
        return;
    rightTap(EMPTY_FLOOR);
    EXPECT_EQ(puzzle.status_, PuzzleCollector::ITEM_READY);
    walk::tap(*this, LOFT_WISP);

    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        if (k > 0)
            walk::takeAWisp(*this);
        if (HasFatalFailure())
            return;
        // Over a lamp, every unlit lamp glows faintly.
        movePointer(COLLECTOR_LAMPS[k]);
        frames(2);
        EXPECT_FLOAT_EQ(puzzle.elementList_[2]->drawableList_[0]->getOpacity(), 0.25f);
        EXPECT_EQ(variable("loft.collector"), "unsolved");
        walk::tap(*this, COLLECTOR_LAMPS[k]);
        EXPECT_TRUE(puzzle.elementList_[k]->isDone());
        EXPECT_EQ(puzzle.status_, PuzzleCollector::EMPTY_HANDED);
    }
    frames(2);
    EXPECT_TRUE(puzzle.isDone_);
    EXPECT_EQ(variable("loft.collector"), "done");
    // Done, it takes no more clicks.
    walk::tap(*this, LOFT_MOTH);
    EXPECT_EQ(puzzle.status_, PuzzleCollector::EMPTY_HANDED);
}

} // namespace
} // namespace vantor
