/*
 * Runs one screen of the game: its objects, the walk zones that lead elsewhere, its passing
 * effects and the view it is drawn through. invoke() brings the screen to the front and queues its
 * opening view steps, update() and draw() work on its parts frame by frame, and revoke() closes it
 * and gives back its texture. Mouse moves and left presses try the walk zones before the scene's
 * other objects. The scene owns its zones and effects through raw pointers and deletes them
 * itself. Sleeping and waking spread through zoom zones to the screens behind them.
 */
#include "scene/scenes/Scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "scene/base/Configuration.h"
#include "scene/base/MathHelpers.h"
#include "scene/base/TextHelpers.h"
#include "scene/base/ValueRange.h"
#include "scene/gameplay/Collect.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/Container.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gameplay/PutObject.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/Stepper.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/renderer/ScreenMode.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"

namespace vantor {

using namespace scene_types;

namespace {

// The idle sparkle's delay settings per difficulty (mean and variation, ms).
struct BlickDelayKeys {
    const char* mean;
    const char* variation;
};

// Indexed by getDifficulty(), so the order of the rows matters: difficulty 0 reads the easy pair,
// 4 the impossible pair.
constexpr std::array<BlickDelayKeys, 5> BLICK_DELAY_KEYS{{
    {"blick_delaymean_easy", "blick_delayvar_easy"},
    {"blick_delaymean_medium", "blick_delayvar_medium"},
    {"blick_delaymean_hard", "blick_delayvar_hard"},
    {"blick_delaymean_nightmare", "blick_delayvar_nightmare"},
    {"blick_delaymean_impossible", "blick_delayvar_impossible"},
}};

// Used when the difficulty is none of the five.
constexpr int BLICK_MEAN_FALLBACK = 20000;
// Together with the mean above, this gives delays between 10000 and 30000 ms.
constexpr int BLICK_VARIATION_FALLBACK = 10000;

// A zoom or fly-in opening that takes no time would jump; a missing setting means a second.
constexpr float DEFAULT_ZOOM_TIME = 1000.0f;

// Where a fly-in starts from: far beyond any screen, near enough that the view it starts with
// stays finite and countable in pixels.
constexpr ValueRange EMERGING_POINT{"pixels", -1.0e6, 1.0e6};

void postSceneEvent(const std::string& name, ObjectEvent type)
{
    ObjectManager::postEvent(Event(name, type, 0, "", name, ""));
}

// Whether an object of that name is still in the object registry.
bool isRegistered(const std::string& name)
{
    return ObjectManager::findObject(name) != nullptr;
}

} // namespace

// Packs a view change into a step. The arguments go in without names, so their order is the
// format: first the time, then centre x, centre y, width and height of the start view, then the
// same four of the end view. The scene's name travels as the step's string.
Step makeViewStep(std::int32_t kind, float time, const Vector4d& from, const Vector4d& to, const std::string& scene)
{
    Step step(kind, 0);
    step.addArg(time);
    for (const Vector4d* view : {&from, &to}) {
        step.addArg(static_cast<float>(view->x_));
        step.addArg(static_cast<float>(view->y_));
        step.addArg(static_cast<float>(view->w_));
        step.addArg(static_cast<float>(view->h_));
    }
    step.setStr(scene);
    return step;
}
Scene::Scene() : viewRect_(getSavedView()) {}

// The view starts as the saved one, so a plain invoke() adds no zoom step until another view has
// been set.
Scene::Scene(const std::string& name) : Serializable(name), CompositeObject(name), viewRect_(getSavedView())
{
    type_ = OT_SCENE;
    useCustomArea_ = false;
}

Scene::~Scene()
{
    // The texture is given back here only while covered_ is set. revoke() clears both flag and
    // record, so a scene closed before its destruction does not give the texture back twice.
    if (covered_) {
        getRenderer().deleteTexture(sceneTexture_);
        covered_ = false;
    }
    for (WalkObject* walk : walkObjects_)
        delete walk;
    walkObjects_.clear();
    // Named with its class: a virtual call made in a destructor would not reach a derived class's
    // version anyway.
    Scene::clearEffectObjects();
}

// ---------------------------------------------------------------------------- accessors

std::int32_t Scene::getEmergingType() const
{
    return emergingType_;
}

void Scene::setEmergingPointXY(double x, double y)
{
    emergingPoint_ = Vector2d(x, y);
}

Vector2d Scene::setEmergingPoint(const Vector2d& point)
{
    emergingPoint_ = point;
    return emergingPoint_;
}

Vector2d Scene::getEmergingPoint() const
{
    return emergingPoint_;
}

Vector4d Scene::getViewRect() const
{
    return viewRect_;
}

void Scene::setViewRect(const Vector4d& rect)
{
    viewRect_ = rect;
}

void Scene::setViewRectFromSDL(const SDL_Rect& rect)
{
    const double w = rect.w;
    const double h = rect.h;
    // SDL gives the top-left corner, while a view holds its centre: x 100 with width 51 becomes
    // 125.5. Working in double keeps the half pixel.
    viewRect_ = Vector4d(rect.x + w / 2.0, rect.y + h / 2.0, w, h);
}

bool Scene::getDrawHits() const
{
    return drawHits_;
}

bool Scene::isOrigin() const
{
    return origin_;
}

bool Scene::getDrawUI() const
{
    return drawUI_;
}

bool Scene::isCovered() const
{
    return covered_;
}

// Changes the flag alone and leaves sceneTexture_ as it is.
void Scene::setCovered(bool covered)
{
    covered_ = covered;
}

void Scene::onSnapshot() {}

void Scene::setFrameBorder(const std::string& border)
{
    frameBorder_ = border;
}

std::string Scene::getFrameBorder() const
{
    return frameBorder_;
}

// The list is a copy, but the zones in it still belong to the scene, so a caller must not delete
// them.
std::vector<WalkObject*> Scene::getWalkObjects() const
{
    return walkObjects_;
}

std::string Scene::getBorderName() const
{
    return frameBorder_;
}

// ------------------------------------------------------------------------ walk objects

namespace {

// Returns the first match in list order, or null. The target * matches the first zone that is not
// null, so enabling or disabling with * changes one zone, not the whole list.
WalkObject* matchingWalk(const std::vector<WalkObject*>& walks, const std::string& target)
{
    for (WalkObject* walk : walks)
        if (walk != nullptr && (target == "*" || walk->getTarget() == target))
            return walk;
    return nullptr;
}

} // namespace

bool Scene::enableWalk(const std::string& target)
{
    WalkObject* walk = matchingWalk(walkObjects_, target);
    if (walk == nullptr)
        return false;
    walk->setSensitive();
    walk->enable();
    return true;
}

bool Scene::disableWalk(const std::string& target)
{
    WalkObject* walk = matchingWalk(walkObjects_, target);
    if (walk == nullptr)
        return false;
    // An entered zone gets its leave call first, while it is still sensitive and enabled.
    if (walk->isEntered())
        walk->onMouseOut();
    walk->setInsensitive();
    walk->disable();
    return true;
}

bool Scene::hintWalkObjects()
{
    bool hinted = false;
    // hint() stands before the || so that each usable zone is hinted; the other way round, the
    // first success would skip the remaining zones.
    for (WalkObject* walk : walkObjects_)
        if (walk != nullptr && walk->isVisible() && walk->isSensitive() && walk->isEnabled())
            hinted = walk->hint(-1) || hinted;
    return hinted;
}

bool Scene::hasHintTargets(std::set<std::string>& visited)
{
    // Zones may lead in a circle. If the hall leads to the cellar and the cellar back to the hall,
    // the second visit finds the hall's name in the set and answers false, which ends the
    // recursion. The caller's set must therefore start empty for a full search.
    if (!visited.insert(getName()).second)
        return false;
    HintableMap hintables;
    // Reading a missing key makes its entry, so collectHintables() receives levels 1 to 10 with
    // empty lists. An existing level thus proves nothing, and the loop below tests the lists
    // themselves.
    for (int level = 1; level <= 10; ++level)
        hintables[level];
    collectHintables(hintables);
    for (const auto& [level, objects] : hintables)
        if (!objects.empty())
            return true;
    for (WalkObject* walk : walkObjects_)
        if (walk != nullptr && walk->hasHintTargets(visited))
            return true;
    return false;
}

// Returns what holds the named object, not the object itself: first a close-up behind a sensitive
// zoom zone, then a visible and enabled PutObject of this scene. Finding a close-up also places
// it, so the lookup is not free of effects. Null when neither kind holds the name.
Serializable* Scene::findObject(const std::string& name, std::int32_t type)
{
    if (type == OT_COLLECT || type == OT_ANY) {
        for (WalkObject* walk : walkObjects_) {
            if (walk == nullptr || !walk->hasFlags(FLAG_SENSITIVE) || walk->getWalkType() != WalkObject::ZOOM)
                continue;
            Collect* collect = SceneManager::findCollect(walk->getTarget());
            if (collect == nullptr || !collect->hasChild(name))
                continue;
            // The close-up opens where its exit lies, unless the content fixes its centre.
            if (collect->hasCustomCenter()) {
                const Vector2d centre = collect->getCenter();
                collect->setPlacement(Vector5d(centre.x_, centre.y_));
            } else {
                const SDL_Rect rect = walk->getRect();
                // The halves are whole numbers: a zone at x 101 with width 25 gives the centre
                // 113.
                collect->setCenter(Vector2d(rect.x + rect.w / 2, rect.y + rect.h / 2));
            }
            return collect;
        }
    }
    if (type == OT_PUTOBJECT || type == OT_ANY) {
        for (Serializable* child : objects_)
            if (child != nullptr && child->getType() == OT_PUTOBJECT && child->isVisible() && child->isEnabled()
                && child->hasChild(name))
                return child;
    }
    return nullptr;
}

// ---------------------------------------------------------------------- effect objects

void Scene::addEffectObject(EffectObject* effect)
{
    // No effect may be listed twice, because clearEffectObjects() deletes entry by entry and would
    // free it twice. Once listed, the effect belongs to the scene.
    if (effect == nullptr || std::find(effectObjects_.begin(), effectObjects_.end(), effect) != effectObjects_.end())
        return;
    effectObjects_.push_back(effect);
}

EffectObject* Scene::findSameEffectObject(const EffectObject* effect) const
{
    if (effect == nullptr)
        return nullptr;
    const Vector5d place = effect->getPosition();
    for (EffectObject* listed : effectObjects_) {
        if (listed == nullptr || listed->getName() != effect->getName())
            continue;
        // The casts compare just the Vector4d part, so two effects of the same name that differ
        // only in what Vector5d adds count as the same.
        if (static_cast<const Vector4d&>(listed->getPosition()) == static_cast<const Vector4d&>(place))
            return listed;
    }
    return nullptr;
}

EffectObject* Scene::findEffectObject(const std::string& name) const
{
    for (EffectObject* listed : effectObjects_)
        if (listed != nullptr && listed->getName() == name)
            return listed;
    return nullptr;
}

void Scene::clearEffectObjects()
{
    // The member list is emptied before the first delete, so a destructor that reaches back into
    // the scene finds no pointer to a freed effect.
    std::vector<EffectObject*> effects;
    effects.swap(effectObjects_);
    for (EffectObject* effect : effects)
        delete effect;
}

// ------------------------------------------------------------------- properties

bool Scene::setParam(const std::string& name, const std::string& value)
{
    if (name == "border") {
        frameBorder_ = value;
        // The word default is replaced at once by the default_zoom setting, with an empty name as
        // the fallback.
        if (frameBorder_ == "default")
            setFrameBorder(getConfigString("default_zoom", ""));
    } else if (name == "drawUI") {
        // Only the exact word true switches a flag on; True or 1 switches it off.
        drawUI_ = value == "true";
    } else if (name == "drawHits") {
        drawHits_ = value == "true";
    } else if (name == "origin") {
        origin_ = value == "true";
    } else if (name == "emergingType") {
        // Any value but fly, a misspelling included, selects the plain opening.
        emergingType_ = value == "fly" ? EMERGING_FLY : EMERGING_PLAIN;
    }
    // Names handled above go on to the base class as well, and the result is true even for a name
    // that matched nothing here.
    CompositeObject::setParam(name, value);
    return true;
}

std::string Scene::getXmlAttributes() const
{
    return CompositeObject::getXmlAttributes() + " border=\"" + escapeXmlAttribute(frameBorder_) + "\"";
}

// ----------------------------------------------------------------------- the pointer

bool Scene::isInside(int x, int y) const
{
    // While a zoom or move of the view is under way, no point counts as inside.
    if (!isSensitive() || hasStep(ST_ZOOM_VIEW) || hasStep(ST_VIEW_MOVE))
        return false;
    // A sensitive zone counts even where it reaches beyond the area the base class tests.
    for (const WalkObject* walk : walkObjects_)
        if (walk != nullptr && walk->isSensitive() && walk->isInside(x, y))
            return true;
    return CompositeObject::isInside(x, y);
}

Serializable* Scene::getObjectAt(int x, int y)
{
    if (hasStep(ST_ZOOM_VIEW))
        return nullptr;
    // A scene seen through its own view: the screen point is mapped into the scene.
    const Vector4d v = viewRect_;
    const Vector4d c = getView();
    // Each coordinate is scaled by the ratio of the two sizes and shifted by the distance between
    // the two edges. With a current view 1024 wide centred at 512 and the scene's own 512 wide
    // centred at 300, x 100 becomes 100 * 0.5 + 44 = 94. Equal views leave the point alone.
    if (v != c) {
        // Saturated: a view without size, or one the settings put far off, maps nowhere near an int's end.
        x = doubleToInt(std::trunc(x - x * (1.0 - v.w_ / c.w_) + ((v.x_ - v.w_ / 2) - (c.x_ - c.w_ / 2))));
        y = doubleToInt(std::trunc(y - y * (1.0 - v.h_ / c.h_) + ((v.y_ - v.h_ / 2) - (c.y_ - c.h_ / 2))));
    }
    // An open dialog is modal.
    if (!objects_.empty() && objects_.front() != nullptr && objects_.front()->getType() == OT_DIALOG)
        return objects_.front();
    // During a switch or while the scene is being shown its zones cannot be hit, but its other
    // objects still can.
    if (!hasStep(ST_SWITCH_SCENE) && !hasStep(ST_SHOW_SCENE)) {
        for (WalkObject* walk : walkObjects_) {
            if (walk == nullptr)
                continue;
            // WALK zones obey the walk switch; every other kind obeys the zoom switch.
            const bool allowed = walk->getWalkType() == WalkObject::WALK ? SceneManager::isControlsWalkEnabled()
                                                                           : SceneManager::isControlsZoomEnabled();
            if (allowed && walk->isSensitive() && walk->isInside(x, y))
                return walk;
        }
    }
    return CompositeObject::getObjectAt(x, y);
}

namespace {

// Unlike getObjectAt(), this requires the zone to be visible and does not ask the walk and zoom
// switches. Where zones overlap, the first in the list wins.
WalkObject* walkAt(const std::vector<WalkObject*>& walks, int x, int y)
{
    for (WalkObject* walk : walks)
        if (walk != nullptr && walk->isVisible() && walk->isSensitive() && walk->isInside(x, y))
            return walk;
    return nullptr;
}

} // namespace

bool Scene::onMouseMove(int x, int y)
{
    if (WalkObject* walk = walkAt(walkObjects_, x, y))
        return walk->onMouseMove(x, y);
    return CompositeObject::onMouseMove(x, y);
}

bool Scene::onLDown(int x, int y)
{
    if (WalkObject* walk = walkAt(walkObjects_, x, y))
        return walk->onLDown(x, y);
    return CompositeObject::onLDown(x, y);
}

bool Scene::onWheelUp(int x, int y)
{
    // The wheel opens the nearest usable zoom zone, which need not lie under the pointer. Distance
    // is measured to the zone's position, not to its edge.
    WalkObject* nearest = nullptr;
    double nearestDistance = std::numeric_limits<double>::max();
    for (WalkObject* walk : walkObjects_) {
        if (walk == nullptr || walk->getType() != OT_WALKOBJECT || walk->getWalkType() != WalkObject::ZOOM
            || !walk->isSensitive() || !walk->isEnabled())
            continue;
        const Serializable* target = SceneManager::findTopObject(walk->getTarget());
        if (target == nullptr)
            continue;
        const std::int32_t type = target->getType();
        // A zone that leads to any other kind of object is passed over, as is one whose target is
        // not found.
        if (type != OT_SCENE && type != OT_ZOOM && type != OT_HIDDEN)
            continue;
        const Vector5d place = walk->getPosition();
        const double distance = Vector2d(place.x_, place.y_).distanceTo(x, y);
        // The strict comparison leaves the earlier zone chosen when two are equally far away.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = walk;
        }
    }
    // The zone is pressed with the pointer's own coordinates, even when they lie outside it.
    return nearest != nullptr && nearest->onLDown(x, y);
}

