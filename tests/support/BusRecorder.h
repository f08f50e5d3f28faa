#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "scene/logic/ObjectManager.h"
#include "scene/object/Event.h"

namespace vantor::test {

// The events posted on the bus from the recorder's making (or its last take) on, each as
// "source type typeMod", or "source type typeMod destination" when one is given. The bus
// merges an event with an equal one still queued, so the recorder empties it as it reads.
// The engine's own reports (source "__system": settings, sound and difficulty changes) are
// left out.
class BusRecorder {
public:
    BusRecorder() { ObjectManager::bus_.clear(); }

    std::vector<std::string> take()
    {
        std::vector<std::string> events;
        const auto& bus = ObjectManager::getBus();
        for (std::size_t i = 0; i < bus.size(); ++i) {
            if (bus[i].source_ == "__system")
                continue;
            std::string text = bus[i].source_ + " " + std::to_string(static_cast<int>(bus[i].type_)) + " " +
                               std::to_string(bus[i].typeMod_);
            if (!bus[i].dst_.empty())
                text += " " + bus[i].dst_;
            events.push_back(text);
        }
        ObjectManager::bus_.clear();
        return events;
    }
};

} // namespace vantor::test
