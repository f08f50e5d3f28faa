#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/HollowRoad.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gui/UI.h"
#include "scene/object/StaticObject.h"

namespace vantor {
namespace {


constexpr Spot GLOWING_STONE{tools::HOLLOW_HINT.x, tools::HOLLOW_HINT.y};
// Frames a found thing may take to fly into the panel.
constexpr int FOUND_FRAMES = 300;

using HollowSearch = HollowRoad;

// The key counts for two lines, "key" and "iron": one click crosses off both, named or
// waiting below the lines, and the key flies into the panel, where it stays through
// a save and a continue.
TEST_F(HollowSearch, OneKeyCrossesOffTwoLinesAndStaysInThePanel)
{
    walkIntoTheHollow();
    if (HasFatalFailure())
        return;
    const Entry& key = entry("hollow_key");
    const Entry& iron = entry("hollow_iron");
    ASSERT_TRUE(findUntilListed(key));
    ASSERT_EQ(item(iron).foundCount(), 0u);

    ASSERT_TRUE(findThing("hollow_key"));
    for (const Entry* line : {&key, &iron}) {
        EXPECT_FALSE(isListed(*line)) << line->name;
        EXPECT_EQ(item(*line).foundCount(), 1u) << line->name;
        EXPECT_EQ(item(*line).activatedCount(), 1u) << line->name;
    }
    EXPECT_TRUE(SceneManager::isHiddenActive()) << "other lines are left";
    for (int i = 0; i < FOUND_FRAMES && !panel().hasInInventory("hollow_key"); ++i)
        frames(1);
    // In the panel, which stays out of sight while the list is open.
    EXPECT_TRUE(panel().hasInInventory("hollow_key"));
    EXPECT_EQ(object("hollow_key").getOwner(), "ui");

    click(MENU);
    ASSERT_EQ(scene(), "main_menu");
    click(CONTINUE);
    ASSERT_TRUE(reaches("hollow"));
    EXPECT_TRUE(panel().hasInInventory("hollow_key"));
    for (const Entry* line : {&key, &iron})
        EXPECT_FALSE(isListed(*line)) << line->name;
}

// Two feathers make one line: the first leaves the line named, the second crosses it off.
TEST_F(HollowSearch, TheFeathersLineWaitsForBothFeathers)
{
    walkIntoTheHollow();
    if (HasFatalFailure())
        return;
    const Entry& feathers = entry("hollow_feathers");
    ASSERT_TRUE(findUntilListed(feathers));
    ASSERT_EQ(item(feathers).activatedCount(), 2u);

    ASSERT_TRUE(findThing("hollow_feather_a"));
    EXPECT_TRUE(isListed(feathers));
    EXPECT_EQ(item(feathers).foundCount(), 1u);
    ASSERT_TRUE(findThing("hollow_feather_b"));
    EXPECT_FALSE(isListed(feathers));
    EXPECT_EQ(item(feathers).foundCount(), 2u);
}

// The glowing stone makes one thing of the set blink, a thing the list still counts, and
// the blink ends with the thing fully seen again.
TEST_F(HollowSearch, TheGlowingStoneMakesOneThingToFindBlink)
{
    walkIntoTheHollow();
    if (HasFatalFailure())
        return;
    click(GLOWING_STONE);
    std::vector<std::string> blinking;
    for (const tools::HollowFind& find : tools::HOLLOW_FINDS)
        if (object(find.name).hasStep(ST_BLINK))
            blinking.push_back(find.name);
    ASSERT_EQ(blinking.size(), 1u);
    EXPECT_TRUE(list().hasObject(blinking.front(), true));
    for (int i = 0; i < 60 && object(blinking.front()).hasStep(ST_BLINK); ++i)
        frames(1);
    EXPECT_FALSE(object(blinking.front()).hasStep(ST_BLINK));
    EXPECT_FLOAT_EQ(object(blinking.front()).getOpacity(), 1.0f);
}

// Fireflies sparkle over the hollow while it is shown, through a save and a continue.
TEST_F(HollowSearch, FirefliesSparkleOverTheHollow)
{
    walkIntoTheHollow();
    if (HasFatalFailure())
        return;
    auto sparkling = [this] {
        frames(10);
        for (std::size_t n = 0; n < std::size(tools::HOLLOW_FIREFLIES); ++n) {
            auto& firefly = dynamic_cast<StaticObject&>(object("hollow_firefly" + std::to_string(n)));
            EXPECT_TRUE(firefly.isGenerating()) << n;
            EXPECT_TRUE(firefly.hasLiveEffects()) << n;
        }
    };
    sparkling();
    click(MENU);
    ASSERT_EQ(scene(), "main_menu");
    click(CONTINUE);
    ASSERT_TRUE(reaches("hollow"));
    sparkling();
}

} // namespace
} // namespace vantor
