#include "scene/gui/Roster.h"

#include <algorithm>

#include "scene/core/ArchiveTypes.h"
#include "scene/core/ProfileManager.h"
#include "scene/logic/ObjectManager.h"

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
    if (roster_ == nullptr || !isActive_)
        return true;
    const std::string before = roster_->getSelectedName();
    roster_->deselectAll();
    isSelected_ = true;
    reselect(*roster_, before);
    return DynamicObject::onLDown(x, y);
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

void Roster::loadNames()
{
    names_ = ProfileManager::instance().getProfileNames();
}

void Roster::scrollUp()
{
    const std::string before = getSelectedName();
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
    names_.insert(names_.begin(), name);
    refresh();
    return true;
}

bool Roster::deleteName(const std::string& name)
{
    const auto listed = std::find(names_.begin(), names_.end(), name);
    if (names_.size() < 2 || listed == names_.end())
        return false;
    names_.erase(listed);
    ProfileManager::instance().deleteProfile(name);
    refresh();
    return true;
}

void Roster::refresh()
{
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
    const std::string selected = getSelectedName();
    ProfileManager::instance().selectProfile(selected);
    postSelected(*this, selected);
    postAtEnd(*this, names_.size() <= positions_.size());
}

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
    serializeReferences(ar, "roster_", roster_);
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

VANTOR_INSTANTIATE_SERIALIZE(vantor::RosterPosition)
VANTOR_INSTANTIATE_SERIALIZE(vantor::Roster)
