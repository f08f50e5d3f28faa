#include "builder/SampleBoards.h"

#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "builder/LevelBuilder.h"
#include "builder/Painter.h"
#include "builder/SampleCursor.h"
#include "builder/SampleLevels.h"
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

using paint::rgb;
constexpr Rgba CLEAR{0, 0, 0, 0};

// --- pictures ---

constexpr int TILE = 60;
// The mosaic's tile of that index (row by row), or its whole picture.
std::string tilePicture(int i)
{
    return "mosaic_" + std::to_string(i) + ".png";
}

// The mosaic's picture, whole: the moor at night under a crescent moon, the standing stones
// on the skyline and a path winding up to them, in a gilt border. 3 by 4 tiles.
Image mosaicPicture()
{
    const int w = MOSAIC_COLUMNS * TILE;
    const int h = MOSAIC_ROWS * TILE;
    Image image(w, h, rgb(0x000000));
    paint::verticalGradient(image, 0, 0, w, 150, rgb(0x0E1440), rgb(0x5A3A6A));
    paint::speckle(image, 0, 0, w, 110, 40, 101, rgb(0xFFFFFF, 220));
    paint::fillDisc(image, 138, 40, 22, rgb(0xF3F0DC));
    paint::fillDisc(image, 128, 34, 20, rgb(0x16184A)); // the crescent's shadow
    paint::fillBelow(image, [](int x) { return 140.0 + 10.0 * std::sin(x * 0.05); }, rgb(0x3A4A30));
    for (const auto& [x, top] : {std::pair{30, 104}, std::pair{62, 92}, std::pair{100, 98}, std::pair{136, 110}})
        paint::fillRoundedRect(image, x, top, 18, 150 - top, 6, rgb(0x6E6C72));
    paint::fillRect(image, 0, 150, w, h - 150, rgb(0x2E3A24));
    paint::speckle(image, 0, 160, w, h - 160, 120, 103, rgb(0x8A4A8A, 200)); // heather
    paint::fillTriangle(image, 70, h, 120, h, 88, 150, rgb(0xC8B890));
    paint::strokeRoundedRect(image, 0, 0, w, h, 6, 5, rgb(0xC9A040));
    return image;
}

// One tile cut from the mosaic's picture, with light on its upper and left edges and shade
// on the others, so that a tile turned from upright shows it.
Image mosaicTile(const Image& whole, int i)
{
    const int x0 = (i % MOSAIC_COLUMNS) * TILE;
    const int y0 = (i / MOSAIC_COLUMNS) * TILE;
    Image tile(TILE, TILE);
    for (int y = 0; y < TILE; ++y)
        for (int x = 0; x < TILE; ++x)
            tile.at(x, y) = whole.at(x0 + x, y0 + y);
    paint::fillRect(tile, 0, 0, TILE, 3, rgb(0xFFFFFF, 110));
    paint::fillRect(tile, 0, 0, 3, TILE, rgb(0xFFFFFF, 110));
    paint::fillRect(tile, 0, TILE - 3, TILE, 3, rgb(0x000000, 120));
    paint::fillRect(tile, TILE - 3, 0, 3, TILE, rgb(0x000000, 120));
    return tile;
}

// The maze's board: a round tray of wood whose channel runs across its lower half between
// two end walls (the walls the puzzle keeps), with the cup the ball must reach by the right
// one. It turns with the board.
constexpr int MAZE_BOARD = 300;
constexpr int MAZE_CUP_X = MAZE_BOARD / 2 + MAZE_CUP.x;
constexpr int MAZE_CUP_Y = MAZE_BOARD / 2 + MAZE_CUP.y;
Image mazeBoard()
{
    Image image(MAZE_BOARD, MAZE_BOARD, CLEAR);
    paint::fillDisc(image, 150, 150, 149, rgb(0x3A2414));
    paint::fillDisc(image, 150, 150, 140, rgb(0x8A6236));
    for (int r = 30; r < 140; r += 22)
        paint::strokeRoundedRect(image, 150 - r, 150 - r, 2 * r, 2 * r, r, 1, rgb(0x6A4A2A, 120));
    paint::fillRect(image, 10, 150, 280, 56, rgb(0x5A3A1E)); // the channel's floor seen from above
    paint::fillRect(image, 0, 205, 300, 10, rgb(0xC9A040));  // the floor the ball rolls on
    paint::fillRect(image, 0, 150, 10, 60, rgb(0xC9A040));   // the end walls
    paint::fillRect(image, 290, 150, 10, 60, rgb(0xC9A040));
    paint::fillDisc(image, MAZE_CUP_X, MAZE_CUP_Y, 15, rgb(0x1A1008)); // the cup
    paint::strokeRoundedRect(image, MAZE_CUP_X - 15, MAZE_CUP_Y - 15, 30, 30, 15, 3, rgb(0xF0D070));
    return image;
}

