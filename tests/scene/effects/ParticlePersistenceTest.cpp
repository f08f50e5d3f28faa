/*
 * Writes particle definitions, the manager's library and running effects into a Boost binary
 * archive in memory, reads them back through SnapshotIArchive and compares the two. The filling
 * helpers build objects with known values, a round trip copies them by value or through a base
 * pointer, and the expectSame helpers walk both sides field by field, following nested layers
 * recursively. Other tests pin the default values, show who owns attached effects, and check that
 * a layer with uneven curve lists is refused. The library test works on the process-wide
 * ParticleManager, so it empties that library when it is done.
 */
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "scene/object/SnapshotIArchive.h"
#include <boost/archive/binary_oarchive.hpp>
#include <gtest/gtest.h>

#include "scene/core/TypeRegistration.h"
#include "scene/effects/EParticle.h"
#include "scene/effects/EParticleDef.h"
#include "scene/effects/ParticleManager.h"
#include "support/DynamicType.h"
#include "support/StillEffect.h"

namespace vantor {
namespace {

// Reads into an object the caller supplies instead of returning a new one, so a test can fill
// `back` beforehand and see whether reading replaces its old content.
template <class T>
void valueRoundTrip(const T& object, T& back)
{
    std::stringstream buffer;
    {
        // The inner block destroys the output archive before the buffer is read, so whatever the
        // archive still writes when it closes is already in the stream.
        boost::archive::binary_oarchive out(buffer);
        // Boost numbers classes in the order they are registered, so both archives run the same
        // registration before the first object passes through them.
        registerTypes(out);
        out << object;
    }
    vantor::SnapshotIArchive in(buffer);
    registerTypes(in);
    in >> back;
}

// Saves through a pointer to the base, so the archive has to record the real class and create that
// class again on reading. The caller keeps ownership of `object` and gets a second, independent
// object back.
template <class Base>
std::unique_ptr<Base> pointerRoundTrip(Base* object)
{
    std::stringstream buffer;
    {
        boost::archive::binary_oarchive out(buffer);
        registerTypes(out);
        // Boost's saving operators are meant for const objects. The const here applies to the
        // pointer, not to the object it points to.
        Base* const saved = object;
        out << saved;
    }
    vantor::SnapshotIArchive in(buffer);
    registerTypes(in);
    Base* back = nullptr;
    in >> back;
    // Reading a pointer allocates the object it sets, so ownership passes to the caller here.
    return std::unique_ptr<Base>(back);
}

// Comparing the records field by field is what a test of their stored form needs, so
// the comparison walks every field the archive writes.
#define EXPECT_SAME_V2(a, b) \
    EXPECT_EQ((a).x_, (b).x_); \
    EXPECT_EQ((a).y_, (b).y_)
// Expands to three separate statements and evaluates its arguments more than once, so it needs
// braces under an if or a loop, and arguments without side effects.
#define EXPECT_SAME_V3(a, b) \
    EXPECT_SAME_V2(a, b); \
    EXPECT_EQ((a).rho_, (b).rho_)

// Numbers are compared exactly, without a tolerance, because a binary archive keeps their bits. A
// NaN would therefore count as different even if it came back unchanged.
void expectSameZone(const EZone& a, const EZone& b)
{
    EXPECT_EQ(a.type_, b.type_);
    EXPECT_SAME_V2(a.delta_, b.delta_);
    EXPECT_SAME_V3(a.normal_, b.normal_);
    EXPECT_EQ(a.minradius_, b.minradius_);
    EXPECT_EQ(a.radius_, b.radius_);
    EXPECT_SAME_V2(a.p0_, b.p0_);
    EXPECT_SAME_V2(a.p1_, b.p1_);
    EXPECT_SAME_V3(a.dimension_, b.dimension_);
}

void expectSameTimeLine(const ETimeLine& a, const ETimeLine& b)
{
    EXPECT_EQ(a.type_, b.type_);
    // A failed ASSERT leaves just this function, which protects the indexing below; the caller
    // carries on with its next checks.
    ASSERT_EQ(a.timeLines_.size(), b.timeLines_.size());
    for (std::size_t i = 0; i < a.timeLines_.size(); ++i) {
        EXPECT_EQ(a.timeLines_[i].time_, b.timeLines_[i].time_);
        EXPECT_EQ(a.timeLines_[i].value1_, b.timeLines_[i].value1_);
        EXPECT_EQ(a.timeLines_[i].value2_, b.timeLines_[i].value2_);
        EXPECT_EQ(a.timeLines_[i].value3_, b.timeLines_[i].value3_);
    }
}

// Lists are compared by position, so the same entries in another order fail. The function calls
// itself for internalParticles_ and ends at layers that hold none.
void expectSameLayerDef(const EParticleLayerDef& a, const EParticleLayerDef& b)
{
    EXPECT_EQ(a.name_, b.name_);
    EXPECT_EQ(a.baseSize_, b.baseSize_);
    EXPECT_EQ(a.lifeTime_, b.lifeTime_);
    EXPECT_EQ(a.lifeTimeMin_, b.lifeTimeMin_);
    EXPECT_EQ(a.lifeTimeMax_, b.lifeTimeMax_);
    EXPECT_SAME_V2(a.delta_, b.delta_);
    EXPECT_SAME_V2(a.position_, b.position_);
    EXPECT_EQ(a.hide_, b.hide_);
    EXPECT_SAME_V2(a.gravity_, b.gravity_);
    ASSERT_EQ(a.emitters_.size(), b.emitters_.size());
    for (std::size_t i = 0; i < a.emitters_.size(); ++i) {
        const EEmitter& x = a.emitters_[i];
        const EEmitter& y = b.emitters_[i];
        EXPECT_EQ(x.name_, y.name_);
        EXPECT_EQ(x.type_, y.type_);
        EXPECT_EQ(x.angleA_, y.angleA_);
        EXPECT_EQ(x.angleB_, y.angleB_);
        EXPECT_EQ(x.group_, y.group_);
        EXPECT_EQ(x.flow_, y.flow_);
        EXPECT_EQ(x.tank_, y.tank_);
        EXPECT_EQ(x.forceMin_, y.forceMin_);
        EXPECT_EQ(x.forceMax_, y.forceMax_);
        EXPECT_SAME_V3(x.direction_, y.direction_);
        expectSameZone(x.zone_, y.zone_);
        expectSameTimeLine(x.flowTimeLine_, y.flowTimeLine_);
        expectSameTimeLine(x.forceTimeLine_, y.forceTimeLine_);
        expectSameTimeLine(x.directionTimeLine_, y.directionTimeLine_);
    }
    ASSERT_EQ(a.modifiers_.size(), b.modifiers_.size());
    for (std::size_t i = 0; i < a.modifiers_.size(); ++i) {
        const EModifier& x = a.modifiers_[i];
        const EModifier& y = b.modifiers_[i];
        EXPECT_EQ(x.name_, y.name_);
        EXPECT_EQ(x.type_, y.type_);
        EXPECT_SAME_V3(x.force_, y.force_);
        EXPECT_SAME_V3(x.position_, y.position_);
        EXPECT_SAME_V3(x.direction_, y.direction_);
        EXPECT_EQ(x.scale_, y.scale_);
        EXPECT_EQ(x.elasticity_, y.elasticity_);
        EXPECT_EQ(x.bouncingRatio_, y.bouncingRatio_);
        EXPECT_EQ(x.friction_, y.friction_);
        EXPECT_EQ(x.mass_, y.mass_);
        EXPECT_EQ(x.minDistance_, y.minDistance_);
        EXPECT_EQ(x.rotationSpeed_, y.rotationSpeed_);
        EXPECT_EQ(x.attractionSpeed_, y.attractionSpeed_);
        expectSameZone(x.zone_, y.zone_);
        EXPECT_EQ(x.trigger_, y.trigger_);
        EXPECT_EQ(x.forceFactorType_, y.forceFactorType_);
        EXPECT_EQ(x.modelParam_, y.modelParam_);
    }
    EXPECT_EQ(a.renderer_.texturePath_, b.renderer_.texturePath_);
    EXPECT_EQ(a.renderer_.noGlow_, b.renderer_.noGlow_);
    EXPECT_EQ(a.renderer_.noAlign_, b.renderer_.noAlign_);
    EXPECT_EQ(a.renderer_.scaleX_, b.renderer_.scaleX_);
    EXPECT_EQ(a.renderer_.scaleY_, b.renderer_.scaleY_);
    EXPECT_EQ(a.renderer_.rowTextureCount_, b.renderer_.rowTextureCount_);
    EXPECT_EQ(a.renderer_.columnTextureCount_, b.renderer_.columnTextureCount_);
    ASSERT_EQ(a.model_.params_.size(), b.model_.params_.size());
    for (std::size_t i = 0; i < a.model_.params_.size(); ++i) {
        const EModelParam& x = a.model_.params_[i];
        const EModelParam& y = b.model_.params_[i];
        EXPECT_EQ(x.type_, y.type_);
        EXPECT_EQ(x.isMutable_, y.isMutable_);
        EXPECT_EQ(x.isRandom_, y.isRandom_);
        EXPECT_EQ(x.isInterpolated_, y.isInterpolated_);
        // Checked for each parameter, since the inner loop indexes both lists by the length of the
        // first.
        ASSERT_EQ(x.timeLines_.size(), y.timeLines_.size());
        for (std::size_t k = 0; k < x.timeLines_.size(); ++k) {
            EXPECT_EQ(x.timeLines_[k].time_, y.timeLines_[k].time_);
            EXPECT_EQ(x.timeLines_[k].type_, y.timeLines_[k].type_);
            EXPECT_EQ(x.timeLines_[k].value1_, y.timeLines_[k].value1_);
            EXPECT_EQ(x.timeLines_[k].value2_, y.timeLines_[k].value2_);
            EXPECT_EQ(x.timeLines_[k].value3_, y.timeLines_[k].value3_);
            EXPECT_EQ(x.timeLines_[k].value4_, y.timeLines_[k].value4_);
        }
    }
    // These two lists are compared as whole vectors, so one check covers their length, order and
    // content.
    EXPECT_EQ(a.emitterTimeLine_.timeLines_, b.emitterTimeLine_.timeLines_);
    EXPECT_EQ(a.particleTimeLine_.timeLines_, b.particleTimeLine_.timeLines_);
    ASSERT_EQ(a.internalParticles_.size(), b.internalParticles_.size());
    for (std::size_t i = 0; i < a.internalParticles_.size(); ++i)
        expectSameLayerDef(a.internalParticles_[i], b.internalParticles_[i]);
}

// Compares the effect's own fields, then gives each pair of layers to expectSameLayerDef, which
// follows the nesting below them.
void expectSameDef(const EParticleDef& a, const EParticleDef& b)
{
    EXPECT_EQ(a.name_, b.name_);
    EXPECT_EQ(a.baseSize_, b.baseSize_);
    EXPECT_EQ(a.lifeTime_, b.lifeTime_);
    EXPECT_EQ(a.lifeTimeMin_, b.lifeTimeMin_);
    EXPECT_EQ(a.lifeTimeMax_, b.lifeTimeMax_);
    EXPECT_SAME_V2(a.delta_, b.delta_);
    EXPECT_SAME_V2(a.position_, b.position_);
    ASSERT_EQ(a.layers_.size(), b.layers_.size());
    for (std::size_t i = 0; i < a.layers_.size(); ++i)
        expectSameLayerDef(a.layers_[i], b.layers_[i]);
}

// Derives the fields from `k` so that two zones built with different numbers can't be mistaken for
// each other: zone(2, 5.0f) has radii 5 and 10, delta_ (5, -5) and end points (-5, 0) and (5, 0).
EZone zone(std::int32_t type, float k)
{
    EZone z;
    z.type_ = type;
    z.delta_ = Vector2d(k, -k);
    z.normal_ = Vector3d(0, 1, 0);
    z.minradius_ = k;
    z.radius_ = 2 * k;
    z.p0_ = Vector2d(-k, 0);
    z.p1_ = Vector2d(k, 0);
    z.dimension_ = Vector3d(k, k, 1);
    return z;
}

ETimeLine timeLine(std::int32_t type, float k)
{
    ETimeLine t;
    t.type_ = type;
    // For `k` = 10 the entries are {0, 10, 11, 12} and {1.5, -10, 0, 3}. The values within an
    // entry differ, so two swapped fields would show.
    t.timeLines_ = {{0.0f, k, k + 1, k + 2}, {1.5f, -k, 0.0f, 3.0f}};
    return t;
}

// A layer with every field set; nested layers below it down to `depth`.
EParticleLayerDef filledLayer(const std::string& name, int depth)
{
    // A field the archive skipped would come back with its default, so the values here keep away
    // from the defaults pinned in RecordsStartWithTheirDefaults: mass_ is 3 against 1, tank_ is -1
    // against 1, minDistance_ is 0.5 against 0.05.
    EParticleLayerDef l;
    l.name_ = name;
    l.baseSize_ = 2.0f;
    l.lifeTime_ = 1.5f;
    l.lifeTimeMin_ = 0.5f;
    l.lifeTimeMax_ = 2.5f;
    l.delta_ = Vector2d(3, 4);
    l.position_ = Vector2d(100, 200);
    l.hide_ = true;
    l.gravity_ = Vector2d(0, 9.8);
    EEmitter e;
    e.name_ = "jet";
    e.type_ = 3;
    e.angleA_ = 0.1f;
    e.angleB_ = 0.4f;
    e.group_ = 500;
    e.flow_ = 60.0f;
    e.tank_ = -1;
    e.forceMin_ = 10.0f;
    e.forceMax_ = 20.0f;
    e.direction_ = Vector3d(0, -1, 0);
    e.zone_ = zone(2, 5.0f);
    e.flowTimeLine_ = timeLine(1, 10.0f);
    e.forceTimeLine_ = timeLine(0, 20.0f);
    e.directionTimeLine_ = timeLine(1, 30.0f);
    // A default emitter follows the filled one, so a value carried over from one element to the
    // next during reading would be noticed.
    l.emitters_ = {e, EEmitter()};
    EModifier m;
    m.name_ = "swirl";
    m.type_ = 7;
    m.force_ = Vector3d(1, 2, 3);
    m.position_ = Vector3d(4, 5, 6);
    m.direction_ = Vector3d(0, 0, 1);
    m.scale_ = 2.0f;
    m.elasticity_ = 0.5f;
    m.bouncingRatio_ = 0.25f;
    m.friction_ = 0.75f;
    m.mass_ = 3.0f;
    m.minDistance_ = 0.5f;
    m.rotationSpeed_ = 4.0f;
    m.attractionSpeed_ = 1.5f;
    m.zone_ = zone(5, 7.0f);
    m.trigger_ = "ENTER_ZONE";
    m.forceFactorType_ = "FACTOR_SQUARE";
    m.modelParam_ = "PARAM_ALPHA";
    l.modifiers_ = {m};
    l.renderer_.texturePath_ = "spark.png";
    l.renderer_.noGlow_ = true;
    l.renderer_.noAlign_ = true;
    l.renderer_.scaleX_ = 2.0f;
    l.renderer_.scaleY_ = 0.5f;
    l.renderer_.rowTextureCount_ = 2;
    l.renderer_.columnTextureCount_ = 4;
    EModelParam p;
    p.type_ = 3;
    p.isMutable_ = true;
    p.isRandom_ = true;
    p.isInterpolated_ = true;
    p.timeLines_ = {{0.0f, 2, 255.0f, 128.0f, 1.0f, 2.0f}, {1.0f, 1, 0.0f, 0.0f, 0.0f, 0.0f}};
    l.model_.params_ = {p, EModelParam()};
    l.emitterTimeLine_.timeLines_ = {{0.5f, "createParticle|sub"}, {2.0f, "playSound|pop|1"}};
    // Emitter commands are keyed by a time, particle commands by a bool; both values of the bool
    // are stored here.
    l.particleTimeLine_.timeLines_ = {{true, "createParticle|sub"}, {false, "playSound|birth|2"}};
    // Each level above 0 holds one filled layer and one default layer. A depth of 3 from "flame"
    // gives four filled layers, down to "flame/sub/sub/sub", and three default ones beside them;
    // depth 0 ends the recursion.
    if (depth > 0)
        l.internalParticles_ = {filledLayer(name + "/sub", depth - 1), EParticleLayerDef()};
    return l;
}

TEST(ParticlePersistenceTest, DefinitionsComeBackWholeToAnyDepth)
{
    EParticleDef filled;
    filled.name_ = "fire";
    filled.baseSize_ = 1.5f;
    filled.lifeTime_ = 0.0f;
    filled.lifeTimeMin_ = 1.0f;
    filled.lifeTimeMax_ = 3.0f;
    filled.delta_ = Vector2d(5, 6);
    filled.position_ = Vector2d(7, 8);
    filled.layers_ = {filledLayer("flame", 3), EParticleLayerDef()};
    // The empty definition covers the other extreme: the four layers placed in `back` must give
    // way to whatever the definition holds, for the filled one exactly two.
    const EParticleDef cases[] = {EParticleDef(), filled};
    for (const EParticleDef& def : cases) {
        SCOPED_TRACE(def.name_);
        EParticleDef back;
        back.layers_.resize(4); // reading replaces what was there
        valueRoundTrip(def, back);
        expectSameDef(def, back);
    }
}

TEST(ParticlePersistenceTest, RecordsStartWithTheirDefaults)
{
    const EModifier m;
    // The float suffix matters: 0.05f and the double 0.05 are different numbers, and EXPECT_EQ
    // allows no tolerance.
    EXPECT_EQ(m.minDistance_, 0.05f);
    EXPECT_EQ(m.scale_, 1.0f);
    EXPECT_EQ(m.mass_, 1.0f);
    EXPECT_EQ(m.rotationSpeed_, 1.0f);
    EXPECT_EQ(m.attractionSpeed_, 0.0f);
    EXPECT_EQ(m.zone_.normal_.rho_, 1.0);
    EXPECT_EQ(EModelParam().type_, 11);
    EXPECT_EQ(EModelParamTimeLine().type_, 1);
    EXPECT_EQ(EEmitter().tank_, 1);
    EXPECT_EQ(ERenderer().scaleX_, 1.0f);
    EXPECT_EQ(ERenderer().columnTextureCount_, 1);
}

TEST(ParticlePersistenceTest, LibraryComesBackAndTheLiveManagerTakesIt)
{
    // Only lib_ is filled, and only lib_ is checked after the round trip.
    ParticleManager stored;
    EParticleDef fire;
    fire.name_ = "fire";
    fire.layers_ = {filledLayer("flame", 1)};
    stored.lib_ = {{"fire", fire}, {"smoke", EParticleDef()}};

    // "core.dat" is read into a copy of the live manager, then assigned back.
    ParticleManager& live = ParticleManager::instance();
    // The "old" entry shows whether reading replaces the library or merges into it: a merge would
    // leave three entries instead of two.
    live.lib_ = {{"old", EParticleDef()}};
    ParticleManager copy(live);
    valueRoundTrip(stored, copy);
    live = copy;
    ASSERT_EQ(live.lib_.size(), 2u);
    ASSERT_EQ(live.lib_.count("fire"), 1u);
    expectSameDef(fire, live.lib_.at("fire"));
    EXPECT_EQ(live.lib_.count("old"), 0u);
    // The manager is shared by the whole process, so the entries must not stay for tests that run
    // later.
    live.lib_.clear();
}

// An effect that counts its instances, to see who frees it.
struct CountedEffect : test::StillEffect {
    // Shared by all instances, so the exact counts below hold only if no CountedEffect is alive
    // when the test starts.
    static inline int alive = 0;
    CountedEffect() { ++alive; }
    ~CountedEffect() override { --alive; }
    // Only the default constructor raises the count, so a clone is made with it; an instance made
    // by copying would lower the count on destruction without having raised it.
    std::unique_ptr<IEffects> clone() const override { return std::make_unique<CountedEffect>(); }
};

// Two effects are handed over, one attached to an object and one under a name. The count must stay
// at 2 while managers are copied and destroyed, because the copies refer to the effects without
// owning them.
TEST(ParticlePersistenceTest, CopiesShareAttachedSystemsWithoutFreeingThem)
{
    ParticleManager original;
    const int key = 0;
    // There is no Serializable behind this address. It works as long as the manager uses the
    // pointer as a key and doesn't read through it.
    const auto* object = reinterpret_cast<const Serializable*>(&key);
    original.attachEffect(object, true, std::make_unique<CountedEffect>());
    original.addEffect("proto", std::make_unique<CountedEffect>());
    ASSERT_EQ(CountedEffect::alive, 2);
    {
        // Copy construction and copy assignment are separate paths, so both are exercised; both
        // copies are destroyed at the end of this block.
        ParticleManager copy(original);
        ParticleManager assigned;
        assigned = copy;
        EXPECT_EQ(CountedEffect::alive, 2); // the systems were not copied
    }
    EXPECT_EQ(CountedEffect::alive, 2); // destroying the copies freed none
    original.clear();
    // clear() frees one of the two effects, and the other is still alive after it.
    EXPECT_EQ(CountedEffect::alive, 1);
}

// --- running effects, through the parameter part ---

void fillParams(EParticleParams& p, float k)
{
    // For `k` = 4 this gives position_ (4, 8), delta_ (-4, 3), size_ 6 and a life time from 0.5 to
    // 4. Keep `k` at 0.5 or more, or the minimum passes the maximum.
    p.position_ = Vector2d(k, 2 * k);
    p.delta_ = Vector2d(-k, 3);
    p.size_ = 1.5f * k;
    p.lifeTimeMin_ = 0.5f;
    p.lifeTimeMax_ = k;
    p.init_ = true;
}

// Takes the common base, so it serves effects, layers and the source of a layer alike.
void expectSameParams(const EParticleParams& a, const EParticleParams& b)
{
    EXPECT_SAME_V2(a.position_, b.position_);
    EXPECT_SAME_V2(a.delta_, b.delta_);
    EXPECT_EQ(a.size_, b.size_);
    EXPECT_EQ(a.lifeTimeMin_, b.lifeTimeMin_);
    EXPECT_EQ(a.lifeTimeMax_, b.lifeTimeMax_);
    EXPECT_EQ(a.init_, b.init_);
}

EParticleLayer* filledRunningLayer(float k, EParticle* source, int depth)
{
    // Returned as a raw pointer, so the caller has to own it or hand it on. With `k` = 2 and
    // `depth` = 2 the tree has seven layers: 2 at the top, 3 and 4 below it, then 4 and 5 under
    // the 3, and 5 and 6 under the 4.
    auto* layer = new EParticleLayer();
    fillParams(*layer, k);
    layer->isEmitterTimeLine_ = true;
    layer->emitterCurrentTime_ = 1500;
    layer->isParticleTimeLineBirth_ = true;
    layer->isParticleTimeLineDeath_ = true;
    layer->emitterTimeLineCommands_ = {{true, {0.5f, "createParticle|sub"}}, {false, {2.0f, "playSound|pop|1"}}};
    layer->particleTimeLineCommands_ = {{0, "playSound|birth|1"}, {1, "createParticle|sub"}};
    layer->gravity_ = SPK::Vector3D(0.0f, 9.8f, 0.0f);
    // The whole tree shares this one source, which may be null. The layers only point to it, so a
    // source that is given has to outlive them.
    layer->setSource(source);
    // The three curve lists must have the same length, here one entry each, or the round trip
    // throws. The keys 100, 200 and 300 differ so that lists read back in the wrong order are
    // caught.
    layer->emittersFlowData_ = {{100, timeLine(1, 5.0f)}};
    layer->emittersForceData_ = {{200, timeLine(0, 6.0f)}};
    layer->emittersDirectionsData_ = {{300, timeLine(1, 7.0f)}};
    if (depth > 0) {
        // One nested layer is added with false and one with true, so both values of the flag are
        // stored.
        layer->addShowing(filledRunningLayer(k + 1, source, depth - 1), false);
        layer->addShowing(filledRunningLayer(k + 2, source, depth - 1), true);
    }
    return layer;
}

void expectSameRunningLayer(const EParticleLayer& a, const EParticleLayer& b)
{
    expectSameParams(a, b);
    EXPECT_EQ(a.isEmitterTimeLine_, b.isEmitterTimeLine_);
    EXPECT_EQ(a.emitterCurrentTime_, b.emitterCurrentTime_);
    EXPECT_EQ(a.isParticleTimeLineBirth_, b.isParticleTimeLineBirth_);
    EXPECT_EQ(a.isParticleTimeLineDeath_, b.isParticleTimeLineDeath_);
    EXPECT_EQ(a.textureParticle_.path_, b.textureParticle_.path_);
    EXPECT_EQ(a.emitterTimeLineCommands_, b.emitterTimeLineCommands_);
    EXPECT_EQ(a.particleTimeLineCommands_, b.particleTimeLineCommands_);
    EXPECT_EQ(a.gravity_, b.gravity_);
    // The address of a source means nothing after a round trip, so what is compared is whether
    // there is one, and then its parameters.
    EXPECT_EQ(a.getSource() != nullptr, b.getSource() != nullptr);
    // EXPECT_EQ doesn't stop the function, so both pointers are tested again before they are
    // followed.
    if (a.getSource() != nullptr && b.getSource() != nullptr)
        expectSameParams(*a.getSource(), *b.getSource());
    // Collects the addresses of the three lists so that one loop can check them; nothing is
    // copied, and the layer must live as long as the result is used.
    const auto curves = [](const EParticleLayer& l) {
        return std::vector<const std::vector<EParticleLayer::EmitterCurve>*>{
            &l.emittersFlowData_, &l.emittersForceData_, &l.emittersDirectionsData_};
    };
    const auto ca = curves(a);
    const auto cb = curves(b);
    for (std::size_t c = 0; c < ca.size(); ++c) {
        ASSERT_EQ(ca[c]->size(), cb[c]->size());
        for (std::size_t i = 0; i < ca[c]->size(); ++i) {
            EXPECT_EQ((*ca[c])[i].first, (*cb[c])[i].first);
            expectSameTimeLine((*ca[c])[i].second, (*cb[c])[i].second);
        }
    }
    ASSERT_EQ(a.getShowing().size(), b.getShowing().size());
    for (std::size_t i = 0; i < a.getShowing().size(); ++i) {
        EXPECT_EQ(a.getShowing()[i].first, b.getShowing()[i].first);
        // Stops before a missing nested layer is followed. The original side isn't checked, as
        // filledRunningLayer adds real layers.
        ASSERT_NE(b.getShowing()[i].second, nullptr);
        expectSameRunningLayer(*a.getShowing()[i].second, *b.getShowing()[i].second);
    }
}

TEST(ParticlePersistenceTest, RunningEffectsComeBackAsTheSameClass)
{
    EParticle source; // owns nothing of the layers below
    fillParams(source, 9.0f);
    // `make` returns a new object that the caller must own. A fresh one is built for each case,
    // inside the loop.
    struct Case {
        const char* name;
        std::function<EParticleParams*()> make;
    };
    const Case cases[] = {
        {"effect default", [] { return new EParticle(); }},
        {"effect filled",
         [] {
             auto* effect = new EParticle();
             fillParams(*effect, 4.0f);
             effect->setName("fire");
             return effect;
         }},
        {"layer default", [] { return new EParticleLayer(); }},
        {"layer filled", [&source] { return filledRunningLayer(2.0f, &source, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<EParticleParams> original(c.make());
        // Both classes pass through as EParticleParams, so the stored class information alone
        // decides what is created.
        std::unique_ptr<EParticleParams> back = pointerRoundTrip(original.get());
        ASSERT_NE(back, nullptr);
        // The parameters could match even if the class had been lost, so the real type is compared
        // first.
        EXPECT_EQ(test::dynamicType(back), test::dynamicType(original));
        expectSameParams(*original, *back);
        if (auto* effect = dynamic_cast<EParticle*>(back.get())) {
            // Neither the layers nor the name are stored.
            EXPECT_TRUE(effect->isEmpty());
            EXPECT_EQ(effect->getName(), "");
        }
        // The class check above doesn't stop the test, so the cast of `back` is to a reference: a
        // wrong class throws std::bad_cast instead of giving a null pointer to follow.
        if (auto* layer = dynamic_cast<EParticleLayer*>(original.get()))
            expectSameRunningLayer(*layer, dynamic_cast<EParticleLayer&>(*back));
    }
}

TEST(ParticlePersistenceTest, LayerWithEmitterCurvesOfDifferentCountsIsRefused)
{
    // Starting from one curve in each list, the lengths become 0/1/1, 1/2/1 and 1/1/0, so each
    // list is once the odd one out.
    const std::function<void(EParticleLayer&)> spoils[] = {
        [](EParticleLayer& l) { l.emittersFlowData_.clear(); },
        [](EParticleLayer& l) { l.emittersForceData_.push_back({0, ETimeLine()}); },
        [](EParticleLayer& l) { l.emittersDirectionsData_.clear(); },
    };
    for (const auto& spoil : spoils) {
        std::unique_ptr<EParticleLayer> layer(filledRunningLayer(1.0f, nullptr, 0));
        spoil(*layer);
        EParticleLayer back;
        // The round trip covers writing and reading, so the error may come from either. It must be
        // a std::runtime_error; Boost's own archive_exception doesn't derive from that and would
        // fail the test.
        EXPECT_THROW(valueRoundTrip(*layer, back), std::runtime_error);
    }
}

TEST(ParticlePersistenceTest, LoadedEffectRunsNothingUntilRebuilt)
{
    EParticle effect;
    fillParams(effect, 1.0f);
    // The effect gets a real layer, which makes the emptiness of `back` meaningful: layers are not
    // written with an effect, so the loaded one has nothing to run.
    effect.addLayer(filledRunningLayer(1.0f, &effect, 0));
    EParticle back;
    valueRoundTrip(effect, back);
    EXPECT_TRUE(back.isEmpty());
    EXPECT_FALSE(back.update(20)); // nothing left: its owner drops it
    EXPECT_FALSE(effect.isEmpty());
}

} // namespace
} // namespace vantor
