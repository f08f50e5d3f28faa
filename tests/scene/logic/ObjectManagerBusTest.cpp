/*
 * Drives the event bus and the rule set of ObjectManager and reads back what observers, rules,
 * console and log recorded. A posted event waits in the bus until a pass takes it: observers of
 * its source hear it first, then the first rule with the same trigger takes it. An item event that
 * no rule takes goes to the item itself. Rules mostly prove that they ran by resetting a probe, so
 * resets are counted as runs. All this state is static and outlives a test, so the fixture clears
 * it before and after each one.
 */
#include "scene/logic/ObjectManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/base/TextHelpers.h"
#include "scene/logic/Action.h"
#include "scene/logic/Console.h"
#include "scene/scenes/SceneManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

// A scene object that records what the bus and the rules do to it.
class Probe : public Serializable {
public:
    // The type matters only where an item is used on a target; the other tests leave it at 1.
    explicit Probe(const std::string& name, std::int32_t type = 1) : Serializable(name) { type_ = type; }

    // Records the event as "source:type=value", for example "door:7=v", and only then calls the
    // hook. The hook runs inside the bus's own walk, so a test can post events or remove observers
    // at that point.
    void onEvent(Event event) override
    {
        told.push_back(event.source_ + ":" + std::to_string(static_cast<int>(event.type_)) + "=" + event.value_);
        if (onTold)
            onTold(event);
    }
    // Keeps the target's address, so a test can check which object was handed over and not just
    // that something was.
    bool acceptItem(Serializable* target) override
    {
        usedOn.push_back(target);
        return true;
    }
    bool reset() override
    {
        ++resets;
        return true;
    }

    std::vector<std::string> told;
    std::vector<Serializable*> usedOn;
    int resets = 0;
    // Left empty by default; calling an empty std::function would throw, hence the test in
    // onEvent.
    std::function<void(const Event&)> onTold;
};

// Takes the type as a plain number, so that tests can use kinds without naming the enumerator. The
// module is fixed to "hall"; tests that need another module construct the Event themselves.
Event event(const std::string& source, int type, int typeMod = 0, const std::string& dst = "",
            const std::string& value = "")
{
    return Event(source, static_cast<ObjectEvent>(type), typeMod, dst, "hall", value);
}

// Builds a rule whose trigger is source, type, typeMod and dst, with one action per line in the
// order given. No lines at all is allowed: such a rule still takes its event and is done at once.
Rule rule(const std::string& source, int type, std::vector<std::string> lines, int typeMod = 0,
          const std::string& dst = "")
{
    Rule made(source, static_cast<ObjectEvent>(type), typeMod, dst);
    for (const std::string& line : lines)
        made.addAction(Action(line, source));
    return made;
}

// The bus with a probe registered as "probe": "$reset probe" in a rule counts its runs.
class EventBusRules : public ::testing::Test {
protected:
    // The frame time of 20 sets the step counts used below: "$wait 40" is over in its second step
    // and "$wait 60" in its third. The probe is registered after the clear, which would otherwise
    // forget it again.
    void SetUp() override
    {
        ObjectManager::clear();
        consoleClear();
        setFrameTime(20);
        ObjectManager::registerObject(&probe_);
    }
    // The registry holds a bare pointer to probe_, so it is emptied before the fixture's members
    // are destroyed. The debug setting is erased because a test that switches it on would
    // otherwise leave tracing on for the tests after it.
    void TearDown() override
    {
        ObjectManager::clear();
        configuration_.erase("game_debug");
        consoleClear();
    }

    // One frame of the loop, as far as the bus is concerned.
    static void frame()
    {
        // Lifts the per-frame marks first. A rule that has taken its step is marked as processed,
        // and without this call a waiting rule could not advance in the new frame.
        ObjectManager::resetProcessed();
        ObjectManager::processEvents(true);
        ObjectManager::processEvents(false);
    }

