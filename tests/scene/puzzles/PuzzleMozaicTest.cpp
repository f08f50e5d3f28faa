/*
 * Plays a PuzzleMozaic through clicks and hand-driven frames and checks tile angles, turn states,
 * posted events and drawing order. The fixture owns one puzzle named "picture" and fills it with
 * tiles whose drawing is replaced by lines in a shared string log. Time advances only through
 * frames(), which updates the tiles before the puzzle, so a turn that ends in a frame can solve
 * the picture in that same frame. Posted events are collected by the puzzle's name and taken out
 * of the log by the checks. The last tests work on single tiles and on a puzzle written and read
 * back in the middle of a turn.
 */
#include "scene/puzzles/PuzzleMozaic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/puzzles/PuzzleEventLog.h"
#include "scene/scenes/SceneManager.h"
#include "support/PolymorphicRoundTrip.h"

namespace vantor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The event code expected when the picture is solved by the player, put right by a command, or
// skipped.
constexpr int DONE = 13;
// A quarter turn in radians, pi/2; four of them make the full circle used in turnedFrom().
constexpr double QUARTER = 1.5707963267948966;
constexpr int FRAME_MS = 125; // a 1000 ms turn takes eight frames, in steps floats hold exactly

// What the drawing passes painted, in order: "<name>@x,y,angle".
std::vector<std::string>* drawLog = nullptr;

// Positions are rounded to whole pixels and the angle to hundredths of a quarter turn, so tiny
// floating-point errors don't reach the compared strings. A picture "rotating" at (100, 10) with
// angle pi/2 gives "rotating@100,10,100".
std::string drawn(const std::string& name, const Vector5d& at)
{
    return name + "@" + std::to_string(static_cast<int>(std::lround(at.x_))) + "," +
           std::to_string(static_cast<int>(std::lround(at.y_))) + "," +
           std::to_string(static_cast<int>(std::lround(at.rho_ / QUARTER * 100)));
}

// A real tile in all but its drawing: clicks, turning and resting run the code under test, and the
// cast in tile() accepts it.
class LoggedTile : public PuzzleMozaicTile {
public:
    bool draw(const SDL_Rect* /*clip*/) override
    {
        // The log exists only between SetUp and TearDown; without it the tile still reports a
        // successful draw.
        if (drawLog != nullptr)
            drawLog->push_back(drawn(getName(), getPosition()));
        return true;
    }
};

// A Blitable that is no tile. It serves both as one of the puzzle's frames and as a stray child
// that tile handling has to pass over.
class LoggedFrame : public Blitable {
public:
    explicit LoggedFrame(const std::string& name) { setName(name); }
    bool draw(const SDL_Rect* /*clip*/) override
    {
        if (drawLog != nullptr)
            drawLog->push_back(drawn(getName(), getPosition()));
        return true;
    }
};

class PuzzleMozaicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager's state is shared by the whole process, so it is emptied on both sides of a
        // test to keep earlier objects out.
        ObjectManager::clear();
        setFrameTime(FRAME_MS);
        mozaic_.setName("picture");
        mozaic_.setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        drawLog = &log_;
    }
    void TearDown() override
    {
        // The pointer refers to a member of this fixture and must not outlive it.
        drawLog = nullptr;
        ObjectManager::clear();
    }

    // A grid of w x h tiles, 100 pixels apart, at angle 0.
    void makeGrid(int w, int h)
    {
        mozaic_.width_ = static_cast<std::uint32_t>(w);
        mozaic_.height_ = static_cast<std::uint32_t>(h);
        for (int i = 0; i < w * h; ++i) {
            auto* tile = new LoggedTile;
            tile->setName("t" + std::to_string(i));
            // Tiles are laid row by row: in a grid 3 wide, index 4 has column 1 and row 1 and
            // lands at (100, 100).
            tile->setPlacement(Vector5d(100.0 * (i % w), 100.0 * (i / w), 90, 90, 0));
            mozaic_.addObject(tile, false);
        }
    }
    // Casting to a reference makes a child that is no tile throw std::bad_cast instead of giving a
    // null pointer.
    PuzzleMozaicTile& tile(std::size_t i) { return dynamic_cast<PuzzleMozaicTile&>(*mozaic_.objects_[i]); }
    // Frames of the puzzle and its tiles.
    void frames(int n)
    {
        // The children go first so that the puzzle sees where they stand after this frame. With
        // the order swapped, a solution would be noticed one frame later and the frame counts
        // below would be off.
        for (int i = 0; i < n; ++i) {
            for (Serializable* child : mozaic_.objects_)
                child->updateState();
            mozaic_.updateState();
        }
    }
    double angle(std::size_t i) { return tile(i).getPosition().rho_; }
    // How far the tile stands from the angle, the shorter way round.
    double turnedFrom(std::size_t i, double start)
    {
        // The difference is reduced to one circle and then taken the shorter way. A tile that
        // turned back from 0 to seven eighths of a circle differs by 7 pi/4, which comes out as
        // pi/4, half a quarter turn.
        const double d = std::fmod(std::fabs(angle(i) - start), 4 * QUARTER);
        return std::min(d, 4 * QUARTER - d);
    }

    PuzzleMozaic mozaic_;
    std::vector<std::string> log_;
};

