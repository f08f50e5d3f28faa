#include "scene/puzzles/PuzzleSequence.h"

#include "scene/core/ArchiveTypes.h"

namespace vantor {

PuzzleSequence::PuzzleSequence() = default;

PuzzleSequence::~PuzzleSequence() = default;

template <class Archive>
void PuzzleSequence::zoneElement::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("name_", name_);
    ar& make_nvp("cursor_", cursor_);
    serializeReferences(ar, "zones_", zones_);
    ar& make_nvp("checked_", checked_);
    ar& make_nvp("fixedNum_", fixedNum_);
    ar& make_nvp("num_", num_);
}

template <class Archive>
void PuzzleSequence::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("elements_", elements_);
    ar& make_nvp("isDone_", isDone_);
    ar& make_nvp("currentElement_", currentElement_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleSequence::zoneElement)
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleSequence)
