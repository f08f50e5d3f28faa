/*
 * Drives a clickable, draggable puzzle controller through its public calls and fields and checks
 * what the player would notice. A press goes into onLDown(), time passes through update(), and the
 * release arrives through the cursor; the length of the hold decides between a click, which steps
 * the key and arms a rule, and a drop, which rests the key and looks for a zone. The fixture's
 * lever carries pictures that log their drawing, while other tests read the armed rules, the event
 * log and the rule variable. Cursor and object registry are shared by the whole process, so they
 * are emptied around the fixture's tests.
 */
#include "scene/puzzles/PuzzleController.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/gui/Cursor.h"
#include "scene/logic/LogicManager.h"
#include "scene/object/Placable.h"
#include "scene/puzzles/PuzzleEventLog.h"
#include "support/LogCapture.h"
#include "support/PolymorphicRoundTrip.h"
#include "support/Rules.h"

namespace vantor {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Without FLAG_ENABLED a press is refused, and without FLAG_VISIBLE draw() draws nothing and
// returns false, so the lever needs these before a test begins.
constexpr std::uint64_t LIVE = FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE;
// Holding for exactly this long already counts as a drag: 199 ms clicks, 200 ms drops. It is a
// multiple of the 20 ms frame, so the drag loops reach it in exactly ten updates.
constexpr int PRESS_MS = 200;
// Expected in the log under "lever" after a release, whether it ended a click or a drop.
constexpr int RELEASED = 47;

// A picture that writes its name into a shared list when it is drawn.
class DrawProbe : public Blitable {
public:
    // The root is a virtual base: the most derived class names it.
    DrawProbe(const std::string& name, std::vector<std::string>* drawn) : Serializable(name), drawn_(drawn) {}
    bool drawClipped(const SDL_Rect* /*clip*/) override
    {
        if (drawn_ != nullptr)
            drawn_->push_back(getName());
        return true;
    }
    std::vector<std::string>* drawn_;
};

// The controller whose own picture reports itself as "self".
class ProbedController : public PuzzleController {
public:
    // Replaces the drawing of the controller's own picture, which makes its turn in its own draw
    // list visible next to that of the other entries.
    bool drawClipped(const SDL_Rect* /*clip*/) override
    {
        if (drawn_ != nullptr)
            drawn_->push_back("self");
        return true;
    }
    // Stays null until SetUp() connects it to the fixture's list; until then drawing records
    // nothing.
    std::vector<std::string>* drawn_ = nullptr;
};

// A plain picture without a list to write to (one that can be saved), else a probe.
Blitable* pictureAt(const std::string& name, double x, double y, std::vector<std::string>* drawn = nullptr)
{
    Blitable* picture = drawn != nullptr ? new DrawProbe(name, drawn) : new Blitable(name);
    picture->setPlacement(Vector5d(x, y, 20, 20, 0));
    return picture;
}

// "lever" stands at (100, 100), 40 x 40; a press of 200 ms or more drags it. Its key
// pictures k0, k1, k2 lie on it (k0 on its draw list over its own picture), with the
// angles 0, 0.5 and -0.5; an arm 40 above it moves with it and a wheel 50 right of it
// also turns. Rule i sets "t.rule" to i and re-arms itself.
class PuzzleControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both are static and outlive a test, so a press or an object left by an earlier one would
        // otherwise leak into this one.
        ObjectManager::clear();
        Cursor::clear();
        lever_.setName("lever");
        lever_.setFlags(LIVE);
        lever_.setPlacement(Vector5d(100, 100, 40, 40, 0));
        lever_.setParam("pressTime", std::to_string(PRESS_MS));
        lever_.isDraggable_ = true;
        lever_.isVisibleDragable_ = true;
        // The zeros between picture and angle are placeholders for the drag offsets, which a press
        // works out from where the parts stand at that moment.
        lever_.key_ = {{pictureAt("k0", 100, 100, &drawn_), 0, 0, 0.0f},
                       {pictureAt("k1", 100, 100, &drawn_), 0, 0, 0.5f},
                       {pictureAt("k2", 100, 100, &drawn_), 0, 0, -0.5f}};
        lever_.movable_ = {{pictureAt("arm", 100, 60, &drawn_), 0, 0, 0.0f}};
        lever_.rotable_ = {{pictureAt("wheel", 150, 100, &drawn_), 0, 0, 0.0f}};
        // The front entry is the slot a click exchanges for the new key's picture, and shownKey()
        // reads it there. The controller itself stays at the back.
        lever_.drawableList_ = {lever_.key_[0].object_, &lever_};
        // Six rules serve three zones with two keys off rest each: zone 1 with key 1 takes rule 0,
        // zone 3 with key 2 takes rule 5.
        for (int i = 0; i < 6; ++i)
            lever_.rules_.emplace_back("rule" + std::to_string(i),
                                       test::makeRule("lever", 0, {"$vset t.rule=" + std::to_string(i), "$reset"}));
        lever_.drawn_ = &drawn_;
    }
    void TearDown() override
    {
        // Some tests end with the lever still pressed. As a member of the fixture it is destroyed
        // after TearDown(), so the cursor has to let go of it here.
        Cursor::clear();
        ObjectManager::clear();
    }

    // A press at the point held for ms (frames of 20 ms and a last shorter one), then the
    // left button's release through the cursor.
    void pressFor(int ms, int x = 100, int y = 100)
    {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(lever_.onLDown(x, y));
        // 199 ms becomes nine frames of 20 and one of 19, so the press time adds up to exactly ms.
        // With 0 there is no update at all.
        for (; ms > 0; ms -= 20)
            lever_.update(ms < 20 ? ms : 20);
        Cursor::onLUp();
    }
    // Without an update between press and release, a rule armed by the click has not run yet, and
    // takeArmed() can still find it.
    void click() { pressFor(0); }
    void moveTo(int x, int y) { Cursor::onMouseMove(x, y); }
    // The index of the one rule armed since the last call, -1 for none; all disarmed.
    int takeArmed()
    {
        // The search goes on after the first hit so that a second armed rule is reported instead
        // of overlooked.
        int armed = -1;
        for (std::size_t i = 0; i < lever_.rules_.size(); ++i)
            if (lever_.rules_[i].second.activated_) {
                EXPECT_EQ(armed, -1) << "two rules armed by one click";
                armed = static_cast<int>(i);
                // Disarmed here, or the next call would count this rule again beside the one armed
                // by the next click.
                lever_.rules_[i].second.reset();
            }
        return armed;
    }
    // Only the first `count` key positions are kept.
    void keepKeys(std::size_t count)
    {
        // The pictures are deleted before resize() drops the last pointers to them from key_.
        for (std::size_t k = count; k < lever_.key_.size(); ++k)
            delete lever_.key_[k].object_;
        lever_.key_.resize(count);
        // With no key left, the front entry would point at the deleted k0. For any higher count k0
        // survives and the list can stay.
        if (count == 0)
            lever_.drawableList_ = {&lever_};
    }
    std::string shownKey() const { return lever_.drawableList_.front()->getName(); }
    static Vector5d at(const Blitable* picture) { return picture->getPosition(); }
    double wheelAngle() const { return lever_.rotable_[0].object_->getPosition().rho_; }

    std::vector<std::string> drawn_;
    ProbedController lever_;
};

