// The step kinds that hand the owning object between a scene, the inventory panel's top
// layer and the inventory, and the two hint flights between items and put targets.

#include <cmath>
#include <string>

#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/PutObject.h"
#include "scene/gui/UI.h"
#include "scene/logic/StepperKinds.h"
#include "scene/object/EffectObject.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"

namespace vantor::step_kinds {

namespace {

// The flight time of a hint, when the step carries a usable one: exactly one argument, a
// positive number of ms (the setting it comes from reads 0 when missing).
bool flightTime(const Step& step, float& ms)
{
    if (step.argv_.size() != 1 || !std::isfinite(step.argv_[0]) || !(step.argv_[0] > 0.0f))
        return false;
    ms = step.argv_[0];
    return true;
}

// The object's own hint effect, else the configured one.
std::string hintEffect(const Serializable& object, const std::string& fallbackKey)
{
    std::string effect = object.getHintEffect();
    if (effect.empty())
        effect = getConfigString(fallbackKey, "");
    return effect;
}

// An effect that flies from a to b in the given ms, starting at a.
EffectObject* makeFlight(const std::string& effect, const Vector5d& a, const Vector5d& b, float ms)
{
    const double distance = std::hypot(b.x_ - a.x_, b.y_ - a.y_);
    const auto speed = static_cast<float>(distance / (ms / 1000.0));
    auto* flight = new EffectObject(effect, Vector3d(a.x_, a.y_, 0.0), 1);
    flight->addTrajectoryPoint(a, speed, 0, true);
    flight->addTrajectoryPoint(b, speed, 0, true);
    return flight;
}

} // namespace

// Sends an item into the inventory panel: its drag type becomes "to inventory"; without
// arguments the panel slides in for it. Finished whatever the answer; anything but an item
// is left alone.
bool toInventory(Step& step, Serializable* object)
{
    const std::int32_t type = object->getType();
    if (type != scene_types::OT_COLLECTOBJECT && type != scene_types::OT_COLLECTGROUP)
        return true;
    auto* item = dynamic_cast<CollectObject*>(object);
    if (item == nullptr)
        return true;
    item->setDragType(scene_types::DRAG_TO_INVENTORY);
    item->moveToInventory(step.argv_.empty());
    return true;
}

// Lifts the object out of its scene onto the panel's top layer, in front of what is there,
// so that it is drawn above the scenes; the pointer leaves it first.
bool toUI(Step& /*step*/, Serializable* object)
{
    if (object->isEntered())
        object->onMouseOut();
    SceneManager::removeObject(object);
    SceneManager::getUI().addFixed(object, true);
    object->setOwner("ui");
    return true;
}

// Takes the object off the panel again, without deleting it. The hidden-object list's found
// things end here, hidden: the current screen takes them back, so that they are saved and
// freed with it instead of being left with no owner.
bool fromUI(Step& /*step*/, Serializable* object)
{
    SceneManager::getUI().removeObject(object);
    if (Scene* scene = SceneManager::getCurrentScene(true)) {
        scene->addObject(object, true);
        object->setOwner(scene->getName());
    }
    return true;
}

// The hint of an item: a hint effect flies from the item to the place of the put target of
// the current scene that takes it; without such a target (or a flight time) a standing
// effect marks the item instead.
bool hintToReceiver(Step& step, Serializable* object)
{
    const auto* receiver =
        dynamic_cast<const PutObject*>(SceneManager::findObject(object->getName(), scene_types::OT_PUTOBJECT));
    const auto* item = dynamic_cast<const Blitable*>(object);
    float ms = 0.0f;
    if (receiver != nullptr && item != nullptr && flightTime(step, ms)) {
        if (step.var_ < 0.0f) {
            step.var_ = 0.0f;
            const std::string effect = hintEffect(*object, "put_hint_effect");
            const Vector2d point = item->getHintPoint();
            const Vector5d a(point.x_, point.y_, 0.0, 0.0, 0.0);
            EffectObject* flight = makeFlight(effect, a, receiver->getTargetPosition(object->getName()), ms);
            if (!SceneManager::addSceneEffectObjectOnce(flight, ""))
                delete flight;
        }
        return true;
    }
    VLOG(LOG_VERBOSE, FILE_CONST, EXECUTE) << "WARNING : no receiver for object \"" << object->getName()
                                           << "\" or no param \"put_hint_moveeffecttime\"" << logEnd;
    const std::string effect = hintEffect(*object, "cobj_hint_effect");
    const auto* placed = dynamic_cast<const Placable*>(object);
    const Vector3d at = placed != nullptr ? Vector3d(placed->getX(), placed->getY(), 0.0) : Vector3d();
    SceneManager::pushEffectObject(new EffectObject(effect, at, 1));
    return true;
}

// The hint of a put target: the panel slides in and is held open, then a hint effect flies
// from a fitting item in the inventory to where it goes; the step ends, and lets the panel
// go, once the flying effect is gone. Without a fitting item (or a flight time) it lets the
// panel go and gives the player the input back at once.
bool hintFromInventory(Step& step, Serializable* object)
{
    UI& ui = SceneManager::getUI();
    ui.setFreezState(true);
    const std::int32_t state = ui.getStatus();
    if (state == UI::PanelSlide::SLID_OUT || state == UI::PanelSlide::SLIDING_OUT)
        ui.slideIn();
    if (ui.getStatus() != UI::PanelSlide::SHOWN)
        return false;

    const std::string effect = hintEffect(*object, "put_hint_effect");
    if (step.var_ < 0.0f) {
        step.var_ = 0.0f;
        const auto* target = dynamic_cast<const PutObject*>(object);
        CollectObject* key = target != nullptr ? target->randomInventoryKey() : nullptr;
        float ms = 0.0f;
        if (key == nullptr || !flightTime(step, ms)) {
            VLOG(LOG_VERBOSE, FILE_CONST, EXECUTE) << "WARNING : no inventored object in \"" << object->getName()
                                                   << "\"or no param \"put_hint_moveeffecttime\"" << logEnd;
            ui.setFreezState(false);
            SceneManager::setInputsEnabled(true);
            return true;
        }
        ui.scrollTo(key->getName());
        const Vector5d a = key->getPosition();
        SceneManager::pushEffectObject(makeFlight(effect, a, target->getTargetPosition(key->getName()), ms));
    }
    if (SceneManager::findEffectObject(effect) != nullptr)
        return false;
    ui.setFreezState(false);
    return true;
}

} // namespace vantor::step_kinds
