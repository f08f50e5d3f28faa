#pragma once

#include <string>

#include "platform/spark/Registerable.h"
#include "platform/spark/Vector3D.h"
#include "platform/spark/Zone.h"

namespace SPK {

class Particle;

// Launches particles from its zone: `flow` particles a second (a negative flow sends the
// whole tank at once), at most `tank` in all (-1: no limit), each with a speed drawn between
// the two forces, in a direction each kind chooses. With the planar switch on, launch
// velocities lie in the screen's plane (z = 0). Without a zone it launches from a point at
// the origin.
class Emitter : public Registerable {
public:
    Emitter();
    Emitter(const Emitter& other);
    ~Emitter() override;

    // The emitter owns the zone unless the zone is shared; the old one goes with the same
    // rule. full: from anywhere in the zone rather than its border.
    void setZone(Zone* zone, bool full = true);
    Zone* getZone() const { return zone_; }
    bool isFullZone() const { return full_; }

    void setFlow(float flow) { flow_ = flow; }
    float getFlow() const { return flow_; }
    void setTank(int tank) { tank_ = tank; }
    int getTank() const { return tank_; }
    void setForce(float min, float max)
    {
        forceMin_ = min;
        forceMax_ = max;
    }
    float getForceMin() const { return forceMin_; }
    float getForceMax() const { return forceMax_; }
    void setActive(bool active) { active_ = active; }
    bool isActive() const { return active_; }
    void setPlanar(bool planar) { planar_ = planar; }
    bool isPlanar() const { return planar_; }

    // Whether it may still launch a particle some time.
    bool canEmit() const { return active_ && tank_ != 0 && flow_ != 0.0f; }
    // How many particles to launch in a step of dt seconds; takes them from the tank. Any
    // rate and step give a count from 0 to the largest int (a negative step or a rate that
    // is not a number: 0).
    int updateNumber(float dt);
    // Places and launches one new particle.
    void emit(Particle& particle) const;

    void listChildren(std::vector<Registerable*>& children) const override { children.push_back(zone_); }
    void copyChildren() override;

protected:
    // The launch direction for a particle at its place; need not be a unit vector.
    virtual Vector3D generateDirection(const Particle& particle) const = 0;

private:
    Zone* zone_;
    bool full_ = true;
    float flow_ = 0.0f;  // particles a second
    int tank_ = -1;
    float forceMin_ = 0.0f;
    float forceMax_ = 0.0f;
    bool active_ = true;
    bool planar_ = false;
    double fraction_ = 0.0; // part of a particle carried to the next step
};

// Launches along the zone's normal at the particle's place (inverted: against it).
class NormalEmitter : public Emitter {
public:
    static NormalEmitter* create(Zone* normalZone = nullptr, bool inverted = false);
    std::string getClassName() const override { return "NormalEmitter"; }
    Registerable* clone() const override { return new NormalEmitter(*this); }
    // The zone whose normal is used; null: the emitter's own zone. Not owned.
    void setNormalZone(Zone* zone) { normalZone_ = zone; }
    void setInverted(bool inverted) { inverted_ = inverted; }

protected:
    Vector3D generateDirection(const Particle& particle) const override;

private:
    Zone* normalZone_ = nullptr;
    bool inverted_ = false;
};

// Launches in a random direction.
class RandomEmitter : public Emitter {
public:
    static RandomEmitter* create() { return new RandomEmitter(); }
    std::string getClassName() const override { return "RandomEmitter"; }
    Registerable* clone() const override { return new RandomEmitter(*this); }

protected:
    Vector3D generateDirection(const Particle& particle) const override;
};

// Launches inside a hollow cone around a direction: between angleA and angleB (radians,
// the cone's full opening).
class SphericEmitter : public Emitter {
public:
    static SphericEmitter* create(const Vector3D& direction = Vector3D(0.0f, 0.0f, -1.0f), float angleA = 0.0f,
                                  float angleB = 0.0f);
    std::string getClassName() const override { return "SphericEmitter"; }
    Registerable* clone() const override { return new SphericEmitter(*this); }
    void setDirection(const Vector3D& direction);
    const Vector3D& getDirection() const { return direction_; }
    void setAngles(float angleA, float angleB);

protected:
    Vector3D generateDirection(const Particle& particle) const override;

private:
    Vector3D direction_{0.0f, 0.0f, -1.0f};
    float angleA_ = 0.0f;
    float angleB_ = 0.0f;
};

// Places particles without launching them.
class StaticEmitter : public Emitter {
public:
    static StaticEmitter* create() { return new StaticEmitter(); }
    std::string getClassName() const override { return "StaticEmitter"; }
    Registerable* clone() const override { return new StaticEmitter(*this); }

protected:
    Vector3D generateDirection(const Particle&) const override { return Vector3D(); }
};

// Launches along one direction.
class StraightEmitter : public Emitter {
public:
    static StraightEmitter* create(const Vector3D& direction = Vector3D(0.0f, 0.0f, -1.0f));
    std::string getClassName() const override { return "StraightEmitter"; }
    Registerable* clone() const override { return new StraightEmitter(*this); }
    void setDirection(const Vector3D& direction) { direction_ = direction; }
    const Vector3D& getDirection() const { return direction_; }

protected:
    Vector3D generateDirection(const Particle&) const override { return direction_; }

private:
    Vector3D direction_{0.0f, 0.0f, -1.0f};
};

} // namespace SPK
