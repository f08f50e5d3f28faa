/*
 * Checks how groups of clickable objects, and the set that holds them, react to clicks and to
 * passing time. A click goes straight to the manager's observers, and a group answers it at once
 * by posting on the shared static bus. The set counts time, cancels a rival group and reports
 * itself done in its update, which is why so many cases pair a click with a later update. Tests
 * read and empty the bus as they go, so an expectation covers what was posted since the last read.
 * In the strings compared, 6 is a group's start, 13 is done and 61 is a cancelled or timed-out
 * group.
 */
#include "scene/puzzles/PuzzleGroup.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/SceneManager.h"
#include "support/LogCapture.h"
#include "support/PolymorphicRoundTrip.h"
#include "support/SceneStack.h"

namespace vantor {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Every event on the bus as "source:kind", oldest first, but the engine's own reports
// ("__system": the settings a log capture brings up); the bus is emptied.
std::vector<std::string> takeAll()
{
    std::vector<std::string> events;
    for (const Event& event : ObjectManager::getBus())
        if (event.source_ != "__system")
            events.push_back(event.source_ + ":" + std::to_string(static_cast<int>(event.type_)));
    ObjectManager::bus_.clear();
    // The bus was emptied directly, so the index kept beside it has to be told that its contents
    // no longer match.
    ObjectManager::invalidateBusIndex();
    return events;
}

// The clicked flags in the order the objects were listed. A name listed twice gives two entries,
// so a group of cup, saucer, cup yields three flags.
std::vector<bool> marks(const PuzzleGroup& group)
{
    std::vector<bool> marked;
    for (const auto& [name, clicked] : group.objects_)
        marked.push_back(clicked);
    return marked;
}

// The steps of a finished group's object, in order.
const std::vector<std::int32_t> VANISHING = {ST_INSENSITIVE,   ST_HIDE_UNDERLAYS, ST_HIDE_OVERLAYS, ST_TO_UI,
                                             ST_ELASTIC_PULSE, ST_HIDE,           ST_FROM_UI,       ST_SLEEP};

// Reads the step types still queued without running them, so a test can compare the whole plan
// before the first frame takes a step off it.
std::vector<std::int32_t> kinds(const Serializable& object)
{
    std::vector<std::int32_t> queued;
    for (const Step& step : object.stepper_->steps_)
        queued.push_back(step.type_);
    return queued;
}

class PuzzleGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectManager::clear();
        set_.setName("set");
        // Room for the groups: a set that grows copies its groups, and copies start over.
        set_.groups_.reserve(8);
    }
    void TearDown() override
    {
        // Clearing keeps the vector's capacity, so the room reserved in SetUp also lasts through
        // the tests that empty the set and fill it again in a loop.
        set_.groups_.clear();
        // The manager holds plain pointers to the registered things. It lets go of them here,
        // before the fixture's destructor deletes the objects in things_.
        ObjectManager::clear();
    }

    // A scene object of that name and width, registered so that a finished group finds it.
    DynamicObject& thing(const std::string& name, double width = 40.0)
    {
        things_.push_back(std::make_unique<DynamicObject>(name));
        things_.back()->setPlacement(Vector5d(100, 100, width, 30, 0));
        ObjectManager::registerObject(things_.back().get());
        return *things_.back();
    }
    // A group placed into the set by copying, as the level data does.
    PuzzleGroup& addGroup(const std::string& name, const std::vector<std::string>& objects, std::int32_t timer = 0)
    {
        // The group is filled in completely before it is copied, because the copy in the set is
        // the one that observes its objects. Names added to this local afterwards would not reach
        // it.
        PuzzleGroup group;
        group.setName(name);
        for (const std::string& object : objects)
            group.objects_.emplace_back(object, false);
        group.setTimer(timer);
        set_.groups_.emplace_back(group, false);
        // The reference points into the set's vector. It stays good until the groups are cleared
        // or the vector outgrows the eight places reserved in SetUp.
        return set_.groups_.back().first;
    }
    PuzzleGroup& group(std::size_t k) { return set_.groups_[k].first; }
    // What the event bus hands the observers of the object's name.
    static void send(const std::string& source, ObjectEvent type = ObjectEvent::LDownOpened)
    {
        // Observers are called directly, so the click itself does not land on the bus and takeAll
        // shows just what the groups posted in answer.
        ObjectManager::notifyObservers(Event(source, type, 0, "", "", ""));
    }

    // Held by pointer so that the references handed out by thing() stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<DynamicObject>> things_;
    // Each entry pairs a group with a flag of the set's own: it becomes true once the set has
    // taken note of the group's start or finish, and false again when the group is cancelled.
    PuzzleGroups set_;
};

