/*
 * Runs a puzzle whose moving parts must each be clicked while they lie inside their own zone.
 * PuzzleLock::update has each element compare its part with the flags kept from the last tracked
 * frame, so motion and zone events go out only on a change. Clicks come separately, through
 * ObjectManager to onEvent, which locks the element or spends an attempt. The lock reads the
 * elements' done flags and latches its own once all are set. Elements live by value in a vector,
 * so construction, copying, loading and destruction must keep their observer registration in step.
 */
#include "scene/puzzles/PuzzleLock.h"

#include <algorithm>
#include <cstdio>

#include "scene/base/Logger.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/DynamicObject.h"
#include "scene/puzzles/PuzzleRange.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/PuzzleLock";
constexpr int HINT_LEVEL = 9;
// What a lock reports, by the kinds the level's rules listen for.
// The kick that sends a part back when its attempts are used up.
constexpr float KICK_BACK = -1.0f;

// The events sent here carry only a source name and a kind; the remaining fields stay zero or
// empty.
void postFrom(const std::string& source, ObjectEvent type)
{
    ObjectManager::postEvent(Event(source, type, 0, "", "", ""));
}

} // namespace

PuzzleLockElement::PuzzleLockElement() = default;

// The vector copies elements when it grows, so each copy registers its own address while the
// destructor removes the old one. The missing-part flag is not copied, and a copy may warn once
// more.
PuzzleLockElement::PuzzleLockElement(const PuzzleLockElement& other)
    : Serializable(other),
      elementName_(other.elementName_),
      fixZone_(other.fixZone_),
      currentAttemptCount_(other.currentAttemptCount_),
      maxTry_(other.maxTry_),
      isDone_(other.isDone_),
      isActive_(other.isActive_),
      inFixZone_(other.inFixZone_)
{
    setType(OT_PUZZLELOCKELEMENT);
    observePart();
}

PuzzleLockElement::~PuzzleLockElement()
{
    // The bus was given this raw pointer, which must not outlive the element.
    ObjectManager::removeObserver(this);
}

void PuzzleLockElement::observePart()
{
    ObjectManager::addObserver(elementName_, this);
}

DynamicObject* PuzzleLockElement::findPart(const std::string& name)
{
    // The part is looked up by name on each call and the pointer is never kept, so a part that is
    // gone gives null here. trackObject asks every frame; the flag holds the warning to one per
    // element.
    auto* part = dynamic_cast<DynamicObject*>(ObjectManager::findObject(name));
    if (part == nullptr && !missingPartReported_) {
        missingPartReported_ = true;
        VLOG(0x500, FILE_CONST, "vantor::PuzzleLockElement::trackObject")
            << "WARNING: lock element " << getName() << " watches \"" << name
            << "\", which is no drawable object; it can never be locked" << logEnd;
    }
    return part;
}

void PuzzleLockElement::post(ObjectEvent type) const
{
    postFrom(getName(), type);
}

bool PuzzleLockElement::trackObject(int dt)
{
    if (isDone_)
        return Serializable::update(dt);
    const DynamicObject* part = findPart(elementName_);
    if (part == nullptr)
        return Serializable::update(dt);
    const bool awake = part->isAwake();
    // isActive_ still holds the previous frame's state here, so it must be updated after this
    // test. It starts false: a part already at rest on the first frame reports nothing, while an
    // awake one reports PartMoving.
    if (awake != isActive_)
        post(awake ? ObjectEvent::PartMoving : ObjectEvent::PartAtRest);
    isActive_ = awake;
    // A part at rest forgives the clicks spent on it.
    if (!awake)
        currentAttemptCount_ = 0;
    const bool inside = fixZone_.encloses(part->getPosition());
    if (inside && !inFixZone_) {
        inFixZone_ = true;
        post(ObjectEvent::PartEnteredZone);
    } else if (!inside && inFixZone_) {
        inFixZone_ = false;
        post(ObjectEvent::PartLeftZone);
    }
    return Serializable::update(dt);
}

void PuzzleLockElement::onEvent(Event event)
{
    // A locked element is done with its part: a click neither counts nor locks it again.
    if (event.type_ != ObjectEvent::LDownOpened || isDone_)
        return;
    // The click is counted before the zone test, but the zone wins. With maxTry_ 3, a third moving
    // click inside the zone locks the part, and the same click outside it kicks the part back.
    if (isActive_)
        currentAttemptCount_ = saturatingAdd(currentAttemptCount_, 1);
    DynamicObject* part = findPart(event.source_);
    if (part == nullptr)
        return;
    if (fixZone_.encloses(part->getPosition())) {
        isDone_ = true;
        post(ObjectEvent::Done);
    }
    // The count is not cleared by a kick, so each further miss kicks again until trackObject sees
    // the part at rest. With maxTry_ 0 every miss kicks, even the first.
    if (currentAttemptCount_ >= maxTry_ && !isDone_) {
        post(ObjectEvent::OutOfAttempts);
        part->push(KICK_BACK);
    }
}

