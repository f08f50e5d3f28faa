// Command bodies that skip or solve the puzzle in front of the player and switch the skip
// and solve indicators and buttons.
#include "scene/logic/ActionsPuzzleHelp.h"

#include <string_view>
#include <vector>

#include "scene/gui/UI.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"

namespace vantor::commands {

namespace {

// What tells "$skip" from "$solve": the panel's indicator and button, what a target is
// asked, and the events for some target answered and for none did.
struct PuzzleHelp {
    const char* indicator;
    const char* button;
    bool (Serializable::*ask)();
    ObjectEvent answered;
    ObjectEvent unanswered;
};

constexpr PuzzleHelp SKIP{"_skip_indicator", "_skip_button", &Serializable::skip, ObjectEvent::GameSkipped,
                          ObjectEvent::NothingSkipped};
constexpr PuzzleHelp SOLVE{"_solve_indicator", "_solve_button", &Serializable::solve, ObjectEvent::GameSolved,
                           ObjectEvent::NothingSolved};

// The control words: what each does to the indicator and whether the button follows.
struct HelpSwitch {
    std::string_view word;
    bool withButton;
    bool (Serializable::*apply)();
};

constexpr HelpSwitch HELP_SWITCHES[] = {
    {"on", true, &Serializable::show},
    {"off", true, &Serializable::hide},
    {"reset", false, &Serializable::reset},
};

// The objects asked: every object of the module's scene, or those the argument names. A
// module that names no scene gives none.
std::vector<Serializable*> helpTargets(const std::string& value, const std::string& module)
{
    if (!value.empty())
        return Action::findTargets(value, module);
    const Scene* scene = SceneManager::getScene(module);
    return scene != nullptr ? scene->getObjects() : std::vector<Serializable*>{};
}

// Whether the screen in front of the player holds a puzzle still in play: a hint candidate
// at the puzzles' level. A puzzle solved and put out of play (disabled) is none.
bool puzzleInPlay()
{
    HintableMap candidates{{PUZZLE_HINT_LEVEL, {}}};
    SceneManager::collectHintables(candidates);
    return !candidates[PUZZLE_HINT_LEVEL].empty();
}

bool runPuzzleHelp(const PuzzleHelp& help, const Action& action, const std::string& module)
{
    // The button offered only where it has something to do; the indicator, which charges
    // while it is shown, is left as it is.
    if (action.value_ == "offer") {
        if (Serializable* button = SceneManager::getUI().findFixed(help.button)) {
            if (puzzleInPlay())
                button->show();
            else
                button->hide();
        }
        return true;
    }
    for (const HelpSwitch& helpSwitch : HELP_SWITCHES) {
        if (helpSwitch.word != action.value_)
            continue;
        UI& panel = SceneManager::getUI();
        if (Serializable* indicator = panel.findFixed(help.indicator))
            (indicator->*helpSwitch.apply)();
        if (helpSwitch.withButton)
            if (Serializable* button = panel.findFixed(help.button))
                (button->*helpSwitch.apply)();
        return true;
    }
    bool answered = false;
    // Every enabled target is asked, also after one has answered.
    for (Serializable* target : helpTargets(action.value_, module))
        if (target != nullptr && target->isEnabled() && (target->*help.ask)())
            answered = true;
    ObjectManager::postEvent(Event("__game", answered ? help.answered : help.unanswered, 0, "", "", ""));
    return true;
}

} // namespace

bool funcSkip(Action& action, const std::string& /*source*/, const std::string& module)
{
    return runPuzzleHelp(SKIP, action, module);
}

bool funcSolve(Action& action, const std::string& /*source*/, const std::string& module)
{
    return runPuzzleHelp(SOLVE, action, module);
}

} // namespace vantor::commands
