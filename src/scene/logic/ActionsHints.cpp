// Command bodies for the player's help and goals: the hint that points at something worth
// finding, the hint indicator and button, the hidden-object list's sets, and the task list.
#include "scene/logic/ActionsHints.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>
#include <vector>

#include "scene/base/Exception.h"
#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gui/UI.h"
#include "scene/logic/Action.h"
#include "scene/logic/ActionHandlers.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/OptionBlock.h"
#include "scene/logic/TaskManager.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"

namespace vantor::commands {

namespace {

constexpr const char* FILE_CONST = "src/scene/ObjectManager";
constexpr std::uint64_t CODE_UNKNOWN_SET = 0x1000000080000000ULL; // a warning

constexpr int HINT_LEVEL_FIRST = 1; // the most urgent
constexpr int HINT_LEVEL_LAST = 10;
constexpr std::int32_t OT_BUTTON = 4;

constexpr const char* HINT_INDICATOR = "_hint_indicator";
constexpr const char* HINT_BUTTON = "_hint_button";
constexpr const char* ZOOM_CLOSE = "_zoom_close";

// The words that switch the hint indicator and the hint button; "reset" restarts the
// indicator alone.
struct HintSwitch {
    std::string_view word;
    bool withButton;
    bool (Serializable::*apply)();
};

constexpr HintSwitch HINT_SWITCHES[] = {
    {"on", true, &Serializable::show},
    {"off", true, &Serializable::hide},
    {"reset", false, &Serializable::reset},
};

const HintSwitch* findHintSwitch(std::string_view word)
{
    for (const HintSwitch& hintSwitch : HINT_SWITCHES)
        if (hintSwitch.word == word)
            return &hintSwitch;
    return nullptr;
}

// Rules of "__game" hear of every hint; rules of the object of their own.
void postHintEvents(ObjectEvent type, const std::string& objectName)
{
    ObjectManager::postEvent(Event("__game", type, 0, "", "", type == ObjectEvent::HintShown ? objectName : ""));
    ObjectManager::postEvent(Event(objectName, type, 0, "", "", ""));
}

// Nothing to point at in the scene: its exits are hinted, or, in a zoom, the buttons that
// close it.
void hintTheWayOut()
{
    if (SceneManager::startWalkHint())
        return;
    const Scene* scene = SceneManager::getCurrentScene(true);
    if (scene == nullptr || scene->getType() != Scene::OT_ZOOM)
        return;
    for (Serializable* button : SceneManager::getUI().findFixedContaining(ZOOM_CLOSE))
        if (button->getType() == OT_BUTTON && button->isVisible())
            button->hint(0);
}

// Logs a hidden-object set name that no set has; true when the set exists.
bool knownHiddenSet(const Action& action, const std::string& name)
{
    if (SceneManager::getHidden().repo_.count(name) != 0)
        return true;
    VLOG(CODE_UNKNOWN_SET, FILE_CONST, "vantor::Action::execute")
        << "WARNING: action command " << Action::commandName(action.type_) << ": no hidden-object set " << name
        << " found" << logEnd;
    return false;
}

} // namespace

// ------------------------------------------------------------------------------ hints

bool funcHint(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    if (const HintSwitch* hintSwitch = findHintSwitch(action.value_)) {
        UI& panel = SceneManager::getUI();
        for (const char* name : {HINT_INDICATOR, HINT_BUTTON}) {
            if (name == HINT_BUTTON && !hintSwitch->withButton)
                break;
            if (Serializable* object = panel.findFixed(name))
                (object->*hintSwitch->apply)();
            else
                logNoTarget(action, name);
        }
        return true;
    }
    if (!action.value_.empty())
        return true;

    std::map<int, std::vector<Serializable*>> levels;
    for (int level = HINT_LEVEL_FIRST; level <= HINT_LEVEL_LAST; ++level)
        levels[level];
    SceneManager::collectHintables(levels);
    for (int level = HINT_LEVEL_FIRST; level <= HINT_LEVEL_LAST; ++level) {
        std::vector<Serializable*> candidates;
        for (Serializable* object : levels[level])
            if (object != nullptr)
                candidates.push_back(object);
        if (candidates.empty())
            continue;
        // Only the most urgent level is tried: a refusal ends the hint.
        Serializable* picked = candidates[static_cast<std::size_t>(std::rand()) % candidates.size()];
        postHintEvents(picked->hint(level) ? ObjectEvent::HintShown : ObjectEvent::NothingToHint, picked->getName());
        return true;
    }
    hintTheWayOut();
    ObjectManager::postEvent(Event("__game", ObjectEvent::NothingToHint, 0, "", "", ""));
    return true;
}

// ------------------------------------------------------------------ hidden-object list

bool funcHiddenActivate(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    // An unknown set still closes the list and clears the effects.
    knownHiddenSet(action, action.value_);
    SceneManager::openHidden(action.value_);
    return true;
}

bool funcHiddenDeactivate(Action& /*action*/, const std::string& /*source*/, const std::string& /*module*/)
{
    SceneManager::closeHidden();
    return true;
}

bool funcHiddenInit(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    const std::vector<std::string> parts = split(action.value_, "=");
    if (parts.size() > 2)
        return true;
    std::string name = action.value_;
    int count = -1; // the set's own choice: its persistent items
    if (parts.size() == 2) {
        name = parts[0];
        if (std::sscanf(parts[1].c_str(), "%d", &count) != 1)
            count = -1;
    }
    if (knownHiddenSet(action, name))
        SceneManager::getHidden().startSet(name, count, true);
    return true;
}

bool funcHiddenOptions(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    if (action.value_.empty())
        return true;
    const OptionBlock block(action.value_, OptionScope::AfterFirstBrace);
    if (!block.hasBlock() || !knownHiddenSet(action, block.head()))
        return true;
    if (const std::string* compact = block.find("compactNames"))
        SceneManager::getHidden().setCompactNames(block.head(), parseBool(*compact, false));
    return true;
}

bool funcHiddenReset(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    // An empty name resets the first set, as the list itself has it.
    if (action.value_.empty() || knownHiddenSet(action, action.value_))
        SceneManager::getHidden().resetSet(action.value_, "");
    return true;
}

bool funcHiddenHint(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    SceneManager::getHidden().hintRandomObjects(std::atoi(action.value_.c_str()));
    return true;
}

// ------------------------------------------------------------------------------ tasks

bool funcTodo(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    try {
        TaskManager::instance().activateTask(action.value_);
    } catch (const Exception&) {
        // Logged when it was made; the rule goes on.
    }
    return true;
}

bool funcDone(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    try {
        TaskManager::instance().completeTask(action.value_);
    } catch (const Exception&) {
        // Logged when it was made; the rule goes on.
    }
    return true;
}

} // namespace vantor::commands
