#include "scene/gameplay/Container.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/ContainerObject.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/ObjectManager.h"
#include "scene/scenes/SceneManager.h"
#include "scene/scenes/SceneManagerFixture.h"
#include "support/BusRecorder.h"
#include "support/PolymorphicRoundTrip.h"

namespace vantor {
namespace {

using Events = std::vector<std::string>;

// A drawer "drawer" at (100, 100), 40 x 20, closed at (100, 100) and open at (160, 100).
ContainerObject* makePart(const std::string& name, int delay)
{
    auto* part = new ContainerObject();
    part->setName(name);
    part->setType(Container::OT_CONTAINEROBJECT);
    part->setFlags(FLAG_SENSITIVE);
    part->setPlacement(Vector5d(100.0, 100.0, 40.0, 20.0, 0.0));
    part->setStart(100.0, 100.0, 0.0);
    part->closedPos_ = Vector3d(100.0, 100.0, 0.0);
    part->openPos_ = Vector3d(160.0, 100.0, 0.0);
    part->delay_ = delay;
    part->repeat_ = true;
    return part;
}

class ContainerParts : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::instance();
        ObjectManager::clear();
        setFrameTime(20);
        bus_.take();
    }
    void TearDown() override { ObjectManager::clear(); }

    // Updates until the part stands still; the number of updates it took.
    static int settle(ContainerObject& part)
    {
        int updates = 0;
        while ((part.getStatus() == 4 || part.getStatus() == 5) && updates < 500) {
            part.updateState();
            ++updates;
        }
        return updates;
    }

    test::BusRecorder bus_;
};

TEST_F(ContainerParts, APartWithoutDelaySwitchesAtOnce)
{
    std::unique_ptr<ContainerObject> part(makePart("drawer", 0));
    EXPECT_TRUE(part->onLDown(0, 0));
    EXPECT_EQ(part->getStatus(), 3);
    EXPECT_EQ(bus_.take(), (Events{"drawer 37 0", "drawer 3 0"}));
    part->onLDown(0, 0);
    EXPECT_EQ(part->getStatus(), 2);
    EXPECT_EQ(bus_.take(), (Events{"drawer 8 0", "drawer 4 0"}));
}

TEST_F(ContainerParts, AMovingPartOpensInAboutHalfItsTimeAndIgnoresClicksOnTheWay)
{
    std::unique_ptr<ContainerObject> part(makePart("drawer", 1));
    part->onLDown(0, 0);
    EXPECT_EQ(part->getStatus(), 4);
    EXPECT_EQ(bus_.take(), Events{"drawer 3 0"});
    part->updateState();
    part->onLDown(0, 0);
    EXPECT_EQ(part->getStatus(), 4);
    const int updates = 1 + settle(*part);
    EXPECT_EQ(part->getStatus(), 3);
    // Two motion steps a frame: 1000 ms of movement in about 500 ms of 20 ms frames.
    EXPECT_NEAR(updates, 25, 2);
    EXPECT_NEAR(part->getX(), 160.0, 1e-6) << "moved by openPos - closedPos";
    EXPECT_NEAR(part->getPosition().rho_, 0.0, 1e-9);
    EXPECT_EQ(bus_.take(), Events{"drawer 37 0"});

    part->onLDown(0, 0);
    EXPECT_EQ(bus_.take(), Events{"drawer 4 0"});
    settle(*part);
    EXPECT_EQ(part->getStatus(), 2);
    EXPECT_NEAR(part->getX(), 100.0, 1e-6);
    EXPECT_EQ(bus_.take(), Events{"drawer 8 0"});
}

TEST_F(ContainerParts, MarkersTurnThePartByTheAngleBetweenTheirSegments)
{
    std::unique_ptr<ContainerObject> part(makePart("lid", 1));
    part->closedPosColors_ = {{100.0, 100.0}, {110.0, 100.0}, {120.0, 100.0}}; // pointing along x
    part->openPosColors_ = {{100.0, 100.0}, {100.0, 110.0}, {100.0, 120.0}};   // a quarter turn on
    part->onLDown(0, 0);
    settle(*part);
    EXPECT_NEAR(std::fabs(part->getPosition().rho_), M_PI / 2.0, 1e-3);
    part->onLDown(0, 0);
    settle(*part);
    EXPECT_NEAR(part->getPosition().rho_, 0.0, 1e-3);
}

TEST_F(ContainerParts, OneWayAndDisabledPartsRefuseClicks)
{
    std::unique_ptr<ContainerObject> part(makePart("drawer", 0));
    part->repeat_ = false;
    EXPECT_TRUE(part->onLDown(0, 0));
    EXPECT_FALSE(part->onLDown(0, 0));
    EXPECT_EQ(part->getStatus(), 3);
    part->repeat_ = true;
    part->disable();
    EXPECT_FALSE(part->onLDown(0, 0));
    EXPECT_EQ(part->getXmlAttributes().substr(part->getXmlAttributes().size() - 14), " repeat=\"true\"");
}

