#include "builder/SampleBoards.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "builder/LevelBuilder.h"
#include "builder/SampleCursor.h"
#include "builder/SampleMill.h"
#include "builder/SampleStory.h"
#include "builder/SamplePointer.h"
#include "scene/core/EngineClasses.h"
#include "scene/logic/ObjectManager.h"
#include "scene/logic/Rule.h"
#include "scene/puzzles/PuzzleMozaic.h"
#include "scene/puzzles/PuzzlePhysicMaze.h"
#include "scene/puzzles/PuzzleSequence.h"
#include "scene/puzzles/PuzzleShift.h"

namespace vantor::tools {

namespace {

constexpr std::uint64_t LIVE = FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE;

// The mosaic: 3 columns of 4 tiles, 60 pixels wide, 70 apart, from (80, 150).
constexpr int MOSAIC_COLUMNS = 3;
constexpr int MOSAIC_ROWS = 4;

// The maze's board is centred on (800, 260); its floor runs 300 pixels under the ball,
// between two end walls, and the goal lies in the corner by the right one.
constexpr double MAZE_X = 800.0;
constexpr double MAZE_Y = 260.0;

// The picture at its own size, centred on (x, y).
void picture(Blitable& object, const std::string& file, double x, double y)
{
    if (!object.loadTexture(file))
        throw std::runtime_error("picture \"" + file + "\" is not in the textures pack");
    object.setPosition(x, y, 0.0);
}

void addMosaic(LevelBuilder& level, Scene& room)
{
    auto* mosaic = new PuzzleMozaic;
    mosaic->setName("board_mosaic");
    mosaic->setFlags(LIVE);
    mosaic->width_ = MOSAIC_COLUMNS;
    mosaic->height_ = MOSAIC_ROWS;
    for (int i = 0; i < MOSAIC_COLUMNS * MOSAIC_ROWS; ++i) {
        auto* tile = new PuzzleMozaicTile;
        tile->setName("mosaic_tile_" + std::to_string(i));
        picture(*tile, "moth.png", 80 + 70 * (i % MOSAIC_COLUMNS), 150 + 70 * (i / MOSAIC_COLUMNS));
        mosaic->addObject(tile, false);
    }
    mosaic->setParam("animTime", "300");
    level.add(room, mosaic);
}

void addMaze(LevelBuilder& level, Scene& room)
{
    auto* maze = new PuzzlePhysicMaze;
    maze->setName("board_maze");
    maze->setFlags(LIVE);
    // The board has no picture of its own: the room's ground shows through, and the walls
    // show in the physics debug view.
    maze->setPlacement(Vector5d(MAZE_X, MAZE_Y, 300, 300, 0));
    maze->setParam("gy", "10");
    auto* ball = new Blitable("maze_ball");
    picture(*ball, "wisp.png", 700, MAZE_Y + 44);
    ball->setPlacement(Vector5d(700, MAZE_Y + 44, 20, 20, 0));
    maze->actor_ = ball;
    maze->actorPosition_ = ball->getPosition();
    maze->physScale_ = 100.0;
    maze->fixPositions_ = {Vector5d(MAZE_X, MAZE_Y + 60, 300, 10, 0), Vector5d(MAZE_X - 145, MAZE_Y + 30, 10, 60, 0),
                           Vector5d(MAZE_X + 145, MAZE_Y + 30, 10, 60, 0)};
    maze->fixZone_ = Vector5d(MAZE_X + 115, MAZE_Y + 35, 60, 60, 0);
    level.add(room, maze);
}

// Three bells under the zones of a sequence rung in the order middle, right, left.
void addSequence(LevelBuilder& level, Scene& room)
{
    auto* sequence = new PuzzleSequence;
    sequence->setName("board_bells");
    sequence->setFlags(LIVE);
    const std::vector<int> order = {3, 1, 2};
    for (std::size_t k = 0; k < order.size(); ++k) {
        const double x = 330.0 + 100.0 * static_cast<double>(k);
        level.decoration(room, "bell_" + std::to_string(k), "lamp.png", x, 600);
        auto* zone = new DynamicObject("bell_zone_" + std::to_string(k));
        zone->setPlacement(Vector5d(x, 600, 60, 60, 0));
        sequence->addObject(zone, false);
        PuzzleSequence::zoneElement step;
        step.name_ = "bell_step_" + std::to_string(k);
        step.zones_.push_back(zone);
        step.num_ = order[k];
        sequence->elements_.push_back(step);
    }
    level.add(room, sequence);
}

// Three frames each showing one of three pictures; group k is right with picture k.
void addShift(LevelBuilder& level, Scene& room)
{
    auto* shift = new PuzzleShift;
    shift->setName("board_shift");
    shift->setFlags(LIVE);
    shift->setParam("changeTime", "300");
    const std::vector<std::string> pictures = {"lamp.png", "moth.png", "wisp.png"};
    const std::vector<std::int32_t> shownFirst = {1, 2, 0};
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        auto* group = new PuzzleShiftGroup;
        group->setName("shift_frame_" + std::to_string(k));
        group->setFlags(LIVE);
        for (std::size_t p = 0; p < pictures.size(); ++p) {
            auto* shown = new DynamicObject("shift_" + std::to_string(k) + "_" + std::to_string(p));
            picture(*shown, pictures[p], 700.0 + 100.0 * static_cast<double>(k), 600);
            if (static_cast<std::int32_t>(p) != shownFirst[k])
                shown->clearFlags(FLAG_VISIBLE);
            group->addObject(shown, false);
        }
        group->index_ = shownFirst[k];
        group->setResultName("shift_" + std::to_string(k) + "_" + std::to_string(k));
        shift->addObject(group, false);
    }
    level.add(room, shift);
}

} // namespace

void addBoardsSign(LevelBuilder& level, Scene& workshop)
{
    level.clickable(workshop, "boards_sign", "signpost.png", 110, 640);
    level.rule("boards_sign", ObjectEvent::LDownOpened, {"$game_load boards"});
}

bool writeBoardsLevel(const std::string& path)
{
    LevelBuilder level;
    Scene& room = level.scene("boards", "moor_bg.png", true);
    addMosaic(level, room);
    addMaze(level, room);
    addSequence(level, room);
    addShift(level, room);
    // Shuffled and set going once, when the room is first entered: a continued game keeps
    // the boards as the player left them.
    level.firstLoad({"$start board_mosaic", "$start board_maze"});
    for (const char* puzzle : {"mosaic", "maze", "bells", "shift"}) {
        const std::string name = std::string("board_") + puzzle;
        level.variable(std::string("boards.") + puzzle, "unsolved");
        level.rule(name, ObjectEvent::Done, {"$vset boards." + std::string(puzzle) + "=done"});
    }
    addMenuButton(level, room);
    addMillSign(level, room);
    addBoardsStory(level, room);
    // The four boards can be skipped from the panel.
    addPuzzleSkip(level);
    givePointerLooks();
    return level.write(path);
}

} // namespace vantor::tools
