/*
 * Drives a put target through dropped keys, clicks, hovering, hints, properties and reset, and
 * checks the placed flags, the look of the parts and the events sent. The flag at an index of
 * serializeCollection_ belongs to the part at the same index, so the two lists must stay in step.
 * The recorder gives the events as text and starts afresh after each take(), so events left unread
 * would turn up in the next comparison. Mouse position, held object, inventory, difficulty and
 * configuration are global and have to be put back for later tests.
 */
#include "scene/gameplay/PutObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/core/Difficulty.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/UI.h"
#include "scene/object/Stepper.h"
#include "scene/scenes/SceneManager.h"
#include "support/BusRecorder.h"

namespace vantor {
namespace {

using Events = std::vector<std::string>;

// The target "lock" with the parts A at x 20, A at x 40 and B at x 60 (10 x 10, y 50),
// visible, enabled and answering the mouse.
class PutTarget : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::instance();
        target_.setName("lock");
        target_.setType(20);
        target_.setFlags(FLAG_SENSITIVE);
        for (const auto& [name, x] : {std::pair{"A", 20.0}, {"A", 40.0}, {"B", 60.0}}) {
            auto* part = new DynamicObject(name);
            part->setPlacement(Vector5d(x, 50.0, 10.0, 10.0, 0.0));
            target_.addObject(part, false);
        }
        target_.serializeCollection_ = {false, false, false};
        Cursor::mouseX_ = 0;
        Cursor::mouseY_ = 0;
        // Drops events raised while the target was set up, so the first comparison starts from an
        // empty record.
        bus_.take();
    }
    void TearDown() override
    {
        // The list holds plain pointers, one of them to a key local to a test body. That key is
        // gone by now, so the list is emptied without touching what it points to.
        SceneManager::getUI().inventory_.clear();
        applyDifficulty(1);
    }

    // The zone lies over all three parts. With it, a dropped key is matched by name, even with the
    // mouse resting at (0, 0), where there is no part.
    void addZone()
    {
        auto* zone = new DynamicObject("zone");
        zone->setPlacement(Vector5d(40.0, 50.0, 100.0, 40.0, 0.0));
        target_.zone_ = zone;
    }
    Serializable* part(std::size_t i) const { return target_.getObjects()[i]; }

    PutObject target_;
    test::BusRecorder bus_;
};

TEST_F(PutTarget, KeysOnTheZoneFillTheFirstUnplacedPartOfTheirName)
{
    addZone();
    struct Case {
        const char* key;
        bool usedUp;
        Events events;
    };
    // The cases build on each other, as each placement leaves its flag set. A placement sends 31
    // with 0 and then 31 with the new placement count; the one that completes the target adds 13.
    // The third "A" finds both its parts taken, so it is handed back and the count stays at 2.
    const Case cases[] = {
        {"A", true, {"lock 10 0 A", "lock 10 0", "lock 31 0", "lock 31 1"}},
        {"A", true, {"lock 10 0 A", "lock 10 0", "lock 31 0", "lock 31 2"}},
        {"A", false, {"lock 10 0 A", "lock 10 0"}},             // parts named A exist: no 11
        {"C", false, {"lock 10 0 C", "lock 10 0", "lock 11 0"}}, // fits nothing, no rule
        {"B", true, {"lock 10 0 B", "lock 10 0", "lock 31 0", "lock 31 3", "lock 13 0"}},
        {"B", false, {}}, // complete: refuses every key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CollectObject key(c.key);
        EXPECT_EQ(target_.dropOn(&key), c.usedUp);
        EXPECT_EQ(bus_.take(), c.events);
    }
    EXPECT_TRUE(target_.isComplete());
    EXPECT_EQ(target_.succesKeyCombineCount_, 3);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(part(i)->isVisible()) << "placed parts are hidden without \"parts\"";
}

// The count of placements only grows, over every reset: at the end of its range it stays there.
TEST_F(PutTarget, ThePlacementCountSaturates)
{
    addZone();
    // One more than this would be a signed overflow. The placement itself still has to succeed and
    // report the unchanged count.
    target_.succesKeyCombineCount_ = INT32_MAX;
    CollectObject key("A");
    EXPECT_TRUE(target_.dropOn(&key));
    EXPECT_EQ(target_.succesKeyCombineCount_, INT32_MAX);
    EXPECT_EQ(bus_.take(), (Events{"lock 10 0 A", "lock 10 0", "lock 31 0", "lock 31 2147483647"}));
}

