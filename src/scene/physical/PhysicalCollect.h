#pragma once

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include "scene/physical/Physical.h"

namespace vantor {

// The physics binding of a collect object: a static body in a gravity-free world of its
// own, to which the collected items are coupled. Only its Physical part is stored.
class PhysicalCollect : public Physical {
public:
    static constexpr std::int32_t KIND = 1;

    PhysicalCollect() : Physical(KIND) {}
    ~PhysicalCollect() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);
};

// The physics binding of one collected item: a dynamic body in the collect's world,
// pulled towards its home place. Only its Physical part is stored.
class PhysicalCollectSlot : public Physical {
public:
    static constexpr std::int32_t KIND = 2;

    PhysicalCollectSlot() : Physical(KIND) {}
    ~PhysicalCollectSlot() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);
};

} // namespace vantor
