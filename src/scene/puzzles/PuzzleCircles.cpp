#include "scene/puzzles/PuzzleCircles.h"

namespace vantor {

PuzzleCircles::PuzzleCircles() = default;

PuzzleCircles::~PuzzleCircles()
{
    for (auto& [circle, fixed] : circles_) {
        delete circle;
        circle = nullptr;
    }
}

} // namespace vantor
