/*
 * Checks how an effect object flies along waypoints, posts path events, warms up, parses
 * properties, owns its mask and draws, using probe effects and a recording renderer instead of
 * real particles and a real screen. The tests register probe effects by name, build an object
 * whose generators spawn them, advance it with update calls, and then read positions, the event
 * bus or the renderer's call list. Low-performance mode, the effects switch, the event bus and the
 * cursor offset are shared by the whole process, so the fixtures reset them around each test. The
 * drawing tests add a renderer that has to be installed before the base fixture is set up.
 */
#include "scene/object/EffectObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/base/LowPerformance.h"
#include "scene/effects/ParticleManager.h"
#include "scene/object/EffectGenerator.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/ObjectManager.h"
#include "scene/renderer/ImageManager.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/scenes/SceneManager.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/LogCapture.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"
#include "support/TextureFolder.h"

namespace vantor {
namespace {

using test::CurrentRecordingRenderer;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::EndsWith;
using ::testing::IsEmpty;

// At this step length a speed of 1000 px/s gives 1000 * 20 / 1000 = 20 px a frame, which is the
// basis of the expected positions below.
constexpr int FRAME_MS = 20;

// A running effect that never ends: it remembers where it was put and how long
// it ran, and draws one quad with a texture named after it, so that its place
// among the renderer's calls shows.
class ProbeEffect : public IEffects {
public:
    // The tag becomes the texture path, so a drawn probe appears as "quad:spark" in the draw
    // sequence.
    explicit ProbeEffect(std::string tag) { texture_.path_ = std::move(tag); }
    bool isAlive() override { return true; }
    bool isEmpty() override { return false; }
    bool doDraw() override
    {
        // One default vertex serves for the four corners, because the tests look only at the order
        // and texture of the quad and not at its shape.
        const Vertex v;
        getRenderer().drawQuad(v, v, v, v, texture_);
        return true;
    }
    bool update(int dt) override
    {
        // Sums the milliseconds received, so the warm-start test can read the total simulated time
        // whatever the step size was.
        age_ += dt;
        return true;
    }
    void stop() override {}
    void start() override {}
    void setPosition(double x, double y) override
    {
        x_ = x;
        y_ = y;
    }
    void setName(const std::string&) override {}
    // Copies the whole probe, including age and position, so a clone taken from an unplayed probe
    // starts at age 0 and at the origin.
    std::unique_ptr<IEffects> clone() const override { return std::make_unique<ProbeEffect>(*this); }
    std::size_t getParticleCount() override { return 0; }
    bool getParticleAlpha(std::size_t, float&) override { return false; }
    bool setParticleAlpha(std::size_t, float) override { return false; }

    int age_ = 0;
    double x_ = 0.0;
    double y_ = 0.0;

private:
    Texture texture_;
};

// A mask object that reports what reaches it.
class MaskProbe : public Blitable {
public:
    // Keeps a reference to the caller's log and writes to it even while being destroyed, so the
    // log must outlive the probe and whatever owns it.
    explicit MaskProbe(std::vector<std::string>& log) : Blitable("maskProbe"), log_(log) {}
    ~MaskProbe() override { log_.push_back("deleted"); }
    void sleep() override
    {
        log_.push_back("sleep");
        // The base call still runs, so the probe changes state like an ordinary Blitable and only
        // adds the log entry.
        Blitable::sleep();
    }
    void wakeUp() override
    {
        log_.push_back("wakeUp");
        Blitable::wakeUp();
    }

private:
    std::vector<std::string>& log_;
};

// One path event in comparable form. Kind 58 carries the 1-based number of the waypoint reached in
// typeMod, while kind 57 marks the end of the path with 0.
struct PathEvent {
    int frame;
    int kind;
    int typeMod;
    // The list matcher needs equality, and the PrintTo below makes GoogleTest print the fields
    // instead of raw bytes when a comparison fails.
    bool operator==(const PathEvent&) const = default;
};

void PrintTo(const PathEvent& e, std::ostream* os)
{
    *os << "{frame " << e.frame << ", kind " << e.kind << ", mod " << e.typeMod << "}";
}

// The path events (57, 58) queued since `from`, tagged with the frame.
void collectPathEvents(std::size_t& from, int frame, std::vector<PathEvent>& out)
{
    const auto& bus = ObjectManager::getBus();
    // The position is the caller's variable and moves past unrelated events too, so repeated calls
    // report an event once. It has to go back to 0 whenever the bus is cleared.
    for (; from < bus.size(); ++from) {
        const auto kind = static_cast<int>(bus[from].type_);
        if (bus[from].type_ == ObjectEvent::PathDone || bus[from].type_ == ObjectEvent::WaypointReached) {
            EXPECT_EQ(bus[from].source_, "spark");
            out.push_back(PathEvent{frame, kind, bus[from].typeMod_});
        }
    }
}

// Gives each test the same process-wide state and two registered probe effects, "spark" and
// "glow", which are the names the generators ask for.
class EffectObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::useUserDataFolder(home_);
        setLowPerformance(false);
        SceneManager::setEffectsEnabled(true);
        // Tests count events by the size of the bus, so entries left by an earlier test would
        // falsify them.
        ObjectManager::clear();
        ParticleManager::instance().addEffect("spark", std::make_unique<ProbeEffect>("spark"));
        ParticleManager::instance().addEffect("glow", std::make_unique<ProbeEffect>("glow"));
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test early, possibly with low-performance mode on or effects
        // off, so both are restored here as well.
        setLowPerformance(false);
        SceneManager::setEffectsEnabled(true);
        // The parallax test leaves a non-zero offset behind, which would shift objects in later
        // tests.
        Cursor::screenCenterOffset_ = Vector2d();
    }

