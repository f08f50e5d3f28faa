#include "scene/puzzles/PuzzleGroup.h"

#include "scene/logic/ObjectManager.h"

namespace vantor {

PuzzleGroup::PuzzleGroup() = default;

PuzzleGroup::PuzzleGroup(const PuzzleGroup& other)
    : Serializable(other), objects_(other.objects_), timer_(other.timer_)
{
    setType(OT_PUZZLEGROUP);
    observeObjects();
}

PuzzleGroup::~PuzzleGroup()
{
    ObjectManager::removeObserver(this);
}

void PuzzleGroup::observeObjects()
{
    for (const auto& [name, clicked] : objects_)
        ObjectManager::addObserver(name, this);
}

PuzzleGroups::PuzzleGroups() = default;

PuzzleGroups::~PuzzleGroups() = default;

} // namespace vantor
