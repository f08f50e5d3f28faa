#pragma once

#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include "scene/physical/Physical.h"

namespace vantor {

class PhysicalCollectSlot;

// The physics binding of a collect object: a static sensor body in a gravity-free world of
// its own, to which the collected items are coupled by motor joints. Only its Physical part
// is stored; the bodies are not built again after loading.
class PhysicalCollect : public Physical {
public:
    static constexpr std::int32_t KIND = 1;

    // For loading: no world and no body.
    PhysicalCollect() : Physical(KIND) {}
    // The world and the static body at the placement (pixels, radians).
    explicit PhysicalCollect(const Vector5d& placement);
    PhysicalCollect(const PhysicalCollect&) = delete;
    PhysicalCollect& operator=(const PhysicalCollect&) = delete;
    // The slots lose their bodies with the world.
    ~PhysicalCollect() override;

    // Couples the slot's body to this body at its present (home) offset, moves it to the
    // start placement and sends it off: invoke with a small random impulse, revoke away
    // from home. Nothing when either body is missing; PhysicsRangeError, changing nothing,
    // for values out of range (checkCoupling).
    void couple(PhysicalCollectSlot& slot, const Vector5d& start, const Vector5d& home, float maxForce,
                float maxTorque, float correctionFactor, bool invoke);

    void checkCoupling(const Vector5d& start, float maxForce, float maxTorque, float correctionFactor) const;

    void addSlot(PhysicalCollectSlot* slot);
    void removeSlot(PhysicalCollectSlot* slot);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

private:
    std::vector<PhysicalCollectSlot*> slots_; // not owned
};

// The physics binding of one collected item: a dynamic sensor body in the collect's world,
// pulled towards its home place. Only its Physical part is stored.
class PhysicalCollectSlot : public Physical {
public:
    static constexpr std::int32_t KIND = 2;

    // For loading: no body.
    PhysicalCollectSlot() : Physical(KIND) {}
    // A body at home in the collect's world, coupled to the collect and sent off from start.
    PhysicalCollectSlot(PhysicalCollect& collect, const Vector5d& start, const Vector5d& home, float density,
                        float friction, float maxForce, float maxTorque, float correctionFactor, bool invoke);
    PhysicalCollectSlot(const PhysicalCollectSlot&) = delete;
    PhysicalCollectSlot& operator=(const PhysicalCollectSlot&) = delete;
    // The body goes from the collect's world while the collect stands.
    ~PhysicalCollectSlot() override;

    PhysicalCollect* getCollect() const { return collect_; }
    // The collect's world goes away: the body went with it.
    void forgetCollect();

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

private:
    PhysicalCollect* collect_ = nullptr; // not owned
};

} // namespace vantor
