/*
 * Turns a press on an invisible zone into steps queued for the scene change. onLDown refuses a
 * missing target or a transition still queued, posts the click, prepares the target, then hands a
 * walk to queueWalkSteps or puts the zoom and show steps on the current scene. transitionQueued
 * looks for such steps on both the zone and the current scene, which stops a second click from
 * starting the change twice. Items dragged over or dropped on the zone go through onMouseMove and
 * dropOn instead. Hints are given only when the target scene reports something to find, with one
 * set of visited names passed along the search.
 */
#include "scene/gameplay/WalkObject.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "scene/base/Configuration.h"
#include "scene/base/TextHelpers.h"
#include "scene/base/ValueRange.h"
#include "scene/gameplay/Collect.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/EffectObject.h"
#include "scene/object/Event.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "scene/scenes/WalkSteps.h"

namespace vantor {

namespace {

using scene_types::OT_COLLECT;
using scene_types::OT_SCENE;
using scene_types::OT_ZOOM;

// Hint effects that belong to the scene being left: a zoom takes them away.
constexpr std::array<const char*, 5> HINT_EFFECT_KEYS = {"door_hint_effect", "button_hint_effect", "put_hint_effect",
                                                         "cobj_hint_effect", "coll_hint_effect"};

// Cursor animations that name a direction choose "walk_hint_effect_" + the direction.
constexpr std::array<std::string_view, 10> HINT_DIRECTIONS = {"N", "NE", "E",  "SE", "S",
                                                              "SW", "W", "NW", "up", "down"};

// Where the view of a close-up flies in from: far beyond any screen, near enough that the
// fly-in's view stays finite and countable in pixels.
constexpr ValueRange ZOOM_POINT{"pixels", -1.0e6, 1.0e6};

void postZoneEvent(const std::string& source, ObjectEvent type, const std::string& destination)
{
    ObjectManager::postEvent(Event(source, type, 0, destination, "", ""));
}

// The match is exact and case-sensitive: "NE" gives "walk_hint_effect_NE", while "ne" or an empty
// name falls back to plain "walk_hint_effect".
std::string hintEffectSetting(const std::string& cursorAnimation)
{
    const bool directional =
        std::find(HINT_DIRECTIONS.begin(), HINT_DIRECTIONS.end(), cursorAnimation) != HINT_DIRECTIONS.end();
    return directional ? "walk_hint_effect_" + cursorAnimation : "walk_hint_effect";
}

} // namespace

WalkObject::WalkObject() = default;

WalkObject::~WalkObject() = default;

Vector2d WalkObject::setZoomPoint(const Vector2d& point)
{
    zoomPoint_ = point;
    return zoomPoint_;
}

Vector2d WalkObject::getZoomPoint() const
{
    return zoomPoint_;
}

float WalkObject::getParticleCoef() const
{
    return particleCoef_;
}

void WalkObject::setParticleCoef(float coef)
{
    particleCoef_ = coef;
}

// One link of the search through the scenes. A target already in visited answers false, so two
// scenes that lead only to each other end the search instead of recursing forever. A target that
// getScene does not find answers false too.
bool WalkObject::hasHintTargets(std::set<std::string>& visited)
{
    if (!isVisible() || !isSensitive() || !isEnabled())
        return false;
    if (visited.count(target_) != 0)
        return false;
    Scene* target = SceneManager::getScene(target_);
    return target != nullptr && target->hasHintTargets(visited);
}

// ------------------------------------------------------------------ properties

bool WalkObject::setParam(const std::string& name, const std::string& value)
{
    if (name == "dimm") {
        useDimm_ = parseBool(value, useDimm_);
    } else if (name == "autosave") {
        useAutosave_ = parseBool(value, useAutosave_);
    } else if (name == "noWalk") {
        noWalk_ = parseBool(value, noWalk_);
    } else if (name == "particles") {
        // Unlike the parseBool settings above, any text other than "true" switches the particles
        // off; the current value is not kept.
        particles_ = value == "true";
    } else if (name == "particleCoef") {
        float coef = 1.0f;
        // Only a leading number is needed, so "0.5x" reads as 0.5. Text without one resets the
        // factor to 1.0 rather than keeping the old value.
        if (std::sscanf(value.c_str(), "%f", &coef) != 1)
            coef = 1.0f;
        particleCoef_ = coef;
    }
    // Names handled above are passed on as well, and the base's result is dropped: the caller gets
    // true even for an unknown name.
    DynamicObject::setParam(name, value);
    return true;
}

bool WalkObject::reactsWhileDragging() const
{
    return getType() == scene_types::OT_WALKOBJECT && walkType_ == ZOOM;
}

std::string WalkObject::getCursorAnimationName() const
{
    const Collect* collect = SceneManager::findCollect(target_);
    if (collect != nullptr && collect->getStatus() != OpenState::CLOSED)
        return "";
    return cursorAnimation_;
}

// The result is false even when particles were drawn, so it cannot be used to tell whether
// anything appeared.
bool WalkObject::draw(const SDL_Rect* /*clip*/)
{
    if (particles_) {
        drawPreEffects();
        drawPostEffects();
    }
    return false;
}

// ------------------------------------------------------------------------ pointer

bool WalkObject::onMouseOver()
{
    if (!isEnabled())
        return true;
    // Walks and zooms have separate switches, and a missing setting reads as "", which leaves the
    // particles off. onMouseOut tests the same setting, so the two must be changed together.
    if (getConfigString(walkType_ == WALK ? "walk_effect_enable" : "zoom_effect_enable", "") == "true")
        setGenerate(true);
    return DynamicObject::onMouseOver();
}

bool WalkObject::onMouseOut()
{
    if (!isEnabled())
        return true;
    if (getConfigString(walkType_ == WALK ? "walk_effect_enable" : "zoom_effect_enable", "") == "true")
        setGenerate(false);
    return DynamicObject::onMouseOut();
}

bool WalkObject::onMouseMove(int /*x*/, int /*y*/)
{
    // The rest matters only to a zoom zone with an item held over it; a plain move ends here.
    if (walkType_ == WALK || !Cursor::isDragging())
        return true;
    Serializable* target = SceneManager::findTopObject(target_);
    if (target == nullptr)
        return false;
    if (target->getType() != OT_COLLECT)
        return true;
    // Carrying an item over the way into a close-up that has a place for it opens the
    // close-up there, so the item can be put down without letting go.
    auto* collect = dynamic_cast<Collect*>(target);
    const Serializable* held = Cursor::getDragged();
    if (collect != nullptr && held != nullptr && collect->hasChild(held->getName())) {
        // The centre is set before invoke so that the close-up already has this zone's position
        // when it is opened.
        collect->setCenter(centre());
        collect->invoke();
    }
    return true;
}

bool WalkObject::dropOn(Serializable* item)
{
    if (item == nullptr)
        return false;
    // One event object is both posted and used for the rule lookup, so the question asked is
    // exactly about this zone and this item. Without a matching rule, a Pressed event follows the
    // PickInv event; both are then posted, in that order.
    const Event used(getName(), ObjectEvent::PickInv, 0, item->getName(), "", "");
    ObjectManager::postEvent(used);
    if (!ObjectManager::hasRuleFor(used))
        postZoneEvent(getName(), ObjectEvent::Pressed, "");
    return false;
}

bool WalkObject::onDrag(int /*x*/, int /*y*/)
{
    return false;
}

bool WalkObject::onLUp(int /*x*/, int /*y*/)
{
    return false;
}

bool WalkObject::onRUp(int /*x*/, int /*y*/)
{
    return false;
}

bool WalkObject::onRDown(int /*x*/, int /*y*/)
{
    return false;
}

// ---------------------------------------------------------------------- the click

Vector2d WalkObject::centre() const
{
    const SDL_Rect rect = getRect();
    // Dividing by 2.0 keeps half pixels: x = 10 with w = 5 gives 12.5, where integer division
    // would give 12.
    return Vector2d(rect.x + rect.w / 2.0, rect.y + rect.h / 2.0);
}

// Looks through the zone's own queue and the current scene's, and one step of the listed kinds in
// either is enough. A null current scene is skipped, leaving only the zone to be checked. A new
// kind of transition step must be added to this list, or clicks during it will be accepted.
bool WalkObject::transitionQueued(const Serializable* current) const
{
    // The switch, show and zoom steps go on the current scene, not on the zone: a second
    // click during the dim-in must see them there.
    for (const Serializable* queue : {static_cast<const Serializable*>(this), current}) {
        if (queue == nullptr)
            continue;
        for (const std::int32_t kind : {ST_NOP_35, ST_ZOOM_VIEW, ST_SWITCH_SCENE, ST_SHOW_SCENE})
            if (queue->hasStep(kind))
                return true;
    }
    return false;
}

// Queues the move of the current view towards zoomPoint_, at most one at a time. The step's
// numbers go in a fixed order: time, the starting view (x, y, width, height), the zoom point, and
// the final width and height.
void WalkObject::queueZoomView(Scene& current) const
{
    if (current.hasStep(ST_ZOOM_VIEW))
        return;
    const Vector4d view = current.getViewRect();
    const float time = getConfigFloat("zoom_time", 0.0f);
    // The clamp keeps the final view no larger than the starting one. With zoom_scale 0.5 a view
    // of 800 by 600 ends at 400 by 300; a setting of 1.5 is cut to 1.0 and leaves the size
    // unchanged.
    const float scale = std::clamp(getConfigFloat("zoom_scale", 0.0f), 0.0f, 1.0f);
    Step zoom(ST_ZOOM_VIEW,
              {time, static_cast<float>(view.x_), static_cast<float>(view.y_), static_cast<float>(view.w_),
               static_cast<float>(view.h_), static_cast<float>(zoomPoint_.x_), static_cast<float>(zoomPoint_.y_),
               static_cast<float>(scale * view.w_), static_cast<float>(scale * view.h_)},
              0);
    zoom.setStr(current.getName());
    current.addStep(zoom);
}

// The order of the checks decides what the rules hear. A missing target or a running transition
// returns before the event is posted, so such a click leaves no trace; noWalk_ is tested after it,
// so the rules still learn of the click though nothing is queued.
bool WalkObject::onLDown(int /*x*/, int /*y*/)
{
    Serializable* target = SceneManager::findTopObject(target_);
    if (target == nullptr)
        return true;
    Scene* current = SceneManager::getCurrentScene(true);
    if (transitionQueued(current))
        return true;
    postZoneEvent(getName(), ObjectEvent::LDownOpened, "");
    if (noWalk_)
        return true;

    Scene* scene = SceneManager::getScene(target_);
    // Emerging type 1 receives the zoom point here, while type 0 gets a zoom step on the current
    // scene further down. Other types get neither.
    if (scene != nullptr && scene->getEmergingType() == 1)
        scene->setEmergingPoint(zoomPoint_);

    const bool intoCollect = target->getType() == OT_COLLECT;
    // Hint effects are taken away only for a zoom into something other than a collect, and a key
    // with no effect set is skipped. For a collect the zone's centre is passed on instead,
    // whichever walk kind the zone has.
    if (!intoCollect && current != nullptr && walkType_ != WALK) {
        for (const char* key : HINT_EFFECT_KEYS)
            if (const std::string effect = getConfigString(key, ""); !effect.empty())
                SceneManager::removeEffectObject(effect);
        if (scene != nullptr && scene->getEmergingType() == 0)
            queueZoomView(*current);
    } else if (intoCollect) {
        if (auto* collect = dynamic_cast<Collect*>(target))
            collect->setCenter(centre());
    }

    if (walkType_ == WALK) {
        // Steps left on the zone itself are dropped before the walk is queued, so they cannot run
        // alongside it.
        clearSteps();
        if (useDimm_) {
            SceneManager::setDimRange(0.0f, 1.0f);
            SceneManager::setDimDrawLevel(1);
        }
        WalkOptions options;
        options.dim = useDimm_;
        options.autosave = useAutosave_;
        queueWalkSteps(current, target_, scene, getRect(), options);
        return true;
    }

    // With no current scene there is no queue to hold the steps, and the click is consumed without
    // a change of scene. The zone's rectangle travels in the show step together with the target's
    // name.
    if (current != nullptr) {
        Step show(ST_SHOW_SCENE, 0);
        show.setStr(target_);
        show.addRect(getRect());
        current->addStep(show);
        // A zoom scene is drawn over the current one; anything else waits for a picture of
        // the scene being left.
        const Serializable* shown = SceneManager::findTopObject(target_);
        if (shown != nullptr && shown->getType() != OT_COLLECT && shown->getType() != OT_ZOOM) {
            Step wait(ST_WAIT_SNAPSHOT, 0);
            wait.setStr(current->getName());
            current->addStep(wait);
        }
    }
    return true;
}

// ----------------------------------------------------------------------- hinting

bool WalkObject::hint(int level)
{
    if (!isVisible() || !isSensitive() || !isEnabled())
        return true;
    Serializable* target = SceneManager::findTopObject(target_);
    if (target != nullptr && target->getType() == OT_COLLECT)
        return false;
    // The current scene's name is put in the set first, so a way back to it does not count.
    // Example: a zone in A leads to B, and B's only zone leads back to A; that zone finds A in
    // visited and answers false. A target that getScene does not find skips this test and may
    // still be hinted.
    if (Scene* scene = SceneManager::getScene(target_)) {
        std::set<std::string> visited;
        if (Scene* current = SceneManager::getCurrentScene(false))
            visited.insert(current->getName());
        if (!scene->hasHintTargets(visited))
            return false;
    }
    // The zone's own effect wins over the configured one. The empty check comes before the panel
    // is touched, so a zone without an effect does not make it slide out.
    std::string effect = getHintEffect();
    if (effect.empty())
        effect = getConfigString(hintEffectSetting(cursorAnimation_), "");
    if (effect.empty())
        return true;
    Serializable::hint(level);
    UI& panel = SceneManager::getUI();
    if (panel.getStatus() == UI::PanelSlide::SHOWN || panel.getStatus() == UI::PanelSlide::SLIDING_IN)
        panel.slideOut();
    const Vector2d point = getHintPoint();
    auto* shown = new EffectObject(effect, Vector3d(point.x_, point.y_, 0.0), 1);
    // The same effect already standing at the same point: the first one goes on.
    if (!SceneManager::addSceneEffectObject(shown, ""))
        delete shown;
    return true;
}

template <class Archive>
void WalkObject::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    // The base goes first, so getName() is already restored when the range checks below build
    // their messages. Field names and order are the stored format and must stay as they are for
    // existing levels to load.
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("target_", target_);
    ar& make_nvp("type_", walkType_);
    ar& make_nvp("useDimm_", useDimm_);
    ar& make_nvp("useAutosave_", useAutosave_);
    ar& make_nvp("particles_", particles_);
    ar& make_nvp("particleCoef_", particleCoef_);
    ar& make_nvp("zoomPoint_", zoomPoint_);
    ar& make_nvp("noWalk_", noWalk_);
    if constexpr (Archive::is_loading::value) {
        // Checked on loading only. Within one million pixels either way a float still holds every
        // whole number exactly, which queueZoomView needs when it casts the point to float.
        ZOOM_POINT.check(zoomPoint_.x_, "\"" + getName() + "\": zoomPoint_.x_");
        ZOOM_POINT.check(zoomPoint_.y_, "\"" + getName() + "\": zoomPoint_.y_");
    }
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::WalkObject)
