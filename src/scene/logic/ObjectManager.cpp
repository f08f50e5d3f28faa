#include "scene/logic/ObjectManager.h"

#include <algorithm>
#include <utility>

namespace vantor {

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
    uidModuleName_.clear();
    uid_.clear();
    objects_.clear();
    observers_.clear();
    bus_.clear();
    ruleset_.clear();
    customRules_.clear();
}

// ---------------------------------------------------------------- observers

void ObjectManager::addObserver(const std::string& sourceName, Serializable* object)
{
    if (object == nullptr)
        return;
    std::vector<Serializable*>& list = observers_[sourceName];
    if (std::find(list.begin(), list.end(), object) == list.end())
        list.push_back(object);
}

void ObjectManager::removeObserver(Serializable* object)
{
    if (object == nullptr)
        return;
    observers_.erase(object->getName());
    for (auto& [source, list] : observers_)
        list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

} // namespace vantor
