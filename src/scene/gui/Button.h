#pragma once

#include <cstdint>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include "scene/object/DynamicObject.h"

namespace vantor {

// A clickable widget drawn with one of four images by state (normal, hovered, pressed,
// disabled) that reports entering, leaving and pressing to the rules.
//
// So far this holds the button's data and its stored form.
class Button : public virtual DynamicObject {
public:
    // Named "undefined"; no images, state normal.
    Button();
    // Deletes its four images.
    ~Button() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    DynamicObject* disabledImage_ = nullptr;  // owned: state 3
    DynamicObject* pressedImage_ = nullptr;   // owned: state 2
    DynamicObject* depressedImage_ = nullptr; // owned: state 0, at rest
    DynamicObject* hoveredImage_ = nullptr;   // owned: state 1
    std::int32_t state_ = 0;                  // 0 normal, 1 hovered, 2 pressed, 3 disabled
    std::int32_t timer_ = 0;                  // ms shown pressed
};

} // namespace vantor
