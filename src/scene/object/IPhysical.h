#pragma once

#include <box2d/b2_math.h>

#include "scene/base/Vectors.h"

class b2World;

namespace vantor {

// The physics side of a drawable object: what the object asks of the body that may move
// it. The answers here are those of an object without a body (false, a zero pose, no
// world); a physics body (Physical) answers for its Box2D body, and a drawable forwards
// every call to the body it owns.
class IPhysical {
public:
    IPhysical() = default;
    IPhysical(const IPhysical&) = default;
    IPhysical& operator=(const IPhysical&) = default;
    virtual ~IPhysical();

    // Whether the body exists and is awake.
    virtual bool isAwake() const;
    virtual bool hasBody() const;
    // Draws the debug view of an own Box2D world through the renderer; false without one.
    virtual bool drawDebug();
    // The body's centre (scene pixels) and angle (radians).
    virtual Vector3d getPose() const;
    // Advances the physics by ms milliseconds.
    virtual bool updatePhysics(int ms);
    virtual bool push(float force);
    // The own Box2D world, or null.
    virtual b2World* getWorld();
    // Makes a fresh own Box2D world with the gravity, releasing the old one.
    virtual bool createWorld(b2Vec2 gravity);
    // Gives up the body and the own world.
    virtual bool release();
};

} // namespace vantor