    // An effect object "spark" at (x, y) spawning one effect, with a second
    // generator
    // ("glow") in the pre-draw list at the same place.
    static std::unique_ptr<EffectObject> makeObject(double x = 0.0, double y = 0.0)
    {
        auto object = std::make_unique<EffectObject>("spark", Vector3d(x, y, 0.0), 1);
        // This generator ends up as pre effect 0, while the one made by the constructor is post
        // effect 0. Having both lets a test check that the two lists move together.
        object->addEffect("glow", Vector3d(x, y, 0.0), 0.0f, 0.0f, 1, EffectGenerator::MOST_KEPT, true);
        return object;
    }
    // Returns the first live probe of the post-draw generator, or null if there is no generator,
    // nothing has spawned yet, or the effect is of another type. The generator keeps ownership, so
    // the pointer must not outlive the object.
    static ProbeEffect* postEffect(EffectObject& object)
    {
        EffectGenerator* generator = object.getPostEffect(0);
        if (generator == nullptr || generator->getEffects().empty())
            return nullptr;
        return dynamic_cast<ProbeEffect*>(generator->getEffects().front().get());
    }

    test::TempDir home_;
};

TEST_F(EffectObjectTest, ConstructionCarriesOnePostDrawGeneratorAndIsNeverUnderThePointer)
{
    EffectObject object("spark", Vector3d(40.0, 30.0, 0.5), 7);
    EXPECT_EQ(object.getName(), "spark");
    EXPECT_EQ(object.effect_, "");
    EXPECT_EQ(object.getType(), EffectObject::OT_EFFECT);
    EXPECT_TRUE(object.isVisible());
    EXPECT_FALSE(object.isEnabled());
    EXPECT_FALSE(object.isSensitive());
    EXPECT_EQ(object.maxCount_, 7);
    // The single count passed to the constructor fills both the maximum and the total.
    EXPECT_EQ(object.totalCount_, 7);
    EXPECT_EQ(object.trajectoryIdx_, -1);
    EXPECT_FALSE(object.hasTrajectory());
    EXPECT_EQ(object.mask_, nullptr);
    EXPECT_DOUBLE_EQ(object.getX(), 40.0);
    EXPECT_DOUBLE_EQ(object.getY(), 30.0);

    ASSERT_EQ(object.getPreEffectCount(), 0);
    ASSERT_EQ(object.getPostEffectCount(), 1);
    const EffectGenerator& generator = *object.getPostEffect(0);
    EXPECT_EQ(generator.effectName_, "spark");
    EXPECT_EQ(generator.totalCount_, 7);
    // The object's own maxCount_ of 7 is not handed on: the generator gets the constant MOST_KEPT,
    // and only the total count is shared.
    EXPECT_EQ(generator.maxCount_, EffectGenerator::MOST_KEPT);
    EXPECT_DOUBLE_EQ(generator.getPosition().x_, 40.0);
    EXPECT_DOUBLE_EQ(generator.getPosition().y_, 30.0);

    // Whatever its rectangle, the pointer never finds it.
    object.setPlacement(Vector5d(40.0, 30.0, 100.0, 100.0, 0.0));
    EXPECT_FALSE(object.isInside(40, 30));
    EXPECT_FALSE(object.isInside(10, 10));

    // A default-constructed object has no generator and still reports the static type, unlike one
    // built with an effect name.
    EffectObject loaded;
    EXPECT_EQ(loaded.getName(), "undefined");
    EXPECT_EQ(loaded.getType(), DynamicObject::OT_STATIC);
    EXPECT_EQ(loaded.getPostEffectCount(), 0);
    EXPECT_TRUE(loaded.trajectory_.empty());
}

// ---------------------------------------------------------------- travel

struct Waypoint {
    double x;
    double y;
    // In px per second, for the leg that leaves this waypoint. The last waypoint of a path has no
    // such leg, so the table gives it 0 except where there is only one.
    float speed;
    // Milliseconds to wait on this waypoint before leaving it.
    int time;
    // Whether the generators should be generating once this waypoint is reached.
    bool active;
};

// Expected position and generation state after a given frame. Samples must be listed in ascending
// frame order, because the check walks through them once and never goes back.
struct Sample {
    int frame;
    double x;
    double y;
    bool generating;
};

struct TravelCase {
    const char* name;
    std::vector<Waypoint> path;
    // Built with addTrajectoryPoint and never started, as step sequences build
    // flight paths; else loaded as a whole and started.
    bool builtPointByPoint;
    // When set, reaching the last waypoint switches generation off even if that waypoint is
    // active.
    bool stopOnDone;
    int frames;
    std::vector<PathEvent> events; // frame 0: posted by start
    std::vector<Sample> samples;   // frame 0: right after start
    // Expected trajectoryIdx_ after the last frame: the 0-based index of the waypoint being flown
    // to, or -1 when no travel is under way.
    int finalIndex;
};

