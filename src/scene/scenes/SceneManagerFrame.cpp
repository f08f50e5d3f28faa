// The scene manager's frame: the update of everything that lives on screen and the
// picture painted layer by layer.
#include <algorithm>
#include <cmath>
#include <ctime>

#include <box2d/b2_world.h>

#include "scene/base/Configuration.h"
#include "scene/base/LevelName.h"
#include "scene/base/Logger.h"
#include "scene/core/FrameRequests.h"
#include "scene/effects/ParticleManager.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/GUIManager.h"
#include "scene/gui/UI.h"
#include "scene/logic/LogicManager.h"
#include "scene/object/EffectObject.h"
#include "scene/renderer/ImageManager.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/renderer/ScreenMode.h"
#include "scene/scenes/CreditsFigure.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "scene/sound/VideoManager.h"
#include "scene/text/Journal.h"
#include "vfs/PhysFS.h"

namespace vantor {

using namespace scene_types;

namespace {

constexpr const char* FILE_CONST = "src/scene/SceneManager";
// A warning-level log code.
constexpr std::uint64_t COVER_MISSING = 0x1000000080000000ULL;

// Box2D iterations of one frame's step.
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;

// The snapshot picture lies in a square texture of this many texels, rows bottom-up.
constexpr double SNAPSHOT_TEXTURE_SIZE = 2048.0;

// The day of the credits figure (UTC).
constexpr int CREDITS_YEAR = 2004;
constexpr int CREDITS_MONTH = 2;
constexpr int CREDITS_DAY = 8;

// The dim layer's range while a zoom or menu lies over the scenes.
void stepDimUnderScreen()
{
    SceneManager::setDimRange(0.0f, SceneManager::DEFAULT_DIM_MAX);
    SceneManager::setDimDrawLevel(SceneManager::DIM_AFTER_SCENES);
    SceneManager::updateDim(true);
}

} // namespace

bool SceneManager::isMenuOpen()
{
    for (const Serializable* entry : scenes_)
        if (entry != nullptr && entry->getType() == OT_MENU && entry->isVisible())
            return true;
    return false;
}

// ------------------------------------------------------------------------------ update

bool SceneManager::update(int dt)
{
    const Scene* current = getCurrentScene(true);
    LogicManager::instance().set("_system.scene", current != nullptr ? current->getName() : std::string());
    rememberLevelName(getCurrentSceneName());

    GUIManager& gui = GUIManager::instance();
    if (gui.isActive())
        gui.update(dt);
    if (walkHintDelay_ > 0)
        walkHintDelay_ = std::max(0, walkHintDelay_ - dt);
    setFrameTime(dt);
    if (world_ != nullptr)
        world_->Step(static_cast<float>(dt * 0.001), VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    ParticleManager::instance().update();
    applyView();

    // While a menu is open it alone of the screens lives: it is modal.
    const bool menuOpen = isMenuOpen();
    // A copy: an update may reorder the stack (a screen that invokes another).
    const std::vector<Serializable*> stack = scenes_;
    for (Serializable* entry : stack)
        if (entry != nullptr && entry->isVisible() && entry->getType() != OT_COLLECT
            && (!menuOpen || entry->getType() == OT_MENU))
            entry->update(dt);
    if (!menuOpen) {
        for (Serializable* entry : stack)
            if (entry != nullptr && entry->getType() == OT_COLLECT)
                entry->update(dt);
        for (auto it = globalEffectObjects_.begin(); it != globalEffectObjects_.end();) {
            EffectObject* effect = *it;
            if (effect == nullptr) {
                ++it;
            } else if (effect->allEffectsDone()) {
                it = globalEffectObjects_.erase(it);
                delete effect;
            } else {
                if (effect->isVisible())
                    effect->update(dt);
                ++it;
            }
        }
        getHidden().update(dt);
        getUI().update(dt);
        getJournal().update(dt);
    }
    // Before the cursor's own update, so that its caption already fades towards what lies
    // under the pointer.
    followPointer();
    Cursor::update(dt);
    // Videos advance last, by the frame's time, once a player has opened one.
    if (VideoManager* videos = VideoManager::ifMade())
        videos->update(dt);
    return true;
}

// -------------------------------------------------------------------------------- draw

bool SceneManager::draw()
{
    RendererBase& renderer = getRenderer();
    dimDrawn_ = false;
    if (!renderer.checkDevice())
        return false;

    bool drawn = renderer.beginFrame();
    drawn = renderer.clearScreen() && drawn;
    if (isCompilePending()) {
        // A save is written at the end of this frame: the panels alone.
        drawn = drawPanel() && drawn;
    } else {
        // The picture, from the bottom up.
        if (!skipScenesOnce_) {
            if (renderer.isSnapshotEnabled() && renderer.hasSnapshot()) {
                renderer.setDefaultProjection();
                drawn = drawSnapshot() && drawn;
            } else {
                drawn = drawScenes() && drawn;
                drawn = drawOverlays() && drawn;
                renderer.flushLines();
            }
        }
        renderer.setDefaultProjection();
        if (dimDrawLevel_ == DIM_AFTER_SCENES && dimCoef_ > dimCoefMin_)
            drawDim();
        renderer.enableFrames(true);
        renderer.enableOutlines(true);
        if (renderer.isSnapshotEnabled() && !renderer.hasSnapshot())
            renderer.takeSnapshot();
        drawn = drawPanel() && drawn;
        if (dimDrawLevel_ == DIM_AFTER_PANEL && dimCoef_ > dimCoefMin_)
            drawDim();
        if (journalActive_)
            getJournal().draw(nullptr);
        getUI().drawDialogs(nullptr);
        for (EffectObject* effect : globalEffectObjects_)
            if (effect != nullptr)
                effect->draw(nullptr);
        // No open menu is no failure of the frame.
        drawMenus();
        renderer.flushLines();
        Cursor::draw();
    }
    if (isCreditsDay()) {
        renderer.flushQuads();
        CreditsFigure::instance().draw();
        renderer.flushLines();
    }
    renderer.flushQuads();
    renderer.flushQuads();
    GUIManager::instance().draw();
    renderer.flushQuads();
    drawn = renderer.endFrame() && drawn;

    dimChanged_ = false;
    skipScenesOnce_ = false;
    return drawn;
}

bool SceneManager::drawScenes()
{
    RendererBase& renderer = getRenderer();
    int screens = 0;
    Scene* top = nullptr;
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
        Serializable* entry = *it;
        if (entry != nullptr && entry->isVisible() && entry->getType() != OT_COLLECT) {
            ++screens;
            top = dynamic_cast<Scene*>(entry);
        }
    }
    if (screens == 0)
        return true;

    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
        Serializable* entry = *it;
        if (entry == nullptr || !entry->isVisible())
            continue;
        const std::int32_t type = entry->getType();
        // Menus are painted over the panels, by drawMenus.
        if (type == OT_MENU)
            break;
        // The dim lies between a zoom and the scenes under it.
        if (screens > 1 && type == OT_ZOOM)
            stepDimUnderScreen();
        // Only the topmost screen shows hover frames and outlines.
        renderer.enableFrames(entry == top);
        renderer.enableOutlines(entry == top);
        if (type == OT_SCENE) {
            auto* scene = dynamic_cast<Scene*>(entry);
            if (scene == nullptr)
                continue;
            if (!snapshotDone_ && !snapshotSceneName_.empty() && snapshotSceneName_ == entry->getName()) {
                scene->setCovered(false);
                setEffectsEnabled(false);
                scene->draw(nullptr);
                setEffectsEnabled(true);
                renderer.flushQuads();
                scene->onSnapshot();
                snapshotDone_ = true;
                scene->setCovered(true);
            } else {
                scene->setCovered(entry != top);
                scene->draw(nullptr);
            }
            resetView();
            applyView();
        } else if (type != OT_COLLECT) {
            entry->draw(nullptr);
        }
        // With no zoom left over the scene, the dim fades out over it.
        if (entry == top && screens == 1 && dimCoef_ > dimCoefMin_ && !dimChanged_) {
            setDimRange(0.0f, DEFAULT_DIM_MAX);
            setDimDrawLevel(DIM_AFTER_SCENES);
            updateDim(false);
        }
    }
    resetView();
    applyView();
    return true;
}

