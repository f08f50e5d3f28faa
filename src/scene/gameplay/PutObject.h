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
#include "scene/object/Vectors.h"

namespace vantor {

class CollectObject;

// A put target: a scene object that takes inventory items ("keys") into its parts, its
// children named like the items that fit them. Each part has a placed flag; the target is
// complete when every part is placed. Override objects named like a part are shown in its
// place once it is placed, and an optional zone object is the target's hit area.
//
// So far this holds the target's data, its stored form and its accessors; taking keys,
// hints and drawing come with the gameplay behaviour.
class PutObject : public virtual CompositeObject {
public:
    // Named "undefined", no flags, no overrides, no zone; the rest comes from the snapshot.
    PutObject();
    // Deletes the override objects and the zone; the composite part then deletes the parts.
    ~PutObject() override;

    // --- own virtual operations ---
    virtual Blitable* getZone() const { return zone_; }
    // An item of the inventory panel that fits one of the parts (placed or not), chosen at
    // random; null when none does.
    virtual CollectObject* randomInventoryKey() const;
    // Where a key of that name goes: the zone's position when there is a zone, else that of
    // the first unplaced part of that name; the zero position when there is none.
    virtual Vector5d getTargetPosition(const std::string& name) const;
    // True when every part is placed (also with no parts).
    virtual bool isComplete() const;
    virtual bool isHoverOn() const { return hoverOn_; }

    // --- CompositeObject ---
    // The zone goes first, then the target and its parts; true.
    bool enable() override;
    bool disable() override;
    // A part that leaves the target takes its placed flag along, so that the flags stay
    // one per part.
    bool removeObject(Serializable* object) override;

    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    std::int32_t succesKeyCombineCount_ = 0; // placements so far; never lowered
    std::vector<bool> serializeCollection_;  // the placed flags, one per part in child order
    std::vector<Serializable*> objectsOverride_; // owned; may hold null entries
    Blitable* zone_ = nullptr;                   // owned; may be null
    std::int32_t showHint_ = 0; // 0 off, 1 on, 2 on at difficulty easy only
    bool showParts_ = false;    // a placed part is made visible (else hidden)
    bool keepKeys_ = false;     // a placed key stays in the inventory
    bool hoverOn_ = false;      // entering and leaving post events
    bool fullScreenActiveZone_ = false;

private:
    template <class Archive>
    void serializeFields(Archive& ar);
};

} // namespace vantor
