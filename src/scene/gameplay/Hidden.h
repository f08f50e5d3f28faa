#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "scene/base/Vectors.h"
#include "scene/gameplay/HiddenSet.h"
#include "scene/object/CompositeObject.h"

namespace vantor {

// The hidden-object list: named sets of items to find, at most one of them current, drawn
// as lines of names that are struck off as their objects are found. The scene manager
// holds the one list.
class Hidden : public virtual CompositeObject {
public:
    // Named "hidden"; no sets, no lines, no current set. The level brings its object
    // type (47), which picks its default sounds ("hidden_pick_up").
    Hidden();
    ~Hidden() override;

    // --- what rules do with the sets; an unknown set name changes nothing ---
    // Inits the set with count (HiddenSet::init), marks it prepared and stores the
    // compact-names option; false for an unknown set.
    virtual bool initSet(const std::string& name, int count, bool compactNames);
    // initSet, then shuffleSet; false for an unknown set.
    virtual bool startSet(const std::string& name, int count, bool compactNames);
    // Makes a prepared, unfinished set current, waiting items named on its blank lines;
    // false (the current set kept) otherwise.
    virtual bool activateSet(const std::string& name);
    // No set is current.
    virtual void deactivateSet();
    // The set loses its preparation and every item is reset; an empty name resets the
    // first set by name. The second text is not used.
    virtual void resetSet(const std::string& name, const std::string& unused);
    // Random order, items marked first_ heading the list, then the open items on top.
    virtual void shuffleSet(const std::string& name);
    // The current set when it is prepared, else null.
    virtual HiddenSet* getCurrentSet();
    virtual void setCompactNames(const std::string& name, bool compactNames);
    // A clicked object of the current set that stands on a shown line is found: its found
    // sequence starts, the list sounds, every line it completes gets its out-effect, waiting
    // items take the completed lines and a finished set is reported and closed. The name is
    // cut at its first "#". False when the name is on no shown line.
    virtual bool markFound(const std::string& name);
    // Whether the name (cut at its first "#") is the key of an item on a shown line.
    virtual bool isListed(const std::string& name);
    // The item of the current set drawn on that line; null for a blank line, a line the
    // list does not have or no current set.
    const HiddenItem* itemOnLine(std::size_t line) const;
    // Up to count distinct random objects of the current set that are still to be found
    // start blinking, their pending steps dropped; false without a current set. Found
    // objects are left out, so a hint never cuts a found sequence short.
    virtual bool hintRandomObjects(int count);

    // Whether an activated object of exactly that name counts in the current set (flag
    // true; false without a current set) or in any set (flag false).
    bool hasObject(const std::string& name, bool currentSetOnly) const;

    // --- Serializable ---
    // The composite part, then the labels of the shown lines in the "hidden_*" font and
    // colours, centred on their boxes.
    bool draw(const SDL_Rect* clip) override;
    // No sets, no lines, no current set; then the composite's own children go.
    bool clearChildren() override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    std::map<std::string, HiddenSet> repo_; // the sets by name
    std::vector<VT_Rect> lines_;            // one box per line shown at once
    std::string currSet_;                   // empty when no set is current

private:
    // The set currSet_ names, prepared or not (finding, hints and drawing take it so).
    HiddenSet* namedCurrentSet();
    // The line number of the first shown item whose object has that name, with the item's
    // position in the set; false when none has.
    bool findShownObject(HiddenSet& set, const std::string& name, std::size_t& line, std::size_t& position) const;
    void playOutEffect(std::size_t line);
};

} // namespace vantor
