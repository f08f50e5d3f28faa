// Building a running layer from its definition: the particle model, the quad renderer,
// one emitter (and so one group) per emitter definition, the shared modifiers and the
// system that holds them.
#include <cmath>
#include <iostream>
#include <numbers>
#include <string_view>

#include "platform/spark/SPK.h"
#include "platform/win32/Process.h"
#include "scene/base/Exception.h"
#include "scene/effects/EParticle.h"
#include "scene/renderer/ImageManager.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererEffectsBase.h"
#include "scene/renderer/RendererSelection.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src\\scene\\Effects";
constexpr std::uint64_t CODE_BAD_TEXTURE = 45;

// A word of a modifier definition and its value; a word not in its table reads as the
// empty text.
struct Word {
    std::string_view word;
    int value;
};

// The empty word stays first in these three tables because lookUp falls back to entry 0. A missing
// or misspelt trigger acts as INSIDE_ZONE, such a factor as FACTOR_NONE and such a parameter as
// PARAM_SIZE.
constexpr Word TRIGGERS[] = {{"", SPK::INSIDE_ZONE},         {"ALWAYS", SPK::ALWAYS},
                             {"INSIDE_ZONE", SPK::INSIDE_ZONE}, {"OUTSIDE_ZONE", SPK::OUTSIDE_ZONE},
                             {"INTERSECT_ZONE", SPK::INTERSECT_ZONE}, {"ENTER_ZONE", SPK::ENTER_ZONE},
                             {"EXIT_ZONE", SPK::EXIT_ZONE}};
constexpr Word FACTORS[] = {{"", SPK::FACTOR_NONE},
                            {"FACTOR_NONE", SPK::FACTOR_NONE},
                            {"FACTOR_LINEAR", SPK::FACTOR_LINEAR},
                            {"FACTOR_SQUARE", SPK::FACTOR_SQUARE}};
constexpr Word PARAMS[] = {{"", SPK::PARAM_SIZE},
                           {"PARAM_RED", SPK::PARAM_RED},
                           {"PARAM_GREEN", SPK::PARAM_GREEN},
                           {"PARAM_BLUE", SPK::PARAM_BLUE},
                           {"PARAM_ALPHA", SPK::PARAM_ALPHA},
                           {"PARAM_SIZE", SPK::PARAM_SIZE},
                           {"PARAM_MASS", SPK::PARAM_MASS},
                           {"PARAM_ANGLE", SPK::PARAM_ANGLE},
                           {"PARAM_TEXTURE_INDEX", SPK::PARAM_TEXTURE_INDEX},
                           {"PARAM_ROTATION_SPEED", SPK::PARAM_ROTATION_SPEED}};

// N is deduced from the array, so a table can grow without a count to keep in step. The match is
// exact and case-sensitive: "always" is not found in TRIGGERS and gives INSIDE_ZONE.
template <std::size_t N>
int lookUp(const Word (&table)[N], const std::string& word)
{
    for (const Word& entry : table)
        if (entry.word == word)
            return entry.value;
    return table[0].value;
}

SPK::Vector3D toVector(const Vector3d& v)
{
    return SPK::Vector3D(static_cast<float>(v.x_), static_cast<float>(v.y_), static_cast<float>(v.rho_));
}

// The model flag of a definition's parameter kind; the texture index is the engine's to
// set, so it and unknown kinds add nothing.
std::uint32_t paramFlag(std::int32_t kind)
{
    switch (kind) {
    case SPK::PARAM_RED:
    case SPK::PARAM_GREEN:
    case SPK::PARAM_BLUE:
    case SPK::PARAM_ALPHA:
    case SPK::PARAM_SIZE:
    case SPK::PARAM_MASS:
    case SPK::PARAM_ANGLE:
    case SPK::PARAM_ROTATION_SPEED:
        // The kind's number is the place of its bit, so kind 3 gives 8. The cases above bound the
        // shift: a negative or large number from a definition ends in the default.
        return 1u << kind;
    default:
        return 0;
    }
}

