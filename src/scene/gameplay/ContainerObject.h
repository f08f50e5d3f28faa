#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/object/CompositeObject.h"
#include "scene/object/Vectors.h"

namespace vantor {

// One moving part of a container (a lid, a drawer, a door leaf) that a click opens or
// closes between two placements; the items inside it are its children and move with it.
// Its state is the root's status: 2 closed, 3 open, 4 opening, 5 closing.
//
// So far this holds the part's data and its stored form.
class ContainerObject : public virtual CompositeObject {
public:
    // Named "undefined"; zero placements, no marker points, no cursor animation.
    ContainerObject();
    ~ContainerObject() override;

    // --- own virtual operations ---
    // A child item (object type 6 or 7) whose drag type is not "ignore" (3) is still to
    // be collected.
    virtual bool hasUncollected() const;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    Vector3d openPos_;                     // open placement: x, y, angle
    std::vector<Vector2d> openPosColors_;  // marker points of the open placement
    Vector3d closedPos_;                   // closed placement
    std::vector<Vector2d> closedPosColors_;
    bool firstSwitch_ = false;             // set by the first click that switches the part
    bool repeat_ = false;                  // may be switched again after the first switch
    std::int32_t delay_ = 0;               // 0 switches at once; anything else moves
    std::string cursorAnimation_;          // shown while the pointer is over the part
};

} // namespace vantor
