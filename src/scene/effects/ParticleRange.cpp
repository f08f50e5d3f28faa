/*
 * Walks an effect definition from the top down, compares its numbers with the ranges of the header
 * and throws at the first one that fails. The text saying where a value lies grows along the walk,
 * one Checker for each step down, so the error names the exact field. The totals of the whole
 * effect are summed after every single number has passed, which keeps the sums small. LayerNesting
 * stands apart from that walk: it is a scope guard that counts how deep the reading of nested
 * layers has gone on the current thread.
 */
#include "scene/effects/ParticleRange.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "scene/effects/EParticleDef.h"

namespace vantor {

namespace particle_range {

namespace {

// Checks the numbers of one part of a definition, each named by the part's place in the
// effect ("effect "sparkle": layers_[0].emitters_[0].") and the field's name.
class Checker {
public:
    explicit Checker(std::string place) : place_(std::move(place)) {}

    // Returns a longer place and leaves this one as it was, so sibling parts all start from the
    // same text. From "layers_[0]." the part "zone_" gives "layers_[0].zone_.", ready for a
    // field's name.
    Checker part(const std::string& name) const { return Checker(place_ + name + "."); }
    Checker item(const std::string& list, std::size_t index) const
    {
        return Checker(place_ + list + "[" + std::to_string(index) + "].");
    }

