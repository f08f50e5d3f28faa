/*
 * Lets the player put inventory items into the parts of a target, matching them by name. The flags
 * in serializeCollection_ run parallel to the parts in objects_, and nearly every method pairs the
 * two by index, so whatever changes one list has to change the other. A drop goes from dropOn,
 * which finds the fitting part, to place, which sets its flag, changes its look and posts the
 * events. Until then a part is a ghost: showGhosts and hideGhosts fade it in and out as the
 * pointer or a held key comes and goes, and leave placed parts alone.
 */
#include "scene/gameplay/PutObject.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>

#include <cstdio>
#include <iostream>

#include "platform/win32/Process.h"
#include "scene/base/Configuration.h"
#include "scene/base/TextHelpers.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/Event.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {

namespace {


constexpr std::int32_t HINT_OFF = 0;
constexpr std::int32_t HINT_ON = 1;
constexpr std::int32_t HINT_EASY_ONLY = 2;
constexpr int DIFFICULTY_EASY = 0;
constexpr int HINT_KEY_IN_INVENTORY = 2;

// The look of an unplaced part while hints are on; place raises both values to 1 for a part that
// is shown as placed.
constexpr float GHOST_OPACITY = 0.5f;
constexpr float GHOST_BRIGHTNESS = 0.75f;

// A placed part loses both flags, which keeps it out of the hit test that dropOn uses to find a
// free part.
constexpr std::uint64_t FLAGS_ANSWERING = FLAG_SENSITIVE | FLAG_ENABLED;

void setOverlaysShown(Serializable& object, bool shown)
{
    // Overlays and underlays belong to drawable objects only; a part of another kind is left as it
    // is.
    auto* drawable = dynamic_cast<Blitable*>(&object);
    if (drawable == nullptr)
        return;
    if (shown) {
        drawable->showOverlays();
        drawable->showUnderlays();
    } else {
        drawable->hideOverlays();
        drawable->hideUnderlays();
    }
}

} // namespace

PutObject::PutObject() = default;

PutObject::~PutObject()
{
    // Deleting null does nothing, so neither the null entries nor a missing zone needs a check.
    for (Serializable* object : objectsOverride_)
        delete object;
    delete zone_;
}

bool PutObject::isComplete() const
{
    // Only the flags are read. An empty list counts as complete, so a target without parts refuses
    // every key in dropOn.
    return std::all_of(serializeCollection_.begin(), serializeCollection_.end(),
                       [](bool placed) { return placed; });
}

CollectObject* PutObject::randomInventoryKey() const
{
    const UI& ui = SceneManager::getUI();
    std::vector<CollectObject*> keys;
    // Each matching part adds one entry, so a name shared by two parts is drawn twice as often as
    // a name with one.
    for (const Serializable* part : objects_)
        if (part != nullptr && ui.hasInInventory(part->getName()))
            keys.push_back(ui.findInInventory(part->getName()));
    if (keys.empty())
        return nullptr;
    return keys[static_cast<std::size_t>(std::rand()) % keys.size()];
}

Vector5d PutObject::getTargetPosition(const std::string& name) const
{
    // With a zone the name does not matter: even a key that fits no part gets the zone's position.
    if (zone_ != nullptr)
        return zone_->getPosition();
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const auto* part = dynamic_cast<const Placable*>(objects_[i]);
        // An index without a flag counts as not placed. Skipping placed parts sends a second key
        // of the same name to the next free part.
        const bool placed = i < serializeCollection_.size() && serializeCollection_[i];
        if (part != nullptr && !placed && part->getName() == name)
            return part->getPosition();
    }
    return Vector5d();
}

