#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/gameplay/Collect.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gameplay/CollectSlot.h"
#include "scene/gameplay/PutObject.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/SceneManager.h"
#include "support/ConsoleText.h"
#include "support/SceneStack.h"

namespace vantor {
namespace {

constexpr std::int32_t OT_ITEM = 6;
constexpr std::int32_t OT_SLOT = 8;
constexpr std::int32_t OT_DOOR = 16;
constexpr std::int32_t OT_PLAIN = 3;

std::vector<std::int32_t> queuedKinds(const Serializable& object)
{
    std::vector<std::int32_t> kinds;
    for (const Step& step : object.stepper_->steps_)
        kinds.push_back(step.getType());
    return kinds;
}

// Events the test has not seen yet start at this index of the bus.
std::size_t busSeen = 0;

// The events posted since the last markBus, as (source, type, destination) texts.
std::vector<std::string> busEvents()
{
    std::vector<std::string> events;
    const auto& bus = ObjectManager::getBus();
    for (std::size_t i = busSeen; i < bus.size(); ++i)
        events.push_back(bus[i].source_ + " " + std::to_string(static_cast<int>(bus[i].type_)) + " " + bus[i].dst_);
    return events;
}

void markBus()
{
    busSeen = ObjectManager::getBus().size();
}

// A target that answers a drop as told and remembers what was dropped on it.
class Receiver : public DynamicObject {
public:
    Receiver(const std::string& name, std::int32_t type, bool takes) : Serializable(name), DynamicObject(name), takes_(takes)
    {
        setType(type);
    }
    bool dropOn(Serializable* item) override
    {
        dropped_.push_back(item);
        return takes_;
    }
    bool takes_;
    std::vector<Serializable*> dropped_;
};

// A room on the scene stack, shown, with an item lying in it; the panel has one slot at
// (500, 700), 60 x 60.
class ItemPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        configuration_.erase("object_toinventory_move_type");
        configuration_["ui_offset"] = "100";
        stack_.reset();
        stack_ = std::make_unique<test::SceneStack>();
        room_ = stack_->add("room");
        room_->invoke();
        UI& ui = SceneManager::getUI();
        ui.clearChildren();
        ui.status_ = 2;
        auto* slot = new InventoryPosition("slot0");
        slot->setPlacement(Vector5d(500, 700, 60, 60, 0));
        ui.positions_.push_back(slot);
        item_ = makeItem("key");
        room_->addObject(item_, false);
        markBus();
    }
    void TearDown() override
    {
        Cursor::dropDragged();
        SceneManager::getUI().clearChildren();
    }

    static CollectObject* makeItem(const std::string& name)
    {
        auto* item = new CollectObject(name);
        item->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        item->setPlacement(Vector5d(200, 300, 40, 20, 0));
        ObjectManager::registerObject(item);
        return item;
    }

    // A put target of the room holding a stand-in child of the item's name.
    PutObject* addPutTarget(std::int32_t dragType)
    {
        auto* target = new PutObject();
        target->setName("shelf");
        target->setType(20);
        target->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        target->setDragType(dragType);
        auto* standIn = new Serializable("key");
        target->addObject(standIn, false);
        room_->addObject(target, false);
        return target;
    }

    // A close-up reached through a zoom exit of the room, holding a child of the item's name.
    Collect* addCloseUp(std::int32_t dragType, std::int32_t status)
    {
        auto* collect = new Collect();
        collect->setName("drawer");
        collect->setType(5);
        collect->setDragType(dragType);
        collect->status_ = status;
        collect->addObject(new Serializable("key"), false);
        collect->collection_.push_back(false);
        SceneManager::scenes_.push_back(collect);
        WalkObject* exit = test::SceneStack::addWalk(room_, "toDrawer", "drawer");
        exit->walkType_ = WalkObject::ZOOM;
        exit->setSensitive();
        return collect;
    }

