#include "scene/puzzles/PuzzleLock.h"

#include "scene/logic/ObjectManager.h"

namespace vantor {

PuzzleLockElement::PuzzleLockElement() = default;

PuzzleLockElement::PuzzleLockElement(const PuzzleLockElement& other)
    : Serializable(other),
      elementName_(other.elementName_),
      fixZone_(other.fixZone_),
      currentAttemptCount_(other.currentAttemptCount_),
      maxTry_(other.maxTry_),
      isDone_(other.isDone_),
      isActive_(other.isActive_),
      inFixZone_(other.inFixZone_)
{
    setType(OT_PUZZLELOCKELEMENT);
    observePart();
}

PuzzleLockElement::~PuzzleLockElement()
{
    ObjectManager::removeObserver(this);
}

void PuzzleLockElement::observePart()
{
    ObjectManager::addObserver(elementName_, this);
}

PuzzleLock::PuzzleLock() = default;

PuzzleLock::~PuzzleLock() = default;

} // namespace vantor