// ---------------------------------------------------------------- shuffle

TEST_F(PuzzleMozaicTest, ShuffleTurnsEveryTileButAboutOneInTwenty)
{
    struct Case {
        int w, h;
        // How many tiles must still stand at angle 0 after the shuffle.
        int upright;
    };
    // The counts agree with one tile in twenty, but at least one: 12 tiles leave 1, 40 leave 2, a
    // single tile stays as it is, and 100 leave 5.
    for (const Case c : {Case{3, 4, 1}, Case{5, 8, 2}, Case{1, 1, 1}, Case{10, 10, 5}}) {
        // The number of upright tiles must hold for different random sequences, not for one lucky
        // seed.
        for (unsigned seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " seed " + std::to_string(seed));
            mozaic_.clearChildren();
            makeGrid(c.w, c.h);
            // One tile is left in the middle of a turn, so that the checks below show start()
            // bringing it to rest with its progress back at zero.
            tile(0).tileStatus_ = PuzzleMozaicTile::TILE_TURNING_UP;
            tile(0).setAnimProgress(0.5f);
            std::srand(seed);
            EXPECT_TRUE(mozaic_.start());
            int upright = 0;
            for (std::size_t i = 0; i < mozaic_.objects_.size(); ++i) {
                // Measured in quarter turns, a shuffled angle has to be a whole number from 0 to
                // 3.
                const double quarters = angle(i) / QUARTER;
                EXPECT_DOUBLE_EQ(quarters, std::round(quarters));
                EXPECT_GE(quarters, 0.0);
                EXPECT_LE(quarters, 3.0);
                upright += angle(i) == 0.0 ? 1 : 0;
                EXPECT_EQ(tile(i).tileStatus_, PuzzleMozaicTile::TILE_RESTING);
                EXPECT_EQ(tile(i).getAnimProgress(), 0.0f);
            }
            EXPECT_EQ(upright, c.upright);
            EXPECT_TRUE(mozaic_.active_);
        }
    }
}

TEST_F(PuzzleMozaicTest, ResetShufflesAgainAndAnEmptyPuzzleStillStarts)
{
    // The puzzle has no children yet: a reset with nothing to shuffle still succeeds and sets the
    // puzzle running.
    EXPECT_TRUE(mozaic_.reset());
    EXPECT_TRUE(mozaic_.active_);
    makeGrid(2, 2);
    mozaic_.active_ = false;
    std::srand(3);
    EXPECT_TRUE(mozaic_.reset());
    int turned = 0;
    for (std::size_t i = 0; i < 4; ++i)
        turned += angle(i) != 0.0 ? 1 : 0;
    // Of four tiles exactly one stays upright, the smallest number a shuffle leaves.
    EXPECT_EQ(turned, 3);
}

// ---------------------------------------------------------------- turns

