#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/object/Vectors.h"

namespace vantor {

// One script command of a rule: a "$" command word (kept as its command value) with its
// text argument, plus the working fields a command that runs over several frames keeps
// between them. Actions are held by value: copying one copies its sub-actions too. The
// record travels inside its rule in snapshots, so a half-done command goes on after a
// load.
class Action {
public:
    // Every field at its default: ready to run, no command (as the archive reader starts it).
    Action() = default;
    Action(const Action&) = default;
    Action(Action&&) = default;
    Action& operator=(const Action&) = default;
    Action& operator=(Action&&) = default;
    virtual ~Action() = default;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("executed_", executed_);
        ar& make_nvp("firstRun_", firstRun_);
        ar& make_nvp("timer_", timer_);
        ar& make_nvp("wait_", wait_);
        ar& make_nvp("type_", type_);
        ar& make_nvp("value_", value_);
        ar& make_nvp("option_", option_);
        ar& make_nvp("rect_", rect_);
        ar& make_nvp("params_", params_);
        ar& make_nvp("points5d_", points5d_);
        ar& make_nvp("groupType_", groupType_);
        ar& make_nvp("group_", group_);
        ar& make_nvp("file_", file_);
        ar& make_nvp("str_", str_);
    }

    bool executed_ = false; // finished; not run again until reset
    bool firstRun_ = true;  // the first dispatch has not returned yet
    std::int32_t timer_ = 0; // ms accumulated by a command that waits or moves
    std::int32_t wait_ = 0;  // ms such a command takes
    std::int32_t type_ = 0;  // the command value; stored in snapshots, never renumbered
    std::string value_;      // the argument text
    // Working fields that the command bodies fill from value_.
    std::string option_;
    VT_Rect rect_;
    std::vector<float> params_;
    std::vector<Vector5d> points5d_;
    std::int32_t groupType_ = 0; // stored only
    std::vector<Action> group_;  // sub-actions: an action with some is a group
    std::string file_;
    std::string str_;
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::Action, 0)