// A steel marble centred on (cx, cy): the maze's ball.
void drawMarble(Image& image, double cx, double cy)
{
    paint::fillDisc(image, cx, cy, 9.5, rgb(0x6A707A));
    paint::fillDisc(image, cx, cy, 7, rgb(0xA8B0BC));
    paint::fillDisc(image, cx - 3, cy - 3, 3, rgb(0xF0F4F8));
}

Image marble()
{
    Image image(20, 20, CLEAR);
    drawMarble(image, 10, 10);
    return image;
}

// The ball at rest in the cup, on a clear picture of the board's size: laid over the board,
// it turns with it.
Image marbleInTheCup()
{
    Image image(MAZE_BOARD, MAZE_BOARD, CLEAR);
    paint::fillDisc(image, MAZE_CUP_X, MAZE_CUP_Y + 3, 9, rgb(0x000000, 110)); // its shadow in the cup
    drawMarble(image, MAZE_CUP_X, MAZE_CUP_Y);
    return image;
}

// The three bells, left to right, lowest note first: each one's size (the half width of its
// mouth, pixels; smaller for a higher note), its metal, and its place in the order they
// must be rung (1 first): the middle one, the right one, the left one.
constexpr double BELL_SIZES[] = {30, 24, 18};
constexpr std::uint32_t BELL_METALS[] = {0xB8862A, 0xC89A3A, 0xD8B050};
constexpr int BELL_ORDER[] = {3, 1, 2};

// A bell's body with its mouth's middle at (cx, bottom).
void drawBell(Image& image, double cx, double bottom, double size, Rgba metal)
{
    const double top = bottom - 2.2 * size;
    paint::fillDisc(image, cx, top + size * 0.7, size * 0.7, metal);
    paint::fillTriangle(image, cx - size, bottom, cx + size, bottom, cx, top + size * 0.4, metal);
    paint::fillEllipse(image, cx, bottom, size, size * 0.22, paint::mix(metal, rgb(0x000000), 0.3));
    paint::fillDisc(image, cx, bottom + size * 0.25, size * 0.2, rgb(0x3A2A18));
}

// A bell hanging from its rope.
Image hangingBell(double size, Rgba metal)
{
    Image image(70, 96, CLEAR);
    const double bottom = 84;
    const double top = bottom - 2.2 * size;
    paint::line(image, 35, 0, 35, top + 4, 3, rgb(0xB89A6A));
    drawBell(image, 35, bottom, size, metal);
    paint::line(image, 35 - size * 0.45, top + size, 35 - size * 0.7, bottom - 4, 3, rgb(0xFFFFFF, 90));
    return image;
}

