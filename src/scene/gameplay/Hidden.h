#pragma once

#include <map>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/gameplay/HiddenSet.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/Vectors.h"

namespace vantor {

// The hidden-object list: named sets of items to find, at most one of them current, drawn
// as lines of names that are struck off as their objects are found. The scene manager
// holds the one list.
//
// So far this holds the list's data and its stored form; sets are prepared, shuffled,
// hinted and drawn with the gameplay behaviour.
class Hidden : public virtual CompositeObject {
public:
    // Named "hidden"; no sets, no lines, no current set.
    Hidden();
    ~Hidden() override;

    // Whether an activated object of exactly that name counts in the current set (flag
    // true; false without a current set) or in any set (flag false).
    bool hasObject(const std::string& name, bool currentSetOnly) const;

    // --- Serializable ---
    // No sets, no lines, no current set; then the composite's own children go.
    bool clearChildren() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    std::map<std::string, HiddenSet> repo_; // the sets by name
    std::vector<VT_Rect> lines_;            // one box per line shown at once
    std::string currSet_;                   // empty when no set is current
};

template <class Archive>
void Hidden::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("currSet_", currSet_);
    ar& make_nvp("repo_", repo_);
    ar& make_nvp("lines_", lines_);
}

} // namespace vantor
