/*
 * Shows the player profiles' names through a fixed row of slots and keeps the profile manager on
 * the selected one. Slot i stands for names_[startPosition_ + i], and updateState renews the
 * labels from that. The selection is a flag on a slot, not a stored name, so scrolling under a
 * selected slot changes the chosen player. Code that may change it therefore reads the name first,
 * makes the change and passes the old name to reselect. When addName and deleteName succeed they
 * end in refresh, which goes back to the top and presses the first slot.
 */
#include "scene/gui/Roster.h"

#include <algorithm>
#include <cstdio>

#include "scene/core/ProfileManager.h"
#include "scene/gui/EditBox.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"

namespace vantor {

namespace {

// The selection moved to another name (or to none): the menu hears of it.
void postSelected(const Roster& roster, const std::string& name)
{
    ObjectManager::postEvent(Event(roster.getName(), ObjectEvent::ValueChanged, 0, "", "startscene", name));
}

// Rules match the destination but not the value: the two forms of event 54 differ in
// where they carry their word, so a rule can wait for the top alone.
void postAtTop(const Roster& roster, bool atTop)
{
    if (atTop)
        ObjectManager::postEvent(Event(roster.getName(), ObjectEvent::ScrollAtTop, 0, "true", "", ""));
    else
        ObjectManager::postEvent(Event(roster.getName(), ObjectEvent::ScrollAtTop, 0, "", "", "false"));
}

void postAtEnd(const Roster& roster, bool atEnd)
{
    ObjectManager::postEvent(Event(roster.getName(), ObjectEvent::ScrollAtBottom, 0, "", "", atEnd ? "true" : "false"));
}

// The selection after a change: announced when it differs, and always passed on to the
// profile manager.
void reselect(const Roster& roster, const std::string& before)
{
    // The new name is worked out from the slots, so the old one must be read ahead of the change.
    // The new name is empty when nothing is selected, and is passed on even then.
    const std::string after = roster.getSelectedName();
    if (after != before)
        postSelected(roster, after);
    ProfileManager::instance().selectProfile(after);
}

} // namespace

RosterPosition::RosterPosition() = default;

RosterPosition::~RosterPosition()
{
    delete disabled_;
    delete selected_;
    delete enabled_;
    delete hovered_;
}

bool RosterPosition::onLDown(int x, int y)
{
    // An unlinked or inactive slot still takes the press, without changing the selection.
    if (roster_ == nullptr || !isActive_)
        return true;
    const std::string before = roster_->getSelectedName();
    roster_->deselectAll();
    isSelected_ = true;
    reselect(*roster_, before);
    return DynamicObject::onLDown(x, y);
}

template <class F>
static void forEachImage(RosterPosition& slot, F f)
{
    for (Blitable* image : {slot.disabled_, slot.enabled_, slot.selected_, slot.hovered_})
        if (image != nullptr)
            f(*image);
}

double RosterPosition::moveX(double dx)
{
    forEachImage(*this, [dx](Blitable& image) { image.moveX(dx); });
    return 0.0;
}

double RosterPosition::moveY(double dy)
{
    forEachImage(*this, [dy](Blitable& image) { image.moveY(dy); });
    return 0.0;
}

bool RosterPosition::setX(double x)
{
    forEachImage(*this, [x](Blitable& image) { image.setX(x); });
    return true;
}

bool RosterPosition::setY(double y)
{
    forEachImage(*this, [y](Blitable& image) { image.setY(y); });
    return true;
}

bool RosterPosition::isInside(int x, int y) const
{
    return slotPosition_.contains(x, y);
}

Blitable* RosterPosition::stateImage() const
{
    // The order settles overlaps: inactive wins over selected, and selected over hovered. A
    // picture may be null, and draw then skips it.
    if (!isActive_)
        return disabled_;
    if (isSelected_)
        return selected_;
    return isHovered_ ? hovered_ : enabled_;
}

bool RosterPosition::draw(const SDL_Rect* clip)
{
    if (Blitable* image = stateImage())
        image->drawClipped(clip);
    if (!isActive_)
        return true;
    return printMenuText(slotPosition_, label_, isSelected_ ? "roster_afcolor" : "roster_fcolor");
}

bool RosterPosition::onMouseOver()
{
    isHovered_ = true;
    return DynamicObject::onMouseOver();
}

bool RosterPosition::onMouseOut()
{
    isHovered_ = false;
    return DynamicObject::onMouseOut();
}

void RosterPosition::sleep()
{
    Blitable::sleep();
    forEachImage(*this, [](Blitable& image) { image.sleep(); });
}

void RosterPosition::wakeUp()
{
    Blitable::wakeUp();
    forEachImage(*this, [](Blitable& image) { image.wakeUp(); });
}

Roster::Roster() = default;

Roster::~Roster()
{
    for (RosterPosition* position : positions_) {
        if (position == nullptr)
            continue;
        delete position;
    }
    positions_.clear();
}

void Roster::setMaxNameLength(unsigned int length)
{
    maxNameLength_ = length;
    for (Serializable* child : objects_)
        if (child != nullptr && child->getType() == EditBox::OT_EDITBOX)
            if (auto* box = dynamic_cast<EditBox*>(child))
                box->setMaxLength(length);
}

void Roster::loadNames()
{
    // Replaces the list without a refresh: labels follow at the next updateState, but nothing is
    // selected or announced here.
    names_ = ProfileManager::instance().getProfileNames();
}

void Roster::scrollUp()
{
    const std::string before = getSelectedName();
    // With 6 names and 4 slots the start runs from 0 to 2. A step from 2 to 1 leaves 1 + 4 < 6, so
    // the end is no longer in view. The top is announced even if the list already stood there.
    if (startPosition_ > 0) {
        --startPosition_;
        if (startPosition_ + positions_.size() < names_.size())
            postAtEnd(*this, false);
    }
    if (startPosition_ == 0)
        postAtTop(*this, true);
    reselect(*this, before);
}

void Roster::scrollDown()
{
    const std::string before = getSelectedName();
    if (startPosition_ + positions_.size() < names_.size()) {
        ++startPosition_;
        postAtTop(*this, false);
        if (startPosition_ + positions_.size() >= names_.size())
            postAtEnd(*this, true);
    }
    reselect(*this, before);
}

void Roster::deselectAll()
{
    for (RosterPosition* position : positions_)
        if (position != nullptr)
            position->isSelected_ = false;
}

std::string Roster::getSelectedName() const
{
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        const RosterPosition* position = positions_[i];
        // A selected slot can lie past a list that has just shrunk, until updateState clears its
        // flag, so the index is checked.
        if (position != nullptr && position->isSelected_ && startPosition_ + i < names_.size())
            return names_[startPosition_ + i];
    }
    return {};
}

