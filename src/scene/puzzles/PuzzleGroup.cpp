#include "scene/puzzles/PuzzleGroup.h"

#include "scene/core/ArchiveTypes.h"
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

template <class Archive>
void PuzzleGroup::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Serializable", boost::serialization::base_object<Serializable>(*this));
    ar& make_nvp("objects_", objects_);
    ar& make_nvp("timer_", timer_);
    ar& make_nvp("currentTime_", currentTime_);
    ar& make_nvp("isChecked_", isChecked_);
    ar& make_nvp("isDone_", isDone_);
}

template <class Archive>
void PuzzleGroups::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Serializable", boost::serialization::base_object<Serializable>(*this));
    ar& make_nvp("groups_", groups_);
    ar& make_nvp("timer_", timer_);
    ar& make_nvp("isDone_", isDone_);
    if constexpr (Archive::is_loading::value) {
        for (auto& [group, wasChecked] : groups_)
            group.observeObjects();
    }
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleGroup)
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleGroups)
