#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/HomeWalk.h"
#include "game/MainRoad.h"
#include "game/ScreenCompare.h"
#include "game/StorySpots.h"
#include "scene/gameplay/CollectObject.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/UI.h"
#include "scene/logic/Action.h"
#include "scene/text/StringManager.h"

// What the panel carries keeps its order, the newest first, through every load: a way to
// another level, the menu's save and continue, and a level loaded again. What the hollow
// gives stays in the garden, as the story tells. The task list reads at a glance.
namespace vantor {
namespace {

using tools::Rgba;

class PanelRoad : public MainRoad {
protected:
    // The panel's items in display order, the first slot's first.
    static std::vector<std::string> shownOrder() { return panel().getInventoryNames(); }
    // What the panel's first slot shows.
    static std::string firstSlot()
    {
        const CollectObject* item = panel().positions_.front()->getContent();
        return item != nullptr ? item->getName() : std::string();
    }

    // Runs the game's own command, as a rule would.
    void run(const std::string& line)
    {
        Action action(line, "");
        ASSERT_TRUE(action.execute("", ""));
    }

    // Loads the level as its ways do, and runs frames until the carried things have all
    // arrived in the panel (or for as long as they may take).
    void load(const std::string& level, const std::string& screen, std::size_t carried)
    {
        run("$game_load " + level);
        ASSERT_TRUE(framesUntil([&] { return scene() == screen && panel().getInventoryNames().size() == carried; }))
            << level << ": " << testing::PrintToString(shownOrder());
    }

