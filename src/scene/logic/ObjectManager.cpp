#include "scene/logic/ObjectManager.h"

#include <algorithm>
#include <iostream>
#include <unordered_set>

#include "platform/win32/Process.h"
#include "scene/base/TextHelpers.h"
#include "scene/core/LevelItems.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/CompositeObject.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

namespace {

constexpr std::uint64_t EXIT_REGISTER_EXCEPTION = 4;
constexpr std::uint64_t EXIT_ALREADY_REGISTERED = 5;

constexpr std::int32_t OT_COLLECTOBJECT = 6;
constexpr std::int32_t OT_COLLECTGROUP = 7;
constexpr std::int32_t OT_ANY = 58;

// The object and every object it holds, the object first.
void collectSubtree(Serializable* object, std::unordered_set<Serializable*>& subtree)
{
    if (object == nullptr || !subtree.insert(object).second)
        return;
    if (const auto* composite = dynamic_cast<const CompositeObject*>(object))
        for (Serializable* child : composite->getObjects())
            collectSubtree(child, subtree);
}

// Erases every entry of the map whose object is one of the set.
void eraseEntriesOf(std::map<std::string, Serializable*>& map, const std::unordered_set<Serializable*>& objects)
{
    std::erase_if(map, [&](const auto& entry) { return entry.second != nullptr && objects.contains(entry.second); });
}

bool isRegistered(const Serializable* object)
{
    return std::any_of(ObjectManager::objects_.begin(), ObjectManager::objects_.end(),
                       [&](const auto& entry) { return entry.second == object; });
}

} // namespace

ObjectManager& ObjectManager::instance()
{
    static ObjectManager manager;
    return manager;
}

// ------------------------------------------------------------------ the registry

bool ObjectManager::registerObject(Serializable* object, const std::string& key)
{
    if (object == nullptr)
        return false;
    std::string name;
    try {
        name = stripBrackets(key.empty() ? object->getName() : key);
        const auto existing = objects_.find(name);
        if (existing != objects_.end() && existing->second != nullptr) {
            std::cout << "Error registering " << name << ", already registered" << std::endl;
            platform::exitProcess(EXIT_ALREADY_REGISTERED);
        }
        objects_[name] = object;
        registerUid(object, object->getUid());
    } catch (...) {
        std::cout << "Error registering " << name << ", exception encountered" << std::endl;
        platform::exitProcess(EXIT_REGISTER_EXCEPTION);
    }
    return true;
}

void ObjectManager::registerUid(Serializable* object, const std::string& uid)
{
    if (object == nullptr || uid == "uid")
        return;
    // The first object of an id keeps it; an entry left empty may be filled.
    Serializable*& entry = uid_[uid];
    if (entry == nullptr)
        entry = object;
}

