#include "scene/scenes/SceneManager.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <SDL/SDL.h>
#include <box2d/b2_world.h>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

#include "platform/win32/Process.h"
#include "scene/core/GameExceptionHandler.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/object/EffectObject.h"
#include "scene/object/Logger.h"
#include "scene/object/Serializable.h"
#include "scene/renderer/RendererBase.h"
#include "scene/scenes/Scene.h"
#include "scene/text/Journal.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/SceneManager";

constexpr std::int32_t OT_COLLECT = 5;

int frameTime_ = 0; // ms

void initSDL()
{
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "Couldn't initialize SDL: %s \n", SDL_GetError());
        std::cout << "Couldn't init SDL" << std::endl;
        platform::exitProcess(1);
    }
    std::atexit(SDL_Quit);
}

// Deletes an owned object that the cursor may still point at (hovered or held).
void destroyOwned(Serializable* object)
{
    if (object == nullptr)
        return;
    Cursor::forget(object);
    delete object;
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
        initSDL();
        return new SceneManager();
    }();
    return *manager;
}

UI& SceneManager::getUI()
{
    static UI* ui = new UI();
    return *ui;
}

Hidden& SceneManager::getHidden()
{
    static Hidden* hidden = new Hidden();
    return *hidden;
}

Journal& SceneManager::getJournal()
{
    static Journal* journal = new Journal();
    return *journal;
}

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

    for (EffectObject* effect : globalEffectObjects_)
        destroyOwned(effect);
    globalEffectObjects_.clear();
    for (Serializable* scene : scenes_)
        destroyOwned(scene);
    scenes_.clear();

    RendererBase& renderer = getRenderer();
    renderer.resetTextureMode();
    renderer.disableBlending();
    renderer.unbindTexture();
    renderer.disableTexturing();

    createWorld();
    walkHintDelay_ = 0;
}

void SceneManager::createWorld()
{
    delete world_;
    world_ = new b2World(b2Vec2(0.0f, 10.0f));
    world_->SetDebugDraw(&getRenderer());
}

b2World* SceneManager::getWorld()
{
    if (world_ == nullptr) {
        std::cout << "Exception: error initializing physics" << std::endl;
        platform::exitProcess(1);
    }
    return world_;
}

std::string SceneManager::getCurrentSceneName()
{
    for (const Serializable* entry : scenes_)
        if (entry != nullptr && entry->isVisible() && entry->getType() != OT_COLLECT)
            return entry->getName();
    return {};
}

std::string SceneManager::getOriginSceneName()
{
    for (const Serializable* entry : scenes_) {
        if (entry == nullptr)
            continue;
        const std::int32_t type = entry->getType();
        if (type != Scene::OT_SCENE && type != Scene::OT_ZOOM)
            continue;
        const auto* scene = dynamic_cast<const Scene*>(entry);
        if (scene != nullptr && scene->isOrigin())
            return entry->getName();
    }
    return {};
}

template <class Archive>
void SceneManager::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    constexpr bool loading = Archive::is_loading::value;
    if constexpr (loading) {
        RendererBase& renderer = getRenderer();
        renderer.flushQuads();
        renderer.disableBlending();
        renderer.resetTextureMode();
        renderer.unbindTexture();
        renderer.disableTexturing();
        VLOG(LOG_DEBUG, FILE_CONST, "vantor::SceneManager::serialize") << "SceneManager unserializes scenes_"
                                                                        << logEnd;
    }
    ar& make_nvp("scenes_", scenes_);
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
        createWorld();
        snapshotDone_ = true;
        snapshotSceneName_.clear();
        getRenderer().releaseSnapshot();
        VLOG(LOG_DEBUG, FILE_CONST, "vantor::SceneManager::serialize") << "SceneManager unserializes done!" << logEnd;
    }
}

template void SceneManager::serialize(boost::archive::binary_iarchive&, const unsigned int);
template void SceneManager::serialize(boost::archive::binary_oarchive&, const unsigned int);

} // namespace vantor
