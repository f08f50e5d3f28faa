#include <SDL/SDL_mixer.h>

#include <algorithm>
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
#include "scene/gameplay/CollectObject.h"
#include "scene/gui/Button.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/UI.h"
#include "scene/sound/SoundManager.h"
#include "scene/text/StringManager.h"

// The end of the story, played through the real program: the last rune laid wakes the
// stones on the moor, with their light and their sound, before the credits roll up on a
// screen of their own, readable and with nothing over them, into the main menu.
namespace vantor {
namespace {

// The bottom of the screen, where the panel lies slid out or raised; nothing of the moor's
// own lies there.
constexpr ScreenBox PANEL_PLACE{0, 700, 1024, 68};
// Where the pointer carries a rune clear of the ring and the panel.
constexpr Spot AWAY_FROM_THE_RING{880, 140};
// Half the side of the square a slot of the open ring shows its rune in (inside its round
// frame, clear of the banner beside the ring), and how far the slot reaches from its centre,
// its frame grown under the pointer.
constexpr int RING_PICTURE_HALF = 28;
constexpr int RING_SLOT_REACH = 44;

class EndingRoad : public MainRoad {
protected:
    // The moor with the four runes carried.
    void carryTheFourRunes()
    {
        startNewGameOnTheMoor();
        if (HasFatalFailure())
            return;
        queueRule({"$require vault_rune", "$require cellar_rune", "$require boards_rune", "$require mill_rune"},
                  "ending_test", static_cast<std::int32_t>(ObjectEvent::LDownOpened), 0);
        ASSERT_TRUE(
            framesUntil([] { return variable("story.mill") == "found" && variable("story.vault") == "found"; }));
    }
    // The four runes carried and laid in the stones' ring, one after another.
    void layTheFourRunes()
    {
        carryTheFourRunes();
        if (HasFatalFailure())
            return;
        walk::wakeTheStones(*this);
    }
    static const PopupMessage& popup(const std::string& name)
    {
        return dynamic_cast<const PopupMessage&>(object(name));
    }
    static bool showing(const PopupMessage& popup) { return popup.getStatus() != PopupMessage::HIDDEN; }
    // Frames until the open ring's slots rest where its springs hold them.
    bool settleTheRing(const Collect& ring)
    {
        std::vector<Vector5d> last;
        return framesUntil([&ring, &last] {
            std::vector<Vector5d> now;
            for (const Serializable* slot : ring.getObjects())
                now.push_back(dynamic_cast<const Placable&>(*slot).getPosition());
            const bool resting = now.size() == last.size() && std::equal(now.begin(), now.end(), last.begin(),
                                                                       [](const Vector5d& a, const Vector5d& b) {
                                                                           return std::abs(a.x_ - b.x_) < 0.01
                                                                                  && std::abs(a.y_ - b.y_) < 0.01;
                                                                       });
            last = now;
            return resting;
        });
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
    // The game's clock a few frames after the last rune was laid.
    const std::uint32_t laid = clock_.ticks();
    EXPECT_EQ(variable("story.ending"), "reached");
    // The climax shows the moor and its stones alone: the panel, which the last rune taken
    // from it raised, is gone, and so are the buttons and the way down to the vault.
    EXPECT_FALSE(panel().isMainShown()) << "the panel stays over the waking";
    for (const char* over : {"_skip_button", "moor_menu", "vault_hatch"})
        EXPECT_FALSE(shown(over)) << over << " stays over the waking";
    // Their words stand on a band of their own below the stones, none over them.
    const PopupMessage& words = popup("stones_words");
    EXPECT_TRUE(showing(words));
    EXPECT_EQ(words.block_.text_, StringManager::instance().strings_["story_stones_wake"]);
    const SDL_Rect stones = object("stones_awake").getRect();
    const SDL_Rect band = words.getRect();
    EXPECT_GT(band.y, stones.y + stones.h) << "the words cover the stones";
    for (const RingSlot& slot : STONES_RING)
        EXPECT_GT(band.y, slot.at.y + RING_SLOT_REACH) << "the words cover the closing ring's " << slot.rune;
    EXPECT_FALSE(showing(popup("story_popup"))) << "a pop-up hangs over the stones";
    // The ring closes and the moor stays in view while the stones wake.
    auto& ring = dynamic_cast<Collect&>(object("stones_ring"));
    EXPECT_TRUE(playing("stones_wake")) << "the stones wake in silence";
    ASSERT_TRUE(framesUntil([&ring] { return ring.getStatus() == 2; })) << "the ring stayed open";
    EXPECT_EQ(scene(), "moor");
    ASSERT_TRUE(framesUntil([] {
        return object("stones_awake").getOpacity() > 0.99f && object("stones_light").getOpacity() > 0.99f;
    })) << "the stones never lit up";
    EXPECT_TRUE(shown("stones_awake"));
    EXPECT_TRUE(shown("stones_light"));
    EXPECT_TRUE(showing(words));
    movePointer(POINTER_AT_REST);
    frames(2);
    // Where the panel was, the moor's own ground: nothing of the panel is drawn.
    expectRegionShows(screenshot(), expectedScreen("moor_bg.png", {}), "the panel's place", PANEL_PLACE);
    keepScreen("ending_stones_waking");
    // Long enough to be seen: the words stand well over four seconds, the stones about five
    // before the credits, with nothing coming back over them meanwhile.
    std::uint32_t wordsGone = 0;
    for (int frame = 0; frame < CREDITS_FRAMES && scene() == "moor" && !HasFatalFailure(); ++frame) {
        if (wordsGone == 0 && !showing(words))
            wordsGone = clock_.ticks();
        EXPECT_FALSE(panel().isMainShown() || shown("moor_menu") || shown("_skip_button")) << frame;
        frames(1);
    }
    ASSERT_EQ(scene(), "credits");
    const std::uint32_t credits = clock_.ticks();
    EXPECT_GE(wordsGone - laid, 4300u) << "the words went too soon";
    EXPECT_GE(credits - laid, 4600u) << "the credits came too soon";
    EXPECT_LE(credits - laid, 5600u) << "the credits kept the player waiting";
}

// The ring's slots show their runes faintly, the held rune's and the others alike, and a rune
// offered to another rune's slot stays in the hand while the stones say why.
TEST_F(EndingRoad, TheRingKeepsItsRunesInViewAndSaysWhenARuneIsLaidInAnotherSlot)
{
    carryTheFourRunes();
    if (HasFatalFailure())
        return;
    click(STONES);
    auto& ring = dynamic_cast<Collect&>(object("stones_ring"));
    ASSERT_TRUE(framesUntil([&ring] { return ring.getStatus() == 3; })) << "the ring never opened";
    movePointer(POINTER_AT_REST);
    ASSERT_TRUE(settleTheRing(ring));
    const tools::Image empty = screenshot();

    Spot place{};
    walk::showInThePanel(*this, "vault_rune", place);
    if (HasFatalFailure())
        return;
    click(place);
    CollectObject* rune = panel().findInInventory("vault_rune");
    ASSERT_EQ(Cursor::getDragged(), rune);
    // The pointer, carrying the rune, away from the ring.
    movePointer(AWAY_FROM_THE_RING);
    ASSERT_TRUE(settleTheRing(ring));
    const tools::Image holding = screenshot();
    for (const RingSlot& slot : STONES_RING)
        expectRegionShows(holding, empty, slot.rune,
                          ScreenBox{slot.at.x - RING_PICTURE_HALF, slot.at.y - RING_PICTURE_HALF,
                                    2 * RING_PICTURE_HALF, 2 * RING_PICTURE_HALF});
    keepScreen("ring_while_a_rune_is_held");

    // The cellar's slot refuses the vault's rune, and the stones say why.
    const std::string wrong = StringManager::instance().strings_["story_ring_wrong"];
    ASSERT_FALSE(wrong.empty());
    click(STONES_RING[1].at);
    ASSERT_STREQ(STONES_RING[1].rune, "cellar_rune");
    EXPECT_EQ(Cursor::getDragged(), rune) << "the rune left the hand";
    EXPECT_FALSE(ring.isCollected("cellar_rune"));
    EXPECT_FALSE(ring.isCollected("vault_rune"));
    EXPECT_TRUE(showing(popup("story_popup")));
    EXPECT_EQ(popup("story_popup").block_.text_, wrong);
    // Its own slot takes it.
    click(STONES_RING[0].at);
    EXPECT_TRUE(ring.isCollected("vault_rune"));
    EXPECT_EQ(Cursor::getDragged(), nullptr);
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

// The story told, the player's game is closed: the main menu's CONTINUE does not go back to
// the last save made on the way, in this run or the next, until NEW GAME starts another game,
// which it does without asking.
TEST_F(EndingRoad, AfterTheCreditsContinueStaysOffUntilANewGame)
{
    carryTheFourRunes();
    if (HasFatalFailure())
        return;
    const auto continueLook = [] {
        const auto& button = dynamic_cast<const Button&>(object("continue"));
        return button.shownImage() == button.disabledImage_ ? "disabled" : "offered";
    };
    // Saved on the way by the menu's button, and continued: CONTINUE would go back there.
    click(MENU);
    ASSERT_EQ(scene(), "main_menu");
    ASSERT_STREQ(continueLook(), "offered");
    click(CONTINUE);
    ASSERT_EQ(scene(), "moor");
    walk::wakeTheStones(*this);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(framesUntil([] { return scene() == "credits"; }, CREDITS_FRAMES));
    click(NOTHING_ON_THE_CREDITS);
    ASSERT_TRUE(framesUntil([] { return scene() == "main_menu"; }, 10));

    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "after the credits");
        if (restarted) {
            restart();
            click(BEGIN);
            ASSERT_EQ(scene(), "main_menu");
        }
        EXPECT_STREQ(continueLook(), "disabled");
        click(CONTINUE);
        EXPECT_EQ(scene(), "main_menu") << "CONTINUE went back to a save made on the way";
    }
    movePointer(POINTER_AT_REST);
    frames(2);
    keepScreen("main_menu_after_the_credits");

    click(NEW_GAME);
    EXPECT_EQ(scene(), "cottage") << "NEW GAME asked before starting over a finished game";
    click(MENU);
    ASSERT_EQ(scene(), "main_menu");
    EXPECT_STREQ(continueLook(), "offered");
}

} // namespace
} // namespace vantor
