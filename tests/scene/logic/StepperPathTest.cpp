#include "scene/object/Stepper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "scene/logic/ObjectManager.h"
#include "scene/math/SplineManager.h"
#include "scene/object/Blitable.h"
#include "scene/scenes/SceneManager.h"
#include "support/PolymorphicRoundTrip.h"

namespace vantor {
namespace {

struct PathPoint {
    float x, y, angle, alpha, speed, scale;
};

Step pathStep(const std::vector<PathPoint>& points, const std::string& effect = std::string())
{
    Step step(ST_SPLINE_MOVE, 0);
    step.addArg(static_cast<float>(points.size()));
    for (const PathPoint& p : points)
        for (const float value : {p.x, p.y, p.angle, p.alpha, p.speed, p.scale})
            step.addArg(value);
    step.setStr(effect);
    return step;
}

// Along a straight line with evenly spaced points every value changes evenly with the
// distance: 100 px/s, so 2 pixels a 20 ms frame; opacity 1 to 0, scale 1 to 2 and angle 0
// to 1 over the 200 pixels.
const std::vector<PathPoint> LINE = {{0, 0, 0, 1, 100, 1}, {100, 0, 0.5f, 0.5f, 100, 1.5f}, {200, 0, 1, 0, 100, 2}};

// Path moves in 20 ms frames; the spline registry and the event bus start empty.
class PathMove : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectManager::clear();
        SplineManager::instance().splines_.clear();
        setFrameTime(20);
    }
    void TearDown() override
    {
        ObjectManager::clear();
        SplineManager::instance().splines_.clear();
        setFrameTime(0);
    }

    static std::unique_ptr<Blitable> mover(const std::string& name)
    {
        auto object = std::make_unique<Blitable>(name);
        object->setPlacement(Vector5d(-50.0, -50.0, 10.0, 10.0, 0.0));
        object->setScale(1.0f);
        return object;
    }

    // The path events posted since the last call, as "type:typeMod".
    static std::vector<std::string> pathEvents()
    {
        std::vector<std::string> events;
        for (const Event& event : ObjectManager::getBus()) {
            const auto type = static_cast<std::int32_t>(event.type_);
            if (type >= 57 && type <= 59)
                events.push_back(event.source_ + " " + std::to_string(type) + ":" + std::to_string(event.typeMod_));
        }
        ObjectManager::clear();
        return events;
    }

    static bool registered(const std::string& name) { return SplineManager::instance().find(name) != nullptr; }
};

TEST_F(PathMove, TheObjectFollowsThePathAtItsSpeedAndPostsStartSegmentAndEnd)
{
    auto bird = mover("bird");
    bird->addStep(pathStep(LINE));
    // The first run registers the path and announces the start without moving.
    EXPECT_FALSE(bird->updateStepper());
    EXPECT_TRUE(registered("bird"));
    EXPECT_DOUBLE_EQ(bird->getPosition().x_, -50.0);
    EXPECT_EQ(pathEvents(), std::vector<std::string>{"bird 59:0"});

    for (int frame = 1; frame <= 100; ++frame) {
        SCOPED_TRACE(frame);
        const bool finished = bird->updateStepper();
        const double d = 2.0 * frame;
        const Vector5d at = bird->getPosition();
        ASSERT_NEAR(at.x_, d, 1e-3);
        ASSERT_NEAR(at.y_, 0.0, 1e-3);
        ASSERT_NEAR(at.rho_, d / 200, 1e-4);
        ASSERT_NEAR(bird->getScale(), 1 + d / 200, 1e-4);
        ASSERT_NEAR(bird->getOpacity(), 1 - d / 200, 0.01);
        const std::vector<std::string> events = pathEvents();
        if (frame == 50)
            EXPECT_EQ(events, std::vector<std::string>{"bird 58:1"});
        else if (frame == 100)
            EXPECT_EQ(events, std::vector<std::string>{"bird 57:0"});
        else
            EXPECT_TRUE(events.empty());
        ASSERT_EQ(finished, frame == 100);
        // The name is given back when the move ends.
        ASSERT_EQ(registered("bird"), frame < 100);
    }
}

