/*
 * Steps and draws the effects attached to game objects and makes new ones by name. Objects reach
 * the single manager through an EffectsView that forwards their calls. An object can have two
 * sorts of running effect on each side of its picture, an IEffects and an engine system; update
 * advances both and drawObjectEffects draws both. createEffect relies on checkEffect to end the
 * process for an unknown name, then clones a registered effect or builds one from the library that
 * serialize loads.
 */
#include "scene/effects/ParticleManager.h"

#include <iostream>

#include "platform/spark/SPK.h"
#include "platform/win32/Process.h"
#include "scene/effects/EParticle.h"
#include "scene/effects/ParticleRange.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/EffectsView.h"
#include "scene/object/Placable.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererEffectsBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

namespace {

// The particle manager as the objects below it see it.
class ParticleManagerView final : public EffectsView {
public:
    void checkEffect(const std::string& name) const override { ParticleManager::instance().checkEffect(name); }
    std::unique_ptr<IEffects> createEffect(const std::string& name) const override
    {
        return ParticleManager::instance().createEffect(name);
    }
    void drawObjectEffects(const Serializable* object, bool pre) const override
    {
        ParticleManager::instance().drawObjectEffects(object, pre, 0);
    }
};

const ParticleManagerView particleManagerView;
// The constant exists only to run the call during static initialization. The view is defined above
// it because objects of one file are constructed in order of definition, and it lives until the
// process ends.
[[maybe_unused]] const bool objectsSeeTheEffects = EffectsView::install(particleManagerView);

} // namespace

ParticleManager& ParticleManager::instance()
{
    static ParticleManager manager;
    return manager;
}

void ParticleManager::drawObjectEffects(const Serializable* object, bool pre, int /*unused*/)
{
    if (!SceneManager::isEffectsEnabled())
        return;
    auto& systems = pre ? preSystems_ : postSystems_;
    const auto found = systems.find(object);
    // The attached effect is drawn first, so the preset system appears over it. Either may be
    // absent.
    if (found != systems.end() && found->second != nullptr)
        found->second->doDraw();
    if (SPK::System* preset = pre ? getPreSystem(object) : getPostSystem(object))
        preset->render();
}

// A null effect is stored as well; drawing and updating skip it, so attaching null empties that
// side.
void ParticleManager::attachEffect(const Serializable* object, bool pre, std::unique_ptr<IEffects> effect)
{
    (pre ? preSystems_ : postSystems_)[object] = std::shared_ptr<IEffects>(std::move(effect));
}

void ParticleManager::update()
{
    const int dt = getFrameTime();
    for (auto* systems : {&preSystems_, &postSystems_})
        for (auto& [object, system] : *systems)
            if (system != nullptr)
                system->update(dt);
    // Attached effects take milliseconds and engine systems take seconds: a frame of 16 ms is 16
    // above and 0.016 here.
    const float seconds = static_cast<float>(dt) * 0.001f;
    // The keys are plain pointers and the cast below reads the object, so an object must stay
    // alive as long as its entry holds a system.
    for (auto& [object, systems] : objectEffects_)
        for (auto* slot : {&systems.pre, &systems.post}) {
            if (*slot == nullptr)
                continue;
            if (!(*slot)->update(seconds)) {
                // Finished: the system goes, the object's entry stays.
                slot->reset();
                continue;
            }
            // A trail's launch point follows its object.
            const auto* placed = dynamic_cast<const Placable*>(object);
            if (placed == nullptr)
                continue;
            const SPK::Vector3D at(static_cast<float>(placed->getX()), static_cast<float>(placed->getY()), 0.0f);
            for (SPK::Group* group : (*slot)->getGroups())
                if (group->getName() == "PET_TRAIL")
                    for (SPK::Emitter* emitter : group->getEmitters())
                        if (emitter->getZone() != nullptr)
                            emitter->getZone()->setPosition(at);
        }
}

// Prototypes and the library stay. The preset systems go before the renderers they draw with, and
// each texture is deleted while its map entry still holds the id; an id of 0 is skipped.
void ParticleManager::clear()
{
    preSystems_.clear();
    postSystems_.clear();
    objectEffects_.clear();
    for (auto& [kind, walk] : walkRenderers_)
        if (walk.texture.glId_ != 0)
            getRenderer().deleteTexture(walk.texture);
    walkRenderers_.clear();
}

void ParticleManager::addEffect(const std::string& name, std::unique_ptr<IEffects> effect)
{
    prototypes_[name] = std::shared_ptr<IEffects>(std::move(effect));
}

void ParticleManager::missingEffect(const std::string& name) const
{
    std::cout << "CRITICAL ERROR: requested effect " << name << " not found among " << lib_.size() << " effects"
              << std::endl;
    platform::exitProcess(42);
}

EParticleDef ParticleManager::getEffect(const std::string& name) const
{
    if (name.empty())
        return EParticleDef();
    const auto found = lib_.find(name);
    // missingEffect does not return, so found is a valid entry after this test.
    if (found == lib_.end())
        missingEffect(name);
    return found->second;
}

bool ParticleManager::updateEffect(const EParticleDef& def)
{
    if (def.name_.empty())
        return false;
    const auto found = lib_.find(def.name_);
    if (found == lib_.end())
        return false;
    found->second = def;
    return true;
}

EParticleDef ParticleManager::takeEffect(const std::string& name)
{
    const auto found = lib_.find(name);
    if (name.empty() || found == lib_.end())
        return EParticleDef();
    // Moved out before the erase, which destroys the stored entry.
    EParticleDef taken = std::move(found->second);
    lib_.erase(found);
    return taken;
}

bool ParticleManager::checkEffect(const std::string& name) const
{
    if (name.empty())
        return false;
    // A registered effect wins over a definition of the same name. An entry holding null counts as
    // not registered, and the library decides.
    const auto registered = prototypes_.find(name);
    if (registered != prototypes_.end() && registered->second != nullptr)
        return true;
    if (lib_.find(name) == lib_.end())
        missingEffect(name);
    return true;
}

std::unique_ptr<IEffects> ParticleManager::createEffect(const std::string& name) const
{
    if (!checkEffect(name))
        return nullptr;
    // checkEffect has already ended the process for a name found nowhere, so when no prototype is
    // used the library lookup below cannot miss and needs no test.
    const auto registered = prototypes_.find(name);
    if (registered != prototypes_.end() && registered->second != nullptr)
        return registered->second->clone();
    // Built straight from the stored definition: no copy of it is made.
    return std::make_unique<EParticle>(lib_.find(name)->second);
}

template <class Archive>
void ParticleManager::serialize(Archive& ar, const unsigned int /*version*/)
{
    if constexpr (Archive::is_loading::value) {
        // A library holding a number the particle layer cannot take is refused whole, and
        // the one there stays.
        std::map<std::string, EParticleDef> read;
        ar& boost::serialization::make_nvp("lib_", read);
        for (const auto& [name, def] : read)
            particle_range::checkEffect(name, def);
        lib_ = std::move(read);
    } else {
        ar& boost::serialization::make_nvp("lib_", lib_);
    }
}

} // namespace vantor

// serialize is a template defined in this file, so it has to be instantiated here for other files
// to link against it.
VANTOR_INSTANTIATE_SERIALIZE(vantor::ParticleManager)
