#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/gameplay/CollectObject.h"

namespace vantor {

// One piece of a composite item: pieces are found one by one and join in the inventory
// ("group#part" names) until the whole item is assembled. Joining makes one piece hold the
// others as its components.
// Only the whole item is carried on the cursor; while it is held, its pieces count as held.
class CollectGroup : public virtual CollectObject {
public:
    // Named "undefined"; no components, no group name.
    CollectGroup();
    // A new piece (object type 7), hidden and deaf to the mouse; every piece of its group
    // registered so far, and this one, learn the number of pieces.
    explicit CollectGroup(const std::string& name);
    // Deletes the joined pieces and the assembled picture; the parent is not owned.
    ~CollectGroup() override;

    // The text before the last "#" of a name, and the text after it ("" without "#").
    static std::string groupNameOf(const std::string& name);
    static std::string partNameOf(const std::string& name);

    // --- own operations ---
    // Whether the other object's name has this piece's group name; false for null.
    virtual bool belongsToGroup(const Serializable* other) const;
    // Joins a piece into this one and renames this one: "group#new&old" parts while the
    // item is incomplete, "group#" once it is whole; the old names leave the registry and
    // the new one is registered. True.
    virtual bool addComponent(CollectGroup* piece);
    virtual bool hasComponent(const CollectGroup* piece) const;
    virtual std::int32_t getComponentCount() const { return static_cast<std::int32_t>(components_.size()); }
    virtual void setParent(CollectGroup* parent) { parent_ = parent; }
    virtual CollectGroup* getParent() const { return parent_; }

    std::int32_t getGroupCount() const { return groupCount_; }
    std::string getGroupName() const { return groupName_; }
    Blitable* getGroupInventory() const { return groupInventory_; }
    // Replaces (and deletes) the picture of the assembled item; it sleeps or wakes with
    // the piece.
    void setGroupInventory(Blitable* picture);
    bool isComplete() const { return getComponentCount() + 1 == groupCount_; }
    // The union of the inventory pictures of this piece and its components.
    SDL_Rect computeInventoryBounds() const;

    // --- CollectObject ---
    bool setInventoryImage(Blitable* image) override;
    // Using this piece on another piece of its group joins them (in the inventory, or
    // anywhere with combineInSitu_); anything else is the item's own reaction.
    bool acceptItem(Serializable* target) override;
    // The assembled picture once whole; the joined pieces while still incomplete.
    bool draw(const SDL_Rect* rect) override;
    void sleep() override;
    void wakeUp() override;
    void setDrawEffect(int effect) override;
    void setDrawEffectProgress(float progress) override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    bool combineInSitu_ = false;             // may join a piece that is not in the inventory
    std::vector<CollectObject*> components_; // owned: the pieces joined into this one
    CollectGroup* parent_ = nullptr;         // not owned: the piece this one joined
    std::string groupName_;                  // the text before the last "#" of the name
    std::int32_t groupCount_ = 0;            // pieces of the whole item
    SDL_Rect tempInventoryBounds_{0, 0, 0, 0};
    Blitable* groupInventory_ = nullptr;     // owned: picture of the assembled item

private:
    // Every registered piece of the group learns the number of pieces, this one included.
    void countGroup();
};

} // namespace vantor
