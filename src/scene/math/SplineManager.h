#pragma once

#include <map>
#include <string>

#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include "scene/math/Spline.h"
#include "tarnel/Singleton.h"

namespace vantor {

// The motion paths by name, stored in "core.dat". The first default-constructed manager
// is the single instance; copies (into which "core.dat" is read before being assigned to
// the live one) neither check nor register.
class SplineManager : public tarnel::Singleton<SplineManager> {
public:
    // The single instance, made on first use and destroyed at exit.
    static SplineManager& instance();

    SplineManager() = default;
    SplineManager(const SplineManager&) = default;
    SplineManager& operator=(const SplineManager&) = default;
    virtual ~SplineManager();

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::map<std::string, CMSpline> splines_;
};

} // namespace vantor
