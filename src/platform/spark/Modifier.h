#pragma once

#include <string>
#include <vector>

#include "platform/spark/Model.h"
#include "platform/spark/Registerable.h"
#include "platform/spark/Vector3D.h"
#include "platform/spark/Zone.h"

namespace SPK {

class Group;
class Particle;

// When a modifier acts on a particle, tested against its zone with the particle's position
// before (old) and after this step's motion.
enum ModifierTrigger {
    ALWAYS = 1,
    INSIDE_ZONE = 2,       // the particle is in the zone
    OUTSIDE_ZONE = 4,      // it is not
    INTERSECT_ZONE = 8,    // its motion crossed the zone's border
    ENTER_ZONE = 16,       // it was outside and is inside
    EXIT_ZONE = 32,        // it was inside and is outside
};

// How a linear force grows with a particle parameter.
enum ForceFactor { FACTOR_NONE = 0, FACTOR_LINEAR = 1, FACTOR_SQUARE = 2 };

// Acts on the particles of the groups it is added to, once per step, after their motion.
// Without a zone every trigger holds. With the anchor switch on, a modifier that reads it
// (the vortex) first puts the particle back where it was before this step's own motion.
class Modifier : public Registerable {
public:
    Modifier(Zone* zone = nullptr, int trigger = INSIDE_ZONE) : zone_(zone), trigger_(trigger) {}

    // The modifier owns the zone unless it is shared.
    void setZone(Zone* zone);
    Zone* getZone() const { return zone_; }
    void setTrigger(int trigger) { trigger_ = trigger; }
    int getTrigger() const { return trigger_; }
    void setAnchor(bool anchor) { anchor_ = anchor; }
    bool isAnchor() const { return anchor_; }
    void setActive(bool active) { active_ = active; }
    bool isActive() const { return active_; }

    // Whether the trigger holds for the particle, then the modifier's action.
    void process(Particle& particle, float dt, Group& group);
    // Called once per step before the particles, for modifiers that look at the whole group.
    virtual void beginStep(Group& /*group*/, float /*dt*/) {}
    // The system's transform moves the zone.
    virtual void updateTransform(const Vector3D& offset);

