/*
 * Steps one animation object through time by hand: each test passes frame lengths in milliseconds
 * to update and checks the rate, loop count, placement or visibility that results. The ramp timer
 * sets the frame rate, the rate drives the frames, and finished loops count towards a run limit,
 * while a separate move clock carries the object from start to end. What the object reports goes
 * to a bus reached through static calls, so it has to be emptied between checks for an event to be
 * tied to one update.
 */
#include "scene/object/AnimationObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/logic/ObjectManager.h"
#include "scene/renderer/ImageManager.h"
#include "scene/scenes/SceneManager.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

using test::CurrentRecordingRenderer;

// googletest makes a new fixture object for each test, while ObjectManager and ImageManager are
// reached through static calls and keep their state across tests. That is why the bus is cleared
// both before and after.
class AnimationObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once, so the folder and the bus are not prepared and
        // the test body does not run. TearDown is still called, so it must not rely on anything
        // done below this line.
        if (CurrentRecordingRenderer::install() == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        test::useUserDataFolder(home_);
        ObjectManager::clear();
        setFrameTime(20);
    }
    void TearDown() override
    {
        ObjectManager::clear();
        ImageManager::reset();
    }

    // A started animation of n frames, each placed like the object, with the given
    // properties.
    static std::unique_ptr<AnimationObject> animation(int frames, const ParamList& params)
    {
        auto object = std::make_unique<AnimationObject>("mill");
        object->setPlacement(Vector5d(100, 100, 50, 50, 0));
        for (int i = 0; i < frames; ++i) {
            // The frame is handed over as a plain pointer and never deleted here: the object
            // releases its frames when it is destroyed.
            auto* frame = new Blitable("mill_frame" + std::to_string(i));
            frame->setPlacement(Vector5d(100, 100, 50, 50, 0));
            object->addFrame(frame);
        }
        // Properties missing from params keep the object's defaults; without animMaxCount, for
        // example, there is no run limit. start comes last because it rewinds the loop count, the
        // frame and the ramp timer, so an animCount given in params would not survive it.
        object->setParams(params);
        object->start();
        return object;
    }

    // The kinds of the events the object posted since the last call, oldest first; the bus
    // is emptied, since it merges equal events.
    static std::vector<int> takeEvents(const std::string& source = "mill")
    {
        std::vector<int> kinds;
        // Events of other sources, such as a frame named mill_frame0, are passed over here and
        // then lost with the clear, so a test that needs them has to read the bus itself first.
        for (const Event& e : ObjectManager::getBus())
            if (e.source_ == source)
                kinds.push_back(static_cast<int>(e.type_));
        ObjectManager::clear();
        return kinds;
    }

    static int count(const std::vector<int>& kinds, ObjectEvent kind)
    {
        return static_cast<int>(std::count(kinds.begin(), kinds.end(), static_cast<int>(kind)));
    }

    // Members are destroyed after TearDown has run, so the folder object handed out in SetUp is
    // still there during the clean-up.
    test::TempDir home_;
};