PuzzleLock::PuzzleLock() = default;

PuzzleLock::~PuzzleLock() = default;

bool PuzzleLock::setParam(const std::string& name, const std::string& value)
{
    // The attribute text writes "maxTry": a lock written out must read back the same.
    if (name == "maxtry" || name == "maxTry") {
        int tries = 0;
        // A text with no leading number leaves maxTry_ as it was; "3x" reads as 3.
        if (std::sscanf(value.c_str(), "%d", &tries) == 1)
            maxTry_ = tries;
    }
    Serializable::setParam(name, value);
    return true;
}

bool PuzzleLock::update(int dt)
{
    if (!isVisible())
        return true;
    for (PuzzleLockElement& element : elementsList_)
        element.trackObject(dt);
    if (!isDone_) {
        // Elements are locked in onEvent, not in trackObject, so the lock's own Done follows at
        // the next visible update. For an empty list all_of returns true, which is why that case
        // gets a warning.
        isDone_ = std::all_of(elementsList_.begin(), elementsList_.end(),
                              [](const PuzzleLockElement& element) { return element.isDone(); });
        if (isDone_) {
            if (elementsList_.empty())
                VLOG(0x500, FILE_CONST, "vantor::PuzzleLock::update")
                    << "WARNING: lock puzzle " << getName() << " has no parts; it is done at once" << logEnd;
            postFrom(getName(), ObjectEvent::Done);
        }
    }
    return Serializable::update(dt);
}

std::string PuzzleLock::getXmlAttributes() const
{
    std::string text = Serializable::getXmlAttributes();
    // Zero is the member's default, so a fresh lock reads back the same without the attribute.
    if (maxTry_ != 0)
        text += " maxTry=\"" + std::to_string(maxTry_) + "\"";
    return text;
}

bool PuzzleLock::isHintable(int level) const
{
    return level == HINT_LEVEL && isVisible() && isSensitive() && isEnabled();
}

bool PuzzleLock::skip()
{
    if (!isVisible() || !isSensitive())
        return false;
    for (const PuzzleLockElement& element : elementsList_)
        if (!element.isDone())
            postFrom(element.getName(), ObjectEvent::Done);
    // No flag is set, so a second call posts the events again and update can still report Done
    // when the parts are really locked.
    postFrom(getName(), ObjectEvent::Done);
    return true;
}

bool PuzzleLock::solve()
{
    if (!isVisible() || !isSensitive() || isDone_)
        return false;
    // Every part counts as caught, as if clicked in its zone: none is kicked or counted
    // any more, and the lock is done once.
    for (PuzzleLockElement& element : elementsList_) {
        if (element.isDone())
            continue;
        element.isDone_ = true;
        postFrom(element.getName(), ObjectEvent::Done);
    }
    // Without this the next update would find every element locked and post the lock's Done a
    // second time.
    isDone_ = true;
    postFrom(getName(), ObjectEvent::Done);
    return true;
}

// One function both writes and reads, so the order of these lines is the stored order and must
// stay the same for both.
template <class Archive>
void PuzzleLockElement::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Serializable", boost::serialization::base_object<Serializable>(*this));
    ar& make_nvp("elementName_", elementName_);
    ar& make_nvp("fixZone_", fixZone_);
    ar& make_nvp("currentAttemptCount_", currentAttemptCount_);
    ar& make_nvp("maxTry_", maxTry_);
    ar& make_nvp("isDone_", isDone_);
    ar& make_nvp("isActive_", isActive_);
    ar& make_nvp("inFixZone_", inFixZone_);
}

template <class Archive>
void PuzzleLock::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Serializable", boost::serialization::base_object<Serializable>(*this));
    ar& make_nvp("maxTry_", maxTry_);
    ar& make_nvp("elementsList_", elementsList_);
    ar& make_nvp("isDone_", isDone_);
    // A default-constructed element observes nothing, and its part's name is known only once the
    // fields are read, so registration has to wait until here.
    if constexpr (Archive::is_loading::value) {
        for (PuzzleLockElement& element : elementsList_)
            element.observePart();
    }
}

} // namespace vantor

// The serialize templates are defined in this source file rather than the header, so they must be
// instantiated here for other sources to link against them.
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleLockElement)
VANTOR_INSTANTIATE_SERIALIZE(vantor::PuzzleLock)
