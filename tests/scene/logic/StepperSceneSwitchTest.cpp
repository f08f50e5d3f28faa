/*
 * Runs the step kinds that change what is on screen from a scene's own step queue and checks the
 * shared state they touch: the visible scenes, the view, the cursor animation and the skip-draw
 * flag. A step takes its target scene from its string and the place of a close-up from its
 * arguments, and one updateStepper() call carries the switch out. The skipped draw is the
 * exception, since it holds the queue for one more run. Because that state is static, the fixture
 * sets it up before each test.
 */
#include "scene/object/Stepper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "scene/gameplay/Collect.h"
#include "scene/gui/Cursor.h"
#include "scene/renderer/ScreenMode.h"
#include "scene/scenes/SceneManager.h"
#include "support/SceneStack.h"

namespace vantor {
namespace {

// A hall with its zoom open over it, and a cellar; a step runs on the hall.
class SceneSwitchSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        setFrameTime(20);
        hall_ = stack_.add("hall");
        stack_.add("cellar");
        zoom_ = stack_.add("zoom1", Scene::OT_ZOOM);
        hall_->invoke();
        // The entry has to be in the table before it is selected; its null animation will do,
        // since the tests read back only the name.
        Cursor::animation_["hand"] = {nullptr, Vector2d()};
        Cursor::setAnimation("hand");
    }
    void TearDown() override
    {
        // The table is static, so the entry would otherwise outlive the test, as would a view
        // moved by setView().
        Cursor::animation_.erase("hand");
        initView(getSavedView());
    }

    static Step switchStep(std::int32_t kind, const std::string& scene, std::vector<float> rect)
    {
        Step step(kind, std::move(rect), 0);
        step.setStr(scene);
        return step;
    }

    test::SceneStack stack_;
    Scene* hall_ = nullptr;
    Scene* zoom_ = nullptr;
};

TEST(StepRect, ARectangleIsAppendedAsFourArguments)
{
    // The rectangle goes behind the argument already there, and 65535 has to arrive as a positive
    // number, not wrapped to -1.
    Step step(ST_SWITCH_SCENE, 0);
    step.addArg(1.5f);
    step.addRect(SDL_Rect{-5, 7, 65535, 3});
    EXPECT_EQ(step.argv_, (std::vector<float>{1.5f, -5.0f, 7.0f, 65535.0f, 3.0f}));
}

TEST_F(SceneSwitchSteps, TheWalkingSwitchClosesEveryScreenResetsTheViewAndShowsTheScene)
{
    // Moves the view off the saved one, so that the comparison below can only hold if the step
    // resets it.
    setView(Vector4d(100, 100, 50, 50));
    hall_->addStep(switchStep(ST_SWITCH_SCENE, "zoom1", {0, 0, 0, 0}));
    EXPECT_TRUE(hall_->updateStepper());
    // Even a zoom opens alone: the hall was closed first.
    EXPECT_EQ(test::SceneStack::visibleNames(), std::vector<std::string>{"zoom1"});
    EXPECT_EQ(getView(), getSavedView());
    EXPECT_EQ(Cursor::getAnimationName(), "");
}

TEST_F(SceneSwitchSteps, TheShowingSwitchOpensTheSceneOverWhatIsShown)
{
    setView(Vector4d(100, 100, 50, 50));
    hall_->addStep(switchStep(ST_SHOW_SCENE, "zoom1", {0, 0, 0, 0}));
    EXPECT_TRUE(hall_->updateStepper());
    // The scene opened last is listed first, and the hall stays open beneath it.
    EXPECT_EQ(test::SceneStack::visibleNames(), (std::vector<std::string>{"zoom1", "hall"}));
    EXPECT_EQ(getView(), getSavedView());
    EXPECT_EQ(Cursor::getAnimationName(), "hand");
}

TEST_F(SceneSwitchSteps, ASwitchToNothingFinishesWithEveryScreenClosed)
{
    // SetUp adds no scene of this name. The closing does not depend on finding the target, and the
    // step still finishes instead of blocking the queue.
    hall_->addStep(switchStep(ST_SWITCH_SCENE, "attic", {0, 0, 0, 0}));
    EXPECT_TRUE(hall_->updateStepper());
    EXPECT_TRUE(test::SceneStack::visibleNames().empty());
}

TEST_F(SceneSwitchSteps, TheArgumentsPlaceACloseUpAsASixteenBitRectangle)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct RectCase {
        std::vector<float> argv;
        SDL_Rect rect;
    };
    // Fractions are cut toward zero, so 10.9 gives 10 and -20.9 gives -20; 70000 wraps to 70000 -
    // 65536 = 4464.
    const RectCase cases[] = {
        {{10.9f, -20.9f, 300.0f, 200.0f}, {10, -20, 300, 200}},
        // The narrow fields wrap; numbers no integer holds and missing ones read 0.
        {{70000.0f, 0.0f, 70000.0f, 6.0f}, {4464, 0, 4464, 6}},
        {{nan, 1e20f, 40.0f, 8.0f}, {0, 0, 40, 8}},
        {{5.0f}, {5, 0, 0, 0}},
    };
    auto* collect = new Collect();
    collect->setName("drawer");
    collect->setType(5);
    collect->setStatus(1); // placed, neither opened nor closed
    SceneManager::scenes_.push_back(collect);
    // Each case places the same object again, so its rectangle has to replace the one before.
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.argv.size());
        hall_->addStep(switchStep(ST_SHOW_SCENE, "drawer", c.argv));
        EXPECT_TRUE(hall_->updateStepper());
        const Vector5d placed = collect->getPosition();
        // The position holds the centre and the full size: the first case gives x = 10 + 300 / 2 =
        // 160 and y = -20 + 200 / 2 = 80.
        EXPECT_DOUBLE_EQ(placed.x_, c.rect.x + c.rect.w / 2.0);
        EXPECT_DOUBLE_EQ(placed.y_, c.rect.y + c.rect.h / 2.0);
        EXPECT_DOUBLE_EQ(placed.w_, c.rect.w);
        EXPECT_DOUBLE_EQ(placed.h_, c.rect.h);
    }
}

TEST_F(SceneSwitchSteps, TheSkippedDrawTakesTwoRuns)
{
    SceneManager::skipScenesOnce_ = false;
    hall_->addStep(Step(ST_SKIP_SCENE_DRAW, 0));
    hall_->addStep(Step(ST_HIDE, 0));
    // An unfinished step holds back those behind it, so the hall is still visible after this run.
    EXPECT_FALSE(hall_->updateStepper());
    EXPECT_TRUE(SceneManager::skipScenesOnce_);
    EXPECT_TRUE(hall_->isVisible());
    // Lowered by hand, so that the check after the second run shows whether the step raises it
    // again.
    SceneManager::skipScenesOnce_ = false;
    // The second run finishes it and lets the next step act; the flag is not raised again.
    EXPECT_TRUE(hall_->updateStepper());
    EXPECT_FALSE(SceneManager::skipScenesOnce_);
    EXPECT_FALSE(hall_->isVisible());
}

} // namespace
} // namespace vantor
