#include "scene/gameplay/Container.h"

#include "scene/core/ArchiveTypes.h"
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

template <class Archive>
void Container::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("locked_", locked_);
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

VANTOR_INSTANTIATE_SERIALIZE(vantor::Container)
