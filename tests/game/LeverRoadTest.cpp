#include <string>

#include <gtest/gtest.h>

#include "builder/SampleLever.h"
#include "game/FarWalk.h"
#include "game/MainRoad.h"
#include "scene/puzzles/PuzzleController.h"

// The mill's lever, played through the real program: clicks pull it, a long press carries
// it to its upper slot, and its own rules light the lamp and hoist the sack.
namespace vantor {
namespace {

constexpr Spot LOW{tools::LEVER_LOW.x, tools::LEVER_LOW.y};
constexpr Spot HIGH{tools::LEVER_HIGH.x, tools::LEVER_HIGH.y};

class LeverRoad : public MainRoad {
protected:
    static PuzzleController& lever() { return dynamic_cast<PuzzleController&>(object("mill_lever")); }
    static double cogAngle() { return lever().rotable_[0].object_->getPosition().rho_; }
    static std::string handle() { return lever().drawableList_.front()->getName(); }
};

TEST_F(LeverRoad, ClicksPullTheLeverAndItsRulesLightAndDouseTheLamp)
{
    startNewGameInTheMill();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(variable("mill.lever"), "rest");
    EXPECT_FALSE(shown("mill_light"));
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

    click(HIGH);
    EXPECT_EQ(variable("mill.lever"), "hoisted");
    frames(20); // the sack rises 20 pixels a frame
    expectAt("mill_sack", {tools::LEVER_SACK_HOISTED.x, tools::LEVER_SACK_HOISTED.y});
    click(HIGH);
    EXPECT_EQ(lever().keyStatus_, 1) << "up here the pull down is blocked";
    EXPECT_FALSE(shown("mill_light"));
}

} // namespace
} // namespace vantor
