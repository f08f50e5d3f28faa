// End-to-end: the moor's pool plays its vision clip through the real program.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "game/MainRoad.h"
#include "platform/d3d9/Direct3DDevice9.h"
#include "platform/video/TheoraVideoClip.h"
#include "scene/core/RendererSelection.h"
#include "scene/renderer/DX9/DirectXRenderer.h"
#include "scene/sound/Player.h"

namespace vantor {
namespace {

constexpr Spot POOL{512, 720};
// Inside the vision's box (centred on 512, 560, 256 x 192), over and under its centre.
constexpr Spot VISION_POINTS[] = {{450, 490}, {512, 520}, {560, 560}, {470, 600}, {540, 640}};

class VideoRoad : public MainRoad {
protected:
    // The moor, reached through a new game.
    void enterTheMoor()
    {
        startNewGameOnTheMoor();
        if (HasFatalFailure())
            return;
    }
    static Player& vision() { return dynamic_cast<Player&>(object("vision")); }
    // How many of the points show the teal of the vision's second half (a band of pale
    // light crosses one of them at most).
    static int tealPoints()
    {
        auto* renderer = dynamic_cast<DirectXRenderer*>(&getRenderer());
        if (renderer == nullptr)
            return 0;
        int teal = 0;
        for (const Spot& at : VISION_POINTS) {
            const std::uint32_t argb = renderer->getDevice()->pixel(at.x, at.y);
            const int r = argb >> 16 & 0xFF;
            const int g = argb >> 8 & 0xFF;
            const int b = argb & 0xFF;
            if (r < 80 && g > 130 && b > 120 && g < 190 && b < 180)
                ++teal;
        }
        return teal;
    }
};

TEST_F(VideoRoad, ThePoolsVisionPlaysTwiceAndItsEndReachesTheRule)
{
    enterTheMoor();
    if (HasFatalFailure())
        return;
    Player& player = vision();
    ASSERT_NE(player.getClip(), nullptr) << "the level's loading opens the clip";
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(variable("moor.vision"), "unseen");
    frames(2);
    EXPECT_LT(tealPoints(), 3) << "nothing is shown before the start";

    click(POOL);
    EXPECT_TRUE(player.isPlaying());
    ASSERT_TRUE(framesUntilWithinHangLimit([&] { return tealPoints() >= 4; }))
        << "the vision's picture reaches the screen";
    EXPECT_EQ(variable("moor.vision"), "unseen");

    ASSERT_TRUE(framesUntilWithinHangLimit([&] { return variable("moor.vision") == "seen"; }));
    EXPECT_EQ(player.playedCount_, 2u);
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(VideoRoad, AGameSavedDuringTheVisionComesBackWithItStoppedAtItsStart)
{
    enterTheMoor();
    if (HasFatalFailure())
        return;
    click(POOL);
    ASSERT_TRUE(framesUntilWithinHangLimit([&] { return vision().msTime_ > 0.5f; }));
    click(MENU); // saves while the vision plays
    ASSERT_EQ(scene(), "main_menu");

    click(CONTINUE);
    ASSERT_EQ(scene(), "moor");
    Player& player = vision();
    ASSERT_NE(player.getClip(), nullptr);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(player.getClip()->isPaused());
    EXPECT_LT(player.msTime_, 0.2f) << "reopened from its start, not from where it was saved";
    EXPECT_EQ(variable("moor.vision"), "unseen");

    click(POOL); // and it plays again, to its end
    ASSERT_TRUE(framesUntilWithinHangLimit([&] { return variable("moor.vision") == "seen"; }));
}

} // namespace
} // namespace vantor
