#include "scene/scenes/SceneLayer.h"

#include <string>

#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Event.h"
#include "scene/object/Serializable.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"

namespace vantor {

namespace {

// A click on nothing, posted by the top scene.
void postClickOnNothing()
{
    const Scene* top = SceneManager::getTopScene();
    ObjectManager::postEvent(
        Event(top != nullptr ? top->getName() : std::string(), ObjectEvent::ClickOnNothing, 0, "", "", ""));
}

void onLeftDown(const MouseInput& input)
{
    const IntPoint p = input.point;
    Serializable* o = input.hovered;
    Serializable* held = input.held; // here only with nothing under the point
    const bool journalOpen = SceneManager::journalActive_;
    bool clickOnNothingPosted = false;
    if (SceneManager::getTopObjectAt(p.x, p.y) == nullptr) {
        if (held == nullptr && !journalOpen) {
            if (!SceneManager::closeZoom()) {
                postClickOnNothing();
                clickOnNothingPosted = true;
            }
        } else if (held != nullptr && held->isEnabled()) {
            held->onRDown(p.x, p.y);
        }
    }
    if (o == nullptr) {
        // One click posts the event once, even when the zoom it closed let nothing be hit.
        if (!journalOpen && !clickOnNothingPosted)
            postClickOnNothing();
    } else if (!(o->isEnabled() && o->onLDown(p.x, p.y)) && !journalOpen) {
        // A click the object does not take is a misclick.
        SceneManager::closeOpenCollects();
        Cursor::onMissClick(p.x, p.y);
        SceneManager::getUI().slideOut();
    }
}

} // namespace

LayerHit SceneLayer::hitAt(IntPoint p) const
{
    // Nothing under the open journal.
    if (SceneManager::journalActive_)
        return LayerHit::at(nullptr);
    // The top screen's children from the topmost down; a close-up's empty area lets the point
    // through to the screen below.
    for (Serializable* entry : SceneManager::scenes_) {
        if (entry == nullptr || !entry->isVisible() || !entry->isSensitive())
            continue;
        if (Serializable* hit = entry->getObjectAt(p.x, p.y))
            return LayerHit::at(hit);
        if (entry->getType() != scene_types::OT_COLLECT)
            return LayerHit::at(nullptr);
    }
    return LayerHit::at(nullptr);
}

bool SceneLayer::onDown(MouseInput& input)
{
    if (input.isLeft())
        onLeftDown(input);
    else if (input.isRight() && input.hovered != nullptr && input.hovered->isEnabled())
        input.hovered->onRDown(input.point.x, input.point.y);
    return true;
}

bool SceneLayer::onUp(MouseInput& input)
{
    const IntPoint p = input.point;
    Serializable* o = input.hovered;
    if (input.isLeft()) {
        // The cursor lets go first: a held object not dropped above goes back.
        Cursor::onLUp();
        if (o != nullptr && o->isEnabled())
            o->onLUp(p.x, p.y);
    } else if (input.isRight() && o != nullptr && o->isEnabled()) {
        o->onRUp(p.x, p.y);
    }
    return true;
}

bool SceneLayer::onWheel(MouseInput& input)
{
    if (input.offerWheelToHovered())
        return true;
    // The scene's own wheel: a step through the nearest exit or out of the zoom.
    if (input.held == nullptr && !SceneManager::getUI().isInside(input.point.x, input.point.y))
        if (Scene* current = SceneManager::getCurrentScene(false))
            input.isWheelUp() ? current->onWheelUp(input.point.x, input.point.y)
                              : current->onWheelDown(input.point.x, input.point.y);
    return true;
}

} // namespace vantor
