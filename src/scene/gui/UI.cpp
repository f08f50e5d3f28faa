#include "scene/gui/UI.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/base/ValueRange.h"
#include "scene/gameplay/CollectGroup.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/TaskManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/EffectObject.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "scene/text/Dialog.h"
#include "scene/text/FontManager.h"
#include "scene/text/TextDrawing.h"

namespace vantor {

namespace {

// Deletes every owned object of the list.
template <class T>
void deleteAll(std::vector<T*>& objects)
{
    for (T* object : objects)
        delete object;
    objects.clear();
}

template <class T, class F>
void forEachNonNull(const std::vector<T*>& objects, F&& f)
{
    for (T* object : objects)
        if (object != nullptr)
            f(*object);
}

constexpr std::int32_t OT_DIALOG = 12;
constexpr std::int32_t OT_FRAME_OVERLAY = 17;
constexpr std::int32_t OT_POPUP = 50;
constexpr std::int32_t OT_COLLECTOBJECT = 6;
constexpr std::int32_t OT_COLLECTGROUP = 7;
constexpr int DIM_WITH_POPUPS = 1;
constexpr const char* TASK_COLOUR = "0xFF0000FF";
// Visible, enabled and answering the mouse: what showing a frame overlay sets.
constexpr std::uint64_t OVERLAY_SHOWN = FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE;

// How far the panel is raised, in pixels: many screens' height, far more than any slide.
constexpr ValueRange RAISE{"pixels", -1.0e4, 1.0e4};
// A task line's height, which scales its lettering.
constexpr ValueRange LINE_HEIGHT{"pixels", 0.0, 1.0e4};
// The collecting display's ring and the slots on it: far larger than any screen, yet small
// enough that a slot's side (twice its radius, grown) stays within the 16-bit rectangles
// it is drawn in.
constexpr ValueRange RING_RADIUS{"pixels", 0.0, 1.0e4};
constexpr ValueRange SLOT_RADIUS{"pixels", 0.0, 1.0e3};
constexpr ValueRange SLOT_GROWTH{"times", 0.0, 10.0};

bool isOpen(const Serializable& object)
{
    return object.isVisible() && object.isSensitive();
}

// A slot counts for the pointer only while it holds an item.
bool slotHolds(const InventoryPosition& slot, int x, int y)
{
    return slot.content_ != nullptr && slot.isInside(x, y);
}

// Frame overlays carry objects of their own that count as the panel's.
const CompositeObject* asOverlay(const Serializable& object)
{
    return object.getType() == OT_FRAME_OVERLAY ? dynamic_cast<const CompositeObject*>(&object) : nullptr;
}

} // namespace

UI::UI() : Serializable("__ui")
{
    invoke();
}

UI::~UI()
{
    UI::clearChildren();
}

bool UI::clearChildren()
{
    countDown_ = 0;
    offsetX_ = 0.0;
    offsetY_ = 0.0;
    shifted_ = false;
    deleteAll(fixed_);
    deleteAll(inventory_);
    deleteAll(positions_);
    deleteAll(usedUp_);
    carried_.clear();
    arriving_.clear();
    lines_.clear();
    cursor_ = 0;
    for (Blitable** object : {&collectCenter_, &collectItem_, &collectItemCover_, &collectFocus_}) {
        delete *object;
        *object = nullptr;
    }
    collectSlotRadius_ = collectFocusRadius_ = collectItemRadius_ = collectCenterRadius_ = 1.0f;
    collectActionRadiusMultiplier_ = 1.0f;
    return CompositeObject::clearChildren();
}

bool UI::afterLoad()
{
    if (!shifted_) {
        moveY(getConfigFloat("ui_offset", 0.0f));
        shifted_ = true;
    }
    // What was read names its pictures but holds none: an object written awake would never
    // take its picture again, so every one is put to sleep first and then woken.
    sleep();
    wakeUp();
    return true;
}

std::int32_t UI::itemCount() const
{
    return static_cast<std::int32_t>(inventory_.size());
}

std::int32_t UI::slotCount() const
{
    return static_cast<std::int32_t>(positions_.size());
}

bool UI::refreshInventory()
{
    const std::int32_t items = itemCount();
    const std::int32_t slots = slotCount();
    cursor_ = std::max(std::min(cursor_, items - slots), 0);
    const Serializable* held = Cursor::getDragged();
    for (std::int32_t i = 0; i < slots; ++i) {
        InventoryPosition* slot = positions_[static_cast<std::size_t>(i)];
        if (slot == nullptr)
            continue;
        if (cursor_ + i >= items) {
            slot->setContent(nullptr);
            continue;
        }
        CollectObject* item = inventory_[static_cast<std::size_t>(cursor_ + i)];
        slot->setContent(item);
        if (item != nullptr && item != held) {
            item->setX(slot->getX());
            item->setY(slot->getY());
        }
    }
    return true;
}

bool UI::removeFromInventory(CollectObject* item)
{
    if (item == nullptr)
        return false;
    std::erase_if(inventory_, [item](const CollectObject* entry) { return entry == nullptr || entry == item; });
    return refreshInventory();
}

// The scrolls compare in wide numbers: the refresh brings a cursor read from a file within
// the items only after them.
bool UI::scrollOneForth()
{
    if (std::int64_t(cursor_) + slotCount() < itemCount())
        ++cursor_;
    return refreshInventory();
}

bool UI::scrollOneBack()
{
    if (cursor_ > 0)
        --cursor_;
    return refreshInventory();
}

bool UI::scrollListBack()
{
    cursor_ = static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t(cursor_) - slotCount(), 0));
    return refreshInventory();
}