TEST_F(PathMove, TheDistanceGrowsByTheSpeedAtTheDistanceReached)
{
    // Speed 100 at the start to 300 at the end of 200 pixels: 100 + d px/s.
    auto bird = mover("bird");
    bird->addStep(pathStep({{0, 0, 0, 1, 100, 1}, {100, 0, 0, 1, 200, 1}, {200, 0, 0, 1, 300, 1}}));
    bird->updateStepper();
    bird->updateStepper();
    EXPECT_NEAR(bird->getPosition().x_, 2.0, 1e-3);
    bird->updateStepper();
    EXPECT_NEAR(bird->getPosition().x_, 2.0 + 0.02 * 102, 1e-3);
}

TEST_F(PathMove, MalformedStepsAndObjectsThatCannotMoveFinishAtOnce)
{
    const Step line = pathStep(LINE);
    struct Case {
        const char* what;
        std::vector<float> argv;
    };
    std::vector<float> wrongCount = line.argv_;
    wrongCount[0] = 4;
    std::vector<float> extra = line.argv_;
    extra.push_back(1);
    std::vector<float> notANumber = line.argv_;
    notANumber[1] = std::nanf("");
    const Case cases[] = {
        {"a number that is not one", notANumber},
        {"a point far off", pathStep({LINE[0], LINE[1], {2.0e6f, 0, 1, 0, 100, 2}}).argv_},
        {"a speed beyond any", pathStep({LINE[0], LINE[1], {200, 0, 1, 0, 1.0e7f, 2}}).argv_},
        {"points too far apart in all", pathStep({LINE[0], {6.0e5f, 0, 0, 1, 100, 1}, LINE[0]}).argv_},
        {"two points", pathStep({LINE[0], LINE[2]}).argv_},
        {"a count that is not the number of points", wrongCount},
        {"a point cut short", std::vector<float>(line.argv_.begin(), line.argv_.end() - 1)},
        {"a value too many", extra},
        {"points without length", pathStep({LINE[0], LINE[0], LINE[0]}).argv_},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bird = mover("bird");
        bird->addStep(Step(ST_SPLINE_MOVE, c.argv, 0));
        EXPECT_TRUE(bird->updateStepper());
        EXPECT_DOUBLE_EQ(bird->getPosition().x_, -50.0);
        EXPECT_FALSE(registered("bird"));
        EXPECT_TRUE(pathEvents().empty());
    }
    // Only what can be drawn follows a path.
    Serializable plain("bird");
    plain.addStep(line);
    EXPECT_TRUE(plain.updateStepper());
    Stepper alone;
    alone.steps_.push_back(line);
    EXPECT_TRUE(alone.update(nullptr));
    EXPECT_FALSE(registered("bird"));
    EXPECT_TRUE(pathEvents().empty());
}

TEST_F(PathMove, ASecondMoveOfTheSameNameFinishesAtOnceWhileTheFirstRuns)
{
    auto first = mover("bird");
    auto second = mover("bird");
    first->addStep(pathStep(LINE));
    first->updateStepper();
    first->updateStepper();
    second->addStep(pathStep({{500, 500, 0, 1, 100, 1}, {600, 500, 0, 1, 100, 1}, {700, 500, 0, 1, 100, 1}}));
    EXPECT_TRUE(second->updateStepper());
    EXPECT_DOUBLE_EQ(second->getPosition().x_, -50.0);
    // The first goes on along its own path.
    first->updateStepper();
    EXPECT_NEAR(first->getPosition().x_, 4.0, 1e-3);
    EXPECT_EQ(pathEvents(), std::vector<std::string>{"bird 59:0"});

    // A spline registered under the name by anything else also keeps a move out.
    SplineManager::instance().splines_.clear();
    CMSpline other;
    ASSERT_TRUE(other.build({CMSplinePoint(), CMSplinePoint()}, CMSpline::TYPE_CENTRIPETAL));
    ASSERT_TRUE(SplineManager::instance().add("fish", other));
    auto fish = mover("fish");
    fish->addStep(pathStep(LINE));
    EXPECT_TRUE(fish->updateStepper());
    EXPECT_TRUE(pathEvents().empty());
}