TEST_F(ContainerParts, ALockedContainerBlocksItsPartsButNotTheItemsInIt)
{
    Container chest;
    chest.setName("chest");
    chest.setFlags(FLAG_SENSITIVE);
    ContainerObject* lid = makePart("lid", 0);
    auto* coin = new CollectObject("coin");
    coin->setFlags(FLAG_VISIBLE | FLAG_SENSITIVE | FLAG_ENABLED);
    coin->setPlacement(Vector5d(300.0, 300.0, 20.0, 20.0, 0.0));
    coin->setDragType(3);
    chest.addObject(coin, false);
    chest.addObject(lid, false);
    chest.lock();
    EXPECT_FALSE(chest.onLDown(100, 100));
    EXPECT_FALSE(lid->onLDown(100, 100)) << "the press the scene hands the part itself";
    EXPECT_EQ(lid->getStatus(), 2);
    EXPECT_TRUE(chest.onLDown(300, 300)) << "a loose item takes the click";
    EXPECT_FALSE(chest.onLDown(500, 500)) << "nothing under the pointer";
    chest.unlock();
    chest.onLDown(100, 100);
    EXPECT_EQ(lid->getStatus(), 3);
    EXPECT_FALSE(chest.hasUncollected()) << "an ignored item is no item to collect";
}

// The lock a snapshot holds keeps the parts shut as one set in play: the press the scene
// hands the read lid is refused, and an unlocked chest's lid opens.
TEST_F(ContainerParts, AChestReadLockedKeepsItsLidShut)
{
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        Container chest;
        chest.setName("chest");
        chest.addObject(makePart("lid", 0), false);
        chest.locked_ = locked; // as the file holds it, the lid itself not told
        const std::unique_ptr<Serializable> read(test::readThroughPointer(test::writeThroughPointer(&chest)));
        ASSERT_NE(read, nullptr);
        auto& lid = dynamic_cast<ContainerObject&>(*dynamic_cast<Container&>(*read).objects_.at(0));
        EXPECT_EQ(lid.onLDown(100, 100), !locked);
        EXPECT_EQ(lid.getStatus(), locked ? 2 : 3);
    }
}

