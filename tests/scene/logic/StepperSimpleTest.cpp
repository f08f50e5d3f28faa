/*
 * Covers steps that show or hide layers, switch the player's input or wait for a scene's snapshot.
 * The first two kinds finish in the run that reaches them. The waiting step takes several runs and
 * works through a single request held by SceneManager: it enters its scene's name, waits for the
 * done flag, then copies the name to the common string and frees the request. The snapshot tests
 * therefore depend on the order in which the two objects are updated and the flag is raised.
 */
#include "scene/object/Stepper.h"

#include <gtest/gtest.h>

#include <string>

#include "scene/object/StaticObject.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {
namespace {

// A picture with one layer under it and one over it, both hidden.
class LayerSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        setFrameTime(20);
        under_ = new StaticObject("under");
        over_ = new StaticObject("over");
        // Both layers start hidden, so the first show step has something to change and a wrongly
        // addressed layer would be noticed.
        under_->hide();
        over_->hide();
        picture_.addUnderlay(under_, true);
        picture_.addOverlay(over_, true);
    }
    void TearDown() override { setFrameTime(0); }

    StaticObject picture_{"picture"};
    StaticObject* under_ = nullptr;
    StaticObject* over_ = nullptr;
};

TEST_F(LayerSteps, TheLayerKindsShowAndHideOnlyTheirOwnLayers)
{
    struct Case {
        std::int32_t kind;
        bool under;
        bool over;
    };
    // The rows build on each other: each expects the layers as the previous row left them, so they
    // can't be reordered. Showing the overlays, for example, expects the underlay still visible
    // from the first row.
    const Case cases[] = {
        {ST_SHOW_UNDERLAYS, true, false},
        {ST_SHOW_OVERLAYS, true, true},
        {ST_HIDE_UNDERLAYS, false, true},
        {ST_HIDE_OVERLAYS, false, false},
    };
    for (const Case& c : cases) {
        picture_.addStep(Step(c.kind, 0));
        EXPECT_TRUE(picture_.updateStepper()) << c.kind;
        EXPECT_EQ(under_->isVisible(), c.under) << c.kind;
        EXPECT_EQ(over_->isVisible(), c.over) << c.kind;
        // The steps act on the layers alone; the picture that runs them stays visible throughout.
        EXPECT_TRUE(picture_.isVisible()) << c.kind;
    }
    // An object without layers of its own finishes them without acting.
    Serializable plain("plain");
    for (std::int32_t kind : {ST_SHOW_UNDERLAYS, ST_HIDE_UNDERLAYS, ST_SHOW_OVERLAYS, ST_HIDE_OVERLAYS})
        plain.addStep(Step(kind, 0));
    // One call gets through all four, because a finished step lets the next one run in the same
    // update.
    EXPECT_TRUE(plain.updateStepper());
    EXPECT_EQ(plain.flags_, 7u);
}

// These steps change only SceneManager's static input state, so a null owner is enough. Input is
// switched off first and on last, which also leaves it enabled for later tests.
TEST(InputSteps, SwitchThePlayersInputWithoutAnObject)
{
    setFrameTime(20);
    Stepper stepper;
    stepper.steps_.push_back(Step(ST_INPUTS_OFF, 0));
    EXPECT_TRUE(stepper.update(nullptr));
    EXPECT_FALSE(SceneManager::isInputsEnabled());
    stepper.steps_.push_back(Step(ST_INPUTS_ON, 0));
    EXPECT_TRUE(stepper.update(nullptr));
    EXPECT_TRUE(SceneManager::isInputsEnabled());
    setFrameTime(0);
}

// Two objects wait for snapshots of different scenes; the draw that serves a request is
// stood in for by raising the done flag, as it does once the requested scene is drawn.
class SnapshotSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        setFrameTime(20);
        // The request is static, and one left pending by another test would keep the hall from
        // entering its own.
        SceneManager::clearSnapshotRequest();
        SceneManager::instance().setCommonString("");
        hall_.addStep(waitFor("hall"));
        cellar_.addStep(waitFor("cellar"));
    }
    void TearDown() override
    {
        SceneManager::clearSnapshotRequest();
        setFrameTime(0);
    }

    static Step waitFor(const std::string& scene)
    {
        Step step(ST_WAIT_SNAPSHOT, 0);
        step.setStr(scene);
        return step;
    }
    // Raises the flag but leaves the requested name alone, as that name tells whose snapshot is
    // ready.
    static void serve() { SceneManager::snapshotDone_ = true; }

    Serializable hall_{"a"};
    Serializable cellar_{"b"};
};

TEST_F(SnapshotSteps, TheFirstRequestStaysPendingAndOnlyItsOwnStepTakesItsSnapshot)
{
    EXPECT_FALSE(hall_.updateStepper());
    // The request is already taken by the hall, so this one is neither queued nor put in its
    // place; the cellar has to ask again in a later run.
    EXPECT_FALSE(cellar_.updateStepper());
    EXPECT_EQ(SceneManager::getSnapshotRequest(), "hall");
    EXPECT_FALSE(SceneManager::isSnapshotDone());

    serve();
    // The cellar's step runs first in this frame, but the snapshot is the hall's.
    EXPECT_FALSE(cellar_.updateStepper());
    EXPECT_EQ(SceneManager::getSnapshotRequest(), "hall");
    EXPECT_TRUE(hall_.updateStepper());
    EXPECT_EQ(SceneManager::instance().getCommonString(), "hall");
    EXPECT_TRUE(SceneManager::getSnapshotRequest().empty());

    // Now the cellar asks for its own.
    EXPECT_FALSE(cellar_.updateStepper());
    EXPECT_EQ(SceneManager::getSnapshotRequest(), "cellar");
    // A new request lowers the flag left from the hall's snapshot; otherwise the cellar would take
    // that one for its own.
    EXPECT_FALSE(SceneManager::isSnapshotDone());
    // Running again while its own request is pending just keeps the step waiting.
    EXPECT_FALSE(cellar_.updateStepper());
    serve();
    EXPECT_TRUE(cellar_.updateStepper());
    EXPECT_EQ(SceneManager::instance().getCommonString(), "cellar");
    EXPECT_TRUE(SceneManager::isSnapshotDone());
}

TEST_F(SnapshotSteps, AServedRequestIsNotAskedForAgainBeforeItsStepRuns)
{
    EXPECT_FALSE(hall_.updateStepper());
    serve();
    // The hall's snapshot is ready but not yet taken. If this call replaced the name or lowered
    // the flag, the hall's step would miss it and have to wait again.
    SceneManager::requestSnapshot("cellar");
    EXPECT_EQ(SceneManager::getSnapshotRequest(), "hall");
    EXPECT_TRUE(SceneManager::isSnapshotDone());
    EXPECT_TRUE(hall_.updateStepper());
}

TEST_F(SnapshotSteps, AStepWithoutASceneFinishesWithoutARequest)
{
    Serializable nameless("c");
    nameless.addStep(waitFor(""));
    EXPECT_TRUE(nameless.updateStepper());
    EXPECT_TRUE(SceneManager::getSnapshotRequest().empty());
    // With no request pending the flag reads as done, just as it does after the cellar's step has
    // taken its snapshot.
    EXPECT_TRUE(SceneManager::isSnapshotDone());
}

} // namespace
} // namespace vantor
