// Emitters: how many particles each step launches (flow, tank, capacity), with which
// velocity (forces, directions, the planar switch) and where (zones placed by the system's
// transform).
#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "platform/spark/SparkTestWorld.h"

namespace SPK::test {
namespace {

// One row of the launch table. The length of countAfterEachStep sets how many steps of dt are run,
// and its entries are the particles the group holds after a step, not those launched in it. They
// can be read as running totals because the rows expect no particle to die.
struct LaunchCase {
    const char* name;
    float flow;
    int tank;
    std::size_t capacity;
    bool active;
    float dt;
    std::vector<std::size_t> countAfterEachStep;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// place of its raw bytes.
void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.name; }

// SparkWorld is already a test fixture, as TEST_F uses it directly, so the parameter support is
// mixed in through WithParamInterface and not TestWithParam, which would bring in a second Test
// base.
class EmitterLaunch : public SparkWorld, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(EmitterLaunch, LaunchesTheFlowFromTheTankWithinTheCapacity)
{
    const LaunchCase& c = GetParam();
    Emitter* e = StaticEmitter::create();
    e->setFlow(c.flow);
    e->setTank(c.tank);
    e->setActive(c.active);
    Group* group = groupWith(e, c.capacity);
    System* s = system(group);
    for (std::size_t step = 0; step < c.countAfterEachStep.size(); ++step) {
        // The same dt is used throughout and the count is checked after every step, so a fraction
        // lost or a launch owed from an earlier step shows up in a later entry.
        s->update(c.dt);
        EXPECT_EQ(group->getNbParticles(), c.countAfterEachStep[step]) << "after step " << step + 1;
    }
}

// A tank of -1 is endless and a negative flow asks for the whole tank at once. In TankRunsDry, 4 a
// second over 0.5 s wants 2 a step: 2 go, then the 1 left, then none, giving 2, 3, 3. The
// generator at the end turns the name into part of the test's name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmitterLaunch,
    ::testing::Values(
        // 10 a second over quarter seconds: 2.5 a step, the halves carried over.
        LaunchCase{"FractionsCarryOver", 10.0f, -1, 100, true, 0.25f, {2, 5, 7, 10}},
        LaunchCase{"TankRunsDry", 4.0f, 3, 100, true, 0.5f, {2, 3, 3}},
        LaunchCase{"NegativeFlowSendsTheTankAtOnce", -1.0f, 5, 100, true, 0.1f, {5, 5}},
        LaunchCase{"NegativeFlowWithEndlessTankSendsNothing", -1.0f, -1, 100, true, 0.1f, {0, 0}},
        LaunchCase{"CapacityLosesTheRest", -1.0f, 8, 3, true, 0.1f, {3, 3}},
        LaunchCase{"ZeroCapacityMakesNone", 50.0f, -1, 0, true, 0.1f, {0, 0}},
        LaunchCase{"ZeroFlowMakesNone", 0.0f, -1, 100, true, 0.5f, {0, 0}},
        LaunchCase{"InactiveMakesNone", 10.0f, -1, 100, false, 0.5f, {0, 0}},
        // More launches than an int counts: as many as the group holds, and none owed.
        LaunchCase{"RateBeyondTheCounterFillsTheCapacity", 7.4e20f, -1, 5, true, 0.02f, {5, 5}},
        LaunchCase{"StepBeyondTheCounterFillsTheCapacity", 40.0f, -1, 5, true, 1.0e30f, {5, 5}},
        LaunchCase{"RateBeyondTheCounterEmptiesNoMoreThanTheTank", 1.0e20f, 7, 100, true, 0.02f, {7, 7}},
        LaunchCase{"RateNotANumberMakesNone", std::numeric_limits<float>::quiet_NaN(), -1, 100, true, 0.5f, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The emitter is given as a function, so it is created inside the running test and not while the
// parameter list is being built.
struct VelocityCase {
    const char* name;
    Emitter* (*make)();
    bool planar;
    Vector3D expected;
};

// The vector gives a direction, not a speed: its length is 5, so a force of 10 launches at 3/5 and
// 4/5 of 10, which is (6, 8, 0).
Emitter* straightSlanted() { return StraightEmitter::create(Vector3D(3.0f, 4.0f, 0.0f)); }
Emitter* straightOutOfScreen() { return StraightEmitter::create(Vector3D(3.0f, 0.0f, 4.0f)); }
// With both angles zero the cone closes onto its axis, which leaves the random draw a single
// direction and makes the velocity exact.
Emitter* sphericNarrow() { return SphericEmitter::create(Vector3D(0.0f, 2.0f, 0.0f), 0.0f, 0.0f); }
Emitter* normalToPlane()
{
    Emitter* e = NormalEmitter::create();
    e->setZone(Plane::create(Vector3D(), Vector3D(0.0f, -1.0f, 0.0f)));
    return e;
}
// The cast down is unchecked and holds because normalToPlane creates a NormalEmitter; keep the two
// in step.
Emitter* normalInverted()
{
    Emitter* e = normalToPlane();
    static_cast<NormalEmitter*>(e)->setInverted(true);
    return e;
}
Emitter* staticOne() { return StaticEmitter::create(); }

void PrintTo(const VelocityCase& c, std::ostream* out) { *out << c.name; }

class EmitterVelocity : public SparkWorld, public ::testing::WithParamInterface<VelocityCase> {};

TEST_P(EmitterVelocity, LaunchesAtTheForceAlongTheKindsDirection)
{
    const VelocityCase& c = GetParam();
    Emitter* e = c.make();
    // A negative flow with a tank of 1 launches one particle in the first update, and equal force
    // bounds take the randomness out of its speed.
    e->setFlow(-1.0f);
    e->setTank(1);
    e->setForce(10.0f, 10.0f);
    e->setPlanar(c.planar);
    Group* group = groupWith(e);
    system(group)->update(0.1f);
    // An assertion that stops the test, since particle 0 is read next.
    ASSERT_EQ(group->getNbParticles(), 1u);
    expectNear(group->getParticle(0).velocity(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmitterVelocity,
    ::testing::Values(VelocityCase{"Straight", straightSlanted, false, {6.0f, 8.0f, 0.0f}},
                      VelocityCase{"StraightOutOfScreen", straightOutOfScreen, false, {6.0f, 0.0f, 8.0f}},
                      // Planar: the launch keeps its speed in the screen's plane.
                      VelocityCase{"StraightPlanar", straightOutOfScreen, true, {10.0f, 0.0f, 0.0f}},
                      VelocityCase{"SphericClosedCone", sphericNarrow, false, {0.0f, 10.0f, 0.0f}},
                      VelocityCase{"SphericClosedConePlanar", sphericNarrow, true, {0.0f, 10.0f, 0.0f}},
                      VelocityCase{"NormalOfThePlane", normalToPlane, false, {0.0f, -10.0f, 0.0f}},
                      VelocityCase{"NormalInverted", normalInverted, false, {0.0f, 10.0f, 0.0f}},
                      VelocityCase{"Static", staticOne, false, {0.0f, 0.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SparkWorld, RandomAndSphericLaunchesStayInTheScreensPlaneWhenPlanar)
{
    // The casts give both elements one type, without which the braced list could not be deduced.
    // The spheric axis leans 45 degrees out of the screen, so there is depth for the planar switch
    // to remove.
    for (Emitter* e : {static_cast<Emitter*>(RandomEmitter::create()),
                       static_cast<Emitter*>(SphericEmitter::create(Vector3D(1.0f, 0.0f, 1.0f), 0.5f, 2.0f))}) {
        e->setFlow(-1.0f);
        e->setTank(50);
        e->setForce(4.0f, 4.0f);
        e->setPlanar(true);
        Group* group = groupWith(e);
        system(group)->update(0.1f);
        ASSERT_EQ(group->getNbParticles(), 50u) << e->getClassName();
        for (const Particle& p : group->getParticles()) {
            EXPECT_EQ(p.velocity().z, 0.0f) << e->getClassName();
            // The speed must still be the full force: dropping z without rescaling the rest would
            // leave less than 4.
            EXPECT_NEAR(p.velocity().getNorm(), 4.0f, 1e-4f) << e->getClassName();
        }
    }
}

TEST_F(SparkWorld, SphericLaunchesLieBetweenItsTwoAngles)
{
    // Opening from 90 to 180 degrees: 45 to 90 degrees from the axis.
    Emitter* e = SphericEmitter::create(Vector3D(0.0f, 0.0f, 1.0f), 3.14159265f * 0.5f, 3.14159265f);
    e->setFlow(-1.0f);
    e->setTank(200);
    e->setForce(1.0f, 1.0f);
    // The capacity is passed to match the tank, so that all 200 launches fit.
    Group* group = groupWith(e, 200);
    system(group)->update(0.1f);
    for (const Particle& p : group->getParticles()) {
        // The axis is z and the force is 1, so z is the cosine of the angle to the axis. Rounding
        // can push it just past 1, where acos would return NaN, hence the clamp.
        const float fromAxis = std::acos(std::clamp(p.velocity().z, -1.0f, 1.0f));
        EXPECT_GE(fromAxis, 3.14159265f * 0.25f - 1e-3f);
        EXPECT_LE(fromAxis, 3.14159265f * 0.5f + 1e-3f);
    }
}

TEST_F(SparkWorld, ForcesAreDrawnBetweenTheTwoBounds)
{
    Emitter* e = StraightEmitter::create(Vector3D(1.0f, 0.0f, 0.0f));
    e->setFlow(-1.0f);
    e->setTank(100);
    e->setForce(2.0f, 5.0f);
    Group* group = groupWith(e);
    system(group)->update(0.1f);
    // Both start outside the range of forces on the far side, so the first particle replaces them.
    // The direction is +x, which makes velocity.x the speed.
    float low = 10.0f, high = 0.0f;
    for (const Particle& p : group->getParticles()) {
        low = std::min(low, p.velocity().x);
        high = std::max(high, p.velocity().x);
    }
    EXPECT_GE(low, 2.0f);
    EXPECT_LE(high, 5.0f);
    // Half a unit is a sixth of the range from 2 to 5. If the draws are even, 100 of them all miss
    // that sixth with a chance of about (5/6)^100, or 1 in 80 million.
    EXPECT_LT(low, 2.5f) << "the draws spread over the range";
    EXPECT_GT(high, 4.5f);
}

// Every zone kind launches from its place moved by the system's transform.
TEST_F(SparkWorld, ZonesLaunchWhereTheSystemsTransformPlacesThem)
{
    const Vector3D at(100.0f, 50.0f, 0.0f);
    // The predicate takes the particle's final position, so its numbers already include the
    // system's offset: the point (1, 2) is expected at (101, 52). The lambdas must stay without
    // captures to convert to a plain function pointer.
    struct ZoneCase {
        Zone* zone;
        bool (*where)(const Vector3D& p);
    };
    const ZoneCase cases[] = {
        {Point::create(Vector3D(1.0f, 2.0f, 0.0f)),
         [](const Vector3D& p) { return p == Vector3D(101.0f, 52.0f, 0.0f); }},
        {Ring::create(Vector3D(10.0f, 0.0f, 0.0f), Vector3D(0.0f, 0.0f, 1.0f), 2.0f, 5.0f),
         [](const Vector3D& p) {
             // The distance is taken from the ring's moved centre, 10 + 100 across and 0 + 50
             // down. The radii get a small tolerance for rounding, while z has to be exactly 0.
             const float r = std::hypot(p.x - 110.0f, p.y - 50.0f);
             return r >= 2.0f - 1e-3f && r <= 5.0f + 1e-3f && p.z == 0.0f;
         }},
        {Line::create(Vector3D(0.0f, 0.0f, 0.0f), Vector3D(10.0f, 0.0f, 0.0f)),
         [](const Vector3D& p) { return p.y == 50.0f && p.x >= 100.0f && p.x <= 110.0f; }},
        {AABox::create(Vector3D(0.0f, 0.0f, 0.0f), Vector3D(4.0f, 6.0f, 0.0f)),
         [](const Vector3D& p) { return std::fabs(p.x - 100.0f) <= 2.0f && std::fabs(p.y - 50.0f) <= 3.0f; }},
        {Plane::create(Vector3D(-5.0f, 5.0f, 0.0f)),
         [](const Vector3D& p) { return p == Vector3D(95.0f, 55.0f, 0.0f); }},
    };
    for (const ZoneCase& c : cases) {
        const std::string kind = c.zone->getClassName();
        Emitter* e = StaticEmitter::create();
        e->setZone(c.zone);
        e->setFlow(-1.0f);
        // Thirty launches sample the zones that pick a random place; for the point and the plane
        // they must all land on the same spot.
        e->setTank(30);
        Group* group = groupWith(e);
        system(group, at)->update(0.1f);
        ASSERT_EQ(group->getNbParticles(), 30u) << kind;
        for (const Particle& p : group->getParticles())
            EXPECT_TRUE(c.where(p.position())) << kind << " at " << p.position().x << ", " << p.position().y;
    }
}

TEST_F(SparkWorld, MovingTheTransformMovesLaterLaunches)
{
    Emitter* e = StaticEmitter::create();
    e->setZone(Point::create(Vector3D(1.0f, 1.0f, 0.0f)));
    // One launch a second over steps of 1 s gives one particle before the move and one after it.
    e->setFlow(1.0f);
    Group* group = groupWith(e);
    System* s = system(group);
    s->update(1.0f);
    s->setTransformPosition(Vector3D(20.0f, 30.0f, 0.0f));
    // The new position is applied here, ahead of the second update, so that the next launch uses
    // it.
    s->updateTransform();
    s->update(1.0f);
    ASSERT_EQ(group->getNbParticles(), 2u);
    // The older particle stays where it was launched: the transform places launches and does not
    // carry along particles already in flight.
    expectNear(group->getParticle(0).position(), Vector3D(1.0f, 1.0f, 0.0f));
    expectNear(group->getParticle(1).position(), Vector3D(21.0f, 31.0f, 0.0f));
}

} // namespace
} // namespace SPK::test
