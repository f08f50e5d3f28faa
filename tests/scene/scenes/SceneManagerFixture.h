#pragma once

#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/core/Snapshot.h"
#include "scene/gameplay/Collect.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/GUIManager.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/StaticObject.h"
#include "scene/renderer/ImageManager.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/renderer/ScreenMode.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneObjectTypes.h"
#include "scene/text/Journal.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/TestFont.h"

namespace vantor::test {

// What the probes below did, in order: "update <name>", "draw <name>" and the like.
inline std::vector<std::string>& probeLog()
{
    static std::vector<std::string> log;
    return log;
}

// Whether a placement (centre and size) holds the point, right and bottom edges excluded.
inline bool placementHolds(const Vector5d& p, int x, int y)
{
    return x >= p.x_ - p.w_ / 2 && x < p.x_ + p.w_ / 2 && y >= p.y_ - p.h_ / 2 && y < p.y_ + p.h_ / 2;
}

// A screen that writes its updates and draws into the probe log; its draw notes whether
// it was drawn covered and whether hover frames were allowed for it.
class ProbeScene : public Scene {
public:
    ProbeScene(const std::string& name, std::int32_t type) : Serializable(name), CompositeObject(name), Scene(name)
    {
        name_ = name; // the drawable bases name themselves "undefined" when they build
        type_ = type;
        setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    }
    bool update(int dt) override
    {
        probeLog().push_back("update " + getName());
        return Scene::update(dt);
    }
    bool draw(const SDL_Rect* clip) override
    {
        std::string line = "draw " + getName();
        if (isCovered())
            line += " covered";
        if (getRenderer().getStyle().framesEnabled)
            line += " framed";
        probeLog().push_back(line);
        return Scene::draw(clip);
    }
};

// A clickable square of the given size that notes its clicks; its left click posts the
// left-click event (7) under its own name, as an item lying in a scene does.
class ProbeObject : public StaticObject {
public:
    ProbeObject(const std::string& name, int x, int y, int w, int h) : Serializable(name)
    {
        name_ = name;
        setPlacement(Vector5d(x + w / 2.0, y + h / 2.0, w, h, 0.0));
        setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    }
    bool isInside(int x, int y) const override { return placementHolds(getPosition(), x, y); }
    bool update(int dt) override
    {
        probeLog().push_back("update " + getName());
        return StaticObject::update(dt);
    }
    bool draw(const SDL_Rect*) override
    {
        probeLog().push_back("draw " + getName());
        return true;
    }
    bool onLDown(int x, int y) override
    {
        probeLog().push_back("ldown " + getName() + " " + std::to_string(x) + "," + std::to_string(y));
        if (takesClicks)
            ObjectManager::postEvent(Event(getName(), ObjectEvent::LDownOpened, 0, "", "", ""));
        return takesClicks;
    }
    bool onLUp(int, int) override
    {
        probeLog().push_back("lup " + getName());
        return true;
    }
    bool onRDown(int, int) override
    {
        probeLog().push_back("rdown " + getName());
        return true;
    }
    bool dropOn(Serializable* target) override
    {
        probeLog().push_back("drop " + getName() + " on " + (target != nullptr ? target->getName() : "nothing"));
        return acceptsOwnDrop;
    }
    bool acceptsDrop() const override { return acceptsDrops; }

