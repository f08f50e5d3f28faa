#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/MainRoad.h"
#include "game/StorySpots.h"
#include "scene/gui/UI.h"
#include "scene/logic/TaskManager.h"

// Rough edges of the sample's story, played through the real program: what the player
// carries and the task list stay as they were across level loads and restarts.
namespace vantor {
namespace {

constexpr Spot ACORN{330, 620};
constexpr Spot FEATHER{430, 620};
constexpr Spot AMULET_HALF{530, 620};
// Frames an item may take to fly into the panel.
constexpr int FLIGHT_FRAMES = 300;

class PolishRoad : public MainRoad {
protected:
    static UI& panel() { return SceneManager::getUI(); }
    static std::vector<std::string> inventory()
    {
        std::vector<std::string> names = panel().getInventoryNames();
        std::sort(names.begin(), names.end());
        return names;
    }
    bool arrives(const std::string& name)
    {
        for (int i = 0; i < FLIGHT_FRAMES && !panel().hasInInventory(name); ++i)
            frames(1);
        return panel().hasInInventory(name);
    }
    static std::vector<std::string> activeTasks()
    {
        std::vector<std::string> names;
        for (const Task& task : TaskManager::instance().getActiveTasks(0, -1))
            names.push_back(task.name_);
        return names;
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
    ASSERT_EQ(before, (std::vector<std::string>{"story_vault", "story_cellar", "story_boards", "story_stones"}));
    click(MENU);
    ASSERT_EQ(scene(), "main_menu");

    restart();
    click(BEGIN);
    ASSERT_EQ(scene(), "main_menu");
    click(CONTINUE);
    ASSERT_EQ(scene(), "cottage");
    EXPECT_EQ(activeTasks(), before);
}

} // namespace
} // namespace vantor
