/*
 * Runs the motion commands of Action, from $move to $scale, on Blitable objects and checks the
 * motion or queued step each run leaves behind. A test parses a command line into an Action, fills
 * its stored rectangle, waypoints or numbers by hand, and calls execute(), which finds the targets
 * through ObjectManager and returns true once the command has finished. Commands that hold their
 * rule are driven by the fixture's frame(), which alternates execute() with the objects' update
 * until true comes back. The object registry, the settings and the UI panel outlive a single test,
 * so the fixture cleans them before or after it. An action that has finished needs reset() before
 * it sets up a motion again.
 */
#include "scene/logic/Action.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Blitable.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "support/CommandProbe.h"
#include "support/LogCapture.h"

namespace vantor {
namespace {

constexpr double PI = 3.141592653589793;

// A drawable box of the hall at (50, 50), turned by 0.3, visible; two more boxes in the
// cellar for the wildcard cases.
class MotionCommands : public ::testing::Test {
protected:
    // The registry and the settings are emptied before the box is added, so that nothing an
    // earlier test left can match a wildcard or supply a default speed. The frame time of 20 ms is
    // what the frame counts below are worked out from.
    void SetUp() override
    {
        ObjectManager::clear();
        setFrameTime(20);
        for (const char* key : settings_)
            configuration_.erase(key);
        box_ = add("box", "hall");
        box_->setPlacement(Vector5d(50.0, 50.0, 10.0, 10.0, 0.3));
        // The qualified call runs Movable's own stop() even if Blitable overrides it.
        box_->Movable::stop();
    }
    void TearDown() override
    {
        // The objects in owned_ are freed with the fixture, after this method has run, so the
        // registry and the panel have to let go of them here, while the pointers are still good.
        ObjectManager::clear();
        for (const char* key : settings_)
            configuration_.erase(key);
        // Objects sent over the panel belong to the fixture, not to the panel.
        for (auto& object : owned_)
            SceneManager::getUI().removeObject(object.get());
    }

    // The settings the commands read, missing unless a test sets them.
    static constexpr const char* settings_[] = {"anim_time",       "object_move_speed", "object_randomrect_speed",
                                                "pendulum_period", "collect_rotate_speed"};

    // Creates an object that the fixture owns and the registry knows by a raw pointer. The
    // returned pointer stays good until the fixture dies, even when owned_ grows, because the
    // vector moves the unique_ptrs and not the objects.
    Blitable* add(const std::string& name, const std::string& owner)
    {
        auto* object = new Blitable(name);
        object->setOwner(owner);
        object->invoke();
        owned_.emplace_back(object);
        ObjectManager::registerObject(object);
        return object;
    }

    // One frame as the loop runs it: the rules first, then the objects' update.
    bool frame(Action& action, const std::string& source = "")
    {
        // The result is taken before the objects are updated. A motion that ends in this frame's
        // update is therefore reported by the next call, which is why the frame counts below are
        // the number of steps plus one.
        const bool finished = action.execute(source, "hall");
        for (auto& object : owned_)
            object->updateState();
        return finished;
    }

