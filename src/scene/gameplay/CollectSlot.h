#pragma once

#include <string>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include "scene/gameplay/Collect.h"
#include "scene/object/DynamicObject.h"

namespace vantor {

// One slot of a collection close-up: it stands for an item the player must bring, shows the
// item inside a round frame and keeps a cover over it until the item is placed.
// The round frame, the cover and the radii are the inventory panel's shared settings. The
// slot takes no clicks and starts no drag.
class CollectSlot : public virtual DynamicObject {
public:
    // Named "undefined"; belongs to no close-up.
    CollectSlot();
    // A new slot (object type 8): shown, answering the mouse, not collectable.
    explicit CollectSlot(const std::string& name);
    ~CollectSlot() override;

    // Inside the slot's rectangle and strictly inside its inscribed circle.
    bool isInside(int x, int y) const override;
    // The frame grows by the panel's action multiplier while the pointer is over the slot.
    bool onMouseOver() override;
    bool onMouseOut() override;
    bool dropOn(Serializable* target) override;
    // The slot swallows button presses.
    bool onLDown(int x, int y) override;
    bool onRDown(int x, int y) override;
    bool onLUp(int x, int y) override;
    bool onRUp(int x, int y) override;
    bool onMouseMove(int x, int y) override;
    // Frame, picture and (until the item is placed) cover, fading in with the distance from
    // the close-up's centre. The given rectangle is not used. True.
    bool draw(const SDL_Rect* clip) override;
    void sleep() override;
    // A slot whose texture cannot be restored ends the process ("ERROR: ", exit 42).
    void wakeUp() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    Collect* collect_ = nullptr; // not owned: the close-up the slot belongs to

private:
    // A slot placed without a size takes the frame picture's.
    void takeFrameSize() const;
};

} // namespace vantor
