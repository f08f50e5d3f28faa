#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

#include "platform/spark/Vector3D.h"
#include "scene/base/Vectors.h"
#include "scene/effects/EParticleDef.h"
#include "scene/effects/SparkSerialization.h"
#include "scene/object/IEffects.h"
#include "scene/renderer/Texture.h"

namespace SPK {
class Emitter;
class Group;
class Model;
class Modifier;
class Particle;
class System;
class Zone;
} // namespace SPK

// The running-effect interface stores nothing: its part of a stored effect is empty.
namespace boost::serialization {
template <class Archive>
void serialize(Archive& /*ar*/, vantor::IEffects& /*effect*/, const unsigned int /*version*/)
{
}
} // namespace boost::serialization

namespace vantor {

class RendererEffectsBase;

// A layer that cannot be built (no texture name, so no renderer). Generators catch it as
// any std::exception: the spawn is skipped and the error logged.
class EffectBuildError : public std::runtime_error {
public:
    EffectBuildError() : std::runtime_error("Error create system for EParticle") {}
};

// The parameters that a running effect and each of its layers carry.
class EParticleParams {
public:
    EParticleParams() = default;
    EParticleParams(const EParticleParams&) = default;
    EParticleParams& operator=(const EParticleParams&) = default;
    virtual ~EParticleParams();

    virtual void setPosition(double x, double y);
    virtual void setDelta(double x, double y);
    virtual Vector2d getPosition() const;
    virtual Vector2d getDelta() const;
    // Take position and delta (through setPosition and setDelta), then the life-time
    // bounds and the size where the definition gives them (not 0).
    virtual void loadLayerDef(const EParticleLayerDef& def);
    virtual void loadParticleDef(const EParticleDef& def);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    Vector2d position_;
    Vector2d delta_;
    float size_ = 0.0f; // scales zone radii, launch forces and sizes
    float lifeTimeMin_ = 0.0f; // seconds
    float lifeTimeMax_ = 0.0f;
    bool init_ = false; // built and running

private:
    // Rule shared by both definition kinds.
    void takeLifeAndSize(float baseSize, float lifeTime, float lifeTimeMin, float lifeTimeMax);
};

class EParticleLayer;

// A running multi-layer effect. It owns its layers; neither the layers nor the name are
// stored, so a loaded effect is empty until it is built again from its definition.
class EParticle : public IEffects, public EParticleParams {
public:
    EParticle() = default;
    // Builds one layer per layer definition (rule of loadParticleDef), then hands the
    // definition back to the particle manager's library.
    explicit EParticle(const EParticleDef& def);
    EParticle(const EParticle&) = delete;
    EParticle& operator=(const EParticle&) = delete;
    ~EParticle() override;

    // --- IEffects: each runs over the layers in order ---
    bool isAlive() override;
    bool isEmpty() override;
    // Layers that report false are deleted; true while layers remain.
    bool doDraw() override;
    bool update(int dt) override;
    void stop() override;
    void start() override;
    void setPosition(double x, double y) override;
    // Every layer's particle system carries its transform to its zones.
    void updateTransforms() override;
    void setName(const std::string& name) override;
    std::unique_ptr<IEffects> clone() const override;
    std::size_t getParticleCount() override;
    bool getParticleAlpha(std::size_t index, float& alpha) override;
    bool setParticleAlpha(std::size_t index, float alpha) override;

    virtual std::string getName() const { return name_; }
    // Replaces the layers by those of the definition (the parameter part stays).
    void loadParticleDef(const EParticleDef& def) override;

    // Ownership passes to the effect.
    void addLayer(EParticleLayer* layer) { layers_.push_back(layer); }
    const std::vector<EParticleLayer*>& getLayers() const { return layers_; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

private:
    void deleteLayers();

    std::vector<EParticleLayer*> layers_; // owned, in definition order
    std::string name_;
};

// One running layer of an effect: one particle system with a group per emitter, its
// command time lines and the nested layers that its commands start.
class EParticleLayer : public IEffects, public EParticleParams {
public:
    // Emitter curve with its clock (elapsed milliseconds).
    using EmitterCurve = std::pair<std::int32_t, ETimeLine>;
    // A command of the emitter time line: done, and (time in seconds, command text).
    using EmitterCommand = std::pair<bool, std::pair<float, std::string>>;
    // A particle command: kind (0 birth, 1 death) and command text.
    using ParticleCommand = std::pair<std::int16_t, std::string>;

    EParticleLayer() = default;
    // Builds the layer's system at the position, inheriting the parent's scale and life
    // times; EffectBuildError when no system can be made.
    EParticleLayer(const Vector2d& position, EParticle* parent, const EParticleLayerDef& def);
    // A copy of a template layer, the nested templates and started layers copied deeply.
    // The copy shares the template's model and renderer and runs its own emitters.
    EParticleLayer(const EParticleLayer& other);
    EParticleLayer& operator=(const EParticleLayer&) = delete;
    ~EParticleLayer() override;

    // --- IEffects ---
    bool isAlive() override;
    bool isEmpty() override;
    bool doDraw() override;
    bool update(int dt) override;
    void stop() override;
    void start() override;
    void setPosition(double x, double y) override;
    void setName(const std::string& name) override;
    std::unique_ptr<IEffects> clone() const override;
    std::size_t getParticleCount() override;
    bool getParticleAlpha(std::size_t index, float& alpha) override;
    bool setParticleAlpha(std::size_t index, float alpha) override;

    virtual std::string getName() const { return name_; }
    void setDelta(double x, double y) override;
    void loadLayerDef(const EParticleLayerDef& def) override;