    // Hands the item over as a place does that gives it, and waits until it has arrived.
    void receive(const std::string& item)
    {
        run("$require " + item);
        ASSERT_TRUE(arrives(item)) << item;
        frames(2);
    }
};

TEST_F(PanelRoad, TheNewestStaysFirstThroughEveryLoad)
{
    startNewGameInTheGarden();
    if (HasFatalFailure())
        return;
    walk::takeTheGardensThings(*this);
    if (HasFatalFailure())
        return;
    // What the hollow hands over into the panel: the story tells it stays in the garden.
    receive("hollow_ring");
    if (HasFatalFailure())
        return;
    const auto& popup = dynamic_cast<const PopupMessage&>(object("story_popup"));
    EXPECT_TRUE(popup.getStatus() == PopupMessage::APPEARING || popup.getStatus() == PopupMessage::SHOWN);
    EXPECT_EQ(popup.block_.text_, StringManager::instance().strings_["story_hollow_keeps"]);
    ASSERT_EQ(shownOrder(), (std::vector<std::string>{"hollow_ring", "amulet#1", "feather", "acorn"}));
    const std::vector<std::string> fromTheGarden = {"amulet#1", "feather", "acorn"};

    load("moor", "moor", fromTheGarden.size());
    if (HasFatalFailure())
        return;
    EXPECT_EQ(shownOrder(), fromTheGarden) << "on the moor";
    // Two runes, one after the other: the later one first.
    receive("vault_rune");
    receive("cellar_rune");
    if (HasFatalFailure())
        return;
    std::vector<std::string> carried = {"cellar_rune", "vault_rune"};
    carried.insert(carried.end(), fromTheGarden.begin(), fromTheGarden.end());
    ASSERT_EQ(shownOrder(), carried);

    struct Stop {
        const char* level;
        const char* screen;
    };
    const Stop road[] = {{"cellar", "cellar"}, {"moor", "moor"},     {"workshop", "workshop"}, {"boards", "boards"},
                         {"mill", "mill"},     {"boards", "boards"}, {"moor", "moor"},         {"garden", "garden"}};
    for (const Stop& stop : road) {
        SCOPED_TRACE(stop.level);
        load(stop.level, stop.screen, carried.size());
        if (HasFatalFailure())
            return;
        EXPECT_EQ(shownOrder(), carried);
        EXPECT_EQ(firstSlot(), carried.front());
        // Saved and continued.
        click(MENU);
        ASSERT_EQ(scene(), "main_menu");
        click(CONTINUE);
        ASSERT_TRUE(framesUntil([&] { return scene() == stop.screen; }));
        frames(2);
        EXPECT_EQ(shownOrder(), carried) << "continued";
        EXPECT_EQ(firstSlot(), carried.front()) << "continued";
    }
    // A thing taken after a load goes before everything carried in.
    receive("boards_rune");
    if (HasFatalFailure())
        return;
    carried.insert(carried.begin(), "boards_rune");
    EXPECT_EQ(shownOrder(), carried);
    EXPECT_EQ(firstSlot(), "boards_rune");
}

// The relative luminance of a screen colour (sRGB), as contrast ratios are reckoned.
double luminance(const Rgba& colour)
{
    const auto linear = [](std::uint8_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

// The engine writes the tasks in pure red: drawn ink is red well above its other channels.
bool isInk(const Rgba& colour)
{
    return colour.r > 120 && colour.r > 2 * (colour.g + colour.b);
}

// The task list reads at a glance: its lines tall enough, in red that stands out from a
// tray that no room shows through.
TEST_F(PanelRoad, TheTasksAreWrittenLargeOnAnOpaqueDarkTray)
{
    startNewGameInTheCottage();
    if (HasFatalFailure())
        return;
    // The pointer on the panel's edge brings it up; on the tray right of the task lines it
    // keeps it there.
    const Spot onTheEdge{340, 756};
    const Spot onTheTray{340, 700};
    const auto raised = [&] {
        movePointer(onTheEdge);
        ASSERT_TRUE(framesUntil([] { return panel().getStatus() == UI::SHOWN; }));
        settlePointer(onTheTray);
        frames(2);
        ASSERT_EQ(panel().getStatus(), UI::SHOWN);
    };
    raised();
    if (HasFatalFailure())
        return;
    const std::vector<VT_Rect>& lines = panel().lines_;
    ASSERT_FALSE(lines.empty());
    const int left = static_cast<int>(lines.front().x);
    const int top = static_cast<int>(lines.front().y);
    const int right = left + 300;
    const int bottom = static_cast<int>(lines.back().y + lines.back().h);
    ASSERT_LT(right, onTheTray.x - 10);
    const tools::Image inTheCottage = screenshot();

    click(DOOR);
    ASSERT_EQ(scene(), "garden");
    raised();
    if (HasFatalFailure())
        return;
    const tools::Image inTheGarden = screenshot();

    // Another room behind, the same tray and lines: nothing shows through.
    int differing = 0;
    std::map<std::uint32_t, int> ground;
    Rgba brightestInk{0, 0, 0, 255};
    int inkRows = 0;
    for (int y = top; y < bottom; ++y) {
        bool inkInRow = false;
        for (int x = left; x < right; ++x) {
            const Rgba& a = inTheCottage.at(x, y);
            const Rgba& b = inTheGarden.at(x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
            if (isInk(a)) {
                inkInRow = inkInRow || y < top + static_cast<int>(lines.front().h) + 2;
                if (a.r > brightestInk.r)
                    brightestInk = a;
            } else {
                ++ground[(std::uint32_t(a.r) << 16) | (std::uint32_t(a.g) << 8) | a.b];
            }
        }
        inkRows += inkInRow;
    }
    EXPECT_EQ(differing, 0) << "the rooms show through the tray";
    // The first line's letters stand at least ten pixels tall.
    EXPECT_GE(inkRows, 10);
    ASSERT_FALSE(ground.empty());
    std::uint32_t mostCommon = ground.begin()->first;
    for (const auto& [colour, count] : ground)
        if (count > ground[mostCommon])
            mostCommon = colour;
    const Rgba tray{static_cast<std::uint8_t>(mostCommon >> 16), static_cast<std::uint8_t>(mostCommon >> 8),
                    static_cast<std::uint8_t>(mostCommon), 255};
    const double contrast = (luminance(brightestInk) + 0.05) / (luminance(tray) + 0.05);
    EXPECT_GE(contrast, 4.5) << "red " << int(brightestInk.r) << " on " << std::hex << mostCommon;
}

} // namespace
} // namespace vantor
