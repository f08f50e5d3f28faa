// The objects ask the pointer, the scene manager, the event bus, the console, the sound, the
// particle effects and the physics through views that those install from static initialisers
// in the engine's library; so do the renderer and the log of the layers above them. A view
// left out of the link would leave its askers with the idle answers and no word said: these
// tests hold that each one asked is the engine's.
#include "scene/base/InstalledView.h"

#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "scene/base/LogLocation.h"
#include "scene/base/Logger.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/Console.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/EffectsView.h"
#include "scene/object/Event.h"
#include "scene/object/PhysicalView.h"
#include "scene/object/PointerView.h"
#include "scene/object/SceneView.h"
#include "scene/object/SoundView.h"
#include "scene/object/StaticObject.h"
#include "scene/renderer/RendererHost.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {
namespace {

TEST(InstalledViewTest, ThePointerTheObjectsAskIsTheCursor)
{
    StaticObject held("held");
    Cursor::heldObject_ = &held;
    Cursor::mouseX_ = 321;
    const PointerView& pointer = PointerView::current();
    EXPECT_EQ(pointer.dragged(), &held);
    EXPECT_TRUE(pointer.isDragged(&held));
    EXPECT_EQ(pointer.mouseX(), 321);
    Cursor::heldObject_ = nullptr;
    Cursor::mouseX_ = 0;
    EXPECT_EQ(pointer.dragged(), nullptr);
}

TEST(InstalledViewTest, TheScenesTheObjectsAskAreTheSceneManagers)
{
    const bool hiddenBefore = SceneManager::hiddenActive_;
    const bool effectsBefore = SceneManager::isEffectsEnabled();
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        SceneManager::hiddenActive_ = on;
        SceneManager::setEffectsEnabled(!on);
        setFrameTime(on ? 40 : 16);
        EXPECT_EQ(SceneView::current().hiddenListOpen(), on);
        EXPECT_EQ(SceneView::current().effectsEnabled(), !on);
        EXPECT_EQ(SceneView::current().frameTime(), on ? 40 : 16);
        EXPECT_EQ(SceneView::current().screenWidth(), SceneManager::getWidth());
    }
    SceneManager::hiddenActive_ = hiddenBefore;
    SceneManager::setEffectsEnabled(effectsBefore);
    setFrameTime(0);
}

TEST(InstalledViewTest, AnObjectsEventReachesTheBusAndItsLineTheConsole)
{
    ObjectManager::bus_.clear();
    EXPECT_TRUE(postObjectEvent(Event("lamp", ObjectEvent::Done, 0, "", "room", "")));
    ASSERT_EQ(ObjectManager::bus_.size(), 1u);
    EXPECT_EQ(ObjectManager::bus_.front().source_, "lamp");
    ObjectManager::bus_.clear();

    consoleClear();
    printOnConsole("a line from below");
    ASSERT_FALSE(consoleLines().empty());
    EXPECT_EQ(consoleLines().back(), u"a line from below");
    consoleClear();
}

TEST(InstalledViewTest, EveryOtherViewIsTheOneItsLayerInstalls)
{
    const SoundView& sound = SoundView::current();
    const EffectsView& effects = EffectsView::current();
    const PhysicalView& bodies = PhysicalView::current();
    const RendererHost& host = RendererHost::current();
    const LogLocation& log = LogLocation::current();
    struct Case {
        const char* view;
        const std::type_info& current;
        const std::type_info& idle;
    };
    const Case cases[] = {
        {"sound", typeid(sound), typeid(SoundView)},
        {"particle effects", typeid(effects), typeid(EffectsView)},
        {"physics bodies", typeid(bodies), typeid(PhysicalView)},
        {"renderer's host", typeid(host), typeid(RendererHost)},
        {"log's location", typeid(log), typeid(LogLocation)},
    };
    for (const Case& c : cases)
        EXPECT_NE(c.current, c.idle) << "the " << c.view << " answer with the idle view";
}

} // namespace
} // namespace vantor