bool UI::scrollListForth()
{
    // The refresh limits the cursor to the last full row.
    if (std::int64_t(cursor_) + slotCount() < itemCount())
        cursor_ += slotCount();
    return refreshInventory();
}

bool UI::inventoryOn()
{
    setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    return true;
}

bool UI::inventoryOff()
{
    clearFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    return true;
}

double UI::moveX(double dx)
{
    const Serializable* held = Cursor::getDragged();
    forEachNonNull(inventory_, [&](CollectObject& item) {
        if (&item != held)
            item.moveX(dx);
    });
    forEachNonNull(positions_, [&](InventoryPosition& slot) { slot.moveX(dx); });
    CompositeObject::moveX(dx);
    return 0.0;
}

double UI::moveY(double dy)
{
    const Serializable* held = Cursor::getDragged();
    forEachNonNull(inventory_, [&](CollectObject& item) {
        if (&item != held)
            item.moveY(dy);
    });
    forEachNonNull(positions_, [&](InventoryPosition& slot) { slot.moveY(dy); });
    for (VT_Rect& line : lines_)
        line.y += dy;
    CompositeObject::moveY(dy);
    return 0.0;
}

void UI::sleep()
{
    CompositeObject::sleep();
    forEachNonNull(fixed_, [](Serializable& object) { object.sleep(); });
    forEachNonNull(inventory_, [](CollectObject& item) { item.sleep(); });
    forEachNonNull(positions_, [](InventoryPosition& slot) { slot.sleep(); });
    for (Blitable* object : {collectCenter_, collectItem_, collectItemCover_, collectFocus_})
        if (object != nullptr)
            object->sleep();
}

void UI::wakeUp()
{
    CompositeObject::wakeUp();
    forEachNonNull(fixed_, [](Serializable& object) { object.wakeUp(); });
    forEachNonNull(inventory_, [](CollectObject& item) { item.wakeUp(); });
    forEachNonNull(positions_, [](InventoryPosition& slot) { slot.wakeUp(); });
    for (Blitable* object : {collectCenter_, collectItem_, collectItemCover_, collectFocus_})
        if (object != nullptr)
            object->wakeUp();
}

