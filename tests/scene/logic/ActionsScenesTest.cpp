/*
 * Tests the script commands that move between screens: $goto, $connect, $disconnect and $walk. The
 * fixture builds a small stack of screens with the hall shown; a test then runs a command line
 * through Action and looks at the visible screens, the exits, the queued steps, the event bus and
 * the log. $goto changes the screens during the call itself, while $walk only queues steps on the
 * old and the new scene, which take effect as frames run. Settings, cursor and bus outlive a
 * single test, so the fixture puts them into a known state each time.
 */
#include "scene/logic/Action.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "support/LogCapture.h"
#include "support/SceneStack.h"

namespace vantor {
namespace {

// A hall with two exits (to the garden and to the cellar), the cellar, and a zoom of the
// hall; the hall is shown.
class SceneCommands : public ::testing::Test {
protected:
    // Both settings are erased so that $walk starts from its defaults; a test that needs another
    // value sets it itself.
    void SetUp() override
    {
        setFrameTime(20);
        configuration_.erase("autosave");
        configuration_.erase("dim_time");
        hall_ = stack_.add("hall");
        cellar_ = stack_.add("cellar");
        zoom_ = stack_.add("zoom1", Scene::OT_ZOOM);
        toGarden_ = test::SceneStack::addWalk(hall_, "exit_garden", "garden");
        toCellar_ = test::SceneStack::addWalk(hall_, "exit_cellar", "cellar");
        hall_->invoke();
        // Four different numbers, so that the walk test can recognise this rectangle in the
        // arguments of the queued switch.
        cellar_->setRect(SDL_Rect{10, 20, 300, 200});
        // The cursor's name later shows whether $goto went through: it is empty after a switch and
        // still "hand" when the target was not found.
        Cursor::animation_["hand"] = {nullptr, Vector2d()};
        Cursor::setAnimation("hand");
        // Comes last, because opening the hall posts events too and the tests read the bus as the
        // command left it.
        ObjectManager::bus_.clear();
    }
    void TearDown() override
    {
        Cursor::animation_.erase("hand");
        configuration_.erase("autosave");
    }

    // Returns what execute() reports. True means the command is finished, not that it found its
    // target: the tests expect true for unknown names as well.
    static bool run(const std::string& line, const std::string& module, const std::string& source = "")
    {
        Action action(line, source);
        return action.execute(source, module);
    }
    // Reads the queue without running it, so a test can check what a command has planned before
    // any frame passes.
    static std::vector<std::int32_t> kinds(const Scene* scene)
    {
        std::vector<std::int32_t> kinds;
        for (const Step& step : scene->stepper_->steps_)
            kinds.push_back(step.getType());
        return kinds;
    }

    test::LogCapture log_;
    test::SceneStack stack_;
    Scene* hall_ = nullptr;
    Scene* cellar_ = nullptr;
    Scene* zoom_ = nullptr;
    WalkObject* toGarden_ = nullptr;
    WalkObject* toCellar_ = nullptr;
};

// ---------------------------------------------------------------- $goto

TEST_F(SceneCommands, GotoClosesEveryScreenAndOpensTheNamedOneAtOnce)
{
    // Puts a second screen over the hall, so the command has two to close.
    zoom_->invoke();
    EXPECT_TRUE(run("$goto cellar", "hall"));
    EXPECT_EQ(test::SceneStack::visibleNames(), std::vector<std::string>{"cellar"});
    EXPECT_EQ(SceneManager::getScenes().front(), cellar_);
    EXPECT_EQ(Cursor::getAnimationName(), "");
    EXPECT_TRUE(log_.takeTexts().empty());
    // What the screens post as they close and open.
    std::vector<std::string> sources;
    for (const Event& event : ObjectManager::getBus())
        sources.push_back(event.source_);
    // Looks for each name among the sources and ignores kind, order and repeats, so the check
    // holds however many events a screen posts.
    for (const char* name : {"hall", "zoom1", "cellar"})
        EXPECT_NE(std::find(sources.begin(), sources.end(), name), sources.end()) << name;
}

// The rule runs its second action in the same execute() call because $goto reports itself
// finished. By then the cellar has replaced the hall, so the zoom opens over the cellar and the
// list, front screen first, is zoom1, cellar.
TEST_F(SceneCommands, GotoFinishesSoTheRuleGoesOnInTheSameFrame)
{
    Rule rule("door", ObjectEvent::LDownOpened, 0, "");
    rule.addAction(Action("$goto cellar", "door"));
    rule.addAction(Action("$invoke zoom1", "door"));
    // Set by hand in place of the event that would activate the rule.
    rule.activated_ = true;
    EXPECT_TRUE(rule.execute());
    EXPECT_EQ(test::SceneStack::visibleNames(), (std::vector<std::string>{"zoom1", "cellar"}));
}

// The old screen and the cursor must survive a failed lookup, so nothing may be closed before the
// target is found. A bare $goto with an empty source counts as a lookup of the empty name and is
// logged too.
TEST_F(SceneCommands, GotoToANameThatOpensNothingIsLoggedAndLeavesTheScreenAlone)
{
    for (const char* line : {"$goto attic", "$goto"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(run(line, "hall"));
        EXPECT_EQ(test::SceneStack::visibleNames(), std::vector<std::string>{"hall"});
        EXPECT_EQ(Cursor::getAnimationName(), "hand");
    }
    EXPECT_EQ(log_.takeTexts(), (std::vector<std::string>{"WARNING: $goto: no object \"attic\"",
                                                          "WARNING: $goto: no object \"\""}));
}

// ------------------------------------------------------- $connect and $disconnect

struct WalkCase {
    const char* line;
    const char* module;
    bool exitsOn;     // both exits enabled and answering the mouse before the command
    bool zoomVisible; // the zoom is open over the hall
    bool gardenOn;    // afterwards
    bool cellarOn;
    bool zoomCloses;  // the zoom queued its closing
    // True stands for exactly one message, false for none.
    bool logged;
};

// Each row runs as a test of its own with a fresh SetUp(), so no exit or open zoom carries over
// from the row before.
class WalkConnections : public SceneCommands, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkConnections, SwitchTheWalkZoneOfTheSceneOrCloseTheZoom)
{
    const WalkCase& c = GetParam();
    for (WalkObject* exit : {toGarden_, toCellar_}) {
        // Enabled and sensitive start out equal, so a command that switches just one of them
        // leaves a mixed state, which the checks below reject.
        c.exitsOn ? exit->enable() : exit->disable();
        c.exitsOn ? exit->setSensitive() : exit->setInsensitive();
    }
    if (c.zoomVisible)
        zoom_->invoke();
    // Starts the zoom with an empty queue, so an ST_REVOKE found afterwards was put there by the
    // command.
    zoom_->clearSteps();

