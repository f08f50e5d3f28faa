/*
 * Drives a door object through clicks, updates, key drops and text properties, and checks what it
 * reports. The fixture builds one closed door whose frames write to a draw log; tests set its
 * fields directly and then compare bus messages, sound names and drawn frames. In status_, 2 is
 * closed, 4 opening, 3 open and 5 closing. Reading the bus or the sounds also empties them, so a
 * test has to read once to discard events it does not want to compare. Pointer, inventory and
 * frame time are shared between tests, which is why the teardown resets them.
 */
#include "scene/gameplay/DoorObject.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scene/gameplay/CollectObject.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/scenes/SceneManager.h"
#include "scene/sound/SoundManager.h"
#include "support/BusRecorder.h"
#include "support/LogCapture.h"

namespace vantor {
namespace {

constexpr std::int32_t OT_DOOR = 16;

// What the frames drew, in order: (frame name, opacity while drawn).
using DrawLog = std::vector<std::pair<std::string, float>>;

// A door frame that notes its opacity whenever it is drawn.
class FrameProbe : public DynamicObject {
public:
    // Serializable is a virtual base, so the most derived class has to initialise it; an
    // initialiser for it inside DynamicObject's constructor is not run for a FrameProbe.
    FrameProbe(const std::string& name, DrawLog& log) : Serializable(name), DynamicObject(name), log_(log) {}
    bool draw(const SDL_Rect* /*clip*/) override
    {
        // The opacity has to be read here, during the call: the door changes it for the blend and
        // puts it back afterwards, so a later look at the frame would show 1.0 again.
        log_.emplace_back(getName(), getOpacity());
        return true;
    }

private:
    DrawLog& log_;
};

// The door "gate" with three frames f0..f2 at 10 fps, closed; keyholes are added by the
// tests. The sound manager knows no sounds, so every sound the door plays is logged by name.
class Door : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::instance();
        SoundManager::instance().sounds_.clear();
        // The name is the first word of the bus messages the tests expect, as in "gate 3 0".
        door_.setName("gate");
        door_.setType(OT_DOOR);
        // The door deletes its frames when it is destroyed, so the probes are not freed by the
        // fixture.
        for (const char* name : {"f0", "f1", "f2"})
            door_.doorframes_.push_back(new FrameProbe(name, drawn_));
        // At 10 fps a frame lasts 100 ms, so with 20 ms per update the door needs five updates for
        // one step.
        setFrameTime(20);
        // Drops whatever the setup logged, so that the first call of sounds() sees the test's own
        // lines.
        log_.take();
    }
    void TearDown() override
    {
        // Held object and inventory can still point to keys that were local variables of the test
        // body. Emptying them here keeps such pointers from reaching the next test.
        Cursor::heldObject_ = nullptr;
        SceneManager::getUI().inventory_.clear();
        setFrameTime(20);
    }

    // Sounds played since the last call, by name.
    std::vector<std::string> sounds()
    {
        std::vector<std::string> names;
        // In a line "ERROR: sound door_opened ..." the head takes 13 characters, and the name runs
        // from there to the next space. Without a further space find() gives npos, and the very
        // large count makes substr() take the rest of the line. Log lines with another beginning
        // are dropped.
        const std::string head = "ERROR: sound ";
        for (const std::string& line : log_.takeTexts())
            if (line.rfind(head, 0) == 0)
                names.push_back(line.substr(head.size(), line.find(' ', head.size()) - head.size()));
        return names;
    }

    // An empty keyhole of that name, 10 x 10 round (x, 50).
    DynamicObject* addKeyhole(const std::string& name, double x)
    {
        auto* keyhole = new DynamicObject(name);
        // Centre and size: a keyhole at x = 10 reaches from 5 to 15, one at x = 30 from 25 to 35,
        // which leaves x = 20 outside both.
        keyhole->setPlacement(Vector5d(x, 50.0, 10.0, 10.0, 0.0));
        // Visibility is the fill state of a keyhole: hidden means empty, visible means that a key
        // is in it.
        keyhole->clearFlags(FLAG_VISIBLE);
        // From here on the door owns the keyhole; the returned pointer is for looking at it while
        // the door lives.
        door_.keyholes_.push_back(keyhole);
        return keyhole;
    }

