/*
 * Runs particle effects: an effect owns a list of layers, and a layer owns a SPARK system with its
 * emitters and modifiers. Calls to the effect go down to its layers; drawing and updating also
 * delete the layers that report their end, and the effect is over when none is left. Copies of a
 * layer have their own system, emitters and modifiers but share model and renderer. A layer can in
 * turn own templates and started layers, which it frees with itself. Effects read from an archive
 * are shared by their layers and counted in one static map.
 */
#include "scene/effects/EParticle.h"

#include <algorithm>
#include <map>

#include "platform/spark/SPK.h"
#include "scene/base/Exception.h"
#include "scene/effects/ParticleManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/renderer/ImageManager.h"
#include "scene/renderer/RendererEffectsBase.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src\\scene\\Effects";
constexpr std::uint64_t CODE_BAD_TEXTURE = 45;

// Archive-made source effects -> how many loaded layers still point at them.
std::map<EParticle*, int>& loadedSources()
{
    static std::map<EParticle*, int> sources;
    return sources;
}

// Runs f on every layer; deletes and removes those for which it returns false.
template <class F>
bool runAndPrune(std::vector<EParticleLayer*>& layers, F&& f)
{
    // The predicate does the work as well as the test: it runs f once on each layer and frees
    // those that are to go, null entries being dropped too. The result is false when no layer is
    // left, also for an effect that had none.
    std::erase_if(layers, [&](EParticleLayer* layer) {
        if (layer != nullptr && f(*layer))
            return false;
        delete layer;
        return true;
    });
    return !layers.empty();
}

} // namespace

void retainLoadedSource(EParticle* source)
{
    // A source met for the first time starts at 0, so its first holder makes it 1. Each call needs
    // one releaseSource in the layer that holds the source.
    ++loadedSources()[source];
}

// --- EParticleParams ---

EParticleParams::~EParticleParams() = default;

void EParticleParams::setPosition(double x, double y)
{
    position_ = Vector2d(x, y);
}

void EParticleParams::setDelta(double x, double y)
{
    delta_ = Vector2d(x, y);
}

Vector2d EParticleParams::getPosition() const
{
    return position_;
}

Vector2d EParticleParams::getDelta() const
{
    return delta_;
}

void EParticleParams::loadLayerDef(const EParticleLayerDef& def)
{
    setPosition(def.position_.x_, def.position_.y_);
    setDelta(def.delta_.x_, def.delta_.y_);
    takeLifeAndSize(def.baseSize_, def.lifeTime_, def.lifeTimeMin_, def.lifeTimeMax_);
}

void EParticleParams::loadParticleDef(const EParticleDef& def)
{
    setPosition(def.position_.x_, def.position_.y_);
    setDelta(def.delta_.x_, def.delta_.y_);
    takeLifeAndSize(def.baseSize_, def.lifeTime_, def.lifeTimeMin_, def.lifeTimeMax_);
}

void EParticleParams::takeLifeAndSize(float baseSize, float lifeTime, float lifeTimeMin, float lifeTimeMax)
{
    // Zero means not given. A fixed life time outranks the bounds: 3 with bounds 1 and 5 sets both
    // to 3. Without it, each nonzero bound is taken by itself: bounds 2 and 0 set the lower to 2
    // and leave the upper as it was.
    if (lifeTime == 0.0f) {
        if (lifeTimeMin != 0.0f)
            lifeTimeMin_ = lifeTimeMin;
        if (lifeTimeMax != 0.0f)
            lifeTimeMax_ = lifeTimeMax;
    } else {
        lifeTimeMin_ = lifeTime;
        lifeTimeMax_ = lifeTime;
    }
    if (baseSize != 0.0f)
        size_ = baseSize;
}

// --- EParticle ---

EParticle::EParticle(const EParticleDef& def)
{
    // The parameter part takes the whole definition; the layers then take it again for
    // themselves.
    EParticleParams::loadParticleDef(def);
    // When a constructor throws, the destructor does not run, so the layers built up to then must
    // be freed here.
    try {
        loadParticleDef(def);
    } catch (...) {
        deleteLayers();
        throw;
    }
}

