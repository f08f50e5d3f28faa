#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/MainRoad.h"
#include "game/StorySpots.h"
#include "platform/d3d9/Direct3DDevice9.h"
#include "scene/gameplay/CollectGroup.h"
#include "scene/gui/Button.h"
#include "scene/gui/UI.h"
#include "scene/logic/TaskManager.h"
#include "scene/renderer/DX9/DirectXRenderer.h"

// Rough edges of the sample's story, played through the real program: what the player
// carries and the task list stay as they were across level loads and restarts.
namespace vantor {
namespace {

// Inside the moor's video box, which lies on the pool's water (centred on the pool, 192 x 144).
constexpr Spot VISION_BOX[] = {{560, 500}, {600, 520}, {640, 540}, {680, 560}, {600, 600}, {720, 620}};

// A colour test on one pixel of the picture the program drew last.
struct Colour {
    int r, g, b;
};
using ColourTest = bool (*)(Colour);

class PolishRoad : public MainRoad {
protected:
    static std::vector<std::string> activeTasks()
    {
        std::vector<std::string> names;
        for (const Task& task : TaskManager::instance().getActiveTasks(0, -1))
            names.push_back(task.name_);
        return names;
    }
    // How many pixels of the last picture in the rectangle (x, y, w, h; every second pixel)
    // pass the test.
    static int pixelsWhere(int x, int y, int w, int h, ColourTest test)
    {
        auto* renderer = dynamic_cast<DirectXRenderer*>(&getRenderer());
        if (renderer == nullptr)
            return -1;
        int count = 0;
        for (int py = y; py < y + h; py += 2)
            for (int px = x; px < x + w; px += 2) {
                const std::uint32_t argb = renderer->getDevice()->pixel(px, py);
                count += test(Colour{static_cast<int>(argb >> 16 & 0xFF), static_cast<int>(argb >> 8 & 0xFF),
                                     static_cast<int>(argb & 0xFF)})
                             ? 1
                             : 0;
            }
        return count;
    }
    // The program ends as its own exit leaves things and a new one starts on the same
    // per-user folder.
    void restart()
    {
        clearLevel();
        Cursor::dispose();
        ImageManager::reset();
        if (PhysFS::isInit())
            PhysFS::deinit();
        program_.reset();
        start();
        frames(1);
    }
};

// The garden's things go along past the moor: into the workshop, back over the moor and
// down into the cellar, each level putting them straight into their slots.
TEST_F(PolishRoad, TheGardensThingsTravelIntoTheWorkshopAndTheCellar)
{
    startNewGameInTheGarden();
    if (HasFatalFailure())
        return;
    click(ACORN);
    click(FEATHER);
    click(AMULET_HALF);
    for (const char* name : {"acorn", "feather", "amulet#1"})
        ASSERT_TRUE(arrives(name)) << name;

    const std::vector<std::string> carried{"acorn", "amulet#1", "feather"};

    click(SIGNPOST);
    ASSERT_EQ(scene(), "moor");
    click(WORKSHOP_SIGN);
    ASSERT_EQ(scene(), "workshop");
    frames(3);
    EXPECT_EQ(inventory(), carried) << "in the workshop";
    click(WORKSHOP_TO_MOOR);
    ASSERT_EQ(scene(), "moor");
    click(CELLAR_SIGN);
    ASSERT_EQ(scene(), "cellar");
    frames(3);
    EXPECT_EQ(inventory(), carried) << "in the cellar";
    for (const std::string& name : carried) {
        CollectObject* item = panel().findInInventory(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_NE(panel().findPosition(item), nullptr) << name << " sits on a slot";
    }
}

// The amulet made whole on the moor goes on under the name of the whole: into the workshop,
// and back to the moor and the garden, where its halves lay. There the half lying about goes
// into the whole as it comes in, so a click on its spot takes nothing more.
TEST_F(PolishRoad, TheWholeAmuletTravelsOnAndBack)
{
    startNewGameInTheGarden();
    if (HasFatalFailure())
        return;
    click(AMULET_HALF);
    ASSERT_TRUE(arrives("amulet#1"));
    click(SIGNPOST);
    ASSERT_EQ(scene(), "moor");
    click(SECOND_HALF);
    ASSERT_TRUE(arrives("amulet#"));
    const std::vector<std::string> whole{"amulet#"};

    click(WORKSHOP_SIGN);
    ASSERT_EQ(scene(), "workshop");
    ASSERT_TRUE(arrives("amulet#"));
    EXPECT_EQ(inventory(), whole) << "in the workshop";
    // In its slot the whole shows its own picture: the gold rim and the green stone.
    movePointer(PANEL_EDGE);
    for (int i = 0; i < 200 && SceneManager::getUI().getStatus() != 3; ++i)
        frames(1);
    ASSERT_EQ(SceneManager::getUI().getStatus(), 3) << "the panel came in";
    const ColourTest gold = [](Colour c) { return c.r > 200 && c.g > 160 && c.g < 210 && c.b < 110; };
    const ColourTest stone = [](Colour c) { return c.r < 80 && c.g > 110 && c.g < 170 && c.b < 110; };
    const Spot slot = PANEL_SLOTS[0];
    EXPECT_GT(pixelsWhere(slot.x - 30, slot.y - 30, 60, 60, gold), 40);
    EXPECT_GT(pixelsWhere(slot.x - 30, slot.y - 30, 60, 60, stone), 10);

    struct Return {
        Spot way;
        const char* scene;
        Spot lyingHalf;
        const char* half;
    };
    for (const Return& back : {Return{WORKSHOP_TO_MOOR, "moor", SECOND_HALF, "amulet#2"},
                               Return{MOOR_TO_GARDEN, "garden", AMULET_HALF, "amulet#1"}}) {
        SCOPED_TRACE(back.scene);
        click(back.way);
        ASSERT_EQ(scene(), back.scene);
        ASSERT_TRUE(arrives("amulet#"));
        frames(3);
        EXPECT_EQ(inventory(), whole);
        EXPECT_FALSE(shown(back.half)) << "the half that lay here is in the whole";
        click(back.lyingHalf);
        frames(30);
        EXPECT_EQ(inventory(), whole) << "a click where the half lay";
        const auto& amulet = dynamic_cast<const CollectGroup&>(object("amulet#"));
        EXPECT_TRUE(amulet.isComplete()) << "the whole amulet is drawn as one picture";
    }
}

// A half carried into the level where the other half lies joins it there, whichever half
// goes first: the half from the moor joins the garden's in the panel.
TEST_F(PolishRoad, TheMoorsHalfJoinsTheGardensInTheGarden)
{
    startNewGameOnTheMoor();
    if (HasFatalFailure())
        return;
    click(SECOND_HALF);
    ASSERT_TRUE(arrives("amulet#2"));
    click(MOOR_TO_GARDEN);
    ASSERT_EQ(scene(), "garden");
    ASSERT_TRUE(arrives("amulet#2"));
    click(AMULET_HALF);
    ASSERT_TRUE(arrives("amulet#"));
    EXPECT_EQ(inventory(), std::vector<std::string>{"amulet#"});
    EXPECT_TRUE(dynamic_cast<const CollectGroup&>(object("amulet#")).isComplete());
}

// The task list lives in the game's core file, not in the save: after a restart the story's
// levels give the tasks again from what the story has reached.
TEST_F(PolishRoad, ARestartedGameShowsTheTaskListAsItWas)
{
    start();
    frames(1);
    click(BEGIN);
    click(NEW_GAME);
    ASSERT_EQ(scene(), "cottage");
    click(GLASSES);
    ASSERT_EQ(variable("cottage.note"), "read");
    click(GLASSES_UP_CLOSE);
    const std::vector<std::string> before = activeTasks();
    ASSERT_EQ(before, (std::vector<std::string>{"story_vault", "story_cellar", "story_boards", "story_mill",
                                                "story_stones"}));
    click(MENU);
    ASSERT_EQ(scene(), "main_menu");

    restart();
    click(BEGIN);
    ASSERT_EQ(scene(), "main_menu");
    click(CONTINUE);
    ASSERT_EQ(scene(), "cottage");
    EXPECT_EQ(activeTasks(), before);
}

// The MENU button is clicked to save, so the save caught it pressed; a continued game shows
// it in its normal look until the pointer comes to it.
TEST_F(PolishRoad, AContinuedGameShowsTheMenuButtonInItsNormalLook)
{
    startNewGameInTheGarden();
    if (HasFatalFailure())
        return;
    click(MENU);
    ASSERT_EQ(scene(), "main_menu");
    click(CONTINUE);
    ASSERT_EQ(scene(), "garden");
    const auto& menu = dynamic_cast<const Button&>(object("garden_menu"));
    EXPECT_EQ(menu.state_, Button::NORMAL);
    EXPECT_TRUE(shown("garden_menu"));
    EXPECT_TRUE(menu.isSensitive());
    // And it still takes the player to the main menu.
    click(MENU);
    EXPECT_EQ(scene(), "main_menu");
}

// The moor: its video box stays empty until the pool is clicked, and no words of its
// background lie along its bottom, where the panel comes in.
TEST_F(PolishRoad, TheMoorShowsNoVideoBoxBeforeThePoolAndNoWordsOverThePanel)
{
    startNewGameOnTheMoor();
    if (HasFatalFailure())
        return;
    frames(2);
    ASSERT_NE(dynamic_cast<DirectXRenderer*>(&getRenderer()), nullptr) << "the pixels are read from the device";

    // The clip's first frames are a deep blue (the pool's own water is far darker).
    const ColourTest clipBlue = [](Colour c) { return c.r < 70 && c.g < 100 && c.b > 110; };
    int blue = 0;
    for (const Spot& at : VISION_BOX)
        blue += pixelsWhere(at.x, at.y, 1, 1, clipBlue);
    EXPECT_EQ(blue, 0) << "nothing is drawn in the video box before the clip plays";
    EXPECT_FALSE(shown("vision"));

    // The lettering is parchment white; the band above the panel's edge, left of the skip
    // button's caption, is dark ground.
    const ColourTest ink = [](Colour c) { return c.r > 200 && c.g > 190 && c.b > 160; };
    EXPECT_EQ(pixelsWhere(0, 670, 860, 70, ink), 0) << "along the bottom";

    click(POOL);
    for (int i = 0; i < 100 && pixelsWhere(POOL.x, POOL.y, 1, 1, clipBlue) == 0; ++i)
        frames(1);
    EXPECT_TRUE(shown("vision"));
    EXPECT_EQ(pixelsWhere(POOL.x, POOL.y, 1, 1, clipBlue), 1) << "the clip plays in its box, on the pool";
}

} // namespace
} // namespace vantor
