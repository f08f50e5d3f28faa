#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "builder/SampleLever.h"
#include "game/FarWalk.h"
#include "game/KeptScreens.h"
#include "game/MainRoad.h"
#include "scene/puzzles/PuzzleController.h"

// The mill's lever, played through the real program: clicks pull it, a long press carries
// it between its two slots, and its own rules light the lamp and hoist the sack.
namespace vantor {
namespace {

constexpr Spot LOW{tools::LEVER_LOW.x, tools::LEVER_LOW.y};
constexpr Spot HIGH{tools::LEVER_HIGH.x, tools::LEVER_HIGH.y};

PuzzleController& lever()
{
    return dynamic_cast<PuzzleController&>(MainRoad::object("mill_lever"));
}
double cogAngle()
{
    return lever().rotable_[0].object_->getPosition().rho_;
}
std::string handle()
{
    return lever().drawableList_.front()->getName();
}

// The pointer presses the lever where it stands, holds until the lever can be carried, takes
// it to the height in a few steps (off to the side, as a hand would) and lets go there.
void carryTheLever(MainRoad& road, Spot from, int y)
{
    MainRoad::movePointer(from);
    road.frames(1);
    MainRoad::press(from, true);
    ASSERT_TRUE(road.framesUntil([] { return lever().isPressed_ && lever().pressTime_ >= lever().timeForPress_; }));
    for (int step = 1; step <= 4; ++step) {
        MainRoad::movePointer({from.x + 30, from.y + (y - from.y) * step / 4});
        road.frames(1);
    }
    MainRoad::press({from.x + 30, y}, false);
    road.frames(2);
}

class LeverRoad : public MainRoad {};

TEST_F(LeverRoad, ClicksPullTheLeverAndItsRulesLightAndDouseTheLamp)
{
    startNewGameInTheMill();
    if (HasFatalFailure())
        return;
    settlePointer(POINTER_AT_REST);
    frames(2);
    keepScreen("mill_lever_in_the_lower_slot");
    EXPECT_EQ(variable("mill.lever"), "rest");
    EXPECT_FALSE(shown("mill_light"));
    EXPECT_TRUE(shown("mill_lever_slots"));
    click(LOW);
    EXPECT_EQ(variable("mill.lever"), "lamp_on");
    EXPECT_TRUE(shown("mill_light"));
    EXPECT_EQ(handle(), "mill_lever_up");
    EXPECT_GT(cogAngle(), 0.5) << "the cog turned forward and drifts back";
    click(LOW);
    EXPECT_EQ(variable("mill.lever"), "lamp_off");
    EXPECT_FALSE(shown("mill_light"));
    EXPECT_EQ(handle(), "mill_lever_down");
    EXPECT_LT(cogAngle(), -0.5);
    frames(60);
    EXPECT_EQ(cogAngle(), 0.0);
    EXPECT_EQ(handle(), "mill_lever_rest") << "the handle springs back with the cog";
    click(LOW);
    EXPECT_EQ(variable("mill.lever"), "lamp_on") << "the next pull lights the lamp again";
}

TEST_F(LeverRoad, CarriedToTheUpperSlotItsPullHoistsTheSack)
{
    startNewGameInTheMill();
    if (HasFatalFailure())
        return;
    walk::carryTheLeverUp(*this);
    if (HasFatalFailure())
        return;
    expectAt("mill_lever", HIGH);
    EXPECT_EQ(lever().zoneIndex_, 2);
    EXPECT_EQ(variable("mill.lever"), "rest") << "carrying pulls nothing";
    EXPECT_EQ(lever().rotable_[0].object_->getPosition().y_, HIGH.y) << "the cog came along";
    settlePointer(POINTER_AT_REST);
    frames(2);
    keepScreen("mill_lever_in_the_upper_slot");

    click(HIGH);
    EXPECT_EQ(variable("mill.lever"), "hoisted");
    frames(20); // the sack rises 20 pixels a frame
    expectAt("mill_sack", {tools::LEVER_SACK_HOISTED.x, tools::LEVER_SACK_HOISTED.y});
    click(HIGH);
    EXPECT_EQ(lever().keyStatus_, 1) << "up here the pull down is blocked";
    EXPECT_FALSE(shown("mill_light"));
    settlePointer(POINTER_AT_REST);
    frames(2);
    keepScreen("mill_lever_hoisted_the_sack");
}

// The lever let go on its way between the slots, and the pull that follows.
struct LetGo {
    const char* name;
    Spot from; // the slot it is carried from
    int y;     // where the pointer lets it go
    Spot slot; // the slot it must drop into
};

void PrintTo(const LetGo& letGo, std::ostream* out)
{
    *out << letGo.name;
}

class LeverLetGo : public MainRoad, public ::testing::WithParamInterface<LetGo> {};

TEST_P(LeverLetGo, DropsIntoTheNearerSlotWhosePullItThenDoes)
{
    const LetGo& letGo = GetParam();
    const bool upper = letGo.slot.y == HIGH.y;
    startNewGameInTheMill();
    if (HasFatalFailure())
        return;
    if (letGo.from.y == HIGH.y) {
        carryTheLever(*this, LOW, HIGH.y);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(lever().zoneIndex_, 2);
    }

    carryTheLever(*this, letGo.from, letGo.y);
    if (HasFatalFailure())
        return;
    expectAt("mill_lever", letGo.slot);
    EXPECT_EQ(lever().zoneIndex_, upper ? 2 : 1);
    const Vector5d cog = lever().rotable_[0].object_->getPosition();
    EXPECT_EQ(cog.y_, letGo.slot.y) << "the cog came along";
    EXPECT_EQ(handle(), "mill_lever_rest");
    EXPECT_EQ(variable("mill.lever"), "rest") << "carrying pulls nothing";
    settlePointer(POINTER_AT_REST);
    frames(2);
    keepScreen(std::string("mill_lever_let_go_") + letGo.name);

    click(letGo.slot);
    EXPECT_EQ(variable("mill.lever"), upper ? "hoisted" : "lamp_on");
    EXPECT_EQ(shown("mill_light"), !upper);
    if (upper)
        EXPECT_TRUE(framesUntil([] {
            return dynamic_cast<Placable&>(object("mill_sack")).getPosition().y_ <= tools::LEVER_SACK_HOISTED.y;
        })) << "the sack never rose";
}

// About 100 pixels up from the lower slot is nearer the lower one; 140 is past halfway (the
// slots stand 240 pixels apart). The pointer let go beyond a slot leaves the lever in it.
INSTANTIATE_TEST_SUITE_P(Heights, LeverLetGo,
                         ::testing::Values(LetGo{"ALittleUpFromTheLowerSlot", LOW, LOW.y - 100, LOW},
                                           LetGo{"PastHalfwayUpFromTheLowerSlot", LOW, LOW.y - 140, HIGH},
                                           LetGo{"ALittleDownFromTheUpperSlot", HIGH, HIGH.y + 100, HIGH},
                                           LetGo{"PastHalfwayDownFromTheUpperSlot", HIGH, HIGH.y + 140, LOW},
                                           LetGo{"BelowTheLowerSlotFromTheUpperSlot", HIGH, LOW.y + 60, LOW}),
                         [](const ::testing::TestParamInfo<LetGo>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantor
