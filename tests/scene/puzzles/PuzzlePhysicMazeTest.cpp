/*
 * Drives a puzzle in which the player turns a board by dragging it while a Box2D ball falls among
 * static walls towards a goal zone. Most tests start from loadedMaze(), whose maze already has a
 * world; start() then lets the world step, onLDown() takes hold of the board, and update() reads
 * the pointer from Cursor, turns the board, moves the ball picture and steps the world. Placements
 * are in pixels and bodies in metres, with physScale_ as the factor between them. Cursor,
 * ObjectManager and the recording renderer outlive a single test, so the fixture resets them
 * before each one.
 */
#include "scene/puzzles/PuzzlePhysicMaze.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/gui/Cursor.h"
#include "scene/object/Stepper.h"
#include "scene/puzzles/PuzzleEventLog.h"
#include "scene/scenes/SceneManager.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/PolymorphicRoundTrip.h"

namespace vantor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The event kind posted when the maze is finished; takeEvents() returns the kinds of one named
// source.
constexpr int DONE = 13;
// Half of pi: angles are in radians.
constexpr double QUARTER = 1.5707963267948966;
constexpr std::uint64_t LIVE = FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE;

// A 400 x 400 board centred on (400, 300), at 100 pixels per metre, with a floor wall
// under a 20-pixel ball and a goal zone far to the right. As a level brings it: read from
// a snapshot, which builds its world.
std::unique_ptr<PuzzlePhysicMaze> loadedMaze(b2Vec2 gravity = {0.0f, 10.0f})
{
    PuzzlePhysicMaze maze;
    maze.setName("maze");
    maze.setFlags(LIVE);
    maze.setPlacement(Vector5d(400, 300, 400, 400, 0));
    // Gravity has to be set before the write, because a world takes it at creation and the read
    // creates the world.
    maze.gravity_ = gravity;
    maze.actor_ = new Blitable("ball");
    // The ball starts over the floor, which spans x 250 to 550 with its top at y 395, so it can
    // fall freely for about 185 pixels.
    maze.actorPosition_ = Vector5d(300, 200, 20, 20, 0);
    // Tests use the index: 0 is the floor and 1 the shelf, and getWalls() returns the bodies in
    // the same order.
    maze.fixPositions_ = {Vector5d(400, 400, 300, 10, 0), Vector5d(200, 100, 50, 10, 0)};
    maze.fixZone_ = Vector5d(550, 380, 60, 60, 0);
    maze.physScale_ = 100.0;
    // The maze handed back is a second object built by the read; the local one ends with this
    // function.
    Serializable* read = test::readThroughPointer(test::writeThroughPointer(&maze));
    return std::unique_ptr<PuzzlePhysicMaze>(dynamic_cast<PuzzlePhysicMaze*>(read));
}

class PuzzlePhysicMazeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::CurrentRecordingRenderer::install();
        ObjectManager::clear();
        // (0, 0) lies outside the board, which spans x 200 to 600 and y 100 to 500.
        Cursor::mouseX_ = 0;
        Cursor::mouseY_ = 0;
    }
    void TearDown() override { ObjectManager::clear(); }
};

// ---------------------------------------------------------------- bodies

