#include "game/FarWalk.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "builder/SampleLever.h"
#include "scene/gameplay/DoorObject.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/Indicator.h"
#include "scene/gui/InventoryPosition.h"
#include "scene/gui/UI.h"
#include "scene/puzzles/PuzzleCircles.h"
#include "scene/puzzles/PuzzleCollector.h"
#include "scene/puzzles/PuzzleController.h"
#include "scene/puzzles/PuzzleGroup.h"
#include "scene/puzzles/PuzzleLock.h"
#include "scene/puzzles/PuzzleMozaic.h"
#include "scene/puzzles/PuzzleSequence.h"
#include "scene/puzzles/PuzzleShift.h"

namespace vantor::walk {

namespace {

constexpr double QUARTER = 1.5707963267948966;
constexpr double TWO_PI = 4.0 * QUARTER;
// A millstone's grips lie 50 pixels from its centre; a pointer step along the rim turns it
// at most half a radian.
constexpr double GRIP = 50.0;
constexpr double STEP = 0.5;
// The lever is carried once its button has been held 300 ms: 16 frames of 20 ms.
constexpr int HOLD_FRAMES = 16;
constexpr Spot LEVER_LOW{tools::LEVER_LOW.x, tools::LEVER_LOW.y};
constexpr Spot LEVER_HIGH{tools::LEVER_HIGH.x, tools::LEVER_HIGH.y};
// A bolt counts as lying in its frame this close to the frame's centre (pixels).
constexpr double IN_THE_FRAME = 8.0;
// Frames the bolts get to be caught: each is thrown again whenever it comes to rest.
constexpr int BOLT_PATIENCE = 600;

bool fatal()
{
    return ::testing::Test::HasFatalFailure();
}

bool inThePanel(const std::string& item)
{
    return SceneManager::getUI().hasInInventory(item);
}

Spot spotOf(const Placable& thing)
{
    const Vector5d at = thing.getPosition();
    return {static_cast<int>(std::lround(at.x_)), static_cast<int>(std::lround(at.y_))};
}

double xOf(const std::string& name)
{
    return dynamic_cast<Placable&>(MainRoad::object(name)).getPosition().x_;
}

// Waits for the variable to take the value; fails when it does not.
void becomes(MainRoad& road, const std::string& path, const std::string& value)
{
    road.framesUntil([&path, &value] { return MainRoad::variable(path) == value; });
    ASSERT_EQ(MainRoad::variable(path), value) << path;
}

// One step of a walk: a way to another screen, a puzzle solved, a rune waited for.
using Step = std::function<void(MainRoad&)>;

// Runs the steps in order up to the first fatal failure.
void inTurn(MainRoad& road, std::initializer_list<Step> steps)
{
    for (const Step& step : steps) {
        step(road);
        if (fatal())
            return;
    }
}

// The click on the spot opens the screen.
Step way(Spot at, std::string screen)
{
    return [at, screen](MainRoad& road) {
        road.click(at);
        ASSERT_EQ(MainRoad::scene(), screen);
    };
}

// The item comes into the panel.
Step runeArrives(std::string rune)
{
    return [rune](MainRoad& road) {
        road.framesUntil([&rune] { return inThePanel(rune); });
        ASSERT_TRUE(inThePanel(rune)) << rune;
    };
}

// Once the panel's skip charge is full: the skip button is offered while a puzzle of the
// screen is still to solve, and goes with the last one solved by play (within the few frames
// its rule takes).
Step skipOffered(bool offered)
{
    return [offered](MainRoad& road) {
        const auto& charge = dynamic_cast<const Indicator&>(MainRoad::object("_skip_indicator"));
        ASSERT_TRUE(road.framesUntil([&charge] {
            return charge.indicatorStatus_ == Indicator::FULL && charge.curTimer_ >= charge.maxTimer_;
        })) << "the skip never charged";
        // The rule that follows the last puzzle's end (the rune handed over) takes a few frames.
        road.framesUntil([offered] { return MainRoad::shown("_skip_button") == offered; }, 10);
        HintableMap inPlay{{PUZZLE_HINT_LEVEL, {}}};
        SceneManager::collectHintables(inPlay);
        std::string names;
        for (const Serializable* puzzle : inPlay[PUZZLE_HINT_LEVEL])
            names += " " + puzzle->getName();
        EXPECT_EQ(MainRoad::shown("_skip_button"), offered)
            << (offered ? "no SKIP with a puzzle left on " : "SKIP offered with nothing left on ") << MainRoad::scene()
            << "; in play:" << names;
    };
}

// ------------------------------------------------------------------------------- cellar

void openTheCellarDoor(MainRoad& road)
{
    auto& door = dynamic_cast<DoorObject&>(MainRoad::object("cellar_door"));
    ASSERT_TRUE(door.isLocked());
    takeIntoHand(road, CELLAR_KEY, "cellar_key");
    if (fatal())
        return;
    road.click(CELLAR_DOOR);
    ASSERT_FALSE(door.isLocked()) << "the key opens the lock";
    road.click(CELLAR_DOOR);
    road.framesUntil([&door] { return door.getStatus() == 3; });
    ASSERT_EQ(door.getStatus(), 3) << "the door swings open";
}

// ------------------------------------------------------------------------------ workshop

void watchTheLampSwingAndPushTheCart(MainRoad& road)
{
    const double hanging = xOf("swing_lamp");
    road.framesUntil([hanging] { return std::fabs(xOf("swing_lamp") - hanging) > 5.0; });
    ASSERT_GT(std::fabs(xOf("swing_lamp") - hanging), 5.0) << "the lamp swings";

    const Vector5d standing = dynamic_cast<Placable&>(MainRoad::object("cart")).getPosition();
    const auto moved = [standing] {
        const Vector5d now = dynamic_cast<Placable&>(MainRoad::object("cart")).getPosition();
        return std::fabs(now.x_ - standing.x_) + std::fabs(now.rho_ - standing.rho_) * 100.0;
    };
    road.click(CART);
    road.framesUntil([&moved] { return moved() > 10.0; });
    ASSERT_GT(moved(), 10.0) << "the cart rolls off when pushed";
}

// The board held tilted until the ball has rolled into its corner.
void rollTheMazeBall(MainRoad& road)
{
    const Spot grip = tiltTheMaze(road);
    road.framesUntil([] { return MainRoad::variable("boards.maze") == "done"; });
    MainRoad::press(grip, false);
    road.frames(1);
    ASSERT_EQ(MainRoad::variable("boards.maze"), "done") << "the ball reached its corner";
}

// ---------------------------------------------------------------------------------- mill

void hoistTheSack(MainRoad& road)
{
    carryTheLeverUp(road);
    if (fatal())
        return;
    road.click(LEVER_HIGH);
    ASSERT_EQ(MainRoad::variable("mill.lever"), "hoisted");
}

// Each bolt is thrown into its frame whenever it comes to rest and slides back out: a click
// on it while it lies in the frame catches it.
void catchTheBolts(MainRoad& road)
{
    auto& lock = dynamic_cast<PuzzleLock&>(MainRoad::object("mill_lock"));
    const auto allCaught = [&lock] {
        for (const PuzzleLockElement& element : lock.elementsList_)
            if (!element.isDone_)
                return false;
        return true;
    };
    for (int frame = 0; frame < BOLT_PATIENCE && !allCaught(); ++frame) {
        road.frames(1);
        for (const PuzzleLockElement& element : lock.elementsList_) {
            const auto& bolt = dynamic_cast<Placable&>(MainRoad::object(element.elementName_));
            if (!element.isDone_ && std::fabs(bolt.getPosition().x_ - element.fixZone_.x_) < IN_THE_FRAME) {
                road.click(spotOf(bolt));
                break;
            }
        }
        if (fatal())
            return;
    }
    ASSERT_TRUE(allCaught()) << "every bolt caught in its frame";
    becomes(road, "mill.lock", "done");
}

void lightTheCollectorsLamps(MainRoad& road)
{
    auto& collector = dynamic_cast<PuzzleCollector&>(MainRoad::object("loft_collector"));
    ASSERT_EQ(collector.elementList_.size(), std::size(COLLECTOR_LAMPS));
    for (std::size_t k = 0; k < collector.elementList_.size(); ++k) {
        takeAWisp(road);
        if (fatal())
            return;
        tap(road, COLLECTOR_LAMPS[k]);
        ASSERT_TRUE(collector.elementList_[k]->isDone()) << "lamp " << k;
    }
    becomes(road, "loft.collector", "done");
}

// Each group's things clicked one after another, well within the group's time.
void clearTheGroups(MainRoad& road)
{
    auto& groups = dynamic_cast<PuzzleGroups&>(MainRoad::object("loft_groups"));
    const std::span<const Spot> things[] = {GROUP_MOTHS, GROUP_WISPS, GROUP_LAMPS};
    ASSERT_EQ(groups.groups_.size(), std::size(things));
    for (std::size_t k = 0; k < std::size(things); ++k) {
        for (const Spot& thing : things[k])
            tap(road, thing);
        ASSERT_TRUE(groups.groups_[k].first.isDone()) << "group " << k;
    }
    becomes(road, "loft.groups", "done");
}

} // namespace

// ---------------------------------------------------------------------------- the moves

void layTheBellOnTheAltar(MainRoad& road)
{
    road.click(CHEST_LID);
    ASSERT_EQ(MainRoad::variable("cellar.chest"), "open");
    takeIntoHand(road, BELL, "bell");
    if (::testing::Test::HasFatalFailure())
        return;
    road.click(ALTAR);
    ASSERT_EQ(MainRoad::variable("cellar.altar"), "done");
}

void tap(MainRoad& road, Spot at, Uint8 which)
{
    MainRoad::movePointer(at);
    road.frames(1);
    MainRoad::press(at, true, which);
    road.frames(1);
    MainRoad::press(at, false, which);
    road.frames(1);
}

void showInThePanel(MainRoad& road, const std::string& item, Spot& at)
{
    UI& panel = SceneManager::getUI();
    const CollectObject* carried = panel.findInInventory(item);
    ASSERT_NE(carried, nullptr) << item << " is not carried";
    MainRoad::movePointer(PANEL_EDGE);
    ASSERT_TRUE(road.framesUntil([&panel] { return panel.getStatus() == 3; })) << "the panel stayed out";
    const auto index = static_cast<std::int32_t>(
        std::find(panel.inventory_.begin(), panel.inventory_.end(), carried) - panel.inventory_.begin());
    // The row turns one place a click, and the arrows hold the panel in.
    for (std::size_t turns = 0; turns <= panel.inventory_.size() && panel.findPosition(carried) == nullptr; ++turns)
        road.click(index < panel.cursor_ ? PANEL_BACK : PANEL_FORTH);
    const InventoryPosition* slot = panel.findPosition(carried);
    ASSERT_NE(slot, nullptr) << "the arrows never showed " << item;
    EXPECT_EQ(panel.getStatus(), 3) << "the panel went out";
    at = spotOf(*slot);
}

void takeIntoHand(MainRoad& road, Spot at, const std::string& item)
{
    UI& panel = SceneManager::getUI();
    road.click(at);
    road.framesUntil([&item] { return inThePanel(item); });
    ASSERT_TRUE(panel.hasInInventory(item)) << item;
    road.framesUntil([&panel] { return panel.getStatus() == 3; });
    road.frames(2);
    // Other items may lie in the panel before it: its own slot is looked up.
    const InventoryPosition* slot = panel.findPosition(panel.findInInventory(item));
    ASSERT_NE(slot, nullptr) << item << " shows in no slot";
    road.click(spotOf(*slot));
    ASSERT_NE(Cursor::getDragged(), nullptr) << item;
    ASSERT_EQ(Cursor::getDragged()->getName(), item);
}

void turnTheMosaicUpright(MainRoad& road)
{
    auto& mosaic = dynamic_cast<PuzzleMozaic&>(MainRoad::object("board_mosaic"));
    const auto tile = [&mosaic](std::size_t i) -> PuzzleMozaicTile& {
        return dynamic_cast<PuzzleMozaicTile&>(*mosaic.objects_[i]);
    };
    // The tiles start turned at random: how far each stands from upright is read off it.
    std::vector<int> clicksLeft;
    for (std::size_t i = 0; i < mosaic.objects_.size(); ++i) {
        const int quarters = static_cast<int>(std::lround(tile(i).getPosition().rho_ / QUARTER)) % 4;
        clicksLeft.push_back((4 - quarters) % 4);
    }
    const auto resting = [&mosaic, &tile] {
        for (std::size_t i = 0; i < mosaic.objects_.size(); ++i)
            if (tile(i).tileStatus_ != PuzzleMozaicTile::TILE_RESTING)
                return false;
        return true;
    };
    // A click on a turning tile would turn it back: every tile ends its turn before the next
    // round.
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < clicksLeft.size(); ++i)
            if (clicksLeft[i] > round) {
                EXPECT_EQ(MainRoad::variable("boards.mosaic"), "unsolved") << "done before the last turn";
                tap(road, mosaicTile(static_cast<int>(i)));
            }
        road.framesUntil(resting);
        ASSERT_TRUE(resting()) << "round " << round;
    }
    becomes(road, "boards.mosaic", "done");
}

