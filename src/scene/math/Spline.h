#pragma once

#include <cstdint>
#include <vector>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/base/Vectors.h"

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

// A Catmull-Rom path through control points, addressed by distance from its start. Built
// once from the control points; its stored form (points with their distances, the length)
// is what the getters read, so a spline read back from "core.dat" needs no rebuilding.
struct CMSpline {
    static constexpr std::int32_t TYPE_CENTRIPETAL = 0;
    static constexpr std::int32_t TYPE_CHORDAL = 1;
    static constexpr std::int32_t TYPE_UNIFORM = 2;

    // What the getters throw, as a bare integer, for a spline that is not ready.
    static constexpr std::uint64_t CODE_NOT_READY = 513;

    // Builds the path from at least two control points with the knot spacing `type` (an
    // unknown spacing builds as centripetal). The path is looped when its first and last
    // points lie within 2 pixels of each other. False, and nothing changed, for fewer than
    // two points.
    bool build(const std::vector<CMSplinePoint>& points, std::int32_t type);

    // Ready once it holds a segment (more than 3 stored points) of some length.
    bool isReady() const { return points_.size() > 3 && length_ > 0.0f; }
    float getLength() const { return length_; }

    // The point at distance d from the start, clamped to the path's ends: x, y and angle,
    // opacity, speed and scale. segmentAt gives the index of the four-point window (the
    // segment) that holds d. On a spline that is not ready each throws CODE_NOT_READY.
    Vector3d getPosition(float d) const;
    float getAlpha(float d) const;
    float getSpeed(float d) const;
    float getScale(float d) const;
    int segmentAt(float d) const;

    // The point at knot parameter t of the four-point window starting at points_[window]
    // (its param_ 0). Throws the engine's Exception (code 513) when the window does not
    // hold four points.
    CMSplinePoint interpolate(int window, float t) const;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("looped_", looped_);
        ar& make_nvp("type_", type_);
        ar& make_nvp("points_", points_);
        ar& make_nvp("length_", length_);
    }

    std::int32_t type_ = TYPE_CENTRIPETAL; // knot spacing
    bool looped_ = false;                  // the path closes on itself
    float length_ = 0.0f;                  // pixels
    // The control points with one extra point at each end.
    std::vector<CMSplinePoint> points_;

private:
    // A distance as a window and the knot parameter inside it.
    struct Location {
        int window;
        float t;
    };
    Location locate(float d) const;
    CMSplinePoint pointAt(float d) const;
};

} // namespace vantor