// Arrival frames follow from speed and wait. A 500 ms wait uses up 25 frames, so at 10 px a frame
// the 100 px leg shows 10 px in frame 26 and ends in frame 35. At 250 px/s the leg to (30, 40) is
// 50 px long at 5 px a frame and ends in frame 10; the next 100 px at 20 px a frame end in frame
// 15. At 3000 px/s a frame covers 60 px, far more than the 7.6 px to (7, -3), so the first frame
// already lands there.
const TravelCase TRAVEL_CASES[] = {
    {"straight line, 20 px a frame",
     {{0, 0, 1000, 0, true}, {100, 0, 0, 0, true}},
     false,
     false,
     7,
     {{0, 58, 1}, {5, 58, 2}, {5, 57, 0}},
     {{0, 0, 0, true}, {1, 20, 0, true}, {3, 60, 0, true}, {5, 100, 0, true}, {7, 100, 0, true}},
     -1},
    {"nothing moves while the first waypoint waits 500 ms",
     {{0, 0, 500, 500, true}, {0, 100, 0, 0, true}},
     false,
     false,
     36,
     {{0, 58, 1}, {35, 58, 2}, {35, 57, 0}},
     {{1, 0, 0, true}, {25, 0, 0, true}, {26, 0, 10, true}, {34, 0, 90, true}, {35, 0, 100, true}},
     -1},
    {"each waypoint reached switches generation to its own state",
     {{0, 0, 250, 0, true}, {30, 40, 1000, 0, false}, {30, 140, 0, 0, true}},
     false,
     false,
     16,
     {{0, 58, 1}, {10, 58, 2}, {15, 58, 3}, {15, 57, 0}},
     {{5, 15, 20, true}, {9, 27, 36, true}, {10, 30, 40, false}, {12, 30, 80, false}, {15, 30, 140, true}},
     -1},
    {"a step past the waypoint lands on it; the end stops generation",
     {{0, 0, 3000, 0, true}, {7, -3, 0, 0, true}},
     false,
     true,
     3,
     {{0, 58, 1}, {1, 58, 2}, {1, 57, 0}},
     {{1, 7, -3, false}, {3, 7, -3, false}},
     -1},
    {"a single waypoint never travels",
     {{10, 10, 1000, 0, true}},
     false,
     false,
     5,
     {},
     {{0, 0, 0, true}, {5, 0, 0, true}},
     -1},
    {"the generators stop short while the path goes on",
     {{0, 0, 500, 0, true}, {0, 100, 0, 0, true}},
     false,
     false,
     4,
     {{0, 58, 1}},
     {{4, 0, 40, true}},
     1},
    {"a negative speed holds the generators on their waypoint",
     {{0, 0, -100, 0, true}, {50, 0, 0, 0, true}},
     false,
     false,
     3,
     {{0, 58, 1}},
     {{3, 0, 0, true}},
     1},
    {"a path built point by point flies from where the object is to the second "
     "point",
     {{50, 50, 1000, 0, true}, {0, 100, 0, 0, true}},
     true,
     false,
     6,
     {{5, 58, 2}, {5, 57, 0}},
     {{1, 0, 20, true}, {4, 0, 80, true}, {5, 0, 100, true}},
     -1},
};

// Plays each path frame by frame, comparing positions at the sampled frames and the complete event
// list at the end.
TEST_F(EffectObjectTest, TravelsAlongWaypointsPostingItsEvents)
{
    for (const TravelCase& c : TRAVEL_CASES) {
        SCOPED_TRACE(c.name);
        // The event position below restarts at 0 for each case, so the bus has to be empty again.
        ObjectManager::clear();
        auto object = makeObject();
        object->stopOnTrajectoryDone_ = c.stopOnDone;
        for (const Waypoint& w : c.path) {
            const Vector5d coord(w.x, w.y, 0.0, 0.0, 0.0);
            if (c.builtPointByPoint)
                object->addTrajectoryPoint(coord, w.speed, w.time, w.active);
            else
                object->trajectory_.emplace_back(coord, w.speed, w.time, w.active);
        }
        // Holds for a single waypoint too, although such a path posts no events and leaves the
        // index at -1.
        EXPECT_TRUE(object->hasTrajectory());

        std::vector<PathEvent> events;
        std::size_t seen = 0;
        auto sample = c.samples.begin();
        // Runs after each frame, collecting new events first so that they carry the frame in which
        // they were posted, and then comparing the samples due for it.
        const auto check = [&](int frame) {
            collectPathEvents(seen, frame, events);
            for (; sample != c.samples.end() && sample->frame == frame; ++sample) {
                SCOPED_TRACE("frame " + std::to_string(frame));
                // The pre-draw and post-draw generators start at the same place, so one expected
                // position serves for both.
                for (const Vector5d p : {object->getPreEffectPosition(0), object->getPostEffectPosition(0)}) {
                    EXPECT_NEAR(p.x_, sample->x, 1e-9);
                    EXPECT_NEAR(p.y_, sample->y, 1e-9);
                }
                // The live effect is carried along with its generator.
                const ProbeEffect* effect = postEffect(*object);
                // Leaves only the lambda, not the test. The sample is then not advanced, so the
                // check for leftover samples after the loop fails as well.
                ASSERT_NE(effect, nullptr);
                EXPECT_NEAR(effect->x_, sample->x, 1e-9);
                EXPECT_NEAR(effect->y_, sample->y, 1e-9);
                EXPECT_EQ(object->isGenerating(), sample->generating);
                // The object's flag alone is not enough: the new state must also have reached its
                // generators.
                EXPECT_EQ(object->getPreEffect(0)->isGenerating(), sample->generating);
            }
        };

        // A started path posts event 58 for waypoint 1 at once. A path built point by point skips
        // that, so its first event is the arrival at waypoint 2, and its first point (50, 50) is
        // never visited.
        if (!c.builtPointByPoint)
            EXPECT_TRUE(object->start());
        else
            object->update(0); // spawns the effects without starting
        // Frame 0 covers what start itself posted and placed, before any time has passed.
        check(0);
        for (int frame = 1; frame <= c.frames; ++frame) {
            object->update(FRAME_MS);
            check(frame);
        }
        EXPECT_TRUE(sample == c.samples.end()) << "samples past the last frame";
        // Compares order and number as well, so an extra or repeated event fails the case.
        EXPECT_THAT(events, ElementsAreArray(c.events));
        EXPECT_EQ(object->trajectoryIdx_, c.finalIndex);
    }
}