Serializable* UI::findFixed(const std::string& name) const
{
    for (Serializable* object : fixed_) {
        if (object == nullptr)
            continue;
        if (object->getName() == name)
            return object;
        if (const CompositeObject* overlay = asOverlay(*object))
            if (Serializable* child = overlay->findObject(name))
                return child;
    }
    return nullptr;
}

std::vector<Serializable*> UI::findFixedContaining(const std::string& text) const
{
    std::vector<Serializable*> found;
    for (Serializable* object : fixed_) {
        if (object == nullptr)
            continue;
        if (object->getName().find(text) != std::string::npos)
            found.push_back(object);
        if (const CompositeObject* overlay = asOverlay(*object))
            for (Serializable* child : overlay->getObjects())
                if (child != nullptr && child->getName().find(text) != std::string::npos)
                    found.push_back(child);
    }
    return found;
}

void UI::setOwnOpacity(float opacity)
{
    if (!std::isnan(opacity)) {
        forEachNonNull(fixed_, [opacity](Serializable& object) { object.setOwnOpacity(opacity); });
        forEachNonNull(inventory_, [opacity](CollectObject& item) { item.setOwnOpacity(opacity); });
    }
    CompositeObject::setOwnOpacity(opacity);
}

// ------------------------------------------------------------ hit testing and drawing

Serializable* UI::getDialogAt(int x, int y)
{
    for (Serializable* object : fixed_)
        if (object != nullptr && object->getType() == OT_DIALOG && isOpen(*object) && object->isInside(x, y))
            return object;
    return nullptr;
}

Serializable* UI::getOverlayObjectAt(int x, int y)
{
    for (Serializable* object : fixed_)
        if (object != nullptr && object->getType() == OT_FRAME_OVERLAY && isOpen(*object) && object->isInside(x, y))
            return object->getObjectAt(x, y);
    return nullptr;
}

bool UI::isInside(int x, int y) const
{
    if (!showMain_ || !isVisible() || !isEnabled())
        return false;
    if (CompositeObject::isInside(x, y))
        return true;
    for (const InventoryPosition* slot : positions_)
        if (slot != nullptr && slotHolds(*slot, x, y))
            return true;
    for (const Serializable* object : fixed_)
        if (object != nullptr && object->isInside(x, y))
            return true;
    return false;
}

Serializable* UI::getObjectAt(int x, int y)
{
    if (!showMain_)
        return nullptr;
    for (Serializable* object : fixed_) {
        if (object == nullptr || object->getType() == OT_DIALOG || object->getType() == OT_FRAME_OVERLAY)
            continue;
        if (isOpen(*object) && object->isInside(x, y))
            return object->getObjectAt(x, y);
    }
    if (SceneManager::isHiddenActive() || !isVisible() || !isEnabled())
        return nullptr;
    for (InventoryPosition* slot : positions_) {
        if (slot != nullptr && isOpen(*slot) && slotHolds(*slot, x, y)) {
            // Entering the panel keeps it slid in while the pointer is over an item.
            Cursor::enter(this);
            return slot->content_;
        }
    }
    return CompositeObject::getObjectAt(x, y);
}

bool UI::drawDialogs(const SDL_Rect* clip)
{
    forEachNonNull(fixed_, [clip](Serializable& object) {
        if (object.getType() == OT_DIALOG)
            object.draw(clip);
    });
    return true;
}

bool UI::showDialogPersons(const SDL_Rect* clip)
{
    forEachNonNull(fixed_, [clip](Serializable& object) {
        if (object.getType() != OT_DIALOG)
            return;
        if (auto* dialog = dynamic_cast<Dialog*>(&object))
            dialog->showPersons(clip);
    });
    return true;
}

bool UI::drawOverlays(const SDL_Rect* clip)
{
    forEachNonNull(fixed_, [clip](Serializable& object) {
        if (object.getType() == OT_FRAME_OVERLAY)
            object.draw(clip);
    });
    return true;
}

// ---------------------------------------------------------------------------- state

bool UI::slideOut()
{
    status_ = SLIDING_OUT;
    countDown_ = 0;
    return true;
}