bool SceneManager::drawOverlays()
{
    // Frame overlays are shown only over a zoom.
    for (const Serializable* entry : scenes_) {
        if (entry == nullptr || !entry->isVisible() || (entry->getType() != OT_SCENE && entry->getType() != OT_ZOOM))
            continue;
        if (entry->getType() == OT_ZOOM)
            getUI().drawOverlays(nullptr);
        break;
    }
    return true;
}

bool SceneManager::drawPanel()
{
    // The persons of the dialogs stand behind the hidden-object list and the panel.
    getUI().showDialogPersons(nullptr);
    if (hiddenActive_)
        getHidden().draw(nullptr);
    const Scene* shown = nullptr;
    for (const Serializable* entry : scenes_) {
        if (entry == nullptr || !entry->isVisible())
            continue;
        const std::int32_t type = entry->getType();
        if (type != OT_SCENE && type != OT_ZOOM && type != OT_MENU)
            continue;
        if (type != OT_MENU)
            shown = dynamic_cast<const Scene*>(entry);
        break;
    }
    UI& ui = getUI();
    if (!hiddenActive_ && (shown == nullptr || shown->getDrawUI()))
        ui.showPanel();
    else
        ui.hidePanel();
    ui.draw(nullptr);
    return true;
}

bool SceneManager::drawMenus()
{
    Serializable* topMenu = nullptr;
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
        if (*it != nullptr && (*it)->getType() == OT_MENU && (*it)->isVisible())
            topMenu = *it;
    if (topMenu == nullptr)
        return false;
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
        Serializable* menu = *it;
        if (menu == nullptr || menu->getType() != OT_MENU || !menu->isVisible())
            continue;
        // The dim separates the top menu from everything under it.
        if (menu == topMenu)
            stepDimUnderScreen();
        menu->draw(nullptr);
    }
    return true;
}

