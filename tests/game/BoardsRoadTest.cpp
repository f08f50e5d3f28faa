#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "builder/SampleBoards.h"
#include "game/FarWalk.h"
#include "game/KeptScreens.h"
#include "game/MainRoad.h"
#include "game/ScreenCompare.h"
#include "game/StorySpots.h"
#include "scene/logic/TaskManager.h"
#include "scene/object/Stepper.h"
#include "scene/puzzles/PuzzleMozaic.h"
#include "scene/puzzles/PuzzlePhysicMaze.h"
#include "scene/puzzles/PuzzleSequence.h"
#include "scene/puzzles/PuzzleShift.h"

// The sample's boards room, played through the real program: each of its four puzzles is
// solved by clicks and drags alone.
namespace vantor {
namespace {

// A tile's quarter turn takes 300 ms, an exchange blocks clicks as long: 15 frames.
constexpr int TURN_FRAMES = 16;

class BoardsRoad : public MainRoad {
protected:
    void enterTheBoards()
    {
        startNewGameOnTheMoor();
        if (HasFatalFailure())
            return;
        click(WORKSHOP_SIGN);
        ASSERT_EQ(scene(), "workshop");
        click(BOARDS_SIGN);
        ASSERT_EQ(scene(), "boards");
    }
    static std::string solved(const std::string& puzzle) { return variable("boards." + puzzle); }
    // The light behind a board, come on in full.
    static bool lit(const std::string& light) { return shown(light) && object(light).getOpacity() > 0.99f; }
    // The lights of the boards, in the room's order.
    static constexpr const char* LIGHTS[] = {"mosaic_light", "maze_light", "bells_light", "frames_light"};
    // The names of the lights that are on at all.
    static std::vector<std::string> lightsOn()
    {
        std::vector<std::string> on;
        for (const char* light : LIGHTS)
            if (shown(light))
                on.emplace_back(light);
        return on;
    }
    static bool allLit()
    {
        return std::all_of(std::begin(LIGHTS), std::end(LIGHTS), [](const char* light) { return lit(light); });
    }
    static PuzzlePhysicMaze& maze() { return dynamic_cast<PuzzlePhysicMaze&>(object("board_maze")); }
    // The frame shown last has a steel ball in the middle of the maze's cup, wherever the board
    // has turned it: its light steel, not the cup's dark hollow (nor the wood around it).
    void expectTheBallInTheCup(bool drawn)
    {
        movePointer(POINTER_AT_REST);
        frames(2);
        const Vector5d board = maze().getPosition();
        const double c = std::cos(board.rho_);
        const double s = std::sin(board.rho_);
        const int x = static_cast<int>(std::lround(board.x_ + tools::MAZE_CUP.x * c - tools::MAZE_CUP.y * s));
        const int y = static_cast<int>(std::lround(board.y_ + tools::MAZE_CUP.x * s + tools::MAZE_CUP.y * c));
        const tools::Image screen = screenshot();
        int light = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const tools::Rgba& pixel = screen.at(x + dx, y + dy);
                light += pixel.b > 150 && pixel.g > 140 ? 1 : 0; // steel is bluish grey, the wood brown
            }
        if (drawn)
            EXPECT_EQ(light, 25) << "no ball in the cup at " << x << ", " << y;
        else
            EXPECT_EQ(light, 0) << "a ball in the cup at " << x << ", " << y;
    }

