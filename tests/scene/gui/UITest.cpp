#include "scene/gui/UI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "scene/gameplay/CollectGroup.h"
#include "scene/logic/ObjectManager.h"
#include "scene/object/DynamicObject.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {
namespace {

// The kinds queued on an object, front first.
std::vector<std::int32_t> queuedKinds(const Serializable& object)
{
    std::vector<std::int32_t> kinds;
    for (const Step& step : object.stepper_->steps_)
        kinds.push_back(step.getType());
    return kinds;
}

// An inventory panel of its own and a registry holding the objects a freshly read level
// would hold; the panel's list is emptied before the objects go (it would delete them).
class UIInventoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::instance();
        ObjectManager::clear();
    }
    void TearDown() override
    {
        ui_.inventory_.clear();
        ObjectManager::clear();
    }

    template <class T>
    T* add(const std::string& name, std::int32_t type)
    {
        auto object = std::make_unique<T>();
        object->setName(name);
        object->setType(type);
        T* raw = object.get();
        ObjectManager::registerObject(raw);
        owned_.push_back(std::move(object));
        return raw;
    }

    UI ui_;
    std::vector<std::unique_ptr<Serializable>> owned_;
};

TEST_F(UIInventoryTest, NamesAreTheListedItemsInDisplayOrder)
{
    EXPECT_TRUE(ui_.getInventoryNames().empty());
    auto* key = add<CollectObject>("key", 6);
    auto* map = add<CollectGroup>("map", 7);
    ui_.inventory_ = {key, nullptr, map};
    EXPECT_EQ(ui_.getInventoryNames(), (std::vector<std::string>{"key", "map"}));
}

TEST_F(UIInventoryTest, RestoreQueuesTheHandOverOfEveryItemWaitingToBeCollected)
{
    auto* key = add<CollectObject>("key", 6);
    key->addStep(Step(ST_HIDE, 500)); // whatever the item was doing is dropped
    auto* map = add<CollectGroup>("map", 7);
    auto* coin = add<CollectObject>("coin", 6);
    coin->setInventorized(true);
    auto* door = add<DynamicObject>("door", 16);
    auto* typed = add<CollectObject>("odd", 16); // an item class whose type says otherwise

    struct Case {
        const char* name;
        std::vector<std::string> names;
        bool passedOver;
    };
    const Case cases[] = {
        {"only items waiting in the level", {"key", "map"}, false},
        {"unknown and empty names are nothing to pass over", {"", "ghost", "key"}, false},
        // An item already in the inventory, or anything else of a listed name, stays as
        // the level has it; the names after it are still carried over.
        {"an item already in the inventory", {"coin", "key", "map"}, true},
        {"an object that is no item", {"door", "key", "map"}, true},
        {"an item object of another type", {"odd", "key", "map"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& object : owned_)
            object->clearSteps();
        key->addStep(Step(ST_HIDE, 500));

        EXPECT_EQ(ui_.restoreInventory(c.names), c.passedOver);

        for (Serializable* item : {static_cast<Serializable*>(key), static_cast<Serializable*>(map)}) {
            const bool listed = std::find(c.names.begin(), c.names.end(), item->getName()) != c.names.end();
            if (!listed) {
                EXPECT_TRUE(item->stepper_->steps_.empty()) << item->getName();
                continue;
            }
            EXPECT_EQ(queuedKinds(*item), (std::vector<std::int32_t>{ST_TO_INVENTORY, ST_SENSITIVE}))
                << item->getName();
            // One argument: the panel does not slide in for a carried-over item.
            EXPECT_EQ(item->stepper_->steps_.front().argv_, std::vector<float>{0.0f});
            EXPECT_EQ(item->stepper_->steps_.front().timer_, 0);
        }
        for (const Serializable* other : {static_cast<Serializable*>(coin), static_cast<Serializable*>(door),
                                          static_cast<Serializable*>(typed)})
            EXPECT_TRUE(other->stepper_->steps_.empty()) << other->getName();
    }
    EXPECT_TRUE(ui_.inventory_.empty()) << "the items arrive through their steps, not at once";
}

// Carried items arrive through their steps in whatever order the level updates them; each
// takes its place in the carried order, behind a thing taken meanwhile, which comes first.
TEST_F(UIInventoryTest, RestoredItemsKeepTheCarriedOrderWhateverOrderTheyArriveIn)
{
    const std::vector<std::string> carried = {"rune", "key", "map"}; // newest first
    for (const std::string& name : carried)
        add<CollectObject>(name, 6);
    add<CollectObject>("coin", 6);
    const std::vector<std::vector<std::string>> arrivals = {
        {"map", "key", "coin", "rune"}, {"rune", "coin", "map", "key"}, {"coin", "key", "rune", "map"}};
    for (const std::vector<std::string>& arrival : arrivals) {
        SCOPED_TRACE(::testing::PrintToString(arrival));
        ui_.inventory_.clear();
        for (const auto& object : owned_)
            dynamic_cast<CollectObject&>(*object).setInventorized(false);
        ui_.restoreInventory(carried);
        for (const std::string& name : arrival)
            ASSERT_TRUE(ui_.addToInventory(dynamic_cast<CollectObject*>(ObjectManager::findObject(name)), false));
        EXPECT_EQ(ui_.getInventoryNames(), (std::vector<std::string>{"coin", "rune", "key", "map"}));
    }
    // Once all have arrived, a carried thing that leaves and is taken again is the newest.
    auto* map = dynamic_cast<CollectObject*>(ObjectManager::findObject("map"));
    ui_.removeFromInventory(map);
    map->setInventorized(false);
    ui_.addToInventory(map, false);
    EXPECT_EQ(ui_.getInventoryNames(), (std::vector<std::string>{"map", "coin", "rune", "key"}));
}

// A panel whose fixed objects are: a button "_hint_button", a frame overlay "zoomFrame"
// holding "_zoom_close_a" and "_hint_indicator", a null entry, and a second overlay
// "_zoom_close_frame" holding "_zoom_close_b".
// Items flying in aim at the first slot lowered by the raise: a raise past the rectangle's
// 16-bit range (a slide over a huge "ui_offset") saturates there instead of leaving it.
TEST(UIInventoryRect, ARaisePastTheRectangleRangeSaturates)
{
    struct Case {
        const char* what;
        double raise;
        int y;
    };
    const Case cases[] = {
        {"a raise", 40.7, 80 + 40},
        {"far up", 1e5, 32767},
        {"far down", -1e9, 80 - 32768},
        {"not a number", std::nan(""), 80},
    };
    UI panel;
    auto* slot = new InventoryPosition("slot");
    slot->setPlacement(Vector5d(100.0, 100.0, 40.0, 40.0, 0.0));
    panel.positions_.push_back(slot);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel.offsetY_ = c.raise;
        EXPECT_EQ(panel.getInventoryRect().y, c.y);
    }
}