    // Members are destroyed in reverse order, so door_ and its probes go before the log they refer
    // to. Keep drawn_ declared ahead of door_.
    DrawLog drawn_;
    test::LogCapture log_;
    test::BusRecorder bus_;
    DoorObject door_;
};

TEST_F(Door, OpensAndClosesOneFrameStepPerFrameLength)
{
    struct Case {
        float fps;
        int frameTime;
        std::vector<int> framesWhileOpening; // curFrame_ after each update until open
    };
    // In the first row the count reaches 100 ms at the fifth update, which moves the index from 0
    // to 1, and again at the tenth, which moves it to 2 and opens the door. In the third row an
    // update covers 250 ms, or two and a half frames, yet the index still advances by one.
    const Case cases[] = {
        {10.0f, 20, {0, 0, 0, 0, 1, 1, 1, 1, 1, 2}}, // 100 ms a frame
        {50.0f, 20, {1, 2}},                          // 20 ms: one step each update
        {10.0f, 250, {1, 2}},                         // a long frame still steps only once
        {2000.0f, 20, {1, 2}},                        // under a millisecond counts as one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        door_.fps_ = c.fps;
        // The previous case has already switched the door once. Without this reset a door that is
        // not repeatable would ignore the next click.
        door_.firstSwitch_ = false;
        door_.status_ = 2;
        door_.frameDelay_ = 0;
        door_.updateState();
        setFrameTime(c.frameTime);
        // Discards messages and sounds from the preparation, so the comparisons below see the
        // click alone.
        bus_.take();
        sounds();

        EXPECT_TRUE(door_.onLDown(0, 0));
        EXPECT_EQ(door_.getStatus(), 4);
        // A message holds the door's name, a code and 0. Opening starts with code 3 and ends with
        // 37; closing starts with 4 and ends with 8.
        EXPECT_EQ(bus_.take(), std::vector<std::string>{"gate 3 0"});
        EXPECT_EQ(sounds(), std::vector<std::string>{"door_before_open"});
        std::vector<int> seen;
        // The longest row needs ten updates; the limit of 20 ends the loop if the door does not
        // arrive.
        while (door_.getStatus() == 4 && seen.size() < 20) {
            door_.updateState();
            seen.push_back(door_.curFrame_);
        }
        EXPECT_EQ(seen, c.framesWhileOpening);
        EXPECT_EQ(door_.getStatus(), 3);
        EXPECT_EQ(bus_.take(), std::vector<std::string>{"gate 37 0"});
        EXPECT_EQ(sounds(), std::vector<std::string>{"door_opened"});
        EXPECT_TRUE(door_.isFirstSwitch());

        // A click during the movement changes nothing; the door must be open to close.
        door_.repeat_ = true;
        // The door has been switched once by now, so it accepts this click only because repeat_
        // was just set.
        door_.onLDown(0, 0);
        EXPECT_EQ(door_.getStatus(), 5);
        door_.onLDown(0, 0);
        EXPECT_EQ(door_.getStatus(), 5);
        EXPECT_EQ(bus_.take(), std::vector<std::string>{"gate 4 0"});
        EXPECT_EQ(sounds(), std::vector<std::string>{"door_before_close"});
        for (int i = 0; i < 20 && door_.getStatus() == 5; ++i)
            door_.updateState();
        EXPECT_EQ(door_.getStatus(), 2);
        EXPECT_EQ(door_.curFrame_, 0);
        EXPECT_EQ(bus_.take(), std::vector<std::string>{"gate 8 0"});
        EXPECT_EQ(sounds(), std::vector<std::string>{"door_closed"});
        door_.repeat_ = false;
    }
}

TEST_F(Door, WithoutFramesOrSpeedTheAnimationStands)
{
    door_.fps_ = 0.0f;
    door_.updateState();
    door_.onLDown(0, 0);
    // Fifty updates of 20 ms make a full second, ten frames' worth at the usual 10 fps, and still
    // the rate of 0 gives no step.
    for (int i = 0; i < 50; ++i)
        door_.updateState();
    EXPECT_EQ(door_.getStatus(), 4);
    EXPECT_EQ(door_.curFrame_, 0);

    // Without frames there is no valid index, so curFrame_ stays at -1 and both updating and
    // drawing answer false, even in the middle of opening.
    DoorObject bare;
    bare.status_ = 4;
    EXPECT_FALSE(bare.updateState());
    EXPECT_EQ(bare.curFrame_, -1);
    EXPECT_FALSE(bare.draw(nullptr));
}

