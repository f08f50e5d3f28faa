#include "scene/core/StartUpSteps.h"

#include "scene/effects/ParticleManager.h"
#include "scene/object/Serializable.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

bool startScene(const std::string& name)
{
    for (Serializable* scene : SceneManager::scenes_) {
        if (scene != nullptr && scene->getName() == name) {
            scene->invoke();
            return true;
        }
    }
    return false;
}

void clearParticles()
{
    ParticleManager::instance().clear();
}

} // namespace vantor
