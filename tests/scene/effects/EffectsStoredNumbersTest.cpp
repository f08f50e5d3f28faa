// The numbers of an effect's definition at the bounds its read takes, in an effect that runs
// in a level: a sparkle glowing round a picture, turned by a vortex, whose burst starts a
// flash and whose dying sparks start more. The definitions come from the core file, whose read
// refuses a number past its bound (ParticleRangeTest); a level only names the effect, so each
// row here is played: at its bounds the effect runs its frames without overflow or hang.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "scene/effects/EParticle.h"
#include "scene/effects/EParticleDef.h"
#include "scene/effects/ParticleManager.h"
#include "scene/effects/ParticleRange.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Blitable.h"
#include "scene/object/DynamicObject.h"
#include "scene/scenes/Scene.h"
#include "support/StoredNumbers.h"

namespace vantor {
namespace {

using test::Expect;
using test::StoredClass;
using test::StoredNumber;
using test::StoredNumberTest;

// Plays one effect definition in a level again and again, with one of its numbers moved to a bound
// in each row. sparklerInTheRoom stores a fresh sparkle() in the shared particle library and puts
// an object naming it into the room. A row's setter then edits the stored definition in place,
// through definition(). The setters index straight into layers, emitters and modifiers, so
// sparkle() has to be stored before one runs. classes() holds the rows, and TearDown takes the
// definition out of the library again.
constexpr const char* EFFECT = "stored_sparkle";

// The definition as the library holds it.
EParticleDef& definition()
{
    // Indexing adds an empty definition if the name is not there yet. The result is a reference
    // into the library, so what a setter writes changes the stored definition and not a copy.
    return ParticleManager::instance().lib_[EFFECT];
}

EParticleLayerDef sparkLayer(const std::string& name)
{
    // The layer comes without emitters or a life time, which the caller must set. Its alpha goes
    // from 0 at time 0.0 to 255 at 0.3 and back to 0 at 1.0, interpolated between those points,
    // while the size has a single point of 12.
    EParticleLayerDef layer;
    layer.name_ = name;
    layer.renderer_.texturePath_ = StoredNumberTest::PICTURE;
    EModelParam alpha;
    alpha.type_ = 3;
    alpha.isInterpolated_ = true;
    alpha.timeLines_ = {EModelParamTimeLine{0.0f, 1, 0.0f, 0, 0, 0}, EModelParamTimeLine{0.3f, 1, 255.0f, 0, 0, 0},
                        EModelParamTimeLine{1.0f, 1, 0.0f, 0, 0, 0}};
    EModelParam size;
    size.type_ = 4;
    size.timeLines_ = {EModelParamTimeLine{0.0f, 1, 12.0f, 0, 0, 0}};
    layer.model_.params_ = {alpha, size};
    return layer;
}

EEmitter emitter(std::int32_t kind, std::int32_t capacity, float flow, std::int32_t tank)
{
    EEmitter e;
    e.type_ = kind;
    // The capacity goes into group_, the field the rows on capacity and on the particle total
    // change later.
    e.group_ = capacity;
    e.flow_ = flow;
    e.tank_ = tank;
    e.forceMin_ = 5.0f;
    e.forceMax_ = 15.0f;
    e.zone_.type_ = 2;
    e.zone_.radius_ = 18.0f;
    return e;
}

// A glow of short-lived sparks rising from a ring and turning round the point, each starting a
// flash as it dies; a burst that starts a flash of its own.
EParticleDef sparkle()
{
    EParticleLayerDef flash = sparkLayer("flash");
    flash.lifeTime_ = 0.04f;
    // Capacity and tank are both 1, so one flash adds one particle; the row on the effect's
    // particle total subtracts exactly that for each of the two copies.
    flash.emitters_ = {emitter(4, 1, -1.0f, 1)};

    EParticleLayerDef glow = sparkLayer("glow");
    glow.lifeTimeMin_ = 0.02f;
    glow.lifeTimeMax_ = 0.06f;
    glow.gravity_ = Vector2d(0.0, -20.0);
    EEmitter rising = emitter(2, 60, 400.0f, -1);
    rising.flowTimeLine_.type_ = 1;
    // The second point matters to the rows on ETimeParam, which change index 1 and leave the start
    // at 400 alone.
    rising.flowTimeLine_.timeLines_ = {ETimeParam{0.0f, 400.0f, 0, 0}, ETimeParam{0.1f, 200.0f, 0, 0}};
    glow.emitters_ = {rising};
    EModifier vortex;
    vortex.type_ = 7;
    vortex.direction_ = Vector3d(0.0, 0.0, 1.0);
    vortex.rotationSpeed_ = 2.0f;
    glow.modifiers_ = {vortex};
    // The vector takes a copy, so glow and burst each hold a flash of their own. nest() can
    // rebuild the glow's without touching the burst's. The layer's name, "flash", is what the
    // createParticle commands give after the bar.
    glow.internalParticles_ = {flash};
    glow.particleTimeLine_.timeLines_ = {{true, "createParticle|flash"}};

    EParticleLayerDef burst = sparkLayer("burst");
    burst.lifeTime_ = 0.1f;
    // A tank of 12 in a group of 12: the whole burst fits when it is launched at once.
    burst.emitters_ = {emitter(2, 12, -1.0f, 12)};
    burst.internalParticles_ = {flash};
    burst.emitterTimeLine_.timeLines_ = {{0.02f, "createParticle|flash"}};

    EParticleDef def;
    def.name_ = EFFECT;
    def.baseSize_ = 1.0f;
    // The order is relied on: glowOf() takes index 0 and the row on emitter commands takes index 1
    // for the burst.
    def.layers_ = {glow, burst};
    return def;
}

EParticleLayerDef& glowOf(EParticleDef& def)
{
    return def.layers_[0];
}

EEmitter& risingOf(EParticleDef& def)
{
    // The reference points into the emitter vector, so it must be fetched again after anything
    // that grows that vector or replaces the layer.
    return glowOf(def).emitters_[0];
}

// A picture in the room with a generator making the sparkle over it, a new one every 50 ms,
// four at most.
Serializable* sparklerInTheRoom(Scene& room)
{
    // Storing a newly built sparkle here means a value set by an earlier row cannot carry over
    // into this one.
    definition() = sparkle();
    auto* object = new DynamicObject();
    object->setName("sparkler");
    object->loadTexture(StoredNumberTest::PICTURE);
    object->setPlacement(Vector5d(300.0, 200.0, 8.0, 8.0, 0.0));
    object->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    object->addEffect(EFFECT, Vector3d(300.0, 200.0, 0.0), 0.05f, 0.0f, -1, 4, false);
    room.addObject(object, false);
    // The test body looks the object up by name once the row is played, so it is entered here
    // under that name.
    ObjectManager::objects_[object->getName()] = object;
    return object;
}

// A number (or a count) of the definition, played at the values given: each at a bound its
// read takes.
StoredNumber atItsBounds(const std::string& name, const std::function<void(EParticleDef&, double)>& set,
                         const std::vector<std::pair<std::string, double>>& values)
{
    // Each pair becomes one value expected to be played. The setter ignores the object it is
    // handed and edits the library's definition. `value = value` makes a named copy, because C++17
    // does not let a lambda capture a structured binding directly, and `set` is copied because the
    // lambda outlives this call.
    StoredNumber number{name, test::memberWord(name), {}};
    for (const auto& [label, value] : values)
        number.values.push_back(
            {label, Expect::Played, [set, value = value](Serializable*) { set(definition(), value); }});
    return number;
}

// The glow and its templates `depth` layers inside each other, each starting the next as it
// begins.
void nest(EParticleDef& def, int depth)
{
    // Builds from the innermost template outwards, and the count includes the glow. For a depth of
    // 4 the loop runs for levels 2 and 3, wrapping the plain flash twice; with the glow round them
    // that makes 4 layers. A depth of 2 skips the loop and leaves the glow with one flash.
    EParticleLayerDef inner = glowOf(def).internalParticles_[0];
    for (int level = 2; level < depth; ++level) {
        // The glow is not changed until the loop is over, so this copies the plain flash each time
        // and never the growing nest.
        EParticleLayerDef outer = glowOf(def).internalParticles_[0];
        outer.emitterTimeLine_.timeLines_ = {{0.0f, "createParticle|flash"}};
        outer.internalParticles_.clear();
        // Moving hands the nest on without copying all its levels again at each step.
        outer.internalParticles_.push_back(std::move(inner));
        inner = std::move(outer);
    }
    glowOf(def).internalParticles_.clear();
    glowOf(def).internalParticles_.push_back(std::move(inner));
    // Every level is still named "flash", so the same command text finds the next template at each
    // depth.
    glowOf(def).emitterTimeLine_.timeLines_ = {{0.0f, "createParticle|flash"}};
}

const std::vector<StoredClass>& classes()
{
    namespace range = particle_range;
    // Built once, on the first call. The setters are merely stored here and run when their row is
    // played.
    static const std::vector<StoredClass> table = {
        {"EParticleDef",
         sparklerInTheRoom,
         {
             atItsBounds("EEmitter::flow_",
                         [](EParticleDef& d, double v) { risingOf(d).flow_ = static_cast<float>(v); },
                         {{"the most", range::FLOW.high}, {"the whole tank at once", range::FLOW.low}}),
             atItsBounds("EEmitter::tank_",
                         [](EParticleDef& d, double v) {
                             risingOf(d).tank_ = static_cast<std::int32_t>(v);
                             // Without this the tank would drain at the sparkle's flow of 400; -1
                             // is the value that flash and burst use to launch everything at once.
                             risingOf(d).flow_ = -1.0f;
                         },
                         {{"the fullest, at once", range::TANK.high}}),
             atItsBounds("EEmitter::group_",
                         [](EParticleDef& d, double v) { risingOf(d).group_ = static_cast<std::int32_t>(v); },
                         {{"the most", range::CAPACITY.high}}),
             atItsBounds("ETimeParam::value1_",
                         [](EParticleDef& d, double v) {
                             risingOf(d).flowTimeLine_.timeLines_[1].value1_ = static_cast<float>(v);
                         },
                         {{"the most flow", range::FLOW.high}}),
             atItsBounds("ETimeParam::time_",
                         [](EParticleDef& d, double v) {
                             // This is the last point of the line, so a later time keeps the
                             // points in order.
                             risingOf(d).flowTimeLine_.timeLines_[1].time_ = static_cast<float>(v);
                         },
                         {{"the latest", range::TIME.high}}),
             atItsBounds("EParticleLayerDef::lifeTimeMax_",
                         [](EParticleDef& d, double v) { glowOf(d).lifeTimeMax_ = static_cast<float>(v); },
                         {{"the longest", range::LIFE.high}}),
             atItsBounds("EParticleDef::baseSize_",
                         [](EParticleDef& d, double v) { d.baseSize_ = static_cast<float>(v); },
                         {{"the largest", range::FACTOR.high}, {"the smallest", range::FACTOR.low}}),
             atItsBounds("EZone::radius_",
                         [](EParticleDef& d, double v) { risingOf(d).zone_.radius_ = static_cast<float>(v); },
                         {{"the widest", range::POSITION.high}}),
             atItsBounds(
                 "EModifier::rotationSpeed_",
                 [](EParticleDef& d, double v) { glowOf(d).modifiers_[0].rotationSpeed_ = static_cast<float>(v); },
                 {{"the fastest", range::SPIN.high}}),
             atItsBounds("ERenderer::rowTextureCount_",
                         [](EParticleDef& d, double v) {
                             // Rows and columns take the same bound, so the picture is cut into
                             // its square: a bound of 8 would mean 64 frames.
                             glowOf(d).renderer_.rowTextureCount_ = static_cast<std::int32_t>(v);
                             glowOf(d).renderer_.columnTextureCount_ = static_cast<std::int32_t>(v);
                         },
                         {{"the most frames both ways", range::FRAMES.high}}),
             atItsBounds("EParticleLayerDef::internalParticles_",
                         [](EParticleDef& d, double v) { nest(d, static_cast<int>(v)); },
                         {{"nested the deepest", range::MOST_NESTING}}),
             atItsBounds("EParticleDef::layers_",
                         [](EParticleDef& d, double v) {
                             const EParticleLayerDef glow = glowOf(d);
                             // Each layer carries one flash template, which counts as well, hence
                             // the half: a bound of 20 would give 10 layers and 10 templates. The
                             // burst stays at index 1 and copies of the glow fill the rest.
                             d.layers_.resize(static_cast<std::size_t>(v) / 2, glow);
                         },
                         {{"the most, their templates beside them", static_cast<double>(range::MOST_LAYERS)}}),
             atItsBounds("EParticleLayerDef::emitters_",
                         [](EParticleDef& d, double v) {
                             const EEmitter rising = risingOf(d);
                             // Three emitters are elsewhere in the effect: the burst's own and one
                             // in each of the two flash templates. With a bound of 10 the glow
                             // would get 7.
                             glowOf(d).emitters_.resize(static_cast<std::size_t>(v) - 3, rising);
                         },
                         {{"the most in the effect", static_cast<double>(range::MOST_EMITTERS)}}),
             atItsBounds("EEmitter::group_ of the effect",
                         [](EParticleDef& d, double v) {
                             // The glow's two emitters keep what the burst's and the flashes' leave.
                             const auto rest = static_cast<std::int32_t>(v) - 12 - 1 - 1;
                             risingOf(d).group_ = rest / 2;
                             glowOf(d).emitters_.push_back(risingOf(d));
                             // The second emitter takes the odd particle. For a total of 101, rest
                             // is 87, split into 43 and 44; with 12, 1 and 1 that is 101 again.
                             glowOf(d).emitters_[1].group_ = rest - rest / 2;
                         },
                         {{"the most particles", static_cast<double>(range::MOST_PARTICLES)}}),
             atItsBounds("EEmitterTimeLine::timeLines_",
                         [](EParticleDef& d, double v) {
                             // The burst's own command stays first and the added ones start at
                             // 0.0; v is the count of all of them together.
                             d.layers_[1].emitterTimeLine_.timeLines_.resize(static_cast<std::size_t>(v),
                                                                             {0.0f, "createParticle|flash"});
                         },
                         {{"the most commands, each starting a flash", static_cast<double>(range::MOST_ENTRIES)}}),
             atItsBounds("EParticleTimeLine::timeLines_",
                         [](EParticleDef& d, double v) {
                             glowOf(d).particleTimeLine_.timeLines_.resize(static_cast<std::size_t>(v),
                                                                           {true, "createParticle|flash"});
                             // The commands run for each dying particle, so the work is entries
                             // times deaths. Capacity and flow go to their bounds too, to bring as
                             // many deaths as the group can give.
                             risingOf(d).group_ = static_cast<std::int32_t>(range::CAPACITY.high);
                             risingOf(d).flow_ = static_cast<float>(range::FLOW.high);
                         },
                         {{"the most death commands of the fullest group", static_cast<double>(range::MOST_ENTRIES)}}),
         },
         {}},
    };
    return table;
}

class EffectsStoredNumbers : public StoredNumberTest {
protected:
    // The order matters: the base ends the level first, then the definition is erased, and only
    // then is the count of started particles checked. That count is static, so a remainder would
    // reach into the next row.
    void TearDown() override
    {
        StoredNumberTest::TearDown();
        ParticleManager::instance().lib_.erase(EFFECT);
        EXPECT_EQ(EParticleLayer::startedParticles(), 0u) << "the level gone, its started layers gave their room back";
    }
};

TEST_P(EffectsStoredNumbers, ArePlayedAtTheirBounds)
{
    playRow(GetParam(), [] {
        auto* sparkler = dynamic_cast<Blitable*>(ObjectManager::findObject("sparkler"));
        ASSERT_NE(sparkler, nullptr);
        // The size is asserted before the index below is used; a plain expectation would go on and
        // read past an empty list.
        ASSERT_EQ(sparkler->postEffects_.size(), 1u);
        EXPECT_FALSE(sparkler->postEffects_[0].getEffects().empty()) << "the frames ran the effect";
    });
}

INSTANTIATE_TEST_SUITE_P(Each, EffectsStoredNumbers, ::testing::ValuesIn(test::rowsOf(classes())), test::NamedCases());

} // namespace
} // namespace vantor
