/*
 * Exercises Blitable from outside: a test builds an object, calls its setters, steps time with
 * update(milliseconds) and reads back the object's state and that of its frames, layers, effects,
 * texture or body. Time moves only through the numbers passed to update, so expected values can be
 * worked out by hand; update(0) applies the rules without advancing anything. The fixture puts a
 * recording renderer in place and resets process-wide state (event bus, low performance mode,
 * frame time, image cache), so one test does not see what another left. Frames, layers and
 * Physical are handed over as raw pointers that the object then owns, and leaks show only under a
 * sanitizer.
 */
#include "scene/object/Blitable.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "scene/base/LowPerformance.h"
#include "scene/core/TypeRegistration.h"
#include "scene/effects/ParticleManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/SnapshotIArchive.h"
#include "scene/physical/Physical.h"
#include "scene/renderer/ImageManager.h"
#include "scene/scenes/SceneManager.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/PngWriter.h"
#include "support/StillEffect.h"
#include "support/TempDir.h"
#include "support/TextureFolder.h"

namespace vantor {
namespace {

using test::CurrentRecordingRenderer;

// NaN compares false with everything, so a check written as "reject if below 0 or above 1" would
// let it through; that is why it gets cases of its own beside the plain out-of-range values.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// An effect that lives forever, so that start and stop can be watched on it.
class StillEffect : public test::StillEffect {
public:
    // start() and stop() only flip the flag, so a test can read from a particle whether the
    // object's start or stop reached it.
    void stop() override { running_ = false; }
    void start() override { running_ = true; }
    // Must be overridden here although the base has a clone: the particles in use are clones of
    // the registered effect, and the static_cast in StartAndStopSwitchTheEffects is valid only if
    // they are of this derived type. The copy takes running_ along, so it begins as true.
    std::unique_ptr<IEffects> clone() const override { return std::make_unique<StillEffect>(*this); }
    bool running_ = true;
};

// Each test gets a fresh fixture object, with its own folders, but the managers it touches are
// static and outlive it; SetUp and TearDown handle that shared part.
class BlitableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The install gives null when the process already has another renderer. The skip returns
        // from SetUp at once and the test body is not run, but gtest still calls TearDown, so
        // TearDown must work without the rest of SetUp.
        renderer_ = CurrentRecordingRenderer::install();
        if (renderer_ == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        test::useUserDataFolder(home_);
        // The bus is shared by the whole process, and ChangingTheFramePostsOneFrameChangedEvent
        // counts the events on it, so it must start empty.
        ObjectManager::clear();
        setLowPerformance(false);
        setFrameTime(20);
    }
    void TearDown() override
    {
        // The mode is global. A test that fails an ASSERT while it is on returns early, and
        // without this reset later tests would find their objects put to sleep on drawing.
        setLowPerformance(false);
        // Use counts are kept in a static cache. Tests expect a count of exactly 1 after one load,
        // which entries left from an earlier test under the same path would upset.
        ImageManager::reset();
    }

    // An object at (x, y) of size w x h.
    static std::unique_ptr<Blitable> placed(const std::string& name, double x, double y, double w = 10,
                                            double h = 10)
    {
        auto object = std::make_unique<Blitable>(name);
        // x and y are the centre of the object, not its corner: at x = 50 with width 10 the
        // rectangle starts at 45. The last value is the angle.
        object->setPlacement(Vector5d(x, y, w, h, 0.0));
        return object;
    }
    // An object with n frames, each placed like the object.
    static std::unique_ptr<Blitable> withFrames(int n, double x = 0, double y = 0)
    {
        auto object = placed("anim", x, y);
        // release() hands each frame to the object, which deletes it; the caller must not keep an
        // owning pointer. Frame i sits at index i of getFrames().
        for (int i = 0; i < n; ++i)
            object->addFrame(placed("frame" + std::to_string(i), x, y).release());
        return object;
    }

