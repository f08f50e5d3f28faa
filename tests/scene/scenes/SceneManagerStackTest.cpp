/*
 * Checks how the scene manager keeps its screens in one stack, scenes_, whose first entry is the
 * top one. The tests build a stack with addScreen, which appends below what is there, then look
 * up, show or move things and read the result back from the manager's static state. Showing a
 * screen reorders the stack and may close others, lookups scan it downwards, and objects and
 * effects are handed between screens, the inventory and the manager. They travel as raw pointers,
 * so a refused effect or a detached object stays with the test, which deletes it.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/PutObject.h"
#include "scene/gameplay/WalkObject.h"
#include "scene/object/EffectObject.h"
#include "scene/scenes/SceneManagerFixture.h"

namespace vantor {
namespace {

using test::ProbeScene;
using ::testing::ElementsAre;

class SceneManagerStackTest : public test::SceneManagerTest {
protected:
    // Lists the stack from top to bottom as text, so one matcher checks order and visibility
    // together: an open study above a hidden hall reads "study", "hall(closed)".
    static std::vector<std::string> stackNames()
    {
        std::vector<std::string> names;
        for (const Serializable* entry : SceneManager::scenes_)
            names.push_back(entry != nullptr ? entry->getName() + (entry->isVisible() ? "" : "(closed)") : "null");
        return names;
    }
    // Only x varies, so two effects made with the same name and x lie at the same place. The
    // caller owns the result until the manager takes it.
    static EffectObject* effect(const std::string& name, double x)
    {
        auto* made = new EffectObject();
        made->setName(name);
        made->setPlacement(Vector5d(x, 10, 5, 5, 0));
        return made;
    }
};

TEST_F(SceneManagerStackTest, LookupsScanFromTheTopAndSkipWhatTheyMust)
{
    addScreen("menu", Scene::OT_MENU);
    addCollect("ring", 3, true);
    addScreen("zoom", Scene::OT_ZOOM);
    addScreen("room", Scene::OT_SCENE);
    // The null goes in just below the menu, so a scan that passes the top has to step over it.
    SceneManager::scenes_.insert(SceneManager::scenes_.begin() + 1, nullptr);
    addScreen("origin", Scene::OT_SCENE)->origin_ = true;

    EXPECT_EQ(SceneManager::getCurrentScene(false)->getName(), "menu");
    EXPECT_EQ(SceneManager::getCurrentScene(true)->getName(), "zoom");
    EXPECT_EQ(SceneManager::getTopScene()->getName(), "menu");
    EXPECT_EQ(SceneManager::getCurrentSceneName(), "menu");
    EXPECT_EQ(SceneManager::getScene("")->getName(), "menu");
    EXPECT_EQ(SceneManager::getScene("ring"), nullptr) << "a close-up is no scene";
    EXPECT_EQ(SceneManager::findCollect("ring")->getName(), "ring");
    EXPECT_EQ(SceneManager::findTopObject("ring")->getName(), "ring");
    EXPECT_EQ(SceneManager::findCollect("room"), nullptr);
    EXPECT_EQ(SceneManager::getOriginSceneName(), "origin");

    // A closed screen stays on the stack but no longer counts as current, so the answer moves down
    // to the zoom.
    SceneManager::scenes_[0]->clearFlags(FLAG_VISIBLE);
    EXPECT_EQ(SceneManager::getCurrentSceneName(), "zoom");
}

// Traces the stack through two calls. Showing the study moves it from third place to the front and
// closes the rest, whose order among themselves is kept; showing the desk, a zoom, puts it on top
// and leaves the study open beneath it.
TEST_F(SceneManagerStackTest, ShowingARoomClosesEverythingElseAndAZoomOpensOverIt)
{
    addScreen("hall", Scene::OT_SCENE);
    addScreen("menu", Scene::OT_MENU);
    auto* study = new Scene("study");
    auto* desk = new Scene("desk");
    desk->setType(Scene::OT_ZOOM);
    SceneManager::scenes_.push_back(study);
    SceneManager::scenes_.push_back(desk);
    // Both start out set, so the zero and the null checked below can only come from the call.
    SceneManager::walkHintDelay_ = 500;
    Cursor::hoveredObject_ = SceneManager::scenes_[0];

    ASSERT_TRUE(SceneManager::showScene("study", SDL_Rect{}));
    EXPECT_THAT(stackNames(), ElementsAre("study", "hall(closed)", "menu(closed)", "desk(closed)"));
    EXPECT_EQ(SceneManager::walkHintDelay_, 0);
    EXPECT_EQ(Cursor::hoveredObject_, nullptr);
    for (std::size_t i = 1; i < SceneManager::scenes_.size(); ++i)
        EXPECT_TRUE(dynamic_cast<Scene*>(SceneManager::scenes_[i])->isSleeping()) << i;

    ASSERT_TRUE(SceneManager::showScene("desk", SDL_Rect{}));
    EXPECT_THAT(stackNames(), ElementsAre("desk", "study", "hall(closed)", "menu(closed)"));
}

TEST_F(SceneManagerStackTest, ShowingAnUnknownNameChangesNothing)
{
    addScreen("hall", Scene::OT_SCENE);
    SceneManager::walkHintDelay_ = 500;
    Cursor::hoveredObject_ = SceneManager::scenes_[0];
    // The name has to be resolved before anything is changed: the delay of 500 and the hovered
    // pointer are what a successful call resets.
    EXPECT_FALSE(SceneManager::showScene("attic", SDL_Rect{}));
    EXPECT_THAT(stackNames(), ElementsAre("hall"));
    EXPECT_EQ(SceneManager::walkHintDelay_, 500);
    EXPECT_EQ(Cursor::hoveredObject_, SceneManager::scenes_[0]);
}

TEST_F(SceneManagerStackTest, ShowingACloseUpPlacesItAndOpensOrClosesItByItsState)
{
    // Opening and closing run over frames: a closing close-up stays visible until its
    // progress has run down. A hidden close-up here is disabled too, so showing it only
    // makes it visible; its opening waits for it to be enabled.
    struct Case {
        std::int32_t status;
        bool visibleBefore;
        bool visibleAfter;
        std::int32_t statusAfter;
    };
    // The first number is the status before the call, the last the one after. With 2 and 5 the
    // hidden ring is shown and keeps its status, 3 and 4 start it closing, so it ends at 5 while
    // still visible, and 1 leaves status and visibility alone.
    for (const Case& c : {Case{2, false, true, 2}, Case{5, false, true, 5}, Case{3, true, true, 5},
                          Case{4, true, true, 5}, Case{1, false, false, 1}, Case{1, true, true, 1}}) {
        SCOPED_TRACE(c.status);
        clearLevel();
        addScreen("hall", Scene::OT_SCENE);
        Collect* other = addCollect("other", 3, true);
        Collect* ring = addCollect("ring", c.status, c.visibleBefore);
        ASSERT_TRUE(SceneManager::showScene("ring", SDL_Rect{100, 50, 40, 20}));
        EXPECT_EQ(ring->isVisible(), c.visibleAfter);
        EXPECT_EQ(ring->getStatus(), c.statusAfter);
        EXPECT_EQ(ring->getRect().x, 100);
        EXPECT_EQ(ring->getRect().w, 40);
        EXPECT_EQ(other->getStatus(), 5) << "another close-up is revoked";
        EXPECT_TRUE(SceneManager::scenes_[0]->isVisible()) << "the scenes stay";
    }
}

TEST_F(SceneManagerStackTest, FindObjectAsksOnlyTheCurrentScreen)
{
    addScreen("zoom", Scene::OT_ZOOM);
    ProbeScene* room = addScreen("room", Scene::OT_SCENE);
    auto* put = new PutObject();
    put->setName("pedestal");
    put->setType(20);
    put->setFlags(FLAG_VISIBLE | FLAG_ENABLED);
    put->addObject(new CollectObject(), true);
    put->objects_[0]->setName("statue");
    room->addObject(put, true);
    // The search matches the statue's name but returns the pedestal that holds it, not the statue.
    EXPECT_EQ(room->findObject("statue", 20), put);
    EXPECT_EQ(SceneManager::findObject("statue", 58), nullptr) << "the room lies below a zoom";
    SceneManager::scenes_[0]->clearFlags(FLAG_VISIBLE);
    EXPECT_EQ(SceneManager::findObject("statue", 58), put);
    EXPECT_EQ(SceneManager::findObject("statue", 6), nullptr);
}

// A close-up that is not open can still be found through the current room: the exit's target_
// names the ring, its kind is ZOOM, and the gem lies in the ring. The lookup has a side effect
// too, moving the ring's centre to the exit's own 300, 200.
TEST_F(SceneManagerStackTest, CloseUpBehindAZoomExitIsPlacedAtTheExit)
{
    ProbeScene* room = addScreen("room", Scene::OT_SCENE);
    Collect* ring = addCollect("ring", 2, false);
    ring->addObject(new CollectObject(), true);
    ring->objects_[0]->setName("gem");
    auto* exit = new WalkObject();
    exit->setName("toRing");
    exit->target_ = "ring";
    exit->walkType_ = WalkObject::ZOOM;
    exit->setFlags(FLAG_SENSITIVE);
    exit->setPlacement(Vector5d(300, 200, 40, 20, 0));
    room->walkObjects_.push_back(exit);
    EXPECT_EQ(SceneManager::findObject("gem", 5), ring);
    EXPECT_EQ(ring->getCenter().x_, 300.0);
    EXPECT_EQ(ring->getCenter().y_, 200.0);
    // Only a sensitive exit leads the search on; without the flag the gem cannot be reached,
    // though nothing else has changed.
    exit->clearFlags(FLAG_SENSITIVE);
    EXPECT_EQ(SceneManager::findObject("gem", 5), nullptr);
}

TEST_F(SceneManagerStackTest, MoveToInventoryTakesOnlyItemsThatMayGoThere)
{
    ProbeScene* room = addScreen("room", Scene::OT_SCENE);
    auto* put = new PutObject();
    put->setName("pedestal");
    put->setType(20);
    put->setFlags(FLAG_VISIBLE | FLAG_ENABLED);
    room->addObject(put, true);
    auto* statue = new CollectObject();
    statue->setName("statue");
    statue->setType(6);
    statue->setDragType(1);
    // Hidden beforehand, so a refusal that had already begun the move would show up as a visible
    // statue.
    statue->clearFlags(FLAG_VISIBLE);
    put->addObject(statue, true);

    EXPECT_FALSE(SceneManager::moveToInventory(nullptr, false));
    EXPECT_FALSE(SceneManager::moveToInventory(put, false)) << "not an item";
    // Found in the current scene with a drag type other than "to inventory": refused.
    EXPECT_FALSE(SceneManager::moveToInventory(statue, false));
    EXPECT_FALSE(statue->isVisible());
    EXPECT_EQ(statue->getOwner(), "pedestal");

    // Lying in the room itself, no put target holds it: the drag type is not asked.
    put->removeObject(statue);
    room->addObject(statue, true);
    EXPECT_TRUE(SceneManager::moveToInventory(statue, true));
    EXPECT_TRUE(statue->isEnabled());
    EXPECT_TRUE(statue->isInventorized());
    // A completed move changes the owner, unlinks the statue from the room and puts the same
    // pointer into the inventory.
    EXPECT_EQ(statue->getOwner(), "ui");
    EXPECT_EQ(room->findObject("statue"), nullptr);
    ASSERT_EQ(SceneManager::getUI().inventory_.size(), 1u);
    EXPECT_EQ(SceneManager::getUI().inventory_[0], statue);
    EXPECT_EQ(SceneManager::getUI().getStatus(), 4) << "the panel slides in";
    EXPECT_THAT(postedEvents(), ElementsAre("statue:29"));
}

TEST_F(SceneManagerStackTest, RemoveObjectUnlinksFromEveryHolderWithoutDeleting)
{
    ProbeScene* room = addScreen("room", Scene::OT_SCENE);
    auto* object = addObject(*room, "vase", 0, 0);
    SceneManager::getUI().addFixed(object, false);
    // The vase is now known in three places: the room, the fixed list of the UI and the cursor.
    // One call has to clear them all.
    Cursor::heldObject_ = object;
    EXPECT_TRUE(SceneManager::removeObject(object));
    EXPECT_EQ(room->findObject("vase"), nullptr);
    EXPECT_TRUE(SceneManager::getUI().getFixed().empty());
    EXPECT_FALSE(Cursor::isDragging());
    // The call only unlinks, so the object is still the test's to free.
    delete object;
}

TEST_F(SceneManagerStackTest, DetachFromOwnerRemovesOnlyFromTheOwningScreen)
{
    ProbeScene* room = addScreen("room", Scene::OT_SCENE);
    auto* vase = addObject(*room, "vase", 0, 0);
    ObjectManager::registerObject(vase);
    EXPECT_TRUE(SceneManager::detachFromOwner("vase"));
    EXPECT_EQ(room->findObject("vase"), nullptr);
    delete vase;

    // True says that the lamp was found, not that it was taken out: its owner is not the room, so
    // the room keeps it. A name that nothing carries gives false.
    auto* lamp = addObject(*room, "lamp", 0, 0);
    lamp->setOwner("elsewhere");
    EXPECT_TRUE(SceneManager::detachFromOwner("lamp"));
    EXPECT_EQ(room->findObject("lamp"), lamp) << "held here, but owned by another";
    EXPECT_FALSE(SceneManager::detachFromOwner("ghost"));
}

// Name and placement together decide what counts as a duplicate. Sparks at 10 and 20 are both
// taken, a second one at 10 is refused, and pushing another unchecked brings the count to three;
// removal goes by name alone and takes all three.
TEST_F(SceneManagerStackTest, GlobalEffectsAreRefusedOnlyAtTheSamePlace)
{
    EXPECT_FALSE(SceneManager::pushEffectObject(nullptr));
    EXPECT_TRUE(SceneManager::addEffectObject(effect("spark", 10)));
    EXPECT_TRUE(SceneManager::addEffectObject(effect("spark", 20))) << "same name, another place";
    EffectObject* same = effect("spark", 10);
    EXPECT_FALSE(SceneManager::addEffectObject(same));
    delete same;
    EXPECT_TRUE(SceneManager::pushEffectObject(effect("spark", 10))) << "pushing does not check";
    EXPECT_EQ(SceneManager::globalEffectObjects_.size(), 3u);
    SceneManager::removeEffectObject("spark");
    EXPECT_EQ(SceneManager::findEffectObject("spark"), nullptr);
    EXPECT_TRUE(SceneManager::globalEffectObjects_.empty());
}

TEST_F(SceneManagerStackTest, SceneEffectsGoToTheNamedOrCurrentScreen)
{
    addScreen("menu", Scene::OT_MENU);
    ProbeScene* room = addScreen("room", Scene::OT_SCENE);
    EXPECT_TRUE(SceneManager::addSceneEffectObject(effect("glow", 10), ""));
    EXPECT_EQ(room->getEffectObjects().size(), 1u) << "the current scene, past the menu";
    // One effect serves all three refusals because none of them takes ownership: the first objects
    // to the same place, the second to the name, the third to a screen that does not exist.
    EffectObject* same = effect("glow", 10);
    EXPECT_FALSE(SceneManager::addSceneEffectObject(same, "room"));
    EXPECT_FALSE(SceneManager::addSceneEffectObjectOnce(same, "room"));
    EXPECT_FALSE(SceneManager::addSceneEffectObject(same, "attic"));
    delete same;
    EffectObject* elsewhere = effect("glow", 30);
    EXPECT_FALSE(SceneManager::addSceneEffectObjectOnce(elsewhere, "room")) << "once per name";
    EXPECT_TRUE(SceneManager::addSceneEffectObject(elsewhere, "room"));
    // Two glows now share the name, and the lookup returns the one added first.
    EXPECT_EQ(SceneManager::findSceneEffectObject("glow", "room"), room->getEffectObjects()[0]);
}

} // namespace
} // namespace vantor
