#include "scene/core/LevelItems.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include "scene/core/EngineClasses.h"
#include "scene/core/Snapshot.h"
#include "scene/effects/ParticleManager.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gui/UI.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/object/EffectBudget.h"
#include "scene/object/EffectGenerator.h"
#include "scene/scenes/SceneManager.h"
#include "scene/sound/SoundManager.h"
#include "scene/text/DialogManager.h"
#include "scene/text/Journal.h"
#include "support/LevelBytes.h"
#include "support/LogCapture.h"
#include "support/OwnershipCase.h"
#include "support/SoundFolder.h"
#include "support/StillEffect.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

class LevelItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::instance();
        clearLevel();
    }
    void TearDown() override { clearLevel(); }

    static std::vector<std::string> itemNames()
    {
        std::vector<std::string> names;
        for (const LevelItem& item : levelItems())
            names.push_back(item.name);
        return names;
    }

    test::TempDir dir_;
    test::LogCapture log_;
};

// The progress lines that start with `prefix`, in the order they were logged.
std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    return found;
}

TEST_F(LevelItemsTest, RowsKeepTheFileOrderAndDriveWritingAndReading)
{
    // Every level and save written so far holds its managers in this order.
    EXPECT_EQ(itemNames(), (std::vector<std::string>{"SceneManager", "ObjectManager", "SoundManager", "LogicManager",
                                                     "DialogManager"}));

    const std::string path = dir_.file("level.dat");
    log_.take();
    ASSERT_TRUE(compileLevel(path));
    std::vector<std::string> announcements;
    for (const LevelItem& item : levelItems())
        announcements.push_back(item.announcement);
    EXPECT_EQ(linesStartingWith(log_.takeTexts(), "COMPILING "), announcements);

    ASSERT_TRUE(loadLevel(path, false, false));
    std::vector<std::string> reads;
    for (const std::string& name : itemNames())
        reads.push_back("Unserializing " + name);
    EXPECT_EQ(linesStartingWith(log_.takeTexts(), "Unserializing "), reads);
}

// How the test puts something into each manager of a level and sees whether it is still there.
struct HeldState {
    const char* item;
    std::function<void()> fill;
    std::function<bool()> holds;
};

const HeldState& heldState(const LevelItem& item)
{
    static const std::vector<HeldState> states = {
        {"SceneManager", [] { SceneManager::scenes_.push_back(new Scene()); },
         [] { return !SceneManager::scenes_.empty(); }},
        {"ObjectManager", [] { ObjectManager::ruleset_.push_back(Rule("key", ObjectEvent::LDownOpened, 3, "")); },
         [] { return !ObjectManager::ruleset_.empty(); }},
        {"SoundManager", [] { SoundManager::instance().sounds_["bell"] = Sound{}; },
         [] { return !SoundManager::instance().sounds_.empty(); }},
        {"LogicManager", [] { LogicManager::instance().set("door.open", "yes"); },
         [] { return LogicManager::instance().get("door.open") == "yes"; }},
        {"DialogManager", [] { DialogManager::instance().phrases_["greeting"] = {{"hello"}}; },
         [] { return !DialogManager::instance().phrases_.empty(); }},
    };
    const auto state = std::find_if(states.begin(), states.end(),
                                    [&](const HeldState& s) { return std::string(s.item) == item.name; });
    if (state == states.end())
        throw std::logic_error(std::string("a new level item needs its case here: ") + item.name);
    return *state;
}

void fillEveryItem()
{
    for (const LevelItem& item : levelItems()) {
        SCOPED_TRACE(item.name);
        heldState(item).fill();
        ASSERT_TRUE(heldState(item).holds());
    }
}

// The objects that make the running level what it is: the very screens, the panel, the
// hidden-object list, the journal and the physics world. Equal when they are the same objects.
struct RunningLevel {
    std::vector<Serializable*> scenes = SceneManager::scenes_;
    const UI* panel = &SceneManager::getUI();
    const Hidden* hidden = &SceneManager::getHidden();
    const Journal* journal = &SceneManager::getJournal();
    const b2World* world = SceneManager::getWorld();