bool UI::slideIn()
{
    if (status_ == SLID_OUT || status_ == SLIDING_OUT)
        status_ = SLIDING_IN;
    countDown_ = 0;
    return true;
}

void UI::showOverlay(const std::string& name)
{
    if (name.empty())
        return;
    if (name == "none")
        hideOverlay("");
    for (Serializable* object : fixed_) {
        if (object != nullptr && object->getType() == OT_FRAME_OVERLAY && object->getName() == name) {
            object->setFlags(OVERLAY_SHOWN);
            return;
        }
    }
}

void UI::hideOverlay(const std::string& name)
{
    forEachNonNull(fixed_, [&name](Serializable& object) {
        if (object.getType() == OT_FRAME_OVERLAY && (name.empty() || object.getName() == name))
            object.clearFlags(OVERLAY_SHOWN);
    });
}

bool UI::addFixed(Serializable* object, bool atFront)
{
    if (object == nullptr || std::find(fixed_.begin(), fixed_.end(), object) != fixed_.end())
        return false;
    if (atFront)
        fixed_.insert(fixed_.begin(), object);
    else
        fixed_.push_back(object);
    // Pop-up messages stay last, in their order.
    std::stable_partition(fixed_.begin(), fixed_.end(),
                          [](const Serializable* o) { return o == nullptr || o->getType() != OT_POPUP; });
    return true;
}

// ------------------------------------------------------------------------- inventory

bool UI::addToInventory(CollectObject* item, bool slide)
{
    if (item == nullptr)
        return false;
    // A held item goes back into the slot it was taken from.
    for (InventoryPosition* slot : positions_) {
        if (slot == nullptr || slot->content_ != item)
            continue;
        item->setX(slot->getX());
        item->setY(slot->getY());
        item->setOverlaysVisible(false);
        item->setInventorized(true);
        return true;
    }
    for (CollectObject* entry : inventory_) {
        if (entry == item) {
            item->setOverlaysVisible(false);
            item->setInventorized(true);
            return true;
        }
        // A part joins its group by being dropped on it.
        if (item->dropOn(entry)) {
            item->setOverlaysVisible(false);
            item->setInventorized(true);
            scrollToEnd();
            refreshInventory();
            if (slide)
                status_ = SLIDING_IN;
            item->inEffectPending_ = slide;
            return true;
        }
    }
    // A thing carried in by a load takes its old place and leaves the row where it is: the
    // newest thing stays in the first slot. Anything else comes first and is shown.
    const auto arriving = std::find(arriving_.begin(), arriving_.end(), item->getName());
    const bool carriedIn = arriving != arriving_.end();
    if (carriedIn)
        arriving_.erase(arriving);
    inventory_.insert(carriedIn ? carriedPlace(*item) : inventory_.begin(), item);
    item->setOverlaysVisible(false);
    if (!carriedIn)
        scrollToEnd();
    refreshInventory();
    item->setInventorized(true);
    item->hide();
    if (slide)
        status_ = SLIDING_IN;
    item->inEffectPending_ = slide;
    if (!carriedIn)
        scrollTo(item->getName());
    return true;
}

std::vector<CollectObject*>::iterator UI::carriedPlace(const CollectObject& item)
{
    // An item's place in the carried order; whatever was not carried in ranks last.
    const auto rank = [this](const CollectObject* entry) {
        return entry == nullptr ? carried_.end() : std::find(carried_.begin(), carried_.end(), entry->getName());
    };
    const auto mine = rank(&item);
    // Behind what was taken since the load, and behind what was carried before it.
    auto at = inventory_.begin();
    while (at != inventory_.end() && rank(*at) == carried_.end())
        ++at;
    while (at != inventory_.end() && rank(*at) < mine)
        ++at;
    return at;
}

void UI::scrollToEnd()
{
    const auto rest = static_cast<std::int64_t>(inventory_.size()) - static_cast<std::int64_t>(positions_.size());
    cursor_ = static_cast<std::int32_t>(std::max<std::int64_t>(rest, 0));
}