// The rate is start plus the share of the ramp done times the distance to run, then held between 0
// and the run rate: 250 of 1000 ms gives 2 + 10 * 0.25 = 4.5. From 30 down to 12 the half-way
// value would be 21, which the cap turns into 12; only at timer 0 does the start rate show
// uncapped.
TEST_F(AnimationObjectTest, RampSetsTheFrameRateFromTheTimer)
{
    const struct {
        const char* what;
        float startFps, runFps, time, timer;
        float expected;
    } cases[] = {
        {"at rest", 2, 12, 1000, 0, 2},
        {"below rest is rest", 2, 12, 1000, -50, 2},
        {"quarter way", 2, 12, 1000, 250, 4.5f},
        {"half way", 2, 12, 1000, 500, 7},
        {"full", 2, 12, 1000, 1000, 12},
        {"past the end is full", 2, 12, 1000, 1800, 12},
        {"start above run is capped on the way", 30, 12, 1000, 500, 12},
        {"start above run at rest", 30, 12, 1000, 0, 30},
        {"negative rates give 0", -20, 4, 1000, 100, 0},
        {"no ramp length runs at once", 2, 12, 0, 1, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationObject object("mill");
        object.animStartFPS_ = c.startFps;
        object.animRunFPS_ = c.runFps;
        object.animTransTime_ = c.time;
        object.animTransTimer_ = c.timer;
        object.updateState();
        EXPECT_FLOAT_EQ(object.getFps(), c.expected);
        // updateState also writes the limited timer back, so -50 becomes 0 and 1800 becomes 1000.
        // With no ramp length the timer ends at 0 although the object runs at full rate.
        EXPECT_GE(object.animTransTimer_, 0.0f);
        EXPECT_LE(object.animTransTimer_, std::max(c.time, 0.0f));
    }
}

// With a ramp of 200 ms from 0 to 20 fps, each 50 ms update moves the rate by 5. The fifth row of
// each table stays at the end of the ramp and checks that the event is posted on arrival and not
// again.
TEST_F(AnimationObjectTest, StartingRampsUpAndPostsFiftyFiveStoppingRampsDownAndPostsFiftySix)
{
    auto object = animation(2, {{"startFPS", "0"}, {"runFPS", "20"}, {"runTime", "200"}});
    // The rate at the end of each 50 ms frame; 55 comes in the frame that reaches the top.
    const struct {
        float fps;
        int rampUpEvents;
    } rising[] = {{5, 0}, {10, 0}, {15, 0}, {20, 1}, {20, 0}};
    for (const auto& f : rising) {
        object->update(50);
        EXPECT_FLOAT_EQ(object->getFps(), f.fps);
        const std::vector<int> kinds = takeEvents();
        EXPECT_EQ(count(kinds, ObjectEvent::RampUpDone), f.rampUpEvents) << f.fps;
        EXPECT_EQ(count(kinds, ObjectEvent::RampDownDone), 0);
    }

    object->stop();
    // A count of -1 marks a stopped object; start sets it back to 0.
    EXPECT_EQ(object->animCount_, -1.0f);
    EXPECT_FLOAT_EQ(object->animTransTimer_, 200.0f) << "the ramp-down starts at full rate";
    const struct {
        float fps;
        int rampDownEvents;
    } falling[] = {{15, 0}, {10, 0}, {5, 0}, {0, 1}, {0, 0}};
    for (const auto& f : falling) {
        object->update(50);
        EXPECT_FLOAT_EQ(object->getFps(), f.fps);
        const std::vector<int> kinds = takeEvents();
        EXPECT_EQ(count(kinds, ObjectEvent::RampDownDone), f.rampDownEvents) << f.fps;
        EXPECT_EQ(count(kinds, ObjectEvent::RampUpDone), 0);
    }
}

TEST_F(AnimationObjectTest, RampEventsComeInTheFrameThatCrossesTheEnd)
{
    // The first two updates bring the timer to 199 of 200 ms, so the single millisecond after them
    // is what completes the ramp. The 100 ms update that follows finds the timer already at its
    // end and posts nothing.
    auto object = animation(2, {{"startFPS", "0"}, {"runFPS", "20"}, {"runTime", "200"}});
    const struct {
        int dt;
        bool up;
    } frames[] = {{150, false}, {49, false}, {1, true}, {100, false}, {0, false}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.dt);
        object->update(f.dt);
        EXPECT_EQ(count(takeEvents(), ObjectEvent::RampUpDone), f.up ? 1 : 0);
    }
    // A frame of length 0 posts nothing even when it sits on the end.
    object->stop();
    object->update(0);
    EXPECT_TRUE(takeEvents().empty());
}

