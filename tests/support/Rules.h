#pragma once

#include <string>
#include <vector>

#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/object/Event.h"

namespace vantor::test {

// A rule waiting for (source, kind, modifier, target) with its actions parsed from lines,
// the rule's source standing in for a missing argument.
inline Rule makeRule(const std::string& source, int kind, const std::vector<std::string>& lines, int typeMod = 0,
                     const std::string& dst = "")
{
    Rule made(source, static_cast<ObjectEvent>(kind), typeMod, dst);
    for (const std::string& line : lines)
        made.addAction(Action(line, source));
    return made;
}

// An event of the module "hall".
inline Event makeEvent(const std::string& source, int kind, int typeMod = 0, const std::string& dst = "",
                       const std::string& value = "")
{
    return Event(source, static_cast<ObjectEvent>(kind), typeMod, dst, "hall", value);
}

// One frame of the loop, as far as the event bus and the rules are concerned.
inline void runBusFrame()
{
    ObjectManager::resetProcessed();
    ObjectManager::processEvents(true);
    ObjectManager::processEvents(false);
}

// Whether the bus holds the event that fires the custom rule at that place (from 1).
inline bool customRuleFired(int position)
{
    for (const Event& queued : ObjectManager::getBus())
        if (queued.source_ == "__game" && queued.type_ == ObjectEvent::CustomRule
            && queued.typeMod_ == position)
            return true;
    return false;
}

} // namespace vantor::test
