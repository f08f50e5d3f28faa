// Command bodies that steer a rule's flow: waiting, firing custom rules and waiting for
// them, resetting objects.
#include "scene/logic/Action.h"

#include "scene/logic/ObjectManager.h"
#include "scene/object/Serializable.h"
#include "scene/object/TextHelpers.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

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
    timer_ += getFrameTime();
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
    for (Serializable* object : findTargets(value_, module))
        if (object != nullptr)
            object->reset();
    return true;
}

} // namespace vantor