Spot tiltTheMaze(MainRoad& road)
{
    const Spot grip{MAZE_CENTRE.x + 100, MAZE_CENTRE.y};
    MainRoad::movePointer(grip);
    road.frames(1);
    MainRoad::press(grip, true);
    road.frames(1);
    for (int step = 1; step <= 9; ++step) {
        const double a = step * QUARTER / 45.0;
        MainRoad::movePointer({MAZE_CENTRE.x + static_cast<int>(std::lround(100 * std::cos(a))),
                               MAZE_CENTRE.y + static_cast<int>(std::lround(100 * std::sin(a)))});
        road.frames(1);
    }
    return grip;
}

void ringTheBells(MainRoad& road)
{
    // The bells' zones are the puzzle's children in the order of the spots; each keeps its
    // place in the ringing order.
    auto& bells = dynamic_cast<PuzzleSequence&>(MainRoad::object("board_bells"));
    ASSERT_EQ(bells.elements_.size(), std::size(BELLS));
    for (std::int32_t due = 1; due <= static_cast<std::int32_t>(bells.elements_.size()); ++due)
        for (std::size_t k = 0; k < bells.elements_.size(); ++k)
            if (bells.elements_[k].num_ == due)
                road.click(BELLS[k]);
    ASSERT_EQ(MainRoad::variable("boards.bells"), "done");
}