// A frame of 1000 / rate milliseconds that no int can hold lasts for good: the door opening at a
// rate near 0 (as a save may hold it) stands on its first frame, cross-fading nothing yet.
TEST_F(Door, ARateNearZeroHoldsTheFirstFrameForGood)
{
    // 1000 / 1e-30 is about 1e33, far above the largest int of about 2.1e9. With the smallest
    // float the quotient is beyond the range of float as well.
    for (const float fps : {1e-30f, std::numeric_limits<float>::denorm_min()}) {
        SCOPED_TRACE(fps);
        door_.fps_ = fps;
        door_.setBlendType(Blitable::BLEND_PARALLEL);
        door_.status_ = 4;
        door_.curFrame_ = 0;
        door_.frameDelay_ = 0;
        drawn_.clear();
        for (int i = 0; i < 5; ++i) {
            door_.updateState();
            door_.draw(nullptr);
        }
        EXPECT_EQ(door_.getStatus(), 4);
        EXPECT_EQ(door_.curFrame_, 0);
        ASSERT_FALSE(drawn_.empty());
        // The front entry comes from the first draw. The time passed is next to nothing against
        // such a long frame, so f0 still has its full opacity in the parallel blend.
        EXPECT_EQ(drawn_.front(), (std::pair<std::string, float>{"f0", 1.0f}));
    }
}

// A door without a frame rate counts its time for as long as it stands moving; a frame index
// left outside the frames steps from the nearer end. Neither wraps round.
TEST_F(Door, ItsCountAndFrameIndexStayInRangeWhateverTheyStartFrom)
{
    door_.fps_ = 0.0f;
    door_.status_ = 4;
    // An update adds 20 ms, which would end 10 above INT32_MAX. Signed overflow is undefined in
    // C++, so the count has to stop at the limit.
    door_.frameDelay_ = INT32_MAX - 10;
    door_.updateState();
    EXPECT_EQ(door_.frameDelay_, INT32_MAX) << "the count saturates";
    EXPECT_EQ(door_.getStatus(), 4);

    struct Case {
        std::int32_t status;
        std::int32_t from;
        std::int32_t frameAfter;
        std::int32_t statusAfter;
    };
    const Case cases[] = {
        {4, INT32_MAX, 2, 3}, // opening past the last frame: open
        {4, INT32_MIN, 0, 4}, // opening from far before the first: from the start
        {5, INT32_MIN, 0, 2}, // closing past the first: closed
        {5, INT32_MAX, 2, 5}, // closing from far after the last: from the end
    };
    // At 50 fps a frame lasts 20 ms, the same as an update, so one call makes exactly one step.
    // Stepping straight from INT32_MAX or INT32_MIN could overflow, hence the index is brought
    // into reach of 0..2 first.
    door_.fps_ = 50.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        door_.status_ = c.status;
        door_.curFrame_ = c.from;
        door_.frameDelay_ = 0;
        door_.updateState();
        EXPECT_EQ(door_.curFrame_, c.frameAfter);
        EXPECT_EQ(door_.getStatus(), c.statusAfter);
    }
}

TEST_F(Door, AOneWayDoorSwitchesOnceAndALockedOneOnlyReportsTheClick)
{
    door_.setCursorAnimation("hand");
    door_.onLDown(0, 0);
    // Puts the door straight into the open state, skipping the animation; the click before has
    // already used up its single switch.
    door_.status_ = 3;
    door_.onLDown(0, 0);
    EXPECT_EQ(door_.getStatus(), 3) << "a one-way door stays open";
    // The pointer look "none" goes with a door that a click would not move. Making the door
    // repeatable brings another look back.
    EXPECT_EQ(door_.getCursorAnimationName(), "none");
    door_.setRepeat(true);
    EXPECT_NE(door_.getCursorAnimationName(), "none");
    bus_.take();

    // The lock wins over repeat_, which is still set: the click yields code 60 and leaves the door
    // open.
    door_.locked_ = true;
    door_.onLDown(0, 0);
    EXPECT_EQ(bus_.take(), std::vector<std::string>{"gate 60 0"});
    EXPECT_EQ(door_.getStatus(), 3);
    EXPECT_EQ(door_.getCursorAnimationName(), "none");
}

