#include "scene/logic/ActionHandlers.h"

#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Logger.h"

namespace vantor::commands {

namespace {

// Where a missing target is reported.
constexpr const char* TARGET_FILE_CONST = "src/scene/Actions";
// A command whose argument names nothing is a content slip, not a failure: play goes on.
constexpr std::uint64_t CODE_NO_TARGET = 0x1000000080000001ULL;

// A command without its body is reported under the object manager's unit, where the engine
// keeps the action machinery.
constexpr const char* FILE_CONST = "src/scene/ObjectManager";
constexpr std::uint64_t CODE_NOT_IMPLEMENTED = 0x104;

} // namespace

void logNoTarget(const Action& action, std::string_view name, const char* function)
{
    VLOG(CODE_NO_TARGET, TARGET_FILE_CONST, function)
        << "WARNING: " << Action::commandName(action.type_) << ": no object \"" << name << "\"" << logEnd;
}

std::vector<Serializable*> namedTargets(const Action& action, const std::string& name, const char* function)
{
    if (name.empty())
        return {};
    std::vector<Serializable*> found = ObjectManager::findObjects(name);
    if (found.empty())
        logNoTarget(action, name, function);
    return found;
}

std::vector<Serializable*> referencedTargets(const Action& action, const std::string& reference,
                                             const std::string& module, const char* function)
{
    std::vector<Serializable*> found = Action::findTargets(reference, module);
    if (found.empty() && !reference.empty())
        logNoTarget(action, reference, function);
    return found;
}

bool notImplemented(const Action& action, std::string_view what)
{
    VLOG(CODE_NOT_IMPLEMENTED, FILE_CONST, "vantor::Action::execute")
        << "ERROR: action command " << what << " (" << action.type_ << ") is not implemented yet" << logEnd;
    return true;
}

} // namespace vantor::commands
