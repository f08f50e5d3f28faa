#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "builder/SamplePanel.h"
#include "game/FarWalk.h"
#include "game/MainRoad.h"
#include "game/StorySpots.h"
#include "scene/base/Configuration.h"
#include "scene/gameplay/CollectGroup.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/object/Stepper.h"

namespace vantor {
namespace {

// The panel's first slot, and bare garden ground.
constexpr Spot FIRST_SLOT = FIRST_PANEL_SLOT;
constexpr Spot NOTHING_IN_THE_GARDEN{300, 200};

class ItemsRoad : public MainRoad {
protected:
    // Every listed item sits on a slot of its own.
    static void expectInSlots(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            CollectObject* item = panel().findInInventory(name);
            ASSERT_NE(item, nullptr) << name;
            const InventoryPosition* slot = panel().findPosition(item);
            ASSERT_NE(slot, nullptr) << name;
            EXPECT_DOUBLE_EQ(item->getPosition().x_, slot->getPosition().x_) << name;
            EXPECT_DOUBLE_EQ(item->getPosition().y_, slot->getPosition().y_) << name;
        }
    }
};

// A click sends the item flying into the panel, which slides in to take it and, once the
// pointer has stayed away for "ui_delay", slides out again.
TEST_F(ItemsRoad, AClickedItemFliesIntoThePanelThatSlidesInForIt)
{
    startNewGameInTheGarden();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(panel().getStatus(), 2);
    click(ACORN);
    auto& acorn = dynamic_cast<CollectObject&>(object("acorn"));
    EXPECT_TRUE(acorn.hasStep(ST_TO_INVENTORY) || acorn.isInventorized()) << "on its way";
    EXPECT_TRUE(panel().getStatus() == 4 || panel().getStatus() == 3);

    ASSERT_TRUE(arrives("acorn"));
    frames(2);
    expectInSlots({"acorn"});
    EXPECT_TRUE(acorn.isVisible());
    EXPECT_TRUE(acorn.isSensitive());
    EXPECT_EQ(acorn.getOwner(), "ui");
    EXPECT_TRUE(std::find(panel().getFixed().begin(), panel().getFixed().end(), &acorn) == panel().getFixed().end())
        << "no longer drawn as an item in flight";

    // Taken out of the shown panel onto the cursor, and given back by a click on nothing.
    ASSERT_EQ(panel().getStatus(), 3);
    click(FIRST_SLOT);
    EXPECT_EQ(Cursor::getDragged(), &acorn);
    click(NOTHING_IN_THE_GARDEN);
    EXPECT_EQ(Cursor::getDragged(), nullptr);
    expectInSlots({"acorn"});
    EXPECT_EQ(panel().getInventoryNames(), std::vector<std::string>{"acorn"});

    // Once the pointer has stayed away for "ui_delay" (2 s, 100 frames) it slides out.
    int frame = 0;
    for (; frame < 200 && panel().getStatus() == 3; ++frame)
        frames(1);
    EXPECT_EQ(panel().getStatus(), 5) << "sliding out after the delay";
    EXPECT_GE(frame, 90);
}

// The slid-out panel leaves its edge in the screen: the pointer there brings it in, and it
// stays in while the pointer is on its edge, its task list, a slot holding a thing or an
// arrow, however long; off it, over the scene, it goes after "ui_delay".
TEST_F(ItemsRoad, ThePanelComesInOnItsEdgeAndStaysWhileThePointerIsOnIt)
{
    startNewGameInTheGarden();
    if (HasFatalFailure())
        return;
    click(ACORN);
    ASSERT_TRUE(arrives("acorn"));
    const auto panelIs = [](int status) { return [status] { return panel().getStatus() == status; }; };
    movePointer(NOTHING_IN_THE_GARDEN);
    ASSERT_TRUE(framesUntil(panelIs(2)));
    movePointer(PANEL_EDGE);
    ASSERT_TRUE(framesUntil(panelIs(3))) << "the pointer on the edge brought the panel in";

    // Longer than the delay and a slide out together, at each place on the panel.
    const int longer = (getConfigInt("ui_delay", 0) + getConfigInt("ui_speed", 0)) / 20 + 10;
    struct Place {
        const char* what;
        Spot at;
    };
    const Place places[] = {
        {"its edge", {PANEL_EDGE.x, tools::PANEL_TOP + 8}},
        {"its task list", {120, 700}},
        {"the acorn's slot", FIRST_SLOT},
        {"an arrow", PANEL_FORTH},
    };
    const auto leaves = [] { return panel().getStatus() != 3; };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        movePointer(place.at);
        EXPECT_FALSE(framesUntil(leaves, longer));
    }
    movePointer(NOTHING_IN_THE_GARDEN);
    EXPECT_TRUE(framesUntil(leaves, longer)) << "off the panel it goes";
}

