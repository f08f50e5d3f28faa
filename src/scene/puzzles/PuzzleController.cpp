#include "scene/puzzles/PuzzleController.h"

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

} // namespace vantor
