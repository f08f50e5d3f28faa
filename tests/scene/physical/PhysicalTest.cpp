/*
 * Tests the binding between a scene object and a Box2D body: how boxes, circles, pendulums and
 * pushers are built from a definition, how they are pushed, put to sleep and saved, and whose
 * world they live in. Definitions are in pixels and bodies in metres, with physScale_ converting
 * between them. A binding makes and steps its own world unless its definition names a
 * PhysicalWorld present in the scene; then that object steps the world for its users. getPose
 * converts the body's place back to pixels and also stores the pose and motion that a save keeps,
 * so it belongs after each step.
 */
#include "scene/physical/Physical.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "scene/object/Blitable.h"
#include "scene/physical/InfinitePendulumContactListener.h"
#include "scene/physical/PhysicalWorld.h"
#include "scene/physical/PhysicsRange.h"
#include "support/LogCapture.h"
#include "support/PolymorphicRoundTrip.h"
#include "support/SceneStack.h"

namespace vantor {
namespace {

constexpr double PI = std::numbers::pi;

// Fills in just the kind and the rectangle; the fields a test does not set keep the defaults of
// PhysicDataDef.
PhysicDataDef definition(std::int32_t kind, const Vector5d& rect)
{
    PhysicDataDef def;
    def.type_ = kind;
    def.position_ = rect;
    return def;
}

// Walks Box2D's linked list of bodies. Counting by type separates the fixed helpers, such as a
// pivot, a sensor or a fixer, from the moving body.
int countBodies(b2World* world, b2BodyType type)
{
    int count = 0;
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
        count += body->GetType() == type ? 1 : 0;
    return count;
}

// --- boxes and circles ---

struct BodyCase {
    const char* name;
    std::int32_t kind;
    Vector5d rect;
    float scale;
    b2Vec2 position;  // metres
    // The rectangle's angle with its sign turned: 0.5 in the rectangle becomes -0.5 on the body.
    float angle;
    b2Vec2 halfSize;  // box half-extents, or (radius, radius)
};

class BodyPlacement : public ::testing::TestWithParam<BodyCase> {};

TEST_P(BodyPlacement, BodyIsPlacedAndSizedFromTheRectangleAndScale)
{
    const BodyCase& c = GetParam();
    Physical physical(c.kind);
    // Set before the body is built, because position and size are divided by it: 400 / 100 = 4
    // metres, but 100 / 50 = 2.
    physical.physScale_ = c.scale;
    PhysicDataDef def = definition(c.kind, c.rect);
    def.density_ = 2.0f;
    def.restitution_ = 0.4f;
    ASSERT_TRUE(physical.createBody(def));

    b2Body* body = physical.getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_NEAR(body->GetPosition().x, c.position.x, 1e-5);
    EXPECT_NEAR(body->GetPosition().y, c.position.y, 1e-5);
    EXPECT_NEAR(body->GetAngle(), c.angle, 1e-6);
    const b2Fixture* fixture = body->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->GetDensity(), 2.0f);
    EXPECT_EQ(fixture->GetRestitution(), 0.4f);
    // Not set by the definition above; 0.2 is also what Box2D gives a fixture by default.
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.2f);
    if (c.kind == Physical::KIND_CIRCLE) {
        ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
        // The radius is half the width: 50 pixels give 0.25 m, and the height of 80 plays no part.
        EXPECT_NEAR(fixture->GetShape()->m_radius, c.halfSize.x, 1e-6);
    } else {
        ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
        const auto* box = static_cast<const b2PolygonShape*>(fixture->GetShape());
        ASSERT_EQ(box->m_count, 4);
        for (int i = 0; i < box->m_count; ++i) {
            // The corners lie on either side of the body's centre, so without their signs they
            // must all equal the half extents.
            EXPECT_NEAR(std::fabs(box->m_vertices[i].x), c.halfSize.x, 1e-5);
            EXPECT_NEAR(std::fabs(box->m_vertices[i].y), c.halfSize.y, 1e-5);
        }
    }
    EXPECT_EQ(physical.physicType_, c.kind);
    EXPECT_TRUE(physical.physicalDataDef_.initialized_);
    // No world was named, so the binding has a world of its own and has to step it itself.
    EXPECT_TRUE(physical.updateWorld_);
    EXPECT_NE(physical.getOwnWorld(), nullptr);
    // The object stays where its rectangle put it.
    const Vector3d pose = physical.getPose();
    EXPECT_NEAR(pose.x_, c.rect.x_, 1e-3);
    EXPECT_NEAR(pose.y_, c.rect.y_, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, BodyPlacement,
    ::testing::Values(
        BodyCase{"box", Physical::KIND_BOX, Vector5d(400, 300, 200, 100, 0), 100.0f, {4.0f, 3.0f}, 0.0f, {1.0f, 0.5f}},
        BodyCase{"circle", Physical::KIND_CIRCLE, Vector5d(0, 0, 50, 80, 0), 100.0f, {0.0f, 0.0f}, 0.0f, {0.25f, 0.25f}},
        BodyCase{"turned box at scale 50", Physical::KIND_BOX, Vector5d(100, 50, 20, 40, 0.5), 50.0f, {2.0f, 1.0f},
                 -0.5f, {0.2f, 0.4f}},
        // A rectangle of no size still gets a body the solver can move.
        BodyCase{"empty rectangle", Physical::KIND_BOX, Vector5d(10, 20, 0, 0, 0), 100.0f, {0.1f, 0.2f}, 0.0f,
                 {b2_linearSlop, b2_linearSlop}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "empty rectangle"
        // becomes "empty_rectangle". The cast is needed because isalnum is undefined for negative
        // char values.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(PhysicalTest, ADefinitionOfAnotherKindIsLoggedAndBuildsNoBody)
{
    test::LogCapture log;
    // createBody takes boxes and circles. Pendulums and pushers have builders of their own, and
    // the other two numbers are no kind it knows.
    for (const std::int32_t kind : {0, Physical::KIND_PENDULUM, Physical::KIND_PUSHER, 5}) {
        SCOPED_TRACE(kind);
        Physical physical(Physical::KIND_BOX);
        EXPECT_FALSE(physical.createBody(definition(kind, Vector5d(10, 10, 10, 10, 0))));
        EXPECT_FALSE(physical.hasBody());
        EXPECT_EQ(physical.physicType_, Physical::KIND_BOX);
        // Taking the texts also empties the capture, so every round sees just its own line.
        const std::vector<std::string> lines = log.takeTexts();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "ERROR: wrong physical ! def.type = " + std::to_string(kind));
    }
}

// --- the pose ---

TEST(PhysicalTest, PoseIsTheBodyMovedByTheTurnedReference)
{
    struct PoseCase {
        const char* name;
        Vector3d ref;
        float angle;
        double dx, dy;
    };
    // The reference turns with the body: (10, 0) at a quarter turn becomes (0, 10), which is below
    // since y grows downwards, and at half a turn (-10, 0). Its own angle, 0.3 in the last case,
    // is added to the body's.
    const PoseCase cases[] = {
        {"no reference", Vector3d(0, 0, 0), 0.7f, 0, 0},
        {"below when turned a quarter", Vector3d(10, 0, 0), static_cast<float>(PI / 2), 0, 10},
        {"behind when turned half", Vector3d(10, 0, 0), static_cast<float>(PI), -10, 0},
        {"down and angled", Vector3d(0, 10, 0.3), 0.0f, 0, 10},
    };
    for (const PoseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Physical physical(Physical::KIND_BOX);
        physical.createBody(definition(Physical::KIND_BOX, Vector5d(200, 100, 20, 20, 0)));
        physical.ref_ = c.ref;
        // (3, 4) metres are 300 and 400 pixels at the default scale, the base of the poses
        // expected below.
        physical.getBody()->SetTransform(b2Vec2(3.0f, 4.0f), c.angle);
        physical.getBody()->SetLinearVelocity(b2Vec2(1.5f, -2.0f));
        physical.getBody()->SetAngularVelocity(0.25f);
        const Vector3d pose = physical.getPose();
        EXPECT_NEAR(pose.x_, 300 + c.dx, 1e-4);
        EXPECT_NEAR(pose.y_, 400 + c.dy, 1e-4);
        EXPECT_NEAR(pose.rho_, c.angle + c.ref.rho_, 1e-6);
        // The pose and the motion are kept for a save.
        EXPECT_EQ(physical.physicalPos_.x, 3.0f);
        // These fields are filled by the getPose call above. A body moved without a later getPose
        // would be saved with its earlier pose.
        EXPECT_EQ(physical.physicalRho_, c.angle);
        EXPECT_EQ(physical.physicalDataDef_.linearVel_.y, -2.0f);
        EXPECT_EQ(physical.physicalDataDef_.angularVel_, 0.25f);
    }
    // A binding without a body answers with a zero pose.
    EXPECT_EQ(Physical().getPose().x_, 0.0);
}

TEST(PhysicalTest, OwnWorldIsSteppedByTheFrameUpToTwentyMilliseconds)
{
    struct StepCase {
        int ms;
        float seconds;
    };
    // A frame of 35 ms is cut to a step of 20 ms, so a slow frame slows the motion down instead of
    // taking one large step. A frame of 0 ms leaves the body at rest.
    for (const StepCase& c : {StepCase{10, 0.01f}, StepCase{20, 0.02f}, StepCase{35, 0.02f}, StepCase{0, 0.0f}}) {
        SCOPED_TRACE(c.ms);
        Physical physical(Physical::KIND_BOX);
        physical.createBody(definition(Physical::KIND_BOX, Vector5d(0, 0, 10, 10, 0)));
        EXPECT_TRUE(physical.updatePhysics(c.ms));
        // Gravity 10 m/s^2 for the stepped time.
        EXPECT_NEAR(physical.getBody()->GetLinearVelocity().y, 10.0f * c.seconds, 1e-5);
    }
}

// --- push, sleep ---

TEST(PhysicalTest, PushOfABodyIsAnAngularImpulseOfItsOwnStrengthOrTheGivenOne)
{
    // Angular velocity times inertia gives back the angular impulse, whatever the mass and size of
    // the box. A strength of 0 stands for the binding's own force_; another value replaces it.
    auto spin = [](float own, float strength) {
        Physical physical(Physical::KIND_BOX);
        physical.createBody(definition(Physical::KIND_BOX, Vector5d(0, 0, 100, 100, 0)));
        physical.force_ = own;
        EXPECT_TRUE(physical.push(strength));
        return physical.getBody()->GetAngularVelocity() * physical.getBody()->GetInertia();
    };
    EXPECT_NEAR(spin(1.5f, 0.0f), 1.5f, 1e-5);
    EXPECT_NEAR(spin(1.5f, 3.0f), 3.0f, 1e-5);
    EXPECT_FALSE(Physical(Physical::KIND_BOX).push(1.0f));
}

TEST(PhysicalTest, PusherIsPushedByItsForceScaledByTheStrength)
{
    auto speed = [](float strength) {
        Physical physical(Physical::KIND_PUSHER);
        PhysicDataDef def = definition(Physical::KIND_PUSHER, Vector5d(100, 100, 100, 100, 0));
        def.gravity_.Set(1e-9f, 0.0f); // practically none
        def.forceVector_.Set(5.0f, -2.0f);
        def.forceDirection_.Set(1.0f, 1.0f);
        // Without the first impulse the pusher starts at rest, so the speed read below comes from
        // the push.
        def.firstImpulse_ = false;
        physical.createPusher(def);
        physical.push(strength);
        // A force changes the velocity only when the world is stepped, so the speed is read after
        // an update.
        physical.updatePhysics(20);
        return physical.getBody()->GetLinearVelocity();
    };
    const b2Vec2 once = speed(0.0f);
    // F / m x dt: 5 N on a 1 kg box for 0.02 s.
    EXPECT_NEAR(once.x, 0.1f, 1e-4);
    // The same sum for y: -2 N x 0.02 s / 1 kg = -0.04. The box weighs 1 kg because 100 by 100
    // pixels are one square metre.
    EXPECT_NEAR(once.y, -0.04f, 1e-4);
    const b2Vec2 twice = speed(2.0f);
    // Here the strength multiplies the force, unlike the push of a plain body, where it replaces
    // it. A strength of 0 counts as the plain force.
    EXPECT_NEAR(twice.x, 2.0f * once.x, 1e-4);
}

TEST(PhysicalTest, SleepPutsPendulumsBackAndPendulumsAndPushersToSleep)
{
    struct SleepCase {
        std::int32_t kind;
        bool asleep;
    };
    for (const SleepCase& c : {SleepCase{Physical::KIND_PENDULUM, true}, SleepCase{Physical::KIND_PUSHER, true},
                               SleepCase{Physical::KIND_BOX, false}}) {
        SCOPED_TRACE(c.kind);
        Physical physical(c.kind);
        PhysicDataDef def = definition(c.kind, Vector5d(300, 200, 40, 40, 0));
        // The pivot is 100 pixels above the object; it matters for the pendulum and is ignored by
        // the other kinds.
        def.center_ = Vector2d(300, 100);
        if (c.kind == Physical::KIND_PENDULUM)
            physical.createPendulum(def);
        else if (c.kind == Physical::KIND_PUSHER)
            physical.createPusher(def);
        else
            physical.createBody(def);
        // 400 ms of motion first, so that a pendulum found at its starting place afterwards was
        // really put back.
        for (int i = 0; i < 20; ++i)
            physical.updatePhysics(20);
        // True tells that there was a body, not that it now sleeps: the box answers true and stays
        // awake.
        EXPECT_TRUE(physical.sleep());
        EXPECT_EQ(physical.isAwake(), !c.asleep);
        if (c.kind == Physical::KIND_PENDULUM) {
            EXPECT_FLOAT_EQ(physical.getBody()->GetPosition().x, 3.0f);
            EXPECT_FLOAT_EQ(physical.getBody()->GetPosition().y, 2.0f);
        }
        EXPECT_TRUE(physical.wakeUp());
        EXPECT_TRUE(physical.isAwake());
    }
    // With no body there is nothing to put to sleep or wake, and both calls say so.
    Physical empty(Physical::KIND_PENDULUM);
    EXPECT_FALSE(empty.sleep());
    EXPECT_FALSE(empty.wakeUp());
}

// --- pendulums ---

struct PendulumCase {
    const char* name;
    // Zero makes the pendulum free; any other value becomes the largest torque of a motor on the
    // joint, which damps the swing.
    float torque;
    // The point gravity pulls towards. The default value leaves gravity pointing down.
    Vector2d gravCenter;
    bool free;             // the lowest-point sensor and the listener
    // One pendulum length from the pivot along gravity. The pivot is at (3, 1) and the bob 2 m
    // away, so this is (3, 3) for gravity downwards and (5, 1) for gravity to the right.
    b2Vec2 lowestPoint;    // metres
};

class Pendulums : public ::testing::TestWithParam<PendulumCase> {};

TEST_P(Pendulums, PivotBobJointAndTheLowestPoint)
{
    const PendulumCase& c = GetParam();
    Physical physical(Physical::KIND_PENDULUM);
    PhysicDataDef def = definition(Physical::KIND_PENDULUM, Vector5d(300, 300, 20, 20, 0));
    def.center_ = Vector2d(300, 100); // 200 pixels above the bob
    def.gravCenter_ = c.gravCenter;
    def.torque_ = c.torque;
    def.firstImpulse_ = false;
    ASSERT_TRUE(physical.createPendulum(def));
    b2World* world = physical.getOwnWorld();
    ASSERT_NE(world, nullptr);
    // The pivot is always there; a free pendulum adds the sensor at its lowest point.
    EXPECT_EQ(countBodies(world, b2_staticBody), c.free ? 2 : 1);
    EXPECT_EQ(countBodies(world, b2_dynamicBody), 1);
    EXPECT_EQ(world->GetJointCount(), 1);
    auto* joint = static_cast<b2RevoluteJoint*>(world->GetJointList());
    ASSERT_EQ(joint->GetType(), e_revoluteJoint);
    EXPECT_EQ(joint->GetBodyA(), physical.getBody());
    EXPECT_EQ(joint->IsMotorEnabled(), c.torque != 0.0f);
    if (c.torque != 0.0f) {
        EXPECT_EQ(joint->GetMaxMotorTorque(), c.torque);
    }
    // The contact listener finds the pendulum's record through this pointer, so it is set just
    // where the listener is installed.
    EXPECT_EQ(physical.getBody()->GetUserData().pointer != 0, c.free);
    // Box2D puts a default listener into a new world, so a null check would tell nothing; the type
    // has to be asked for.
    const bool ownListener =
        dynamic_cast<InfinitePendulumContactListener*>(world->GetContactManager().m_contactListener) != nullptr;
    EXPECT_EQ(ownListener, c.free);
    if (c.free) {
        EXPECT_EQ(physical.pendulumUserData_.force_, 100.0f);
        bool found = false;
        // The pivot is a static body too, but it lies 2 m from the lowest point and cannot be
        // mistaken for the sensor.
        for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
            if (body->GetType() == b2_staticBody && b2Distance(body->GetPosition(), c.lowestPoint) < 1e-4f)
                found = body->GetFixtureList()->IsSensor();
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(physical.physicType_, Physical::KIND_PENDULUM);
    EXPECT_TRUE(physical.physicalDataDef_.initialized_);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Pendulums,
    ::testing::Values(PendulumCase{"free", 0.0f, Vector2d(), true, {3.0f, 3.0f}},
                      PendulumCase{"damped", 2.0f, Vector2d(), false, {}},
                      // Gravity towards a point to the right of the pivot.
                      PendulumCase{"sideways", 0.0f, Vector2d(500, 100), true, {5.0f, 1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicalTest, FreePendulumKeepsItsSwingWhileADampedOneComesToRest)
{
    auto swing = [](float torque) {
        Physical physical(Physical::KIND_PENDULUM);
        PhysicDataDef def = definition(Physical::KIND_PENDULUM, Vector5d(300, 300, 20, 20, 0));
        def.center_ = Vector2d(300, 100);
        def.torque_ = torque;
        // The two forces are separate: the binding's is cleared, while the definition's gives the
        // push that starts the swing.
        physical.force_ = 0.0f;
        def.force_ = 0.5f; // the first impulse
        physical.createPendulum(def);
        float late = 0.0f;
        for (int frame = 0; frame < 1000; ++frame) {
            physical.updatePhysics(20);
            // Looks at the last 200 of 1000 frames, the final 4 of 20 seconds. The largest speed
            // is taken because even a free pendulum stands still for a moment at each turning
            // point.
            if (frame >= 800)
                late = std::max(late, std::fabs(physical.getBody()->GetAngularVelocity()));
        }
        return late;
    };
    EXPECT_GT(swing(0.0f), 0.5f);
    EXPECT_LT(swing(50.0f), 0.01f);
}

// The contact listener against a real contact: the bob (with its record) passes through a
// sensor; which fixture of the contact it is depends on the shapes.
TEST(PhysicalTest, EndingContactRecordsTheSpeedThenGivesItBackInTheSwingDirection)
{
    struct ListenerCase {
        const char* name;
        bool bobIsBox; // box against a circle sensor: the bob is fixture A; else B
    };
    for (const ListenerCase& c : {ListenerCase{"bob is fixture A", true}, ListenerCase{"bob is fixture B", false}}) {
        SCOPED_TRACE(c.name);
        // No gravity, so the bob keeps exactly the speed it is given until the listener changes
        // it.
        b2World world(b2Vec2(0.0f, 0.0f));
        InfinitePendulumContactListener listener;
        world.SetContactListener(&listener);
        PendulumUserData record;
        b2BodyDef sensorDef;
        b2Body* sensor = world.CreateBody(&sensorDef);
        b2PolygonShape sensorBox;
        sensorBox.SetAsBox(0.1f, 0.1f);
        b2CircleShape sensorCircle;
        sensorCircle.m_radius = 0.1f;
        b2FixtureDef sensorFixture;
        // In a contact between a polygon and a circle Box2D makes the polygon fixture A, whichever
        // was created first. Swapping the shapes therefore brings the bob in on either side.
        sensorFixture.shape = c.bobIsBox ? static_cast<b2Shape*>(&sensorCircle) : &sensorBox;
        // A sensor reports the touch without pushing back, so the collision itself does not alter
        // the bob's speed.
        sensorFixture.isSensor = true;
        sensor->CreateFixture(&sensorFixture);
        b2BodyDef bobDef;
        bobDef.type = b2_dynamicBody;
        b2Body* bob = world.CreateBody(&bobDef);
        b2PolygonShape bobBox;
        bobBox.SetAsBox(0.05f, 0.05f);
        b2CircleShape bobCircle;
        bobCircle.m_radius = 0.05f;
        bob->CreateFixture(c.bobIsBox ? static_cast<b2Shape*>(&bobBox) : &bobCircle, 1.0f);
        // The listener knows the bob by this pointer; the sensor body has none, which tells the
        // two apart.
        bob->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(&record);

        // Puts the bob on the sensor, steps until they touch, then moves it 10 m away so that the
        // next step ends the contact. Jumping instead of flying through makes the moment of the
        // end certain.
        auto pass = [&](b2Vec2 velocity, float spin) {
            bob->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
            bob->SetLinearVelocity(velocity);
            bob->SetAngularVelocity(spin);
            // The contact is found on the first step and touches on the second.
            world.Step(0.001f, 8, 3);
            world.Step(0.001f, 8, 3);
            bob->SetTransform(b2Vec2(10.0f, 0.0f), 0.0f);
            // Set again so that the speed at the end of the contact is the given one, whatever the
            // listener did before.
            bob->SetLinearVelocity(velocity);
            bob->SetAngularVelocity(spin);
            world.Step(0.001f, 8, 3); // the touch ends
        };
        // The first pass fills the empty record with this speed.
        pass(b2Vec2(2.0f, 1.0f), 3.0f);
        EXPECT_FLOAT_EQ(record.linVel_.x, 2.0f);
        EXPECT_FLOAT_EQ(record.angVel_, 3.0f);
        // Slower, same direction: the recorded speed comes back.
        pass(b2Vec2(0.5f, 0.2f), 1.0f);
        EXPECT_FLOAT_EQ(bob->GetLinearVelocity().x, 2.0f);
        EXPECT_FLOAT_EQ(bob->GetAngularVelocity(), 3.0f);
        // Swinging back: the recorded speed, turned round.
        pass(b2Vec2(-0.5f, -0.2f), -1.0f);
        EXPECT_FLOAT_EQ(bob->GetLinearVelocity().x, -2.0f);
        EXPECT_FLOAT_EQ(bob->GetAngularVelocity(), -3.0f);
        EXPECT_FLOAT_EQ(record.angVel_, 3.0f);
        // The listener is declared after the world and is destroyed before it, so the world must
        // not keep its address.
        world.SetContactListener(nullptr);
    }
}

// --- saving and loading ---

// A pusher's world keeps at most MOST_FIXERS recorded boxes: the next is refused and builds
// nothing, so that a save of it is read again.
TEST(PhysicalTest, PusherTakesNoMoreFixersThanItsWorldKeeps)
{
    Physical pusher(Physical::KIND_PUSHER);
    pusher.createPusher(definition(Physical::KIND_PUSHER, Vector5d(300, 300, 40, 40, 0)));
    const Vector5d floor(300, 400, 400, 20, 0);
    // createFixer builds the fixed box and addFixerData records it for a save. The limit is on the
    // recorded ones, so both are called in each round.
    for (std::size_t i = 0; i < Physical::MOST_FIXERS; ++i) {
        pusher.createFixer(floor);
        pusher.addFixerData(floor);
    }
    const int before = countBodies(pusher.getOwnWorld(), b2_staticBody);
    EXPECT_THROW(pusher.createFixer(floor), PhysicsRangeError);
    // The count is unchanged because the refusal comes before a body is made; a box built but not
    // recorded would be lost on loading.
    EXPECT_EQ(countBodies(pusher.getOwnWorld(), b2_staticBody), before);
}

TEST(PhysicalTest, LoadedBindingsAreRebuiltFromTheirPoseAndMotion)
{
    struct RebuildCase {
        const char* name;
        std::int32_t kind;
        int fixers;
    };
    const RebuildCase cases[] = {{"pendulum", Physical::KIND_PENDULUM, 0},
                                 {"pusher with two fixers", Physical::KIND_PUSHER, 2},
                                 {"box", Physical::KIND_BOX, 0},
                                 {"circle", Physical::KIND_CIRCLE, 0}};
    for (const RebuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* object = new Blitable("thing");
        std::unique_ptr<Serializable> owner(object);
        auto* physical = new Physical(c.kind);
        object->setPhysical(physical);
        PhysicDataDef def = definition(c.kind, Vector5d(300, 300, 40, 40, 0));
        // Used by the pendulum alone. The torque keeps its default, which makes it a free one.
        def.center_ = Vector2d(300, 100);
        def.force_ = 2.0f;
        if (c.kind == Physical::KIND_PENDULUM)
            physical->createPendulum(def);
        else if (c.kind == Physical::KIND_PUSHER)
            physical->createPusher(def);
        else
            physical->createBody(def);
        for (int i = 0; i < c.fixers; ++i) {
            const Vector5d rect(300, 500 + 100 * i, 400, 20, 0);
            // Without the second call the box would exist now but be absent after loading, as the
            // rebuilt world is filled from the recorded rectangles.
            physical->createFixer(rect);
            physical->addFixerData(rect);
        }
        // 300 ms of motion, so the saved pose and speed differ from those of a newly built object.
        // The object's update also takes the pose that the save stores.
        for (int i = 0; i < 15; ++i)
            object->update(20);
        // Copied from the live body before the save, to be compared with the rebuilt one.
        const b2Vec2 position = physical->getBody()->GetPosition();
        const float angle = physical->getBody()->GetAngle();
        const b2Vec2 velocity = physical->getBody()->GetLinearVelocity();
        const float spin = physical->getBody()->GetAngularVelocity();

        std::unique_ptr<Serializable> back(test::readThroughPointer(test::writeThroughPointer(owner.get())));
        auto* loaded = dynamic_cast<Blitable*>(back.get());
        ASSERT_NE(loaded, nullptr);
        Physical* rebuilt = loaded->getPhysical();
        ASSERT_NE(rebuilt, nullptr);
        ASSERT_TRUE(rebuilt->hasBody());
        b2Body* body = rebuilt->getBody();
        // Where it was and moving as it did: no first impulse again.
        EXPECT_FLOAT_EQ(body->GetPosition().x, position.x);
        EXPECT_FLOAT_EQ(body->GetPosition().y, position.y);
        // The stored angle is the body's own, so it is put back as it is, without the change of
        // sign a rectangle's angle gets.
        EXPECT_FLOAT_EQ(body->GetAngle(), angle);
        EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, velocity.x);
        EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, velocity.y);
        EXPECT_FLOAT_EQ(body->GetAngularVelocity(), spin);
        EXPECT_EQ(rebuilt->physicType_, c.kind);
        // The recorded fixers come back, and a free pendulum has its pivot and its sensor again.
        EXPECT_EQ(countBodies(rebuilt->getOwnWorld(), b2_staticBody),
                  c.fixers + (c.kind == Physical::KIND_PENDULUM ? 2 : 0));
    }
}

// --- named worlds ---

class NamedWorld : public ::testing::Test {
protected:
    NamedWorld()
    {
        scene_ = stack_.add("room");
        scene_->show();
        world_ = new PhysicalWorld("floor");
        // Half the 10 m/s^2 of a binding's own world, so a body's speed shows which world stepped
        // it.
        world_->setGravityXY(0.0, 5.0);
        scene_->addObject(world_, true);
    }

    // A box of the named world, built in its own world until the scene is stepped.
    std::unique_ptr<Physical> box(const std::string& worldName)
    {
        auto physical = std::make_unique<Physical>(Physical::KIND_BOX);
        PhysicDataDef def = definition(Physical::KIND_BOX, Vector5d(100, 100, 20, 20, 0));
        // createBody looks the world up by this name, so it has to be set first. If the scene has
        // no such world, the body is built in a world of its own.
        def.worldName_ = worldName;
        physical->createBody(def);
        return physical;
    }

    // Bindings made inside a test are local to it and are destroyed before the stack with its
    // scene and worlds.
    test::SceneStack stack_;
    Scene* scene_ = nullptr;
    PhysicalWorld* world_ = nullptr; // owned by the scene
};

TEST_F(NamedWorld, BoxesOfTheWorldLiveInItAndAreSteppedByIt)
{
    std::unique_ptr<Physical> inside = box("floor");
    std::unique_ptr<Physical> elsewhere = box("cellar");
    EXPECT_EQ(inside->getBody()->GetWorld(), world_->getWorld());
    EXPECT_FALSE(inside->updateWorld_);
    EXPECT_EQ(inside->getOwnWorld(), nullptr);
    EXPECT_EQ(inside->getWorld(), world_->getWorld());
    EXPECT_TRUE(elsewhere->updateWorld_);
    EXPECT_NE(elsewhere->getOwnWorld(), nullptr);
    // The box naming "cellar" found no such world and is not counted as a user.
    EXPECT_EQ(world_->userCount(), 1u);

    // The binding does not step the shared world; the world object does.
    inside->updatePhysics(20);
    EXPECT_EQ(inside->getBody()->GetLinearVelocity().y, 0.0f);
    // The 50 ms are cut to 20 ms, as in a binding's own world: 5 x 0.02 = 0.1 m/s.
    EXPECT_TRUE(world_->update(50));
    EXPECT_NEAR(inside->getBody()->GetLinearVelocity().y, 5.0f * 0.02f, 1e-5);
    // A disabled world answers false and does not step, so the box stays at 0.1 m/s.
    world_->disable();
    EXPECT_FALSE(world_->update(20));
    EXPECT_NEAR(inside->getBody()->GetLinearVelocity().y, 0.1f, 1e-5);
}

TEST_F(NamedWorld, ABodyBuiltElsewhereMovesIntoTheWorldOnceItIsThere)
{
    std::unique_ptr<Physical> late = box("yard");
    late->getBody()->SetLinearVelocity(b2Vec2(1.0f, 0.0f));
    late->updatePhysics(20);
    // Its owner takes the pose after every step, which is what the move starts from.
    late->getPose();
    // No "yard" exists yet, so the box still steps its own world.
    EXPECT_TRUE(late->updateWorld_);
    auto* yard = new PhysicalWorld("yard");
    scene_->addObject(yard, false);
    const b2Vec2 before = late->getBody()->GetPosition();
    // This update makes the move and no step: at 1 m/s a step of 20 ms would have carried the box
    // 0.02 m on, yet its position has to stay exactly the same.
    late->updatePhysics(20);
    EXPECT_FALSE(late->updateWorld_);
    EXPECT_EQ(late->getBody()->GetWorld(), yard->getWorld());
    EXPECT_EQ(late->getBody()->GetPosition(), before);
    EXPECT_FLOAT_EQ(late->getBody()->GetLinearVelocity().x, 1.0f);
}

TEST_F(NamedWorld, DestructionInEitherOrderLeavesNothingDangling)
{
    // The world goes first: its bodies are taken from the bindings beforehand.
    std::unique_ptr<Physical> first = box("floor");
    std::unique_ptr<Physical> second = box("floor");
    // Taken out of the scene before the delete, or the scene would still hold the deleted world.
    scene_->removeObject(world_);
    delete world_;
    EXPECT_FALSE(first->hasBody());
    EXPECT_FALSE(second->hasBody());
    EXPECT_EQ(first->getSharedWorld(), nullptr);
    // With neither a body nor a world left, an update must find nothing to touch.
    first->updatePhysics(20);
    first.reset();
    second.reset();

    // The bindings go first: their bodies leave the world.
    world_ = new PhysicalWorld("floor");
    scene_->addObject(world_, true);
    std::unique_ptr<Physical> third = box("floor");
    EXPECT_EQ(world_->getWorld()->GetBodyCount(), 1);
    third.reset();
    EXPECT_EQ(world_->getWorld()->GetBodyCount(), 0);
    EXPECT_EQ(world_->userCount(), 0u);

    // A world rebuilt under a binding also lets it go first.
    std::unique_ptr<Physical> fourth = box("floor");
    // A new b2World takes the place of the old one, whose bodies go with it. The binding must have
    // dropped its pointer by then.
    world_->createWorld();
    EXPECT_FALSE(fourth->hasBody());
}

} // namespace
} // namespace vantor
