// Command bodies that steer a rule's flow: waiting, firing custom rules and waiting for
// them, resetting objects and their motions, taking items into the inventory by script.
#include "scene/logic/Action.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "scene/gameplay/CollectObject.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Logger.h"
#include "scene/object/Movable.h"
#include "scene/object/Serializable.h"
#include "scene/object/TextHelpers.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"

namespace vantor {

std::vector<Serializable*> Action::namedTargets(const std::string& module) const
{
    return referencedTargets(value_, module, "vantor::Action::execute");
}

std::vector<Serializable*> Action::findTargets(const std::string& names, const std::string& module)
{
    const std::vector<std::string> parts = split(names, ":");
    if (parts.empty())
        return {};
    if (parts.size() == 1)
        return ObjectManager::findObjects(parts[0], module);
    return ObjectManager::findObjects(parts[1], parts[0]);
}

bool Action::funcWait(const std::string& /*source*/, const std::string& /*module*/)
{
    // The length is read whenever the count starts, so a reset action reads it afresh.
    if (timer_ == 0)
        wait_ = parseInt(value_, 0);
    // Saturated: a wait of nearly the whole int range must still reach its end rather than
    // wrap round below it.
    timer_ = static_cast<std::int32_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(timer_) + getFrameTime(), INT_MAX));
    if (timer_ < wait_)
        return false;
    timer_ = 0;
    wait_ = 0;
    return true;
}

bool Action::funcUevent(const std::string& /*source*/, const std::string& /*module*/)
{
    if (!firstRun_)
        return !ObjectManager::isCustomRulePending(str_);
    if (value_.empty())
        return true;
    // "name{nowait=true}": the custom rule to fire, then options.
    const std::size_t brace = value_.find('{');
    const std::string name = value_.substr(0, brace);
    bool nowait = false;
    if (brace != std::string::npos) {
        const KeyValues options = parseKeyValues(value_.substr(brace + 1));
        if (const auto option = options.find("nowait"); option != options.end())
            nowait = parseBool(option->second, false);
    }
    ObjectManager::fireCustomRule(name);
    str_ = name;
    return nowait;
}

bool Action::funcReset(const std::string& /*source*/, const std::string& module)
{
    // Without an argument the owning rule re-arms itself when this finishes.
    for (Serializable* object : namedTargets(module))
        if (object != nullptr)
            object->reset();
    return true;
}

bool Action::funcResetMove(const std::string& /*source*/, const std::string& module)
{
    for (Serializable* object : namedTargets(module))
        if (auto* movable = dynamic_cast<Movable*>(object))
            movable->stop();
    return true;
}

bool Action::funcRequire(const std::string& /*source*/, const std::string& /*module*/)
{
    return requireItems(true);
}

bool Action::funcRequireSilent(const std::string& /*source*/, const std::string& /*module*/)
{
    return requireItems(false);
}

bool Action::requireItems(bool slideIn)
{
    using scene_types::DRAG_TO_INVENTORY;
    using scene_types::OT_COLLECTGROUP;
    using scene_types::OT_COLLECTOBJECT;

    if (value_.empty())
        return true;
    // Items of every owner; a trailing "*" takes every item whose name begins so.
    const std::vector<Serializable*> targets = ObjectManager::findObjects(value_, std::string());
    if (targets.empty())
        logNoTarget(value_);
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

} // namespace vantor