    void number(const ValueRange& range, double value, const char* field) const
    {
        range.check(value, place_ + field);
    }
    void entries(std::size_t count, const char* field) const
    {
        // The limit itself is allowed: 256 entries pass and 257 throw.
        if (count > MOST_ENTRIES)
            throw ValueRangeError(place_ + field + " holds " + std::to_string(count) + " entries, more than the "
                                  + std::to_string(MOST_ENTRIES) + " a list takes");
    }
    // What a whole effect holds against its most: "layers_ and their templates hold ...".
    void total(std::int64_t count, std::int64_t most, const char* what, const char* unit) const
    {
        if (count > most)
            throw ValueRangeError(place_ + what + " " + std::to_string(count) + " " + unit + ", more than the "
                                  + std::to_string(most) + " an effect takes");
    }
    void point(const ValueRange& range, const Vector2d& value, const char* field) const
    {
        const std::string name = place_ + field;
        range.check(value.x_, name + ".x");
        range.check(value.y_, name + ".y");
    }
    // The third number of a Vector3d is z here.
    void vector(const ValueRange& range, const Vector3d& value, const char* field) const
    {
        point(range, Vector2d(value.x_, value.y_), field);
        range.check(value.rho_, place_ + field + ".z");
    }

private:
    std::string place_; // ends where a field's name follows
};

// Checks all the fields whatever shape the zone has, so a value the shape does not use must be in
// range too.
void checkZone(const Checker& at, const EZone& zone)
{
    at.point(POSITION, zone.delta_, "delta_");
    at.vector(DIRECTION, zone.normal_, "normal_");
    at.number(POSITION, zone.minradius_, "minradius_");
    at.number(POSITION, zone.radius_, "radius_");
    at.point(POSITION, zone.p0_, "p0_");
    at.point(POSITION, zone.p1_, "p1_");
    at.vector(POSITION, zone.dimension_, "dimension_");
}

// A curve's keys: their times, and their values against the range of what the curve drives.
void checkCurve(const Checker& at, const ETimeLine& curve, const ValueRange& values)
{
    // The length comes first, so an oversized list is refused before its keys are walked.
    at.entries(curve.timeLines_.size(), "timeLines_");
    for (std::size_t i = 0; i < curve.timeLines_.size(); ++i) {
        const ETimeParam& key = curve.timeLines_[i];
        const Checker keyAt = at.item("timeLines_", i);
        keyAt.number(TIME, key.time_, "time_");
        keyAt.number(values, key.value1_, "value1_");
        keyAt.number(values, key.value2_, "value2_");
        keyAt.number(values, key.value3_, "value3_");
    }
}

void checkEmitter(const Checker& at, const EEmitter& emitter)
{
    at.number(HALF_TURNS, emitter.angleA_, "angleA_");
    at.number(HALF_TURNS, emitter.angleB_, "angleB_");
    // The group's capacity, 0 to 10000. Totals::add relies on this bound when it sums the
    // capacities.
    at.number(CAPACITY, emitter.group_, "group_");
    at.number(FLOW, emitter.flow_, "flow_");
    at.number(TANK, emitter.tank_, "tank_");
    at.number(SPEED, emitter.forceMin_, "forceMin_");
    at.number(SPEED, emitter.forceMax_, "forceMax_");
    at.vector(DIRECTION, emitter.direction_, "direction_");
    checkZone(at.part("zone_"), emitter.zone_);
    // Each curve is held to the range of the plain field it replaces over time: flow as flow_,
    // force as forceMin_ and forceMax_, direction as direction_.
    checkCurve(at.part("flowTimeLine_"), emitter.flowTimeLine_, FLOW);
    checkCurve(at.part("forceTimeLine_"), emitter.forceTimeLine_, SPEED);
    checkCurve(at.part("directionTimeLine_"), emitter.directionTimeLine_, DIRECTION);
}

// As with zones, every field is checked whatever type_ says; the kind itself must be 1 to 7.
void checkModifier(const Checker& at, const EModifier& modifier)
{
    at.number(MODIFIER_KIND, modifier.type_, "type_");
    at.vector(ACCELERATION, modifier.force_, "force_");
    at.vector(POSITION, modifier.position_, "position_");
    at.vector(DIRECTION, modifier.direction_, "direction_");
    at.number(FACTOR, modifier.scale_, "scale_");
    at.number(FACTOR, modifier.elasticity_, "elasticity_");
    at.number(FACTOR, modifier.bouncingRatio_, "bouncingRatio_");
    at.number(FACTOR, modifier.friction_, "friction_");
    at.number(MASS, modifier.mass_, "mass_");
    at.number(POSITION, modifier.minDistance_, "minDistance_");
    at.number(SPIN, modifier.rotationSpeed_, "rotationSpeed_");
    at.number(SPEED, modifier.attractionSpeed_, "attractionSpeed_");
    checkZone(at.part("zone_"), modifier.zone_);
}

void checkRenderer(const Checker& at, const ERenderer& renderer)
{
    at.number(FACTOR, renderer.scaleX_, "scaleX_");
    at.number(FACTOR, renderer.scaleY_, "scaleY_");
    at.number(FRAMES, renderer.rowTextureCount_, "rowTextureCount_");
    at.number(FRAMES, renderer.columnTextureCount_, "columnTextureCount_");
}

void checkModel(const Checker& at, const EModel& model)
{
    at.entries(model.params_.size(), "params_");
    for (std::size_t p = 0; p < model.params_.size(); ++p) {
        const Checker paramAt = at.item("params_", p);
        const std::vector<EModelParamTimeLine>& entries = model.params_[p].timeLines_;
        // The limit applies to the list of parameters and again to the values of each one, so a
        // model has at most 256 times 256 entries to walk.
        paramAt.entries(entries.size(), "timeLines_");
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const EModelParamTimeLine& entry = entries[i];
            const Checker entryAt = paramAt.item("timeLines_", i);
            // This time is a share of the particle's life, not seconds, so it is held to PARAMETER
            // rather than TIME.
            entryAt.number(PARAMETER, entry.time_, "time_");
            entryAt.number(PARAMETER, entry.value1_, "value1_");
            entryAt.number(PARAMETER, entry.value2_, "value2_");
            entryAt.number(PARAMETER, entry.value3_, "value3_");
            entryAt.number(PARAMETER, entry.value4_, "value4_");
        }
    }
}

// The life and size a definition gives, and where it lies: the effect's own and each
// layer's.
template <class Def>
void checkCommon(const Checker& at, const Def& def)
{
    // Works for the effect and for a layer because both have these fields under the same names.
    at.number(FACTOR, def.baseSize_, "baseSize_");
    at.number(LIFE, def.lifeTime_, "lifeTime_");
    at.number(LIFE, def.lifeTimeMin_, "lifeTimeMin_");
    at.number(LIFE, def.lifeTimeMax_, "lifeTimeMax_");
    at.point(POSITION, def.delta_, "delta_");
    at.point(POSITION, def.position_, "position_");
}

// Calls itself for the templates in internalParticles_, and the place grows with each level, as in
// "layers_[0].internalParticles_[1].". A layer without templates ends the descent.
void checkLayer(const Checker& at, const EParticleLayerDef& layer)
{
    checkCommon(at, layer);
    at.point(ACCELERATION, layer.gravity_, "gravity_");
    for (std::size_t i = 0; i < layer.emitters_.size(); ++i)
        checkEmitter(at.item("emitters_", i), layer.emitters_[i]);
    for (std::size_t i = 0; i < layer.modifiers_.size(); ++i)
        checkModifier(at.item("modifiers_", i), layer.modifiers_[i]);
    checkRenderer(at.part("renderer_"), layer.renderer_);
    checkModel(at.part("model_"), layer.model_);
    // Both time lines are held to the entry limit, but a number is checked only in the emitter
    // commands: the first of each pair, its time.
    const auto& commands = layer.emitterTimeLine_.timeLines_;
    at.entries(commands.size(), "emitterTimeLine_.timeLines_");
    at.entries(layer.particleTimeLine_.timeLines_.size(), "particleTimeLine_.timeLines_");
    for (std::size_t i = 0; i < commands.size(); ++i)
        at.item("emitterTimeLine_.timeLines_", i).number(TIME, commands[i].first, "first");
    for (std::size_t i = 0; i < layer.internalParticles_.size(); ++i)
        checkLayer(at.item("internalParticles_", i), layer.internalParticles_[i]);
}

// What the layers of an effect hold together, their templates at every depth included.
struct Totals {
    std::int64_t layers = 0;
    std::int64_t emitters = 0;
    std::int64_t modifiers = 0;
    std::int64_t particles = 0;

