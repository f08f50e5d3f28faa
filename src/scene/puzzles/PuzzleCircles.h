#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/object/DynamicObject.h"
#include "scene/object/Vectors.h"
#include "scene/puzzles/PuzzleDataError.h"

namespace vantor {

// The rotating-circles puzzle: circles turned with the mouse about their centres until each
// snaps home at angle 0. The circles belong to the puzzle alone.
class PuzzleCircles : public virtual DynamicObject {
public:
    static constexpr std::int32_t OT_PUZZLECIRCLES = 37;

    // Named "undefined"; type 1; no circles, none being turned.
    PuzzleCircles();
    PuzzleCircles(const PuzzleCircles&) = delete;
    PuzzleCircles& operator=(const PuzzleCircles&) = delete;
    // Deletes the circles.
    ~PuzzleCircles() override;

    // Every circle has its start angle: a snapshot whose lists differ in length is refused.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    float fixRange_ = 0.0f; // radians from 0 (or 2 pi) within which a released circle snaps home
    bool isDone_ = false;   // every circle fixed
    bool active_ = false;   // takes mouse input
    std::int32_t dragIndex_ = -1; // the circle being turned; -1 for none
    Vector2d dragPosition_;       // cursor at the last drag step
    // The circles in order (owned), each with its fixed flag.
    std::vector<std::pair<DynamicObject*, bool>> circles_;
    std::vector<double> circleAngles_; // start angle per circle, radians; 0 for a random one
};

} // namespace vantor