void sortTheFrames(MainRoad& road)
{
    auto& shift = dynamic_cast<PuzzleShift&>(MainRoad::object("board_shift"));
    ASSERT_EQ(shift.objects_.size(), std::size(FRAMES));
    const auto shows = [&shift](std::size_t k) {
        return dynamic_cast<PuzzleShiftGroup&>(*shift.objects_[k]).getIndex();
    };
    // Frame k is right with picture k: each frame in turn gets its picture from the frame
    // that shows it.
    for (std::size_t k = 0; k < shift.objects_.size(); ++k) {
        for (std::size_t j = k + 1; j < shift.objects_.size() && shows(k) != static_cast<std::int32_t>(k); ++j)
            if (shows(j) == static_cast<std::int32_t>(k)) {
                road.click(FRAMES[k]);
                road.click(FRAMES[j]);
                road.framesUntil([&shift] { return shift.blockTimer_ <= 0; });
            }
        ASSERT_EQ(shows(k), static_cast<std::int32_t>(k)) << "frame " << k;
    }
    becomes(road, "boards.shift", "done");
}

void turnMillstone(MainRoad& road, Spot centre, double sweep)
{
    const auto onRim = [centre](double a) {
        return Spot{centre.x + static_cast<int>(std::lround(GRIP * std::cos(a))),
                    centre.y + static_cast<int>(std::lround(GRIP * std::sin(a)))};
    };
    MainRoad::movePointer(onRim(0.0));
    road.frames(1);
    MainRoad::press(onRim(0.0), true);
    road.frames(1);
    const int steps = static_cast<int>(std::ceil(std::fabs(sweep) / STEP));
    for (int s = 1; s <= steps; ++s) {
        MainRoad::movePointer(onRim(sweep * s / steps));
        road.frames(1);
    }
    MainRoad::press(onRim(sweep), false);
    road.frames(2);
}

