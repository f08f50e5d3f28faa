/*
 * Presents a set of moving parts to the rest of the scene as one object. Reading a container
 * subscribes it to its parts' names, so their events arrive in onEvent and leave again under the
 * container's own name. The lock is kept twice, as locked_ here and as a flag in the parts, and
 * lock, unlock and the read path bring the two into step. A press goes to the child under the
 * point.
 */
#include "scene/gameplay/Container.h"

#include "scene/gameplay/ContainerObject.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"

namespace vantor {

namespace {

void postFrom(const std::string& source, ObjectEvent type)
{
    ObjectManager::postEvent(Event(source, type, 0, "", "", ""));
}

} // namespace

Container::Container() = default;

Container::~Container()
{
    // The manager was handed this pointer under the parts' names, so it has to be withdrawn before
    // the object is gone.
    ObjectManager::removeObserver(this);
}

void Container::observeParts()
{
    // Covers the parts present at this moment; one added later goes unheard until this runs again.
    for (const Serializable* part : objects_)
        if (part != nullptr && part->getType() == OT_CONTAINEROBJECT)
            ObjectManager::addObserver(part->getName(), this);
}

bool Container::isComplete() const
{
    for (const Serializable* part : objects_)
        if (part != nullptr && part->getType() == OT_CONTAINEROBJECT && part->getStatus() != OpenState::OPEN)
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
    // The parts' flag is derived from locked_, so both the children and locked_ must have been
    // read by now.
    if constexpr (Archive::is_loading::value) {
        observeParts();
        // Read, not played: the pointer's look is no business of a read.
        for (ContainerObject* part : parts())
            part->heldShut_ = locked_;
    }
}

bool Container::updateState()
{
    Blitable::updateState();
    return true;
}

void Container::onEvent(Event event)
{
    const ObjectEvent type = event.type_;
    // With a single part there is nothing to combine, so Opening and Closing pass through as well.
    if (countContainers() == 1) {
        postFrom(getName(), type);
        return;
    }
    if (type == ObjectEvent::FullyOpen && isComplete()) {
        postFrom(getName(), ObjectEvent::FullyOpen);
    } else if (type == ObjectEvent::FullyClosed) {
        // The part that has just closed is counted too. With three parts open, the first to close
        // gives 1 and is reported; the second gives 2 and stays silent.
        int closed = 0;
        for (const Serializable* part : objects_)
            if (part != nullptr && part->getType() == OT_CONTAINEROBJECT && part->getStatus() == OpenState::CLOSED)
                ++closed;
        if (closed == 1)
            postFrom(getName(), ObjectEvent::FullyClosed);
    }
}

bool Container::setParam(const std::string& name, const std::string& value)
{
    const bool result = CompositeObject::setParam(name, value);
    if (countContainers() == 1)
        for (ContainerObject* part : parts())
            part->ContainerObject::setParam(name, value);
    return result;
}

bool Container::isInside(int x, int y) const
{
    if (!isSensitive())
        return false;
    return Clickable::isInside(x, y) || CompositeObject::isInside(x, y);
}

Serializable* Container::getObjectAt(int x, int y)
{
    if (Serializable* child = CompositeObject::getObjectAt(x, y))
        return child;
    return Container::isInside(x, y) ? this : nullptr;
}

bool Container::draw(const SDL_Rect* clip)
{
    return CompositeObject::draw(clip);
}

bool Container::onLDown(int x, int y)
{
    // The composite's search is called by name because the container's own getObjectAt can return
    // this, and the press would then call itself without end.
    Serializable* child = CompositeObject::getObjectAt(x, y);
    if (child == nullptr)
        return false;
    if (child->getType() == OT_CONTAINEROBJECT && locked_)
        return false;
    return child->onLDown(x, y);
}

std::string Container::getXmlAttributes() const
{
    return CompositeObject::getXmlAttributes();
}

bool Container::lock()
{
    locked_ = true;
    for (ContainerObject* part : parts())
        part->holdShut(true);
    return true;
}

bool Container::unlock()
{
    locked_ = false;
    for (ContainerObject* part : parts())
        part->holdShut(false);
    return true;
}

std::vector<ContainerObject*> Container::parts() const
{
    std::vector<ContainerObject*> found;
    // A child must have both the class and the type number to count as a moving part.
    for (Serializable* child : objects_)
        if (auto* part = dynamic_cast<ContainerObject*>(child);
            part != nullptr && child->getType() == OT_CONTAINEROBJECT)
            found.push_back(part);
    return found;
}

} // namespace vantor

// The serialize body is visible only in this source file, so its instantiations have to be made
// here.
VANTOR_INSTANTIATE_SERIALIZE(vantor::Container)
