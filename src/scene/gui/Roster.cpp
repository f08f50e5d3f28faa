#include "scene/gui/Roster.h"

#include <algorithm>

#include "scene/core/ProfileManager.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/ObjectManager.h"

namespace vantor {

namespace {

// The roster's announcements (source: the roster's name).
constexpr auto EVENT_LAST_NAME_SHOWN = static_cast<ObjectEvent>(52); // value "true" or "false"
constexpr auto EVENT_AT_TOP = static_cast<ObjectEvent>(54);          // destination "true"
constexpr auto EVENT_SELECTION = static_cast<ObjectEvent>(64);       // value: the selected name
// The module the selection event carries.
constexpr const char* SELECTION_MODULE = "startscene";

void post(const Roster& roster, ObjectEvent type, const std::string& dst, const std::string& module,
          const std::string& value)
{
    ObjectManager::postEvent(Event(roster.getName(), type, 0, dst, module, value));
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
    const std::string after = roster_->getSelectedName();
    if (after != before)
        roster_->postSelection(after);
    ProfileManager::instance().selectProfile(after);
    return DynamicObject::onLDown(x, y);
}

Roster::Roster() = default;

Roster::~Roster()
{
    for (RosterPosition* position : positions_) {
        if (position == nullptr)
            continue;
        // The slots are hovered like any object: the cursor must not keep one.
        Cursor::forget(position);
        delete position;
    }
    positions_.clear();
}

void Roster::loadNames()
{
    names_ = ProfileManager::instance().getProfileNames();
}

void Roster::deselectAll()
{
    for (RosterPosition* slot : positions_)
        if (slot != nullptr)
            slot->isSelected_ = false;
}

std::string Roster::getSelectedName() const
{
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        const RosterPosition* slot = positions_[i];
        if (slot == nullptr || !slot->isSelected_)
            continue;
        const std::size_t at = startPosition_ + i;
        if (at < names_.size())
            return names_[at];
    }
    return std::string();
}

void Roster::postSelection(const std::string& name) const
{
    post(*this, EVENT_SELECTION, std::string(), SELECTION_MODULE, name);
}

void Roster::refresh()
{
    const std::size_t shown = std::min(names_.size(), positions_.size());
    for (std::size_t i = 0; i < shown; ++i)
        if (positions_[i] != nullptr)
            positions_[i]->isActive_ = true;
    startPosition_ = 0;
    post(*this, EVENT_AT_TOP, "true", std::string(), std::string());
    if (positions_.empty() || positions_.front() == nullptr) {
        post(*this, EVENT_LAST_NAME_SHOWN, std::string(), std::string(), "true");
        return;
    }
    positions_.front()->onLDown(0, 0);
    const std::string selected = getSelectedName();
    ProfileManager::instance().selectProfile(selected);
    postSelection(selected);
    post(*this, EVENT_LAST_NAME_SHOWN, std::string(), std::string(), names_.size() > positions_.size() ? "false" : "true");
}

} // namespace vantor