// With a run limit set, stopping drops the ramp timer straight to 0, and the rate falls back to
// the start rate of 1 in the next update. stopLastFrame_ keeps the normal ramp-down instead, and
// one 20 ms update takes the timer from 200 to 180, still short of the end where the event would
// be due.
TEST_F(AnimationObjectTest, StopWithARunLimitEndsTheRampAtOnceWithoutFiftySix)
{
    for (bool stopLastFrame : {false, true}) {
        SCOPED_TRACE(stopLastFrame);
        auto object = animation(2, {{"startFPS", "1"}, {"runFPS", "20"}, {"runTime", "200"}, {"animMaxCount", "3"}});
        object->stopLastFrame_ = stopLastFrame;
        // 300 ms is more than the 200 ms ramp, so the timer is held at 200 and the object is at
        // full rate before stop.
        object->update(300);
        ASSERT_FLOAT_EQ(object->getFps(), 20.0f);
        // Drops what the ramp-up posted, so that the count at the end of the loop sees only events
        // from after stop.
        takeEvents();
        object->stop();
        object->update(20);
        if (stopLastFrame) {
            EXPECT_FLOAT_EQ(object->animTransTimer_, 180.0f) << "the last frame keeps its ramp";
        } else {
            EXPECT_FLOAT_EQ(object->animTransTimer_, 0.0f);
            EXPECT_FLOAT_EQ(object->getFps(), 1.0f);
        }
        EXPECT_EQ(count(takeEvents(), ObjectEvent::RampDownDone), 0);
    }
}

TEST_F(AnimationObjectTest, LoopsAreCountedAgainstTheRunLimitAndEndWithThirteen)
{
    // 4 frames at 10 fps: a loop every 400 ms, a quarter loop per 100 ms frame.
    for (bool stopLastFrame : {false, true}) {
        SCOPED_TRACE(stopLastFrame);
        auto object = animation(4, {{"startFPS", "10"}, {"runFPS", "10"}, {"runTime", "0"}, {"animMaxCount", "2"}});
        object->setAnimType(Blitable::ANIM_LOOP);
        object->stopLastFrame_ = stopLastFrame;
        for (int i = 1; i <= 7; ++i) {
            object->update(100);
            EXPECT_FLOAT_EQ(object->animCount_, 0.25f * i);
            EXPECT_EQ(count(takeEvents(), ObjectEvent::Done), 0);
        }
        // The eighth quarter makes 8 * 0.25 = 2 loops, which is the limit, so the event comes in
        // this very update.
        object->update(100);
        EXPECT_FLOAT_EQ(object->animCount_, 2.0f);
        EXPECT_EQ(count(takeEvents(), ObjectEvent::Done), 1);

        // Done: the count stays, no second event; with stopLastFrame the frames stand still.
        const float progress = object->getAnimProgress();
        const int frame = object->getFrame();
        // Five more updates would be one and a quarter loops, so frames that play on end at a
        // different progress. Four would bring them back to the same place and hide the
        // difference.
        for (int i = 0; i < 5; ++i) {
            const bool result = object->update(100);
            if (stopLastFrame) {
                EXPECT_TRUE(result);
            }
        }
        EXPECT_FLOAT_EQ(object->animCount_, 2.0f);
        EXPECT_EQ(count(takeEvents(), ObjectEvent::Done), 0);
        if (stopLastFrame) {
            EXPECT_FLOAT_EQ(object->getAnimProgress(), progress);
            EXPECT_EQ(object->getFrame(), frame);
        } else {
            EXPECT_NE(object->getAnimProgress(), progress) << "the frames play on";
            EXPECT_FLOAT_EQ(object->animTransTimer_, 0.0f);
        }
    }
}

