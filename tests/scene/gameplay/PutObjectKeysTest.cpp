/*
 * Checks which inventory items fit a put target, which position a key is sent to, and how the
 * inventory panel reacts to a request to slide in. The panel is the one UI that SceneManager hands
 * out, so its contents, status and countdown are shared between tests; the fixture clears its
 * children before and after each of its tests.
 */
#include "scene/gameplay/PutObject.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "scene/gameplay/CollectObject.h"
#include "scene/gui/UI.h"
#include "scene/object/StaticObject.h"
#include "scene/scenes/SceneManager.h"

namespace vantor {
namespace {

// A target with the parts A (placed) at x 10, A at x 20 and B at x 30; the inventory
// panel holds items named by each test.
class PutTargetKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::instance();
        ui().clearChildren();
        for (const auto& [name, x] : {std::pair{"A", 10.0}, {"A", 20.0}, {"B", 30.0}}) {
            auto* part = new StaticObject(name);
            part->setPlacement(Vector5d(x, 5.0, 8.0, 8.0, 0.0));
            target_.addObject(part, false);
        }
        // One flag per part, in the order the parts were added.
        target_.serializeCollection_ = {true, false, false};
    }
    void TearDown() override { ui().clearChildren(); }

    static UI& ui() { return SceneManager::getUI(); }

    static CollectObject* collect(const std::string& name)
    {
        auto* item = new CollectObject();
        item->setName(name);
        ui().inventory_.push_back(item);
        return item;
    }

    PutObject target_;
};

TEST_F(PutTargetKeys, ARandomKeyIsAnInventoryItemThatFitsAPartPlacedOrNot)
{
    EXPECT_EQ(target_.randomInventoryKey(), nullptr);
    collect("C");
    EXPECT_EQ(target_.randomInventoryKey(), nullptr);
    CollectObject* a = collect("A");
    CollectObject* b = collect("B");
    std::set<CollectObject*> seen;
    // With two fitting items and even odds, 200 draws practically cannot miss one of them. "C"
    // fits no part and must not turn up.
    for (int draw = 0; draw < 200; ++draw)
        seen.insert(target_.randomInventoryKey());
    EXPECT_EQ(seen, (std::set<CollectObject*>{a, b}));
}

TEST_F(PutTargetKeys, AKeyGoesToTheFirstUnplacedPartOfItsNameOrTheZone)
{
    struct Case {
        const char* name;
        double x;
    };
    // The A at x 10 is already placed, so "A" goes on to x 20. "C" has no part and gets the
    // origin.
    for (const Case& c : {Case{"A", 20.0}, Case{"B", 30.0}, Case{"C", 0.0}}) {
        const Vector5d place = target_.getTargetPosition(c.name);
        EXPECT_EQ(place.x_, c.x) << c.name;
        EXPECT_EQ(place.y_, c.x == 0.0 ? 0.0 : 5.0) << c.name;
    }
    // With both A parts placed, "A" falls back to the origin as well.
    target_.serializeCollection_ = {true, true, false};
    EXPECT_EQ(target_.getTargetPosition("A").x_, 0.0);

    auto* zone = new StaticObject("zone");
    zone->setPlacement(Vector5d(70.0, 80.0, 50.0, 50.0, 0.0));
    // Once there is a zone, its position answers for every name here, even for "C".
    target_.zone_ = zone;
    for (const char* name : {"A", "B", "C"})
        EXPECT_EQ(target_.getTargetPosition(name).x_, 70.0) << name;
}

TEST(PanelSlide, SlidingInStartsFromHiddenOrSlidingOutAndStopsTheCountdown)
{
    SceneManager::instance();
    UI& ui = SceneManager::getUI();
    struct Case {
        std::int32_t state;
        std::int32_t after;
    };
    // States 2 and 5 change to 4, while 3 and 4 stay; the countdown drops to 0 in all four cases.
    for (const Case& c : {Case{2, 4}, Case{5, 4}, Case{3, 3}, Case{4, 4}}) {
        ui.setStatus(c.state);
        ui.countDown_ = 500;
        EXPECT_TRUE(ui.slideIn());
        EXPECT_EQ(ui.getStatus(), c.after) << c.state;
        EXPECT_EQ(ui.countDown_, 0) << c.state;
    }
    ui.setStatus(2);
}

} // namespace
} // namespace vantor
