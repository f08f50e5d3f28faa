#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/FarWalk.h"
#include "game/HomeWalk.h"
#include "game/MainRoad.h"
#include "game/ScreenCompare.h"
#include "game/StorySpots.h"
#include "platform/win32/Process.h"
#include "support/FullGameLine.h"

// The whole story through the real program on each renderer, by clicks alone: from the
// title through the cottage, the garden, the hollow, the moor and its vault, the far side
// and the stones to the credits, and out through QUIT. The game is saved and continued on
// the way, and a few screens are held against the builder's pictures.
namespace vantor {
namespace {

// The code lock's face between its wheels' buttons, and its wheels' windows.
constexpr Spot LOCK_FACE{250, 230};
constexpr Spot WHEEL_ONE{190, 230};
constexpr Spot WHEEL_TWO{310, 230};
// The lock and the bare wall to its right, below the task list.
constexpr ScreenBox VAULT_WALL{100, 150, 780, 310};

class StoryEndToEnd : public MainRoad, public ::testing::WithParamInterface<bool> {
protected:
    bool openGL() const { return GetParam(); }

    // QUIT from the main menu ends the program through its orderly shutdown with exit
    // code 0. The end is caught where the process would end, so the test goes on to report.
    void quit()
    {
        ASSERT_EQ(scene(), "main_menu");
        platform::setExitHandler(endByThrowing);
        try {
            click(QUIT);
            ADD_FAILURE() << "QUIT did not end the program";
        } catch (const ProgramEnded& ended) {
            EXPECT_EQ(ended.status, 0);
        }
        platform::setExitHandler(nullptr);
    }

    // MENU, then CONTINUE: the game comes back as it was saved. The pointer rests out of
    // the way before and after, so what it hovers is the same both times.
    void expectSavedAsItWas()
    {
        movePointer(POINTER_AT_REST);
        frames(1);
        const walk::GameState before = walk::gameState();
        walk::saveAndContinue(*this);
        if (HasFatalFailure())
            return;
        movePointer(POINTER_AT_REST);
        frames(1);
        EXPECT_EQ(walk::gameState(), before);
    }
};

TEST_P(StoryEndToEnd, FromTheTitleToTheCreditsByClicks)
{
    if (openGL()) {
        startWithOpenGL();
        if (IsSkipped() || HasFatalFailure())
            return;
    } else {
        start();
    }
    keepTheLog();
    // "-opengl" opens the screen with the intro level, in the first frame: the second shows
    // the title on either renderer.
    movePointer(POINTER_AT_REST);
    frames(2);
    settlePointer(POINTER_AT_REST);
    expectScreenShows(screenshot(), expectedIntro(), "the title");

    walk::beginANewGame(*this);
    if (HasFatalFailure())
        return;
    walk::readTheNoteAndLightTheLamp(*this);
    if (HasFatalFailure())
        return;
    walk::takeTheGardensThings(*this);
    if (HasFatalFailure())
        return;
    walk::talkWithTheOwl(*this);
    if (HasFatalFailure())
        return;
    expectSavedAsItWas();
    if (HasFatalFailure())
        return;

    walk::enterTheHollow(*this);
    if (HasFatalFailure())
        return;
    walk::findListedLines(*this, 5);
    if (HasFatalFailure())
        return;
    // Saved with part of the list found.
    const std::vector<std::string> lines = walk::foundLines();
    expectSavedAsItWas();
    EXPECT_EQ(walk::foundLines(), lines);
    if (HasFatalFailure())
        return;
    walk::askForAHint(*this);
    if (HasFatalFailure())
        return;
    walk::findTheRestOfTheList(*this);
    if (HasFatalFailure())
        return;

    walk::goToTheMoor(*this);
    if (HasFatalFailure())
        return;
    walk::watchTheVision(*this);
    if (HasFatalFailure())
        return;
    walk::joinTheAmulet(*this);
    if (HasFatalFailure())
        return;
    walk::enterTheVault(*this);
    if (HasFatalFailure())
        return;
    // The vault as it is first seen: the lock's face with both wheels on their first symbol,
    // on the bare wall beside it (the task list above and the terminal below are left out).
    movePointer(POINTER_AT_REST);
    frames(1);
    expectScreenShows(screenshot(),
                      expectedScreen("vault_bg.png", {{"vault_lock_face.png", LOCK_FACE},
                                                      {"vault_symbol_A.png", WHEEL_ONE},
                                                      {"vault_symbol_A.png", WHEEL_TWO}}),
                      "the vault", VAULT_WALL);
    walk::turnTheFirstWheel(*this);
    if (HasFatalFailure())
        return;
    // Saved with the lock half open.
    // The pointer leaves the lock over its own face: gone straight from a wheel's button
    // out of the lock, it leaves the lock's hover flag set, which a load does not keep.
    movePointer(LOCK_FACE);
    frames(1);
    const std::string lock = walk::savedBytes("vault_lock");
    expectSavedAsItWas();
    EXPECT_TRUE(walk::savedBytes("vault_lock") == lock) << "the lock came back changed";
    if (HasFatalFailure())
        return;
    walk::turnTheSecondWheel(*this);
    if (HasFatalFailure())
        return;
    walk::typeTheCode(*this);
    if (HasFatalFailure())
        return;
    walk::solveTheTerminal(*this);
    if (HasFatalFailure())
        return;
    walk::climbOutOfTheVault(*this);
    if (HasFatalFailure())
        return;

    walk::playTheCellar(*this);
    if (HasFatalFailure())
        return;
    walk::playTheWorkshopAndBoards(*this);
    if (HasFatalFailure())
        return;
    walk::playTheMill(*this);
    if (HasFatalFailure())
        return;
    walk::wakeTheStones(*this);
    if (HasFatalFailure())
        return;
    walk::watchTheCredits(*this);
    if (HasFatalFailure())
        return;
    // The credits as they stay up: the roll over its background and nothing else, neither
    // the panel with its tasks and things nor the SKIP button.
    movePointer(POINTER_AT_REST);
    frames(1);
    expectScreenShows(screenshot(), expectedScreen("credits_bg.png", {{"credits_roll.png", CREDITS_UP}}),
                      "the credits");
    walk::leaveTheCredits(*this);
    if (HasFatalFailure())
        return;
    // Every sound the road named was there to be played, and every effect it started had room.
    EXPECT_EQ(loggedWith("is not found"), std::vector<std::string>{});
    EXPECT_EQ(loggedWith(test::fullGameWords()), std::vector<std::string>{});
    quit();
}

INSTANTIATE_TEST_SUITE_P(Renderers, StoryEndToEnd, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("OpenGL") : std::string("Default");
                         });

} // namespace
} // namespace vantor