// ---------------------------------------------------------------- clicks and keys

struct KeyCase {
    const char* name;
    int keys;                      // entries of key_, the first ones of the fixture
    std::int32_t zone;             // zone of the last drop
    // These numbers are one above the rule index: 1 is key 1 in zone 1, 2 is key 2 in zone 1, and
    // 3 would be key 1 in zone 2.
    std::vector<std::int32_t> blocked;
    std::vector<int> keysAfterClicks; // keyStatus_ after each of four clicks
    std::vector<int> armed;           // rule armed by each click, -1 for none
};

// WithParamInterface adds only the parameter; TestWithParam would bring in ::testing::Test a
// second time beside the fixture's.
class ControllerKeys : public PuzzleControllerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ControllerKeys, ClicksStepThroughTheFreeKeysAndArmTheirRules)
{
    const KeyCase& c = GetParam();
    keepKeys(static_cast<std::size_t>(c.keys));
    lever_.zoneIndex_ = c.zone;
    lever_.blockedRules_ = c.blocked;
    std::vector<int> keys;
    std::vector<int> armed;
    for (int i = 0; i < 4; ++i) {
        click();
        keys.push_back(lever_.keyStatus_);
        // Read before any update, while the rule is still only armed.
        armed.push_back(takeArmed());
        EXPECT_THAT(test::takeEvents("lever"), ElementsAre(RELEASED));
    }
    EXPECT_EQ(keys, c.keysAfterClicks);
    // In "ThreeKeysAlternate" the first click gives key 1 and rule 2 * 1 + 1 - 3 = 0, the second
    // key 2 and rule 1, and the third skips rest and returns to key 1. In zone 4 key 1 gives 6,
    // one past the last rule, so nothing is armed.
    EXPECT_EQ(armed, c.armed);
    EXPECT_FALSE(Cursor::isDragging());
}

