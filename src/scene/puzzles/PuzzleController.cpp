#include "scene/puzzles/PuzzleController.h"

#include "scene/core/ArchiveTypes.h"

namespace vantor {

namespace {

void deletePictures(std::vector<PuzzleController::keyElement>& elements)
{
    for (PuzzleController::keyElement& element : elements) {
        delete element.object_;
        element.object_ = nullptr;
    }
}

} // namespace

PuzzleController::PuzzleController() = default;

PuzzleController::~PuzzleController()
{
    deletePictures(key_);
    deletePictures(movable_);
    deletePictures(rotable_);
}

template <class Archive>
void PuzzleController::keyElement::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("object_", object_);
    ar& make_nvp("dragDX_", dragDX_);
    ar& make_nvp("dragDY_", dragDY_);
    ar& make_nvp("angle_", angle_);
}

template <class Archive>
void PuzzleController::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("timeForPress_", timeForPress_);
    ar& make_nvp("drawableList_", drawableList_);
    ar& make_nvp("dragDX_", dragDX_);
    ar& make_nvp("dragDY_", dragDY_);
    ar& make_nvp("rotateSpeed_", rotateSpeed_);
    ar& make_nvp("isDraggable_", isDraggable_);
    ar& make_nvp("pressTime_", pressTime_);
    ar& make_nvp("isPressed_", isPressed_);
    ar& make_nvp("key_", key_);
    ar& make_nvp("keyStatus_", keyStatus_);
    ar& make_nvp("movable_", movable_);
    ar& make_nvp("rotable_", rotable_);
    ar& make_nvp("blockedRules_", blockedRules_);
    ar& make_nvp("rules_", rules_);
    ar& make_nvp("isDragX_", isDragX_);
    ar& make_nvp("isDragY_", isDragY_);
    ar& make_nvp("zoneList_", zoneList_);
    ar& make_nvp("zoneIndex_", zoneIndex_);
    ar& make_nvp("dragZone_", dragZone_);
    ar& make_nvp("isVisibleDragable_", isVisibleDragable_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleController::keyElement)
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleController)
