#pragma once

#include <cstdint>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_math.h>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/object/Vectors.h"
#include "scene/physical/Box2DSerialization.h"
#include "scene/physical/IPhysical.h"
#include "scene/physical/PendulumUserData.h"
#include "scene/physical/PhysicDataDef.h"

namespace vantor {

// The physics body of a drawable object: a Box2D body in some world (the scene manager's
// or an own one) and optionally an own Box2D world. The body kinds (collectable items and
// their slots) build on it; it owns its body and its own world and gives both up when it
// is destroyed.
class Physical : public IPhysical {
public:
    Physical();
    // A body of the physics kind (1 collectable item, 2 collect slot), with no body or
    // world yet.
    explicit Physical(std::int32_t physicType);
    Physical(const Physical&) = delete;
    Physical& operator=(const Physical&) = delete;
    ~Physical() override;

    bool isAwake() const override;
    bool hasBody() const override;
    // Runs the own world's debug drawing through the current renderer; false without one.
    bool drawDebug() override;

    // The owner starts and stops: the body wakes and falls asleep with it.
    virtual void wakeUp();
    virtual void sleep();

    // Takes the body (made in a world that outlives it, or in the own world).
    void setBody(b2Body* body) { body_ = body; }
    b2Body* getBody() const { return body_; }
    // Takes an own world, deleted with this object.
    void setOwnWorld(b2World* world);
    b2World* getOwnWorld() const { return world_; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    // 1 collectable item, 2 collect slot, 3 pendulum, 4 pusher, 6 box, 7 circle.
    std::int32_t physicType_ = 0;
    b2BodyDef bodyDef_;         // run-time only: the definition of collect bodies
    Vector3d ref_;              // object centre from the body origin (pixels) and angle offset
    bool updateWorld_ = true;   // steps an own world rather than a PhysicalWorld's
    PhysicDataDef physicalDataDef_;
    PendulumUserData pendulumUserData_;
    std::vector<Vector5d> fixerData_; // static boxes of a pusher's world
    float force_ = 0.0f;              // default strength of push
    float physScale_ = 100.0f;        // scene pixels per Box2D metre
    b2Vec2 physicalPos_{0.0f, 0.0f};  // last body position (metres)
    float physicalRho_ = 0.0f;        // last body angle (radians)

private:
    friend class boost::serialization::access;

    b2Body* body_ = nullptr;
    b2World* world_ = nullptr; // owned
};

} // namespace vantor