bool PutObject::removeObject(Serializable* object)
{
    // The search runs from the back, so the last occurrence is taken if the object is listed
    // twice.
    const auto it = std::find(objects_.rbegin(), objects_.rend(), object);
    if (it == objects_.rend())
        return false;
    // Turns the reverse position into a forward index: with 4 parts and a match at index 2, the
    // distance to rend is 3, and 3 - 1 gives 2.
    const auto index = static_cast<std::size_t>(std::distance(it, objects_.rend()) - 1);
    // Only the pointer leaves the list; the object itself is not deleted here.
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
    if (index < serializeCollection_.size())
        serializeCollection_.erase(serializeCollection_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

template <class Archive>
void PutObject::serializeFields(Archive& ar)
{
    using boost::serialization::make_nvp;
    // The order of these fields is the layout of the archive, for reading as well as writing. The
    // zone and the overrides go through serializeOwners because the target deletes them.
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("succesKeyCombineCount_", succesKeyCombineCount_);
    serializeOwners(ar, "zone_", zone_);
    serializeOwners(ar, "objectsOverride_", objectsOverride_);
    ar& make_nvp("showHint_", showHint_);
    ar& make_nvp("showParts_", showParts_);
    ar& make_nvp("keepKeys_", keepKeys_);
    ar& make_nvp("hoverOn_", hoverOn_);
    ar& make_nvp("fullScreenActiveZone_", fullScreenActiveZone_);
    ar& make_nvp("serializeCollection_", serializeCollection_);
}

template <class Archive>
void PutObject::save(Archive& ar, const unsigned int /*version*/) const
{
    // Written exactly as held; the cast only lets one field list serve both directions.
    const_cast<PutObject*>(this)->serializeFields(ar);
}

template <class Archive>
void PutObject::load(Archive& ar, const unsigned int /*version*/)
{
    // Everything is read before the check below, since both sizes are known only then.
    serializeFields(ar);
    // The placed flags are looked up by part index; a file that disagrees is refused here.
    if (serializeCollection_.size() != objects_.size())
        throw CollectionMismatch("PutObject '" + name_ + "'", serializeCollection_.size(),
                                 objects_.size());
    // The zone is the hit area: it draws only when the target is highlighted.
    if (zone_ != nullptr)
        zone_->setPlainDraw(false);
}

void PutObject::post(ObjectEvent type, std::int32_t typeMod, const std::string& destination) const
{
    // The target is the sender; the destination stays empty unless a caller names one.
    ObjectManager::postEvent(Event(getName(), type, typeMod, destination, "", ""));
}

// ---------------------------------------------------------------------- properties

bool PutObject::setParam(const std::string& name, const std::string& value)
{
    if (name == "fullScreen") {
        fullScreenActiveZone_ = parseBool(value, false);
    } else if (name == "hint") {
        // Any other text leaves the setting unchanged, whereas "parts", "keep" and "hover" treat
        // everything but "true" as false.
        if (value == "false")
            showHint_ = HINT_OFF;
        else if (value == "true")
            showHint_ = HINT_ON;
        else if (value == "easy")
            showHint_ = HINT_EASY_ONLY;
    } else if (name == "parts") {
        showParts_ = value == "true";
    } else if (name == "keep") {
        // The target's own "keep" (keys stay with the player). The clickable part reads
        // "keep" as its sensitivity, which would leave a target with "false" refusing
        // every key, so the pair stops here.
        keepKeys_ = value == "true";
        return true;
    } else if (name == "hover") {
        hoverOn_ = value == "true";
    } else if (const std::vector<std::string> pieces = split(name, "_");
               pieces.size() == 2 && pieces[0] == "coll") {
        int index = -1;
        // The index is checked against both lists before use. "coll_2" splits into "coll" and "2"
        // and addresses the third part; a negative, unreadable or too large index is ignored.
        if (std::sscanf(pieces[1].c_str(), "%d", &index) == 1 && index >= 0
            && static_cast<std::size_t>(index) < objects_.size()
            && static_cast<std::size_t>(index) < serializeCollection_.size()) {
            // A value that is not a number leaves this at 0 and so clears the flag. Only the flag
            // changes here: no event is posted and the part keeps its look.
            int placed = 0;
            std::sscanf(value.c_str(), "%d", &placed);
            serializeCollection_[static_cast<std::size_t>(index)] = placed != 0;
        }
    }
    Clickable::setParam(name, value);
    Blitable::setParam(name, value);
    return true;
}

std::string PutObject::getXmlAttributes() const
{
    // The flags are written as 1 and 0 because setParam reads them as numbers; "parts" and "keep"
    // are written as words because it compares them with "true".
    std::string text = Clickable::getXmlAttributes() + Blitable::getOwnXmlAttributes();
    text += std::string(" parts=\"") + (showParts_ ? "true" : "false") + "\"";
    text += std::string(" keep=\"") + (keepKeys_ ? "true" : "false") + "\"";
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const bool placed = i < serializeCollection_.size() && serializeCollection_[i];
        text += " coll_" + std::to_string(i) + "=\"" + (placed ? "1" : "0") + "\"";
    }
    return text;
}

// ------------------------------------------------------------------------ hit tests

bool PutObject::isInside(int x, int y) const
{
    if (!isSensitive())
        return false;
    // This comes before the zone, so fullScreen wins when both are present. A target that is
    // sensitive but disabled skips both tests and is hit through its parts.
    if (fullScreenActiveZone_ && isEnabled())
        return true;
    if (zone_ != nullptr && isEnabled())
        return zone_->isInside(x, y);
    return CompositeObject::isInside(x, y);
}

Serializable* PutObject::getObjectAt(int x, int y)
{
    if (!isSensitive())
        return nullptr;
    if (zone_ != nullptr && isEnabled())
        return zone_->isInside(x, y) ? this : nullptr;
    // The qualified call tests the parts directly; the target's own isInside would accept any
    // point when fullScreen is on.
    return CompositeObject::isInside(x, y) ? this : nullptr;
}

bool PutObject::hasChild(const std::string& name) const
{
    // Placed parts count as well, which dropOn relies on when it decides whether a key is unknown
    // to the target.
    return std::any_of(objects_.begin(), objects_.end(),
                       [&](const Serializable* part) { return part != nullptr && part->getName() == name; });
}

// --------------------------------------------------------------------------- ghosts

bool PutObject::hintsOn() const
{
    // The difficulty is asked for on each call, so a change takes effect the next time ghosts are
    // shown or hidden.
    return showHint_ == HINT_ON || (showHint_ == HINT_EASY_ONLY && getDifficulty() == DIFFICULTY_EASY);
}

void PutObject::showGhosts(const std::string& name)
{
    const bool on = hintsOn();
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        Serializable* part = objects_[i];
        const bool placed = i < serializeCollection_.size() && serializeCollection_[i];
        // Placed parts are skipped, or they would be dimmed back to ghosts.
        if (part == nullptr || placed || (!name.empty() && part->getName() != name))
            continue;
        // With hints off the part is still made visible, only fully transparent, so that it can be
        // hit without giving its place away.
        part->setOwnOpacity(on ? GHOST_OPACITY : 0.0f);
        part->setBrightness(on ? GHOST_BRIGHTNESS : 0.0f);
        part->setFlags(FLAG_VISIBLE);
        setOverlaysShown(*part, on);
    }
}