// The pointer takes the door's look as it enters it. A door that opens, locks or unlocks
// under a pointer resting on it changes its look; the pointer shows the new one at once.
TEST_F(Door, APointerRestingOnTheDoorTakesTheLookOfItsNewState)
{
    struct Case {
        const char* name;
        bool lockedBefore;
        bool pointerOnTheDoor; // else it rests on something with a look of its own
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*change)(DoorObject& door);
        const char* look; // the pointer's look after, "" for the plain pointer
    };
    const auto open = [](DoorObject& door) {
        door.onLDown(0, 0);
        for (int i = 0; i < 20 && door.getStatus() != 3; ++i)
            door.updateState();
    };
    const Case cases[] = {
        {"a one-way door opened", false, true, open, ""},
        {"locked", false, true, [](DoorObject& door) { door.lock(); }, ""},
        {"unlocked", true, true, [](DoorObject& door) { door.unlock(); }, "go"},
        {"opened with the pointer elsewhere", false, false, open, "grab"},
    };
    // The looks have to be known to Cursor before the door can ask for them. The pictures belong
    // to this test, which deletes them at the end.
    for (const char* look : {"go", "grab"})
        Cursor::animation_[look] = {new Blitable(), Vector2d()};
    door_.setCursorAnimation("go");
    door_.fps_ = 50.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        door_.status_ = 2;
        door_.firstSwitch_ = false;
        door_.locked_ = c.lockedBefore;
        // Makes the door forget the pointer from the previous case, so that onMouseOver() counts
        // as entering it anew.
        door_.clearEntered();
        Cursor::setAnimation(c.pointerOnTheDoor ? "" : "grab");
        if (c.pointerOnTheDoor) {
            ASSERT_TRUE(door_.onMouseOver());
            ASSERT_EQ(Cursor::getAnimationName(), c.lockedBefore ? "" : "go");
        }
        c.change(door_);
        EXPECT_EQ(Cursor::getAnimationName(), c.look);
    }
    // Both the door and the cursor let go of the looks before their pictures are deleted.
    door_.clearEntered();
    Cursor::setAnimation("");
    for (const char* look : {"go", "grab"}) {
        delete Cursor::animation_[look].first;
        Cursor::animation_.erase(look);
    }
}

TEST_F(Door, ClosedAndOpenDoorsDrawTheirEndFramesAndTheKeyholes)
{
    for (const auto& [status, frame] : {std::pair{2, "f0"}, {3, "f2"}}) {
        drawn_.clear();
        door_.status_ = status;
        // With -1 the door picks the frame from its status: the first when closed, the last, f2,
        // when open.
        door_.curFrame_ = -1;
        EXPECT_TRUE(door_.draw(nullptr));
        ASSERT_EQ(drawn_.size(), 1u);
        EXPECT_EQ(drawn_[0].first, frame);
    }
    // Index 3 is one past the last of the three frames, so there is nothing to draw.
    door_.curFrame_ = 3;
    EXPECT_FALSE(door_.draw(nullptr));
}

