// The camera commands against a scene stack: what each does to the visible scene's view,
// when it finishes, and what it does without a scene or a rectangle.
#include <string>

#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/logic/Action.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Stepper.h"
#include "scene/renderer/ScreenMode.h"
#include "scene/scenes/SceneManagerFixture.h"
#include "support/Rules.h"

namespace vantor {
namespace {

using test::ProbeScene;

const Vector4d FULL_VIEW(512.0, 384.0, 1024.0, 768.0);

void expectView(const Vector4d& actual, const Vector4d& expected)
{
    EXPECT_NEAR(actual.x_, expected.x_, 1e-3);
    EXPECT_NEAR(actual.y_, expected.y_, 1e-3);
    EXPECT_NEAR(actual.w_, expected.w_, 1e-3);
    EXPECT_NEAR(actual.h_, expected.h_, 1e-3);
}

class CameraCommands : public test::SceneManagerTest {
protected:
    void SetUp() override
    {
        test::SceneManagerTest::SetUp();
        room_ = addScreen("room", Scene::OT_SCENE);
    }

    static Action command(const std::string& line, const VT_Rect& rect = VT_Rect())
    {
        Action action(line, "lever");
        action.rect_ = rect;
        return action;
    }

    // Runs the command once per frame, the scene's steps running between two runs as the
    // frame's update runs them; the number of runs it took to finish (0 when it did not
    // within the limit).
    int runUntilFinished(Action& action, int limit = 100)
    {
        for (int run = 1; run <= limit; ++run) {
            if (action.execute("lever", "room"))
                return run;
            room_->updateStepper();
        }
        return 0;
    }

