/*
 * Drives a puzzle whose steps have to be clicked in the order of their numbers. addStep() builds a
 * step whose clickable zones are also children of the puzzle, clickStep() presses the centre of
 * one, and takeAll() drains the event bus into strings to compare. currentElement_ is the number
 * expected next and starts at 1. In the strings, 6 stands for a marked step, 61 for one unmarked,
 * 19 for a wrong click and 13 for the finished puzzle.
 */
#include "scene/puzzles/PuzzleSequence.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/gui/Cursor.h"
#include "scene/object/DynamicObject.h"
#include "scene/puzzles/PuzzleEventLog.h"
#include "support/PolymorphicRoundTrip.h"

namespace vantor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The sensitive flag matters here: without it the puzzle does not judge clicks itself.
constexpr std::uint64_t LIVE = FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE;

// Every event on the bus as "source:kind" (":modifier" when it has one), oldest first; the
// bus is emptied.
std::vector<std::string> takeAll()
{
    std::vector<std::string> events;
    for (const Event& event : ObjectManager::getBus()) {
        std::string text = event.source_ + ":" + std::to_string(static_cast<int>(event.type_));
        if (event.typeMod_ != 0)
            text += ":" + std::to_string(event.typeMod_);
        events.push_back(text);
    }
    ObjectManager::bus_.clear();
    // bus_ was emptied directly, so the index kept over it has to be dropped too.
    ObjectManager::invalidateBusIndex();
    return events;
}

// Each test gets a fresh sequence_, but the bus is static and is cleared around it. Tests that
// loop over cases reuse one puzzle and reset its fields by hand.
class PuzzleSequenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectManager::clear();
        sequence_.setName("bells");
        sequence_.setFlags(LIVE);
    }
    void TearDown() override { ObjectManager::clear(); }

    // A step named s<k> with one zone per x given (50 x 50 at y 100), numbered num.
    void addStep(int num, std::vector<int> xs = {}, const std::string& cursor = "")
    {
        // Taken before the step is added, so it is the index the step will have.
        const std::size_t k = sequence_.elements_.size();
        // By default s0 is at x 100, s1 at 200 and s2 at 300; zones 50 wide do not overlap there.
        if (xs.empty())
            xs.push_back(100 * static_cast<int>(k) + 100);
        PuzzleSequence::zoneElement step;
        step.name_ = "s" + std::to_string(k);
        step.cursor_ = cursor;
        step.num_ = num;
        for (int x : xs) {
            auto* zone = new DynamicObject(step.name_ + ".zone" + std::to_string(step.zones_.size()));
            zone->setPlacement(Vector5d(x, 100, 50, 50, 0));
            sequence_.addObject(zone, false);
            // The step refers to the same object that the puzzle holds as a child.
            step.zones_.push_back(zone);
        }
        sequence_.elements_.push_back(step);
    }
    // Takes the index of a step, not its number, and fails the test if the puzzle does not accept
    // the press.
    void clickStep(std::size_t k, std::size_t zone = 0)
    {
        const Vector5d at = sequence_.elements_[k].zones_[zone]->getPosition();
        EXPECT_TRUE(sequence_.onLDown(static_cast<int>(at.x_), static_cast<int>(at.y_)));
    }
    std::vector<bool> checked() const
    {
        std::vector<bool> marks;
        for (const auto& step : sequence_.elements_)
            marks.push_back(step.checked_);
        return marks;
    }

    PuzzleSequence sequence_;
};

TEST_F(PuzzleSequenceTest, ClicksInTheHiddenOrderMarkEveryStepAndFinish)
{
    addStep(2);
    addStep(3);
    addStep(1);
    // The numbers are 2, 3, 1, so the right order by index is 2, 0, 1.
    clickStep(2);
    clickStep(0);
    // A right click posts the step's event first, then the puzzle's with the number just reached
    // as modifier.
    EXPECT_THAT(takeAll(), ElementsAre("s2:6", "bells:6:1", "s0:6", "bells:6:2"));
    clickStep(1);
    EXPECT_THAT(takeAll(), ElementsAre("s1:6", "bells:6:3", "bells:13"));
    EXPECT_TRUE(sequence_.isDone_);
    // Done for good: further clicks go to the children and change nothing.
    sequence_.onLDown(300, 100);
    EXPECT_THAT(takeAll(), IsEmpty());
}