void UI::scrollTo(const std::string& name)
{
    for (const InventoryPosition* slot : positions_)
        if (slot != nullptr && slot->content_ != nullptr && slot->content_->getName() == name)
            return;
    std::int64_t found = -1;
    for (std::size_t j = 0; j < inventory_.size(); ++j)
        if (inventory_[j] != nullptr && inventory_[j]->getName() == name)
            found = static_cast<std::int64_t>(j);
    if (found < 0)
        return;
    const auto slots = static_cast<std::int64_t>(positions_.size());
    if (found < cursor_)
        cursor_ = static_cast<std::int32_t>(found);
    else if (slots + cursor_ <= found)
        cursor_ = static_cast<std::int32_t>(found - slots + 1);
    refreshInventory();
}

bool UI::hasInInventory(const std::string& name) const
{
    return findInInventory(name) != nullptr;
}

CollectObject* UI::findInInventory(const std::string& name) const
{
    for (CollectObject* item : inventory_)
        if (item != nullptr && item->getName() == name)
            return item;
    return nullptr;
}

std::vector<std::string> UI::getInventoryNames() const
{
    std::vector<std::string> names;
    names.reserve(inventory_.size());
    forEachNonNull(inventory_, [&names](const CollectObject& item) { names.push_back(item.getName()); });
    return names;
}

bool UI::restoreInventory(const std::vector<std::string>& names)
{
    using scene_types::OT_COLLECTGROUP;
    using scene_types::OT_COLLECTOBJECT;
    bool passedOver = false;
    carried_.clear();
    arriving_.clear();
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        for (Serializable* object : ObjectManager::findObjects(name)) {
            const auto* item = dynamic_cast<const CollectObject*>(object);
            // Anything that is not an item waiting to be collected stays where the level put
            // it; the names after it are still carried over.
            if (item == nullptr || (object->getType() != OT_COLLECTOBJECT && object->getType() != OT_COLLECTGROUP)
                || item->isInventorized()) {
                passedOver = true;
                continue;
            }
            // The item goes in through its own steps, in its next update; one argument: the
            // panel does not slide for items that were there already.
            object->clearSteps();
            object->addStep(Step(ST_TO_INVENTORY, {0.0f}, 0));
            object->addStep(Step(ST_SENSITIVE, 0));
            object->setOverlaysVisible(false);
            carried_.push_back(name);
            arriving_.push_back(name);
        }
    }
    return passedOver;
}

InventoryPosition* UI::findPosition(const CollectObject* item) const
{
    for (InventoryPosition* slot : positions_)
        if (slot != nullptr && slot->getContent() == item)
            return slot;
    return nullptr;
}

SDL_Rect UI::getInventoryRect() const
{
    for (const InventoryPosition* slot : positions_) {
        if (slot == nullptr)
            continue;
        SDL_Rect rect = slot->getRect();
        // The raise, and the rectangle it raises, saturate at the rectangle's 16-bit range.
        constexpr int LOWEST = std::numeric_limits<Sint16>::min();
        constexpr int HIGHEST = std::numeric_limits<Sint16>::max();
        const int raised = rect.y + std::clamp(doubleToInt(offsetY_), LOWEST, HIGHEST);
        rect.y = static_cast<Sint16>(std::clamp(raised, LOWEST, HIGHEST));
        return rect;
    }
    return SDL_Rect{0, 0, 0, 0};
}

void UI::keepUsedUp(CollectObject* item)
{
    if (item == nullptr)
        return;
    // Only what the inventory owned needs a new owner; an item used straight from a scene
    // still belongs to it.
    const bool listed = std::find(inventory_.begin(), inventory_.end(), item) != inventory_.end();
    removeFromInventory(item);
    if (listed && std::find(usedUp_.begin(), usedUp_.end(), item) == usedUp_.end())
        usedUp_.push_back(item);
}