// The cast holds because createSystem stores the EParticleLayer itself as the group's owner. The 0
// sent here and the 1 sent by onDeath are the kinds under which loadParticleTimeLine files its
// commands.
void onBirth(SPK::Group& group, SPK::Particle& particle)
{
    if (auto* layer = static_cast<EParticleLayer*>(SPK::getGroupOwner(&group)))
        layer->onParticleEvent(0, particle.position().x, particle.position().y);
}

void onDeath(SPK::Group& group, SPK::Particle& particle)
{
    if (auto* layer = static_cast<EParticleLayer*>(SPK::getGroupOwner(&group)))
        layer->onParticleEvent(1, particle.position().x, particle.position().y);
}

} // namespace

EParticleLayer::EParticleLayer(const Vector2d& position, EParticle* parent, const EParticleLayerDef& def)
{
    position_ = position;
    EParticleParams::loadLayerDef(def);
    // Set before loadLayerDef runs, because addInternalParticle hands it on as the parent of the
    // template layers built there.
    src_ = parent;
    if (parent != nullptr) {
        // Position and delta come from the definition again below: the layer inherits the
        // scale and the life times.
        size_ = parent->size_;
        lifeTimeMin_ = parent->lifeTimeMin_;
        lifeTimeMax_ = parent->lifeTimeMax_;
        position_ = parent->position_;
        delta_ = parent->delta_;
    }
    // A constructor that throws gets no destructor call, so what loadLayerDef made before the
    // failure is released by hand here and the exception passed on. A null system is a failure
    // too: createSystem gives one when no texture was named and so no renderer was made.
    try {
        loadLayerDef(def);
        if (spkSystem_ == nullptr)
            throw EffectBuildError();
    } catch (...) {
        releaseSystem();
        releaseOwned();
        // unseriaRenderer stores the texture only after retaining it, so a handle other than 0
        // stands for a reference that must be given back.
        if (textureParticle_.getHandle() != 0)
            ImageManager::releaseTexture(textureParticle_.getHandle());
        throw;
    }
    init_ = true;
    spkSystem_->setTransformPosition(
        SPK::Vector3D(static_cast<float>(position_.x_), static_cast<float>(position_.y_), 0.0f));
    spkSystem_->updateTransform();
    // update returns false at once while init_ is false, so a hidden layer is fully built but does
    // not advance.
    if (def.hide_)
        init_ = false;
}

