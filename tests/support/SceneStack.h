#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/gameplay/WalkObject.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/ObjectManager.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"

namespace vantor::test {

// A scene stack built in code: scenes are appended at the bottom of the scene manager's
// stack, hidden, and registered under their names. The stack, the registry, the dim and
// the cursor's state are emptied again when the object goes.
class SceneStack {
public:
    SceneStack()
    {
        clear();
        SceneManager::dimCoef_ = 0.0f;
        SceneManager::setDimRange(0.0f, SceneManager::DEFAULT_DIM_MAX);
    }
    ~SceneStack() { clear(); }
    SceneStack(const SceneStack&) = delete;
    SceneStack& operator=(const SceneStack&) = delete;

    Scene* add(const std::string& name, std::int32_t type = Scene::OT_SCENE)
    {
        auto* scene = new Scene(name);
        scene->setType(type);
        scene->revoke();
        SceneManager::scenes_.push_back(scene);
        ObjectManager::registerObject(scene);
        return scene;
    }

    // A walk zone of the scene leading to the target, switched off until connected.
    static WalkObject* addWalk(Scene* scene, const std::string& name, const std::string& target)
    {
        auto* walk = new WalkObject();
        walk->setName(name);
        walk->target_ = target;
        walk->disable();
        walk->setInsensitive();
        scene->walkObjects_.push_back(walk);
        return walk;
    }

    // The names of the visible entries, from the top of the stack.
    static std::vector<std::string> visibleNames()
    {
        std::vector<std::string> names;
        for (Serializable* entry : SceneManager::getScenes())
            if (entry != nullptr && entry->isVisible())
                names.push_back(entry->getName());
        return names;
    }

    // Runs the step sequences of the visible screens once, from the top of the stack, as
    // the scene manager's frame does.
    static void frame()
    {
        for (Serializable* entry : SceneManager::getScenes())
            if (entry != nullptr && entry->isVisible())
                entry->updateStepper();
    }

private:
    static void clear()
    {
        for (Serializable* scene : SceneManager::scenes_)
            delete scene;
        SceneManager::scenes_.clear();
        ObjectManager::clear();
        Cursor::reset();
        Cursor::setAnimation("");
        SceneManager::skipScenesOnce_ = false;
    }
};

} // namespace vantor::test