    // Uses at(), so a wrong index throws instead of reading past the end. The reference is good
    // only until the rule set changes.
    static const Rule& ruleAt(std::size_t i) { return ObjectManager::ruleset_.at(i); }

    // The name is what "$reset probe" looks up, so it has to match the text in the rules.
    Probe probe_{"probe"};
    test::LogCapture log_;
};

// Kind 12 is the released button and kind 11 the pressed one. The door is posted first and still
// handled after the release, which shows that the pass decides before posting order does; within
// the second pass posting order holds.
TEST_F(EventBusRules, ReleasedButtonsGoInTheFirstPassEverythingElseInTheSecond)
{
    Probe watcher("watcher");
    ObjectManager::addObserver("button", &watcher);
    ObjectManager::addObserver("door", &watcher);
    ObjectManager::postEvent(event("door", 7));
    ObjectManager::postEvent(event("button", 12));
    ObjectManager::postEvent(event("button", 11));

    ObjectManager::processEvents(true);
    EXPECT_EQ(watcher.told, std::vector<std::string>{"button:12="});
    // The first pass takes the release out of the middle of the queue and leaves the other two in
    // their order.
    ASSERT_EQ(ObjectManager::getBus().size(), 2u);
    EXPECT_EQ(ObjectManager::getBus()[0].source_, "door");
    EXPECT_EQ(ObjectManager::getBus()[1].type_, ObjectEvent::Pressed);

    ObjectManager::processEvents(false);
    EXPECT_EQ(watcher.told, (std::vector<std::string>{"button:12=", "door:7=", "button:11="}));
    EXPECT_TRUE(ObjectManager::getBus().empty());
}

TEST_F(EventBusRules, ObserversAreToldFirstInTheOrderTheyCameAndMayPostIntoTheSameWalk)
{
    Probe first("first");
    Probe second("second");
    Probe late("late");
    ObjectManager::addObserver("door", &first);
    ObjectManager::addObserver("door", &second);
    ObjectManager::addObserver("door", &first); // once only
    ObjectManager::addObserver("bell", &late);
    ObjectManager::addRule(rule("door", 7, {"$reset probe"}));
    // The second observer answers the door with the bell, which is handled in the same walk.
    second.onTold = [&](const Event& e) {
        // Checked inside the hook, because after the walk the rule has run and the order can no
        // longer be seen.
        EXPECT_EQ(probe_.resets, 0) << "observers are told before the rule runs";
        if (e.source_ == "door")
            ObjectManager::postEvent(event("bell", 7, 0, "", "ring"));
    };

    // One call to processEvents handles both events: the door, and the bell that was posted while
    // the door was being told.
    ObjectManager::postEvent(event("door", 7, 0, "", "v"));
    ObjectManager::processEvents(false);
    EXPECT_EQ(first.told, std::vector<std::string>{"door:7=v"});
    EXPECT_EQ(second.told, std::vector<std::string>{"door:7=v"});
    EXPECT_EQ(late.told, std::vector<std::string>{"bell:7=ring"});
    EXPECT_EQ(probe_.resets, 1);

    // An observer that left is not told again.
    ObjectManager::removeObserver(&first);
    // The hook has to go before the next door event: resets is 1 by now, so its check for 0 would
    // fail.
    second.onTold = nullptr;
    ObjectManager::postEvent(event("door", 7));
    ObjectManager::processEvents(false);
    EXPECT_EQ(first.told.size(), 1u);
    EXPECT_EQ(second.told.size(), 2u);
}