TEST_F(PuzzlePhysicMazeTest, BodiesComeFromThePlacementsAndTheScale)
{
    // wallHalf holds half extents in metres: 50 pixels at scale 100 give 50 / 2 / 100 = 0.25, and
    // at scale 50 twice that. The radius follows the 20-pixel side of the ball, not the 30-pixel
    // one: 20 / 2 / 100 = 0.1.
    struct Case {
        double scale;
        b2Vec2 wallAt, wallHalf;
        float radius;
    };
    // A wall placed at (200, 100) sized 50 x 10; a ball of 30 x 20.
    const Case cases[] = {{100.0, {2.0f, 1.0f}, {0.25f, 0.05f}, 0.1f}, {50.0, {4.0f, 2.0f}, {0.5f, 0.1f}, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        PuzzlePhysicMaze maze;
        // The scale comes first and the world second: bodies are made in a world, and pixels are
        // converted when they are made.
        maze.physScale_ = c.scale;
        maze.createWorld();
        maze.createActor(Vector5d(100, 100, 30, 20, 0));
        maze.addWall(200, 100, 50, 10, 0.5);
        ASSERT_EQ(maze.getWalls().size(), 1u);
        const b2Body& wall = *maze.getWalls()[0];
        EXPECT_EQ(wall.GetType(), b2_staticBody);
        EXPECT_FLOAT_EQ(wall.GetPosition().x, c.wallAt.x);
        EXPECT_FLOAT_EQ(wall.GetPosition().y, c.wallAt.y);
        EXPECT_FLOAT_EQ(wall.GetAngle(), 0.5f);
        const auto& box = dynamic_cast<const b2PolygonShape&>(*wall.GetFixtureList()->GetShape());
        // Box2D's SetAsBox puts the (+hx, +hy) corner at index 2. Vertices are local to the body,
        // so the wall's angle of 0.5 does not show in them.
        EXPECT_FLOAT_EQ(box.m_vertices[2].x, c.wallHalf.x);
        EXPECT_FLOAT_EQ(box.m_vertices[2].y, c.wallHalf.y);
        // Fixtures that share a negative group index never collide with each other in Box2D.
        EXPECT_EQ(wall.GetFixtureList()->GetFilterData().groupIndex, -1);
        const b2Body& ball = *maze.getActorBody();
        EXPECT_EQ(ball.GetType(), b2_dynamicBody);
        // Box2D leaves sleeping bodies out of the step, so a ball that fell asleep could stay
        // hanging after the walls turn away from under it.
        EXPECT_FALSE(ball.IsSleepingAllowed());
        EXPECT_FLOAT_EQ(ball.GetFixtureList()->GetShape()->m_radius, c.radius);
        EXPECT_FLOAT_EQ(ball.GetFixtureList()->GetDensity(), 20.0f);
    }
}

TEST_F(PuzzlePhysicMazeTest, GravityPropertiesTakeEffectInTheNextWorld)
{
    PuzzlePhysicMaze maze;
    EXPECT_TRUE(maze.setParam("gx", "1.5"));
    // gx and gy write to gravity_, so both are set before createWorld() copies it into the world.
    maze.setParam("gy", "-3");
    maze.createWorld();
    EXPECT_FLOAT_EQ(maze.getWorld()->GetGravity().x, 1.5f);
    EXPECT_FLOAT_EQ(maze.getWorld()->GetGravity().y, -3.0f);
    // Text that is not a number counts as 0 and replaces the earlier -3 instead of leaving it.
    maze.setParam("gy", "not a number");
    EXPECT_FLOAT_EQ(maze.gravity_.y, 0.0f);
}

// ---------------------------------------------------------------- stepping

TEST_F(PuzzlePhysicMazeTest, TheWorldStepsAtMostTwentyMillisecondsAFrameWhileActive)
{
    struct Case {
        int dt;
        bool active;
        float speed; // m/s after one frame under 10 m/s^2
    };
    // Speed is gravity times the step: 10 x 0.01 = 0.1. A 40 ms frame is cut to 20 ms and ends at
    // 0.2 like the row before it, not at 0.4.
    const Case cases[] = {{10, true, 0.1f}, {20, true, 0.2f}, {40, true, 0.2f}, {20, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dt) + (c.active ? " ms, active" : " ms, stopped"));
        auto maze = loadedMaze();
        // Without start() the maze stays inactive, and update() leaves the body at rest.
        if (c.active) {
            EXPECT_TRUE(maze->start());
        }
        maze->update(c.dt);
        EXPECT_NEAR(maze->getActorBody()->GetLinearVelocity().y, c.speed, 1e-5);
    }
}

TEST_F(PuzzlePhysicMazeTest, TheBallPictureFollowsTheBody)
{
    auto maze = loadedMaze();
    maze->start();
    for (int i = 0; i < 10; ++i)
        maze->update(20);
    const b2Vec2 body = maze->getActorBody()->GetPosition();
    EXPECT_GT(body.y, 2.0f);
    // The placement is taken before the step: one frame behind the body.
    const double lastStep = maze->getActorBody()->GetLinearVelocity().y * 0.02;
    // In numbers: ten steps of 0.02 s bring the ball to 2 m/s and from 2 m to 2.22 m. The last
    // step alone moved it 0.04 m, so the picture stands at 218 pixels, not 222.
    EXPECT_NEAR(maze->actorPosition_.y_, (body.y - lastStep) * 100.0, 1e-2);
    EXPECT_EQ(maze->actor_->getPosition().y_, maze->actorPosition_.y_);
}

