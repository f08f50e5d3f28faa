/*
 * Holds the stack of screens of the running level and answers which of them is on top, current or
 * hit by a name. Lookups go through one helper that walks the stack from index 0, skips null
 * entries and returns the first match, so the order of the stack decides between entries that
 * would both do. Switching screens invokes, revokes or dismisses entries, which can reorder the
 * stack, so such loops run over a copy. The inventory panel, hidden-object list and journal are
 * made when first asked for, and taking an object out of the level has to visit them as well as
 * the screens. State is class-wide, so the static methods work without the instance; it is
 * creating the instance that starts SDL. Two small adapters, installed during static
 * initialisation, let the object and renderer code ask about the scenes through interfaces.
 */
#include "scene/scenes/SceneManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <SDL/SDL.h>

#include "platform/win32/Process.h"
#include "scene/base/Configuration.h"
#include "scene/core/GameExit.h"
#include "scene/gameplay/Collect.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/EffectObject.h"
#include "scene/object/SceneView.h"
#include "scene/object/Serializable.h"
#include "scene/renderer/RendererHost.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "scene/text/Journal.h"

namespace vantor {

using namespace scene_types;

namespace {

// Dismissing, as CompositeObject::applyCommand numbers it.
constexpr int COMMAND_DISMISS = 3;

// The scene manager as the objects below it see it.
class SceneManagerView final : public SceneView {
public:
    int screenWidth() const override { return SceneManager::getWidth(); }
    int frameTime() const override { return getFrameTime(); }
    bool effectsEnabled() const override { return SceneManager::isEffectsEnabled(); }
    bool hiddenListOpen() const override { return SceneManager::isHiddenActive(); }
};

// Objects at namespace scope are initialised from top to bottom within a file, so the view has to
// stand above the flag whose initialiser hands it to install. The flag's value is not read; it
// exists to make the call run.
const SceneManagerView sceneManagerView;
[[maybe_unused]] const bool objectsSeeTheScenes = SceneView::install(sceneManagerView);

// The game as the renderer sees it: the scenes hold the textures a device reset takes.
class SceneManagerRendererHost final : public RendererHost {
public:
    void releaseTextures() const override { SceneManager::releaseTextures(); }
    void reloadTextures() const override { SceneManager::reloadTextures(); }
    bool drawsItsOwnPointer() const override
    {
        Cursor::instance();
        return !Cursor::isSystemCursor();
    }
    [[noreturn]] void endGame(std::uint64_t code) const override { Game::game_exit(code); }
};

// The same pattern as the view above: the host comes first, then the flag that registers it.
const SceneManagerRendererHost rendererHost;
[[maybe_unused]] const bool rendererSeesTheScenes = RendererHost::install(rendererHost);

// Stays 0 until the first setFrameTime, so anything that advances by frame time stands still
// before then.
int frameTime_ = 0; // ms

void initSDL()
{
    // In full screen SDL's X11 driver grabs the input, and with the system pointer hidden (the
    // drawn pointer) it then switches to a relative mouse mode: it sums motion deltas, clamps
    // them to the window and warps the X pointer back to the centre near an edge. A device
    // that reports absolute positions (a tablet, a touch screen, the pointer of a virtual
    // machine or a remote desktop) then sees the drawn pointer drift away from where it
    // points. The engine reads only absolute positions, so nothing is lost with the mode
    // off. Set before the first video mode; a user's own setting stays in force.
    setenv("SDL_MOUSE_RELATIVE", "0", 0);
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "Couldn't initialize SDL: %s \n", SDL_GetError());
        std::cout << "Couldn't init SDL" << std::endl;
        platform::exitProcess(1);
    }
    // Registered once SDL has started, so that it is shut down at a normal process exit; the
    // manager is never destroyed and could not do it from a destructor.
    std::atexit(SDL_Quit);
}

bool isScreen(const Serializable* entry)
{
    const std::int32_t type = entry->getType();
    return type == OT_SCENE || type == OT_ZOOM || type == OT_MENU;
}

bool isSceneOrZoom(const Serializable* entry)
{
    return entry->getType() == OT_SCENE || entry->getType() == OT_ZOOM;
}

