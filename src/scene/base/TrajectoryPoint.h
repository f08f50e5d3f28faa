#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/version.hpp>

#include "scene/base/Vectors.h"

namespace vantor {

// One waypoint of an effect object's flight path: where to go (only x and y
// count), how fast to leave it for the next one, how long to wait there first,
// and whether the effects generate once it is reached.
struct TrajectoryPoint {
    // At the origin, speed 0, no wait, generating: as the archive reader starts a
    // waypoint.
    TrajectoryPoint() = default;
    TrajectoryPoint(const Vector5d& coord, float speed, std::int32_t time, bool active)
        : coord_(coord), speed_(speed), time_(time), active_(active)
    {
    }

    // The wait here is over (a wait of 0 or less never holds anything back).
    bool isDoneWaiting() const { return time_ <= 0 || timer_ >= time_; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("coord_", coord_);
        ar& make_nvp("speed_", speed_);
        ar& make_nvp("timer_", timer_);
        ar& make_nvp("time_", time_);
        ar& make_nvp("active_", active_);
    }

    Vector5d coord_;         // target position; x and y only
    float speed_ = 0.0f;     // pixels per second, from here to the next waypoint
    std::int32_t timer_ = 0; // ms already waited here
    std::int32_t time_ = 0;  // ms to wait here before leaving
    bool active_ = true;     // generation switched to this on arrival
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::TrajectoryPoint, 0)
