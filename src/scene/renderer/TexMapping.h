#pragma once

#include <string>

#include <boost/serialization/access.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

#include "scene/base/ValueRange.h"

namespace vantor {

// One region of a texture atlas: the page image's file name and the region's rectangle on
// that page, in pixels.
struct TexMapping {
    // No page is wider or taller than the largest texture a device makes, 8192 pixels: a
    // region's corner lies within that much of the page, and its size is at most that. A
    // region's mask is read pixel by pixel over its size, and its corner offsets each read.
    static constexpr ValueRange CORNER{"pixels", -8192.0, 8192.0};
    static constexpr ValueRange SIZE{"pixels", 0.0, 8192.0};

    std::string name_; // file name of the atlas page image
    float x_ = 0.0f;   // top-left corner on the page
    float y_ = 0.0f;
    float width_ = 0.0f;
    float height_ = 0.0f;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::make_nvp("name_", name_);
        ar& boost::serialization::make_nvp("x_", x_);
        ar& boost::serialization::make_nvp("y_", y_);
        ar& boost::serialization::make_nvp("width_", width_);
        ar& boost::serialization::make_nvp("height_", height_);
        if constexpr (Archive::is_loading::value) {
            const std::string what = "atlas region on page \"" + name_ + "\": ";
            CORNER.check(x_, what + "x_");
            CORNER.check(y_, what + "y_");
            SIZE.check(width_, what + "width_");
            SIZE.check(height_, what + "height_");
        }
    }
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::TexMapping, 0)