    // --- building (the system, its zones, emitters, modifiers and renderer) ---
    virtual SPK::System* createSystem();
    virtual SPK::Zone* createZone(const EZone& def);
    virtual void unseriaRenderer(const ERenderer& def);
    virtual void createEmitter(const EEmitter& def);
    virtual void createModifier(const EModifier& def);
    virtual void setModelParam(const EModelParam& def);
    virtual void setModelParams(const std::vector<EModelParam>& defs);

    // --- time lines and commands ---
    // Runs the due commands of the emitter time line, each once in the layer's life.
    virtual void runEmitterTimeLine();
    // "createParticle|name" starts copies of the templates of that name at the point, while
    // the started layers of the game keep room (startCopy); "playSound|name|count" plays the
    // sound count + 1 times.
    virtual void runCommand(const std::string& command, double x, double y);
    virtual void addInternalParticle(const EParticleLayerDef& def);
    virtual void loadEmitterTimeLine(const EEmitterTimeLine& def);
    virtual void loadParticleTimeLine(const EParticleTimeLine& def);
    // A particle of the layer was born (kind 0) or died (kind 1) at the point.
    virtual void onParticleEvent(std::int16_t kind, double x, double y);

    const std::vector<std::pair<std::string, EParticleLayer*>>& getTemplates() const { return internalTemplates_; }

    // Ownership passes to the layer.
    void addShowing(EParticleLayer* layer, bool finished) { internalParticlesShowing_.emplace_back(finished, layer); }
    void addTemplate(const std::string& name, EParticleLayer* layer) { internalTemplates_.emplace_back(name, layer); }
    const std::vector<std::pair<bool, EParticleLayer*>>& getShowing() const { return internalParticlesShowing_; }
    // The particles the layer's groups keep at most, its templates' included.
    std::size_t keptParticles() const;
    // The particles the started layers of all effects keep now, and the most they may: a
    // command run at each birth or death starts a layer per particle, frame after frame,
    // and each may start more. A started layer counts its keptParticles, and at least
    // STARTED_LEAST.
    static std::size_t startedParticles();
    static constexpr auto MOST_STARTED_PARTICLES = static_cast<std::size_t>(particle_range::MOST_PARTICLES);
    static constexpr std::size_t STARTED_LEAST = 16;
    EParticle* getSource() const { return src_; }
    // Not owned: the effect the layer belongs to.
    void setSource(EParticle* source);

    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    std::string name_; // run-time only
    bool isEmitterTimeLine_ = false;
    std::int32_t emitterCurrentTime_ = 0; // ms run on the emitter time line
    bool isParticleTimeLineBirth_ = false;
    bool isParticleTimeLineDeath_ = false;
    Texture textureParticle_;
    // The particle system and its parts: run-time only, built from the definition.
    SPK::Model* spkModel_ = nullptr;
    RendererEffectsBase* spkRenderer_ = nullptr;
    SPK::System* spkSystem_ = nullptr;
    std::vector<std::pair<SPK::Emitter*, int>> spkEmitters_;
    std::vector<SPK::Modifier*> spkModifiers_;
    SPK::Vector3D gravity_;
    std::vector<EmitterCurve> emittersFlowData_;
    std::vector<EmitterCurve> emittersForceData_;
    std::vector<EmitterCurve> emittersDirectionsData_;
    std::vector<EmitterCommand> emitterTimeLineCommands_;
    std::vector<ParticleCommand> particleTimeLineCommands_;

private:
    // The three curve lists hold one entry per emitter, walked together by index: lists
    // of different lengths are refused (std::runtime_error) rather than read out of range.
    void checkEmitterCurves() const;
    // Model and renderer of a layer and of every copy made from it: marked shared so that
    // destroying a system leaves them, and deleted with the last layer that uses them.
    struct SharedParts;

    // Emitter and modifier copies for a copied layer, then its system.
    void copyParts(const EParticleLayer& other);
    // A copy of the layer counted among the started layers; null, and a warning the first
    // time, when they keep too many particles to take it.
    static EParticleLayer* startCopy(const EParticleLayer& layer);
    static std::size_t& startedParticlesHeld();
    // Gives up the nested layers and, when the archive made it, the source effect.
    void releaseOwned();
    // Destroys the system and whatever the layer built that it did not hold.
    void releaseSystem();
    void releaseSource();

    EParticle* src_ = nullptr; // not owned (see setSource)
    // The archive creates the source effect of a loaded layer; the layers loaded with it
    // share it and the last one deletes it.
    bool srcFromArchive_ = false;
    std::vector<std::pair<std::string, EParticleLayer*>> internalTemplates_; // owned
    std::vector<std::pair<bool, EParticleLayer*>> internalParticlesShowing_; // owned; bool: finished
    std::shared_ptr<SharedParts> shared_;
    // A started layer's count among the started layers' particles, given back when it goes.
    std::size_t startedWeight_ = 0;
    // The model's flag sets while the layer is being built.
    std::uint32_t enabled_ = 0;
    std::uint32_t mutable_ = 0;
    std::uint32_t random_ = 0;
    std::uint32_t interpolated_ = 0;
};

struct EParticleLayer::SharedParts {
    SharedParts(SPK::Model* model, RendererEffectsBase* renderer);
    SharedParts(const SharedParts&) = delete;
    SharedParts& operator=(const SharedParts&) = delete;
    ~SharedParts();

    SPK::Model* model;
    RendererEffectsBase* renderer;
    // False for a renderer that was shared when it came (the current renderer's own).
    bool ownsRenderer;
};

// Counts the loaded layers that share an archive-made source effect.
void retainLoadedSource(EParticle* source);

} // namespace vantor