    bool operator==(const RunningLevel&) const = default;
};

// Every row holds what it was filled with.
void expectEveryRowHolds()
{
    for (const LevelItem& item : levelItems()) {
        SCOPED_TRACE(item.name);
        EXPECT_TRUE(heldState(item).holds());
    }
}

TEST_F(LevelItemsTest, ClearingALevelRunsTheClearOfEveryRowThatHasOne)
{
    fillEveryItem();
    clearLevel();
    for (const LevelItem& item : levelItems()) {
        SCOPED_TRACE(item.name);
        // A row without a clear keeps its state until the next snapshot replaces it.
        EXPECT_EQ(heldState(item).holds(), item.clear == nullptr);
    }
}

// A level set aside leaves every row as its clear would, and comes back whole: the very
// screens, the panel, the hidden-object list, the journal and the physics world.
TEST_F(LevelItemsTest, SettingALevelAsideEmptiesEveryRowAndPutsTheSameBack)
{
    fillEveryItem();
    const RunningLevel before;

    SetAsideLevel aside;
    for (const LevelItem& item : levelItems()) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(heldState(item).holds(), item.clear == nullptr);
    }
    EXPECT_NE(&SceneManager::getUI(), before.panel);
    EXPECT_NE(SceneManager::getWorld(), before.world);

    // A level read meanwhile and refused is cleared before the set-aside one comes back.
    SceneManager::scenes_.push_back(new Scene());
    clearLevel();
    aside.putBack();
    expectEveryRowHolds();
    EXPECT_TRUE(RunningLevel() == before);
}

// Puts into the running level a scene holding the ring, registered by the name "ring" and
// the id "ring-1", with the scene observing its name, as a level read from a file holds it.
void addSceneWithRing(Scene* scene, CollectObject* ring)
{
    ring->setName("ring");
    ring->uid_ = "ring-1";
    scene->addObject(ring, false);
    SceneManager::scenes_.push_back(scene);
    ObjectManager::registerObject(ring);
    ObjectManager::registerUid(ring, ring->uid_);
    ObjectManager::addObserver("ring", scene);
}

// A level set aside and never put back ends as clearing ends a level, among its own
// registry: an item that ends takes its name, its id and the observers of its name out of
// the registry it was read with, not out of the level running by then, which holds an item
// of the same name and id.
TEST_F(LevelItemsTest, ALevelThatEndsAsideLeavesTheRunningLevelsRegistryAlone)
{
    const auto level = [](int& destroyed) {
        auto* item = new test::Counted<CollectObject>(destroyed);
        addSceneWithRing(new Scene(), item);
        return static_cast<Serializable*>(item);
    };
    int endedBefore = 0;
    int endedAfter = 0;
    level(endedBefore);
    Serializable* running = nullptr;
    {
        SetAsideLevel aside;
        running = level(endedAfter);
        aside.end();
    }
    EXPECT_EQ(endedBefore, 1);
    EXPECT_EQ(endedAfter, 0);
    EXPECT_EQ(ObjectManager::findObject("ring"), running);
    EXPECT_EQ(ObjectManager::uid_["ring-1"], running);
    ASSERT_EQ(ObjectManager::observers_.count("ring"), 1u);
    EXPECT_EQ(ObjectManager::observers_["ring"], std::vector<Serializable*>{SceneManager::scenes_.at(0)});
    // Ended here, while its count is still there to be told.
    clearLevel();
    EXPECT_EQ(endedAfter, 1);
}