    ProbeScene* room_ = nullptr;
};

struct ImmediateCase {
    const char* what;
    const char* line;
    VT_Rect rect;
    const char* zoomTime; // "zoom_time" and "unzoom_time"
    Vector4d view;        // of the room afterwards, from (200, 100, 300, 200)
};

TEST_F(CameraCommands, WithoutADurationTheViewChangesAtOnceAndRunningCameraStepsGo)
{
    const ImmediateCase cases[] = {
        {"zoom of 0 ms", "$camera_zoom 0", VT_Rect(100, 50, 400, 300), "500", Vector4d(300, 200, 400, 300)},
        {"zoom of a negative time", "$camera_zoom -5", VT_Rect(0, 0, 1024, 768), "500", FULL_VIEW},
        {"unreadable zoom time, none configured", "$camera_zoom", VT_Rect(10, 20, 30, 40), "", Vector4d(25, 40, 30, 40)},
        {"unzoom of 0 ms", "$camera_unzoom 0", VT_Rect(), "500", FULL_VIEW},
        {"unzoom, unreadable, none configured", "$camera_unzoom x", VT_Rect(), "0", FULL_VIEW},
        // Rectangles are whole pixels: fractions are cut off.
        {"fractional rectangle", "$camera_zoom 0", VT_Rect(100.7, 50.2, 400.9, 300.5), "", Vector4d(300, 200, 400, 300)},
    };
    for (const ImmediateCase& c : cases) {
        SCOPED_TRACE(c.what);
        configuration_["zoom_time"] = c.zoomTime;
        configuration_["unzoom_time"] = c.zoomTime;
        room_->setViewRect(Vector4d(200, 100, 300, 200));
        room_->addStep(Step(ST_ZOOM_VIEW, 0));
        room_->addStep(Step(ST_SHOW, 0));
        room_->addStep(Step(ST_ZOOM_VIEW, 0));
        Action action = command(c.line, c.rect);
        EXPECT_TRUE(action.execute("lever", "room"));
        expectView(room_->getViewRect(), c.view);
        ASSERT_EQ(room_->stepper_->steps_.size(), 1u);
        EXPECT_EQ(room_->stepper_->steps_[0].type_, ST_SHOW);
        EXPECT_TRUE(action.params_.empty());
        room_->clearSteps();
    }
}

TEST_F(CameraCommands, CommandsThatFindNothingToMoveFinishAtOnceAndChangeNothing)
{
    struct Case {
        const char* what;
        const char* line;
        VT_Rect rect;
        bool sceneShown;
    };
    const Case cases[] = {
        {"zoom without a rectangle", "$camera_zoom 500", VT_Rect(), true},
        {"zoom into a rectangle without height", "$camera_zoom 0", VT_Rect(10, 10, 100, 0.5), true},
        {"zoom without a visible scene", "$camera_zoom 500", VT_Rect(0, 0, 100, 100), false},
        {"unzoom without a visible scene", "$camera_unzoom 500", VT_Rect(), false},
        {"move", "$camera_move 500", VT_Rect(0, 0, 100, 100), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.sceneShown)
            room_->setFlags(FLAG_VISIBLE);
        else
            room_->clearFlags(FLAG_VISIBLE);
        const Vector4d before(200, 100, 300, 200);
        room_->setViewRect(before);
        Action action = command(c.line, c.rect);
        EXPECT_TRUE(action.execute("lever", "room"));
        expectView(room_->getViewRect(), before);
        EXPECT_TRUE(room_->stepper_->steps_.empty());
        EXPECT_TRUE(action.params_.empty());
    }
}

TEST_F(CameraCommands, ResetPutsTheSavedViewBackAsTheGlobalView)
{
    setView(Vector4d(100, 100, 200, 150));
    Action action = command("$camera_reset 900");
    EXPECT_TRUE(action.execute("lever", "room"));
    expectView(getView(), FULL_VIEW);
}

struct AnimatedCase {
    const char* what;
    const char* line;
    VT_Rect rect;
    const char* zoomTime;
    Vector4d start;
    Vector4d end;
    int frames; // the move's time in 20 ms frames
};

TEST_F(CameraCommands, AnimatedMovesHoldTheRuleUntilTheirCameraStepIsOver)
{
    const AnimatedCase cases[] = {
        {"zoom over 500 ms", "$camera_zoom 500", VT_Rect(100, 50, 400, 300), "", FULL_VIEW, Vector4d(300, 200, 400, 300), 25},
        {"zoom over the configured time", "$camera_zoom", VT_Rect(100, 50, 400, 300), "500", FULL_VIEW,
         Vector4d(300, 200, 400, 300), 25},
        {"zoom time from the configuration", "$camera_zoom @slow", VT_Rect(0, 0, 512, 384), "", FULL_VIEW,
         Vector4d(256, 192, 512, 384), 50},
        {"unzoom over 200 ms", "$camera_unzoom 200", VT_Rect(), "", Vector4d(300, 200, 400, 300), FULL_VIEW, 10},
        {"unzoom over the configured time", "$camera_unzoom", VT_Rect(), "100", Vector4d(300, 200, 400, 300),
         FULL_VIEW, 5},
    };
    for (const AnimatedCase& c : cases) {
        SCOPED_TRACE(c.what);
        configuration_["zoom_time"] = c.zoomTime;
        configuration_["unzoom_time"] = c.zoomTime;
        configuration_["slow"] = "1000";
        room_->setViewRect(c.start);
        Action action = command(c.line, c.rect);

        EXPECT_FALSE(action.execute("lever", "room"));
        // The scene got one camera step: the time, the start and end views, its own name.
        ASSERT_EQ(room_->stepper_->steps_.size(), 1u);
        const Step& step = room_->stepper_->steps_[0];
        EXPECT_EQ(step.type_, ST_ZOOM_VIEW);
        EXPECT_EQ(step.str_, "room");
        ASSERT_EQ(step.argv_.size(), 9u);
        EXPECT_EQ(action.params_, std::vector<float>{0.0f});
        expectView(Vector4d(step.argv_[1], step.argv_[2], step.argv_[3], step.argv_[4]), c.start);
        expectView(Vector4d(step.argv_[5], step.argv_[6], step.argv_[7], step.argv_[8]), c.end);

        // The step needs the move's frames (one more when the sum of the frame shares
        // falls short of 1 in single precision); the command sees it gone on the next run.
        room_->updateStepper();
        const int runs = runUntilFinished(action);
        EXPECT_GE(runs, c.frames);
        EXPECT_LE(runs, c.frames + 1);
        expectView(room_->getViewRect(), c.end);
        EXPECT_TRUE(action.params_.empty());
        EXPECT_TRUE(room_->stepper_->steps_.empty());
    }
}

TEST_F(CameraCommands, ASecondCameraCommandTakesOverAndTheFirstWaitsForIt)
{
    Action first = command("$camera_zoom 100", VT_Rect(100, 50, 400, 300));
    Action second = command("$camera_unzoom 400");
    EXPECT_FALSE(first.execute("lever", "room"));
    room_->updateStepper();
    EXPECT_FALSE(second.execute("lever", "room"));
    // One camera step: the second one's, which starts where the first had got to.
    ASSERT_EQ(room_->stepper_->steps_.size(), 1u);
    EXPECT_FLOAT_EQ(room_->stepper_->steps_[0].argv_[0], 400.0f);
    int frames = 0;
    while (!first.execute("lever", "room")) {
        ASSERT_LT(++frames, 100);
        EXPECT_FALSE(second.execute("lever", "room"));
        room_->updateStepper();
    }
    // The first waited for the whole of the second's move.
    EXPECT_GE(frames, 20);
    EXPECT_TRUE(second.execute("lever", "room"));
    expectView(room_->getViewRect(), FULL_VIEW);
}

TEST_F(CameraCommands, AMenuOnTopLetsTheCameraStepEndWithoutMoving)
{
    addScreen("options", Scene::OT_MENU);
    SceneManager::moveToFront(SceneManager::getScene("options"));
    Action action = command("$camera_zoom 500", VT_Rect(100, 50, 400, 300));
    EXPECT_FALSE(action.execute("lever", "room"));
    ASSERT_EQ(room_->stepper_->steps_.size(), 1u);
    EXPECT_EQ(room_->stepper_->steps_[0].str_, "options");
    room_->updateStepper();
    EXPECT_TRUE(action.execute("lever", "room"));
    expectView(room_->getViewRect(), FULL_VIEW);
}

TEST_F(CameraCommands, AWaitCutShortByTheSceneClosingStartsAfreshWhenTheRuleRunsAgain)
{
    Action action = command("$camera_zoom 200", VT_Rect(100, 50, 400, 300));
    EXPECT_FALSE(action.execute("lever", "room"));
    room_->clearFlags(FLAG_VISIBLE);
    EXPECT_TRUE(action.execute("lever", "room"));

    // The rule runs again (its "$reset"), with the scene shown: the move starts anew.
    room_->clearSteps();
    room_->setFlags(FLAG_VISIBLE);
    action.reset();
    EXPECT_FALSE(action.execute("lever", "room"));
    EXPECT_TRUE(room_->isCurrentStep(ST_ZOOM_VIEW));
    room_->updateStepper();
    const int runs = runUntilFinished(action);
    EXPECT_GE(runs, 10);
    EXPECT_LE(runs, 11);
    expectView(room_->getViewRect(), Vector4d(300, 200, 400, 300));
}

// The whole way through the frame loop: the rule advances in the bus's first pass, the
// camera step in the scene manager's update; the rule goes past the zoom once the view has
// arrived and the rest of its actions run.
TEST_F(CameraCommands, AnAnimatedZoomInARuleLetsTheRestOfTheRuleRunWhenTheViewArrives)
{
    Rule rule = test::makeRule("lever", 7, {"$camera_zoom 400", "$vset camera.zoomed=yes"});
    rule.actions_[0].rect_ = VT_Rect(100, 50, 400, 300);
    ObjectManager::ruleset_.clear();
    ASSERT_TRUE(ObjectManager::addRule(rule));
    ObjectManager::postEvent(Event("lever", ObjectEvent::LDownOpened, 0, "", "room", ""));

    constexpr int FRAME_MS = 20;
    int frames = 0;
    while (LogicManager::instance().get("camera.zoomed") != "yes") {
        ASSERT_LT(++frames, 100) << "the rule is still held by the zoom";
        ObjectManager::resetProcessed();
        ObjectManager::processEvents(true);
        SceneManager::update(FRAME_MS);
        ObjectManager::processEvents(false);
    }
    // 400 ms of 20 ms frames, give or take the frames the rule needs to see the step go.
    EXPECT_GE(frames, 400 / FRAME_MS);
    EXPECT_LE(frames, 400 / FRAME_MS + 2);
    expectView(room_->getViewRect(), Vector4d(300, 200, 400, 300));
    EXPECT_FALSE(room_->hasStep(ST_ZOOM_VIEW));
    ObjectManager::ruleset_.clear();
}

} // namespace
} // namespace vantor
