#pragma once

#include <string>
#include <vector>

#include "platform/spark/Model.h"
#include "platform/spark/Particle.h"
#include "platform/spark/Registerable.h"
#include "platform/spark/Vector3D.h"

namespace SPK {

class Emitter;
class Modifier;
class Renderer;

// A set of particles born from one model, launched by its emitters, moved by gravity,
// friction and its modifiers, drawn by its renderer, at most `capacity` at a time (launches
// beyond that are lost). It owns the model, renderer, emitters and modifiers that are not
// shared.
class Group : public Registerable {
public:
    using ParticleCallback = void (*)(Group& group, Particle& particle);

    Group(Model* model, std::size_t capacity);
    Group(const Group& other);
    ~Group() override;
    static Group* create(Model* model, std::size_t capacity) { return new Group(model, capacity); }

    std::string getClassName() const override { return "Group"; }
    Registerable* clone() const override { return new Group(*this); }
    void listChildren(std::vector<Registerable*>& children) const override;
    void copyChildren() override;

    Model* getModel() const { return model_; }
    std::size_t getCapacity() const { return capacity_; }
    void addEmitter(Emitter* emitter);
    const std::vector<Emitter*>& getEmitters() const { return emitters_; }
    void addModifier(Modifier* modifier);
    const std::vector<Modifier*>& getModifiers() const { return modifiers_; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    void setGravity(const Vector3D& gravity) { gravity_ = gravity; }
    const Vector3D& getGravity() const { return gravity_; }
    // Velocity lost a second, as a share of itself over the particle's mass.
    void setFriction(float friction) { friction_ = friction; }
    float getFriction() const { return friction_; }
    void setCustomBirth(ParticleCallback callback) { birth_ = callback; }
    void setCustomDeath(ParticleCallback callback) { death_ = callback; }

    std::size_t getNbParticles() const { return particles_.size(); }
    Particle& getParticle(std::size_t index) { return particles_[index]; }
    const Particle& getParticle(std::size_t index) const { return particles_[index]; }
    std::vector<Particle>& getParticles() { return particles_; }
    const std::vector<Particle>& getParticles() const { return particles_; }

    // One step of dt seconds: ages, moves and modifies the particles, removes the dead and
    // launches new ones. Answers whether the group lives on (it holds particles or an
    // emitter can still launch).
    bool update(float dt);
    void render();
    // Removes every particle (no death callbacks).
    void empty() { particles_.clear(); }
    // The system's transform moves the emitters' and modifiers' zones.
    void updateTransform(const Vector3D& offset);

private:
    void launch(Emitter& emitter, float dt);
    void updateParams(Particle& particle) const;

    Model* model_;
    std::size_t capacity_;
    std::vector<Particle> particles_;
    std::vector<Emitter*> emitters_;
    std::vector<Modifier*> modifiers_;
    Renderer* renderer_ = nullptr;
    Vector3D gravity_;
    float friction_ = 0.0f;
    ParticleCallback birth_ = nullptr;
    ParticleCallback death_ = nullptr;
};

// The owner of a group, for callbacks that must reach the object that built it: kept in a
// table beside the groups rather than in a particle parameter. A destroyed group leaves the
// table; null for a group without an owner.
void setGroupOwner(const Group* group, void* owner);
void* getGroupOwner(const Group* group);

} // namespace SPK
