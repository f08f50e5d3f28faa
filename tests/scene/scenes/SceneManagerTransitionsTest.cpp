/*
 * Runs the scene manager's visual transitions frame by frame: the dim layer, a screen opening by
 * zooming or flying in, and a screen closing. Opening or closing queues steps on a screen's
 * stepper, and SceneManager::update(dt) moves them on until they are used up. The tests set
 * durations as strings in configuration_ before the transition starts, look at the queued steps,
 * then run updates and compare views, visibility or recorded draw calls. A view is given by its
 * centre and size, and a view step holds its time, the start view and the end view, in that order.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/object/EffectObject.h"

#include "scene/object/Stepper.h"
#include "scene/scenes/SceneManagerFixture.h"

namespace vantor {
namespace {

using test::ProbeScene;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The view of a full 1024 by 768 screen as centre and size: 512 is half of 1024, 384 half of 768.
// Opening transitions must end on it exactly.
const Vector4d SAVED(512.0, 384.0, 1024.0, 768.0);

class SceneManagerTransitionsTest : public test::SceneManagerTest {
protected:
    // The step queued on a scene, by kind.
    static const Step* stepOf(const Serializable& object, std::int32_t kind)
    {
        // The first match wins. The pointer leads into the stepper's own list, so it is to be used
        // before the next update, which may drop the step.
        for (const Step& step : object.stepper_->steps_)
            if (step.type_ == kind)
                return &step;
        return nullptr;
    }
    static std::vector<std::int32_t> stepKinds(const Serializable& object)
    {
        std::vector<std::int32_t> kinds;
        for (const Step& step : object.stepper_->steps_)
            kinds.push_back(step.type_);
        return kinds;
    }
    // One whole frame: update, then draw.
    static void frame(int dt = 20)
    {
        SceneManager::update(dt);
        SceneManager::draw();
    }
    // The alpha of the dim quad of the last frame drawn; -1 when none was painted.
    float dimAlpha() const
    {
        float alpha = -1.0f;
        // The dim is the untextured quad, so textured ones are passed over. Recorded calls pile
        // up: without clearCalls() before the frame, a quad of an earlier one could be reported.
        for (const auto& call : renderer_->callsNamed("drawQuadImp"))
            if (!call.textured)
                alpha = call.corners[0].a_;
        return alpha;
    }
};

// ------------------------------------------------------------------------------- the dim

TEST_F(SceneManagerTransitionsTest, DimRangeKeepsItsMinimumAndDropsAMaximumNotAboveIt)
{
    // A maximum of 0.3 lies below the minimum of 0.5, so it is replaced by 0 while the minimum
    // stands.
    SceneManager::setDimRange(0.5f, 0.3f);
    EXPECT_EQ(SceneManager::dimCoefMin_, 0.5f);
    EXPECT_EQ(SceneManager::dimCoefMax_, 0.0f);
    SceneManager::dimCoef_ = 0.2f;
    // Asking is not a plain read: the coefficient of 0.2 lies under the minimum and comes back as
    // 0.5, which then counts as fully out.
    EXPECT_FALSE(SceneManager::isDimmedIn());
    EXPECT_EQ(SceneManager::dimCoef_, 0.5f);
    EXPECT_TRUE(SceneManager::isDimmedOut());

    SceneManager::setDimRange(-1.0f, 2.0f);
    EXPECT_EQ(SceneManager::dimCoefMin_, 0.0f);
    EXPECT_EQ(SceneManager::dimCoefMax_, 1.0f);
}

struct FadeCase {
    const char* dimTime; // nullptr: not configured
    int frames;          // to go from none to full
    float perFrame;
};

TEST_F(SceneManagerTransitionsTest, ZoomOverASceneFadesTheDimInFrameByFrameAndOutWhenItCloses)
{
    // A frame of 20 out of 1000 is a fiftieth of the range of 0.8, hence 0.016 and 50 frames. At
    // 100 the share would be a fifth, or 0.16, but a frame moves the dim by no more than a tenth
    // of the range, so it takes 10 frames of 0.08. A missing time gives the same.
    const FadeCase cases[] = {
        {"1000", 50, 0.016f},
        {"100", 10, 0.08f},
        {nullptr, 10, 0.08f},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.dimTime != nullptr ? c.dimTime : "missing");
        clearLevel();
        configuration_.clear();
        if (c.dimTime != nullptr)
            configuration_["dim_time"] = c.dimTime;
        SceneManager::dimCoef_ = 0.0f;
        ProbeScene* zoom = addScreen("zoom", Scene::OT_ZOOM);
        addScreen("room", Scene::OT_SCENE);
        for (int i = 1; i <= c.frames; ++i) {
            renderer_->clearCalls();
            frame();
            ASSERT_NEAR(SceneManager::dimCoef_, std::min(0.8f, c.perFrame * i), 1e-5f) << "frame " << i;
            EXPECT_NEAR(dimAlpha(), SceneManager::dimCoef_, 1e-6f);
            // The last frame is left out: a sum of rounded steps may stop a hair short of the full
            // value.
            if (i < c.frames) {
                EXPECT_FALSE(SceneManager::isDimmedIn()) << "frame " << i;
            }
        }
        // The zoom closes: with the scene alone the dim fades out over it, still painted.
        zoom->clearFlags(FLAG_VISIBLE);
        for (int i = 1; i <= c.frames; ++i) {
            renderer_->clearCalls();
            frame();
            ASSERT_NEAR(SceneManager::dimCoef_, std::max(0.0f, 0.8f - c.perFrame * i), 1e-5f) << "frame " << i;
            EXPECT_EQ(dimAlpha() >= 0.0f, SceneManager::dimCoef_ > 0.0f);
        }
        renderer_->clearCalls();
        frame();
        EXPECT_EQ(dimAlpha(), -1.0f) << "no dim is painted once it is out";
    }
}

TEST_F(SceneManagerTransitionsTest, DimIsPaintedAtMostOncePerFrameOverTheWholeScreen)
{
    SceneManager::dimCoef_ = 0.4f;
    SceneManager::dimDrawn_ = false;
    SceneManager::drawDim();
    SceneManager::drawDim();
    const auto quads = renderer_->callsNamed("drawQuadImp");
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FALSE(quads[0].textured);
    const auto& c = quads[0].corners;
    // The quad reaches one pixel past the 1024 by 768 screen on each side, so no edge is left
    // undimmed.
    EXPECT_EQ(c[0].x_, -1.0f);
    EXPECT_EQ(c[0].y_, -1.0f);
    EXPECT_EQ(c[2].x_, 1025.0f);
    EXPECT_EQ(c[2].y_, 769.0f);
    EXPECT_FLOAT_EQ(c[0].r_, 0.001f);
    EXPECT_EQ(c[0].a_, 0.4f);
}

TEST_F(SceneManagerTransitionsTest, DimStepKindsRunUntilTheDimHasArrived)
{
    ProbeScene* room = addScreen("room", Scene::OT_SCENE);
    room->addStep(Step(ST_DIM_IN, 0));
    int frames = 0;
    // The limit of 100 ends the loop if the dim never arrives; the range check below then fails
    // instead of the test hanging.
    while (room->hasStep(ST_DIM_IN) && frames < 100) {
        SceneManager::update(20);
        ++frames;
    }
    // Ten steps of a tenth of the range, then a run that finds it full (one more when the
    // sum of the tenths falls short of the range by a rounding).
    EXPECT_GE(frames, 11);
    EXPECT_LE(frames, 12);
    EXPECT_TRUE(SceneManager::isDimmedIn());
}

// -------------------------------------------------------------------- opening a screen

TEST_F(SceneManagerTransitionsTest, ZoomOpensByZoomingItsViewFrameByFrame)
{
    // 80 at 20 per update makes four updates, each a quarter of the way: after the first the
    // centre x is 100 + 412 / 4 = 203 and the width 200 + 824 / 4 = 406.
    configuration_["zoom_time"] = "80";
    addScreen("room", Scene::OT_SCENE);
    auto* zoom = new ProbeScene("zoom", Scene::OT_ZOOM);
    zoom->clearFlags(FLAG_VISIBLE);
    SceneManager::scenes_.push_back(zoom);
    const Vector4d start(100.0, 100.0, 200.0, 150.0);
    zoom->setViewRect(start);
    ASSERT_TRUE(SceneManager::showScene("zoom", SDL_Rect{}));
    EXPECT_EQ(SceneManager::scenes_[0], zoom);
    const Step* step = stepOf(*zoom, ST_ZOOM_VIEW);
    ASSERT_NE(step, nullptr);
    EXPECT_THAT(step->argv_, ElementsAre(80.0f, 100.0f, 100.0f, 200.0f, 150.0f, 512.0f, 384.0f, 1024.0f, 768.0f));
    EXPECT_EQ(step->str_, "zoom");
    // While the view moves nothing in the zoom can be hit.
    EXPECT_EQ(zoom->getObjectAt(10, 10), nullptr);

    for (int i = 1; i <= 4; ++i) {
        SceneManager::update(20);
        const double t = i / 4.0;
        const Vector4d view = zoom->getViewRect();
        EXPECT_NEAR(view.x_, 100.0 + (512.0 - 100.0) * t, 1e-3) << "frame " << i;
        EXPECT_NEAR(view.w_, 200.0 + (1024.0 - 200.0) * t, 1e-3) << "frame " << i;
    }
    // The last update lands on the saved view without a rounding error and removes the step as
    // well.
    EXPECT_EQ(zoom->getViewRect(), SAVED);
    EXPECT_FALSE(zoom->hasStep(ST_ZOOM_VIEW));
}

TEST_F(SceneManagerTransitionsTest, ZoomOpeningTakesASecondWhenNoTimeIsSet)
{
    struct Case {
        const char* zoomTime;
        float expected;
    };
    // Missing, zero and negative times all fall back to 1000; a positive one is used as given.
    for (const Case& c : {Case{nullptr, 1000.0f}, Case{"0", 1000.0f}, Case{"-5", 1000.0f}, Case{"250", 250.0f}}) {
        SCOPED_TRACE(c.zoomTime != nullptr ? c.zoomTime : "missing");
        configuration_.clear();
        if (c.zoomTime != nullptr)
            configuration_["zoom_time"] = c.zoomTime;
        Scene zoom("zoom");
        zoom.setType(Scene::OT_ZOOM);
        zoom.setViewRect(Vector4d(10, 10, 20, 20));
        zoom.invoke();
        const Step* step = stepOf(zoom, ST_ZOOM_VIEW);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->argv_[0], c.expected);
    }
}

TEST_F(SceneManagerTransitionsTest, FlyInScreenGrowsOutOfItsPointAndFliesBackIntoIt)
{
    configuration_["fly_scene_decrease"] = "0.5";
    configuration_["fly_scene_time"] = "40";
    configuration_["unfly_scene_time"] = "40";
    addScreen("room", Scene::OT_SCENE);
    auto* fly = new ProbeScene("fly", Scene::OT_SCENE);
    fly->setType(Scene::OT_ZOOM);
    fly->setParam("emergingType", "fly");
    // The point lies 400 left of and 300 above the screen's centre. With a decrease of 0.5 the
    // start view is shifted by half of that to the opposite side, to 712, 534.
    fly->setEmergingPoint(Vector2d(112.0, 84.0));
    fly->clearFlags(FLAG_VISIBLE);
    SceneManager::scenes_.push_back(fly);

    SceneManager::showScene("fly", SDL_Rect{});
    // The start view: centre (512 + 400 * 0.5, 384 + 300 * 0.5), half the screen's size.
    const Vector4d start(712.0, 534.0, 512.0, 384.0);
    EXPECT_EQ(fly->getViewRect(), start);
    const Step* opening = stepOf(*fly, ST_VIEW_MOVE);
    ASSERT_NE(opening, nullptr);
    EXPECT_THAT(opening->argv_, ElementsAre(40.0f, 712.0f, 534.0f, 512.0f, 384.0f, 512.0f, 384.0f, 1024.0f, 768.0f));
    SceneManager::update(20);
    // Halfway through the 40: 712 - 200 / 2 = 612.
    EXPECT_NEAR(fly->getViewRect().x_, 612.0, 1e-3);
    SceneManager::update(20);
    EXPECT_EQ(fly->getViewRect(), SAVED);
    EXPECT_FALSE(fly->hasStep(ST_VIEW_MOVE));

    // Closing: the view flies back into the point, then the screen goes.
    ASSERT_TRUE(SceneManager::closeZoom());
    // The order matters: the revoke waits behind the flight, so the screen stays visible until the
    // view has arrived. The flight uses the opening's two views with their places swapped.
    EXPECT_THAT(stepKinds(*fly), ElementsAre(ST_VIEW_MOVE, ST_REVOKE));
    EXPECT_THAT(stepOf(*fly, ST_VIEW_MOVE)->argv_,
                ElementsAre(40.0f, 512.0f, 384.0f, 1024.0f, 768.0f, 712.0f, 534.0f, 512.0f, 384.0f));
    EXPECT_FALSE(SceneManager::closeZoom()) << "a screen flying back is not closed twice";
    EXPECT_THAT(stepKinds(*fly), ElementsAre(ST_VIEW_MOVE, ST_REVOKE));
    // Two updates of 20 use up the 40, and the revoke runs within the second one, so the screen is
    // gone right after the loop.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(fly->isVisible()) << "frame " << i;
        SceneManager::update(20);
    }
    EXPECT_FALSE(fly->isVisible());
}

// --------------------------------------------------------------------- closing a screen

TEST_F(SceneManagerTransitionsTest, ClosingAZoomZoomsTheSceneBelowOutWhenItsViewWasChanged)
{
    struct Case {
        const char* name;
        Vector4d roomView;
        const char* unzoomTime;
        std::vector<float> expected; // the room's zoom-out step; empty: none
    };
    // The zoom itself only gets a revoke; the movement is the room's, from its changed view back
    // to the saved one. With no time set it lasts 1000, and a room already at the saved view gets
    // no step, so its blink survives.
    const Case cases[] = {
        {"room zoomed in, no time set", Vector4d(100, 100, 200, 150), nullptr,
         {1000.0f, 100.0f, 100.0f, 200.0f, 150.0f, 512.0f, 384.0f, 1024.0f, 768.0f}},
        {"room zoomed in, a time set", Vector4d(100, 100, 200, 150), "300",
         {300.0f, 100.0f, 100.0f, 200.0f, 150.0f, 512.0f, 384.0f, 1024.0f, 768.0f}},
        {"room at the saved view", SAVED, "300", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLevel();
        configuration_.clear();
        if (c.unzoomTime != nullptr)
            configuration_["unzoom_time"] = c.unzoomTime;
        ProbeScene* zoom = addScreen("zoom", Scene::OT_ZOOM);
        Collect* ring = addCollect("ring", 3, true);
        SceneManager::moveToFront(ring);
        ProbeScene* room = addScreen("room", Scene::OT_SCENE);
        room->setViewRect(c.roomView);
        room->addStep(Step(ST_BLINK, 500)); // cleared by the zoom-out
        SceneManager::pushEffectObject(new EffectObject());

        ASSERT_TRUE(SceneManager::closeZoom());
        EXPECT_FALSE(ring->isVisible()) << "a close-up on the way is dismissed";
        EXPECT_THAT(stepKinds(*zoom), ElementsAre(ST_REVOKE));
        EXPECT_TRUE(SceneManager::globalEffectObjects_.empty());
        if (c.expected.empty()) {
            EXPECT_THAT(stepKinds(*room), ElementsAre(ST_BLINK));
        } else {
            EXPECT_THAT(stepKinds(*room), ElementsAre(ST_ZOOM_VIEW));
            EXPECT_THAT(stepOf(*room, ST_ZOOM_VIEW)->argv_, ElementsAreArray(c.expected));
        }
    }
}

// The visible ring does not count as a second screen. The refusal must also come before close-ups
// are dismissed, so ring and screen stay untouched whatever the screen's type.
TEST_F(SceneManagerTransitionsTest, NothingToCloseWithASingleScreen)
{
    for (std::int32_t type : {Scene::OT_SCENE, Scene::OT_ZOOM, Scene::OT_MENU}) {
        SCOPED_TRACE(type);
        clearLevel();
        Collect* ring = addCollect("ring", 3, true);
        ProbeScene* only = addScreen("only", type);
        EXPECT_FALSE(SceneManager::closeZoom());
        EXPECT_TRUE(ring->isVisible()) << "close-ups are left alone";
        EXPECT_TRUE(only->stepper_->steps_.empty());
    }
}

// The room has the same changed view as in the zoom cases above, yet closing a menu queues nothing
// on it: only the menu gets a revoke, which one update carries out.
TEST_F(SceneManagerTransitionsTest, ClosingAMenuLeavesTheViewOfTheSceneBelow)
{
    ProbeScene* menu = addScreen("menu", Scene::OT_MENU);
    ProbeScene* room = addScreen("room", Scene::OT_SCENE);
    room->setViewRect(Vector4d(100, 100, 200, 150));
    ASSERT_TRUE(SceneManager::closeZoom());
    EXPECT_TRUE(room->stepper_->steps_.empty());
    EXPECT_THAT(stepKinds(*menu), ElementsAre(ST_REVOKE));
    SceneManager::update(20);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(SceneManagerTransitionsTest, WheelDownOnAZoomClosesIt)
{
    ProbeScene* zoom = addScreen("zoom", Scene::OT_ZOOM);
    addScreen("room", Scene::OT_SCENE);
    // Leftover events are thrown away first, so that pollEvents() acts on just the wheel.
    test::drainEvents();
    test::pushButton(SDL_BUTTON_WHEELDOWN, 500, 500);
    SceneManager::pollEvents();
    EXPECT_THAT(stepKinds(*zoom), ElementsAre(ST_REVOKE));
}

} // namespace
} // namespace vantor