namespace {

// The command reaches the chosen fixed objects only: a room switch dismisses the pop-ups
// with it, and the panel itself must stay (dismissed, it would hide and take no clicks for
// the rest of the level).
template <class Chosen>
bool applyToFixed(const std::vector<Serializable*>& fixed, Chosen&& chosen, int command)
{
    bool all = true;
    // A command may take an object off the list (a pop-up dismissed): work on a copy.
    const std::vector<Serializable*> objects = fixed;
    for (Serializable* object : objects)
        if (object != nullptr && chosen(*object))
            all = object->applyCommand(command) && all;
    return all;
}

} // namespace

bool UI::applyCommandByTypes(const std::vector<std::int32_t>& types, int command, bool exclude)
{
    return applyToFixed(
        fixed_,
        [&](const Serializable& object) {
            return (std::find(types.begin(), types.end(), object.getType()) != types.end()) != exclude;
        },
        command);
}

bool UI::applyCommandByNames(const std::vector<std::string>& names, int command, bool exclude)
{
    return applyToFixed(
        fixed_,
        [&](const Serializable& object) {
            return (std::find(names.begin(), names.end(), object.getName()) != names.end()) != exclude;
        },
        command);
}

// ------------------------------------------------------------------------ the slide

bool UI::updateState()
{
    // The raise a slide reaches stays within what a save may hold: a setting past it (or not
    // a number) raises the panel only so far.
    const float setting = getConfigFloat("ui_offset", 0.0f);
    const double offset = std::isnan(setting) ? 0.0 : std::clamp<double>(setting, RAISE.low, RAISE.high);
    const float speed = getConfigFloat("ui_speed", 0.0f);
    const auto stepOf = [&](double rest) {
        // With no speed the step is unbounded and the slide lands in one frame.
        const double step = static_cast<double>(getFrameTime()) * offset / speed;
        return std::isnan(step) || step > rest ? rest : step;
    };
    const auto showSlotItems = [this](bool dropEffect) {
        forEachNonNull(positions_, [dropEffect](InventoryPosition& slot) {
            if (CollectObject* item = slot.getContent()) {
                item->show();
                if (dropEffect)
                    item->setInEffectPending(false);
            }
        });
    };
    switch (status_) {
    case SLID_OUT:
        clearFlags(FLAG_SENSITIVE);
        showSlotItems(true);
        break;
    case SHOWN: {
        setFlags(FLAG_SENSITIVE);
        const std::string effect = getConfigString("inventory_in_effect", "");
        forEachNonNull(positions_, [&effect](InventoryPosition& slot) {
            CollectObject* item = slot.getContent();
            if (item == nullptr)
                return;
            if (item->isInEffectPending()) {
                if (!effect.empty()) {
                    SceneManager::clearEffectObjects();
                    const Vector5d at = slot.getPosition();
                    SceneManager::pushEffectObject(new EffectObject(effect, Vector3d(at.x_, at.y_, 0.0), 1));
                }
                item->setInEffectPending(false);
            }
            item->show();
        });
        if (countDown_ > 0) {
            if (!freezState_)
                countDown_ -= getFrameTime();
            if (countDown_ <= 0)
                slideOut();
        }
        break;
    }
    case SLIDING_IN:
        clearFlags(FLAG_SENSITIVE);
        if (offset <= offsetY_) {
            offsetY_ = offset;
            status_ = SHOWN;
            countDown_ = isEntered() ? 0 : getConfigInt("ui_delay", 0);
        } else {
            const double step = stepOf(offset - offsetY_);
            moveY(-step);
            offsetY_ += step;
        }
        break;
    case SLIDING_OUT:
        clearFlags(FLAG_SENSITIVE);
        SceneManager::removeEffectObject(getConfigString("inventory_in_effect", ""));
        showSlotItems(true);
        if (offsetY_ > 0.0) {
            const double step = stepOf(offsetY_);
            moveY(step);
            offsetY_ -= step;
        } else {
            offsetY_ = 0.0;
            status_ = SLID_OUT;
        }
        break;
    default:
        break;
    }
    return true;
}

