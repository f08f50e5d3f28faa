#include <string>

#include <gtest/gtest.h>

#include "game/MainRoad.h"
#include "scene/core/ProfileManager.h"
#include "scene/puzzles/PuzzleCollector.h"

// The sample's loft, played through the real program: its collector is finished by clicks
// alone, the right button putting back what the hand holds.
namespace vantor {
namespace {

constexpr Spot MILL_LADDER{930, 660};
constexpr Spot MOTH{110, 200};
constexpr Spot GATE{380, 220};
constexpr Spot WISP{380, 380};
constexpr Spot EMPTY_FLOOR{270, 300};
constexpr Spot LAMPS[] = {{120, 530}, {270, 530}, {420, 530}};
// The gate's three frames of 100 ms and the frame that yields the wisp, at 20 ms a frame,
// less the release's frame.
constexpr int WAKING_FRAMES = 15;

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
    // A click of either button inside the loft, with a frame each for the pointer's move,
    // the press and the release: the puzzle answers at once, and frames cost time.
    void tap(Spot at, Uint8 which = SDL_BUTTON_LEFT)
    {
        movePointer(at);
        frames(1);
        press(at, true, which);
        frames(1);
        press(at, false, which);
        frames(1);
    }
    void rightTap(Spot at) { tap(at, SDL_BUTTON_RIGHT); }
    static PuzzleCollector& collector() { return dynamic_cast<PuzzleCollector&>(object("loft_collector")); }
    // The moth sent to the gate, and the wisp it wakes taken up.
    void takeAWisp()
    {
        tap(MOTH);
        ASSERT_EQ(collector().status_, PuzzleCollector::TOOL_CARRIED);
        tap(GATE);
        ASSERT_EQ(collector().status_, PuzzleCollector::SOURCE_ANIMATING);
        frames(WAKING_FRAMES);
        ASSERT_EQ(collector().status_, PuzzleCollector::ITEM_READY);
        tap(WISP);
        ASSERT_EQ(collector().status_, PuzzleCollector::ITEM_CARRIED);
    }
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
    tap(MOTH);
    ASSERT_EQ(puzzle.status_, PuzzleCollector::TOOL_CARRIED);
    movePointer(EMPTY_FLOOR);
    frames(2);
    EXPECT_NEAR(puzzle.instrumentFrames_[0]->getPosition().y_, EMPTY_FLOOR.y - 30, 0.5);
    rightTap(EMPTY_FLOOR);
    EXPECT_EQ(puzzle.status_, PuzzleCollector::EMPTY_HANDED);
    EXPECT_EQ(puzzle.drawList_.back(), puzzle.instrumentZone_) << "the moth rests in its place again";

    // A wisp taken and put back lies ready again.
    takeAWisp();
    if (HasFatalFailure())
        return;
    rightTap(EMPTY_FLOOR);
    EXPECT_EQ(puzzle.status_, PuzzleCollector::ITEM_READY);
    tap(WISP);

    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        if (k > 0)
            takeAWisp();
        if (HasFatalFailure())
            return;
        // Over a lamp, every unlit lamp glows faintly.
        movePointer(LAMPS[k]);
        frames(2);
        EXPECT_FLOAT_EQ(puzzle.elementList_[2]->drawableList_[0]->getOpacity(), 0.25f);
        EXPECT_EQ(variable("loft.collector"), "unsolved");
        tap(LAMPS[k]);
        EXPECT_TRUE(puzzle.elementList_[k]->isDone());
        EXPECT_EQ(puzzle.status_, PuzzleCollector::EMPTY_HANDED);
    }
    frames(2);
    EXPECT_TRUE(puzzle.isDone_);
    EXPECT_EQ(variable("loft.collector"), "done");
    // Done, it takes no more clicks.
    tap(MOTH);
    EXPECT_EQ(puzzle.status_, PuzzleCollector::EMPTY_HANDED);
}

} // namespace
} // namespace vantor