bool SceneManager::drawSnapshot()
{
    RendererBase& renderer = getRenderer();
    const double sw = getConfigInt("screen_width", 0);
    const double sh = getConfigInt("screen_height", 0);
    double dw = sw;
    double dh = sh;
    if (getConfigString("full_screen", "") == "true") {
        const ScreenMode& mode = renderer.getDeviceMode();
        dw = mode.windowWidth;
        dh = mode.windowHeight;
    }
    // The captured rows fill the texture from its corner; the side that the letterbox
    // leaves whole is the device's full extent.
    double uMax = 0.0;
    double vMax = 0.0;
    if (sh > 0.0 && dh > 0.0 && sw / sh <= dw / dh) {
        uMax = std::floor(sw * dh / sh) / SNAPSHOT_TEXTURE_SIZE;
        vMax = std::floor(dh) / SNAPSHOT_TEXTURE_SIZE;
    } else if (sw > 0.0 && dw > 0.0) {
        uMax = std::floor(dw) / SNAPSHOT_TEXTURE_SIZE;
        vMax = std::floor(sh * dw / sw) / SNAPSHOT_TEXTURE_SIZE;
    }
    const auto u = static_cast<float>(uMax);
    const auto v = static_cast<float>(vMax);
    Vertex c1(0.0f, 768.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    Vertex c2(0.0f, 0.0f, 0.0f, v, 1.0f, 1.0f, 1.0f, 1.0f);
    Vertex c3(1024.0f, 0.0f, u, v, 1.0f, 1.0f, 1.0f, 1.0f);
    Vertex c4(1024.0f, 768.0f, u, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    const Texture snapshot = renderer.getSnapshot();
    renderer.bindTexture(snapshot, 0);
    renderer.drawQuad(c1, c2, c3, c4, snapshot);
    renderer.unbindTexture();
    return true;
}

void SceneManager::drawCover(float /*unused*/)
{
    RendererBase& renderer = getRenderer();
    renderer.beginFrame();
    renderer.clearScreen();

    std::string picture = "cover.png";
    Vector5d rect(512.0, 384.0, 1024.0, 768.0, 0.0);
    if (!coverName_.empty()) {
        picture = coverName_;
        rect = coverRect_;
    }
    // Loading a picture that does not exist would end the program; the cover is only a
    // picture shown while a level loads, so a missing one is skipped.
    const std::string path = "/textures/" + picture;
    const bool known = ImageManager::texelMap_.count(picture) != 0 || ImageManager::texelMap_.count(path) != 0
                       || (PhysFS::isInit() && PhysFS::exists(path));
    const Texture texture = known ? ImageManager::getTexture(picture, "/textures/") : Texture();
    if (known && texture.isValid()) {
        renderer.enableDefaultBlending();
        renderer.setTextureMode(1);
        const auto left = static_cast<float>(rect.x_ - rect.w_ / 2);
        const auto right = static_cast<float>(rect.x_ + rect.w_ / 2);
        const auto top = static_cast<float>(rect.y_ - rect.h_ / 2);
        const auto bottom = static_cast<float>(rect.y_ + rect.h_ / 2);
        Vertex c1(left, bottom, texture.txo_, texture.tyc_, 1.0f, 1.0f, 1.0f, 1.0f);
        Vertex c2(left, top, texture.txo_, texture.tyo_, 1.0f, 1.0f, 1.0f, 1.0f);
        Vertex c3(right, top, texture.txc_, texture.tyo_, 1.0f, 1.0f, 1.0f, 1.0f);
        Vertex c4(right, bottom, texture.txc_, texture.tyc_, 1.0f, 1.0f, 1.0f, 1.0f);
        renderer.drawQuad(c1, c2, c3, c4, texture);
    } else {
        VLOG(COVER_MISSING, FILE_CONST, "vantor::SceneManager::drawCover")
            << "WARNING: cover picture " << path << " not found" << logEnd;
    }
    // A begun frame is always ended, so the renderer's frame state stays paired.
    renderer.endFrame();
}

void SceneManager::setCover(const std::string& name, const Vector5d& rect)
{
    coverName_ = name;
    coverRect_ = rect;
}

// ----------------------------------------------------------------------- snapshot scene

void SceneManager::requestSnapshot(const std::string& sceneName)
{
    // A request stays pending, served or not, until it is cleared: the step that waits for
    // it must still find its own scene there once the draw has served it.
    if (!snapshotSceneName_.empty())
        return;
    snapshotSceneName_ = sceneName;
    snapshotDone_ = false;
}

void SceneManager::clearSnapshotRequest()
{
    snapshotSceneName_.clear();
    snapshotDone_ = true;
}

// ------------------------------------------------------------------------------ credits

bool SceneManager::isCreditsDay()
{
    const std::time_t now = clock_(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc) == nullptr)
        return false;
    return utc.tm_year + 1900 == CREDITS_YEAR && utc.tm_mon + 1 == CREDITS_MONTH && utc.tm_mday == CREDITS_DAY;
}

} // namespace vantor