TEST_F(ContainerParts, TheContainerReportsItsPartsUnderItsOwnName)
{
    struct Case {
        int parts;
        Events afterFirstOpens;
        Events afterSecondOpens;
        Events afterFirstCloses;
    };
    const Case cases[] = {
        {1, {"c 37 0", "c 3 0"}, {}, {"c 8 0", "c 4 0"}},
        {2, {}, {"c 37 0"}, {"c 8 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parts);
        ObjectManager::clear();
        Container box;
        box.setName("c");
        std::vector<ContainerObject*> parts;
        for (int i = 0; i < c.parts; ++i) {
            parts.push_back(makePart("part" + std::to_string(i), 0));
            box.addObject(parts.back(), false);
        }
        box.observeParts();
        // The parts' events go to their observers as the bus would hand them on.
        const auto fromBox = [&] {
            const std::deque<Event> posted = ObjectManager::getBus();
            bus_.take();
            for (const Event& event : posted)
                ObjectManager::notifyObservers(event);
            return bus_.take();
        };
        parts[0]->onLDown(0, 0);
        EXPECT_EQ(fromBox(), c.afterFirstOpens);
        if (c.parts > 1) {
            parts[1]->onLDown(0, 0);
            EXPECT_EQ(fromBox(), c.afterSecondOpens);
        }
        parts[0]->onLDown(0, 0);
        EXPECT_EQ(fromBox(), c.afterFirstCloses);
    }
}

// A chest in a room, played as the player plays it: the pointer and the button go in as
// SDL events, and the room's hit test finds who takes them. The chest's lid (the drawer of
// makePart, shown) gives the pointer the look "use"; a ring lies in the chest beside it.
class ContainerInARoom : public test::SceneManagerTest {
protected:
    static constexpr int LID_X = 100;
    static constexpr int LID_Y = 100;
    static constexpr int RING_X = 310;
    static constexpr int RING_Y = 310;

    void SetUp() override
    {
        test::SceneManagerTest::SetUp();
        if (IsSkipped())
            return;
        test::drainEvents();
        Cursor::animation_[USE] = {new Blitable(), Vector2d()};
        test::ProbeScene* room = addScreen("room", Scene::OT_SCENE);
        chest_ = new Container();
        chest_->setName("chest");
        chest_->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        lid_ = makePart("lid", 0);
        lid_->setFlags(FLAG_VISIBLE | FLAG_ENABLED);
        lid_->setCursorAnimation(USE);
        chest_->addObject(lid_, false);
        addObject(*chest_, "ring", 300, 300, 20, 20);
        room->addObject(chest_, false);
        key_ = new CollectObject("key");
        key_->setType(6);
        key_->setDragType(2);
        key_->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        SceneManager::getUI().addObject(key_, false);
    }
    void TearDown() override
    {
        Cursor::dropDragged();
        Cursor::setAnimation("");
        delete Cursor::animation_[USE].first;
        Cursor::animation_.erase(USE);
        test::SceneManagerTest::TearDown();
    }

    static void pointTo(int x, int y)
    {
        test::pushMotion(x, y);
        ASSERT_TRUE(SceneManager::pollEvents());
    }
    static void click(int x, int y)
    {
        pointTo(x, y);
        for (const Uint8 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            test::pushButton(SDL_BUTTON_LEFT, x, y, type);
            ASSERT_TRUE(SceneManager::pollEvents());
        }
    }

    // The lid closed and spent by no click yet, the chest locked or not, the pointer away.
    void resetChest(bool locked)
    {
        lid_->setStatus(2);
        lid_->firstSwitch_ = false;
        locked ? chest_->lock() : chest_->unlock();
        pointTo(900, 700);
        test::probeLog().clear();
        bus_.take();
    }

    static constexpr const char* USE = "use";
    Container* chest_ = nullptr;
    ContainerObject* lid_ = nullptr;
    CollectObject* key_ = nullptr; // lies in the panel
    test::BusRecorder bus_;
};

// The room's hit test finds the lid, locked or not, so the pointer rests on the lid; the lock
// holds in the lid itself: a press there opens nothing and is a misclick (the room hears of a
// click on nothing), and the pointer shows no look of a thing to use. What lies in the chest
// answers as ever.
TEST_F(ContainerInARoom, ALockedChestKeepsItsLidShutUnderThePlayersClick)
{
    struct Case {
        const char* name;
        bool locked;
        int x, y;
        const char* hit;  // what the room's hit test finds there
        const char* look; // over the point, "" for the plain pointer
        int lidAfter;     // the lid's status after a click there
        bool ringClicked;
        std::vector<std::string> posted; // by the press
    };
    const Case cases[] = {
        {"the lid of an unlocked chest", false, LID_X, LID_Y, "lid", USE, 3, false, {"lid 37 0", "lid 3 0"}},
        {"the lid of a locked chest", true, LID_X, LID_Y, "lid", "", 2, false, {"room 30 0"}},
        {"a ring lying in a locked chest", true, RING_X, RING_Y, "ring", "", 2, true, {"ring 7 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetChest(c.locked);
        pointTo(c.x, c.y);
        const Serializable* hit = SceneManager::getObjectAt(c.x, c.y);
        EXPECT_EQ(hit != nullptr ? hit->getName() : "nothing", c.hit);
        EXPECT_EQ(Cursor::getAnimationName(), c.look);
        bus_.take();
        test::pushButton(SDL_BUTTON_LEFT, c.x, c.y);
        ASSERT_TRUE(SceneManager::pollEvents());
        EXPECT_EQ(bus_.take(), c.posted);
        test::pushButton(SDL_BUTTON_LEFT, c.x, c.y, SDL_MOUSEBUTTONUP);
        ASSERT_TRUE(SceneManager::pollEvents());
        EXPECT_EQ(lid_->getStatus(), c.lidAfter);
        const std::vector<std::string>& log = test::probeLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), "ldown ring 310,310"), c.ringClicked ? 1 : 0);
    }
}

// A key held over the chest's lid finds the lid, locked or not: the press uses the key on the
// lid (event 10 with the lid as its target), which a level's rule may answer by unlocking
// the chest, and opens nothing by itself.
TEST_F(ContainerInARoom, AKeyHeldOverTheLidIsUsedOnTheLidLockedOrNot)
{
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        resetChest(locked);
        ASSERT_TRUE(Cursor::startDrag(key_));
        pointTo(LID_X, LID_Y);
        const Serializable* hit = SceneManager::getObjectAt(LID_X, LID_Y);
        EXPECT_EQ(hit != nullptr ? hit->getName() : "nothing", "lid");
        bus_.take();
        test::pushButton(SDL_BUTTON_LEFT, LID_X, LID_Y);
        ASSERT_TRUE(SceneManager::pollEvents());
        EXPECT_EQ(bus_.take(), std::vector<std::string>{"key 10 0 lid"});
        EXPECT_EQ(lid_->getStatus(), 2);
        Cursor::dropDragged();
        test::pushButton(SDL_BUTTON_LEFT, LID_X, LID_Y, SDL_MOUSEBUTTONUP);
        ASSERT_TRUE(SceneManager::pollEvents());
    }
}

// A chest locked under a pointer resting on its lid (as a rule locks it that the lid's
// opening fired) takes the lid's look away at once, and the pointer moving on the lid does
// not bring it back; unlocked, the lid has it again at once.
TEST_F(ContainerInARoom, ALidLockedUnderTheRestingPointerLosesItsLookAtOnce)
{
    pointTo(LID_X, LID_Y);
    ASSERT_EQ(Cursor::getAnimationName(), USE);
    chest_->lock();
    EXPECT_EQ(Cursor::getAnimationName(), "");
    pointTo(LID_X + 1, LID_Y);
    EXPECT_EQ(Cursor::getAnimationName(), "");
    chest_->unlock();
    EXPECT_EQ(Cursor::getAnimationName(), USE);
    pointTo(LID_X, LID_Y);
    EXPECT_EQ(Cursor::getAnimationName(), USE);
}

} // namespace
} // namespace vantor
