#pragma once

#include <box2d/b2_math.h>
#include <boost/serialization/nvp.hpp>

#include "scene/physical/Box2DSerialization.h"

namespace vantor {

// The speed record of a pendulum bob. The bob body points at it as its user data; the
// record belongs to the Physical that built the pendulum. A zero linVel_ and angVel_
// mean that no speed has been recorded yet.
struct PendulumUserData {
    b2Vec2 linVel_{0.0f, 0.0f};
    float angVel_ = 0.0f;
    float force_ = 0.0f;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::make_nvp("linVel_", linVel_);
        ar& boost::serialization::make_nvp("angVel_", angVel_);
        ar& boost::serialization::make_nvp("force_", force_);
    }
};

} // namespace vantor
