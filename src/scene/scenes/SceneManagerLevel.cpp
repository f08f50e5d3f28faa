// The scene manager's state beyond single frames: clearing a level and the program exit,
// the physics world, the snapshot record, and the textures around a device reset.
#include <initializer_list>
#include <iostream>
#include <string>
#include <tuple>
#include <utility>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>
#include <box2d/b2_world.h>

#include "platform/win32/Process.h"
#include "scene/base/Logger.h"
#include "scene/base/ValueRange.h"
#include "scene/core/LevelItems.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/EffectObject.h"
#include "scene/object/Serializable.h"
#include "scene/renderer/ImageManager.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/text/DialogManager.h"
#include "scene/text/FontManager.h"
#include "scene/text/Journal.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/SceneManager";

// Box2D's gravity in the game's world: downwards on the screen.
constexpr float GRAVITY_Y = 10.0f;

// The screen a level is laid out for: far beyond any display, small enough that sizes and
// areas computed from it stay within an int.
constexpr int MOST_SCREEN_SIDE = 16384; // pixels
// The dim layer's opacities.
constexpr ValueRange DIM{"", 0.0, 1.0};

template <class List>
void deleteAll(List& objects)
{
    // The list is emptied first, so a destructor that looks into it finds no object that is
    // already deleted. Null entries do no harm, as delete ignores them.
    List taken;
    taken.swap(objects);
    for (Serializable* object : taken)
        delete object;
}

void resetRendererState(RendererBase& renderer)
{
    renderer.resetTextureMode();
    renderer.disableBlending();
    renderer.unbindTexture();
    renderer.disableTexturing();
}

} // namespace

// Brings the manager to an empty level: the panel, the list and the journal lose their children
// but stay, while effects and screens are deleted. The dim range and draw level, the walk and zoom
// switches, effectsEnabled_ and isStarted_ keep their values.
void SceneManager::clear()
{
    getUI().clearChildren();
    getHidden().clearChildren();
    hiddenActive_ = false;
    getJournal().clearChildren();
    journalActive_ = false;

    debugLevel_ = 0;
    width_ = 1024;
    height_ = 768;
    inputsEnabled_ = true;
    dimCoef_ = 0.0f;

    deleteAll(globalEffectObjects_);
    deleteAll(scenes_);

    resetRendererState(getRenderer());
    // Has to follow the deletes above: a Box2D world frees its bodies when it goes, and an object
    // deleted later could still point to one.
    createWorld();
    walkHintDelay_ = 0;
}

namespace {

// The manager's settings that a snapshot or clear sets, besides the screens.
auto levelSettings()
{
    return std::tie(SceneManager::hiddenActive_, SceneManager::journalActive_, SceneManager::debugLevel_,
                    SceneManager::width_, SceneManager::height_, SceneManager::inputsEnabled_,
                    SceneManager::controlsWalkEnabled_, SceneManager::controlsZoomEnabled_, SceneManager::dimCoef_,
                    SceneManager::dimCoefMin_, SceneManager::dimCoefMax_, SceneManager::dimDrawLevel_,
                    SceneManager::effectsEnabled_, SceneManager::isStarted_, SceneManager::walkHintDelay_);
}

// Turns a tuple of references into one of values. A stored std::tie would still refer to the live
// fields, and clear would change the saved settings with them. Only the type of the result is
// used, for settings_.
template <class... T>
std::tuple<T...> valuesOf(const std::tuple<T&...>& references)
{
    return references;
}

} // namespace

