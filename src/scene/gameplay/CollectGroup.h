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
//
// So far this holds the piece's data and its stored form; joining comes with the gameplay
// behaviour.
class CollectGroup : public virtual CollectObject {
public:
    // Named "undefined"; no components, no group name.
    CollectGroup();
    // Deletes the joined pieces and the assembled picture; the parent is not owned.
    ~CollectGroup() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    bool combineInSitu_ = false;             // may join a piece that is not in the inventory
    std::vector<CollectObject*> components_; // owned: the pieces joined into this one
    CollectGroup* parent_ = nullptr;         // not owned: the piece this one joined
    std::string groupName_;                  // the text before the last "#" of the name
    std::int32_t groupCount_ = 0;            // pieces of the whole item
    SDL_Rect tempInventoryBounds_{0, 0, 0, 0};
    Blitable* groupInventory_ = nullptr;     // owned: picture of the assembled item
};

} // namespace vantor
