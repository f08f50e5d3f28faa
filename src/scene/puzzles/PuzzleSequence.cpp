#include "scene/puzzles/PuzzleSequence.h"

namespace vantor {

PuzzleSequence::PuzzleSequence() = default;

PuzzleSequence::~PuzzleSequence() = default;

} // namespace vantor
