#include "scene/logic/Action.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scene/base/Exception.h"
#include "scene/base/TextHelpers.h"
#include "scene/base/ValueRange.h"
#include "scene/logic/Console.h"
#include "scene/logic/NestingLevel.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"

namespace vantor {

namespace {

// The parse failure is reported under the object manager's unit, where the engine keeps
// the action machinery.
constexpr const char* PARSE_FILE_CONST = "src\\scene\\ObjectManager";
constexpr std::uint64_t CODE_PARSE = 1;

// The places, sizes and path numbers a level stores in an action's working fields: far
// beyond any screen, near enough that what the commands compute from them stays finite and
// countable in pixels.
constexpr ValueRange PLACE{"pixels", -1.0e6, 1.0e6};
constexpr ValueRange PATH_NUMBER{"", -1.0e6, 1.0e6};

// Sub-actions nest as deep as the file says: nothing the game writes nests them at all.
constexpr int MOST_GROUP_DEPTH = 16;
// The groups around the action being read.
thread_local int groupsBeingRead = 0;

// Refuses (ValueRangeError) a command value without a command and working fields out of
// their ranges, as the action is read.
void checkStored(const Action& action)
{
    const std::string what = "action \"" + action.value_ + "\": ";
    // A group runs its sub-actions, never a command of its own; anything else runs its
    // command, and a value without one ends the game.
    const std::int32_t type = action.type_;
    if (action.group_.empty() && (type < 1 || type > Action::COMMAND_COUNT || type == Action::CMD_NO_COMMAND))
        throw ValueRangeError(what + "type_ is " + std::to_string(type) + ", no command");
    PLACE.check(action.rect_.x, what + "rect_.x");
    PLACE.check(action.rect_.y, what + "rect_.y");
    PLACE.check(action.rect_.w, what + "rect_.w");
    PLACE.check(action.rect_.h, what + "rect_.h");
    // A point's size and angle make only a fixer's box, which the physics range checks.
    for (std::size_t i = 0; i < action.points5d_.size(); ++i) {
        const std::string at = what + "points5d_[" + std::to_string(i) + "].";
        PLACE.check(action.points5d_[i].x_, at + "x_");
        PLACE.check(action.points5d_[i].y_, at + "y_");
    }
    for (std::size_t i = 0; i < action.params_.size(); ++i)
        PATH_NUMBER.check(action.params_[i], what + "params_[" + std::to_string(i) + "]");
}

} // namespace

std::int32_t Action::commandFromName(std::string_view word)
{
    if (word.empty())
        return CMD_OTHER;
    for (const Command& command : commands())
        if (command.name == word)
            return command.value;
    return CMD_OTHER;
}

std::string_view Action::commandName(std::int32_t value)
{
    if (value < 1 || value > COMMAND_COUNT)
        return {};
    return commands()[static_cast<std::size_t>(value - 1)].name;
}

bool Action::hasFlag(std::int32_t value, CommandFlag flag)
{
    return value >= 1 && value <= COMMAND_COUNT && commands()[static_cast<std::size_t>(value - 1)].has(flag);
}

std::vector<Serializable*> Action::findTargets(const std::string& names, const std::string& module)
{
    const std::vector<std::string> parts = split(names, ":");
    if (parts.empty())
        return {};
    if (parts.size() == 1)
        return ObjectManager::findObjects(parts[0], module);
    return ObjectManager::findObjects(parts[1], parts[0]);
}

Action::Action(const std::string& line, const std::string& source)
{
    if (!parse(line, source))
        throw Exception(PARSE_FILE_CONST, "vantor::Action::Action", __LINE__, CODE_PARSE);
}

bool Action::parse(std::string_view line, const std::string& source)
{
    const std::vector<std::string> words = split(line, " \t");
    if (words.empty() || words.front().front() != '$')
        return false;
    type_ = commandFromName(words.front());
    if (words.size() == 1) {
        value_ = hasFlag(type_, NO_DEFAULT_ARGUMENT) ? std::string() : source;
        return true;
    }
    value_ = words[1];
    for (std::size_t i = 2; i < words.size(); ++i)
        value_.append(1, ' ').append(words[i]);
    return true;
}

bool Action::execute(const std::string& source, const std::string& module)
{
    if (executed_)
        return true;

    if (!group_.empty()) {
        // Sub-actions run side by side: every unfinished one advances on every call.
        executed_ = true;
        for (Action& sub : group_) {
            const bool finished = sub.execute(source, module);
            executed_ = executed_ && finished;
        }
        return executed_;
    }

    if (consoleIsEnabled())
        consolePrint("ACTION: " + std::to_string(type_) + ", value: " + value_ + ", module " + module
                     + ", timer: " + std::to_string(timer_));

    executed_ = true;
    // A value outside the table is carried out as the command without a word: fatal.
    const std::int32_t value = type_ >= 1 && type_ <= COMMAND_COUNT ? type_ : CMD_NO_COMMAND;
    executed_ = commands()[static_cast<std::size_t>(value - 1)].handler(*this, source, module);
    firstRun_ = false;
    return executed_;
}

void Action::reset()
{
    executed_ = false;
    firstRun_ = true;
    timer_ = 0;
    for (Action& sub : group_)
        sub.reset();
}

template <class Archive>
void Action::serialize(Archive& ar, const unsigned int /*version*/)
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
    if constexpr (Archive::is_loading::value) {
        const NestingLevel level(groupsBeingRead, MOST_GROUP_DEPTH, "action \"" + value_ + "\": group_");
        ar& make_nvp("group_", group_);
    } else {
        ar& make_nvp("group_", group_);
    }
    ar& make_nvp("file_", file_);
    ar& make_nvp("str_", str_);
    if constexpr (Archive::is_loading::value)
        checkStored(*this);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::Action)
