#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/HollowRoad.h"
#include "scene/gameplay/CollectObject.h"

namespace vantor {
namespace {

using tools::HOLLOW_ENTRIES;
using tools::HOLLOW_FINDS;
using tools::HollowFind;

// The hollow beside the garden: a screen of fourteen lines to find, four lines of the list
// at once.
class HiddenRoad : public HollowRoad {};

// A search begun, saved half-way through the menu, continued and finished: the list comes
// back with what was found and what is left, and the last find reports the set done.
TEST_F(HiddenRoad, AHollowSearchedHalfwayIsFinishedAfterContinuing)
{
    walkIntoTheHollow();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(SceneManager::isHiddenActive());
    ASSERT_EQ(list().currSet_, "hollow");
    ASSERT_EQ(listed().size(), 4u) << "four lines, fourteen things to find";
    EXPECT_EQ(variable("garden.hollow"), "unsearched");

    // A line still waiting below the lines is only scenery (its things are none of the
    // listed lines').
    const Entry* waiting = nullptr;
    for (const Entry& entry : HOLLOW_ENTRIES) {
        bool free = !isListed(entry);
        for (const Entry* shown : listed())
            free = free && !sharesAThing(entry, *shown);
        if (free)
            waiting = &entry;
    }
    ASSERT_NE(waiting, nullptr);
    const std::string waitingThing = waiting->finds.front();
    click(spot(waitingThing));
    EXPECT_TRUE(shown(waitingThing));
    EXPECT_TRUE(object(waitingThing).stepper_->steps_.empty());

    // The first find frees a line for a waiting thing; the game is saved while the found
    // thing is still on its way out.
    const Entry* first = listed().front();
    ASSERT_TRUE(find(*first));
    EXPECT_EQ(listed().size(), 4u);
    EXPECT_FALSE(isListed(*first));

    click(MENU); // saves now
    ASSERT_EQ(scene(), "main_menu");
    click(CONTINUE);
    ASSERT_TRUE(reaches("hollow"));
    ASSERT_TRUE(SceneManager::isHiddenActive());
    EXPECT_FALSE(isListed(*first)) << "found before the save";
    ASSERT_EQ(listed().size(), 4u);

    // The lines left, first line first, until the last find closes the list at once,
    // while the found objects still go.
    for (std::size_t round = 0; round < HOLLOW_ENTRIES.size() && SceneManager::isHiddenActive(); ++round) {
        const std::vector<const Entry*> left = listed();
        ASSERT_FALSE(left.empty()) << round;
        ASSERT_TRUE(find(*left.front())) << left.front()->name;
    }
    EXPECT_EQ(variable("garden.hollow"), "searched");
    EXPECT_FALSE(SceneManager::isHiddenActive());
    EXPECT_EQ(list().currSet_, "");
    // Every thing of the set is out of play again, once the last found things have gone (the
    // key may still be flying to the panel): no longer taken, and what was found gone, but for
    // the things of the inventory lines, which lie in the panel, takeable there whether they
    // landed before the list closed or after.
    std::vector<std::string> inThePanel;
    for (const Entry& entry : HOLLOW_ENTRIES)
        if (entry.inventory)
            inThePanel.insert(inThePanel.end(), entry.finds.begin(), entry.finds.end());
    const auto lies = [&inThePanel](const std::string& find) { return std::ranges::count(inThePanel, find) > 0; };
    ASSERT_FALSE(inThePanel.empty());
    EXPECT_TRUE(framesUntil([&] {
        return std::ranges::all_of(HOLLOW_FINDS, [&](const HollowFind& find) {
            return lies(find.name) ? dynamic_cast<CollectObject&>(object(find.name)).isInventorized() : !shown(find.name);
        });
    }));
    for (const HollowFind& find : HOLLOW_FINDS) {
        EXPECT_EQ(object(find.name).isEnabled(), lies(find.name)) << find.name;
        if (!lies(find.name))
            EXPECT_FALSE(shown(find.name)) << find.name;
    }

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
    const Entry* first = listed().front();
    ASSERT_TRUE(find(*first));
    click(WAY_BACK);
    ASSERT_TRUE(reaches("garden"));
    EXPECT_FALSE(SceneManager::isHiddenActive());
    click(WAY_TO_THE_HOLLOW);
    ASSERT_TRUE(reaches("hollow"));
    EXPECT_TRUE(SceneManager::isHiddenActive());
    EXPECT_EQ(listed().size(), 4u);
    EXPECT_FALSE(isListed(*first));
}

} // namespace
} // namespace vantor
