/*
 * Queues hand-over and hint steps on scene objects, runs them with updateStepper, and checks where
 * each object and effect ends up. A result of true means the queue is finished; false means a step
 * is still waiting and goes on in the next call. The fixture builds a hall with a lock and its
 * key, and shares panel, settings and effect lists with other tests, so it has to put them back.
 * The item's hint acts in one run, while the target's hint takes several: panel in, flight, flight
 * gone.
 */
#include "scene/object/Stepper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/PutObject.h"
#include "scene/gui/UI.h"
#include "scene/object/AnimationObject.h"
#include "scene/object/EffectObject.h"
#include "scene/object/StaticObject.h"
#include "scene/scenes/SceneManager.h"
#include "support/LogCapture.h"
#include "support/SceneStack.h"

namespace vantor {
namespace {

// Compared as a whole string, so spacing and punctuation have to match the logged text exactly. A
// missing receiver and an unusable time give the same line.
constexpr const char* NO_RECEIVER = "WARNING : no receiver for object \"key\" or no param \"put_hint_moveeffecttime\"";
constexpr const char* NO_KEY = "WARNING : no inventored object in \"lock\"or no param \"put_hint_moveeffecttime\"";

// The hall is the current scene. Its lock (a put target at rest) takes a key whose part
// waits at (300, 200); the key item lies in the hall at (100, 100). Hint flights use the
// effect "sparks", standing hints "glow".
class HandOverSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        setFrameTime(20);
        SceneManager::instance();
        ui().clearChildren();
        // Status 3 is the panel slid in. Starting there lets a hint from the inventory act in its
        // first run; tests that need the slide set another status.
        ui().setStatus(3);
        ui().setFreezState(false);
        SceneManager::clearEffectObjects();
        SceneManager::setInputsEnabled(true);
        configuration_["put_hint_effect"] = "sparks";
        configuration_["cobj_hint_effect"] = "glow";
        hall_ = stack_.add("hall");
        hall_->invoke();

        lock_ = new PutObject();
        lock_->setName("lock");
        lock_->setType(20);
        lock_->invoke();
        // The part has the same name as the item. Its position, not the lock's, is the end point
        // the flights are checked against.
        auto* part = new StaticObject("key");
        part->setPlacement(Vector5d(300.0, 200.0, 20.0, 20.0, 0.0));
        lock_->addObject(part, false);
        lock_->serializeCollection_ = {false};
        hall_->addObject(lock_, false);

        key_ = new CollectObject();
        key_->setName("key");
        key_->setType(6);
        key_->setPlacement(Vector5d(100.0, 100.0, 10.0, 10.0, 0.0));
        hall_->addObject(key_, true);
    }
    void TearDown() override
    {
        SceneManager::clearEffectObjects();
        ui().clearChildren();
        ui().setStatus(2);
        ui().setFreezState(false);
        SceneManager::setInputsEnabled(true);
        // The settings are shared by the whole test program, so an entry left here would still be
        // set for later tests.
        for (const char* key : {"put_hint_effect", "cobj_hint_effect"})
            configuration_.erase(key);
        setFrameTime(0);
    }

    static UI& ui() { return SceneManager::getUI(); }

    static Step hint(std::int32_t kind, std::vector<float> argv) { return Step(kind, std::move(argv), 0); }

    // Takes the key out of the hall into the inventory, as a collected item lies there.
    void collectKey()
    {
        // The item leaves the hall before the inventory takes it, so it is held in one place at a
        // time. Its new position (50, 700) is where the target's hint has to take off.
        hall_->removeObject(key_);
        key_->setPlacement(Vector5d(50.0, 700.0, 10.0, 10.0, 0.0));
        ui().inventory_.push_back(key_);
    }

    static bool hallHolds(const Serializable* object)
    {
        // Compares addresses only and does not read through the argument. The hall is fetched by
        // name, so it has to be on the scene stack.
        const std::vector<Serializable*> children = SceneManager::getScene("hall")->getObjects();
        return std::find(children.begin(), children.end(), object) != children.end();
    }

    static bool fixedHolds(const Serializable* object)
    {
        return std::find(ui().fixed_.begin(), ui().fixed_.end(), object) != ui().fixed_.end();
    }

    test::SceneStack stack_;
    test::LogCapture log_;
    Scene* hall_ = nullptr;
    PutObject* lock_ = nullptr;
    CollectObject* key_ = nullptr;
};

// ------------------------------------------------------------------ scene, panel, inventory

