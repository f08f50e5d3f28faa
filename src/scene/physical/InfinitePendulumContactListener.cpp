/*
 * Gives a pendulum bob its recorded speed back whenever one of its contacts ends: EndContact hands
 * both bodies of the contact to keepSpeed, which knows the bob by its user data and either records
 * its speed or restores it. The other three callbacks do nothing.
 */
#include "scene/physical/InfinitePendulumContactListener.h"

#include <box2d/box2d.h>

#include "scene/physical/PendulumUserData.h"

namespace vantor {

namespace {

void keepSpeed(b2Body* body)
{
    if (body == nullptr || body->GetUserData().pointer == 0)
        return;
    auto* record = reinterpret_cast<PendulumUserData*>(body->GetUserData().pointer);
    const bool recorded = record->linVel_.x != 0.0f || record->linVel_.y != 0.0f || record->angVel_ != 0.0f;
    if (!recorded) {
        record->linVel_ = body->GetLinearVelocity();
        record->angVel_ = body->GetAngularVelocity();
        return;
    }
    // The recorded speed, in the direction the bob swings now.
    const float sign = record->angVel_ * body->GetAngularVelocity() < 0.0f ? -1.0f : 1.0f;
    // With a recorded angVel_ of 2 and a present spin of -1.5 the product is negative, so both
    // velocities are set reversed and the bob leaves with a spin of -2.
    body->SetLinearVelocity(sign * record->linVel_);
    body->SetAngularVelocity(sign * record->angVel_);
}

} // namespace

InfinitePendulumContactListener::~InfinitePendulumContactListener() = default;

void InfinitePendulumContactListener::BeginContact(b2Contact* /*contact*/) {}

void InfinitePendulumContactListener::EndContact(b2Contact* contact)
{
    if (contact == nullptr)
        return;
    keepSpeed(contact->GetFixtureA()->GetBody());
    keepSpeed(contact->GetFixtureB()->GetBody());
}

void InfinitePendulumContactListener::PreSolve(b2Contact* /*contact*/, const b2Manifold* /*oldManifold*/) {}

void InfinitePendulumContactListener::PostSolve(b2Contact* /*contact*/, const b2ContactImpulse* /*impulse*/) {}

} // namespace vantor
