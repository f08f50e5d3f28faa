#pragma once

#include <box2d/b2_math.h>
#include <boost/serialization/nvp.hpp>

// Box2D's vector, stored as two floats.
namespace boost::serialization {

template <class Archive>
void serialize(Archive& ar, b2Vec2& vec, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("vec.x", vec.x);
    ar& boost::serialization::make_nvp("vec.y", vec.y);
}

} // namespace boost::serialization