// Stopping and starting in mid-flight touches generation only; the position and the target
// waypoint stay as they were.
TEST_F(EffectObjectTest, StartWhileTravellingKeepsThePathAndPostsNothing)
{
    auto object = makeObject();
    object->trajectory_.emplace_back(Vector5d(0, 0, 0, 0, 0), 1000.0f, 0, true);
    object->trajectory_.emplace_back(Vector5d(100, 0, 0, 0, 0), 0.0f, 0, true);
    object->start();
    object->update(FRAME_MS);
    object->update(FRAME_MS);
    // Counted after two frames of travel, so the comparison below shows whether the second start
    // posts the first waypoint's event again.
    const std::size_t queued = ObjectManager::getBus().size();

    object->stop();
    EXPECT_FALSE(object->isGenerating());
    EXPECT_TRUE(object->start());
    EXPECT_TRUE(object->isGenerating());
    EXPECT_EQ(ObjectManager::getBus().size(), queued);
    EXPECT_EQ(object->trajectoryIdx_, 1);
    // Two frames at 20 px each, and no jump back to the first waypoint.
    EXPECT_NEAR(object->getPostEffectPosition(0).x_, 40.0, 1e-9);
}

// The first waypoint waits 40 ms, which uses up two frames, and the third frame flies the 20 px to
// the end.
TEST_F(EffectObjectTest, StartAfterThePathResetsTheWaitsAndFliesAgain)
{
    auto object = makeObject();
    object->trajectory_.emplace_back(Vector5d(0, 0, 0, 0, 0), 1000.0f, 40, true);
    object->trajectory_.emplace_back(Vector5d(20, 0, 0, 0, 0), 0.0f, 0, true);
    object->start();
    for (int frame = 0; frame < 3; ++frame)
        object->update(FRAME_MS);
    ASSERT_EQ(object->trajectoryIdx_, -1);
    // The finished wait stays in the timer after the path ends. Only the next start clears it;
    // without that the second flight would leave without waiting.
    EXPECT_EQ(object->trajectory_[0].timer_, 40);

    ObjectManager::clear();
    object->start();
    EXPECT_EQ(object->trajectory_[0].timer_, 0);
    EXPECT_EQ(object->trajectoryIdx_, 1);
    // The generators were at x = 20 when the path ended, so start has to put them back on the
    // first waypoint.
    EXPECT_DOUBLE_EQ(object->getPostEffectPosition(0).x_, 0.0);
    ASSERT_EQ(ObjectManager::getBus().size(), 1u);
    EXPECT_EQ(ObjectManager::getBus().front().typeMod_, 1);
}

// The timer is a 32-bit signed counter, so adding a frame near its maximum must stop at the
// maximum instead of overflowing into a negative value, which would make the wait start over.
TEST_F(EffectObjectTest, AWaitAsLongAsItsCounterEndsThereWithoutWrapping)
{
    constexpr std::int32_t LARGEST = std::numeric_limits<std::int32_t>::max();
    auto object = makeObject();
    object->trajectory_.emplace_back(Vector5d(0, 0, 0, 0, 0), 1000.0f, LARGEST, true);
    object->trajectory_.emplace_back(Vector5d(100, 0, 0, 0, 0), 0.0f, 0, true);
    object->start();
    // Set after start, since start resets the timers. Only 10 ms are left, so the 20 ms frame
    // would go 10 past the largest value.
    object->trajectory_[0].timer_ = LARGEST - 10;
    object->update(FRAME_MS);
    EXPECT_EQ(object->trajectory_[0].timer_, LARGEST) << "the wait is over";
    EXPECT_DOUBLE_EQ(object->getPostEffectPosition(0).x_, 0.0);
    // With the timer at its limit the wait counts as over, and this frame goes fully into travel:
    // 20 px at 1000 px/s.
    object->update(FRAME_MS);
    EXPECT_EQ(object->trajectory_[0].timer_, LARGEST);
    EXPECT_NEAR(object->getPostEffectPosition(0).x_, 20.0, 1e-9) << "and the effects fly on";
}

