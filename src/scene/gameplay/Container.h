#pragma once

#include <cstdint>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include "scene/object/CompositeObject.h"

namespace vantor {

// A piece of furniture whose children are its moving parts (container objects): it routes
// clicks to the part under the pointer, blocks its parts while locked and reports their
// opening and closing under its own name.
//
// So far this holds the container's data, its stored form and its accessors.
class Container : public virtual CompositeObject {
public:
    // The object type of a container's moving parts, "OT_CONTAINEROBJECT".
    static constexpr std::int32_t OT_CONTAINEROBJECT = 10;

    // Named "undefined"; the lock comes from the snapshot.
    Container();
    ~Container() override;

    // --- own virtual operations ---
    virtual bool isLocked() const { return locked_; }
    // Every moving part stands open (status 3); a container without parts is complete.
    virtual bool isComplete() const;
    // Some part still holds an item to collect.
    virtual bool hasUncollected() const;
    // The number of children that are container objects.
    virtual int countContainers() const { return countObjects(OT_CONTAINEROBJECT); }

    // --- Serializable ---
    // Set or clear the lock; true, also when it was already so.
    bool lock() override;
    bool unlock() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    bool locked_ = false;
};

} // namespace vantor