// Ending the level set aside ends its objects where they wait: the running level keeps its
// screens, panel, hidden-object list, journal and physics world, and no others are made.
TEST_F(LevelItemsTest, EndingALevelSetAsideBuildsNothingAndLeavesTheRunningLevel)
{
    int ended = 0;
    auto* scene = new test::Counted<Scene>(ended);
    SceneManager::scenes_.push_back(scene);
    SceneManager::getUI().addFixed(new test::Counted<DynamicObject>(ended), false);
    SetAsideLevel aside;
    fillEveryItem();
    const RunningLevel before;

    aside.end();
    EXPECT_EQ(ended, 2);
    expectEveryRowHolds();
    EXPECT_TRUE(RunningLevel() == before);
}

// Puts into the running level a screen whose objects run `count` effects, each as many as a
// generator keeps.
void addSceneRunningEffects(int count)
{
    auto* scene = new Scene();
    for (int left = count; left > 0; left -= EffectGenerator::MOST_KEPT) {
        auto* lamp = new DynamicObject();
        lamp->addEffect("lasting", Vector3d(), 0.0f, 0.0f, std::min(left, EffectGenerator::MOST_KEPT), -1, false);
        lamp->EffectContainer::update(20);
        scene->addObject(lamp, false);
    }
    SceneManager::scenes_.push_back(scene);
}

// While a level waits aside, its effects leave the game's budget to the level read meanwhile,
// which makes as many as the game runs; the level that comes back, or the one that stays when
// it ends, is what the budget counts then.
TEST_F(LevelItemsTest, ALevelSetAsideLeavesTheEffectsBudgetToTheLevelRead)
{
    ParticleManager::instance().addEffect("lasting", std::make_unique<test::StillEffect>());
    constexpr int BUDGET = EffectBudget::MOST_RUNNING;
    for (const bool putBack : {true, false}) {
        SCOPED_TRACE(putBack ? "put back" : "ended");
        addSceneRunningEffects(BUDGET);
        ASSERT_EQ(EffectBudget::running(), BUDGET);
        {
            SetAsideLevel aside;
            EXPECT_EQ(EffectBudget::running(), 0);
            addSceneRunningEffects(BUDGET - 1);
            EXPECT_EQ(EffectBudget::running(), BUDGET - 1) << "the level read makes all its effects";
            if (putBack) {
                clearLevel();
                aside.putBack();
                EXPECT_EQ(EffectBudget::running(), BUDGET);
            } else {
                aside.end();
                EXPECT_EQ(EffectBudget::running(), BUDGET - 1);
            }
        }
        EXPECT_EQ(EffectBudget::running(), putBack ? BUDGET : BUDGET - 1) << "counted again once only";
        clearLevel();
        EXPECT_EQ(EffectBudget::running(), 0);
    }
}

// A row that cannot be set aside leaves the level running as it was: the rows set aside
// before it come back, the very objects, and the failure goes on to the caller.
TEST_F(LevelItemsTest, ARowThatFailsToGoAsidePutsBackTheRowsBeforeIt)
{
    std::vector<LevelItem> rows(levelItems().begin(), levelItems().end());
    rows.insert(rows.begin() + 2,
                LevelItem{"Failing", "", nullptr, nullptr, nullptr,
                          []() -> std::unique_ptr<SetAsideItem> { throw std::runtime_error("cannot be set aside"); },
                          nullptr});
    fillEveryItem();
    const RunningLevel before;
    const std::vector<Rule> rules = ObjectManager::ruleset_;

    EXPECT_THROW(SetAsideLevel aside(rows), std::runtime_error);
    expectEveryRowHolds();
    EXPECT_TRUE(RunningLevel() == before);
    EXPECT_EQ(ObjectManager::ruleset_.size(), rules.size());
}

// A row whose contents fail to end, placed among the level's rows.
int failingEnds = 0;

class FailsToEnd final : public SetAsideItem {
    void moveBack() override {}
    void endContents() override
    {
        ++failingEnds;
        throw std::runtime_error("its contents cannot end");
    }
};

