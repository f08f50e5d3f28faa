// Command bodies that act on scene objects: invoking and revoking, starting and stopping,
// resetting, deleting, locking, clicking and closing, the held item's right click and
// release, and starting a dialog.
#include "scene/logic/ActionsObjects.h"

#include <cmath>

#include "scene/base/Logger.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/Action.h"
#include "scene/logic/ActionHandlers.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Placable.h"
#include "scene/object/Serializable.h"
#include "scene/text/DialogManager.h"

namespace vantor::commands {

namespace {

// Items the cursor can hold and the right button acts on.
constexpr std::int32_t OT_COLLECTOBJECT = 6;
constexpr std::int32_t OT_COLLECTGROUP = 7;

// A coordinate as the whole pixel a click lands on: truncated toward zero; a value no int
// can hold counts as 0 rather than being converted undefinedly.
int wholePixel(double value)
{
    const double t = std::trunc(value);
    return t >= -2147483648.0 && t <= 2147483647.0 ? static_cast<int>(t) : 0;
}

// Calls the object's own operation on every object the name finds.
void applyTo(const std::vector<Serializable*>& objects, bool (Serializable::*operation)())
{
    for (Serializable* object : objects)
        if (object != nullptr)
            (object->*operation)();
}

} // namespace

// ---------------------------------------------------------------- by object name

bool funcInvoke(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    applyTo(namedTargets(action, action.value_, "vantor::Action::funcInvoke"), &Serializable::invoke);
    return true;
}

bool funcRevoke(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    applyTo(namedTargets(action, action.value_, "vantor::Action::funcRevoke"), &Serializable::revoke);
    return true;
}

bool funcStart(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    applyTo(namedTargets(action, action.value_, "vantor::Action::funcStart"), &Serializable::start);
    return true;
}

bool funcStop(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    applyTo(namedTargets(action, action.value_, "vantor::Action::funcStop"), &Serializable::stop);
    return true;
}

bool funcInit(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    applyTo(namedTargets(action, action.value_, "vantor::Action::funcInit"), &Serializable::reset);
    return true;
}

bool funcDelete(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    // The registry deletes them itself: an object held by one deleted earlier in the list
    // goes with its holder and is not touched again.
    if (!namedTargets(action, action.value_, "vantor::Action::funcDelete").empty())
        ObjectManager::destroyObjects(action.value_);
    return true;
}

// ---------------------------------------------------------------- by object reference

bool funcLock(Action& action, const std::string& /*source*/, const std::string& module)
{
    applyTo(referencedTargets(action, action.value_, module, "vantor::Action::funcLock"), &Serializable::lock);
    return true;
}

bool funcClick(Action& action, const std::string& /*source*/, const std::string& module)
{
    for (Serializable* object : referencedTargets(action, action.value_, module, "vantor::Action::funcClick")) {
        if (object == nullptr || !object->isEnabled() || !object->isSensitive())
            continue;
        // Only a placed object has a point to be clicked at.
        const auto* placed = dynamic_cast<const Placable*>(object);
        if (placed == nullptr)
            continue;
        const Vector5d position = placed->getPosition();
        const int x = wholePixel(position.x_);
        const int y = wholePixel(position.y_);
        object->onLDown(x, y);
        object->onLUp(x, y);
    }
    return true;
}

bool funcClose(Action& action, const std::string& /*source*/, const std::string& module)
{
    for (Serializable* object : referencedTargets(action, action.value_, module, "vantor::Action::funcClose")) {
        if (object == nullptr)
            continue;
        object->disable();
        if (object->isEntered())
            object->onMouseOut();
    }
    return true;
}

// ---------------------------------------------------------------- the held item

bool funcRclick(Action& /*action*/, const std::string& /*source*/, const std::string& /*module*/)
{
    if (!Cursor::isDragging())
        return true;
    Serializable* held = Cursor::getDragged();
    if (held == nullptr)
        return true;
    const std::int32_t type = held->getType();
    if (type != OT_COLLECTOBJECT && type != OT_COLLECTGROUP)
        return true;
    held->onRDown(0, 0);
    held->onRUp(0, 0);
    return true;
}

bool funcRelease(Action& /*action*/, const std::string& /*source*/, const std::string& /*module*/)
{
    Serializable* held = Cursor::isDragging() ? Cursor::getDragged() : nullptr;
    if (held != nullptr && held->isEnabled())
        held->onRDown(Cursor::getMouseX(), Cursor::getMouseY());
    return true;
}

// ---------------------------------------------------------------- dialogs

bool funcDialogStart(Action& action, const std::string& /*source*/, const std::string& /*module*/)
{
    DialogManager::instance().startPhrases(action.value_);
    return true;
}

} // namespace vantor::commands
