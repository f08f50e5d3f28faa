#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "scene/object/DynamicObject.h"

namespace vantor {

// The on/off switch of the option menus. It draws one of its four images (not its
// children) by state; check boxes sharing a group name form a radio group.
//
// So far this holds the check box's data and its stored form.
class CheckBox : public virtual DynamicObject {
public:
    // Named "undefined"; no images, unchecked, no group.
    CheckBox();
    // Deletes its four images.
    ~CheckBox() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    DynamicObject* onImage_ = nullptr;         // owned: checked
    DynamicObject* offImage_ = nullptr;        // owned: unchecked
    DynamicObject* onHoveredImage_ = nullptr;  // owned: checked, under the pointer
    DynamicObject* offHoveredImage_ = nullptr; // owned: unchecked, under the pointer
    // 0 unchecked, 1 unchecked hovered, 2 checked, 3 checked hovered, 4 disabled.
    std::int32_t state_ = 0;
    std::string group_; // radio group; empty for a free-standing box
};

} // namespace vantor
