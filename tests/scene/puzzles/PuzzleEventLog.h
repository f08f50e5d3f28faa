#pragma once

#include <string>
#include <vector>

#include "scene/logic/ObjectManager.h"

namespace vantor::test {

// The kinds of the events the source posted since the last call, oldest first; the bus is
// emptied. Equal events posted between two calls stand on the bus once, so tests take the
// events after every frame.
inline std::vector<int> takeEvents(const std::string& source)
{
    std::vector<int> kinds;
    for (const Event& event : ObjectManager::getBus())
        if (event.source_ == source)
            kinds.push_back(static_cast<int>(event.type_));
    ObjectManager::bus_.clear();
    ObjectManager::invalidateBusIndex();
    return kinds;
}

} // namespace vantor::test