// ---------------------------------------------------------------- turning

TEST_F(PuzzlePhysicMazeTest, DraggingAQuarterTurnAboutTheCentreTurnsBoardWallsGoalAndBall)
{
    // With no gravity the step adds no motion, so the ball's new place comes from the turn alone.
    auto maze = loadedMaze(b2Vec2(0.0f, 0.0f));
    maze->start();
    // From right of the centre to below it: a quarter turn (y grows downwards).
    EXPECT_TRUE(maze->onLDown(500, 300));
    EXPECT_TRUE(maze->isDrag_);
    EXPECT_TRUE(maze->isInside(5, 5)) << "a held board keeps the pointer anywhere";
    Cursor::mouseX_ = 400;
    Cursor::mouseY_ = 400;
    // One update applies the whole turn: the pointer's angle about (400, 300) goes from 0 to a
    // quarter turn.
    maze->update(20);
    EXPECT_NEAR(maze->getPosition().rho_, QUARTER, 1e-9);
    struct Expect {
        const char* what;
        Vector5d got;
        double x, y;
    };
    // (x, y) about (400, 300) by a quarter turn: (400 - (y - 300), 300 + (x - 400)).
    const Expect expects[] = {{"floor", maze->fixPositions_[0], 300, 300},
                              {"shelf", maze->fixPositions_[1], 600, 100},
                              {"goal", maze->fixZone_, 320, 450},
                              {"ball", maze->actorPosition_, 500, 200}};
    // The goal, for example, starts 150 right of and 80 below the centre, so it lands at (400 -
    // 80, 300 + 150) = (320, 450).
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.what);
        EXPECT_NEAR(e.got.x_, e.x, 1e-3);
        EXPECT_NEAR(e.got.y_, e.y, 1e-3);
    }
    EXPECT_NEAR(maze->fixZone_.rho_, QUARTER, 1e-9);
    EXPECT_NEAR(maze->fixPositions_[1].rho_, QUARTER, 1e-9);
    // The bodies have to move along with the placements, or the ball would roll on walls that are
    // drawn elsewhere. The shelf at (600, 100) pixels is at (6, 1) metres.
    const b2Body& shelf = *maze->getWalls()[1];
    EXPECT_NEAR(shelf.GetPosition().x, 6.0f, 1e-5);
    EXPECT_NEAR(shelf.GetPosition().y, 1.0f, 1e-5);
    EXPECT_NEAR(shelf.GetAngle(), QUARTER, 1e-6);
    EXPECT_NEAR(maze->getActorBody()->GetPosition().x, 5.0f, 1e-5);

    maze->onLUp(400, 400);
    EXPECT_FALSE(maze->isDrag_);
    // A board still held would follow the pointer to (300, 400) and turn another eighth.
    Cursor::mouseX_ = 300;
    maze->update(20);
    EXPECT_NEAR(maze->getPosition().rho_, QUARTER, 1e-9) << "released boards stay";
}

TEST_F(PuzzlePhysicMazeTest, NoDragBeforeStartAfterStopOrWhenDone)
{
    struct Case {
        const char* what;
        bool start, stop, done;
    };
    const Case cases[] = {{"never started", false, false, false},
                          {"stopped", true, true, false},
                          {"done", true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto maze = loadedMaze();
        if (c.start)
            maze->start();
        if (c.stop) {
            EXPECT_TRUE(maze->stop());
        }
        // Set by hand after start(), so the maze in the last row is still active and isDone_ alone
        // has to refuse the drag.
        maze->isDone_ = c.done;
        maze->onLDown(400, 300);
        EXPECT_FALSE(maze->isDrag_);
    }
}

TEST_F(PuzzlePhysicMazeTest, StartIsRefusedOnceDone)
{
    auto maze = loadedMaze();
    maze->isDone_ = true;
    EXPECT_FALSE(maze->start());
    EXPECT_FALSE(maze->active_);
}

// ---------------------------------------------------------------- the goal

TEST(PuzzleGoalZoneTest, TheBallMustLieStrictlyInside)
{
    struct Case {
        const char* what;
        Vector4d ball;
        bool inside;
    };
    // The zone: centred on (100, 100), 40 x 40.
    const Case cases[] = {{"centred", {100, 100, 20, 20}, true},
                          {"touching the right edge", {110, 100, 20, 20}, false},
                          {"just inside the right edge", {109.9, 100, 20, 20}, true},
                          {"touching the top edge", {100, 90, 20, 20}, false},
                          {"as wide as the zone", {100, 100, 40, 10}, false},
                          {"wider than the zone", {100, 100, 50, 10}, false},
                          {"outside", {200, 100, 20, 20}, false}};
    // The zone reaches from 80 to 120 on both axes, and its angle of 0.7 plays no part in the
    // answers. A 20-wide ball at x 110 ends exactly at 120 and is out; at 109.9 it ends at 119.9
    // and is in.
    const Vector5d zone(100, 100, 40, 40, 0.7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zone.encloses(c.ball), c.inside);
    }
}

