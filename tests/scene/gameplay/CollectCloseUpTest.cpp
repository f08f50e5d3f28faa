/*
 * Checks how a close-up lays out its slots, opens and closes frame by frame, marks items as
 * collected and answers the pointer. One ring with three slots serves most tests, which either
 * drive it through updateState or write its status directly: 2 closed, 4 opening, 3 open, 5
 * closing. Slots, names and collected flags are tied together by child index. The configuration,
 * the cursor's held item, the panel's inventory and the scene stack are shared beyond a single
 * test, so the fixture resets the parts it uses. The last test works on a real stack, where the
 * order of scenes decides who gets the pointer.
 */
#include "scene/gameplay/Collect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/physical/PhysicalCollect.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "support/BusRecorder.h"
#include "support/SceneStack.h"

namespace vantor {
namespace {

constexpr std::int32_t OT_SLOT = 8;

// With an odd count child 0 sits on the start direction and the next ones go to -1, 1, -2, 2. With
// an even count no child sits on it: four slots stand at 0.5, -0.5, 1.5, -1.5, so neighbours stay
// one step apart and the ring remains symmetric.
TEST(CloseUpRing, SlotsSpreadAlternatelyToBothSidesOfTheStartDirection)
{
    struct Case {
        std::size_t count;
        std::vector<double> offsets; // in angular steps, by child index
    };
    const Case cases[] = {
        {1, {0.0}},
        {3, {0.0, -1.0, 1.0}},
        {4, {0.5, -0.5, 1.5, -1.5}},
        {5, {0.0, -1.0, 1.0, -2.0, 2.0}},
    };
    for (const Case& c : cases)
        for (std::size_t i = 0; i < c.count; ++i)
            EXPECT_DOUBLE_EQ(Collect::slotOffset(i, c.count), c.offsets[i]) << i << " of " << c.count;
}

// The close-up "ring" at (400, 300), enabled and closed, with the slots "cup", "key" and
// "coin"; "collect_speed" 500 ms and frames of 20 ms.
class CloseUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::instance();
        configuration_["collect_speed"] = "500";
        // The drop zone test sets this key, and a delay left over would keep the ring open longer
        // than the frame counts allow for.
        configuration_.erase("collect_delay");
        setFrameTime(20);
        ring_.setName("ring");
        ring_.setType(5);
        ring_.setPlacement(Vector5d(400.0, 300.0, 0.0, 0.0, 0.0));
        ring_.setCenter(Vector2d(400.0, 300.0));
        // The order here fixes the indices the tests use: cup 0, key 1, coin 2.
        for (const char* name : {"cup", "key", "coin"}) {
            auto* slot = new DynamicObject(name);
            slot->setType(OT_SLOT);
            slot->setPlacement(Vector5d(400.0, 300.0, 40.0, 40.0, 0.0));
            ring_.addObject(slot, false);
        }
        // One flag per slot in child order; a slot added above needs its flag here.
        ring_.collection_ = {false, false, false};
        ring_.status_ = 2;
        // Drains what the set-up may have posted, so that a later take returns only the events of
        // the test itself.
        bus_.take();
    }
    // The held item and the inventory entry are locals of the test bodies and already destroyed at
    // this point, so their pointers must not stay behind in the shared cursor and panel.
    void TearDown() override
    {
        configuration_.erase("collect_speed");
        Cursor::heldObject_ = nullptr;
        SceneManager::getUI().inventory_.clear();
    }
    Serializable* slot(std::size_t i) const { return ring_.getObjects()[i]; }

    Collect ring_;
    test::BusRecorder bus_;
};

