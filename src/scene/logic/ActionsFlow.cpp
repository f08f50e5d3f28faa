// Command bodies that steer a rule's flow: waiting, firing custom rules and waiting for
// them, resetting objects and their motions, taking items into the inventory by script.
#include "scene/logic/ActionsFlow.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/logic/Action.h"
#include "scene/logic/ActionHandlers.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/OptionBlock.h"
#include "scene/object/Movable.h"
#include "scene/object/Serializable.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"

namespace vantor::commands {

namespace {

// The objects the argument refers to; none for an empty argument, and a reference that
// finds nothing is logged.
std::vector<Serializable*> argumentTargets(const Action& action, const std::string& module)
{
    return referencedTargets(action, action.value_, module, "vantor::Action::execute");
}

// The two require commands: the named collectable items go into the inventory.
bool requireItems(const Action& action, bool slideIn)
{
    using scene_types::DRAG_TO_INVENTORY;
    using scene_types::OT_COLLECTGROUP;
    using scene_types::OT_COLLECTOBJECT;

    if (action.value_.empty())
        return true;
    // Items of every owner; a trailing "*" takes every item whose name begins so.
    const std::vector<Serializable*> targets = ObjectManager::findObjects(action.value_, std::string());
    if (targets.empty())
        logNoTarget(action, action.value_);
    for (Serializable* object : targets) {
        // The first object that is not an item still outside the inventory ends the list.
        if (object == nullptr)
            return true;
        const std::int32_t type = object->getType();
        auto* item = dynamic_cast<CollectObject*>(object);
        if ((type != OT_COLLECTOBJECT && type != OT_COLLECTGROUP) || item == nullptr || item->isInventorized())
            return true;
        item->setDragType(DRAG_TO_INVENTORY);
        item->moveToInventory(slideIn);
        item->setSensitive();
        item->setOverlaysVisible(false);
    }
    return true;
}

} // namespace

bool funcWait(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    // The length is read whenever the count starts, so a reset action reads it afresh.
    if (action.timer_ == 0)
        action.wait_ = parseInt(action.value_, 0);
    // Saturated: a wait of nearly the whole int range must still reach its end rather than
    // wrap round below it.
    action.timer_ = static_cast<std::int32_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(action.timer_) + getFrameTime(), INT_MAX));
    if (action.timer_ < action.wait_)
        return false;
    action.timer_ = 0;
    action.wait_ = 0;
    return true;
}

bool funcUevent(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    if (!action.firstRun_)
        return !ObjectManager::isCustomRulePending(action.str_);
    if (action.value_.empty())
        return true;
    // "name{nowait=true}": the custom rule to fire, then options.
    const OptionBlock block(action.value_, OptionScope::AfterFirstBrace);
    ObjectManager::fireCustomRule(block.head());
    action.str_ = block.head();
    return block.flag("nowait", false);
}

bool funcReset(Action& action, const std::string& /*source*/, const std::string& module)
{
    // Without an argument the owning rule re-arms itself when this finishes.
    for (Serializable* object : argumentTargets(action, module))
        if (object != nullptr)
            object->reset();
    return true;
}

bool funcResetMove(Action& action, const std::string& /*source*/, const std::string& module)
{
    for (Serializable* object : argumentTargets(action, module))
        if (auto* movable = dynamic_cast<Movable*>(object))
            movable->stop();
    return true;
}

bool funcRequire(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    return requireItems(action, true);
}

bool funcRequireSilent(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    return requireItems(action, false);
}

} // namespace vantor::commands