// The scene manager's part of a level set aside. The objects' physics bodies stay in the
// world that goes aside with them.
class SetAsideScreens final : public SetAsideItem {
public:
    // Takes ownership of the level by leaving null behind, and copies the settings before clear
    // resets them. With the lists swapped out as well, clear finds nothing of the old level to
    // delete.
    SetAsideScreens()
        : ui_(std::exchange(SceneManager::ui_, nullptr)), hidden_(std::exchange(SceneManager::hidden_, nullptr)),
          journal_(std::exchange(SceneManager::journal_, nullptr)),
          world_(std::exchange(SceneManager::world_, nullptr)), settings_(levelSettings())
    {
        scenes_.swap(SceneManager::scenes_);
        effects_.swap(SceneManager::globalEffectObjects_);
        try {
            SceneManager::clear();
        } catch (...) {
            // A constructor that throws gets no destructor call, so the level is put back by hand
            // before the exception goes on.
            SetAsideScreens::moveBack();
            throw;
        }
    }
    // Called from this class, since in a base destructor the overrides below could no longer be
    // reached.
    ~SetAsideScreens() override { endUnlessSettled(); }

private:
    void moveBack() override
    {
        // exchange puts the kept object back into the manager and returns the one used meanwhile,
        // which is deleted.
        delete std::exchange(SceneManager::ui_, ui_);
        delete std::exchange(SceneManager::hidden_, hidden_);
        delete std::exchange(SceneManager::journal_, journal_);
        delete std::exchange(SceneManager::world_, world_);
        scenes_.swap(SceneManager::scenes_);
        effects_.swap(SceneManager::globalEffectObjects_);
        levelSettings() = settings_;
        // The manager owns these again; with null here, endContents cannot delete them a second
        // time.
        ui_ = nullptr;
        hidden_ = nullptr;
        journal_ = nullptr;
        world_ = nullptr;
    }
    // As clear ends a level's screens: the objects of the panel, the list and the journal,
    // the effects, the screens; then the emptied panel, list and journal, and the world
    // with the bodies left in it.
    void endContents() override
    {
        // The children go while the world still stands, because their bodies live in it. The
        // pointers are null once moveBack has run, hence the test.
        for (CompositeObject* holder : std::initializer_list<CompositeObject*>{ui_, hidden_, journal_})
            if (holder != nullptr)
                holder->clearChildren();
        deleteAll(effects_);
        deleteAll(scenes_);
        delete std::exchange(ui_, nullptr);
        delete std::exchange(hidden_, nullptr);
        delete std::exchange(journal_, nullptr);
        delete std::exchange(world_, nullptr);
    }

    UI* ui_;
    Hidden* hidden_;
    Journal* journal_;
    b2World* world_;
    std::vector<Serializable*> scenes_;
    std::vector<EffectObject*> effects_;
    decltype(valuesOf(levelSettings())) settings_;
};

// On return the manager holds a fresh empty level and the item owns the former one. If clear
// throws, the exception passes on with the former level back in place.
std::unique_ptr<SetAsideItem> SceneManager::setAside()
{
    return std::make_unique<SetAsideScreens>();
}

// Unlike clear, this makes no new world and leaves the settings alone. Objects go while the
// renderer still works, since they may hold its textures; stop and the reset of the images come
// last.
void SceneManager::shutdown()
{
    getUI().clearChildren();
    getHidden().clearChildren();
    getJournal().clearChildren();
    deleteAll(globalEffectObjects_);
    deleteAll(scenes_);
    RendererBase& renderer = getRenderer();
    resetRendererState(renderer);
    renderer.stop();
    ImageManager::reset();
}

void SceneManager::createWorld()
{
    delete world_;
    world_ = new b2World(b2Vec2(0.0f, GRAVITY_Y));
    world_->SetDebugDraw(&getRenderer());
}

// Callers need no test for null: without a world the program ends with exit code 1.
b2World* SceneManager::getWorld()
{
    if (world_ == nullptr) {
        std::cout << "Exception: error initializing physics" << std::endl;
        platform::exitProcess(1);
    }
    return world_;
}

// ----------------------------------------------------------------------- device reset

bool SceneManager::releaseTextures()
{
    for (Serializable* entry : scenes_)
        if (entry != nullptr)
            entry->sleep();
    DialogManager::instance().sleep();
    FontManager::sleep();
    Cursor::sleep();
    getUI().sleep();
    getJournal().sleep();
    getHidden().sleep();
    for (EffectObject* effect : globalEffectObjects_)
        if (effect != nullptr)
            effect->sleep();
    return true;
}