    EXPECT_TRUE(run(c.line, c.module));
    EXPECT_EQ(toGarden_->isEnabled() && toGarden_->isSensitive(), c.gardenOn);
    // Together with the line above this demands that both flags agree. An exit that is enabled but
    // insensitive gives false for "and" but true for "or", so one of the two checks fails whatever
    // gardenOn says.
    EXPECT_EQ(toGarden_->isEnabled() || toGarden_->isSensitive(), c.gardenOn);
    EXPECT_EQ(toCellar_->isEnabled() && toCellar_->isSensitive(), c.cellarOn);
    EXPECT_EQ(toCellar_->isEnabled() || toCellar_->isSensitive(), c.cellarOn);
    // The closing is only queued here; no frame runs, so the zoom itself is still open.
    EXPECT_EQ(zoom_->hasStep(ST_REVOKE), c.zoomCloses);
    EXPECT_EQ(log_.takeTexts().size(), c.logged ? 1u : 0u);
}

// A row reads: line, module, the two starting states, then the four results. "$disconnect
// hall:garden" from zoom1 starts with both exits on and the zoom open; garden goes off, cellar
// stays on, and the zoom is not closed because a scene was named. "$disconnect garden" from the
// same state leaves both exits on and closes the zoom instead.
INSTANTIATE_TEST_SUITE_P(
    EveryArgumentForm, WalkConnections,
    ::testing::Values(
        // The module's scene, or the one named before ":".
        WalkCase{"$connect garden", "hall", false, false, true, false, false, false},
        WalkCase{"$connect hall:cellar", "zoom1", false, false, false, true, false, false},
        // "*" is only the first exit.
        WalkCase{"$connect *", "hall", false, false, true, false, false, false},
        // More than two parts: the module's scene and the last part.
        WalkCase{"$connect attic:hall:cellar", "hall", false, false, false, true, false, false},
        WalkCase{"$disconnect hall:garden", "zoom1", true, true, false, true, false, false},
        // One part: the open zoom of the module closes; no exit changes.
        WalkCase{"$disconnect garden", "zoom1", true, true, true, true, true, false},
        WalkCase{"$disconnect garden", "zoom1", true, false, true, true, false, false},
        WalkCase{"$disconnect a:b:c", "zoom1", true, true, true, true, true, false},
        // Names that find nothing.
        WalkCase{"$connect attic:garden", "hall", false, false, false, false, false, true},
        WalkCase{"$connect hall:attic", "hall", false, false, false, false, false, true},
        WalkCase{"$disconnect hall:attic", "hall", true, false, true, true, false, true},
        WalkCase{"$disconnect garden", "attic", true, true, true, true, false, true},
        WalkCase{"$connect :", "hall", false, false, false, false, false, false}));

// ---------------------------------------------------------------- $walk

struct WalkStepsCase {
    const char* line;
    const char* autosaveSetting; // nullptr: not configured
    bool saves;
};

// An autosave needs the setting to be exactly "true" and the braces not to say false. So "yes"
// does not save, and {autosave=true} cannot override a setting of "false"; the braces can only
// turn saving off.
TEST_F(SceneCommands, WalkQueuesTheDimmedSwitchOnTheCurrentSceneAndTheArrivalOnTheTarget)
{
    const WalkStepsCase cases[] = {
        {"$walk cellar", nullptr, false},
        {"$walk cellar", "true", true},
        {"$walk cellar", "yes", false},
        {"$walk cellar{autosave=false}", "true", false},
        {"$walk cellar{autosave=true}", "false", false},
        {"$walk cellar{autosave=true}", "true", true},
    };
    for (const WalkStepsCase& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " with autosave " + (c.autosaveSetting ? c.autosaveSetting : "unset"));
        if (c.autosaveSetting != nullptr)
            configuration_["autosave"] = c.autosaveSetting;
        else
            configuration_.erase("autosave");
        // No frame runs between the rows, so steps left from one row would add to the lists of the
        // next.
        hall_->clearSteps();
        cellar_->clearSteps();

        EXPECT_TRUE(run(c.line, "hall"));
        EXPECT_EQ(kinds(hall_), (std::vector<std::int32_t>{ST_DIM_IN, ST_SKIP_SCENE_DRAW, ST_SWITCH_SCENE,
                                                            ST_SKIP_SCENE_DRAW}));
        // Index 2 is the ST_SWITCH_SCENE step. It carries the target's name and its rectangle as
        // x, y, width and height: 10, 20, 300, 200 from SetUp().
        const Step& change = hall_->stepper_->steps_[2];
        EXPECT_EQ(change.str_, "cellar");
        EXPECT_EQ(change.argv_, (std::vector<float>{10.0f, 20.0f, 300.0f, 200.0f}));
        // The save is queued ahead of the brightening, so it runs before the new scene fades in.
        EXPECT_EQ(kinds(cellar_), c.saves ? (std::vector<std::int32_t>{ST_AUTOSAVE, ST_DIM_OUT})
                                          : (std::vector<std::int32_t>{ST_DIM_OUT}));
        // Nothing changes and nothing is posted before the steps run.
        EXPECT_EQ(test::SceneStack::visibleNames(), std::vector<std::string>{"hall"});
        EXPECT_TRUE(ObjectManager::getBus().empty());
    }
}

TEST_F(SceneCommands, WalkDimsSwitchesAndBrightensOverTheFollowingFrames)
{
    EXPECT_TRUE(run("$walk cellar{autosave=false}", "hall"));
    int frames = 0;
    float lastDim = 0.0f;
    while (test::SceneStack::visibleNames() != std::vector<std::string>{"cellar"}) {
        // Ends the test with a failure if the switch never comes, instead of looping for ever.
        ASSERT_LT(++frames, 100);
        test::SceneStack::frame();
        if (test::SceneStack::visibleNames() == std::vector<std::string>{"hall"}) {
            EXPECT_GE(SceneManager::dimCoef_, lastDim); // darkening while the hall shows
            lastDim = SceneManager::dimCoef_;
        }
    }
    // The switch comes once the screen is fully dark, in a frame that draws no scene.
    EXPECT_FLOAT_EQ(lastDim, SceneManager::dimCoefMax_);
    EXPECT_TRUE(SceneManager::skipScenesOnce_);
    EXPECT_GE(frames, 10);
    // Goes on with the same counter, so darkening and brightening together must stay under 100
    // frames.
    while (!cellar_->stepper_->steps_.empty()) {
        ASSERT_LT(++frames, 100);
        test::SceneStack::frame();
    }
    EXPECT_FLOAT_EQ(SceneManager::dimCoef_, SceneManager::dimCoefMin_);
    EXPECT_EQ(test::SceneStack::visibleNames(), std::vector<std::string>{"cellar"});
}

// The target is looked up before any step is queued, so a wrong name cannot leave the hall
// darkening with nowhere to go.
TEST_F(SceneCommands, WalkToASceneThatDoesNotExistIsLoggedAndDimsNothing)
{
    EXPECT_TRUE(run("$walk attic{autosave=false}", "hall"));
    EXPECT_TRUE(hall_->stepper_->steps_.empty());
    EXPECT_EQ(log_.takeTexts(), std::vector<std::string>{"WARNING: $walk: no object \"attic\""});
    // An empty target names nothing.
    EXPECT_TRUE(run("$walk {autosave=false}", "hall"));
    EXPECT_TRUE(hall_->stepper_->steps_.empty());
    EXPECT_TRUE(log_.takeTexts().empty());
}

// The module still says "hall", yet the hall gets no steps: the scene to leave is taken from what
// is shown, not from the module. The target gets its ST_DIM_OUT all the same.
TEST_F(SceneCommands, WalkWithoutACurrentSceneStillPreparesTheArrival)
{
    hall_->revoke();
    EXPECT_TRUE(run("$walk cellar", "hall"));
    EXPECT_TRUE(hall_->stepper_->steps_.empty());
    EXPECT_EQ(kinds(cellar_), std::vector<std::int32_t>{ST_DIM_OUT});
}

} // namespace
} // namespace vantor