    bool takesClicks = true;
    bool acceptsOwnDrop = true;
    bool acceptsDrops = false;
};

// Every test starts from an empty level, the recording renderer ready to draw and the
// whole screen as the saved view.
class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderer_ = CurrentRecordingRenderer::install();
        if (renderer_ == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        // The log starts first, as in the program: opening it applies the player's profile,
        // whose events must not land in the middle of a test.
        Logger::instance();
        SceneManager::instance();
        initView(Vector4d(512.0, 384.0, 1024.0, 768.0));
        resetView();
        clearLevel();
        ObjectManager::clear();
        Cursor::clear();
        configuration_.clear();
        SceneManager::setDimRange(0.0f, SceneManager::DEFAULT_DIM_MAX);
        SceneManager::setDimDrawLevel(SceneManager::DIM_AFTER_SCENES);
        SceneManager::dimChanged_ = false;
        SceneManager::skipScenesOnce_ = false;
        SceneManager::clearSnapshotRequest();
        SceneManager::clock_ = &std::time;
        SceneManager::setPaused(false);
        SceneManager::suspended_ = false;
        SceneManager::appActive_ = true;
        GUIManager::instance().reset();
        renderer_->setDeviceState(DEVICE_READY);
        renderer_->setSnapshotEnabled(false);
        renderer_->holdSnapshot(Texture());
        setFrameTime(20);
        // The panel writes its task lines in the current font, as the game's core file
        // provides one.
        TestFonts::add("plain", 10, 4, {});
        probeLog().clear();
        renderer_->clearCalls();
    }
    void TearDown() override
    {
        clearLevel();
        ObjectManager::clear();
        configuration_.clear();
    }

    TestFonts fonts_;

public:
    // A screen of that type at the bottom of the stack, shown.
    ProbeScene* addScreen(const std::string& name, std::int32_t type)
    {
        auto* scene = new ProbeScene(name, type);
        SceneManager::scenes_.push_back(scene);
        return scene;
    }
    // A close-up at the bottom of the stack, in the given state.
    Collect* addCollect(const std::string& name, std::int32_t status, bool visible)
    {
        auto* collect = new Collect();
        collect->setName(name);
        collect->setType(5);
        collect->setStatus(status);
        if (visible)
            collect->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        else
            collect->clearFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        SceneManager::scenes_.push_back(collect);
        return collect;
    }
    static ProbeObject* addObject(CompositeObject& owner, const std::string& name, int x, int y, int w = 100,
                                  int h = 100)
    {
        auto* object = new ProbeObject(name, x, y, w, h);
        owner.addObject(object, true);
        return object;
    }

    // A message on the panel, shown, hit ("transp") and closed by a click, as the player's
    // messages are; its band is a 100 x 100 square with its corner at (x, y). With
    // `screenChild` a child of it behind the band covers the screen, as the player's messages'
    // dimmed screen does.
    static PopupMessage* addMessage(const std::string& name, int x, int y, bool screenChild)
    {
        auto* message = new PopupMessage();
        message->setName(name);
        message->setType(scene_types::OT_POPUP);
        message->transp_ = true;
        message->revokeByClick_ = true;
        message->dynamicSwitching_ = true;
        addObject(*message, name + "_band", x, y);
        if (screenChild)
            message->addObject(new ProbeObject(name + "_screen", 0, 0, 1024, 768), false);
        message->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        message->setStatus(PopupMessage::SHOWN);
        SceneManager::getUI().addFixed(message, false);
        return message;
    }

    // The events of the bus as "source:type".
    static std::vector<std::string> postedEvents()
    {
        std::vector<std::string> events;
        for (const Event& event : ObjectManager::getBus())
            events.push_back(event.source_ + ":" + std::to_string(static_cast<int>(event.type_)));
        return events;
    }

    CurrentRecordingRenderer* renderer_ = nullptr;
};

// SDL events for the pump.
inline void pushKey(SDLKey key, SDLMod mod = KMOD_NONE, Uint8 type = SDL_KEYDOWN)
{
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

inline void pushButton(Uint8 button, int x, int y, Uint8 type = SDL_MOUSEBUTTONDOWN)
{
    SDL_Event event{};
    event.type = type;
    event.button.type = type;
    event.button.button = button;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

inline void pushMotion(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

inline void pushActive(Uint8 gain, Uint8 state)
{
    SDL_Event event{};
    event.type = SDL_ACTIVEEVENT;
    event.active.type = SDL_ACTIVEEVENT;
    event.active.gain = gain;
    event.active.state = state;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

inline void pushQuit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

// Empties SDL's queue (events left by an earlier test).
inline void drainEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
}

} // namespace vantor::test