TEST_F(CloseUp, OpensAndClosesByTheProgressStepFrameByFrame)
{
    EXPECT_TRUE(ring_.invoke());
    EXPECT_EQ(ring_.getStatus(), 4);
    EXPECT_NE(dynamic_cast<PhysicalCollect*>(ring_.getPhysical()), nullptr);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NE(dynamic_cast<PhysicalCollectSlot*>(dynamic_cast<Blitable*>(slot(i))->getPhysical()), nullptr);

    // 20 / 500 = 0.04 a frame: 25 steps reach 1 (just above it in single precision), 26
    // pass it.
    int frames = 0;
    // The limit of 100 ends the loop if the status never changes; the count check after it then
    // fails instead of the test hanging.
    while (ring_.getStatus() == 4 && frames < 100) {
        ring_.updateState();
        ++frames;
        // Asked again because the frame that finishes the opening has already left status 4, and
        // the slots need not be locked any more.
        if (ring_.getStatus() == 4) {
            EXPECT_FALSE(ring_.isSensitive());
            EXPECT_FALSE(slot(0)->isEnabled()) << "slots travel unclickable";
        }
    }
    EXPECT_TRUE(frames == 25 || frames == 26) << frames;
    EXPECT_FLOAT_EQ(ring_.getAnimProgress(), 1.0f);
    EXPECT_EQ(ring_.getStatus(), 3);

    // Without "collect_delay" the open close-up starts closing on the next frame.
    ring_.updateState();
    EXPECT_EQ(ring_.getStatus(), 5);
    frames = 0;
    while (ring_.getStatus() == 5 && frames < 100) {
        ring_.updateState();
        ++frames;
    }
    EXPECT_TRUE(frames == 25 || frames == 26) << frames;
    // Leaving status 5 is not yet the end: one more frame runs before the ring and its slots are
    // expected to be hidden.
    ring_.updateState();
    EXPECT_FALSE(ring_.isVisible());
    EXPECT_FALSE(slot(1)->isVisible());
}

TEST_F(CloseUp, WithoutASpeedTheStepIsFixedAndRevokeAndInvokeMindTheState)
{
    // With the speed of 500 a 7 ms frame would advance 7 / 500 = 0.014; without it the step is
    // 0.005.
    configuration_.erase("collect_speed");
    setFrameTime(7);
    ring_.invoke();
    ring_.updateState();
    EXPECT_FLOAT_EQ(ring_.getAnimProgress(), 0.005f);

    EXPECT_FALSE(Collect().revoke()) << "a closed close-up does not close";
    Physical* before = ring_.getPhysical();
    ring_.status_ = 3;
    ring_.invoke();
    EXPECT_EQ(ring_.getPhysical(), before) << "an open close-up keeps its physics";
    // Unlike the frame-by-frame closing, dismiss goes from 3 to 2 in one call and leaves the slots
    // back at the ring's centre, x 400.
    EXPECT_TRUE(ring_.dismiss());
    EXPECT_EQ(ring_.getStatus(), 2);
    EXPECT_FALSE(ring_.isVisible());
    EXPECT_NEAR(dynamic_cast<Placable*>(slot(2))->getX(), 400.0, 1e-9);
}

// hasNamedChild is more than a query: a match also marks that slot as collected. So the order of
// calls matters: cup and key post nothing, and coin, setting the last flag, posts the one event
// and starts the closing.
TEST_F(CloseUp, TheLastItemCompletesTheCloseUpOnceAndClosesIt)
{
    ring_.status_ = 3;
    EXPECT_FALSE(ring_.hasNamedChild("pin"));
    EXPECT_TRUE(ring_.hasNamedChild("cup"));
    EXPECT_TRUE(ring_.hasNamedChild("key"));
    EXPECT_TRUE(bus_.take().empty());
    EXPECT_TRUE(ring_.isCollected("key"));
    EXPECT_TRUE(ring_.hasNamedChild("coin"));
    EXPECT_EQ(bus_.take(), std::vector<std::string>{"ring 13 0"});
    EXPECT_TRUE(ring_.isComplete());
    EXPECT_EQ(ring_.getStatus(), 5);
}