// ---------------------------------------------------------------- clicks

TEST_F(PuzzleGroupTest, OnlyAClickOnAnObjectOfTheGroupCounts)
{
    struct Case {
        ObjectEvent type;
        bool counts;
    };
    // Of these kinds, just the left click that arrives as LDownOpened marks the cup. The default
    // and closed variants of the same button press do not.
    const Case cases[] = {
        {ObjectEvent::LDownOpened, true},     {ObjectEvent::LDownDefault, false}, {ObjectEvent::LDownClosed, false},
        {ObjectEvent::PickInv, false},        {ObjectEvent::Done, false},         {ObjectEvent::GroupUnchecked, false},
        {ObjectEvent::PointerEntered, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The group of the case before must go first, or it would hear this click too and post
        // under the same name.
        set_.groups_.clear();
        PuzzleGroup& g = addGroup("cups", {"cup", "saucer"});
        send("cup", c.type);
        send("spoon"); // not one of the group's: nobody is told
        EXPECT_EQ(g.isChecked(), c.counts);
        EXPECT_EQ(marks(g), (std::vector<bool>{c.counts, false}));
        EXPECT_EQ(takeAll(), c.counts ? std::vector<std::string>{"cups:6"} : std::vector<std::string>{});
        // Even in the counting case the saucer is still unclicked, so the group has started but
        // cannot be finished.
        EXPECT_FALSE(g.isDone());
    }
}

TEST_F(PuzzleGroupTest, ClickingEveryObjectFinishesTheGroupAndItsObjectsVanish)
{
    DynamicObject& cup = thing("cup", 40.0);
    DynamicObject& saucer = thing("saucer", 80.0);
    saucer.addStep(Step(ST_BLINK, 0)); // whatever ran makes way
    // The cup is listed twice on purpose. One click has to mark both entries, and the comparison
    // with VANISHING below shows that the object still gets a single run of steps.
    PuzzleGroup& g = addGroup("cups", {"cup", "saucer", "cup"});
    send("saucer");
    EXPECT_THAT(takeAll(), ElementsAre("cups:6"));
    send("saucer");
    EXPECT_THAT(takeAll(), IsEmpty()) << "a second click on a marked object changes nothing";
    EXPECT_EQ(marks(g), (std::vector<bool>{false, true, false}));
    // Nothing is queued on an object while the group is incomplete. The vanishing starts for all
    // of them together at the last click.
    EXPECT_TRUE(cup.stepper_->steps_.empty());

    send("cup");
    // The start was reported with the first click, so the last one posts just the 13. A group of
    // one object posts 6 and 13 from the same click.
    EXPECT_THAT(takeAll(), ElementsAre("cups:13"));
    EXPECT_TRUE(g.isDone());
    EXPECT_TRUE(g.isChecked()) << "done, not cancelled";
    EXPECT_EQ(marks(g), (std::vector<bool>{true, true, true}));

    for (const DynamicObject* object : {&cup, &saucer}) {
        SCOPED_TRACE(object->getName());
        EXPECT_EQ(kinds(*object), VANISHING);
        // A one-second pop whose swing follows the object's width.
        const float w = object == &cup ? 40.0f : 80.0f;
        // With a width of 40 the swings are 0.04, 0.02, 0.02 and 0.04, and with 80 they are twice
        // that. The duration of 1000 and the fractions 0.25, 0.5 and 0.75 do not depend on the
        // width.
        const std::vector<float> pop = {1000.0f, 0.25f, w * 0.001f, 0.5f, w * 0.0005f, 0.75f, w * 0.0005f, w * 0.001f};
        // Index 4 is the ST_ELASTIC_PULSE entry of VANISHING, the step that carries these
        // arguments.
        const Step& step = object->stepper_->steps_[4];
        // A fatal check, because the loop below indexes both lists by the expected length.
        ASSERT_EQ(step.argv_.size(), pop.size());
        for (std::size_t i = 0; i < pop.size(); ++i)
            EXPECT_FLOAT_EQ(step.argv_[i], pop[i]) << i;
        for (const Step& queued : object->stepper_->steps_)
            EXPECT_EQ(queued.timer_, 0) << "every step follows the one before at once";
    }
}

TEST_F(PuzzleGroupTest, AGroupNamingAMissingObjectStillFinishesAndSaysWhichIsMissing)
{
    // Created before the group finishes, since the message is written during the last click.
    // Bringing up the capture can post settings events, which takeAll leaves out.
    test::LogCapture log;
    DynamicObject& cup = thing("cup");
    addGroup("cups", {"cup", "ghost"});
    send("cup");
    send("ghost");
    EXPECT_THAT(takeAll(), ElementsAre("cups:6", "cups:13"));
    EXPECT_EQ(kinds(cup), VANISHING);
    // One and the same message must name both the group and the object, so that whoever reads the
    // log can find the faulty entry in the level data.
    EXPECT_THAT(log.takeTexts(), Contains(AllOf(HasSubstr("\"cups\""), HasSubstr("\"ghost\""))));
}

TEST_F(PuzzleGroupTest, AGroupWithoutASetNeverTimesOut)
{
    PuzzleGroup lone;
    lone.setName("lone");
    lone.objects_ = {{"cup", false}, {"saucer", false}};
    lone.setTimer(100);
    // The time limit of 100 is copied along, so the update with 5000 below would be far past it if
    // the group counted time by itself.
    PuzzleGroup g(lone); // only a copy observes its objects
    send("cup");
    // Its own update is the root's: no time is counted.
    g.update(5000);
    EXPECT_TRUE(g.isChecked());
    EXPECT_EQ(g.currentTime_, 0);
}

TEST(PuzzleGroupVanishing, AVanishedObjectPopsOnThePanelThenGoesBackHiddenToTheSetsScreen)
{
    test::SceneStack stack;
    Scene* room = stack.add("room");
    auto* cup = new DynamicObject("cup");
    cup->setPlacement(Vector5d(100, 100, 40, 30, 0));
    room->addObject(cup, true);
    ObjectManager::registerObject(cup);
    auto* set = new PuzzleGroups;
    set->setName("set");
    room->addObject(set, false);
    PuzzleGroup cups;
    cups.setName("cups");
    cups.objects_ = {{"cup", false}};
    // The copy made here is what hears the click sent next. With a single object in the group,
    // that one click both starts and finishes it.
    set->groups_.emplace_back(cups, false);
    ObjectManager::notifyObservers(Event("cup", ObjectEvent::LDownOpened, 0, "", "", ""));
    ASSERT_TRUE(set->groups_[0].first.isDone());

    // Looks for the object's address in the panel's list, so the test sees where the object really
    // is and not just the owner name it carries.
    const auto onThePanel = [cup] {
        const std::vector<Serializable*>& fixed = SceneManager::getUI().getFixed();
        return std::find(fixed.begin(), fixed.end(), cup) != fixed.end();
    };
    const auto inTheRoom = [room, cup] {
        return std::find(room->objects_.begin(), room->objects_.end(), cup) != room->objects_.end();
    };
    // The frame time is shared by the whole program, and the steps run by it. It is set back to 0
    // at the end so that later tests do not inherit it.
    setFrameTime(20);
    // Frame by frame as the game runs them: the panel's objects, then the screen's.
    cup->updateStepper();
    set->update(20);
    EXPECT_TRUE(onThePanel()) << "it pops above every screen";
    EXPECT_FALSE(inTheRoom());
    EXPECT_EQ(cup->getOwner(), "ui");
    EXPECT_FALSE(cup->isSensitive());
    // A pop of 1000 ms at 20 ms a frame takes 50 frames. The cap of 60 leaves room for the steps
    // around it and makes a stuck stepper fail instead of looping forever.
    for (int frame = 0; frame < 60 && !cup->stepper_->steps_.empty(); ++frame) {
        // The object must stay on the panel as long as any step is left, so its return to the room
        // and the final sleep have to finish within the same update.
        EXPECT_TRUE(onThePanel());
        cup->updateStepper();
        set->update(20);
    }
    EXPECT_TRUE(cup->stepper_->steps_.empty()) << "the pop lasts a second";
    EXPECT_FALSE(onThePanel());
    EXPECT_FALSE(cup->isVisible());
    EXPECT_TRUE(inTheRoom()) << "kept by the screen rather than by nothing";
    EXPECT_EQ(cup->getOwner(), "room");
    // It returns at the end of the room's list.
    EXPECT_EQ(room->objects_.back(), cup);
    setFrameTime(0);
}

// ---------------------------------------------------------------- time

TEST_F(PuzzleGroupTest, AStartedGroupTimesOutAtItsLimitAndStartsOverOnTheNextClick)
{
    struct Case {
        const char* what;
        std::int32_t timer;
        std::vector<int> frames;
        bool timedOut;
    };
    // In the first two rows the frames add up to 499 and 500 against a limit of 500, which shows
    // that reaching the limit is enough. With a limit of zero or less no time is counted, however
    // long the frame.
    const Case cases[] = {
        {"short of the limit", 500, {200, 299}, false},           {"at the limit exactly", 500, {200, 300}, true},
        {"past the limit in one frame", 500, {2000}, true},       {"no limit", 0, {100000}, false},
        {"a negative limit is none either", -5, {100000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_.groups_.clear();
        PuzzleGroup& g = addGroup("cups", {"cup", "saucer"}, c.timer);
        send("cup");
        // Drops the start event, so that the comparison after the updates sees the timeout or
        // nothing.
        takeAll();
        int elapsed = 0;
        for (int dt : c.frames) {
            set_.update(dt);
            elapsed += dt;
        }
        EXPECT_EQ(g.isChecked(), !c.timedOut);
        EXPECT_EQ(takeAll(), c.timedOut ? std::vector<std::string>{"cups:61"} : std::vector<std::string>{});
        EXPECT_EQ(marks(g), (std::vector<bool>{!c.timedOut, false}));
        // The counter keeps the value at which the group ran out, such as 500 or 2000, and is set
        // back to 0 by the next start rather than by the timeout.
        EXPECT_EQ(g.currentTime_, c.timer > 0 ? elapsed : 0);
        if (!c.timedOut)
            continue;
        // Started again: the time runs from 0 and the old marks are gone.
        send("saucer");
        EXPECT_THAT(takeAll(), ElementsAre("cups:6"));
        EXPECT_EQ(g.currentTime_, 0);
        EXPECT_EQ(marks(g), (std::vector<bool>{false, true}));
        // One less than the limit, 499 of 500. If the old time had been kept, this update would
        // have ended the group again.
        set_.update(c.timer - 1);
        EXPECT_TRUE(g.isChecked());
    }
}

TEST_F(PuzzleGroupTest, ATimeReadAtTheTopCountsOnNoFurtherAndTimesOut)
{
    constexpr std::int32_t MOST = std::numeric_limits<std::int32_t>::max();
    // Whether the limit is short or at the top as well.
    for (const std::int32_t timer : {500, MOST}) {
        SCOPED_TRACE(timer);
        set_.groups_.clear();
        PuzzleGroup& g = addGroup("cups", {"cup", "saucer"}, timer);
        send("cup");
        takeAll();
        // Adding 20 to a value 5 below the maximum would overflow a 32-bit integer. The counter
        // must stop at 2147483647 instead, which also reaches a limit set to that same maximum.
        g.currentTime_ = MOST - 5;
        set_.update(20);
        EXPECT_FALSE(g.isChecked());
        EXPECT_EQ(g.currentTime_, MOST);
    }
}

// ---------------------------------------------------------------- the set

TEST_F(PuzzleGroupTest, StartingAGroupCancelsTheOneInProgress)
{
    addGroup("cups", {"cup", "saucer"}, 1000);
    addGroup("keys", {"key", "lock"}, 1000);
    addGroup("pens", {"pen", "ink"}, 1000);
    send("cup");
    // This update lets the set take note that cups is in progress. Without it both starts would
    // wait for the same update, and the first group in the list would be kept, as the next test
    // shows.
    set_.update(100);
    send("lock");
    EXPECT_TRUE(group(0).isChecked()) << "the set decides in its update";
    takeAll();
    set_.update(100);
    EXPECT_THAT(takeAll(), ElementsAre("cups:61"));
    EXPECT_FALSE(group(0).isChecked());
    EXPECT_EQ(marks(group(0)), (std::vector<bool>{false, false}));
    EXPECT_TRUE(group(1).isChecked());
    EXPECT_EQ(group(1).currentTime_, 100) << "the new one's time runs in the update that saw it start";
    // The set's flag has moved from cups to keys, so the update that follows finds no new start
    // and cancels nothing.
    EXPECT_FALSE(set_.groups_[0].second);
    EXPECT_TRUE(set_.groups_[1].second);
    // The one in progress keeps going.
    set_.update(100);
    EXPECT_THAT(takeAll(), IsEmpty());
    EXPECT_EQ(group(1).currentTime_, 200);
    // The first group's time ran on in that update until the new one was seen.
    EXPECT_EQ(group(0).currentTime_, 200) << "a cancelled group's time stays where it stopped";
}

TEST_F(PuzzleGroupTest, AnObjectInTwoGroupsStartsBothAndTheFirstIsKept)
{
    addGroup("cups", {"cup", "shared"});
    addGroup("keys", {"key", "shared"});
    send("shared");
    // The groups do not know of each other, so one click starts both, and they answer in the order
    // in which they were added.
    EXPECT_THAT(takeAll(), ElementsAre("cups:6", "keys:6"));
    set_.update(20);
    // Neither start had been seen before this update, so position in the list decides: cups stays
    // and keys is cancelled.
    EXPECT_THAT(takeAll(), ElementsAre("keys:61"));
    EXPECT_TRUE(group(0).isChecked());
    EXPECT_EQ(marks(group(0)), (std::vector<bool>{false, true}));
    EXPECT_EQ(marks(group(1)), (std::vector<bool>{false, false}));
}

TEST_F(PuzzleGroupTest, TheSetIsDoneOnceInTheUpdateAfterItsLastGroup)
{
    thing("cup");
    thing("key");
    addGroup("cups", {"cup"}, 1000);
    addGroup("keys", {"key"}, 1000);
    send("cup");
    set_.update(20);
    EXPECT_THAT(takeAll(), ElementsAre("cups:6", "cups:13"));
    EXPECT_FALSE(set_.isDone_);
    send("key");
    // The last group reports at the click, but the set has nothing to say until its own update
    // looks at the groups again.
    EXPECT_THAT(takeAll(), ElementsAre("keys:6", "keys:13"));
    EXPECT_FALSE(set_.isDone_);
    set_.update(20);
    EXPECT_THAT(takeAll(), ElementsAre("set:13"));
    EXPECT_TRUE(set_.isDone_);
    // 5000 is well past both limits of 1000, so a set that still ran its groups' time would show
    // it here.
    set_.update(5000);
    EXPECT_THAT(takeAll(), IsEmpty()) << "a done set only runs its own steps";
}

TEST_F(PuzzleGroupTest, ASetWithoutGroupsIsDoneInItsFirstUpdate)
{
    // With no groups there is none left unfinished, so the empty set counts as complete and does
    // not wait for a click that cannot come.
    set_.update(20);
    EXPECT_THAT(takeAll(), ElementsAre("set:13"));
    EXPECT_TRUE(set_.isDone_);
}

TEST_F(PuzzleGroupTest, SkipAndSolveFinishTheOpenGroupsAndTheSetReportsDoneTwice)
{
    for (const bool solve : {false, true}) {
        SCOPED_TRACE(solve ? "solve" : "skip");
        // The manager forgets its plain pointers before the things are deleted on the next line.
        ObjectManager::clear();
        things_.clear();
        set_.groups_.clear();
        // Both rounds share one set, and a set still marked done would ignore the second.
        set_.isDone_ = false;
        DynamicObject& cup = thing("cup");
        thing("key");
        thing("pen");
        addGroup("cups", {"cup"});
        addGroup("keys", {"key"});
        addGroup("pens", {"pen"});
        send("key"); // two groups done already
        send("pen");
        takeAll();
        EXPECT_TRUE(solve ? set_.solve() : set_.skip());
        // Only the group still open reports, and without a 6, because it was finished without a
        // click. The two solved earlier stay silent.
        EXPECT_THAT(takeAll(), ElementsAre("cups:13", "set:13"));
        EXPECT_FALSE(set_.isDone_) << "skip leaves the set for its next update";
        EXPECT_TRUE(group(0).isDone());
        EXPECT_TRUE(set_.groups_[0].second);
        EXPECT_EQ(kinds(cup), VANISHING);
        set_.update(20);
        // Skip and solve post the set's 13 but leave isDone_ false. The next update finds every
        // group finished and posts it once more, so a listener must cope with hearing it twice.
        EXPECT_THAT(takeAll(), ElementsAre("set:13"));
        EXPECT_TRUE(set_.isDone_);
    }
}

// The set is a puzzle that hints, and the panel's skip button asking for a puzzle in play,
// know of: a candidate at the puzzles' level while it is shown and enabled, until it is done.
TEST_F(PuzzleGroupTest, TheSetIsAHintCandidateAtThePuzzlesLevelUntilItIsDone)
{
    struct Case {
        const char* what;
        std::uint64_t cleared;
        bool done;
        int level;
        bool candidate;
    };
    const Case cases[] = {
        {"in play", 0, false, PUZZLE_HINT_LEVEL, true},
        {"at another level", 0, false, 1, false},
        {"hidden", FLAG_VISIBLE, false, PUZZLE_HINT_LEVEL, false},
        {"out of play", FLAG_ENABLED, false, PUZZLE_HINT_LEVEL, false},
        {"done", 0, true, PUZZLE_HINT_LEVEL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back whatever flag the case before cleared, so that each row differs from the first
        // in one thing.
        set_.setFlags(FLAG_VISIBLE | FLAG_ENABLED);
        set_.clearFlags(c.cleared);
        set_.isDone_ = c.done;
        EXPECT_EQ(set_.isHintable(c.level), c.candidate);
    }
    // Played to its end, it leaves the candidates by itself.
    set_.setFlags(FLAG_VISIBLE | FLAG_ENABLED);
    // The last row left the set marked done, and it could not be played to its end from there.
    set_.isDone_ = false;
    thing("cup");
    addGroup("cups", {"cup"});
    send("cup");
    EXPECT_TRUE(set_.isHintable(PUZZLE_HINT_LEVEL)) << "done once its update has seen the last group";
    set_.update(20);
    EXPECT_FALSE(set_.isHintable(PUZZLE_HINT_LEVEL));
}

// ---------------------------------------------------------------- properties

TEST_F(PuzzleGroupTest, TheTimerPropertyIsReadAsANumberAndWrittenBackWhenSet)
{
    struct Case {
        const char* value;
        std::int32_t timer; // from 700
        const char* attribute;
    };
    // A leading number is enough, so "12 ms" gives 12, while text without one leaves the old
    // value. Zero is accepted but not written out, since the attribute appears only for a timer
    // other than 0.
    const Case cases[] = {
        {"2500", 2500, " timer=\"2500\""}, {"-40", -40, " timer=\"-40\""}, {"12 ms", 12, " timer=\"12\""},
        {"soon", 700, " timer=\"700\""},   {"", 700, " timer=\"700\""},    {"0", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        PuzzleGroup g;
        PuzzleGroups s;
        // Starting from 700 tells a value that was kept apart from one that was reset to 0.
        g.setTimer(700);
        s.timer_ = 700;
        EXPECT_TRUE(g.setParam("timer", c.value));
        EXPECT_TRUE(s.setParam("timer", c.value));
        EXPECT_EQ(g.getTimer(), c.timer);
        EXPECT_EQ(s.timer_, c.timer);
        for (const Serializable* object :
             {static_cast<const Serializable*>(&g), static_cast<const Serializable*>(&s)}) {
            const std::string attributes = object->getXmlAttributes();
            // The qualified call bypasses the override and gives the root's attributes alone, so
            // the comparison also shows that the timer is the one thing added, and that it comes
            // last.
            const std::string base = object->Serializable::getXmlAttributes();
            EXPECT_EQ(attributes, base + c.attribute);
        }
    }
    // Other properties go to the root, and still answer true.
    PuzzleGroup g;
    EXPECT_TRUE(g.setParam("visible", "false"));
    EXPECT_FALSE(g.isVisible());
    PuzzleGroups s;
    // The answer is true even for a name nobody knows, so it cannot be used to tell whether a
    // property was recognised.
    EXPECT_TRUE(s.setParam("no such thing", "1"));
}

// ---------------------------------------------------------------- saving mid-play

TEST_F(PuzzleGroupTest, ASetSavedMidPlayGoesOnTheSameAfterALoad)
{
    thing("cup");
    thing("saucer");
    thing("key");
    addGroup("cups", {"cup", "saucer"}, 1000);
    addGroup("keys", {"key"}, 1000);
    send("key");
    set_.update(20);
    // Clicked after the first update, so the 20 ms before it do not count and the saved time is
    // exactly 300.
    send("cup");
    set_.update(300);
    takeAll();
    const std::string saved = test::writeThroughPointer(&set_);
    // The running set goes, as a level does when a save is loaded.
    set_.groups_.clear();
    std::unique_ptr<Serializable> read(test::readThroughPointer(saved));
    // Casting to a reference throws if the text was read back as another type, so the test stops
    // here rather than going on with a wrong object.
    auto& loaded = dynamic_cast<PuzzleGroups&>(*read);
    ASSERT_EQ(loaded.groups_.size(), 2u);
    EXPECT_TRUE(loaded.groups_[1].first.isDone()) << "a solved group stays solved";
    EXPECT_EQ(loaded.groups_[0].first.currentTime_, 300);
    // Compared before any update, since running the loaded set would change the very fields being
    // checked.
    EXPECT_EQ(test::writeThroughPointer(&loaded), saved);

    // The clicks reach the loaded groups, and the time limit runs on where it was.
    loaded.update(699);
    EXPECT_THAT(takeAll(), IsEmpty());
    loaded.update(1);
    EXPECT_THAT(takeAll(), ElementsAre("cups:61"));
    // The timeout wiped the cup's saved mark, so both objects have to be clicked again before the
    // group is finished.
    send("saucer");
    send("cup");
    EXPECT_THAT(takeAll(), ElementsAre("cups:6", "cups:13"));
    loaded.update(20);
    EXPECT_THAT(takeAll(), ElementsAre("set:13"));
}

} // namespace
} // namespace vantor
