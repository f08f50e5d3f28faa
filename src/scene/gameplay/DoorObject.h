#pragma once

#include <cstdint>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/object/DynamicObject.h"

namespace vantor {

// A door that opens and closes by a frame animation when clicked and may stay locked until
// the player puts the right keys into its keyholes (a keyhole counts as filled while it is
// visible). Its state is the root's status: 2 closed, 3 open, 4 opening, 5 closing.
//
// So far this holds the door's data and its stored form.
class DoorObject : public virtual DynamicObject {
public:
    // Named "undefined"; no frames, no keyholes; the rest comes from the snapshot.
    DoorObject();
    // Deletes every keyhole, then every frame.
    ~DoorObject() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    std::vector<DynamicObject*> doorframes_; // owned: frame 0 closed ... last open
    std::vector<DynamicObject*> keyholes_;   // owned: one per key; visible = key placed
    std::int32_t frameDelay_ = 0;            // ms spent on the current frame
    std::int32_t curFrame_ = 0;              // the frame shown; -1 without frames
    bool locked_ = false;                    // used only when there are no keyholes
    bool firstSwitch_ = false;
    bool repeat_ = false;
    bool keepKeys_ = false;                  // a used key stays with the player
    bool keysOnly_ = false;                  // a key must be dropped on its own keyhole
};

} // namespace vantor
