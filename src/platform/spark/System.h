#pragma once

#include <string>
#include <vector>

#include "platform/spark/Registerable.h"
#include "platform/spark/Vector3D.h"

namespace SPK {

class Group;

// A particle system: groups stepped and drawn together and placed in the world by one
// transform (a translation of every zone in it). It owns its groups.
class System : public Registerable {
public:
    System() = default;
    static System* create() { return new System(); }

    std::string getClassName() const override { return "System"; }
    Registerable* clone() const override { return new System(*this); }
    void listChildren(std::vector<Registerable*>& children) const override;
    void copyChildren() override;

    void addGroup(Group* group);
    void removeGroup(Group* group);
    const std::vector<Group*>& getGroups() const { return groups_; }
    std::size_t getNbParticles() const;

    // Steps the groups by `seconds` (cut as the step settings say); answers whether the
    // system lives on: some group holds particles or can still launch some.
    bool update(float seconds);
    void render() const;

    void setTransformPosition(const Vector3D& position) { transformPosition_ = position; }
    const Vector3D& getTransformPosition() const { return transformPosition_; }
    // Carries the transform to every zone of the system.
    void updateTransform();

    // Steps longer than max seconds are cut to max.
    static void setClampStep(bool clamp, float max = 1.0f);
    // Steps longer than max are split into equal parts no longer than max (at most
    // MAX_PARTS of them); steps shorter than min wait until they add up to min.
    static void useAdaptiveStep(float min, float max);
    static constexpr int MAX_PARTS = 1000;
    // Every step as it comes.
    static void useRealStep();

private:
    void step(float seconds);

    std::vector<Group*> groups_;
    Vector3D transformPosition_;
    float pending_ = 0.0f; // short steps waiting to add up (adaptive stepping)
    bool alive_ = true;
};

} // namespace SPK
