/*
 * Exercises a puzzle of circles that are dragged round until each stands at angle 0, give or take
 * a tolerance. The fixture puts one puzzle in a shown room, gives it circles with start angles and
 * plays it by hand: a press, pointer moves that are each followed by an update, a release. Update
 * takes the pointer from the static Cursor position, so that has to be set first. Results are read
 * from the puzzle's own fields and from the bus, where an entry is a name and two numbers; take
 * empties the recorder, so an expectation covers what was sent since the previous take.
 */
#include "scene/puzzles/PuzzleCircles.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/base/LowPerformance.h"
#include "scene/gui/Cursor.h"
#include "scene/renderer/ImageManager.h"
#include "support/BusRecorder.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/LogCapture.h"
#include "support/PolymorphicRoundTrip.h"
#include "support/SceneStack.h"
#include "support/TextureFolder.h"

namespace vantor {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr double TWO_PI = 6.283185307179586;
constexpr double QUARTER = TWO_PI / 4.0;
// The snap tolerance in radians: a release 0.19 from home snaps, one 0.21 away does not.
constexpr float RANGE = 0.2f;

// Circle k is 100 pixels across, centred on (200, 150 + 150 k); the puzzle's own area is
// the column around them, 300 x 500 centred on (200, 300).
struct Spot {
    int x, y;
};
// For k = 0, 1 and 2 the centre's y is 150, 300 and 450. With a radius of 50, circle 0 ends at y
// 200 and circle 1 begins at 250, which leaves a gap between them.
Spot centre(int k)
{
    return {200, 150 + 150 * k};
}
// The point 40 pixels from a circle's centre in the direction a (y grows downwards, so a
// growing angle turns clockwise on the screen).
Spot onRim(int k, double a)
{
    // Rounding to whole pixels shifts the angle a little: for a = -3 the offset is (-40, -6),
    // whose angle is about -2.993. Angles reached by dragging are therefore compared with a
    // margin, unless a snap has set them to 0.
    return {centre(k).x + static_cast<int>(std::lround(40.0 * std::cos(a))),
            centre(k).y + static_cast<int>(std::lround(40.0 * std::sin(a)))};
}

class PuzzleCirclesTest : public ::testing::Test {
protected:
    // Leaves the puzzle without circles and not started. A circle takes its stored angle in start
    // or reset, not when it is added, so tests add circles first and start afterwards.
    void SetUp() override
    {
        room_ = scenes_.add("room");
        room_->show();
        puzzle_ = new PuzzleCircles;
        puzzle_->setName("wheels");
        puzzle_->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        puzzle_->setPlacement(Vector5d(200, 300, 300, 500, 0));
        puzzle_->fixRange_ = RANGE;
        room_->addObject(puzzle_, false);
        Cursor::mouseX_ = 0;
        Cursor::mouseY_ = 0;
    }

    // New circles, in place of any there were, at the start angles (0 for a random one).
    void addCircles(const std::vector<double>& angles)
    {
        for (auto& [circle, fixed] : puzzle_->circles_)
            delete circle;
        puzzle_->circles_.clear();
        puzzle_->circleAngles_.clear();
        for (std::size_t k = 0; k < angles.size(); ++k) {
            auto* circle = new DynamicObject("wheel_" + std::to_string(k));
            const Spot at = centre(static_cast<int>(k));
            circle->setPlacement(Vector5d(at.x, at.y, 100, 100, 0));
            // Circles and angles are parallel lists: entry k of one belongs to entry k of the
            // other, and start and reset leave the circles alone when the lengths differ. The
            // false marks the circle as not yet fixed.
            puzzle_->circles_.emplace_back(circle, false);
            puzzle_->circleAngles_.push_back(angles[k]);
        }
    }
    // The rotation is the fifth component of the placement. It is not reduced to one turn, so
    // after forward drags it can exceed 2 pi.
    double angle(int k) const { return puzzle_->circles_[static_cast<std::size_t>(k)].first->getPosition().rho_; }
    void setAngle(int k, double a)
    {
        // The placement is set as a whole, so the present one is read first and just its angle
        // replaced; position and size stay.
        DynamicObject& circle = *puzzle_->circles_[static_cast<std::size_t>(k)].first;
        Vector5d at = circle.getPosition();
        at.rho_ = a;
        circle.setPlacement(at);
    }
    bool fixed(int k) const { return puzzle_->circles_[static_cast<std::size_t>(k)].second; }