TEST_F(PutTarget, WithoutAZoneTheKeyMustLandOnItsPart)
{
    struct Case {
        int mouseX;
        const char* key;
        bool usedUp;
        std::size_t placed; // parts placed afterwards
    };
    // Empty space; part B with key A; part A at 40 with key A (placed); the same spot again,
    // where the placed part no longer answers.
    const Case cases[] = {{30, "A", false, 0}, {60, "A", false, 0}, {40, "A", true, 1}, {40, "A", false, 1}};
    // At x 60 the key lies on B and is refused although both A parts are free. The second drop at
    // x 40 is refused too: it does not pass on to the free A at x 20.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mouseX);
        Cursor::mouseX_ = c.mouseX;
        Cursor::mouseY_ = 50;
        CollectObject key(c.key);
        EXPECT_EQ(target_.dropOn(&key), c.usedUp);
        std::size_t placed = 0;
        for (const bool flag : target_.serializeCollection_)
            placed += flag ? 1 : 0;
        EXPECT_EQ(placed, c.placed);
    }
    // The second part is filled before the first, because here the position decides and not the
    // order of the list.
    EXPECT_EQ(target_.serializeCollection_, (std::vector<bool>{false, true, false}));
}

TEST_F(PutTarget, APlacedPartShowsItselfOrItsOverride)
{
    addZone();
    target_.setParam("parts", "true");
    auto* picture = new DynamicObject("B");
    // Hidden at first, so that its being visible later can only come from the placement.
    picture->clearFlags(FLAG_VISIBLE);
    target_.objectsOverride_.push_back(picture);

    CollectObject a("A");
    CollectObject b("B");
    ASSERT_TRUE(target_.dropOn(&a));
    EXPECT_TRUE(part(0)->isVisible());
    EXPECT_FALSE(part(0)->isSensitive()) << "a shown part no longer answers the mouse";
    EXPECT_FALSE(part(0)->isEnabled());
    ASSERT_TRUE(target_.dropOn(&b));
    EXPECT_TRUE(picture->isVisible());
    EXPECT_FALSE(part(2)->isVisible()) << "the override stands in for the part";
}

// A false return from dropOn does not by itself mean a refused key: with "keep" set, the part is
// still placed and counted, which the flags and the closing "lock 31 2" show.
TEST_F(PutTarget, KeepIsTheTargetsOwnAndLeavesItTakingKeys)
{
    addZone();
    target_.setParam("keep", "false");
    EXPECT_TRUE(target_.isSensitive());
    CollectObject a("A");
    EXPECT_TRUE(target_.dropOn(&a));

    target_.setParam("keep", "true");
    CollectObject b("B");
    EXPECT_FALSE(target_.dropOn(&b)) << "a kept key stays with the player";
    EXPECT_EQ(target_.serializeCollection_, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(bus_.take().back(), "lock 31 2");
}

TEST_F(PutTarget, PlacedFlagsByPropertyStayInsideBothLists)
{
    target_.serializeCollection_ = {false, false}; // one flag short of the parts
    // Only coll_1 has a flag, a part and a readable value. coll_2 names a real part but lies past
    // the two flags, so checking against the parts alone would write outside the flag list.
    const std::pair<const char*, const char*> properties[] = {
        {"coll_1", "1"}, {"coll_2", "1"}, {"coll_7", "1"}, {"coll_-1", "1"}, {"coll_x", "1"}, {"coll_0", "zz"},
    };
    for (const auto& [name, value] : properties)
        target_.setParam(name, value);
    EXPECT_EQ(target_.serializeCollection_, (std::vector<bool>{false, true}));
}

TEST_F(PutTarget, PropertiesAndAttributeText)
{
    target_.setParam("hint", "easy");
    // An unknown word leaves the 2 that "easy" set.
    target_.setParam("hint", "maybe");
    EXPECT_EQ(target_.showHint_, 2);
    target_.setParam("hover", "yes");
    EXPECT_FALSE(target_.isHoverOn());
    target_.setParam("fullScreen", "true");
    EXPECT_TRUE(target_.fullScreenActiveZone_);
    target_.setParam("coll_1", "1");
    target_.setParam("parts", "true");

    const std::string text = target_.getXmlAttributes();
    // Only the end of the text is compared, so attributes written before these may change without
    // breaking the test. The flags are written as 0 or 1, one for each part.
    const std::string tail = " parts=\"true\" keep=\"false\" coll_0=\"0\" coll_1=\"1\" coll_2=\"0\"";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(text.find("hover="), std::string::npos);
}

TEST_F(PutTarget, HitTestsAnswerWithTheTargetItself)
{
    EXPECT_EQ(target_.getObjectAt(40, 50), &target_);
    // This point lies between the first two parts, so it misses until the zone covers it.
    EXPECT_EQ(target_.getObjectAt(30, 50), nullptr);
    EXPECT_TRUE(target_.isInside(40, 50));

    addZone();
    EXPECT_EQ(target_.getObjectAt(30, 50), &target_) << "the zone is the hit area";
    EXPECT_FALSE(target_.isInside(300, 300));
    target_.fullScreenActiveZone_ = true;
    EXPECT_TRUE(target_.isInside(300, 300));
    // Switching sensitivity off wins even over the full-screen setting, which is still on here.
    target_.setInsensitive();
    EXPECT_FALSE(target_.isInside(40, 50));
    EXPECT_EQ(target_.getObjectAt(40, 50), nullptr);
}

TEST_F(PutTarget, HoverShowsGhostsByHintSettingAndDifficulty)
{
    struct Case {
        std::int32_t showHint;
        int difficulty;
        float opacity;
    };
    // Setting 0 shows no ghost and setting 1 shows one; setting 2 depends on the difficulty and
    // shows it at 0 but not at 1.
    const Case cases[] = {{0, 0, 0.0f}, {1, 1, 0.5f}, {2, 0, 0.5f}, {2, 1, 0.0f}};
    target_.hoverOn_ = true;
    target_.serializeCollection_ = {false, true, false};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.showHint << " at " << c.difficulty);
        target_.showHint_ = c.showHint;
        applyDifficulty(c.difficulty);
        part(1)->setOwnOpacity(1.0f);
        EXPECT_TRUE(target_.onMouseOver());
        EXPECT_FALSE(target_.onMouseOver()) << "already entered";
        EXPECT_FLOAT_EQ(part(0)->getOpacity(), c.opacity);
        // Hovering makes an unplaced part visible even when its opacity is 0.
        EXPECT_TRUE(part(0)->isVisible());
        EXPECT_FLOAT_EQ(part(1)->getOpacity(), 1.0f) << "a placed part is no ghost";
        EXPECT_TRUE(target_.onMouseOut());
        EXPECT_FLOAT_EQ(part(0)->getOpacity(), 0.0f);
        // Leaving hides the part again only where a ghost was shown.
        EXPECT_EQ(part(0)->isVisible(), c.opacity == 0.0f);
        // The second onMouseOver added no event: one 25 for entering and one 26 for leaving.
        EXPECT_EQ(bus_.take(), (Events{"lock 25 0", "lock 26 0"}));
    }
}