bool SceneManager::reloadTextures()
{
    // Hidden screens take their textures again when they are shown.
    for (Serializable* entry : scenes_)
        if (entry != nullptr && entry->isVisible())
            entry->wakeUp();
    DialogManager::instance().wakeUp();
    FontManager::wakeUp();
    Cursor::wakeUp();
    getUI().wakeUp();
    if (journalActive_)
        getJournal().wakeUp();
    for (EffectObject* effect : globalEffectObjects_)
        if (effect != nullptr)
            effect->wakeUp();
    return true;
}

void SceneManager::setFullScreen(bool fullScreen)
{
    RendererBase& renderer = getRenderer();
    renderer.setFullScreen(fullScreen);
    // The event reports the state the renderer is really in, not the one asked for: if a change to
    // full screen fails, it says "false".
    ObjectManager::postEvent(
        Event("__system", ObjectEvent::FullScreen, 0, "", "", renderer.isFullScreen() ? "true" : "false"));
}

// ---------------------------------------------------------------------------- snapshots

template <class Archive>
void SceneManager::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    constexpr bool loading = Archive::is_loading::value;
    if constexpr (loading) {
        RendererBase& renderer = getRenderer();
        // Quads still queued may use textures of the screens about to be replaced, so they are
        // drawn before the state is reset.
        renderer.flushQuads();
        renderer.disableBlending();
        renderer.resetTextureMode();
        renderer.unbindTexture();
        renderer.disableTexturing();
        VLOG(LOG_DEBUG, FILE_CONST, "vantor::SceneManager::serialize") << "SceneManager unserializes scenes_"
                                                                        << logEnd;
    }
    // One list serves writing and reading, so both keep the same order; moving, adding or dropping
    // a field changes the format of the saved data.
    serializeOwners(ar, "scenes_", scenes_);
    ar& make_nvp("ui_", getUI());
    ar& make_nvp("hidden_", getHidden());
    ar& make_nvp("hiddenActive_", hiddenActive_);
    ar& make_nvp("journal_", getJournal());
    ar& make_nvp("journalActive_", journalActive_);
    ar& make_nvp("debugLevel_", debugLevel_);
    ar& make_nvp("width_", width_);
    ar& make_nvp("height_", height_);
    ar& make_nvp("inputsEnabled_", inputsEnabled_);
    ar& make_nvp("controlsWalkEnabled_", controlsWalkEnabled_);
    ar& make_nvp("controlsZoomEnabled_", controlsZoomEnabled_);
    ar& make_nvp("dimCoef_", dimCoef_);
    ar& make_nvp("dimCoefMin_", dimCoefMin_);
    ar& make_nvp("dimCoefMax_", dimCoefMax_);
    ar& make_nvp("dimDrawLevel_", dimDrawLevel_);
    ar& make_nvp("effectsEnabled_", effectsEnabled_);
    ar& make_nvp("isStarted_", isStarted_);
    if constexpr (loading) {
        // Both ends are allowed: 1024 by 768 passes, 0 and 16385 throw. At the limit 16384 * 16384
        // is 268435456, well within a 32-bit int.
        for (const auto& [side, name] : {std::pair{width_, "width_"}, std::pair{height_, "height_"}})
            if (side < 1 || side > MOST_SCREEN_SIDE)
                throw ValueRangeError(std::string("SceneManager: ") + name + " is " + std::to_string(side)
                                      + ", outside 1 to " + std::to_string(MOST_SCREEN_SIDE) + " pixels");
        DIM.check(dimCoef_, "SceneManager: dimCoef_");
        DIM.check(dimCoefMin_, "SceneManager: dimCoefMin_");
        DIM.check(dimCoefMax_, "SceneManager: dimCoefMax_");
        createWorld();
        // The same state as after clearSnapshotRequest. The old picture is released too, since
        // draw would show it in place of the loaded scenes while snapshots are enabled.
        snapshotDone_ = true;
        snapshotSceneName_.clear();
        getRenderer().releaseSnapshot();
        VLOG(LOG_DEBUG, FILE_CONST, "vantor::SceneManager::serialize") << "SceneManager unserializes done!" << logEnd;
    }
}

} // namespace vantor

// serialize is a template defined in this source, so it has to be instantiated here for other
// sources to link to it.
VANTOR_INSTANTIATE_SERIALIZE(vantor::SceneManager)
