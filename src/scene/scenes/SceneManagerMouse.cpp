// The scene manager's hit testing and the routing of the mouse: what lies under the pointer
// and who gets a press, a release or a wheel step.
#include <vector>

#include <SDL/SDL.h>

#include "scene/gameplay/Hidden.h"
#include "scene/gameplay/OpenState.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/object/Serializable.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/scenes/CursorPressLayer.h"
#include "scene/scenes/GuiHookLayer.h"
#include "scene/scenes/HeldItemLayer.h"
#include "scene/scenes/HiddenListLayer.h"
#include "scene/scenes/InputLayer.h"
#include "scene/scenes/JournalLayer.h"
#include "scene/scenes/MenuDialogLayer.h"
#include "scene/scenes/PanelLayer.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneLayer.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "scene/text/Journal.h"

namespace vantor {

using namespace scene_types;

namespace {

// The flags a screen needs to be hit: enabled and answering the mouse.
constexpr std::uint64_t HITTABLE = FLAG_ENABLED | FLAG_SENSITIVE;

// The pump's current mouse event, in logical coordinates.
IntPoint eventPoint()
{
    const SDL_Event& event = SceneManager::event_;
    IntPoint window;
    if (event.type == SDL_MOUSEMOTION) {
        window = IntPoint{event.motion.x, event.motion.y};
    } else {
        window = IntPoint{event.button.x, event.button.y};
    }
    return getRenderer().windowToScreen(window);
}

// Hover follows the object under the point.
Serializable* hover(IntPoint p)
{
    Serializable* object = SceneManager::getObjectAt(p.x, p.y);
    Cursor::setHovered(object);
    Cursor::updateHover();
    return object;
}

// The pump's current button event as it enters the layers, after the hover is updated.
MouseInput buttonInput()
{
    MouseInput input;
    input.point = eventPoint();
    input.button = SceneManager::event_.button.button;
    input.hovered = hover(input.point);
    input.held = Cursor::getDragged();
    return input;
}

bool isVisibleAndSensitive(const Serializable* entry)
{
    return entry != nullptr && entry->isVisible() && entry->isSensitive();
}

} // namespace

Serializable* SceneManager::getObjectAt(int x, int y)
{
    // Only the top screen and the visible menus can be hit.
    bool topScreenFound = false;
    for (Serializable* entry : scenes_) {
        if (entry == nullptr || entry->getType() == OT_COLLECT)
            continue;
        const bool hittable = entry->getType() == OT_MENU ? entry->isVisible() : entry->isVisible() && !topScreenFound;
        if (entry->getType() != OT_MENU && entry->isVisible())
            topScreenFound = true;
        if (hittable)
            entry->setFlags(HITTABLE);
        else
            entry->clearFlags(HITTABLE);
    }

    // Then the layers that take the clicks, from the top down.
    return hitInputLayers(sceneInputLayers(), IntPoint{x, y});
}

Serializable* SceneManager::getTopObjectAt(int x, int y)
{
    if (Serializable* hit = getUI().getObjectAt(x, y))
        return hit;
    for (Serializable* entry : scenes_) {
        if (!isVisibleAndSensitive(entry) || entry->getType() == OT_COLLECT)
            continue;
        return entry->getType() == OT_MENU ? entry : entry->getObjectAt(x, y);
    }
    return nullptr;
}

void SceneManager::closeOpenCollects()
{
    for (Serializable* entry : std::vector<Serializable*>(scenes_)) {
        if (entry == nullptr || entry->getType() != OT_COLLECT)
            continue;
        if (entry->getStatus() == OpenState::OPEN || entry->getStatus() == OpenState::OPENING) {
            entry->revoke();
            entry->setStatus(OpenState::CLOSING);
        }
    }
}

bool SceneManager::onMouseMotion()
{
    const Uint8 type = event_.type;
    if (type != SDL_MOUSEMOTION && type != SDL_MOUSEBUTTONDOWN && type != SDL_MOUSEBUTTONUP)
        return true;
    IntPoint p = eventPoint();
    const SDL_Event& event = event_;
    Cursor::setWindowX(type == SDL_MOUSEMOTION ? event.motion.x : event.button.x);
    Cursor::setWindowY(type == SDL_MOUSEMOTION ? event.motion.y : event.button.y);
    Cursor::onMouseMove(p.x, p.y);
    if (!inputsEnabled_)
        return true;
    hover(p);
    if (hiddenActive_)
        getHidden().onMouseMove(p.x, p.y);
    else
        getUI().onMouseMove(p.x, p.y);
    return true;
}

void SceneManager::followPointer()
{
    if (!Cursor::isHoverPending() || !inputsEnabled_)
        return;
    hover(IntPoint{Cursor::getMouseX(), Cursor::getMouseY()});
}

// A new interface layer is one entry here, at its height.
// Pop-up messages are hit and pressed with the panel's fixed objects: after an open menu, a
// dialog and the open journal (all drawn over them), before the panel's items and the scenes,
// so a shown message whose child covers the screen takes every press those let by.
std::span<InputLayer* const> sceneInputLayers()
{
    static GuiHookLayer gui;
    static CursorPressLayer cursor;
    static MenuDialogLayer menuDialog;
    static JournalLayer journal;
    static HiddenListLayer hiddenList;
    static PanelLayer panel;
    static HeldItemLayer heldItem;
    static SceneLayer scene;
    static InputLayer* const layers[] = {&gui, &cursor, &menuDialog, &journal, &hiddenList, &panel, &heldItem, &scene};
    return layers;
}

bool SceneManager::onMouseButtonDown()
{
    if (!inputsEnabled_)
        return true;
    MouseInput input = buttonInput();
    const bool wheel = input.button == SDL_BUTTON_WHEELUP || input.button == SDL_BUTTON_WHEELDOWN;
    walkInputLayers(sceneInputLayers(), wheel ? &InputLayer::onWheel : &InputLayer::onDown, input);
    return true;
}

bool SceneManager::onMouseButtonUp()
{
    if (!inputsEnabled_)
        return false;
    MouseInput input = buttonInput();
    walkInputLayers(sceneInputLayers(), &InputLayer::onUp, input);
    return input.answer;
}

} // namespace vantor