    // Each board as a continued game must find it: its pieces, whether it runs and whether
    // it is done, and the room's variables. (The maze's ball is compared on its own: it
    // rests in a world built afresh on loading.)
    static std::vector<std::string> boards()
    {
        std::vector<std::string> state;
        const auto& mosaic = dynamic_cast<PuzzleMozaic&>(object("board_mosaic"));
        state.push_back("mosaic running " + std::to_string(mosaic.active_));
        for (Serializable* tile : mosaic.objects_)
            state.push_back(tile->getName() + " quarters "
                            + std::to_string(std::lround(dynamic_cast<Placable&>(*tile).getPosition().rho_ / 1.5708))
                            + " turnable " + std::to_string(tile->isEnabled()));
        const auto& maze = dynamic_cast<PuzzlePhysicMaze&>(object("board_maze"));
        state.push_back("maze running " + std::to_string(maze.active_) + " done " + std::to_string(maze.isDone_));
        const auto& bells = dynamic_cast<PuzzleSequence&>(object("board_bells"));
        state.push_back("bells due " + std::to_string(bells.currentElement_) + " done " + std::to_string(bells.isDone_));
        for (const PuzzleSequence::zoneElement& bell : bells.elements_)
            state.push_back(bell.name_ + " rung " + std::to_string(bell.checked_));
        const auto& shift = dynamic_cast<PuzzleShift&>(object("board_shift"));
        state.push_back("shift done " + std::to_string(shift.isDone_));
        for (Serializable* frame : shift.objects_)
            state.push_back(frame->getName() + " shows "
                            + std::to_string(dynamic_cast<PuzzleShiftGroup&>(*frame).getIndex()));
        for (const char* puzzle : {"mosaic", "maze", "bells", "shift"})
            state.push_back(std::string(puzzle) + " " + solved(puzzle));
        for (const char* light : LIGHTS)
            state.push_back(std::string(light) + " shown " + std::to_string(shown(light)));
        state.push_back("ball in the cup " + std::to_string(maze.getOverlays().front().second));
        return state;
    }
    static Vector5d ball() { return dynamic_cast<PuzzlePhysicMaze&>(object("board_maze")).actorPosition_; }
};

TEST_F(BoardsRoad, TheMosaicIsSolvedByTurningEveryTileUpright)
{
    enterTheBoards();
    if (HasFatalFailure())
        return;
    auto& mosaic = dynamic_cast<PuzzleMozaic&>(object("board_mosaic"));
    ASSERT_TRUE(mosaic.active_) << "the room starts the mosaic";
    ASSERT_EQ(mosaic.objects_.size(), 12u);
    int turned = 0;
    for (int i = 0; i < 12; ++i) {
        const auto& tile = dynamic_cast<PuzzleMozaicTile&>(*mosaic.objects_[static_cast<std::size_t>(i)]);
        turned += tile.getPosition().rho_ != 0.0 ? 1 : 0;
    }
    EXPECT_EQ(turned, 11) << "one tile in twenty, at least one, starts upright";
    EXPECT_EQ(lightsOn(), std::vector<std::string>{}) << "a board lights up before it is right";
    walk::turnTheMosaicUpright(*this);
    if (HasFatalFailure())
        return;
    for (Serializable* tile : mosaic.objects_)
        EXPECT_EQ(dynamic_cast<Placable&>(*tile).getPosition().rho_, 0.0) << tile->getName();
    EXPECT_EQ(solved("mosaic"), "done");
    // Right, the mosaic shows it: a light comes on behind it, and behind it only.
    EXPECT_TRUE(framesUntil([] { return lit("mosaic_light"); }));
    EXPECT_EQ(lightsOn(), std::vector<std::string>{"mosaic_light"});
    settlePointer(POINTER_AT_REST);
    keepScreen("boards_mosaic_right");
    EXPECT_FALSE(mosaic.objects_[0]->isEnabled()) << "a solved mosaic takes no more turns";
    click(mosaicTile(0));
    frames(TURN_FRAMES);
    EXPECT_EQ(dynamic_cast<Placable&>(*mosaic.objects_[0]).getPosition().rho_, 0.0);
}

TEST_F(BoardsRoad, TheMazesBallRollsIntoItsCornerWhenTheBoardIsTilted)
{
    enterTheBoards();
    if (HasFatalFailure())
        return;
    auto& maze = dynamic_cast<PuzzlePhysicMaze&>(object("board_maze"));
    ASSERT_TRUE(maze.active_);
    frames(30);
    EXPECT_EQ(solved("maze"), "unsolved") << "the ball rests on its floor";
    const double restingX = maze.actorPosition_.x_;
    expectTheBallInTheCup(false);

    // Grabbed right of its centre and turned a fifth of a quarter clockwise.
    const Spot grip = walk::tiltTheMaze(*this);
    EXPECT_GT(maze.getPosition().rho_, 0.2);
    framesUntil([] { return solved("maze") == "done"; });
    EXPECT_EQ(solved("maze"), "done");
    EXPECT_GT(maze.actorPosition_.x_, restingX + 150);
    EXPECT_FALSE(maze.isDrag_) << "the goal lets go of the board";
    EXPECT_TRUE(maze.actor_->hasStep(ST_SPIN_FADE_OUT));
    press(grip, false);
    framesUntil([&maze] { return maze.actor_->getOpacity() < 0.01f; });
    EXPECT_LT(maze.actor_->getOpacity(), 0.01f) << "the rolling ball has faded into the cup";
    // Home, the ball rests in the cup of the board as the player left it turned, and a light
    // comes on behind the board, and behind it only.
    expectTheBallInTheCup(true);
    EXPECT_TRUE(framesUntil([] { return lit("maze_light"); }));
    EXPECT_EQ(lightsOn(), std::vector<std::string>{"maze_light"});
    settlePointer(POINTER_AT_REST);
    keepScreen("boards_maze_right");
}

TEST_F(BoardsRoad, TheBellsRingInTheirOrderAndAWrongOneStartsItAgain)
{
    enterTheBoards();
    if (HasFatalFailure())
        return;
    auto& bells = dynamic_cast<PuzzleSequence&>(object("board_bells"));
    // Middle, right, left; a wrong bell first starts the order again.
    click(BELLS[1]);
    click(BELLS[0]);
    EXPECT_EQ(bells.currentElement_, 1);
    EXPECT_FALSE(bells.elements_[1].checked_);
    for (int k : {1, 2}) {
        click(BELLS[k]);
        EXPECT_TRUE(bells.elements_[static_cast<std::size_t>(k)].checked_);
    }
    EXPECT_EQ(solved("bells"), "unsolved");
    EXPECT_FALSE(shown("bells_light")) << "the bells light up before they are right";
    click(BELLS[0]);
    EXPECT_EQ(solved("bells"), "done");
    EXPECT_TRUE(bells.isDone_);
    // Right, the bells show it without a sound: a light comes on behind them, and behind
    // them only.
    EXPECT_TRUE(framesUntil([] { return lit("bells_light"); }));
    EXPECT_EQ(lightsOn(), std::vector<std::string>{"bells_light"});
    movePointer(POINTER_AT_REST);
    frames(1);
    keepScreen("boards_bells_right");
}

// The widest unbroken run of pixels that `inked` takes along a row of the box.
template <class Inked>
int widestRun(const tools::Image& picture, int x0, int x1, int y0, int y1, Inked inked)
{
    int widest = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0, run = 0; x < x1; ++x) {
            run = inked(picture.at(x, y)) ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    return widest;
}

// The bells rung in the order the plate on the wall above them shows, as a player without
// sound reads it: the plate draws the bells side by side, each to its size, and the player
// rings, for each in turn from the left, the hanging bell whose size ranks the same among
// the three (the widest mouth the largest). So rung, they are right.
TEST_F(BoardsRoad, TheBellsRungInTheOrderOfTheirPlateAreRight)
{
    enterTheBoards();
    if (HasFatalFailure())
        return;
    const std::vector<std::pair<std::string, tools::Image>> drawn = tools::drawBoardsPictures();
    const auto pictureOf = [&drawn](const std::string& name) -> const tools::Image& {
        const auto& path = dynamic_cast<Blitable&>(object(name)).texture_.path_;
        const std::string file = path.substr(path.find_last_of('/') + 1);
        for (const auto& [picture, image] : drawn)
            if (picture == file)
                return image;
        throw std::runtime_error(name + " is drawn with no picture of the boards room");
    };
    // The plate: the bells in thirds of it, engraved in light brass on dark wood, inside
    // its rim.
    const tools::Image& plate = pictureOf("bells_clue");
    constexpr int RIM = 4;
    const auto engraved = [](const tools::Rgba& pixel) { return pixel.a > 0 && pixel.r > 120; };
    std::vector<int> shown;
    for (int third = 0; third < 3; ++third)
        shown.push_back(widestRun(plate, std::max(RIM, plate.width * third / 3),
                                  std::min(plate.width - RIM, plate.width * (third + 1) / 3), RIM, plate.height - RIM,
                                  engraved));
    // The hanging bells, left to right: the widest row of each one's picture is its mouth.
    std::vector<int> hanging;
    for (int k = 0; k < 3; ++k) {
        const tools::Image& bell = pictureOf("bell_" + std::to_string(k));
        hanging.push_back(widestRun(bell, 0, bell.width, 0, bell.height, [](const tools::Rgba& p) { return p.a > 0; }));
    }
    const auto rank = [](const std::vector<int>& sizes, std::size_t i) {
        return std::count_if(sizes.begin(), sizes.end(), [&](int size) { return size < sizes[i]; });
    };
    auto& bells = dynamic_cast<PuzzleSequence&>(object("board_bells"));
    for (std::size_t turn = 0; turn < 3; ++turn) {
        std::size_t k = 0;
        while (k < 3 && rank(hanging, k) != rank(shown, turn))
            ++k;
        ASSERT_LT(k, 3u) << "the plate's bell " << turn << " matches no hanging bell";
        click(BELLS[k]);
        EXPECT_TRUE(bells.elements_[k].checked_) << "the plate's bell " << turn << " is not rung in its turn";
    }
    EXPECT_EQ(solved("bells"), "done");
}

TEST_F(BoardsRoad, ThePicturesAreSortedByExchangingThemTwoAtATime)
{
    enterTheBoards();
    if (HasFatalFailure())
        return;
    auto& shift = dynamic_cast<PuzzleShift&>(object("board_shift"));
    auto group = [&shift](std::size_t k) -> PuzzleShiftGroup& {
        return dynamic_cast<PuzzleShiftGroup&>(*shift.objects_[k]);
    };
    // The frames show pictures 1, 2, 0; each is right with its own number.
    click(FRAMES[0]);
    click(FRAMES[2]);
    EXPECT_EQ(group(0).getIndex(), 0);
    EXPECT_EQ(group(2).getIndex(), 1);
    frames(TURN_FRAMES);
    click(FRAMES[1]);
    click(FRAMES[1]);
    EXPECT_EQ(shift.selectedIndex_, -1) << "the same frame twice drops the choice";
    click(FRAMES[1]);
    click(FRAMES[2]);
    EXPECT_EQ(solved("shift"), "unsolved") << "done waits for the cross-fade";
    EXPECT_FALSE(shown("frames_light")) << "the frames light up before each shows its own";
    framesUntil([] { return solved("shift") == "done"; });
    EXPECT_EQ(solved("shift"), "done");
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_TRUE(group(k).isResultShown());
        EXPECT_TRUE(group(k).objects_[k]->isVisible());
    }
    // Right, the frames show it: a light comes on behind them, and behind them only.
    EXPECT_TRUE(framesUntil([] { return lit("frames_light"); }));
    EXPECT_EQ(lightsOn(), std::vector<std::string>{"frames_light"});
    movePointer(POINTER_AT_REST);
    frames(1);
    keepScreen("boards_frames_right");
}

