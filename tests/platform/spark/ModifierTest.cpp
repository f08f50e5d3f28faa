// Modifiers and their triggers: one particle (or two) launched with a known velocity and
// stepped by hand-computable amounts.
#include <cmath>
#include <string>

#include "platform/spark/SparkTestWorld.h"

namespace SPK::test {
namespace {

constexpr float HALF_PI = 1.57079632679f;

class Modifiers : public SparkWorld {
protected:
    // One particle at `at` launched with `velocity` (a straight emitter of that force),
    // in a group with the modifier; the system is stepped once by a zero step so the
    // particle exists before the steps the test makes.
    Group* oneParticle(const Vector3D& at, const Vector3D& velocity, Modifier* modifier, Model* model = nullptr)
    {
        Emitter* e = StraightEmitter::create(velocity);
        const float speed = velocity.getNorm();
        e->setForce(speed, speed);
        e->setZone(Point::create(at));
        e->setFlow(-1.0f);
        e->setTank(1);
        Group* group = groupWith(e, 10, model);
        if (modifier != nullptr)
            group->addModifier(modifier);
        system_ = system(group);
        system_->update(0.0f);
        return group;
    }
    System* system_ = nullptr;
};

TEST_F(Modifiers, LinearForceAddsForceTimesFactorTimesStep)
{
    struct Case {
        ForceFactor factor;
        float expectedSpeed; // after one step of 0.5 s with force 10 and size 2
    };
    for (const Case c : {Case{FACTOR_NONE, 5.0f}, Case{FACTOR_LINEAR, 10.0f}, Case{FACTOR_SQUARE, 20.0f}}) {
        Model* model = Model::create(FLAG_SIZE);
        model->setImmortal(true);
        model->setParam(PARAM_SIZE, 2.0f);
        Group* g = oneParticle(Vector3D(), Vector3D(), LinearForce::create(nullptr, ALWAYS, Vector3D(0.0f, 10.0f, 0.0f),
                                                                           c.factor, PARAM_SIZE),
                               model);
        system_->update(0.5f);
        expectNear(g->getParticle(0).velocity(), Vector3D(0.0f, c.expectedSpeed, 0.0f));
        // The force acts after the motion: the particle moves by it on the next step.
        expectNear(g->getParticle(0).position(), Vector3D());
        system_->update(0.5f);
        expectNear(g->getParticle(0).position(), Vector3D(0.0f, c.expectedSpeed * 0.5f, 0.0f));
    }
}

// A destroyer over a box 10 wide around the origin, with each trigger, and particles
// moving between the places given: whether the trigger kills.
TEST_F(Modifiers, TriggersTestThePositionsBeforeAndAfterTheStep)
{
    struct Case {
        int trigger;
        float fromX; // moving along x by one unit a second, one step of 1 s
        bool killed;
    };
    const Case cases[] = {
        {ALWAYS, 20.0f, true},          {INSIDE_ZONE, 0.0f, true},      {INSIDE_ZONE, 20.0f, false},
        {OUTSIDE_ZONE, 20.0f, true},    {OUTSIDE_ZONE, 0.0f, false},    {INTERSECT_ZONE, 4.5f, true},
        {INTERSECT_ZONE, 0.0f, false},  {INTERSECT_ZONE, -5.5f, true},  {ENTER_ZONE, -5.5f, true},
        {ENTER_ZONE, 4.5f, false},      {ENTER_ZONE, 0.0f, false},      {EXIT_ZONE, 4.5f, true},
        {EXIT_ZONE, -5.5f, false},      {EXIT_ZONE, 20.0f, false},
    };
    for (const Case& c : cases) {
        Group* g = oneParticle(Vector3D(c.fromX, 0.0f, 0.0f), Vector3D(1.0f, 0.0f, 0.0f),
                               Destroyer::create(AABox::create(Vector3D(), Vector3D(10.0f, 10.0f, 10.0f)), c.trigger));
        system_->update(1.0f);
        EXPECT_EQ(g->getNbParticles(), c.killed ? 0u : 1u) << "trigger " << c.trigger << " from " << c.fromX;
    }
}

TEST_F(Modifiers, ObstacleBouncesAtTheCrossingPoint)
{
    // A floor at y = 10 (inside is below it on screen: normal pointing up, -y).
    Group* g = oneParticle(Vector3D(0.0f, 9.0f, 0.0f), Vector3D(2.0f, 4.0f, 0.0f),
                           Obstacle::create(Plane::create(Vector3D(0.0f, 10.0f, 0.0f), Vector3D(0.0f, -1.0f, 0.0f)),
                                            INTERSECT_ZONE, 0.5f, 0.25f));
    system_->update(0.5f); // would reach (1, 11)
    const Particle& p = g->getParticle(0);
    expectNear(p.position(), Vector3D(0.5f, 10.0f, 0.0f));
    expectNear(p.velocity(), Vector3D(0.5f, -2.0f, 0.0f));
}

TEST_F(Modifiers, PointMassPullsByMassOverSquaredDistance)
{
    struct Case {
        float distance;
        float minDistance;
        float expected; // speed gained in 1 s with mass 100
    };
    for (const Case c : {Case{10.0f, 1.0f, 1.0f}, Case{5.0f, 1.0f, 4.0f}, Case{5.0f, 10.0f, 1.0f}}) {
        Group* g = oneParticle(Vector3D(), Vector3D(),
                               PointMass::create(Point::create(Vector3D(c.distance, 0.0f, 0.0f)), ALWAYS, 100.0f,
                                                 c.minDistance));
        system_->update(1.0f);
        expectNear(g->getParticle(0).velocity(), Vector3D(c.expected, 0.0f, 0.0f));
    }
}

TEST_F(Modifiers, VortexTurnsAndDrawsInAndTheAnchorHoldsTheOwnMotionBack)
{
    struct Case {
        const char* name;
        Vector3D velocity;
        float attraction;
        bool anchor;
        Vector3D expected; // after 1 s at a quarter turn a second around the origin
    };
    const Case cases[] = {
        {"turn", {}, 0.0f, false, {0.0f, 10.0f, 0.0f}},
        {"turn and draw in", {}, 2.0f, false, {0.0f, 8.0f, 0.0f}},
        {"own motion turned too", {5.0f, 0.0f, 0.0f}, 0.0f, false, {0.0f, 15.0f, 0.0f}},
        {"anchored", {5.0f, 0.0f, 0.0f}, 0.0f, true, {0.0f, 10.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Vortex* vortex = Vortex::create(Vector3D(), Vector3D(0.0f, 0.0f, 1.0f), HALF_PI, c.attraction);
        vortex->setAnchor(c.anchor);
        Group* g = oneParticle(Vector3D(10.0f, 0.0f, 0.0f), c.velocity, vortex);
        system_->update(1.0f);
        expectNear(g->getParticle(0).position(), c.expected, 1e-3f);
        if (HasFailure()) {
            ADD_FAILURE() << c.name;
            return;
        }
    }
}

TEST_F(Modifiers, RotatorAdvancesTheAngleByTheRotationSpeed)
{
    Model* model = Model::create(FLAG_ANGLE | FLAG_ROTATION_SPEED);
    model->setImmortal(true);
    model->setParam(PARAM_ANGLE, 1.0f);
    model->setParam(PARAM_ROTATION_SPEED, 3.0f);
    Group* g = oneParticle(Vector3D(), Vector3D(), Rotator::create(), model);
    system_->update(0.5f);
    EXPECT_FLOAT_EQ(g->getParticle(0).getParamCurrentValue(PARAM_ANGLE), 2.5f);
}

TEST_F(Modifiers, ModifierGroupAppliesItsModifiersOnlyWhereTriggered)
{
    for (const float x : {0.0f, 50.0f}) {
        ModifierGroup* together = ModifierGroup::create(AABox::create(Vector3D(), Vector3D(10.0f, 10.0f, 10.0f)));
        together->addModifier(LinearForce::create(nullptr, ALWAYS, Vector3D(0.0f, 4.0f, 0.0f)));
        Group* g = oneParticle(Vector3D(x, 0.0f, 0.0f), Vector3D(), together);
        system_->update(1.0f);
        expectNear(g->getParticle(0).velocity(), Vector3D(0.0f, x == 0.0f ? 4.0f : 0.0f, 0.0f));
    }
}

TEST_F(Modifiers, CollisionExchangesTheVelocitiesOfEqualMasses)
{
    // Two particles of size 2 one unit apart, closing at 2 units a second.
    Model* model = Model::create(FLAG_SIZE | FLAG_MASS);
    model->setImmortal(true);
    model->setParam(PARAM_SIZE, 2.0f);
    model->setParam(PARAM_MASS, 1.0f);
    Group* g = Group::create(model, 10);
    for (const float x : {0.0f, 1.0f}) {
        Emitter* e = StraightEmitter::create(Vector3D(x == 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f));
        e->setForce(1.0f, 1.0f);
        e->setZone(Point::create(Vector3D(x, 0.0f, 0.0f)));
        e->setFlow(-1.0f);
        e->setTank(1);
        g->addEmitter(e);
    }
    g->addModifier(Collision::create(1.0f, 1.0f));
    System* s = system(g);
    s->update(0.0f);
    s->update(0.1f);
    ASSERT_EQ(g->getNbParticles(), 2u);
    expectNear(g->getParticle(0).velocity(), Vector3D(-1.0f, 0.0f, 0.0f));
    expectNear(g->getParticle(1).velocity(), Vector3D(1.0f, 0.0f, 0.0f));
}

TEST_F(Modifiers, ModifierZonesFollowTheSystemsTransform)
{
    // The destroyer's box is around the origin of the system, placed at (100, 0).
    Group* g = oneParticle(Vector3D(), Vector3D(1.0f, 0.0f, 0.0f),
                           Destroyer::create(AABox::create(Vector3D(), Vector3D(4.0f, 4.0f, 4.0f)), INSIDE_ZONE));
    system_->update(1.0f);
    EXPECT_EQ(g->getNbParticles(), 0u) << "inside the box at the origin";
    Group* moved = oneParticle(Vector3D(), Vector3D(1.0f, 0.0f, 0.0f),
                               Destroyer::create(AABox::create(Vector3D(), Vector3D(4.0f, 4.0f, 4.0f)), INSIDE_ZONE));
    system_->setTransformPosition(Vector3D(100.0f, 0.0f, 0.0f));
    system_->updateTransform();
    system_->update(1.0f);
    EXPECT_EQ(moved->getNbParticles(), 1u) << "the box went with the transform, the particle stayed";
}

} // namespace
} // namespace SPK::test
