#include <SDL/SDL_mixer.h>

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "builder/SampleStory.h"
#include "game/HomeWalk.h"
#include "game/KeptScreens.h"
#include "game/MainRoad.h"
#include "game/ScreenCompare.h"
#include "game/StorySpots.h"
#include "scene/core/FrameRequests.h"
#include "scene/gameplay/Collect.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/UI.h"
#include "scene/sound/SoundManager.h"
#include "scene/text/StringManager.h"

// The end of the story, played through the real program: the last rune laid wakes the
// stones on the moor, with their light and their sound, before the credits roll up on a
// screen of their own, readable and with nothing over them, into the main menu.
namespace vantor {
namespace {

class EndingRoad : public MainRoad {
protected:
    // The moor with the four runes carried and laid in the stones' ring, one after another.
    void layTheFourRunes()
    {
        startNewGameOnTheMoor();
        if (HasFatalFailure())
            return;
        queueRule({"$require vault_rune", "$require cellar_rune", "$require boards_rune", "$require mill_rune"},
                  "ending_test", static_cast<std::int32_t>(ObjectEvent::LDownOpened), 0);
        ASSERT_TRUE(
            framesUntil([] { return variable("story.mill") == "found" && variable("story.vault") == "found"; }));
        walk::wakeTheStones(*this);
    }
    static double rollY() { return dynamic_cast<Placable&>(object("credits_roll")).getPosition().y_; }
    // The credits screen as the builder drew it, with the roll where it is now.
    static tools::Image creditsWithTheRollAt(double y)
    {
        return expectedScreen("credits_bg.png", {{"credits_roll.png", {512, static_cast<int>(std::lround(y))}}});
    }
};

TEST_F(EndingRoad, TheStonesWakeOnTheMoorWithTheirLightAndSound)
{
    layTheFourRunes();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(variable("story.ending"), "reached");
    // The ring closes and the moor stays in view while the stones wake.
    auto& ring = dynamic_cast<Collect&>(object("stones_ring"));
    EXPECT_TRUE(playing("stones_wake")) << "the stones wake in silence";
    ASSERT_TRUE(framesUntil([&ring] { return ring.getStatus() == 2; })) << "the ring stayed open";
    EXPECT_EQ(scene(), "moor");
    const auto& popup = dynamic_cast<const PopupMessage&>(object("story_popup"));
    EXPECT_EQ(popup.block_.text_, StringManager::instance().strings_["story_stones_wake"]);
    ASSERT_TRUE(framesUntil([] {
        return object("stones_awake").getOpacity() > 0.99f && object("stones_light").getOpacity() > 0.99f;
    })) << "the stones never lit up";
    EXPECT_TRUE(shown("stones_awake"));
    EXPECT_TRUE(shown("stones_light"));
    // The pop-up, which hangs over the stones, goes while they stand awake on the moor.
    EXPECT_TRUE(framesUntil([&popup] { return popup.getStatus() == PopupMessage::HIDDEN; }));
    EXPECT_EQ(scene(), "moor") << "the credits came before the stones had woken";
    EXPECT_TRUE(shown("stones_awake"));
    movePointer(POINTER_AT_REST);
    frames(2);
    keepScreen("ending_stones_awake");
}

TEST_F(EndingRoad, TheCreditsRollUpAloneAndEndInTheMainMenu)
{
    layTheFourRunes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(framesUntil([] { return scene() == "credits"; }, CREDITS_FRAMES));
    EXPECT_TRUE(playing("ending"));
    EXPECT_FALSE(panel().isMainShown()) << "the panel stays over the credits";
    // Below the screen at first; then rising, a line at a time, with nothing drawn over the
    // roll and its background: no task list, no things carried, no SKIP button.
    const double start = rollY();
    EXPECT_GT(start - 768.0, 0.0);
    movePointer(POINTER_AT_REST);
    frames(1);
    expectScreenShows(screenshot(), creditsWithTheRollAt(rollY()), "the credits as they begin");
    // At a reader's pace: no more than a hundred pixels, two lines, a second (of 50 frames).
    int rising = 0;
    for (; rising < CREDITS_FRAMES && rollY() > start - 700.0 && !HasFatalFailure(); ++rising)
        frames(1);
    ASSERT_LE(rollY(), start - 700.0) << "the roll stopped";
    EXPECT_GE(rising, 350) << "too fast to read";
    EXPECT_EQ(scene(), "credits");
    // Beside the rolling lines (whose letters the renderer may draw between pixels), the
    // screen is the credits' own from top to bottom.
    const tools::Image rolling = screenshot();
    for (const ScreenBox& beside : {ScreenBox{0, 0, 120, 768}, ScreenBox{904, 0, 120, 768}})
        expectScreenShows(rolling, creditsWithTheRollAt(rollY()), "beside the credits rolling", beside);
    keepScreen("ending_credits");

    ASSERT_TRUE(framesUntil([] { return variable("story.ending") == "credits"; }, CREDITS_FRAMES));
    EXPECT_NEAR(rollY(), tools::creditsRollRestY(), 0.5);
    movePointer(POINTER_AT_REST);
    frames(1);
    expectScreenShows(screenshot(), creditsWithTheRollAt(rollY()), "the credits' last line");
    keepScreen("ending_credits_end");
    // Run to their end, they give way to the main menu by themselves.
    EXPECT_TRUE(framesUntil([] { return scene() == "main_menu"; }));
}

TEST_F(EndingRoad, AClickEndsTheCreditsWhileTheyRoll)
{
    layTheFourRunes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(framesUntil([] { return scene() == "credits"; }, CREDITS_FRAMES));
    frames(100);
    ASSERT_EQ(variable("story.ending"), "rolling");
    click(NOTHING_ON_THE_CREDITS);
    EXPECT_TRUE(framesUntil([] { return scene() == "main_menu"; }, 10));
}

} // namespace
} // namespace vantor
