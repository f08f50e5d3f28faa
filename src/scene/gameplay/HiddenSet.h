#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/object/Serializable.h"

namespace vantor {

// One scene object that counts towards a line of the hidden-object list.
struct HiddenObject {
    Serializable* object_ = nullptr; // not owned: its scene owns it
    bool activated_ = false;         // the object counts for its item
    bool collected_ = false;         // the object has been found

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);
};

// One line of the hidden-object list: a name and the scene objects that must all be found.
struct HiddenItem {
    std::string name_;            // the key rules and clicks compare against
    std::string wname_;           // the label drawn in the list
    bool initted_ = false;        // chosen by the last init
    bool active_ = false;         // in play
    bool persistent_ = false;     // every init chooses it
    bool inventory_ = false;      // found objects go to the inventory instead of vanishing
    bool hide_ = false;           // activating and resetting leave its objects hidden
    bool colorAlternate_ = false; // drawn in the alternate colour
    bool first_ = false;          // a shuffle keeps it at the top
    std::vector<HiddenObject> objects_;

    // Objects that count, and those of them found.
    std::size_t activatedCount() const;
    std::size_t foundCount() const;
    // Chosen, in play and not all of its counting objects found: its line is shown.
    bool isOpen() const { return initted_ && active_ && foundCount() < activatedCount(); }

    // Chosen and in play: every object counts again and, unless the item hides its
    // objects, becomes visible, enabled and clickable (with hide_ all three go).
    void activate();
    // Out of play: no object counts; the objects stay in the scene as disabled scenery, or
    // vanish with hide_. An object already in the inventory panel is the player's now and
    // keeps its flags: it stays takeable there, as one still flying in becomes when it lands.
    void reset();

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);
};

// A named list of items to find; at most one set of the hidden-object list is current.
struct HiddenSet {
    std::string name_;
    std::vector<HiddenItem> items_; // in display order
    bool initted_ = false;          // prepared by an init
    bool compactNames_ = false;     // names too wide for their line are drawn smaller

    // Chooses up to count of the items no earlier init chose: every persistent one (even
    // beyond the count), then random others; the rest are reset. -1 and 0 choose the
    // persistent items only. Then the open items move to the top.
    void init(int count);
    // Open items move to the top of the list, keeping their order.
    void compact();
    // Items whose line is shown or waiting.
    std::size_t openCount() const;
    // Each of the first `lines` items that is no longer open gives its place to the first
    // open item waiting below them, while any waits: the list shows no blank line while
    // things wait. Only the items' flags are read, never their objects.
    void fillBlankLines(std::size_t lines);
    // Every object of that name, in any item and whether it counts or not, is found and
    // starts its found sequence: it leaves the scene for the panel's top layer, pulses and
    // then flies into the inventory (items marked inventory_) or vanishes.
    void markObjectsFound(const std::string& name);
    // Nothing left to find: no object counts without being found (also when none counts).
    bool isFinished() const;
    // What a set no play leaves is damaged by, or "" for a sound one: every item in play was
    // chosen by an init, and every object that counts for its item is there to be found.
    // Either damage leaves a list that can never finish.
    std::string damage() const;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);
};

} // namespace vantor
