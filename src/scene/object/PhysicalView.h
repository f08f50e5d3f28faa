#pragma once

#include "scene/base/InstalledView.h"

namespace boost::archive {
class binary_oarchive;
} // namespace boost::archive

namespace vantor {

class IPhysical;
class Physical;
class SnapshotIArchive;

// What a drawable asks of the physics body it owns, whose class sits above the objects: the
// physics installs its view when the program starts. Only the physics makes bodies, so
// without it no drawable has one. A drawable's record still holds the body's pointer, which
// only the physics can write and read: doing so without the view ends the process saying so.
class PhysicalView : public InstalledView<PhysicalView> {
public:
    virtual ~PhysicalView() = default;

    // The body as the physics side of a drawable.
    virtual IPhysical* asBody(Physical* /*body*/) const { return nullptr; }
    virtual void destroy(Physical* /*body*/) const {}
    virtual void wakeUp(Physical* /*body*/) const {}
    virtual void sleep(Physical* /*body*/) const {}
    // Writes or reads the pointer to the body (null for none) as a drawable's field.
    virtual void serializeBody(boost::archive::binary_oarchive& ar, Physical*& body) const;
    virtual void serializeBody(SnapshotIArchive& ar, Physical*& body) const;
};

} // namespace vantor