void turnTheMillstonesHome(MainRoad& road)
{
    auto& stones = dynamic_cast<PuzzleCircles&>(MainRoad::object("mill_circles"));
    ASSERT_EQ(stones.circles_.size(), std::size(MILLSTONES));
    for (std::size_t k = 0; k < stones.circles_.size(); ++k) {
        if (stones.circles_[k].second)
            continue;
        EXPECT_EQ(MainRoad::variable("mill.circles"), "unsolved") << "done before the last stone";
        const double rho = stones.circles_[k].first->getPosition().rho_;
        turnMillstone(road, MILLSTONES[k], TWO_PI - rho);
        ASSERT_TRUE(stones.circles_[k].second) << "millstone " << k << " is home";
    }
    becomes(road, "mill.circles", "done");
}

void carryTheLeverUp(MainRoad& road)
{
    MainRoad::movePointer(LEVER_LOW);
    road.frames(1);
    MainRoad::press(LEVER_LOW, true);
    road.frames(HOLD_FRAMES);
    // Off to the side on the way: the lever follows the pointer up and down only.
    for (int step = 1; step <= 4; ++step) {
        MainRoad::movePointer({LEVER_LOW.x + 40, LEVER_LOW.y + (LEVER_HIGH.y - LEVER_LOW.y) * step / 4 - 10});
        road.frames(1);
    }
    EXPECT_EQ(dynamic_cast<Placable&>(MainRoad::object("mill_lever")).getPosition().x_, LEVER_LOW.x)
        << "it moves up and down only";
    MainRoad::press({LEVER_LOW.x + 40, LEVER_HIGH.y - 10}, false);
    road.frames(2);
    ASSERT_EQ(dynamic_cast<PuzzleController&>(MainRoad::object("mill_lever")).zoneIndex_, 2) << "in the upper slot";
}

