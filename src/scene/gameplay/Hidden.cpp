#include "scene/gameplay/Hidden.h"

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

} // namespace vantor