TEST_F(PuzzlePhysicMazeTest, TheBallInTheGoalFinishesReleasesTheDragAndFadesTheBall)
{
    auto maze = loadedMaze(b2Vec2(0.0f, 0.0f));
    maze->start();
    maze->onLDown(500, 300);
    // The pointer stays where the board was grabbed, so the update turns nothing and the goal
    // keeps its place at (550, 380).
    Cursor::mouseX_ = 500;
    Cursor::mouseY_ = 300;
    maze->update(20);
    EXPECT_THAT(test::takeEvents("maze"), IsEmpty());
    // The centre of the goal in metres: 550 / 100 and 380 / 100. The next update copies this into
    // the ball's placement before it checks the goal, so one frame is enough.
    maze->getActorBody()->SetTransform(b2Vec2(5.5f, 3.8f), 0.0f);
    maze->update(20);
    EXPECT_THAT(test::takeEvents("maze"), ElementsAre(DONE));
    EXPECT_TRUE(maze->isDone_);
    EXPECT_FALSE(maze->isDrag_);
    EXPECT_TRUE(maze->actor_->hasStep(ST_SPIN_FADE_OUT));
    maze->update(20);
    EXPECT_THAT(test::takeEvents("maze"), IsEmpty()) << "done once";
    const b2Vec2 before = maze->getActorBody()->GetPosition();
    // At 1 m/s a 20 ms frame moves the ball 0.02 m. Being done ends the drag and the goal check,
    // not the stepping.
    maze->getActorBody()->SetLinearVelocity(b2Vec2(1.0f, 0.0f));
    maze->update(20);
    EXPECT_GT(maze->getActorBody()->GetPosition().x, before.x) << "the world steps on while active";
}

// ---------------------------------------------------------------- skip and solve

TEST_F(PuzzlePhysicMazeTest, SkipReportsDoneAndLeavesTheBall)
{
    // The maze is never started here: skip() works on an inactive one too.
    auto maze = loadedMaze();
    EXPECT_TRUE(maze->skip());
    EXPECT_THAT(test::takeEvents("maze"), ElementsAre(DONE));
    EXPECT_TRUE(maze->isDone_);
    // Unlike solve(), skip() neither moves the ball to the goal nor fades it.
    EXPECT_EQ(maze->actorPosition_.x_, 300);
    EXPECT_FALSE(maze->actor_->hasStep(ST_SPIN_FADE_OUT));
}

TEST_F(PuzzlePhysicMazeTest, SolvePutsTheBallOnTheGoalAndFadesIt)
{
    auto maze = loadedMaze();
    maze->start();
    EXPECT_TRUE(maze->solve());
    EXPECT_THAT(test::takeEvents("maze"), ElementsAre(DONE));
    EXPECT_EQ(maze->actorPosition_.x_, 550);
    EXPECT_EQ(maze->actorPosition_.y_, 380);
    EXPECT_EQ(maze->actor_->getPosition().x_, 550);
    // The body has to move as well as the picture, because the next update() places the picture
    // from the body again.
    EXPECT_FLOAT_EQ(maze->getActorBody()->GetPosition().x, 5.5f);
    EXPECT_FLOAT_EQ(maze->getActorBody()->GetPosition().y, 3.8f);
    EXPECT_TRUE(maze->actor_->hasStep(ST_SPIN_FADE_OUT));
    // The ball now lies inside the goal, yet the maze is already done and posts no second event.
    maze->update(20);
    EXPECT_THAT(test::takeEvents("maze"), IsEmpty());
}