Serializable* ObjectManager::findObject(const std::string& name)
{
    try {
        const auto entry = objects_.find(stripBrackets(name));
        return entry != objects_.end() ? entry->second : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::vector<Serializable*> ObjectManager::findObjects(const std::string& name, const std::string& owner)
{
    std::vector<Serializable*> found;
    const auto take = [&](Serializable* object) {
        if (object != nullptr && (owner.empty() || object->owner_ == owner))
            found.push_back(object);
    };
    if (!name.empty() && name.back() == '*') {
        // The keys with the prefix form one run of the ordered map.
        const std::string_view prefix(name.data(), name.size() - 1);
        for (auto entry = objects_.lower_bound(std::string(prefix));
             entry != objects_.end() && std::string_view(entry->first).starts_with(prefix); ++entry)
            take(entry->second);
    } else if (const auto entry = objects_.find(name); entry != objects_.end()) {
        take(entry->second);
    }
    if (found.empty())
        if (Serializable* object = findObject(name))
            found.push_back(object);
    return found;
}

std::vector<Serializable*> ObjectManager::findObjectsByType(std::int32_t type)
{
    std::vector<Serializable*> found;
    for (const auto& [key, object] : objects_)
        if (object != nullptr && (type == OT_ANY || object->getType() == type))
            found.push_back(object);
    return found;
}

bool ObjectManager::unregisterObject(Serializable* object)
{
    if (object == nullptr)
        return false;
    objects_.erase(object->getName());
    return true;
}

bool ObjectManager::eraseObject(const std::string& key)
{
    return objects_.erase(key) > 0;
}

bool ObjectManager::eraseUid(const std::string& uid)
{
    return uid_.erase(uid) > 0;
}

bool ObjectManager::destroyObject(Serializable* object)
{
    if (object == nullptr)
        return false;
    // The cursor lets go of it quietly before it is detached: detaching a held object would
    // otherwise drop it as a release does, which resets the hover.
    Cursor::forget(object);
    if (const std::int32_t type = object->getType(); type == OT_COLLECTOBJECT || type == OT_COLLECTGROUP)
        SceneManager::getUI().removeFromInventory(dynamic_cast<CollectObject*>(object));
    SceneManager::removeObject(object);

    // Deleting the object deletes what it holds: no entry may keep pointing at any of them,
    // whatever key it was registered under, and an id entry of another object of the same
    // id stays.
    std::unordered_set<Serializable*> subtree;
    collectSubtree(object, subtree);
    eraseEntriesOf(objects_, subtree);
    eraseEntriesOf(uid_, subtree);
    for (Serializable* gone : subtree)
        removeObserver(gone);

    delete object;
    return true;
}

bool ObjectManager::destroyObjects(const std::string& name)
{
    for (Serializable* object : findObjects(name)) {
        // An object held by one destroyed before it went with it.
        if (isRegistered(object))
            destroyObject(object);
    }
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
    invalidateRuleIndex();
    busEmptied();
}

namespace {

// The registry, the observers, the event bus and the rules of a level set aside.
class SetAsideRegistry final : public SetAsideItem {
public:
    SetAsideRegistry()
    {
        swapWithEngine();
        ObjectManager::clear();
    }
    // The names and ids the level's objects leave as they end.
    void lend() noexcept override
    {
        uid_.swap(ObjectManager::uid_);
        objects_.swap(ObjectManager::objects_);
        observers_.swap(ObjectManager::observers_);
    }

private:
    void moveBack() override
    {
        ObjectManager::clear();
        swapWithEngine();
        ObjectManager::invalidateRuleIndex();
        ObjectManager::invalidateBusIndex();
    }
    // Nothing to end: the registry owns none of its objects.
    void endContents() override {}

    void swapWithEngine()
    {
        uidModuleName_.swap(ObjectManager::uidModuleName_);
        uid_.swap(ObjectManager::uid_);
        objects_.swap(ObjectManager::objects_);
        observers_.swap(ObjectManager::observers_);
        bus_.swap(ObjectManager::bus_);
        ruleset_.swap(ObjectManager::ruleset_);
        customRules_.swap(ObjectManager::customRules_);
    }

    std::string uidModuleName_;
    std::map<std::string, Serializable*> uid_;
    std::map<std::string, Serializable*> objects_;
    std::map<std::string, std::vector<Serializable*>> observers_;
    std::deque<Event> bus_;
    std::vector<Rule> ruleset_;
    std::vector<std::string> customRules_;
};

} // namespace

std::unique_ptr<SetAsideItem> ObjectManager::setAside()
{
    return std::make_unique<SetAsideRegistry>();
}

std::string ObjectManager::dumpObjects()
{
    std::string text = "<objects>\n";
    for (const auto& [uid, object] : uid_)
        if (object != nullptr)
            text += "<object " + object->getXmlAttributes() + " />\n";
    text += "</objects>\n";
    return text;
}

// ------------------------------------------------------------------ observers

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

void ObjectManager::notifyObservers(const Event& event)
{
    // An observer may change the lists while it is told (remove itself or others), so the
    // list is looked up afresh for every observer.
    for (std::size_t i = 0;; ++i) {
        const auto list = observers_.find(event.source_);
        if (list == observers_.end() || i >= list->second.size())
            return;
        if (Serializable* observer = list->second[i])
            observer->onEvent(event);
    }
}

template <class Archive>
void ObjectManager::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("uidModuleName_", uidModuleName_);
    serializeReferences(ar, "uid_", uid_);
    serializeReferences(ar, "objects_", objects_);
    serializeReferences(ar, "observers_", observers_);
    ar& make_nvp("bus_", bus_);
    ar& make_nvp("ruleset_", ruleset_);
    ar& make_nvp("customRules_", customRules_);
    invalidateRuleIndex();
    invalidateBusIndex();
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::ObjectManager)
