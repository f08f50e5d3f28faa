/*
 * Checks a lock puzzle whose elements each watch one moving part and catch it when it is clicked
 * inside a fix zone. Tests set a body awake or asleep and move its picture by hand, let the
 * element look at it through trackObject or the lock's update, then click and compare the posted
 * events. An element posts its own changes at once, and the lock reports done in a later update,
 * or directly when it is skipped or solved. The parts are found by name through the shared
 * ObjectManager, so they must be registered while elements watch them.
 */
#include "scene/puzzles/PuzzleLock.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/logic/ObjectManager.h"
#include "scene/object/DynamicObject.h"
#include "scene/physical/Physical.h"
#include "support/BusRecorder.h"
#include "support/LogCapture.h"
#include "support/PolymorphicRoundTrip.h"

namespace vantor {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A hidden lock watches nothing, and one that is hidden or insensitive refuses skip and solve, so
// the fixture starts with all three flags set.
constexpr std::uint64_t LIVE = FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE;

// A part of the lock: a 20 x 20 picture on a pushed body that slides right (force along
// +x) in a world of its own, and the element that watches it, its fix zone 40 x 40 about
// (200, 100).
class PuzzleLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectManager::clear();
        lock_.setName("lock");
        lock_.setFlags(LIVE);
    }
    void TearDown() override
    {
        // The elements go before the parts they watch, and each part is unregistered before it is
        // deleted, so that the manager is not left with a pointer to a dead object.
        lock_.elementsList_.clear();
        for (DynamicObject* part : parts_) {
            ObjectManager::unregisterObject(part);
            delete part;
        }
        ObjectManager::clear();
    }

    // Builds the part first and registers it under its name, then adds an element that refers to
    // it by that name alone. The part lives on the heap, so the returned reference stays good when
    // more parts are added.
    DynamicObject& addPart(const std::string& name, double x, int maxTry)
    {
        auto* part = new DynamicObject(name);
        part->setPlacement(Vector5d(x, 100, 20, 20, 0));
        auto* physical = new Physical(Physical::KIND_PUSHER);
        physical->setRef(0.0, 0.0, 0.0);
        PhysicDataDef def;
        def.type_ = Physical::KIND_PUSHER;
        def.position_ = part->getPosition();
        def.gravity_ = b2Vec2(0.0f, 0.001f);
        // The force points along +x, so a kick, which pushes against it, shows up as a velocity
        // towards the left.
        def.forceVector_ = b2Vec2(60.0f, 0.0f);
        def.forceDirection_ = b2Vec2(1.0f, 0.0f);
        def.firstImpulse_ = false;
        // A part starts at rest. Tests that need it moving wake its body themselves, and without
        // that no movement event is posted.
        def.sleepAtStart_ = true;
        physical->createPusher(def);
        part->setPhysical(physical);
        ObjectManager::registerObject(part);
        parts_.push_back(part);

        PuzzleLockElement element;
        // Events carry the element's name and clicks carry the part's, so the suffix keeps the two
        // apart in the expected lists.
        element.setName(name + "_catch");
        element.elementName_ = name;
        // The zone spans 180 to 220 in x. A part 20 wide at x = 200 covers 190 to 210 and lies
        // inside, while at 120 it covers 110 to 130 and lies outside.
        element.fixZone_ = Vector5d(200, 100, 40, 40, 0);
        element.maxTry_ = maxTry;
        lock_.elementsList_.push_back(element);
        return *part;
    }
    // Looked up anew at every use, because adding another element may move the earlier ones in
    // memory.
    PuzzleLockElement& element(std::size_t k) { return lock_.elementsList_[k]; }
    static b2Body& body(DynamicObject& part) { return *part.getPhysical()->getBody(); }
    static void moveTo(DynamicObject& part, double x)
    {
        Vector5d at = part.getPosition();
        at.x_ = x;
        part.setPlacement(at);
    }
    // A left click on the part, as the bus hands it to the part's observers.
    void click(std::size_t k)
    {
        element(k).onEvent(Event(element(k).elementName_, ObjectEvent::LDownOpened, 0, "", "", ""));
    }

    PuzzleLock lock_;
    std::vector<DynamicObject*> parts_;
    test::BusRecorder bus_;
};

