#pragma once

#include <cstdint>
#include <string>

#include <box2d/b2_math.h>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "scene/base/Vectors.h"
#include "scene/physical/Box2DSerialization.h"

namespace vantor {

// What a physics body is built from: the kind, the object's rectangle, the body's
// placement in metres and the material. Once the body has been built (initialized_) the
// definition also carries the last velocities, so that a body rebuilt after loading goes
// on moving as it did.
struct PhysicDataDef {
    std::string worldName_;     // PhysicalWorld to join (boxes and circles)
    std::int32_t type_ = 0;     // same numbers as Physical::physicType_
    Vector5d position_;         // object rectangle: centre x, y, width, height (pixels), rho
    Vector5d physicPosition_;   // body: x, y, half-width, half-height (metres), angle
    Vector2d center_;           // pendulum pivot (pixels)
    Vector2d gravCenter_;       // gravity points from center_ to here; (0, 0) is down
    b2Vec2 linearVel_{0.0f, 0.0f};
    b2Vec2 gravity_{0.0f, 10.0f};
    // Zero until a pusher definition sets them: a stored definition must never carry
    // undefined values.
    b2Vec2 forceVector_{0.0f, 0.0f};
    b2Vec2 forceDirection_{0.0f, 0.0f};
    float angularVel_ = 0.0f;
    float force_ = 0.0f;
    float torque_ = 0.0f; // pendulum motor torque; 0 is a free pendulum
    float density_ = 1.0f;
    float restitution_ = 0.0f;
    bool firstImpulse_ = true;
    bool sleepAtStart_ = false;
    bool initialized_ = false;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("worldName_", worldName_);
        ar& make_nvp("type_", type_);
        ar& make_nvp("position_", position_);
        ar& make_nvp("physicPosition_", physicPosition_);
        ar& make_nvp("center_", center_);
        ar& make_nvp("gravCenter_", gravCenter_);
        ar& make_nvp("linearVel_", linearVel_);
        ar& make_nvp("gravity_", gravity_);
        ar& make_nvp("forceVector_", forceVector_);
        ar& make_nvp("forceDirection_", forceDirection_);
        ar& make_nvp("angularVel_", angularVel_);
        ar& make_nvp("force_", force_);
        ar& make_nvp("torque_", torque_);
        ar& make_nvp("density_", density_);
        ar& make_nvp("restitution_", restitution_);
        ar& make_nvp("firstImpulse_", firstImpulse_);
        ar& make_nvp("sleepAtStart_", sleepAtStart_);
        ar& make_nvp("initialized_", initialized_);
    }
};

} // namespace vantor
