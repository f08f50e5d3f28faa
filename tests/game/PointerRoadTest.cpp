#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "builder/SampleHollow.h"
#include "builder/SamplePointer.h"
#include "builder/SampleVault.h"
#include "game/MainRoad.h"
#include "game/ScreenCompare.h"
#include "game/StorySpots.h"
#include "scene/base/Configuration.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gui/Button.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/Indicator.h"
#include "scene/object/Stepper.h"
#include "scene/renderer/RendererBase.h"
#include "scene/scenes/SceneManager.h"
#include "support/PrivateXServer.h"
#include "support/XPointer.h"

// The sample game through the real program: the pointer tells what a click would do, the
// in-game buttons answer the pointer, and the hidden-object screen's hint button waits for
// its indicator.
namespace vantor {
namespace {

constexpr Spot OWL{400, 250};
constexpr Spot BUTTERFLY{600, 300};
constexpr Spot WAY_TO_THE_HOLLOW{tools::HOLLOW_WAY.x, tools::HOLLOW_WAY.y};
constexpr Spot WAY_BACK{tools::HOLLOW_BACK.x, tools::HOLLOW_BACK.y};
// Bare garden ground, away from everything that takes clicks.
constexpr Spot GARDEN_GROUND{720, 180};
constexpr Spot HATCH{tools::VAULT_HATCH.x, tools::VAULT_HATCH.y};
constexpr Spot WHEEL{tools::WHEEL_ONE_NEXT.x, tools::WHEEL_ONE_NEXT.y};
constexpr Spot HINT{tools::HINT_BUTTON.x, tools::HINT_BUTTON.y};
// Frames a walk between screens may take.
constexpr int WALK_FRAMES = 300;

class PointerRoad : public MainRoad {
protected:
    // Outlives the program's window, which the fixture closes after the test.
    std::optional<test::PrivateXServer> ownXServer_;

    // The pointer goes there and the game sees it for a frame.
    void pointAt(Spot at)
    {
        movePointer(at);
        frames(1);
    }

    bool reaches(const std::string& name)
    {
        for (int i = 0; i < WALK_FRAMES && scene() != name; ++i)
            frames(1);
        return scene() == name;
    }

    // Frames until the object shows, at most the given number; whether it did.
    bool showsWithin(const std::string& name, int atMost)
    {
        for (int i = 0; i < atMost && !shown(name); ++i)
            frames(1);
        return shown(name);
    }