EParticle::~EParticle()
{
    deleteLayers();
}

void EParticle::deleteLayers()
{
    for (EParticleLayer* layer : layers_)
        delete layer;
    layers_.clear();
}

void EParticle::loadParticleDef(const EParticleDef& def)
{
    // Replaces the layers only; the effect's own position, delta, size and life times stay as they
    // are. The layers are given position_, so it has to be set beforehand, as the constructor
    // does.
    deleteLayers();
    for (const EParticleLayerDef& layerDef : def.layers_) {
        auto* layer = new EParticleLayer(position_, this, layerDef);
        layers_.push_back(layer);
        layer->setName(name_);
    }
    ParticleManager::instance().updateEffect(def);
}

void EParticle::updateTransforms()
{
    for (EParticleLayer* layer : layers_)
        if (layer != nullptr && layer->spkSystem_ != nullptr)
            layer->spkSystem_->updateTransform();
}

bool EParticle::isAlive()
{
    return std::any_of(layers_.begin(), layers_.end(),
                       [](EParticleLayer* layer) { return layer != nullptr && layer->isAlive(); });
}

bool EParticle::isEmpty()
{
    return layers_.empty();
}

bool EParticle::doDraw()
{
    return runAndPrune(layers_, [](EParticleLayer& layer) { return layer.doDraw(); });
}

bool EParticle::update(int dt)
{
    return runAndPrune(layers_, [dt](EParticleLayer& layer) { return layer.update(dt); });
}

void EParticle::stop()
{
    for (EParticleLayer* layer : layers_)
        if (layer != nullptr)
            layer->stop();
}

void EParticle::start()
{
    for (EParticleLayer* layer : layers_)
        if (layer != nullptr)
            layer->start();
}

void EParticle::setPosition(double x, double y)
{
    EParticleParams::setPosition(x, y);
    for (EParticleLayer* layer : layers_)
        if (layer != nullptr)
            layer->setPosition(x, y);
}

void EParticle::setName(const std::string& name)
{
    name_ = name;
    for (EParticleLayer* layer : layers_)
        if (layer != nullptr)
            layer->setName(name);
}

std::unique_ptr<IEffects> EParticle::clone() const
{
    // The copy's layers are named after the copy, which has no name until the caller
    // gives it one.
    auto copy = std::make_unique<EParticle>();
    for (const EParticleLayer* layer : layers_) {
        if (layer == nullptr)
            continue;
        auto* layerCopy = new EParticleLayer(*layer);
        layerCopy->setName(copy->name_);
        copy->layers_.push_back(layerCopy);
    }
    // Moves the copied layers to the effect's place too. Of the effect's own parameters only the
    // position is carried over; delta, size and life times stay as a new effect has them.
    copy->setPosition(position_.x_, position_.y_);
    return copy;
}

std::size_t EParticle::getParticleCount()
{
    std::size_t count = 0;
    for (EParticleLayer* layer : layers_)
        if (layer != nullptr)
            count += layer->getParticleCount();
    return count;
}

bool EParticle::getParticleAlpha(std::size_t index, float& alpha)
{
    // The index runs through all layers as if their particles stood in one row. With layers of 10
    // and 5 particles, index 12 passes the first, becomes 2 and names the third particle of the
    // second; 15 passes both and gives false.
    for (EParticleLayer* layer : layers_) {
        if (layer == nullptr)
            continue;
        const std::size_t count = layer->getParticleCount();
        if (index < count)
            return layer->getParticleAlpha(index, alpha);
        index -= count;
    }
    return false;
}

bool EParticle::setParticleAlpha(std::size_t index, float alpha)
{
    for (EParticleLayer* layer : layers_) {
        if (layer == nullptr)
            continue;
        const std::size_t count = layer->getParticleCount();
        if (index < count)
            return layer->setParticleAlpha(index, alpha);
        index -= count;
    }
    return false;
}

// --- EParticleLayer: life, copies and the running interface ---
//
// Building from a definition is in EParticleLayerBuild.cpp, the time lines and commands
// in EParticleLayerTimeLine.cpp.