// The list under "door" disappears while it is being walked. The walk has to survive that and must
// not tell an observer that has just left.
TEST_F(EventBusRules, AnObserverThatLeavesWhileToldStopsNothingElse)
{
    Probe first("first");
    Probe second("second");
    ObjectManager::addObserver("door", &first);
    ObjectManager::addObserver("door", &second);
    // Leaving drops the list kept under its own name too, and that list is the one walked.
    Probe door("door");
    // Joins last, so it is still waiting for its turn when the first observer removes it.
    ObjectManager::addObserver("door", &door);
    first.onTold = [&](const Event&) { ObjectManager::removeObserver(&door); };
    ObjectManager::postEvent(event("door", 7));
    ObjectManager::processEvents(false);
    EXPECT_EQ(first.told.size(), 1u);
    EXPECT_TRUE(door.told.empty());
}

// Rules 0, 1, 2 and 4 each differ from the event in one part of the trigger: dst, typeMod, source
// and type. Rule 3 is the first full match and rule 5 repeats it. The wait of 1000 cannot end in
// one step of 20, so the rule that was taken stays unfinished and can be inspected.
TEST_F(EventBusRules, TheFirstMatchingRuleTakesTheEventAndBecomesActive)
{
    ObjectManager::addRule(rule("door", 7, {"$wait 1000"}, 0, "key"));
    ObjectManager::addRule(rule("door", 7, {"$wait 1000"}, 1));
    ObjectManager::addRule(rule("lamp", 7, {"$wait 1000"}));
    ObjectManager::addRule(rule("door", 7, {"$wait 1000"}));
    ObjectManager::addRule(rule("door", 13, {"$wait 1000"}));
    // A second rule with the same trigger can only come from a snapshot: it never runs.
    ObjectManager::ruleset_.push_back(rule("door", 7, {"$reset probe"}));

    // The module "cellar" and the value "x" appear in no rule, so the match cannot rest on them.
    Event clicked = Event("door", ObjectEvent::LDownOpened, 0, "", "cellar", "x");
    ObjectManager::postEvent(clicked);
    ObjectManager::processEvents(false);
    for (std::size_t i = 0; i < ObjectManager::ruleset_.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ruleAt(i).activated_, i == 3);
    }
    // A rule takes over the module of the event that started it.
    EXPECT_EQ(ruleAt(3).module_, "cellar");
    EXPECT_TRUE(ruleAt(3).isAlreadyProcessed_);
    EXPECT_EQ(probe_.resets, 0);
}

TEST_F(EventBusRules, ADoneRuleKeepsTakingItsEventsWithoutRunning)
{
    ObjectManager::addRule(rule("door", 7, {"$reset probe"}));
    // Pushed in directly, since addRule refuses a second rule with the same trigger. It resets the
    // probe twice, so even one run of it would lift the count from 1 to 3.
    ObjectManager::ruleset_.push_back(rule("door", 7, {"$reset probe", "$reset probe"}));
    for (int i = 0; i < 3; ++i) {
        ObjectManager::postEvent(event("door", 7));
        frame();
    }
    EXPECT_TRUE(ruleAt(0).isDone_);
    EXPECT_FALSE(ruleAt(1).activated_);
    EXPECT_EQ(probe_.resets, 1);
    // A done rule still counts as a rule for the event, but no longer as a pending one.
    EXPECT_TRUE(ObjectManager::hasRuleFor(event("door", 7)));
    EXPECT_FALSE(ObjectManager::hasPendingRuleFor(event("door", 7)));
}

TEST_F(EventBusRules, ModuleAndValueDoNotDecideWhichRuleMatches)
{
    const Rule door = rule("door", 7, {}, 2, "key");
    EXPECT_TRUE(door.matches(Event("door", ObjectEvent::LDownOpened, 2, "key", "any", "any")));
    // Each entry changes one part of the trigger: dst, typeMod, type, and the case of the source.
    const Event others[] = {event("door", 7, 2, ""), event("door", 7, 3, "key"), event("door", 8, 2, "key"),
                            event("Door", 7, 2, "key")};
    for (const Event& other : others)
        EXPECT_FALSE(door.matches(other));
}

