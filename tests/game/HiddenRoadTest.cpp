#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "builder/SampleHollow.h"
#include "game/MainRoad.h"
#include "scene/gameplay/Hidden.h"
#include "scene/logic/Stepper.h"

namespace vantor {
namespace {

using tools::HOLLOW_FINDS;
using tools::HollowFind;

constexpr Spot WAY_TO_THE_HOLLOW{tools::HOLLOW_WAY.x, tools::HOLLOW_WAY.y};
constexpr Spot WAY_BACK{tools::HOLLOW_BACK.x, tools::HOLLOW_BACK.y};
// Frames a walk may take.
constexpr int WAIT_FRAMES = 300;

// The hollow beside the garden: a screen of four things to find, two lines of the list at
// once.
class HiddenRoad : public MainRoad {
protected:
    static Hidden& list() { return SceneManager::getHidden(); }

    // Runs frames until the screen is the current one; false when it never is.
    bool reaches(const std::string& name)
    {
        for (int i = 0; i < WAIT_FRAMES && scene() != name; ++i)
            frames(1);
        return scene() == name;
    }

    // The finds named on the list's lines now.
    static std::vector<const HollowFind*> listed()
    {
        std::vector<const HollowFind*> finds;
        for (const HollowFind& find : HOLLOW_FINDS)
            if (list().isListed(find.name))
                finds.push_back(&find);
        return finds;
    }

    // Clicks the find; true when its found sequence started (the list takes it at once).
    bool find(const HollowFind& find)
    {
        click(Spot{find.at.x, find.at.y});
        return object(find.name).hasStep(ST_ELASTIC_PULSE) || !object(find.name).stepper_.steps_.empty();
    }

    void walkIntoTheHollow()
    {
        startNewGameInTheGarden();
        if (HasFatalFailure())
            return;
        click(WAY_TO_THE_HOLLOW);
        ASSERT_TRUE(reaches("hollow"));
    }
};

// A search begun, saved half-way through the menu, continued and finished: the list comes
// back with what was found and what is left, and the last find reports the set done.
TEST_F(HiddenRoad, AHollowSearchedHalfwayIsFinishedAfterContinuing)
{
    walkIntoTheHollow();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(SceneManager::isHiddenActive());
    ASSERT_EQ(list().currSet_, "hollow");
    ASSERT_EQ(listed().size(), 2u) << "two lines, four things to find";
    EXPECT_EQ(variable("garden.hollow"), "unsearched");

    // A thing still waiting below the lines is only scenery.
    const HollowFind* waiting = nullptr;
    for (const HollowFind& find : HOLLOW_FINDS)
        if (!list().isListed(find.name))
            waiting = &find;
    ASSERT_NE(waiting, nullptr);
    click(Spot{waiting->at.x, waiting->at.y});
    EXPECT_TRUE(shown(waiting->name));
    EXPECT_TRUE(object(waiting->name).stepper_.steps_.empty());

    // The first find frees a line for a waiting thing; the game is saved while the found
    // thing is still on its way out.
    const HollowFind* first = listed().front();
    ASSERT_TRUE(find(*first));
    EXPECT_EQ(listed().size(), 2u);
    EXPECT_FALSE(list().isListed(first->name));

    click(MENU); // saves now
    ASSERT_EQ(scene(), "main_menu");
    click(CONTINUE);
    ASSERT_TRUE(reaches("hollow"));
    ASSERT_TRUE(SceneManager::isHiddenActive());
    EXPECT_FALSE(list().isListed(first->name)) << "found before the save";
    std::vector<const HollowFind*> left = listed();
    ASSERT_EQ(left.size(), 2u);

    // The three left: two on the lines, then the last one that moves up; the last find
    // closes the list at once, while the found objects still go.
    const HollowFind* last = nullptr;
    for (int round = 0; round < 3; ++round) {
        left = listed();
        ASSERT_FALSE(left.empty()) << round;
        last = left.front();
        ASSERT_TRUE(find(*last)) << last->name;
    }
    EXPECT_EQ(variable("garden.hollow"), "searched");
    EXPECT_FALSE(SceneManager::isHiddenActive());
    EXPECT_EQ(list().currSet_, "");
    // Every thing of the set is out of play again: seen, but no longer taken.
    for (const HollowFind& find : HOLLOW_FINDS)
        EXPECT_FALSE(object(find.name).isEnabled()) << find.name;

    // Searched: the way in is closed.
    click(WAY_BACK);
    ASSERT_TRUE(reaches("garden"));
    click(WAY_TO_THE_HOLLOW);
    EXPECT_EQ(scene(), "garden");
}

// The way out closes the list and the way in opens it again, with what was found kept.
TEST_F(HiddenRoad, TheListClosesOnTheWayOutAndOpensOnTheWayBack)
{
    walkIntoTheHollow();
    if (HasFatalFailure())
        return;
    const HollowFind* first = listed().front();
    ASSERT_TRUE(find(*first));
    click(WAY_BACK);
    ASSERT_TRUE(reaches("garden"));
    EXPECT_FALSE(SceneManager::isHiddenActive());
    click(WAY_TO_THE_HOLLOW);
    ASSERT_TRUE(reaches("hollow"));
    EXPECT_TRUE(SceneManager::isHiddenActive());
    EXPECT_EQ(listed().size(), 2u);
    EXPECT_FALSE(list().isListed(first->name));
}

} // namespace
} // namespace vantor