    void listChildren(std::vector<Registerable*>& children) const override { children.push_back(zone_); }
    void copyChildren() override;

protected:
    virtual void modify(Particle& particle, float dt, Group& group) = 0;
    bool triggered(const Particle& particle) const;

private:
    Zone* zone_;
    int trigger_;
    bool anchor_ = false;
    bool active_ = true;
};

// Particles of one group bounce off each other as balls of diameter size x scale.
class Collision : public Modifier {
public:
    Collision(float scale = 1.0f, float elasticity = 1.0f) : scale_(scale), elasticity_(elasticity) {}
    static Collision* create(float scale = 1.0f, float elasticity = 1.0f) { return new Collision(scale, elasticity); }
    std::string getClassName() const override { return "Collision"; }
    Registerable* clone() const override { return new Collision(*this); }
    void beginStep(Group& group, float dt) override;

protected:
    void modify(Particle&, float, Group&) override {}

private:
    float scale_;
    float elasticity_; // 1: no energy lost
};

// Kills the particles it is triggered on.
class Destroyer : public Modifier {
public:
    using Modifier::Modifier;
    static Destroyer* create(Zone* zone = nullptr, int trigger = INSIDE_ZONE) { return new Destroyer(zone, trigger); }
    std::string getClassName() const override { return "Destroyer"; }
    Registerable* clone() const override { return new Destroyer(*this); }

protected:
    void modify(Particle& particle, float dt, Group& group) override;
};

// Adds force x factor x dt to the velocity, the factor being 1, the parameter's value or
// its square.
class LinearForce : public Modifier {
public:
    LinearForce(Zone* zone = nullptr, int trigger = INSIDE_ZONE, const Vector3D& force = Vector3D(),
                ForceFactor factor = FACTOR_NONE, ModelParam param = PARAM_SIZE)
        : Modifier(zone, trigger), force_(force), factor_(factor), param_(param)
    {
    }
    static LinearForce* create(Zone* zone = nullptr, int trigger = INSIDE_ZONE, const Vector3D& force = Vector3D(),
                               ForceFactor factor = FACTOR_NONE, ModelParam param = PARAM_SIZE)
    {
        return new LinearForce(zone, trigger, force, factor, param);
    }
    std::string getClassName() const override { return "LinearForce"; }
    Registerable* clone() const override { return new LinearForce(*this); }
    void setForce(const Vector3D& force) { force_ = force; }

protected:
    void modify(Particle& particle, float dt, Group& group) override;

private:
    Vector3D force_; // units a second, a second
    ForceFactor factor_;
    ModelParam param_;
};

// Applies its own modifiers to the particles it is triggered on. It owns them unless they
// are shared.
class ModifierGroup : public Modifier {
public:
    using Modifier::Modifier;
    static ModifierGroup* create(Zone* zone = nullptr, int trigger = INSIDE_ZONE)
    {
        return new ModifierGroup(zone, trigger);
    }
    std::string getClassName() const override { return "ModifierGroup"; }
    Registerable* clone() const override { return new ModifierGroup(*this); }
    void addModifier(Modifier* modifier) { modifiers_.push_back(modifier); }
    const std::vector<Modifier*>& getModifiers() const { return modifiers_; }
    void updateTransform(const Vector3D& offset) override;
    void listChildren(std::vector<Registerable*>& children) const override;
    void copyChildren() override;

protected:
    void modify(Particle& particle, float dt, Group& group) override;

private:
    std::vector<Modifier*> modifiers_;
};

// A wall the particles bounce off where their motion crosses the zone's border: the
// crossing point becomes their position, the velocity across the wall is reversed and
// multiplied by the bouncing ratio, the velocity along it by the friction.
class Obstacle : public Modifier {
public:
    Obstacle(Zone* zone = nullptr, int trigger = INTERSECT_ZONE, float bouncingRatio = 1.0f, float friction = 1.0f)
        : Modifier(zone, trigger), bouncingRatio_(bouncingRatio), friction_(friction)
    {
    }
    static Obstacle* create(Zone* zone = nullptr, int trigger = INTERSECT_ZONE, float bouncingRatio = 1.0f,
                            float friction = 1.0f)
    {
        return new Obstacle(zone, trigger, bouncingRatio, friction);
    }
    std::string getClassName() const override { return "Obstacle"; }
    Registerable* clone() const override { return new Obstacle(*this); }

protected:
    void modify(Particle& particle, float dt, Group& group) override;

private:
    float bouncingRatio_;
    float friction_;
};

// Pulls particles towards its zone's position: mass / distance^2 units a second, a second,
// the distance taken as at least minDistance.
class PointMass : public Modifier {
public:
    PointMass(Zone* zone = nullptr, int trigger = INSIDE_ZONE, float mass = 1.0f, float minDistance = 0.05f)
        : Modifier(zone, trigger), mass_(mass), minDistance_(minDistance)
    {
    }
    static PointMass* create(Zone* zone = nullptr, int trigger = INSIDE_ZONE, float mass = 1.0f,
                             float minDistance = 0.05f)
    {
        return new PointMass(zone, trigger, mass, minDistance);
    }
    std::string getClassName() const override { return "PointMass"; }
    Registerable* clone() const override { return new PointMass(*this); }

protected:
    void modify(Particle& particle, float dt, Group& group) override;

private:
    float mass_;
    float minDistance_;
};

// Turns particles around an axis (through position, along direction) at rotationSpeed
// radians a second and draws them towards it at attractionSpeed units a second. Its
// position is in world coordinates (the system's transform does not move it).
class Vortex : public Modifier {
public:
    Vortex(const Vector3D& position = Vector3D(), const Vector3D& direction = Vector3D(0.0f, 0.0f, 1.0f),
           float rotationSpeed = 1.0f, float attractionSpeed = 0.0f);
    static Vortex* create(const Vector3D& position = Vector3D(), const Vector3D& direction = Vector3D(0.0f, 0.0f, 1.0f),
                          float rotationSpeed = 1.0f, float attractionSpeed = 0.0f)
    {
        return new Vortex(position, direction, rotationSpeed, attractionSpeed);
    }
    std::string getClassName() const override { return "Vortex"; }
    Registerable* clone() const override { return new Vortex(*this); }
    void setPosition(const Vector3D& position) { position_ = position; }
    const Vector3D& getPosition() const { return position_; }
    void setDirection(const Vector3D& direction);

protected:
    void modify(Particle& particle, float dt, Group& group) override;

private:
    Vector3D position_;
    Vector3D direction_;
    float rotationSpeed_;
    float attractionSpeed_;
};

// Advances each particle's angle by its rotation speed (radians a second).
class Rotator : public Modifier {
public:
    Rotator() : Modifier(nullptr, ALWAYS) {}
    static Rotator* create() { return new Rotator(); }
    std::string getClassName() const override { return "Rotator"; }
    Registerable* clone() const override { return new Rotator(*this); }

protected:
    void modify(Particle& particle, float dt, Group& group) override;
};

} // namespace SPK