    std::unique_ptr<test::SceneStack> stack_;
    Scene* room_ = nullptr;
    CollectObject* item_ = nullptr;
};

TEST_F(ItemPlay, AFreshItemIsCollectableButHiddenDisabledAndDeaf)
{
    CollectObject fresh("coin");
    EXPECT_EQ(fresh.flags_ & 0xFFF, 0x401u);
    EXPECT_EQ(fresh.getType(), OT_ITEM);
}

// Whether a click takes the item onto the cursor, sends it flying or only reports itself
// follows the container it lies in, the container's drag type and the item's own.
TEST_F(ItemPlay, ClickModeFollowsContainerAndDragTypes)
{
    enum class Container { None, PutTarget, CloseUp };
    enum class Outcome { Flies, Held, Reported };
    struct Case {
        const char* what;
        Container container;
        std::int32_t containerDrag;
        std::int32_t ownDrag;
        bool inventorized;
        Outcome outcome;
    };
    const Case cases[] = {
        {"loose in the scene", Container::None, 0, 0, false, Outcome::Flies},
        {"own keep", Container::None, 0, 1, false, Outcome::Held},
        {"own ignore", Container::None, 0, 3, false, Outcome::Reported},
        {"put target keep", Container::PutTarget, 1, 0, false, Outcome::Held},
        {"put target owner", Container::PutTarget, 0, 0, false, Outcome::Flies},
        {"put target inv, own keep", Container::PutTarget, 2, 1, false, Outcome::Held},
        {"put target ignore", Container::PutTarget, 3, 0, false, Outcome::Reported},
        {"close-up owner counts as keep", Container::CloseUp, 0, 0, false, Outcome::Held},
        {"close-up inv", Container::CloseUp, 2, 0, false, Outcome::Flies},
        {"in the inventory, own inv", Container::None, 0, 2, true, Outcome::Held},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.container == Container::PutTarget)
            addPutTarget(c.containerDrag);
        else if (c.container == Container::CloseUp)
            addCloseUp(c.containerDrag, 3);
        item_->setDragType(c.ownDrag);
        item_->inventorized_ = c.inventorized;

        EXPECT_TRUE(item_->onLDown(205, 305));

        const bool held = Cursor::getDragged() == item_;
        const bool flies = !item_->stepper_->steps_.empty();
        EXPECT_EQ(held, c.outcome == Outcome::Held);
        EXPECT_EQ(flies, c.outcome == Outcome::Flies);
        // Only an item lying in a scene reports the click.
        EXPECT_EQ(busEvents(), c.inventorized ? std::vector<std::string>{} : std::vector<std::string>{"key 7 "});
    }
}