// The bells' clue, a brass plate on the wall above their beam: the three bells drawn in the
// order they are to be rung, each to its own size, with as many pips above it as its turn
// and an arrow from each to the next, so that the order reads without their sound.
constexpr int BELLS_CLUE_X = 430;
constexpr int BELLS_CLUE_Y = 470;
constexpr int CLUE_W = 200;
constexpr int CLUE_H = 80;
constexpr double CLUE_SCALE = 0.7;
Image bellsClue()
{
    Image image(CLUE_W, CLUE_H, CLEAR);
    paint::fillRoundedRect(image, 0, 0, CLUE_W, CLUE_H, 8, rgb(0x3A2616));
    paint::strokeRoundedRect(image, 0, 0, CLUE_W, CLUE_H, 8, 3, rgb(0xC9A040));
    const Rgba engraved = rgb(0xE8C878);
    for (int turn = 1; turn <= 3; ++turn) {
        int bell = 0;
        while (BELL_ORDER[bell] != turn)
            ++bell;
        const double cx = CLUE_W * (2 * turn - 1) / 6.0;
        drawBell(image, cx, CLUE_H - 14, BELL_SIZES[bell] * CLUE_SCALE, engraved);
        for (int pip = 0; pip < turn; ++pip)
            paint::fillDisc(image, cx + 8.0 * (pip - (turn - 1) / 2.0), 9, 2.5, engraved);
        if (turn < 3)
            paint::fillTriangle(image, cx + 28, CLUE_H - 36, cx + 28, CLUE_H - 24, cx + 38, CLUE_H - 30, engraved);
    }
    return image;
}

// The view the three frames make together when each shows its own third: night turning to
// dawn from left to right over the hills, the full moon standing on the first join and the
// sun rising on the second, and a river falling across the whole. Each join cuts a disc of
// its own in two and the sky's colour and the river's height run on across it, so that the
// thirds join only in their order: any other leaves a moon or a sun cut off, or a step in
// the sky and the river.
constexpr int VIEW_W = 78;
constexpr int VIEW_H = 70;
Image framedThird(int third)
{
    Image view(3 * VIEW_W, VIEW_H, rgb(0x000000));
    for (int x = 0; x < view.width; ++x) {
        const double dawn = x / (view.width - 1.0);
        paint::verticalGradient(view, x, 0, 1, VIEW_H, paint::mix(rgb(0x0C1238), rgb(0xD8704A), dawn),
                                paint::mix(rgb(0x2A3A78), rgb(0xF8C478), dawn));
    }
    paint::speckle(view, 0, 0, VIEW_W, 40, 14, 107, rgb(0xFFFFFF, 200));
    paint::radialGlow(view, VIEW_W, 20, 24, rgb(0xE8ECFF, 110));
    paint::fillDisc(view, VIEW_W, 20, 12, rgb(0xF2F0E0));
    paint::fillDisc(view, VIEW_W - 4, 17, 3, rgb(0xD0CCB8));
    paint::radialGlow(view, 2 * VIEW_W, 44, 40, rgb(0xFFE0A0, 170));
    paint::fillDisc(view, 2 * VIEW_W, 44, 17, rgb(0xFFE8B0));
    paint::fillBelow(view, [](int x) { return 48.0 + 8.0 * std::sin(x * 0.045 + 0.6); }, rgb(0x3A5A3A));
    paint::fillBelow(view, [](int x) { return 58.0 + 4.0 * std::sin(x * 0.08); }, rgb(0x2A4430));
    paint::line(view, 0, 52, view.width, 68, 5, rgb(0x6A9AC8));
    Image image(VIEW_W + 12, VIEW_H + 12, CLEAR);
    paint::fillRect(image, 0, 0, image.width, image.height, rgb(0xB08A3E));
    paint::strokeRoundedRect(image, 0, 0, image.width, image.height, 2, 2, rgb(0x5E4518));
    for (int y = 0; y < VIEW_H; ++y)
        for (int x = 0; x < VIEW_W; ++x)
            image.at(x + 6, y + 6) = view.at(third * VIEW_W + x, y);
    return image;
}

// The light a board gives once it is set right, from behind it: a warm glow, strongest in
// its middle, that reads without the bells' sound and without the view looked at closely.
Image boardLight(int w, int h)
{
    Image image(w, h, CLEAR);
    const double rx = w / 2.0;
    const double ry = h / 2.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double d = std::hypot((x + 0.5 - rx) / rx, (y + 0.5 - ry) / ry);
            if (d < 1.0)
                image.at(x, y) = rgb(0xFFD878, static_cast<std::uint8_t>(230.0 * std::pow(1.0 - d, 0.8)));
        }
    return image;
}

