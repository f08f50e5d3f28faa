#include "scene/gameplay/DoorObject.h"

#include "scene/core/ArchiveTypes.h"

namespace vantor {

DoorObject::DoorObject() = default;

DoorObject::~DoorObject()
{
    for (DynamicObject* keyhole : keyholes_)
        delete keyhole;
    for (DynamicObject* frame : doorframes_)
        delete frame;
}

template <class Archive>
void DoorObject::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("doorframes_", doorframes_);
    ar& make_nvp("keyholes_", keyholes_);
    ar& make_nvp("frameDelay_", frameDelay_);
    ar& make_nvp("curFrame_", curFrame_);
    ar& make_nvp("locked_", locked_);
    ar& make_nvp("firstSwitch_", firstSwitch_);
    ar& make_nvp("repeat_", repeat_);
    ar& make_nvp("keepKeys_", keepKeys_);
    ar& make_nvp("keysOnly_", keysOnly_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::DoorObject)
