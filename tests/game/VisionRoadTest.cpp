// End-to-end: the moor's vision as a player meets it, the frames running on the game's own
// clock, so that the clip's sound plays on the device in step with its pictures.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "common/PngWriter.h"
#include "game/MainRoad.h"
#include "game/ScreenCompare.h"
#include "game/StorySpots.h"
#include "platform/video/TheoraVideoClip.h"
#include "scene/sound/Player.h"
#include "support/WaitUntil.h"

namespace vantor {
namespace {

// Inside the vision's box on the pool's water, over and under its centre.
constexpr Spot VISION_POINTS[] = {{570, 510}, {640, 530}, {690, 560}, {600, 600}, {700, 615}};
// Frames of at most 20 ms of game time each: a second of it.
constexpr int FRAMES_IN_A_SECOND = 1000 / static_cast<int>(FrameLoop::MAX_STEP_MS);

// Run on each renderer: the default one, and OpenGL (true).
class VisionRoad : public MainRoad, public ::testing::WithParamInterface<bool> {
protected:
    // A new game on the moor, as the player walks there.
    void startOnTheMoor()
    {
        if (GetParam())
            startWithOpenGL();
        else
            start();
        if (IsSkipped() || HasFatalFailure())
            return;
        frames(1);
        click(BEGIN);
        click(NEW_GAME);
        click(DOOR);
        click(SIGNPOST);
        ASSERT_EQ(scene(), "moor");
    }
    static Player& vision() { return dynamic_cast<Player&>(object("vision")); }
    // How many of the points show the teal of the vision's second half.
    static int tealPoints()
    {
        const tools::Image screen = screenshot();
        int teal = 0;
        for (const Spot& at : VISION_POINTS) {
            const tools::Rgba p = screen.at(at.x, at.y);
            if (p.r < 80 && p.g > 130 && p.b > 120 && p.g < 190 && p.b < 180)
                ++teal;
        }
        return teal;
    }
    // One frame as the program runs it: it waits out the rest of its 20 ms and advances the
    // game by the time that passed, at most 20 ms.
    void gameFrame()
    {
        ASSERT_EQ(gameLoop_.runPass(), FrameLoop::Pass::Frame);
        ++gameFramesRun_;
    }
    // Game frames until `done` holds; only the wall clock bounds the wait (the video's
    // decoder and the sound device run beside the frames).
    bool gameFramesUntil(const std::function<bool()>& done)
    {
        const bool held = test::waitUntil([&] {
            gameFrame();
            return HasFatalFailure() || done();
        });
        return held && !HasFatalFailure();
    }
    void gameFrames(int count)
    {
        for (int i = 0; i < count && !HasFatalFailure(); ++i)
            gameFrame();
    }
    // A click as clicks come in play: the pointer moves there, the button goes down and up.
    void gameClick(Spot at)
    {
        movePointer(at);
        gameFrame();
        press(at, true);
        gameFrame();
        press(at, false);
        gameFrames(4);
    }
    // Keeps the screen as a PNG file in the folder VANTOR_ROAD_SHOTS names, when it names one.
    static void keepScreen(const std::string& name)
    {
        const char* folder = std::getenv("VANTOR_ROAD_SHOTS");
        if (folder == nullptr || *folder == '\0')
            return;
        std::filesystem::create_directories(folder);
        std::ofstream(std::filesystem::path(folder) / name, std::ios::binary) << tools::encodePng(screenshot());
    }

    // A click on the pool: the vision shows from that click, plays twice from the clip's
    // start and is gone within a second of its end.
    void callUpTheVision()
    {
        Player& player = vision();
        const int clickedAt = gameFramesRun_;
        gameClick(POOL);
        ASSERT_TRUE(player.isPlaying());
        ASSERT_TRUE(gameFramesUntil([&] { return tealPoints() >= 4; })) << "the first play shows on the pool";
        ASSERT_TRUE(gameFramesUntil([&] { return player.playedCount_ == 1; }));
        ASSERT_TRUE(gameFramesUntil([&] { return tealPoints() >= 4; })) << "the second play shows on the pool";

        // The end: the second play's clock at its last picture, or the vision gone already.
        TheoraVideoClip* clip = player.getClip();
        const double lastPicture = clip->getLength() - 1.0 / clip->getFPS();
        ASSERT_TRUE(gameFramesUntil([&] { return !shown("vision") || clip->getTimePosition() >= lastPicture; }));
        int frames = 0;
        while ((shown("vision") || tealPoints() > 0) && frames <= FRAMES_IN_A_SECOND && !HasFatalFailure()) {
            gameFrame();
            ++frames;
        }
        EXPECT_LE(frames, FRAMES_IN_A_SECOND) << "the vision still shows a second after its end";
        // Two plays: each lasts the clip's length of game time, and a frame is at most 20 ms
        // of it (one frame spare for the clock's rounding in each play). The count itself is
        // wound back with the clip once the vision is done.
        const int twoPlays = static_cast<int>(2.0 * clip->getLength() * FRAMES_IN_A_SECOND) - 2;
        EXPECT_GE(gameFramesRun_ - clickedAt, twoPlays) << "both plays run from the clip's start";
        EXPECT_EQ(variable("moor.vision"), "seen");
        EXPECT_FALSE(player.isPlaying());
    }

    SdlFrameClock gameClock_;
    FrameLoop gameLoop_{gameClock_, work_};
    int gameFramesRun_ = 0;
};

TEST_P(VisionRoad, ThePoolsVisionPlaysTwiceFromTheFirstClickAndIsGoneWithinASecondOfItsEnd)
{
    startOnTheMoor();
    if (IsSkipped() || HasFatalFailure())
        return;
    gameLoop_.start();
    ASSERT_NE(vision().getClip(), nullptr);
    gameFrames(FRAMES_IN_A_SECOND);
    EXPECT_EQ(tealPoints(), 0) << "nothing is shown before the click";
    EXPECT_EQ(variable("moor.vision"), "unseen");
    callUpTheVision();
    if (HasFatalFailure())
        return;

    // Gone for good: seconds later, and after a visit to the vault.
    gameFrames(5 * FRAMES_IN_A_SECOND);
    EXPECT_FALSE(shown("vision"));
    EXPECT_EQ(tealPoints(), 0) << "seconds after the vision";
    settlePointer(POINTER_AT_REST);
    keepScreen(GetParam() ? "moor-after-the-vision-opengl.png" : "moor-after-the-vision.png");
    gameClick(VAULT_HATCH);
    ASSERT_EQ(scene(), "vault");
    gameClick(VAULT_UP);
    ASSERT_EQ(scene(), "moor");
    gameFrames(FRAMES_IN_A_SECOND);
    EXPECT_EQ(tealPoints(), 0) << "back from the vault";

    // Called up again, it goes again: each call-up ends as the first did.
    callUpTheVision();
    if (HasFatalFailure())
        return;
    gameFrames(5 * FRAMES_IN_A_SECOND);
    EXPECT_FALSE(shown("vision"));
    EXPECT_EQ(tealPoints(), 0) << "seconds after the second call-up";
    settlePointer(POINTER_AT_REST);
    keepScreen(GetParam() ? "moor-after-the-second-vision-opengl.png" : "moor-after-the-second-vision.png");
}

INSTANTIATE_TEST_SUITE_P(Renderers, VisionRoad, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "openGL" : "default"); });

} // namespace
} // namespace vantor
