// The scene manager's hit testing and the routing of the mouse: what lies under the pointer
// and who gets a press, a release or a wheel step.
#include <vector>

#include <SDL/SDL.h>

#include "scene/core/GameExceptionHandler.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/GUIManager.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Serializable.h"
#include "scene/renderer/RendererBase.h"
#include "scene/scenes/Scene.h"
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

void postClickOnNothing()
{
    const Scene* top = SceneManager::getTopScene();
    ObjectManager::postEvent(
        Event(top != nullptr ? top->getName() : std::string(), ObjectEvent::ClickOnNothing, 0, "", "", ""));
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

    // The layers, from the top down.
    // 1. An open menu is modal: it alone decides.
    for (Serializable* entry : scenes_) {
        if (entry != nullptr && entry->getType() == OT_MENU && isVisibleAndSensitive(entry)) {
            Serializable* hit = entry->getObjectAt(x, y);
            return hit != nullptr ? hit : entry;
        }
    }
    UI& ui = getUI();
    // 2. A dialog on the panel.
    if (Serializable* dialog = ui.getDialogAt(x, y))
        return dialog;
    // 3. The open journal.
    if (journalActive_)
        if (Serializable* hit = getJournal().getObjectAt(x, y))
            return hit;
    // 4. The panel's objects and items, then the frame overlays.
    if (Serializable* hit = ui.getObjectAt(x, y))
        return hit;
    if (Serializable* hit = ui.getOverlayObjectAt(x, y))
        return hit;
    // 5. Nothing under the open journal.
    if (journalActive_)
        return nullptr;
    // 6. The top screen's children from the topmost down; a close-up's empty area lets
    // the point through to the screen below.
    for (Serializable* entry : scenes_) {
        if (!isVisibleAndSensitive(entry))
            continue;
        if (Serializable* hit = entry->getObjectAt(x, y))
            return hit;
        if (entry->getType() != OT_COLLECT)
            return nullptr;
    }
    return nullptr;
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
        if (entry->getStatus() == 3 || entry->getStatus() == 4) {
            entry->revoke();
            entry->setStatus(5);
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

bool SceneManager::onMouseButtonDown()
{
    if (!inputsEnabled_)
        return true;
    const IntPoint p = eventPoint();
    Serializable* o = hover(p);
    GUIManager& gui = GUIManager::instance();
    Serializable* held = Cursor::getDragged();

    switch (event_.button.button) {
    case SDL_BUTTON_LEFT: {
        if (gui.isActive()) {
            gui.onLDown();
            return true;
        }
        Cursor::onLDown();
        // Menus and dialogs take their clicks first.
        if (o != nullptr && (o->getType() == OT_MENU || o->getType() == OT_DIALOG)) {
            o->onLDown(p.x, p.y);
            return true;
        }
        // A click outside the open journal closes it.
        if (journalActive_ && !getJournal().isInside(p.x, p.y)) {
            toggleJournal();
            return true;
        }
        if (!journalActive_) {
            UI& ui = getUI();
            if (hiddenActive_) {
                Hidden& hidden = getHidden();
                if (hidden.isInside(p.x, p.y) && hidden.isEnabled())
                    hidden.onLDown(p.x, p.y);
            } else if (ui.isInside(p.x, p.y) && ui.isEnabled()) {
                if (held == nullptr) {
                    if (o != nullptr)
                        o->onLDown(p.x, p.y);
                    else
                        ui.onLDown(p.x, p.y);
                } else if (!held->dropOn(o) && moveToInventory(held, true)) {
                    // Refused by what lies in the panel: the item goes back in.
                    Cursor::dropDragged();
                }
                return true;
            }
        }
        if (held != nullptr && o != nullptr) {
            held->dropOn(o);
            return true;
        }
        if (getTopObjectAt(p.x, p.y) == nullptr) {
            if (held == nullptr && !journalActive_) {
                if (!closeZoom())
                    postClickOnNothing();
            } else if (held != nullptr && held->isEnabled()) {
                held->onRDown(p.x, p.y);
            }
        }
        if (o == nullptr) {
            // An equal queued event is merged by the bus: one click posts it once.
            if (!journalActive_)
                postClickOnNothing();
        } else if (!(o->isEnabled() && o->onLDown(p.x, p.y)) && !journalActive_) {
            // A click the object does not take is a misclick.
            closeOpenCollects();
            Cursor::onMissClick(p.x, p.y);
            getUI().slideOut();
        }
        return true;
    }
    case SDL_BUTTON_RIGHT:
        if (gui.isActive()) {
            gui.onRDown();
            return true;
        }
        if (held != nullptr) {
            if (held->isEnabled())
                held->onRDown(p.x, p.y);
        } else if (o != nullptr && o->isEnabled()) {
            o->onRDown(p.x, p.y);
        }
        return true;
    case SDL_BUTTON_WHEELUP:
    case SDL_BUTTON_WHEELDOWN: {
        const bool up = event_.button.button == SDL_BUTTON_WHEELUP;
        if (gui.isActive()) {
            up ? gui.onWheelUp() : gui.onWheelDown();
            return true;
        }
        if (o != nullptr && (up ? o->onWheelUp(p.x, p.y) : o->onWheelDown(p.x, p.y)))
            return true;
        if (!journalActive_ && held == nullptr && !getUI().isInside(p.x, p.y)) {
            if (Scene* current = getCurrentScene(false))
                up ? current->onWheelUp(p.x, p.y) : current->onWheelDown(p.x, p.y);
        } else if (journalActive_) {
            up ? getJournal().scrollUp() : getJournal().scrollDown();
        }
        return true;
    }
    default: return true;
    }
}

bool SceneManager::onMouseButtonUp()
{
    if (!inputsEnabled_)
        return false;
    const IntPoint p = eventPoint();
    Serializable* o = hover(p);
    GUIManager& gui = GUIManager::instance();
    Serializable* held = Cursor::getDragged();

    switch (event_.button.button) {
    case SDL_BUTTON_LEFT:
        if (gui.isActive())
            return gui.onLUp();
        if (held != nullptr && o != nullptr) {
            if (o->acceptsDrop() && held->dropOn(o))
                return true;
            Cursor::onLUp();
            if (o->isEnabled())
                o->onLUp(p.x, p.y);
        } else {
            Cursor::onLUp();
            if (o != nullptr && o->isEnabled())
                o->onLUp(p.x, p.y);
        }
        return true;
    case SDL_BUTTON_RIGHT:
        if (gui.isActive())
            return gui.onRUp();
        if (o != nullptr && o->isEnabled())
            o->onRUp(p.x, p.y);
        return true;
    case SDL_BUTTON_WHEELUP: return gui.isActive() ? gui.onWheelUp() : true;
    case SDL_BUTTON_WHEELDOWN: return gui.isActive() ? gui.onWheelDown() : true;
    default: return true;
    }
}

} // namespace vantor