// The order matters. The renderer comes before the frame count because it settles the atlas grid;
// the flags must be complete before Model::create takes them; the model must exist before its
// parameters are set; and emitters, modifiers, gravity and the particle time line must be loaded
// before createSystem reads them.
void EParticleLayer::loadLayerDef(const EParticleLayerDef& def)
{
    EParticleParams::loadLayerDef(def);
    enabled_ = SPK::FLAG_CUSTOM_0;
    mutable_ = random_ = interpolated_ = 0;
    for (const EModelParam& param : def.model_.params_) {
        // Each flag goes into enabled_ whatever else it sets, so the other three masks stay
        // subsets of it. A kind unknown to paramFlag gives 0 and changes no mask.
        const std::uint32_t flag = paramFlag(param.type_);
        enabled_ |= flag;
        if (param.isMutable_)
            mutable_ |= flag;
        if (param.isRandom_)
            random_ |= flag;
        if (param.isInterpolated_)
            interpolated_ |= flag;
    }
    unseriaRenderer(def.renderer_);
    for (const EEmitter& emitter : def.emitters_)
        createEmitter(emitter);
    for (const EModifier& modifier : def.modifiers_)
        createModifier(modifier);
    for (const EParticleLayerDef& internal : def.internalParticles_)
        addInternalParticle(internal);
    gravity_ = SPK::Vector3D(static_cast<float>(def.gravity_.x_), static_cast<float>(def.gravity_.y_), 0.0f);

    // Widened before the multiplication so that the product cannot overflow an int. A grid of 4 by
    // 8 gives 32 frames; a grid of 1 by 1 leaves the texture index flag off.
    const std::int64_t frames =
        static_cast<std::int64_t>(textureParticle_.atlasRows_) * textureParticle_.atlasCols_;
    if (frames > 1) {
        enabled_ |= SPK::FLAG_TEXTURE_INDEX;
        random_ |= SPK::FLAG_TEXTURE_INDEX;
    }
    auto* model = SPK::Model::create(enabled_, mutable_, random_, interpolated_);
    // The model and the renderer go to every copy of this layer; the last one frees them.
    shared_ = std::make_shared<SharedParts>(model, spkRenderer_);
    spkModel_ = model;
    spkModel_->setName(name_);
    if (lifeTimeMin_ == 0.0f && lifeTimeMax_ == 0.0f)
        spkModel_->setImmortal(true);
    else
        spkModel_->setLifeTime(lifeTimeMin_, lifeTimeMax_);
    setModelParams(def.model_.params_);
    loadEmitterTimeLine(def.emitterTimeLine_);
    // This sets the birth and death flags that createSystem tests when it installs the callbacks;
    // loaded after it, the commands would never be triggered.
    loadParticleTimeLine(def.particleTimeLine_);
    // This follows setModelParams, so on a layer with several frames the full turn, 0 to about
    // 6.28, replaces an angle range set by the definition.
    if (frames > 1) {
        spkModel_->setParam(SPK::PARAM_TEXTURE_INDEX, 0.0f, static_cast<float>(frames));
        const float turn = 2.0f * std::numbers::pi_v<float>;
        spkModel_->setParam(SPK::PARAM_ANGLE, 0.0f, turn, 0.0f, turn);
    }
    spkSystem_ = createSystem();
}

void EParticleLayer::unseriaRenderer(const ERenderer& def)
{
    if (def.texturePath_.empty())
        return;
    const Texture texture = ImageManager::getTexture(def.texturePath_, "/textures/");
    if (!texture.isValid())
        throw Exception(FILE_CONST, "vantor::EParticleLayer::unseriaRenderer", __LINE__, CODE_BAD_TEXTURE);
    ImageManager::retainTexture(texture);
    textureParticle_ = texture;
    spkRenderer_ = getRenderer().createEffectsRenderer();
    if (spkRenderer_ == nullptr)
        return;
    // A zero in either count keeps the grid the texture came with. The counts are stored before
    // setTexture so that the renderer is handed the final grid.
    if (static_cast<std::int64_t>(def.rowTextureCount_) * def.columnTextureCount_ > 0) {
        textureParticle_.atlasRows_ = def.rowTextureCount_;
        textureParticle_.atlasCols_ = def.columnTextureCount_;
    }
    spkRenderer_->setTexture(textureParticle_);
    spkRenderer_->enableRenderingHint(SPK::DEPTH_WRITE, false);
    spkRenderer_->enableRenderingHint(SPK::DEPTH_TEST, false);
    spkRenderer_->setScale(def.scaleX_ != 0.0f ? def.scaleX_ : 1.0f, def.scaleY_ != 0.0f ? def.scaleY_ : 1.0f);
    // Unequal scales make a stretched quad, say 1 by 3, which is turned along its particle's
    // direction of travel unless the definition forbids it.
    if (def.scaleY_ != def.scaleX_ && !def.noAlign_)
        spkRenderer_->setOrientation(SPK::DIRECTION_ALIGNED);
    spkRenderer_->setBlending(def.noGlow_ ? SPK::BLENDING_ALPHA : SPK::BLENDING_ADD);
}

