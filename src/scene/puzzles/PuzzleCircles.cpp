#include "scene/puzzles/PuzzleCircles.h"

#include "scene/core/ArchiveTypes.h"

namespace vantor {

PuzzleCircles::PuzzleCircles() = default;

PuzzleCircles::~PuzzleCircles()
{
    for (auto& [circle, fixed] : circles_) {
        delete circle;
        circle = nullptr;
    }
}

template <class Archive>
void PuzzleCircles::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("fixRange_", fixRange_);
    ar& make_nvp("isDone_", isDone_);
    ar& make_nvp("active_", active_);
    ar& make_nvp("dragIndex_", dragIndex_);
    ar& make_nvp("dragPosition_", dragPosition_);
    ar& make_nvp("circles_", circles_);
    ar& make_nvp("circleAngles_", circleAngles_);
    if constexpr (Archive::is_loading::value) {
        if (circleAngles_.size() != circles_.size())
            throw PuzzleDataError("PuzzleCircles '" + name_ + "': " + std::to_string(circles_.size()) +
                                  " circles but " + std::to_string(circleAngles_.size()) +
                                  " start angles");
    }
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleCircles)