void PutObject::hideGhosts(const std::string& name)
{
    const bool on = hintsOn();
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        Serializable* part = objects_[i];
        const bool placed = i < serializeCollection_.size() && serializeCollection_[i];
        if (part == nullptr || placed || (!name.empty() && part->getName() != name))
            continue;
        part->setOwnOpacity(0.0f);
        part->setBrightness(0.0f);
        // A ghost stays "shown" at no opacity when hints are off, so that the part keeps
        // answering the pointer.
        if (on)
            part->clearFlags(FLAG_VISIBLE);
        else
            part->setFlags(FLAG_VISIBLE);
        setOverlaysShown(*part, false);
    }
}

bool PutObject::onMouseOver()
{
    // The entered check lets one visit of the pointer post a single enter event, however often
    // this is called.
    if (!isSensitive() || !isEnabled() || isEntered())
        return false;
    showGhosts("");
    setEntered(true);
    if (hoverOn_)
        post(ObjectEvent::PointerEntered, 0);
    return true;
}

bool PutObject::onMouseOut()
{
    // Read before it is cleared: a target disabled while the pointer was over it must still hide
    // its ghosts and post the leave event.
    const bool wasEntered = isEntered();
    clearEntered();
    if (!(isSensitive() && isEnabled()) && !wasEntered)
        return false;
    hideGhosts("");
    if (hoverOn_)
        post(ObjectEvent::PointerLeft, 0);
    return true;
}

