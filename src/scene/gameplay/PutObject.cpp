#include "scene/gameplay/PutObject.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace vantor {

PutObject::PutObject() = default;

PutObject::~PutObject()
{
    for (Serializable* object : objectsOverride_)
        delete object;
    delete zone_;
}

bool PutObject::isComplete() const
{
    return std::all_of(serializeCollection_.begin(), serializeCollection_.end(),
                       [](bool placed) { return placed; });
}

bool PutObject::removeObject(Serializable* object)
{
    const auto it = std::find(objects_.rbegin(), objects_.rend(), object);
    if (it == objects_.rend())
        return false;
    const auto index = static_cast<std::size_t>(std::distance(it, objects_.rend()) - 1);
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
    if (index < serializeCollection_.size())
        serializeCollection_.erase(serializeCollection_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool PutObject::enable()
{
    if (zone_ != nullptr)
        zone_->enable();
    return CompositeObject::enable();
}

bool PutObject::disable()
{
    if (zone_ != nullptr)
        zone_->disable();
    return CompositeObject::disable();
}

} // namespace vantor