TEST_F(PuzzlePhysicMazeTest, AMazeWithoutWorldOrBallTouchesNoBodies)
{
    struct Case {
        const char* what;
        bool world, actor;
    };
    // The first row has a picture but no world, the second a world but no picture, so each missing
    // part is met on its own.
    const Case cases[] = {{"made in code", false, true}, {"without a ball picture", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PuzzlePhysicMaze maze;
        maze.setName("maze");
        maze.setFlags(LIVE);
        maze.setPlacement(Vector5d(400, 300, 400, 400, 0));
        maze.fixPositions_ = {Vector5d(400, 400, 300, 10, 0)};
        maze.fixZone_ = Vector5d(550, 380, 60, 60, 0);
        if (c.actor)
            maze.actor_ = new Blitable("ball");
        if (c.world)
            maze.createWorld();
        maze.start();
        maze.onLDown(500, 300);
        Cursor::mouseX_ = 400;
        Cursor::mouseY_ = 400;
        // The board still turns by its placement alone, here a quarter turn, with no ball body to
        // carry along.
        maze.update(20);
        EXPECT_NEAR(maze.getPosition().rho_, QUARTER, 1e-9);
        EXPECT_TRUE(maze.solve());
        maze.update(20);
        // One event covers both updates and the solve between them.
        EXPECT_THAT(test::takeEvents("maze"), ElementsAre(DONE));
    }
}

// ---------------------------------------------------------------- drawing

TEST_F(PuzzlePhysicMazeTest, TheWorldIsDrawnForDebuggingOnlyWhenAsked)
{
    test::CurrentRecordingRenderer* renderer = test::CurrentRecordingRenderer::install();
    ASSERT_NE(renderer, nullptr);
    auto maze = loadedMaze();
    // The draw flags choose what Box2D passes to the renderer; with 0 it passes no shapes.
    renderer->SetFlags(0);
    renderer->clearCalls();
    maze->draw(nullptr);
    EXPECT_TRUE(renderer->callsNamed("DrawSolidPolygon").empty());
    renderer->SetFlags(b2Draw::e_shapeBit);
    maze->draw(nullptr);
    // The two walls are drawn as polygons and the ball as a circle.
    EXPECT_EQ(renderer->callsNamed("DrawSolidPolygon").size(), 2u);
    EXPECT_EQ(renderer->callsNamed("DrawSolidCircle").size(), 1u);
    // The recorder keeps adding calls, so it is emptied before checking that a hidden maze draws
    // nothing.
    renderer->clearCalls();
    maze->clearFlags(FLAG_VISIBLE);
    EXPECT_FALSE(maze->draw(nullptr));
    EXPECT_TRUE(renderer->calls().empty());
    renderer->SetFlags(0);
}

// ---------------------------------------------------------------- saving mid-play

TEST_F(PuzzlePhysicMazeTest, AfterALoadTheBallRestsWhereItWas)
{
    auto maze = loadedMaze();
    maze->start();
    for (int i = 0; i < 8; ++i)
        maze->update(20);
    // Makes sure the ball is really moving, at 8 x 0.2 = 1.6 m/s, so that the zero speed after the
    // load means something.
    ASSERT_GT(maze->getActorBody()->GetLinearVelocity().y, 0.5f);
    const Vector5d at = maze->actorPosition_;
    std::unique_ptr<Serializable> loaded(test::readThroughPointer(test::writeThroughPointer(maze.get())));
    auto& copy = dynamic_cast<PuzzlePhysicMaze&>(*loaded);
    ASSERT_NE(copy.getActorBody(), nullptr);
    // The saved placement is one step behind the body: after eight frames it is at 2.112 m while
    // the body is at 2.144 m, and the copy starts from the former.
    EXPECT_FLOAT_EQ(copy.getActorBody()->GetPosition().x, static_cast<float>(at.x_ / 100.0));
    EXPECT_FLOAT_EQ(copy.getActorBody()->GetPosition().y, static_cast<float>(at.y_ / 100.0));
    // Speed is not carried over: the loaded ball starts again from rest.
    EXPECT_EQ(copy.getActorBody()->GetLinearVelocity().y, 0.0f);
    EXPECT_EQ(copy.getWalls().size(), 2u);
    EXPECT_TRUE(copy.active_);
}

} // namespace
} // namespace vantor
