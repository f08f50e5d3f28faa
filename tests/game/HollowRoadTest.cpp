#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/HollowRoad.h"
#include "game/ScreenCompare.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/UI.h"
#include "scene/object/StaticObject.h"

namespace vantor {
namespace {


constexpr Spot GLOWING_STONE{tools::HOLLOW_HINT.x, tools::HOLLOW_HINT.y};
// Frames a found thing may take to fly into the panel.
constexpr int FOUND_FRAMES = 300;

using HollowSearch = HollowRoad;
using tools::HOLLOW_ENTRIES;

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

// The key named on two lines crosses off both, and two waiting lines take their places at
// once. Played to its end by clicking only what the lines show, the list names four things
// while more than four are left and every one left once they fit, down to the last.
TEST_F(HollowSearch, TheKeyNamedTwiceLeavesNoLineBlankWhileThingsWait)
{
    walkIntoTheHollow();
    if (HasFatalFailure())
        return;
    // Key and iron first, the rest in the order they were.
    const auto rank = [](const HiddenItem& item) {
        return item.name_ == "hollow_key" ? 0 : item.name_ == "hollow_iron" ? 1 : 2;
    };
    std::stable_sort(set().items_.begin(), set().items_.end(),
                     [&rank](const HiddenItem& a, const HiddenItem& b) { return rank(a) < rank(b); });
    const std::size_t lines = list().lines_.size();
    ASSERT_EQ(lines, 4u);
    std::vector<std::string> order;
    for (const HiddenItem& item : set().items_)
        order.push_back(item.name_);
    ASSERT_EQ(order[0], "hollow_key");
    ASSERT_EQ(order[1], "hollow_iron");
    ASSERT_EQ(drawnLines().size(), 4u);

    ASSERT_TRUE(findThing("hollow_key"));
    for (const char* crossedOff : {"hollow_key", "hollow_iron"})
        EXPECT_FALSE(isListed(entry(crossedOff))) << crossedOff;
    // The first two waiting take the two freed lines; the third and fourth lines stay.
    std::vector<std::string> names;
    for (const Entry* line : drawnLines())
        names.push_back(line->name);
    EXPECT_EQ(names, (std::vector<std::string>{order[4], order[5], order[2], order[3]}));

    // Every find crosses off at least one line: the set has as many lines as rounds.
    for (std::size_t round = 0; round < HOLLOW_ENTRIES.size() && SceneManager::isHiddenActive(); ++round) {
        const std::size_t left = set().openCount();
        const std::vector<const Entry*> drawn = drawnLines();
        EXPECT_EQ(drawn.size(), std::min(left, lines)) << "round " << round << ", " << left << " left";
        if (left == 1) {
            ASSERT_EQ(drawn.size(), 1u) << "the last thing left is not named";
        }
        ASSERT_FALSE(drawn.empty()) << "round " << round;
        for (const Entry* line : drawn)
            EXPECT_TRUE(isListed(*line)) << line->name << " is drawn but not listed";
        ASSERT_TRUE(find(*drawn.front())) << drawn.front()->name;
    }
    EXPECT_FALSE(SceneManager::isHiddenActive());
    EXPECT_EQ(set().openCount(), 0u);
    EXPECT_EQ(variable("garden.hollow"), "searched");

    // Searched: the way in is closed.
    click(WAY_BACK);
    ASSERT_TRUE(reaches("garden"));
    click(WAY_TO_THE_HOLLOW);
    EXPECT_EQ(scene(), "garden");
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

// What hangs from the canopy hangs by a cord of its own: found, it takes its cord along,
// and nothing is left hanging where it was. A cord stands out from the dark beside it.
TEST_F(HollowSearch, WhatHangsFromTheCanopyGoesWithItsCord)
{
    struct Hanging {
        const char* find;
        Spot onItsCord; // above the thing, below the canopy
    };
    const Hanging things[] = {{"hollow_lamp", {430, 150}}, {"hollow_bell", {560, 112}}};
    constexpr int BESIDE = 8; // pixels to the right of the cord
    const auto standsOut = [](const tools::Image& screen, Spot at) {
        const tools::Rgba a = screen.at(at.x, at.y);
        const tools::Rgba b = screen.at(at.x + BESIDE, at.y);
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    };
    // Seen whole: the hollow makes its things blink now and then, and the story's pop-up
    // (for the key, when it is found on the way) lies across the top of the screen for a while.
    const auto seenWhole = [this, &things] {
        settlePointer(POINTER_AT_REST);
        return framesUntil([&things] {
            for (const Hanging& thing : things)
                if (object(thing.find).hasStep(ST_BLINK))
                    return false;
            return object("story_popup").getStatus() == PopupMessage::HIDDEN;
        });
    };
    walkIntoTheHollow();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(seenWhole());
    const tools::Image before = screenshot();
    for (const Hanging& thing : things)
        ASSERT_GT(standsOut(before, thing.onItsCord), 24) << thing.find << " hangs by no cord";

    // Finding one line may find the other thing on the way: the list names lines in an
    // order of its own.
    for (const Hanging& thing : things)
        if (!collected(thing.find)) {
            ASSERT_TRUE(findUntilListed(entry(thing.find))) << thing.find;
            ASSERT_TRUE(findThing(thing.find)) << thing.find;
        }
    ASSERT_TRUE(framesUntil([&things] {
        for (const Hanging& thing : things)
            if (shown(thing.find))
                return false;
        return true;
    })) << "a found thing stays";
    ASSERT_TRUE(seenWhole());
    const tools::Image after = screenshot();
    for (const Hanging& thing : things)
        EXPECT_LE(standsOut(after, thing.onItsCord), 6) << "the cord of " << thing.find << " still hangs";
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

bool overlap(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

SDL_Rect rectOf(const VT_Rect& box)
{
    return SDL_Rect{static_cast<Sint16>(box.x), static_cast<Sint16>(box.y), static_cast<Uint16>(box.w),
                    static_cast<Uint16>(box.h)};
}

// The HINT button and its indicator cover none of the list's names, nor, when the ring
// flies in and the panel comes up for it, any of the panel's slots or arrows.
TEST_F(HollowSearch, TheHintButtonCoversNeitherTheListNorThePanel)
{
    walkIntoTheHollow();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(framesUntil([] { return shown("_hint_button"); }));
    const SDL_Rect button = object("_hint_button").getRect();
    const SDL_Rect indicator = object("_hint_indicator").getRect();
    ASSERT_GT(button.w, 0);
    ASSERT_GT(indicator.w, 0);
    for (const VT_Rect& line : list().lines_) {
        EXPECT_FALSE(overlap(button, rectOf(line))) << "a name of the list at " << line.x;
        EXPECT_FALSE(overlap(indicator, rectOf(line))) << "a name of the list at " << line.x;
    }

    const Entry& ring = entry("hollow_ring");
    ASSERT_TRUE(findUntilListed(ring));
    ASSERT_TRUE(findThing("hollow_ring"));
    ASSERT_TRUE(framesUntil([] { return panel().getStatus() == UI::SHOWN; })) << "the panel never came up";
    ASSERT_TRUE(shown("_hint_button"));
    std::vector<std::pair<std::string, SDL_Rect>> parts;
    for (const InventoryPosition* slot : panel().positions_)
        parts.emplace_back(slot->getName(), slot->getRect());
    for (const char* arrow : {"panel_back", "panel_forth"})
        parts.emplace_back(arrow, object(arrow).getRect());
    for (const auto& [name, rect] : parts) {
        EXPECT_FALSE(overlap(button, rect)) << name;
        EXPECT_FALSE(overlap(indicator, rect)) << name;
    }
}

} // namespace
} // namespace vantor