TEST_F(Door, MovingFramesCrossFadeSequentiallyOrInParallel)
{
    struct Case {
        int blend;
        int status;
        float fps;
        int delay;
        DrawLog expected;
    };
    // With a 100 ms frame, a delay of 25 is a share of 0.25. Sequential blending (1) fades the
    // current frame out in the first half, 1 - 2 * 0.25 = 0.5, and the next one in during the
    // second, 2 * 0.75 - 1 = 0.5 at 75 ms. Parallel blending (2) gives 0.75 and 0.25 at once.
    // Blend 0 draws the current frame alone.
    const Case cases[] = {
        {1, 4, 10.0f, 25, {{"f1", 0.5f}, {"f2", 0.0f}}},
        {1, 4, 10.0f, 75, {{"f1", 0.0f}, {"f2", 0.5f}}},
        {2, 4, 10.0f, 25, {{"f1", 0.75f}, {"f2", 0.25f}}},
        {2, 5, 10.0f, 25, {{"f1", 0.75f}, {"f0", 0.25f}}},
        {1, 4, 2000.0f, 0, {{"f1", 1.0f}, {"f2", 0.0f}}}, // a sub-millisecond frame
        {0, 4, 10.0f, 25, {{"f1", 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blend << " " << c.status << " " << c.delay);
        drawn_.clear();
        door_.setBlendType(c.blend);
        door_.status_ = c.status;
        door_.fps_ = c.fps;
        // The middle frame has a neighbour on both sides: f2 follows when opening, f0 when
        // closing.
        door_.curFrame_ = 1;
        door_.frameDelay_ = c.delay;
        door_.draw(nullptr);
        ASSERT_EQ(drawn_.size(), c.expected.size());
        for (std::size_t i = 0; i < drawn_.size(); ++i) {
            EXPECT_EQ(drawn_[i].first, c.expected[i].first);
            EXPECT_FLOAT_EQ(drawn_[i].second, c.expected[i].second);
        }
        for (DynamicObject* frame : door_.doorframes_)
            EXPECT_FLOAT_EQ(frame->getOpacity(), 1.0f) << "the frame's own opacity comes back";
    }
}

TEST_F(Door, KeysFillEmptyKeyholesOfTheirNameAndTheLastOneUnlocks)
{
    DynamicObject* first = addKeyhole("key", 10.0);
    DynamicObject* second = addKeyhole("key", 30.0);
    CollectObject wrong("pin");
    CollectObject key1("key");
    CollectObject key2("key");
    // The flags are set first so that the test can see the door take them away from a key it
    // accepts.
    key1.setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    // locked_ was not touched: the empty keyholes alone make the door count as locked.
    EXPECT_TRUE(door_.isLocked());

    EXPECT_FALSE(door_.dropOn(&wrong));
    EXPECT_FALSE(door_.dropOn(nullptr));
    EXPECT_TRUE(bus_.take().empty());

    // One key fills one keyhole, the first empty one of its name in list order, so the second
    // stays empty and the door locked.
    EXPECT_TRUE(door_.dropOn(&key1));
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(door_.isLocked());
    EXPECT_FALSE(key1.hasFlags(FLAG_VISIBLE) || key1.hasFlags(FLAG_ENABLED) || key1.hasFlags(FLAG_SENSITIVE));
    EXPECT_EQ(bus_.take(), std::vector<std::string>{"gate 31 0"});

    EXPECT_TRUE(door_.dropOn(&key2));
    EXPECT_FALSE(door_.isLocked());
    // The order matters: first the key is reported with 31, then, as no keyhole is left empty, the
    // unlocking with 62.
    EXPECT_EQ(bus_.take(), (std::vector<std::string>{"gate 31 0", "gate 62 0"}));
    EXPECT_EQ(sounds(), std::vector<std::string>{"door_unlock"});

    CollectObject spare("key");
    EXPECT_FALSE(door_.dropOn(&spare)) << "an unlocked door takes no key";
}

TEST_F(Door, KeysOnlyModeWantsTheKeyOnItsOwnEmptyKeyhole)
{
    DynamicObject* left = addKeyhole("key", 10.0);
    DynamicObject* right = addKeyhole("key", 30.0);
    struct Case {
        int mouseX;
        bool taken;
        bool leftFilled;
        bool rightFilled;
    };
    // Outside both; on the left one; on the left one again, now filled (the key stays);
    // on the right one.
    const Case cases[] = {{20, false, false, false}, {10, true, true, false}, {10, false, true, false},
                          {30, true, true, true}};
    door_.keysOnly_ = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mouseX);
        Cursor::mouseX_ = c.mouseX;
        Cursor::mouseY_ = 50;
        // A new key for each row, since an accepted key loses its flags.
        CollectObject key("key");
        const bool before = door_.isLocked();
        EXPECT_EQ(door_.dropOn(&key), c.taken);
        EXPECT_EQ(left->isVisible(), c.leftFilled);
        EXPECT_EQ(right->isVisible(), c.rightFilled);
        // A message is due just when the key was taken by a door that was still locked, so the
        // lock state has to be read before the drop.
        EXPECT_EQ(!bus_.take().empty(), c.taken && before);
    }
}