    static const Indicator& hintIndicator() { return dynamic_cast<const Indicator&>(object("_hint_indicator")); }
};

struct LookCase {
    const char* what;
    Spot at;
    const char* look; // "" for the plain pointer
};

TEST_F(PointerRoad, ThePointerTakesTheLookOfWhatItRestsOn)
{
    startNewGameInTheGarden();
    if (HasFatalFailure())
        return;
    // One after another, with no bare ground between: every look replaces the one before.
    const LookCase garden[] = {
        {"an item to take", ACORN, tools::TAKE_LOOK},
        {"the signpost to the moor", SIGNPOST, tools::GO_LOOK},
        {"the owl", OWL, tools::TALK_LOOK},
        {"the gate back", GATE, tools::GO_LOOK},
        {"the butterfly", BUTTERFLY, tools::USE_LOOK},
        {"the walk zone to the hollow", WAY_TO_THE_HOLLOW, tools::GO_LOOK},
        {"bare ground", GARDEN_GROUND, ""},
        {"the item again", ACORN, tools::TAKE_LOOK},
    };
    for (const LookCase& c : garden) {
        pointAt(c.at);
        EXPECT_EQ(Cursor::getAnimationName(), c.look) << c.what;
    }
    // The MENU button shows its own look instead of changing the pointer's.
    pointAt(MENU);
    EXPECT_EQ(Cursor::getAnimationName(), "") << "the MENU button";

    click(SIGNPOST);
    ASSERT_EQ(scene(), "moor");
    click(HATCH);
    ASSERT_EQ(scene(), "vault");
    const LookCase vault[] = {
        {"a wheel of the code lock", WHEEL, tools::USE_LOOK},
        {"bare vault floor", POINTER_AT_REST, ""},
    };
    for (const LookCase& c : vault) {
        pointAt(c.at);
        EXPECT_EQ(Cursor::getAnimationName(), c.look) << c.what;
    }
}

TEST_F(PointerRoad, TheMenuButtonLightsUnderThePointerAndShowsItsPress)
{
    startNewGameInTheGarden();
    if (HasFatalFailure())
        return;
    auto& menu = dynamic_cast<Button&>(object("garden_menu"));
    ASSERT_EQ(menu.getState(), Button::NORMAL);
    EXPECT_EQ(menu.shownImage(), menu.depressedImage_);

    pointAt(MENU);
    EXPECT_EQ(menu.getState(), Button::HOVERED);
    EXPECT_EQ(menu.shownImage(), menu.hoveredImage_);
    EXPECT_NE(menu.hoveredImage_->getTexture().path_, menu.depressedImage_->getTexture().path_);

    pointAt(GARDEN_GROUND);
    EXPECT_EQ(menu.getState(), Button::NORMAL);

    // The press saves the game and leaves for the main menu once the frame is over: the
    // frame is looked at before its requests are carried out.
    pointAt(MENU);
    press(MENU, true);
    work_.resetProcessed();
    work_.processEvents(true);
    ASSERT_TRUE(work_.pollEvents());
    work_.update(20);
    work_.processEvents(false);
    work_.draw();
    EXPECT_EQ(menu.getState(), Button::PRESSED);
    EXPECT_EQ(menu.shownImage(), menu.pressedImage_);
    EXPECT_NE(menu.pressedImage_->getTexture().path_, menu.hoveredImage_->getTexture().path_);
    work_.processRequests();
    frames(4);
    EXPECT_EQ(scene(), "main_menu");
}

TEST_F(PointerRoad, TheHintButtonWaitsForItsChargeMakesAThingBlinkAndStaysInTheHollow)
{
    startNewGameInTheGarden();
    if (HasFatalFailure())
        return;
    // Only the hidden-object screen has the hint.
    EXPECT_FALSE(shown("_hint_indicator"));
    click(WAY_TO_THE_HOLLOW);
    ASSERT_TRUE(reaches("hollow"));
    ASSERT_TRUE(SceneManager::isHiddenActive());
    frames(1);
    EXPECT_TRUE(shown("_hint_indicator"));
    EXPECT_FALSE(shown("_hint_button"));
    EXPECT_EQ(hintIndicator().indicatorStatus_, Indicator::CHARGING);

    ASSERT_TRUE(showsWithin("_hint_button", tools::HINT_CHARGE_MS / 20 + 40)) << "the indicator did not fill";
    EXPECT_EQ(hintIndicator().indicatorStatus_, Indicator::FULL);
    EXPECT_EQ(variable(tools::HINT_READY), "yes");

    // The next charge takes the time the player's difficulty gives.
    constexpr int NEXT_CHARGE_MS = 1500;
    static_assert(NEXT_CHARGE_MS != tools::HINT_CHARGE_MS);
    setConfigValue("hint_delay_" + difficultyName(getDifficulty()), std::to_string(NEXT_CHARGE_MS));
    click(HINT);
    std::vector<std::string> blinking;
    for (const tools::HollowFind& find : tools::HOLLOW_FINDS)
        if (object(find.name).hasStep(ST_BLINK))
            blinking.push_back(find.name);
    EXPECT_EQ(blinking.size(), 1u) << "one thing still to find blinks";
    EXPECT_FALSE(shown("_hint_button"));
    EXPECT_TRUE(shown("_hint_indicator"));
    EXPECT_EQ(variable(tools::HINT_READY), "no");
    // The charge runs back down first, then charges again.
    EXPECT_EQ(hintIndicator().indicatorStatus_, Indicator::RESETTING);
    for (int i = 0; i < 50 && hintIndicator().indicatorStatus_ == Indicator::RESETTING; ++i)
        frames(1);
    EXPECT_EQ(hintIndicator().indicatorStatus_, Indicator::CHARGING);
    EXPECT_EQ(hintIndicator().maxTimer_, NEXT_CHARGE_MS);
    EXPECT_LT(hintIndicator().curTimer_, NEXT_CHARGE_MS);

    // Away from the screen the hint goes with the list.
    click(WAY_BACK);
    ASSERT_TRUE(reaches("garden"));
    frames(1);
    EXPECT_FALSE(shown("_hint_indicator"));
    EXPECT_FALSE(shown("_hint_button"));
}

// The hint's indicator charges on the screen but draws nothing of its own: no caption names
// the button while the button is not there. The same frame drawn again with the indicator
// out of sight must look the same where the indicator lies.
TEST_F(PointerRoad, NothingNamesTheHintButtonWhileItIsNotThere)
{
    startNewGameInTheGarden();
    if (HasFatalFailure())
        return;
    click(WAY_TO_THE_HOLLOW);
    ASSERT_TRUE(reaches("hollow"));
    settlePointer(POINTER_AT_REST);
    ASSERT_TRUE(shown("_hint_indicator"));
    ASSERT_FALSE(shown("_hint_button"));
    Serializable& indicator = object("_hint_indicator");
    const SDL_Rect at = indicator.getRect();
    const tools::Image charging = screenshot();
    indicator.hide();
    work_.draw();
    indicator.show();
    expectScreenShows(screenshot(), charging, "the charging indicator's place", ScreenBox{at.x, at.y, at.w, at.h});
}

// Arriving on another screen or in another level, the pointer at rest takes at once the look
// of what lies under it there, not the look of the way it was clicked on.
TEST_F(PointerRoad, OnArrivalTheRestingPointerTakesTheLookOfWhatLiesUnderIt)
{
    struct Arrival {
        const char* what;
        Spot way; // clicked, and the pointer rests there afterwards
        const char* screen;
        const char* look; // of what lies under the pointer on the screen reached
    };
    const Arrival road[] = {
        {"the garden's way into the hollow", WAY_TO_THE_HOLLOW, "hollow", ""},
        {"the hollow's way back into the garden", WAY_BACK, "garden", ""},
        // the moor's lantern, whose click asks for a hint
        {"the garden's signpost to the moor", SIGNPOST, "moor", tools::USE_LOOK},
        {"the moor's sign to the cellar", CELLAR_SIGN, "cellar", ""},
        // the moor's signpost to the workshop
        {"the cellar's way back to the moor", CELLAR_TO_MOOR, "moor", tools::GO_LOOK},
    };
    startNewGameInTheGarden();
    if (HasFatalFailure())
        return;
    for (const Arrival& arrival : road) {
        SCOPED_TRACE(arrival.what);
        pointAt(arrival.way);
        ASSERT_EQ(Cursor::getAnimationName(), tools::GO_LOOK);
        click(arrival.way);
        ASSERT_TRUE(reaches(arrival.screen));
        frames(2);
        EXPECT_EQ(Cursor::getMouseX(), arrival.way.x) << "the pointer moved";
        EXPECT_EQ(Cursor::getAnimationName(), arrival.look);
    }
}

// A device that reports absolute positions (a tablet, a touch screen, the pointer of a
// virtual machine), in full screen with the drawn pointer: SDL's X11 driver grabs the input
// then. The drawn pointer is where the device puts it, also after a stop at an edge of the
// screen, from where a relative mouse mode would warp the X pointer back to the middle.
TEST_F(PointerRoad, AnAbsolutePointerIsFollowedInFullScreen)
{
    // The X pointer of a server no other test's window has grabbed.
    ownXServer_.emplace(1024, 768);
    VANTOR_REQUIRE_GL(ownXServer_->ready(), ownXServer_->failure());
    startWithOpenGL();
    if (IsSkipped() || HasFatalFailure())
        return;
    frames(1);
    click(BEGIN);
    ASSERT_EQ(scene(), "main_menu");
    ASSERT_TRUE(getRenderer().isFullScreen());
    ASSERT_FALSE(Cursor::isSystemCursor());

    // The X pointer moves through the X server, and the frames pump what SDL reads of it,
    // until the game's pointer is there: the server is another process, so only the wall
    // clock bounds the wait.
    const auto follows = [this](Spot at) {
        if (!test::warpXPointer(at.x, at.y))
            return false;
        return framesUntilWithinHangLimit(
            [at] { return Cursor::getMouseX() == at.x && Cursor::getMouseY() == at.y; });
    };
    struct Move {
        Spot edge;
        Spot target;
    };
    const Move moves[] = {{{3, 3}, {400, 300}}, {{512, 765}, {600, 500}}, {{1020, 10}, {200, 600}}};
    for (const Move& move : moves) {
        SCOPED_TRACE(::testing::Message() << "(" << move.edge.x << "," << move.edge.y << ") -> (" << move.target.x
                                          << "," << move.target.y << ")");
        EXPECT_TRUE(follows(move.edge));
        EXPECT_TRUE(follows(move.target))
            << "the pointer is at (" << Cursor::getMouseX() << "," << Cursor::getMouseY() << ")";
        // What the game finds under its pointer is what lies at the target.
        EXPECT_EQ(Cursor::hoveredObject_, SceneManager::getObjectAt(move.target.x, move.target.y));
    }
}

} // namespace
} // namespace vantor
