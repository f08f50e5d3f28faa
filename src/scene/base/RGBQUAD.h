#pragma once

#include <cstdint>
#include <string>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/version.hpp>

namespace vantor {

// A colour as four floats on a 0 to 255 scale; a_ is the opacity. Kept inside the engine's
// namespace so that it never meets the platform headers' structure of the same name.
struct RGBQUAD {
    float r_ = 255.0f;
    float g_ = 255.0f;
    float b_ = 255.0f;
    float a_ = 255.0f;

    // Opaque white: what a colour member holds until a property or a snapshot sets it.
    RGBQUAD() = default;
    RGBQUAD(float r, float g, float b, float a) : r_(r), g_(g), b_(b), a_(a) {}
    // A packed 0xRRGGBBAA value.
    explicit RGBQUAD(std::uint32_t packed);
    // A text such as "0xFFFFFFFF"; a text that does not read gives opaque black.
    explicit RGBQUAD(const std::string& text);
    explicit RGBQUAD(const char* text) : RGBQUAD(std::string(text != nullptr ? text : "")) {}

    bool operator==(const RGBQUAD&) const = default;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::make_nvp("r_", r_);
        ar& boost::serialization::make_nvp("g_", g_);
        ar& boost::serialization::make_nvp("b_", b_);
        ar& boost::serialization::make_nvp("a_", a_);
    }
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::RGBQUAD, 0)
