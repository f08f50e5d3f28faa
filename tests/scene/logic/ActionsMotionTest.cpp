#include "scene/logic/Action.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "scene/core/Configuration.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Stepper.h"
#include "scene/object/Blitable.h"
#include "scene/scenes/SceneManager.h"
#include "support/CommandProbe.h"
#include "support/LogCapture.h"

namespace vantor {
namespace {

constexpr double PI = 3.141592653589793;

// A drawable box of the hall at (50, 50), turned by 0.3, visible; two more boxes in the
// cellar for the wildcard cases.
class MotionCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectManager::clear();
        setFrameTime(20);
        for (const char* key : {"anim_time", "object_move_speed"})
            configuration_.erase(key);
        box_ = add("box", "hall");
        box_->setPlacement(Vector5d(50.0, 50.0, 10.0, 10.0, 0.3));
        box_->Movable::stop();
    }
    void TearDown() override
    {
        ObjectManager::clear();
        for (const char* key : {"anim_time", "object_move_speed"})
            configuration_.erase(key);
    }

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
        const bool finished = action.execute(source, "hall");
        for (auto& object : owned_)
            object->updateState();
        return finished;
    }

    std::vector<std::unique_ptr<Blitable>> owned_;
    Blitable* box_ = nullptr;
    test::LogCapture log_;
};

// ---------------------------------------------------------------- placing at once

struct PlaceCase {
    const char* line;
    const char* source;
    VT_Rect rect; // the action's stored rectangle
    double x, y, rho;
};

class MovePlacement : public MotionCommands, public ::testing::WithParamInterface<PlaceCase> {};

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
    int frames = 1;
    while (!frame(move)) {
        ++frames;
        ASSERT_LT(frames, 200);
        EXPECT_TRUE(box_->isMoving() || box_->getPosition().x_ == 150.0);
    }
    EXPECT_EQ(frames, 51); // set up in the first, finished in the frame after the last step
    EXPECT_DOUBLE_EQ(box_->getPosition().x_, 150.0);
    EXPECT_DOUBLE_EQ(box_->getPosition().y_, 50.0);
    EXPECT_DOUBLE_EQ(box_->getPosition().rho_, 0.3);
}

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
        box_->Movable::stop();
        c.visible ? box_->show() : box_->hide();
        Action move(c.line, "");
        EXPECT_TRUE(move.execute("", "hall"));
        // The motion goes on all the same.
        EXPECT_TRUE(box_->isMoving());
    }
}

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
    EXPECT_EQ(frames, 21); // 40 pixels at 100 px/s
    EXPECT_DOUBLE_EQ(box_->getPosition().y_, 90.0);
    EXPECT_DOUBLE_EQ(box_->getPosition().x_, 50.0);
}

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
    test::CommandProbe still("marker", "hall");
    still.setX(7.0);
    ObjectManager::registerObject(&still);
    Action notDrawn("$move marker{x=100}", "");
    EXPECT_TRUE(notDrawn.execute("", "hall"));
    EXPECT_DOUBLE_EQ(still.getX(), 7.0);
    EXPECT_TRUE(log_.takeTexts().empty());

    Action missing("$move ghost{x=100;speed=50}", "");
    EXPECT_TRUE(missing.execute("", "hall"));
    EXPECT_EQ(log_.takeTexts(), std::vector<std::string>{"WARNING: $move: no object \"ghost\""});
    ObjectManager::eraseObject("marker");
}

// ---------------------------------------------------------------- the path move

TEST_F(MotionCommands, APathMoveQueuesOneStepWithEveryPointAndItsNumbers)
{
    struct PathCase {
        std::size_t points;
        std::size_t params;
        bool withNaN;
        std::size_t args; // 0: nothing queued
    };
    const PathCase cases[] = {
        {3, 12, false, 0}, {4, 15, false, 0}, {4, 17, false, 0},
        {4, 16, false, 25}, {5, 20, false, 31}, {4, 16, true, 24},
    };
    add("box2", "hall");
    for (const PathCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points, " + std::to_string(c.params) + " numbers");
        for (auto& object : owned_)
            object->clearSteps();
        Action path("$move_composite box*{effect=sparkle}", "");
        for (std::size_t i = 0; i < c.points; ++i)
            path.points5d_.emplace_back(10.0 * i, 20.0 * i);
        for (std::size_t i = 0; i < c.params; ++i)
            path.params_.push_back(static_cast<float>(100 + i));
        if (c.withNaN)
            path.params_[1] = std::numeric_limits<float>::quiet_NaN();
        log_.takeTexts();

        EXPECT_TRUE(path.execute("", "hall"));
        const std::vector<std::string> texts = log_.takeTexts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], "Action::funcMoveComposite " + std::to_string(c.params) + " "
                                + std::to_string(c.points));
        for (const Blitable* object : {owned_[0].get(), owned_[1].get()}) {
            if (c.args == 0) {
                EXPECT_TRUE(object->stepper_.steps_.empty());
                continue;
            }
            ASSERT_EQ(object->stepper_.steps_.size(), 1u);
            const Step& step = object->stepper_.steps_[0];
            EXPECT_EQ(step.type_, ST_SPLINE_MOVE);
            EXPECT_EQ(step.str_, "sparkle");
            ASSERT_EQ(step.argv_.size(), c.args);
            EXPECT_EQ(step.argv_[0], static_cast<float>(c.points));
            // Point 1: its x and y, then its four numbers (one place earlier when a number of
            // point 0 was left out).
            const std::size_t p1 = c.withNaN ? 1 + 5 : 1 + 6;
            EXPECT_EQ(step.argv_[p1], 10.0f);
            EXPECT_EQ(step.argv_[p1 + 1], 20.0f);
            if (!c.withNaN) {
                EXPECT_EQ(step.argv_[p1 + 2], 104.0f);
            }
        }
        if (c.args != 0) {
            EXPECT_EQ(texts, (std::vector<std::string>{texts[0], "Created effect sparkle",
                                                       "Action::funcMoveComposite setting object box",
                                                       "Action::funcMoveComposite setting object box2"}));
        }
    }
}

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

    Action plain("$move_composite", "box");
    plain.points5d_ = path.points5d_;
    plain.params_ = path.params_;
    EXPECT_TRUE(plain.execute("box", "hall"));
    ASSERT_EQ(box_->stepper_.steps_.size(), 1u);
    EXPECT_EQ(box_->stepper_.steps_[0].str_, "");
}

} // namespace
} // namespace vantor