// Three items, one a piece of the amulet, go along to the moor: they sit in their slots
// there at once and the panel does not slide for them.
TEST_F(ItemsRoad, ALevelLoadCarriesTheItemsIntoTheirSlots)
{
    startNewGameInTheGarden();
    if (HasFatalFailure())
        return;
    // Taken one after the other, the three fly at the same time.
    click(ACORN);
    click(FEATHER);
    click(AMULET_HALF);
    ASSERT_TRUE(arrives("acorn"));
    ASSERT_TRUE(arrives("feather"));
    ASSERT_TRUE(arrives("amulet#1"));

    click(SIGNPOST);
    ASSERT_EQ(scene(), "moor");
    frames(3);
    EXPECT_EQ(inventory(), (std::vector<std::string>{"acorn", "amulet#1", "feather"}));
    expectInSlots({"acorn", "feather", "amulet#1"});
    EXPECT_EQ(panel().getStatus(), 2) << "carried items do not slide the panel in";
    EXPECT_FALSE(object("amulet#1").isDragged());
}

// The amulet's half carried from the garden and the half found on the moor join in the
// panel into the whole amulet, under the name of the whole.
TEST_F(ItemsRoad, TheAmuletsHalvesJoinInThePanel)
{
    startNewGameInTheGarden();
    if (HasFatalFailure())
        return;
    click(AMULET_HALF);
    ASSERT_TRUE(arrives("amulet#1"));
    click(SIGNPOST);
    ASSERT_EQ(scene(), "moor");
    frames(3);
    ASSERT_TRUE(panel().hasInInventory("amulet#1"));

    click(SECOND_HALF);
    ASSERT_TRUE(arrives("amulet#"));
    EXPECT_EQ(inventory(), std::vector<std::string>{"amulet#"});
    auto& amulet = dynamic_cast<CollectGroup&>(object("amulet#"));
    EXPECT_EQ(amulet.getComponentCount(), 1);
    EXPECT_EQ(ObjectManager::findObject("amulet#1"), nullptr);
    EXPECT_EQ(ObjectManager::findObject("amulet#2"), nullptr);
    expectInSlots({"amulet#"});
}

// A game saved while an item is in flight goes on with the flight after continuing.
TEST_F(ItemsRoad, AGameSavedWhileAnItemFliesLandsItAfterContinuing)
{
    startNewGameInTheGarden();
    if (HasFatalFailure())
        return;
    click(FEATHER);
    ASSERT_TRUE(object("feather").hasStep(ST_TO_INVENTORY)) << "still flying";
    click(MENU); // saves now
    ASSERT_EQ(scene(), "main_menu");

    click(CONTINUE);
    ASSERT_EQ(scene(), "garden");
    EXPECT_FALSE(panel().hasInInventory("feather"));
    ASSERT_TRUE(arrives("feather"));
    frames(2);
    expectInSlots({"feather"});
    EXPECT_TRUE(object("feather").isSensitive());
}

} // namespace
} // namespace vantor