    void add(const EParticleLayerDef& layer)
    {
        // A layer counts itself and then its templates, so one layer with two plain templates
        // counts as 3.
        ++layers;
        emitters += static_cast<std::int64_t>(layer.emitters_.size());
        modifiers += static_cast<std::int64_t>(layer.modifiers_.size());
        // Each capacity is in its range, and the emitters are few: the sum stays small.
        for (const EEmitter& emitter : layer.emitters_)
            particles += emitter.group_;
        for (const EParticleLayerDef& inner : layer.internalParticles_)
            add(inner);
    }
};

} // namespace

// One count for each thread, so definitions read at the same time on two threads do not add up.
thread_local int LayerNesting::depth_ = 0;

LayerNesting::LayerNesting(bool reading) : reading_(reading)
{
    if (!reading_)
        return;
    // The test comes before the increment because a constructor that throws gets no destructor
    // call. With a limit of 8, the eighth layer finds 7 and passes, while the ninth finds 8 and
    // throws with the count unchanged.
    if (depth_ >= MOST_NESTING)
        throw ValueRangeError("EParticleLayerDef: internalParticles_ nest more than " + std::to_string(MOST_NESTING)
                              + " layers inside each other");
    ++depth_;
}

// Also runs while an exception unwinds the read, which brings the count back to where it was
// before.
LayerNesting::~LayerNesting()
{
    if (reading_)
        --depth_;
}

void checkEffect(const std::string& name, const EParticleDef& def)
{
    const Checker at("effect \"" + name + "\": ");
    checkCommon(at, def);
    for (std::size_t i = 0; i < def.layers_.size(); ++i)
        checkLayer(at.item("layers_", i), def.layers_[i]);
    // Values that pass one by one can still be too many together: three emitters with a capacity
    // of 8000 each make 24000 particles, over the 20000 an effect may keep.
    Totals totals;
    for (const EParticleLayerDef& layer : def.layers_)
        totals.add(layer);
    at.total(totals.layers, static_cast<std::int64_t>(MOST_LAYERS), "layers_ and their internalParticles_ are",
             "layers");
    at.total(totals.emitters, static_cast<std::int64_t>(MOST_EMITTERS), "emitters_ of its layers are", "emitters");
    at.total(totals.modifiers, static_cast<std::int64_t>(MOST_MODIFIERS), "modifiers_ of its layers are", "modifiers");
    at.total(totals.particles, MOST_PARTICLES, "group_ of its emitters keep", "particles");
}

} // namespace particle_range

} // namespace vantor
