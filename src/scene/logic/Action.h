#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "scene/base/Vectors.h"

namespace vantor {

class Serializable;

// One script command of a rule: a "$" command word (kept as its command value) with its
// text argument, plus the working fields a command that runs over several frames keeps
// between them. Actions are held by value: copying one copies its sub-actions too. The
// record travels inside its rule in snapshots, so a half-done command goes on after a
// load.
class Action {
public:
    // A command body, a free function of its family file (ActionsFlow.cpp, ActionsSound.cpp,
    // ...): takes the action being run, the source (the object whose event fired the rule,
    // "Console", "Keyboard") and the module; true when the command has finished, false to
    // be called again on a later run of its rule.
    using Handler = bool (*)(Action& action, const std::string& source, const std::string& module);

    // What a command does beyond its body, as bits of its table row.
    enum CommandFlag : std::uint8_t {
        // Given alone, it gets no argument rather than the source: it acts on nothing in
        // particular instead of on the object that fired the rule.
        NO_DEFAULT_ARGUMENT = 1u << 0,
        // Given alone, the rule that owns it re-arms itself when it finishes.
        REARMS_RULE = 1u << 1,
    };

    // One entry of the command table: the command word (empty where there is none), its
    // value, its flags and the body that carries it out.
    struct Command {
        std::string_view name;
        std::int32_t value;
        std::uint8_t flags;
        Handler handler;

        constexpr bool has(CommandFlag flag) const { return (flags & flag) != 0; }
    };

    // Command values are stored in snapshots: they never change.
    static constexpr std::int32_t COMMAND_COUNT = 119;
    static constexpr std::int32_t CMD_OTHER = 58;        // any "$" word not in the table
    static constexpr std::int32_t CMD_RESET = 71;        // "$reset"
    static constexpr std::int32_t CMD_NO_COMMAND = 114;  // no word; only damaged data holds it

    // Every field at its default: ready to run, no command (as the archive reader starts it).
    Action() = default;
    // Every field at its default, then the line parsed with the source text. A line that does
    // not parse (empty, blanks only, or a first word without "$") throws the engine's
    // Exception; the console and the key bindings catch it and skip the line.
    Action(const std::string& line, const std::string& source);
    Action(const Action&) = default;
    Action(Action&&) = default;
    Action& operator=(const Action&) = default;
    Action& operator=(Action&&) = default;
    virtual ~Action() = default;

    // Fills type_ and value_ from a command line: the first word (split at blanks and tabs)
    // is the command, the other words joined by single blanks the argument. A word alone
    // gets the source text as its argument, so a bare command acts on the object that fired
    // the rule, unless its row says NO_DEFAULT_ARGUMENT ("$game_start", "$solve", "$skip",
    // "$hint" and "$reset"). False (and nothing changed) for a line without words or whose
    // first word lacks the "$".
    bool parse(std::string_view line, const std::string& source);

    // The value of a command word (exact, case-sensitive); CMD_OTHER for any other word.
    static std::int32_t commandFromName(std::string_view word);
    // The word of a command value; "" for CMD_OTHER, CMD_NO_COMMAND and unknown values.
    static std::string_view commandName(std::int32_t value);
    // Whether the command of that value has the flag; false for values outside the table.
    static bool hasFlag(std::int32_t value, CommandFlag flag);
    // The whole table, indexed by value - 1.
    static const std::array<Command, COMMAND_COUNT>& commands();

    // Runs the action once; true when it has finished. A finished action returns true at
    // once. A group runs every unfinished sub-action on every call and finishes when all of
    // them have. Otherwise the run is traced on the console and the command's body decides.
    // A value outside the table ends the process ("CRITICAL ERROR", exit code 42).
    bool execute(const std::string& source, const std::string& module);
    // Ready to run again: not executed, first run, timer 0, sub-actions too. wait_ and the
    // working fields keep their values.
    void reset();
    bool isExecuted() const { return executed_; }
    // A command flagged REARMS_RULE ("$reset") without argument: the rule that owns it
    // re-arms itself when it finishes.
    bool isSelfReset() const { return value_.empty() && hasFlag(type_, REARMS_RULE); }

    // The objects a command argument names: "name" (the objects of that name whose owner is
    // the module, else the one registered under it) or "owner:name"; a trailing "*" matches
    // a prefix. Nothing for an empty text.
    static std::vector<Serializable*> findTargets(const std::string& names, const std::string& module);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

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