TEST_F(CloseUp, TheDropZoneFindsTheSlotOfTheHeldItem)
{
    auto* zone = new DynamicObject("zone");
    // A placement gives the centre and the size, so the zone covers about 75 to 125 on both axes,
    // well away from the slots around (400, 300).
    zone->setPlacement(Vector5d(100.0, 100.0, 50.0, 50.0, 0.0));
    ring_.activezone_ = zone;
    // The ring is never opened in this test, so the slots get by hand the flags that let the hit
    // test find them.
    for (std::size_t i = 0; i < 3; ++i)
        slot(i)->setFlags(FLAG_VISIBLE | FLAG_SENSITIVE);
    configuration_["collect_delay"] = "900";

    EXPECT_EQ(ring_.getObjectAt(100, 100), nullptr) << "nothing held";
    CollectObject key("key");
    Cursor::heldObject_ = &key;
    EXPECT_EQ(ring_.getObjectAt(100, 100), slot(1));
    EXPECT_TRUE(ring_.isEntered());
    // Entering the zone loads the countdown from "collect_delay", which is why the key is set
    // before the first hit test with an item held.
    EXPECT_EQ(ring_.countDown_, 900);
    // All three slots lie on the same spot, and the first child wins even though the held item is
    // the key.
    EXPECT_EQ(ring_.getObjectAt(400, 300), slot(0)) << "a slot under the pointer comes first";
    EXPECT_EQ(ring_.getObjectAt(700, 700), nullptr);
    EXPECT_FALSE(ring_.isEntered());
    configuration_.erase("collect_delay");
}

TEST_F(CloseUp, AHintWantsAnItemThatStillBelongsHere)
{
    ring_.setShowHint(true);
    ring_.setFlags(FLAG_VISIBLE | FLAG_SENSITIVE | FLAG_ENABLED);
    CollectObject key("key");
    SceneManager::getUI().inventory_.push_back(&key);
    EXPECT_TRUE(ring_.isHintable(4));
    EXPECT_FALSE(ring_.isHintable(2));
    // Index 1 is the key's slot. The item is still in the inventory, but with its slot filled
    // there is nothing left to hint at.
    ring_.collection_[1] = true;
    EXPECT_FALSE(ring_.isHintable(4));
}

// The level puts a close-up on the scene stack beside its screens; every screen shown
// since then has gone over it. Opened, it must come over the screen, or the hit test,
// which stops at the first screen, never reaches its slots.
TEST(CloseUpOnTheStack, AnOpeningRingComesOverTheScreenAndItsSlotsTakeThePointer)
{
    SceneManager::instance();
    test::SceneStack stack;
    Scene* moor = stack.add("moor");
    auto* ring = new Collect();
    ring->setName("ring");
    ring->setType(5);
    ring->setFlags(FLAG_ENABLED);
    ring->setPlacement(Vector5d(400.0, 300.0, 0.0, 0.0, 0.0));
    ring->setCenter(Vector2d(400.0, 300.0));
    auto* slot = new DynamicObject("cup");
    slot->setType(OT_SLOT);
    slot->setPlacement(Vector5d(400.0, 300.0, 40.0, 40.0, 0.0));
    ring->addObject(slot, false);
    ring->collection_ = {false};
    ring->status_ = 2;
    // Appended behind the room, and moor's invoke then moves the room to the front, which gives
    // the order the test starts from.
    SceneManager::scenes_.push_back(ring);
    moor->invoke();
    ASSERT_EQ(SceneManager::scenes_.front(), moor);

    ring->invoke();
    EXPECT_EQ(SceneManager::scenes_.front(), ring);
    // Still two entries: the ring was moved to the front, not listed a second time.
    EXPECT_EQ(SceneManager::scenes_.size(), 2u);
    // Open: the ring and its slot answer the pointer where the slot stands.
    ring->status_ = 3;
    ring->countDown_ = 1;
    ring->updateState();
    // Placed again after the update, so that the slot surely lies under (400, 300) whatever that
    // frame did to its position.
    slot->setPlacement(Vector5d(400.0, 300.0, 40.0, 40.0, 0.0));
    EXPECT_EQ(SceneManager::getObjectAt(400, 300), slot);
    EXPECT_EQ(SceneManager::getObjectAt(100, 100), nullptr) << "the ring's empty area lets the point through";

    // Opening it again while it is open moves nothing.
    moor->invoke();
    ring->invoke();
    EXPECT_EQ(SceneManager::scenes_.front(), moor);
}

} // namespace
} // namespace vantor
