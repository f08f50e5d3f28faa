#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "game/MainRoad.h"
#include "game/StorySpots.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Blitable.h"
#include "scene/physical/Physical.h"
#include "scene/physical/PhysicalWorld.h"

// The sample's workshop, played through the real program: a lamp swings on its pivot, a
// ball falls in the world "bench", and a click pushes the cart.
namespace vantor {
namespace {

class PhysicsRoad : public MainRoad {
protected:
    void enterTheWorkshop()
    {
        startNewGameOnTheMoor();
        if (HasFatalFailure())
            return;
        click(WORKSHOP_SIGN);
        ASSERT_EQ(scene(), "workshop");
    }

    static Vector5d at(const std::string& name) { return dynamic_cast<Placable&>(object(name)).getPosition(); }
};

TEST_F(PhysicsRoad, TheLampSwingsToBothSidesOfItsPivotAndKeepsItsSpeed)
{
    enterTheWorkshop();
    if (HasFatalFailure())
        return;
    const auto* lamp = dynamic_cast<Blitable*>(&object("swing_lamp"));
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(lamp->getPhysical(), nullptr);
    EXPECT_EQ(lamp->getPhysical()->getPhysicType(), Physical::KIND_PENDULUM);
    // A whole swing takes about 2.7 s: the lamp passes to both sides of its pivot.
    double left = 1e9;
    double right = -1e9;
    for (int frame = 0; frame < 140; ++frame) {
        frames(1);
        left = std::min(left, at("swing_lamp").x_);
        right = std::max(right, at("swing_lamp").x_);
    }
    EXPECT_LT(left, 300.0 - 5.0);
    EXPECT_GT(right, 300.0 + 5.0);
    // It passed the lowest point and its speed there is kept: it will not die down.
    const PendulumUserData& record = lamp->getPhysical()->pendulumUserData_;
    EXPECT_NE(record.angVel_, 0.0f);
}

TEST_F(PhysicsRoad, TheBallFallsOntoTheBenchsShelf)
{
    enterTheWorkshop();
    if (HasFatalFailure())
        return;
    auto* bench = dynamic_cast<PhysicalWorld*>(&object("bench"));
    ASSERT_NE(bench, nullptr);
    EXPECT_EQ(bench->userCount(), 1u);
    const double start = at("ball").y_;
    frames(120);
    const Vector5d rest = at("ball");
    // Resting on the shelf whose top is at 690.
    EXPECT_GT(rest.y_, start + 100.0);
    EXPECT_NEAR(rest.y_ + std::min(rest.w_, rest.h_) / 2.0, 690.0, 3.0);
}

TEST_F(PhysicsRoad, TheCartStandsStillUntilAClickPushesIt)
{
    enterTheWorkshop();
    if (HasFatalFailure())
        return;
    frames(30);
    const Vector5d before = at("cart");
    frames(30);
    EXPECT_NEAR(at("cart").x_, before.x_, 0.5);
    EXPECT_NEAR(at("cart").y_, before.y_, 0.5);
    click(CART);
    frames(30);
    EXPECT_GT(std::abs(at("cart").x_ - before.x_) + std::abs(at("cart").rho_ - before.rho_) * 100.0, 10.0);
}

} // namespace
} // namespace vantor
