// The numbers of the effect definitions, checked for range as the library is read: a number
// out of its range refuses the library, naming the effect, the number's place and the number;
// one at the edge of its range gives an effect whose particles stay finite.
#include "scene/effects/ParticleRange.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include <pthread.h>

#include <boost/archive/binary_oarchive.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/spark/SPK.h"
#include "scene/effects/EParticle.h"
#include "scene/effects/ParticleManager.h"
#include "scene/object/SnapshotIArchive.h"
#include "support/CaseNames.h"
#include "support/RangeCase.h"
#include "support/ParticleTestRenderer.h"

namespace vantor {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

EEmitter emitter(std::int32_t kind, float flow, std::int32_t tank)
{
    EEmitter e;
    e.type_ = kind;
    e.group_ = 40;
    e.flow_ = flow;
    e.tank_ = tank;
    e.forceMin_ = 5.0f;
    e.forceMax_ = 15.0f;
    e.zone_.type_ = 2;
    e.zone_.radius_ = 18.0f;
    return e;
}

ETimeLine curve(float value1, float value2, float value3)
{
    ETimeLine line;
    line.type_ = 1;
    line.timeLines_ = {ETimeParam{0.0f, value1, value2, value3}, ETimeParam{0.5f, value1, value2, value3}};
    return line;
}

// Every kind of number an effect carries: a glow whose spheric emitter follows its three
// curves and whose particles turn in a vortex, pushed by a force and drawn to a point, their
// alpha on a curve; then a burst whose time line starts a nested flash.
EParticleDef fullEffect()
{
    EParticleLayerDef glow;
    glow.name_ = "glow";
    glow.lifeTimeMin_ = 0.6f;
    glow.lifeTimeMax_ = 1.0f;
    glow.gravity_ = Vector2d(0.0, -20.0);
    glow.renderer_.texturePath_ = "dot.png";
    glow.renderer_.scaleX_ = 1.5f;
    EEmitter spheric = emitter(3, 40.0f, -1);
    spheric.angleA_ = 0.25f;
    spheric.angleB_ = 0.5f;
    spheric.direction_ = Vector3d(0.0, -1.0, 0.0);
    spheric.zone_.minradius_ = 4.0f;
    spheric.zone_.dimension_ = Vector3d(8.0, 8.0, 0.0);
    spheric.flowTimeLine_ = curve(40.0f, 0.0f, 0.0f);
    spheric.forceTimeLine_ = curve(5.0f, 15.0f, 0.0f);
    spheric.directionTimeLine_ = curve(0.0f, -1.0f, 0.0f);
    glow.emitters_ = {spheric};
    EModifier vortex;
    vortex.type_ = 7;
    vortex.direction_ = Vector3d(0.0, 0.0, 1.0);
    vortex.rotationSpeed_ = 2.0f;
    vortex.attractionSpeed_ = 3.0f;
    EModifier push;
    push.type_ = 3;
    push.force_ = Vector3d(5.0, 0.0, 0.0);
    push.trigger_ = "ALWAYS";
    EModifier pull;
    pull.type_ = 6;
    pull.zone_.type_ = 3;
    pull.mass_ = 50.0f;
    pull.minDistance_ = 4.0f;
    pull.trigger_ = "ALWAYS";
    glow.modifiers_ = {vortex, push, pull};
    EModelParam alpha;
    alpha.type_ = SPK::PARAM_ALPHA;
    alpha.isInterpolated_ = true;
    alpha.timeLines_ = {EModelParamTimeLine{0.0f, 1, 0.0f, 0, 0, 0}, EModelParamTimeLine{0.3f, 1, 255.0f, 0, 0, 0},
                        EModelParamTimeLine{1.0f, 1, 0.0f, 0, 0, 0}};
    EModelParam size;
    size.type_ = SPK::PARAM_SIZE;
    size.timeLines_ = {EModelParamTimeLine{0.0f, 1, 12.0f, 0, 0, 0}};
    glow.model_.params_ = {alpha, size};

    EParticleLayerDef flash;
    flash.name_ = "flash";
    flash.lifeTime_ = 0.4f;
    flash.renderer_.texturePath_ = "dot.png";
    flash.emitters_ = {emitter(4, -1.0f, 1)};
    EParticleLayerDef burst;
    burst.name_ = "burst";
    burst.lifeTime_ = 1.0f;
    burst.renderer_.texturePath_ = "dot.png";
    burst.emitters_ = {emitter(2, -1.0f, 12)};
    burst.internalParticles_ = {flash};
    burst.emitterTimeLine_.timeLines_ = {{0.04f, "createParticle|flash"}};

    EParticleDef def;
    def.name_ = "sparkle";
    def.baseSize_ = 1.0f;
    def.layers_ = {glow, burst};
    return def;
}

float f(double value)
{
    return static_cast<float>(value);
}

// Only whole numbers are given to these.
std::int32_t whole(double value)
{
    return static_cast<std::int32_t>(value);
}

EEmitter& glowEmitter(EParticleDef& d)
{
    return d.layers_[0].emitters_[0];
}

// A number of the definition: its place as the error names it, and how a test sets it.
struct Field {
    const char* place;
    void (*set)(EParticleDef& def, double value);
};

// clang-format off
const Field FIELDS[] = {
    {"baseSize_", [](EParticleDef& d, double v) { d.baseSize_ = f(v); }},
    {"lifeTime_", [](EParticleDef& d, double v) { d.lifeTime_ = f(v); }},
    {"position_.x", [](EParticleDef& d, double v) { d.position_.x_ = v; }},
    {"layers_[0].lifeTimeMax_", [](EParticleDef& d, double v) { d.layers_[0].lifeTimeMax_ = f(v); }},
    {"layers_[0].delta_.y", [](EParticleDef& d, double v) { d.layers_[0].delta_.y_ = v; }},
    {"layers_[0].gravity_.y", [](EParticleDef& d, double v) { d.layers_[0].gravity_.y_ = v; }},
    {"layers_[0].emitters_[0].angleB_", [](EParticleDef& d, double v) { glowEmitter(d).angleB_ = f(v); }},
    {"layers_[0].emitters_[0].group_", [](EParticleDef& d, double v) { glowEmitter(d).group_ = whole(v); }},
    {"layers_[0].emitters_[0].flow_", [](EParticleDef& d, double v) { glowEmitter(d).flow_ = f(v); }},
    {"layers_[0].emitters_[0].tank_", [](EParticleDef& d, double v) { glowEmitter(d).tank_ = whole(v); }},
    {"layers_[0].emitters_[0].forceMax_", [](EParticleDef& d, double v) { glowEmitter(d).forceMax_ = f(v); }},
    {"layers_[0].emitters_[0].direction_.z", [](EParticleDef& d, double v) { glowEmitter(d).direction_.rho_ = v; }},
    {"layers_[0].emitters_[0].zone_.radius_", [](EParticleDef& d, double v) { glowEmitter(d).zone_.radius_ = f(v); }},
    {"layers_[0].emitters_[0].zone_.normal_.x", [](EParticleDef& d, double v) { glowEmitter(d).zone_.normal_.x_ = v; }},
    {"layers_[0].emitters_[0].flowTimeLine_.timeLines_[1].value1_",
     [](EParticleDef& d, double v) { glowEmitter(d).flowTimeLine_.timeLines_[1].value1_ = f(v); }},
    {"layers_[0].emitters_[0].forceTimeLine_.timeLines_[0].time_",
     [](EParticleDef& d, double v) { glowEmitter(d).forceTimeLine_.timeLines_[0].time_ = f(v); }},
    {"layers_[0].emitters_[0].directionTimeLine_.timeLines_[1].value2_",
     [](EParticleDef& d, double v) { glowEmitter(d).directionTimeLine_.timeLines_[1].value2_ = f(v); }},
    {"layers_[0].modifiers_[0].rotationSpeed_",
     [](EParticleDef& d, double v) { d.layers_[0].modifiers_[0].rotationSpeed_ = f(v); }},
    {"layers_[0].modifiers_[1].force_.x", [](EParticleDef& d, double v) { d.layers_[0].modifiers_[1].force_.x_ = v; }},
    {"layers_[0].modifiers_[1].type_", [](EParticleDef& d, double v) { d.layers_[0].modifiers_[1].type_ = whole(v); }},
    {"layers_[0].modifiers_[2].mass_", [](EParticleDef& d, double v) { d.layers_[0].modifiers_[2].mass_ = f(v); }},
    {"layers_[0].modifiers_[2].minDistance_",
     [](EParticleDef& d, double v) { d.layers_[0].modifiers_[2].minDistance_ = f(v); }},
    {"layers_[0].renderer_.scaleX_", [](EParticleDef& d, double v) { d.layers_[0].renderer_.scaleX_ = f(v); }},
    {"layers_[0].renderer_.rowTextureCount_",
     [](EParticleDef& d, double v) { d.layers_[0].renderer_.rowTextureCount_ = whole(v); }},
    {"layers_[0].model_.params_[0].timeLines_[1].value1_",
     [](EParticleDef& d, double v) { d.layers_[0].model_.params_[0].timeLines_[1].value1_ = f(v); }},
    {"layers_[0].model_.params_[0].timeLines_[1].time_",
     [](EParticleDef& d, double v) { d.layers_[0].model_.params_[0].timeLines_[1].time_ = f(v); }},
    {"layers_[1].emitterTimeLine_.timeLines_[0].first",
     [](EParticleDef& d, double v) { d.layers_[1].emitterTimeLine_.timeLines_[0].first = f(v); }},
    {"layers_[1].internalParticles_[0].emitters_[0].flow_",
     [](EParticleDef& d, double v) { d.layers_[1].internalParticles_[0].emitters_[0].flow_ = f(v); }},
    {"layers_[1].internalParticles_[0].lifeTime_",
     [](EParticleDef& d, double v) { d.layers_[1].internalParticles_[0].lifeTime_ = f(v); }},
};
// clang-format on

const Field& field(const std::string& place)
{
    for (const Field& candidate : FIELDS)
        if (place == candidate.place)
            return candidate;
    ADD_FAILURE() << "no field " << place;
    return FIELDS[0];
}

// The library as the core file stores it, read back over a manager that holds another.
std::string storedLibrary(const EParticleDef& def)
{
    ParticleManager stored;
    stored.lib_[def.name_] = def;
    std::ostringstream bytes;
    {
        boost::archive::binary_oarchive out(bytes);
        out << stored;
    }
    return bytes.str();
}

void readLibrary(ParticleManager& manager, const std::string& bytes)
{
    SnapshotIArchive in(bytes);
    in >> manager;
}

// Every particle of every layer, its templates' copies included, holds finite numbers.
void expectFinite(EParticleLayer& layer)
{
    if (layer.spkSystem_ != nullptr)
        for (const SPK::Group* group : layer.spkSystem_->getGroups()) {
            ASSERT_LE(group->getNbParticles(), group->getCapacity());
            for (const SPK::Particle& p : group->getParticles()) {
                ASSERT_TRUE(std::isfinite(p.position().x) && std::isfinite(p.position().y)) << layer.getName();
                ASSERT_TRUE(std::isfinite(p.velocity().x) && std::isfinite(p.velocity().y)) << layer.getName();
                for (int i = 0; i < SPK::PARAM_COUNT; ++i)
                    ASSERT_TRUE(std::isfinite(p.getParamCurrentValue(static_cast<SPK::ModelParam>(i))))
                        << layer.getName() << " parameter " << i;
            }
        }
    for (const auto& [finished, started] : layer.getShowing())
        if (started != nullptr)
            expectFinite(*started);
}

using test::RangeCase;

class EffectNumber : public ::testing::TestWithParam<RangeCase> {
protected:
    // The test renderer counts what the effects make; this file's process has no other.
    void SetUp() override { ASSERT_NE(textures_.renderer(), nullptr) << "another renderer was made first"; }
    void TearDown() override { ParticleManager::instance().lib_.clear(); }