// ---------------------------------------------------------------- watching

TEST(PuzzleLockZoneTest, APartMustLieStrictlyInsideItsZone)
{
    struct Case {
        const char* what;
        Vector5d part;
        bool inside;
    };
    // The zone: 40 x 40 about (200, 100).
    const Case cases[] = {{"centred", {200, 100, 20, 20, 0}, true},
                          {"touching the left edge", {190, 100, 20, 20, 0}, false},
                          {"just inside the left edge", {190.01, 100, 20, 20, 0}, true},
                          {"touching the bottom edge", {200, 110, 20, 20, 0}, false},
                          {"as tall as the zone", {200, 100, 10, 40, 0}, false},
                          {"turned, which is ignored", {200, 100, 20, 20, 0.8}, true},
                          {"far off", {400, 100, 20, 20, 0}, false}};
    const Vector5d zone(200, 100, 40, 40, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zone.encloses(c.part), c.inside);
    }
}

TEST_F(PuzzleLockTest, ElementsReportMovementAndTheZoneOnlyWhenTheyChange)
{
    DynamicObject& bolt = addPart("bolt", 100, 3);
    struct Step {
        bool awake;
        double x;
        std::vector<std::string> events;
    };
    // Waking posts 6, coming to rest 61, entering the zone 15 and leaving it 16. The step from 200
    // to 205 changes neither state and is silent. At 260 the part wakes and is found outside at
    // once, and the movement is reported before the zone.
    const Step steps[] = {{false, 100, {}},
                          {true, 120, {"bolt_catch 6 0"}},
                          {true, 200, {"bolt_catch 15 0"}},
                          {true, 205, {}},
                          {false, 205, {"bolt_catch 61 0"}},
                          {true, 260, {"bolt_catch 6 0", "bolt_catch 16 0"}},
                          {true, 270, {}}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x);
        body(bolt).SetAwake(s.awake);
        moveTo(bolt, s.x);
        // Called directly instead of through the lock's update, so each row is exactly one look at
        // the part.
        element(0).trackObject(20);
        EXPECT_EQ(bus_.take(), s.events);
        EXPECT_EQ(element(0).isActive_, s.awake);
    }
}

TEST_F(PuzzleLockTest, ComingToRestForgivesTheAttempts)
{
    DynamicObject& bolt = addPart("bolt", 100, 3);
    body(bolt).SetAwake(true);
    element(0).trackObject(20);
    click(0);
    click(0);
    // Two attempts out of three are still below the limit, so neither click has kicked the part.
    EXPECT_EQ(element(0).currentAttemptCount_, 2);
    body(bolt).SetAwake(false);
    // The attempts are forgiven when the element notices the rest, not at the moment the body
    // falls asleep.
    element(0).trackObject(20);
    EXPECT_EQ(element(0).currentAttemptCount_, 0);
    click(0);
    EXPECT_EQ(element(0).currentAttemptCount_, 0) << "a click on a part at rest costs nothing";
}

// ---------------------------------------------------------------- clicks