TEST_F(AnimationObjectTest, LoopsAreNotCountedBeforeStartOrWithoutALimit)
{
    auto object = animation(4, {{"startFPS", "10"}, {"runFPS", "10"}, {"animMaxCount", "1"}});
    // Twenty updates of 100 ms are five loops at this rate, far past the limit of 1, yet the count
    // stays at its stopped mark of -1.
    object->stop();
    for (int i = 0; i < 20; ++i)
        object->update(100);
    EXPECT_FLOAT_EQ(object->animCount_, -1.0f);

    auto endless = animation(4, {{"startFPS", "10"}, {"runFPS", "10"}});
    for (int i = 0; i < 20; ++i)
        endless->update(100);
    // Without a limit the count is not advanced at all, so it stays at the 0 that start gave it.
    EXPECT_FLOAT_EQ(endless->animCount_, 0.0f);
    // Both objects are named mill and the bus has not been emptied since the test began, so this
    // covers the stopped and the endless one together.
    EXPECT_EQ(count(takeEvents(), ObjectEvent::Done), 0);
}

TEST_F(AnimationObjectTest, FrameChangesPostTwentyWithTheNewFrame)
{
    auto object = animation(4, {{"startFPS", "10"}, {"runFPS", "10"}, {"runTime", "0"}});
    object->setAnimType(Blitable::ANIM_LOOP);
    // Collects the distinct frame numbers announced over eight updates, which at 10 fps is two
    // loops of four frames.
    std::set<int> seen;
    for (int i = 0; i < 8; ++i) {
        const int before = object->getFrame();
        object->update(100);
        std::vector<int> mods;
        // The bus is read directly because takeEvents returns only the kinds, while the new
        // frame's number is in typeMod_. Clearing it after each update keeps at most one change in
        // mods.
        for (const Event& e : ObjectManager::getBus())
            if (e.source_ == "mill" && e.type_ == ObjectEvent::FrameChanged)
                mods.push_back(e.typeMod_);
        ObjectManager::clear();
        if (object->getFrame() == before) {
            EXPECT_TRUE(mods.empty());
        } else {
            ASSERT_EQ(mods.size(), 1u);
            EXPECT_EQ(mods[0], object->getFrame());
            seen.insert(mods[0]);
        }
    }
    EXPECT_GE(seen.size(), 3u) << "a loop of 4 frames shows several of them";
}

// An object that moves from start_ to end_ in 100 ms cycles, with one frame.
class AnimationMoveTest : public AnimationObjectTest {
protected:
    // The move data is filled in by hand after start, and prepareMove has to come last: it reads
    // the positions and the cycle time to place the object and work out its speed. Entry 0 of
    // basePositions_ belongs to the object and entry i + 1 to frame i.
    std::unique_ptr<AnimationObject> mover(int moveCount)
    {
        auto object = animation(1, {{"moveTime", "100"},
                                    {"moveCount", std::to_string(moveCount)},
                                    {"startFPS", "4"},
                                    {"runFPS", "4"}});
        object->setAnimType(Blitable::ANIM_LOOP); // one frame at 4 fps: 8% of a loop per 20 ms
        object->isMove_ = true;
        object->basePositions_ = {Vector5d(100, 100, 50, 50, 0), Vector5d(110, 100, 20, 20, 0.5)};
        object->start_ = Vector5d(200, 100, 100, 50, 0);
        object->end_ = Vector5d(300, 200, 200, 50, 0);
        object->prepareMove();
        return object;
    }
    static void expectAt(const Placable& p, double x, double y, double w, double h)
    {
        const Vector5d at = p.getPosition();
        EXPECT_DOUBLE_EQ(at.x_, x);
        EXPECT_DOUBLE_EQ(at.y_, y);
        EXPECT_DOUBLE_EQ(at.w_, w);
        EXPECT_DOUBLE_EQ(at.h_, h);
    }
};

