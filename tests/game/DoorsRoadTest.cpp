#include <string>

#include <gtest/gtest.h>

#include "builder/SamplePointer.h"
#include "game/FarWalk.h"
#include "game/KeptScreens.h"
#include "game/MainRoad.h"
#include "game/StorySpots.h"
#include "scene/gameplay/Container.h"
#include "scene/gameplay/DoorObject.h"
#include "scene/gameplay/PutObject.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"

// The sample's cellar, played through the real program: a locked door and its key, a chest
// that opens at a click, and an altar that takes a bell, all kept through a save and a load.
namespace vantor {
namespace {

class DoorsRoad : public MainRoad {
protected:
    void enterTheCellar()
    {
        startNewGameOnTheMoor();
        if (HasFatalFailure())
            return;
        click(CELLAR_SIGN);
        ASSERT_EQ(scene(), "cellar");
    }
    static DoorObject& door() { return dynamic_cast<DoorObject&>(object("cellar_door")); }
    static PutObject& altar() { return dynamic_cast<PutObject&>(object("altar")); }
    static Container& chest() { return dynamic_cast<Container&>(object("chest")); }
};

TEST_F(DoorsRoad, TheKeyOpensTheDoorAndTheCellarKeepsItsStateThroughASave)
{
    enterTheCellar();
    if (HasFatalFailure())
        return;

    // Locked: a click does nothing to it.
    ASSERT_TRUE(door().isLocked());
    click(CELLAR_DOOR);
    EXPECT_EQ(door().getStatus(), 2);

    // The key, used on the door, fills its keyhole and is used up.
    walk::takeIntoHand(*this, CELLAR_KEY, "cellar_key");
    if (HasFatalFailure())
        return;
    click(CELLAR_DOOR);
    EXPECT_FALSE(door().isLocked());
    EXPECT_EQ(Cursor::getDragged(), nullptr);
    EXPECT_FALSE(SceneManager::getUI().hasInInventory("cellar_key"));

    // Now it swings open over its frames, under the pointer that opened it: unlocked, the
    // door shows the look of a way; open, there is none behind it, and the pointer resting
    // there gives up that look as the niche shows.
    movePointer(CELLAR_DOOR);
    frames(1);
    EXPECT_EQ(Cursor::getAnimationName(), tools::GO_LOOK);
    click(CELLAR_DOOR);
    framesUntil([] { return door().getStatus() == 3; });
    EXPECT_EQ(door().getStatus(), 3);
    EXPECT_EQ(door().curFrame_, 1);
    EXPECT_EQ(Cursor::getAnimationName(), "") << "the pointer resting on the open door keeps the look of a way";
    frames(1);
    keepScreen("cellar_door_opened_under_the_pointer");

    // Open, it shows a shallow niche and no way on: the pointer brought over it is the plain
    // one, and a click there leaves the player in the cellar with the door as it stands.
    movePointer(POINTER_AT_REST);
    frames(1);
    movePointer(CELLAR_DOOR);
    frames(1);
    EXPECT_EQ(Cursor::getAnimationName(), "") << "no look of a way, nor of a thing to use";
    click(CELLAR_DOOR);
    EXPECT_EQ(scene(), "cellar");
    EXPECT_EQ(door().getStatus(), 3);
    settlePointer(POINTER_AT_REST);
    keepScreen("cellar_door_open");

    // The chest's lid opens at once; the chest reports it under its own name and shows the
    // bell that lay inside.
    EXPECT_FALSE(shown("bell")) << "the bell lies in the closed chest";
    click(CHEST_LID);
    EXPECT_TRUE(chest().isComplete());
    EXPECT_EQ(variable("cellar.chest"), "open");
    EXPECT_TRUE(shown("bell"));

    // The bell on the altar completes it, and stands there to be seen.
    walk::takeIntoHand(*this, BELL, "bell");
    if (HasFatalFailure())
        return;
    click(ALTAR);
    EXPECT_TRUE(altar().isComplete());
    ASSERT_EQ(altar().objects_.size(), 1u);
    EXPECT_TRUE(altar().objects_.front()->isVisible()) << "the bell laid on the altar";
    EXPECT_EQ(variable("cellar.altar"), "done");

    // Saved by the menu button and continued: the cellar is as it was left.
    click(MENU);
    ASSERT_EQ(scene(), "main_menu");
    click(CONTINUE);
    ASSERT_EQ(scene(), "cellar");
    EXPECT_FALSE(door().isLocked());
    EXPECT_EQ(door().getStatus(), 3);
    EXPECT_TRUE(chest().isComplete());
    EXPECT_TRUE(altar().isComplete());
    EXPECT_EQ(altar().succesKeyCombineCount_, 1);
    EXPECT_EQ(variable("cellar.chest"), "open");
    EXPECT_EQ(variable("cellar.altar"), "done");

    // The door still closes after the load.
    door().setRepeat(true);
    click(CELLAR_DOOR);
    framesUntil([] { return door().getStatus() == 2; });
    EXPECT_EQ(door().getStatus(), 2);
}

} // namespace
} // namespace vantor