TEST_F(ItemPlay, ClickIsRefusedForDisabledInsensitiveOrUncollectableItems)
{
    struct Case {
        const char* what;
        std::uint64_t cleared;
        bool reported;
    };
    const Case cases[] = {
        {"disabled", FLAG_ENABLED, false},
        {"deaf to the mouse", FLAG_SENSITIVE, false},
        {"not collectable", FLAG_COLLECTABLE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        item_->setDragType(1);
        item_->clearFlags(c.cleared);
        EXPECT_FALSE(item_->onLDown(205, 305));
        EXPECT_EQ(Cursor::getDragged(), nullptr);
        EXPECT_EQ(busEvents().size(), c.reported ? 1u : 0u);
    }
}

TEST_F(ItemPlay, ACursorThatHoldsSomethingRefusesTheNextItem)
{
    CollectObject* other = makeItem("coin");
    room_->addObject(other, false);
    other->setDragType(1);
    item_->setDragType(1);
    ASSERT_TRUE(other->onLDown(0, 0));
    EXPECT_FALSE(item_->onLDown(0, 0));
    EXPECT_EQ(Cursor::getDragged(), other);
}

TEST_F(ItemPlay, TakingFromAClosingCloseUpOpensItAgain)
{
    for (const std::int32_t status : {2, 5}) {
        SCOPED_TRACE(status);
        TearDown();
        SetUp();
        Collect* drawer = addCloseUp(0, status);
        drawer->addStep(Step(ST_HIDE, 0));
        ASSERT_TRUE(item_->onLDown(205, 305));
        EXPECT_EQ(queuedKinds(*drawer), std::vector<std::int32_t>{ST_INVOKE});
    }
}

// The flight into the inventory is a queue of steps; its shape follows the configured
// move type.
TEST_F(ItemPlay, FlightStepsFollowTheMoveType)
{
    struct Case {
        const char* moveType;
        std::vector<std::int32_t> kinds;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"", {ST_INSENSITIVE, ST_TO_UI, ST_FLY_TO_RECT, ST_TO_INVENTORY, ST_SENSITIVE}, {"", "", "toinv", "", ""}},
        {"move_mesh_teleport",
         {ST_INSENSITIVE, ST_TO_UI, ST_TELEPORT_OUT, ST_TO_INVENTORY, ST_SENSITIVE, ST_TELEPORT_IN},
         {"", "", "", "", "", ""}},
        {"move_mesh_distortion",
         {ST_INSENSITIVE, ST_TO_UI, ST_DISTORT, ST_TO_INVENTORY, ST_SENSITIVE, ST_DISTORT},
         {"", "", "hide", "", "", "show"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moveType);
        TearDown();
        SetUp();
        configuration_["object_toinventory_move_type"] = c.moveType;
        item_->addStep(Step(ST_HIDE, 500));
        ASSERT_TRUE(item_->onLDown(205, 305));
        EXPECT_EQ(queuedKinds(*item_), c.kinds);
        std::vector<std::string> texts;
        for (const Step& step : item_->stepper_->steps_) {
            texts.push_back(step.str_);
            EXPECT_EQ(step.timer_, 0);
            if (step.getType() == ST_TO_INVENTORY) {
                EXPECT_TRUE(step.argv_.empty()) << "the arrival is announced";
            }
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(SceneManager::getUI().getStatus(), 4) << "the slid-out panel slides in for it";
    }
}

TEST_F(ItemPlay, FlightAimsAtTheFirstSlotOfTheShownPanel)
{
    UI& ui = SceneManager::getUI();
    ui.offsetY_ = 30.0; // raised by 30 so far: the slot lies 30 lower when slid out
    ASSERT_TRUE(item_->onLDown(205, 305));
    const Step& flight = item_->stepper_->steps_[2];
    ASSERT_EQ(flight.getType(), ST_FLY_TO_RECT);
    // The slot's rectangle is (470, 670, 60, 60); slid out it lies at y 700, and the panel
    // shown lifts it by "ui_offset".
    EXPECT_EQ(flight.argv_, (std::vector<float>{470, 600, 60, 60}));
}

// Dragging keeps the grab point under the pointer; cancelling puts the item back exactly
// where it was taken, or into the inventory it came from.
TEST_F(ItemPlay, CancelReturnsTheItemWhereItCameFrom)
{
    struct Case {
        const char* what;
        bool inventorized;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"from the scene", false, {"key 47 "}},
        {"from the inventory", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        item_->setDragType(1);
        item_->inventorized_ = c.inventorized;
        if (c.inventorized) {
            SceneManager::getUI().inventory_.push_back(item_);
            SceneManager::getUI().refreshInventory();
        }
        const SDL_Rect before = item_->getRect();
        item_->cursorX_ = 5;
        item_->cursorY_ = 4;
        ASSERT_TRUE(item_->onLDown(300, 400));
        ASSERT_EQ(Cursor::getDragged(), item_);
        markBus();
        EXPECT_TRUE(item_->onDrag(600, 500));
        EXPECT_DOUBLE_EQ(item_->getPosition().x_, 600 + 20 - 5);
        EXPECT_DOUBLE_EQ(item_->getPosition().y_, 500 + 10 - 4);

        EXPECT_TRUE(item_->onRDown(0, 0));

        EXPECT_EQ(Cursor::getDragged(), nullptr);
        EXPECT_FALSE(item_->isDragged());
        EXPECT_EQ(busEvents(), c.events);
        const SDL_Rect after = item_->getRect();
        if (c.inventorized) {
            EXPECT_DOUBLE_EQ(item_->getPosition().x_, 500) << "back on its slot";
            EXPECT_EQ(SceneManager::getUI().getStatus(), 2) << "a return does not slide the panel";
            SceneManager::getUI().inventory_.clear();
        } else {
            EXPECT_EQ(after.x, before.x);
            EXPECT_EQ(after.y, before.y);
        }
    }
}

TEST_F(ItemPlay, RightClickOnAnItemNotHeldChangesNothing)
{
    EXPECT_TRUE(item_->onRDown(0, 0));
    EXPECT_TRUE(busEvents().empty());
    EXPECT_DOUBLE_EQ(item_->getPosition().x_, 200);
}

// The held item used on objects: slots, doors, put targets and walk zones answer at once;
// anything else hears of it through event 10 and a console line.
// Reads what the first use of each kind of target prints in a process: a process of its own.
using ItemPlayInAFreshProcess = ItemPlay;
TEST_F(ItemPlayInAFreshProcess, UseOnEachTargetType)
{
    struct Case {
        const char* what;
        std::string name;
        std::int32_t type;
        bool takes;
        bool result;
        bool usedUp;
        bool offered; // the target's own dropOn ran
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"a door that opens", "door", OT_DOOR, true, true, true, true, {}},
        {"a door that refuses", "door", OT_DOOR, false, false, false, true, {}},
        {"a put target that takes it", "shelf", 20, true, true, true, true, {}},
        {"a walk zone, whatever it says", "path", 25, false, true, false, true, {}},
        {"a slot of another name", "ring", OT_SLOT, true, false, false, false, {}},
        {"a plain object", "chest", OT_PLAIN, true, false, false, false, {"key 10 chest"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        item_->setDragType(1);
        ASSERT_TRUE(item_->onLDown(0, 0));
        markBus();
        Receiver target(c.name, c.type, c.takes);
        target.setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        const std::size_t consoleBefore = test::consoleText().size();

        EXPECT_EQ(item_->dropOn(&target), c.result);

        EXPECT_EQ(busEvents(), c.events);
        EXPECT_EQ(!target.dropped_.empty(), c.offered);
        EXPECT_EQ(item_->isVisible(), !c.usedUp);
        EXPECT_EQ(ObjectManager::findObject("key") == item_, !c.usedUp);
        EXPECT_EQ(Cursor::getDragged() == item_, !c.usedUp);
        const std::vector<std::string> console = test::consoleText();
        const bool printed = console.size() > consoleBefore && console.back() == "CollectObject: " + c.name;
        EXPECT_EQ(printed, c.type == OT_PLAIN);
    }
    EXPECT_FALSE(item_->dropOn(nullptr));
    EXPECT_FALSE(item_->acceptItem(nullptr));
}

// Another item's slot in a close-up keeps the held item out, and the rules hear of it used on
// the close-up, the name that tells this try from a use on the item the slot is named after.
TEST_F(ItemPlay, AnotherItemsSlotRefusesItAndTellsTheRulesOfTheCloseUp)
{
    item_->setDragType(1);
    ASSERT_TRUE(item_->onLDown(0, 0));
    Collect ring;
    ring.setName("ring");
    struct Case {
        const char* what;
        Collect* closeUp;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"a slot of a close-up", &ring, {"key 10 ring"}},
        {"a slot of none", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CollectSlot cup("cup");
        cup.setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        cup.collect_ = c.closeUp;
        markBus();
        EXPECT_FALSE(item_->dropOn(&cup));
        EXPECT_EQ(busEvents(), c.events);
        EXPECT_EQ(Cursor::getDragged(), item_) << "the item left the hand";
        EXPECT_TRUE(item_->isVisible());
    }
}

TEST_F(ItemPlay, UseIsRefusedWhenEitherSideIsOff)
{
    struct Case {
        const char* what;
        std::int32_t type;
        bool itemOff;
        std::uint64_t cleared;
    };
    const Case cases[] = {
        {"item disabled", OT_DOOR, true, FLAG_ENABLED},
        {"item deaf", OT_DOOR, true, FLAG_SENSITIVE},
        {"door disabled", OT_DOOR, false, FLAG_ENABLED},
        {"door deaf", OT_DOOR, false, FLAG_SENSITIVE},
        // A ring's slots travel disabled while it opens: no word about a wrong one yet.
        {"another item's slot disabled", OT_SLOT, false, FLAG_ENABLED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Receiver target("target", c.type, true);
        target.setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        item_->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        (c.itemOff ? static_cast<Serializable&>(*item_) : target).clearFlags(c.cleared);
        markBus();
        EXPECT_FALSE(item_->acceptItem(&target));
        EXPECT_TRUE(target.dropped_.empty());
        // (The log's first line of the process applies the player's options, which "__system"
        // announces.)
        const std::vector<std::string> events = busEvents();
        const auto fromTheItem = [](const std::string& event) { return event.starts_with("key "); };
        EXPECT_TRUE(std::none_of(events.begin(), events.end(), fromTheItem)) << ::testing::PrintToString(events);
    }
}

// A used-up item leaves the inventory and every registry, hidden, deaf and asleep, but the
// panel keeps it until the level goes (LeakSanitizer would report it otherwise).
TEST_F(ItemPlay, UsedUpItemIsKeptByThePanelUntilTheLevelGoes)
{
    UI& ui = SceneManager::getUI();
    room_->removeObject(item_);
    ui.inventory_.push_back(item_);
    item_->inventorized_ = true;
    ui.refreshInventory();
    item_->uid_ = "uid-key";
    ObjectManager::registerUid(item_, "uid-key");
    ObjectManager::addObserver("door", item_);
    ASSERT_TRUE(item_->onLDown(0, 0));
    Receiver door("door", OT_DOOR, true);
    door.setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);

    ASSERT_TRUE(item_->dropOn(&door));

    EXPECT_TRUE(ui.inventory_.empty());
    EXPECT_EQ(ui.positions_[0]->getContent(), nullptr);
    EXPECT_EQ(ui.getUsedUp(), std::vector<CollectObject*>{item_});
    EXPECT_FALSE(item_->isVisible());
    EXPECT_FALSE(item_->isSensitive());
    EXPECT_TRUE(item_->isSleeping());
    EXPECT_EQ(ObjectManager::findObject("key"), nullptr);
    EXPECT_EQ(ObjectManager::uid_.count("uid-key"), 0u);
    EXPECT_EQ(ObjectManager::observers_["door"].size(), 0u);
    ui.clearChildren();
    EXPECT_TRUE(ui.getUsedUp().empty()) << "freed with the level";
}

TEST_F(ItemPlay, DestructionSaysSoOnTheConsole)
{
    room_->removeObject(item_);
    delete item_;
    EXPECT_EQ(test::consoleText().back(), "Deleted key");
    EXPECT_EQ(ObjectManager::findObject("key"), nullptr);
}

TEST_F(ItemPlay, DragPropertySetsTheIdleSparkleAsWell)
{
    struct Case {
        const char* value;
        bool autoHint;
        std::int32_t dragType;
    };
    const Case cases[] = {{"ignore", false, 3}, {"keep", true, 1}, {"inv", true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        item_->setParam("drag", c.value);
        EXPECT_EQ(item_->isAutoHint(), c.autoHint);
        EXPECT_EQ(item_->getDragType(), c.dragType);
    }
    item_->setParam("autoHint", "false");
    EXPECT_FALSE(item_->isAutoHint());
}

} // namespace
} // namespace vantor