bool UI::onMouseOver()
{
    countDown_ = 0;
    if (status_ == SLID_OUT || status_ == SLIDING_OUT)
        status_ = SLIDING_IN;
    Clickable::onMouseOver();
    return true;
}

bool UI::onMouseOut()
{
    if (status_ == SHOWN || status_ == SLIDING_IN)
        countDown_ = getConfigInt("ui_delay", 0);
    Clickable::onMouseOut();
    return true;
}

bool UI::onMouseMove(int /*x*/, int /*y*/)
{
    return true;
}

bool UI::onLDown(int x, int y)
{
    for (auto it = fixed_.rbegin(); it != fixed_.rend(); ++it) {
        Serializable* object = *it;
        if (object == nullptr || !isOpen(*object) || !object->isInside(x, y))
            continue;
        if (object->getType() != OT_FRAME_OVERLAY && !showMain_)
            return false;
        return object->onLDown(x, y);
    }
    VLOG(LOG_DEBUG, "", "vantor::UI::onLDown") << "UI::onLDown " << isVisible() << ' ' << isEnabled() << logEnd;
    // The items under the slots are reached through the hit test; nothing else here takes
    // a click.
    return false;
}

bool UI::update(int dt)
{
    // A fixed object may leave the list in its own update (a dialog box whose fade-out
    // ends hands over to the next phrase): the pass runs over a copy.
    const std::vector<Serializable*> fixed = fixed_;
    for (Serializable* object : fixed)
        if (object != nullptr && std::find(fixed_.begin(), fixed_.end(), object) != fixed_.end() && object->isVisible())
            object->update(dt);
    forEachNonNull(inventory_, [dt](CollectObject& item) {
        if (item.isVisible())
            item.EffectContainer::update(dt);
    });
    // Items that flew here to be destroyed go now.
    for (auto it = fixed_.begin(); it != fixed_.end();) {
        Serializable* object = *it;
        if (object != nullptr && (object->getType() == OT_COLLECTOBJECT || object->getType() == OT_COLLECTGROUP)
            && object->getDestroy()) {
            it = fixed_.erase(it);
            delete object;
        } else {
            ++it;
        }
    }
    return CompositeObject::update(dt);
}

// -------------------------------------------------------------------------- drawing

bool UI::drawPopups(const SDL_Rect* clip)
{
    forEachNonNull(fixed_, [clip](Serializable& object) {
        if (object.getType() == OT_POPUP)
            object.draw(clip);
    });
    if (SceneManager::getDimDrawLevel() == DIM_WITH_POPUPS && SceneManager::dimCoef_ > SceneManager::dimCoefMin_)
        SceneManager::drawDim();
    return true;
}

bool UI::drawFixed(const SDL_Rect* clip)
{
    forEachNonNull(fixed_, [this, clip](Serializable& object) {
        const std::int32_t type = object.getType();
        if (type == OT_FRAME_OVERLAY || type == OT_DIALOG || type == OT_POPUP)
            return;
        if (!showMain_ && type != OT_COLLECTOBJECT && type != OT_COLLECTGROUP)
            return;
        object.draw(clip);
    });
    return true;
}

bool UI::draw(const SDL_Rect* clip)
{
    drawPopups(clip);
    if (!shifted_) {
        moveY(getConfigFloat("ui_offset", 0.0f));
        shifted_ = true;
    }
    if (SceneManager::isHiddenActive() || !showMain_) {
        drawFixed(clip);
        return true;
    }
    if (isVisible() && showPanel_) {
        CompositeObject::draw(clip);
        for (auto it = positions_.rbegin(); it != positions_.rend(); ++it)
            if (*it != nullptr)
                (*it)->draw(clip);
        Font& font = FontManager::getCurrentFont();
        if (font.getName().empty() || font.getBaseSize() == 0.0)
            return false;
        const std::vector<Task> tasks = TaskManager::instance().getActiveTasks(0, -1);
        const RGBQUAD colour(TASK_COLOUR);
        for (std::size_t i = 0; i < std::min(tasks.size(), lines_.size()); ++i) {
            const VT_Rect& line = lines_[i];
            // Saturating: a line however far off is written off the screen.
            const int x = doubleToInt(line.x);
            const int y = doubleToInt(line.y);
            drawText(x, y, std::to_string(i + 1) + ". " + tasks[i].text_, line.h / font.getBaseSize(), colour.r_,
                     colour.g_, colour.b_, colour.a_);
            VLOG(LOG_VERBOSE, "", "vantor::UI::draw") << x << ' ' << y << logEnd;
        }
    }
    return drawFixed(clip);
}

