/*
 * Turns the object text of a command into a list of objects, one lookup going by name alone and
 * the other through the action's owner and name splitting. Both warn on a miss and still return
 * the empty list, so a caller's loop over it does nothing.
 */
#include "scene/logic/ActionHandlers.h"

#include "scene/base/Logger.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"

namespace vantor::commands {

namespace {

// Where a missing target is reported.
constexpr const char* TARGET_FILE_CONST = "src/scene/Actions";
// A command whose argument names nothing is a content slip, not a failure: play goes on.
constexpr std::uint64_t CODE_NO_TARGET = 0x1000000080000001ULL;

} // namespace

void logNoTarget(const Action& action, std::string_view name, const char* function)
{
    VLOG(CODE_NO_TARGET, TARGET_FILE_CONST, function)
        << "WARNING: " << Action::commandName(action.type_) << ": no object \"" << name << "\"" << logEnd;
}

std::vector<Serializable*> namedTargets(const Action& action, const std::string& name, const char* function)
{
    // Leaves before the search, so a command without a name causes neither a lookup nor a warning.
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
    // With module "hall", "lamp" is sought under "hall", while "attic:lamp" is sought under
    // "attic".
    std::vector<Serializable*> found = Action::findTargets(reference, module);
    if (found.empty() && !reference.empty())
        logNoTarget(action, reference, function);
    return found;
}

} // namespace vantor::commands