TEST_F(PathMove, TheNameIsFreeAgainWhenTheMovingObjectEndsOrDropsItsMove)
{
    struct Case {
        const char* what;
        bool destroy; // else the queue is cleared half-way
    };
    for (const Case& c : {Case{"destroyed", true}, Case{"queue cleared", false}}) {
        SCOPED_TRACE(c.what);
        SplineManager::instance().splines_.clear();
        auto first = mover("bird");
        first->addStep(pathStep(LINE));
        for (int i = 0; i < 10; ++i)
            first->updateStepper();
        ASSERT_TRUE(registered("bird"));
        if (c.destroy) {
            first.reset();
            EXPECT_FALSE(registered("bird"));
        } else {
            first->clearSteps();
        }
        // Another object of the name now moves along its own path.
        auto second = mover("bird");
        second->addStep(pathStep({{0, 300, 0, 1, 100, 1}, {100, 300, 0, 1, 100, 1}, {200, 300, 0, 1, 100, 1}}));
        EXPECT_FALSE(second->updateStepper());
        EXPECT_FALSE(second->updateStepper());
        EXPECT_NEAR(second->getPosition().x_, 2.0, 1e-3);
        EXPECT_NEAR(second->getPosition().y_, 300.0, 1e-3);
        second.reset();
        EXPECT_FALSE(registered("bird"));
    }
}

// The distance a file stores lies on the path: one off it goes on from the nearer end.
TEST_F(PathMove, AStoredDistanceOffThePathGoesOnFromItsNearerEnd)
{
    struct Case {
        float stored;
        double x;
        bool finished;
    };
    const Case cases[] = {
        {std::nanf(""), 2.0, false},
        {std::numeric_limits<float>::infinity(), 200.0, true},
        {1.0e30f, 200.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        auto bird = mover("bird");
        Step step = pathStep(LINE);
        step.var_ = c.stored;
        bird->addStep(step);
        EXPECT_EQ(bird->updateStepper(), c.finished);
        EXPECT_NEAR(bird->getPosition().x_, c.x, 1e-3);
        pathEvents();
    }
}

TEST_F(PathMove, AMoveSavedHalfWayGoesOnAfterLoading)
{
    auto bird = mover("bird");
    bird->addStep(pathStep(LINE, "sparkle"));
    for (int i = 0; i <= 30; ++i)
        bird->updateStepper();
    ASSERT_NEAR(bird->getPosition().x_, 60.0, 1e-3);
    ASSERT_EQ(bird->preEffects_.size(), 1u);
    const std::string saved = test::writeThroughPointer(bird.get());
    // Loading clears the level: the object ends, and its name with it.
    bird.reset();
    ASSERT_FALSE(registered("bird"));
    pathEvents();

    std::unique_ptr<Serializable> loaded(test::readThroughPointer(saved));
    auto* back = dynamic_cast<Blitable*>(loaded.get());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->stepper_->steps_.size(), 1u);
    EXPECT_NEAR(back->stepper_->steps_[0].var_, 60.0f, 1e-3);
    // The path is rebuilt from the step and the move resumes where it stood, without a
    // second start.
    EXPECT_FALSE(back->updateStepper());
    EXPECT_TRUE(registered("bird"));
    EXPECT_NEAR(back->getPosition().x_, 62.0, 1e-3);
    // Frames 32 to 100 of the whole move.
    int frames = 1;
    while (!back->updateStepper())
        ASSERT_LT(++frames, 200);
    EXPECT_EQ(frames, 69);
    EXPECT_NEAR(back->getPosition().x_, 200.0, 1e-3);
    EXPECT_EQ(pathEvents(), (std::vector<std::string>{"bird 58:1", "bird 57:0"}));
    EXPECT_FALSE(registered("bird"));
}

} // namespace
} // namespace vantor
