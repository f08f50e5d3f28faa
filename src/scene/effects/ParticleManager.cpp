#include "scene/effects/ParticleManager.h"

#include <iostream>

#include "platform/win32/Process.h"
#include "scene/core/ArchiveTypes.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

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
    if (found != systems.end() && found->second != nullptr)
        found->second->doDraw();
}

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
}

void ParticleManager::clear()
{
    preSystems_.clear();
    postSystems_.clear();
}

void ParticleManager::addEffect(const std::string& name, std::unique_ptr<IEffects> effect)
{
    prototypes_[name] = std::shared_ptr<IEffects>(std::move(effect));
}

std::unique_ptr<IEffects> ParticleManager::createEffect(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    const auto found = prototypes_.find(name);
    if (found == prototypes_.end() || found->second == nullptr) {
        std::cout << "CRITICAL ERROR: requested effect " << name << " not found among " << prototypes_.size()
                  << " effects" << std::endl;
        platform::exitProcess(42);
    }
    return found->second->clone();
}

template <class Archive>
void ParticleManager::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("lib_", lib_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::ParticleManager)
