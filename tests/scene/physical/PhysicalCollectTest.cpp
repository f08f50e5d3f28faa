/*
 * Checks a collect, a static sensor body with a world of its own, and the slots whose bodies live
 * in that world, each tied to the collect by a motor joint. A slot is built with a start placement
 * and a home placement; it gets a first impulse in its constructor, and stepping the collect then
 * lets the joint pull it home. Since the collect owns the world and the slots merely use it, the
 * last test destroys them in both orders.
 */
#include "scene/physical/PhysicalCollect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include <box2d/box2d.h>

namespace vantor {
namespace {

// A one-metre square of this density has a mass of 2, so the tests get an impulse back as DENSITY
// times the velocity.
constexpr float DENSITY = 2.0f;

void expectOneMetreSensor(const b2Body* body)
{
    const b2Fixture* fixture = body->GetFixtureList();
    // A failing ASSERT leaves this helper but not the test that called it.
    ASSERT_NE(fixture, nullptr);
    EXPECT_TRUE(fixture->IsSensor());
    ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
    const auto* box = static_cast<const b2PolygonShape*>(fixture->GetShape());
    ASSERT_EQ(box->m_count, 4);
    for (int i = 0; i < box->m_count; ++i) {
        EXPECT_FLOAT_EQ(std::fabs(box->m_vertices[i].x), 0.5f);
        EXPECT_FLOAT_EQ(std::fabs(box->m_vertices[i].y), 0.5f);
    }
}

// With invoke set, the item starts with a small random impulse; without it, it is sent away from
// home. The fixed numbers for the joint's force, torque and correction are the ones read back from
// the motor below.
std::unique_ptr<PhysicalCollectSlot> slotOf(PhysicalCollect& collect, const Vector5d& start, const Vector5d& home,
                                            bool invoke)
{
    return std::make_unique<PhysicalCollectSlot>(collect, start, home, DENSITY, 0.3f, 50.0f, 5.0f, 0.4f, invoke);
}

TEST(PhysicalCollectTest, CollectIsAStaticSensorInAWorldWithoutGravity)
{
    PhysicalCollect collect(Vector5d(400, 300, 640, 480, 0.25));
    ASSERT_TRUE(collect.hasBody());
    b2Body* body = collect.getBody();
    EXPECT_EQ(body->GetType(), b2_staticBody);
    // 400 pixels at 100 to the metre. The 640 by 480 of the rectangle leaves no trace in the body,
    // whose sensor stays one metre square.
    EXPECT_FLOAT_EQ(body->GetPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 3.0f);
    EXPECT_FLOAT_EQ(body->GetAngle(), 0.25f);
    expectOneMetreSensor(body);
    EXPECT_EQ(body->GetFixtureList()->GetFriction(), 0.0f);
    ASSERT_NE(collect.getOwnWorld(), nullptr);
    EXPECT_EQ(collect.getOwnWorld()->GetGravity(), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(collect.physicType_, PhysicalCollect::KIND);
}

TEST(PhysicalCollectTest, SlotIsAOneMetreSensorCoupledToTheCollectWhateverItsSize)
{
    // The two homes share a centre and differ in size, which must change neither the sensor nor
    // the joint.
    for (const Vector5d home : {Vector5d(500, 300, 10, 10, 0), Vector5d(500, 300, 300, 20, 0)}) {
        PhysicalCollect collect(Vector5d(400, 300, 640, 480, 0));
        auto slot = slotOf(collect, Vector5d(100, 100, 0, 0, 0.5), home, true);
        b2Body* body = slot->getBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetWorld(), collect.getOwnWorld());
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        expectOneMetreSensor(body);
        EXPECT_FLOAT_EQ(body->GetFixtureList()->GetDensity(), DENSITY);
        // Sent off from the start placement.
        EXPECT_FLOAT_EQ(body->GetPosition().x, 1.0f);
        EXPECT_FLOAT_EQ(body->GetAngle(), 0.5f);
        EXPECT_TRUE(body->IsAwake());
        b2World* world = collect.getOwnWorld();
        ASSERT_EQ(world->GetJointCount(), 1);
        auto* motor = static_cast<b2MotorJoint*>(world->GetJointList());
        ASSERT_EQ(motor->GetType(), e_motorJoint);
        // The collect is body A, so the joint's offset runs from the collect to the home: (500 -
        // 400) / 100 = 1.
        EXPECT_EQ(motor->GetBodyA(), collect.getBody());
        EXPECT_EQ(motor->GetBodyB(), body);
        EXPECT_FLOAT_EQ(motor->GetLinearOffset().x, 1.0f); // home is one metre right of the collect
        EXPECT_FLOAT_EQ(motor->GetMaxForce(), 50.0f);
        EXPECT_FLOAT_EQ(motor->GetMaxTorque(), 5.0f);
        EXPECT_FLOAT_EQ(motor->GetCorrectionFactor(), 0.4f);
        EXPECT_FALSE(motor->GetCollideConnected());
        // The slot does not own the world: its own answer is the scene manager's.
        EXPECT_EQ(slot->getOwnWorld(), nullptr);
    }
}

TEST(PhysicalCollectTest, TheJointPullsTheItemHome)
{
    PhysicalCollect collect(Vector5d(400, 300, 640, 480, 0));
    // Started with a push away from home, so the joint has to overcome that as well as the
    // distance.
    auto slot = slotOf(collect, Vector5d(100, 100, 0, 0, 0), Vector5d(500, 350, 0, 0, 0), false);
    // 600 steps of 20 ms, twelve seconds for the item to settle within two pixels of home.
    for (int frame = 0; frame < 600; ++frame)
        collect.updatePhysics(20);
    const Vector3d pose = slot->getPose();
    EXPECT_NEAR(pose.x_, 500.0, 2.0);
    EXPECT_NEAR(pose.y_, 350.0, 2.0);
}

TEST(PhysicalCollectTest, InvokeImpulsesAreSmallWholeNumbersNeverNegative)
{
    PhysicalCollect collect(Vector5d(0, 0, 10, 10, 0));
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // The seed has to be set before the slot is built, as the impulse is given during
        // construction.
        std::srand(seed);
        auto slot = slotOf(collect, Vector5d(100, 0, 0, 0, 0), Vector5d(0, 100, 0, 0, 0), true);
        // Impulse = mass x velocity; the mass is the density of a one-metre square.
        const b2Vec2 impulse = DENSITY * slot->getBody()->GetLinearVelocity();
        for (const float component : {impulse.x, impulse.y}) {
            // Home lies to the left of the start, so a push aimed at home would have a negative x.
            // The impulse does not depend on that direction.
            EXPECT_GE(component, 0.0f);
            EXPECT_LE(component, 4.0f);
            EXPECT_NEAR(component, std::round(component), 1e-4);
        }
    }
}

TEST(PhysicalCollectTest, RevokeSendsTheItemAwayFromHomeAndNeverNaN)
{
    struct RevokeCase {
        const char* name;
        Vector5d start;
        b2Vec2 impulse;
    };
    // The impulse has a length of 20 along start minus home: (300, 100) - (100, 100) is (200, 0),
    // which gives (20, 0). An item starting at home has no direction, and scaling a vector of
    // length zero would divide by zero, so it gets no impulse.
    const RevokeCase cases[] = {
        {"from the right", Vector5d(300, 100, 0, 0, 0), b2Vec2(20.0f, 0.0f)},
        {"from above", Vector5d(100, -200, 0, 0, 0), b2Vec2(0.0f, -20.0f)},
        {"from home itself", Vector5d(100, 100, 0, 0, 0), b2Vec2(0.0f, 0.0f)},
    };
    for (const RevokeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicalCollect collect(Vector5d(0, 0, 10, 10, 0));
        auto slot = slotOf(collect, c.start, Vector5d(100, 100, 0, 0, 0), false);
        const b2Vec2 impulse = DENSITY * slot->getBody()->GetLinearVelocity();
        EXPECT_NEAR(impulse.x, c.impulse.x, 1e-4);
        EXPECT_NEAR(impulse.y, c.impulse.y, 1e-4);
        collect.updatePhysics(20);
        const Vector3d pose = slot->getPose();
        EXPECT_TRUE(std::isfinite(pose.x_) && std::isfinite(pose.y_));
    }
}

TEST(PhysicalCollectTest, DestructionInEveryOrderIsClean)
{
    {
        // The collect first: the slots forget their bodies.
        auto collect = std::make_unique<PhysicalCollect>(Vector5d(0, 0, 10, 10, 0));
        auto first = slotOf(*collect, Vector5d(100, 0, 0, 0, 0), Vector5d(0, 100, 0, 0, 0), true);
        auto second = slotOf(*collect, Vector5d(0, 100, 0, 0, 0), Vector5d(100, 0, 0, 0, 0), false);
        // The world goes with the collect, and both bodies with it, so the slots must drop their
        // pointers now. Afterwards they answer as objects without a body: a push is refused and
        // the pose is zero.
        collect.reset();
        EXPECT_FALSE(first->hasBody());
        EXPECT_EQ(first->getCollect(), nullptr);
        EXPECT_FALSE(first->push(1.0f));
        EXPECT_EQ(second->getPose().x_, 0.0);
    }
    {
        // The slots first: their bodies and joints leave the collect's world.
        PhysicalCollect collect(Vector5d(0, 0, 10, 10, 0));
        auto slot = slotOf(collect, Vector5d(100, 0, 0, 0, 0), Vector5d(0, 100, 0, 0, 0), true);
        // The collect's own body and the slot's.
        EXPECT_EQ(collect.getOwnWorld()->GetBodyCount(), 2);
        slot.reset();
        EXPECT_EQ(collect.getOwnWorld()->GetBodyCount(), 1);
        // Box2D destroys a body's joints along with it, so none is left pulling at a missing body.
        EXPECT_EQ(collect.getOwnWorld()->GetJointCount(), 0);
        collect.updatePhysics(20);
    }
}

} // namespace
} // namespace vantor
