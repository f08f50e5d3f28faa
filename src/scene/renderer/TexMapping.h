#pragma once

#include <string>

#include <boost/serialization/access.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

namespace vantor {

// One region of a texture atlas: the page image's file name and the region's rectangle on
// that page, in pixels.
struct TexMapping {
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
    }
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::TexMapping, 0)