TEST_F(EventBusRules, AnUnfinishedActionResumesInLaterFramesOnceEach)
{
    // With debugging on, each step of an action writes one "ACTION: " line, so the lines count the
    // steps taken.
    configuration_["game_debug"] = "true";
    ObjectManager::addRule(rule("door", 7, {"$wait 60", "$reset probe"}));
    ObjectManager::postEvent(event("door", 7));

    // Counts the action lines since the last call. It clears the console as it goes, so every
    // check covers only its own stretch, and it filters by prefix because events are traced on the
    // same console.
    const auto actionLines = [] {
        int count = 0;
        for (const std::u16string& line : consoleLines())
            count += toNarrow(line).starts_with("ACTION: ") ? 1 : 0;
        consoleClear();
        return count;
    };

    // Frame 1: the wait starts in the second pass and holds the rule.
    frame();
    EXPECT_EQ(actionLines(), 1);
    EXPECT_FALSE(ruleAt(0).isDone_);

    // Frame 2: it advances in the first pass; events in the second pass do not move it again.
    ObjectManager::resetProcessed();
    // The second step brings the timer to 40 of 60, in the first pass and without any event for
    // the rule.
    ObjectManager::processEvents(true);
    EXPECT_EQ(ruleAt(0).actions_[0].timer_, 40);
    ObjectManager::postEvent(event("lamp", 7));
    ObjectManager::postEvent(event("door", 7)); // taken by the running rule, no second step
    ObjectManager::processEvents(false);
    EXPECT_EQ(ruleAt(0).actions_[0].timer_, 40);
    EXPECT_EQ(actionLines(), 1);
    EXPECT_EQ(probe_.resets, 0);
    EXPECT_TRUE(ObjectManager::hasPendingRuleFor(event("door", 7)));

    // Frame 3: the time is up; the next action runs in the same step and the rule is done.
    frame();
    // Two steps: the last one of the wait, which reaches 60, and the reset that follows it.
    EXPECT_EQ(actionLines(), 2);
    EXPECT_EQ(probe_.resets, 1);
    EXPECT_TRUE(ruleAt(0).isDone_);
    EXPECT_FALSE(ObjectManager::hasPendingRuleFor(event("door", 7)));
}

// A "$reset" without a name resets the rule it stands in, which makes that rule ready for its next
// event. It comes last, after the work of the run.
TEST_F(EventBusRules, ASelfResettingRuleRunsAgainForEveryEventAndOtherRulesOnlyOnce)
{
    ObjectManager::addRule(rule("door", 7, {"$reset probe", "$reset"}));
    ObjectManager::addRule(rule("lamp", 7, {"$reset probe"}));
    for (int i = 0; i < 3; ++i) {
        ObjectManager::postEvent(event("door", 7));
        ObjectManager::postEvent(event("lamp", 7));
        frame();
    }
    // Three runs of the door rule and one of the lamp rule, which is done after its first event.
    EXPECT_EQ(probe_.resets, 3 + 1);
    EXPECT_FALSE(ruleAt(0).activated_);
    EXPECT_FALSE(ruleAt(0).isDone_);
    EXPECT_TRUE(ruleAt(1).isDone_);
}

TEST_F(EventBusRules, AnEventPostedByAnActionRunsTheRuleItMatchesInTheSameFrame)
{
    // The empty source and the type 0 are only placeholders: registering a custom rule replaces
    // them with its own trigger.
    ObjectManager::registerCustomRule(rule("", 0, {"$reset probe"}), "openDoor");
    ObjectManager::addRule(rule("door", 7, {"$uevent openDoor{nowait=true}", "$reset probe"}));
    ObjectManager::postEvent(event("door", 7));
    frame();
    // One reset comes from the door rule, which goes on at once because of nowait, and one from
    // the custom rule that its event started.
    EXPECT_EQ(probe_.resets, 2);
    EXPECT_TRUE(ruleAt(0).isDone_);
    EXPECT_TRUE(ruleAt(1).isDone_);
    EXPECT_TRUE(ObjectManager::getBus().empty());
}