EParticleLayer::SharedParts::SharedParts(SPK::Model* sharedModel, RendererEffectsBase* sharedRenderer)
    : model(sharedModel), renderer(sharedRenderer), ownsRenderer(sharedRenderer != nullptr && !sharedRenderer->isShared())
{
    // ownsRenderer was worked out from the flag before the body raises it. A renderer that arrives
    // already shared belongs to someone else and is not deleted with these parts.
    if (model != nullptr)
        model->setShared(true);
    if (renderer != nullptr)
        renderer->setShared(true);
}

EParticleLayer::SharedParts::~SharedParts()
{
    delete model;
    if (ownsRenderer)
        delete renderer;
}

EParticleLayer::EParticleLayer(const EParticleLayer& other)
    : IEffects(other),
      EParticleParams(),
      name_(other.name_),
      isEmitterTimeLine_(other.isEmitterTimeLine_),
      emitterCurrentTime_(other.emitterCurrentTime_),
      isParticleTimeLineBirth_(other.isParticleTimeLineBirth_),
      isParticleTimeLineDeath_(other.isParticleTimeLineDeath_),
      textureParticle_(other.textureParticle_),
      gravity_(other.gravity_),
      emittersFlowData_(other.emittersFlowData_),
      emittersForceData_(other.emittersForceData_),
      emittersDirectionsData_(other.emittersDirectionsData_),
      emitterTimeLineCommands_(other.emitterTimeLineCommands_),
      particleTimeLineCommands_(other.particleTimeLineCommands_),
      src_(other.src_)
{
    // The life-time bounds are not copied: a copy keeps its own.
    position_ = other.position_;
    delta_ = other.delta_;
    init_ = other.init_;
    size_ = other.size_;
    // The copy's destructor releases the texture, so the copy needs a hold of its own.
    if (textureParticle_.getHandle() != 0)
        ImageManager::retainTexture(textureParticle_);
    // A source from an archive gains one more holder; any other source is only pointed at, and
    // neither layer deletes it.
    if (srcFromArchive_ = other.srcFromArchive_; srcFromArchive_ && src_ != nullptr)
        retainLoadedSource(src_);
    for (const auto& [name, layer] : other.internalTemplates_)
        internalTemplates_.emplace_back(name, layer != nullptr ? new EParticleLayer(*layer) : nullptr);
    // The copy's started layers count among the game's as the original's do; those the
    // game has no room for are left out.
    for (const auto& [finished, layer] : other.internalParticlesShowing_)
        if (EParticleLayer* copy = layer != nullptr ? startCopy(*layer) : nullptr)
            internalParticlesShowing_.emplace_back(finished, copy);
    copyParts(other);
}

void EParticleLayer::copyParts(const EParticleLayer& other)
{
    shared_ = other.shared_;
    spkModel_ = other.spkModel_;
    spkRenderer_ = other.spkRenderer_;
    // Emitters and modifiers pass into the groups of one system, so each copy needs its own. They
    // must be in the lists before createSystem is called.
    for (const auto& [emitter, capacity] : other.spkEmitters_)
        spkEmitters_.emplace_back(SPK::Factory::copy(emitter), capacity);
    for (SPK::Modifier* modifier : other.spkModifiers_)
        spkModifiers_.push_back(SPK::Factory::copy(modifier));
    // Each copy's groups name the copy as their owner, so birth and death commands reach
    // the layer whose particle it was.
    spkSystem_ = createSystem();
    if (spkSystem_ != nullptr) {
        // The new system takes the original's present place, delta included, rather than one
        // worked out anew from position_ and delta_.
        spkSystem_->setTransformPosition(other.spkSystem_ != nullptr ? other.spkSystem_->getTransformPosition()
                                                                    : SPK::Vector3D());
        spkSystem_->updateTransform();
    }
}

EParticleLayer::~EParticleLayer()
{
    startedParticlesHeld() -= startedWeight_;
    releaseSystem();
    releaseOwned();
    if (textureParticle_.getHandle() != 0)
        ImageManager::releaseTexture(textureParticle_.getHandle());
}

