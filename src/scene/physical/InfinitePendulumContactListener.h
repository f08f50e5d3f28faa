#pragma once

#include <box2d/b2_world_callbacks.h>

namespace vantor {

// Keeps a free pendulum swinging: the bob touches a small sensor at the lowest point of its
// swing, and every time the touch ends the bob gets back the speed it had on its first pass,
// in the direction it swings now. Bodies without a speed record are left alone.
class InfinitePendulumContactListener : public b2ContactListener {
public:
    ~InfinitePendulumContactListener() override;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
};

} // namespace vantor