bool Roster::addName(const std::string& name)
{
    if (std::find(names_.begin(), names_.end(), name) != names_.end())
        return false;
    // A name the profile manager refuses (not a valid file name, a save already there)
    // would list a player that has no profile.
    if (!ProfileManager::instance().createProfile(name))
        return false;
    // Being in front, the new name is the one refresh selects.
    names_.insert(names_.begin(), name);
    refresh();
    return true;
}

bool Roster::deleteName(const std::string& name)
{
    const auto listed = std::find(names_.begin(), names_.end(), name);
    // The last name left cannot be deleted, so a deletion never empties the list.
    if (names_.size() < 2 || listed == names_.end())
        return false;
    names_.erase(listed);
    ProfileManager::instance().deleteProfile(name);
    refresh();
    return true;
}

void Roster::refresh()
{
    // Slots are activated here, ahead of updateState, because an inactive slot ignores the press
    // below. With 2 names and 4 slots the first two are switched on.
    const std::size_t shown = std::min(names_.size(), positions_.size());
    for (std::size_t i = 0; i < shown; ++i)
        if (positions_[i] != nullptr)
            positions_[i]->isActive_ = true;
    startPosition_ = 0;
    postAtTop(*this, true);
    if (positions_.empty()) {
        postAtEnd(*this, true);
        return;
    }
    // A click on the first slot selects it, as the player would.
    if (positions_.front() != nullptr)
        positions_.front()->onLDown(0, 0);
    // The press announced the name only if it changed; from here the menu is told in any case.
    const std::string selected = getSelectedName();
    ProfileManager::instance().selectProfile(selected);
    postSelected(*this, selected);
    postAtEnd(*this, names_.size() <= positions_.size());
}