TEST_F(PuzzleLockTest, ClicksLockKickOrJustCount)
{
    struct Case {
        const char* what;
        bool moving;
        double x;
        int maxTry, triedBefore;
        bool locked, kicked;
    };
    // The zone is tested first: inside it a click locks, moving or not, even on the last attempt.
    // Outside, the part is kicked once the count has reached maxTry, so 2 + 1 = 3 of 3 kicks and 0
    // + 1 = 1 does not. With no attempts allowed, 0 of 0 is already enough, even at rest.
    const Case cases[] = {
        {"moving, in the zone", true, 200, 3, 0, true, false},
        {"at rest in the zone", false, 200, 3, 0, true, false},
        {"moving, outside", true, 120, 3, 0, false, false},
        {"moving, the last attempt", true, 120, 3, 2, false, true},
        {"moving, past the last attempt", true, 120, 3, 5, false, true},
        {"the last attempt, in the zone", true, 200, 3, 2, true, false},
        {"no attempts allowed, at rest outside", false, 120, 0, 0, false, true},
        {"no attempts allowed, at rest inside", false, 200, 0, 0, true, false},
        {"moving, attempts counted to the top", true, 120, 3, std::numeric_limits<int>::max(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lock_.elementsList_.clear();
        DynamicObject& bolt = addPart("bolt", c.x, c.maxTry);
        body(bolt).SetAwake(c.moving);
        element(0).trackObject(20);
        // Set after tracking, because an element that sees its part come to rest sets the count
        // back to 0.
        element(0).currentAttemptCount_ = c.triedBefore;
        bus_.take();
        const b2Vec2 before = body(bolt).GetLinearVelocity();
        click(0);
        EXPECT_EQ(element(0).isDone_, c.locked);
        // The count holds at the top of its range.
        const std::int64_t counted = std::int64_t{c.triedBefore} + (c.moving ? 1 : 0);
        EXPECT_EQ(element(0).currentAttemptCount_, std::min<std::int64_t>(counted, std::numeric_limits<int>::max()));
        std::vector<std::string> expected;
        if (c.locked)
            expected.push_back("bolt_catch 13 0");
        if (c.kicked)
            expected.push_back("bolt_catch 47 0");
        EXPECT_EQ(bus_.take(), expected);
        // A kick is a push against the part's force: it wakes the body and sends it left.
        bolt.update(20);
        // The margin of 0.1 keeps a tiny change of speed from passing as a kick.
        EXPECT_EQ(body(bolt).GetLinearVelocity().x < before.x - 0.1f, c.kicked);
        EXPECT_EQ(body(bolt).IsAwake(), c.moving || c.kicked);
        ObjectManager::unregisterObject(&bolt);
        delete &bolt;
        // The part was just deleted here, and TearDown would delete it again if its pointer stayed
        // in the list.
        parts_.clear();
    }
}

TEST_F(PuzzleLockTest, OnlyLeftClicksOnThePartCount)
{
    // The part lies in the zone and is awake, so a single counted click would lock it at once.
    // That it stays free shows that the other events are ignored.
    DynamicObject& bolt = addPart("bolt", 200, 3);
    body(bolt).SetAwake(true);
    element(0).trackObject(20);
    for (ObjectEvent other : {ObjectEvent::LDownClosed, ObjectEvent::PointerEntered, ObjectEvent::Done})
        element(0).onEvent(Event("bolt", other, 0, "", "", ""));
    EXPECT_FALSE(element(0).isDone_);
    EXPECT_EQ(element(0).currentAttemptCount_, 0);
}

TEST_F(PuzzleLockTest, TheLockHearsClicksThroughTheBus)
{
    addPart("bolt", 200, 3);
    // The helper click() calls the element directly, whereas this goes through the manager and
    // fails if the element copied into the lock does not observe its part. No update has run yet,
    // so the click has to test the zone by itself.
    ObjectManager::postEvent(Event("bolt", ObjectEvent::LDownOpened, 0, "", "", ""));
    ObjectManager::processEvents(true);
    ObjectManager::processEvents(false);
    EXPECT_TRUE(element(0).isDone_) << "the element in the lock observes its part";
}

// ---------------------------------------------------------------- the lock

TEST_F(PuzzleLockTest, TheLockIsDoneOnceEveryElementIsLocked)
{
    addPart("bolt", 200, 3);
    addPart("latch", 120, 3);
    lock_.update(20);
    // The latch is asleep and outside its zone, which is the state an element starts from, so it
    // has nothing to report.
    EXPECT_THAT(bus_.take(), ElementsAre("bolt_catch 15 0"));
    click(0);
    lock_.update(20);
    EXPECT_THAT(bus_.take(), ElementsAre("bolt_catch 13 0"));
    EXPECT_FALSE(lock_.isDone_);
    moveTo(*parts_[1], 200);
    // This update lets the latch's element notice the zone before the click, which is why 15 comes
    // ahead of 13. The lock's own 13 waits for the update after the click.
    lock_.update(20);
    click(1);
    EXPECT_THAT(bus_.take(), ElementsAre("latch_catch 15 0", "latch_catch 13 0"));
    lock_.update(20);
    EXPECT_THAT(bus_.take(), ElementsAre("lock 13 0"));
    EXPECT_TRUE(lock_.isDone_);
    // Leaving the zone would post 16 if the caught latch were still watched.
    moveTo(*parts_[1], 300);
    lock_.update(20);
    EXPECT_THAT(bus_.take(), IsEmpty()) << "done once; locked elements watch no more";
}

TEST_F(PuzzleLockTest, AHiddenLockWatchesNothing)
{
    DynamicObject& bolt = addPart("bolt", 200, 3);
    lock_.clearFlags(FLAG_VISIBLE);
    // Awake and inside the zone, the part would give both 6 and 15 if the lock were shown.
    body(bolt).SetAwake(true);
    lock_.update(20);
    EXPECT_THAT(bus_.take(), IsEmpty());
    EXPECT_FALSE(element(0).isActive_);
}

TEST_F(PuzzleLockTest, ALockWithoutPartsIsDoneAtOnce)
{
    test::LogCapture log;
    // With no elements none is left free, so the lock counts as done. The log line is there
    // because such a lock cannot be played.
    lock_.update(20);
    EXPECT_TRUE(lock_.isDone_);
    EXPECT_THAT(bus_.take(), ElementsAre("lock 13 0"));
    EXPECT_THAT(log.takeTexts(), ElementsAre(HasSubstr("lock puzzle lock has no parts")));
}

TEST_F(PuzzleLockTest, AnElementWhosePartCannotBeFoundIsReportedOnceAndNeverLocks)
{
    test::LogCapture log;
    // With no attempts allowed, a click that fails to lock would normally kick at once. The empty
    // bus below shows that without a part even this is left out.
    addPart("bolt", 200, 0);
    element(0).elementName_ = "nowhere";
    // Registered under a name that can be looked up, but with no body to watch, so being found is
    // not enough to serve as a part.
    auto* plain = new Serializable("plain");
    ObjectManager::registerObject(plain);
    for (const char* missing : {"nowhere", "plain"}) {
        SCOPED_TRACE(missing);
        element(0).elementName_ = missing;
        for (int frame = 0; frame < 3; ++frame)
            lock_.update(20);
        element(0).onEvent(Event(missing, ObjectEvent::LDownOpened, 0, "", "", ""));
        EXPECT_FALSE(element(0).isDone_);
        EXPECT_THAT(bus_.take(), IsEmpty());
    }
    // Two unusable names and six updates leave a single line, about the first name. The report is
    // made once for the element, not once for each name it is given.
    EXPECT_THAT(log.takeTexts(), ElementsAre(HasSubstr("lock element bolt_catch watches \"nowhere\"")));
    ObjectManager::unregisterObject(plain);
    delete plain;
}

TEST_F(PuzzleLockTest, SkipReportsEveryFreeElementAndTheLockAgainAndAgain)
{
    addPart("bolt", 200, 3);
    addPart("latch", 120, 3);
    // The bolt is caught before the skip, so the skip has just the latch to report.
    click(0);
    bus_.take();
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(lock_.skip());
        EXPECT_THAT(bus_.take(), ElementsAre("latch_catch 13 0", "lock 13 0"));
    }
    // Skip announces the end without marking the lock or its free element, which is why the second
    // round posts the same events again.
    EXPECT_FALSE(lock_.isDone_);
    EXPECT_FALSE(element(1).isDone_);
    struct Case {
        const char* what;
        std::uint64_t cleared;
    };
    for (const Case& c : {Case{"hidden", FLAG_VISIBLE}, Case{"deaf", FLAG_SENSITIVE}}) {
        SCOPED_TRACE(c.what);
        lock_.clearFlags(c.cleared);
        EXPECT_FALSE(lock_.skip());
        EXPECT_FALSE(lock_.solve());
        EXPECT_THAT(bus_.take(), IsEmpty());
        // Gives the flag back, so that the next case fails for its own reason alone.
        lock_.setFlags(c.cleared);
    }
}

// Solved by the game, every part counts as caught: the lock is done once, and a click on a
// part that is still free to move neither counts, nor catches it again, nor kicks it.
TEST_F(PuzzleLockTest, SolveLocksEveryFreeElementAndNoClickMovesAPartAfterwards)
{
    addPart("bolt", 200, 3);
    // The latch lies outside its zone and has no attempts, so while it was free any click would
    // have kicked it. That makes it the part on which a wrong kick would show.
    DynamicObject& latch = addPart("latch", 120, 0);
    click(0);
    bus_.take();
    EXPECT_TRUE(lock_.solve());
    EXPECT_THAT(bus_.take(), ElementsAre("latch_catch 13 0", "lock 13 0"));
    // Unlike skip, solve marks both the lock and the element, so no further 13 comes from later
    // updates.
    EXPECT_TRUE(lock_.isDone_);
    EXPECT_TRUE(element(1).isDone_);

    // Awake, because a click on a part at rest is not counted anyway and would prove nothing about
    // the attempts.
    body(latch).SetAwake(true);
    lock_.update(20);
    const b2Vec2 before = body(latch).GetLinearVelocity();
    for (std::size_t k = 0; k < 2; ++k)
        click(k);
    latch.update(20);
    EXPECT_EQ(element(1).currentAttemptCount_, 0);
    EXPECT_GE(body(latch).GetLinearVelocity().x, before.x - 0.1f) << "a caught part was kicked";
    lock_.update(20);
    EXPECT_THAT(bus_.take(), IsEmpty());
    EXPECT_FALSE(lock_.solve()) << "nothing is left to solve";
    EXPECT_THAT(bus_.take(), IsEmpty());
}

TEST_F(PuzzleLockTest, AttemptsAreReadUnderEitherSpellingAndWrittenWithACapital)
{
    struct Case {
        const char* name;
        const char* value;
        int maxTry;
    };
    // The two spellings maxtry and maxTry are read. A value that is no number, or a name all in
    // capitals, leaves the 2 set before each case, though setParam still answers true.
    const Case cases[] = {{"maxtry", "4", 4}, {"maxTry", "7", 7}, {"maxtry", "many", 2}, {"MAXTRY", "9", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        lock_.maxTry_ = 2;
        EXPECT_TRUE(lock_.setParam(c.name, c.value));
        EXPECT_EQ(lock_.maxTry_, c.maxTry);
    }
    lock_.setParam("maxtry", "5");
    const std::string attributes = lock_.getXmlAttributes();
    EXPECT_THAT(attributes, HasSubstr(" maxTry=\"5\""));
    // The text searched for is 8 characters long, so the value starts 8 places on. One character
    // is taken, which is enough for a single digit such as 5.
    const std::string written = attributes.substr(attributes.find("maxTry=\"") + 8, 1);
    PuzzleLock back;
    back.setParam("maxTry", written);
    EXPECT_EQ(back.maxTry_, 5) << "a lock written out reads back";
    lock_.maxTry_ = 0;
    // Zero is left out of the attributes altogether rather than written as 0.
    EXPECT_EQ(lock_.getXmlAttributes().find("maxTry"), std::string::npos);
}

// ---------------------------------------------------------------- saving mid-play

TEST_F(PuzzleLockTest, ALockSavedMidPlayComesBackTheSame)
{
    DynamicObject& bolt = addPart("bolt", 200, 3);
    addPart("latch", 120, 3);
    body(bolt).SetAwake(true);
    lock_.update(20);
    // The latch rests outside its zone with three attempts allowed, so this click changes nothing,
    // while the next one catches the bolt. The save then holds one caught and one free element.
    click(1);
    click(0);
    bus_.take();
    const std::string saved = test::writeThroughPointer(&lock_);
    std::unique_ptr<Serializable> loaded(test::readThroughPointer(saved));
    auto& copy = dynamic_cast<PuzzleLock&>(*loaded);
    EXPECT_EQ(test::writeThroughPointer(&copy), saved) << "every stored field read into its place";
    ASSERT_EQ(copy.elementsList_.size(), 2u);
    EXPECT_TRUE(copy.elementsList_[0].isDone_);

    // The copy's elements hear the latch's clicks: the latch is locked on the bus.
    lock_.elementsList_.clear();
    moveTo(*parts_[1], 200);
    ObjectManager::postEvent(Event("latch", ObjectEvent::LDownOpened, 0, "", "", ""));
    ObjectManager::processEvents(true);
    ObjectManager::processEvents(false);
    // The click caught the latch, and this update finds both elements locked. The bolt's catch
    // came from the save, so the lock could not be done here if it had been lost.
    copy.update(20);
    EXPECT_TRUE(copy.elementsList_[1].isDone_);
    EXPECT_TRUE(copy.isDone_);
}

} // namespace
} // namespace vantor
