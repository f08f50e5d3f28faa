#pragma once

#include <deque>

#include "scene/object/Event.h"

namespace vantor {

// The game logic's hub: the event bus on which objects report what happens to them.
// All of its state is static; instance() is the handle under which it is persisted.
class ObjectManager {
public:
    static ObjectManager& instance();

    // Queues an event. An equal event still queued (the newest such) takes the new one's
    // value, id included, and keeps its place; otherwise the event is appended. Always true.
    static bool postEvent(Event event);

    // Empties the event bus.
    static void clear();

    // The queued events, oldest first.
    static const std::deque<Event>& getBus() { return bus_; }

private:
    // Walked by position while it grows (handlers post more events), hence a deque.
    static std::deque<Event> bus_;
};

} // namespace vantor
