/*
 * Runs the lines of a hidden-object list: init picks items and puts their scene objects in play,
 * markObjectsFound ticks objects off by name, and isFinished tells when no counting object is
 * left. The methods share no state but the flags held in the items and their objects; isOpen
 * derives from them whether a line still has something to find. compact and fillBlankLines swap
 * whole items by that answer, so an index or pointer to an item kept across either call may
 * afterwards mean another line.
 */
#include "scene/gameplay/HiddenSet.h"

#include <algorithm>
#include <cstdlib>

#include "scene/gameplay/CollectObject.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/Stepper.h"

namespace vantor {

namespace {

// Visible, enabled and answering the mouse: what a hidden object in play has.
constexpr std::uint64_t IN_PLAY = FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE;

} // namespace

std::size_t HiddenItem::activatedCount() const
{
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const HiddenObject& o) { return o.activated_; }));
}

std::size_t HiddenItem::foundCount() const
{
    // Both flags are needed: markObjectsFound also marks objects that do not count, and counting
    // those could lift the number found above activatedCount and close a line too early.
    return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(), [](const HiddenObject& o) {
        return o.activated_ && o.collected_;
    }));
}

void HiddenItem::activate()
{
    initted_ = true;
    active_ = true;
    for (HiddenObject& entry : objects_) {
        // The entry's flags are set before the null check, so activatedCount covers every entry of
        // the item, with or without an object.
        entry.activated_ = true;
        entry.collected_ = false;
        if (entry.object_ == nullptr)
            continue;
        if (hide_)
            entry.object_->clearFlags(IN_PLAY);
        else
            entry.object_->setFlags(IN_PLAY);
    }
}

void HiddenItem::reset()
{
    initted_ = false;
    active_ = false;
    for (HiddenObject& entry : objects_) {
        entry.activated_ = false;
        entry.collected_ = false;
        if (entry.object_ == nullptr)
            continue;
        // The cast gives null for an object that cannot be collected; such an object can never be
        // in the inventory and is handled as scenery.
        const auto* item = dynamic_cast<const CollectObject*>(entry.object_);
        if (item != nullptr && item->isInventorized())
            continue;
        if (hide_) {
            entry.object_->clearFlags(IN_PLAY);
        } else {
            // Scenery: still seen and under the pointer, but no longer taken.
            entry.object_->clearFlags(FLAG_ENABLED);
            entry.object_->setFlags(FLAG_VISIBLE | FLAG_SENSITIVE);
        }
    }
}

void HiddenSet::init(int count)
{
    // Items chosen by an earlier init are left out, so repeated calls draw from what remains. With
    // 8 fresh items and a count of 5, wanted starts at 5; if 2 of the 8 are persistent, 3 are left
    // for the random draw.
    int fresh = static_cast<int>(
        std::count_if(items_.begin(), items_.end(), [](const HiddenItem& item) { return !item.initted_; }));
    int wanted = std::min(fresh, count);
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        HiddenItem& item = items_[i];
        if (item.initted_)
            continue;
        if (item.persistent_) {
            item.activate();
            --wanted;
        } else {
            item.reset();
            candidates.push_back(i);
        }
    }
    // Persistent items may have taken wanted below zero, as may a count of -1; the clamp then
    // leaves nothing to draw.
    for (wanted = std::max(wanted, 0); wanted > 0 && !candidates.empty(); --wanted) {
        // The loop condition keeps the divisor above zero. Erasing the drawn index prevents a
        // second draw of the same item, and the indices stay valid because items_ is not reordered
        // until compact runs.
        const std::size_t k = static_cast<std::size_t>(std::rand()) % candidates.size();
        items_[candidates[k]].activate();
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
    }
    compact();
}

void HiddenSet::compact()
{
    // Writing the bound as i + 1 keeps an empty list from wrapping the unsigned size below zero.
    for (std::size_t i = 0; i + 1 < items_.size(); ++i) {
        if (items_[i].isOpen())
            continue;
        // Taking the nearest open item keeps the open ones in order, while closed ones may change
        // theirs: with B and D open, A B C D becomes B A C D and then B D C A.
        const auto next = std::find_if(items_.begin() + static_cast<std::ptrdiff_t>(i) + 1, items_.end(),
                                       [](const HiddenItem& item) { return item.isOpen(); });
        if (next != items_.end())
            std::swap(items_[i], *next);
    }
}

std::size_t HiddenSet::openCount() const
{
    return static_cast<std::size_t>(
        std::count_if(items_.begin(), items_.end(), [](const HiddenItem& item) { return item.isOpen(); }));
}

