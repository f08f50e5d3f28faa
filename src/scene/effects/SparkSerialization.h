#pragma once

#include <boost/serialization/nvp.hpp>

#include "platform/spark/Vector3D.h"

// The particle engine's vector belongs to that engine, so it is stored by a free routine.
namespace boost::serialization {

template <class Archive>
void serialize(Archive& ar, SPK::Vector3D& vec, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("vector.x", vec.x);
    ar& boost::serialization::make_nvp("vector.y", vec.y);
    ar& boost::serialization::make_nvp("vector.z", vec.z);
}

} // namespace boost::serialization