// An observer that answers an event with an equal one would keep the walk going for ever if the
// merged event were handled again. The added "!" makes the value differ, since posting an equal
// event with the same value changes nothing in the first place.
TEST_F(EventBusRules, AnEventMergedIntoOneAlreadyHandledInThePassIsNotHandledAgain)
{
    Probe watcher("watcher");
    ObjectManager::addObserver("door", &watcher);
    // The observer re-posts the door event it is told of: it merges into the walked event.
    watcher.onTold = [](const Event& e) { ObjectManager::postEvent(event("door", 7, 0, "", e.value_ + "!")); };
    ObjectManager::postEvent(event("door", 7, 0, "", "a"));
    ObjectManager::processEvents(false);
    EXPECT_EQ(watcher.told, std::vector<std::string>{"door:7=a"});
    EXPECT_TRUE(ObjectManager::getBus().empty());
}

TEST_F(EventBusRules, EventsPostedBetweenThePassesWaitForTheNextSecondPass)
{
    ObjectManager::addRule(rule("door", 7, {"$reset probe"}));
    ObjectManager::resetProcessed();
    ObjectManager::processEvents(true);
    ObjectManager::postEvent(event("door", 7)); // e.g. posted by the frame's input or update
    // Posting only queues the event; no rule runs until a pass is made.
    EXPECT_EQ(probe_.resets, 0);
    ObjectManager::processEvents(false);
    EXPECT_EQ(probe_.resets, 1);
}

TEST_F(EventBusRules, HandledEventsAreTracedOnTheConsoleOnlyWhileItIsEnabled)
{
    ObjectManager::postEvent(Event("door", ObjectEvent::LDownOpened, 0, "key", "hall", "v"));
    ObjectManager::processEvents(false);
    EXPECT_TRUE(consoleLines().empty());

    configuration_["game_debug"] = "true";
    // Kept in a variable because the traced line contains the event's id, which the expected text
    // needs.
    const Event traced("door", ObjectEvent::LDownOpened, 0, "key", "hall", "v");
    ObjectManager::postEvent(traced);
    ObjectManager::processEvents(false);
    ASSERT_EQ(consoleLines().size(), 1u);
    EXPECT_EQ(toNarrow(consoleLines().front()), "EVENT: (" + std::to_string(traced.id_)
                                                    + ") \"door\" sends  \"\", dst: \"key\", module: \"hall\", value: \"v\"");
}

// ---------------------------------------------------------------- custom rules

TEST_F(EventBusRules, CustomRulesAreFiredByNameAndWaitedFor)
{
    // Registration order matters: a custom rule is told apart by its place in the list, counted
    // from 1, and that place becomes its typeMod. "openDoor" is third, so it gets 3.
    for (const char* name : {"intro", "outro", "openDoor"})
        ObjectManager::registerCustomRule(rule("", 0, {"$wait 40"}), name);
    EXPECT_EQ(ObjectManager::customRules_, (std::vector<std::string>{"intro", "outro", "openDoor"}));
    EXPECT_EQ(ruleAt(2).source_, "__game");
    EXPECT_EQ(ruleAt(2).type_, ObjectEvent::CustomRule);
    EXPECT_EQ(ruleAt(2).typeMod_, 3);

    EXPECT_TRUE(ObjectManager::fireCustomRule("openDoor"));
    ASSERT_EQ(ObjectManager::getBus().size(), 1u);
    // Refers into the bus, so it is read here, before the next frame takes the event out.
    const Event& fired = ObjectManager::getBus().front();
    EXPECT_EQ(fired.source_, "__game");
    EXPECT_EQ(static_cast<int>(fired.type_), 63);
    EXPECT_EQ(fired.typeMod_, 3);
    EXPECT_TRUE(fired.dst_.empty());
    EXPECT_TRUE(fired.value_.empty());

    // Not pending yet, because the event is only queued. Pending means started and not finished:
    // true after the first step of the 40, false after the second.
    EXPECT_FALSE(ObjectManager::isCustomRulePending("openDoor"));
    frame();
    EXPECT_TRUE(ObjectManager::isCustomRulePending("openDoor"));
    EXPECT_FALSE(ObjectManager::isCustomRulePending("intro"));
    frame();
    EXPECT_FALSE(ObjectManager::isCustomRulePending("openDoor"));
    EXPECT_TRUE(ruleAt(2).isDone_);

    // Drops what has been logged so far, so that the comparison below sees only the unknown name.
    log_.take();
    // An unknown name posts nothing, and the two calls together log a single warning.
    EXPECT_FALSE(ObjectManager::fireCustomRule("nosuch"));
    EXPECT_FALSE(ObjectManager::isCustomRulePending("nosuch"));
    EXPECT_EQ(log_.takeTexts(), std::vector<std::string>{"Warning! customRule \"nosuch\" was not founded!"});
    EXPECT_TRUE(ObjectManager::getBus().empty());
}

