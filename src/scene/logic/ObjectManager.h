#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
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

class SetAsideItem;

// The game logic's hub: the registry of the level's objects by name and by unique id, the
// observers of each event source, the event bus on which objects report what happens to
// them, and the level's rules. All of its state is static; instance() is the handle under
// which it is persisted (the snapshot item "ObjectManager").
class ObjectManager {
public:
    static ObjectManager& instance();

    // ---- the registry ----

    // Enters the object under the key (its name when the key is empty), brackets stripped,
    // and under its unique id. False for a null object. A key already holding an object is
    // fatal ("Error registering <key>, already registered", exit code 5), and so is any
    // failure while registering (exit code 4).
    static bool registerObject(Serializable* object, const std::string& key = std::string());
    // Enters the object under the id unless the id is "uid" (no id given) or already taken:
    // the first object of an id keeps it.
    static void registerUid(Serializable* object, const std::string& uid);
    // The object under the key (brackets stripped), or null.
    static Serializable* findObject(const std::string& name);
    // The objects whose key equals the name or, for a name ending in "*", begins with the
    // text before it, in key order; with an owner, only those whose owner_ is exactly that.
    // When none is found, the object that findObject gives (whatever its owner).
    static std::vector<Serializable*> findObjects(const std::string& name, const std::string& owner = std::string());
    // Every object of the type, in key order; OT_ANY (58) gives every object.
    static std::vector<Serializable*> findObjectsByType(std::int32_t type);
    // Removes the entry keyed by the object's name; false for a null object.
    static bool unregisterObject(Serializable* object);
    // Remove the entry of exactly that key; true when there was one.
    static bool eraseObject(const std::string& key);
    static bool eraseUid(const std::string& uid);
    // Detaches the object from the cursor, the inventory panel and the scenes, takes it and
    // every object it holds out of the registry, the id table and the observer lists, and
    // deletes it. False (nothing done) for a null object.
    static bool destroyObject(Serializable* object);
    // destroyObject for every object findObjects(name) gives; true.
    static bool destroyObjects(const std::string& name);
    // Empties the registry, the observers, the event bus and the rules. Deletes no object:
    // the scenes own them.
    static void clear();
    // Moves the seven persisted members out, leaving them as clear does, until put back.
    static std::unique_ptr<SetAsideItem> setAside();
    // "<objects>", one "<object .../>" line per entry of the id table, "</objects>".
    static std::string dumpObjects();

    // ---- observers (used by the puzzle groups and lock elements) ----

    // Adds the object to the observers of the source name unless it is there already;
    // the list is created when missing. A null object does nothing.
    static void addObserver(const std::string& sourceName, Serializable* object);
    // Drops the list kept under the object's own name, then takes every occurrence of the
    // object out of every remaining list (the lists stay, even when empty). A null object
    // does nothing.
    static void removeObserver(Serializable* object);
    // Hands a copy of the event to every observer of its source, in the order they were added.
    static void notifyObservers(const Event& event);

    // ---- the event bus and the rules ----

    // Queues an event. An equal event still queued (the newest such) takes the new one's
    // value, id included, and keeps its place; otherwise the event is appended. Always true.
    static bool postEvent(Event event);
    // One pass of the bus. The first pass (true, before the frame's input) handles released
    // buttons (kind 12) and lets every running rule advance once. The second pass (false,
    // after the update) offers every other event to the observers and the first matching
    // rule, runs the rules, and repeats while actions post new events, so chains of rules
    // complete within the frame; a chain that does not settle is cut after
    // MAX_PASSES_PER_FRAME walks and its events wait for the next frame. Always true.
    static bool processEvents(bool firstPass);
    // Lets every rule advance again: the frame loop calls it first in every frame.
    static void resetProcessed();
    // Appends the rule unless one with the same source, kind, modifier and destination
    // exists (logged, false).
    static bool addRule(Rule rule);
    // Some rule matches the event; some rule matches it and is running.
    static bool hasRuleFor(const Event& event);
    static bool hasPendingRuleFor(const Event& event);
    // Some rule has exactly this source, kind and modifier.
    static bool hasRule(const std::string& source, ObjectEvent type, std::int32_t typeMod);
    // Custom rules: named rules fired by an event from "__game" of kind 63 whose modifier is
    // the name's position (from 1). Registering a name twice is fatal (exit code 42).
    static void registerCustomRule(Rule rule, const std::string& name);
    static bool fireCustomRule(const std::string& name);
    static bool isCustomRulePending(const std::string& name);
    // Writes the queued events to the log.
    static void dumpBus();

    // The queued events, oldest first.
    static const std::deque<Event>& getBus() { return bus_; }

    // Walks of the second pass in one frame before the rest waits for the next frame.
    static constexpr int MAX_PASSES_PER_FRAME = 32;

    // Reads or writes the seven static members. The object references are shared with the
    // scenes through the archive's pointer tracking, so a snapshot read back gives the
    // registry the very objects the scenes hold.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    // Persisted, in this order. Object references do not own; a null one counts as absent.
    static inline std::string uidModuleName_; // stored only
    static inline std::map<std::string, Serializable*> uid_;     // by unique id
    static inline std::map<std::string, Serializable*> objects_; // by registry key
    // Event source name -> the objects told of its events, in the order they were added.
    static inline std::map<std::string, std::vector<Serializable*>> observers_;
    // Walked by position while it grows (handlers post more events), hence a deque.
    static inline std::deque<Event> bus_;
    // In the order they were added: the first matching rule takes an event. Rules are
    // executed in place, so nothing may add rules while the bus runs them.
    static inline std::vector<Rule> ruleset_;
    static inline std::vector<std::string> customRules_;

    // Forget the index of the rules by source; it is rebuilt on the next use. Whoever
    // changes a rule's source in place must call it (adding, clearing and reading rules
    // need not).
    static void invalidateRuleIndex();
    // The same for the count of queued events by kind of happening, which lets a post skip
    // the search for an equal queued event when there is none. Changing the queue other
    // than by posting, processing or clearing it is noticed by its length; whoever replaces
    // queued events in place must call it.
    static void invalidateBusIndex();

private:
    // Rules by source, their positions in ascending order: matching an event looks only at
    // the rules of its source, so its cost does not grow with the size of the rule set.
    struct RuleIndex {
        std::unordered_map<std::string, std::vector<std::size_t>> bySource;
        const Rule* data = nullptr; // the rule set it was built for
        std::size_t size = 0;
        bool valid = false;
    };
    static RuleIndex& ruleIndex();

    // Queued events by a hash of what makes two events equal. Only a hash that is counted
    // can have an equal event in the queue; a collision only costs the search.
    struct BusIndex {
        std::unordered_map<std::size_t, std::uint32_t> counts;
        std::size_t size = 0; // the queue length the counts describe
        bool valid = false;
    };
    static BusIndex& busIndex();
    static std::size_t busKey(const Event& event);
    // The counts for the queue as it is now; rebuilt when the queue changed behind them.
    static BusIndex& syncedBusIndex();
    // The counts after the queue was emptied.
    static void busEmptied();

    // The positions of the rules with that source, in order; null when there is none.
    static const std::vector<std::size_t>* rulesOf(const std::string& source);
    // Notifies the observers and lets the first matching rule take the event; true when a
    // rule took it.
    static bool offerEvent(const Event& event, bool trace);
    // The item's own reaction to an item-on-target event that no rule took.
    static void useItemOnTarget(const Event& event);
    // Advances every running rule that has not advanced in this frame.
    static void runRules();
};

} // namespace vantor