bool Scene::onWheelDown(int /*x*/, int /*y*/)
{
    return SceneManager::closeZoom();
}

// ---------------------------------------------------------------------- frame work

bool Scene::update(int dt)
{
    // The idle sparkle: now and then one collectable item of the scene sparkles.
    if (autoHintTimer_ > 0) {
        // The update that uses up the timer starts no sparkle. With 10 ms left and a dt of 16 the
        // timer becomes -6, and the next update draws a new delay and starts the sparkle.
        autoHintTimer_ -= dt;
    } else {
        const int difficulty = getDifficulty();
        int mean = BLICK_MEAN_FALLBACK;
        int variation = BLICK_VARIATION_FALLBACK;
        if (difficulty >= 0 && difficulty < static_cast<int>(BLICK_DELAY_KEYS.size())) {
            mean = getConfigInt(BLICK_DELAY_KEYS[difficulty].mean, 0);
            variation = getConfigInt(BLICK_DELAY_KEYS[difficulty].variation, 0);
        }
        // The settings' sum and difference in wide numbers, brought back into an int's range.
        const auto bounded = [](std::int64_t value) {
            return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
        };
        // A mean of 20000 and a variation of 5000 ask for a delay between 15000 and 25000 ms.
        autoHintTimer_ = randomInt(bounded(std::int64_t(mean) - variation), bounded(std::int64_t(mean) + variation));
        // A delay of 0 or less starts nothing, so a mean and variation of 0 keep the sparkle off;
        // the delay is then drawn again on the next update.
        if (autoHintTimer_ > 0)
            startIdleBlick();
    }

    for (WalkObject* walk : walkObjects_)
        if (walk != nullptr)
            walk->update(dt);
    for (auto it = effectObjects_.begin(); it != effectObjects_.end();) {
        EffectObject* effect = *it;
        if (effect == nullptr) {
            ++it;
        } else if (effect->allEffectsDone()) {
            // The pointer leaves the list before the object is deleted, and erase() returns the
            // position from which the loop goes on.
            it = effectObjects_.erase(it);
            delete effect;
        } else {
            // A hidden effect stays in the list but is not advanced.
            if (effect->isVisible())
                effect->update(dt);
            ++it;
        }
    }
    return CompositeObject::update(dt);
}