bool Roster::updateState()
{
    const std::size_t slots = positions_.size();
    // Keeps the window on the list after names went away: with 5 names and 4 slots a start of 2
    // becomes 1. The subtraction is unsigned and is made only when names outnumber slots, so it
    // cannot wrap.
    if (names_.size() > slots)
        startPosition_ = std::min<unsigned int>(startPosition_, static_cast<unsigned int>(names_.size() - slots));
    else
        startPosition_ = 0;
    for (std::size_t i = 0; i < slots; ++i) {
        RosterPosition* slot = positions_[i];
        if (slot == nullptr)
            continue;
        if (startPosition_ + i < names_.size()) {
            slot->isActive_ = true;
            slot->label_ = names_[startPosition_ + i];
        } else {
            // A slot past the names loses its selection silently, with no event.
            slot->isActive_ = false;
            slot->isSelected_ = false;
            slot->label_.clear();
        }
    }
    return Blitable::updateState();
}

bool Roster::setParam(const std::string& name, const std::string& value)
{
    unsigned int length = 0;
    if (name == "maxLength") {
        if (std::sscanf(value.c_str(), "%u", &length) == 1)
            maxNameLength_ = length;
        // An unreadable length keeps the old one, which is sent to the edit boxes again.
        setMaxNameLength(maxNameLength_);
    }
    return CompositeObject::setParam(name, value);
}

bool Roster::isInside(int x, int y) const
{
    for (const RosterPosition* slot : positions_)
        if (slot != nullptr && slot->isInside(x, y))
            return true;
    return CompositeObject::isInside(x, y);
}

Serializable* Roster::getObjectAt(int x, int y)
{
    // Slots are asked before the composite, and the slot itself is returned so that the press
    // reaches its onLDown.
    for (RosterPosition* slot : positions_)
        if (slot != nullptr && slot->isInside(x, y))
            return slot;
    return CompositeObject::getObjectAt(x, y);
}

bool Roster::draw(const SDL_Rect* clip)
{
    for (RosterPosition* slot : positions_)
        if (slot != nullptr)
            slot->draw(clip);
    return CompositeObject::draw(clip);
}

bool Roster::onLDown(int x, int y)
{
    const std::string before = getSelectedName();
    // The selection may change while the composite handles the press, so the name was read before
    // and is compared after.
    const bool taken = CompositeObject::onLDown(x, y);
    reselect(*this, before);
    return taken;
}

void Roster::sleep()
{
    CompositeObject::sleep();
    for (RosterPosition* slot : positions_)
        if (slot != nullptr)
            slot->sleep();
}

void Roster::wakeUp()
{
    CompositeObject::wakeUp();
    for (RosterPosition* slot : positions_)
        if (slot != nullptr)
            slot->wakeUp();
}

template <class Archive>
void RosterPosition::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    // label_, isActive_ and isSelected_ are not in this list; updateState sets the first two from
    // the names. slotPosition_ is stored under the name "position_".
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    serializeOwners(ar, "disabled_", disabled_);
    serializeOwners(ar, "enabled_", enabled_);
    serializeOwners(ar, "hovered_", hovered_);
    serializeOwners(ar, "selected_", selected_);
    ar& make_nvp("position_", slotPosition_);
    serializeReferences(ar, "roster_", roster_);
}

template <class Archive>
void Roster::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    // names_ is not stored: loadNames fetches it from the profile manager, and updateState fits
    // the stored start to it.
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    serializeOwners(ar, "positions_", positions_);
    ar& make_nvp("maxNameLength_", maxNameLength_);
    ar& make_nvp("startPosition_", startPosition_);
}

} // namespace vantor

// The serialize templates are defined in this source file, so they are instantiated here for use
// elsewhere.
VANTOR_INSTANTIATE_SERIALIZE(vantor::RosterPosition)
VANTOR_INSTANTIATE_SERIALIZE(vantor::Roster)