struct FailingEndCase {
    const char* name;
    std::size_t at;         // the failing row's place among the level's rows
    bool endedByDestructor; // the level set aside is ended by its destructor, not by end
};

void PrintTo(const FailingEndCase& c, std::ostream* out)
{
    *out << c.name;
}

class ARowThatFailsToEnd : public LevelItemsTest, public ::testing::WithParamInterface<FailingEndCase> {};

// One row that cannot end does not keep the others from ending, each once, among the old
// level's registry: the old level's objects end and leave the new level's names and ids
// alone, its looping sound stops, and the failure is an "ERROR: " line that names the row
// while the game goes on with the new level.
TEST_P(ARowThatFailsToEnd, EveryOtherRowEndsOnceAndTheGameGoesOn)
{
    const FailingEndCase& c = GetParam();
    const test::SoundFolder sounds;
    sounds.writeSample("rain.wav", test::SoundFolder::tone(2000));
    std::vector<LevelItem> rows(levelItems().begin(), levelItems().end());
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(c.at),
                LevelItem{"Failing", "", nullptr, nullptr, nullptr,
                          []() -> std::unique_ptr<SetAsideItem> { return std::make_unique<FailsToEnd>(); }, nullptr});
    failingEnds = 0;

    // The old level: a scene holding a registered ring, a dialog person and endless rain.
    int ended = 0;
    addSceneWithRing(new test::Counted<Scene>(ended), new test::Counted<CollectObject>(ended));
    auto* keeper = new test::Counted<DialogPerson>(ended);
    keeper->setName("keeper");
    DialogManager::instance().addPerson(keeper);
    Sound rain;
    rain.name_ = "rain.wav";
    rain.path_ = "/sounds/";
    rain.load();
    SoundManager::instance().sounds_["rain"] = rain;
    SoundManager::instance().play("rain", 0, false, -1);
    ASSERT_EQ(SoundManager::instance().sounds_.at("rain").channels_.size(), 1u);
    const int channel = SoundManager::instance().sounds_.at("rain").channels_.at(0).channel_;
    ASSERT_EQ(Mix_Playing(channel), 1);

    std::optional<SetAsideLevel> aside(std::in_place, rows);
    // The new level holds a ring of the same name and id.
    auto* newRing = new CollectObject();
    addSceneWithRing(new Scene(), newRing);
    const std::string newLevel = test::levelBytes();
    log_.take();

    if (c.endedByDestructor)
        aside.reset();
    else
        aside->end();
    EXPECT_EQ(failingEnds, 1);
    EXPECT_EQ(ended, 3) << "the old scene, its ring and the dialog person";
    EXPECT_TRUE(Mix_Playing(channel) == 0 || Mix_FadingChannel(channel) == MIX_FADING_OUT)
        << "the old level's rain plays on";
    EXPECT_EQ(ObjectManager::findObject("ring"), newRing);
    EXPECT_EQ(ObjectManager::uid_["ring-1"], newRing);
    EXPECT_EQ(ObjectManager::observers_["ring"], std::vector<Serializable*>{SceneManager::scenes_.at(0)});
    EXPECT_EQ(test::levelBytes(), newLevel);
    std::vector<std::string> errors;
    for (const LogRecord& record : log_.take())
        if (record.text_.rfind("ERROR: ", 0) == 0)
            errors.push_back(record.text_);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Failing: its contents cannot end"), std::string::npos) << errors[0];

    // Ending again ends nothing twice.
    if (aside)
        aside->end();
    EXPECT_EQ(failingEnds, 1);
    EXPECT_EQ(ended, 3);
}

INSTANTIATE_TEST_SUITE_P(Rows, ARowThatFailsToEnd,
                         ::testing::Values(FailingEndCase{"First", 0, false}, FailingEndCase{"AmongThem", 3, false},
                                           FailingEndCase{"Last", 5, false},
                                           FailingEndCase{"FirstEndedByTheDestructor", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantor
