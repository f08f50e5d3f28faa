/*
 * Plays a PuzzleShift by hand and checks the events it posts and the pictures its groups show. The
 * fixture holds one puzzle; makeGroups fills it so that group k answers a click at x = 100k + 40
 * and is right when it shows picture k. A test then clicks, runs frames of a chosen length, and
 * reads the result through takeAll and indices. Since takeAll empties the bus, an expectation
 * covers just what was posted since the last call. The bus belongs to ObjectManager and not to the
 * puzzle, so it is cleared around each test.
 */
#include "scene/puzzles/PuzzleShift.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/object/DynamicObject.h"
#include "scene/puzzles/PuzzleEventLog.h"
#include "support/LogCapture.h"
#include "support/PolymorphicRoundTrip.h"

namespace vantor {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Tests further down take flags away again: without FLAG_SENSITIVE a click is taken but changes
// nothing, and without it or FLAG_VISIBLE skip and solve have no effect.
constexpr std::uint64_t LIVE = FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE;

// Every event on the bus as "source:kind", oldest first; the bus is emptied.
std::vector<std::string> takeAll()
{
    std::vector<std::string> events;
    for (const Event& event : ObjectManager::getBus())
        events.push_back(event.source_ + ":" + std::to_string(static_cast<int>(event.type_)));
    // The bus is emptied directly, so the index kept over it has to be dropped with it, or it
    // would still describe events that are gone.
    ObjectManager::bus_.clear();
    ObjectManager::invalidateBusIndex();
    return events;
}

// Group k covers x from 100k to 100k + 80, y from 0 to 80; its pictures are "p0" .. in
// that order, all hidden; its result is "p<result>".
PuzzleShiftGroup* makeGroup(int k, int pictures, int result)
{
    auto* group = new PuzzleShiftGroup;
    group->setName("g" + std::to_string(k));
    group->setFlags(LIVE);
    for (int p = 0; p < pictures; ++p) {
        auto* picture = new DynamicObject("p" + std::to_string(p));
        // The first two numbers are the centre, the next two the size: for k = 1, centre 140 and
        // width 80 cover 100 to 180, which leaves 20 pixels free before group 2.
        picture->setPlacement(Vector5d(100.0 * k + 40, 40, 80, 80, 0));
        picture->clearFlags(FLAG_VISIBLE);
        group->addObject(picture, false);
    }
    group->setResultName("p" + std::to_string(result));
    return group;
}

class PuzzleShiftTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectManager::clear();
        shift_.setName("shift");
        shift_.setFlags(LIVE);
    }
    void TearDown() override { ObjectManager::clear(); }

    // Groups whose results are 0, 1, ... showing the given pictures at once.
    void makeGroups(const std::vector<int>& shown, int pictures = 3)
    {
        // The puzzle is solved once indices() reads 0, 1, 2 and so on, so a test picks its
        // distance from the solution by what it passes in `shown`.
        for (std::size_t k = 0; k < shown.size(); ++k) {
            PuzzleShiftGroup* g = makeGroup(static_cast<int>(k), pictures, static_cast<int>(k));
            shift_.addObject(g, false);
            g->setIndex(shown[k], 0);
        }
        // A frame of no length settles the pictures without using up any timer, and whatever the
        // setup posted is thrown away.
        frame(0);
        takeAll();
    }
    PuzzleShiftGroup& group(std::size_t k) { return dynamic_cast<PuzzleShiftGroup&>(*shift_.objects_[k]); }
    // The puzzle answers true even when it is blocked, done or insensitive, so what a click did
    // has to be read from the events and fields.
    void click(std::size_t k) { EXPECT_TRUE(shift_.onLDown(100 * static_cast<int>(k) + 40, 40)); }
    void frame(int dt) { shift_.update(dt); }
    std::vector<std::int32_t> indices()
    {
        std::vector<std::int32_t> shown;
        for (std::size_t k = 0; k < shift_.objects_.size(); ++k)
            shown.push_back(group(k).getIndex());
        return shown;
    }

    PuzzleShift shift_;
};

// ---------------------------------------------------------------- clicks

TEST_F(PuzzleShiftTest, ClicksOnTheGroupsComeToThePuzzle)
{
    // The point 140 lies on group 1, yet the puzzle itself is found there and not the group or its
    // picture; 500 is past the last group, which ends at 180.
    makeGroups({1, 0});
    EXPECT_EQ(shift_.getObjectAt(140, 40), &shift_);
    EXPECT_EQ(shift_.getObjectAt(500, 40), nullptr);
}

// One click selects and a second on the same group drops the selection: each posts its own event
// from the group, selectedIndex_ goes back to -1, and no picture changes.
TEST_F(PuzzleShiftTest, SelectingAndDroppingAGroup)
{
    makeGroups({1, 0});
    click(0);
    EXPECT_THAT(takeAll(), ElementsAre("g0:6"));
    EXPECT_TRUE(shift_.isChangingNow_);
    EXPECT_EQ(shift_.selectedIndex_, 0);
    click(0);
    EXPECT_THAT(takeAll(), ElementsAre("g0:61"));
    EXPECT_FALSE(shift_.isChangingNow_);
    EXPECT_EQ(shift_.selectedIndex_, -1);
    EXPECT_THAT(indices(), ElementsAre(1, 0));
}

TEST_F(PuzzleShiftTest, ExchangingCrossFadesAndBlocksClicksForTheChangeTime)
{
    makeGroups({2, 0, 1});
    shift_.setParam("changeTime", "500");
    click(1);
    click(0);
    // The group selected first posts its exchange event before the one clicked second, and
    // selecting the second posts no event of its own.
    EXPECT_THAT(takeAll(), ElementsAre("g1:6", "g1:48", "g0:48"));
    EXPECT_THAT(indices(), ElementsAre(0, 2, 1));
    EXPECT_EQ(shift_.blockTimer_, 500);
    EXPECT_FALSE(shift_.isChangingNow_);
    // The pictures cross-fade: the new ones show at once and the old ones fade out.
    auto* incoming = group(0).objects_[0];
    // Group 0 went from picture 2 to picture 0, and the pictures lie in objects_ in the order of
    // their numbers.
    auto* outgoing = group(0).objects_[2];
    EXPECT_TRUE(incoming->isVisible());
    EXPECT_LT(incoming->getOpacity(), 0.01f);
    // Half of the 500 set above, so the incoming picture stands at half opacity; the second 250
    // below ends both the fade and the block.
    frame(250);
    EXPECT_NEAR(incoming->getOpacity(), 0.5f, 0.01f);
    EXPECT_TRUE(outgoing->isVisible());
    click(2);
    EXPECT_THAT(takeAll(), IsEmpty()) << "clicks are blocked";
    frame(250);
    EXPECT_FALSE(outgoing->isVisible());
    EXPECT_EQ(shift_.blockTimer_, 0);
    click(2);
    EXPECT_THAT(takeAll(), ElementsAre("g2:6"));
}

