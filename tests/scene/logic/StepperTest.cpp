#include "scene/object/Stepper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scene/gameplay/CollectObject.h"
#include "scene/gui/UI.h"
#include "scene/object/Serializable.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {
namespace {

// Frames of a fixed length, as the scene manager's update sets them.
class StepperTest : public ::testing::Test {
protected:
    void SetUp() override { setFrameTime(20); }
    void TearDown() override { setFrameTime(0); }
};

// An object whose invoke and revoke change its own queue, as a scene queues its zoom
// when it opens.
class SelfQueuingObject : public Serializable {
public:
    SelfQueuingObject() : Serializable("a") {}
    bool invoke() override
    {
        for (int i = 0; i < 20; ++i) // enough to move the queue's storage
            addStep(Step(ST_NOP_13, 1000 + i));
        return Serializable::invoke();
    }
    bool revoke() override
    {
        clearSteps();
        addStep(Step(ST_SENSITIVE, 40));
        return Serializable::revoke();
    }
    void sleep() override { calls_.emplace_back("sleep"); }
    void wakeUp() override { calls_.emplace_back("wakeUp"); }
    std::vector<std::string> calls_;
};

TEST_F(StepperTest, AnEmptyQueueIsDone)
{
    Stepper stepper;
    EXPECT_TRUE(stepper.update(nullptr));
}

TEST_F(StepperTest, FinishedStepsMakeWayForTheNextInTheSameFrame)
{
    Serializable object("a");
    object.flags_ = 0;
    object.addStep(Step(ST_SHOW, 0));
    object.addStep(Step(ST_SENSITIVE, 0));
    object.addStep(Step(ST_ENABLE, 50));
    EXPECT_FALSE(object.updateStepper());
    EXPECT_EQ(object.flags_, 0x102u);
    ASSERT_EQ(object.stepper_->steps_.size(), 1u);
    EXPECT_EQ(object.stepper_->steps_[0].timer_, 30); // it already counted this frame
    EXPECT_FALSE(object.updateStepper());
    EXPECT_TRUE(object.updateStepper());
    EXPECT_EQ(object.flags_, 0x106u);
}

TEST_F(StepperTest, OnlyTheFrontStepCountsDown)
{
    Serializable object("a");
    object.addStep(Step(ST_HIDE, 250));
    object.addStep(Step(ST_DESTROY, 40));
    for (int frame = 1; frame <= 12; ++frame) {
        EXPECT_FALSE(object.updateStepper()) << frame;
        EXPECT_TRUE(object.isVisible()) << frame;
        EXPECT_EQ(object.stepper_->steps_[1].timer_, 40) << frame;
    }
    EXPECT_FALSE(object.updateStepper()); // frame 13: 10 ms were left
    EXPECT_FALSE(object.isVisible());
    ASSERT_EQ(object.stepper_->steps_.size(), 1u);
    EXPECT_EQ(object.stepper_->steps_[0].timer_, 20); // started in the same frame
    EXPECT_TRUE(object.updateStepper());
    EXPECT_TRUE(object.getDestroy());
}

// A delay read back from a file counts down from whatever it is: one far below 0 has run out.
TEST_F(StepperTest, AnyStoredDelayCountsDownWithoutWrappingRound)
{
    struct Case {
        std::int32_t delay;
        bool finished;
        std::int32_t left;
    };
    const Case cases[] = {{INT32_MIN, true, 0}, {-1, true, 0}, {INT32_MAX, false, INT32_MAX - 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        Serializable object("a");
        object.flags_ = 0;
        object.addStep(Step(ST_SHOW, c.delay));
        EXPECT_EQ(object.updateStepper(), c.finished);
        EXPECT_EQ(object.isVisible(), c.finished);
        if (!c.finished)
            EXPECT_EQ(object.stepper_->steps_[0].timer_, c.left);
    }
}

TEST_F(StepperTest, EachObjectKindActsOnItsObject)
{
    struct Case {
        std::int32_t kind;
        std::uint64_t before;
        std::uint64_t after;
    };
    const Case cases[] = {
        {ST_ENABLE, 0x0, 0x4},       {ST_DISABLE, 0xFFF, 0xFFB},     {ST_SHOW, 0x0, 0x2},
        {ST_HIDE, 0xFFF, 0xFFD},     {ST_SENSITIVE, 0x0, 0x100},     {ST_INSENSITIVE, 0xFFF, 0xEFF},
        {ST_INVOKE, 0x0, 0x106},     {ST_REVOKE, 0xFFF, 0xEF9},      {ST_NOP_13, 0x5, 0x5},
        {ST_NOP_15, 0x5, 0x5},       {ST_NOP_35, 0x5, 0x5},          {ST_NOP_38, 0x5, 0x5},
        {0, 0x5, 0x5},               {49, 0x5, 0x5},                 {-3, 0x5, 0x5},
    };
    for (const Case& c : cases) {
        Serializable object("a");
        object.flags_ = c.before;
        object.addStep(Step(c.kind, 0));
        EXPECT_TRUE(object.updateStepper()) << c.kind; // all act at once
        EXPECT_EQ(object.flags_, c.after) << c.kind;
        EXPECT_FALSE(object.getDestroy()) << c.kind;
    }

    SelfQueuingObject sleeper;
    sleeper.addStep(Step(ST_SLEEP, 0));
    sleeper.addStep(Step(ST_WAKE_UP, 0));
    EXPECT_TRUE(sleeper.updateStepper());
    EXPECT_EQ(sleeper.calls_, (std::vector<std::string>{"sleep", "wakeUp"}));
}

TEST_F(StepperTest, ToInventorySendsItemsInAndSlidesThePanelOnlyWithoutArguments)
{
    SceneManager::instance();
    UI& ui = SceneManager::getUI();
    struct Case {
        const char* name;
        std::vector<float> argv;
        bool slides;
    };
    const Case cases[] = {
        {"announced", {}, true},
        {"quiet, as after a level load", {0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clearChildren();
        ui.setStatus(2);
        auto* item = new CollectObject();
        item->setName("ring");
        item->setType(6);
        item->setDragType(1);
        item->setOwnOpacity(0.25f);
        item->addStep(Step(ST_TO_INVENTORY, c.argv, 0));
        EXPECT_TRUE(item->updateStepper());
        ASSERT_EQ(ui.inventory_.size(), 1u);
        EXPECT_EQ(ui.inventory_[0], item);
        EXPECT_EQ(item->getDragType(), 2);
        EXPECT_TRUE(item->isInventorized());
        EXPECT_FLOAT_EQ(item->getOpacity(), 1.0f);
        EXPECT_EQ(ui.getStatus() == 4, c.slides);
    }
    ui.clearChildren();

    // Anything but an item is left alone.
    Serializable other("door");
    other.setType(16);
    other.addStep(Step(ST_TO_INVENTORY, 0));
    EXPECT_TRUE(other.updateStepper());
    EXPECT_TRUE(ui.inventory_.empty());
    EXPECT_TRUE(other.getOwner().empty());
}

TEST_F(StepperTest, ObjectKindsWithoutAnObjectFinishQuietly)
{
    Stepper stepper;
    for (std::int32_t kind : {ST_DESTROY, ST_SHOW, ST_INVOKE, ST_SLEEP, ST_WAKE_UP, ST_MOVE_TO_RECT, ST_BLINK, ST_SCALE,
                              ST_TO_UI, ST_FROM_UI, ST_HINT_FROM_INVENTORY, ST_HINT_TO_RECEIVER, ST_DISTORT})
        stepper.steps_.push_back(Step(kind, 0));
    EXPECT_TRUE(stepper.update(nullptr));
}

TEST_F(StepperTest, AStepMayQueueMoreStepsOnItsOwnObject)
{
    SelfQueuingObject object;
    object.addStep(Step(ST_INVOKE, 0));
    object.addStep(Step(ST_HIDE, 0));
    EXPECT_FALSE(object.updateStepper());
    // The invoke step is gone, the hide step ran, the queued steps wait in order.
    EXPECT_EQ(object.flags_, 0x105u); // the hide step clears the visible bit only
    ASSERT_EQ(object.stepper_->steps_.size(), 20u);
    EXPECT_EQ(object.stepper_->steps_.front().timer_, 1000 - 20);
    EXPECT_EQ(object.stepper_->steps_.back().timer_, 1019);
}

TEST_F(StepperTest, AStepMayClearItsOwnQueue)
{
    SelfQueuingObject object;
    object.addStep(Step(ST_REVOKE, 0));
    object.addStep(Step(ST_HIDE, 0));
    EXPECT_FALSE(object.updateStepper());
    // The queue the revoke left behind runs on: its new step counted this frame.
    ASSERT_EQ(object.stepper_->steps_.size(), 1u);
    EXPECT_EQ(object.stepper_->steps_[0].type_, ST_SENSITIVE);
    EXPECT_EQ(object.stepper_->steps_[0].timer_, 20);
    EXPECT_TRUE(object.updateStepper());
    EXPECT_EQ(object.flags_, 0x101u);
}

TEST_F(StepperTest, AWaitingStepKeepsItsStateAndStaysQueryable)
{
    Serializable object("a");
    Step step(ST_SHOW, 100);
    step.setStr("text");
    step.addArg(2.0f);
    object.addStep(step);
    object.updateStepper();
    EXPECT_TRUE(object.isCurrentStep(ST_SHOW));
    const Step& waiting = object.stepper_->steps_.front();
    EXPECT_EQ(waiting.timer_, 80);
    EXPECT_EQ(waiting.str_, "text");
    EXPECT_EQ(waiting.argv_, std::vector<float>{2.0f});
    EXPECT_FLOAT_EQ(waiting.var_, -1.0f);
}

// An object whose invoke takes every pending invoke step away again, the running one
// included.
class SelfPruningObject : public Serializable {
public:
    SelfPruningObject() : Serializable("a") {}
    bool invoke() override
    {
        removeSteps(ST_INVOKE);
        return Serializable::invoke();
    }
};

TEST_F(StepperTest, RemovingAKindKeepsTheOtherStepsInOrder)
{
    Serializable object("a");
    for (const std::int32_t kind : {ST_ZOOM_VIEW, ST_SHOW, ST_ZOOM_VIEW, ST_HIDE, ST_ZOOM_VIEW})
        object.addStep(Step(kind, 100));
    EXPECT_TRUE(object.removeSteps(ST_ZOOM_VIEW));
    ASSERT_EQ(object.stepper_->steps_.size(), 2u);
    EXPECT_EQ(object.stepper_->steps_[0].type_, ST_SHOW);
    EXPECT_EQ(object.stepper_->steps_[1].type_, ST_HIDE);
    EXPECT_FALSE(object.hasStep(ST_ZOOM_VIEW));
    // A kind that is not queued changes nothing.
    EXPECT_TRUE(object.removeSteps(ST_BLINK));
    EXPECT_EQ(object.stepper_->steps_.size(), 2u);
}

TEST_F(StepperTest, ARunningStepMayRemoveItsOwnKind)
{
    SelfPruningObject object;
    object.flags_ = 0;
    object.addStep(Step(ST_INVOKE, 0));
    object.addStep(Step(ST_INVOKE, 500));
    object.addStep(Step(ST_HIDE, 0));
    object.addStep(Step(ST_ENABLE, 60));
    EXPECT_FALSE(object.updateStepper());
    // Both invoke steps went and the hide step still ran in the same frame; the enable
    // step waits with its delay counted once.
    EXPECT_EQ(object.flags_, FLAG_ENABLED | FLAG_SENSITIVE);
    ASSERT_EQ(object.stepper_->steps_.size(), 1u);
    EXPECT_EQ(object.stepper_->steps_[0].type_, ST_ENABLE);
    EXPECT_EQ(object.stepper_->steps_[0].timer_, 40);
}

TEST(Step, ArgumentsLeaveOutNaN)
{
    Step step(ST_SCALE, {1.0f}, 0);
    step.addArg(std::nanf(""));
    step.addArg(3.0f);
    EXPECT_EQ(step.argv_, (std::vector<float>{1.0f, 3.0f}));
    EXPECT_EQ(step.getType(), ST_SCALE);
}

} // namespace
} // namespace vantor