// Every board set right shows it as the room is entered again from the mill: its light on
// behind it, and the maze's ball at rest in its cup, the board standing level as the room
// puts it back.
TEST_F(BoardsRoad, EveryBoardSetRightIsLitAgainWhenTheRoomIsEnteredAgain)
{
    startNewGameOnTheMoor();
    if (HasFatalFailure())
        return;
    walk::playTheWorkshopAndBoards(*this);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(framesUntil(allLit)) << "lit: " << ::testing::PrintToString(lightsOn());
    expectTheBallInTheCup(true);

    click(MILL_SIGN);
    ASSERT_TRUE(framesUntil([] { return scene() == "mill"; }));
    click(MILL_BACK);
    ASSERT_TRUE(framesUntil([] { return scene() == "boards"; }));
    EXPECT_TRUE(framesUntil(allLit)) << "lit: " << ::testing::PrintToString(lightsOn());
    framesUntil([] { return maze().actor_->getOpacity() < 0.01f; });
    EXPECT_NEAR(maze().getPosition().rho_, 0.0, 1e-9);
    expectTheBallInTheCup(true);
    settlePointer(POINTER_AT_REST);
    keepScreen("boards_entered_again_all_right");
}

// The room shuffles its mosaic and sets its maze going once, when it is first entered: a
// game continued there, through the menu or after a restart, finds every board as it was
// left, the solved ones solved and the others part-way.
TEST_F(BoardsRoad, AContinuedGameFindsEachBoardAsItWasLeft)
{
    enterTheBoards();
    if (HasFatalFailure())
        return;
    walk::turnTheMosaicUpright(*this);
    walk::ringTheBells(*this);
    if (HasFatalFailure())
        return;
    // One exchange of the frames: the first frame right, the other two not yet.
    auto& shift = dynamic_cast<PuzzleShift&>(object("board_shift"));
    click(FRAMES[0]);
    click(FRAMES[2]);
    framesUntil([&shift] { return shift.blockTimer_ <= 0; });
    // The maze left alone, its ball at rest on the floor.
    framesUntil([] { return std::abs(dynamic_cast<PuzzlePhysicMaze&>(object("board_maze"))
                                                      .getActorBody()
                                                      ->GetLinearVelocity()
                                                      .Length()) < 1e-3f; });
    const std::vector<std::string> left = boards();
    ASSERT_EQ(solved("mosaic"), "done");
    ASSERT_EQ(solved("bells"), "done");
    ASSERT_EQ(solved("shift"), "unsolved");
    ASSERT_EQ(solved("maze"), "unsolved");
    const Vector5d resting = ball();

    struct Continuing {
        const char* how;
        bool restart;
    };
    for (const Continuing& way : {Continuing{"through the menu", false}, Continuing{"after a restart", true}}) {
        SCOPED_TRACE(way.how);
        click(MENU);
        ASSERT_TRUE(framesUntil([] { return scene() == "main_menu"; }));
        if (way.restart) {
            restart();
            click(BEGIN);
            ASSERT_TRUE(framesUntil([] { return scene() == "main_menu"; }));
        }
        click(CONTINUE);
        ASSERT_TRUE(framesUntil([] { return scene() == "boards"; }));
        // The load's rules have run once they have given the task list again.
        ASSERT_TRUE(framesUntil([] { return !TaskManager::instance().getActiveTasks(0, -1).empty(); }));
        EXPECT_EQ(boards(), left);
        EXPECT_NEAR(ball().x_, resting.x_, 1.0);
        EXPECT_NEAR(ball().y_, resting.y_, 1.0);
    }
}

} // namespace
} // namespace vantor
