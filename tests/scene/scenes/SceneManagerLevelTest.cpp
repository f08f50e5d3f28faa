/*
 * Checks what the static SceneManager does to the state of a whole level: clearing it, giving
 * textures back and taking them again, switching the screen mode and shutting down. Each test
 * fills the shared state (screens, effect objects, panel, hidden-object list), runs the operation
 * and reads public fields back. Since that state is static, a setting that an operation leaves
 * alone has to be put back by the test itself.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/Hidden.h"
#include "scene/object/EffectObject.h"
#include "scene/scenes/SceneManagerFixture.h"

namespace vantor {
namespace {

using test::ProbeScene;

class SceneManagerLevelTest : public test::SceneManagerTest {};

TEST_F(SceneManagerLevelTest, ClearEmptiesThePanelsAndKeepsTheScreenSettingsASnapshotBrings)
{
    UI& ui = SceneManager::getUI();
    ui.addFixed(new EffectObject(), false);
    // Goes straight into the vector without the handover moveToInventory() does, since the test
    // only asks whether clear() empties the list.
    auto* item = new CollectObject();
    ui.inventory_.push_back(item);
    ui.cursor_ = 3;
    ui.shifted_ = true;
    ui.showMain_ = false;
    // The set is both stored and made current, so clear() has to empty two places; a current name
    // left behind would refer to a set that is gone.
    SceneManager::getHidden().repo_["set"] = HiddenSet();
    SceneManager::getHidden().currSet_ = "set";
    SceneManager::setDimRange(0.1f, 0.6f);
    SceneManager::setDimDrawLevel(2);
    SceneManager::setControlsWalkEnabled(false);

    SceneManager::clear();

    EXPECT_TRUE(ui.getFixed().empty());
    EXPECT_TRUE(ui.inventory_.empty());
    EXPECT_EQ(ui.cursor_, 0);
    EXPECT_FALSE(ui.shifted_);
    EXPECT_FALSE(ui.showMain_) << "the show switches stay";
    EXPECT_TRUE(SceneManager::getHidden().repo_.empty());
    EXPECT_TRUE(SceneManager::getHidden().currSet_.empty());
    // Kept until a snapshot overwrites them.
    EXPECT_EQ(SceneManager::dimCoefMin_, 0.1f);
    EXPECT_EQ(SceneManager::dimCoefMax_, 0.6f);
    EXPECT_EQ(SceneManager::getDimDrawLevel(), 2);
    EXPECT_FALSE(SceneManager::isControlsWalkEnabled());
    // clear() was just shown to leave these two switches alone, so the test turns them on again
    // itself.
    ui.showMain_ = true;
    SceneManager::setControlsWalkEnabled(true);
}

TEST_F(SceneManagerLevelTest, DeviceResetGivesTexturesBackAndTakesThemAgainForWhatIsShown)
{
    ProbeScene* shown = addScreen("shown", Scene::OT_SCENE);
    ProbeScene* closed = addScreen("closed", Scene::OT_SCENE);
    // The screen stays in the stack and only loses its visible flag, which is what the reload goes
    // by when it passes it over.
    closed->clearFlags(FLAG_VISIBLE);
    auto* effect = new EffectObject();
    SceneManager::pushEffectObject(effect);
    UI& ui = SceneManager::getUI();
    Hidden& hidden = SceneManager::getHidden();

    SceneManager::releaseTextures();
    for (const Blitable* object : std::vector<const Blitable*>{shown, closed, effect, &ui, &hidden})
        EXPECT_TRUE(object->isSleeping());

    SceneManager::reloadTextures();
    EXPECT_FALSE(shown->isSleeping());
    EXPECT_TRUE(closed->isSleeping()) << "a hidden screen waits until it is shown";
    EXPECT_FALSE(effect->isSleeping());
    EXPECT_FALSE(ui.isSleeping());
    EXPECT_TRUE(hidden.isSleeping()) << "the hidden-object list is not woken here";
    EXPECT_TRUE(SceneManager::getJournal().isSleeping()) << "the closed journal stays asleep";

    // The renderer's own reset goes through the same two steps.
    hidden.wakeUp();
    // The screen was awake after the reload above, so its sleep can only come from this call on
    // the renderer.
    renderer_->releaseResources();
    EXPECT_TRUE(shown->isSleeping());
    renderer_->restoreResources();
    EXPECT_FALSE(shown->isSleeping());
}

TEST_F(SceneManagerLevelTest, ScreenModeSwitchTellsTheGameWhatTheRendererReports)
{
    for (bool wanted : {false, true}) {
        SCOPED_TRACE(wanted);
        // Emptied on each turn, so that the single entry at the front is this turn's event and not
        // the previous one's.
        ObjectManager::clear();
        SceneManager::setFullScreen(wanted);
        ASSERT_EQ(ObjectManager::getBus().size(), 1u);
        const Event& event = ObjectManager::getBus().front();
        EXPECT_EQ(event.source_, "__system");
        EXPECT_EQ(static_cast<int>(event.type_), 75);
        // This renderer's device never changes its mode: the event says what it has.
        EXPECT_EQ(event.value_, renderer_->isFullScreen() ? "true" : "false");
    }
}

TEST_F(SceneManagerLevelTest, ShutdownDeletesTheLevelAndStopsTheRenderer)
{
    addScreen("room", Scene::OT_SCENE);
    SceneManager::pushEffectObject(new EffectObject());
    // Taken beforehand so that a world built anew during shutdown would show as another address;
    // the pointer is only compared.
    b2World* world = SceneManager::world_;
    SceneManager::shutdown();
    EXPECT_TRUE(SceneManager::scenes_.empty());
    EXPECT_TRUE(SceneManager::globalEffectObjects_.empty());
    EXPECT_EQ(SceneManager::world_, world) << "no new world at the exit";
    EXPECT_EQ(renderer_->getDeviceState(), DEVICE_NOT_READY);
}

} // namespace
} // namespace vantor
