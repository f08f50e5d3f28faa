// Models (parameter kinds, life and death), the alive rule, the factory's copy and destroy
// with shared parts, the owners the particle callbacks reach, the step settings and equal
// runs from equal seeds.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/spark/SparkTestWorld.h"

namespace SPK::test {
namespace {

// The constructor takes the enabled, mutable, random and interpolated flags in that order, and a
// parameter's mix of them decides how many values it needs. Size is only enabled and takes 1. Red
// is random and takes 2, the limits of the draw. Green is mutable and takes 2, birth and death.
// Blue is both and takes 4.
TEST(SparkModel, SetParamTakesOnlyTheNumberOfValuesTheFlagsAsk)
{
    Model model(FLAG_RED | FLAG_GREEN | FLAG_BLUE | FLAG_ALPHA | FLAG_SIZE, FLAG_GREEN | FLAG_BLUE,
                FLAG_RED | FLAG_BLUE | FLAG_MASS, FLAG_ALPHA);
    struct Case {
        ModelParam param;
        int values;
        bool taken;
    };
    // Each parameter is also offered a wrong count, so a setter that ignored the flags would show.
    // Alpha refuses 1 and 2 values alike because its values come from a curve.
    const Case cases[] = {
        {PARAM_SIZE, 1, true},  {PARAM_SIZE, 2, false},  {PARAM_RED, 2, true},   {PARAM_RED, 1, false},
        {PARAM_GREEN, 2, true}, {PARAM_GREEN, 4, false}, {PARAM_BLUE, 4, true},  {PARAM_BLUE, 2, false},
        {PARAM_ALPHA, 1, false}, {PARAM_ALPHA, 2, false}, {PARAM_MASS, 2, false}, // not enabled
    };
    for (const Case& c : cases) {
        // The count picks the overload. Anything other than 1 or 2 goes to the four-value call, so
        // a new row with another count would not test that count.
        const bool taken = c.values == 1   ? model.setParam(c.param, 0.5f)
                           : c.values == 2 ? model.setParam(c.param, 0.5f, 0.6f)
                                           : model.setParam(c.param, 0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_EQ(taken, c.taken) << "param " << c.param << " with " << c.values << " values";
    }
    // An interpolated parameter is filled through its curve instead of setParam; for the others
    // there is no curve and the pointer is null.
    EXPECT_NE(model.getInterpolator(PARAM_ALPHA), nullptr);
    EXPECT_EQ(model.getInterpolator(PARAM_SIZE), nullptr);
    EXPECT_EQ(model.getRandomFlags() & FLAG_MASS, 0u) << "flags of a parameter not enabled are dropped";
}

TEST(SparkInterpolator, IsLinearBetweenEntriesAndFlatBeyondThem)
{
    Interpolator curve;
    curve.addEntry(1.0f, 0.0f);
    curve.addEntry(0.0f, 0.0f);
    curve.addEntry(0.5f, 1.0f, 3.0f); // entries kept sorted whatever the order of adding
    // The second argument picks a place between an entry's two values. At 0.25, halfway from the
    // entry at 0 to the one at 0.5, the low side gives (0 + 1) / 2 = 0.5 and the high side (0 + 3)
    // / 2 = 1.5. At 0.5 the middle of 1 and 3 is 2.
    EXPECT_FLOAT_EQ(curve.interpolate(0.25f, 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(curve.interpolate(0.25f, 1.0f), 1.5f);
    EXPECT_FLOAT_EQ(curve.interpolate(0.5f, 0.5f), 2.0f);
    // Outside the entries the nearest end's value holds, which is 0 on both sides here; a curve
    // without entries gives 0 too.
    EXPECT_FLOAT_EQ(curve.interpolate(-1.0f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(curve.interpolate(2.0f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Interpolator().interpolate(0.3f, 0.0f), 0.0f);
}

// A particle of a 2-second life, its parameters read at birth and at half its life.
TEST_F(SparkWorld, ParametersFollowTheirKindOverTheLife)
{
    // One parameter for each kind: red and size constant, green mutable, blue mutable and random,
    // angle random only, alpha interpolated. Mass is left out on purpose, to read its default
    // below.
    Model* model = Model::create(FLAG_RED | FLAG_GREEN | FLAG_BLUE | FLAG_ALPHA | FLAG_SIZE | FLAG_ANGLE,
                                 FLAG_GREEN | FLAG_BLUE, FLAG_BLUE | FLAG_ANGLE, FLAG_ALPHA);
    // Equal limits take the chance out of the life, so a step of 0.5 s is exactly a quarter of it.
    model->setLifeTime(2.0f, 2.0f);
    ASSERT_TRUE(model->setParam(PARAM_RED, 0.25f));
    ASSERT_TRUE(model->setParam(PARAM_GREEN, 1.0f, 0.0f));
    // Blue draws its birth value from the first pair and its death value from the second. Equal
    // numbers within each pair make the draws known: 0.2 at birth and 0.6 at death.
    ASSERT_TRUE(model->setParam(PARAM_BLUE, 0.2f, 0.2f, 0.6f, 0.6f));
    ASSERT_TRUE(model->setParam(PARAM_ANGLE, 3.0f, 4.0f));
    model->getInterpolator(PARAM_ALPHA)->addEntry(0.0f, 0.0f);
    model->getInterpolator(PARAM_ALPHA)->addEntry(0.5f, 1.0f);
    model->getInterpolator(PARAM_ALPHA)->addEntry(1.0f, 0.0f);
    Group* group = groupWith(burst(1), 10, model);
    System* s = system(group);
    // A step of no length launches the burst without ageing it, so the reads below see the values
    // at birth.
    s->update(0.0f);
    const Particle& p = group->getParticle(0);
    EXPECT_FLOAT_EQ(p.getParamCurrentValue(PARAM_RED), 0.25f);
    EXPECT_FLOAT_EQ(p.getParamCurrentValue(PARAM_GREEN), 1.0f);
    EXPECT_FLOAT_EQ(p.getParamCurrentValue(PARAM_BLUE), 0.2f);
    EXPECT_FLOAT_EQ(p.getParamCurrentValue(PARAM_ALPHA), 0.0f);
    EXPECT_FLOAT_EQ(p.getParamCurrentValue(PARAM_SIZE), 1.0f) << "enabled without a value: the default";
    EXPECT_FLOAT_EQ(p.getParamCurrentValue(PARAM_MASS), 1.0f) << "not carried: the default";
    const float angle = p.getParamCurrentValue(PARAM_ANGLE);
    EXPECT_GE(angle, 3.0f);
    EXPECT_LE(angle, 4.0f);

    s->update(0.5f); // a quarter of the life
    // At a quarter of the life green is 1 - 1 x 0.25 = 0.75, blue is 0.2 + 0.4 x 0.25 = 0.3, and
    // alpha is halfway up to its entry at 0.5.
    EXPECT_FLOAT_EQ(group->getParticle(0).getParamCurrentValue(PARAM_GREEN), 0.75f);
    EXPECT_FLOAT_EQ(group->getParticle(0).getParamCurrentValue(PARAM_BLUE), 0.3f);
    EXPECT_FLOAT_EQ(group->getParticle(0).getParamCurrentValue(PARAM_ALPHA), 0.5f);
    EXPECT_FLOAT_EQ(group->getParticle(0).getParamCurrentValue(PARAM_ANGLE), angle) << "random, not mutable";

    // Written values stay until the model changes them again.
    group->getParticle(0).setParamCurrentValue(PARAM_RED, 0.9f);
    // This brings the particle to half its life, where alpha peaks at 1. Red is constant, so the
    // update has no reason to overwrite the 0.9.
    s->update(0.5f);
    EXPECT_FLOAT_EQ(group->getParticle(0).getParamCurrentValue(PARAM_RED), 0.9f);
    EXPECT_FLOAT_EQ(group->getParticle(0).getParamCurrentValue(PARAM_ALPHA), 1.0f);
}

TEST_F(SparkWorld, ParticlesDieAtTheEndOfTheirLifeAndTheImmortalNever)
{
    struct Case {
        bool immortal;
        float lifeMin, lifeMax;
        std::vector<std::size_t> counts; // after steps of 0.5 s
    };
    // The first count is taken after a step of no length and the later ones 0.5 s apart. A life of
    // 1 s is over at exactly 1.0 s, the third count, so reaching the limit already kills. The
    // immortal row runs to 2 s, twice its life.
    const Case cases[] = {
        {false, 1.0f, 1.0f, {3, 3, 0}},
        {false, 1.5f, 1.5f, {3, 3, 3, 0}},
        {true, 1.0f, 1.0f, {3, 3, 3, 3, 3}},
        {false, 0.0f, 0.0f, {0, 0}}, // a zero life makes none
    };
    for (const Case& c : cases) {
        Model* model = Model::create();
        model->setLifeTime(c.lifeMin, c.lifeMax);
        model->setImmortal(c.immortal);
        Group* group = groupWith(burst(3), 10, model);
        System* s = system(group);
        s->update(0.0f);
        for (std::size_t step = 0; step < c.counts.size(); ++step) {
            if (step > 0)
                s->update(0.5f);
            EXPECT_EQ(group->getNbParticles(), c.counts[step]) << "life " << c.lifeMax << " step " << step;
        }
    }
}

TEST_F(SparkWorld, ZeroSizesAndFlowsGiveNoNumbersThatAreNotNumbers)
{
    Model* model = Model::create(FLAG_SIZE | FLAG_ALPHA, FLAG_SIZE | FLAG_ALPHA);
    // Lives may be drawn at or close to zero, where a division of the age by the life would give
    // infinity or NaN.
    model->setLifeTime(0.0f, 0.5f);
    model->setParam(PARAM_SIZE, 0.0f, 0.0f);
    model->setParam(PARAM_ALPHA, 1.0f, 0.0f);
    Emitter* e = RandomEmitter::create();
    // At 0.05 s a step this asks for 5 particles each time, 100 over the 20 steps, against a
    // capacity of 50.
    e->setFlow(100.0f);
    // Without force the launch velocity has no length, so normalising it anywhere would divide by
    // zero.
    e->setForce(0.0f, 0.0f);
    Group* group = groupWith(e, 50, model);
    System* s = system(group);
    for (int n = 0; n < 20; ++n) {
        s->update(0.05f);
        for (const Particle& p : group->getParticles()) {
            ASSERT_TRUE(std::isfinite(p.position().x) && std::isfinite(p.velocity().y));
            ASSERT_TRUE(std::isfinite(p.getParamCurrentValue(PARAM_ALPHA)));
        }
    }
    EXPECT_LE(group->getNbParticles(), 50u);
}

TEST_F(SparkWorld, GravityAndFrictionMoveEveryParticle)
{
    Emitter* e = StraightEmitter::create(Vector3D(1.0f, 0.0f, 0.0f));
    e->setForce(8.0f, 8.0f);
    e->setFlow(-1.0f);
    e->setTank(1);
    Group* group = groupWith(e);
    group->setGravity(Vector3D(0.0f, 10.0f, 0.0f));
    group->setFriction(1.0f);
    System* s = system(group);
    // Launches the particle at the origin at speed 8 before gravity and friction have had any time
    // to act.
    s->update(0.0f);
    s->update(0.5f);
    // v = ((8, 0) + (0, 10) x 0.5) x (1 - 1 x 0.5); then the move of 0.5 s.
    expectNear(group->getParticle(0).velocity(), Vector3D(4.0f, 2.5f, 0.0f));
    // The move uses the velocity after gravity and friction: 4 x 0.5 = 2. With the velocity from
    // before the step x would be 4.
    expectNear(group->getParticle(0).position(), Vector3D(2.0f, 1.25f, 0.0f));
}

TEST_F(SparkWorld, SystemLivesWhileAGroupHoldsParticlesOrAnEmitterCanLaunch)
{
    struct Case {
        const char* name;
        float flow;
        int tank;
        bool active;
        std::vector<bool> alive; // after steps of 0.6 s, particles living 1 s
    };
    // In the tank of one, a flow of 1 a second has only 0.6 of a particle due after the first
    // step, so the launch falls in the second. The particle is still there after the third step
    // and gone after the fourth, when the empty tank leaves nothing to wait for.
    const Case cases[] = {
        {"burst", -1.0f, 2, true, {true, true, false}},
        {"endless", 1.0f, -1, true, {true, true, true, true}},
        {"stopped", 1.0f, -1, false, {false}},
        {"tank of one", 1.0f, 1, true, {true, true, true, false}}, // alive before its launch
        {"no flow", 0.0f, 5, true, {false}},
    };
    for (const Case& c : cases) {
        Model* model = Model::create();
        model->setLifeTime(1.0f, 1.0f);
        Emitter* e = StaticEmitter::create();
        e->setFlow(c.flow);
        e->setTank(c.tank);
        e->setActive(c.active);
        System* s = system(groupWith(e, 10, model));
        for (std::size_t step = 0; step < c.alive.size(); ++step)
            EXPECT_EQ(s->update(0.6f), c.alive[step]) << c.name << " step " << step;
    }
    System* empty = System::create();
    EXPECT_FALSE(empty->update(0.1f)) << "no group";
    // This system was made without the fixture's helper, so it is not in the list TearDown
    // destroys.
    Factory::destroy(empty);
}

TEST_F(SparkWorld, FactoryCopiesOwnedPartsAndSharesTheShared)
{
    Model* model = Model::create();
    // The shared mark has to be set before the factory sees the part: it makes copy hold the same
    // object and makes destroy leave it alone.
    model->setShared(true);
    model->setImmortal(true);
    Modifier* shared = LinearForce::create(nullptr, ALWAYS, Vector3D(0.0f, 1.0f, 0.0f));
    shared->setShared(true);
    Emitter* e = burst(2, Vector3D(3.0f, 4.0f, 0.0f));
    Group* group = groupWith(e, 10, model);
    group->addModifier(shared);
    // Neither the destroyer nor its zone is marked shared, so both must come out of the copy as
    // new objects. The box is far from the burst at (3, 4), so the counts of 2 below are not
    // touched.
    group->addModifier(Destroyer::create(AABox::create(Vector3D(50.0f, 0.0f, 0.0f), Vector3D(1.0f, 1.0f, 1.0f))));
    group->setName("sparks");
    System* original = system(group);

    System* copy = Factory::copy(original);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->getGroups().size(), 1u);
    Group* copied = copy->getGroups()[0];
    EXPECT_NE(copied, group);
    EXPECT_EQ(copied->getName(), "sparks");
    EXPECT_EQ(copied->getModel(), model) << "shared: held, not copied";
    EXPECT_EQ(copied->getModifiers()[0], shared);
    EXPECT_NE(copied->getModifiers()[1], group->getModifiers()[1]);
    EXPECT_NE(copied->getModifiers()[1]->getZone(), group->getModifiers()[1]->getZone());
    ASSERT_NE(copied->getEmitters()[0], e);
    EXPECT_NE(copied->getEmitters()[0]->getZone(), e->getZone());

    // Each runs on its own: the copy's tank is its own.
    EXPECT_TRUE(copy->update(0.1f));
    // The copy was taken before any update, with the tank still full. If the two held one emitter,
    // this burst would empty the original's tank and the later count of 2 would fail.
    EXPECT_EQ(copied->getNbParticles(), 2u);
    EXPECT_EQ(group->getNbParticles(), 0u);

    // Destroying the copy leaves the shared parts to the original (the sanitizer checks
    // that nothing is freed twice or lost).
    Factory::destroy(copy);
    EXPECT_TRUE(original->update(0.1f));
    EXPECT_EQ(group->getNbParticles(), 2u);
    Factory::destroy(original);
    // The helper had listed the original, which is destroyed by now; left in the list, it would be
    // destroyed a second time by TearDown.
    owned_.clear();
    EXPECT_TRUE(model->isImmortal()) << "the shared model outlives its holders";
    // The factory leaves shared parts to whoever made them, so the test frees them itself, and
    // only after both systems that held them are gone.
    delete model;
    delete shared;
}

TEST_F(SparkWorld, FactoryDestroysAPartHeldByTwoGroupsOnce)
{
    // The model and the modifier are not marked shared, so the single destroy call owns them
    // although it reaches each through two groups.
    Model* model = Model::create();
    System* s = System::create();
    Modifier* both = Rotator::create();
    for (int n = 0; n < 2; ++n) {
        Group* g = Group::create(model, 5);
        g->addModifier(both);
        s->addGroup(g);
    }
    Factory::destroy(s); // the sanitizer reports a double free or a leak
    SUCCEED();
}

struct Owner {
    std::string name;
    std::vector<Vector3D> births;
    int deaths = 0;
};

void recordBirth(Group& group, Particle& particle)
{
    // The cast is unchecked: a group with this callback needs an Owner set before its first
    // particle is born, or the pointer followed here is null or of another type.
    static_cast<Owner*>(getGroupOwner(&group))->births.push_back(particle.position());
}
void recordDeath(Group& group, Particle& /*particle*/) { ++static_cast<Owner*>(getGroupOwner(&group))->deaths; }

TEST_F(SparkWorld, CallbacksReachTheOwnerOfTheirGroup)
{
    Owner first{"first", {}, 0}, second{"second", {}, 0};
    System* s = System::create();
    owned_.push_back(s);
    Group* groups[2];
    Owner* owners[2] = {&first, &second};
    // The groups differ in both count and place, 1 particle at x = 0 and 2 at x = 1, so a callback
    // reaching the wrong owner shows in the numbers.
    for (int n = 0; n < 2; ++n) {
        Model* model = Model::create();
        model->setLifeTime(1.0f, 1.0f);
        groups[n] = groupWith(burst(n + 1, Vector3D(float(n), 0.0f, 0.0f)), 10, model);
        groups[n]->setCustomBirth(recordBirth);
        groups[n]->setCustomDeath(recordDeath);
        setGroupOwner(groups[n], owners[n]);
        s->addGroup(groups[n]);
    }
    s->update(0.1f);
    ASSERT_EQ(first.births.size(), 1u);
    ASSERT_EQ(second.births.size(), 2u);
    EXPECT_EQ(second.births[1], Vector3D(1.0f, 0.0f, 0.0f));
    // Takes the particles past their life of 1 s, so the deaths must match the births.
    s->update(1.0f);
    EXPECT_EQ(first.deaths, 1);
    EXPECT_EQ(second.deaths, 2);

    // A copy has no owner until one is given; a destroyed group leaves the table.
    Group* copy = Factory::copy(groups[0]);
    EXPECT_EQ(getGroupOwner(copy), nullptr);
    Factory::destroy(copy);
    // The group is taken out before it is destroyed, because the system stays alive until TearDown
    // and would otherwise still hold it.
    s->removeGroup(groups[1]);
    Factory::destroy(groups[1]);
    EXPECT_EQ(getGroupOwner(groups[1]), nullptr);
    EXPECT_EQ(getGroupOwner(groups[0]), &first);
}

TEST_F(SparkWorld, EqualSeedsGiveEqualRuns)
{
    const auto run = [this](std::uint32_t seed) {
        // Seeding comes before anything is made or launched, so no draw of the run can depend on
        // what ran earlier.
        randomSeed(seed);
        Model* model = Model::create(FLAG_SIZE | FLAG_ALPHA, FLAG_NONE, FLAG_SIZE | FLAG_ALPHA);
        model->setLifeTime(0.5f, 1.5f);
        model->setParam(PARAM_SIZE, 1.0f, 5.0f);
        model->setParam(PARAM_ALPHA, 0.0f, 1.0f);
        Emitter* e = SphericEmitter::create(Vector3D(0.0f, -1.0f, 0.0f), 0.0f, 2.0f);
        e->setZone(Ring::create(Vector3D(), Vector3D(0.0f, 0.0f, 1.0f), 0.0f, 20.0f));
        // 200 a second over 30 steps of 0.02 s makes about 120 particles, well under the capacity
        // of 500, so the limit does not shape the result.
        e->setFlow(200.0f);
        e->setForce(10.0f, 50.0f);
        Group* group = groupWith(e, 500, model);
        System* s = system(group);
        for (int n = 0; n < 30; ++n)
            s->update(0.02f);
        std::vector<float> values;
        // Five numbers for each particle go into one flat list, so comparing two runs also
        // compares how many particles are left and their order.
        for (const Particle& p : group->getParticles())
            values.insert(values.end(), {p.position().x, p.position().y, p.getParamCurrentValue(PARAM_SIZE),
                                         p.getParamCurrentValue(PARAM_ALPHA), p.getLifeTime()});
        return values;
    };
    const std::vector<float> a = run(1234);
    EXPECT_FALSE(a.empty());
    // Compared exactly, without a tolerance: the same seed must repeat the same arithmetic bit for
    // bit.
    EXPECT_EQ(a, run(1234));
    EXPECT_NE(a, run(4321));
}

TEST(SparkRandom, GivesFifteenBitValuesAndRangesWithBothEnds)
{
    randomSeed(99);
    // Both start at the opposite end of the range, so the expected limits can only come from
    // values really drawn.
    int low = 32767, high = 0;
    // Evenly spread draws would hit each of the 32768 values only about 3 times here, so meeting
    // both ends is likely but not certain. The fixed seed is what makes the result repeatable;
    // another seed or count may miss an end.
    for (int n = 0; n < 100000; ++n) {
        const int v = random15();
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 32767);
    for (int n = 0; n < 1000; ++n) {
        const float v = random(2.0f, 3.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 3.0f);
    }
}

TEST_F(SparkWorld, StepSettingsClampAndSplitLongStepsAndGatherShortOnes)
{
    struct Case {
        const char* name;
        bool clamp;
        bool adaptive;
        std::vector<float> steps;
        float travelled; // at one unit a second
    };
    // The clamp cuts a step of 1 s to 0.1 s, split or not. Without it, 0.35 s is walked in parts
    // of at most 0.1 s and nothing is lost. Steps under the 0.01 s minimum are saved up: 0.008 s
    // moves nothing yet, and a third step makes 0.012 s, which is then travelled whole.
    const Case cases[] = {
        {"real", false, false, {1.0f}, 1.0f},
        {"clamped", true, false, {1.0f}, 0.1f},
        {"clamped and split", true, true, {1.0f}, 0.1f},
        {"split without a clamp", false, true, {0.35f}, 0.35f},
        {"short steps gathered", false, true, {0.004f, 0.004f}, 0.0f},
        {"short steps stepped once gathered", false, true, {0.004f, 0.004f, 0.004f}, 0.012f},
    };
    for (const Case& c : cases) {
        System::setClampStep(c.clamp, 0.1f);
        Group* group = launchedAlongX();
        // This has to follow the launch, because launchedAlongX switches back to real steps; set
        // earlier, the adaptive step would be lost.
        if (c.adaptive)
            System::useAdaptiveStep(0.01f, 0.1f);
        for (const float step : c.steps)
            steppedSystem_->update(step);
        // At one unit a second, x is simply the time the system really simulated.
        EXPECT_NEAR(group->getParticle(0).position().x, c.travelled, 1e-5f) << c.name;
    }
}

TEST_F(SparkWorld, StepsSplitFinerThanCanBeCountedTakeTheMostPartsAndTravelTheWholeWay)
{
    // A 2 s step over 1e-30 gives 2e30 parts, more than an integer type can hold, and over the
    // smallest denormal the quotient overflows a float to infinity. Converting either to an
    // integer unchecked would be undefined.
    for (const float longest : {1.0e-30f, std::numeric_limits<float>::denorm_min()}) {
        SCOPED_TRACE(longest);
        Group* group = launchedAlongX();
        // A minimum of 0 turns off the gathering of short steps, so only the splitting is at work.
        System::useAdaptiveStep(0.0f, longest);
        steppedSystem_->update(2.0f);
        System::useRealStep();
        // Wider than the 1e-5 of the test above, since adding up a great many small moves gathers
        // rounding error.
        EXPECT_NEAR(group->getParticle(0).position().x, 2.0f, 1e-3f);
    }
}

} // namespace
} // namespace SPK::test