void EParticleLayer::releaseSystem()
{
    // Emitters live in the groups once the system is built; modifiers live in every group,
    // so a system without groups leaves them to the layer.
    const bool emittersHeld = spkSystem_ != nullptr;
    // Both answers are needed after the system is gone, so they are taken before it is destroyed.
    const bool modifiersHeld = spkSystem_ != nullptr && !spkSystem_->getGroups().empty();
    SPK::Factory::destroy(spkSystem_);
    spkSystem_ = nullptr;
    if (!emittersHeld)
        for (auto& [emitter, capacity] : spkEmitters_)
            SPK::Factory::destroy(emitter);
    if (!modifiersHeld)
        for (SPK::Modifier* modifier : spkModifiers_)
            SPK::Factory::destroy(modifier);
    spkEmitters_.clear();
    spkModifiers_.clear();
    spkModel_ = nullptr;
    spkRenderer_ = nullptr;
    // Last, because the system's groups use the model and renderer that these parts may delete.
    shared_.reset();
}

void EParticleLayer::releaseOwned()
{
    for (auto& [name, layer] : internalTemplates_)
        delete layer;
    internalTemplates_.clear();
    for (auto& [finished, layer] : internalParticlesShowing_)
        delete layer;
    internalParticlesShowing_.clear();
    releaseSource();
}

void EParticleLayer::releaseSource()
{
    // Only sources read from an archive are counted and owned. Three layers loaded with one source
    // hold a count of 3; the first two to let go leave 2 and 1, and the third brings it to 0 and
    // deletes the effect. The entry goes as well, so a later effect at the same address starts
    // counting afresh.
    if (srcFromArchive_ && src_ != nullptr) {
        auto& sources = loadedSources();
        const auto found = sources.find(src_);
        if (found != sources.end() && --found->second <= 0) {
            sources.erase(found);
            delete src_;
        }
    }
    src_ = nullptr;
    srcFromArchive_ = false;
}

void EParticleLayer::checkEmitterCurves() const
{
    if (emittersFlowData_.size() != emittersForceData_.size()
        || emittersFlowData_.size() != emittersDirectionsData_.size())
        throw std::runtime_error("EParticleLayer: the stored emitter curves differ in count");
}

void EParticleLayer::setSource(EParticle* source)
{
    // Needed when the source is already the present one: releasing it first could delete the very
    // effect that is about to be set.
    if (source == src_)
        return;
    releaseSource();
    // Not counted: releaseSource has cleared srcFromArchive_, so this layer will not delete the
    // effect.
    src_ = source;
}

bool EParticleLayer::isAlive()
{
    // Started layers keep their parent alive even when its own particles are gone. Active emitters
    // do not count, so before its first particle a layer without started ones is not alive.
    if (std::any_of(internalParticlesShowing_.begin(), internalParticlesShowing_.end(),
                    [](const auto& entry) { return entry.second != nullptr && entry.second->isAlive(); }))
        return true;
    return spkSystem_ != nullptr && spkSystem_->getNbParticles() > 0;
}

bool EParticleLayer::isEmpty()
{
    return false;
}

bool EParticleLayer::doDraw()
{
    if (!init_)
        return false;
    if (spkSystem_ != nullptr && spkRenderer_ != nullptr) {
        // The device may have made the texture anew since the last frame (a reset).
        const Texture current = ImageManager::getTexture(textureParticle_.path_, "");
        if (current.getHandle() != textureParticle_.getHandle()) {
            // Checked before any hold changes, so on a throw the layer still has its old texture
            // and the hold on it.
            if (!current.isValid())
                throw Exception(FILE_CONST, "vantor::EParticleLayer::doDraw", __LINE__, CODE_BAD_TEXTURE);
            ImageManager::retainTexture(current);
            if (textureParticle_.getHandle() != 0)
                ImageManager::releaseTexture(textureParticle_.getHandle());
            // The atlas rows and columns come from the layer's old texture value, so they are
            // carried over to the one fetched anew.
            Texture taken = current;
            taken.atlasRows_ = textureParticle_.atlasRows_;
            taken.atlasCols_ = textureParticle_.atlasCols_;
            textureParticle_ = taken;
            spkRenderer_->setTexture(textureParticle_);
        }
        spkSystem_->render();
    }
    // A started layer that has ended shows nothing and never starts again: it goes, and
    // gives its room back to the started layers.
    std::erase_if(internalParticlesShowing_, [](auto& entry) {
        // Drawing happens inside the test. The flag is looked at first, so a layer marked as
        // finished goes without being drawn again.
        if (!entry.first && entry.second != nullptr && entry.second->doDraw())
            return false;
        delete entry.second;
        return true;
    });
    return true;
}

