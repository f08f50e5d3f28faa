/*
 * Starts a loaded level by invoking its origin scene, which is looked up by name in the scene
 * list.
 */
#include "scene/core/StartUpSteps.h"

#include <iostream>

#include "platform/win32/Process.h"
#include "scene/effects/ParticleManager.h"
#include "scene/object/EffectBudget.h"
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

void startLevel()
{
    if (SceneManager::isStarted())
        return;
    // Set before the origin scene is invoked, so a call made while that scene runs returns at the
    // check above instead of starting the level a second time.
    SceneManager::setStarted(true);
    EffectBudget::newLevel();
    const std::string origin = SceneManager::getOriginSceneName();
    if (origin.empty()) {
        std::cout << "CRITICAL ERROR: \"origin\" property not found, the snapshot is deprecated or property is missing."
                  << std::endl;
        platform::exitProcess(42);
    }
    startScene(origin);
}

void clearParticles()
{
    ParticleManager::instance().clear();
}

} // namespace vantor
