#pragma once

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include "scene/gameplay/Collect.h"
#include "scene/object/DynamicObject.h"

namespace vantor {

// One slot of a collection close-up: it stands for an item the player must bring, shows the
// item inside a round frame and keeps a cover over it until the item is placed.
//
// So far this holds the slot's data and its stored form.
class CollectSlot : public virtual DynamicObject {
public:
    // Named "undefined"; belongs to no close-up.
    CollectSlot();
    ~CollectSlot() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    Collect* collect_ = nullptr; // not owned: the close-up the slot belongs to
};

} // namespace vantor
