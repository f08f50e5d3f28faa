/*
 * Changes particles in two ways: process checks that the modifier is active, the particle alive
 * and the trigger met before handing one particle to a subclass's modify, while Collision works on
 * pairs of a group in beginStep. Results are written straight into the particle, so a later
 * modifier sees what an earlier one left, and their order matters. Triggers and Obstacle compare
 * oldPosition with position, so both must describe the current step.
 */
#include "platform/spark/Modifier.h"

#include <algorithm>
#include <cmath>

#include "platform/spark/Group.h"
#include "platform/spark/Particle.h"

namespace SPK {

void Modifier::setZone(Zone* zone)
{
    // Setting the same zone again must not delete it, hence the comparison before the delete.
    if (zone_ != nullptr && zone_ != zone && !zone_->isShared())
        delete zone_;
    zone_ = zone;
}

void Modifier::copyChildren()
{
    // After clone, zone_ still points to the original's zone; without this copy two modifiers
    // would own one zone.
    if (zone_ != nullptr && !zone_->isShared())
        zone_ = Factory::copy(zone_);
}

void Modifier::updateTransform(const Vector3D& offset)
{
    if (zone_ != nullptr)
        zone_->updateTransform(offset);
}

bool Modifier::triggered(const Particle& particle) const
{
    // This return also guards the switch below, which dereferences zone_ in its cases.
    if (zone_ == nullptr || trigger_ == ALWAYS)
        return true;
    switch (trigger_) {
    case INSIDE_ZONE:
        return zone_->contains(particle.position());
    case OUTSIDE_ZONE:
        return !zone_->contains(particle.position());
    case INTERSECT_ZONE:
        return zone_->intersects(particle.oldPosition(), particle.position(), nullptr, nullptr);
    case ENTER_ZONE:
        return !zone_->contains(particle.oldPosition()) && zone_->contains(particle.position());
    case EXIT_ZONE:
        return zone_->contains(particle.oldPosition()) && !zone_->contains(particle.position());
    // The trigger is compared whole, not bit by bit: INSIDE_ZONE | ENTER_ZONE (18) matches no case
    // and never fires.
    default:
        return false;
    }
}

void Modifier::process(Particle& particle, float dt, Group& group)
{
    if (active_ && particle.isAlive() && triggered(particle))
        modify(particle, dt, group);
}

// --- Collision ---

void Collision::beginStep(Group& group, float /*dt*/)
{
    auto& particles = group.getParticles();
    for (std::size_t i = 0; i < particles.size(); ++i) {
        Particle& a = particles[i];
        // Starting at i + 1 handles each pair once; a second visit could apply the impulse twice.
        for (std::size_t j = i + 1; j < particles.size(); ++j) {
            Particle& b = particles[j];
            Vector3D normal = b.position() - a.position();
            const float reach =
                (a.getParamCurrentValue(PARAM_SIZE) + b.getParamCurrentValue(PARAM_SIZE)) * 0.5f * scale_;
            const float dist = normal.getNorm();
            // Coinciding centres give no direction to push in, and the division below would be by
            // zero.
            if (dist >= reach || dist == 0.0f)
                continue;
            normal *= 1.0f / dist;
            const float closing = (a.velocity() - b.velocity()).dot(normal);
            if (closing <= 0.0f)
                continue; // already moving apart
            const float ma = a.getParamCurrentValue(PARAM_MASS);
            const float mb = b.getParamCurrentValue(PARAM_MASS);
            if (ma + mb <= 0.0f)
                continue;
            // Momentum is kept because each side's change is weighted by the other's mass. With
            // masses 1 and 1, elasticity 1 and closing speed 2, impulse is 2: a loses 2 along the
            // normal and b gains 2, so they swap those speeds.
            const float impulse = (1.0f + elasticity_) * closing / (ma + mb);
            a.velocity() -= normal * (impulse * mb);
            b.velocity() += normal * (impulse * ma);
        }
    }
}

// --- Destroyer ---

void Destroyer::modify(Particle& particle, float /*dt*/, Group& /*group*/) { particle.kill(); }

// --- LinearForce ---

void LinearForce::modify(Particle& particle, float dt, Group& /*group*/)
{
    float factor = 1.0f;
    // A parameter value of 3 gives factor 3 when linear and 9 when squared.
    if (factor_ != FACTOR_NONE) {
        const float value = particle.getParamCurrentValue(param_);
        factor = factor_ == FACTOR_LINEAR ? value : value * value;
    }
    particle.velocity() += force_ * (factor * dt);
}

// --- ModifierGroup ---

void ModifierGroup::modify(Particle& particle, float dt, Group& group)
{
    // Going through process makes each child apply its own active switch and trigger on top of the
    // group's, and skips the remaining children once one has killed the particle.
    for (Modifier* modifier : modifiers_)
        modifier->process(particle, dt, group);
}

void ModifierGroup::updateTransform(const Vector3D& offset)
{
    Modifier::updateTransform(offset);
    for (Modifier* modifier : modifiers_)
        modifier->updateTransform(offset);
}

void ModifierGroup::listChildren(std::vector<Registerable*>& children) const
{
    Modifier::listChildren(children);
    children.insert(children.end(), modifiers_.begin(), modifiers_.end());
}

void ModifierGroup::copyChildren()
{
    Modifier::copyChildren();
    for (Modifier*& modifier : modifiers_)
        if (modifier != nullptr && !modifier->isShared())
            modifier = Factory::copy(modifier);
}

// --- Obstacle ---

void Obstacle::modify(Particle& particle, float /*dt*/, Group& /*group*/)
{
    Vector3D hit;
    Vector3D normal;
    if (getZone() == nullptr || !getZone()->intersects(particle.oldPosition(), particle.position(), &hit, &normal))
        return;
    const Vector3D v = particle.velocity();
    // The normal enters twice, so its sign does not matter. With normal (0, 1, 0), velocity (3,
    // -4, 0) and both ratios 0.5, the result is (1.5, 2, 0).
    const Vector3D across = normal * v.dot(normal);
    const Vector3D along = v - across;
    particle.velocity() = along * friction_ - across * bouncingRatio_;
    particle.position() = hit;
}

// --- PointMass ---

void PointMass::modify(Particle& particle, float dt, Group& /*group*/)
{
    if (getZone() == nullptr)
        return;
    Vector3D towards = getZone()->getTransformedPosition() - particle.position();
    // The floor limits the pull near the centre: mass 1 at minDistance 0.05 gives at most 400
    // units a second, a second.
    const float dist = std::max(towards.normalize(), minDistance_);
    if (dist <= 0.0f)
        return;
    particle.velocity() += towards * (mass_ * dt / (dist * dist));
}

// --- Vortex ---

Vortex::Vortex(const Vector3D& position, const Vector3D& direction, float rotationSpeed, float attractionSpeed)
    : Modifier(nullptr, ALWAYS), position_(position), rotationSpeed_(rotationSpeed), attractionSpeed_(attractionSpeed)
{
    setDirection(direction);
}

void Vortex::setDirection(const Vector3D& direction)
{
    direction_ = direction;
    // A zero direction has no axis to turn around, so z is used instead; modify relies on a unit
    // vector.
    if (direction_.normalize() == 0.0f)
        direction_ = Vector3D(0.0f, 0.0f, 1.0f);
}

void Vortex::modify(Particle& particle, float dt, Group& /*group*/)
{
    if (isAnchor())
        particle.position() = particle.oldPosition();
    const Vector3D rel = particle.position() - position_;
    const Vector3D axial = direction_ * rel.dot(direction_);
    const Vector3D radial = rel - axial;
    const float angle = rotationSpeed_ * dt;
    // Rotation of a vector perpendicular to a unit axis, so the radius is unchanged until the
    // attraction shortens it. Clamping at 0 below stops a particle on the axis instead of carrying
    // it through to the other side.
    Vector3D turned = radial * std::cos(angle) + direction_.cross(radial) * std::sin(angle);
    const float radius = turned.normalize();
    const float closer = std::max(0.0f, radius - attractionSpeed_ * dt);
    particle.position() = position_ + axial + turned * closer;
}

// --- Rotator ---

void Rotator::modify(Particle& particle, float dt, Group& /*group*/)
{
    particle.setParamCurrentValue(
        PARAM_ANGLE, particle.getParamCurrentValue(PARAM_ANGLE) + particle.getParamCurrentValue(PARAM_ROTATION_SPEED) * dt);
}

} // namespace SPK