TEST_F(AnimationMoveTest, PrepareMovePlacesObjectAndFramesAtTheStart)
{
    auto object = mover(2);
    expectAt(*object, 200, 100, 100, 50);
    // The frame keeps its offset from the base, moved by the start's shift and scaled
    // like the object (twice as wide, as high), its angle untouched.
    const Blitable& frame = *object->getFrames()[0];
    // The frame starts 10 to the right of the object's base, so it lands at 200 + 10 = 210; the
    // offset itself is not scaled. Its width doubles from 20 to 40 because the object goes from 50
    // to 100 wide.
    expectAt(frame, 210, 100, 40, 20);
    EXPECT_DOUBLE_EQ(frame.getPosition().rho_, 0.5);
    // Offsets are change per millisecond: x goes from 200 to 300 in 100 ms, which is 1. The height
    // is 50 at both ends, hence the 0 below.
    EXPECT_DOUBLE_EQ(object->moveOffset_.x_, 1.0);
    EXPECT_DOUBLE_EQ(object->moveOffset_.y_, 1.0);
    EXPECT_DOUBLE_EQ(object->sizeOffset_.x_, 1.0);
    EXPECT_DOUBLE_EQ(object->sizeOffset_.y_, 0.0);
}

// A cycle of 100 ms takes five updates of 20 ms, each moving the object by 20. The frame gains the
// same 20 in width as the object, not an amount scaled to its own size.
TEST_F(AnimationMoveTest, TwoCyclesEachFromTheStartThenThirteenAndHidden)
{
    auto object = mover(2);
    for (int i = 1; i <= 4; ++i) {
        object->update(20);
        expectAt(*object, 200 + 20 * i, 100 + 20 * i, 100 + 20 * i, 50);
        expectAt(*object->getFrames()[0], 210 + 20 * i, 100 + 20 * i, 40 + 20 * i, 20);
    }
    object->update(20); // the first cycle ends: back to the start, and on by one frame
    expectAt(*object, 220, 120, 120, 50);
    expectAt(*object->getFrames()[0], 230, 120, 60, 20);
    EXPECT_EQ(object->moveTransCount_, 1);
    EXPECT_EQ(count(takeEvents(), ObjectEvent::Done), 0);

    // From the second cycle on, the frame that jumps back also moves, so the cycle ends
    // exactly at end_.
    for (int i = 0; i < 4; ++i)
        object->update(20);
    expectAt(*object, 300, 200, 200, 50);
    const float progress = object->getAnimProgress();
    EXPECT_GT(progress, 0.0f) << "the frames play while the object moves";
    // This tenth update completes the second cycle and reaches the move count, so the object stays
    // at the end position instead of jumping back to the start.
    object->update(20);
    EXPECT_EQ(object->moveTransCount_, 2);
    EXPECT_EQ(count(takeEvents(), ObjectEvent::Done), 1);
    EXPECT_FALSE(object->isVisible());
    EXPECT_FALSE(object->isSensitive());
    expectAt(*object, 300, 200, 200, 50);
    EXPECT_FLOAT_EQ(object->getAnimProgress(), progress) << "the frame that ends the moves skips the frame stepping";

    // Hidden, it does nothing more.
    object->update(20);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(AnimationMoveTest, StopLastFrameKeepsTheObjectShownAfterItsMoves)
{
    auto object = mover(1);
    object->stopLastFrame_ = true;
    for (int i = 0; i < 5; ++i)
        object->update(20);
    EXPECT_EQ(count(takeEvents(), ObjectEvent::Done), 1);
    EXPECT_TRUE(object->isVisible());
    for (int i = 0; i < 5; ++i)
        object->update(20);
    // The fifth update ends the only cycle without moving, so the object rests where the fourth
    // left it, at 200 + 4 * 20 = 280, and later updates leave it there.
    expectAt(*object, 280, 180, 180, 50);
}

TEST_F(AnimationMoveTest, ZeroCyclesMoveForeverAndNegativeNeverMoves)
{
    auto endless = mover(0);
    // Update 50 completes the tenth cycle and leaves x at 220; the three after it add 20 each,
    // giving 280.
    for (int i = 0; i < 53; ++i)
        endless->update(20);
    expectAt(*endless, 280, 180, 180, 50); // 10 cycles, then 3 frames into the 11th
    EXPECT_EQ(endless->moveTransCount_, 10);
    EXPECT_EQ(count(takeEvents(), ObjectEvent::Done), 0);
    EXPECT_TRUE(endless->isVisible());

    auto still = mover(-1);
    for (int i = 0; i < 20; ++i)
        still->update(20);
    expectAt(*still, 200, 100, 100, 50);

    // stop also halts the moves.
    auto stopped = mover(0);
    stopped->stop();
    for (int i = 0; i < 20; ++i)
        stopped->update(20);
    expectAt(*stopped, 200, 100, 100, 50);
}

TEST_F(AnimationMoveTest, EndlessMovesStopTheirCountsAtTheLargestInsteadOfWrapping)
{
    constexpr std::int32_t LARGEST = std::numeric_limits<std::int32_t>::max();
    const struct {
        const char* what;
        float moveTime;
        std::int32_t transTime;
        std::int32_t transCount;
        std::int32_t timeAfter;
        std::int32_t countAfter;
    } cases[] = {
        {"a cycle longer than the time counter", 1e30f, LARGEST - 10, 0, LARGEST, 0},
        {"a cycle each frame past the largest count", 20.0f, 0, LARGEST, 0, LARGEST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto object = mover(0);
        object->moveTime_ = c.moveTime;
        object->moveTransTime_ = c.transTime;
        object->moveTransCount_ = c.transCount;
        for (int i = 0; i < 3; ++i)
            object->update(20);
        EXPECT_EQ(object->moveTransTime_, c.timeAfter);
        EXPECT_EQ(object->moveTransCount_, c.countAfter);
        EXPECT_TRUE(object->isVisible()) << "endless moves never end";
        EXPECT_EQ(count(takeEvents(), ObjectEvent::Done), 0);
    }
}

// A cycle time of 0 and a base of zero size would both be divisors. The offsets come out as 0 and
// the frames keep their own size, so no infinite or NaN placement arises.
TEST_F(AnimationMoveTest, PrepareMoveWithoutMovingOrWithMissingDataStaysFinite)
{
    auto object = animation(2, {});
    object->start_ = Vector5d(10, 10, 10, 10, 0);
    object->prepareMove();
    expectAt(*object, 100, 100, 50, 50); // not moving: untouched

    object->isMove_ = true;
    object->moveTime_ = 0;
    object->basePositions_ = {Vector5d(0, 0, 0, 0, 0), Vector5d(5, 5, 4, 4, 0), Vector5d(6, 6, 4, 4, 0),
                              Vector5d(7, 7, 4, 4, 0)}; // one entry more than frames
    object->prepareMove();
    expectAt(*object, 10, 10, 10, 10);
    EXPECT_DOUBLE_EQ(object->moveOffset_.x_, 0.0);
    EXPECT_DOUBLE_EQ(object->sizeOffset_.x_, 0.0);
    // Frame 1 takes entry 2, placed at 6, and moves with the start to 10 + 6 = 16. The fourth
    // entry has no frame and is ignored.
    expectAt(*object->getFrames()[1], 16, 16, 4, 4);

    object->basePositions_.clear();
    object->moveTime_ = 50;
    object->end_ = Vector5d(60, 10, 10, 10, 0);
    object->prepareMove();
    // With no base positions the speed is still worked out from start and end: (60 - 10) / 50 = 1.
    EXPECT_DOUBLE_EQ(object->moveOffset_.x_, 1.0);
}

TEST_F(AnimationObjectTest, ClickPostsSevenBeforeTheButtonHandling)
{
    AnimationObject object("mill");
    EXPECT_FALSE(object.onLDown(3, 4));
    ASSERT_EQ(ObjectManager::getBus().size(), 1u);
    const Event& e = ObjectManager::getBus().front();
    EXPECT_EQ(e.source_, "mill");
    EXPECT_EQ(e.type_, ObjectEvent::LDownOpened);
    EXPECT_EQ(e.typeMod_, 0);
    EXPECT_EQ(e.dst_, "");
    EXPECT_EQ(e.value_, "");
}

TEST_F(AnimationObjectTest, TransparentObjectsShowWithoutAnsweringTheMouse)
{
    AnimationObject object("mill");
    EXPECT_TRUE(object.isSensitive());
    object.setTransparent(true);
    EXPECT_TRUE(object.isTransparent());
    EXPECT_FALSE(object.isSensitive()) << "transparency takes effect at once";

    object.hide();
    EXPECT_FALSE(object.isVisible());
    // show brings back visibility but leaves the mouse off for as long as the object is
    // transparent.
    object.show();
    EXPECT_TRUE(object.isVisible());
    EXPECT_FALSE(object.isSensitive());

    object.setTransparent(false);
    object.show();
    EXPECT_TRUE(object.isSensitive());
    object.hide();
    EXPECT_FALSE(object.hasFlags(FLAG_VISIBLE));
    EXPECT_FALSE(object.hasFlags(FLAG_SENSITIVE));
}

// A leading number is enough, so 12.5fps reads as 12.5. Setting that first matters: when the
// unreadable text follows, a field that falls back can be told from one that keeps its value.
// setParam answers true in both cases.
TEST_F(AnimationObjectTest, UnreadablePropertiesFallBackOrKeepTheirValue)
{
    const struct {
        const char* name;
        float AnimationObject::*field;
        float fallback; // NaN: the field keeps its value
    } cases[] = {
        {"startFPS", &AnimationObject::animStartFPS_, 0.0f}, {"runFPS", &AnimationObject::animRunFPS_, 10.0f},
        {"runTime", &AnimationObject::animTransTime_, 1000.0f}, {"animCount", &AnimationObject::animCount_, 0.0f},
        {"moveTime", &AnimationObject::moveTime_, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationObject object("mill");
        EXPECT_TRUE(object.setParam(c.name, "12.5fps"));
        EXPECT_FLOAT_EQ(object.*c.field, 12.5f);
        EXPECT_TRUE(object.setParam(c.name, "fast"));
        // NaN compares unequal even to itself, so the marker has to be tested with isnan.
        EXPECT_FLOAT_EQ(object.*c.field, std::isnan(c.fallback) ? 12.5f : c.fallback);
    }
    AnimationObject object("mill");
    object.setParam("moveCount", "3");
    EXPECT_EQ(object.moveCount_, 3);
    object.setParam("moveCount", "many");
    EXPECT_EQ(object.moveCount_, 3);

    // Every pair also reaches the bases.
    object.setParam("hintText", "a mill");
    EXPECT_EQ(object.getHintText(), "a mill");
    object.setParam("animMaxCount", "4");
    EXPECT_FLOAT_EQ(object.animMaxCount_, 4.0f);
}

TEST_F(AnimationObjectTest, StartRewindsWithoutReplacing)
{
    auto object = animation(3, {{"startFPS", "10"}, {"runFPS", "10"}, {"animMaxCount", "5"}});
    object->setAnimType(Blitable::ANIM_LOOP);
    // The object is not moving, so updates leave these two alone; they are given values by hand to
    // let the reset in start show.
    object->moveTransCount_ = 4;
    object->moveTransTime_ = 30;
    for (int i = 0; i < 5; ++i)
        object->update(100);
    object->setPlacement(Vector5d(1, 2, 3, 4, 0));
    object->start();
    EXPECT_EQ(object->moveTransCount_, 0);
    EXPECT_EQ(object->moveTransTime_, 0);
    EXPECT_TRUE(object->animDirection_);
    EXPECT_FLOAT_EQ(object->animCount_, 0.0f);
    // Frame -1 means that none has been chosen yet.
    EXPECT_EQ(object->getFrame(), -1);
    EXPECT_FLOAT_EQ(object->getAnimProgress(), 0.0f);
    EXPECT_FLOAT_EQ(object->animTransTimer_, 0.0f);
    EXPECT_DOUBLE_EQ(object->getPosition().x_, 1.0);
}

// Each update of 25 ms is a quarter of the 100 ms ramp. Both ends show for two updates, so one way
// takes five, and the limit falls in update 5 + 5 + 4 = 14. Half a loop is counted on reaching
// either end.
TEST_F(AnimationObjectTest, FramesWithoutPicturesSwingUpAndDownAndCountHalfLoops)
{
    // No frames: the picture's progress follows the ramp up and back down; one loop is the
    // way up and down, and the limit 1.5 is reached at the top of the second swing.
    auto object = animation(0, {{"runTime", "100"}, {"animMaxCount", "1.5"}});
    std::vector<int> kinds;
    std::vector<float> progress;
    // The bound of 30 ends the loop if the event never comes; the size check below then fails
    // instead of the test hanging.
    for (int i = 0; i < 30 && count(kinds, ObjectEvent::Done) == 0; ++i) {
        object->update(25);
        progress.push_back(object->getAnimProgress());
        const std::vector<int> k = takeEvents();
        kinds.insert(kinds.end(), k.begin(), k.end());
    }
    const std::vector<float> expected = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f,
                                         0.25f, 0.5f, 0.75f, 1.0f};
    ASSERT_EQ(progress.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(progress[i], expected[i]) << "frame " << i + 1;
    EXPECT_FLOAT_EQ(object->animCount_, 1.5f);
    EXPECT_EQ(count(kinds, ObjectEvent::Done), 1);
}

TEST_F(AnimationObjectTest, HiddenObjectsDoNothingAndDrawNothing)
{
    auto object = animation(2, {{"startFPS", "10"}, {"runFPS", "10"}, {"animMaxCount", "1"}});
    object->hide();
    // A full second at 10 fps would be five loops of two frames, well past the limit of 1, so an
    // untouched count shows that the whole step was skipped.
    EXPECT_TRUE(object->update(1000));
    EXPECT_FLOAT_EQ(object->animCount_, 0.0f);
    EXPECT_FALSE(object->draw(nullptr));
}

// draw sets the aspect flag on the frames anew from isMove_, so a change to isMove_ reaches them
// with the next draw.
TEST_F(AnimationObjectTest, MovingFramesStretchWithTheObject)
{
    auto object = animation(2, {});
    object->draw(nullptr);
    for (Blitable* frame : object->getFrames())
        EXPECT_TRUE(frame->isPreserveAspect());
    object->isMove_ = true;
    object->draw(nullptr);
    for (Blitable* frame : object->getFrames())
        EXPECT_FALSE(frame->isPreserveAspect());
}

TEST_F(AnimationObjectTest, DeletingThroughTheRootReleasesFramesAndPositions)
{
    auto object = animation(3, {});
    object->basePositions_.assign(4, Vector5d(1, 1, 1, 1, 0));
    // release gives up the pointer's ownership, so the delete below is the only one. It goes
    // through the base type and therefore depends on a virtual destructor to reach the frames and
    // positions.
    Serializable* root = object.release();
    delete root; // AddressSanitizer's leak check reports anything left behind
}

TEST_F(AnimationObjectTest, FreshObjectIsNamedUndefinedWithDynamicType)
{
    const AnimationObject object;
    EXPECT_EQ(object.getName(), "undefined");
    EXPECT_EQ(object.getType(), DynamicObject::OT_STATIC);
    EXPECT_TRUE(object.basePositions_.empty());
    EXPECT_DOUBLE_EQ(object.start_.x_, 0.0);
    EXPECT_DOUBLE_EQ(object.end_.w_, 0.0);
}

} // namespace
} // namespace vantor