TEST_F(EventBusRules, AnEventCommandHoldsItsRuleUntilTheCustomRuleHasFinished)
{
    ObjectManager::registerCustomRule(rule("", 0, {"$wait 60"}), "intro");
    // Without nowait, "$uevent" stays unfinished while the custom rule it fired is running, so the
    // reset behind it has to wait as well.
    ObjectManager::addRule(rule("door", 7, {"$uevent intro", "$reset probe"}));
    ObjectManager::addRule(rule("lamp", 7, {"$uevent intro{nowait=true}", "$reset probe"}));
    ObjectManager::postEvent(event("door", 7));
    int frames = 0;
    // The limit of 10 ends the loop with a failed check, not a hang, should the rule never get
    // through.
    while (probe_.resets == 0 && frames < 10) {
        frame();
        ++frames;
    }
    // Frame 1 fires intro, which starts waiting in a later walk of the same pass; frame 3
    // finishes it, and the door rule, behind it in the rule set, sees that in the same pass.
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(ruleAt(1).actions_[0].str_, "intro");

    // Without waiting, the rule goes on in the same frame.
    ObjectManager::postEvent(event("lamp", 7));
    frame();
    EXPECT_EQ(probe_.resets, 2);
}

// Runs without the fixture and therefore clears the static state itself at both ends.
TEST(CustomRuleRegistration, ASecondRegistrationOfANameIsFatal)
{
    ObjectManager::clear();
    ObjectManager::registerCustomRule(Rule(), "intro");
    test::TempDir dir;
    const std::string out = dir.file("stdout.txt");
    // The death test runs its block in a child process and can match only stderr, so stdout is
    // sent to a file and compared afterwards. Exit code 1 means the redirection failed and 0 that
    // the registration returned; neither is the expected 42.
    EXPECT_EXIT(
        {
            if (std::freopen(out.c_str(), "w", stdout) == nullptr)
                std::exit(1);
            ObjectManager::registerCustomRule(Rule(), "intro");
            std::exit(0);
        },
        ::testing::ExitedWithCode(42), "");
    EXPECT_EQ(test::readWholeFile(out), "CRITICAL ERROR: custom rule intro is already registered, shutting down\n");
    ObjectManager::clear();
}

// ---------------------------------------------------------------- the runaway chain

