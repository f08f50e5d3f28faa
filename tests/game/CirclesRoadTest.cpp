#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/FarWalk.h"
#include "game/MainRoad.h"
#include "game/StorySpots.h"
#include "scene/core/ProfileManager.h"
#include "scene/puzzles/PuzzleCircles.h"
#include "scene/puzzles/PuzzleLock.h"

// The mill's millstones and bolt lock, played through the real program by drags and
// clicks alone.
namespace vantor {
namespace {

class CirclesRoad : public MainRoad {
protected:
    // A new game, then straight into the mill.
    void enterTheMill()
    {
        startNewGameInTheGarden();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ProfileManager::instance().loadLevelFile("mill"));
        frames(3);
        ASSERT_EQ(scene(), "mill");
    }
};

TEST_F(CirclesRoad, TheMillstonesAreTurnedHomeByDraggingRoundThem)
{
    enterTheMill();
    if (HasFatalFailure())
        return;
    auto& stones = dynamic_cast<PuzzleCircles&>(object("mill_circles"));
    ASSERT_TRUE(stones.active_) << "the mill opens with its stones turned and taking input";
    ASSERT_EQ(stones.circles_.size(), 3u);
    EXPECT_EQ(variable("mill.circles"), "unsolved");

    // The first stone let go well short of home stays where it was left.
    const double start = stones.circles_[0].first->getPosition().rho_;
    ASSERT_GT(start, 1.0);
    walk::turnMillstone(*this, MILLSTONES[0], 0.5);
    EXPECT_NEAR(stones.circles_[0].first->getPosition().rho_, start + 0.5, 0.05);
    EXPECT_FALSE(stones.circles_[0].second);

    // Each forward the rest of its turn, home to its mark.
    walk::turnTheMillstonesHome(*this);
    if (HasFatalFailure())
        return;
    for (const auto& [stone, home] : stones.circles_) {
        EXPECT_TRUE(home) << stone->getName() << " is fixed";
        EXPECT_EQ(stone->getPosition().rho_, 0.0) << stone->getName();
    }
    EXPECT_TRUE(stones.isDone_);

    // Done: a stone no longer turns.
    walk::turnMillstone(*this, MILLSTONES[1], 1.0);
    EXPECT_EQ(stones.circles_[1].first->getPosition().rho_, 0.0);
}

TEST_F(CirclesRoad, EachBoltIsCaughtByAClickWhileItLiesInItsFrame)
{
    enterTheMill();
    if (HasFatalFailure())
        return;
    auto& lock = dynamic_cast<PuzzleLock&>(object("mill_lock"));
    ASSERT_EQ(lock.elementsList_.size(), 2u);
    // Each bolt is kicked when it comes to rest, thrown against the stop in its frame and
    // slides back: a click on it on the way back, well short of the frame, catches nothing
    // and costs an attempt; a click while it lies in the frame catches it. Both bolts run
    // at once.
    struct Watch {
        Placable* bolt;
        double lastX;
        double farthest;
        bool clickedShort;
    };
    std::vector<Watch> watches;
    for (const PuzzleLockElement& element : lock.elementsList_) {
        auto& bolt = dynamic_cast<Placable&>(object(element.elementName_));
        watches.push_back({&bolt, bolt.getPosition().x_, 0.0, false});
    }
    const auto bothCaught = [&lock] { return lock.elementsList_[0].isDone_ && lock.elementsList_[1].isDone_; };
    for (int frame = 0; frame < 300 && !bothCaught(); ++frame) {
        frames(1);
        for (std::size_t k = 0; k < 2; ++k) {
            const PuzzleLockElement& element = lock.elementsList_[k];
            Watch& watch = watches[k];
            const Vector5d at = watch.bolt->getPosition();
            const bool returning = at.x_ < watch.lastX;
            watch.lastX = at.x_;
            watch.farthest = std::max(watch.farthest, at.x_);
            if (element.isDone_)
                continue;
            const Spot spot{static_cast<int>(at.x_), static_cast<int>(at.y_)};
            const double fromFrame = at.x_ - element.fixZone_.x_;
            if (!watch.clickedShort && returning && fromFrame > -120.0 && fromFrame < -60.0) {
                watch.clickedShort = true;
                click(spot);
                EXPECT_FALSE(element.isDone_) << element.elementName_;
                EXPECT_EQ(element.currentAttemptCount_, 1) << element.elementName_;
                break;
            }
            if (watch.clickedShort && std::fabs(fromFrame) < 8.0) {
                click(spot);
                break;
            }
        }
    }
    for (std::size_t k = 0; k < 2; ++k) {
        const PuzzleLockElement& element = lock.elementsList_[k];
        SCOPED_TRACE(element.elementName_);
        EXPECT_TRUE(watches[k].clickedShort);
        EXPECT_GT(watches[k].farthest, element.fixZone_.x_) << "the throw carries the bolt into its frame";
        EXPECT_TRUE(element.isDone_);
    }
    ASSERT_TRUE(bothCaught());
    // Caught bolts stay in their frames.
    const double caughtAt = watches[0].bolt->getPosition().x_;
    frames(10);
    EXPECT_NEAR(watches[0].bolt->getPosition().x_, caughtAt, 1.0);
    for (std::size_t k = 0; k < 2; ++k)
        EXPECT_TRUE(lock.elementsList_[k].fixZone_.encloses(watches[k].bolt->getPosition()));
    EXPECT_EQ(variable("mill.lock"), "done");
}

} // namespace
} // namespace vantor