// Unlinks the object from the composite and from every composite below it that holds it:
// an item taken out of a container or a put target must leave its holder, or two owners
// would delete it. Close-ups are passed over: their children are slots, each with its
// collected flag.
bool unlinkFromTree(CompositeObject& holder, Serializable* object)
{
    // Records whether anything was removed at this level or below. The removal is repeated until
    // it fails, so an object listed twice in one holder leaves no second link behind.
    bool unlinked = false;
    while (holder.removeObject(object))
        unlinked = true;
    for (Serializable* child : holder.objects_) {
        // The object itself is not entered, so it keeps its own children when it is taken out of
        // the tree.
        if (child == nullptr || child == object || child->getType() == OT_COLLECT)
            continue;
        // The recursive call stands to the left of the "or" on purpose: with the operands swapped,
        // the first success would short-circuit the rest and later holders would keep their link.
        if (auto* composite = dynamic_cast<CompositeObject*>(child))
            unlinked = unlinkFromTree(*composite, object) || unlinked;
    }
    return unlinked;
}

// The first non-null entry from the top for which the test holds.
template <class Test>
Serializable* firstEntry(Test&& test)
{
    // Walks the live stack, not a copy, so a test must not invoke, revoke or otherwise reorder
    // entries.
    for (Serializable* entry : SceneManager::scenes_)
        if (entry != nullptr && test(entry))
            return entry;
    return nullptr;
}

// An effect of the same name at the same place (the angle is not compared).
bool samePlace(const EffectObject& a, const EffectObject& b)
{
    return a.getName() == b.getName()
           && static_cast<const Vector4d&>(a.getPosition()) == static_cast<const Vector4d&>(b.getPosition());
}

// The scene of a scene-list operation: the named one, or the current scene or zoom.
Scene* effectScene(const std::string& sceneName)
{
    // An empty name passes over menus here, while getScene with an empty name would accept one. A
    // named screen is found even when it is hidden.
    return sceneName.empty() ? SceneManager::getCurrentScene(true) : SceneManager::getScene(sceneName);
}

} // namespace

int getFrameTime()
{
    return frameTime_;
}

void setFrameTime(int dt)
{
    frameTime_ = dt;
}

SceneManager& SceneManager::instance()
{
    // Never destroyed: scenes and panels may still be reached while the process ends.
    static SceneManager* manager = [] {
        // SDL must be up before the manager is constructed. The initialiser runs once, and nothing
        // called from it may ask for instance() again, since re-entering the initialisation of a
        // local static is undefined.
        initSDL();
        return new SceneManager();
    }();
    return *manager;
}

void SceneManager::setCommonString(const std::string& text)
{
    commonString_ = text;
}

std::string SceneManager::getCommonString()
{
    return commonString_;
}

UI& SceneManager::getUI()
{
    // The pointer is tested on each call, so once it is set back to null the next call makes a
    // fresh panel. The list and the journal below work the same way.
    if (ui_ == nullptr)
        ui_ = new UI();
    return *ui_;
}

Hidden& SceneManager::getHidden()
{
    if (hidden_ == nullptr)
        hidden_ = new Hidden();
    return *hidden_;
}

Journal& SceneManager::getJournal()
{
    if (journal_ == nullptr)
        journal_ = new Journal("journal");
    return *journal_;
}

// ------------------------------------------------------------------------------ lookups

Serializable* SceneManager::findTopObject(const std::string& name)
{
    // Neither type nor visibility is tested; with equal names the entry nearer the top wins.
    return firstEntry([&](const Serializable* entry) { return entry->getName() == name; });
}

Collect* SceneManager::findCollect(const std::string& name)
{
    // The type is part of the test, so a screen of the same name higher in the stack does not hide
    // the close-up.
    return dynamic_cast<Collect*>(
        firstEntry([&](const Serializable* entry) { return entry->getType() == OT_COLLECT && entry->getName() == name; }));
}

Scene* SceneManager::getScene(const std::string& name)
{
    if (name.empty())
        return getCurrentScene(false);
    return dynamic_cast<Scene*>(
        firstEntry([&](const Serializable* entry) { return entry->getType() != OT_COLLECT && entry->getName() == name; }));
}

Scene* SceneManager::getCurrentScene(bool sceneOrZoomOnly)
{
    // With a visible menu, zoom and scene in that order from the top, false gives the menu and
    // true gives the zoom. The cast comes after the search: if the first match is not a Scene the
    // result is null, and the search does not go on to the next entry.
    return dynamic_cast<Scene*>(firstEntry([&](const Serializable* entry) {
        if (!entry->isVisible() || entry->getType() == OT_COLLECT)
            return false;
        return !sceneOrZoomOnly || isSceneOrZoom(entry);
    }));
}

Scene* SceneManager::getTopScene()
{
    return dynamic_cast<Scene*>(
        firstEntry([](const Serializable* entry) { return entry->isVisible() && isScreen(entry); }));
}

