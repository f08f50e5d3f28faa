// End-to-end: the moor's pool plays its vision clip through the real program.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "game/MainRoad.h"
#include "game/StorySpots.h"
#include "platform/d3d9/Direct3DDevice9.h"
#include "platform/video/TheoraVideoClip.h"
#include "scene/renderer/DX9/DirectXRenderer.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/sound/Player.h"

namespace vantor {
namespace {

// Inside the vision's box, on the pool's water (centred on the pool, 192 x 144), over and
// under its centre.
constexpr Spot VISION_POINTS[] = {{570, 510}, {640, 530}, {690, 560}, {600, 600}, {700, 615}};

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

TEST_F(VideoRoad, ThePoolsVisionPlaysTwiceOnThePoolAndGoesWhenItEnds)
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

    ASSERT_TRUE(framesUntilWithinHangLimit([&] { return player.playedCount_ == 1; })) << "a first play ends";
    EXPECT_EQ(variable("moor.vision"), "unseen") << "and a second follows";
    ASSERT_TRUE(framesUntilWithinHangLimit([&] { return variable("moor.vision") == "seen"; }));
    EXPECT_FALSE(player.isPlaying());

    // Played out, the vision leaves the pool as it was: its last frame stays neither now,
    // nor after a visit to the vault, nor on the moor loaded again from the garden.
    frames(2);
    EXPECT_FALSE(shown("vision"));
    EXPECT_EQ(tealPoints(), 0) << "after the vision";
    click(VAULT_HATCH);
    ASSERT_EQ(scene(), "vault");
    click(VAULT_UP);
    ASSERT_EQ(scene(), "moor");
    frames(2);
    EXPECT_EQ(tealPoints(), 0) << "back from the vault";
    click(MOOR_TO_GARDEN);
    ASSERT_EQ(scene(), "garden");
    click(SIGNPOST);
    ASSERT_EQ(scene(), "moor");
    frames(2);
    EXPECT_EQ(tealPoints(), 0) << "on the moor loaded again";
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
