#pragma once

#include <string>

#include "platform/spark/Zone.h"

namespace vantor {
class Clickable;
}

namespace SPK {

// A zone over a clickable object's hit area: particles start at random points of the
// object's rectangle that its hit test accepts. The target is not owned; copies keep it.
class ClickableZone : public Zone {
public:
    // Candidates drawn before a launch gives up on the hit area (a target whose mask is
    // clear everywhere would otherwise hold the frame for ever).
    static constexpr int MAX_TRIES = 64;

    explicit ClickableZone(vantor::Clickable* target = nullptr) : target_(target) {}
    static ClickableZone* create(vantor::Clickable* target) { return new ClickableZone(target); }

    std::string getClassName() const override { return "ClickableZone"; }
    Registerable* clone() const override { return new ClickableZone(*this); }

    // A hit point of the target's rectangle; with an empty rectangle, or when no candidate
    // hits, the particle keeps the place the emitter gave it.
    void generatePosition(Particle& particle, bool full) const override;
    // The target's hit test at the point, taken relative to the rectangle's corner.
    bool contains(const Vector3D& point) const override;
    bool intersects(const Vector3D&, const Vector3D&, Vector3D*, Vector3D*) const override { return false; }
    void moveAtBorder(Vector3D&, bool) const override {}
    Vector3D computeNormal(const Vector3D&) const override { return Vector3D(); }

    vantor::Clickable* getTarget() const { return target_; }

private:
    vantor::Clickable* target_;
};

} // namespace SPK