std::string SceneManager::getCurrentSceneName()
{
    const Serializable* current =
        firstEntry([](const Serializable* entry) { return entry->isVisible() && entry->getType() != OT_COLLECT; });
    return current != nullptr ? current->getName() : std::string();
}

std::string SceneManager::getOriginSceneName()
{
    // Visibility is not tested, so the origin is found while another room is shown.
    const Serializable* origin = firstEntry([](const Serializable* entry) {
        const auto* scene = dynamic_cast<const Scene*>(entry);
        return isSceneOrZoom(entry) && scene != nullptr && scene->isOrigin();
    });
    return origin != nullptr ? origin->getName() : std::string();
}

Serializable* SceneManager::findObject(const std::string& name, std::int32_t type)
{
    // Only the first visible screen is asked. If it does not have the object the answer is null,
    // even when a screen below it does.
    Serializable* current =
        firstEntry([](const Serializable* entry) { return entry->isVisible() && entry->getType() != OT_COLLECT; });
    auto* scene = dynamic_cast<Scene*>(current);
    return scene != nullptr ? scene->findObject(name, type) : nullptr;
}

Collect* SceneManager::findCollectObject(const std::string& name)
{
    return dynamic_cast<Collect*>(findObject(name, OT_COLLECT));
}

Serializable* SceneManager::findFocusedObject()
{
    for (Serializable* entry : scenes_)
        if (entry != nullptr && entry->getType() != OT_COLLECT)
            if (Serializable* focused = entry->getFocused())
                return focused;
    return nullptr;
}

bool SceneManager::isInHiddenList(const std::string& name)
{
    // The flag is tested first, so asking while the list is closed does not create it.
    return hiddenActive_ && getHidden().hasObject(name, true);
}

bool SceneManager::markHiddenFound(const std::string& name)
{
    return hiddenActive_ && getHidden().markFound(name);
}

// --------------------------------------------------------------- switching and membership

bool SceneManager::showScene(const std::string& name, const SDL_Rect& rect)
{
    // Looked up before anything is touched: an unknown name leaves the shown screens as they are.
    Serializable* target = findTopObject(name);
    if (target == nullptr)
        return false;
    const bool targetIsCollect = target->getType() == OT_COLLECT;
    // A copy: revoking and invoking reorder the stack.
    for (Serializable* entry : std::vector<Serializable*>(scenes_)) {
        if (entry == nullptr)
            continue;
        // Other close-ups give way in either case: they are revoked when another close-up takes
        // their place and dismissed when a screen does.
        if (entry->getType() == OT_COLLECT && entry != target) {
            if (targetIsCollect)
                entry->revoke();
            else
                entry->dismiss();
        }
        // The target is in the copied stack too, so a room is itself revoked and put to sleep
        // here. Its invoke must therefore come after the loop, or the room would be closed again.
        if (target->getType() == OT_SCENE) {
            // A room replaces everything: pop-up messages go and every screen closes.
            getUI().applyCommandByTypes({OT_POPUP}, COMMAND_DISMISS, false);
            entry->revoke();
            entry->sleep();
        }
    }
    // A screen is always invoked, and the global temporary effects are deleted with the switch, so
    // pointers to them must not be kept across this call.
    if (!targetIsCollect) {
        target->invoke();
        listsChanged();
        clearEffectObjects();
    } else {
        auto* collect = dynamic_cast<Collect*>(target);
        if (collect != nullptr)
            collect->setRect(rect);
        // A close-up toggles: closed or closing it opens, open or opening it closes, and in
        // another state it is left alone. Asking twice for the same one therefore shuts it, and
        // the result is true both times.
        switch (target->getStatus()) {
        case OpenState::CLOSED:
        case OpenState::CLOSING: target->invoke(); break;
        case OpenState::OPEN:
        case OpenState::OPENING: target->revoke(); break;
        default: break;
        }
    }
    // Lets startWalkHint act at once on the new screen, whatever was left of the delay.
    walkHintDelay_ = 0;
    Cursor::reset();
    // The pointer rests over another screen now.
    Cursor::hoverAgain();
    return true;
}

bool SceneManager::closeMenu()
{
    Serializable* menu =
        firstEntry([](const Serializable* entry) { return entry->getType() == OT_MENU && entry->isVisible(); });
    if (menu == nullptr)
        return false;
    menu->revoke();
    return true;
}

bool SceneManager::revokeAllScenes()
{
    for (Serializable* entry : std::vector<Serializable*>(scenes_))
        if (entry != nullptr)
            entry->revoke();
    return true;
}