    // Sole owner of the objects made by add(). The order is the order of adding, with box_ at
    // index 0, and the path test relies on that.
    std::vector<std::unique_ptr<Blitable>> owned_;
    Blitable* box_ = nullptr;
    test::LogCapture log_;
};

// ---------------------------------------------------------------- placing at once

struct PlaceCase {
    const char* line;
    // The name of the object that fired the rule, empty when there is none. It goes to both the
    // constructor and execute().
    const char* source;
    VT_Rect rect; // the action's stored rectangle
    // The expected place and angle after the command.
    double x, y, rho;
};

// Joins the fixture with the parameter interface, so each PlaceCase starts from a fresh box at
// (50, 50) with angle 0.3.
class MovePlacement : public MotionCommands, public ::testing::WithParamInterface<PlaceCase> {};

// With neither a speed option nor a configured speed there is no motion to wait for: one execute()
// places the box and returns true. The width is checked too, since placing may change position and
// angle but not the size.
TEST_P(MovePlacement, WithoutSpeedTheObjectIsPlacedAndTheCommandFinishes)
{
    const PlaceCase& c = GetParam();
    Action action(c.line, c.source);
    action.rect_ = c.rect;
    EXPECT_TRUE(action.execute(c.source, "hall"));
    const Vector5d placed = box_->getPosition();
    EXPECT_NEAR(placed.x_, c.x, 1e-9);
    EXPECT_NEAR(placed.y_, c.y, 1e-9);
    EXPECT_NEAR(placed.rho_, c.rho, 1e-9);
    EXPECT_DOUBLE_EQ(placed.w_, 10.0);
    EXPECT_FALSE(box_->isMoving());
    EXPECT_TRUE(log_.takeTexts().empty());
}

// Angles are in degrees, 0 points up and they grow clockwise on a screen whose y runs down: the
// target is x + r*sin(a), y - r*cos(a). So a=90;r=10 gives (60, 50) and r=10 alone, with angle 0,
// gives (50, 40). In the absolute form a coordinate that is not given counts as 0, hence (5, 0)
// for x=5. An unreadable x does not make a point, and the rectangle {4, 4, 2, 2} decides with its
// centre (5, 5).
INSTANTIATE_TEST_SUITE_P(
    EveryTargetForm, MovePlacement,
    ::testing::Values(
        // (A named object moves also in a rule without a source.)
        // An absolute point sets both coordinates, even when one of them is 0...
        PlaceCase{"$move box{x=100;y=0}", "", {}, 100.0, 0.0, 0.3},
        PlaceCase{"$move box{x=0;y=7}", "", {}, 0.0, 7.0, 0.3},
        PlaceCase{"$move box{x=5;dx=100;a=90;r=3}", "", {}, 5.0, 0.0, 0.3},
        // ...else a distance in a direction from the object, which takes that angle...
        PlaceCase{"$move box{a=90;r=10}", "", {}, 60.0, 50.0, PI / 2},
        PlaceCase{"$move box{r=10}", "", {}, 50.0, 40.0, 0.0},
        PlaceCase{"$move box{a=180;r=10;dx=4}", "", {}, 50.0, 60.0, PI},
        PlaceCase{"$move box{a=90}", "", {}, 50.0, 50.0, PI / 2},
        // ...else a shift...
        PlaceCase{"$move box{dx=5}", "", {}, 55.0, 50.0, 0.3},
        PlaceCase{"$move box{dx=-5;dy=2}", "", {}, 45.0, 52.0, 0.3},
        // ...else the centre of the stored rectangle.
        PlaceCase{"$move box", "", {0, 0, 40, 20}, 20.0, 10.0, 0.3},
        PlaceCase{"$move box{x=oops}", "", {4, 4, 2, 2}, 5.0, 5.0, 0.3},
        // The options alone move the object that fired the rule; a reference may name
        // the owner.
        PlaceCase{"$move {x=10;y=10}", "box", {}, 10.0, 10.0, 0.3},
        PlaceCase{"$move hall:box{dy=1}", "lamp", {}, 50.0, 51.0, 0.3},
        PlaceCase{"$move", "box", {2, 2, 2, 2}, 3.0, 3.0, 0.3}));

// ---------------------------------------------------------------- moving over time

TEST_F(MotionCommands, WithSpeedTheCommandHoldsItsRuleUntilTheMotionEnds)
{
    // 100 pixels at twice the given speed, 100 px/s: one second of 20 ms frames.
    Action move("$move box{x=150;y=50;speed=50}", "");
    // Starts at 1 and grows after each call that returned false, so at the end it is the number of
    // frame() calls, including the one that returned true.
    int frames = 1;
    while (!frame(move)) {
        ++frames;
        // Bounds the loop, so that a command which does not finish fails the test instead of
        // hanging it.
        ASSERT_LT(frames, 200);
        // In the last held frame the update has already brought the box to its end and stopped it,
        // while the action has not seen that yet; hence the second half of the condition.
        EXPECT_TRUE(box_->isMoving() || box_->getPosition().x_ == 150.0);
    }
    // At 100 px/s a 20 ms frame covers 2 pixels, so 100 pixels take 50 updates, and the 51st call
    // finds the box standing.
    EXPECT_EQ(frames, 51); // set up in the first, finished in the frame after the last step
    EXPECT_DOUBLE_EQ(box_->getPosition().x_, 150.0);
    EXPECT_DOUBLE_EQ(box_->getPosition().y_, 50.0);
    EXPECT_DOUBLE_EQ(box_->getPosition().rho_, 0.3);
}

// The speed comes from the setting here, as the line has none. The direction form gives (50 +
// 100*sin 90, 50 - 100*cos 90) = (150, 50); the sine and cosine are the reason for the tolerance.
// Placing at once with the same form turns the object to the given angle, moving over time does
// not.
TEST_F(MotionCommands, TheConfiguredSpeedAndTheDirectionFormMoveToo)
{
    configuration_["object_move_speed"] = "50";
    Action move("$move box{a=90;r=100}", "");
    EXPECT_FALSE(frame(move));
    EXPECT_TRUE(box_->isMoving());
    while (!frame(move)) {
    }
    EXPECT_NEAR(box_->getPosition().x_, 150.0, 1e-9);
    EXPECT_NEAR(box_->getPosition().y_, 50.0, 1e-9);
    // Moving keeps the object's angle.
    EXPECT_NEAR(box_->getPosition().rho_, 0.3, 1e-9);
}

// Two things let the rule go on while the object still moves: nowait=true, and an object that is
// hidden.
TEST_F(MotionCommands, WhatDoesNotHoldTheRule)
{
    struct Case {
        const char* line;
        bool visible;
    };
    const Case cases[] = {
        {"$move box{x=150;speed=50;nowait=true}", true},
        {"$move box{x=150;speed=50}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // An object already moving keeps its motion, so without this stop the second case would
        // pass on the motion started by the first.
        box_->Movable::stop();
        c.visible ? box_->show() : box_->hide();
        Action move(c.line, "");
        EXPECT_TRUE(move.execute("", "hall"));
        // The motion goes on all the same.
        EXPECT_TRUE(box_->isMoving());
    }
}

// The box is on its own way from y 50 to y 90 when the command asks for (500, 500). The command
// must leave start, end and speed alone, yet still hold its rule until that other motion is over.
TEST_F(MotionCommands, AnObjectAlreadyMovingKeepsItsMotionAndIsWaitedFor)
{
    box_->setTrajectory(Movable::TRAJ_LINE);
    box_->setSpeed(100.0);
    box_->setStart(50.0, 50.0, 0.3);
    box_->setEnd(50.0, 90.0, 0.3);
    box_->setMoving(true);
    Action move("$move box{x=500;y=500;speed=50}", "");
    int frames = 1;
    while (!frame(move))
        ASSERT_LT(++frames, 100);
    // 2 pixels a frame make 20 updates, plus the call that notices the end.
    EXPECT_EQ(frames, 21); // 40 pixels at 100 px/s
    EXPECT_DOUBLE_EQ(box_->getPosition().y_, 90.0);
    EXPECT_DOUBLE_EQ(box_->getPosition().x_, 50.0);
}

// The near crate has 10 pixels to go and arrives after 5 updates, the far one 100 pixels and 50
// updates. The count of 51 shows that the command waits for the far one. The box belongs to the
// hall, so the cellar reference must not touch it.
TEST_F(MotionCommands, EveryObjectOfTheReferenceMovesAndTheSlowestDecides)
{
    Blitable* near = add("crate1", "cellar");
    Blitable* far = add("crate2", "cellar");
    near->setPlacement(Vector5d(90.0, 0.0, 1.0, 1.0, 0.0));
    far->setPlacement(Vector5d(0.0, 0.0, 1.0, 1.0, 0.0));
    Action move("$move cellar:crate*{x=100;y=0;speed=50}", "");
    int frames = 1;
    while (!frame(move))
        ASSERT_LT(++frames, 200);
    EXPECT_EQ(frames, 51);
    EXPECT_DOUBLE_EQ(near->getPosition().x_, 100.0);
    EXPECT_DOUBLE_EQ(far->getPosition().x_, 100.0);
    EXPECT_DOUBLE_EQ(box_->getPosition().x_, 50.0);
}

// A shift is measured from where the object stands when the motion is set up: 50 + 20 = 70 in the
// first run, then 70 + 20 = 90 after reset().
TEST_F(MotionCommands, AResetRunSetsANewMotionUp)
{
    Action move("$move box{dx=20;speed=50}", "");
    while (!frame(move)) {
    }
    EXPECT_DOUBLE_EQ(box_->getPosition().x_, 70.0);
    move.reset();
    while (!frame(move)) {
    }
    EXPECT_DOUBLE_EQ(box_->getPosition().x_, 90.0);
}

TEST_F(MotionCommands, ObjectsThatCannotMoveOrDoNotExist)
{
    // A registered object that is not a Blitable: the name is found, so no warning is logged, but
    // its x must stay at 7 and the command finishes at once.
    test::CommandProbe still("marker", "hall");
    still.setX(7.0);
    ObjectManager::registerObject(&still);
    Action notDrawn("$move marker{x=100}", "");
    EXPECT_TRUE(notDrawn.execute("", "hall"));
    EXPECT_DOUBLE_EQ(still.getX(), 7.0);
    EXPECT_TRUE(log_.takeTexts().empty());

    // A name that matches nothing gives a warning and finishes in spite of the speed, so a wrong
    // name cannot hold the rule for good.
    Action missing("$move ghost{x=100;speed=50}", "");
    EXPECT_TRUE(missing.execute("", "hall"));
    EXPECT_EQ(log_.takeTexts(), std::vector<std::string>{"WARNING: $move: no object \"ghost\""});
    ObjectManager::eraseObject("marker");
}

// ---------------------------------------------------------------- the path move

TEST_F(MotionCommands, APathMoveQueuesOneStepWithEveryPointAndItsNumbers)
{
    // One combination of waypoint and number counts, with the length of the argument list the
    // queued step must have.
    struct PathCase {
        std::size_t points;
        std::size_t params;
        bool withNaN;
        std::size_t args; // 0: nothing queued
    };
    // A path needs at least 4 points and exactly 4 numbers for each of them: 3 points with a
    // matching 12 numbers are refused, and so are 4 points with 15 or 17. An accepted step holds
    // the point count and then 6 values per point, so 4 points give 1 + 4*6 = 25 and 5 points give
    // 31. A NaN among the numbers is left out, which makes 24.
    const PathCase cases[] = {
        {3, 12, false, 0}, {4, 15, false, 0}, {4, 17, false, 0},
        {4, 16, false, 25}, {5, 20, false, 31}, {4, 16, true, 24},
    };
    // The second target for "box*", at index 1 of owned_.
    add("box2", "hall");
    for (const PathCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points, " + std::to_string(c.params) + " numbers");
        // Steps stay queued because nothing updates the objects here; without clearing, the check
        // for exactly one step would fail from the second accepted case on.
        for (auto& object : owned_)
            object->clearSteps();
        Action path("$move_composite box*{effect=sparkle}", "");
        // Point i is (10*i, 20*i) and its numbers start at 100 + 4*i, so each value found in the
        // step tells which point it came from.
        for (std::size_t i = 0; i < c.points; ++i)
            path.points5d_.emplace_back(10.0 * i, 20.0 * i);
        for (std::size_t i = 0; i < c.params; ++i)
            path.params_.push_back(static_cast<float>(100 + i));
        if (c.withNaN)
            path.params_[1] = std::numeric_limits<float>::quiet_NaN();
        // Drops whatever was logged so far, so that texts[0] below is the first line of this run.
        log_.takeTexts();

        EXPECT_TRUE(path.execute("", "hall"));
        const std::vector<std::string> texts = log_.takeTexts();
        ASSERT_FALSE(texts.empty());
        // The counts, numbers first and points second, are logged for refused paths as well.
        EXPECT_EQ(texts[0], "Action::funcMoveComposite " + std::to_string(c.params) + " "
                                + std::to_string(c.points));
        for (const Blitable* object : {owned_[0].get(), owned_[1].get()}) {
            if (c.args == 0) {
                EXPECT_TRUE(object->stepper_->steps_.empty());
                continue;
            }
            ASSERT_EQ(object->stepper_->steps_.size(), 1u);
            const Step& step = object->stepper_->steps_[0];
            EXPECT_EQ(step.type_, ST_SPLINE_MOVE);
            EXPECT_EQ(step.str_, "sparkle");
            ASSERT_EQ(step.argv_.size(), c.args);
            EXPECT_EQ(step.argv_[0], static_cast<float>(c.points));
            // Point 1: its x and y, then its four numbers (one place earlier when a number of
            // point 0 was left out).
            const std::size_t p1 = c.withNaN ? 1 + 5 : 1 + 6;
            // Index 0 is the point count and 1 to 6 belong to point 0, so point 1 starts at index
            // 7. With the NaN gone from point 0 it starts at 6.
            EXPECT_EQ(step.argv_[p1], 10.0f);
            EXPECT_EQ(step.argv_[p1 + 1], 20.0f);
            if (!c.withNaN) {
                // Params 0 to 3 (100 to 103) belong to point 0, so the first number of point 1 is
                // 104.
                EXPECT_EQ(step.argv_[p1 + 2], 104.0f);
            }
        }
        if (c.args != 0) {
            // The effect is created once for the whole command, before the objects get their
            // steps, although two objects match.
            EXPECT_EQ(texts, (std::vector<std::string>{texts[0], "Created effect sparkle",
                                                       "Action::funcMoveComposite setting object box",
                                                       "Action::funcMoveComposite setting object box2"}));
        }
    }
}

// The path itself is valid, 4 points with 16 numbers, so the unknown name alone keeps the step
// from being queued. The line with the counts still comes before the warning.
TEST_F(MotionCommands, APathMoveWithoutObjectsOrEffect)
{
    Action path("$move_composite ghost", "");
    for (int i = 0; i < 4; ++i) {
        path.points5d_.emplace_back(i, i);
        for (int k = 0; k < 4; ++k)
            path.params_.push_back(1.0f);
    }
    EXPECT_TRUE(path.execute("", "hall"));
    EXPECT_EQ(log_.takeTexts(), (std::vector<std::string>{"Action::funcMoveComposite 16 4",
                                                          "WARNING: $move_composite: no object \"ghost\""}));

    // Without a reference the object that fired the rule is the target, and without an effect
    // option the step carries an empty effect name.
    Action plain("$move_composite", "box");
    plain.points5d_ = path.points5d_;
    plain.params_ = path.params_;
    EXPECT_TRUE(plain.execute("box", "hall"));
    ASSERT_EQ(box_->stepper_->steps_.size(), 1u);
    EXPECT_EQ(box_->stepper_->steps_[0].str_, "");
}

// ---------------------------------------------------------------- oscillation

void stand(Blitable* object)
{
    // Brings an object back to rest between cases. The done mark has to go because
    // $move_randomrect does not start a finished object again, and the line trajectory lets a test
    // see whether a command has put its own in place. Position and owner stay as they are.
    object->Movable::stop();
    object->resetDone();
    object->setTrajectory(Movable::TRAJ_LINE);
}

// Absent and unreadable options lead to different values, which is easy to lose in a change. An
// absent time or speed falls back to its setting, or to 0 without one, while an unreadable one
// becomes 0 even when the setting exists. The amplitude is 0 when absent but 5 when unreadable,
// the oscillation speed 0 and 1. The fade time is 1 in both.
TEST_F(MotionCommands, OscillationParametersWhenAbsentUnreadableAndGiven)
{
    struct Case {
        const char* what;
        const char* options;
        bool configured; // "anim_time" 300, "object_move_speed" 40
        double time, speed, amplitude, rate, fadeDelay, fadeTime;
    };
    const char* unreadable = "{time=x;speed=x;oscillationAmplitude=x;oscillationSpeed=x;normalOscillationTime=x;"
                             "dampingDurationTime=x}";
    const Case cases[] = {
        {"absent", "", false, 0, 0, 0, 0, 0, 1},
        {"absent, configured", "", true, 300, 40, 0, 0, 0, 1},
        {"unreadable", unreadable, true, 0, 0, 5, 1, 0, 1},
        {"given",
         "{time=250;speed=30;oscillationAmplitude=7;oscillationSpeed=2.5;normalOscillationTime=100;"
         "dampingDurationTime=400}",
         true, 250, 30, 7, 2.5, 100, 400},
        {"a configuration reference", "{oscillationAmplitude=@anim_time}", true, 300, 40, 300, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both settings are removed first, so a case that is not configured sees none, whatever
        // ran before it.
        configuration_.erase("anim_time");
        configuration_.erase("object_move_speed");
        if (c.configured) {
            configuration_["anim_time"] = "300";
            configuration_["object_move_speed"] = "40";
        }
        stand(box_);
        // The start is checked against 50, so the box goes back there in case the previous run
        // moved it.
        box_->setPlacement(Vector5d(50.0, 50.0, 10.0, 10.0, 0.3));
        Action action(std::string("$move_oscillation box") + c.options, "");
        // The centre is (400 + 40/2, 200 + 20/2) = (420, 210), the end expected below.
        action.rect_ = {400, 200, 40, 20};
        EXPECT_TRUE(action.execute("", "hall"));
        EXPECT_EQ(box_->trajectory_, Movable::TRAJ_OSCILLATION);
        EXPECT_DOUBLE_EQ(box_->moveTime_, c.time);
        EXPECT_DOUBLE_EQ(box_->speed_, c.speed);
        EXPECT_DOUBLE_EQ(box_->getOscillationAmplitude(), c.amplitude);
        EXPECT_DOUBLE_EQ(box_->getOscillationSpeed(), c.rate);
        EXPECT_DOUBLE_EQ(box_->getOscillationFadeDelay(), c.fadeDelay);
        EXPECT_DOUBLE_EQ(box_->getOscillationFadeTime(), c.fadeTime);
        // From where it stood to the centre of the stored rectangle, angle 0.
        EXPECT_DOUBLE_EQ(box_->startX_, 50.0);
        EXPECT_DOUBLE_EQ(box_->startY_, 50.0);
        EXPECT_DOUBLE_EQ(box_->endX_, 420.0);
        EXPECT_DOUBLE_EQ(box_->endY_, 210.0);
        EXPECT_DOUBLE_EQ(box_->endRho_, 0.0);
    }
}

// A named reference wins over the source; without one the source is the target. A name that
// matches nothing warns in the form it was written, with its owner if it had one, and does not
// fall back to the source.
TEST_F(MotionCommands, OscillationActsOnTheSourceOrTheNamedObjects)
{
    struct Case {
        const char* line;
        const char* source;
        bool acts;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"$move_oscillation {speed=50}", "box", true, {}},
        {"$move_oscillation", "box", true, {}},
        {"$move_oscillation hall:box{speed=50}", "lamp", true, {}},
        {"$move_oscillation box", "", true, {}},
        // Options alone without a source name nothing, silently.
        {"$move_oscillation {speed=50}", "", false, {}},
        {"$move_oscillation ghost{speed=50}", "box", false, {"WARNING: $move_oscillation: no object \"ghost\""}},
        {"$move_oscillation cellar:ghost", "", false, {"WARNING: $move_oscillation: no object \"cellar:ghost\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " / " + c.source);
        // Resets the trajectory to a line; otherwise the oscillation of one case would make the
        // next look as if it had acted.
        stand(box_);
        Action action(c.line, c.source);
        action.rect_ = {400, 200, 40, 20};
        EXPECT_TRUE(action.execute(c.source, "hall"));
        EXPECT_EQ(box_->trajectory_ == Movable::TRAJ_OSCILLATION, c.acts);
        EXPECT_EQ(log_.takeTexts(), c.log);
    }
}

// The line from y 50 to y 90 must keep its trajectory, end and speed. No frame() is called, so the
// change in y can come from execute() alone.
TEST_F(MotionCommands, OscillationKeepsAMotionUnderWayButStepsItAtOnce)
{
    box_->setTrajectory(Movable::TRAJ_LINE);
    box_->setSpeed(100.0);
    box_->setStart(50.0, 50.0, 0.3);
    box_->setEnd(50.0, 90.0, 0.3);
    box_->setMoving(true);
    // "hall:*" also matches this object, which is not a Blitable; it has to be passed over without
    // a warning.
    test::CommandProbe marker("marker", "hall");
    ObjectManager::registerObject(&marker);
    Action action("$move_oscillation hall:*{speed=5}", "");
    action.rect_ = {400, 200, 40, 20};
    EXPECT_TRUE(action.execute("", "hall"));
    EXPECT_EQ(box_->trajectory_, Movable::TRAJ_LINE);
    EXPECT_DOUBLE_EQ(box_->endY_, 90.0);
    EXPECT_DOUBLE_EQ(box_->speed_, 100.0);
    // One frame of the line, taken by the command itself.
    EXPECT_GT(box_->getPosition().y_, 50.0);
    EXPECT_LT(box_->getPosition().y_, 90.0);
    EXPECT_TRUE(log_.takeTexts().empty());
}

// ---------------------------------------------------------------- flight off the screen

TEST_F(MotionCommands, RandomrectSendsTheObjectOffTheScreenOverThePanelAndWaits)
{
    // The end point worked out below depends on the screen size: half the diagonal of 1024 by 768
    // is sqrt(512*512 + 384*384) = 640.
    ASSERT_EQ(SceneManager::getWidth(), 1024);
    ASSERT_EQ(SceneManager::getHeight(), 768);
    // Clears the done mark, as a finished object would not be sent off.
    stand(box_);
    // A one-pixel border far to the right: every point of it lies straight right of the
    // box, so the flight ends half the screen's diagonal (640) plus half the box's
    // diagonal (7.07) away: x 697.07, snapped to 697 by the box's 10-pixel rectangle.
    Action action("$move_randomrect box{speed=2000}", "");
    action.rect_ = {1000, 50, 1, 1};
    EXPECT_FALSE(frame(action));
    // The new owner does not hide the box from later calls, because the reference in the line
    // names no owner.
    EXPECT_EQ(box_->getOwner(), "ui");
    ASSERT_FALSE(SceneManager::getUI().getFixed().empty());
    EXPECT_EQ(SceneManager::getUI().getFixed().front(), box_);
    EXPECT_TRUE(box_->rotating_);
    EXPECT_DOUBLE_EQ(box_->startX_, 50.0);
    EXPECT_DOUBLE_EQ(box_->startRho_, 0.3);
    EXPECT_DOUBLE_EQ(box_->endX_, 697.0);
    EXPECT_DOUBLE_EQ(box_->endY_, 50.0);
    EXPECT_DOUBLE_EQ(box_->endRho_, 0.0);
    int frames = 1;
    while (!frame(action))
        ASSERT_LT(++frames, 500);
    EXPECT_GT(frames, 2);
    // The done mark, and not just standing still, is what keeps the second run below from starting
    // the flight again.
    EXPECT_TRUE(box_->isDone());
    EXPECT_DOUBLE_EQ(box_->getPosition().x_, 697.0);
    // Run again, a finished flight is not started anew.
    action.reset();
    EXPECT_TRUE(action.execute("", "hall"));
    EXPECT_FALSE(box_->isMoving());
    EXPECT_TRUE(log_.takeTexts().empty());
}

// Here an empty or unreadable time or speed falls back to the setting, unlike in
// $move_oscillation, where an unreadable one becomes 0. An option written as @name takes the value
// of that setting, so speed=@anim_time gives 300.
TEST_F(MotionCommands, RandomrectParametersWhenAbsentUnreadableAndGiven)
{
    configuration_["anim_time"] = "300";
    configuration_["object_randomrect_speed"] = "70";
    struct Case {
        const char* options;
        double time, speed;
    };
    const Case cases[] = {
        {"{nowait=true}", 300, 70},
        {"{time=x;speed=;nowait=true}", 300, 70},
        {"{time=x;speed=y;nowait=true}", 300, 70},
        {"{time=120;speed=15;nowait=true}", 120, 15},
        {"{speed=@anim_time;nowait=true}", 300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // The previous case left the box in flight, and a flight under way would keep its old time
        // and speed.
        stand(box_);
        Action action(std::string("$move_randomrect box") + c.options, "");
        action.rect_ = {0, 0, 100, 80};
        EXPECT_TRUE(action.execute("", "hall"));
        EXPECT_TRUE(box_->isMoving());
        EXPECT_DOUBLE_EQ(box_->moveTime_, c.time);
        EXPECT_DOUBLE_EQ(box_->speed_, c.speed);
    }
}

// One crate is already moving and the other stands. The first must keep its end and its owner, the
// second is handed to the panel and sent off, and the command waits for both, including the motion
// it did not start.
TEST_F(MotionCommands, RandomrectWaitsForEveryObjectAndRestartsNoFlightUnderWay)
{
    Blitable* flying = add("crate1", "cellar");
    Blitable* standing = add("crate2", "attic");
    flying->setPlacement(Vector5d(0.0, 0.0, 4.0, 4.0, 0.0));
    flying->setTrajectory(Movable::TRAJ_LINE);
    flying->setSpeed(100.0);
    flying->setStart(0.0, 0.0, 0.0);
    flying->setEnd(0.0, 40.0, 0.0);
    flying->setMoving(true);
    standing->setPlacement(Vector5d(500.0, 500.0, 4.0, 4.0, 0.0));
    standing->Movable::stop();
    standing->resetDone();

    // Any owner: the module does not limit the names.
    Action wait("$move_randomrect crate*{speed=3000}", "");
    wait.rect_ = {0, 0, 1024, 768};
    EXPECT_FALSE(frame(wait));
    EXPECT_DOUBLE_EQ(flying->endY_, 40.0);
    EXPECT_EQ(flying->getOwner(), "cellar");
    EXPECT_EQ(standing->getOwner(), "ui");
    int frames = 1;
    while (!frame(wait))
        ASSERT_LT(++frames, 500);
    EXPECT_TRUE(flying->isDone());
    EXPECT_TRUE(standing->isDone());
    EXPECT_DOUBLE_EQ(flying->getPosition().y_, 40.0);

    // With nowait the command finishes while the flight goes on.
    stand(box_);
    Action nowait("$move_randomrect {nowait=true}", "box");
    nowait.rect_ = {0, 0, 1024, 768};
    EXPECT_TRUE(nowait.execute("box", "hall"));
    EXPECT_TRUE(box_->isMoving());
    EXPECT_TRUE(log_.takeTexts().empty());
}

// Nothing may start without a usable border or a target. A width of 0 and a height of 0.5 are both
// refused without a log line, and so are options alone when no source is given. Just the unknown
// name warns.
TEST_F(MotionCommands, RandomrectWithoutABorderOrATarget)
{
    struct Case {
        const char* line;
        VT_Rect rect;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"$move_randomrect box", {10, 10, 0, 50}, {}},
        {"$move_randomrect box", {10, 10, 50, 0.5}, {}},
        {"$move_randomrect ghost", {10, 10, 50, 50}, {"WARNING: $move_randomrect: no object \"ghost\""}},
        {"$move_randomrect {speed=5}", {10, 10, 50, 50}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        stand(box_);
        Action action(c.line, "");
        action.rect_ = c.rect;
        EXPECT_TRUE(action.execute("", "hall"));
        EXPECT_FALSE(box_->isMoving());
        // A refused command must not have handed the box to the panel either.
        EXPECT_EQ(box_->getOwner(), "hall");
        EXPECT_EQ(log_.takeTexts(), c.log);
    }
}

// ---------------------------------------------------------------- swinging

class WavingCommand : public MotionCommands {
protected:
    // The base set-up comes first because it empties the registry, which would otherwise lose the
    // leaf.
    void SetUp() override
    {
        MotionCommands::SetUp();
        leaf_ = add("leaf", "hall");
        // The type matters: $move_waving passes over objects that are neither items nor item
        // groups.
        leaf_->setType(scene_types::OT_COLLECTOBJECT);
        leaf_->setPlacement(Vector5d(100.0, 160.0, 10.0, 10.0, 0.0));
    }
    // The leaf standing, with a swing time and damping of its own.
    void reset()
    {
        leaf_->Movable::stop();
        leaf_->setTrajectory(Movable::TRAJ_LINE);
        // Values no command would write in these cases, so a test can tell a field that was left
        // alone from one that was set: time_ stays 777 when no usable period is found, while
        // fraction_ is replaced by 1 even without a divider option.
        leaf_->time_ = 777.0;
        leaf_->fraction_ = 3.0;
        // Differs from the angle 0 given to setPlacement() below, so the check of startRho_ shows
        // which of the two the swing starts from.
        leaf_->rho_ = 0.7;
        leaf_->setPlacement(Vector5d(100.0, 160.0, 10.0, 10.0, 0.0));
    }
    // Builds an action holding the first waypoints of a fixed list. The count must not exceed 3,
    // the length of that list, as the pointers are not checked.
    Action waving(const std::string& line, std::size_t points = 3)
    {
        Action action(line, "");
        const Vector5d waypoints[] = {{100, 100, 0, 0, 0}, {100, 150, 0, 0, 0}, {120, 150, 0, 0, 0}};
        action.points5d_.assign(waypoints, waypoints + points);
        return action;
    }

    Blitable* leaf_ = nullptr;
};

TEST_F(WavingCommand, ParametersWhenAbsentUnreadableAndGiven)
{
    struct Case {
        const char* options;
        const char* period; // "pendulum_period", or null for none
        double time, divider;
        bool moving;
    };
    // An absent or unreadable period falls back to the setting, and without a setting the leaf
    // keeps its 777. A period of 0 or -5 can be read, so the setting of 1500 is not consulted, but
    // it is not applied either. The swing starts when the start option is absent or exactly
    // "true"; "yes", "1" and "True" prepare it without starting.
    const Case cases[] = {
        {"", nullptr, 777, 1, true},
        {"", "1500", 1500, 1, true},
        {"{period=900;divider=0.5}", "1500", 900, 0.5, true},
        {"{period=abc;divider=abc}", "1500", 1500, 1, true},
        {"{period=abc}", nullptr, 777, 1, true},
        {"{period=0}", "1500", 777, 1, true},
        {"{period=-5}", nullptr, 777, 1, true},
        {"{period=@pendulum_period;divider=@pendulum_period}", "20", 20, 20, true},
        {"{start=true}", nullptr, 777, 1, true},
        {"{start=false}", nullptr, 777, 1, false},
        {"{start=yes}", nullptr, 777, 1, false},
        {"{start=1}", nullptr, 777, 1, false},
        {"{start=True}", nullptr, 777, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options + std::string(" / ") + (c.period ? c.period : "-"));
        configuration_.erase("pendulum_period");
        if (c.period != nullptr)
            configuration_["pendulum_period"] = c.period;
        // Undoes the swing of the previous case, which would otherwise leave its trajectory,
        // period and divider in place.
        reset();
        Action action = waving(std::string("$move_waving leaf") + c.options);
        EXPECT_TRUE(action.execute("", "hall"));
        EXPECT_EQ(leaf_->trajectory_, Movable::TRAJ_SWING);
        EXPECT_DOUBLE_EQ(leaf_->time_, c.time);
        EXPECT_DOUBLE_EQ(leaf_->getFraction(), c.divider);
        EXPECT_EQ(leaf_->isMoving(), c.moving);
        // The command keeps the waypoints in colors_. The size is asserted first because index 2
        // is read next.
        ASSERT_EQ(leaf_->colors_.size(), 3u);
        EXPECT_DOUBLE_EQ(leaf_->colors_[2].x_, 120.0);
        EXPECT_DOUBLE_EQ(leaf_->colors_[2].y_, 150.0);
        if (!c.moving) {
            // Prepared without starting, the swing keeps the place and angle it starts from.
            EXPECT_DOUBLE_EQ(leaf_->startX_, 100.0);
            EXPECT_DOUBLE_EQ(leaf_->startY_, 160.0);
            EXPECT_DOUBLE_EQ(leaf_->startRho_, 0.7);
        }
    }
}

// The wildcard meets one object of each kind. The leaf and the group take the swing; the box has
// the wrong type, the marker is not a Blitable, and the rope is of the right type but already
// moving. None of those left out causes a warning.
TEST_F(WavingCommand, OnlyStandingItemsAndItemGroupsSwing)
{
    Blitable* bunch = add("bunch", "hall");
    bunch->setType(scene_types::OT_COLLECTGROUP);
    test::CommandProbe marker("marker", "hall", scene_types::OT_COLLECTOBJECT);
    ObjectManager::registerObject(&marker);
    // Moves along a line of its own, which the command must not replace.
    Blitable* walking = add("rope", "hall");
    walking->setType(scene_types::OT_COLLECTOBJECT);
    walking->setTrajectory(Movable::TRAJ_LINE);
    walking->setSpeed(10.0);
    walking->setStart(0.0, 0.0, 0.0);
    walking->setEnd(0.0, 400.0, 0.0);
    walking->setMoving(true);
    reset();

    // start=false prepares the swing without starting it, which is enough to change the
    // trajectory.
    Action action = waving("$move_waving hall:*{start=false}");
    EXPECT_TRUE(action.execute("", "hall"));
    EXPECT_EQ(leaf_->trajectory_, Movable::TRAJ_SWING);
    EXPECT_EQ(bunch->trajectory_, Movable::TRAJ_SWING);
    EXPECT_EQ(box_->trajectory_, Movable::TRAJ_LINE);
    EXPECT_TRUE(box_->colors_.empty());
    EXPECT_EQ(walking->trajectory_, Movable::TRAJ_LINE);
    EXPECT_TRUE(log_.takeTexts().empty());
}

TEST_F(WavingCommand, TooFewWaypointsOrNoTargetDoNothing)
{
    struct Case {
        const char* line;
        const char* source;
        std::size_t points;
        std::vector<std::string> log;
    };
    // Two waypoints are too few, three are enough. The last two rows name the leaf as source to
    // show that $move_waving, unlike $move, does not fall back to it.
    const Case cases[] = {
        {"$move_waving leaf", "", 2, {}},
        {"$move_waving leaf", "", 0, {}},
        // The target is always the text before the block: never the source.
        {"$move_waving {start=true}", "leaf", 3, {}},
        {"$move_waving ghost{start=true}", "leaf", 3, {"WARNING: $move_waving: no object \"ghost\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        reset();
        Action action = waving(c.line, c.points);
        EXPECT_TRUE(action.execute(c.source, "hall"));
        EXPECT_EQ(leaf_->trajectory_, Movable::TRAJ_LINE);
        EXPECT_FALSE(leaf_->isMoving());
        EXPECT_EQ(log_.takeTexts(), c.log);
    }
}

// ---------------------------------------------------------------- rotation

TEST_F(MotionCommands, RotateStartParametersWhenAbsentUnreadableAndGiven)
{
    configuration_["collect_rotate_speed"] = "2.5";
    // The end angle of a turn without an angle option: the largest double, which the turn does not
    // reach.
    constexpr double ENDLESS = std::numeric_limits<double>::max();
    constexpr double DEGREE = PI / 180;
    struct Case {
        const char* argument;
        VT_Rect rect;
        double rho;      // the box's angle before
        double startRho; // wrapped into [0, 2pi)
        double endRho, speed, runTime, stopTime;
        bool spin;
        double centreX, centreY; // rotCenter_ (7, 8) before
        bool finished;
    };
    // Angles and speeds in the options are degrees and become radians, but the fallback setting is
    // used unconverted: 2.5 when the speed is absent, 2.5 degrees when it is written as a
    // reference. The end is the wrapped start plus the angle, so -0.5 becomes 2pi - 0.5 and then
    // gains 30 degrees; a negative speed subtracts it. The centre is that of the rectangle, (10 +
    // 20, 20 + 30) = (30, 50), unless its width is 0. Without a nowait option the command finishes
    // at once.
    const Case cases[] = {
        {"start=box", {}, 0.3, 0.3, ENDLESS, 2.5, 0, 0, true, 7, 8, true},
        {"start=box{angle=90;speed=45;runTime=100;stopTime=200;spin=false}", {10, 20, 40, 60}, 0.3, 0.3,
         0.3 + 90 * DEGREE, 45 * DEGREE, 100, 200, false, 30, 50, true},
        {"start=box{angle=90;speed=-45}", {10, 20, 0, 60}, 0.3, 0.3, 0.3 - 90 * DEGREE, -45 * DEGREE, 0, 0, true, 7,
         8, true},
        {"start=box{angle=30}", {}, -0.5, 2 * PI - 0.5, 2 * PI - 0.5 + 30 * DEGREE, 2.5, 0, 0, true, 7, 8, true},
        {"start=box{angle=30}", {}, 7.0, 7.0 - 2 * PI, 7.0 - 2 * PI + 30 * DEGREE, 2.5, 0, 0, true, 7, 8, true},
        {"start=box{angle=x;speed=x;runTime=x;stopTime=x;spin=x}", {}, 0.3, 0.3, ENDLESS, 0, 0, 0, true, 7, 8, true},
        {"start=box{speed=@collect_rotate_speed}", {}, 0.3, 0.3, ENDLESS, 2.5 * DEGREE, 0, 0, true, 7, 8, true},
        {"start=box{nowait=false}", {}, 0.3, 0.3, ENDLESS, 2.5, 0, 0, true, 7, 8, false},
        {"start=box{nowait=x}", {}, 0.3, 0.3, ENDLESS, 2.5, 0, 0, true, 7, 8, false},
        {"start=box{nowait=true}", {}, 0.3, 0.3, ENDLESS, 2.5, 0, 0, true, 7, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        stand(box_);
        // Set anew for each case, because a usable rectangle replaces the centre and the next case
        // expects (7, 8) again.
        box_->rotCenter_ = Vector2d(7, 8);
        box_->setPlacement(Vector5d(50.0, 50.0, 10.0, 10.0, c.rho));
        Action action(std::string("$rotate ") + c.argument, "");
        action.rect_ = c.rect;
        EXPECT_EQ(action.execute("", "hall"), c.finished);
        EXPECT_EQ(box_->trajectory_, Movable::TRAJ_ROTATION);
        EXPECT_TRUE(box_->isMoving());
        EXPECT_DOUBLE_EQ(box_->startX_, 50.0);
        EXPECT_NEAR(box_->startRho_, c.startRho, 1e-12);
        // For the endless turn the tolerance is scaled to the size of the value; an absolute 1e-6
        // would mean nothing there.
        EXPECT_NEAR(box_->endRho_, c.endRho, 1e-6 * (c.endRho == ENDLESS ? ENDLESS : 1));
        EXPECT_NEAR(box_->speed_, c.speed, 1e-6);
        EXPECT_DOUBLE_EQ(box_->getAccelerationTime(), c.runTime);
        EXPECT_DOUBLE_EQ(box_->getDampingTime(), c.stopTime);
        EXPECT_EQ(box_->isSpin_, c.spin);
        EXPECT_DOUBLE_EQ(box_->rotCenter_.x_, c.centreX);
        EXPECT_DOUBLE_EQ(box_->rotCenter_.y_, c.centreY);
    }
}

// nowait has to be false for $rotate to hold its rule. This is the reverse of $move, which holds
// unless nowait is true.
TEST_F(MotionCommands, RotateWaitsForAQuarterTurnOnlyWhenToldNotToGoOn)
{
    stand(box_);
    Action turn("$rotate start=box{angle=90;speed=180;nowait=false}", "");
    int frames = 1;
    while (!frame(turn))
        ASSERT_LT(++frames, 500);
    EXPECT_GT(frames, 5);
    EXPECT_FALSE(box_->isMoving());
    EXPECT_NEAR(box_->getPosition().rho_, 0.3 + PI / 2, 0.01);

    // The set-up belongs to the first call only; later calls only watch the motion.
    stand(box_);
    Action again("$rotate start=box{angle=90;speed=180;nowait=false}", "");
    EXPECT_FALSE(again.execute("", "hall"));
    // Values the command would not choose itself. If the second execute() repeated the set-up, it
    // would overwrite them.
    box_->setSpeed(9.0);
    box_->endRho_ = 5.0;
    EXPECT_FALSE(again.execute("", "hall"));
    EXPECT_DOUBLE_EQ(box_->speed_, 9.0);
    EXPECT_DOUBLE_EQ(box_->endRho_, 5.0);
    // The command watches whether the box moves, not whether it reached its angle, so stopping it
    // from outside also releases the rule.
    box_->Movable::stop();
    EXPECT_TRUE(again.execute("", "hall"));
}

TEST_F(MotionCommands, RotateStopEndsATurnAtOnceOrAtAnAngle)
{
    configuration_["collect_rotate_speed"] = "2.5";
    struct Case {
        const char* argument;
        bool turning; // the box turns without end before
        std::int32_t trajectory;
        bool moving;
        double endRho;
    };
    // Without an angle the turn halts on the spot and keeps its endless end angle. With one the
    // box goes on turning under another trajectory towards 180 degrees, which is PI. A box that is
    // not turning is left alone, and a word other than start or stop changes nothing.
    const Case cases[] = {
        {"stop=box", true, Movable::TRAJ_ROTATION, false, std::numeric_limits<double>::max()},
        {"stop=box{angle=180;runTime=50;stopTime=300}", true, Movable::TRAJ_ROTATION_STOP, true, PI},
        {"stop=box{angle=45}", false, Movable::TRAJ_LINE, false, 0.3},
        {"spin=box{angle=45}", true, Movable::TRAJ_ROTATION, true, std::numeric_limits<double>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        stand(box_);
        // Gives the case without a turn a known end angle, 0.3, to be found unchanged afterwards.
        box_->setEnd(50, 50, 0.3);
        if (c.turning) {
            Action start("$rotate start=box", "");
            ASSERT_TRUE(start.execute("", "hall"));
        }
        Action stop(std::string("$rotate ") + c.argument, "");
        // Stopping at an angle does not hold the rule: the call returns true although the box is
        // still turning.
        EXPECT_TRUE(stop.execute("", "hall"));
        EXPECT_EQ(box_->trajectory_, c.trajectory);
        EXPECT_EQ(box_->isMoving(), c.moving);
        EXPECT_DOUBLE_EQ(box_->endRho_, c.endRho);
        if (c.trajectory == Movable::TRAJ_ROTATION_STOP) {
            EXPECT_DOUBLE_EQ(box_->getAccelerationTime(), 50.0);
            EXPECT_DOUBLE_EQ(box_->getDampingTime(), 300.0);
            // The speed of the turn being stopped stays.
            EXPECT_DOUBLE_EQ(box_->speed_, 2.5);
        }
    }
}

TEST_F(MotionCommands, RotateWithoutAWordOrATarget)
{
    test::CommandProbe marker("marker", "hall");
    ObjectManager::registerObject(&marker);
    struct Case {
        const char* line;
        std::vector<std::string> log;
    };
    // Nothing turns without a known word before the "=" and a drawable target after it. The source
    // is the box in all these rows and must not serve as a replacement. The last row finishes
    // although nowait=false asks it to wait, since there is nothing to wait for.
    const Case cases[] = {
        {"$rotate box", {}},
        {"$rotate =box", {}},
        {"$rotate start=", {}},
        {"$rotate start=marker", {}},
        {"$rotate start=ghost{angle=90;nowait=false}", {"WARNING: $rotate: no object \"ghost\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        stand(box_);
        Action action(c.line, "box");
        EXPECT_TRUE(action.execute("box", "hall"));
        EXPECT_FALSE(box_->isMoving());
        EXPECT_EQ(log_.takeTexts(), c.log);
    }
}

// ---------------------------------------------------------------- scaling

TEST_F(MotionCommands, ScaleQueuesItsStepWithSpeedAndFactor)
{
    configuration_["object_move_speed"] = "40";
    struct Case {
        const char* options;
        bool queued;
        float speed, value;
        bool finished;
    };
    // The factor is 1 when absent, but an unreadable one, 0 or a negative one queues nothing and
    // lets the rule go on. An absent speed comes from the setting, 40, while an unreadable one is
    // 0 and still queues. Just the exact text "true" for nowait releases the rule at once.
    const Case cases[] = {
        {"", true, 40, 1, false},
        {"{value=2;speed=100}", true, 100, 2, false},
        {"{value=0.5;speed=x}", true, 0, 0.5f, false},
        {"{value=2;speed=@object_move_speed}", true, 40, 2, false},
        {"{value=x}", false, 0, 0, true},
        {"{value=0}", false, 0, 0, true},
        {"{value=-1;speed=100}", false, 0, 0, true},
        {"{value=2;nowait=true}", true, 40, 2, true},
        {"{value=2;nowait=x}", true, 40, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // The step of the previous case is still queued, since no update runs here, and would
        // spoil the count of one.
        box_->clearSteps();
        Action action(std::string("$scale box") + c.options, "");
        EXPECT_EQ(action.execute("", "hall"), c.finished);
        if (!c.queued) {
            EXPECT_TRUE(box_->stepper_->steps_.empty());
            continue;
        }
        ASSERT_EQ(box_->stepper_->steps_.size(), 1u);
        const Step& step = box_->stepper_->steps_[0];
        EXPECT_EQ(step.type_, ST_SCALE);
        EXPECT_EQ(step.timer_, 0);
        // The order of the arguments is speed first, then the factor.
        EXPECT_EQ(step.argv_, (std::vector<float>{c.speed, c.value}));
    }
    EXPECT_TRUE(log_.takeTexts().empty());
}

// $scale takes the end of a step as the end of its work: it holds the rule as long as one target
// still has an ST_SCALE step. The test clears the steps by hand instead of running frames, so it
// can end them one at a time.
TEST_F(MotionCommands, ScaleWaitsUntilNoTargetHoldsItsStep)
{
    Blitable* first = add("crate1", "cellar");
    // Not a Blitable, so it shows that scaling, unlike the moving commands, reaches any object
    // that can hold steps.
    test::CommandProbe second("crate2", "cellar");
    ObjectManager::registerObject(&second);
    Action scale("$scale cellar:crate*{value=2;speed=100}", "");
    EXPECT_FALSE(scale.execute("", "hall"));
    // Drawable or not, each target got its step.
    ASSERT_TRUE(first->hasStep(ST_SCALE));
    ASSERT_TRUE(second.hasStep(ST_SCALE));
    EXPECT_FALSE(scale.execute("", "hall"));
    first->clearSteps();
    // The first crate is free, but the second still has its step, so the rule stays held.
    EXPECT_FALSE(scale.execute("", "hall"));
    second.clearSteps();
    EXPECT_TRUE(scale.execute("", "hall"));
    // Later calls queue nothing more.
    EXPECT_FALSE(first->hasStep(ST_SCALE));

    // "{...}" alone scales the source.
    Action own("$scale {value=3}", "box");
    EXPECT_FALSE(own.execute("box", "hall"));
    ASSERT_EQ(box_->stepper_->steps_.size(), 1u);
    EXPECT_EQ(box_->stepper_->steps_[0].argv_[1], 3.0f);

    // A wrong name warns and finishes; the source does not stand in for it.
    Action missing("$scale ghost{value=2}", "box");
    EXPECT_TRUE(missing.execute("box", "hall"));
    EXPECT_EQ(log_.takeTexts(), std::vector<std::string>{"WARNING: $scale: no object \"ghost\""});
    ObjectManager::eraseObject("crate2");
}

} // namespace
} // namespace vantor