// Every board shows that it is right by a light behind it, as the room's one sign of a board
// done: the mosaic in its frame, the maze's round board, the bells and the frames.
struct BoardLight {
    const char* puzzle;
    const char* name;
    int x;
    int y;
    int w;
    int h;
};
constexpr BoardLight MOSAIC_LIGHT{"mosaic", "mosaic_light", 150, 250, 340, 400};
constexpr BoardLight MAZE_LIGHT{"maze", "maze_light", 800, 260, 440, 440};
constexpr BoardLight BELLS_LIGHT{"bells", "bells_light", 430, 594, 380, 170};
constexpr BoardLight FRAMES_LIGHT{"shift", "frames_light", 800, 600, 410, 190};
constexpr BoardLight BOARD_LIGHTS[] = {MOSAIC_LIGHT, MAZE_LIGHT, BELLS_LIGHT, FRAMES_LIGHT};
constexpr int BOARD_LIGHT_FADE_MS = 400;

std::string lightPicture(const BoardLight& light)
{
    return std::string(light.name) + ".png";
}

// The light, out of sight behind what is added after it until its board is right.
void addBoardLight(LevelBuilder& level, Scene& room, const BoardLight& light)
{
    level.decoration(room, light.name, lightPicture(light), light.x, light.y, false);
}

// The three bells' pictures, and the pictures that show the thirds of the view.
constexpr const char* BELL_PICTURES[] = {"bell_low.png", "bell_middle.png", "bell_high.png"};
constexpr const char* THIRD_PICTURES[] = {"view_left.png", "view_middle.png", "view_right.png"};

// The picture at its own size, centred on (x, y).
void picture(Blitable& object, const std::string& file, double x, double y)
{
    if (!object.loadTexture(file))
        throw std::runtime_error("picture \"" + file + "\" is not in the textures pack");
    object.setPosition(x, y, 0.0);
}

void addMosaic(LevelBuilder& level, Scene& room)
{
    addBoardLight(level, room, MOSAIC_LIGHT);
    auto* mosaic = new PuzzleMozaic;
    mosaic->setName("board_mosaic");
    mosaic->setFlags(LIVE);
    mosaic->width_ = MOSAIC_COLUMNS;
    mosaic->height_ = MOSAIC_ROWS;
    for (int i = 0; i < MOSAIC_COLUMNS * MOSAIC_ROWS; ++i) {
        auto* tile = new PuzzleMozaicTile;
        tile->setName("mosaic_tile_" + std::to_string(i));
        picture(*tile, tilePicture(i), 80 + 70 * (i % MOSAIC_COLUMNS), 150 + 70 * (i / MOSAIC_COLUMNS));
        mosaic->addObject(tile, false);
    }
    mosaic->setParam("animTime", "300");
    level.add(room, mosaic);
}

void addMaze(LevelBuilder& level, Scene& room)
{
    addBoardLight(level, room, MAZE_LIGHT);
    auto* maze = new PuzzlePhysicMaze;
    maze->setName("board_maze");
    maze->setFlags(LIVE);
    // The board's picture shows its walls and its cup, and turns with it.
    picture(*maze, "maze_board.png", MAZE_X, MAZE_Y);
    // Laid over it, not drawn until the ball is home: the ball at rest in the cup, which
    // stays there once the rolling ball has faded into it, and turns with the board.
    auto* home = new Blitable("maze_ball_home");
    picture(*home, "maze_ball_home.png", MAZE_X, MAZE_Y);
    maze->addOverlay(home, false);
    maze->useCustomArea_ = false;
    maze->setParam("gy", "10");
    auto* ball = new Blitable("maze_ball");
    picture(*ball, "maze_ball.png", 700, MAZE_Y + 44);
    ball->setPlacement(Vector5d(700, MAZE_Y + 44, 20, 20, 0));
    maze->actor_ = ball;
    maze->actorPosition_ = ball->getPosition();
    maze->physScale_ = 100.0;
    maze->fixPositions_ = {Vector5d(MAZE_X, MAZE_Y + 60, 300, 10, 0), Vector5d(MAZE_X - 145, MAZE_Y + 30, 10, 60, 0),
                           Vector5d(MAZE_X + 145, MAZE_Y + 30, 10, 60, 0)};
    // The goal: a square round the cup, reaching a little higher, so that the ball rolled
    // against the end wall counts as home.
    maze->fixZone_ = Vector5d(MAZE_X + MAZE_CUP.x, MAZE_Y + MAZE_CUP.y - 5, 60, 60, 0);
    level.add(room, maze);
}