void SceneManager::moveToFront(Serializable* entry)
{
    if (entry == nullptr)
        return;
    const auto found = std::find(scenes_.begin(), scenes_.end(), entry);
    if (found == scenes_.end())
        return;
    // The other entries keep their order: moving C in A, B, C gives C, A, B. Iterators into the
    // stack are invalid afterwards, so a loop that can lead here needs a copy.
    scenes_.erase(found);
    scenes_.insert(scenes_.begin(), entry);
}

void SceneManager::addScene(const std::string& name)
{
    // The name must be free among entries of every type, close-ups included, because lookups by
    // name would otherwise reach just the upper one.
    if (findTopObject(name) != nullptr)
        return;
    auto* scene = new Scene(name);
    scenes_.push_back(scene);
    ObjectManager::registerObject(scene);
}

bool SceneManager::removeObject(Serializable* object)
{
    if (object == nullptr)
        return true;
    // The cursor lets go first, so it does not go on dragging an object that its holders have
    // given up.
    if (Cursor::isDragged(object))
        Cursor::dropDragged();
    // Searches inside the screens only. An object that is itself an entry of the stack stays
    // there.
    for (Serializable* entry : scenes_)
        if (entry != nullptr && entry->getType() != OT_COLLECT)
            if (auto* composite = dynamic_cast<CompositeObject*>(entry))
                unlinkFromTree(*composite, object);
    getUI().removeObject(object);
    getHidden().removeObject(object);
    // The qualified name calls the base version directly and bypasses any override the journal or
    // its bases may have.
    getJournal().CompositeObject::removeObject(object);
    return true;
}

bool SceneManager::detachFromOwner(const std::string& name)
{
    Serializable* object = ObjectManager::findObject(name);
    for (Serializable* entry : scenes_) {
        if (entry == nullptr || !entry->isVisible() || !entry->hasNamedChild(name))
            continue;
        auto* composite = dynamic_cast<CompositeObject*>(entry);
        // The child is unlinked only when this screen is its recorded owner. True is returned
        // either way, so it means a visible screen has such a child, not that the child was taken
        // out.
        if (object != nullptr && composite != nullptr && entry->getName() == object->getOwner())
            composite->removeObject(object);
        return true;
    }
    return false;
}

bool SceneManager::moveToInventory(Serializable* object, bool slideIn)
{
    if (object == nullptr || (object->getType() != OT_COLLECTOBJECT && object->getType() != OT_COLLECTGROUP))
        return false;
    auto* item = dynamic_cast<CollectObject*>(object);
    if (item == nullptr)
        return false;
    // The drag type counts only for an item on the current screen; one that is not found there,
    // such as an item held elsewhere, passes with any drag type.
    if (findObject(object->getName(), OT_ANY) != nullptr && item->getDragType() != DRAG_TO_INVENTORY)
        return false;
    object->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    if (getUI().addToInventory(item, slideIn)) {
        item->setInventorized(true);
        ObjectManager::postEvent(Event(object->getName(), ObjectEvent::MovedToInventory, 0, "", "", ""));
        removeObject(object);
    }
    object->setOwner("ui");
    return true;
}

bool SceneManager::addUIObject(Serializable* object)
{
    getUI().addFixed(object, false);
    return true;
}

std::vector<std::string> SceneManager::getInventoryNames()
{
    return getUI().getInventoryNames();
}

void SceneManager::restoreInventory(const std::vector<std::string>& names)
{
    getUI().restoreInventory(names);
}

std::vector<std::string> SceneManager::getJournalPageNames()
{
    return getJournal().getPageNames();
}

void SceneManager::restoreJournalPages(const std::vector<std::string>& names)
{
    getJournal().restorePages(names);
}

void SceneManager::toggleJournal()
{
    Journal& journal = getJournal();
    // Without a current page the flag keeps its value, and the journal is neither opened nor
    // closed.
    if (!journal.hasCurrentPage())
        return;
    journalActive_ = !journalActive_;
    if (journalActive_)
        journal.invoke();
    else
        journal.Scene::revoke();
}

void SceneManager::collectHintables(std::map<int, std::vector<Serializable*>>& levels)
{
    // A hidden, disabled or insensitive entry is passed over in favour of one further down. With
    // no match the map is left as the caller gave it.
    Serializable* current = firstEntry([](const Serializable* entry) {
        return entry->isVisible() && entry->isSensitive() && entry->isEnabled() && isSceneOrZoom(entry);
    });
    if (current != nullptr)
        current->collectHintables(levels);
}

