#include "platform/spark/Emitter.h"

#include <cmath>
#include <limits>

#include "platform/spark/Particle.h"
#include "platform/spark/Random.h"

namespace SPK {

namespace {
constexpr float PI = 3.14159265358979f;
}

Emitter::Emitter() : zone_(Point::create()) {}

Emitter::Emitter(const Emitter& other)
    : Registerable(other),
      zone_(other.zone_),
      full_(other.full_),
      flow_(other.flow_),
      tank_(other.tank_),
      forceMin_(other.forceMin_),
      forceMax_(other.forceMax_),
      active_(other.active_),
      planar_(other.planar_),
      fraction_(other.fraction_)
{
}

Emitter::~Emitter() = default; // the zone goes with the factory (it may be shared)

void Emitter::setZone(Zone* zone, bool full)
{
    if (zone_ != nullptr && zone_ != zone && !zone_->isShared())
        delete zone_;
    zone_ = zone != nullptr ? zone : Point::create();
    full_ = full;
}

void Emitter::copyChildren()
{
    if (zone_ != nullptr && !zone_->isShared())
        zone_ = Factory::copy(zone_);
}

int Emitter::updateNumber(float dt)
{
    if (!canEmit())
        return 0;
    int count = 0;
    if (flow_ < 0.0f) {
        // The whole tank at once; an endless tank sends nothing.
        count = tank_ > 0 ? tank_ : 0;
    } else {
        const double due = fraction_ + static_cast<double>(flow_) * static_cast<double>(dt);
        if (!(due > 0.0)) {
            // A step back in time or a rate that is not a number launches nothing and owes
            // nothing.
            fraction_ = 0.0;
        } else if (due >= static_cast<double>(std::numeric_limits<int>::max())) {
            // More than can be counted: as many as can, and nothing owed (a group takes no
            // more than its capacity anyway).
            count = std::numeric_limits<int>::max();
            fraction_ = 0.0;
        } else {
            count = static_cast<int>(due);
            fraction_ = due - count;
        }
    }
    if (tank_ >= 0) {
        count = count < tank_ ? count : tank_;
        tank_ -= count;
    }
    return count;
}

void Emitter::emit(Particle& particle) const
{
    zone_->generatePosition(particle, full_);
    Vector3D direction = generateDirection(particle);
    if (planar_)
        direction.z = 0.0f;
    direction.normalize();
    particle.velocity() = direction * random(forceMin_, forceMax_);
}

// --- kinds ---

NormalEmitter* NormalEmitter::create(Zone* normalZone, bool inverted)
{
    auto* emitter = new NormalEmitter();
    emitter->normalZone_ = normalZone;
    emitter->inverted_ = inverted;
    return emitter;
}

Vector3D NormalEmitter::generateDirection(const Particle& particle) const
{
    const Zone* zone = normalZone_ != nullptr ? normalZone_ : getZone();
    const Vector3D n = zone->computeNormal(particle.position());
    return inverted_ ? n * -1.0f : n;
}

Vector3D RandomEmitter::generateDirection(const Particle& /*particle*/) const
{
    // A point in the unit ball, drawn until it is not the centre; in the plane when planar.
    for (int tries = 0; tries < 64; ++tries) {
        Vector3D v(random(-1.0f, 1.0f), random(-1.0f, 1.0f), isPlanar() ? 0.0f : random(-1.0f, 1.0f));
        const float n2 = v.getSqrNorm();
        if (n2 > 0.0f && n2 <= 1.0f)
            return v;
    }
    return Vector3D(1.0f, 0.0f, 0.0f);
}

SphericEmitter* SphericEmitter::create(const Vector3D& direction, float angleA, float angleB)
{
    auto* emitter = new SphericEmitter();
    emitter->setDirection(direction);
    emitter->setAngles(angleA, angleB);
    return emitter;
}

void SphericEmitter::setDirection(const Vector3D& direction)
{
    direction_ = direction;
    if (direction_.normalize() == 0.0f)
        direction_ = Vector3D(0.0f, 0.0f, -1.0f);
}

void SphericEmitter::setAngles(float angleA, float angleB)
{
    angleA_ = std::fmin(std::fmax(std::fmin(angleA, angleB), 0.0f), 2.0f * PI);
    angleB_ = std::fmin(std::fmax(std::fmax(angleA, angleB), 0.0f), 2.0f * PI);
}

Vector3D SphericEmitter::generateDirection(const Particle& /*particle*/) const
{
    // Half the opening is the angle from the axis.
    const float tilt = random(angleA_, angleB_) * 0.5f;
    if (isPlanar()) {
        // In the screen's plane: the axis turned by the tilt one way or the other.
        const float side = random15() % 2 == 0 ? -1.0f : 1.0f;
        const float base = std::atan2(direction_.y, direction_.x);
        const float a = base + side * tilt;
        return Vector3D(std::cos(a), std::sin(a), 0.0f);
    }
    const Vector3D helper =
        std::fabs(direction_.x) < 0.9f ? Vector3D(1.0f, 0.0f, 0.0f) : Vector3D(0.0f, 1.0f, 0.0f);
    Vector3D u = helper.cross(direction_);
    u.normalize();
    const Vector3D v = direction_.cross(u);
    const float turn = random(0.0f, 2.0f * PI);
    return direction_ * std::cos(tilt) + (u * std::cos(turn) + v * std::sin(turn)) * std::sin(tilt);
}

StraightEmitter* StraightEmitter::create(const Vector3D& direction)
{
    auto* emitter = new StraightEmitter();
    emitter->setDirection(direction);
    return emitter;
}

} // namespace SPK
