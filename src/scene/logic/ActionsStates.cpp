// Command bodies that switch object states in one step: enabling, unlocking, blocking a
// puzzle controller's rule, swapping objects (at once or with a fade), the lens, and the
// warm start of effect objects.
#include "scene/logic/ActionsStates.h"

#include <cstdio>
#include <vector>

#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/Action.h"
#include "scene/logic/ActionHandlers.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/OptionBlock.h"
#include "scene/object/Blitable.h"
#include "scene/object/EffectContainer.h"
#include "scene/object/EffectObject.h"
#include "scene/puzzles/PuzzleController.h"
#include "scene/scenes/SceneManager.h"

namespace vantor::commands {

namespace {

constexpr const char* FILE_CONST = "src/scene/ObjectManager";
constexpr const char* FUNCTION = "vantor::Action::execute";
constexpr std::uint64_t CODE_MALFORMED = 0x105;

constexpr int DEFAULT_FADE_MS = 500;
constexpr int WARM_UP_STEP_MS = 100;

// The objects of that name among those of the owner ("*" for a prefix); a name that finds
// nothing is logged.
std::vector<Serializable*> ownedTargets(const Action& action, const std::string& name, const std::string& owner)
{
    if (name.empty())
        return {};
    std::vector<Serializable*> found = ObjectManager::findObjects(name, owner);
    if (found.empty())
        logNoTarget(action, owner.empty() ? name : owner + ":" + name, FUNCTION);
    return found;
}

// A swap argument taken apart: the owner its names belong to and the two name lists.
struct Swap {
    std::string owner;
    std::string hide;
    std::string show;
};

// "[owner:]hide)show": exactly two ":" pieces give the owner; otherwise the module owns the
// names and the last piece is the swap. A single name is hidden when the swap text ends
// with ")", else shown.
Swap parseSwap(const std::string& text, const std::string& module)
{
    Swap swap{module, "", ""};
    const std::vector<std::string> owned = split(text, ":");
    std::string rest;
    if (owned.size() == 2) {
        swap.owner = owned[0];
        rest = owned[1];
    } else if (!owned.empty()) {
        rest = owned.back();
    }
    const std::vector<std::string> names = split(rest, ")");
    if (names.size() == 1) {
        if (!text.empty() && text.back() == ')')
            swap.hide = names[0];
        else
            swap.show = names[0];
    } else if (names.size() >= 2) {
        swap.hide = names[0];
        swap.show = names[1];
    }
    return swap;
}

} // namespace

bool funcOpen(Action& action, const std::string& /*source*/, const std::string& module)
{
    for (Serializable* object : referencedTargets(action, action.value_, module, FUNCTION)) {
        object->enable();
        // An object that wakes up under a resting pointer shows its hover state at once.
        if (SceneManager::getObjectAt(Cursor::getMouseX(), Cursor::getMouseY()) == object)
            object->onMouseOver();
    }
    return true;
}

bool funcUnlock(Action& action, const std::string& /*source*/, const std::string& module)
{
    for (Serializable* object : referencedTargets(action, action.value_, module, FUNCTION))
        object->unlock();
    return true;
}

bool funcUnuse(Action& action, const std::string& /*source*/, const std::string& module)
{
    const std::vector<std::string> pieces = split(action.value_, ":");
    if (pieces.size() != 2) {
        // The rule stays at this command for good, which is how content has always seen a
        // malformed line; the log says why, once.
        if (action.firstRun_)
            VLOG(CODE_MALFORMED, FILE_CONST, FUNCTION)
                << "ERROR: action command " << Action::commandName(action.type_) << ": \"" << action.value_
                << "\" is not a name and a rule index" << logEnd;
        return false;
    }
    int index = -1;
    if (std::sscanf(pieces[1].c_str(), "%d", &index) != 1)
        index = -1;
    for (Serializable* object : referencedTargets(action, pieces[0], module, FUNCTION))
        if (object->getType() == PuzzleController::OT_PUZZLECONTROLLER)
            if (auto* controller = dynamic_cast<PuzzleController*>(object))
                controller->blockRule(index);
    return true;
}

bool funcReplace(Action& action, const std::string& /*source*/, const std::string& module)
{
    const Swap swap = parseSwap(action.value_, module);
    for (Serializable* object : ownedTargets(action, swap.show, swap.owner))
        object->show();
    for (Serializable* object : ownedTargets(action, swap.hide, swap.owner)) {
        object->hide();
        if (object->isEntered())
            object->onMouseOut();
    }
    return true;
}

bool funcReplaceF(Action& action, const std::string& /*source*/, const std::string& module)
{
    const OptionBlock block(action.value_, OptionScope::WholeArgument);
    const int ms = parseInt(block.text("time"), DEFAULT_FADE_MS);
    const Swap swap = parseSwap(block.head(), module);
    for (Serializable* object : ownedTargets(action, swap.show, swap.owner))
        object->fadeIn(ms);
    for (Serializable* object : ownedTargets(action, swap.hide, swap.owner))
        object->fadeOut(ms);
    return true;
}

bool funcLens(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    const std::vector<std::string> pieces = split(action.value_, "=");
    if (pieces.size() < 2)
        return true;
    std::string rest = pieces[1];
    for (std::size_t i = 2; i < pieces.size(); ++i)
        rest += "=" + pieces[i];
    const std::string name = rest.substr(0, rest.find('{'));
    Serializable* object = ObjectManager::findObject(name);
    if (object == nullptr) {
        logNoTarget(action, name, FUNCTION);
        return true;
    }
    if (dynamic_cast<Blitable*>(object) == nullptr)
        return true;
    if (pieces[0] == "start" && !action.file_.empty())
        object->setParam("lens", action.file_);
    else if (pieces[0] == "stop")
        object->setParam("lens", "none");
    return true;
}

bool funcWarmStart(Action& action, const std::string& /*source*/, const std::string& module)
{
    const std::vector<std::string> pieces = split(action.value_, "=");
    if (pieces.size() < 2)
        return true;
    float ms = 0.0f;
    if (std::sscanf(pieces[1].c_str(), "%f", &ms) != 1)
        ms = 0.0f;
    for (Serializable* object : referencedTargets(action, pieces[0], module, FUNCTION))
        if (object->getType() == EffectObject::OT_EFFECT)
            if (auto* effects = dynamic_cast<EffectContainer*>(object))
                effects->warmUp(floatToInt(ms), WARM_UP_STEP_MS, false);
    return true;
}

} // namespace vantor::commands