// The limit of 10000 ms is itself allowed without a warning; larger values, infinity included, are
// stored as 10000. NaN and negative values are stored as given, without a warning.
TEST_F(EffectObjectTest, AWarmStartLongerThanTheLongestRunIsCutWithAWarning)
{
    test::LogCapture log;
    const struct {
        const char* value;
        float delay;
        bool warned;
    } cases[] = {
        {"10000", 10000.0f, false},
        {"10001", 10000.0f, true},
        {"1e30", 10000.0f, true},
        {"inf", 10000.0f, true},
        // No warm start at all, as before.
        {"nan", std::numeric_limits<float>::quiet_NaN(), false},
        {"-1e30", -1e30f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EffectObject object("spark", Vector3d(0.0, 0.0, 0.0), 3);
        // A name different from the effect's shows that the warning identifies the object itself.
        object.setName("embers");
        EXPECT_TRUE(object.setParam("warmStartDelay", c.value));
        // NaN is not equal to itself, so it needs its own check.
        if (std::isnan(c.delay))
            EXPECT_TRUE(std::isnan(object.warmStartDelay_));
        else
            EXPECT_EQ(object.warmStartDelay_, c.delay);
        // The texts are taken in each round, so a warning from one value cannot count for the
        // next; "nan" directly follows three values that do warn.
        const std::vector<std::string> logged = log.takeTexts();
        // One single message has to contain the level, the quoted object name and the limit.
        const bool warned = std::any_of(logged.begin(), logged.end(), [](const std::string& text) {
            return text.find("WARNING") != std::string::npos && text.find("\"embers\"") != std::string::npos
                   && text.find("10000") != std::string::npos;
        });
        EXPECT_EQ(warned, c.warned);
    }
}

TEST_F(EffectObjectTest, LowPerformanceModeHaltsTravelUnlessTheObjectIsEnabledForIt)
{
    const struct {
        bool enabledOnLowPerformance;
        // Three frames of 20 px give 60 when travel goes on, and 0 when it is halted.
        double expectedX;
    } cases[] = {{false, 0.0}, {true, 60.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enabledOnLowPerformance);
        auto object = makeObject();
        object->isEnableOnLowPerformance_ = c.enabledOnLowPerformance;
        object->trajectory_.emplace_back(Vector5d(0, 0, 0, 0, 0), 1000.0f, 0, true);
        object->trajectory_.emplace_back(Vector5d(100, 0, 0, 0, 0), 0.0f, 0, true);
        object->start();
        // Switched on only after start, so the case covers the updates and not the start.
        setLowPerformance(true);
        for (int frame = 0; frame < 3; ++frame)
            object->update(FRAME_MS);
        setLowPerformance(false);
        EXPECT_NEAR(object->getPostEffectPosition(0).x_, c.expectedX, 1e-9);
    }
}

// ---------------------------------------------------------------- warm start

TEST_F(EffectObjectTest, WarmStartRunsTheObjectsOwnUpdateForTheDelay)
{
    // The delay is cut to whole milliseconds, so "250.9" runs 250; negative and unreadable values
    // run nothing.
    const struct {
        const char* delay;
        int expectedMs;
    } cases[] = {{"250", 250}, {"250.9", 250}, {"30", 30}, {"0", 0}, {"-40", 0}, {"soon", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        auto object = makeObject();
        // 100 px/s: the effects travel 1 px per 10 ms of warm-up.
        object->trajectory_.emplace_back(Vector5d(0, 0, 0, 0, 0), 100.0f, 0, true);
        object->trajectory_.emplace_back(Vector5d(100, 0, 0, 0, 0), 0.0f, 0, true);
        EXPECT_TRUE(object->setParam("warmStartDelay", c.delay));
        object->start();
        const ProbeEffect* effect = postEffect(*object);
        ASSERT_NE(effect, nullptr);
        // The age is still 0 after start, so the age read later comes from the warm start alone.
        // The pointer stays usable meanwhile because a probe never reports itself dead.
        ASSERT_EQ(effect->age_, 0);

        EXPECT_TRUE(object->warmStart());
        EXPECT_EQ(effect->age_, c.expectedMs);
        // At 100 px/s the path advances with the warm-up: 250 ms give 25 px and 30 ms give 3 px.
        EXPECT_NEAR(object->getPostEffectPosition(0).x_, c.expectedMs / 10.0, 1e-9);
        EXPECT_NEAR(object->getPreEffectPosition(0).x_, c.expectedMs / 10.0, 1e-9);
    }
}

TEST_F(EffectObjectTest, WarmStartStepsAreOneTenthOfASecond)
{
    // 100 px/s to a waypoint 15 px away, then on downwards: steps of 100 ms reach
    // it in the second step and fly 5 px on in the last 50 ms. One step of 250 ms
    // would stop on the waypoint, steps of a frame would be 9 px beyond it.
    auto object = makeObject();
    object->trajectory_.emplace_back(Vector5d(0, 0, 0, 0, 0), 100.0f, 0, true);
    object->trajectory_.emplace_back(Vector5d(15, 0, 0, 0, 0), 100.0f, 0, true);
    object->trajectory_.emplace_back(Vector5d(15, 100, 0, 0, 0), 0.0f, 0, true);
    object->warmStartDelay_ = 250.0f;
    object->start();
    EXPECT_TRUE(object->warmStart());
    // Index 2 means the corner was reached and the third waypoint is now the target. The second
    // step had 10 px to spend but only 5 px to go, and the rest is dropped rather than carried
    // round the corner.
    EXPECT_EQ(object->trajectoryIdx_, 2);
    EXPECT_NEAR(object->getPostEffectPosition(0).x_, 15.0, 1e-9);
    EXPECT_NEAR(object->getPostEffectPosition(0).y_, 5.0, 1e-9);
}

// ---------------------------------------------------------------- properties

struct PropertyCase {
    const char* name;
    const char* value;
    // Reads the value as text from wherever the case wants to look, either the object or its first
    // generator.
    std::function<std::string(EffectObject&)> read;
    const char* expected;
};

std::string boolText(bool b)
{
    return b ? "true" : "false";
}

const std::vector<PropertyCase>& propertyCases()
{
    // The properties differ in how they read bad input. Numbers use a leading numeric part, so "5
    // left" gives 5 and "1.25s" gives 1.25. Without one, maxCount keeps the constructor's 3, while
    // the delays become 0. "yes" counts as true for stopOnTrajectoryDone but as false for mask and
    // generate. Setting "generate" to false reaches the generator, whereas "effect" changes only
    // the object's field and leaves the generator on "spark".
    static const std::vector<PropertyCase> cases = {
        {"maxCount", "12", [](EffectObject& o) { return std::to_string(o.maxCount_); }, "12"},
        {"maxCount", "x", [](EffectObject& o) { return std::to_string(o.maxCount_); }, "3"},
        {"totalCount", "-1", [](EffectObject& o) { return std::to_string(o.totalCount_); }, "-1"},
        {"totalCount", "5 left", [](EffectObject& o) { return std::to_string(o.totalCount_); }, "5"},
        {"meanDelay", "0.5", [](EffectObject& o) { return std::to_string(o.meanDelay_); }, "0.500000"},
        {"meanDelay", "", [](EffectObject& o) { return std::to_string(o.meanDelay_); }, "0.000000"},
        {"varDelay", "1.25s", [](EffectObject& o) { return std::to_string(o.varDelay_); }, "1.250000"},
        {"warmStartDelay", "300", [](EffectObject& o) { return std::to_string(o.warmStartDelay_); }, "300.000000"},
        {"warmStartDelay", "none", [](EffectObject& o) { return std::to_string(o.warmStartDelay_); }, "0.000000"},
        {"mask", "true", [](EffectObject& o) { return boolText(o.useMask_); }, "true"},
        {"mask", "yes", [](EffectObject& o) { return boolText(o.useMask_); }, "false"},
        {"stopOnTrajectoryDone", "yes", [](EffectObject& o) { return boolText(o.stopOnTrajectoryDone_); }, "true"},
        {"stopOnTrajectoryDone", "maybe", [](EffectObject& o) { return boolText(o.stopOnTrajectoryDone_); }, "false"},
        {"generate", "false", [](EffectObject& o) { return boolText(o.isGenerating()); }, "false"},
        {"generate", "false", [](EffectObject& o) { return boolText(o.getPostEffect(0)->isGenerating()); }, "false"},
        {"generate", "yes", [](EffectObject& o) { return boolText(o.isGenerating()); }, "false"},
        {"effect", "smoke", [](EffectObject& o) { return o.effect_; }, "smoke"},
        {"effect", "smoke", [](EffectObject& o) { return o.getPostEffect(0)->effectName_; }, "spark"},
        // The bases never see an effect object's properties.
        {"name", "other", [](EffectObject& o) { return o.getName(); }, "spark"},
        {"hintText", "look", [](EffectObject& o) { return o.getHintText(); }, ""},
        {"cursor", "hand", [](EffectObject& o) { return o.getCursorAnimationName(); }, ""},
    };
    return cases;
}

TEST_F(EffectObjectTest, PropertiesAreAcceptedAndReadWithTheirOwnRules)
{
    for (const PropertyCase& c : propertyCases()) {
        SCOPED_TRACE(std::string(c.name) + " = \"" + c.value + "\"");
        // The count of 3 is the value that has to survive when maxCount is given unreadable text.
        EffectObject object("spark", Vector3d(0.0, 0.0, 0.0), 3);
        // "mask" = "yes" must clear a mask that was on.
        object.useMask_ = std::string(c.name) == "mask";
        // True is expected for unreadable values and for ignored properties such as "name" too, so
        // the result does not tell whether anything changed.
        EXPECT_TRUE(object.setParam(c.name, c.value));
        EXPECT_EQ(c.read(object), c.expected);
    }
}

TEST_F(EffectObjectTest, AttributeTextEndsWithTheEffectFields)
{
    EffectObject object("spark", Vector3d(0.0, 0.0, 0.0), 7);
    object.setParam("meanDelay", "0.5");
    object.setParam("mask", "true");
    object.setParam("effect", "a\"b");
    // Only the end is compared, as other attributes come before it. The quote in the effect name
    // must be escaped, or it would close the attribute early.
    EXPECT_THAT(object.getXmlAttributes(), EndsWith(" maxCount=\"7\" totalCount=\"7\" mask=\"true\" "
                                                    "meanDelay=\"0.5\" varDelay=\"0\" "
                                                    "effect=\"a&quot;b\""));
}

// ---------------------------------------------------------------- mask,
// parallax, ownership

TEST_F(EffectObjectTest, MaskIsOwnedSleepsWithTheObjectAndIsDeletedOnce)
{
    // Declared outside the block so that both logs still exist when the object's destructor
    // deletes the mask.
    std::vector<std::string> firstLog;
    std::vector<std::string> secondLog;
    {
        EffectObject object("spark", Vector3d(0.0, 0.0, 0.0), 1);
        // Ownership passes to the object with the call, so the test never deletes the probe.
        object.setMask(new MaskProbe(firstLog));
        object.setMask(new MaskProbe(secondLog)); // the first one goes
        EXPECT_THAT(firstLog, ElementsAre("deleted"));
        object.sleep();
        object.wakeUp();
        EXPECT_THAT(secondLog, ElementsAre("sleep", "wakeUp"));
    }
    // Still a single entry after the object is gone: the replaced mask was deleted on replacement
    // and not a second time.
    EXPECT_THAT(firstLog, ElementsAre("deleted"));
    EXPECT_THAT(secondLog, ElementsAre("sleep", "wakeUp", "deleted"));
}

TEST_F(EffectObjectTest, ParallaxShiftCarriesMaskAndWaypoints)
{
    std::vector<std::string> log;
    EffectObject object("spark", Vector3d(100.0, 100.0, 0.0), 1);
    // Kept only to read the position; the object owns the mask from setMask on.
    auto* mask = new MaskProbe(log);
    mask->setPlacement(Vector5d(10.0, 20.0, 4.0, 4.0, 0.0));
    object.setMask(mask);
    object.trajectory_.emplace_back(Vector5d(0, 0, 0, 0, 0), 10.0f, 0, true);
    object.trajectory_.emplace_back(Vector5d(50, 60, 0, 0, 0), 10.0f, 0, true);
    object.setMoveOffset(true);
    object.setMaxOffsetX(0.5f);
    object.setMaxOffsetY(0.25f);

    // The shift is the offset times the maximum per axis: 8 * 0.5 = 4 and 8 * 0.25 = 2, so the
    // mask goes from (10, 20) to (14, 22).
    Cursor::screenCenterOffset_ = Vector2d(8.0, 8.0); // shift (4, 2)
    EXPECT_TRUE(object.updateOffset());
    EXPECT_DOUBLE_EQ(mask->getX(), 14.0);
    EXPECT_DOUBLE_EQ(mask->getY(), 22.0);
    EXPECT_DOUBLE_EQ(object.trajectory_[1].coord_.x_, 54.0);
    EXPECT_DOUBLE_EQ(object.trajectory_[1].coord_.y_, 62.0);

    // The same offset again moves nothing; a smaller one moves back by the
    // difference.
    EXPECT_TRUE(object.updateOffset());
    Cursor::screenCenterOffset_ = Vector2d(4.0, 0.0); // shift (2, 0)
    // Only the change from (4, 2) to (2, 0) is applied, which is (-2, -2). The mask goes from (14,
    // 22) to (12, 20) and the first waypoint from (4, 2) to (2, 0).
    EXPECT_TRUE(object.updateOffset());
    EXPECT_DOUBLE_EQ(mask->getX(), 12.0);
    EXPECT_DOUBLE_EQ(mask->getY(), 20.0);
    EXPECT_DOUBLE_EQ(object.trajectory_[0].coord_.x_, 2.0);
    EXPECT_DOUBLE_EQ(object.trajectory_[0].coord_.y_, 0.0);

    // Without the parallax flag nothing is carried.
    object.setMoveOffset(false);
    Cursor::screenCenterOffset_ = Vector2d(20.0, 20.0);
    // With the flag still on, x would have shifted by 20 * 0.5 = 10. The call reports success
    // although nothing moves.
    EXPECT_TRUE(object.updateOffset());
    EXPECT_DOUBLE_EQ(mask->getX(), 12.0);
    EXPECT_DOUBLE_EQ(object.trajectory_[0].coord_.x_, 2.0);
}

// ---------------------------------------------------------------- drawing

class EffectObjectDrawTest : public EffectObjectTest {
protected:
    void SetUp() override
    {
        // Installation fails if the process already has another renderer. The skip then returns
        // before the base fixture is set up, but TearDown still runs, so it must not use
        // renderer_.
        renderer_ = CurrentRecordingRenderer::install();
        if (renderer_ == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        EffectObjectTest::SetUp();
        Cursor::heldObject_ = nullptr;
        textures_.writePng("mask.png", test::TestImage(8, 8));
        textures_.writePng("before.png", test::TestImage(8, 8));
        // Drops whatever was recorded during the setup, so a test starts with an empty call list.
        renderer_->clearCalls();
    }
    void TearDown() override
    {
        EffectObjectTest::TearDown();
        // Drops the loaded images so that they do not carry over to the next test; the texture
        // folder, being a member, still exists at this point.
        ImageManager::reset();
    }

    static std::unique_ptr<Blitable> picture(const std::string& image)
    {
        auto object = std::make_unique<Blitable>(image);
        EXPECT_TRUE(object->loadTexture(image));
        object->setPlacement(Vector5d(50.0, 50.0, 20.0, 20.0, 0.0));
        return object;
    }

    // The masking and batching calls and the quads ("quad:" and the image), in
    // order.
    std::vector<std::string> drawSequence() const
    {
        std::vector<std::string> out;
        for (const auto& call : renderer_->calls()) {
            if (call.name == "drawQuadImp") {
                const std::string& path = call.texturePath;
                // "/textures/" is 10 characters long and is cut off, so loaded images appear as
                // "mask.png". A probe's tag has no such prefix and is kept as it is.
                out.push_back("quad:" + (path.rfind("/textures/", 0) == 0 ? path.substr(10) : path));
            } else if (call.name == "flushQuadsImp" || call.name == "beginMask" || call.name == "applyMask" ||
                       call.name == "endMask") {
                out.push_back(call.name);
            }
        }
        return out;
    }

    CurrentRecordingRenderer* renderer_ = nullptr;
    test::TextureFolder textures_;
};

TEST_F(EffectObjectDrawTest, MaskClipsTheEffectsInBetweenFlushes)
{
    // The order matters because quads are batched. The first flush sends out quads queued earlier,
    // so they do not end up in the mask; the second one sends the mask's own quad before the mask
    // is applied. Only then may the effect quad follow, and endMask closes the clipping.
    const struct {
        const char* name;
        bool useMask;
        bool hasMask;
        bool spawned;
        std::vector<std::string> expected;
    } cases[] = {
        {"masked",
         true,
         true,
         true,
         {"flushQuadsImp", "beginMask", "quad:mask.png", "flushQuadsImp", "applyMask", "quad:spark", "endMask"}},
        {"mask switched on but no mask object: unclipped", true, false, true, {"flushQuadsImp", "quad:spark"}},
        {"mask object but masking off: unclipped", false, true, true, {"flushQuadsImp", "quad:spark"}},
        {"no live effect: nothing at all", true, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EffectObject object("spark", Vector3d(50.0, 50.0, 0.0), 1);
        object.useMask_ = c.useMask;
        if (c.hasMask)
            object.setMask(picture("mask.png").release());
        // Effects spawn on update, so leaving it out gives an object with nothing alive to draw,
        // and then not even a flush is expected.
        if (c.spawned)
            object.update(FRAME_MS);
        renderer_->clearCalls();
        EXPECT_TRUE(object.draw(nullptr));
        EXPECT_THAT(drawSequence(), ElementsAreArray(c.expected));
    }
}

// Counts the quads queued since the renderer began: a process of its own.
using EffectObjectDrawTestInAFreshProcess = EffectObjectDrawTest;
// The alias gives the test a suite name of its own, so it can be selected and run alone; the
// number of pending quads depends on what was drawn earlier in the process.
TEST_F(EffectObjectDrawTestInAFreshProcess, QuadsQueuedBeforeAreFlushedBeforeTheEffects)
{
    auto before = picture("before.png");
    EffectObject object("spark", Vector3d(50.0, 50.0, 0.0), 1);
    object.update(FRAME_MS);
    renderer_->clearCalls();
    before->draw(nullptr);
    object.draw(nullptr);
    const auto flushes = renderer_->callsNamed("flushQuadsImp");
    ASSERT_FALSE(flushes.empty());
    // Exactly one quad was waiting when the flush came, namely the picture drawn before. This
    // shows that it was still in the batch and goes out ahead of the effects.
    EXPECT_EQ(flushes.front().pendingQuads, 1u);
    EXPECT_THAT(drawSequence(), ElementsAre("quad:before.png", "flushQuadsImp", "quad:spark"));
}

TEST_F(EffectObjectDrawTest, SwitchedOffEffectsDrawNothingButTheObjectStillTravels)
{
    const struct {
        const char* name;
        bool effectsEnabled;
        bool visible;
        bool lowPerformance;
    } cases[] = {
        {"effects switched off", false, true, false},
        {"hidden", true, false, false},
        {"low-performance mode", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectManager::clear();
        auto object = makeObject();
        object->isEnableOnLowPerformance_ = false;
        object->trajectory_.emplace_back(Vector5d(0, 0, 0, 0, 0), 1000.0f, 0, true);
        // The path is 20 px long, so a single frame at 1000 px/s completes it.
        object->trajectory_.emplace_back(Vector5d(20, 0, 0, 0, 0), 0.0f, 0, true);
        object->start();
        SceneManager::setEffectsEnabled(c.effectsEnabled);
        if (!c.visible)
            object->hide();
        object->update(FRAME_MS);
        // Switched on after the update, because this object is not enabled for low-performance
        // mode and would otherwise not travel; here only the drawing is under test.
        setLowPerformance(c.lowPerformance);
        renderer_->clearCalls();
        EXPECT_TRUE(object->draw(nullptr));
        // Stricter than checking for missing quads: no flush or mask call may appear either.
        EXPECT_THAT(renderer_->calls(), IsEmpty());
        EXPECT_EQ(object->trajectoryIdx_, -1);
        EXPECT_EQ(ObjectManager::getBus().size(), 3u); // 58 (1), 58 (2), 57
        // Restored within the loop, since the next case starts its object before setting its own
        // switches.
        SceneManager::setEffectsEnabled(true);
        setLowPerformance(false);
    }
}

} // namespace
} // namespace vantor
