#include "scene/gameplay/DoorObject.h"

namespace vantor {

DoorObject::DoorObject() = default;

DoorObject::~DoorObject()
{
    for (DynamicObject* keyhole : keyholes_)
        delete keyhole;
    for (DynamicObject* frame : doorframes_)
        delete frame;
}

} // namespace vantor