// ----------------------------------------------------------------------------- keys

bool PutObject::dropOn(Serializable* item)
{
    // A complete target refuses the key before any event is posted.
    if (!isSensitive() || !isEnabled() || isComplete())
        return false;
    if (item != nullptr) {
        const std::string key = item->getName();
        // The event is posted twice, once naming the key and once without it, so rules can be
        // written for one item or for whatever is used here. Both go out before any matching,
        // hence also for a key that does not fit.
        const Event used(getName(), ObjectEvent::PickInv, 0, key, "", "");
        ObjectManager::postEvent(used);
        post(ObjectEvent::PickInv, 0);
        // Reported only when the key neither names a part nor has a rule of its own.
        if (!hasChild(key) && !ObjectManager::hasRuleFor(used))
            post(ObjectEvent::NoRuleForItem, 0);
    }
    if (item == nullptr)
        return false;
    const std::string key = item->getName();

    // With a zone the spot of the drop does not choose the part: the first unplaced one of that
    // name takes the key. With two parts named alike and the first already placed, the second key
    // goes to index 1.
    if (zone_ != nullptr) {
        for (std::size_t i = 0; i < objects_.size() && i < serializeCollection_.size(); ++i)
            if (objects_[i] != nullptr && objects_[i]->getName() == key && !serializeCollection_[i])
                return place(i, true);
        return false;
    }

    // A placed part is hidden or insensitive, so the hit test finds only unplaced ones.
    const Serializable* under = CompositeObject::getObjectAt(Cursor::getMouseX(), Cursor::getMouseY());
    // Without a zone the key has to be dropped on the very part it fits; over another part it is
    // refused, even if its own part is free.
    if (under == nullptr || under->getName() != key)
        return false;
    // The flag is found by position in objects_, so an object that is not a direct child of the
    // target is refused.
    const auto it = std::find(objects_.begin(), objects_.end(), under);
    if (it == objects_.end())
        return false;
    const auto index = static_cast<std::size_t>(std::distance(objects_.begin(), it));
    if (index >= serializeCollection_.size())
        return false;
    return place(index, false);
}

bool PutObject::place(std::size_t index, bool throughZone)
{
    Serializable* part = objects_[index];
    const auto markPlaced = [&] {
        // The flag is set before the events go out, and KeyPlaced is posted twice: first with 0,
        // then with the running count. The third placement posts 0 and then 3, so a rule can wait
        // for any placement or for a certain one.
        serializeCollection_[index] = true;
        post(ObjectEvent::KeyPlaced, 0);
        // Saturated: the count only ever grows, over every reset of the target.
        if (succesKeyCombineCount_ < INT32_MAX)
            ++succesKeyCombineCount_;
        post(ObjectEvent::KeyPlaced, succesKeyCombineCount_);
    };
    const auto showPlaced = [&] {
        Serializable* shownOverride = nullptr;
        // Every override of that name is shown, not just the first; one is enough to keep the part
        // itself hidden, whatever showParts_ says.
        for (Serializable* entry : objectsOverride_) {
            if (entry != nullptr && entry->getName() == part->getName()) {
                entry->setFlags(FLAG_VISIBLE);
                shownOverride = entry;
            }
        }
        if (showParts_ && shownOverride == nullptr) {
            part->setFlags(FLAG_VISIBLE);
            part->clearFlags(FLAGS_ANSWERING);
            part->setOwnOpacity(1.0f);
            part->setBrightness(1.0f);
            setOverlaysShown(*part, true);
        } else {
            // The part is hidden but stays in objects_, so the indices of the flags do not shift.
            part->clearFlags(FLAG_VISIBLE | FLAGS_ANSWERING);
            part->setOwnOpacity(0.0f);
            part->setBrightness(0.0f);
            setOverlaysShown(*part, false);
        }
    };
    // With a zone the KeyPlaced events are posted before the part's look changes, without one
    // after it.
    if (throughZone) {
        markPlaced();
        showPlaced();
    } else {
        showPlaced();
        markPlaced();
    }
    // Reached once per filling of the target, since dropOn refuses keys as soon as the last flag
    // is set; after a reset it can happen again.
    if (isComplete()) {
        playSound(ObjectEvent::Done);
        post(ObjectEvent::Done, 0);
    }
    // Hides the ghosts of the parts still missing and clears the entered state, so the next
    // onMouseOver shows them anew. The new part keeps its look because its flag is already set and
    // hideGhosts skips it.
    if (!throughZone)
        onMouseOut();
    return !keepKeys_;
}