TEST_F(PuzzleShiftTest, AChangeTimeOutsideNoneToAnHourIsHeldThereAndSaidSo)
{
    struct Case {
        const char* value;
        std::int32_t ms;
        bool warned;
    };
    // Both ends of the range are taken without a warning and the first value past either is pulled
    // back with one; "none" reads as 0 and is not complained about.
    const Case cases[] = {
        {"500", 500, false}, {"0", 0, false},          {"3600000", 3600000, false}, {"3600001", 3600000, true},
        {"-1", 0, true},     {"-2147483648", 0, true}, {"none", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        test::LogCapture log;
        EXPECT_TRUE(shift_.setParam("changeTime", c.value));
        EXPECT_EQ(shift_.changeTime_, c.ms);
        int warnings = 0;
        // Searching backwards from position 0 can match just the start of the text, so this counts
        // the warnings that begin with the puzzle's and the parameter's names.
        for (const std::string& text : log.takeTexts())
            warnings += text.rfind("WARNING: \"shift\": \"changeTime\"", 0) == 0 ? 1 : 0;
        EXPECT_EQ(warnings, c.warned ? 1 : 0);
    }
}

TEST_F(PuzzleShiftTest, OverlappingGroupsEachHandleTheClick)
{
    makeGroups({1, 0});
    // The second group's pictures are moved over the first's.
    for (Serializable* picture : group(1).objects_)
        dynamic_cast<Placable&>(*picture).setPlacement(Vector5d(40, 40, 80, 80, 0));
    // The click does not stop at the first group under it: both are asked in order, and the second
    // finds the selection the first has just made.
    click(0);
    // The first selects, the second exchanges with it.
    EXPECT_THAT(takeAll(), ElementsAre("g0:6", "g0:48", "g1:48"));
    EXPECT_THAT(indices(), ElementsAre(0, 1));
}

TEST_F(PuzzleShiftTest, DoneInTheFirstUnblockedFrameAfterTheLastExchange)
{
    makeGroups({1, 0, 2});
    shift_.setParam("changeTime", "500");
    click(0);
    click(1);
    takeAll();
    // Five frames of 100 bring the block from 500 to 0, and the fifth still posts nothing: the
    // solution is looked for in a frame that starts unblocked, here the sixth.
    for (int dt = 0; dt < 500; dt += 100) {
        frame(100);
        EXPECT_THAT(takeAll(), IsEmpty());
    }
    EXPECT_EQ(shift_.blockTimer_, 0);
    frame(100);
    EXPECT_THAT(takeAll(), ElementsAre("shift:13"));
    EXPECT_TRUE(shift_.isDone_);
    click(0);
    frame(100);
    EXPECT_THAT(takeAll(), IsEmpty()) << "a done puzzle takes no clicks and reports once";
}

TEST_F(PuzzleShiftTest, AnInsensitivePuzzleTakesClicksAndDoesNothing)
{
    makeGroups({1, 0});
    shift_.clearFlags(FLAG_SENSITIVE);
    click(0);
    EXPECT_THAT(takeAll(), IsEmpty());
    EXPECT_EQ(shift_.selectedIndex_, -1);
}

TEST_F(PuzzleShiftTest, APuzzleWithoutGroupsIsDoneAtOnce)
{
    // With no group left to be wrong the first frame finds the puzzle solved.
    frame(10);
    EXPECT_THAT(takeAll(), ElementsAre("shift:13"));
}

// ---------------------------------------------------------------- shuffle

TEST_F(PuzzleShiftTest, ShuffleShowsADifferentPictureInEveryGroup)
{
    makeGroups({0, 0, 0}, 4);
    std::set<std::vector<std::int32_t>> seen;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        // The shuffle draws from std::rand, so fixed seeds make the thirty orders the same on each
        // run of one platform.
        std::srand(seed);
        EXPECT_TRUE(shift_.reset());
        const std::vector<std::int32_t> shown = indices();
        EXPECT_EQ(std::set<std::int32_t>(shown.begin(), shown.end()).size(), 3u);
        for (std::int32_t index : shown) {
            EXPECT_GE(index, 0);
            EXPECT_LT(index, 4);
        }
        seen.insert(shown);
    }
    // Three different pictures out of four can be laid out in 4 * 3 * 2 = 24 ways, so more than 5
    // among thirty shuffles is a low bar.
    EXPECT_GT(seen.size(), 5u) << "the order is random";
    EXPECT_FALSE(shift_.isDone_);
}

TEST_F(PuzzleShiftTest, MoreGroupsThanPicturesStartOverTheOrder)
{
    makeGroups({0, 0, 0, 0}, 2);
    std::srand(7);
    shift_.reset();
    // Two pictures serve four groups by repeating one shuffled order: 1, 0 becomes 1, 0, 1, 0.
    const std::vector<std::int32_t> shown = indices();
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_EQ(shown[2], shown[0]);
    EXPECT_EQ(shown[3], shown[1]);
}