TEST_F(PuzzleSequenceTest, AWrongClickStartsTheOrderAgain)
{
    // The last entry of clicks is the wrong one; those before it are right and set the scene.
    struct Case {
        const char* what;
        std::vector<std::size_t> clicks;
        std::vector<std::string> lastEvents;
    };
    // Steps s0, s1, s2, s3 numbered 1, 2, 3, 4.
    const Case cases[] = {
        {"the first click out of order", {1}, {"bells:19"}},
        {"after two right ones", {0, 1, 3}, {"bells:19", "s0:61", "s1:61"}},
        {"a marked step clicked again", {0, 1, 0}, {"bells:19", "s0:61", "s1:61"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Steps are cleared before the children because their zones point at them.
        sequence_.elements_.clear();
        sequence_.clearChildren();
        sequence_.currentElement_ = 1;
        for (int num = 1; num <= 4; ++num)
            addStep(num);
        for (std::size_t k = 0; k + 1 < c.clicks.size(); ++k)
            clickStep(c.clicks[k]);
        // Drops the events of the right clicks, leaving those of the wrong one to compare.
        takeAll();
        clickStep(c.clicks.back());
        EXPECT_EQ(takeAll(), c.lastEvents);
        EXPECT_THAT(checked(), ElementsAre(false, false, false, false));
        // The wrong click does not count as the start of a new try: in the third row it falls on
        // s0, which has number 1, yet 1 is still expected afterwards.
        EXPECT_EQ(sequence_.currentElement_, 1);
        clickStep(0);
        EXPECT_THAT(takeAll(), ElementsAre("s0:6", "bells:6:1"));
    }
}

TEST_F(PuzzleSequenceTest, AnyZoneOfAStepMarksItAndOtherPointsPassThrough)
{
    addStep(1, {100, 400});
    addStep(2);
    clickStep(0, 1);
    EXPECT_THAT(takeAll(), ElementsAre("s0:6", "bells:6:1"));
    // A point in no zone is not a wrong click: it posts no 19 and keeps the progress, so 2 is
    // still expected.
    EXPECT_TRUE(sequence_.onLDown(700, 700));
    EXPECT_THAT(takeAll(), IsEmpty());
    EXPECT_EQ(sequence_.currentElement_, 2);
}

TEST_F(PuzzleSequenceTest, EveryClickInsideComesToThePuzzle)
{
    addStep(1);
    // The zone at this point is a child, but the puzzle answers for it, so the click reaches its
    // own onLDown() and can be judged against the order.
    EXPECT_EQ(sequence_.getObjectAt(100, 100), &sequence_);
    EXPECT_EQ(sequence_.getObjectAt(700, 700), nullptr);
}

TEST_F(PuzzleSequenceTest, AnInsensitivePuzzleLeavesTheClickToItsChildren)
{
    addStep(1);
    sequence_.clearFlags(FLAG_SENSITIVE);
    sequence_.onLDown(100, 100);
    EXPECT_THAT(takeAll(), IsEmpty());
    EXPECT_THAT(checked(), ElementsAre(false));
}

TEST_F(PuzzleSequenceTest, ThePointerOverAZoneShowsItsStepsCursor)
{
    addStep(1, {100}, "bell");
    addStep(2, {300}, "");
    // Shares its place with the first step, so that two steps match the same pointer position.
    addStep(3, {100}, "gong");
    // Only animations the cursor knows can be shown.
    Cursor::animation_["bell"] = {nullptr, Vector2d()};
    Cursor::animation_["gong"] = {nullptr, Vector2d()};
    Cursor::setAnimation("");
    Cursor::mouseX_ = 100;
    Cursor::mouseY_ = 100;
    sequence_.onMouseOver();
    EXPECT_EQ(Cursor::getAnimationName(), "gong") << "the last matching step wins";
    Cursor::mouseX_ = 300;
    sequence_.onMouseOver();
    EXPECT_EQ(Cursor::getAnimationName(), "gong") << "a step without a cursor changes nothing";
    sequence_.onMouseOut();
    EXPECT_EQ(Cursor::getAnimationName(), "");
    // The map is static; entries left in it would reach later tests.
    Cursor::animation_.clear();
}

TEST_F(PuzzleSequenceTest, ResetDealsNewNumbersAndKeepsTheValidFixedOnes)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        // The numbers are dealt at random; fixed seeds make each of the twenty deals repeatable.
        std::srand(seed);
        sequence_.elements_.clear();
        sequence_.clearChildren();
        // Four steps allow the numbers 1 to 4, so 7 cannot be kept even when it is fixed.
        for (int num : {1, 2, 7, 4})
            addStep(num);
        sequence_.elements_[1].fixedNum_ = true;
        sequence_.elements_[2].fixedNum_ = true; // out of range: dealt again
        sequence_.elements_[0].checked_ = true;
        sequence_.currentElement_ = 2;
        EXPECT_TRUE(sequence_.reset());
        // Just s0 was marked, so just s0 reports being unmarked.
        EXPECT_THAT(takeAll(), ElementsAre("s0:61"));
        EXPECT_EQ(sequence_.currentElement_, 1);
        EXPECT_EQ(sequence_.elements_[1].num_, 2);
        std::vector<int> others;
        for (std::size_t k : {0u, 2u, 3u})
            others.push_back(sequence_.elements_[k].num_);
        // s1 keeps its 2, which leaves 1, 3 and 4 for the others in some order, with no number
        // dealt twice.
        EXPECT_THAT(others, UnorderedElementsAre(1, 3, 4));
    }
}

