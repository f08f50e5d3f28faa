#include "scene/core/Difficulty.h"

#include <array>

#include "scene/base/Configuration.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Event.h"

namespace vantor {

namespace {

// The event each difficulty index announces, in index order.
constexpr std::array<ObjectEvent, DIFFICULTY_LEVELS> DIFFICULTY_EVENTS = {
    ObjectEvent::DifficultyEasy,      ObjectEvent::DifficultyMedium,     ObjectEvent::DifficultyHard,
    ObjectEvent::DifficultyNightmare, ObjectEvent::DifficultyImpossible,
};

} // namespace

void setDifficulty(const std::string& name)
{
    const int index = difficultyIndex(name, -1);
    if (index >= 0)
        applyDifficulty(index);
    LogicManager::instance().set("_system.difficulty", name);
}

void applyDifficulty(int index)
{
    // The rules hear of the change in a later bus pass, when the new index is already set.
    for (std::size_t i = 0; i < DIFFICULTY_EVENTS.size(); ++i) {
        ObjectManager::postEvent(
            Event("__system", DIFFICULTY_EVENTS[i], 0, "", "", static_cast<int>(i) == index ? "true" : "false"));
    }
    storeDifficulty(index);
}

} // namespace vantor
