#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/Blitable.h"
#include "scene/object/CompositeObject.h"
#include "scene/object/DynamicObject.h"

namespace vantor {

class Roster;

// One slot of the player roster: shows a profile name with the image of its state
// (no profile, normal, hovered, selected).
class RosterPosition : public virtual DynamicObject {
public:
    // Named "undefined"; no images, no roster, zero rectangle.
    RosterPosition();
    // Deletes its state images.
    ~RosterPosition() override;

    // --- Serializable ---
    // An active slot of a roster becomes the only selected one; a change of the selected
    // name is announced (event 64) and the profile manager selects that profile. A slot
    // without a roster or a name takes the click without effect (true); otherwise the
    // drawable's own answer (false).
    bool onLDown(int x, int y) override;
    // The images move; the slot's own placement and its rectangle stay.
    double moveX(double dx) override;
    double moveY(double dy) override;
    bool setX(double x) override;
    bool setY(double y) override;
    // The slot's rectangle.
    bool isInside(int x, int y) const override;
    // The image of the slot's state, then its name ("roster_afcolor" when selected,
    // "roster_fcolor" otherwise).
    bool draw(const SDL_Rect* clip) override;
    bool onMouseOver() override;
    bool onMouseOut() override;
    void sleep() override;
    void wakeUp() override;

    // The image of the slot's state: no profile, selected, hovered, or normal.
    Blitable* stateImage() const;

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
// Every change of the selected profile goes to the profile manager at once and is posted
// for the menu's rules: 64 (module "startscene", the name as value) the selection changed;
// 54 with destination "true" the list is at its top, 54 with value "false" it is not;
// 52 with value "true" nothing lies below the last slot, "false" more names do.
class Roster : public virtual CompositeObject {
public:
    static constexpr std::int32_t OT_ROSTER = 45;

    // Named "undefined"; no slots.
    Roster();
    // Deletes its slots.
    ~Roster() override;

    // --- own operations ---
    // The longest name that may be typed, passed on to the edit boxes among the children.
    virtual void setMaxNameLength(unsigned int length);
    // The profile names, in the profile manager's order (the main menu's loader reads them
    // before it refreshes the list).
    virtual void loadNames();
    // One name up or down under the selected slot: the selection stays on its slot, so the
    // selected profile becomes the name that moves into it. Nothing moves at either end,
    // but the profile manager selects the slot's name again.
    virtual void scrollUp();
    virtual void scrollDown();
    virtual void deselectAll();
    // The name under the first selected slot; "" when no slot is selected or the selected
    // slot lies past the names.
    virtual std::string getSelectedName() const;
    // A new player first in the list, with a profile of its own, then refreshed and
    // selected. False, changing nothing, for a listed name and for a name the profile
    // manager refuses.
    virtual bool addName(const std::string& name);
    // Deletes the player and its profile, then refreshes. False for an unlisted name and
    // when it is the last player: there is always one.
    virtual bool deleteName(const std::string& name);
    // Back to the top with the first slot selected and its profile chosen; the events say
    // where the list stands.
    void refresh();

    // --- Serializable ---
    // The slots' labels follow the names and the scroll offset every frame.
    bool updateState() override;
    // "maxLength": the longest name that may be typed.
    bool setParam(const std::string& name, const std::string& value) override;
    // A slot's rectangle, else the composite's test.
    bool isInside(int x, int y) const override;
    // The slot under the point, so that clicks and hover reach it directly.
    Serializable* getObjectAt(int x, int y) override;
    // The slots, then the children over them.
    bool draw(const SDL_Rect* clip) override;
    // A click on a child; a change of the selected name is announced.
    bool onLDown(int x, int y) override;
    void sleep() override;
    void wakeUp() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    std::vector<RosterPosition*> positions_; // owned: the slots, top to bottom
    unsigned int startPosition_ = 0;         // index of the name in the first slot
    unsigned int maxNameLength_ = 0;         // longest profile name that may be typed
    std::vector<std::string> names_;         // run-time only: the profile names
};

} // namespace vantor
