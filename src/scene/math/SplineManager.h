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

    // Stores a copy under the name; false, keeping the stored one, when the name is taken.
    bool add(const std::string& name, const CMSpline& spline);
    // A copy of the named spline; an unknown name throws the engine's Exception (code 818,
    // logged as it is built).
    CMSpline get(const std::string& name) const;
    // The named spline, or null; for callers that treat a missing one as normal.
    const CMSpline* find(const std::string& name) const;
    // Forgets the name; false when it was not stored.
    bool remove(const std::string& name);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    std::map<std::string, CMSpline> splines_;
};

} // namespace vantor
