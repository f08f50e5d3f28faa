// Command bodies that change scenes: going and walking to a scene, and connecting and
// disconnecting the walk zones between scenes.
#include "scene/logic/ActionsScenes.h"

#include <SDL/SDL_video.h>

#include "scene/base/Configuration.h"
#include "scene/base/TextHelpers.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/Action.h"
#include "scene/logic/ActionHandlers.h"
#include "scene/logic/OptionBlock.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/WalkSteps.h"

namespace vantor::commands {

namespace {

// "[scene:]target": the walk target is the last part; the scene is the one named by the
// first part when there are exactly two, else the module's.
struct WalkReference {
    std::size_t parts = 0;
    std::string sceneName;
    std::string target;
    Scene* scene = nullptr;
};

WalkReference readWalkReference(const std::string& value, const std::string& module)
{
    WalkReference reference;
    const std::vector<std::string> parts = split(value, ":");
    reference.parts = parts.size();
    if (parts.empty())
        return reference;
    reference.target = parts.back();
    reference.sceneName = parts.size() == 2 ? parts.front() : module;
    reference.scene = SceneManager::getScene(reference.sceneName);
    return reference;
}

} // namespace

bool funcConnect(Action& action, const std::string& /*source*/, const std::string& module)
{
    const WalkReference reference = readWalkReference(action.value_, module);
    if (reference.parts == 0)
        return true;
    if (reference.scene == nullptr)
        logNoTarget(action, reference.sceneName, "vantor::Action::funcConnect");
    else if (!reference.scene->enableWalk(reference.target))
        logNoTarget(action, reference.sceneName + ":" + reference.target, "vantor::Action::funcConnect");
    return true;
}

bool funcDisconnect(Action& action, const std::string& /*source*/, const std::string& module)
{
    const WalkReference reference = readWalkReference(action.value_, module);
    if (reference.parts == 0)
        return true;
    if (reference.scene == nullptr) {
        logNoTarget(action, reference.sceneName, "vantor::Action::funcDisconnect");
    } else if (reference.parts == 2) {
        if (!reference.scene->disableWalk(reference.target))
            logNoTarget(action, reference.sceneName + ":" + reference.target, "vantor::Action::funcDisconnect");
    } else if (reference.scene->isVisible()) {
        // Without a scene of its own the command closes what the module shows over its scene.
        SceneManager::closeZoom();
    }
    return true;
}

bool funcGoto(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    // Closing every screen for a name that opens none would leave the player before an
    // empty screen with nothing to click: such a jump is logged and not made.
    if (SceneManager::findTopObject(action.value_) == nullptr) {
        logNoTarget(action, action.value_, "vantor::Action::funcGoto");
        return true;
    }
    SceneManager::revokeAllScenes();
    Cursor::setAnimation("");
    SceneManager::showScene(action.value_, SDL_Rect{0, 0, 0, 0});
    return true;
}

bool funcWalk(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    // Every key=value item counts, also one before the "{".
    const OptionBlock block(action.value_, OptionScope::WholeArgument);
    const std::string& targetName = block.head();
    if (targetName.empty())
        return true;
    // Dimming towards a scene that does not exist would leave the screen dark: the walk is
    // logged and not made.
    Scene* target = SceneManager::getScene(targetName);
    if (target == nullptr) {
        logNoTarget(action, targetName, "vantor::Action::funcWalk");
        return true;
    }
    WalkOptions options;
    options.autosave = block.flag("autosave", true);
    queueWalkSteps(SceneManager::getCurrentScene(true), target->getName(), target, target->getRect(), options);
    return true;
}

} // namespace vantor::commands
