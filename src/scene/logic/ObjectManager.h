#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include <boost/serialization/deque.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/logic/Rule.h"
#include "scene/object/Event.h"
#include "scene/object/Serializable.h"

namespace vantor {

// The game logic's hub: the registry of the level's objects by name and by unique id, the
// observers of each event source, the event bus on which objects report what happens to
// them, and the level's rules. All of its state is static; instance() is the handle under
// which it is persisted (the snapshot item "ObjectManager").
class ObjectManager {
public:
    static ObjectManager& instance();

    // Queues an event. An equal event still queued (the newest such) takes the new one's
    // value, id included, and keeps its place; otherwise the event is appended. Always true.
    static bool postEvent(Event event);

    // Empties the registry, the observers, the event bus and the rules. Deletes no object:
    // the scenes own them.
    static void clear();

    // The queued events, oldest first.
    static const std::deque<Event>& getBus() { return bus_; }

    // Reads or writes the seven static members. The object references are shared with the
    // scenes through the archive's pointer tracking, so a snapshot read back gives the
    // registry the very objects the scenes hold.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("uidModuleName_", uidModuleName_);
        ar& make_nvp("uid_", uid_);
        ar& make_nvp("objects_", objects_);
        ar& make_nvp("observers_", observers_);
        ar& make_nvp("bus_", bus_);
        ar& make_nvp("ruleset_", ruleset_);
        ar& make_nvp("customRules_", customRules_);
    }

    // Persisted, in this order. Object references do not own; a null one counts as absent.
    static inline std::string uidModuleName_; // stored only
    static inline std::map<std::string, Serializable*> uid_;     // by unique id
    static inline std::map<std::string, Serializable*> objects_; // by registry key
    // Event source name -> the objects told of its events, in the order they were added.
    static inline std::map<std::string, std::vector<Serializable*>> observers_;
    // Walked by position while it grows (handlers post more events), hence a deque.
    static inline std::deque<Event> bus_;
    static inline std::vector<Rule> ruleset_; // in the order they were added
    static inline std::vector<std::string> customRules_;

    // ---- observers (used by the puzzle groups and lock elements) ----
public:
    // Adds the object to the observers of the source name unless it is there already;
    // the list is created when missing. A null object does nothing.
    static void addObserver(const std::string& sourceName, Serializable* object);
    // Drops the list kept under the object's own name, then takes every occurrence of the
    // object out of every remaining list (the lists stay, even when empty). A null object
    // does nothing.
    static void removeObserver(Serializable* object);
};

} // namespace vantor