    CurrentRecordingRenderer* renderer_ = nullptr;
    // Built before SetUp runs, which needs the folder to exist when it passes it on.
    test::TempDir home_;
    test::TextureFolder textures_;
};

// ---------------------------------------------------------------------------- construction

TEST_F(BlitableTest, NewObjectStartsOpaqueOnItsOwnPictureAndAtRest)
{
    Blitable unnamed;
    EXPECT_EQ(unnamed.getName(), "undefined");
    // -1 stands for the object's own picture; 0 and up index the added frames.
    EXPECT_EQ(unnamed.getFrame(), -1);
    EXPECT_EQ(unnamed.getOpacity(), 1.0f);
    EXPECT_TRUE(unnamed.isHintShown());
    EXPECT_TRUE(unnamed.isGenerating());
    EXPECT_FALSE(unnamed.isMoving());
    EXPECT_EQ(unnamed.getRect().w, 0);
    EXPECT_FALSE(unnamed.stripNameOptions());
}

// ---------------------------------------------------------------------------- opacity

TEST_F(BlitableTest, OpacitySettersTakeOnlyValuesFromZeroToOne)
{
    // Two frames, so that the check on index 1 below shows the value reaches past the first one.
    auto object = withFrames(2);
    auto* layer = new Blitable("layer");
    object->addOverlay(layer, true);

    const struct {
        const char* what;
        // A member pointer lets one loop drive both setters. The expected alphas are opacity times
        // 255: 0.5 gives 127.5 and 0.2 gives 51, while a refused value leaves the 255 set before
        // it.
        void (Blitable::*set)(float);
        float value;
        float objectAlpha;
        float frameAlpha;
    } cases[] = {
        {"setOpacity 0.5 reaches the frames", &Blitable::setOpacity, 0.5f, 127.5f, 127.5f},
        {"setOpacity above 1 is ignored", &Blitable::setOpacity, 1.5f, 255.0f, 255.0f},
        {"setOpacity NaN is ignored", &Blitable::setOpacity, NaN, 255.0f, 255.0f},
        {"setOwnOpacity 0.2 leaves the frames", &Blitable::setOwnOpacity, 0.2f, 51.0f, 255.0f},
        {"setOwnOpacity below 0 is ignored", &Blitable::setOwnOpacity, -0.1f, 255.0f, 255.0f},
        {"setOwnOpacity 0 is taken", &Blitable::setOwnOpacity, 0.0f, 0.0f, 255.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts both the object and its frames back to full opacity, since setOpacity reaches the
        // frames too. With setOwnOpacity here, the frames would keep the 127.5 of the first case.
        object->setOpacity(1.0f);
        (object.get()->*c.set)(c.value);
        EXPECT_FLOAT_EQ(object->getColor().a_, c.objectAlpha);
        EXPECT_FLOAT_EQ(object->getFrames()[1]->getColor().a_, c.frameAlpha);
        EXPECT_FLOAT_EQ(layer->getColor().a_, 255.0f) << "layers keep their own opacity";
        // Opacity has no value of its own to drift from the colour: it reads as alpha divided by
        // 255.
        EXPECT_FLOAT_EQ(object->getOpacity(), c.objectAlpha / 255.0f);
    }
}

TEST_F(BlitableTest, BrightnessAndColourReachTheFramesThroughTheirFramesSetters)
{
    auto object = withFrames(1);
    object->setBrightness(0.4f);
    EXPECT_FLOAT_EQ(object->getBrightness(), 0.4f);
    EXPECT_FLOAT_EQ(object->getFrames()[0]->getBrightness(), 1.0f) << "setBrightness is the object's own";
    // One value above the range and one below it, through the two different setters; the single
    // check after them covers both being refused.
    object->setBrightness(1.2f);
    object->setFramesBrightness(-0.5f);
    EXPECT_FLOAT_EQ(object->getBrightness(), 0.4f) << "out of range: ignored";
    object->setFramesBrightness(0.25f);
    EXPECT_FLOAT_EQ(object->getBrightness(), 0.25f);
    EXPECT_FLOAT_EQ(object->getFrames()[0]->getBrightness(), 0.25f);

    const RGBQUAD red(255.0f, 0.0f, 0.0f, 100.0f);
    object->setFramesColor(red);
    EXPECT_EQ(object->getColor(), red);
    EXPECT_EQ(object->getFrames()[0]->getColor(), red);
}

// ---------------------------------------------------------------------------- frames

TEST_F(BlitableTest, FrameStepByAnimationKind)
{
    // Four slots of progress for three frames: own picture, frames 0, 1, 2.
    const struct {
        // With n frames there are n + 1 slots, and the frame is floor(progress * (n + 1)) - 1,
        // capped at the last. For three frames, 0.2 * 4 = 0.8 gives slot 0, frame -1; 0.3 * 4 =
        // 1.2 gives slot 1, frame 0; progress 1 would give slot 4, so the cap brings it to frame
        // 2. In the last row the frame is not taken from progress: 0.7 would give frame 1, but the
        // 5 set before is merely cut to 2.
        const char* what;
        int kind;
        float progress;
        bool forwards;
        int frameBefore;
        float progressAfter;
        bool forwardsAfter;
        int frameAfter;
    } cases[] = {
        {"once: below the first slot shows the own picture", Blitable::ANIM_ONCE, 0.2f, true, 1, 0.2f, true, -1},
        {"once: second slot", Blitable::ANIM_ONCE, 0.3f, true, -1, 0.3f, true, 0},
        {"once: exactly 1 shows the last frame", Blitable::ANIM_ONCE, 1.0f, true, -1, 1.0f, true, 2},
        {"once: past the end holds at 1", Blitable::ANIM_ONCE, 1.5f, true, -1, 1.0f, true, 2},
        {"loop: wraps by whole passes", Blitable::ANIM_LOOP, 2.25f, true, -1, 0.25f, true, 0},
        {"loop: 2 comes down to 1, not 0", Blitable::ANIM_LOOP, 2.0f, true, -1, 1.0f, true, 2},
        {"back and forth: turns at the end", Blitable::ANIM_PINGPONG, 1.2f, true, -1, 1.0f, false, 2},
        {"back and forth: turns at the start", Blitable::ANIM_PINGPONG, -0.1f, false, 2, 0.1f, true, -1},
        {"none: progress held at 0, frame kept", Blitable::ANIM_NONE, 0.7f, true, 1, 0.0f, true, 1},
        {"unknown kind: nothing but the clamp", 9, 0.7f, true, 5, 0.7f, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto object = withFrames(3);
        object->setAnimType(c.kind);
        object->setAnimProgress(c.progress);
        // Written straight to the field, because direction is what the back and forth rows turn:
        // 1.2 is held at 1 and turned backwards, -0.1 is mirrored to 0.1 and turned forwards.
        object->animDirection_ = c.forwards;
        object->setFrame(c.frameBefore);
        // Zero time, so the progress given above is judged as it stands instead of being advanced
        // first.
        object->update(0);
        EXPECT_FLOAT_EQ(object->getAnimProgress(), c.progressAfter);
        EXPECT_EQ(object->animDirection_, c.forwardsAfter);
        EXPECT_EQ(object->getFrame(), c.frameAfter);
    }
}

TEST_F(BlitableTest, ProgressAdvancesOnePassPerFramesOverFps)
{
    auto object = withFrames(4);
    object->setAnimType(Blitable::ANIM_LOOP);
    // The pass length counts the 4 frames only, not the slot of the own picture: 4 / 10 s = 400
    // ms. So 100 ms adds 0.25, and 40 ms backwards takes off 0.1, leaving 0.15.
    object->setFps(10.0f); // a pass of 4 frames takes 400 ms
    object->update(100);
    EXPECT_FLOAT_EQ(object->getAnimProgress(), 0.25f);
    object->animDirection_ = false;
    object->update(40);
    EXPECT_FLOAT_EQ(object->getAnimProgress(), 0.15f);

    object->setFps(-1.0f);
    object->update(100);
    EXPECT_FLOAT_EQ(object->getAnimProgress(), 0.15f) << "a negative rate stops the animation";
}

// A blink that has closed waits a random delay before the next (a rate of one blink per that
// many seconds); the generator reseeded draws the same delays again.
TEST_F(BlitableTest, ABlinkReseededWaitsTheSameDelays)
{
    // Returns the rates drawn after four closings. It reseeds first and builds a new object each
    // time, so the seed is the only thing that differs between calls.
    const auto delays = [](std::uint32_t seed) {
        seedBlinkRandom(seed);
        auto object = withFrames(1);
        object->setAnimType(Blitable::ANIM_BLINK);
        std::vector<float> rates;
        for (int blink = 0; blink < 4; ++blink) {
            // Progress below 0 while running backwards is the state at which a blink ends. Setting
            // it by hand lets update(0) draw the next delay into fps_ without waiting through the
            // one before.
            object->setAnimProgress(-0.5f); // closed: back below the start
            object->animDirection_ = false;
            object->update(0);
            rates.push_back(object->fps_);
        }
        return rates;
    };
    const std::vector<float> first = delays(7);
    EXPECT_EQ(delays(7), first);
    EXPECT_NE(delays(8), first);
    // A rate must stay above zero, as a negative one stops the animation and the eye would not
    // blink again.
    for (const float rate : first)
        EXPECT_GT(rate, 0.0f);
}

TEST_F(BlitableTest, EndlessFrameRateDoesNotHangTheLoop)
{
    auto object = withFrames(2);
    object->setAnimType(Blitable::ANIM_LOOP);
    // One step at this rate makes the progress infinite. Wrapping by repeated subtraction would
    // not end, since infinity minus 1 is still infinity, so update must come back with a finite
    // progress and a frame from -1 to 1.
    object->setFps(std::numeric_limits<float>::infinity());
    object->update(20);
    EXPECT_TRUE(std::isfinite(object->getAnimProgress()));
    EXPECT_GE(object->getFrame(), -1);
    EXPECT_LE(object->getFrame(), 1);
}

TEST_F(BlitableTest, RunLimitStopsTheAnimationOnlyWhenAboveZeroAndReached)
{
    const struct {
        // The animation stops when maxCount is above 0 and count has reached it. A limit of 0 or
        // below means no limit, so the last two rows run on even with a count of 5.
        float maxCount;
        float count;
        bool runs;
    } cases[] = {{2, 2, false}, {2, 3, false}, {2, 1, true}, {0, 5, true}, {-1, 5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.maxCount << " / " << c.count);
        auto object = withFrames(3);
        object->setAnimType(Blitable::ANIM_ONCE);
        object->animMaxCount_ = c.maxCount;
        object->animCount_ = c.count;
        // With three frames 0.6 * 4 = 2.4 falls in slot 2, frame 1. A stopped animation does not
        // look at the progress, so the frame stays at -1.
        object->setAnimProgress(0.6f);
        object->update(0);
        EXPECT_EQ(object->getFrame(), c.runs ? 1 : -1);
    }
}

TEST_F(BlitableTest, ChangingTheFramePostsOneFrameChangedEvent)
{
    auto object = withFrames(4);
    object->setAnimType(Blitable::ANIM_ONCE);
    // Set to the frame that the progress below also yields, so the first update has no change to
    // report. The bus still being empty then shows that setFrame posts nothing either.
    object->setFrame(2);
    object->setAnimProgress(0.6f); // slot 3 of 5: frame 2
    object->update(0);
    EXPECT_TRUE(ObjectManager::getBus().empty()) << "the frame stayed";

    object->setAnimProgress(0.8f); // slot 4: frame 3
    object->update(0);
    ASSERT_EQ(ObjectManager::getBus().size(), 1u);
    const Event& event = ObjectManager::getBus().front();
    EXPECT_EQ(event.source_, "anim");
    EXPECT_EQ(static_cast<int>(event.type_), 20);
    // The event carries the index of the new frame, not of the one left behind.
    EXPECT_EQ(event.typeMod_, 3);
    EXPECT_TRUE(event.dst_.empty());
    EXPECT_TRUE(event.value_.empty());
}

TEST_F(BlitableTest, WithoutFramesTheOwnPictureIsShown)
{
    auto object = placed("plain", 0, 0);
    // An index with no frames behind it falls back to -1, whereas with frames present an index too
    // high is cut to the last one.
    object->setFrame(4);
    object->update(0);
    EXPECT_EQ(object->getFrame(), -1);
}

TEST_F(BlitableTest, CurrentFrameGivesThePlaceAndRectangle)
{
    auto object = withFrames(2, 50, 50);
    // Placed away from the object and with another size, so that the answers tell whose placement
    // was used: 200 - 40 / 2 = 180 for the frame, 50 - 10 / 2 = 45 for the object itself.
    object->getFrames()[1]->setPlacement(Vector5d(200, 100, 40, 20, 0));
    object->setFrame(1);
    EXPECT_EQ(object->getX(), 200.0);
    EXPECT_EQ(object->getY(), 100.0);
    EXPECT_EQ(object->getRect().x, 180);
    EXPECT_EQ(object->getRect().w, 40);
    object->setFrame(-1);
    EXPECT_EQ(object->getX(), 50.0);
    EXPECT_EQ(object->getRect().x, 45);
}

// ---------------------------------------------------------------------------- fades

TEST_F(BlitableTest, FadeOutLowersTheOpacityAndHidesAtTheEnd)
{
    auto object = placed("ghost", 0, 0);
    auto* layer = new Blitable("layer");
    // Layers take part in a fade, although setOpacity on the object does not touch them.
    object->addUnderlay(layer, true);
    ASSERT_TRUE(object->fadeOut(300));
    // Opacity is the time left over the length: 200 / 300, then 100 / 300. The third update
    // reaches the end, where the object is hidden and its opacity goes back to 1, so that a later
    // show() does not bring back an invisible object.
    const float expected[] = {200.0f / 300.0f, 100.0f / 300.0f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        object->update(100);
        EXPECT_FLOAT_EQ(object->getOpacity(), expected[i]) << "after update " << i + 1;
        EXPECT_FLOAT_EQ(layer->getOpacity(), expected[i]);
        EXPECT_EQ(object->isVisible(), i < 2);
    }
    // A further update must not run the finished fade again.
    object->update(100);
    EXPECT_FLOAT_EQ(object->getOpacity(), 1.0f) << "the fade is over";
}

TEST_F(BlitableTest, FadeInShowsAtOnceAndRaisesTheOpacity)
{
    auto object = withFrames(1);
    object->hide();
    ASSERT_TRUE(object->fadeIn(200));
    EXPECT_TRUE(object->isVisible());
    // Becoming visible and dropping to opacity 0 happen in the same call, for the frames as well;
    // otherwise the object would flash at full opacity until the next update.
    EXPECT_FLOAT_EQ(object->getOpacity(), 0.0f);
    EXPECT_FLOAT_EQ(object->getFrames()[0]->getOpacity(), 0.0f);
    object->update(50);
    EXPECT_FLOAT_EQ(object->getOpacity(), 0.25f);
    // 50 + 150 ms add up to the full length, so the end lands exactly on 1.
    object->update(150);
    EXPECT_FLOAT_EQ(object->getOpacity(), 1.0f);
}

TEST_F(BlitableTest, FadeOfLengthZeroEndsAtTheNextUpdateWithFullOpacity)
{
    // With dt = 0 and length 0 the share of time passed would be 0 / 0, a NaN opacity; with dt =
    // 20 it would be a division by zero past the end. Both must count as a finished fade.
    for (int dt : {0, 20}) {
        SCOPED_TRACE(dt);
        auto object = placed("instant", 0, 0);
        object->hide();
        object->fadeIn(0);
        object->update(dt);
        EXPECT_FLOAT_EQ(object->getOpacity(), 1.0f);
        EXPECT_TRUE(object->isVisible());

        object->fadeOut(0);
        object->update(dt);
        EXPECT_FLOAT_EQ(object->getOpacity(), 1.0f);
        EXPECT_FALSE(object->isVisible());
    }
}

TEST_F(BlitableTest, FadeInOnAVisibleAndFadeOutOnAHiddenObjectDoNothing)
{
    auto object = placed("still", 0, 0);
    object->setOwnOpacity(0.5f);
    // True is returned although no fade starts: the object is already in the state asked for.
    EXPECT_TRUE(object->fadeIn(100));
    object->update(50);
    EXPECT_FLOAT_EQ(object->getOpacity(), 0.5f);
    object->hide();
    EXPECT_TRUE(object->fadeOut(100));
    // Longer than the fade asked for. Had it started, it would have ended here and put the opacity
    // back to 1.
    object->update(150);
    EXPECT_FLOAT_EQ(object->getOpacity(), 0.5f);
}

// ---------------------------------------------------------------------------- attached objects

TEST_F(BlitableTest, FramesAndLayersFollowTheObject)
{
    auto object = withFrames(1, 10, 10);
    auto* over = placed("over", 15, 10).release();
    auto* under = placed("under", 10, 20).release();
    // The flag differs between the two layers, and the checks show that both follow whichever way
    // it is set.
    object->addOverlay(over, true);
    object->addUnderlay(under, false);

    // Frames are carried to the object's place, while layers keep their offset: the move is 13 -
    // 10 = 3, so the overlay goes from 15 to 18 and the underlay from 10 to 13.
    EXPECT_TRUE(object->setX(13));
    EXPECT_EQ(object->getPosition().x_, 13.0);
    EXPECT_EQ(object->getFrames()[0]->getX(), 13.0);
    EXPECT_EQ(over->getX(), 18.0);
    EXPECT_EQ(under->getX(), 13.0);

    EXPECT_TRUE(object->setY(7));
    EXPECT_EQ(under->getY(), 17.0);

    const double motionX = object->getMotionX();
    // Returns the new x. A layer shifted both by the move and by the setter under it would end at
    // 24, not 21.
    EXPECT_EQ(object->moveX(3), 16.0);
    EXPECT_EQ(over->getX(), 21.0) << "a move carries the layers once";
    EXPECT_EQ(object->getFrames()[0]->getX(), 16.0);
    EXPECT_EQ(object->getMotionX(), motionX + 3) << "the motion point moves by dx as well";

    EXPECT_TRUE(object->setAngle(0.5));
    EXPECT_EQ(over->getPosition().rho_, 0.5);
    EXPECT_EQ(object->getFrames()[0]->getPosition().rho_, 0.5);
}

TEST_F(BlitableTest, SettingTheSameXChangesNothing)
{
    auto object = placed("same", 10, 10);
    auto* over = placed("over", 40, 10).release();
    object->addOverlay(over, true);
    // The overlay now differs from the offset it was added with. Setting x to its current value is
    // a move by 0, so the layer is not pulled back to 40.
    over->setX(41); // the layer's own place is its business
    EXPECT_TRUE(object->setX(10));
    EXPECT_EQ(over->getX(), 41.0);
}

TEST_F(BlitableTest, SetRectMovesTheLayersButNotTheFrames)
{
    auto object = withFrames(1, 50, 50); // rect (45, 45, 10, 10)
    auto* over = placed("over", 60, 50).release();
    object->addOverlay(over, true);
    // The corner (55, 35) with size 10 puts the centre at (60, 40), a shift of +10 and -10, which
    // takes the overlay from (60, 50) to (70, 40). Unlike setX, this leaves the frames where they
    // were.
    SDL_Rect target{55, 35, 10, 10};
    EXPECT_TRUE(object->setRect(target));
    EXPECT_EQ(object->getPosition().x_, 60.0);
    EXPECT_EQ(over->getX(), 70.0);
    EXPECT_EQ(over->getY(), 40.0);
    EXPECT_EQ(object->getFrames()[0]->getX(), 50.0);
}

TEST_F(BlitableTest, PlacingTheObjectPlacesItsEffectGenerators)
{
    // Must come before addEffect, which refers to the effect by this name.
    ParticleManager::instance().addEffect("still", std::make_unique<StillEffect>());
    auto object = placed("host", 0, 0);
    // The last argument picks the list: true here is read back through getPreEffectPosition, false
    // in the later tests through getPostEffect.
    object->addEffect("still", Vector3d(1, 1, 0), 0.0f, 0.0f, -1, 1, true);
    object->setPosition(30, 40, 0.0);
    EXPECT_EQ(object->getPreEffectPosition(0).x_, 30.0);
    EXPECT_EQ(object->getPreEffectPosition(0).y_, 40.0);
    object->setPlacement(Vector5d(5, 6, 10, 10, 0));
    EXPECT_EQ(object->getPreEffectPosition(0).x_, 5.0);
    EXPECT_EQ(object->getX(), 5.0);
}

// An object may stand farther off than its effects may start: they start at the nearest point
// they may, and a save taken there reads again.
TEST_F(BlitableTest, EffectsStartWhereTheyMayWhereverTheObjectStands)
{
    ParticleManager::instance().addEffect("still", std::make_unique<StillEffect>());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        bool byPlacement; // else by its position
        double x, y;
        double startX, startY;
    };
    // Each axis of the start point is held within -1e6 to 1e6, so 5e6 becomes 1e6 and -5e6 becomes
    // -1e6. NaN has no nearest point, so the generator keeps the (7, 8) it was added with.
    const Case cases[] = {
        {"near", false, 30, 40, 30, 40},
        {"five million pixels off", false, 5e6, -5e6, 1e6, -1e6},
        {"where placements stop", true, 1e9, -1e9, 1e6, -1e6},
        {"not a number: where it was", false, nan, nan, 7, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = placed("host", 7, 8);
        object->addEffect("still", Vector3d(7, 8, 0), 0.0f, 0.0f, -1, 1, true);
        if (c.byPlacement)
            object->setPlacement(Vector5d(c.x, c.y, 10, 10, 0));
        else
            object->setPosition(c.x, c.y, 0.0);
        EXPECT_EQ(object->getPreEffectPosition(0).x_, c.startX);
        EXPECT_EQ(object->getPreEffectPosition(0).y_, c.startY);
        std::stringstream bytes;
        {
            // The inner block ends the archive's life before the stream is read, as the output is
            // complete only once the archive is destroyed.
            boost::archive::binary_oarchive out(bytes, 0);
            registerTypes(out);
            out << boost::serialization::make_nvp("object", *object);
        }
        Blitable read("read");
        SnapshotIArchive in(bytes, 0);
        // Boost numbers classes in the order they are registered, so reading must register the
        // same types in the same order as writing did.
        registerTypes(in);
        EXPECT_NO_THROW(in >> boost::serialization::make_nvp("object", read));
        EXPECT_EQ(read.getPreEffectPosition(0).x_, c.startX);
    }
}

TEST_F(BlitableTest, MotionCarriesTheLayers)
{
    auto object = placed("mover", 0, 0);
    auto* over = placed("over", 10, 0).release();
    object->addOverlay(over, true);
    object->setTrajectory(Movable::TRAJ_LINE);
    object->setStart(0, 0, 0);
    object->setEnd(300, 400, 0);
    // In pixels per second: the line from (0, 0) to (300, 400) is 500 long. After 50 steps of 20
    // ms half of it is done, at (150, 200), with the overlay still 10 to the right.
    object->vel_ = 250.0; // 2000 ms for the 500 px
    object->setMoving(true);
    for (int i = 0; i < 50; ++i) // 1000 ms at 20 ms a frame
        object->update(20);
    EXPECT_NEAR(object->getX(), 150.0, 1e-6);
    EXPECT_NEAR(object->getY(), 200.0, 1e-6);
    EXPECT_NEAR(over->getX(), 160.0, 1e-4);
    EXPECT_NEAR(over->getY(), 200.0, 1e-4);
}

TEST_F(BlitableTest, RotateAttachedTurnsTheLayersOffset)
{
    auto object = placed("pivot", 100, 100);
    auto* over = placed("arm", 110, 100).release();
    object->addOverlay(over, true);
    // The offset (10, 0) turned by a quarter becomes (0, 10), so the layer moves from (110, 100)
    // to (100, 110) and takes on the angle itself.
    object->rotateAttached(over, std::numbers::pi / 2);
    EXPECT_NEAR(over->getX(), 100.0, 1e-9);
    EXPECT_NEAR(over->getY(), 110.0, 1e-9);
    EXPECT_NEAR(over->getMotionRho(), std::numbers::pi / 2, 1e-12);
    object->rotateAttached(nullptr, 1.0); // nothing to turn
}

TEST_F(BlitableTest, LayerVisibilitySwitchesEveryLayerOfTheList)
{
    auto object = placed("host", 0, 0);
    auto* over = new Blitable("over");
    auto* under = new Blitable("under");
    object->addOverlay(over, true);
    // A null entry can stand in the list, and the hide and show calls below must step over it.
    object->addOverlay(nullptr, true);
    object->addUnderlay(under, true);
    EXPECT_TRUE(object->hideOverlays());
    EXPECT_FALSE(over->isVisible());
    EXPECT_TRUE(under->isVisible());
    EXPECT_TRUE(object->hideUnderlays());
    EXPECT_FALSE(under->isVisible());
    EXPECT_TRUE(object->showOverlays());
    EXPECT_TRUE(object->showUnderlays());
    EXPECT_TRUE(over->isVisible());
    EXPECT_TRUE(under->isVisible());
}

TEST_F(BlitableTest, HintPointIsTheOffsetTurnedWithTheObject)
{
    auto object = placed("hinted", 100, 50);
    // The field is written directly, with no setter to recompute anything, so getHintPoint must
    // work from the current angle on each call. The offset (10, 0) then gives (100, 60) at a
    // quarter turn and (110, 50) at angle 0.
    object->rho_ = std::numbers::pi / 2;
    Vector2d point = object->getHintPoint();
    EXPECT_EQ(point.x_, 100.0);
    EXPECT_EQ(point.y_, 50.0) << "no offset: the position, whatever the angle";
    object->setHintOffsetXY(10, 0);
    point = object->getHintPoint();
    EXPECT_NEAR(point.x_, 100.0, 1e-9);
    EXPECT_NEAR(point.y_, 60.0, 1e-9);
    object->rho_ = 0.0;
    point = object->getHintPoint();
    EXPECT_EQ(point.x_, 110.0);

    object->setShowHint(false);
    EXPECT_FALSE(object->isHintShown());
    object->setShowHint(true);
    EXPECT_TRUE(object->isHintShown());
    EXPECT_FALSE(object->isHintForced());
}

TEST_F(BlitableTest, ScaleAndProgressSetters)
{
    auto object = withFrames(1);
    auto* over = new Blitable("over");
    object->addOverlay(over, true);
    object->setScale(2.0f);
    EXPECT_EQ(over->getScale(), 2.0f);
    EXPECT_EQ(object->getFrames()[0]->getScale(), 2.0f);

    EXPECT_TRUE(object->setAnimProgress(0.5f));
    // A refused NaN is reported by false and leaves the progress alone. Had it been stored, the
    // sum after it would be NaN too instead of 0.5 + 0.25.
    EXPECT_FALSE(object->setAnimProgress(NaN));
    EXPECT_FALSE(object->addAnimProgress(NaN));
    EXPECT_TRUE(object->addAnimProgress(0.25f));
    EXPECT_FLOAT_EQ(object->getAnimProgress(), 0.75f);
    object->setDrawEffectProgress(0.3f);
    object->setDrawEffectProgress(NaN);
    EXPECT_FLOAT_EQ(object->drawEffectProgress_, 0.3f);
}

// ---------------------------------------------------------------------------- textures

TEST_F(BlitableTest, LoadTextureRetainsItAndTakesItsSize)
{
    textures_.writePng("pic.png", test::TestImage(8, 4));
    // Created at 1 x 1, so the 8 x 4 found after loading can only come from the picture.
    auto object = placed("pic", 0, 0, 1, 1);
    ASSERT_TRUE(object->loadTexture("pic.png"));
    EXPECT_EQ(object->getWidth(), 8.0);
    EXPECT_EQ(object->getHeight(), 4.0);
    EXPECT_EQ(object->getTexture().path_, "/textures/pic.png");
    const std::uint64_t handle = object->getTexture().getHandle();
    // One load holds one use. The handle is copied beforehand because releasing clears the
    // object's texture, and the cache is then asked about a handle the object no longer has.
    EXPECT_EQ(ImageManager::getUseCount(handle), 1);

    object->releaseTexture();
    EXPECT_TRUE(object->getTexture().path_.empty());
    EXPECT_EQ(ImageManager::getUseCount(handle), -1) << "the last use gone, the cache dropped it";
    ASSERT_EQ(renderer_->deleted_.size(), 1u);
    EXPECT_EQ(renderer_->deleted_[0], handle);
}

TEST_F(BlitableTest, LoadTextureThatDoesNotDecodeLeavesNoTextureAndTheSize)
{
    textures_.writeFile("broken.png", "not an image");
    // A size unlike the default of placed(), so that keeping it is visible after the failed load.
    auto object = placed("pic", 0, 0, 30, 20);
    EXPECT_FALSE(object->loadTexture("broken.png"));
    EXPECT_FALSE(object->getTexture().isValid());
    EXPECT_EQ(object->getWidth(), 30.0);
}

TEST_F(BlitableTest, SetTextureKeepsTheAtlasRegionOfTheCurrentTexture)
{
    Texture region;
    region.path_ = "/textures/page.png";
    region.glId_ = 7;
    region.width_ = 16;
    region.height_ = 8;
    region.customTexels_ = true;
    // These four values and the region's size must survive the second setTexture, while the handle
    // comes from the new page. Taking the page's 64 x 32 would show the object at the size of the
    // whole atlas.
    region.txo_ = 0.25f;
    region.tyo_ = 0.5f;
    region.txc_ = 0.5f;
    region.tyc_ = 0.75f;
    Texture page;
    page.path_ = "/textures/page.png";
    page.glId_ = 8;
    page.width_ = 64;
    page.height_ = 32;

    Blitable object("atlas");
    EXPECT_FALSE(object.setTexture(Texture())) << "an invalid texture is refused";
    ASSERT_TRUE(object.setTexture(region));
    ASSERT_TRUE(object.setTexture(page));
    const Texture& kept = object.getTexture();
    EXPECT_EQ(kept.glId_, 8u);
    EXPECT_TRUE(kept.customTexels_);
    EXPECT_EQ(kept.txo_, 0.25f);
    EXPECT_EQ(kept.tyc_, 0.75f);
    EXPECT_EQ(kept.width_, 16);
    EXPECT_EQ(kept.height_, 8);
}

TEST_F(BlitableTest, SleepGivesTheTextureBackAndWakeUpTakesItAgain)
{
    textures_.writePng("a.png", test::TestImage(4, 4));
    textures_.writePng("b.png", test::TestImage(2, 2));
    auto object = placed("sleeper", 0, 0);
    ASSERT_TRUE(object->loadTexture("a.png"));
    auto* frame = new Blitable("frame");
    ASSERT_TRUE(frame->loadTexture("b.png"));
    object->addFrame(frame);

    // Sleeping drops the handle to 0 but keeps path and size: the path is what wakeUp loads from.
    // The cache is asked by name below, since the handle is gone.
    object->sleep();
    EXPECT_TRUE(object->isSleeping());
    EXPECT_TRUE(frame->isSleeping());
    EXPECT_EQ(object->getTexture().getHandle(), 0u);
    EXPECT_EQ(object->getTexture().path_, "/textures/a.png") << "the path stays for waking";
    EXPECT_EQ(object->getTexture().width_, 4);
    EXPECT_EQ(ImageManager::getUseCountByName("/textures/a.png"), -1) << "given back to the cache";

    object->wakeUp();
    EXPECT_FALSE(object->isSleeping());
    EXPECT_FALSE(frame->isSleeping());
    EXPECT_TRUE(object->getTexture().isValid());
    // Waking takes exactly one use again. A count of 2 would mean that the texture outlives the
    // object's release.
    EXPECT_EQ(ImageManager::getUseCount(object->getTexture().getHandle()), 1);
    EXPECT_EQ(ImageManager::getUseCount(frame->getTexture().getHandle()), 1);
}

TEST_F(BlitableTest, LowPerformanceModeKeepsUnmarkedObjectsAsleep)
{
    textures_.writePng("a.png", test::TestImage(4, 4));
    auto object = placed("heavy", 0, 0);
    ASSERT_TRUE(object->loadTexture("a.png"));
    object->setParam("ext", "");

    setLowPerformance(true);
    // Reports success although nothing is drawn, so callers cannot tell from the result that the
    // object was left out.
    EXPECT_TRUE(object->draw(nullptr));
    EXPECT_TRUE(object->isSleeping()) << "drawing in the mode put it to sleep";
    EXPECT_TRUE(renderer_->callsNamed("drawQuadImp").empty());
    object->wakeUp();
    EXPECT_TRUE(object->isSleeping()) << "it cannot wake in the mode";

    setLowPerformance(false);
    // Leaving the mode wakes nothing by itself; the next draw does that and draws its quad in the
    // same call.
    object->draw(nullptr);
    EXPECT_FALSE(object->isSleeping());
    EXPECT_EQ(renderer_->callsNamed("drawQuadImp").size(), 1u);
}

TEST_F(BlitableTest, DestructionGivesBackTheTextureAndDeletesWhatItOwns)
{
    textures_.writePng("a.png", test::TestImage(4, 4));
    auto object = withFrames(2);
    object->addOverlay(new Blitable("over"), true);
    object->addUnderlay(new Blitable("under"), false);
    // The destructor meets this null entry as well as the real layer.
    object->addOverlay(nullptr, true);
    object->setPhysical(new Physical(1));
    ASSERT_TRUE(object->loadTexture("a.png"));
    const std::uint64_t handle = object->getTexture().getHandle();
    object.reset(); // the sanitizer reports whatever is not deleted
    EXPECT_EQ(ImageManager::getUseCount(handle), -1) << "its last use given back";
}

// The panel, the list and the journal are read into again after a clear: what their own
// lists held goes, and they hold what the file gives.
TEST_F(BlitableTest, ReadingOverAnObjectDeletesTheFramesAndLayersItHeld)
{
    auto object = withFrames(2);
    object->addOverlay(new Blitable("old over"), true);
    object->addUnderlay(new Blitable("old under"), false);
    Blitable stored("stored");
    // Stored with the flag false, opposite to the old overlay, so the checks at the end tell the
    // read entry from a leftover one. Having no frames or underlays, it must also leave those
    // lists empty.
    stored.addOverlay(new Blitable("new over"), false);
    std::stringstream bytes;
    {
        boost::archive::binary_oarchive out(bytes, 0);
        registerTypes(out);
        out << boost::serialization::make_nvp("object", stored);
    }
    SnapshotIArchive in(bytes, 0);
    registerTypes(in);
    in >> boost::serialization::make_nvp("object", *object);
    // The sanitizer reports the old frames and layers if they are not deleted.
    EXPECT_TRUE(object->frames_.empty());
    EXPECT_TRUE(object->underlays_.empty());
    ASSERT_EQ(object->overlays_.size(), 1u);
    ASSERT_NE(object->overlays_[0].first, nullptr);
    EXPECT_EQ(object->overlays_[0].first->getName(), "new over");
    EXPECT_FALSE(object->overlays_[0].second);
}

// ---------------------------------------------------------------------------- physics and start/stop

TEST_F(BlitableTest, WithoutABodyThePhysicsAnswerNothing)
{
    Blitable object("plain");
    EXPECT_FALSE(object.isAwake());
    EXPECT_FALSE(object.hasBody());
    EXPECT_FALSE(object.drawDebug());
    EXPECT_FALSE(object.updatePhysics(20));
    EXPECT_FALSE(object.push(1.0f));
    EXPECT_EQ(object.getWorld(), nullptr);
    EXPECT_FALSE(object.createWorld(b2Vec2(0.0f, 10.0f)));
    EXPECT_FALSE(object.release());
    const Vector3d pose = object.getPose();
    EXPECT_TRUE(pose.x_ == 0.0 && pose.y_ == 0.0 && pose.rho_ == 0.0);
    // start and stop succeed without a body, as they also switch the effects; the other calls
    // answer false, null or a zero pose.
    EXPECT_TRUE(object.start());
    EXPECT_TRUE(object.stop());
    object.update(20);
}

TEST_F(BlitableTest, BodyIsAskedAndWakesAndSleepsWithTheObject)
{
    auto* world = new b2World(b2Vec2(0.0f, 10.0f));
    b2BodyDef definition;
    // A b2BodyDef describes a static body unless told otherwise, so the type is set before the
    // body is made.
    definition.type = b2_dynamicBody;
    // A pusher: its body sleeps while its object is stopped.
    auto* physical = new Physical(Physical::KIND_PUSHER);
    // Hands the world over to the Physical, which is why nothing here deletes it. The body belongs
    // to the world that created it and must not be deleted apart from it.
    physical->setOwnWorld(world);
    physical->setBody(world->CreateBody(&definition));

    Blitable object("physical");
    object.setPhysical(physical);
    EXPECT_TRUE(object.hasBody());
    EXPECT_TRUE(object.isAwake());
    EXPECT_TRUE(object.drawDebug()) << "an own world draws its debug view";
    object.stop();
    EXPECT_FALSE(object.isAwake());
    object.start();
    EXPECT_TRUE(object.isAwake());
}

TEST_F(BlitableTest, StartAndStopSwitchTheEffects)
{
    ParticleManager::instance().addEffect("still", std::make_unique<StillEffect>());
    Blitable object("host");
    object.addEffect("still", Vector3d(), 0.0f, 0.0f, 1, 1, false);
    // Particles are made during update, so without this step there would be nothing for stop and
    // start to switch.
    object.update(20);
    ASSERT_EQ(object.getPostEffect(0)->particles.size(), 1u);
    auto& effect = static_cast<StillEffect&>(*object.getPostEffect(0)->particles[0]);
    EXPECT_TRUE(object.stop());
    EXPECT_FALSE(object.isGenerating());
    EXPECT_FALSE(effect.running_);
    EXPECT_TRUE(object.start());
    EXPECT_TRUE(effect.running_);
}

TEST_F(BlitableTest, EffectsAreUpdatedOnlyWhileVisible)
{
    ParticleManager::instance().addEffect("still", std::make_unique<StillEffect>());
    Blitable object("host");
    object.addEffect("still", Vector3d(), 0.0f, 0.0f, -1, 3, false);
    object.hide();
    // A hidden object's generators do not run at all. The count of exactly 3 after show() and one
    // more update shows that the hidden step left nothing to catch up on.
    object.update(20);
    EXPECT_TRUE(object.getPostEffect(0)->particles.empty());
    object.show();
    object.update(20);
    EXPECT_EQ(object.getPostEffect(0)->particles.size(), 3u);
}

} // namespace
} // namespace vantor