TEST_F(PuzzleSequenceTest, ResetLeavesAFinishedPuzzleFinished)
{
    addStep(1);
    clickStep(0);
    takeAll();
    // Unmarks the step, but does not open the puzzle again.
    sequence_.reset();
    EXPECT_TRUE(sequence_.isDone_);
    EXPECT_THAT(takeAll(), ElementsAre("s0:61"));
}

TEST_F(PuzzleSequenceTest, SkipMarksTheRestThenFinishesOnce)
{
    for (bool viaSolve : {false, true}) {
        SCOPED_TRACE(viaSolve ? "$solve" : "$skip");
        sequence_.elements_.clear();
        sequence_.clearChildren();
        // The first round leaves the puzzle done, and a done puzzle refuses both calls.
        sequence_.isDone_ = false;
        sequence_.currentElement_ = 1;
        addStep(2);
        addStep(1);
        addStep(3);
        clickStep(1);
        takeAll();
        EXPECT_TRUE(viaSolve ? sequence_.solve() : sequence_.skip());
        // s1 was marked by the click and is not reported again. The other two post their own
        // events without the puzzle's numbered ones, and the finish comes last.
        EXPECT_THAT(takeAll(), ElementsAre("s0:6", "s2:6", "bells:13"));
        EXPECT_THAT(checked(), ElementsAre(true, true, true));
        EXPECT_FALSE(sequence_.skip());
        EXPECT_FALSE(sequence_.solve());
        EXPECT_THAT(takeAll(), IsEmpty());
    }
}

TEST_F(PuzzleSequenceTest, AHalfDoneOrderGoesOnAfterALoad)
{
    addStep(3);
    addStep(1);
    addStep(2);
    clickStep(1);
    clickStep(2);
    takeAll();
    std::unique_ptr<Serializable> loaded(test::readThroughPointer(test::writeThroughPointer(&sequence_)));
    auto& copy = dynamic_cast<PuzzleSequence&>(*loaded);
    // s1 and s2 carry the numbers 1 and 2, so 3 is expected next, and s0 has it.
    EXPECT_EQ(copy.currentElement_, 3);
    ASSERT_EQ(copy.elements_.size(), 3u);
    // If the zones came back as separate copies, clicks would be tested against objects that are
    // not the puzzle's children.
    EXPECT_EQ(copy.elements_[0].zones_[0], copy.objects_[0]) << "the zones are the loaded children";
    EXPECT_TRUE(copy.onLDown(100, 100));
    EXPECT_THAT(takeAll(), ElementsAre("s0:6", "bells:6:3", "bells:13"));
}

} // namespace
} // namespace vantor
