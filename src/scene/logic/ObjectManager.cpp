#include "scene/logic/ObjectManager.h"

#include <algorithm>
#include <utility>

namespace vantor {

std::deque<Event> ObjectManager::bus_;

ObjectManager& ObjectManager::instance()
{
    static ObjectManager manager;
    return manager;
}

bool ObjectManager::postEvent(Event event)
{
    // The newest equal event is the one to update: an event posted several times before
    // the bus runs is handled once, with the latest value, in the place of its first post.
    const auto equal = std::find(bus_.rbegin(), bus_.rend(), event);
    if (equal == bus_.rend())
        bus_.push_back(std::move(event));
    else if (equal->value_ != event.value_)
        *equal = std::move(event);
    return true;
}

void ObjectManager::clear()
{
    bus_.clear();
}

} // namespace vantor
