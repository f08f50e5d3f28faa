#include "scene/gameplay/Container.h"

#include "scene/gameplay/ContainerObject.h"

namespace vantor {

Container::Container() = default;

Container::~Container() = default;

bool Container::isComplete() const
{
    for (const Serializable* part : objects_)
        if (part != nullptr && part->getType() == OT_CONTAINEROBJECT && part->getStatus() != 3)
            return false;
    return true;
}

bool Container::hasUncollected() const
{
    for (Serializable* child : objects_) {
        const auto* part = dynamic_cast<const ContainerObject*>(child);
        if (part != nullptr && part->hasUncollected())
            return true;
    }
    return false;
}

bool Container::lock()
{
    locked_ = true;
    return true;
}

bool Container::unlock()
{
    locked_ = false;
    return true;
}

} // namespace vantor
