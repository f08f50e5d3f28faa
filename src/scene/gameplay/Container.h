#pragma once

#include <cstdint>
#include <vector>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include "scene/object/CompositeObject.h"
#include "scene/object/Event.h"

namespace vantor {

class ContainerObject;

// A piece of furniture whose children are its moving parts (container objects): it routes
// clicks to the part under the pointer, blocks its parts while locked and reports their
// opening and closing under its own name: it observes its parts' names, and the rules hear
// of it as of one object.
class Container : public virtual CompositeObject {
public:
    // The object type of a container's moving parts, "OT_CONTAINEROBJECT".
    static constexpr std::int32_t OT_CONTAINEROBJECT = 10;

    // Named "undefined"; the lock comes from the snapshot.
    Container();
    ~Container() override;

    // --- own virtual operations ---
    virtual bool isLocked() const { return locked_; }
    // Every moving part stands open (OpenState::OPEN); a container without parts is complete.
    virtual bool isComplete() const;
    // Some part still holds an item to collect.
    virtual bool hasUncollected() const;
    // The number of children that are container objects.
    virtual int countContainers() const { return countObjects(OT_CONTAINEROBJECT); }

    // --- Serializable ---
    bool updateState() override;
    // A part's event, observed under the part's name: one part's events are renamed to the
    // container; of several parts, "all open" (37) and "first closed again" (8).
    void onEvent(Event event) override;
    // The composite's properties; a container of one part hands them to that part too.
    bool setParam(const std::string& name, const std::string& value) override;
    // Set or clear the lock, holding the parts shut or letting them go; true, also when it
    // was already so. No event.
    bool lock() override;
    bool unlock() override;
    bool isInside(int x, int y) const override;
    // The child under the point, a part of a locked container too (an item used there names
    // the part), else the container itself.
    Serializable* getObjectAt(int x, int y) override;
    bool draw(const SDL_Rect* clip) override;
    // The child under the point takes the press; a part of a locked container refuses it,
    // items lying in it do not. The scene hands a press straight to the part it finds, which
    // keeps the lock itself (ContainerObject::heldShut_).
    bool onLDown(int x, int y) override;
    std::string getXmlAttributes() const override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    // Listens to the parts' events under their names; done when the container is read.
    void observeParts();

    bool locked_ = false;

private:
    // The children that are moving parts.
    std::vector<ContainerObject*> parts() const;
};

} // namespace vantor