class UIFixed : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui_.fixed_.push_back(named(new Serializable(), "_hint_button"));
        ui_.fixed_.push_back(overlay("zoomFrame", {"_zoom_close_a", "_hint_indicator"}));
        ui_.fixed_.push_back(nullptr);
        ui_.fixed_.push_back(overlay("_zoom_close_frame", {"_zoom_close_b"}));
    }

    static Serializable* named(Serializable* object, const std::string& name)
    {
        object->setName(name);
        return object;
    }

    static Serializable* overlay(const std::string& name, const std::vector<std::string>& children)
    {
        auto* frame = new CompositeObject(name);
        frame->setType(17);
        for (const std::string& child : children)
            frame->addObject(named(new Serializable(), child), false);
        return frame;
    }

    static std::vector<std::string> names(const std::vector<Serializable*>& objects)
    {
        std::vector<std::string> result;
        for (const Serializable* object : objects)
            result.push_back(object->getName());
        return result;
    }

    UI ui_;
};

TEST_F(UIFixed, FindFixedLooksIntoFrameOverlays)
{
    const std::pair<const char*, const char*> cases[] = {
        {"_hint_button", "_hint_button"},       {"zoomFrame", "zoomFrame"},
        {"_hint_indicator", "_hint_indicator"}, {"_zoom_close_b", "_zoom_close_b"},
        {"_hint", nullptr},                     {"", nullptr},
    };
    for (const auto& [name, found] : cases) {
        SCOPED_TRACE(name);
        const Serializable* object = ui_.findFixed(name);
        EXPECT_EQ(object == nullptr ? "" : object->getName(), found == nullptr ? "" : found);
    }
}

TEST_F(UIFixed, FindFixedContainingGivesEachOverlayWithItsMatchingChildren)
{
    EXPECT_EQ(names(ui_.findFixedContaining("_zoom_close")),
              (std::vector<std::string>{"_zoom_close_a", "_zoom_close_frame", "_zoom_close_b"}));
    EXPECT_EQ(names(ui_.findFixedContaining("_hint_")),
              (std::vector<std::string>{"_hint_button", "_hint_indicator"}));
    EXPECT_TRUE(ui_.findFixedContaining("nothing").empty());
}

TEST_F(UIFixed, OwnOpacityReachesTheFixedObjectsAndTheItems)
{
    auto* item = new CollectObject();
    ui_.inventory_.push_back(item);
    ui_.inventory_.push_back(nullptr);
    auto* fixedItem = new CollectObject();
    ui_.fixed_.push_back(fixedItem);

    ui_.setOwnOpacity(0.25f);
    EXPECT_FLOAT_EQ(ui_.getOpacity(), 0.25f);
    EXPECT_FLOAT_EQ(item->getOpacity(), 0.25f);
    EXPECT_FLOAT_EQ(fixedItem->getOpacity(), 0.25f);

    // A NaN reaches none of them.
    ui_.setOwnOpacity(std::nanf(""));
    EXPECT_FLOAT_EQ(item->getOpacity(), 0.25f);
    EXPECT_FLOAT_EQ(fixedItem->getOpacity(), 0.25f);
}

TEST_F(UIFixed, TheMainPartSwitchesOnAndOff)
{
    EXPECT_TRUE(ui_.isMainShown());
    ui_.hideMain();
    EXPECT_FALSE(ui_.isMainShown());
    EXPECT_FALSE(ui_.showMain_);
    ui_.showMain();
    EXPECT_TRUE(ui_.isMainShown());
}

} // namespace
} // namespace vantor
