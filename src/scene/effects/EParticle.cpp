#include "scene/effects/EParticle.h"

#include <algorithm>
#include <map>

#include "scene/core/ArchiveTypes.h"

namespace vantor {

namespace {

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

// --- EParticleLayer ---
//
// The layer's particle system (spkSystem_ and its parts) is built from the definition by
// the particle module; a layer without one has no particles of its own, so only its
// nested layers run, draw and count.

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
    if (srcFromArchive_ = other.srcFromArchive_; srcFromArchive_ && src_ != nullptr)
        retainLoadedSource(src_);
    for (const auto& [name, layer] : other.internalTemplates_)
        internalTemplates_.emplace_back(name, layer != nullptr ? new EParticleLayer(*layer) : nullptr);
    for (const auto& [finished, layer] : other.internalParticlesShowing_)
        internalParticlesShowing_.emplace_back(finished, layer != nullptr ? new EParticleLayer(*layer) : nullptr);
}

EParticleLayer::~EParticleLayer()
{
    releaseOwned();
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
    if (source == src_)
        return;
    releaseSource();
    src_ = source;
}

bool EParticleLayer::isAlive()
{
    return std::any_of(internalParticlesShowing_.begin(), internalParticlesShowing_.end(),
                       [](const auto& entry) { return entry.second != nullptr && entry.second->isAlive(); });
}

bool EParticleLayer::isEmpty()
{
    return false;
}

bool EParticleLayer::doDraw()
{
    if (!init_)
        return false;
    std::erase_if(internalParticlesShowing_, [](auto& entry) {
        if (entry.second != nullptr && entry.second->doDraw())
            return false;
        delete entry.second;
        return true;
    });
    return true;
}

bool EParticleLayer::update(int dt)
{
    if (!init_)
        return false;
    if (isEmitterTimeLine_)
        emitterCurrentTime_ += dt;
    bool alive = false;
    for (auto& [finished, layer] : internalParticlesShowing_) {
        if (finished || layer == nullptr)
            continue;
        if (layer->update(dt))
            alive = true;
        else
            finished = true;
    }
    return alive;
}

void EParticleLayer::stop() {}

void EParticleLayer::start() {}

void EParticleLayer::setPosition(double x, double y)
{
    EParticleParams::setPosition(x, y);
}

void EParticleLayer::setName(const std::string& name)
{
    name_ = name;
}

std::unique_ptr<IEffects> EParticleLayer::clone() const
{
    return std::make_unique<EParticleLayer>(*this);
}

std::size_t EParticleLayer::getParticleCount()
{
    return 0;
}

bool EParticleLayer::getParticleAlpha(std::size_t /*index*/, float& /*alpha*/)
{
    return false;
}

bool EParticleLayer::setParticleAlpha(std::size_t /*index*/, float /*alpha*/)
{
    return false;
}

template <class Archive>
void EParticleParams::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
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
    ar& make_nvp("EParticleParams", boost::serialization::base_object<EParticleParams>(*this));
    ar& make_nvp("IEffects", boost::serialization::base_object<IEffects>(*this));
}

template <class Archive>
void EParticleLayer::save(Archive& ar, const unsigned int /*version*/) const
{
    using boost::serialization::make_nvp;
    ar& make_nvp("EParticleParams", boost::serialization::base_object<EParticleParams>(*this));
    ar& make_nvp("IEffects", boost::serialization::base_object<IEffects>(*this));
    ar& make_nvp("isEmitterTimeLine_", isEmitterTimeLine_);
    ar& make_nvp("emitterCurrentTime_", emitterCurrentTime_);
    ar& make_nvp("isParticleTimeLineBirth_", isParticleTimeLineBirth_);
    ar& make_nvp("isParticleTimeLineDeath_", isParticleTimeLineDeath_);
    ar& make_nvp("textureParticle_", textureParticle_);
    ar& make_nvp("emitterTimeLineCommands_", emitterTimeLineCommands_);
    ar& make_nvp("particleTimeLineCommands_", particleTimeLineCommands_);
    ar& make_nvp("internalParticlesShowing_", internalParticlesShowing_);
    ar& make_nvp("gravity_", gravity_);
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
    ar& make_nvp("internalParticlesShowing_", internalParticlesShowing_);
    ar& make_nvp("gravity_", gravity_);
    EParticle* source = nullptr;
    ar& make_nvp("src_", source);
    src_ = source;
    if (src_ != nullptr) {
        retainLoadedSource(src_);
        srcFromArchive_ = true;
    }
    ar& make_nvp("emittersFlowData_", emittersFlowData_);
    ar& make_nvp("emittersForceData_", emittersForceData_);
    ar& make_nvp("emittersDirectionsData_", emittersDirectionsData_);
    checkEmitterCurves();
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::EParticleParams)
VANTOR_INSTANTIATE_SERIALIZE(vantor::EParticle)
VANTOR_INSTANTIATE_SAVE_LOAD(vantor::EParticleLayer)