void Scene::startIdleBlick()
{
    std::vector<CollectObject*> candidates;
    for (Serializable* child : objects_) {
        if (child == nullptr || (child->getType() != OT_COLLECTOBJECT && child->getType() != OT_COLLECTGROUP))
            continue;
        auto* item = dynamic_cast<CollectObject*>(child);
        // Leaves out items that could not be picked up as they lie: already in the inventory,
        // hidden, disabled or being dragged. Items with a physical body and those the
        // hidden-object list holds are left out too.
        if (item == nullptr || item->isInventorized() || item->isBlickSuppressed() || !item->isVisible()
            || !item->isEnabled() || !item->isSensitive() || !item->isAutoHint() || Cursor::isDragged(item)
            || item->getPhysical() != nullptr || SceneManager::getHidden().hasObject(item->getName(), false))
            continue;
        candidates.push_back(item);
    }
    while (!candidates.empty()) {
        // An item whose startBlick() fails is dropped and another is drawn, so there are at most
        // as many tries as candidates, and at most one item sparkles.
        const std::size_t pick = static_cast<std::size_t>(std::rand()) % candidates.size();
        if (candidates[pick]->startBlick())
            return;
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

bool Scene::updateState()
{
    // Posts Invoke once, when nothing in the zoom is left to do. zoomDone_ is stored in snapshots,
    // so loading a finished zoom does not post it again.
    if (getType() == OT_ZOOM && !zoomDone_ && !isZoomBlocked()) {
        postSceneEvent(getName(), ObjectEvent::Invoke);
        zoomDone_ = true;
    }
    // Names Blitable, not CompositeObject as the other methods do, so a version in CompositeObject
    // would be bypassed.
    return Blitable::updateState();
}

// Tells whether something in the zoom is still open. The first open thing answers true; a break
// only leaves the switch, and the loop goes on with the next child.
bool Scene::isZoomBlocked() const
{
    for (Serializable* child : objects_) {
        if (child == nullptr)
            continue;
        switch (child->getType()) {
        case OT_COLLECTOBJECT:
        case OT_COLLECTGROUP: {
            // An item that has left the registry no longer blocks, even if it is still among the
            // children.
            if (!isRegistered(child->getName()))
                break;
            const auto* item = dynamic_cast<const Blitable*>(child);
            const auto* clickable = dynamic_cast<const Clickable*>(child);
            // An item to be ignored blocks only while its hint is forced.
            const bool ignored = clickable != nullptr && clickable->getDragType() == DRAG_IGNORE;
            if (!ignored || (item != nullptr && item->isHintForced()))
                return true;
            break;
        }
        case OT_CONTAINER: {
            const auto* container = dynamic_cast<const Container*>(child);
            if (container != nullptr && container->hasUncollected())
                return true;
            break;
        }
        case OT_PUTOBJECT: {
            const auto* put = dynamic_cast<const PutObject*>(child);
            if (put != nullptr && !put->isComplete())
                return true;
            break;
        }
        case OT_WALKOBJECT: {
            const auto* walk = dynamic_cast<const WalkObject*>(child);
            // A zone among the children blocks only when it is a ZOOM zone whose close-up is
            // incomplete.
            if (walk == nullptr || walk->getWalkType() != WalkObject::ZOOM)
                break;
            const Collect* collect = SceneManager::findCollect(walk->getTarget());
            if (collect != nullptr && !collect->isComplete())
                return true;
            break;
        }
        default: break;
        }
    }
    // For the scene's own zones the rule is stricter: any usable one blocks, whatever its kind and
    // wherever it leads.
    for (const WalkObject* walk : walkObjects_)
        if (walk != nullptr && walk->isVisible() && walk->isSensitive() && walk->isEnabled())
            return true;
    return false;
}

bool Scene::draw(const SDL_Rect* clip)
{
    if (!isVisible())
        return false;
    // The view is shared by everything that draws, so the old one is kept and put back at the end;
    // otherwise whatever is drawn next would be seen through this scene's view.
    const Vector4d previousView = getView();
    setView(viewRect_);
    CompositeObject::draw(clip);
    // A covered OT_SCENE leaves out its zones, their close-ups and its effects; another type, such
    // as OT_ZOOM, draws them even when covered.
    if (!(covered_ && getType() == OT_SCENE)) {
        // Drawn from the back of the list, so the first zone, which walkAt() also finds first,
        // ends up on top.
        for (auto it = walkObjects_.rbegin(); it != walkObjects_.rend(); ++it) {
            WalkObject* walk = *it;
            if (walk == nullptr || !walk->isVisible())
                continue;
            walk->draw(nullptr);
            if (Collect* collect = SceneManager::findCollect(walk->getTarget()))
                collect->draw(clip);
        }
        for (EffectObject* effect : effectObjects_)
            if (effect != nullptr && effect->isVisible())
                effect->draw(nullptr);
    }
    // Quads still waiting must go out before the view is put back, or they would be drawn through
    // the wrong one.
    getRenderer().flushQuads();
    setView(previousView);
    return true;
}

// --------------------------------------------------------------- opening and closing

bool Scene::invoke()
{
    // The screen opened last lies on top of the stack; a menu does nothing more than that
    // before it is shown.
    SceneManager::moveToFront(this);
    if (getType() != OT_MENU) {
        // Invoking a screen that is already visible posts neither event. The flag limits
        // ContentChange to the first opening, while Revoke is posted each time the screen comes
        // back from hidden.
        if (!isVisible()) {
            postSceneEvent(getName(), ObjectEvent::Revoke);
            if (!hasFlags(FLAG_INVOKED_ONCE)) {
                setFlags(FLAG_INVOKED_ONCE);
                postSceneEvent(getName(), ObjectEvent::ContentChange);
            }
        }
        SceneManager::getUI().showOverlay(frameBorder_);
    }
    clearEffectObjects();
    wakeUp();
    const bool result = CompositeObject::invoke();

    const Vector4d saved = getSavedView();
    // A view set smaller or elsewhere beforehand is the starting point, and the step leads from it
    // to the saved view. Equal views need no step.
    if (emergingType_ == EMERGING_PLAIN && viewRect_ != saved) {
        float time = getConfigFloat("zoom_time", 0.0f);
        if (time <= 0.0f)
            time = DEFAULT_ZOOM_TIME;
        addStep(makeViewStep(ST_ZOOM_VIEW, time, viewRect_, saved, getName()));
    }
    if (emergingType_ == EMERGING_FLY) {
        const double d = getConfigFloat("fly_scene_decrease", 0.0f);
        const float time = getConfigFloat("fly_scene_time", 0.0f);
        const double w = saved.w_;
        const double h = saved.h_;
        // The start centre lies on the far side of the screen's centre from the emerging point, at
        // d times the distance. With w 1024, point x 100 and d 3 it is 512 + 412 * 3 = 1748, and
        // the view is 3072 wide.
        const Vector4d start(w / 2 + (w / 2 - emergingPoint_.x_) * d, h / 2 + (h / 2 - emergingPoint_.y_) * d, d * w,
                             d * h);
        addStep(makeViewStep(ST_VIEW_MOVE, time, start, saved, getName()));
        // Set at once, so that a draw before the step first runs already uses the start view.
        viewRect_ = start;
    }
    return result;
}

bool Scene::revoke()
{
    const std::int32_t type = getType();
    if (type != OT_MENU) {
        if (isVisible())
            postSceneEvent(getName(), ObjectEvent::Lock);
        clearEffectObjects();
        bool shared = false;
        // Screens can share a frame overlay by name, so it is hidden only when no other visible
        // scene or zoom uses the same border.
        for (Serializable* entry : SceneManager::getScenes()) {
            if (entry == nullptr || entry == this || !entry->isVisible())
                continue;
            if (entry->getType() != OT_SCENE && entry->getType() != OT_ZOOM)
                continue;
            const auto* other = dynamic_cast<const Scene*>(entry);
            if (other != nullptr && other->getBorderName() == getBorderName())
                shared = true;
        }
        if (!shared)
            SceneManager::getUI().hideOverlay(getBorderName());
        // Asks the handle, not covered_, so the texture is given back even if the flag was cleared
        // earlier. Emptying the record and the flag afterwards keeps a later revoke() or the
        // destructor from doing it again.
        if (sceneTexture_.getHandle() != 0)
            getRenderer().deleteTexture(sceneTexture_);
        sceneTexture_ = Texture();
        covered_ = false;
    }
    // Closing a zoom does not put it to sleep; that happens when a scene whose zone leads to it
    // goes to sleep.
    if (type != OT_ZOOM)
        sleep();
    return CompositeObject::revoke();
}

// -------------------------------------------------------------------- sleep and wake

void Scene::sleepOwnParts()
{
    CompositeObject::sleep();
    for (EffectObject* effect : effectObjects_)
        if (effect != nullptr)
            effect->sleep();
    for (WalkObject* walk : walkObjects_)
        if (walk != nullptr)
            walk->sleep();
}

void Scene::sleep()
{
    // The early return ends the spread where zones lead in a circle. For this the scene's own
    // parts must go to sleep before the targets, so that a target leading back here finds the
    // scene asleep.
    if (isSleeping())
        return;
    sleepOwnParts();
    for (WalkObject* walk : walkObjects_) {
        if (walk == nullptr || walk->getWalkType() != WalkObject::ZOOM)
            continue;
        Scene* target = SceneManager::getScene(walk->getTarget());
        if (target != nullptr) {
            if (target != this)
                target->sleep();
        } else if (Collect* collect = SceneManager::findCollect(walk->getTarget())) {
            collect->sleep();
            // The close-up is closed as well as put to sleep, and wakeUp() does not open it again.
            collect->revoke();
        }
    }
}

void Scene::wakeUp()
{
    if (!isSleeping())
        return;
    CompositeObject::wakeUp();
    for (WalkObject* walk : walkObjects_)
        if (walk != nullptr)
            walk->wakeUp();
    for (EffectObject* effect : effectObjects_)
        if (effect != nullptr)
            effect->wakeUp();
    for (WalkObject* walk : walkObjects_) {
        if (walk == nullptr || walk->getWalkType() != WalkObject::ZOOM)
            continue;
        Scene* target = SceneManager::getScene(walk->getTarget());
        // Only zooms are woken along with the scene. sleep() reaches a target of any type, but a
        // full scene behind a zone stays asleep until its own invoke() wakes it.
        if (target != nullptr && target != this && target->getType() == OT_ZOOM)
            target->wakeUp();
        else if (target == nullptr)
            if (Collect* collect = SceneManager::findCollect(walk->getTarget()))
                collect->wakeUp();
    }
}

void Scene::resetAfterLoad()
{
    // The view, the effects, the texture and covered_ are not among the fields serialize() stores,
    // so they go back to their starting values.
    viewRect_ = getSavedView();
    clearEffectObjects();
    sceneTexture_ = Texture();
    covered_ = false;
    // Only the scene's own parts: the screens and close-ups its zoom zones lead to are
    // entries of the scene stack, which is still being read (an entry may not be an object
    // yet); each of them settles itself when it has been read.
    if (!isSleeping())
        sleepOwnParts();
}

// One function both writes and reads, and the order of the fields is the snapshot format. Moving,
// adding or removing a field makes existing snapshots unreadable unless the version is used to
// tell them apart.
template <class Archive>
void Scene::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("CompositeObject", boost::serialization::base_object<CompositeObject>(*this));
    ar& make_nvp("dragging_", dragging_);
    ar& make_nvp("frameBorder_", frameBorder_);
    serializeOwners(ar, "walkObjects_", walkObjects_);
    ar& make_nvp("drawUI_", drawUI_);
    ar& make_nvp("drawHits_", drawHits_);
    // origin_ precedes zoomDone_ in snapshots.
    ar& make_nvp("origin_", origin_);
    ar& make_nvp("zoomDone_", zoomDone_);
    ar& make_nvp("autoHintTimer_", autoHintTimer_);
    ar& make_nvp("emergingType_", emergingType_);
    ar& make_nvp("emergingPoint_", emergingPoint_);
    if constexpr (Archive::is_loading::value) {
        // The base part has been read by now, so the message can carry the scene's name. The check
        // comes before invoke() can multiply the point into a start view.
        EMERGING_POINT.check(emergingPoint_.x_, "\"" + getName() + "\": emergingPoint_.x_");
        EMERGING_POINT.check(emergingPoint_.y_, "\"" + getName() + "\": emergingPoint_.y_");
        resetAfterLoad();
    }
}

} // namespace vantor

// The template's body is visible in this source file alone, so it has to be instantiated here for
// the archive types in use, or code that stores a Scene would not link.
VANTOR_INSTANTIATE_SERIALIZE(vantor::Scene)