TEST_F(EventBusRules, AChainThatNeverSettlesIsCutAndGoesOnInTheNextFrame)
{
    // A self-resetting custom rule that fires itself again: without a limit the second pass
    // would never end.
    ObjectManager::registerCustomRule(rule("", 0, {"$reset probe", "$uevent loop{nowait=true}", "$reset"}), "loop");
    ObjectManager::fireCustomRule("loop");
    frame();
    // Each pass runs the rule once, so the resets count the passes. The limit is 32, as the
    // warning says, and the event posted by the last run stays queued.
    EXPECT_EQ(probe_.resets, ObjectManager::MAX_PASSES_PER_FRAME);
    ASSERT_EQ(ObjectManager::getBus().size(), 1u);
    EXPECT_EQ(ObjectManager::getBus().front().source_, "__game");
    // The limit is written out in this text, so changing MAX_PASSES_PER_FRAME means changing it
    // here too.
    EXPECT_EQ(log_.takeTexts(), std::vector<std::string>{"WARNING: event bus still busy after 32 passes, 1 events "
                                                         "wait for the next frame"});

    // The waiting event is handled in the next frame, which is cut at the same limit.
    frame();
    EXPECT_EQ(probe_.resets, 2 * ObjectManager::MAX_PASSES_PER_FRAME);
    EXPECT_EQ(log_.takeTexts().size(), 1u);

    // A chain that settles within the limit is not cut.
    ObjectManager::clear();
    ObjectManager::registerObject(&probe_);
    // Steps 1 to 31 each fire the next one and step 32 fires nothing. The chain therefore needs
    // exactly the allowed number of passes, which checks the limit at its edge.
    for (int i = 1; i < ObjectManager::MAX_PASSES_PER_FRAME; ++i)
        ObjectManager::registerCustomRule(
            rule("", 0, {"$reset probe", "$uevent step" + std::to_string(i + 1) + "{nowait=true}"}),
            "step" + std::to_string(i));
    ObjectManager::registerCustomRule(rule("", 0, {"$reset probe"}), "step" + std::to_string(ObjectManager::MAX_PASSES_PER_FRAME));
    probe_.resets = 0;
    ObjectManager::fireCustomRule("step1");
    frame();
    EXPECT_EQ(probe_.resets, ObjectManager::MAX_PASSES_PER_FRAME);
    EXPECT_TRUE(ObjectManager::getBus().empty());
    // Other log lines are allowed; only the warning about the cut would be wrong here.
    for (const std::string& line : log_.takeTexts())
        EXPECT_EQ(line.find("still busy"), std::string::npos) << line;
}

// ---------------------------------------------------------------- item on target