bool PutObject::onLDown(int x, int y)
{
    // A press made while something is held on the cursor posts nothing, and neither does one on a
    // complete target.
    if (isSensitive() && isEnabled() && !isComplete() && !Cursor::isDragging())
        post(ObjectEvent::LDownOpened, 0);
    return CompositeObject::onLDown(x, y);
}

bool PutObject::onRDown(int x, int y)
{
    return CompositeObject::onLDown(x, y);
}

bool PutObject::reset()
{
    // The running count is kept: after a reset, the next placement in a target once filled with 3
    // keys posts 4, not 1.
    std::fill(serializeCollection_.begin(), serializeCollection_.end(), false);
    return true;
}

// ------------------------------------------------------------------------- drawing

void PutObject::setFrameHighlight(bool highlight)
{
    Blitable::setFrameHighlight(highlight);
    if (zone_ != nullptr) {
        zone_->setFrameHighlight(highlight);
        // The zone stays visible while either highlight is on, so switching one off must not hide
        // it under the other.
        if (highlight || zone_->getOutlineHighlight())
            zone_->setFlags(FLAG_VISIBLE);
        else
            zone_->clearFlags(FLAG_VISIBLE);
    }
    // Without a zone, draw gives unplaced parts full opacity while a highlight is on; once both
    // are off they have to turn transparent again, or they would show where the keys belong.
    if (getFrameHighlight() || getOutlineHighlight())
        return;
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i] != nullptr && !(i < serializeCollection_.size() && serializeCollection_[i]))
            objects_[i]->setOwnOpacity(0.0f);
}

void PutObject::setOutlineHighlight(bool highlight)
{
    Blitable::setOutlineHighlight(highlight);
    if (zone_ == nullptr)
        return;
    zone_->setOutlineHighlight(highlight);
    if (highlight || zone_->getFrameHighlight())
        zone_->setFlags(FLAG_VISIBLE);
    else
        zone_->clearFlags(FLAG_VISIBLE);
}

