#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/gameplay/CollectionMismatch.h"
#include "scene/object/Blitable.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/Vectors.h"

namespace vantor {

// A collection close-up: a ring of item slots (its children) that springs open round a
// centre, pulled out and back by physics, and remembers per child whether the item has
// been brought. It is an entry of the scene manager's scene list, not a scene's child.
//
// So far this holds the close-up's data and its stored form, plus the few overrides its two
// bases require to be chosen; opening, closing and collecting come with the gameplay
// behaviour.
class Collect : public virtual DynamicObject, public virtual CompositeObject {
public:
    // Named "undefined", object type 1 (the snapshot supplies 5); physics defaults.
    Collect();
    // Deletes the active zone; the composite part then deletes the children.
    ~Collect() override;

    // Every child has been brought (an empty collection counts as complete).
    bool isComplete() const;
    // Whether the first child of that name has been brought; false when none has it. A
    // collection that does not hold one flag per child is fatal ("CIRITICAL: ", exit 42).
    bool isCollected(const std::string& name) const;
    // The ring's centre; a centre fixed by the content (useCustomCenter_) stays.
    void setCenter(const Vector2d& center);
    Vector2d getCenter() const { return customCenter_; }
    bool hasCustomCenter() const { return useCustomCenter_; }

    // --- Serializable ---
    // "density", "friction", "maxForceInvoke", "maxForceRevoke", "maxTorqueInvoke",
    // "maxTorqueRevoke", "correctionFactorInvoke", "correctionFactorRevoke" (decimals; an
    // unreadable value leaves the field); every pair then goes to the composite and to the
    // dynamic object. True.
    bool setParam(const std::string& name, const std::string& value) override;
    // Only while the close-up answers the mouse: some child accepts the point.
    bool isInside(int x, int y) const override;
    // The children have their own entered state; the close-up's never changes.
    bool onMouseOver() override { return CompositeObject::onMouseOver(); }
    bool onMouseOut() override { return CompositeObject::onMouseOut(); }
    // A close-up writes no attributes, not even its bases'.
    std::string getXmlAttributes() const override { return std::string(); }

    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    // One flag per child, by child index: the child has been collected. Persisted as the
    // byte list "serializeCollection_".
    std::vector<bool> collection_;
    std::int32_t countDown_ = 0;     // keeps an open close-up open while above 0
    Vector2d customCenter_;          // centre of the ring
    Vector2d customDirection_;       // start direction (and radius) of the ring
    bool useCustomCenter_ = false;   // the content fixes the centre
    bool useCustomDirection_ = false;
    float density_ = 10.0f;          // of every slot body
    float friction_ = 0.0f;
    float maxForceInvoke_ = 500.0f;  // motor joints while opening
    float maxTorqueInvoke_ = 300.0f;
    float correctionFactorInvoke_ = 0.09f;
    float maxForceRevoke_ = 300.0f;  // motor joints while closing
    float maxTorqueRevoke_ = 300.0f;
    float correctionFactorRevoke_ = 0.02f;
    Blitable* activezone_ = nullptr; // owned: optional drop zone

private:
    template <class Archive>
    void serializeFields(Archive& ar);
};

} // namespace vantor