void EParticleLayer::stop()
{
    // Only new births stop; particles already alive live out their time, and started layers are
    // not touched.
    for (auto& [emitter, capacity] : spkEmitters_)
        emitter->setActive(false);
}

void EParticleLayer::start()
{
    for (auto& [emitter, capacity] : spkEmitters_)
        emitter->setActive(true);
}

void EParticleLayer::setPosition(double x, double y)
{
    EParticleParams::setPosition(x, y);
    if (spkSystem_ == nullptr)
        return;
    // A vortex turns around the layer's own point; other modifiers ride on the transform.
    for (SPK::Modifier* modifier : spkModifiers_)
        if (auto* vortex = dynamic_cast<SPK::Vortex*>(modifier))
            vortex->setPosition(
                SPK::Vector3D(static_cast<float>(x), static_cast<float>(y), vortex->getPosition().z));
    // With position (100, 50) and delta (5, -10) the system goes to (105, 40), while a vortex is
    // set to (100, 50) and keeps its z.
    spkSystem_->setTransformPosition(
        SPK::Vector3D(static_cast<float>(x + delta_.x_), static_cast<float>(y + delta_.y_), 0.0f));
    spkSystem_->updateTransform();
}

void EParticleLayer::setDelta(double x, double y)
{
    EParticleParams::setDelta(x, y);
    // Setting the same position again is what brings the new delta into the system's transform.
    setPosition(position_.x_, position_.y_);
}

void EParticleLayer::setName(const std::string& name)
{
    name_ = name;
    if (spkModel_ != nullptr)
        spkModel_->setName(name);
}

std::unique_ptr<IEffects> EParticleLayer::clone() const
{
    return std::make_unique<EParticleLayer>(*this);
}

std::size_t EParticleLayer::getParticleCount()
{
    return spkSystem_ != nullptr ? spkSystem_->getNbParticles() : 0;
}

namespace {

SPK::Particle* particleAt(SPK::System* system, std::size_t index)
{
    if (system == nullptr)
        return nullptr;
    // Same counting as over layers, here over the groups of one system. The index is just a place
    // in the present order, so the pointer is meant for use at once.
    for (SPK::Group* group : system->getGroups()) {
        if (index < group->getNbParticles())
            return &group->getParticle(index);
        index -= group->getNbParticles();
    }
    return nullptr;
}

} // namespace

bool EParticleLayer::getParticleAlpha(std::size_t index, float& alpha)
{
    const SPK::Particle* particle = particleAt(spkSystem_, index);
    if (particle == nullptr)
        return false;
    alpha = particle->getParamCurrentValue(SPK::PARAM_ALPHA);
    return true;
}

bool EParticleLayer::setParticleAlpha(std::size_t index, float alpha)
{
    SPK::Particle* particle = particleAt(spkSystem_, index);
    if (particle == nullptr)
        return false;
    particle->setParamCurrentValue(SPK::PARAM_ALPHA, alpha);
    return true;
}

template <class Archive>
void EParticleParams::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    // Items must be read in the order they were written, so moving, adding or removing one here
    // changes the stored format.
    ar& make_nvp("position_", position_);
    ar& make_nvp("delta_", delta_);
    ar& make_nvp("size_", size_);
    ar& make_nvp("lifeTimeMin_", lifeTimeMin_);
    ar& make_nvp("lifeTimeMax_", lifeTimeMax_);
    ar& make_nvp("init_", init_);
}

