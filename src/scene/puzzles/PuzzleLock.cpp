#include "scene/puzzles/PuzzleLock.h"

#include "scene/core/ArchiveTypes.h"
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

template <class Archive>
void PuzzleLockElement::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Serializable", boost::serialization::base_object<Serializable>(*this));
    ar& make_nvp("elementName_", elementName_);
    ar& make_nvp("fixZone_", fixZone_);
    ar& make_nvp("currentAttemptCount_", currentAttemptCount_);
    ar& make_nvp("maxTry_", maxTry_);
    ar& make_nvp("isDone_", isDone_);
    ar& make_nvp("isActive_", isActive_);
    ar& make_nvp("inFixZone_", inFixZone_);
}

template <class Archive>
void PuzzleLock::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Serializable", boost::serialization::base_object<Serializable>(*this));
    ar& make_nvp("maxTry_", maxTry_);
    ar& make_nvp("elementsList_", elementsList_);
    ar& make_nvp("isDone_", isDone_);
    if constexpr (Archive::is_loading::value) {
        for (PuzzleLockElement& element : elementsList_)
            element.observePart();
    }
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleLockElement)
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleLock)