TEST_F(PutTarget, AClickIsReportedOnlyWhileKeysAreWanted)
{
    target_.onLDown(40, 50);
    EXPECT_EQ(bus_.take(), Events{"lock 7 0"});
    CollectObject held("A");
    Cursor::heldObject_ = &held;
    target_.onLDown(40, 50);
    // The pointer is global and must not outlive the local key. Clearing it also makes sure that
    // the next clicks are silenced by the complete target and not by a held object.
    Cursor::heldObject_ = nullptr;
    target_.serializeCollection_ = {true, true, true};
    target_.onLDown(40, 50);
    target_.onRDown(40, 50);
    EXPECT_TRUE(bus_.take().empty());
}

TEST_F(PutTarget, HintsWantAKeyInTheInventoryAndFlyFromIt)
{
    target_.setShowHint(true);
    CollectObject b("B");
    EXPECT_FALSE(target_.isHintable(2));
    SceneManager::getUI().inventory_.push_back(&b);
    EXPECT_TRUE(target_.isHintable(2));
    // Level 1 is refused although the key is in the inventory and its part is free.
    EXPECT_FALSE(target_.isHintable(1));
    target_.serializeCollection_[2] = true;
    EXPECT_FALSE(target_.isHintable(2)) << "B is placed already";

    configuration_["put_hint_moveeffecttime"] = "750";
    target_.hint(2);
    ASSERT_EQ(target_.stepper_->steps_.size(), 1u);
    EXPECT_EQ(target_.stepper_->steps_.front().getType(), ST_HINT_FROM_INVENTORY);
    // The configured text arrives as the single number of the step.
    EXPECT_EQ(target_.stepper_->steps_.front().argv_, std::vector<float>{750.0f});
    configuration_.erase("put_hint_moveeffecttime");
}

// Two separate requests keep the zone visible, so it is hidden only when both are withdrawn. Reset
// clears the placed flags but leaves the placement count at 3.
TEST_F(PutTarget, HighlightShowsTheZoneAndResetClearsThePlacedFlags)
{
    addZone();
    target_.zone_->clearFlags(FLAG_VISIBLE);
    target_.setFrameHighlight(true);
    EXPECT_TRUE(target_.zone_->isVisible());
    target_.setOutlineHighlight(true);
    target_.setFrameHighlight(false);
    EXPECT_TRUE(target_.zone_->isVisible()) << "the outline still asks for it";
    target_.setOutlineHighlight(false);
    EXPECT_FALSE(target_.zone_->isVisible());

    target_.serializeCollection_ = {true, true, true};
    target_.succesKeyCombineCount_ = 3;
    EXPECT_TRUE(target_.reset());
    EXPECT_EQ(target_.serializeCollection_, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(target_.succesKeyCombineCount_, 3);
}

TEST(PutTargetFatal, PartsAndFlagsOutOfStepEndTheProgramWhenAskedForAHint)
{
    // The statement runs in a child process, so its exit with code 42 does not end the test run.
    // The target has one part and no flag set up for it, and the hint query meets that mismatch.
    EXPECT_EXIT(
        {
            SceneManager::instance();
            PutObject target;
            target.setName("lock");
            target.setFlags(FLAG_SENSITIVE);
            target.setShowHint(true);
            target.addObject(new DynamicObject("A"), false);
            target.isHintable(2);
        },
        testing::ExitedWithCode(42), "");
}

} // namespace
} // namespace vantor
