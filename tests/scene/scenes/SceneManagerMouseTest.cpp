/*
 * Drives the mouse handling of SceneManager and checks what is hit, which handlers run and which
 * events reach the bus. A test stacks screens, panel objects, close-ups or the journal, then
 * either asks getObjectAt() directly or pushes an SDL event and runs one pollEvents(). Handler
 * calls are read from probeLog(), bus entries from postedEvents() as "source:type", and the
 * pointer's state from the static Cursor. The front of scenes_ is the top of the stack, so a zoom
 * is added before the room it covers. Cursor, journal and input switch outlive a test, so one that
 * holds an object, opens the journal or turns input off undoes it at its end.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/Hidden.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/SceneManagerFixture.h"

namespace vantor {
namespace {

using test::probeLog;
using test::ProbeObject;
using test::ProbeScene;
using test::pushButton;
using test::pushMotion;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

// Handed to addFixed() as the object's type. A click that such a panel object refuses ends there,
// whereas a refused click on a scene's object still makes the scene post its event.
constexpr std::int32_t OT_DIALOG = 12;

// The helpers are public because the case tables call them through a SceneManagerMouseTest
// reference: the body of a TEST_F belongs to a derived class, and C++ does not let it reach
// protected members through a reference to the base.
class SceneManagerMouseTest : public test::SceneManagerTest {
protected:
    void SetUp() override
    {
        test::SceneManagerTest::SetUp();
        // Whatever the set-up left in the SDL queue would otherwise be handled by the first
        // pollEvents() of a test, mixed with the events the test pushes.
        test::drainEvents();
    }
public:
    // Turns a miss into the word "none", so that hits and misses compare alike in the tables; no
    // test object may therefore bear that name.
    static std::string nameAt(int x, int y)
    {
        const Serializable* hit = SceneManager::getObjectAt(x, y);
        return hit != nullptr ? hit->getName() : "none";
    }
    // One frame of the pump with a left click at (x, y).
    static void click(int x, int y, Uint8 button = SDL_BUTTON_LEFT)
    {
        // The button event only waits in the queue until pollEvents() runs. A failing ASSERT_TRUE
        // leaves this helper alone, and the calling test goes on.
        pushButton(button, x, y);
        ASSERT_TRUE(SceneManager::pollEvents());
    }
    // Sends only the button-up half, without a press before it, so a test can look at dropping on
    // its own.
    static void release(int x, int y, Uint8 button = SDL_BUTTON_LEFT)
    {
        pushButton(button, x, y, SDL_MOUSEBUTTONUP);
        ASSERT_TRUE(SceneManager::pollEvents());
    }
    // Adds a probe of 100 by 100 to the panel. Type 0 stands for "leave the type the probe was
    // built with". The returned pointer is for adjusting the probe, as in switching takesClicks
    // off.
    ProbeObject* addFixed(const std::string& name, int x, int y, std::int32_t type = 0)
    {
        auto* object = new ProbeObject(name, x, y, 100, 100);
        if (type != 0)
            object->setType(type);
        SceneManager::getUI().addFixed(object, false);
        return object;
    }
};

// ------------------------------------------------------------------------- hit testing

struct HitCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // running test as their argument instead.
    void (*build)(SceneManagerMouseTest&);
    int x, y;
    // The name that nameAt() should give, "none" for a miss.
    const char* expected;
};

TEST_F(SceneManagerMouseTest, HitTestTriesTheLayersInTheirOrder)
{
    // Everything but the case's own layers lies under (50, 50): a room with two overlapping
    // items and a panel object beside them at (500, 500).
    const HitCase cases[] = {
        {"the room's topmost child", [](SceneManagerMouseTest&) {}, 50, 50, "front"},
        {"a point on no child of the room hits nothing below it", [](SceneManagerMouseTest&) {}, 300, 300, "none"},
        {"the panel before the room", [](SceneManagerMouseTest& t) { t.addFixed("panelObject", 0, 0); }, 50, 50,
         "panelObject"},
        {"a dialog before the panel",
         [](SceneManagerMouseTest& t) {
             t.addFixed("panelObject", 0, 0);
             t.addFixed("dialog", 0, 0, OT_DIALOG);
         },
         50, 50, "dialog"},
        {"an open menu decides alone, even outside its children",
         [](SceneManagerMouseTest& t) {
             t.addFixed("dialog", 0, 0, OT_DIALOG);
             // Pushed to the back, so the menu lies behind the room in the stack, and its only
             // child measures 10 by 10 at the origin. (50, 50) misses that child, and still the
             // answer is the menu itself, neither the dialog nor the room's "front".
             ProbeScene* menu = new ProbeScene("menu", Scene::OT_MENU);
             SceneManager::scenes_.push_back(menu);
             addObject(*menu, "menuButton", 0, 0, 10, 10);
         },
         50, 50, "menu"},
        // A message is hit where a child of it is, with the panel's objects.
        {"a message whose child covers the screen before the room, far from its band",
         [](SceneManagerMouseTest&) { addMessage("message", 400, 400, true); }, 50, 50, "message"},
        {"a message closed by a click lets a point beside its only child, its band, through",
         [](SceneManagerMouseTest&) { addMessage("message", 400, 400, false); }, 50, 50, "front"},
        {"an open menu, drawn over the panel, before a message whose child covers the screen",
         [](SceneManagerMouseTest& t) {
             addMessage("message", 400, 400, true);
             ProbeScene* menu = t.addScreen("menu", Scene::OT_MENU);
             addObject(*menu, "menuButton", 0, 0, 60, 60);
         },
         50, 50, "menuButton"},
        {"a menu's child", [](SceneManagerMouseTest& t) {
             ProbeScene* menu = t.addScreen("menu", Scene::OT_MENU);
             addObject(*menu, "menuButton", 0, 0, 60, 60);
         }, 50, 50, "menuButton"},
        {"a menu lower in the stack is modal too",
         [](SceneManagerMouseTest& t) {
             // The zoom goes in at the front, over the room, and the menu is added after both. The
             // menu answers all the same: being modal does not depend on being on top.
             SceneManager::scenes_.insert(SceneManager::scenes_.begin(), new ProbeScene("zoom", Scene::OT_ZOOM));
             t.addScreen("menu", Scene::OT_MENU);
         },
         50, 50, "menu"},
        {"the open journal's child before the panel",
         [](SceneManagerMouseTest& t) {
             t.addFixed("panelObject", 0, 0);
             addObject(SceneManager::getJournal(), "page", 0, 0);
             // Setting the flag is enough for the hit test; the pages that the toggleJournal()
             // test prepares are not needed here.
             SceneManager::journalActive_ = true;
         },
         50, 50, "page"},
        {"nothing of the scenes under the open journal",
         [](SceneManagerMouseTest&) { SceneManager::journalActive_ = true; }, 50, 50, "none"},
        {"the panel under the open journal",
         [](SceneManagerMouseTest& t) {
             // Placed away from the origin and probed at (450, 450), the counterpart to the case
             // before, where the room's items at (50, 50) are out of reach.
             t.addFixed("panelObject", 400, 400);
             SceneManager::journalActive_ = true;
         },
         450, 450, "panelObject"},
        {"a zoom over the room leaves the room unhittable",
         [](SceneManagerMouseTest&) {
             // The zoom has no children and, as the top screen, is the only one besides menus left
             // sensitive. "front" still lies under the point but is not asked, hence "none".
             SceneManager::scenes_.insert(SceneManager::scenes_.begin(), new ProbeScene("zoom", Scene::OT_ZOOM));
         },
         50, 50, "none"},
        {"a close-up's empty area lets the point through",
         [](SceneManagerMouseTest& t) {
             // The contrast to the zoom above: a close-up moved to the front does not shut off the
             // room under it, so "front" is still found.
             Collect* collect = t.addCollect("ring", 3, true);
             SceneManager::moveToFront(collect);
         },
         50, 50, "front"},
        {"a close-up's child is hit first",
         [](SceneManagerMouseTest& t) {
             Collect* collect = t.addCollect("ring", 3, true);
             SceneManager::moveToFront(collect);
             addObject(*collect, "slotItem", 0, 0);
         },
         50, 50, "slotItem"},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to take the journal's children along as well: the "page" of one case would otherwise
        // be hit at (50, 50) in the next, which expects nothing there.
        clearLevel();
        SceneManager::journalActive_ = false;
        // The room comes before the case's own layers, so a case decides by inserting at the front
        // or appending whether its screen lies over or under the room. "back" and "front" share
        // one place, and the child added later wins.
        ProbeScene* room = addScreen("room", Scene::OT_SCENE);
        addObject(*room, "back", 0, 0);
        addObject(*room, "front", 0, 0);
        c.build(*this);
        EXPECT_EQ(nameAt(c.x, c.y), c.expected);
    }
    SceneManager::journalActive_ = false;
}

TEST_F(SceneManagerMouseTest, SensitivityPassLeavesOnlyTheTopScreenAndVisibleMenusHittable)
{
    ProbeScene* menu = addScreen("menu", Scene::OT_MENU);
    ProbeScene* closedMenu = addScreen("closedMenu", Scene::OT_MENU);
    closedMenu->clearFlags(FLAG_VISIBLE);
    ProbeScene* zoom = addScreen("zoom", Scene::OT_ZOOM);
    ProbeScene* room = addScreen("room", Scene::OT_SCENE);
    // Called for its side effect, the result is dropped: the hit test first sets the sensitive and
    // enabled flags of every screen, and those are what is checked. The zoom counts as the top
    // screen because the menus are left out of that choice.
    SceneManager::getObjectAt(0, 0);
    EXPECT_TRUE(menu->isSensitive() && menu->isEnabled());
    // Negating the "or" demands that both flags are off, not just one of them.
    EXPECT_FALSE(closedMenu->isSensitive() || closedMenu->isEnabled());
    EXPECT_TRUE(zoom->isSensitive() && zoom->isEnabled());
    EXPECT_FALSE(room->isSensitive() || room->isEnabled());
}

TEST_F(SceneManagerMouseTest, ScreenSeenThroughItsOwnViewMapsThePoint)
{
    ProbeScene* zoom = addScreen("zoom", Scene::OT_ZOOM);
    // The top-left quarter of the screen, shown twice as large.
    zoom->setViewRect(Vector4d(256.0, 192.0, 512.0, 384.0));
    addObject(*zoom, "small", 90, 90, 20, 20);
    EXPECT_EQ(nameAt(200, 200), "small"); // (200, 200) on screen is (100, 100) in the zoom
    // Halved by the view, (100, 100) on screen becomes (50, 50) in the zoom, which misses the 20
    // by 20 object at (90, 90). Without the mapping this point would hit it and the one above
    // would not.
    EXPECT_EQ(nameAt(100, 100), "none");
}

// ---------------------------------------------------------------------------- clicking

TEST_F(SceneManagerMouseTest, LeftClickOnAnItemRunsItsHandlerWhichPostsItsClick)
{
    ProbeScene* room = addScreen("room", Scene::OT_SCENE);
    addObject(*room, "key", 10, 10);
    click(50, 60);
    EXPECT_THAT(probeLog(), Contains("ldown key 50,60"));
    // ElementsAre also rules out a "room:30": once an object takes the click, the scene does not
    // post its own event.
    EXPECT_THAT(postedEvents(), ElementsAre("key:7"));
    EXPECT_TRUE(Cursor::leftButtonDown_);
    EXPECT_EQ(Cursor::hoveredObject_, room->findObject("key"));
}

TEST_F(SceneManagerMouseTest, LeftClickOnNothingPostsTheTopScenesEventOnce)
{
    addScreen("room", Scene::OT_SCENE);
    click(500, 500);
    EXPECT_THAT(postedEvents(), ElementsAre("room:30"));
}

TEST_F(SceneManagerMouseTest, LeftClickOnNothingOverAZoomClosesTheZoomInstead)
{
    ProbeScene* zoom = addScreen("zoom", Scene::OT_ZOOM);
    addScreen("room", Scene::OT_SCENE);
    click(500, 500);
    // Closing is only queued as a step here and takes effect in later updates, so the zoom is
    // still in the stack when the event is posted.
    EXPECT_TRUE(zoom->hasStep(ST_REVOKE));
    // The zoom is still the top screen while it closes: the event is its own.
    EXPECT_THAT(postedEvents(), ElementsAre("zoom:30"));
}

// Every event built during a click must reach the bus as an entry of its own: an equal
// event posted a second time, which the bus merges into the first, shows as a serial
// number used up without an entry.
TEST_F(SceneManagerMouseTest, ClickOnNothingPostsItsEventOnceRatherThanTwiceMerged)
{
    struct Case {
        const char* name;
        void (*build)(SceneManagerMouseTest&);
        int x, y;
        // Serves twice: as the list of entries the bus should hold and, by its length, as the
        // number of events the click may build.
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"a plain scene", [](SceneManagerMouseTest& t) { t.addScreen("room", Scene::OT_SCENE); }, 500, 500,
         {"room:30"}},
        {"an open zoom, which closes",
         [](SceneManagerMouseTest& t) {
             t.addScreen("zoom", Scene::OT_ZOOM);
             t.addScreen("room", Scene::OT_SCENE);
         },
         500, 500, {"zoom:30"}},
        {"a held item, which goes back",
         [](SceneManagerMouseTest& t) {
             ProbeScene* room = t.addScreen("room", Scene::OT_SCENE);
             auto* held = new ProbeObject("held", 800, 600, 10, 10);
             room->addObject(held, false);
             // Held by plain assignment, without a click that picks it up. It lies at (800, 600),
             // so the click at (400, 300) does not hit the held object itself.
             Cursor::heldObject_ = held;
         },
         400, 300, {"room:30"}},
        {"a close-up's item over an empty spot of the scene, which still takes the click",
         [](SceneManagerMouseTest& t) {
             t.addScreen("room", Scene::OT_SCENE);
             Collect* collect = t.addCollect("ring", 3, true);
             SceneManager::moveToFront(collect);
             // The click at (350, 350) is on this item but on nothing of the room, and both speak
             // up: the item posts its click and the room its event for an empty spot.
             addObject(*collect, "slotItem", 300, 300);
         },
         350, 350, {"room:30", "slotItem:7"}},
    };
    // Reads the serial counter by building a throwaway event, which uses up a number itself. If
    // the first reading gives 10 and the click builds one event, that event gets 11 and the second
    // reading 12; 12 - 10 - 1 leaves the one event built by the click.
    const auto nextSerial = [] { return Event("", ObjectEvent::None, 0, "", "", "").id_; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLevel();
        // Several cases expect an equal "room:30". Left on the bus, the entry of an earlier case
        // would absorb the next one by merging.
        ObjectManager::clear();
        // The held object of an earlier case went with its level, so the cursor must not go on
        // pointing to it.
        Cursor::clear();
        c.build(*this);
        const std::uint64_t before = nextSerial();
        click(c.x, c.y);
        const std::uint64_t built = nextSerial() - before - 1;
        EXPECT_THAT(postedEvents(), ElementsAreArray(c.events));
        EXPECT_EQ(built, c.events.size()) << "events built during the click";
    }
    Cursor::clear();
}

TEST_F(SceneManagerMouseTest, ClickTheObjectRefusesIsAMisclick)
{
    ProbeScene* room = addScreen("room", Scene::OT_SCENE);
    ProbeObject* stone = addObject(*room, "stone", 0, 0);
    // The probe is hit and hears the press but does not accept it, which sends the click down the
    // same path as one on nothing.
    stone->takesClicks = false;
    Collect* open = addCollect("ring", 3, true);
    Collect* closed = addCollect("box", 2, false);
    // Starts from 3 so that the change is visible: the click takes the panel and the open close-up
    // from 3 to 5, while the closed close-up keeps its 2.
    SceneManager::getUI().setStatus(3);
    click(50, 50);
    EXPECT_EQ(open->getStatus(), 5);
    EXPECT_TRUE(open->isVisible()) << "a close-up closes over frames, seen all the way";
    EXPECT_EQ(closed->getStatus(), 2);
    EXPECT_EQ(SceneManager::getUI().getStatus(), 5); // the panel slides out
    EXPECT_THAT(postedEvents(), Contains("room:30"));
}

TEST_F(SceneManagerMouseTest, MenuAndDialogTakeTheirClicksThemselves)
{
    ProbeScene* room = addScreen("room", Scene::OT_SCENE);
    addObject(*room, "key", 0, 0);
    // Lies over the key and refuses the click. The exact match on the log shows that the press is
    // not passed on to the key, and the empty bus that it is not treated as a misclick either.
    addFixed("dialog", 0, 0, OT_DIALOG)->takesClicks = false;
    click(50, 50);
    EXPECT_THAT(probeLog(), ElementsAre("ldown dialog 50,50"));
    EXPECT_THAT(postedEvents(), IsEmpty());
}

TEST_F(SceneManagerMouseTest, ClickOutsideTheOpenJournalClosesIt)
{
    addScreen("room", Scene::OT_SCENE);
    Journal& journal = SceneManager::getJournal();
    // One active page, number 0, is set up and made current before the journal is opened.
    // getJournal() hands out the one shared journal, so the list is emptied again at the end.
    journal.activePages_ = {0};
    journal.currPage_ = 0;
    addObject(journal, "page", 0, 0);
    SceneManager::toggleJournal();
    ASSERT_TRUE(SceneManager::journalActive_);
    click(50, 50); // inside: the page takes it
    EXPECT_TRUE(SceneManager::journalActive_);
    EXPECT_THAT(probeLog(), Contains("ldown page 50,50"));
    // Far from the only child, the page at the origin; a point on no child of the journal counts
    // as outside it.
    click(600, 600);
    EXPECT_FALSE(SceneManager::journalActive_);
    journal.activePages_.clear();
}

TEST_F(SceneManagerMouseTest, WhileInputsAreOffButtonsDoNothingAndMotionOnlyMovesTheHeldObject)
{
    ProbeScene* room = addScreen("room", Scene::OT_SCENE);
    addObject(*room, "key", 0, 0);
    auto* held = new ProbeObject("held", 500, 500, 10, 10);
    room->addObject(held, false);
    Cursor::heldObject_ = held;
    // Switched off only after the scene is built and the object held, so that the silence below is
    // due to this switch alone.
    SceneManager::setInputsEnabled(false);
    click(50, 50);
    release(50, 50);
    EXPECT_THAT(probeLog(), IsEmpty());
    EXPECT_THAT(postedEvents(), IsEmpty());
    // The point lies on the key. The pointer's position is still taken over, but the key does not
    // become the hovered object.
    pushMotion(40, 30);
    SceneManager::pollEvents();
    EXPECT_EQ(Cursor::getMouseX(), 40);
    EXPECT_EQ(Cursor::getMouseY(), 30);
    EXPECT_EQ(Cursor::hoveredObject_, nullptr);
    SceneManager::setInputsEnabled(true);
    Cursor::heldObject_ = nullptr;
}

TEST_F(SceneManagerMouseTest, ActiveGuiHookTakesTheButtonsFromTheScenes)
{
    ProbeScene* room = addScreen("room", Scene::OT_SCENE);
    addObject(*room, "key", 0, 0);
    // Stands in for an open GUI by setting the flag only. Left and right presses and the release
    // are all swallowed, although the key lies under each of them.
    GUIManager::instance().active_ = true;
    click(50, 50);
    click(50, 50, SDL_BUTTON_RIGHT);
    release(50, 50);
    EXPECT_THAT(probeLog(), IsEmpty());
    EXPECT_THAT(postedEvents(), IsEmpty());
    // The instance is shared by all tests of the process; left active, it would swallow their
    // clicks too.
    GUIManager::instance().reset();
}

// ------------------------------------------------------------------ the pointer at rest

// Screens with a thing under the resting pointer or none, each thing giving the pointer a
// look of its own.
class PointerAtRestTest : public SceneManagerMouseTest {
protected:
    // Used for the motion as well as for placing each room's thing, so the pointer and the things
    // stay together if the point is changed.
    static constexpr int X = 50;
    static constexpr int Y = 50;

    void SetUp() override
    {
        SceneManagerMouseTest::SetUp();
        // A null animation will do, since the tests compare the name of the look and not a
        // picture.
        for (const char* look : LOOKS)
            Cursor::animation_[look] = {nullptr, Vector2d()};
    }
    void TearDown() override
    {
        // The cursor lets go of its look and hovered object first; only then are the looks erased
        // and the level torn down, so it does not refer to something already removed.
        Cursor::clear();
        for (const char* look : LOOKS)
            Cursor::animation_.erase(look);
        SceneManagerMouseTest::TearDown();
    }

    // A room, shown or not, with a thing of that look over the resting point ("" for none).
    ProbeScene* addRoom(const std::string& name, const std::string& look, bool shown)
    {
        ProbeScene* room = addScreen(name, Scene::OT_SCENE);
        if (!shown)
            room->clearFlags(FLAG_VISIBLE);
        if (!look.empty()) {
            // The name is built from the room's, and the tests expect it back from hovered():
            // "cellar" gives "cellar_thing".
            auto* thing = new DynamicObject(name + "_thing");
            thing->useCustomArea_ = false;
            thing->setPlacement(Vector5d(X, Y, 40.0, 40.0, 0.0));
            thing->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
            thing->setCursorAnimation(look);
            room->addObject(thing, true);
        }
        return room;
    }
    // The starting point of these tests: one real motion makes "go" the current look. Its
    // assertions leave only this helper, which is why each caller asks HasFatalFailure() right
    // after.
    static void restThePointerOnTheThing()
    {
        pushMotion(X, Y);
        ASSERT_TRUE(SceneManager::pollEvents());
        ASSERT_EQ(Cursor::getAnimationName(), "go");
    }
    static std::string hovered()
    {
        return Cursor::hoveredObject_ != nullptr ? Cursor::hoveredObject_->getName() : "none";
    }

    // A look used by a test has to be listed here, since SetUp() registers and TearDown() erases
    // exactly these names.
    static constexpr const char* LOOKS[] = {"go", "use"};
};

// The pointer rests where a way was when another screen is shown, or another level loaded:
// the look and the hovered object follow what lies there now in the next update, without a
// motion, and that thing hears that the pointer is over it.
TEST_F(PointerAtRestTest, TheLookFollowsWhatLiesUnderTheRestingPointerWhenTheScreenChanges)
{
    struct Case {
        const char* name;
        const char* lookThere; // of what lies under the pointer afterwards, "" for nothing
        bool newLevel;         // the level is cleared and another one built, as a load does
    };
    const Case cases[] = {
        {"another screen with a thing to use there", "use", false},
        {"another screen with nothing there", "", false},
        {"another level with a thing to use there", "use", true},
        {"another level with nothing there", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLevel();
        ObjectManager::clear();
        addRoom("moor", "go", true);
        restThePointerOnTheThing();
        if (HasFatalFailure())
            return;
        // Two ways to change what lies under the pointer: a new level deletes the hovered thing
        // together with its room, while showing another screen leaves the old room in the level.
        // No motion is pushed in either.
        if (c.newLevel) {
            clearLevel();
            addRoom("cellar", c.lookThere, true);
        } else {
            // Added hidden, so that showScene() is what brings the thing under the pointer.
            addRoom("cellar", c.lookThere, false);
            ASSERT_TRUE(SceneManager::showScene("cellar", SDL_Rect{}));
        }
        SceneManager::update(20);
        // With nothing under the pointer the look's name is empty, the same "" the case uses for
        // "no thing".
        EXPECT_EQ(Cursor::getAnimationName(), c.lookThere);
        const bool thingThere = *c.lookThere != '\0';
        EXPECT_EQ(hovered(), thingThere ? "cellar_thing" : "none");
        if (thingThere) {
            EXPECT_TRUE(dynamic_cast<Clickable&>(*Cursor::hoveredObject_).isEntered());
        }
        // Nothing is asked again while the pointer rests.
        EXPECT_FALSE(Cursor::isHoverPending());
    }
}

// While input is off the pointer's look waits; it follows once input is on again.
TEST_F(PointerAtRestTest, WhileInputIsOffTheLookWaitsForIt)
{
    addRoom("moor", "go", true);
    restThePointerOnTheThing();
    if (HasFatalFailure())
        return;
    addRoom("cellar", "use", false);
    SceneManager::setInputsEnabled(false);
    // Showing a screen still works while input is off; only the pointer's look and hovered object
    // have to wait.
    ASSERT_TRUE(SceneManager::showScene("cellar", SDL_Rect{}));
    SceneManager::update(20);
    // The thing of the first room is let go at once, even though the new one is not picked up
    // before input is back.
    EXPECT_EQ(hovered(), "none");
    SceneManager::setInputsEnabled(true);
    SceneManager::update(20);
    EXPECT_EQ(Cursor::getAnimationName(), "use");
    EXPECT_EQ(hovered(), "cellar_thing");
}

// ------------------------------------------------------------------ dragging and dropping

TEST_F(SceneManagerMouseTest, HeldObjectIsOfferedToWhatIsClickedAndGivenBackOverNothing)
{
    ProbeScene* room = addScreen("room", Scene::OT_SCENE);
    addObject(*room, "lock", 0, 0);
    auto* held = new ProbeObject("held", 800, 600, 10, 10);
    room->addObject(held, false);
    Cursor::heldObject_ = held;

    click(50, 50);
    // The lock gets the drop in place of a press: the exact match leaves no room for an "ldown
    // lock".
    EXPECT_THAT(probeLog(), ElementsAre("drop held on lock"));
    probeLog().clear();
    click(400, 300); // on nothing: the held object hears a right press, the scene its event
    EXPECT_THAT(probeLog(), ElementsAre("rdown held"));
    // The bus was not emptied between the clicks, so this also shows that the first one, offered
    // to the lock, posted nothing.
    EXPECT_THAT(postedEvents(), ElementsAre("room:30"));
    Cursor::heldObject_ = nullptr;
}

TEST_F(SceneManagerMouseTest, ReleaseDropsOnAnObjectThatTakesDropsElseTheCursorLetsGo)
{
    ProbeScene* room = addScreen("room", Scene::OT_SCENE);
    ProbeObject* socket = addObject(*room, "socket", 0, 0);
    // Matters for the release only. The lock in the test above was offered the object on a press
    // with this flag left at its default, just as the wall has it here.
    socket->acceptsDrops = true;
    ProbeObject* wall = addObject(*room, "wall", 200, 0);
    auto* held = new ProbeObject("held", 800, 600, 10, 10);
    room->addObject(held, false);
    Cursor::heldObject_ = held;

    release(50, 50);
    EXPECT_THAT(probeLog(), ElementsAre("drop held on socket"));
    probeLog().clear();
    release(250, 50); // the wall takes no drops: the cursor's release, then the wall's
    // No "drop" entry for the wall: an object that takes no drops hears an ordinary release
    // instead.
    EXPECT_THAT(probeLog(), ElementsAre("lup wall"));
    (void)wall;
    Cursor::heldObject_ = nullptr;
}

TEST_F(SceneManagerMouseTest, HeldItemRefusedOverThePanelGoesBackIntoTheInventory)
{
    addScreen("room", Scene::OT_SCENE);
    addFixed("panelSlot", 0, 600);
    auto* item = new CollectObject();
    item->setName("coin");
    item->setType(6);
    // The same type and drag type as the items of the inventory tests, which go to the inventory
    // when taken.
    item->setDragType(2);
    SceneManager::getUI().addObject(item, false);
    item->setFlags(FLAG_VISIBLE);
    Cursor::heldObject_ = item;
    // Lands on panelSlot, which does not take the item, so the click has to end the dragging and
    // find the item a place.
    click(50, 650);
    EXPECT_FALSE(Cursor::isDragging());
    // Exactly one entry: the item was already handed to the panel during set-up, and coming back
    // must not list it twice.
    ASSERT_EQ(SceneManager::getUI().inventory_.size(), 1u);
    EXPECT_EQ(SceneManager::getUI().inventory_[0], item);
    EXPECT_TRUE(item->isInventorized());
    EXPECT_EQ(item->getOwner(), "ui");
    EXPECT_THAT(postedEvents(), Contains("coin:29"));
}

} // namespace
} // namespace vantor