// Three bells under the zones of a sequence rung in the order middle, right, left, and their
// clue on the wall above.
void addSequence(LevelBuilder& level, Scene& room)
{
    auto* sequence = new PuzzleSequence;
    sequence->setName("board_bells");
    sequence->setFlags(LIVE);
    addBoardLight(level, room, BELLS_LIGHT);
    level.decoration(room, "bells_clue", "bells_clue.png", BELLS_CLUE_X, BELLS_CLUE_Y);
    for (std::size_t k = 0; k < std::size(BELL_ORDER); ++k) {
        const double x = 330.0 + 100.0 * static_cast<double>(k);
        level.decoration(room, "bell_" + std::to_string(k), BELL_PICTURES[k], x, 600);
        auto* zone = new DynamicObject("bell_zone_" + std::to_string(k));
        zone->setPlacement(Vector5d(x, 600, 60, 60, 0));
        sequence->addObject(zone, false);
        PuzzleSequence::zoneElement step;
        step.name_ = "bell_step_" + std::to_string(k);
        step.zones_.push_back(zone);
        step.num_ = BELL_ORDER[k];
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
    addBoardLight(level, room, FRAMES_LIGHT);
    const std::vector<std::string> pictures(std::begin(THIRD_PICTURES), std::end(THIRD_PICTURES));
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
    // On the post of the signs at the left.
    level.clickable(workshop, "boards_sign", "way_boards.png", 131, 616);
    level.rule("boards_sign", ObjectEvent::LDownOpened, {"$game_load boards"});
}

bool writeBoardsLevel(const std::string& path)
{
    LevelBuilder level;
    Scene& room = level.scene("boards", "boards_bg.png", true);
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
    // A board's light comes on as it becomes right, and again each time the room shows it
    // right (entered again, or skipped); the maze shows its ball home in the cup as well.
    for (const BoardLight& light : BOARD_LIGHTS) {
        const std::string on =
            "$replacef " + std::string(light.name) + "{time=" + std::to_string(BOARD_LIGHT_FADE_MS) + "}";
        LevelBuilder::alsoOn(std::string("board_") + light.puzzle, ObjectEvent::Done, {on});
    }
    LevelBuilder::alsoOn("board_maze", ObjectEvent::Done, {"$option board_maze.overlay_on=0"});
    addMenuButton(level, room);
    addMillSign(level, room);
    addBoardsStory(level, room);
    // The four boards can be skipped from the panel.
    addPuzzleSkip(level);
    givePointerLooks();
    return writeSampleLevel(level, path);
}

std::vector<std::pair<std::string, Image>> drawBoardsPictures()
{
    std::vector<std::pair<std::string, Image>> pictures;
    const Image whole = mosaicPicture();
    for (int i = 0; i < MOSAIC_COLUMNS * MOSAIC_ROWS; ++i)
        pictures.emplace_back(tilePicture(i), mosaicTile(whole, i));
    pictures.emplace_back("maze_board.png", mazeBoard());
    pictures.emplace_back("maze_ball.png", marble());
    pictures.emplace_back("maze_ball_home.png", marbleInTheCup());
    for (std::size_t k = 0; k < std::size(BELL_PICTURES); ++k)
        pictures.emplace_back(BELL_PICTURES[k], hangingBell(BELL_SIZES[k], rgb(BELL_METALS[k])));
    pictures.emplace_back("bells_clue.png", bellsClue());
    for (int third = 0; third < 3; ++third)
        pictures.emplace_back(THIRD_PICTURES[third], framedThird(third));
    for (const BoardLight& light : BOARD_LIGHTS)
        pictures.emplace_back(lightPicture(light), boardLight(light.w, light.h));
    return pictures;
}

} // namespace vantor::tools
