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
#include "scene/object/Blitable.h"
#include "scene/object/CompositeObject.h"

namespace vantor {

class CollectObject;

// A put target: a scene object that takes inventory items ("keys") into its parts, its
// children named like the items that fit them. Each part has a placed flag; the target is
// complete when every part is placed. Override objects named like a part are shown in its
// place once it is placed, and an optional zone object is the target's hit area.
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

    // --- Blitable ---
    // The zone shows while the target is highlighted; without any highlight the unplaced
    // parts go transparent.
    void setFrameHighlight(bool highlight) override;
    void setOutlineHighlight(bool highlight) override;

    // --- Serializable ---
    // "fullScreen", "hint", "parts", "keep", "hover", "coll_<index>"; every pair but "keep"
    // then goes on to the clickable and the drawable part. True.
    bool setParam(const std::string& name, const std::string& value) override;
    // The clickable and drawable attributes, then "parts", "keep" and one "coll_<index>"
    // per part.
    std::string getXmlAttributes() const override;
    // The whole screen (fullScreen), the zone, or any part.
    bool isInside(int x, int y) const override;
    // Always the target itself, never a part, so that the cursor and drops reach it.
    Serializable* getObjectAt(int x, int y) override;
    // Overrides and unplaced parts (or the zone), the hint ghosts, then the composite.
    bool draw(const SDL_Rect* clip) override;
    // Enter and leave show and hide the ghosts of the unplaced parts (events 25 and 26
    // with "hover").
    bool onMouseOver() override;
    bool onMouseOut() override;
    // A key used on the target: true when it was placed and is used up.
    bool dropOn(Serializable* item) override;
    // Event 7 while keys are still wanted and nothing is held; the part under the pointer
    // takes the press.
    bool onLDown(int x, int y) override;
    bool onRDown(int x, int y) override;
    // Clears every placed flag; the count and the pictures stay as they are. True.
    bool reset() override;
    // The zone goes first, then the target and its parts; true.
    bool enable() override;
    bool disable() override;
    // A part has that name.
    bool hasChild(const std::string& name) const override;
    // Level 2 while the inventory holds a key for an unplaced part. Parts and flags that
    // disagree in number are fatal here ("CRITICAL: ", exit 42).
    bool isHintable(int level) const override;
    // A hint effect flies from a fitting inventory item to its part.
    bool hint(int level) override;
    void sleep() override;
    void wakeUp() override;
    // The zone follows the target's parallax shift.
    bool updateOffset() override;

    // --- CompositeObject ---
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
    // Whether unplaced parts show as ghosts: always, never, or at difficulty easy only.
    bool hintsOn() const;
    // The ghosts of the unplaced parts of that name (every name when empty).
    void showGhosts(const std::string& name);
    void hideGhosts(const std::string& name);
    // Marks the part placed, shows it (or its override) and posts the events; the answer
    // of dropOn.
    bool place(std::size_t index, bool throughZone);
    void post(ObjectEvent type, std::int32_t typeMod, const std::string& destination = "") const;
};

} // namespace vantor