TEST_F(PuzzleShiftTest, AGroupWithoutPicturesLeavesTheShuffleUndoneAndSaysSo)
{
    makeGroups({2, 1}, 3);
    auto* empty = new PuzzleShiftGroup;
    empty->setName("bare");
    shift_.addObject(empty, false);
    test::LogCapture log;
    std::srand(1);
    EXPECT_TRUE(shift_.reset());
    // The first two groups keep 2 and 1, so the empty group stops the whole shuffle and not just
    // its own part; -1 is the index of a group that shows nothing yet.
    EXPECT_THAT(indices(), ElementsAre(2, 1, -1));
    const std::vector<std::string> texts = log.takeTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_THAT(texts[0], HasSubstr("shift"));
    EXPECT_THAT(texts[0], HasSubstr("without pictures"));
}

// ---------------------------------------------------------------- groups

TEST_F(PuzzleShiftTest, AnIndexOutOfRangeShowsNothingAndKeepsTheIndex)
{
    makeGroups({1});
    // Pictures 0 to 2 exist. Asking for 7 hides the one shown while getIndex goes on answering 1,
    // so the index alone does not tell that a picture is visible.
    group(0).setIndex(7, 0);
    frame(0);
    EXPECT_EQ(group(0).getIndex(), 1);
    EXPECT_FALSE(group(0).isResultShown());
    for (Serializable* picture : group(0).objects_)
        EXPECT_FALSE(picture->isVisible());
}

// ---------------------------------------------------------------- skip and solve

TEST_F(PuzzleShiftTest, SkipPostsDoneAtOnceAndLeavesThePictures)
{
    makeGroups({1, 0});
    EXPECT_TRUE(shift_.skip());
    EXPECT_THAT(takeAll(), ElementsAre("shift:13"));
    EXPECT_THAT(indices(), ElementsAre(1, 0));
    // Neither a second skip nor a later frame reports the puzzle done again.
    shift_.skip();
    frame(10);
    EXPECT_THAT(takeAll(), IsEmpty());
}

TEST_F(PuzzleShiftTest, SolveShowsEveryResultAndTheNextUpdatePostsDone)
{
    makeGroups({2, 0, 1});
    shift_.setParam("changeTime", "300");
    EXPECT_TRUE(shift_.solve());
    EXPECT_THAT(takeAll(), IsEmpty());
    EXPECT_THAT(indices(), ElementsAre(0, 1, 2));
    // Ten milliseconds are enough although changeTime is 300: solving, unlike an exchange, does
    // not block the puzzle.
    frame(10);
    EXPECT_THAT(takeAll(), ElementsAre("shift:13"));
}

TEST_F(PuzzleShiftTest, HiddenOrInsensitivePuzzlesAreNeitherSkippedNorSolved)
{
    makeGroups({1, 0});
    for (std::uint64_t flag : {FLAG_VISIBLE, FLAG_SENSITIVE}) {
        shift_.clearFlags(flag);
        shift_.skip();
        shift_.solve();
        EXPECT_FALSE(shift_.isDone_);
        EXPECT_THAT(indices(), ElementsAre(1, 0));
        // The flag is given back before the next is taken, so each pass lacks exactly one.
        shift_.setFlags(flag);
    }
    EXPECT_THAT(takeAll(), IsEmpty());
}

// ---------------------------------------------------------------- saving mid-play

TEST_F(PuzzleShiftTest, ASelectedGroupStaysSelectedAfterALoad)
{
    makeGroups({1, 0});
    shift_.setParam("changeTime", "200");
    click(1);
    takeAll();
    std::unique_ptr<Serializable> loaded(test::readThroughPointer(test::writeThroughPointer(&shift_)));
    auto& copy = dynamic_cast<PuzzleShift&>(*loaded);
    EXPECT_TRUE(copy.isChangingNow_);
    EXPECT_EQ(copy.selectedIndex_, 1);
    EXPECT_EQ(copy.changeTime_, 200);
    // The copy's first click after the load lands on group 0 and completes the exchange begun
    // before the save, which needs the selected index and the change time to have been stored.
    EXPECT_TRUE(copy.onLDown(40, 40));
    EXPECT_THAT(takeAll(), ElementsAre("g1:48", "g0:48"));
    EXPECT_EQ(copy.blockTimer_, 200);
    copy.update(200);
    copy.update(10);
    EXPECT_THAT(takeAll(), ElementsAre("shift:13"));
}

} // namespace
} // namespace vantor
