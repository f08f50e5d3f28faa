// The hint commands, the hidden-object list commands and the task commands: what each
// changes, what it posts, and what it does with names that find nothing.
#include <cstdlib>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gameplay/WalkObject.h"
#include "scene/logic/Action.h"
#include "scene/logic/TaskManager.h"
#include "scene/object/EffectObject.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/SceneManagerFixture.h"
#include "support/LogCapture.h"

namespace vantor {
namespace {

using test::ProbeScene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each call builds a fresh Action and executes it once as a rule of module "room", so nothing
// carries over from one call to the next; what remains between calls is the state of the managers.
bool run(const std::string& line, const std::string& source = "")
{
    Action action(line, source);
    return action.execute(source, "room");
}

// An object that can show a hint at one level, answering as told, and notes what it is
// asked to do.
class HintProbe : public Serializable {
public:
    HintProbe(const std::string& name, int level, bool answer = true, std::int32_t type = 0)
        : Serializable(name), level_(level), answer_(answer)
    {
        // The type belongs to the base class, so it can't stand in the initializer list and is
        // assigned here.
        type_ = type;
    }
    // A probe answers to exactly one level. One built with level -1, as addFixed does, therefore
    // never becomes a candidate when the levels from 0 up are asked in turn.
    bool isHintable(int level) const override { return level == level_; }
    // The call is noted before the answer is given, so a probe that refuses still shows that it
    // was asked, and at which level.
    bool hint(int level) override
    {
        calls_.push_back("hint " + std::to_string(level));
        return answer_;
    }
    bool reset() override
    {
        calls_.push_back("reset");
        return true;
    }

    int level_;
    bool answer_;
    std::vector<std::string> calls_;
};

// Gives each test a room on screen, to which it adds probes of two kinds: candidates among the
// room's own objects, found by their level, and fixed objects of the panel, found by name, type
// and visibility.
class HintCommands : public test::SceneManagerTest {
protected:
    void SetUp() override
    {
        test::SceneManagerTest::SetUp();
        room_ = addScreen("room", Scene::OT_SCENE);
        // Objects of the same level are chosen between at random; a fixed seed makes the choice
        // the same on each run.
        std::srand(5);
    }

    HintProbe* addCandidate(const std::string& name, int level, bool answer = true)
    {
        auto* probe = new HintProbe(name, level, answer);
        room_->addObject(probe, false);
        probe->setFlags(0x106);
        return probe;
    }
    // Puts the probe straight into the panel's list with exact flags, because the tests compare
    // the whole value: 0x106 is on, 0x4 is off, so the two differ in the bits 0x102.
    HintProbe* addFixed(const std::string& name, std::int32_t type = 0, bool visible = true)
    {
        auto* probe = new HintProbe(name, -1, true, type);
        probe->flags_ = visible ? 0x106 : 0x4;
        SceneManager::getUI().fixed_.push_back(probe);
        return probe;
    }
    void addExit()
    {
        auto* exit = new WalkObject();
        exit->setName("door");
        exit->setFlags(0x106);
        // Leads out of what is loaded: a zone without a target would lead back to the room
        // itself, which has nothing to hint behind it.
        exit->target_ = "street";
        room_->walkObjects_.push_back(exit);
    }

