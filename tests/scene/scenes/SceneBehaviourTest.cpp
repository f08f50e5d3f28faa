/*
 * Exercises scenes and the scene manager through their attributes, exits, hit testing, zoom
 * completion, opening and closing, and idle sparkle. Probe subclasses override the callbacks a
 * scene makes on its exits and items, and write each call into the shared probe log, so a test can
 * check who was asked and in what order. Events that scenes post stay on ObjectManager's bus,
 * where they are counted by source and number. Both records grow until cleared, and the fixture
 * empties them before each test, so a test that checks several cases clears them itself in
 * between. Configuration, cursor, controls and the scene stack are also shared static state.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/Container.h"
#include "scene/gameplay/ContainerObject.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gameplay/PutObject.h"
#include "scene/gameplay/WalkObject.h"
#include "scene/object/EffectObject.h"
#include "scene/object/Stepper.h"
#include "scene/renderer/ScreenMode.h"
#include "scene/scenes/SceneManagerFixture.h"

namespace vantor {
namespace {

using test::probeLog;
using test::ProbeScene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An exit with a plain rectangle that notes what it is told.
class ProbeWalk : public WalkObject {
public:
    // The arguments give the top left corner, while a placement stores the centre, hence the
    // halves added below. An exit at (500, 500) sized 10 x 10 gets its centre at (505, 505) and
    // holds the points 500 to 509 on both axes.
    ProbeWalk(const std::string& name, const std::string& target, std::int32_t kind, int x, int y, int w, int h)
    {
        name_ = name;
        type_ = 25;
        target_ = target;
        walkType_ = kind;
        setPlacement(Vector5d(x + w / 2.0, y + h / 2.0, w, h, 0.0));
        setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    }
    bool isInside(int x, int y) const override { return test::placementHolds(getPosition(), x, y); }
    // Takes the click without calling the base class, so the log shows which exit was chosen and
    // no scene change follows from it.
    bool onLDown(int, int) override
    {
        probeLog().push_back("walk " + getName());
        return true;
    }
    // Unlike the click, this still runs the base handling after logging, so the exit's own state
    // changes as it would in play.
    bool onMouseOut() override
    {
        probeLog().push_back("out " + getName());
        return WalkObject::onMouseOut();
    }
    bool hint(int level) override
    {
        probeLog().push_back("hint " + getName() + " " + std::to_string(level));
        return hinted;
    }
    // The answer hint() gives. A test clears it to act out an exit that cannot show its hint.
    bool hinted = true;
};

// An item whose sparkle the test decides.
class ProbeItem : public CollectObject {
public:
    ProbeItem(const std::string& name, bool starts)
    {
        name_ = name;
        type_ = 6;
        starts_ = starts;
        setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    }
    // Logs before answering, so a refused attempt leaves a line too. The sparkle tests rely on
    // that to see which items were tried.
    bool startBlick() override
    {
        probeLog().push_back("blick " + getName());
        return starts_;
    }
    // Answers for level 1 alone; a search at another level would pass this item by even with
    // hintable_ set.
    bool isHintable(int level) const override { return hintable_ && level == 1; }
    bool starts_ = false;
    bool hintable_ = false;
};

class SceneBehaviourTest : public test::SceneManagerTest {
protected:
    // Reads the bus without removing anything, so the count covers everything posted since the
    // last ObjectManager::clear().
    static int postedOf(const std::string& source, int type)
    {
        int count = 0;
        for (const Event& event : ObjectManager::getBus())
            if (event.source_ == source && static_cast<int>(event.type_) == type)
                ++count;
        return count;
    }
};

// -------------------------------------------------------------------------- properties

struct ParamCase {
    const char* name;
    const char* value;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*check)(const Scene&);
};

TEST_F(SceneBehaviourTest, OwnAttributesAreReadExactly)
{
    // The border value "default" is looked up under this key, so the second case expects "brass"
    // instead of the literal word.
    configuration_["default_zoom"] = "brass";
    const ParamCase cases[] = {
        {"border", "gold", [](const Scene& s) { EXPECT_EQ(s.getFrameBorder(), "gold"); }},
        {"border", "default", [](const Scene& s) { EXPECT_EQ(s.getFrameBorder(), "brass"); }},
        {"drawUI", "false", [](const Scene& s) { EXPECT_FALSE(s.getDrawUI()); }},
        {"drawUI", "1", [](const Scene& s) { EXPECT_FALSE(s.getDrawUI()); }},
        {"drawUI", "true", [](const Scene& s) { EXPECT_TRUE(s.getDrawUI()); }},
        {"drawHits", "true", [](const Scene& s) { EXPECT_TRUE(s.getDrawHits()); }},
        {"origin", "true", [](const Scene& s) { EXPECT_TRUE(s.isOrigin()); }},
        {"origin", "yes", [](const Scene& s) { EXPECT_FALSE(s.isOrigin()); }},
        {"emergingType", "fly", [](const Scene& s) { EXPECT_EQ(s.getEmergingType(), Scene::EMERGING_FLY); }},
        {"emergingType", "Fly", [](const Scene& s) { EXPECT_EQ(s.getEmergingType(), Scene::EMERGING_PLAIN); }},
    };
    for (const ParamCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        Scene scene("hall");
        // No value in the table is empty, so drawUI_ starts out true here, and the cases "false"
        // and "1" must really switch it off to pass.
        scene.drawUI_ = !std::string(c.value).empty(); // something the case changes
        // The result says that the attribute is known, not that its value is: "yes" for origin and
        // "Fly" for emergingType also return true and leave the plain setting.
        EXPECT_TRUE(scene.setParam(c.name, c.value));
        c.check(scene);
    }
    // With the key gone, "default" has nothing to resolve to and the border must come out empty.
    configuration_.erase("default_zoom");
    Scene scene("hall");
    scene.setParam("border", "default");
    EXPECT_EQ(scene.getFrameBorder(), "") << "no default zoom border configured";
}

TEST_F(SceneBehaviourTest, NamedSceneIsARevokedRoomAndWritesItsBorder)
{
    Scene scene("hall");
    EXPECT_EQ(scene.getType(), Scene::OT_SCENE);
    EXPECT_FALSE(scene.isVisible());
    EXPECT_FALSE(scene.useCustomArea_);
    scene.setFrameBorder("a&b");
    const std::string attributes = scene.getXmlAttributes();
    // The border has to be the last attribute written, and its ampersand must be escaped for the
    // XML to stay well formed.
    EXPECT_THAT(attributes, ::testing::EndsWith(" border=\"a&amp;b\""));
}

// ------------------------------------------------------------------------------- exits

TEST_F(SceneBehaviourTest, WalkSwitchesFindTheExitByTargetOrTheFirstForAStar)
{
    Scene scene("hall");
    auto* first = new ProbeWalk("toKitchen", "kitchen", WalkObject::WALK, 0, 0, 10, 10);
    auto* second = new ProbeWalk("toCellar", "cellar", WalkObject::WALK, 0, 0, 10, 10);
    // The leading null makes both lookups step over an empty entry; the star then means the first
    // exit that exists.
    scene.walkObjects_ = {nullptr, first, second};
    for (ProbeWalk* walk : {first, second})
        walk->clearFlags(FLAG_ENABLED | FLAG_SENSITIVE);

    EXPECT_TRUE(scene.enableWalk("*"));
    EXPECT_TRUE(first->isEnabled() && first->isSensitive());
    EXPECT_FALSE(second->isEnabled() || second->isSensitive());
    EXPECT_TRUE(scene.enableWalk("cellar"));
    EXPECT_TRUE(second->isEnabled());
    EXPECT_FALSE(scene.enableWalk("attic"));

    // Marks the pointer as being over this exit, which is the condition for disableWalk to send it
    // onMouseOut.
    second->setEntered(true);
    EXPECT_TRUE(scene.disableWalk("cellar"));
    EXPECT_THAT(probeLog(), ElementsAre("out toCellar"));
    EXPECT_FALSE(second->isEnabled() || second->isSensitive());
    EXPECT_TRUE(scene.disableWalk("*"));
    EXPECT_THAT(probeLog(), ElementsAre("out toCellar")) << "an exit the pointer is not over hears nothing";
    EXPECT_FALSE(scene.disableWalk("attic"));
}

TEST_F(SceneBehaviourTest, WalkHintsGoToTheOpenExitsAndRestartTheDelay)
{
    configuration_["walk_hint_delay"] = "3000";
    ProbeScene* room = addScreen("room", Scene::OT_SCENE);
    auto* open = new ProbeWalk("open", "a", WalkObject::WALK, 0, 0, 10, 10);
    auto* closed = new ProbeWalk("closed", "b", WalkObject::WALK, 0, 0, 10, 10);
    // The closed exit stays visible and sensitive, so the missing enabled flag alone must keep the
    // hint from it.
    closed->clearFlags(FLAG_ENABLED);
    room->walkObjects_ = {open, closed};
    EXPECT_TRUE(SceneManager::startWalkHint());
    EXPECT_THAT(probeLog(), ElementsAre("hint open -1"));
    EXPECT_EQ(SceneManager::walkHintDelay_, 3000);
    probeLog().clear();
    // While walkHintDelay_ is above zero the request is turned down before any exit is asked,
    // which is why the log stays empty.
    EXPECT_FALSE(SceneManager::startWalkHint()) << "the delay runs";
    EXPECT_THAT(probeLog(), IsEmpty());

    // Sets the delay to its run-out state by hand. The open exit now refuses, and since no hint
    // was shown the delay must not restart, leaving the next request free to try at once.
    SceneManager::walkHintDelay_ = 0;
    open->hinted = false;
    EXPECT_FALSE(SceneManager::startWalkHint());
    EXPECT_EQ(SceneManager::walkHintDelay_, 0);
}

TEST_F(SceneBehaviourTest, HintTargetsAreSearchedBehindTheExitsWithoutCycles)
{
    ProbeScene* hall = addScreen("hall", Scene::OT_SCENE);
    ProbeScene* cellar = addScreen("cellar", Scene::OT_SCENE);
    hall->walkObjects_ = {new ProbeWalk("down", "cellar", WalkObject::WALK, 0, 0, 1, 1)};
    cellar->walkObjects_ = {new ProbeWalk("up", "hall", WalkObject::WALK, 0, 0, 1, 1)};
    // Collects the names of the screens already searched. Hall and cellar lead to each other, so
    // without it the search would go round for ever; here it ends with both names in the set and
    // nothing found.
    std::set<std::string> visited;
    EXPECT_FALSE(hall->hasHintTargets(visited));
    EXPECT_EQ(visited, (std::set<std::string>{"hall", "cellar"}));

    // Something hintable in the cellar is found from the hall.
    auto* item = new ProbeItem("coin", false);
    item->hintable_ = true;
    cellar->addObject(item, true);
    visited.clear();
    EXPECT_TRUE(hall->hasHintTargets(visited));
    // Not through an exit that is closed.
    hall->walkObjects_[0]->clearFlags(FLAG_ENABLED);
    // The names from the previous search would make the hall look already searched, so the set is
    // emptied to make the closed exit the sole reason for the result.
    visited.clear();
    EXPECT_FALSE(hall->hasHintTargets(visited));
}

TEST_F(SceneBehaviourTest, WheelUpClicksTheNearestZoomExitLeadingToAScreen)
{
    ProbeScene* room = addScreen("room", Scene::OT_SCENE);
    // addScreen shows what it adds, so the two zooms are hidden again: they exist as targets but
    // are not open.
    addScreen("desk", Scene::OT_ZOOM)->clearFlags(FLAG_VISIBLE);
    addScreen("shelf", Scene::OT_ZOOM)->clearFlags(FLAG_VISIBLE);
    room->walkObjects_ = {
        new ProbeWalk("far", "shelf", WalkObject::ZOOM, 500, 500, 10, 10),
        new ProbeWalk("near", "desk", WalkObject::ZOOM, 100, 100, 10, 10),
        new ProbeWalk("nowhere", "attic", WalkObject::ZOOM, 0, 0, 10, 10),
        new ProbeWalk("walking", "desk", WalkObject::WALK, 0, 0, 10, 10),
    };
    // Seen from (0, 0), "near" has its centre at (105, 105) and "far" at (505, 505). The two exits
    // lying closer must both be passed over, "nowhere" because no screen is called attic and
    // "walking" because it is not a zoom exit.
    EXPECT_TRUE(room->onWheelUp(0, 0));
    EXPECT_THAT(probeLog(), ElementsAre("walk near"));
}

// ---------------------------------------------------------------------------- hit test

TEST_F(SceneBehaviourTest, HitTestOffersTheExitsByTheControlsAndADialogIsModal)
{
    // The chair covers 0 to 99 and both exits 0 to 49 on each axis, so (10, 10) lies in all three.
    // Switching the controls off one after the other uncovers the next candidate: door, then
    // closer, then chair.
    ProbeScene* room = addScreen("room", Scene::OT_SCENE);
    addObject(*room, "chair", 0, 0);
    room->walkObjects_ = {new ProbeWalk("door", "hall", WalkObject::WALK, 0, 0, 50, 50),
                          new ProbeWalk("closer", "desk", WalkObject::ZOOM, 0, 0, 50, 50)};
    struct Case {
        bool walk, zoom;
        const char* expected;
    };
    for (const Case& c : {Case{true, true, "door"}, Case{false, true, "closer"}, Case{false, false, "chair"}}) {
        SceneManager::setControlsWalkEnabled(c.walk);
        SceneManager::setControlsZoomEnabled(c.zoom);
        const Serializable* hit = room->getObjectAt(10, 10);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->getName(), c.expected);
    }
    // These switches are static. They must be on again for the step check below, or the chair
    // would be hit for the wrong reason, and they would otherwise carry over into later tests.
    SceneManager::setControlsWalkEnabled(true);
    SceneManager::setControlsZoomEnabled(true);

    // While the scene switches by walking, the exits are not offered.
    room->addStep(Step(ST_SWITCH_SCENE, 1000));
    EXPECT_EQ(room->getObjectAt(10, 10)->getName(), "chair");
    room->clearSteps();

    // A view far off, or not a view at all, maps every point somewhere, if nowhere near anything.
    const double nan = std::nan("");
    // No result is compared. Converting a double that is NaN or out of range to an int is
    // undefined in C++, so the point is that the call gets through with such views.
    for (const Vector4d view : {Vector4d(1.0e300, 1.0e300, 1.0e300, 1.0e300), Vector4d(nan, nan, nan, nan)}) {
        room->setViewRect(view);
        room->getObjectAt(10, 10);
    }
    // The last view was made of NaN, and the dialog check needs points that map normally again.
    room->setViewRect(getSavedView());

    // The dialog's square spans 900 to 909 by 700 to 709, far from (10, 10), so it can be the hit
    // only because type 12 claims points outside its own area.
    auto* dialog = addObject(*room, "dialog", 900, 700, 10, 10);
    dialog->setType(12);
    EXPECT_EQ(room->getObjectAt(10, 10), dialog) << "a dialog in front takes every point";
}

// ---------------------------------------------------------------------- effect objects

TEST_F(SceneBehaviourTest, EffectListRefusesNullAndDuplicatesAndMatchesByNameAndPlace)
{
    Scene scene("hall");
    auto* spark = new EffectObject();
    spark->setName("spark");
    spark->setPlacement(Vector5d(10, 20, 30, 40, 0.0));
    // Neither the null nor the second insertion of the same pointer may add an entry, so three
    // calls leave a list of one.
    scene.addEffectObject(nullptr);
    scene.addEffectObject(spark);
    scene.addEffectObject(spark);
    EXPECT_EQ(scene.getEffectObjects().size(), 1u);
    EXPECT_EQ(scene.findEffectObject("spark"), spark);

    // Serves as a pattern to search with and is never added to the scene, so a match must return
    // the listed object and not this one.
    EffectObject turned;
    turned.setName("spark");
    turned.setPlacement(Vector5d(10, 20, 30, 40, 1.5));
    EXPECT_EQ(scene.findSameEffectObject(&turned), spark) << "the angle is not compared";
    // Moving the centre by a single unit, from 10 to 11, is enough to make it a different effect
    // despite the equal name.
    turned.setPlacement(Vector5d(11, 20, 30, 40, 0.0));
    EXPECT_EQ(scene.findSameEffectObject(&turned), nullptr);
}

// ------------------------------------------------------------------- zoom completion

struct CompletionCase {
    const char* name;
    void (*build)(Scene&);
    bool completes;
};

// Each case fills a fresh zoom through its build function and then asks whether event 14 was
// posted. Cases come in pairs that differ in one respect, such as registration or an enabled flag,
// so a failure points at the rule concerned.
TEST_F(SceneBehaviourTest, ZoomPostsItsCompletionOnceWhenNothingIsLeftToDo)
{
    const CompletionCase cases[] = {
        {"an empty zoom", [](Scene&) {}, true},
        {"a registered item blocks",
         [](Scene& z) {
             auto* item = new ProbeItem("coin", false);
             z.addObject(item, true);
             // Registration is what makes this item count: the next case adds the same kind of
             // item without it and the zoom completes.
             ObjectManager::registerObject(item);
         },
         false},
        {"an item no longer registered does not", [](Scene& z) { z.addObject(new ProbeItem("coin", false), true); },
         true},
        {"an ignored item blocks only while its hint is forced",
         [](Scene& z) {
             auto* item = new ProbeItem("coin", false);
             // The item is registered like the blocking one above, so drag type 3 is what takes it
             // out of the count.
             item->setDragType(3);
             z.addObject(item, true);
             ObjectManager::registerObject(item);
         },
         true},
        {"a container with something inside",
         [](Scene& z) {
             auto* box = new Container();
             box->setName("box");
             box->setType(9);
             auto* drawer = new ContainerObject();
             drawer->setName("drawer");
             drawer->setType(10);
             auto* pen = new ProbeItem("pen", false);
             pen->setDragType(1);
             // The pen sits two levels down, in a drawer inside a box, so the check has to descend
             // through the containers. Nothing here is registered by the build, yet the zoom must
             // stay open.
             drawer->addObject(pen, true);
             box->addObject(drawer, true);
             z.addObject(box, true);
         },
         false},
        {"an incomplete put target",
         [](Scene& z) {
             auto* put = new PutObject();
             put->setName("slot");
             put->setType(20);
             // One false entry among the parts is enough to keep the target incomplete; the next
             // case has a single true entry and lets the zoom finish.
             put->serializeCollection_ = {true, false};
             z.addObject(put, true);
         },
         false},
        {"a complete put target",
         [](Scene& z) {
             auto* put = new PutObject();
             put->setName("slot");
             put->setType(20);
             put->serializeCollection_ = {true};
             z.addObject(put, true);
         },
         true},
        {"an exit still open",
         [](Scene& z) { z.walkObjects_.push_back(new ProbeWalk("back", "hall", WalkObject::WALK, 0, 0, 1, 1)); },
         false},
        {"a closed exit",
         [](Scene& z) {
             auto* walk = new ProbeWalk("back", "hall", WalkObject::WALK, 0, 0, 1, 1);
             walk->clearFlags(FLAG_ENABLED);
             z.walkObjects_.push_back(walk);
         },
         true},
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases name their zoom "closeup", so an event or registration left from the case
        // before would be taken for this one's.
        ObjectManager::clear();
        Scene zoom("closeup");
        zoom.setType(Scene::OT_ZOOM);
        c.build(zoom);
        zoom.updateState();
        // The second call would post event 14 again if zoomDone_ did not hold it back; the count
        // of exactly 1 below depends on this repeat.
        zoom.updateState();
        EXPECT_EQ(postedOf("closeup", 14), c.completes ? 1 : 0);
        EXPECT_EQ(zoom.zoomDone_, c.completes);
        // Runs while the zoom still exists, so no registration outlasts the scene its item was put
        // in.
        ObjectManager::clear();
    }

    // A room never completes; a zoom already done posts nothing again.
    Scene room("room");
    room.updateState();
    Scene done("done");
    done.setType(Scene::OT_ZOOM);
    // Set by hand on an empty zoom, which would otherwise complete at once as the first case does.
    done.zoomDone_ = true;
    done.updateState();
    EXPECT_EQ(postedOf("room", 14) + postedOf("done", 14), 0);
}

// ---------------------------------------------------------------- opening and closing

TEST_F(SceneBehaviourTest, OpeningAndClosingPostTheScreensEventsAndShowItsBorder)
{
    // The overlay is tied to the screens by name alone: a screen whose border is "gold" shows the
    // fixed UI object called "gold". It starts with its flags cleared so that showing it can be
    // observed.
    auto* overlay = new test::ProbeObject("gold", 0, 0, 10, 10);
    overlay->setType(17);
    overlay->clearFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    SceneManager::getUI().addFixed(overlay, false);

    auto* hall = new Scene("hall");
    hall->setFrameBorder("gold");
    auto* study = new Scene("study");
    study->setType(Scene::OT_ZOOM);
    study->setFrameBorder("gold");
    SceneManager::scenes_ = {hall, study};

    // A named scene starts hidden, so this is a real opening. It posts 15 for every opening and 18
    // for the first one, and sets FLAG_INVOKED_ONCE, which is how later openings know about the
    // visit.
    ASSERT_TRUE(SceneManager::showScene("study", SDL_Rect{}));
    EXPECT_EQ(postedOf("study", 15), 1);
    EXPECT_EQ(postedOf("study", 18), 1) << "the first visit";
    EXPECT_TRUE(study->hasFlags(FLAG_INVOKED_ONCE));
    EXPECT_TRUE(overlay->hasFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE));
    EXPECT_EQ(SceneManager::scenes_[0], study);

    // Showing the hall closes the study, which posts 16. The overlay must survive the change
    // because the newly opened screen uses the same border.
    ASSERT_TRUE(SceneManager::showScene("hall", SDL_Rect{}));
    EXPECT_EQ(postedOf("study", 16), 1);
    EXPECT_FALSE(study->isVisible());
    EXPECT_TRUE(overlay->hasFlags(FLAG_VISIBLE)) << "the hall has the same border";

    // The study's first opening is still on the bus; without clearing it the count of 15 would be
    // 2 after the next line.
    ObjectManager::clear();
    study->invoke();
    EXPECT_EQ(postedOf("study", 15), 1);
    EXPECT_EQ(postedOf("study", 18), 0) << "visited before";

    // Closing a room puts it to sleep; a zoom stays awake.
    ObjectManager::clear();
    // The hall is still open, so its border is taken away first. Otherwise it would keep the
    // overlay shown when the study closes.
    hall->setFrameBorder("");
    study->revoke();
    EXPECT_FALSE(overlay->hasFlags(FLAG_VISIBLE)) << "no other open screen has the border";
    EXPECT_FALSE(study->isSleeping());
    hall->revoke();
    EXPECT_TRUE(hall->isSleeping());
    EXPECT_EQ(postedOf("hall", 16), 1);
    // The hall is already hidden, so this second call must add no event and the count stays at 1.
    hall->revoke();
    EXPECT_EQ(postedOf("hall", 16), 1) << "only a visible screen reports its closing";
}

TEST_F(SceneBehaviourTest, MenuOnlyComesToTheFrontWhenOpened)
{
    addScreen("room", Scene::OT_SCENE);
    auto* menu = new Scene("menu");
    menu->setType(Scene::OT_MENU);
    SceneManager::scenes_.push_back(menu);
    // The menu was pushed behind the room, so reaching index 0 shows that it was moved. Unlike a
    // room or a zoom, it posts no opening events.
    menu->invoke();
    EXPECT_EQ(SceneManager::scenes_[0], menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(ObjectManager::getBus().empty());
}

// ------------------------------------------------------------------- the idle sparkle

TEST_F(SceneBehaviourTest, IdleSparkleTimerFollowsTheDifficultysSettings)
{
    struct Case {
        const char* name;
        const char* mean;
        const char* variation;
        int low, high; // the timer lies in [low, high]
    };
    // The bounds follow from the mean and variation: 5000 and 1000 give 5000 - 1000 = 4000 up to
    // 5000 + 1000 - 1 = 5999. In the last two cases one end would leave the int range and is held
    // at its limit, while the other is computed as usual: 2147483647 - 1000 = 2147482647, and
    // -2147483648 + 2147483647 - 1 = -2.
    const Case cases[] = {
        {"both zero: no pick, read again next frame", "0", "0", 0, 0},
        {"no variation: exactly the mean", "5000", "0", 5000, 5000},
        {"a variation: mean - var to mean + var - 1", "5000", "1000", 4000, 5999},
        // The settings come from the core file: their sum and difference stay in an int.
        {"a mean at the top", "2147483647", "1000", 2147482647, 2147483647},
        {"a variation beyond the mean's range", "-2147483648", "2147483647", INT32_MIN, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configuration_["blick_delaymean_medium"] = c.mean;
        configuration_["blick_delayvar_medium"] = c.variation;
        probeLog().clear();
        // A plain Scene does not log its updates as ProbeScene does, so the log holds nothing but
        // sparkle attempts and its size can be compared directly.
        Scene room("room");
        room.addObject(new ProbeItem("coin", true), true);
        room.update(20);
        EXPECT_GE(room.autoHintTimer_, c.low);
        EXPECT_LE(room.autoHintTimer_, c.high);
        // An item is tried only when the timer came out positive. The coin starts at the first
        // attempt, so there is exactly one line; the zero and negative cases leave none.
        EXPECT_EQ(probeLog().size(), c.high > 0 ? 1u : 0u);
        // A running timer only counts down.
        if (room.autoHintTimer_ > 0) {
            // One frame of 20 takes exactly 20 off, for instance 5000 to 4980, with no new pick
            // while the timer runs.
            const int before = room.autoHintTimer_;
            room.update(20);
            EXPECT_EQ(room.autoHintTimer_, before - 20);
        }
    }
}

TEST_F(SceneBehaviourTest, IdleSparkleTriesOnlyIdleItemsUntilOneStarts)
{
    configuration_["blick_delaymean_medium"] = "1000";
    configuration_["blick_delayvar_medium"] = "0";
    ProbeScene* room = addScreen("room", Scene::OT_SCENE);
    // These two refuse to sparkle, so the search has to go on to the other. The five items after
    // them would all start if asked, and each is ruled out by a different condition, so a wrongly
    // tried one shows up in the log.
    auto* failing = new ProbeItem("failing", false);
    auto* alsoFailing = new ProbeItem("alsoFailing", false);
    auto* stored = new ProbeItem("stored", true);
    stored->setInventorized(true);
    auto* suppressed = new ProbeItem("suppressed", true);
    suppressed->setBlickSuppressed(true);
    auto* quiet = new ProbeItem("quiet", true);
    quiet->autoHint_ = false;
    auto* held = new ProbeItem("held", true);
    auto* hiddenListed = new ProbeItem("listed", true);
    for (ProbeItem* item : {failing, alsoFailing, stored, suppressed, quiet, held, hiddenListed})
        room->addObject(item, false);
    Cursor::heldObject_ = held;
    // Puts the item on a line of a hidden-object set. Being listed there must be enough to exclude
    // it, as its own flags are those of an ordinary item.
    HiddenSet set;
    set.name_ = "set";
    HiddenItem line;
    line.objects_.push_back(HiddenObject{hiddenListed, true, false});
    set.items_.push_back(line);
    SceneManager::getHidden().repo_["set"] = set;

    room->update(20);
    // The room is a ProbeScene and logs its update as well, so the attempts are filtered out by
    // their prefix. Sorting them keeps the check independent of the order in which items are
    // picked.
    std::vector<std::string> tried;
    for (const std::string& line : probeLog())
        if (line.rfind("blick ", 0) == 0)
            tried.push_back(line);
    std::sort(tried.begin(), tried.end());
    EXPECT_THAT(tried, ElementsAre("blick alsoFailing", "blick failing")) << "each candidate once";
    EXPECT_EQ(room->autoHintTimer_, 1000) << "the timer runs although nothing sparkled";
    // The held item belongs to this test's room, and TearDown clears the level without touching
    // the cursor, so the static pointer is reset here.
    Cursor::heldObject_ = nullptr;
}

} // namespace
} // namespace vantor
