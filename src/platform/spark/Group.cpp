/*
 * Advances a group of particles by one step, launches new ones and hands the group to its
 * renderer. A step ages and moves the living, lets the modifiers act, removes the dead and
 * launches last, so a new particle is first aged and moved in the following step. The model's
 * flags decide how launch sets each parameter and how updateParams refreshes it later, so the two
 * must agree on the cases. Particles are held by value in one vector, so a launch or a removal can
 * move them in memory.
 */
#include "platform/spark/Group.h"

#include <algorithm>
#include <unordered_map>

#include "platform/spark/Emitter.h"
#include "platform/spark/Modifier.h"
#include "platform/spark/Random.h"
#include "platform/spark/Renderer.h"

namespace SPK {

namespace {
std::unordered_map<const Group*, void*>& owners()
{
    // Built on first use, so it is ready even for a caller that runs during static initialization.
    static std::unordered_map<const Group*, void*> table;
    return table;
}
} // namespace

void setGroupOwner(const Group* group, void* owner)
{
    // A null owner removes the entry, so the table holds only groups that have one.
    if (owner == nullptr)
        owners().erase(group);
    else
        owners()[group] = owner;
}

void* getGroupOwner(const Group* group)
{
    const auto found = owners().find(group);
    return found != owners().end() ? found->second : nullptr;
}

Group::Group(Model* model, std::size_t capacity) : model_(model), capacity_(capacity)
{
    // A capacity of 100000 reserves room for 4096 particles; beyond that the vector grows as they
    // are launched.
    particles_.reserve(std::min<std::size_t>(capacity, 4096));
}

// The copy points at the same children until copyChildren replaces the unshared ones. The owner is
// not carried over, since the table is keyed by the group's address.
Group::Group(const Group& other)
    : Registerable(other),
      model_(other.model_),
      capacity_(other.capacity_),
      particles_(other.particles_),
      emitters_(other.emitters_),
      modifiers_(other.modifiers_),
      renderer_(other.renderer_),
      gravity_(other.gravity_),
      friction_(other.friction_),
      birth_(other.birth_),
      death_(other.death_)
{
}

// Without this, a later group allocated at the same address would inherit the owner.
Group::~Group() { owners().erase(this); }

void Group::listChildren(std::vector<Registerable*>& children) const
{
    children.push_back(model_);
    children.push_back(renderer_);
    children.insert(children.end(), emitters_.begin(), emitters_.end());
    children.insert(children.end(), modifiers_.begin(), modifiers_.end());
}

void Group::copyChildren()
{
    // Takes the pointer by reference, so the member or vector slot itself is redirected to the
    // copy.
    const auto copyOwned = [](auto*& child) {
        if (child != nullptr && !child->isShared())
            child = Factory::copy(child);
    };
    copyOwned(model_);
    copyOwned(renderer_);
    for (Emitter*& emitter : emitters_)
        copyOwned(emitter);
    for (Modifier*& modifier : modifiers_)
        copyOwned(modifier);
}

void Group::addEmitter(Emitter* emitter)
{
    // An emitter listed twice would launch twice a step.
    if (emitter != nullptr && std::find(emitters_.begin(), emitters_.end(), emitter) == emitters_.end())
        emitters_.push_back(emitter);
}

void Group::addModifier(Modifier* modifier)
{
    if (modifier != nullptr && std::find(modifiers_.begin(), modifiers_.end(), modifier) == modifiers_.end())
        modifiers_.push_back(modifier);
}

void Group::updateTransform(const Vector3D& offset)
{
    for (Emitter* emitter : emitters_)
        if (emitter->getZone() != nullptr)
            emitter->getZone()->updateTransform(offset);
    for (Modifier* modifier : modifiers_)
        modifier->updateTransform(offset);
}

void Group::updateParams(Particle& p) const
{
    // A mutable parameter going from 2 to 6 is 3 at ratio 0.25. Parameters neither interpolated
    // nor mutable keep their launch value.
    const float ratio = p.getLifeRatio();
    for (int i = 0; i < PARAM_COUNT; ++i) {
        const auto param = static_cast<ModelParam>(i);
        if (model_->isInterpolated(param))
            p.current_[i] = model_->getInterpolator(param)->interpolate(ratio, p.blend_[i]);
        else if (model_->isMutable(param))
            p.current_[i] = p.start_[i] + (p.end_[i] - p.start_[i]) * ratio;
    }
}

bool Group::update(float dt)
{
    // updateParams and launch use the model unchecked, so without one the step does nothing.
    if (model_ != nullptr) {
        const bool immortal = model_->isImmortal();
        for (Particle& p : particles_) {
            p.age_ += dt;
            // A particle that dies here is not moved; it stays in the vector at its last place
            // until the death callbacks have run.
            if (!immortal && p.age_ >= p.life_) {
                p.kill();
                continue;
            }
            updateParams(p);
            p.oldPosition_ = p.position_;
            // Velocity changes before position, so this step's gravity already counts in this
            // step's move.
            p.velocity_ += gravity_ * dt;
            if (friction_ != 0.0f) {
                const float mass = p.current_[PARAM_MASS];
                // Friction 2, mass 4 and a step of 0.1 take 0.05 of the velocity. The clamp keeps
                // a long step from reversing it, and a mass of zero or less stops the particle.
                const float loss = mass > 0.0f ? std::clamp(friction_ * dt / mass, 0.0f, 1.0f) : 1.0f;
                p.velocity_ *= 1.0f - loss;
            }
            p.position_ += p.velocity_ * dt;
        }
        for (Modifier* modifier : modifiers_)
            if (modifier->isActive())
                modifier->beginStep(*this, dt);
        // Each particle passes through the modifiers in the order they were added, after every
        // active one has begun its step.
        for (Particle& p : particles_)
            for (Modifier* modifier : modifiers_)
                modifier->process(p, dt, *this);
        // The dead leave in order, so the survivors keep their order.
        if (death_ != nullptr)
            for (Particle& p : particles_)
                if (!p.isAlive())
                    death_(*this, p);
        // Done before launching, so the places freed count towards the capacity in the same step.
        std::erase_if(particles_, [](const Particle& p) { return !p.isAlive(); });
        for (Emitter* emitter : emitters_)
            launch(*emitter, dt);
    }
    if (!particles_.empty())
        return true;
    return std::any_of(emitters_.begin(), emitters_.end(), [](const Emitter* e) { return e->canEmit(); });
}

void Group::launch(Emitter& emitter, float dt)
{
    // Asked even when nothing can be launched, so the tank is spent all the same: a count of 10
    // with room for 4 loses 6.
    const int count = emitter.updateNumber(dt);
    // A model whose particles would die unborn launches nothing.
    const bool stillborn = !model_->isImmortal() && model_->getLifeTimeMax() <= 0.0f;
    for (int n = 0; n < count && !stillborn && particles_.size() < capacity_; ++n) {
        Particle p;
        p.life_ = model_->isImmortal() ? 0.0f : random(model_->getLifeTimeMin(), model_->getLifeTimeMax());
        for (int i = 0; i < PARAM_COUNT; ++i) {
            const auto param = static_cast<ModelParam>(i);
            const auto& v = model_->getValues(param);
            if (!model_->isEnabled(param)) {
                p.current_[i] = Model::getDefaultValue(param);
            } else if (model_->isInterpolated(param)) {
                // Drawn once and kept, so the particle follows the same course between the curve's
                // bounds all its life.
                p.blend_[i] = random(0.0f, 1.0f);
                p.current_[i] = model_->getInterpolator(param)->interpolate(0.0f, p.blend_[i]);
            } else if (model_->isMutable(param)) {
                const bool drawn = model_->isRandom(param);
                // With both flags the four values are two ranges, birth then death; with mutable
                // alone the first two are the birth and death values.
                p.start_[i] = drawn ? random(v[0], v[1]) : v[0];
                p.end_[i] = drawn ? random(v[2], v[3]) : v[1];
                p.current_[i] = p.start_[i];
            } else {
                p.current_[i] = model_->isRandom(param) ? random(v[0], v[1]) : v[0];
            }
        }
        emitter.emit(p);
        // Must follow emit, which places the particle; otherwise the old position would not match
        // its launch point.
        p.oldPosition_ = p.position_;
        particles_.push_back(p);
        // Gets the stored particle, not the local one, so the callback's changes last.
        if (birth_ != nullptr)
            birth_(*this, particles_.back());
    }
}

void Group::render()
{
    if (renderer_ != nullptr && renderer_->isActive() && !particles_.empty())
        renderer_->render(*this);
}

} // namespace SPK