    test::ParticleTextures textures_;
};

// The library holding the definition read over one that holds another: refused, with a
// message that begins with `refusal`, the library before stays; read, the effect is built and
// its particles stay finite through a second of frames.
void readAndPlay(const EParticleDef& def, bool refused, const std::string& refusal)
{
    ParticleManager manager;
    manager.lib_["before"] = EParticleDef();
    const std::string bytes = storedLibrary(def);
    if (refused) {
        try {
            readLibrary(manager, bytes);
            ADD_FAILURE() << "read without an error";
        } catch (const ValueRangeError& e) {
            EXPECT_THAT(e.what(), ::testing::StartsWith(refusal));
        }
        ASSERT_EQ(manager.lib_.size(), 1u);
        EXPECT_EQ(manager.lib_.count("before"), 1u);
        return;
    }
    ASSERT_NO_THROW(readLibrary(manager, bytes));
    ASSERT_EQ(manager.lib_.size(), 1u) << "the library read replaces the one before";
    ASSERT_EQ(manager.lib_.count(def.name_), 1u);
    ParticleManager::instance().lib_ = manager.lib_;
    std::unique_ptr<IEffects> effect = ParticleManager::instance().createEffect(def.name_);
    ASSERT_NE(effect, nullptr);
    effect->setPosition(400.0, 300.0);
    auto& layers = dynamic_cast<EParticle&>(*effect).getLayers();
    for (int frame = 0; frame < 50 && effect->update(20); ++frame) {
        effect->doDraw();
        for (EParticleLayer* layer : layers)
            ASSERT_NO_FATAL_FAILURE(expectFinite(*layer)) << "frame " << frame;
    }
}

// Out of range, the library is refused as a damaged file is, with the effect's name, the
// number's place and the number, and the library read before stays; at the edge of its
// range the effect is read, built, and its particles stay finite through a second of frames.
TEST_P(EffectNumber, IsRefusedOutOfRangeAndKeepsTheParticlesFiniteAtItsEdge)
{
    const RangeCase& c = GetParam();
    EParticleDef def = fullEffect();
    field(c.value).set(def, c.number);
    readAndPlay(def, c.refused, std::string("effect \"sparkle\": ") + c.value + " is ");
}

// clang-format off
const RangeCase RANGE_CASES[] = {
    // The damaged core file's sparkle: one flipped bit in its rate.
    {"layers_[0].emitters_[0].flow_", "one flipped bit", 7.378697629483821e20, true},
    {"layers_[0].emitters_[0].flow_", "not a number", NaN, true},
    {"layers_[0].emitters_[0].flow_", "beyond", 1.5e5, true},
    {"layers_[0].emitters_[0].flow_", "most", 1.0e5, false},
    {"layers_[0].emitters_[0].flow_", "whole tank at once", -1.0e5, false},
    {"layers_[0].emitters_[0].flowTimeLine_.timeLines_[1].value1_", "one flipped bit", 7.378697629483821e20, true},
    {"layers_[0].emitters_[0].flowTimeLine_.timeLines_[1].value1_", "most", 1.0e5, false},
    {"layers_[1].internalParticles_[0].emitters_[0].flow_", "nested, beyond", -1.0e6, true},
    {"layers_[0].emitters_[0].group_", "negative", -1, true},
    {"layers_[0].emitters_[0].group_", "beyond", 10001, true},
    {"layers_[0].emitters_[0].group_", "most", 10000, false},
    {"layers_[0].emitters_[0].tank_", "below endless", -2, true},
    {"layers_[0].emitters_[0].tank_", "fullest", 1.0e7, false},
    {"baseSize_", "infinite", INF, true},
    {"baseSize_", "beyond", 1.0e3 * 1.01, true},
    {"baseSize_", "largest", 1.0e3, false},
    {"lifeTime_", "negative", -0.5, true},
    {"lifeTime_", "longest", 1.0e4, false},
    {"layers_[0].lifeTimeMax_", "not a number", NaN, true},
    {"layers_[1].internalParticles_[0].lifeTime_", "nested, beyond", 2.0e4, true},
    {"position_.x", "beyond", 2.0e6, true},
    {"position_.x", "farthest", -1.0e6, false},
    {"layers_[0].delta_.y", "beyond", 1.0e300, true},
    {"layers_[0].gravity_.y", "beyond", -2.0e6, true},
    {"layers_[0].gravity_.y", "strongest", 1.0e6, false},
    {"layers_[0].emitters_[0].angleB_", "beyond", 1.0e30, true},
    {"layers_[0].emitters_[0].angleB_", "widest", -1.0e3, false},
    {"layers_[0].emitters_[0].forceMax_", "beyond", 3.0e38, true},
    {"layers_[0].emitters_[0].forceMax_", "fastest", 1.0e5, false},
    {"layers_[0].emitters_[0].direction_.z", "infinite", -INF, true},
    {"layers_[0].emitters_[0].zone_.radius_", "beyond", 1.0e7, true},
    {"layers_[0].emitters_[0].zone_.radius_", "widest", 1.0e6, false},
    {"layers_[0].emitters_[0].zone_.normal_.x", "not a number", NaN, true},
    {"layers_[0].emitters_[0].forceTimeLine_.timeLines_[0].time_", "before the start", -1.0, true},
    {"layers_[0].emitters_[0].directionTimeLine_.timeLines_[1].value2_", "beyond", 1.0e9, true},
    {"layers_[0].modifiers_[0].rotationSpeed_", "beyond", 1.0e5, true},
    {"layers_[0].modifiers_[0].rotationSpeed_", "fastest", 1.0e4, false},
    {"layers_[0].modifiers_[1].force_.x", "beyond", 1.0e7, true},
    {"layers_[0].modifiers_[1].force_.x", "strongest", -1.0e6, false},
    // Any other kind ends the program when the effect is made.
    {"layers_[0].modifiers_[1].type_", "none", 0, true},
    {"layers_[0].modifiers_[1].type_", "past the last kind", 8, true},
    {"layers_[0].modifiers_[1].type_", "the first kind", 1, false},
    {"layers_[0].modifiers_[1].type_", "the last kind", 7, false},
    {"layers_[0].modifiers_[2].mass_", "beyond", 1.0e10, true},
    {"layers_[0].modifiers_[2].mass_", "heaviest", 1.0e9, false},
    {"layers_[0].modifiers_[2].minDistance_", "not a number", NaN, true},
    {"layers_[0].renderer_.scaleX_", "beyond", 1.0e4, true},
    {"layers_[0].renderer_.rowTextureCount_", "negative", -1, true},
    {"layers_[0].renderer_.rowTextureCount_", "beyond", 2000000000, true},
    {"layers_[0].renderer_.rowTextureCount_", "most", 1024, false},
    {"layers_[0].model_.params_[0].timeLines_[1].value1_", "beyond", 1.0e7, true},
    {"layers_[0].model_.params_[0].timeLines_[1].value1_", "largest", 1.0e6, false},
    {"layers_[0].model_.params_[0].timeLines_[1].time_", "not a number", NaN, true},
    {"layers_[1].emitterTimeLine_.timeLines_[0].first", "infinite", INF, true},
    {"layers_[1].emitterTimeLine_.timeLines_[0].first", "latest", 1.0e5, false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, EffectNumber, ::testing::ValuesIn(RANGE_CASES), test::NamedCases());

// A list of the definition, or what the whole effect holds, made as long as the case says.
struct CountCase {
    const char* place; // as the refusal names it, after the effect's name
    std::size_t count;
    bool refused;
    void (*fill)(EParticleDef& def, std::size_t count);
};

std::string nameOf(const CountCase& c)
{
    return test::caseName(c.place, std::to_string(c.count));
}

void PrintTo(const CountCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

// The layers fullEffect holds, its nested flash included.
constexpr std::size_t FULL_LAYERS = 3;
constexpr std::size_t FULL_EMITTERS = 3;

// clang-format off
const CountCase COUNT_CASES[] = {
    // Walked every frame by the emitter.
    {"layers_[0].emitters_[0].flowTimeLine_.timeLines_ holds", particle_range::MOST_ENTRIES, false,
     [](EParticleDef& d, std::size_t n) {
         auto& keys = glowEmitter(d).flowTimeLine_.timeLines_;
         for (std::size_t i = keys.size(); i < n; ++i)
             keys.push_back(ETimeParam{0.5f + 0.001f * static_cast<float>(i), 40.0f, 0.0f, 0.0f});
     }},
    {"layers_[0].emitters_[0].flowTimeLine_.timeLines_ holds", particle_range::MOST_ENTRIES + 1, true, nullptr},
    // Inserted in order, latest first: each moves every one before it.
    {"layers_[0].model_.params_[0].timeLines_ holds", particle_range::MOST_ENTRIES, false,
     [](EParticleDef& d, std::size_t n) {
         auto& entries = d.layers_[0].model_.params_[0].timeLines_;
         for (std::size_t i = entries.size(); i < n; ++i)
             entries.insert(entries.begin(), EModelParamTimeLine{1.0f / static_cast<float>(i), 1, 100.0f, 0, 0, 0});
     }},
    {"layers_[0].model_.params_[0].timeLines_ holds", particle_range::MOST_ENTRIES + 1, true, nullptr},
    {"layers_[0].model_.params_ holds", particle_range::MOST_ENTRIES, false,
     [](EParticleDef& d, std::size_t n) { d.layers_[0].model_.params_.resize(n); }},
    {"layers_[0].model_.params_ holds", particle_range::MOST_ENTRIES + 1, true, nullptr},
    // Each started at once, every one a copy of the flash.
    {"layers_[1].emitterTimeLine_.timeLines_ holds", particle_range::MOST_ENTRIES, false,
     [](EParticleDef& d, std::size_t n) {
         d.layers_[1].emitterTimeLine_.timeLines_.resize(n, {0.0f, "createParticle|flash"});
     }},
    {"layers_[1].emitterTimeLine_.timeLines_ holds", particle_range::MOST_ENTRIES + 1, true, nullptr},
    // Run at every birth.
    {"layers_[1].particleTimeLine_.timeLines_ holds", particle_range::MOST_ENTRIES, false,
     [](EParticleDef& d, std::size_t n) {
         d.layers_[1].particleTimeLine_.timeLines_.resize(n, {false, "createParticle|none"});
     }},
    {"layers_[1].particleTimeLine_.timeLines_ holds", particle_range::MOST_ENTRIES + 1, true, nullptr},
    // What the whole effect holds: more flashes beside the glow and the burst.
    {"layers_ and their internalParticles_ are", particle_range::MOST_LAYERS, false,
     [](EParticleDef& d, std::size_t n) {
         const EParticleLayerDef flash = d.layers_[1].internalParticles_[0];
         d.layers_.resize(d.layers_.size() + n - FULL_LAYERS, flash);
     }},
    {"layers_ and their internalParticles_ are", particle_range::MOST_LAYERS + 1, true, nullptr},
    // The glow holds one of the three emitters and all three modifiers.
    {"emitters_ of its layers are", particle_range::MOST_EMITTERS, false,
     [](EParticleDef& d, std::size_t n) {
         const EEmitter glow = glowEmitter(d);
         d.layers_[0].emitters_.resize(n - FULL_EMITTERS + 1, glow);
     }},
    {"emitters_ of its layers are", particle_range::MOST_EMITTERS + 1, true, nullptr},
    {"modifiers_ of its layers are", particle_range::MOST_MODIFIERS, false,
     [](EParticleDef& d, std::size_t n) {
         const EModifier push = d.layers_[0].modifiers_[1];
         d.layers_[0].modifiers_.resize(n, push);
     }},
    {"modifiers_ of its layers are", particle_range::MOST_MODIFIERS + 1, true, nullptr},
    // The glow's group and the burst's keep the rest beside the flash's 40.
    {"group_ of its emitters keep", static_cast<std::size_t>(particle_range::MOST_PARTICLES), false,
     [](EParticleDef& d, std::size_t n) {
         glowEmitter(d).group_ = 10000;
         d.layers_[1].emitters_[0].group_ = static_cast<std::int32_t>(n) - 10000 - 40;
     }},
    {"group_ of its emitters keep", static_cast<std::size_t>(particle_range::MOST_PARTICLES) + 1, true, nullptr},
};
// clang-format on

class EffectCount : public ::testing::TestWithParam<CountCase> {
protected:
    void SetUp() override { ASSERT_NE(textures_.renderer(), nullptr) << "another renderer was made first"; }
    void TearDown() override { ParticleManager::instance().lib_.clear(); }

    test::ParticleTextures textures_;
};

// Past its most, a list or what the effect holds refuses the library, naming the effect, the
// place and the count; at its most the effect is built and plays with finite particles.
TEST_P(EffectCount, IsRefusedPastItsMostAndPlaysAtIt)
{
    const CountCase& c = GetParam();
    // A refused case fills as the case at the most before it does.
    void (*fill)(EParticleDef&, std::size_t) = c.fill;
    for (const CountCase& other : COUNT_CASES)
        if (fill == nullptr && std::string_view(other.place) == c.place)
            fill = other.fill;
    EParticleDef def = fullEffect();
    fill(def, c.count);
    readAndPlay(def, c.refused,
                std::string("effect \"sparkle\": ") + c.place + (c.refused ? " " + std::to_string(c.count) : ""));
}

INSTANTIATE_TEST_SUITE_P(Cases, EffectCount, ::testing::ValuesIn(COUNT_CASES), test::NamedCases());

// The layer names the next as its template and starts it at once, `depth` layers inside
// each other.
EParticleDef nestedEffect(int depth)
{
    EParticleDef def = fullEffect();
    EParticleLayerDef inner = def.layers_[1].internalParticles_[0];
    for (int level = 1; level < depth; ++level) {
        EParticleLayerDef outer = def.layers_[1].internalParticles_[0];
        outer.name_ = "flash";
        outer.emitterTimeLine_.timeLines_ = {{0.0f, "createParticle|flash"}};
        outer.internalParticles_.clear();
        outer.internalParticles_.push_back(std::move(inner));
        inner = std::move(outer);
    }
    def.layers_.clear();
    def.layers_.push_back(std::move(inner));
    return def;
}

// Runs the work on a thread with a stack of that many bytes: a definition nested thousands
// deep is written and given up one call deeper for each layer.
void onALargeStack(std::size_t bytes, const std::function<void()>& work)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, bytes);
    pthread_t thread;
    const auto run = [](void* given) -> void* {
        (*static_cast<const std::function<void()>*>(given))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

using EffectNesting = EffectCount;

// Layers inside each other as deep as a read takes are built, each starting the next; one
// more is refused, and a file nesting them far deeper is refused before the read runs out of
// stack, the library before kept.
TEST_F(EffectNesting, IsRefusedPastItsMostBeforeTheStackRunsOut)
{
    const std::string refusal = "EParticleLayerDef: internalParticles_ nest more than ";
    readAndPlay(nestedEffect(particle_range::MOST_NESTING), false, "");
    readAndPlay(nestedEffect(particle_range::MOST_NESTING + 1), true, refusal);
    std::string deep;
    onALargeStack(std::size_t{1} << 30, [&deep] { deep = storedLibrary(nestedEffect(20000)); });
    ParticleManager manager;
    manager.lib_["before"] = EParticleDef();
    EXPECT_THROW(readLibrary(manager, deep), ValueRangeError);
    EXPECT_EQ(manager.lib_.count("before"), 1u);
}

} // namespace
} // namespace vantor
