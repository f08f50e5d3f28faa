#include "scene/gameplay/Hidden.h"

#include <algorithm>
#include <cstdlib>

#include "scene/core/ArchiveTypes.h"
#include "scene/logic/Stepper.h"

namespace vantor {

namespace {

bool setHasObject(const HiddenSet& set, const std::string& name)
{
    for (const HiddenItem& item : set.items_)
        for (const HiddenObject& entry : item.objects_)
            if (entry.activated_ && entry.object_ != nullptr && entry.object_->getName() == name)
                return true;
    return false;
}

} // namespace

Hidden::Hidden() : Serializable("hidden") {}

Hidden::~Hidden() = default;

bool Hidden::initSet(const std::string& name, int count, bool compactNames)
{
    const auto set = repo_.find(name);
    if (set == repo_.end())
        return false;
    set->second.init(count);
    set->second.initted_ = true;
    set->second.compactNames_ = compactNames;
    return set->second.initted_;
}

bool Hidden::startSet(const std::string& name, int count, bool compactNames)
{
    if (repo_.find(name) == repo_.end() || !initSet(name, count, compactNames))
        return false;
    shuffleSet(name);
    return true;
}

bool Hidden::activateSet(const std::string& name)
{
    const auto set = repo_.find(name);
    if (set == repo_.end() || !set->second.initted_ || set->second.isFinished())
        return false;
    currSet_ = name;
    return true;
}

void Hidden::deactivateSet()
{
    currSet_.clear();
}

void Hidden::resetSet(const std::string& name, const std::string& /*unused*/)
{
    const auto set = name.empty() ? repo_.begin() : repo_.find(name);
    if (set == repo_.end())
        return;
    set->second.initted_ = false;
    for (HiddenItem& item : set->second.items_)
        item.reset();
}

void Hidden::shuffleSet(const std::string& name)
{
    const auto found = repo_.find(name);
    if (found == repo_.end())
        return;
    std::vector<HiddenItem>& items = found->second.items_;
    for (std::size_t i = 0; i < items.size(); ++i)
        std::swap(items[static_cast<std::size_t>(std::rand()) % items.size()], items[i]);
    std::size_t first = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].first_)
            std::swap(items[first++], items[i]);
    found->second.compact();
}

HiddenSet* Hidden::getCurrentSet()
{
    const auto set = currSet_.empty() ? repo_.end() : repo_.find(currSet_);
    return set != repo_.end() && set->second.initted_ ? &set->second : nullptr;
}

void Hidden::setCompactNames(const std::string& name, bool compactNames)
{
    const auto set = repo_.find(name);
    if (set != repo_.end())
        set->second.compactNames_ = compactNames;
}

bool Hidden::hintRandomObjects(int count)
{
    // The current set is taken as named, prepared or not, as finding and drawing take it.
    const auto set = currSet_.empty() ? repo_.end() : repo_.find(currSet_);
    if (set == repo_.end())
        return false;
    std::vector<Serializable*> candidates;
    for (const HiddenItem& item : set->second.items_)
        for (const HiddenObject& entry : item.objects_)
            if (entry.activated_)
                candidates.push_back(entry.object_);
    for (int left = count; left > 0 && !candidates.empty(); --left) {
        const std::size_t k = static_cast<std::size_t>(std::rand()) % candidates.size();
        Serializable* chosen = candidates[k];
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
        if (chosen == nullptr)
            continue;
        chosen->clearSteps();
        chosen->addStep(Step(ST_BLINK, 0));
    }
    return true;
}

bool Hidden::hasObject(const std::string& name, bool currentSetOnly) const
{
    if (currentSetOnly) {
        const auto current = repo_.find(currSet_);
        return current != repo_.end() && setHasObject(current->second, name);
    }
    for (const auto& [setName, set] : repo_)
        if (setHasObject(set, name))
            return true;
    return false;
}

bool Hidden::clearChildren()
{
    repo_.clear();
    lines_.clear();
    currSet_.clear();
    return CompositeObject::clearChildren();
}

template <class Archive>
void Hidden::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("currSet_", currSet_);
    ar& make_nvp("repo_", repo_);
    ar& make_nvp("lines_", lines_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::Hidden)
