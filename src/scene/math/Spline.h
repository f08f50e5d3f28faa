#pragma once

#include <cstdint>
#include <vector>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/object/Vectors.h"

namespace vantor {

// A control point of a motion path: position and angle, with an opacity, a speed and a
// scale that are interpolated along the path like the position.
struct CMSplinePoint {
    Vector3d position_;   // x, y (pixels) and angle
    float alpha_ = 0.0f;  // opacity
    float speed_ = 0.0f;  // pixels per second
    float scale_ = 0.0f;
    float param_ = 0.0f;  // distance from the path's start

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("position_", position_);
        ar& make_nvp("alpha_", alpha_);
        ar& make_nvp("speed_", speed_);
        ar& make_nvp("scale_", scale_);
        ar& make_nvp("param_", param_);
    }
};

// A Catmull-Rom path through control points, addressed by distance from its start.
struct CMSpline {
    static constexpr std::int32_t TYPE_CENTRIPETAL = 0;
    static constexpr std::int32_t TYPE_CHORDAL = 1;
    static constexpr std::int32_t TYPE_UNIFORM = 2;

    std::int32_t type_ = TYPE_CENTRIPETAL; // knot spacing
    bool looped_ = false;                  // the path closes on itself
    float length_ = 0.0f;                  // pixels
    // The control points with one extra point at each end.
    std::vector<CMSplinePoint> points_;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("looped_", looped_);
        ar& make_nvp("type_", type_);
        ar& make_nvp("points_", points_);
        ar& make_nvp("length_", length_);
    }
};

} // namespace vantor