TEST_F(PuzzleMozaicTest, ClicksTurnAQuarterEitherWayOverTheTurnTime)
{
    struct Case {
        const char* what;
        bool left;
        double start, end;
    };
    const Case cases[] = {
        {"left from upright", true, 0.0, QUARTER},
        {"right from a quarter", false, QUARTER, 0.0},
        {"right from upright wraps", false, 0.0, 3 * QUARTER},
        {"left from three quarters wraps", true, 3 * QUARTER, 0.0},
    };
    // The puzzle is never started here, so a tile that comes upright doesn't lock the picture, and
    // the same tile can be used for each row.
    makeGrid(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tile(0).setAngle(c.start);
        EXPECT_TRUE(c.left ? tile(0).onLDown(0, 0) : tile(0).onRDown(0, 0));
        EXPECT_EQ(tile(0).tileStatus_, c.left ? PuzzleMozaicTile::TILE_TURNING_UP : PuzzleMozaicTile::TILE_TURNING_DOWN);
        // Four of the eight frames bring the tile halfway, an eighth of a circle from its start in
        // either direction.
        frames(4);
        EXPECT_NEAR(turnedFrom(0, c.start), QUARTER / 2, 1e-9);
        // Seven frames make 875 ms, so the turn must still be running; the eighth completes the
        // 1000 ms.
        frames(3);
        EXPECT_NE(tile(0).tileStatus_, PuzzleMozaicTile::TILE_RESTING);
        frames(1);
        EXPECT_EQ(tile(0).tileStatus_, PuzzleMozaicTile::TILE_RESTING);
        // The comparison is exact: the finished turn has to land on the quarter itself, and a turn
        // past the top ends at 0 rather than at a full circle.
        EXPECT_EQ(angle(0), c.end);
    }
}

TEST_F(PuzzleMozaicTest, TheOtherButtonMidTurnReversesFromWhereTheTileStands)
{
    makeGrid(1, 1);
    for (bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst ? "left, then right" : "right, then left");
        tile(0).setAngle(QUARTER);
        leftFirst ? tile(0).onLDown(0, 0) : tile(0).onRDown(0, 0);
        frames(3);
        leftFirst ? tile(0).onRDown(0, 0) : tile(0).onLDown(0, 0);
        // Three frames give a progress of 0.375. Reversing keeps the tile where it stands, so the
        // way back begins with 1 - 0.375 = 0.625 already done.
        EXPECT_EQ(tile(0).getAnimProgress(), 0.625f);
        // The same button again changes nothing.
        leftFirst ? tile(0).onRDown(0, 0) : tile(0).onLDown(0, 0);
        EXPECT_EQ(tile(0).getAnimProgress(), 0.625f);
        // Two more frames reach 0.875 and the third reaches 1, so the way back takes as long as
        // the way out did.
        frames(2);
        EXPECT_NE(tile(0).tileStatus_, PuzzleMozaicTile::TILE_RESTING);
        frames(1);
        EXPECT_EQ(tile(0).tileStatus_, PuzzleMozaicTile::TILE_RESTING);
        EXPECT_EQ(angle(0), QUARTER);
    }
}

TEST_F(PuzzleMozaicTest, FourTurnsTheSameWayComeBackUpright)
{
    makeGrid(1, 1);
    for (int turn = 0; turn < 4; ++turn) {
        tile(0).onLDown(0, 0);
        // Ten frames are two more than a turn needs; the spare ones find a resting tile and must
        // not move it.
        frames(10);
    }
    // An exact zero shows that no rounding error builds up over the four turns.
    EXPECT_EQ(angle(0), 0.0);
}

TEST_F(PuzzleMozaicTest, ATurnTimeOfZeroEndsTheTurnAtOnce)
{
    makeGrid(1, 1);
    // The time is set on the puzzle and has to reach the tile, where dividing the frame time by it
    // must not spoil the progress.
    EXPECT_TRUE(mozaic_.setParam("animTime", "0"));
    EXPECT_EQ(tile(0).getAnimTime(), 0.0f);
    tile(0).onLDown(0, 0);
    frames(1);
    EXPECT_EQ(tile(0).tileStatus_, PuzzleMozaicTile::TILE_RESTING);
    EXPECT_EQ(angle(0), QUARTER);
    EXPECT_FALSE(std::isnan(tile(0).getAnimProgress()));
}

