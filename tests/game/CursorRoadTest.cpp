#include <string>

#include <gtest/gtest.h>

#include "builder/SampleCursor.h"
#include "builder/SampleVault.h"
#include "game/MainRoad.h"
#include "game/ScreenCompare.h"
#include "scene/base/Configuration.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/GUIManager.h"
#include "scene/gui/Indicator.h"
#include "scene/logic/Action.h"

namespace vantor {
namespace {

constexpr Spot spot(tools::CursorSpot at)
{
    return Spot{at.x, at.y};
}

constexpr Spot CRATE = spot(tools::VAULT_CRATE);
constexpr Spot SKIP = spot(tools::SKIP_BUTTON);
constexpr Spot HATCH{tools::VAULT_HATCH.x, tools::VAULT_HATCH.y};

// The sample game from a new game onto the moor, where the panel's skip indicator starts
// charging.
class CursorRoad : public MainRoad {
protected:
    void reachTheMoor()
    {
        startNewGameInTheGarden();
        click(SIGNPOST);
        ASSERT_EQ(scene(), "moor");
    }

    static const Indicator& skipIndicator() { return dynamic_cast<const Indicator&>(object("_skip_indicator")); }

    // Frames until the skip button shows, at most the given number.
    void waitForTheSkipButton(int atMost)
    {
        for (int i = 0; i < atMost && !shown("_skip_button"); ++i)
            frames(1);
        ASSERT_TRUE(shown("_skip_button")) << "the indicator did not fill";
    }
};

TEST_F(CursorRoad, TheSkipButtonWaitsForItsIndicatorAndForAScreenWithSomethingToSkip)
{
    reachTheMoor();
    ASSERT_TRUE(shown("_skip_indicator"));
    EXPECT_FALSE(shown("_skip_button"));
    EXPECT_EQ(skipIndicator().indicatorStatus_, Indicator::CHARGING);

    // Full on the moor, which has no puzzle: the button is not offered, and the full charge
    // waits for a screen that has one.
    ASSERT_TRUE(framesUntil(
        [] {
            return skipIndicator().indicatorStatus_ == Indicator::FULL
                   && skipIndicator().curTimer_ >= skipIndicator().maxTimer_;
        },
        tools::SKIP_CHARGE_MS / 20 + 10));
    frames(50);
    EXPECT_FALSE(shown("_skip_button"));
    EXPECT_EQ(skipIndicator().indicatorStatus_, Indicator::FULL);
    EXPECT_EQ(variable("vault.skip"), "unused");

    // Down in the vault the button is there at once.
    setConfigValue("skip_delay_" + difficultyName(getDifficulty()), "1000");
    click(HATCH);
    ASSERT_EQ(scene(), "vault");
    EXPECT_TRUE(shown("_skip_button"));

    // Resting on the button names it.
    movePointer(SKIP);
    framesUntil([] { return Cursor::captionText_ == tools::SKIP_CAPTION && Cursor::captionAlpha_ >= 1.0f; });
    EXPECT_EQ(Cursor::captionText_, tools::SKIP_CAPTION);
    EXPECT_FLOAT_EQ(Cursor::captionAlpha_, 1.0f);

    click(SKIP);
    EXPECT_FALSE(shown("_skip_button"));
    EXPECT_EQ(skipIndicator().indicatorStatus_, Indicator::RESETTING);
    // The lock's wheels turn to their symbols, as if the player had turned them.
    framesUntil([] { return variable("vault.lock") == "open" && shown("vault_pad"); });
    EXPECT_EQ(variable("vault.skip"), "used");
    EXPECT_EQ(variable("vault.lock"), "open");
    EXPECT_TRUE(shown("vault_pad"));
    // The player's difficulty gives the next charge its time; the key pad is still shut.
    waitForTheSkipButton(100);
    EXPECT_EQ(skipIndicator().maxTimer_, 1000);
    EXPECT_FALSE(GUIManager::instance().isActive()) << "the GUI hook never takes the input";
}

// The indicator charges on the screen but draws nothing of its own: no caption names the
// button while the button is not there.
TEST_F(CursorRoad, NothingNamesTheSkipButtonWhileItIsNotThere)
{
    reachTheMoor();
    settlePointer(POINTER_AT_REST);
    ASSERT_TRUE(shown("_skip_indicator"));
    ASSERT_FALSE(shown("_skip_button"));
    const SDL_Rect at = skipIndicator().getRect();
    const tools::Image charging = screenshot();
    // Both out of sight: what lies under the indicator.
    Action off("$skip off", "");
    ASSERT_TRUE(off.execute("", ""));
    frames(1);
    ASSERT_FALSE(shown("_skip_indicator"));
    expectScreenShows(screenshot(), charging, "the charging indicator's place",
                      ScreenBox{at.x, at.y, at.w, at.h});
}

// Wherever the pointer rests on the SKIP button, the caption that names it stays on the
// screen.
TEST_F(CursorRoad, TheSkipButtonsCaptionStaysOnTheScreen)
{
    reachTheMoor();
    click(HATCH);
    ASSERT_EQ(scene(), "vault");
    waitForTheSkipButton(tools::SKIP_CHARGE_MS / 20 + 10);
    const SDL_Rect button = object("_skip_button").getRect();
    for (const int dx : {2, button.w / 2, button.w - 2}) {
        SCOPED_TRACE(dx);
        settlePointer(Spot{button.x + dx, button.y + button.h / 2});
        for (int i = 0; i < 100 && Cursor::captionAlpha_ < 1.0f; ++i)
            frames(1);
        ASSERT_EQ(Cursor::captionText_, tools::SKIP_CAPTION);
        frames(1);
        for (const Blitable* piece : {Cursor::leftCaption_, Cursor::rightCaption_}) {
            const Vector5d box = piece->getPosition();
            EXPECT_GE(box.x_ - box.w_ / 2.0, 0.0);
            EXPECT_LE(box.x_ + box.w_ / 2.0, 1024.0);
            EXPECT_GE(box.y_ - box.h_ / 2.0, 0.0);
            EXPECT_LE(box.y_ + box.h_ / 2.0, 768.0);
        }
    }
}

TEST_F(CursorRoad, AMisclickLeavesAFadingMarkAndTheCaptionGoesWithThePointer)
{
    reachTheMoor();
    click(HATCH);
    ASSERT_EQ(scene(), "vault");

    click(CRATE);
    ASSERT_EQ(Cursor::hits_.size(), 1u) << "the crate takes no clicks: a misclick";
    Blitable& mark = *Cursor::hits_.front().first;
    EXPECT_EQ(mark.getX(), CRATE.x);
    EXPECT_EQ(mark.getY(), CRATE.y);
    EXPECT_LT(mark.getWidth(), mark.getTexture().width_) << "it shrinks as it fades";
    EXPECT_TRUE(Cursor::missClicks_.empty()) << "no hidden-object list is open: nothing counts";

    // "hit_decay" is a second of drawn frames.
    framesUntil([] { return Cursor::hits_.empty(); });
    EXPECT_TRUE(Cursor::hits_.empty());

    // The crate is disabled: it gets no caption, and neither does bare ground.
    movePointer(CRATE);
    frames(30);
    EXPECT_EQ(Cursor::captionText_, "");
}

} // namespace
} // namespace vantor