TEST_F(EventBusRules, AnItemOnATargetThatNoRuleTakesFallsBackToTheItemsOwnReaction)
{
    struct Case {
        const char* name;
        int itemType;
        int targetType;
        bool registerTarget;
        bool sameObject;
        bool ruleTakesIt;
        bool reacts;
    };
    // Every row but the first changes one condition of the plain case, so a failure points to the
    // check that broke.
    const Case cases[] = {
        {"plain", 6, 16, true, false, false, true},
        {"a rule takes it", 6, 16, true, false, true, false},
        {"target not registered", 6, 16, false, false, false, false},
        {"item is a slot", 8, 16, true, false, false, false},
        {"target is a slot", 6, 8, true, false, false, false},
        {"used on itself", 6, 6, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The registry still holds the probes of the round before, and registering a second "key"
        // would end the program.
        ObjectManager::clear();
        Probe item("key", c.itemType);
        Probe target("door", c.targetType);
        ObjectManager::registerObject(&item);
        // When the item is used on itself, the event names "key" twice and the door plays no part.
        if (c.registerTarget && !c.sameObject)
            ObjectManager::registerObject(&target);
        // A rule without actions is enough: taking the event already prevents the fallback.
        if (c.ruleTakesIt)
            ObjectManager::addRule(rule("key", 10, {}, 0, "door"));
        ObjectManager::postEvent(event("key", 10, 0, c.sameObject ? "key" : "door"));
        ObjectManager::processEvents(false);
        if (c.reacts) {
            ASSERT_EQ(item.usedOn.size(), 1u);
            EXPECT_EQ(item.usedOn[0], &target);
        } else {
            EXPECT_TRUE(item.usedOn.empty());
        }
        // The reaction is asked of the item alone, never of the target.
        EXPECT_TRUE(target.usedOn.empty());
    }
    // Only kind 10 falls back.
    ObjectManager::clear();
    Probe item("key", 6);
    Probe target("door", 16);
    ObjectManager::registerObject(&item);
    ObjectManager::registerObject(&target);
    // The same pair that reacts in the plain case, with only the kind changed from 10 to 7.
    ObjectManager::postEvent(event("key", 7, 0, "door"));
    ObjectManager::processEvents(false);
    EXPECT_TRUE(item.usedOn.empty());
}

// ---------------------------------------------------------------- the rule set

TEST_F(EventBusRules, ARuleWithTheSameTriggerIsRefused)
{
    EXPECT_TRUE(ObjectManager::addRule(rule("door", 7, {"$reset probe"}, 1, "key")));
    EXPECT_FALSE(ObjectManager::addRule(rule("door", 7, {"$hide"}, 1, "key")));
    EXPECT_EQ(log_.takeTexts(), std::vector<std::string>{"WARNING rule already exists: door()"});
    // Any difference in the trigger makes another rule.
    EXPECT_TRUE(ObjectManager::addRule(rule("door", 7, {}, 2, "key")));
    EXPECT_TRUE(ObjectManager::addRule(rule("door", 7, {}, 1, "")));
    EXPECT_TRUE(ObjectManager::addRule(rule("door", 8, {}, 1, "key")));
    EXPECT_TRUE(ObjectManager::addRule(rule("lamp", 7, {}, 1, "key")));
    // Six rules were offered and one refused.
    ASSERT_EQ(ObjectManager::ruleset_.size(), 5u);
    EXPECT_EQ(ruleAt(0).actions_.size(), 1u);
    // hasRule is asked without a dst and still finds the rule whose dst is "key". With typeMod 2
    // it finds nothing, because only the rule of kind 7 has that value.
    EXPECT_TRUE(ObjectManager::hasRule("door", ObjectEvent::FullyClosed, 1));
    EXPECT_FALSE(ObjectManager::hasRule("door", ObjectEvent::FullyClosed, 2));
}

TEST_F(EventBusRules, RulesReadOrReplacedWholesaleAreMatchedInTheirNewOrder)
{
    ObjectManager::addRule(rule("door", 7, {"$wait 1000"}));
    ObjectManager::postEvent(event("door", 7));
    ObjectManager::processEvents(false);
    ASSERT_TRUE(ruleAt(0).activated_);

    // As the snapshot reader does: a new rule set of the same size, then a bigger one.
    ObjectManager::clear();
    ObjectManager::registerObject(&probe_);
    // Replaces the rules without going through addRule. The size stays at 1, so the size alone
    // cannot tell that the rule set is a new one; the clear before it has to.
    ObjectManager::ruleset_ = {rule("lamp", 7, {"$reset probe"})};
    ObjectManager::postEvent(event("lamp", 7));
    ObjectManager::processEvents(false);
    EXPECT_EQ(probe_.resets, 1);

    std::vector<Rule> read = {rule("bell", 7, {}), rule("lamp", 7, {}), rule("lamp", 7, {"$reset probe"})};
    ObjectManager::ruleset_ = read;
    // No clear comes before this replacement, so the lookup is told directly. "lamp" moves from
    // place 0 to 1, and place 0 now belongs to "bell".
    ObjectManager::invalidateRuleIndex();
    ObjectManager::postEvent(event("lamp", 7));
    ObjectManager::processEvents(false);
    // The first of the two lamp rules takes the event and, having no actions, is done at once. The
    // probe's count therefore stays at 1.
    EXPECT_TRUE(ruleAt(1).isDone_);
    EXPECT_FALSE(ruleAt(2).activated_);
    EXPECT_EQ(probe_.resets, 1);
}

} // namespace
} // namespace vantor
