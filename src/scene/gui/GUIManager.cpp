/*
 * Answers as an input hook that takes nothing: instance builds the single manager, reset clears
 * the active flag and the handler pointer, and the viewport, frame, mouse and keyboard calls
 * return true without touching that state.
 */
#include "scene/gui/GUIManager.h"

namespace vantor {

GUIManager& GUIManager::instance()
{
    static GUIManager manager;
    // A static initialiser runs once, so later calls leave the manager's state alone.
    static const bool initialised = manager.reset();
    (void)initialised;
    return manager;
}

bool GUIManager::reset()
{
    active_ = false;
    handler_ = nullptr;
    return true;
}

bool GUIManager::setViewport(const Vector4d& /*viewport*/)
{
    return true;
}

bool GUIManager::update(int /*dt*/)
{
    return true;
}

bool GUIManager::draw()
{
    return true;
}

bool GUIManager::onLDown()
{
    return true;
}

bool GUIManager::onLUp()
{
    return true;
}

bool GUIManager::onRDown()
{
    return true;
}

bool GUIManager::onRUp()
{
    return true;
}

bool GUIManager::onWheelUp()
{
    return true;
}

bool GUIManager::onWheelDown()
{
    return true;
}

bool GUIManager::onKeyDown(int /*keySymbol*/)
{
    return true;
}

bool GUIManager::onKeyUp(int /*keySymbol*/)
{
    return true;
}

bool GUIManager::onChar(int /*character*/)
{
    return true;
}

} // namespace vantor
