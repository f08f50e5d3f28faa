#include "scene/gui/UI.h"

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

} // namespace vantor
