#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/base/Vectors.h"
#include "scene/gameplay/CollectionMismatch.h"
#include "scene/gameplay/OpenState.h"
#include "scene/object/Blitable.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/DynamicObject.h"

namespace vantor {

class PhysicalCollect;

// A collection close-up: a ring of item slots (its children) that springs open round a
// centre, pulled out and back by physics, and remembers per child whether the item has
// been brought. It is an entry of the scene manager's scene list, not a scene's child.
// Its state is the root's status, an OpenState, and its opening
// progress the drawable's animation progress (0 closed, 1 open).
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

    // The slot's place on the ring: its offset number k among n children by index (odd n:
    // 0, +1, -1, +2, ...; even n: +0.5, -0.5, +1.5, ...), times the angular step.
    static double slotOffset(std::size_t index, std::size_t count);

    // --- Serializable ---
    // The per-frame state machine (flags of the close-up and its slots, progress, the
    // keep-open countdown); replaces the drawable's motion. True.
    bool updateState() override;
    // "density", "friction", "maxForceInvoke", "maxForceRevoke", "maxTorqueInvoke",
    // "maxTorqueRevoke", "correctionFactorInvoke", "correctionFactorRevoke" (decimals; an
    // unreadable value leaves the field); every pair then goes to the composite and to the
    // dynamic object. True.
    bool setParam(const std::string& name, const std::string& value) override;
    // Only while the close-up answers the mouse: some child accepts the point.
    bool isInside(int x, int y) const override;
    // A visible, answering child under the point, or over the drop zone the slot of the
    // held item's name; the close-up then counts as entered and stays open.
    Serializable* getObjectAt(int x, int y) override;
    // Its effects around the composite picture, between two flushes of the quads.
    bool draw(const SDL_Rect* clip) override;
    // Marks the first child of that name collected; the last one posts event 13 and
    // closes the close-up.
    bool hasNamedChild(const std::string& name) const override;
    // Opens (slots pulled out onto the ring; an opening close-up comes to the top of the
    // scene stack, over the screen it opens on), closes (pulled back in), closes at once.
    bool invoke() override;
    bool revoke() override;
    bool dismiss() override;
    // Level 4 while the player holds an item that still belongs here.
    bool isHintable(int level) const override;
    bool hint(int level) override;
    void sleep() override;
    void wakeUp() override;
    bool setX(double x) override { return CompositeObject::setX(x); }
    bool setY(double y) override { return CompositeObject::setY(y); }
    // The close-up never takes pointer buttons itself: its hit test answers a child.
    bool onDrag(int /*x*/, int /*y*/) override { return true; }
    bool onDragStart(int /*x*/, int /*y*/) override { return true; }
    bool onLDown(int /*x*/, int /*y*/) override { return true; }
    bool onLUp(int /*x*/, int /*y*/) override { return true; }
    bool onRDown(int /*x*/, int /*y*/) override { return true; }
    bool onRUp(int /*x*/, int /*y*/) override { return true; }
    bool onMouseMove(int x, int y) override { return CompositeObject::onMouseMove(x, y); }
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
    // Parts and flags that disagree in number are fatal wherever a flag is looked up.
    void checkCollectionSize() const;
    // Refuses (PhysicsRangeError) stored values the slot bodies cannot be built from.
    void checkPhysics() const;
    // A new collect physical at the placement replaces the close-up's own.
    PhysicalCollect& rebuildPhysical(const Vector5d& placement);
    // Hidden, not answering the mouse, parked at the centre (closed state and dismiss).
    void parkSlots();
};

} // namespace vantor