TEST_F(PuzzleMozaicTest, ADisabledTileIgnoresClicks)
{
    makeGrid(1, 1);
    tile(0).clearFlags(FLAG_ENABLED);
    // The click still returns true although the disabled tile does nothing with it.
    EXPECT_TRUE(tile(0).onLDown(0, 0));
    EXPECT_TRUE(tile(0).onRDown(0, 0));
    EXPECT_EQ(tile(0).tileStatus_, PuzzleMozaicTile::TILE_RESTING);
}

// ---------------------------------------------------------------- solving

TEST_F(PuzzleMozaicTest, SolvedByThePlayerOnceThenLocked)
{
    makeGrid(2, 1);
    // Running is switched on directly because start() would shuffle; this way only tile 1 is out
    // of place.
    mozaic_.active_ = true;
    tile(1).setAngle(3 * QUARTER);
    frames(1);
    EXPECT_THAT(test::takeEvents("picture"), IsEmpty());
    // A left click takes tile 1 from three quarters round to upright, the only turn missing.
    tile(1).onLDown(0, 0);
    frames(7);
    EXPECT_THAT(test::takeEvents("picture"), IsEmpty()) << "still turning";
    frames(1);
    // Taking the events removes them, so the empty list at the end of the test proves that DONE
    // isn't posted twice.
    EXPECT_THAT(test::takeEvents("picture"), ElementsAre(DONE));
    EXPECT_FALSE(mozaic_.active_);
    EXPECT_FALSE(mozaic_.isEnabled());
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_FALSE(tile(i).isEnabled());
    tile(0).onLDown(0, 0);
    // Longer than a whole turn, so a click that had been accepted would show in the angle.
    frames(12);
    EXPECT_EQ(angle(0), 0.0);
    EXPECT_THAT(test::takeEvents("picture"), IsEmpty());
}

TEST_F(PuzzleMozaicTest, NotRunningIsNeverSolved)
{
    // Both tiles lie upright from the beginning, but the puzzle isn't active, so that must not
    // count as a solution.
    makeGrid(2, 1);
    frames(2);
    EXPECT_THAT(test::takeEvents("picture"), IsEmpty());
    EXPECT_TRUE(mozaic_.isEnabled());
}

// Put right by "$solve" or "$stop", the picture is locked as one the player finished: no
// click turns a tile of it, until a reset shuffles it into play again.
TEST_F(PuzzleMozaicTest, SolveAndStopPutEveryTileRightAndLockThePicture)
{
    for (bool viaStop : {false, true}) {
        SCOPED_TRACE(viaStop ? "$stop" : "$solve");
        mozaic_.clearChildren();
        makeGrid(3, 2);
        std::srand(5);
        mozaic_.start();
        // Tile 2 is caught three frames into a turn, so that solving also has to end a motion
        // under way.
        tile(2).onLDown(0, 0);
        frames(3);
        test::takeEvents("picture");
        EXPECT_TRUE(viaStop ? mozaic_.stop() : mozaic_.solve());
        EXPECT_THAT(test::takeEvents("picture"), ElementsAre(DONE));
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(angle(i), 0.0);
            EXPECT_EQ(tile(i).tileStatus_, PuzzleMozaicTile::TILE_RESTING);
            EXPECT_EQ(tile(i).getAnimProgress(), 0.0f);
            EXPECT_FALSE(tile(i).isEnabled());
        }
        EXPECT_FALSE(mozaic_.active_);
        EXPECT_FALSE(mozaic_.isEnabled());
        EXPECT_FALSE(mozaic_.isHintable(9));
        // Clicks of either button, through the puzzle or on a tile itself.
        mozaic_.onLDown(100, 0);
        tile(3).onRDown(0, 0);
        frames(12);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(angle(i), 0.0) << i;
            EXPECT_EQ(tile(i).tileStatus_, PuzzleMozaicTile::TILE_RESTING) << i;
        }
        EXPECT_THAT(test::takeEvents("picture"), IsEmpty()) << "solving does not pass the test again";

        // The reset has to undo the lock of both the puzzle and its tiles, or the click below
        // would be ignored.
        std::srand(5);
        EXPECT_TRUE(mozaic_.reset());
        EXPECT_TRUE(mozaic_.isEnabled());
        tile(2).onLDown(0, 0);
        EXPECT_EQ(tile(2).tileStatus_, PuzzleMozaicTile::TILE_TURNING_UP) << "the shuffled picture is in play";
    }
}