TEST_F(Door, KeptKeysStayWithThePlayer)
{
    addKeyhole("key", 10.0);
    door_.keepKeys_ = true;
    CollectObject key("key");
    key.setFlags(FLAG_VISIBLE);
    // False here does not mean refused: the keyhole is filled and the door unlocks, but the key
    // remains usable by the player.
    EXPECT_FALSE(door_.dropOn(&key));
    EXPECT_FALSE(door_.isLocked());
    EXPECT_TRUE(key.isVisible());
    EXPECT_EQ(bus_.take(), (std::vector<std::string>{"gate 31 0", "gate 62 0"}));
}

TEST_F(Door, LockEmptiesTheKeyholesAndUnlockFillsThem)
{
    DynamicObject* keyhole = addKeyhole("key", 10.0);
    // Unlocking without a key fills the keyhole too, so that the keyholes and the lock state
    // agree; lock() empties it again.
    door_.unlock();
    EXPECT_TRUE(keyhole->isVisible());
    EXPECT_FALSE(door_.isLocked());
    door_.lock();
    EXPECT_FALSE(keyhole->isVisible());
    EXPECT_TRUE(door_.isLocked());
    EXPECT_EQ(bus_.take(), (std::vector<std::string>{"gate 62 0", "gate 34 0"}));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"door_unlock", "door_lock"}));
}

TEST_F(Door, PropertiesAndAttributeText)
{
    addKeyhole("a", 10.0);
    addKeyhole("b", 30.0);
    const std::pair<const char*, const char*> properties[] = {
        {"cur_frame", "2"}, {"cur_frame", "x"}, {"first_switch", "true"}, {"repeat", "yes"}, {"locked", "true"},
        {"keys", "false"},  {"keep", "true"},   {"key_1", "1"},           {"key_2", "1"},    {"key_x", "1"},
        {"key_0", "1"},     {"key_0", "zz"}};
    // The order of the list counts. The unreadable "x" leaves cur_frame at 2, while "zz" turns
    // key_0 from filled to empty. With two keyholes, key_2 is out of range and changes nothing,
    // like key_x.
    for (const auto& [name, value] : properties)
        door_.setParam(name, value);
    EXPECT_EQ(door_.curFrame_, 2);
    EXPECT_TRUE(door_.firstSwitch_);
    EXPECT_FALSE(door_.repeat_) << "only the exact text true";
    EXPECT_FALSE(door_.keyholes_[0]->isVisible()) << "an unreadable value empties the keyhole";
    EXPECT_TRUE(door_.keyholes_[1]->isVisible());

    const std::string text = door_.getXmlAttributes();
    const std::string tail = " cur_frame=\"2\" first_switch=\"true\" repeat=\"false\" keys=\"false\" locked=\"true\""
                             " keep=\"true\" key_0=\"0\" key_1=\"1\"";
    ASSERT_GE(text.size(), tail.size());
    // The text in front comes from elsewhere in the object, so the comparison covers just the end,
    // where the door's own attributes stand.
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(text.find(" cursor="), std::string::npos);
}

TEST_F(Door, HintsAskForAKeyOrForTheClosedDoor)
{
    addKeyhole("key", 10.0);
    door_.setShowHint(true);
    struct Case {
        bool locked;
        bool keyHeld;
        int status;
        int level;
        bool hintable;
    };
    // Level 3 asks for a key: the keyhole must be empty and a key of its name in the inventory.
    // Level 7 asks for an unlocked door that is still closed. Level 1 gives no hint even when a
    // fitting key is held.
    const Case cases[] = {
        {true, true, 2, 3, true},   {true, false, 2, 3, false}, {false, true, 2, 3, false},
        {false, false, 2, 7, true}, {false, false, 3, 7, false}, {true, true, 2, 7, false},
        {true, true, 2, 1, false},
    };
    CollectObject key("key");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locked << c.keyHeld << c.status << " level " << c.level);
        // The case's lock state is made through the keyhole: empty locks the door, filled leaves
        // it unlocked.
        door_.keyholes_[0]->clearFlags(FLAG_VISIBLE);
        if (!c.locked)
            door_.keyholes_[0]->setFlags(FLAG_VISIBLE);
        SceneManager::getUI().inventory_.clear();
        if (c.keyHeld)
            SceneManager::getUI().inventory_.push_back(&key);
        door_.status_ = c.status;
        EXPECT_EQ(door_.isHintable(c.level), c.hintable);
    }
    door_.setShowHint(false);
    EXPECT_FALSE(door_.isHintable(3));
}

} // namespace
} // namespace vantor