// The zone's origin is the sum of three offsets: a layer at x 100 with a delta of 5 and a zone
// delta of -2 give 103. Only the ring's radii are scaled by size_. A type outside 1 to 5 gives
// null, which createEmitter takes as no zone; any other result must be handed over or deleted by
// the caller.
SPK::Zone* EParticleLayer::createZone(const EZone& def)
{
    const SPK::Vector3D at(static_cast<float>(position_.x_ + delta_.x_ + def.delta_.x_),
                           static_cast<float>(position_.y_ + delta_.y_ + def.delta_.y_), 0.0f);
    switch (def.type_) {
    case 1:
        return SPK::Plane::create(at, toVector(def.normal_));
    case 2:
        return SPK::Ring::create(at, SPK::Vector3D(0.0f, 0.0f, 1.0f), def.minradius_ * size_, def.radius_ * size_);
    case 3:
        return SPK::Point::create(at);
    case 4:
        return SPK::Line::create(
            at + SPK::Vector3D(static_cast<float>(def.p0_.x_), static_cast<float>(def.p0_.y_), 0.0f),
            at + SPK::Vector3D(static_cast<float>(def.p1_.x_), static_cast<float>(def.p1_.y_), 0.0f));
    case 5:
        return SPK::AABox::create(at, toVector(def.dimension_));
    default:
        return nullptr;
    }
}

void EParticleLayer::createEmitter(const EEmitter& def)
{
    SPK::Emitter* emitter = nullptr;
    const float pi = std::numbers::pi_v<float>;
    switch (def.type_) {
    case 2:
        emitter = SPK::RandomEmitter::create();
        break;
    case 3:
        // The angles are stored as parts of a half turn: 0.5 becomes about 1.57 radians.
        emitter = SPK::SphericEmitter::create(toVector(def.direction_), def.angleA_ * pi, def.angleB_ * pi);
        break;
    case 4:
        emitter = SPK::StaticEmitter::create();
        break;
    case 5:
        emitter = SPK::StraightEmitter::create(toVector(def.direction_));
        break;
    default:
        emitter = SPK::NormalEmitter::create();
        break;
    }
    // Launches stay in the screen's plane.
    emitter->setPlanar(true);
    if (SPK::Zone* zone = createZone(def.zone_))
        emitter->setZone(zone, true);
    emitter->setFlow(def.flow_);
    emitter->setTank(def.tank_);
    emitter->setForce(def.forceMin_ * size_, def.forceMax_ * size_);
    // These four lists run in step: entry i of each belongs to the same emitter, and update walks
    // them with one index. Each curve starts with its clock at 0 ms.
    spkEmitters_.emplace_back(emitter, def.group_);
    emittersFlowData_.emplace_back(0, def.flowTimeLine_);
    emittersForceData_.emplace_back(0, def.forceTimeLine_);
    emittersDirectionsData_.emplace_back(0, def.directionTimeLine_);
}

void EParticleLayer::createModifier(const EModifier& def)
{
    const SPK::Vector3D force = toVector(def.force_);
    const SPK::Vector3D position = toVector(def.position_);
    const SPK::Vector3D direction = toVector(def.direction_);
    SPK::Zone* zone = createZone(def.zone_);
    const int trigger = lookUp(TRIGGERS, def.trigger_);
    const auto factor = static_cast<SPK::ForceFactor>(lookUp(FACTORS, def.forceFactorType_));
    const auto param = static_cast<SPK::ModelParam>(lookUp(PARAMS, def.modelParam_));
    SPK::Modifier* modifier = nullptr;
    // The zone is made before the type is looked at, so each case must either pass it on or clear
    // this flag to have it deleted after the switch. Deleting a null zone does nothing.
    bool takesZone = true;
    switch (def.type_) {
    case 1:
        modifier = SPK::Collision::create(def.scale_, def.elasticity_);
        takesZone = false;
        break;
    case 2:
        modifier = SPK::Destroyer::create(zone, trigger);
        break;
    case 3:
        modifier = SPK::LinearForce::create(zone, trigger, force, factor, param);
        break;
    case 4:
        modifier = SPK::ModifierGroup::create(zone, trigger);
        break;
    case 5:
        modifier = SPK::Obstacle::create(zone, trigger, def.bouncingRatio_, def.friction_);
        break;
    case 6:
        modifier = SPK::PointMass::create(zone, trigger, def.mass_, def.minDistance_);
        break;
    case 7:
        modifier = SPK::Vortex::create(position, direction, def.rotationSpeed_, def.attractionSpeed_);
        takesZone = false;
        break;
    default:
        delete zone;
        std::cout << "CRITICAL ERROR: modifier type is unrecognized" << std::endl;
        platform::exitProcess(42);
        return;
    }
    if (!takesZone)
        delete zone;
    // Only the vortex reads it: its particles turn around it instead of drifting.
    modifier->setAnchor(true);
    spkModifiers_.push_back(modifier);
}