bool SceneManager::startWalkHint()
{
    if (walkHintDelay_ > 0)
        return false;
    auto* current = dynamic_cast<Scene*>(firstEntry([](const Serializable* entry) {
        return entry->isVisible() && entry->isSensitive() && entry->isEnabled() && isSceneOrZoom(entry);
    }));
    if (current == nullptr)
        return false;
    const bool hinted = current->hintWalkObjects();
    // The delay starts only after a hint was shown, so a try that found nothing can be repeated at
    // once. With 5000 configured, further calls are refused while the value is above 0; without
    // the setting it is 0 and nothing is held back.
    if (hinted)
        walkHintDelay_ = getConfigInt("walk_hint_delay", 0);
    return hinted;
}

void SceneManager::openHidden(const std::string& setName)
{
    hiddenActive_ = getHidden().activateSet(setName);
    clearEffectObjects();
    listsChanged();
}

void SceneManager::closeHidden()
{
    getHidden().deactivateSet();
    hiddenActive_ = false;
    clearEffectObjects();
    listsChanged();
}

void SceneManager::setInputsEnabled(bool enabled)
{
    inputsEnabled_ = enabled;
    // The cursor is reset on enabling as well as on disabling.
    Cursor::reset();
}

// ------------------------------------------------------------- temporary effect objects

bool SceneManager::pushEffectObject(EffectObject* effect)
{
    if (effect == nullptr)
        return false;
    // From here the manager owns the effect and will delete it. Unlike addEffectObject, this takes
    // a second effect of the same name at the same place.
    globalEffectObjects_.push_back(effect);
    return true;
}

bool SceneManager::addEffectObject(EffectObject* effect)
{
    if (effect == nullptr)
        return false;
    // A listed "spark" refuses another "spark" at the same place even if it is turned differently,
    // but not one elsewhere. On false the effect was not taken and still belongs to the caller.
    for (const EffectObject* listed : globalEffectObjects_)
        if (listed != nullptr && samePlace(*listed, *effect))
            return false;
    globalEffectObjects_.push_back(effect);
    return true;
}

EffectObject* SceneManager::findEffectObject(const std::string& name)
{
    for (EffectObject* effect : globalEffectObjects_)
        if (effect != nullptr && effect->getName() == name)
            return effect;
    return nullptr;
}

void SceneManager::removeEffectObject(const std::string& name)
{
    for (auto it = globalEffectObjects_.begin(); it != globalEffectObjects_.end();) {
        EffectObject* effect = *it;
        if (effect != nullptr && effect->getName() == name) {
            // Erasing gives the iterator of the next element, so the loop must not advance in this
            // branch. Every effect of the name goes, not just the first.
            it = globalEffectObjects_.erase(it);
            delete effect;
        } else {
            ++it;
        }
    }
}

void SceneManager::clearEffectObjects()
{
    // The list is emptied before the first delete, so code reached from a destructor sees an empty
    // list and cannot find an effect that is already gone.
    std::vector<EffectObject*> effects;
    effects.swap(globalEffectObjects_);
    for (EffectObject* effect : effects)
        delete effect;
}

void SceneManager::listsChanged() {}

EffectObject* SceneManager::findSceneEffectObject(const std::string& name, const std::string& sceneName)
{
    Scene* scene = effectScene(sceneName);
    return scene != nullptr ? scene->findEffectObject(name) : nullptr;
}

EffectObject* SceneManager::findSameSceneEffectObject(const EffectObject* effect, const std::string& sceneName)
{
    Scene* scene = effectScene(sceneName);
    return scene != nullptr ? scene->findSameEffectObject(effect) : nullptr;
}

bool SceneManager::addSceneEffectObject(EffectObject* effect, const std::string& sceneName)
{
    if (effect == nullptr)
        return false;
    Scene* scene = effectScene(sceneName);
    // False leaves the effect with the caller, both when there is no such screen and when the
    // screen already has the same one.
    if (scene == nullptr || scene->findSameEffectObject(effect) != nullptr)
        return false;
    scene->addEffectObject(effect);
    return true;
}

bool SceneManager::addSceneEffectObjectOnce(EffectObject* effect, const std::string& sceneName)
{
    // The name alone refuses here, wherever the listed effect lies. A missing screen also gives
    // null from the lookup, and is then refused by addSceneEffectObject.
    if (effect == nullptr || findSceneEffectObject(effect->getName(), sceneName) != nullptr)
        return false;
    return addSceneEffectObject(effect, sceneName);
}

} // namespace vantor