    test::LogCapture log_;
    ProbeScene* room_ = nullptr;
};

// --------------------------------------------------------------------- one hint

TEST_F(HintCommands, TheMostUrgentLevelIsHintedAndTheOthersAreNotTried)
{
    HintProbe* lamp = addCandidate("lamp", 7);
    HintProbe* key = addCandidate("key", 3);
    HintProbe* coin = addCandidate("coin", 3);
    // The source is called lamp, and lamp is a candidate too, but at level 7. The hint still has
    // to go to level 3, so the name of the source doesn't choose the object.
    EXPECT_TRUE(run("$hint", "lamp"));
    EXPECT_THAT(lamp->calls_, IsEmpty());
    // One of the two level-3 objects, at level 3.
    ASSERT_EQ(key->calls_.size() + coin->calls_.size(), 1u);
    // The sum above is 1, so if key was not asked, coin was.
    const HintProbe* hinted = key->calls_.empty() ? coin : key;
    EXPECT_THAT(hinted->calls_, ElementsAre("hint 3"));
    // A hint that succeeds posts event 24 twice: first from the game, with the hinted object's
    // name as its value, then from the object itself, without a value.
    EXPECT_THAT(postedEvents(), ElementsAre("__game:24", hinted->getName() + ":24"));
    EXPECT_EQ(ObjectManager::getBus().front().value_, hinted->getName());
    EXPECT_TRUE(ObjectManager::getBus().back().value_.empty());
}

TEST_F(HintCommands, ACandidateThatRefusesEndsTheHintWithNothingToHint)
{
    // The later probe would accept at level 2, so leaving it unasked shows that a refusal at level
    // 1 ends the search instead of moving on to the next level.
    HintProbe* stubborn = addCandidate("stubborn", 1, false);
    HintProbe* later = addCandidate("later", 2);
    EXPECT_TRUE(run("$hint"));
    EXPECT_THAT(stubborn->calls_, ElementsAre("hint 1"));
    EXPECT_THAT(later->calls_, IsEmpty());
    // Event 27 takes the place of 24 when nothing was hinted, and the object that refused posts it
    // as well.
    EXPECT_THAT(postedEvents(), ElementsAre("__game:27", "stubborn:27"));
}

TEST_F(HintCommands, WithoutCandidatesTheWayOutIsPointedAt)
{
    struct Case {
        const char* what;
        bool zoomOnTop;
        bool exit;
        int walkHintDelay;
        bool buttonsHinted;
    };
    const Case cases[] = {
        {"the room's exits", false, true, 0, false},
        {"nothing in a room without exits", false, false, 0, false},
        {"the zoom's close buttons", true, false, 0, true},
        {"the close buttons while exits wait their delay", true, true, 500, true},
        {"the zoom's exits before its buttons", true, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own level. The room_ pointer must move to the new screen, since
        // addCandidate and addExit put their objects there.
        clearLevel();
        ObjectManager::clear();
        room_ = addScreen(c.zoomOnTop ? "closeup" : "room", c.zoomOnTop ? Scene::OT_ZOOM : Scene::OT_SCENE);
        addCandidate("far", 11); // levels past 10 are never asked for
        if (c.exit)
            addExit();
        SceneManager::walkHintDelay_ = c.walkHintDelay;
        configuration_["walk_hint_delay"] = "3000";
        // Of these four only the first two count as close buttons: visible, of type 4, and with
        // "_zoom_close" somewhere in the name, as in the middle of "frame_zoom_close_1". The third
        // is hidden and the fourth has type 6. The first is created with type 0 and gets its 4
        // below.
        HintProbe* close = addFixed("_zoom_close");
        HintProbe* closeInFrame = addFixed("frame_zoom_close_1", 4);
        HintProbe* hiddenClose = addFixed("_zoom_close_2", 4, false);
        HintProbe* notAButton = addFixed("_zoom_close_3", 6);
        close->setType(4);

        EXPECT_TRUE(run("$hint"));
        const std::vector<std::string> hinted = c.buttonsHinted ? std::vector<std::string>{"hint 0"}
                                                                : std::vector<std::string>{};
        EXPECT_EQ(close->calls_, hinted);
        EXPECT_EQ(closeInFrame->calls_, hinted);
        EXPECT_THAT(hiddenClose->calls_, IsEmpty());
        EXPECT_THAT(notAButton->calls_, IsEmpty());
        // Pointing at the exits starts their delay again.
        EXPECT_EQ(SceneManager::walkHintDelay_ > 0, c.exit);
        // Pointing at exits or buttons still counts as nothing hinted, so the game posts 27; no
        // object refused, so there is no second event.
        EXPECT_THAT(postedEvents(), ElementsAre("__game:27"));
    }
}

TEST_F(HintCommands, OnOffAndResetSwitchTheIndicatorAndTheButton)
{
    struct Case {
        const char* line;
        std::uint64_t indicatorFlags;
        std::uint64_t buttonFlags;
        std::vector<std::string> indicatorCalls;
    };
    // The rows run in order on the same two objects. The "reset" and "2" rows expect 0x4 because
    // "off" left it so, not because they switch anything off.
    const Case cases[] = {
        {"$hint on", 0x106, 0x106, {}},
        {"$hint off", 0x4, 0x4, {}},
        {"$hint reset", 0x4, 0x4, {"reset"}}, // the indicator alone
        {"$hint 2", 0x4, 0x4, {}},            // any other word: nothing
    };
    HintProbe* indicator = addFixed("_hint_indicator", 6, false);
    HintProbe* button = addFixed("_hint_button", 4, false);
    // A candidate is ready at level 1, so a line wrongly taken for a plain hint would post events
    // and fail the check that none are posted.
    addCandidate("lamp", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        indicator->calls_.clear();
        EXPECT_TRUE(run(c.line));
        EXPECT_EQ(indicator->getFlags(), c.indicatorFlags);
        EXPECT_EQ(button->getFlags(), c.buttonFlags);
        EXPECT_EQ(indicator->calls_, c.indicatorCalls);
        EXPECT_THAT(button->calls_, IsEmpty());
        EXPECT_THAT(postedEvents(), IsEmpty());
    }
    EXPECT_TRUE(log_.takeTexts().empty());
}

TEST_F(HintCommands, AMissingIndicatorOrButtonIsLoggedAndSkipped)
{
    // Only the button exists. The command has to carry on past the missing indicator and still
    // switch the button on.
    HintProbe* button = addFixed("_hint_button", 4, false);
    EXPECT_TRUE(run("$hint on"));
    EXPECT_TRUE(button->isVisible());
    EXPECT_THAT(log_.takeTexts(),
                ElementsAre("WARNING: $hint: no object \"_hint_indicator\""));
    EXPECT_TRUE(run("$hint reset"));
    // The texts were taken out above, so this one line comes from the reset, which needs the
    // indicator alone.
    EXPECT_EQ(log_.takeTexts().size(), 1u);
}

// ----------------------------------------------------------- the hidden-object list

class HiddenCommands : public test::SceneManagerTest {
protected:
    void SetUp() override
    {
        test::SceneManagerTest::SetUp();
        room_ = addScreen("room", Scene::OT_SCENE);
        // Which items come into play is partly random; the seed keeps the choice the same on each
        // run.
        std::srand(3);
        // "room1": ten items, the first persistent; "empty": no items.
        HiddenSet& set = hidden().repo_["room1"];
        set.name_ = "room1";
        for (int i = 0; i < 10; ++i) {
            HiddenItem item;
            item.name_ = "item" + std::to_string(i);
            item.persistent_ = i == 0;
            auto* object = new Serializable(item.name_);
            room_->addObject(object, false);
            item.objects_.push_back(HiddenObject{object, false, false});
            set.items_.push_back(item);
        }
        // The index operator creates the entry, so this set is known by name but has nothing to
        // play.
        hidden().repo_["empty"].name_ = "empty";
    }

    static Hidden& hidden() { return SceneManager::getHidden(); }
    static HiddenSet& room1() { return hidden().repo_["room1"]; }
    static std::size_t itemsInPlay()
    {
        std::size_t count = 0;
        for (const HiddenItem& item : room1().items_)
            count += item.active_ ? 1 : 0;
        return count;
    }
    static void addEffect() { SceneManager::pushEffectObject(new EffectObject()); }
    // Takes everything out of the log and keeps only the lines about unknown sets, so each call
    // reports what was written since the last one and other messages don't disturb the count.
    std::vector<std::string> unknownSets()
    {
        std::vector<std::string> lines;
        for (const std::string& text : log_.takeTexts())
            if (text.find("no hidden-object set") != std::string::npos)
                lines.push_back(text);
        return lines;
    }

    test::LogCapture log_;
    ProbeScene* room_ = nullptr;
};

TEST_F(HiddenCommands, InitPreparesTheSetWithTheCountAndCompactNames)
{
    struct Case {
        const char* line;
        bool prepared;
        std::size_t inPlay;
        std::size_t unknown;
    };
    // The count is limited by the items there are, so 40 gives 10. A count of 0 or one that is no
    // number acts as if none was given, which leaves one item in play.
    const Case cases[] = {
        {"$hiddeninit room1=8", true, 8, 0},
        {"$hiddeninit room1=3", true, 3, 0},
        {"$hiddeninit room1", true, 1, 0},       // the set's own choice: the persistent item
        {"$hiddeninit room1=x", true, 1, 0},
        {"$hiddeninit room1=0", true, 1, 0},
        {"$hiddeninit room1=40", true, 10, 0},
        {"$hiddeninit room1=a=b", false, 0, 0},  // three parts: nothing
        {"$hiddeninit attic=3", false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Both are put back for each row: a set prepared by the row before, or compact names it
        // switched on, would hide a command that did nothing.
        hidden().resetSet("room1", "");
        room1().compactNames_ = false;
        EXPECT_TRUE(run(c.line));
        EXPECT_EQ(room1().initted_, c.prepared);
        EXPECT_EQ(room1().compactNames_, c.prepared);
        EXPECT_EQ(itemsInPlay(), c.inPlay);
        EXPECT_EQ(unknownSets().size(), c.unknown);
    }
}

TEST_F(HiddenCommands, OptionsSwitchCompactNamesOnlyWithTheirBlock)
{
    struct Case {
        const char* line;
        bool before;
        bool after;
        std::size_t unknown;
    };
    // In a block, "true" switches on and another word such as "maybe" switches off. A block that
    // doesn't mention the option, or no block at all, leaves the value as it was.
    const Case cases[] = {
        {"$hiddenoptions room1{compactNames=true}", false, true, 0},
        {"$hiddenoptions room1{compactNames=false}", true, false, 0},
        {"$hiddenoptions room1{compactNames=maybe}", true, false, 0},
        {"$hiddenoptions room1", false, false, 0},
        {"$hiddenoptions room1{size=3}", true, true, 0},
        {"$hiddenoptions attic{compactNames=true}", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        room1().compactNames_ = c.before;
        EXPECT_TRUE(run(c.line));
        EXPECT_EQ(room1().compactNames_, c.after);
        EXPECT_EQ(unknownSets().size(), c.unknown);
    }
    // With neither an argument nor a source there is no name to look for, so nothing is logged.
    EXPECT_TRUE(run("$hiddenoptions", ""));
    EXPECT_TRUE(unknownSets().empty());
}

TEST_F(HiddenCommands, ActivatingOpensAPlayableSetAndAlwaysClearsTheEffects)
{
    struct Case {
        const char* line;
        bool prepare;
        bool opens;
        std::size_t unknown;
    };
    const Case cases[] = {
        {"$hiddenactivate room1", true, true, 0},
        {"$hiddenactivate room1", false, false, 0},
        {"$hiddenactivate empty", false, false, 0},
        {"$hiddenactivate attic", true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + (c.prepare ? " prepared" : ""));
        hidden().resetSet("room1", "");
        hidden().currSet_.clear();
        // The flag starts as the opposite of what is expected, so a command that leaves it alone
        // fails. It also means that a refused activation closes a list that was open.
        SceneManager::hiddenActive_ = !c.opens;
        // The unknown name is tried while room1 is ready, to show that another playable set is not
        // opened in its place.
        if (c.prepare)
            hidden().startSet("room1", 2, true);
        addEffect();
        EXPECT_TRUE(run(c.line));
        EXPECT_EQ(SceneManager::isHiddenActive(), c.opens);
        EXPECT_EQ(hidden().currSet_, c.opens ? "room1" : "");
        EXPECT_TRUE(SceneManager::globalEffectObjects_.empty());
        EXPECT_EQ(unknownSets().size(), c.unknown);
    }
}

TEST_F(HiddenCommands, DeactivatingClosesTheListAndKeepsTheItems)
{
    hidden().startSet("room1", 4, true);
    ASSERT_TRUE(run("$hiddenactivate room1"));
    addEffect();
    // The word after the command names no set; the list that is open closes all the same, and no
    // set is current afterwards.
    EXPECT_TRUE(run("$hiddendeactivate whatever"));
    EXPECT_FALSE(SceneManager::isHiddenActive());
    EXPECT_EQ(hidden().currSet_, "");
    EXPECT_TRUE(SceneManager::globalEffectObjects_.empty());
    EXPECT_EQ(itemsInPlay(), 4u);
    // The four items are still in play, so the set opens again without a new "$hiddeninit".
    EXPECT_TRUE(run("$hiddenactivate room1"));
    EXPECT_TRUE(SceneManager::isHiddenActive());
}

TEST_F(HiddenCommands, ResetTakesThePreparationAway)
{
    hidden().startSet("room1", 4, true);
    // A name that isn't found costs one log line and must leave the prepared room1 untouched.
    EXPECT_TRUE(run("$hiddenreset attic"));
    EXPECT_TRUE(room1().initted_);
    EXPECT_EQ(unknownSets().size(), 1u);
    EXPECT_TRUE(run("$hiddenreset room1"));
    EXPECT_FALSE(room1().initted_);
    EXPECT_EQ(itemsInPlay(), 0u);
}

TEST_F(HiddenCommands, HintMakesThatManyObjectsOfTheCurrentSetBlink)
{
    struct Case {
        const char* line;
        bool current;
        std::size_t blinking;
    };
    // Five items are in play, so asking for 12 gives 5. A negative number or a word gives none,
    // and so does a good number while no set is current.
    const Case cases[] = {
        {"$hiddenhint 3", true, 3}, {"$hiddenhint 12", true, 5}, {"$hiddenhint x", true, 0},
        {"$hiddenhint -1", true, 0}, {"$hiddenhint 3", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + (c.current ? "" : " without a current set"));
        hidden().resetSet("room1", "");
        hidden().currSet_.clear();
        // The objects live through all the rows, so a blink left by the row before would be
        // counted again.
        for (Serializable* object : room_->getObjects())
            object->clearSteps();
        hidden().startSet("room1", 5, true);
        if (c.current)
            hidden().activateSet("room1");
        EXPECT_TRUE(run(c.line));
        std::size_t blinking = 0;
        for (const Serializable* object : room_->getObjects())
            blinking += object->hasStep(ST_BLINK) ? 1 : 0;
        EXPECT_EQ(blinking, c.blinking);
    }
}

// ------------------------------------------------------------------------ the tasks

TEST(TaskCommands, TodoAndDoneSetTheTasksStatusAndSkipUnknownTasks)
{
    test::LogCapture log;
    TaskManager& tasks = TaskManager::instance();
    tasks.tasks_ = {Task("find_key", "Find the key"), Task("open_door", "Open the door")};
    struct Case {
        const char* line;
        std::int32_t findKey;
        std::int32_t openDoor;
        std::size_t errors;
    };
    const Case cases[] = {
        {"$done open_door", 0, 2, 0}, {"$todo find_key", 1, 2, 0},          {"$done find_key", 2, 2, 0},
        {"$todo open_door", 2, 1, 0}, {"$done nothing_like_this", 2, 1, 1}, {"$todo", 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_TRUE(run(c.line));
        EXPECT_EQ(tasks.tasks_[0].status_, c.findKey);
        EXPECT_EQ(tasks.tasks_[1].status_, c.openDoor);
        std::size_t errors = 0;
        for (const LogRecord& record : log.take())
            errors += record.level_ == LEVEL_ERROR ? 1 : 0;
        EXPECT_EQ(errors, c.errors);
    }
    // The manager is a single shared instance that outlives this test, so its tasks must not be
    // left for the next one.
    tasks.tasks_.clear();
}

} // namespace
} // namespace vantor