void EParticleLayer::setModelParam(const EModelParam& def)
{
    if (def.type_ == 11 || spkModel_ == nullptr || def.type_ < 0 || def.type_ >= SPK::PARAM_COUNT)
        return;
    const auto param = static_cast<SPK::ModelParam>(def.type_);
    // Stored values are brought to the engine's units: sizes are multiplied by the layer's scale,
    // and colour channels go from 0..255 to 0..1, so 51 becomes 0.2. The <= test relies on the
    // colour kinds having the lowest numbers of the enumeration.
    float factor = 1.0f;
    if (param == SPK::PARAM_SIZE)
        factor = size_;
    else if (param <= SPK::PARAM_ALPHA)
        factor = 1.0f / 255.0f;
    if (!def.isInterpolated_) {
        // Without a curve the entry's time is not read, and each usable entry sets the parameter
        // anew, so the last one counts. Types 1, 2 and 3 carry one, two and four values.
        for (const EModelParamTimeLine& entry : def.timeLines_) {
            if (entry.type_ == 1)
                spkModel_->setParam(param, entry.value1_ * factor);
            else if (entry.type_ == 2)
                spkModel_->setParam(param, entry.value1_ * factor, entry.value2_ * factor);
            else if (entry.type_ == 3)
                spkModel_->setParam(param, entry.value1_ * factor, entry.value2_ * factor, entry.value3_ * factor,
                                    entry.value4_ * factor);
        }
        return;
    }
    SPK::Interpolator* curve = spkModel_->getInterpolator(param);
    if (curve == nullptr)
        return;
    // Here the entries are points in time and add up to a curve. Only types 1 and 2 fit it; a type
    // 3 entry is passed over.
    for (const EModelParamTimeLine& entry : def.timeLines_) {
        if (entry.type_ == 1)
            curve->addEntry(entry.time_, entry.value1_ * factor);
        else if (entry.type_ == 2)
            curve->addEntry(entry.time_, entry.value1_ * factor, entry.value2_ * factor);
    }
}

void EParticleLayer::setModelParams(const std::vector<EModelParam>& defs)
{
    for (const EModelParam& def : defs)
        setModelParam(def);
}

SPK::System* EParticleLayer::createSystem()
{
    if (spkModel_ == nullptr || spkRenderer_ == nullptr)
        return nullptr;
    SPK::System* system = SPK::System::create();
    // Each emitter gets its own group because the capacity belongs to the group. A negative
    // capacity becomes 0 instead of wrapping to a huge unsigned number. The model, the renderer
    // and the modifiers are shared by the groups, while the Rotator is made anew for each.
    for (const auto& [emitter, capacity] : spkEmitters_) {
        SPK::Group* group = SPK::Group::create(spkModel_, static_cast<std::size_t>(std::max(capacity, 0)));
        group->addEmitter(emitter);
        group->addModifier(SPK::Rotator::create());
        group->setRenderer(spkRenderer_);
        for (SPK::Modifier* modifier : spkModifiers_)
            group->addModifier(modifier);
        if (isParticleTimeLineBirth_)
            group->setCustomBirth(&onBirth);
        if (isParticleTimeLineDeath_)
            group->setCustomDeath(&onDeath);
        group->setGravity(gravity_);
        group->setName(name_);
        // The callbacks receive only the group, so this pointer is their way back to the layer. It
        // must name the layer that holds the system.
        SPK::setGroupOwner(group, this);
        system->addGroup(group);
    }
    return system;
}

} // namespace vantor