bool UI::removeObject(Serializable* object)
{
    std::erase(fixed_, object);
    return CompositeObject::removeObject(object);
}

template <class Archive>
void UI::serializeFields(Archive& ar)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("countDown_", countDown_);
    ar& make_nvp("offsetX_", offsetX_);
    ar& make_nvp("offsetY_", offsetY_);
    ar& make_nvp("shifted_", shifted_);
    // Only the game's own panel shares the shown dialog box with the dialog manager: a panel
    // a damaged file puts in a room would delete that box a second time.
    const bool thePanel = this == &SceneManager::getUI();
    serializeOwners(ar, "fixed_", fixed_, thePanel ? &SHOWN_DIALOG_BOX_OWNERS : nullptr);
    ar& make_nvp("inventoryAcceptor_", inventoryAcceptor_);
    serializeOwners(ar, "inventory_", inventory_);
    serializeOwners(ar, "positions_", positions_);
    ar& make_nvp("lines_", lines_);
    ar& make_nvp("cursor_", cursor_);
    serializeOwners(ar, "collectCenter_", collectCenter_);
    serializeOwners(ar, "collectItem_", collectItem_);
    serializeOwners(ar, "collectItemCover_", collectItemCover_);
    serializeOwners(ar, "collectFocus_", collectFocus_);
    ar& make_nvp("collectCenterPos_", collectCenterPos_);
    ar& make_nvp("collectItemPos_", collectItemPos_);
    ar& make_nvp("collectFocusPos_", collectFocusPos_);
    ar& make_nvp("collectSlotRadius_", collectSlotRadius_);
    ar& make_nvp("collectFocusRadius_", collectFocusRadius_);
    ar& make_nvp("collectItemRadius_", collectItemRadius_);
    ar& make_nvp("collectCenterRadius_", collectCenterRadius_);
    ar& make_nvp("collectActionRadiusMultiplier_", collectActionRadiusMultiplier_);
    ar& make_nvp("showPanel_", showPanel_);
    ar& make_nvp("showMain_", showMain_);
    ar& make_nvp("freezState_", freezState_);
}

template <class Archive>
void UI::save(Archive& ar, const unsigned int /*version*/) const
{
    // Written exactly as held; the cast only lets one field list serve both directions.
    const_cast<UI*>(this)->serializeFields(ar);
}

void UI::checkStored() const
{
    const std::string what = "\"" + getName() + "\": ";
    RAISE.check(offsetY_, what + "offsetY_");
    for (std::size_t i = 0; i < lines_.size(); ++i)
        LINE_HEIGHT.check(lines_[i].h, what + "lines_[" + std::to_string(i) + "].h");
    RING_RADIUS.check(collectSlotRadius_, what + "collectSlotRadius_");
    RING_RADIUS.check(collectFocusRadius_, what + "collectFocusRadius_");
    SLOT_RADIUS.check(collectItemRadius_, what + "collectItemRadius_");
    SLOT_GROWTH.check(collectActionRadiusMultiplier_, what + "collectActionRadiusMultiplier_");
}

template <class Archive>
void UI::load(Archive& ar, const unsigned int /*version*/)
{
    serializeFields(ar);
    checkStored();
    afterLoad();
}

} // namespace vantor

VANTOR_INSTANTIATE_SAVE_LOAD(vantor::UI)