void takeAWisp(MainRoad& road)
{
    auto& collector = dynamic_cast<PuzzleCollector&>(MainRoad::object("loft_collector"));
    tap(road, LOFT_MOTH);
    ASSERT_EQ(collector.status_, PuzzleCollector::TOOL_CARRIED);
    tap(road, LOFT_GATE);
    ASSERT_EQ(collector.status_, PuzzleCollector::SOURCE_ANIMATING);
    road.framesUntil([&collector] { return collector.status_ != PuzzleCollector::SOURCE_ANIMATING; });
    ASSERT_EQ(collector.status_, PuzzleCollector::ITEM_READY);
    tap(road, LOFT_WISP);
    ASSERT_EQ(collector.status_, PuzzleCollector::ITEM_CARRIED);
}

// ---------------------------------------------------------------------------- the steps

void playTheCellar(MainRoad& road)
{
    ASSERT_EQ(MainRoad::scene(), "moor");
    inTurn(road, {way(CELLAR_SIGN, "cellar"), openTheCellarDoor, layTheBellOnTheAltar, runeArrives("cellar_rune"),
                  way(CELLAR_TO_MOOR, "moor")});
}

void playTheWorkshopAndBoards(MainRoad& road)
{
    ASSERT_EQ(MainRoad::scene(), "moor");
    inTurn(road, {way(WORKSHOP_SIGN, "workshop"), watchTheLampSwingAndPushTheCart, way(BOARDS_SIGN, "boards"),
                  turnTheMosaicUpright, rollTheMazeBall, ringTheBells, skipOffered(true), sortTheFrames,
                  runeArrives("boards_rune"), skipOffered(false)});
}

void playTheMill(MainRoad& road)
{
    ASSERT_EQ(MainRoad::scene(), "boards");
    inTurn(road, {way(MILL_SIGN, "mill"), turnTheMillstonesHome, hoistTheSack, skipOffered(true), catchTheBolts,
                  skipOffered(false), way(MILL_LADDER, "loft"), lightTheCollectorsLamps, skipOffered(true),
                  clearTheGroups, runeArrives("mill_rune"), skipOffered(false), way(LOFT_LADDER, "mill"),
                  way(MILL_BACK, "boards"), way(BOARDS_TO_WORKSHOP, "workshop"), way(WORKSHOP_TO_MOOR, "moor")});
}

} // namespace vantor::walk