TEST_F(PuzzleMozaicTest, SkipPostsDoneAndTheRealSolutionPostsItAgain)
{
    makeGrid(1, 1);
    mozaic_.active_ = true;
    tile(0).setAngle(QUARTER);
    EXPECT_TRUE(mozaic_.skip());
    EXPECT_THAT(test::takeEvents("picture"), ElementsAre(DONE));
    // Skipping only posts the event: the tile keeps its angle and the puzzle keeps running, which
    // is why the real solution can post again.
    EXPECT_EQ(angle(0), QUARTER);
    EXPECT_TRUE(mozaic_.active_);
    tile(0).onRDown(0, 0);
    frames(10);
    EXPECT_THAT(test::takeEvents("picture"), ElementsAre(DONE));
}

// Locking and unlocking the picture switches the puzzle and its tiles only: a child that is
// no tile keeps what content made of it, enabled or not.
TEST_F(PuzzleMozaicTest, LockingAndUnlockingThePictureLeavesItsOtherChildrenAlone)
{
    enum class Switch { SolvedByThePlayer, Solve, Start, Reset };
    struct Case {
        const char* what;
        Switch how;
        // The stray's state before the switch, and also the state it must have afterwards.
        bool strayEnabled;
        bool tilesEnabled; // after the switch
    };
    const Case cases[] = {
        {"solved by the player, enabled stray", Switch::SolvedByThePlayer, true, false},
        {"$solve, enabled stray", Switch::Solve, true, false},
        {"$start, disabled stray", Switch::Start, false, true},
        {"$reset, disabled stray", Switch::Reset, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mozaic_.clearChildren();
        makeGrid(2, 1);
        // Added behind the tiles, so that indices 0 and 1 still name tiles.
        auto* stray = new LoggedFrame("stray");
        mozaic_.addObject(stray, false);
        // Locked first when it is to be unlocked.
        if (c.tilesEnabled)
            mozaic_.solve();
        // The stray gets the opposite of what the switch does to the tiles, and only after any
        // preparatory solve(), so a switch that touched it would show.
        if (c.strayEnabled)
            stray->setFlags(FLAG_ENABLED);
        else
            stray->clearFlags(FLAG_ENABLED);
        test::takeEvents("picture");

        switch (c.how) {
        case Switch::SolvedByThePlayer:
            // With both tiles upright, a single frame of the running puzzle counts as the player's
            // solution.
            mozaic_.active_ = true;
            frames(1);
            break;
        case Switch::Solve:
            mozaic_.solve();
            break;
        case Switch::Start:
            mozaic_.start();
            break;
        case Switch::Reset:
            mozaic_.reset();
            break;
        }
        EXPECT_EQ(mozaic_.isEnabled(), c.tilesEnabled);
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_EQ(tile(i).isEnabled(), c.tilesEnabled) << i;
        EXPECT_EQ(stray->isEnabled(), c.strayEnabled) << "the child that is no tile was switched";
        test::takeEvents("picture");
    }
}

// ---------------------------------------------------------------- drawing

class PuzzleMozaicDrawTest : public PuzzleMozaicTest {
protected:
    // The three frames get different offsets, so each logged position shows which frame's offset
    // was applied.
    void SetUp() override
    {
        PuzzleMozaicTest::SetUp();
        makeGrid(2, 1);
        mozaic_.frameStatic_ = new LoggedFrame("static");
        mozaic_.frameEmpty_ = new LoggedFrame("empty");
        mozaic_.frameRotating_ = new LoggedFrame("rotating");
        mozaic_.frameStaticOffset_ = Vector2d(1, 2);
        mozaic_.frameEmptyOffset_ = Vector2d(3, 4);
        mozaic_.frameRotatingOffset_ = Vector2d(10, 0);
    }
};

TEST_F(PuzzleMozaicDrawTest, TurningTilesFirstWithTheirTwoFramesThenRestingOnesOverThem)
{
    // The state is set by hand, without a click, so that the tile counts as turning while it
    // stands exactly at a quarter.
    tile(1).tileStatus_ = PuzzleMozaicTile::TILE_TURNING_UP;
    tile(1).setAngle(QUARTER);
    // The empty frame stays unturned at the cell, (100, 0) plus (3, 4), while the rotating frame
    // follows the tile's angle.
    EXPECT_TRUE(mozaic_.draw(nullptr));
    // The rotating frame's offset (10, 0) turned a quarter lies at (0, 10).
    EXPECT_THAT(log_, ElementsAre("t1@100,0,100", "rotating@100,10,100", "empty@103,4,0", "t0@0,0,0",
                                  "static@1,2,0"));
}

TEST_F(PuzzleMozaicDrawTest, NothingWhenHiddenOrTheChildrenDoNotFillTheGrid)
{
    mozaic_.clearFlags(FLAG_VISIBLE);
    EXPECT_FALSE(mozaic_.draw(nullptr));
    mozaic_.setFlags(FLAG_VISIBLE);
    // One column and one row make one cell for two children, so the picture doesn't fit its grid.
    mozaic_.width_ = 1;
    EXPECT_FALSE(mozaic_.draw(nullptr));
    EXPECT_THAT(log_, IsEmpty());
    // Clicks still reach the tiles.
    EXPECT_TRUE(mozaic_.onLDown(100, 0));
    EXPECT_EQ(tile(1).tileStatus_, PuzzleMozaicTile::TILE_TURNING_UP);
}

TEST_F(PuzzleMozaicDrawTest, ChildrenThatAreNotTilesAreNotDrawn)
{
    // Three cells for three children: the stray counts towards filling the grid although it isn't
    // drawn.
    mozaic_.width_ = 3;
    mozaic_.addObject(new LoggedFrame("stray"), false);
    EXPECT_TRUE(mozaic_.draw(nullptr));
    EXPECT_THAT(log_, ElementsAre("t0@0,0,0", "static@1,2,0", "t1@100,0,0", "static@101,2,0"));
}

// ---------------------------------------------------------------- properties

TEST_F(PuzzleMozaicDrawTest, FrameOpacitiesAreSetAndWrittenInTheirOwnOrder)
{
    struct Case {
        const char* name;
        const char* value;
        float expected;
    };
    // The text "not" is no number, and the frame it is given for ends up fully opaque.
    const Case cases[] = {{"staticOpac", "0.25", 0.25f}, {"rotateOpac", "0.5", 0.5f}, {"emptyOpac", "not", 1.0f}};
    for (const Case& c : cases)
        mozaic_.setParam(c.name, c.value);
    EXPECT_EQ(mozaic_.frameStatic_->getOpacity(), 0.25f);
    EXPECT_EQ(mozaic_.frameRotating_->getOpacity(), 0.5f);
    EXPECT_EQ(mozaic_.frameEmpty_->getOpacity(), 1.0f);
    const std::string attributes = mozaic_.getXmlAttributes();
    const std::string own = " staticOpac=\"0.25\" rotateOpac=\"0.5\" emptyOpac=\"1\"";
    // Checked first because the subtraction in the next line would wrap round for a shorter
    // string.
    ASSERT_GE(attributes.size(), own.size());
    EXPECT_EQ(attributes.substr(attributes.size() - own.size()), own);
    EXPECT_EQ(attributes.find("animTime"), std::string::npos);
}

TEST_F(PuzzleMozaicTest, AnimTimeReachesEveryTileAndFramesMayBeAbsent)
{
    makeGrid(2, 1);
    // Setting the opacity of a frame that doesn't exist is accepted, and no opacity is written for
    // it later.
    EXPECT_TRUE(mozaic_.setParam("staticOpac", "0.5"));
    EXPECT_TRUE(mozaic_.setParam("animTime", "250"));
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(tile(i).getAnimTime(), 250.0f);
    const std::string attributes = mozaic_.getXmlAttributes();
    for (const char* frame : {" staticOpac=", " rotateOpac=", " emptyOpac="})
        EXPECT_EQ(attributes.find(frame), std::string::npos) << frame;
}

TEST(PuzzleMozaicTileTest, ANewTileRestsVisibleEnabledAndTurnsInASecond)
{
    PuzzleMozaicTile tile;
    EXPECT_EQ(tile.getType(), 28);
    EXPECT_TRUE(tile.hasFlags(0x106));
    EXPECT_EQ(tile.getAnimTime(), 1000.0f);
    EXPECT_EQ(tile.tileStatus_, PuzzleMozaicTile::TILE_RESTING);
}

// A resting tile that counts the angles put on it.
class CountedTile : public PuzzleMozaicTile {
public:
    bool setAngle(double radians) override
    {
        ++turns;
        return PuzzleMozaicTile::setAngle(radians);
    }
    // Reset after the test has placed the tile, so that only the calls made by updateState() are
    // counted.
    int turns = 0;
};

TEST(PuzzleMozaicTileTest, ARestingTileIsBroughtWithinATurnInAFewSteps)
{
    constexpr double FULL = 4 * QUARTER;
    constexpr double INF = std::numeric_limits<double>::infinity();
    // The angle put on the tile, the angle it must rest at, and the number of setAngle() calls
    // allowed to get there.
    struct Case {
        const char* what;
        double angle, resting;
        int turns;
    };
    // Far angles are cut down in one step by a remainder, which keeps the sign: from above one
    // call is enough, from below a second adds a full turn. Taking off single turns would need a
    // thousand calls, and would never end for an infinite angle.
    const Case cases[] = {
        {"within a turn", 1.0, 1.0, 0},
        {"a turn below", 1.0 - FULL, 1.0, 1},
        {"two turns above", 1.0 + 2 * FULL, 1.0, 2},
        {"a thousand turns above", 1.0 + 1000 * FULL, std::fmod(1.0 + 1000 * FULL, FULL), 1},
        {"a thousand turns below", -1.0 - 1000 * FULL, FULL + std::fmod(-1.0 - 1000 * FULL, FULL), 2},
        {"infinitely above", INF, 0.0, 1},
        {"infinitely below", -INF, 0.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountedTile tile;
        tile.setAngle(c.angle);
        tile.turns = 0;
        EXPECT_TRUE(tile.updateState());
        EXPECT_NEAR(tile.getPosition().rho_, c.resting, 1e-9);
        ASSERT_EQ(tile.turns, c.turns);
    }
}

// ---------------------------------------------------------------- saving mid-play

TEST_F(PuzzleMozaicTest, ATileCaughtMidTurnFinishesItsTurnAfterALoad)
{
    // The plain classes are used because an archive written through a pointer records the object's
    // real class, which must be known to the reader.
    auto* played = new PuzzleMozaic;
    played->setName("picture");
    played->width_ = 2;
    played->height_ = 1;
    for (int i = 0; i < 2; ++i) {
        auto* t = new PuzzleMozaicTile;
        t->setName("t" + std::to_string(i));
        played->addObject(t, false);
    }
    std::unique_ptr<PuzzleMozaic> original(played);
    original->active_ = true;
    auto& turning = dynamic_cast<PuzzleMozaicTile&>(*original->objects_[1]);
    turning.setAngle(3 * QUARTER);
    turning.onLDown(0, 0);
    // Four of eight frames, so the turn is stored at a progress of exactly 0.5.
    for (int i = 0; i < 4; ++i)
        turning.updateState();

    std::unique_ptr<Serializable> loaded(test::readThroughPointer(test::writeThroughPointer(original.get())));
    auto& copy = dynamic_cast<PuzzleMozaic&>(*loaded);
    auto& copyTile = dynamic_cast<PuzzleMozaicTile&>(*copy.objects_[1]);
    EXPECT_EQ(copyTile.tileStatus_, PuzzleMozaicTile::TILE_TURNING_UP);
    EXPECT_EQ(copyTile.getAnimProgress(), 0.5f);
    EXPECT_TRUE(copy.active_);
    test::takeEvents("picture");
    // Four frames would finish the stored turn; the tile is again updated before its puzzle.
    for (int i = 0; i < 6; ++i) {
        copyTile.updateState();
        copy.updateState();
    }
    EXPECT_EQ(copyTile.getPosition().rho_, 0.0);
    EXPECT_THAT(test::takeEvents("picture"), ElementsAre(DONE));
}

} // namespace
} // namespace vantor