void HiddenSet::fillBlankLines(std::size_t lines)
{
    // Unlike compact, this leaves the open items among the shown lines where they are and only
    // fills the gaps. With 3 lines, A closed and B to E open, A B C D E becomes D B C A E.
    const std::size_t shown = std::min(lines, items_.size());
    // Below the lines nothing before `waiting` is open: the search passed it closed, or a
    // swap left a closed item there.
    std::size_t waiting = shown;
    for (std::size_t i = 0; i < shown; ++i) {
        if (items_[i].isOpen())
            continue;
        while (waiting < items_.size() && !items_[waiting].isOpen())
            ++waiting;
        // Nothing open is left below the lines, so the remaining gaps stay as they are.
        if (waiting == items_.size())
            return;
        std::swap(items_[i], items_[waiting]);
    }
}

void HiddenSet::markObjectsFound(const std::string& name)
{
    for (HiddenItem& item : items_) {
        for (HiddenObject& entry : item.objects_) {
            Serializable* object = entry.object_;
            if (object == nullptr || object->getName() != name)
                continue;
            // There is no early exit: one name may match entries in several items, and each of
            // them has to be marked for its own line to close.
            entry.collected_ = true;
            // Pending steps are dropped first, so that nothing queued earlier mixes with the found
            // sequence.
            object->clearSteps();
            for (const std::int32_t kind : {ST_INSENSITIVE, ST_HIDE_UNDERLAYS, ST_HIDE_OVERLAYS, ST_TO_UI})
                object->addStep(Step(kind, 0));
            // A one-second pulse, its swing scaled by the object's width.
            const float w = static_cast<float>(object->getRect().w);
            // An object 200 wide gets the values 0.2, 0.1, 0.1 and 0.2 from its width.
            object->addStep(
                Step(ST_ELASTIC_PULSE, {1000.0f, 0.25f, w * 0.001f, 0.5f, w * 0.0005f, 0.75f, w * 0.0005f, w * 0.001f}, 0));
            if (item.inventory_) {
                object->addStep(Step(ST_TO_INVENTORY, 0));
                object->addStep(Step(ST_SENSITIVE, 0));
            } else {
                for (const std::int32_t kind : {ST_HIDE, ST_FROM_UI, ST_SLEEP})
                    object->addStep(Step(kind, 0));
            }
        }
    }
}

bool HiddenSet::isFinished() const
{
    // Only the flags of the objects are read, not those of the items; reset clears activated_, so
    // items out of play do not hold the set open.
    for (const HiddenItem& item : items_)
        for (const HiddenObject& entry : item.objects_)
            if (entry.activated_ && !entry.collected_)
                return false;
    return true;
}

std::string HiddenSet::damage() const
{
    for (const HiddenItem& item : items_) {
        // activate and reset change both flags together, so this pair cannot come from them.
        if (item.active_ && !item.initted_)
            return "holds an item in play, \"" + item.name_ + "\", that no init chose";
        // markObjectsFound skips null entries, so such an entry would never be marked collected
        // and isFinished would stay false.
        for (const HiddenObject& entry : item.objects_)
            if (entry.activated_ && entry.object_ == nullptr)
                return "holds an item, \"" + item.name_ + "\", counting an object that is not there";
    }
    return {};
}

template <class Archive>
void HiddenObject::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    serializeReferences(ar, "object_", object_);
    ar& make_nvp("activated_", activated_);
    ar& make_nvp("collected_", collected_);
}

template <class Archive>
void HiddenItem::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    // Saving and loading share this sequence of fields, which differs from the order of
    // declaration; changing it changes the layout of stored archives.
    ar& make_nvp("name_", name_);
    ar& make_nvp("wname_", wname_);
    ar& make_nvp("initted_", initted_);
    ar& make_nvp("active_", active_);
    ar& make_nvp("persistent_", persistent_);
    ar& make_nvp("first_", first_);
    ar& make_nvp("objects_", objects_);
    ar& make_nvp("inventory_", inventory_);
    ar& make_nvp("hide_", hide_);
    ar& make_nvp("colorAlternate_", colorAlternate_);
}

template <class Archive>
void HiddenSet::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("name_", name_);
    ar& make_nvp("items_", items_);
    ar& make_nvp("initted_", initted_);
    ar& make_nvp("compactNames_", compactNames_);
}

} // namespace vantor

// The serialize bodies are templates defined in this source file, so they have to be instantiated
// here for other sources to link against them.
VANTOR_INSTANTIATE_SERIALIZE(vantor::HiddenObject)
VANTOR_INSTANTIATE_SERIALIZE(vantor::HiddenItem)
VANTOR_INSTANTIATE_SERIALIZE(vantor::HiddenSet)