template <class Archive>
void EParticle::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    // Neither the layers nor the name are stored, so a new effect read from an archive comes back
    // without layers.
    ar& make_nvp("EParticleParams", boost::serialization::base_object<EParticleParams>(*this));
    ar& make_nvp("IEffects", boost::serialization::base_object<IEffects>(*this));
}

template <class Archive>
void EParticleLayer::save(Archive& ar, const unsigned int /*version*/) const
{
    using boost::serialization::make_nvp;
    // load has to list the same items in the same order. The name, the templates and the SPARK
    // parts are not written.
    ar& make_nvp("EParticleParams", boost::serialization::base_object<EParticleParams>(*this));
    ar& make_nvp("IEffects", boost::serialization::base_object<IEffects>(*this));
    ar& make_nvp("isEmitterTimeLine_", isEmitterTimeLine_);
    ar& make_nvp("emitterCurrentTime_", emitterCurrentTime_);
    ar& make_nvp("isParticleTimeLineBirth_", isParticleTimeLineBirth_);
    ar& make_nvp("isParticleTimeLineDeath_", isParticleTimeLineDeath_);
    ar& make_nvp("textureParticle_", textureParticle_);
    ar& make_nvp("emitterTimeLineCommands_", emitterTimeLineCommands_);
    ar& make_nvp("particleTimeLineCommands_", particleTimeLineCommands_);
    serializeOwners(ar, "internalParticlesShowing_", internalParticlesShowing_);
    ar& make_nvp("gravity_", gravity_);
    // Boost tracks objects stored through pointers, so a source shared by several layers is
    // written once and they find the same one again on loading.
    ar& make_nvp("src_", src_);
    ar& make_nvp("emittersFlowData_", emittersFlowData_);
    ar& make_nvp("emittersForceData_", emittersForceData_);
    ar& make_nvp("emittersDirectionsData_", emittersDirectionsData_);
}

template <class Archive>
void EParticleLayer::load(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    // Reading over a used layer must not leak what it owned.
    releaseSystem();
    releaseOwned();
    ar& make_nvp("EParticleParams", boost::serialization::base_object<EParticleParams>(*this));
    ar& make_nvp("IEffects", boost::serialization::base_object<IEffects>(*this));
    ar& make_nvp("isEmitterTimeLine_", isEmitterTimeLine_);
    ar& make_nvp("emitterCurrentTime_", emitterCurrentTime_);
    ar& make_nvp("isParticleTimeLineBirth_", isParticleTimeLineBirth_);
    ar& make_nvp("isParticleTimeLineDeath_", isParticleTimeLineDeath_);
    ar& make_nvp("textureParticle_", textureParticle_);
    ar& make_nvp("emitterTimeLineCommands_", emitterTimeLineCommands_);
    ar& make_nvp("particleTimeLineCommands_", particleTimeLineCommands_);
    serializeOwners(ar, "internalParticlesShowing_", internalParticlesShowing_);
    ar& make_nvp("gravity_", gravity_);
    // Layers share their source, which the last of them deletes.
    EParticle* source = nullptr;
    // Read into a local first: if this throws, src_ is still null from releaseOwned and the
    // destructor has no source to let go.
    serializeOwners(ar, "src_", source, &loadedSources());
    src_ = source;
    if (src_ != nullptr) {
        retainLoadedSource(src_);
        srcFromArchive_ = true;
    }
    ar& make_nvp("emittersFlowData_", emittersFlowData_);
    ar& make_nvp("emittersForceData_", emittersForceData_);
    ar& make_nvp("emittersDirectionsData_", emittersDirectionsData_);
    // The lists come from the archive, so their lengths are compared before the loaded layer is
    // put to use.
    checkEmitterCurves();
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::EParticleParams)
VANTOR_INSTANTIATE_SERIALIZE(vantor::EParticle)
VANTOR_INSTANTIATE_SAVE_LOAD(vantor::EParticleLayer)