TEST_F(HandOverSteps, AnObjectLiftedOntoThePanelLeavesItsSceneAndThePointer)
{
    auto* card = new AnimationObject("card");
    hall_->addObject(card, true);
    // Set beforehand, so that the later check shows the step taking the mark off.
    card->setEntered(true);
    auto* dialog = new StaticObject("dialog");
    ui().addFixed(dialog, false);

    card->addStep(Step(ST_TO_UI, 0));
    EXPECT_TRUE(card->updateStepper());
    EXPECT_FALSE(hallHolds(card));
    ASSERT_EQ(ui().fixed_.size(), 2u);
    EXPECT_EQ(ui().fixed_[0], card); // in front of what was there
    EXPECT_EQ(card->getOwner(), "ui");
    EXPECT_FALSE(card->isEntered());

    // Taken off again, it goes back to the current screen, which saves it and frees it with
    // the level: it is never left without an owner.
    card->addStep(Step(ST_FROM_UI, 0));
    EXPECT_TRUE(card->updateStepper());
    EXPECT_FALSE(fixedHolds(card));
    EXPECT_TRUE(fixedHolds(dialog));
    EXPECT_TRUE(hallHolds(card));
    EXPECT_EQ(card->getOwner(), "hall");
}

TEST_F(HandOverSteps, AnItemHandedFromTheSceneOverThePanelEndsInTheInventoryInOneFrame)
{
    // Steps without delay run in order inside one updateStepper call: a finished step lets the
    // next one start at once. The item is in and out of the panel's fixed list before the call
    // returns.
    key_->addStep(Step(ST_TO_UI, 0));
    key_->addStep(Step(ST_FROM_UI, 0));
    key_->addStep(Step(ST_TO_INVENTORY, {0.0f}, 0));
    EXPECT_TRUE(key_->updateStepper());
    EXPECT_FALSE(hallHolds(key_));
    EXPECT_FALSE(fixedHolds(key_));
    ASSERT_EQ(ui().inventory_.size(), 1u);
    EXPECT_EQ(ui().inventory_[0], key_);
    EXPECT_TRUE(key_->isInventorized());
    EXPECT_EQ(ui().getStatus(), 3); // quietly: the panel did not slide
}

// ------------------------------------------------------------------ the item's hint

struct ReceiverCase {
    const char* name;
    bool withReceiver;
    // The hint accepts one value, the flight time in milliseconds; an empty list, 0 and two values
    // are each refused.
    std::vector<float> argv;
    bool flies;
};

class ItemHintSteps : public HandOverSteps, public ::testing::WithParamInterface<ReceiverCase> {};

