#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/object/Blitable.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/Vectors.h"

namespace vantor {

class Roster;

// One slot of the player roster: shows a profile name with the image of its state
// (no profile, normal, hovered, selected).
//
// So far this holds the slot's data, its stored form and the selection by a click.
class RosterPosition : public virtual DynamicObject {
public:
    // Named "undefined"; no images, no roster, zero rectangle.
    RosterPosition();
    // Deletes its state images.
    ~RosterPosition() override;

    // A click on a slot that holds a profile makes it the selected one: the roster posts
    // the change and the profile manager makes that profile current. A slot without a
    // roster or without a profile takes the click and does nothing.
    bool onLDown(int x, int y) override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    std::string label_;           // run-time only: the profile name shown; empty for none
    Roster* roster_ = nullptr;    // not owned: the roster the slot belongs to
    bool isHovered_ = false;      // run-time only
    bool isSelected_ = false;     // run-time only
    bool isActive_ = false;       // run-time only: the slot holds a profile name
    Blitable* disabled_ = nullptr; // owned: shown while the slot holds no profile
    Blitable* enabled_ = nullptr;  // owned: unselected, unhovered
    Blitable* selected_ = nullptr; // owned
    Blitable* hovered_ = nullptr;  // owned: hovered, unselected
    // The slot's click area and text origin (centre form). Persisted as "position_"; named
    // apart so that it does not hide the object's own placement.
    Vector5d slotPosition_;
};

// The list of player profiles on the main menu ("__roster"): profile names shown in a fixed
// number of slots, scrolled when there are more profiles than slots. The slots are not the
// composite's children: the roster draws and hit-tests them itself.
//
// So far this holds the roster's data, its stored form, and what the main menu's loader
// needs of it: the names and the selection of the first profile.
class Roster : public virtual CompositeObject {
public:
    static constexpr std::int32_t OT_ROSTER = 45;

    // Named "undefined"; no slots.
    Roster();
    // Deletes its slots.
    ~Roster() override;

    // The profile names, in the profile manager's order.
    virtual void loadNames();
    virtual void deselectAll();
    // The name in the first selected slot that holds one; "" when none does.
    virtual std::string getSelectedName() const;

    // Shows the names from the top: the slots that get one become active, the first slot
    // is selected and its profile made current, and the list announces that it is at its
    // top, which profile is selected and whether names lie below the last slot.
    void refresh();
    // Posts the selection-changed event with the selected name.
    void postSelection(const std::string& name) const;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    std::vector<RosterPosition*> positions_; // owned: the slots, top to bottom
    unsigned int startPosition_ = 0;         // index of the name in the first slot
    unsigned int maxNameLength_ = 0;         // longest profile name that may be typed
    std::vector<std::string> names_;         // run-time only: the profile names
};

template <class Archive>
void RosterPosition::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("disabled_", disabled_);
    ar& make_nvp("enabled_", enabled_);
    ar& make_nvp("hovered_", hovered_);
    ar& make_nvp("selected_", selected_);
    ar& make_nvp("position_", slotPosition_);
    ar& make_nvp("roster_", roster_);
}

template <class Archive>
void Roster::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("positions_", positions_);
    ar& make_nvp("maxNameLength_", maxNameLength_);
    ar& make_nvp("startPosition_", startPosition_);
}

} // namespace vantor