bool PutObject::draw(const SDL_Rect* clip)
{
    if (zone_ == nullptr) {
        for (Serializable* entry : objectsOverride_)
            if (entry != nullptr)
                entry->draw(clip);
        const bool frame = getFrameHighlight();
        const bool outline = getOutlineHighlight();
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            auto* part = dynamic_cast<Blitable*>(objects_[i]);
            if (part == nullptr || (i < serializeCollection_.size() && serializeCollection_[i]))
                continue;
            // The unplaced parts are only prepared here, at each draw; the composite at the end
            // draws them. A highlighted part gets full opacity, as a transparent one would not
            // show its highlight, and its plain picture is switched off.
            if (frame || outline) {
                part->show();
                part->setFrameHighlight(frame);
                part->setOutlineHighlight(outline);
                part->setPlainDraw(false);
                part->setOwnOpacity(1.0f);
            } else {
                part->setFrameHighlight(false);
                part->setOutlineHighlight(false);
                part->setPlainDraw(true);
            }
        }
    } else {
        zone_->draw(clip);
    }

    if (isSensitive() && isEnabled() && showHint_ == HINT_ON && getDifficulty() == DIFFICULTY_EASY) {
        const Serializable* held = Cursor::getDragged();
        // Holding an item found in the target shows the ghosts even when the pointer is elsewhere.
        // Otherwise they are hidden only while the pointer is outside, so as not to undo what
        // onMouseOver has shown. This precedes the composite's draw so that the change is seen in
        // the same frame.
        if (held != nullptr && findObject(held->getName()) != nullptr)
            showGhosts("");
        else if (!isInside(Cursor::getMouseX(), Cursor::getMouseY()))
            hideGhosts("");
    }
    return CompositeObject::draw(clip);
}

// --------------------------------------------------------------------------- hints

bool PutObject::isHintable(int level) const
{
    if (!isHintShown() || !isVisible() || !isSensitive() || !isEnabled())
        return false;
    // The loop below indexes the flags without a bounds check and relies on this comparison.
    if (objects_.size() != serializeCollection_.size()) {
        std::cout << "CRITICAL: " << getName() << " collection size (" << serializeCollection_.size()
                  << ") and object count (" << objects_.size() << ") mismatch!" << std::endl;
        platform::exitProcess(42);
    }
    if (level != HINT_KEY_IN_INVENTORY)
        return false;
    const UI& ui = SceneManager::getUI();
    // One unplaced part whose key is in the inventory is enough; keys for placed parts do not
    // count.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i] != nullptr && !serializeCollection_[i] && ui.hasInInventory(objects_[i]->getName()))
            return true;
    return false;
}

bool PutObject::hint(int level)
{
    Serializable::hint(level);
    // The flight time comes from the configuration, with 0 as the fallback, and travels as the
    // parameter of the step queued on the target itself.
    const float flight = parseFloat(getConfigString("put_hint_moveeffecttime", ""), 0.0f);
    return addStep(Step(ST_HINT_FROM_INVENTORY, {flight}, 0));
}

// ------------------------------------------------------------- sleep, wake, offset

void PutObject::sleep()
{
    // The overrides and the zone are owned apart from the parts, so the composite does not pass
    // the call on to them.
    for (Serializable* entry : objectsOverride_)
        if (entry != nullptr)
            entry->sleep();
    if (zone_ != nullptr)
        zone_->sleep();
    CompositeObject::sleep();
}

void PutObject::wakeUp()
{
    for (Serializable* entry : objectsOverride_)
        if (entry != nullptr)
            entry->wakeUp();
    if (zone_ != nullptr)
        zone_->wakeUp();
    CompositeObject::wakeUp();
}

bool PutObject::updateOffset()
{
    // The shift before the base call is kept because only the change may be added to the zone. If
    // it goes from 10 to 14, the zone moves by 4; adding the full 14 at each call would make it
    // drift away.
    const double shiftX = position_.x_ - truePosition_.x_;
    const double shiftY = position_.y_ - truePosition_.y_;
    CompositeObject::updateOffset();
    if (!isMoveOffset_ || zone_ == nullptr)
        return true;
    Vector5d placement = zone_->getPosition();
    placement.x_ += (position_.x_ - truePosition_.x_) - shiftX;
    placement.y_ += (position_.y_ - truePosition_.y_) - shiftY;
    // The qualified name runs Blitable's own version even if the zone's class overrides it.
    zone_->Blitable::setPlacement(placement);
    return true;
}

bool PutObject::enable()
{
    // The zone is not among the parts, so its state has to be changed along with the target's here
    // and in disable.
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

// save and load are templates defined in this source file and are instantiated here so that other
// sources can link against them.
VANTOR_INSTANTIATE_SAVE_LOAD(vantor::PutObject)