TEST_P(ItemHintSteps, FlyToTheReceiverOrStandAtTheItem)
{
    const ReceiverCase& c = GetParam();
    if (!c.withReceiver)
        lock_->disable(); // a put target at rest takes no hint
    key_->addStep(hint(ST_HINT_TO_RECEIVER, c.argv));
    EXPECT_TRUE(key_->updateStepper());

    EffectObject* flight = SceneManager::findSceneEffectObject("sparks", "");
    EffectObject* standing = SceneManager::findEffectObject("glow");
    if (c.flies) {
        ASSERT_NE(flight, nullptr);
        EXPECT_EQ(standing, nullptr);
        const std::vector<TrajectoryPoint>& path = flight->getTrajectory();
        ASSERT_EQ(path.size(), 2u);
        EXPECT_EQ(path[0].coord_.x_, 100.0);
        EXPECT_EQ(path[0].coord_.y_, 100.0);
        EXPECT_EQ(path[1].coord_.x_, 300.0);
        EXPECT_EQ(path[1].coord_.y_, 200.0);
        // 223.6 px in 400 ms.
        EXPECT_NEAR(path[0].speed_, std::hypot(200.0, 100.0) / 0.4, 1e-3);
        // Both points carry the same speed, about 559 px per second (223.6 / 0.4).
        EXPECT_EQ(path[1].speed_, path[0].speed_);
        EXPECT_TRUE(log_.takeTexts().empty());
    } else {
        EXPECT_EQ(flight, nullptr);
        ASSERT_NE(standing, nullptr);
        EXPECT_EQ(standing->getX(), 100.0);
        EXPECT_EQ(standing->getY(), 100.0);
        EXPECT_FALSE(standing->hasTrajectory());
        EXPECT_EQ(log_.takeTexts(), std::vector<std::string>{NO_RECEIVER});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemHintSteps,
                         ::testing::Values(ReceiverCase{"ReceiverAndTime", true, {400.0f}, true},
                                           ReceiverCase{"NoReceiver", false, {400.0f}, false},
                                           ReceiverCase{"NoTime", true, {}, false},
                                           ReceiverCase{"TimeMissingFromTheSettings", true, {0.0f}, false},
                                           ReceiverCase{"TwoValues", true, {400.0f, 1.0f}, false}),
                         [](const ::testing::TestParamInfo<ReceiverCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(HandOverSteps, AnItemsOwnHintEffectFliesOncePerScene)
{
    // The item's own effect replaces the configured "sparks". The second, identical step also
    // finishes in this run but adds no second effect to the hall.
    key_->setHintEffect("stars");
    key_->addStep(hint(ST_HINT_TO_RECEIVER, {400.0f}));
    key_->addStep(hint(ST_HINT_TO_RECEIVER, {400.0f}));
    EXPECT_TRUE(key_->updateStepper());
    EXPECT_EQ(hall_->getEffectObjects().size(), 1u);
    EXPECT_NE(SceneManager::findSceneEffectObject("stars", ""), nullptr);
}

// ------------------------------------------------------------------ the put target's hint

struct PanelCase {
    std::int32_t state;
    std::int32_t after; // the state after the first run
};

class PanelStates : public HandOverSteps, public ::testing::WithParamInterface<PanelCase> {};

// From status 2 or 5 the step starts the slide itself: the status becomes 4 and the countdown
// drops from 300 to 0. With status 4 the slide is already under way, so both stay as they are.
TEST_P(PanelStates, TheTargetsHintWaitsForAShownPanelAndHoldsItOpen)
{
    collectKey();
    ui().setStatus(GetParam().state);
    ui().countDown_ = 300;
    lock_->addStep(hint(ST_HINT_FROM_INVENTORY, {400.0f}));
    EXPECT_FALSE(lock_->updateStepper());
    EXPECT_EQ(ui().getStatus(), GetParam().after);
    EXPECT_TRUE(ui().getFreezState());
    EXPECT_EQ(SceneManager::findEffectObject("sparks"), nullptr); // nothing flies yet
    EXPECT_EQ(ui().countDown_, GetParam().state == 4 ? 300 : 0);
}

INSTANTIATE_TEST_SUITE_P(Slide, PanelStates, ::testing::Values(PanelCase{2, 4}, PanelCase{5, 4}, PanelCase{4, 4}),
                         [](const ::testing::TestParamInfo<PanelCase>& info) {
                             return "State" + std::to_string(info.param.state);
                         });

TEST_F(HandOverSteps, TheTargetsHintFliesFromTheKeyAndEndsWhenTheFlightIsGone)
{
    collectKey();
    ui().setStatus(2);
    lock_->addStep(hint(ST_HINT_FROM_INVENTORY, {400.0f}));
    EXPECT_FALSE(lock_->updateStepper());
    // Nothing in this test updates the panel, so the end of the slide is set by hand; the waiting
    // step sees it in its next run.
    ui().setStatus(3); // the panel has slid in

    EXPECT_FALSE(lock_->updateStepper());
    EffectObject* flight = SceneManager::findEffectObject("sparks");
    ASSERT_NE(flight, nullptr);
    const std::vector<TrajectoryPoint>& path = flight->getTrajectory();
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0].coord_.x_, 50.0);
    EXPECT_EQ(path[0].coord_.y_, 700.0);
    EXPECT_EQ(path[1].coord_.x_, 300.0);
    EXPECT_EQ(path[1].coord_.y_, 200.0);
    EXPECT_NEAR(path[0].speed_, std::hypot(250.0, 500.0) / 0.4, 1e-2);

    EXPECT_FALSE(lock_->updateStepper()); // one flight only, held open meanwhile
    // This flight is kept in the global effect list, unlike the item's hint, which is added to the
    // hall.
    EXPECT_EQ(SceneManager::globalEffectObjects_.size(), 1u);
    EXPECT_TRUE(ui().getFreezState());

    // Removing the effect by name is how the test ends the flight. The step watches for that, so
    // its next run finishes and releases the panel.
    SceneManager::removeEffectObject("sparks");
    EXPECT_TRUE(lock_->updateStepper());
    EXPECT_FALSE(ui().getFreezState());
    EXPECT_TRUE(log_.takeTexts().empty());
}

struct NoFlightCase {
    const char* name;
    bool keyCollected;
    std::vector<float> argv;
};

class TargetHintWithoutFlight : public HandOverSteps, public ::testing::WithParamInterface<NoFlightCase> {};

// The panel is already in, so the step decides in its first run. Without a key or a usable time
// there is nothing to fly, and it has to finish without leaving the panel frozen or the input off.
TEST_P(TargetHintWithoutFlight, LetsThePanelGoAndGivesTheInputBack)
{
    if (GetParam().keyCollected)
        collectKey();
    // Switched off first, because SetUp leaves the input on and the check below would otherwise
    // hold without the step doing anything.
    SceneManager::setInputsEnabled(false);
    lock_->addStep(hint(ST_HINT_FROM_INVENTORY, GetParam().argv));
    EXPECT_TRUE(lock_->updateStepper());
    EXPECT_FALSE(ui().getFreezState());
    EXPECT_TRUE(SceneManager::isInputsEnabled());
    EXPECT_TRUE(SceneManager::globalEffectObjects_.empty());
    EXPECT_EQ(log_.takeTexts(), std::vector<std::string>{NO_KEY});
}

INSTANTIATE_TEST_SUITE_P(Cases, TargetHintWithoutFlight,
                         ::testing::Values(NoFlightCase{"NoKeyInTheInventory", false, {400.0f}},
                                           NoFlightCase{"NoTime", true, {}},
                                           NoFlightCase{"TimeMissingFromTheSettings", true, {0.0f}}),
                         [](const ::testing::TestParamInfo<NoFlightCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace vantor
