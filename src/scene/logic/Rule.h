#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/logic/Action.h"
#include "scene/object/Event.h"

namespace vantor {

// One trigger rule of a level: it waits for an event of one kind (with its modifier) from
// one source to one destination and then runs its actions in order, possibly over many
// frames. The record, actions and progress flags included, travels with snapshots.
class Rule {
public:
    // As the archive reader starts it: no source, kind 0, no actions, all flags false.
    Rule() = default;
    // Waits for that event; empty module, no actions, all flags false.
    Rule(std::string source, ObjectEvent type, std::int32_t typeMod, std::string dst);
    Rule(const Rule&) = default;
    Rule(Rule&&) = default;
    Rule& operator=(const Rule&) = default;
    Rule& operator=(Rule&&) = default;
    virtual ~Rule() = default;

    // Appends a copy of the action to the rule's list.
    void addAction(Action action);

    // The event comes from the rule's source, with its kind, modifier and destination;
    // module and value do not count.
    bool matches(const Event& event) const;
    // A matching event arms the rule and hands it its module; true. A rule that is already
    // running or done takes the event all the same (a done rule does not run again).
    bool activate(const Event& event);
    // Runs the armed rule's unfinished actions in order. An unfinished action stops it
    // until its next run; a finished "$reset" without argument re-arms it (the rule goes
    // idle). True when every action has finished: the rule is done for good.
    bool execute();
    // Idle again, every action ready to run, free to advance in this frame; done stays done.
    void reset();
    // Writes the rule and its actions to the log.
    void dump() const;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::string source_;
    ObjectEvent type_ = ObjectEvent::None;
    std::int32_t typeMod_ = 0;
    std::string dst_;
    std::string module_; // taken from the event that last activated the rule
    bool activated_ = false;
    std::vector<Action> actions_;
    bool isAlreadyProcessed_ = false; // advanced in the current frame already
    bool isDone_ = false;             // every action finished; never cleared again
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::Rule, 0)
