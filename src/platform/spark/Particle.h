#pragma once

#include <array>

#include "platform/spark/Model.h"
#include "platform/spark/Vector3D.h"

namespace SPK {

class Group;

// One live particle of a group: where it is and was, how fast it goes, how old it is, and
// the current value of every parameter (those its model does not carry keep their
// defaults). Values a model draws at birth (mutable ends, curve shares) stay with it.
class Particle {
public:
    Vector3D& position() { return position_; }
    const Vector3D& position() const { return position_; }
    Vector3D& velocity() { return velocity_; }
    const Vector3D& velocity() const { return velocity_; }
    // Where the particle was before this step's own motion.
    Vector3D& oldPosition() { return oldPosition_; }
    const Vector3D& oldPosition() const { return oldPosition_; }

    float getAge() const { return age_; }
    void setAge(float age) { age_ = age; }
    float getLifeTime() const { return life_; }
    void setLifeTime(float life) { life_ = life; }
    // Age over life time, 0 for an immortal particle.
    float getLifeRatio() const { return life_ > 0.0f ? age_ / life_ : 0.0f; }

    float getParamCurrentValue(ModelParam param) const { return current_[param]; }
    void setParamCurrentValue(ModelParam param, float value) { current_[param] = value; }

    // Marks the particle dead: its group removes it at the end of the step.
    void kill() { alive_ = false; }
    bool isAlive() const { return alive_; }

private:
    friend class Group;

    Vector3D position_;
    Vector3D velocity_;
    Vector3D oldPosition_;
    float age_ = 0.0f;
    float life_ = 0.0f; // seconds; 0 for an immortal particle
    bool alive_ = true;
    std::array<float, PARAM_COUNT> current_{};
    std::array<float, PARAM_COUNT> start_{};
    std::array<float, PARAM_COUNT> end_{};
    std::array<float, PARAM_COUNT> blend_{}; // share between an interpolator's y0 and y1
};

} // namespace SPK
