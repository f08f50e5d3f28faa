// Command bodies over the logic variables: setting, removing, putting aside and restoring
// them, and testing them to branch into custom rules.
#include "scene/logic/ActionsVariables.h"

#include <string>
#include <utility>
#include <vector>

#include "scene/base/TextHelpers.h"
#include "scene/logic/Action.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/OptionBlock.h"

namespace vantor::commands {

namespace {

// The argument's "name=value" head and its options; the head holds no "{".
struct Assignment {
    OptionBlock block;
    VarAssignment head;
};

Assignment readAssignment(const std::string& argument)
{
    OptionBlock block(argument, OptionScope::SecondPiece);
    VarAssignment head = parseVarAssignment(block.head());
    return {std::move(block), std::move(head)};
}

// The option of a key, else of its second spelling ("true"/"yes", "false"/"no"); "" when
// neither is there.
std::string optionOf(const OptionBlock& options, const char* key, const char* otherKey)
{
    return options.text(key, options.text(otherKey));
}

bool variableEquals(const std::string& name, const std::string& value)
{
    return LogicManager::instance().get(name) == value;
}

// A later call of a test: finished once the fired rule is not pending.
bool firedRuleFinished(const Action& action)
{
    return action.str_.empty() || !ObjectManager::isCustomRulePending(action.str_);
}

// The common end of the three tests: fires the custom rule the options give for the
// outcome and waits for it, unless "nowait".
bool runTest(Action& action, bool holds, const OptionBlock& options)
{
    bool finished = true;
    const std::string rule = holds ? optionOf(options, "true", "yes") : optionOf(options, "false", "no");
    if (!rule.empty()) {
        finished = false;
        ObjectManager::fireCustomRule(rule);
        action.str_ = rule;
    }
    if (options.flag("nowait", false))
        finished = true;
    return finished;
}

// "$vtestand" (every pair must hold) and "$vtestor" (one is enough) over "a=1|b=2{...}".
bool runTestList(Action& action, bool every)
{
    if (!action.firstRun_)
        return firedRuleFinished(action);
    if (action.value_.empty())
        return true;
    const OptionBlock block(action.value_, OptionScope::SecondPiece);
    const VarAssignments tests = parseVarAssignments(block.head(), "|");
    // Every pair is compared, whatever the outcome so far.
    bool holds = every;
    for (const auto& [name, value] : tests.assignments_) {
        const bool equal = variableEquals(name, value);
        holds = every ? holds && equal : holds || equal;
    }
    return runTest(action, holds, block);
}

} // namespace

bool funcVset(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    if (action.value_.empty())
        return true;
    Assignment assignment = readAssignment(action.value_);
    LogicManager::instance().set(assignment.head.name_, std::move(assignment.head.value_));
    return true;
}

bool funcVunset(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    if (!action.value_.empty())
        LogicManager::instance().unset(readAssignment(action.value_).head.name_);
    return true;
}

bool funcVpush(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    if (!action.value_.empty())
        LogicManager::instance().push(readAssignment(action.value_).head.name_);
    return true;
}

bool funcVpop(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    if (!action.value_.empty())
        LogicManager::instance().pop(readAssignment(action.value_).head.name_);
    return true;
}

bool funcVtest(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    if (!action.firstRun_)
        return firedRuleFinished(action);
    if (action.value_.empty())
        return true;
    const Assignment test = readAssignment(action.value_);
    return runTest(action, variableEquals(test.head.name_, test.head.value_), test.block);
}

bool funcVtestand(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    return runTestList(action, true);
}

bool funcVtestor(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    return runTestList(action, false);
}

} // namespace vantor::commands