// Rule index 2 * zone + key - 3; a blocked combination is listed as 2 * zone + key - 2.
INSTANTIATE_TEST_SUITE_P(
    Controller, ControllerKeys,
    ::testing::Values(KeyCase{"TwoKeysNeverGoBackToRest", 2, 1, {}, {1, 1, 1, 1}, {0, 0, 0, 0}},
                      KeyCase{"ThreeKeysAlternate", 3, 1, {}, {1, 2, 1, 2}, {0, 1, 0, 1}},
                      KeyCase{"SecondZoneHasRulesOfItsOwn", 3, 2, {}, {1, 2, 1, 2}, {2, 3, 2, 3}},
                      KeyCase{"ABlockedKeyIsSkipped", 3, 1, {1}, {2, 2, 2, 2}, {1, 1, 1, 1}},
                      KeyCase{"BlockedInAnotherZoneOnly", 3, 2, {1}, {1, 2, 1, 2}, {2, 3, 2, 3}},
                      KeyCase{"EveryKeyBlockedFallsBackToRest", 3, 1, {1, 2}, {0, 0, 0, 0}, {-1, -1, -1, -1}},
                      KeyCase{"TwoKeysBlockedRests", 2, 1, {1}, {0, 0, 0, 0}, {-1, -1, -1, -1}},
                      KeyCase{"OneKeyStaysAtRest", 1, 1, {}, {0, 0, 0, 0}, {-1, -1, -1, -1}},
                      KeyCase{"BeforeAnyDropNoRuleFits", 3, 0, {}, {1, 2, 1, 2}, {-1, -1, -1, -1}},
                      KeyCase{"ThirdZone", 3, 3, {}, {1, 2, 1, 2}, {4, 5, 4, 5}},
                      KeyCase{"AZoneBeyondTheRules", 3, 4, {}, {1, 2, 1, 2}, {-1, -1, -1, -1}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(PuzzleControllerTest, AClickShowsTheKeysPictureAndTurnsTheWheelToItsAngle)
{
    lever_.zoneIndex_ = 1;
    click();
    EXPECT_EQ(shownKey(), "k1");
    // Key angles are floats while placements hold doubles, so the comparison is made in float.
    EXPECT_FLOAT_EQ(static_cast<float>(wheelAngle()), 0.5f);
    click();
    EXPECT_EQ(shownKey(), "k2");
    EXPECT_FLOAT_EQ(static_cast<float>(wheelAngle()), -0.5f);
    EXPECT_EQ(lever_.drawableList_.back(), &lever_) << "only the key picture is exchanged";
}

TEST_F(PuzzleControllerTest, ArmedRulesRunFromTheControllersOwnUpdate)
{
    lever_.zoneIndex_ = 1;
    click();
    // Run before the lever's own update, so that a rule run from the bus would already show in the
    // variable.
    test::runBusFrame();
    EXPECT_EQ(LogicManager::instance().get("t.rule"), "") << "the bus does not run the controller's rules";
    lever_.update(20);
    EXPECT_EQ(LogicManager::instance().get("t.rule"), "0");
    click();
    lever_.update(20);
    EXPECT_EQ(LogicManager::instance().get("t.rule"), "1");
    // The third click is back at key 1, so rule 0 is needed a second time; its "$reset" is what
    // lets it run again.
    click();
    lever_.update(20);
    EXPECT_EQ(LogicManager::instance().get("t.rule"), "0") << "a rule that re-arms itself runs again";
}

TEST_F(PuzzleControllerTest, ABadRuleIndexOrNoKeysArmNothingAndAreLogged)
{
    test::LogCapture log;
    lever_.zoneIndex_ = 0;
    // Zone 0 with key 1 gives 2 * 0 + 1 - 3 = -2, below the first rule.
    click();
    EXPECT_EQ(takeArmed(), -1);
    EXPECT_THAT(log.takeTexts(), Contains(HasSubstr("controller \"lever\" has no rule -2")));
    EXPECT_FLOAT_EQ(static_cast<float>(wheelAngle()), 0.5f) << "the key itself still moves";

    // A zone as far off as content can name picks no rule either, counted in wide numbers.
    for (const std::int32_t zone :
         {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(zone);
        lever_.zoneIndex_ = zone;
        // Back at rest, so that the click reaches key 1 and the expected index is 2 * zone + 1 -
        // 3.
        lever_.keyStatus_ = 0;
        click();
        EXPECT_EQ(takeArmed(), -1);
        // For the largest zone this is 4294967292 and for the smallest -4294967298, both outside
        // 32 bits, so the test widens before it multiplies.
        EXPECT_THAT(log.takeTexts(), Contains(HasSubstr("controller \"lever\" has no rule "
                                                        + std::to_string(2 * std::int64_t{zone} - 2))));
    }

    lever_.zoneIndex_ = 1;
    keepKeys(0);
    click();
    // The loop above left key 1 behind, so a click without key positions has to put the status
    // back to 0.
    EXPECT_EQ(lever_.keyStatus_, 0);
    EXPECT_EQ(takeArmed(), -1);
    EXPECT_THAT(log.takeTexts(), Contains(HasSubstr("controller \"lever\" has no key positions")));
    EXPECT_FLOAT_EQ(static_cast<float>(wheelAngle()), 0.5f);
}

// ---------------------------------------------------------------- press timing and drag

struct PressCase {
    const char* name;
    int heldMs;
    bool isDrag;
};

class ControllerPress : public PuzzleControllerTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ControllerPress, AShortPressClicksALongOneDrops)
{
    const PressCase& c = GetParam();
    // The zone holds the lever where it stands and snaps it to the same point, so a long press
    // without any movement is already a drop into zone 1.
    lever_.zoneList_ = {{Vector4d(100, 100, 60, 60), Vector2d(100, 100)}};
    lever_.zoneIndex_ = 2; // a drop makes it 1, a click keeps it
    pressFor(c.heldMs);
    // The release does not clear the time; the sum of the frames can still be read afterwards.
    EXPECT_EQ(lever_.pressTime_, c.heldMs);
    EXPECT_FALSE(lever_.isPressed_);
    EXPECT_EQ(lever_.keyStatus_, c.isDrag ? 0 : 1);
    EXPECT_EQ(lever_.zoneIndex_, c.isDrag ? 1 : 2);
    EXPECT_THAT(test::takeEvents("lever"), ElementsAre(RELEASED));
}

INSTANTIATE_TEST_SUITE_P(Controller, ControllerPress,
                         ::testing::Values(PressCase{"Instant", 0, false}, PressCase{"JustShort", PRESS_MS - 1, false},
                                           PressCase{"ExactlyThePressTime", PRESS_MS, true},
                                           PressCase{"Longer", PRESS_MS + 150, true}),
                         [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

struct DragCase {
    const char* name;
    bool alongX, alongY;
    // Centre, then width and height: {100, 100, 200, 100} lets the controller go from 0 to 200 in
    // x and from 50 to 150 in y. A size of zero in one direction switches the whole limit off, and
    // a negative size counts by its amount.
    Vector4d area;
    int toX, toY;      // the pointer's end point; the press was at (110, 95)
    double endX, endY; // where the controller stands then
};

class ControllerDrag : public PuzzleControllerTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ControllerDrag, AHeldControllerFollowsThePointerWithItsParts)
{
    const DragCase& c = GetParam();
    lever_.setParam("dragX", c.alongX ? "true" : "false");
    lever_.setParam("dragY", c.alongY ? "true" : "false");
    lever_.dragZone_ = c.area;
    // The press is 10 right of the lever's centre and 5 above it, and that distance is kept: a
    // pointer at (310, 395) puts the lever at (300, 400).
    ASSERT_TRUE(lever_.onLDown(110, 95));
    moveTo(c.toX, c.toY);
    EXPECT_EQ(at(&lever_).x_, 100.0) << "not before the press time is up";
    for (int ms = 0; ms < PRESS_MS; ms += 20)
        lever_.update(20);
    // The same move is sent again because the first one came before the press time was up and had
    // no effect.
    moveTo(c.toX, c.toY);
    EXPECT_EQ(at(&lever_).x_, c.endX);
    EXPECT_EQ(at(&lever_).y_, c.endY);
    EXPECT_EQ(at(lever_.movable_[0].object_).x_, c.endX);
    EXPECT_EQ(at(lever_.movable_[0].object_).y_, c.endY - 40);
    EXPECT_EQ(at(lever_.rotable_[0].object_).x_, c.endX + 50);
    // Key 2 is not on the draw list, yet it has to move along, or it would appear at the old place
    // once a click shows it.
    EXPECT_EQ(at(lever_.key_[2].object_).y_, c.endY);
    EXPECT_EQ(Cursor::getMouseX(), c.toX) << "the pointer itself is not held back";
}

INSTANTIATE_TEST_SUITE_P(
    Controller, ControllerDrag,
    ::testing::Values(DragCase{"BothAxes", true, true, {}, 310, 395, 300, 400},
                      DragCase{"AlongXOnly", true, false, {}, 310, 395, 300, 100},
                      DragCase{"AlongYOnly", false, true, {}, 310, 395, 100, 400},
                      DragCase{"HeldInItsArea", true, true, {100, 100, 200, 100}, 310, 395, 200, 150},
                      DragCase{"AreaWithoutHeightHoldsNothing", true, true, {100, 100, 200, 0}, 310, 395, 300, 400},
                      DragCase{
                          "AreaOfNegativeSizeHoldsItTheSame", true, true, {100, 100, -200, -100}, 310, 395, 200, 150}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// A controller sent farther off than placements go stands where they stop, and is pressed and
// dragged from there with its offsets exact.
TEST_F(PuzzleControllerTest, AControllerFarOffIsPressedAndDraggedWithItsOffsetsExact)
{
    const auto most = static_cast<std::int32_t>(Placable::MOST_COORDINATE);
    lever_.setPlacement(Vector5d(1.0e12, 100, 40, 40, 0));
    EXPECT_EQ(at(&lever_).x_, Placable::MOST_COORDINATE);
    lever_.setParam("dragX", "true");
    const auto keyX = static_cast<std::int32_t>(at(lever_.key_[0].object_).x_);
    ASSERT_TRUE(lever_.onLDown(110, 95));
    // The controller's offset is its position minus the pointer's, while a part's offset is the
    // part's position minus the controller's.
    EXPECT_EQ(lever_.dragDX_, most - 110);
    EXPECT_EQ(lever_.key_[0].dragDX_, keyX - most);
    for (int ms = 0; ms < PRESS_MS; ms += 20)
        lever_.update(20);
    moveTo(10, 95);
    // The pointer went from 110 to 10, so the lever moves by exactly 100 even at the edge of the
    // coordinate range.
    EXPECT_EQ(at(&lever_).x_, static_cast<double>(most - 100));
}

TEST_F(PuzzleControllerTest, APressHeldToTheIntRangeIsHeldThere)
{
    constexpr std::int32_t MOST = std::numeric_limits<std::int32_t>::max();
    ASSERT_TRUE(lever_.onLDown(100, 100));
    // Set directly, since frames would take far too long to get here. Five below the limit, a 20
    // ms frame would overflow if it were simply added.
    lever_.pressTime_ = MOST - 5;
    lever_.update(20);
    EXPECT_EQ(lever_.pressTime_, MOST);
}

TEST_F(PuzzleControllerTest, ADropSnapsToTheLastZoneHoldingItAndRestsTheKey)
{
    lever_.setParam("dragX", "true");
    lever_.setParam("dragY", "true");
    // The second zone holds the first one's point: dropped in the first, it ends there.
    lever_.zoneList_ = {{Vector4d(300, 100, 100, 100), Vector2d(500, 100)},
                        {Vector4d(500, 100, 40, 40), Vector2d(520, 130)},
                        {Vector4d(100, 400, 20, 20), Vector2d(100, 420)}};
    lever_.zoneIndex_ = 1;
    click();
    ASSERT_EQ(shownKey(), "k1");
    // The tilt of 0.3 is there for the later check that a snap also sets the angle to zero.
    lever_.setPlacement(Vector5d(100, 100, 40, 40, 0.3));
    // Long enough for a drop, but no zone holds (100, 100): the zone number stays, and the key
    // still goes to rest.
    pressFor(PRESS_MS, 100, 100);
    EXPECT_EQ(lever_.zoneIndex_, 1) << "dropped where it was, outside every zone";
    EXPECT_EQ(lever_.keyStatus_, 0);
    EXPECT_EQ(shownKey(), "k0");

    ASSERT_TRUE(lever_.onLDown(100, 100));
    for (int ms = 0; ms < PRESS_MS; ms += 20)
        lever_.update(20);
    moveTo(350, 150); // the zone's corner: edges count
    Cursor::onLUp();
    EXPECT_EQ(lever_.zoneIndex_, 2);
    EXPECT_EQ(at(&lever_).x_, 520.0);
    EXPECT_EQ(at(&lever_).y_, 130.0);
    EXPECT_EQ(at(&lever_).rho_, 0.0);
    EXPECT_EQ(at(lever_.movable_[0].object_).x_, 520.0);
    EXPECT_EQ(at(lever_.movable_[0].object_).y_, 90.0);
    EXPECT_EQ(at(lever_.rotable_[0].object_).x_, 570.0);
    // Three releases have happened since the lever was set up and one entry is expected, so this
    // list is no count of releases.
    EXPECT_THAT(test::takeEvents("lever"), ElementsAre(RELEASED));
    click();
    // Zone 2 with key 1 gives rule 2 * 2 + 1 - 3 = 2. The rule armed by the first click has run
    // during the updates since then, so takeArmed() finds just this one.
    EXPECT_EQ(takeArmed(), 2) << "clicks now use the second zone's rules";
}

TEST_F(PuzzleControllerTest, ANonDraggableControllerIsHeldUntilAnotherPress)
{
    lever_.isDraggable_ = false;
    lever_.setParam("dragX", "true");
    ASSERT_TRUE(lever_.onLDown(100, 100));
    // The cursor takes hold of the controller even though it cannot be dragged; isDraggable_
    // decides how it is let go, not whether it is held.
    EXPECT_TRUE(Cursor::isDragged(&lever_));
    for (int ms = 0; ms < PRESS_MS; ms += 20)
        lever_.update(20);
    moveTo(300, 100);
    EXPECT_EQ(at(&lever_).x_, 100.0);
    Cursor::onLUp();
    EXPECT_TRUE(Cursor::isDragged(&lever_)) << "the left release does not reach it";
    EXPECT_THAT(test::takeEvents("lever"), IsEmpty());
    EXPECT_TRUE(lever_.onRDown(300, 100));
    EXPECT_FALSE(Cursor::isDragging());
    EXPECT_THAT(test::takeEvents("lever"), ElementsAre(RELEASED));
    // The return value is true with or without a hold, so only the event log tells the two right
    // presses apart.
    EXPECT_TRUE(lever_.onRDown(300, 100));
    EXPECT_THAT(test::takeEvents("lever"), IsEmpty()) << "a controller not held is not released again";
}

TEST_F(PuzzleControllerTest, ADisabledControllerIsNotPressed)
{
    lever_.clearFlags(FLAG_ENABLED);
    EXPECT_FALSE(lever_.onLDown(100, 100));
    // A refused press must leave no trace in the controller or in the cursor.
    EXPECT_FALSE(lever_.isPressed_);
    EXPECT_FALSE(Cursor::isDragging());
}

// ---------------------------------------------------------------- turning back

struct TurnCase {
    const char* name;
    int speed;
    int dt;
    double from, to;
    bool restShown; // the picture of key 0 is back
};

class ControllerTurnBack : public PuzzleControllerTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(ControllerTurnBack, RotatingPartsDriftBackToZero)
{
    const TurnCase& c = GetParam();
    lever_.zoneIndex_ = 1;
    // Shows k1 first; with k0 still in front, the check for the returned rest picture could not
    // fail.
    click();
    ASSERT_EQ(shownKey(), "k1");
    lever_.setParam("rotatespeed", std::to_string(c.speed));
    // The placement is read, given a new angle and written back, so the wheel turns without
    // leaving its place.
    Vector5d wheel = at(lever_.rotable_[0].object_);
    wheel.rho_ = c.from;
    lever_.rotable_[0].object_->setPlacement(wheel);
    lever_.update(c.dt);
    // With speed 1000 and a 20 ms frame the step is 1000 / 20000 = 0.05, so 0.5 becomes 0.45. From
    // -0.03 the same step would overshoot to 0.02, so it stops at 0. A frame of 0 ms would divide
    // by zero and has to leave the angle alone.
    EXPECT_NEAR(wheelAngle(), c.to, 1e-9);
    EXPECT_EQ(shownKey(), c.restShown ? "k0" : "k1");
}

// The step is rotatespeed / (dt * 1000) radians.
INSTANTIATE_TEST_SUITE_P(
    Controller, ControllerTurnBack,
    ::testing::Values(TurnCase{"Forward", 1000, 20, 0.5, 0.45, false},
                      TurnCase{"Backward", 1000, 20, -0.5, -0.45, false},
                      TurnCase{"LongerFramesTurnLess", 1000, 40, 0.5, 0.475, false},
                      TurnCase{"ExactlyOneStep", 1000, 20, 0.05, 0.0, true},
                      TurnCase{"LessThanAStepArrives", 1000, 20, -0.03, 0.0, true},
                      TurnCase{"NoSpeedNoTurn", 0, 20, 0.5, 0.5, false},
                      TurnCase{"AFrameOfNoTimeTurnsNothing", 1000, 0, 0.5, 0.5, false}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- drawing and properties

TEST_F(PuzzleControllerTest, TheDrawListIsDrawnFromItsLastEntry)
{
    lever_.drawableList_ = {lever_.movable_[0].object_, lever_.key_[0].object_, &lever_};
    EXPECT_TRUE(lever_.draw(nullptr));
    EXPECT_THAT(drawn_, ElementsAre("self", "k0", "arm"));
    drawn_.clear();
    ASSERT_TRUE(lever_.onLDown(100, 100));
    EXPECT_TRUE(lever_.draw(nullptr));
    EXPECT_THAT(drawn_, ElementsAre("self", "k0", "arm")) << "held, it still draws in place";
    drawn_.clear();
    // Held and with this switched off, the controller leaves out only its own picture; the rest of
    // its list is still drawn.
    lever_.isVisibleDragable_ = false;
    EXPECT_TRUE(lever_.draw(nullptr));
    EXPECT_THAT(drawn_, ElementsAre("k0", "arm"));
    drawn_.clear();
    lever_.clearFlags(FLAG_VISIBLE);
    EXPECT_FALSE(lever_.draw(nullptr));
    EXPECT_THAT(drawn_, IsEmpty());
    lever_.removeDrawable(lever_.key_[0].object_);
    // Added at the end of the list, which is drawn from the back, so the wheel would now be drawn
    // before the others.
    lever_.addDrawable(lever_.rotable_[0].object_);
    EXPECT_THAT(lever_.drawableList_, ElementsAre(lever_.movable_[0].object_, &lever_, lever_.rotable_[0].object_));
}

TEST_F(PuzzleControllerTest, PropertiesAreReadAndPassedOn)
{
    struct Case {
        const char* name;
        const char* value;
        std::int32_t speed, pressTime;
        bool alongX, alongY;
    };
    const Case cases[] = {
        {"rotatespeed", "12", 12, PRESS_MS, false, false},
        {"rotatespeed", "fast", 0, PRESS_MS, false, false},
        {"pressTime", "350", 0, 350, false, false},
        {"pressTime", "soon", 0, PRESS_MS, false, false},
        {"dragX", "true", 0, PRESS_MS, true, false},
        {"dragX", "True", 0, PRESS_MS, false, false},
        {"dragY", "true", 0, PRESS_MS, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        // Reset for each case, or the 12 read by the first one would still be there in the next. A
        // value that is no number must leave the number set here.
        lever_.rotateSpeed_ = 0;
        lever_.timeForPress_ = PRESS_MS;
        lever_.isDragX_ = lever_.isDragY_ = false;
        EXPECT_TRUE(lever_.setParam(c.name, c.value));
        EXPECT_EQ(lever_.rotateSpeed_, c.speed);
        EXPECT_EQ(lever_.timeForPress_, c.pressTime);
        EXPECT_EQ(lever_.isDragX_, c.alongX);
        EXPECT_EQ(lever_.isDragY_, c.alongY);
    }
    EXPECT_TRUE(lever_.setParam("visible", "false"));
    EXPECT_FALSE(lever_.isVisible()) << "the bases' properties still apply";
    // An unknown name also returns true, so the result does not tell whether a property exists.
    EXPECT_TRUE(lever_.setParam("nonsense", "1"));
}

TEST_F(PuzzleControllerTest, ANewControllerIsTakenByTheCursorAndDrawnInPlace)
{
    const PuzzleController fresh;
    EXPECT_EQ(fresh.getType(), PuzzleController::OT_PUZZLECONTROLLER);
    EXPECT_FALSE(fresh.isDrawByDrag());
    EXPECT_THAT(lever_.getXmlAttributes(), HasSubstr("drag=\""));
}

// ---------------------------------------------------------------- saving mid-play

TEST_F(PuzzleControllerTest, AControllerSavedMidPlayComesBackTheSame)
{
    // A plain controller with plain pictures, because the probes of the fixture are not made for
    // saving.
    PuzzleController lever;
    lever.setName("lever");
    lever.setFlags(LIVE);
    lever.setPlacement(Vector5d(100, 100, 40, 40, 0));
    lever.timeForPress_ = PRESS_MS;
    lever.isDraggable_ = true;
    lever.key_ = {{pictureAt("k0", 100, 100), 0, 0, 0.0f},
                  {pictureAt("k1", 100, 100), 0, 0, 0.5f},
                  {pictureAt("k2", 100, 100), 0, 0, -0.5f}};
    lever.rotable_ = {{pictureAt("wheel", 150, 100), 0, 0, 0.0f}};
    // The list points into the controller's own keys and back at the controller itself, so saving
    // has to cope with shared pointers and a cycle.
    lever.drawableList_ = {lever.key_[0].object_, &lever};
    lever.rules_ = {{"up", test::makeRule("lever", 0, {"$vset t.rule=up", "$reset"})},
                    {"down", test::makeRule("lever", 0, {"$vset t.rule=down", "$reset"})}};
    lever.zoneIndex_ = 1;
    // 2 * 1 + 2 - 2 = 2 in the numbering of blocked combinations.
    lever.blockRule(2); // key 2 in zone 1
    ASSERT_TRUE(lever.onLDown(100, 100));
    lever.update(20);
    Cursor::onLUp(); // a click: key 1, rule "up" armed and not yet run
    ASSERT_TRUE(lever.onLDown(100, 100));
    lever.update(20); // pressed again, mid-press

    const std::string saved = test::writeThroughPointer(&lever);
    std::unique_ptr<Serializable> loaded(test::readThroughPointer(saved));
    // Saving the loaded controller again must give the same text, which covers every saved field
    // without naming it.
    EXPECT_EQ(test::writeThroughPointer(loaded.get()), saved);
    auto& copy = dynamic_cast<PuzzleController&>(*loaded);
    // The list must point at the copy's own key picture, not at a second picture loaded beside it.
    EXPECT_EQ(copy.drawableList_.front(), copy.key_[1].object_);
    EXPECT_EQ(copy.drawableList_.back(), &copy);
    copy.update(20);
    EXPECT_EQ(LogicManager::instance().get("t.rule"), "up");
    // 20 ms counted before saving and 20 ms after loading.
    EXPECT_EQ(copy.pressTime_, 40) << "the press goes on counting";
    // The original was pressed and never released, so the cursor is emptied before the copy is
    // pressed.
    Cursor::clear();
    // Overwrites the earlier "up", so that the last check can only pass if the rule runs again.
    LogicManager::instance().set("t.rule", "none");
    ASSERT_TRUE(copy.onLDown(100, 100));
    Cursor::onLUp();
    // The click starts from key 1, skips the blocked key 2 and the rest position, and lands on key
    // 1 again, which arms "up" once more.
    EXPECT_EQ(copy.keyStatus_, 1) << "key 2 is blocked in zone 1";
    copy.update(20);
    EXPECT_EQ(LogicManager::instance().get("t.rule"), "up");
    EXPECT_FLOAT_EQ(static_cast<float>(copy.rotable_[0].object_->getPosition().rho_), 0.5f);
}

} // namespace
} // namespace vantor