    // The pointer moves to the spot and the puzzle plays a frame.
    void pointTo(Spot at)
    {
        Cursor::mouseX_ = at.x;
        Cursor::mouseY_ = at.y;
        puzzle_->update(20);
    }
    // A drag of circle k from angle a0 to a1 on its rim, in steps of at most a tenth of
    // a turn, without letting go.
    void turn(int k, double a0, double a1)
    {
        const Spot from = onRim(k, a0);
        Cursor::mouseX_ = from.x;
        Cursor::mouseY_ = from.y;
        ASSERT_TRUE(puzzle_->onLDown(from.x, from.y));
        // A quarter turn gives ceil(2.5) = 3 steps. Steps this short keep each pointer movement
        // well under half a turn, beyond which the direction between two frames could not be told.
        // Equal angles give no step, just the press.
        const int steps = static_cast<int>(std::ceil(std::fabs(a1 - a0) / (TWO_PI / 10.0)));
        for (int s = 1; s <= steps; ++s)
            pointTo(onRim(k, a0 + (a1 - a0) * s / steps));
    }

    test::SceneStack scenes_;
    Scene* room_ = nullptr;
    PuzzleCircles* puzzle_ = nullptr; // owned by the room
    // Declared last and so destroyed first, before the scenes and the puzzle in them.
    test::BusRecorder bus_;
};

// ---------------------------------------------------------------- the shuffle

TEST_F(PuzzleCirclesTest, RandomStartsKeepTwiceTheToleranceFromHome)
{
    struct Case {
        float range;
        double low, high; // the start angles drawn lie in [low, high]
    };
    // From a tolerance of a quarter turn up the range is empty: its upper end is taken.
    const Case cases[] = {{0.2f, 0.4, TWO_PI - 0.4}, {1.0f, 2.0, TWO_PI - 2.0}, {2.0f, TWO_PI - 4.0, TWO_PI - 4.0}};
    // A stored 0 asks for a random start and stays 0 in the list, so each reset below draws again.
    addCircles({0.0, 0.0, 0.0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        puzzle_->fixRange_ = c.range;
        // Both begin at the far end, so the first draw replaces them. With 200 seeds and three
        // circles there are 600 draws over a range of at most 5.48, enough to come within 0.1 of
        // both ends.
        double lowest = TWO_PI;
        double highest = 0.0;
        for (unsigned seed = 1; seed <= 200; ++seed) {
            std::srand(seed);
            puzzle_->reset();
            for (int k = 0; k < 3; ++k) {
                lowest = std::min(lowest, angle(k));
                highest = std::max(highest, angle(k));
            }
        }
        // The small margin covers the float tolerance, since 0.2f is not exactly 0.2. In the last
        // case low and high are both about 2.28, so the checks pin a single value.
        EXPECT_GE(lowest, c.low - 1e-6);
        EXPECT_LE(highest, c.high + 1e-6);
        EXPECT_LT(lowest, c.low + 0.1) << "the whole range is used";
        EXPECT_GT(highest, c.high - 0.1);
    }
}

TEST_F(PuzzleCirclesTest, StartTakesStoredAnglesAndFreesEveryCircle)
{
    addCircles({1.5, 0.0, 4.0});
    puzzle_->circles_[0].second = true;
    puzzle_->dragIndex_ = 2;
    puzzle_->clearFlags(FLAG_ENABLED);
    EXPECT_TRUE(puzzle_->start());
    EXPECT_DOUBLE_EQ(angle(0), 1.5);
    EXPECT_GE(angle(1), 2.0 * RANGE);
    EXPECT_DOUBLE_EQ(angle(2), 4.0);
    EXPECT_FALSE(fixed(0));
    EXPECT_EQ(puzzle_->dragIndex_, -1);
    EXPECT_TRUE(puzzle_->active_);
    EXPECT_TRUE(puzzle_->isEnabled());
}

TEST_F(PuzzleCirclesTest, ListsOfDifferentLengthsAreLeftAsTheyAreAndReported)
{
    test::LogCapture log;
    addCircles({1.5, 2.5});
    puzzle_->circles_[1].second = true;
    // One angle too few, then one too many. The value 3.0 differs from the present angle 0, so a
    // partial copy would show.
    for (std::size_t angles : {1u, 3u}) {
        SCOPED_TRACE(angles);
        puzzle_->circleAngles_.assign(angles, 3.0);
        puzzle_->start();
        puzzle_->reset();
        EXPECT_DOUBLE_EQ(angle(0), 0.0);
        // The lengths have to be compared before any circle is freed, or this mark would be lost.
        EXPECT_TRUE(fixed(1));
        // One message comes from start and one from reset; taking them empties the log for the
        // next length.
        EXPECT_THAT(log.takeTexts(), ElementsAre(HasSubstr("circles puzzle wheels has 2 circles but"),
                                                 HasSubstr("circles puzzle wheels has 2 circles but")));
    }
}

TEST_F(PuzzleCirclesTest, StartIsRefusedOnceDoneAndResetReshufflesWithoutStarting)
{
    addCircles({1.0});
    puzzle_->isDone_ = true;
    EXPECT_FALSE(puzzle_->start());
    EXPECT_FALSE(puzzle_->active_);
    // The refusal comes before the stored angle is applied, so the circle still stands at 0.
    EXPECT_DOUBLE_EQ(angle(0), 0.0);
    EXPECT_TRUE(puzzle_->reset());
    EXPECT_FALSE(puzzle_->isDone_);
    EXPECT_FALSE(puzzle_->active_);
    EXPECT_DOUBLE_EQ(angle(0), 1.0);
    EXPECT_TRUE(puzzle_->start());
    EXPECT_TRUE(puzzle_->stop());
    EXPECT_FALSE(puzzle_->active_);
    EXPECT_FALSE(puzzle_->isEnabled());
    EXPECT_TRUE(puzzle_->reset());
    EXPECT_FALSE(puzzle_->active_) << "reset keeps a stopped puzzle stopped";
}

// ---------------------------------------------------------------- turning

TEST_F(PuzzleCirclesTest, ACircleTurnsWithThePointerAboutItsCentre)
{
    addCircles({1.0, 2.0});
    puzzle_->start();
    // The pointer's movement is added to the circle's angle, wherever on the rim the press was:
    // 2.0 + 1.57 = 3.57.
    turn(1, 0.0, QUARTER);
    EXPECT_EQ(puzzle_->dragIndex_, 1);
    EXPECT_NEAR(angle(1), 2.0 + QUARTER, 1e-2);
    EXPECT_DOUBLE_EQ(angle(0), 1.0) << "only the circle held turns";
    // Backwards past 0: the angle stays positive.
    turn(1, QUARTER, -3.0);
    // From 3.57 the drag goes back by 1.57 + 3.0 = 4.57 to -1.0, which is kept as 2 pi - 1.0,
    // about 5.28. The circle was not released before this second press, which takes it again.
    EXPECT_NEAR(angle(1), 2.0 - 3.0 + TWO_PI, 1e-2);
    EXPECT_THAT(bus_.take(), IsEmpty());
}

TEST_F(PuzzleCirclesTest, TurnedForwardPastTwoTurnsACircleSnapsOnlyNearHome)
{
    addCircles({5.0});
    puzzle_->start();
    // Three grabs of under a turn each carry the angle to 4 pi + 0.8: no snap there.
    for (const double sweep : {3.0, 3.0, 2.37}) {
        // The sums are 8.0, 11.0 and 13.37. Within one turn these are about 1.72, 4.72 and 0.80,
        // none of them within 0.2 of home.
        turn(0, 0.0, sweep);
        puzzle_->onLUp(centre(0).x, centre(0).y);
        EXPECT_FALSE(fixed(0)) << angle(0);
    }
    EXPECT_NEAR(angle(0), 2.0 * TWO_PI + 0.8, 0.03);
    EXPECT_THAT(bus_.take(), IsEmpty());
    // On to six pi: home.
    turn(0, 0.0, TWO_PI - 0.8);
    puzzle_->onLUp(centre(0).x, centre(0).y);
    EXPECT_TRUE(fixed(0));
    EXPECT_DOUBLE_EQ(angle(0), 0.0);
    // The circle reports before the puzzle does. Being the single circle, it finishes the puzzle
    // in the same release.
    EXPECT_THAT(bus_.take(), ElementsAre("wheel_0 13 0", "wheels 13 0"));
}

TEST_F(PuzzleCirclesTest, PressesThatTakeNoCircle)
{
    struct Case {
        const char* what;
        bool active, done, fixed;
        Spot at;
        bool taken;
    };
    // A press on a fixed circle is taken yet holds nothing, so the return value and dragIndex_ are
    // checked separately. The point (200, 225) is inside the puzzle's area but below circle 0,
    // whose lower edge is at 200.
    const Case cases[] = {{"a fixed circle", true, false, true, centre(0), true},
                          {"between the circles", true, false, false, {200, 225}, false},
                          {"before start", false, false, false, centre(0), false},
                          {"once done", true, true, false, centre(0), false}};
    addCircles({1.0});
    // Start is not called here, as the cases set active_ themselves, so the angle is put in by
    // hand.
    setAngle(0, 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        puzzle_->active_ = c.active;
        puzzle_->isDone_ = c.done;
        puzzle_->circles_[0].second = c.fixed;
        puzzle_->dragIndex_ = -1;
        EXPECT_EQ(puzzle_->onLDown(c.at.x, c.at.y), c.taken);
        EXPECT_EQ(puzzle_->dragIndex_, -1);
        pointTo(onRim(0, 1.0));
        EXPECT_DOUBLE_EQ(angle(0), 1.0);
    }
}

// ---------------------------------------------------------------- letting go

TEST_F(PuzzleCirclesTest, AReleaseNearHomeSnapsTheCircleAndFixesIt)
{
    struct Case {
        double angle;
        bool snaps;
    };
    const Case cases[] = {
        {0.19, true},
        {0.21, false},
        {TWO_PI - 0.19, true},
        {TWO_PI - 0.21, false},
        {TWO_PI + 0.1, true},
        {-0.1, true},
        {3.0, false},
        // Turned forward past two turns: only the angle within a turn counts.
        {2.0 * TWO_PI + 1.0, false},
        {3.0 * TWO_PI - 1.0, false},
        {2.0 * TWO_PI + 0.1, true},
        {4.0 * TWO_PI - 0.1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // New circles for each case, since a snap leaves the old one fixed. The second stands at
        // 2.0, away from home, so fixing the first does not finish the puzzle.
        addCircles({1.0, 2.0});
        puzzle_->start();
        setAngle(0, c.angle);
        // The hold is set directly instead of by a drag, so the angle is exactly the case's and
        // pixel rounding cannot carry 0.19 or 0.21 over the limit.
        puzzle_->dragIndex_ = 0;
        bus_.take();
        puzzle_->onLUp(centre(0).x, centre(0).y);
        EXPECT_EQ(fixed(0), c.snaps);
        // On a miss 4 pi + 1.0 stays at about 13.57: the reduction to one turn serves the
        // comparison alone.
        EXPECT_DOUBLE_EQ(angle(0), c.snaps ? 0.0 : c.angle) << "a missed release keeps the angle";
        EXPECT_EQ(puzzle_->dragIndex_, -1);
        EXPECT_FALSE(puzzle_->isDone_);
        if (c.snaps)
            EXPECT_THAT(bus_.take(), ElementsAre("wheel_0 13 0"));
        else
            EXPECT_THAT(bus_.take(), IsEmpty());
    }
}

TEST_F(PuzzleCirclesTest, TheLastCircleHomeFinishesThePuzzle)
{
    addCircles({1.0, 2.0});
    puzzle_->start();
    // The pointer moves 2 pi - 1.0, which brings the circle from 1.0 to a full turn. The other one
    // later goes backwards from 2.0 to 0.
    turn(0, 1.0, TWO_PI);
    puzzle_->onLUp(centre(0).x, centre(0).y);
    EXPECT_THAT(bus_.take(), ElementsAre("wheel_0 13 0"));
    turn(1, 0.0, -2.0);
    puzzle_->onLUp(centre(1).x, centre(1).y);
    EXPECT_THAT(bus_.take(), ElementsAre("wheel_1 13 0", "wheels 13 0"));
    EXPECT_TRUE(puzzle_->isDone_);
    EXPECT_FALSE(puzzle_->onLDown(centre(0).x, centre(0).y));
    puzzle_->onLUp(centre(0).x, centre(0).y);
    EXPECT_THAT(bus_.take(), IsEmpty()) << "done once";
}

TEST_F(PuzzleCirclesTest, WithoutCirclesTheFirstReleaseFinishes)
{
    puzzle_->onLUp(10, 10);
    EXPECT_FALSE(puzzle_->isDone_) << "not before start";
    puzzle_->start();
    puzzle_->onLUp(10, 10);
    // With no circle there is none left unfixed, so the check made on release succeeds although
    // nothing was held.
    EXPECT_TRUE(puzzle_->isDone_);
    EXPECT_THAT(bus_.take(), ElementsAre("wheels 13 0"));
}

TEST_F(PuzzleCirclesTest, LeavingThePuzzleWhileTurningLetsGo)
{
    struct Case {
        const char* what;
        double turnTo; // the pointer's angle on the rim when it leaves
        bool snaps;
    };
    // The circle starts a quarter turn back from home.
    const Case cases[] = {{"near home", QUARTER - 0.05, true}, {"far from home", 0.5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addCircles({TWO_PI - QUARTER});
        puzzle_->start();
        turn(0, 0.0, c.turnTo);
        ASSERT_EQ(puzzle_->dragIndex_, 0);
        bus_.take();
        // Past the puzzle's area on the right: the scene has nothing there.
        pointTo({600, 150});
        // Seen from circle 0, the point (600, 150) lies at angle 0. Turning by it before letting
        // go would take the circle back to 4.71 and lose the snap, so the release must use the
        // angle of the frame before.
        EXPECT_EQ(puzzle_->dragIndex_, -1);
        EXPECT_EQ(fixed(0), c.snaps);
        if (c.snaps)
            EXPECT_THAT(bus_.take(), ElementsAre("wheel_0 13 0", "wheels 13 0"));
        else
            EXPECT_THAT(bus_.take(), IsEmpty());
        const double left = angle(0);
        // This point lies at about 0.36 seen from the circle's centre, so a circle still held
        // would turn.
        pointTo({600, 300});
        EXPECT_DOUBLE_EQ(angle(0), left) << "no longer held";
        // The case near home finishes the puzzle, and start refuses a finished one.
        puzzle_->isDone_ = false;
    }
}

TEST_F(PuzzleCirclesTest, ACircleReachesFurtherThanThePuzzlesOwnArea)
{
    addCircles({1.0});
    // The area now covers y from 450 to 550, while circle 0 covers 100 to 200. A point is inside
    // when either holds it, and (200, 300) lies in neither.
    puzzle_->setPlacement(Vector5d(200, 500, 300, 100, 0));
    EXPECT_TRUE(puzzle_->isInside(centre(0).x, centre(0).y));
    EXPECT_TRUE(puzzle_->isInside(200, 500));
    EXPECT_FALSE(puzzle_->isInside(200, 300));
}

// ---------------------------------------------------------------- skip, solve, properties

TEST_F(PuzzleCirclesTest, SkipReportsDoneAndChangesNothing)
{
    addCircles({1.0});
    puzzle_->start();
    EXPECT_TRUE(puzzle_->skip());
    // Skipping sends the puzzle's message but leaves the done mark unset, so isDone_ does not tell
    // of a skip.
    EXPECT_THAT(bus_.take(), ElementsAre("wheels 13 0"));
    EXPECT_FALSE(puzzle_->isDone_);
    EXPECT_FALSE(fixed(0));
    EXPECT_DOUBLE_EQ(angle(0), 1.0);
}

TEST_F(PuzzleCirclesTest, SolveTurnsEveryCircleHome)
{
    addCircles({1.0, 2.0});
    puzzle_->start();
    EXPECT_TRUE(puzzle_->solve());
    // Solving sends the puzzle's message alone, with none for the single circles, unlike a release
    // that snaps one.
    EXPECT_THAT(bus_.take(), ElementsAre("wheels 13 0"));
    EXPECT_TRUE(puzzle_->isDone_);
    for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(fixed(k));
        EXPECT_DOUBLE_EQ(angle(k), 0.0);
    }
}

TEST_F(PuzzleCirclesTest, SolveWithoutCirclesOnlyReports)
{
    EXPECT_TRUE(puzzle_->solve());
    EXPECT_THAT(bus_.take(), ElementsAre("wheels 13 0"));
    // The message goes out, yet the done mark stays unset, in contrast to a release without
    // circles after start.
    EXPECT_FALSE(puzzle_->isDone_);
}

TEST_F(PuzzleCirclesTest, TheToleranceIsReadLiterally)
{
    struct Case {
        const char* text;
        float range;
    };
    const Case cases[] = {{"0.35", 0.35f}, {"1", 1.0f}, {"wide", RANGE}, {"@circles_range", RANGE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Put back before each case, because text that is not a number has to leave exactly this
        // value behind.
        puzzle_->fixRange_ = RANGE;
        puzzle_->setParam("fixRange", c.text);
        EXPECT_FLOAT_EQ(puzzle_->fixRange_, c.range);
    }
    EXPECT_EQ(puzzle_->getXmlAttributes().find("fixRange"), std::string::npos);
}

TEST_F(PuzzleCirclesTest, HintedOnlyAtTheTopLevelWhileShownAndLive)
{
    puzzle_->hint_ = Blitable::HINT_SHOWN;
    EXPECT_TRUE(puzzle_->isHintable(9));
    EXPECT_FALSE(puzzle_->isHintable(8));
    puzzle_->clearFlags(FLAG_ENABLED);
    EXPECT_FALSE(puzzle_->isHintable(9));
    puzzle_->setFlags(FLAG_ENABLED);
    puzzle_->hint_ = Blitable::HINT_HIDDEN;
    EXPECT_FALSE(puzzle_->isHintable(9));
}

// ---------------------------------------------------------------- drawing

class PuzzleCirclesDrawTest : public PuzzleCirclesTest {
protected:
    void SetUp() override
    {
        // The base comes first even if the test is then skipped: GoogleTest still runs TearDown
        // after a skip, and that needs the room and the puzzle.
        PuzzleCirclesTest::SetUp();
        renderer_ = test::CurrentRecordingRenderer::install();
        if (renderer_ == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        test::useUserDataFolder(home_);
        setLowPerformance(false);
        for (const char* name : {"frame.png", "wheel_0.png", "wheel_1.png"})
            textures_.writePng(name, test::TestImage(8, 8));
    }
    // The pictures go before the image manager that holds their textures.
    void TearDown() override
    {
        // The room owns the puzzle, so its entry goes before the delete; otherwise the room would
        // delete it a second time.
        std::erase(room_->objects_, static_cast<Serializable*>(puzzle_));
        delete puzzle_;
        puzzle_ = nullptr;
        ImageManager::reset();
    }

    // The pictures of one draw, by file name.
    std::vector<std::string> drawn()
    {
        renderer_->clearCalls();
        puzzle_->draw(nullptr);
        std::vector<std::string> seen;
        // Drops the folder from each path. A path without a slash stays whole, since npos + 1 is
        // 0.
        for (const test::RecordingRenderer::Call& call : renderer_->callsNamed("drawQuadImp"))
            seen.push_back(call.texturePath.substr(call.texturePath.rfind('/') + 1));
        return seen;
    }

    test::CurrentRecordingRenderer* renderer_ = nullptr;
    test::TempDir home_;
    test::TextureFolder textures_;
};

TEST_F(PuzzleCirclesDrawTest, TheCirclesLieUnderThePuzzlesPictureAndSleepWithIt)
{
    addCircles({1.0, 2.0});
    ASSERT_TRUE(puzzle_->loadTexture("frame.png"));
    for (int k = 0; k < 2; ++k)
        ASSERT_TRUE(
            puzzle_->circles_[static_cast<std::size_t>(k)].first->loadTexture("wheel_" + std::to_string(k) + ".png"));
    // Circles are drawn from the last to the first, so circle 0 lies over circle 1.
    EXPECT_THAT(drawn(), ElementsAre("wheel_1.png", "wheel_0.png", "frame.png"));

    puzzle_->sleep();
    for (const auto& [circle, fixed] : puzzle_->circles_)
        EXPECT_TRUE(circle->isSleeping()) << circle->getName();
    puzzle_->wakeUp();
    for (const auto& [circle, fixed] : puzzle_->circles_)
        EXPECT_FALSE(circle->isSleeping()) << circle->getName();
    EXPECT_THAT(drawn(), ElementsAre("wheel_1.png", "wheel_0.png", "frame.png"));

    puzzle_->hide();
    EXPECT_FALSE(puzzle_->draw(nullptr));
    EXPECT_THAT(drawn(), IsEmpty());
}

// ---------------------------------------------------------------- saving mid-play

TEST_F(PuzzleCirclesTest, APuzzleSavedWhileACircleIsHeldPlaysOnTheSame)
{
    addCircles({1.0, 2.0});
    puzzle_->start();
    turn(0, 0.0, TWO_PI - 1.0);
    puzzle_->onLUp(centre(0).x, centre(0).y);
    ASSERT_TRUE(fixed(0));
    turn(1, 0.0, 0.7);
    // Circle 0 is fixed by now and circle 1 stands at about 2.7, still held, so the saved text
    // covers a drag in progress.
    const std::string saved = test::writeThroughPointer(puzzle_);
    std::unique_ptr<Serializable> loaded(test::readThroughPointer(saved));
    auto& copy = dynamic_cast<PuzzleCircles&>(*loaded);
    EXPECT_EQ(test::writeThroughPointer(&copy), saved) << "every stored field read into its place";
    ASSERT_EQ(copy.dragIndex_, 1);

    // The copy takes the original's place in the room and finishes the turn home.
    for (Serializable*& child : room_->objects_)
        if (child == puzzle_)
            child = loaded.release();
    // The room now points at the copy and owns it, so the original has to be deleted here.
    delete puzzle_;
    puzzle_ = &copy;
    // The pointer is where it was at the save, so this frame has to add no turn.
    pointTo(onRim(1, 0.7));
    EXPECT_NEAR(angle(1), 2.7, 1e-2) << "the turn goes on from where it was";
    // Adds 2 pi - 2.7, about 3.58, to the 2.7 and so reaches a full turn.
    turn(1, 0.7, TWO_PI - 2.0);
    puzzle_->onLUp(centre(1).x, centre(1).y);
    EXPECT_TRUE(fixed(1));
    // The first message dates from before the save. The bus was not emptied since, so the list
    // spans the play of both puzzles.
    EXPECT_THAT(bus_.take(), ElementsAre("wheel_0 13 0", "wheel_1 13 0", "wheels 13 0"));
}

} // namespace
} // namespace vantor
