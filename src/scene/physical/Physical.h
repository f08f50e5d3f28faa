#pragma once

#include <cstdint>

#include "scene/physical/IPhysical.h"

class b2Body;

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

    std::int32_t physicType_ = 0;
    double physScale_ = 100.0; // scene pixels per Box2D metre

private:
    b2Body* body_ = nullptr;
    b2World* world_ = nullptr; // owned
};

} // namespace vantor
