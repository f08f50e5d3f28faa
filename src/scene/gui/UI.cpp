#include "scene/gui/UI.h"

#include <algorithm>
#include <cmath>

#include "scene/core/Configuration.h"
#include "scene/gui/Cursor.h"

namespace vantor {

namespace {

// Deletes every owned object of the list, after the cursor has let go of it.
template <class T>
void deleteAll(std::vector<T*>& objects)
{
    for (T* object : objects) {
        if (object == nullptr)
            continue;
        Cursor::forget(object);
        delete object;
    }
    objects.clear();
}

template <class T, class F>
void forEachNonNull(const std::vector<T*>& objects, F&& f)
{
    for (T* object : objects)
        if (object != nullptr)
            f(*object);
}

// Frame overlays carry objects of their own that count as the panel's.
constexpr std::int32_t TYPE_FRAME_OVERLAY = 17;

const CompositeObject* asOverlay(const Serializable& object)
{
    return object.getType() == TYPE_FRAME_OVERLAY ? dynamic_cast<const CompositeObject*>(&object) : nullptr;
}

} // namespace

UI::UI() : Serializable("__ui")
{
    invoke();
}

UI::~UI()
{
    deleteAll(fixed_);
    deleteAll(inventory_);
    deleteAll(positions_);
    for (Blitable* object : {collectCenter_, collectItem_, collectItemCover_, collectFocus_})
        delete object;
}

bool UI::afterLoad()
{
    if (!shifted_) {
        moveY(getConfigFloat("ui_offset", 0.0f));
        shifted_ = true;
    }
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

bool UI::scrollOneForth()
{
    if (cursor_ + slotCount() < itemCount())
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
    cursor_ = std::max(cursor_ - slotCount(), 0);
    return refreshInventory();
}

bool UI::scrollListForth()
{
    // The refresh limits the cursor to the last full row.
    if (cursor_ + slotCount() < itemCount())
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

} // namespace vantor
