#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/HollowRoad.h"
#include "game/HomeWalk.h"
#include "game/MainRoad.h"
#include "game/StorySpots.h"

// Every way of the road taken as often as the player likes, through the real program: a way
// between two screens of one level and its way back three times over within one visit of
// the level, also across a save; a way that loads another level and the way back twice.
// A way that does nothing the second time strands the player.
namespace vantor {
namespace {

// Where a case's new game is taken before its legs: the cottage, the garden, the moor, or
// the mill (loaded straight away, as the boards room's signpost loads it).
enum class Start { Cottage, Garden, Moor, Mill };

// A click on a way and the screen it leads to. MENU stands for the menu's save and
// CONTINUE, which come back to the screen the game was on.
struct Leg {
    Spot at;
    const char* screen;
};

struct WaysCase {
    const char* name;
    Start start;
    std::vector<Leg> legs;
};

void PrintTo(const WaysCase& c, std::ostream* out)
{
    *out << c.name;
}

// The way there and the way back, that many times.
std::vector<Leg> thereAndBack(Leg there, Leg back, int times)
{
    std::vector<Leg> legs;
    for (int i = 0; i < times; ++i) {
        legs.push_back(there);
        legs.push_back(back);
    }
    return legs;
}

// The same, after the legs that lead to where the way is.
std::vector<Leg> thereAndBack(std::vector<Leg> approach, Leg there, Leg back, int times)
{
    for (const Leg& leg : thereAndBack(there, back, times))
        approach.push_back(leg);
    return approach;
}

// A way within a level, taken three times in one visit; one that loads a level, twice.
constexpr int WITHIN = 3;
constexpr int BETWEEN = 2;

class WaysTakenAgain : public MainRoad, public ::testing::WithParamInterface<WaysCase> {
protected:
    void begin(Start start)
    {
        switch (start) {
        case Start::Cottage:
            startNewGameInTheCottage();
            return;
        case Start::Garden:
            startNewGameInTheGarden();
            return;
        case Start::Moor:
            startNewGameOnTheMoor();
            return;
        case Start::Mill:
            startNewGameInTheMill();
            return;
        }
    }
    void take(const Leg& leg)
    {
        if (leg.at.x == MENU.x && leg.at.y == MENU.y)
            walk::saveAndContinue(*this);
        else
            click(leg.at);
        ASSERT_TRUE(framesUntil([&leg] { return scene() == leg.screen; }))
            << "the way to " << leg.screen << " left the player on " << scene();
    }
};

TEST_P(WaysTakenAgain, LeadOnEachTimeTheyAreTaken)
{
    const WaysCase& c = GetParam();
    begin(c.start);
    if (HasFatalFailure())
        return;
    for (std::size_t i = 0; i < c.legs.size(); ++i) {
        SCOPED_TRACE("leg " + std::to_string(i + 1) + " to " + c.legs[i].screen);
        take(c.legs[i]);
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Road, WaysTakenAgain,
    ::testing::Values(
        WaysCase{"TheCottageDoorAndTheGardenGate", Start::Cottage,
                 thereAndBack({DOOR, "garden"}, {GATE, "cottage"}, WITHIN)},
        WaysCase{"TheWayIntoTheHollowAndOut", Start::Garden,
                 thereAndBack({WAY_TO_THE_HOLLOW, "hollow"}, {WAY_BACK, "garden"}, WITHIN)},
        WaysCase{"TheVaultHatchAndTheWayUp", Start::Moor,
                 thereAndBack({VAULT_HATCH, "vault"}, {VAULT_UP, "moor"}, WITHIN)},
        // A game saved below and above keeps both ways working.
        WaysCase{"TheVaultHatchAndTheWayUpAcrossSaves",
                 Start::Moor,
                 {{VAULT_HATCH, "vault"},
                  {MENU, "vault"},
                  {VAULT_UP, "moor"},
                  {MENU, "moor"},
                  {VAULT_HATCH, "vault"},
                  {VAULT_UP, "moor"},
                  {VAULT_HATCH, "vault"}}},
        WaysCase{"TheLaddersOfTheMillAndItsLoft", Start::Mill,
                 thereAndBack({MILL_LADDER, "loft"}, {LOFT_LADDER, "mill"}, WITHIN)},
        WaysCase{"TheGardenSignpostAndTheWayBackFromTheMoor", Start::Garden,
                 thereAndBack({SIGNPOST, "moor"}, {MOOR_TO_GARDEN, "garden"}, BETWEEN)},
        WaysCase{"TheWorkshopSignAndTheWayBack", Start::Moor,
                 thereAndBack({WORKSHOP_SIGN, "workshop"}, {WORKSHOP_TO_MOOR, "moor"}, BETWEEN)},
        WaysCase{"TheCellarSignAndTheWayBack", Start::Moor,
                 thereAndBack({CELLAR_SIGN, "cellar"}, {CELLAR_TO_MOOR, "moor"}, BETWEEN)},
        WaysCase{"TheBoardsRoomSignAndTheWayBack", Start::Moor,
                 thereAndBack({{WORKSHOP_SIGN, "workshop"}}, {BOARDS_SIGN, "boards"}, {BOARDS_TO_WORKSHOP, "workshop"},
                              BETWEEN)},
        WaysCase{"TheMillSignAndTheWayBack", Start::Mill,
                 thereAndBack({MILL_BACK, "boards"}, {MILL_SIGN, "mill"}, BETWEEN)}),
    [](const ::testing::TestParamInfo<WaysCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantor
