// Command bodies over the logic variables: setting, removing, putting aside and restoring
// them, and testing them to branch into custom rules.
#include "scene/logic/Action.h"

#include <string>
#include <utility>
#include <vector>

#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/TextHelpers.h"

namespace vantor {

namespace {

// The option of a key, else of its second spelling ("true"/"yes", "false"/"no"); "" when
// neither is there.
std::string optionOf(const KeyValues& options, const char* key, const char* otherKey)
{
    if (const auto found = options.find(key); found != options.end())
        return found->second;
    if (const auto found = options.find(otherKey); found != options.end())
        return found->second;
    return {};
}

bool variableEquals(const std::string& name, const std::string& value)
{
    return LogicManager::instance().get(name) == value;
}

} // namespace

bool Action::funcVset(const std::string& /*source*/, const std::string& /*module*/)
{
    if (value_.empty())
        return true;
    VarAssignment assignment = parseVarAssignment(value_);
    LogicManager::instance().set(assignment.name_, std::move(assignment.value_));
    return true;
}

bool Action::funcVunset(const std::string& /*source*/, const std::string& /*module*/)
{
    if (!value_.empty())
        LogicManager::instance().unset(parseVarAssignment(value_).name_);
    return true;
}

bool Action::funcVpush(const std::string& /*source*/, const std::string& /*module*/)
{
    if (!value_.empty())
        LogicManager::instance().push(parseVarAssignment(value_).name_);
    return true;
}

bool Action::funcVpop(const std::string& /*source*/, const std::string& /*module*/)
{
    if (!value_.empty())
        LogicManager::instance().pop(parseVarAssignment(value_).name_);
    return true;
}

bool Action::firedRuleFinished() const
{
    return str_.empty() || !ObjectManager::isCustomRulePending(str_);
}

bool Action::runTest(bool holds, const KeyValues& options)
{
    bool finished = true;
    const std::string rule = holds ? optionOf(options, "true", "yes") : optionOf(options, "false", "no");
    if (!rule.empty()) {
        finished = false;
        ObjectManager::fireCustomRule(rule);
        str_ = rule;
    }
    if (const auto nowait = options.find("nowait"); nowait != options.end() && parseBool(nowait->second, false))
        finished = true;
    return finished;
}

bool Action::funcVtest(const std::string& /*source*/, const std::string& /*module*/)
{
    if (!firstRun_)
        return firedRuleFinished();
    if (value_.empty())
        return true;
    const VarAssignment test = parseVarAssignment(value_);
    return runTest(variableEquals(test.name_, test.value_), test.options_);
}

bool Action::funcVtestand(const std::string& /*source*/, const std::string& /*module*/)
{
    return runTestList(true);
}

bool Action::funcVtestor(const std::string& /*source*/, const std::string& /*module*/)
{
    return runTestList(false);
}

bool Action::runTestList(bool every)
{
    if (!firstRun_)
        return firedRuleFinished();
    if (value_.empty())
        return true;
    const VarAssignments tests = parseVarAssignments(value_, "|");
    // Every pair is compared, whatever the outcome so far.
    bool holds = every;
    for (const auto& [name, value] : tests.assignments_) {
        const bool equal = variableEquals(name, value);
        holds = every ? holds && equal : holds || equal;
    }
    return runTest(holds, tests.options_);
}

} // namespace vantor
