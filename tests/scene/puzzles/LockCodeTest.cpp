/*
 * Drives a LockCode with simulated clicks and fixed 20 ms frames and checks where its wheels come
 * to rest and which events it posts. Wheels are built in code with known geometry, so the frame at
 * which a step starts or ends can be worked out beforehand. A click changes a wheel's signed queue
 * of steps, updateState turns queued steps into slides, and the events are then taken by the
 * lock's name. A second fixture adds a recording renderer and small textures to check the drawing
 * order. The ObjectManager, the frame time and the event log are shared between tests, so the
 * fixtures set up or empty what they rely on.
 */
#include "scene/puzzles/LockCode.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/base/LowPerformance.h"
#include "scene/gui/Cursor.h"
#include "scene/puzzles/PuzzleEventLog.h"
#include "scene/renderer/ImageManager.h"
#include "scene/scenes/SceneManager.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/LogCapture.h"
#include "support/PolymorphicRoundTrip.h"
#include "support/TempDir.h"
#include "support/TextureFolder.h"

namespace vantor {
namespace {

using ::testing::ElementsAre;

// Kinds of events as takeEvents returns them for the lock's name.
constexpr int STEP_STARTED = 6;
constexpr int DONE = 13;
constexpr int FRAME_MS = 20;

// Symbols rest at (100, 100) and slide 100 pixels to either side at 1000 px/s: a step
// takes five frames of 20 ms after the frame that starts it.
constexpr double REST_X = 100.0;
// These are the sides for a step forward. A step back swaps them: the old symbol leaves towards 0
// and the new one comes in from 200.
constexpr double ENTRY_X = 0.0;
constexpr double EXIT_X = 200.0;
constexpr float SPEED = 1000.0f;
// 1000 px/s over 20 ms is 20 px a frame, so the 100 px slide takes 5 frames. This must be changed
// together with the positions, SPEED or FRAME_MS, as the expected frame numbers below are built on
// it.
constexpr int FRAMES_PER_STEP = 5;

// A wheel of n symbols "<name>.0" ... at the resting point, with its next button at
// (x, 300) and its previous button at (x, 340), each 20 x 20.
LockCodeGroup makeWheel(const std::string& name, int symbols, int current, int result, double buttonX = 100)
{
    LockCodeGroup wheel;
    // With symbols at 0 the list stays empty while the buttons still exist. The drawing fixture
    // uses this to add its own textured symbols, and one test uses it for a wheel that cannot
    // play.
    for (int i = 0; i < symbols; ++i) {
        auto* symbol = new Blitable(name + "." + std::to_string(i));
        symbol->setPlacement(Vector5d(REST_X, 100, 40, 40, 0));
        wheel.symbolList_.push_back(symbol);
    }
    wheel.nextButton_ = new Blitable(name + ".next");
    wheel.nextButton_->setPlacement(Vector5d(buttonX, 300, 20, 20, 0));
    wheel.prevButton_ = new Blitable(name + ".prev");
    wheel.prevButton_->setPlacement(Vector5d(buttonX, 340, 20, 20, 0));
    wheel.startPosition_ = Vector3d(ENTRY_X, 100, 0);
    wheel.position_ = Vector3d(REST_X, 100, 0);
    wheel.endPosition_ = Vector3d(EXIT_X, 100, 0);
    wheel.moveSpeed_ = SPEED;
    // An index of -1 means that the wheel shows no symbol, or has no target, yet.
    wheel.currentIndex_ = current;
    wheel.resultIndex_ = result;
    return wheel;
}

class LockCodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before as well as after the test, so that objects left by an earlier test cannot
        // be found under the same names.
        ObjectManager::clear();
        setFrameTime(FRAME_MS);
        // Events are fetched by this name, so a local lock that a test reads events from has to
        // carry it too.
        lock_.setName("safe");
        lock_.setFlags(FLAG_SENSITIVE);
    }
    void TearDown() override { ObjectManager::clear(); }

    // One frame of the lock; the events it posted.
    std::vector<int> frame()
    {
        // The events are taken straight after the update, so a returned list belongs to this frame
        // and to any direct calls on the lock since the last take.
        lock_.updateState();
        return test::takeEvents("safe");
    }
    // Frames until no wheel moves or queues; the frames in which a step started.
    std::vector<int> playOut(int limit = 100)
    {
        std::vector<int> starts;
        // Frames count from 1, so a step that starts in the very first update is reported as 1.
        // The limit ends the loop if a wheel keeps turning.
        for (int i = 1; i <= limit; ++i) {
            for (int kind : frame())
                if (kind == STEP_STARTED)
                    starts.push_back(i);
            // Both conditions are needed: a wheel with queued steps that has not started yet is
            // not changing, and a wheel in its last step has an empty queue.
            bool idle = true;
            for (const LockCodeGroup& wheel : lock_.groupList_)
                idle = idle && !wheel.isChanging_ && wheel.changeCounter_ == 0;
            if (idle)
                return starts;
        }
        // A non-fatal failure, since the helper returns a value and a fatal gtest assertion can
        // only be used in a function returning void.
        ADD_FAILURE() << "the wheels never came to rest";
        return starts;
    }
    void clickNext(std::size_t wheel)
    {
        // The click goes to the button's own position through onLDown, so it passes the same hit
        // test as a real one. The helper also expects the lock to take the click, so clicks that
        // should be refused have to call onLDown directly.
        const Vector5d at = lock_.groupList_[wheel].nextButton_->getPosition();
        EXPECT_TRUE(lock_.onLDown(static_cast<int>(at.x_), static_cast<int>(at.y_)));
    }
    void clickPrev(std::size_t wheel)
    {
        const Vector5d at = lock_.groupList_[wheel].prevButton_->getPosition();
        EXPECT_TRUE(lock_.onLDown(static_cast<int>(at.x_), static_cast<int>(at.y_)));
    }
    Blitable& symbol(std::size_t wheel, std::int32_t index)
    {
        return *lock_.groupList_[wheel].symbolList_[static_cast<std::size_t>(index)];
    }

    LockCode lock_;
};

// ---------------------------------------------------------------- randomize

TEST_F(LockCodeTest, RandomizeKeepsOnlyTheFixedIndicesThatAreSet)
{
    // The two Kept fields say which index has to survive randomize. An index marked fixed but
    // still at -1 is not kept, because there is nothing to keep, and it has to be drawn like a
    // free one.
    struct Case {
        const char* what;
        int current, result;
        bool fixCurrent, fixResult;
        bool currentKept, resultKept;
    };
    const Case cases[] = {
        {"both fixed and set", 1, 3, true, true, true, true},
        {"fixed current only", 2, 0, true, false, true, false},
        {"fixed result only", 2, 0, false, true, false, true},
        {"fixed but unset", -1, -1, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One draw could satisfy the checks by luck, so twenty seeds are tried. Seeding with fixed
        // numbers makes a failure repeatable.
        for (unsigned seed = 1; seed <= 20; ++seed) {
            std::srand(seed);
            LockCode lock;
            lock.groupList_.push_back(makeWheel("w", 4, c.current, c.result));
            LockCodeGroup& wheel = lock.groupList_[0];
            wheel.isFixedCurrenttIndex_ = c.fixCurrent;
            wheel.isFixedResultIndex_ = c.fixResult;
            // Leaves a step half done, with three more queued. Randomize has to wipe this, or the
            // wheel would move off the symbol it has just been given.
            wheel.changeCounter_ = 3;
            wheel.isChanging_ = true;
            wheel.newIndex_ = 1;
            lock.randomize();
            if (c.currentKept) {
                EXPECT_EQ(wheel.currentIndex_, c.current);
            }
            if (c.resultKept) {
                EXPECT_EQ(wheel.resultIndex_, c.result);
            }
            EXPECT_GE(wheel.currentIndex_, 0);
            EXPECT_LT(wheel.currentIndex_, 4);
            EXPECT_GE(wheel.resultIndex_, 0);
            EXPECT_LT(wheel.resultIndex_, 4);
            // A drawn target has to differ from the shown symbol, or the puzzle would start out
            // solved. For a fixed target the test asks for no such difference.
            if (!c.resultKept) {
                EXPECT_NE(wheel.resultIndex_, wheel.currentIndex_);
            }
            EXPECT_EQ(wheel.changeCounter_, 0);
            EXPECT_FALSE(wheel.isChanging_);
            EXPECT_EQ(wheel.newIndex_, -1);
            // The index alone is not enough: the symbol it names must also have been placed at the
            // resting point.
            const Vector5d shown = wheel.symbolList_[static_cast<std::size_t>(wheel.currentIndex_)]->getPosition();
            EXPECT_EQ(shown.x_, REST_X);
        }
    }
}

TEST_F(LockCodeTest, ResetDrawsDifferentStartAndTargetEvenForTwoSymbolsButOneSymbolIsItsOwnTarget)
{
    // Both wheels start with symbol and target at 0. With two symbols the result has to be 0 and 1
    // or 1 and 0. With one symbol no different target exists, so the draw has to settle for 0.
    lock_.groupList_.push_back(makeWheel("two", 2, 0, 0));
    lock_.groupList_.push_back(makeWheel("one", 1, 0, 0));
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::srand(seed);
        EXPECT_TRUE(lock_.reset());
        EXPECT_NE(lock_.groupList_[0].currentIndex_, lock_.groupList_[0].resultIndex_);
        EXPECT_EQ(lock_.groupList_[1].currentIndex_, 0);
        EXPECT_EQ(lock_.groupList_[1].resultIndex_, 0);
    }
    // Without wheels there is nothing to reset, which is reported as false.
    LockCode empty;
    EXPECT_FALSE(empty.reset());
}

// ---------------------------------------------------------------- clicks and steps

TEST_F(LockCodeTest, ClicksOnlyHitTheButtonsAndQueueStepsThatTheWheelPlaysOneAfterAnother)
{
    // The wheels' buttons are 100 pixels apart and 20 wide, so x = 150 misses both, and a click on
    // the first wheel must leave the second one's queue alone.
    lock_.groupList_.push_back(makeWheel("w", 3, 0, 2, 100));
    lock_.groupList_.push_back(makeWheel("v", 3, 0, 2, 200));

    EXPECT_FALSE(lock_.isInside(150, 300)); // between the buttons
    EXPECT_TRUE(lock_.isInside(100, 340));
    EXPECT_FALSE(lock_.onLDown(150, 300));

    clickNext(0);
    clickNext(0);
    clickNext(0);
    EXPECT_EQ(lock_.groupList_[0].changeCounter_, 3);
    EXPECT_EQ(lock_.groupList_[1].changeCounter_, 0);

    // The first step starts in the first frame, each later one in the frame in which the
    // step before ended; every start posts event 6.
    const std::vector<int> starts = playOut();
    // With 5 frames a step, the starts fall in frames 1, 6 and 11. No idle frame lies between two
    // steps.
    EXPECT_THAT(starts, ElementsAre(1, 1 + FRAMES_PER_STEP, 1 + 2 * FRAMES_PER_STEP));
    EXPECT_EQ(lock_.groupList_[0].currentIndex_, 0); // three steps round three symbols
    // The path is 0, 1, 2 and back to 0, so symbol 2 was the last to leave and is still at the
    // exit.
    EXPECT_EQ(symbol(0, 0).getPosition().x_, REST_X);
    EXPECT_EQ(symbol(0, 2).getPosition().x_, EXIT_X);
    EXPECT_EQ(lock_.groupList_[1].currentIndex_, 0);
}

TEST_F(LockCodeTest, EachStepSlidesTheShownSymbolOutAndTheNextOneInFromTheOtherSide)
{
    // The last two fields hold where the old symbol ends and where the new one first appears. They
    // trade places between a step forward and a step back.
    struct Case {
        const char* what;
        int symbols, current;
        bool next;
        int after;
        double outgoingEnd, incomingStart;
    };
    const Case cases[] = {
        {"next", 4, 1, true, 2, EXIT_X, ENTRY_X},
        {"next past the last wraps to the first", 4, 3, true, 0, EXIT_X, ENTRY_X},
        {"previous", 4, 2, false, 1, ENTRY_X, EXIT_X},
        {"previous before the first wraps to the last", 4, 0, false, 3, ENTRY_X, EXIT_X},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lock_.groupList_.clear();
        // The target is the starting symbol, so the step leads away from it and no done event
        // mixes with the expected ones.
        lock_.groupList_.push_back(makeWheel("w", c.symbols, c.current, c.current));
        LockCodeGroup& wheel = lock_.groupList_[0];
        c.next ? clickNext(0) : clickPrev(0);
        EXPECT_THAT(frame(), ElementsAre(STEP_STARTED));
        EXPECT_TRUE(wheel.isChanging_);
        EXPECT_EQ(wheel.newIndex_, c.after);
        // The step leaves the queue when it starts, not when it ends, so a running step is known
        // by isChanging_ and newIndex_ alone.
        EXPECT_EQ(wheel.changeCounter_, 0);
        EXPECT_EQ(symbol(0, c.after).getPosition().x_, c.incomingStart);
        // The frame above only set the step up, so the slide needs these five more. currentIndex_
        // takes the new value when they are over.
        for (int i = 0; i < FRAMES_PER_STEP; ++i)
            EXPECT_TRUE(frame().empty()) << "frame " << i;
        EXPECT_FALSE(wheel.isChanging_);
        EXPECT_EQ(wheel.currentIndex_, c.after);
        EXPECT_EQ(symbol(0, c.current).getPosition().x_, c.outgoingEnd);
        EXPECT_EQ(symbol(0, c.after).getPosition().x_, REST_X);
        // Released while the reference is still valid: the next round clears the list that holds
        // this wheel.
        wheel.release();
    }
}

TEST_F(LockCodeTest, AWheelOfOneSymbolSendsItOutAndBringsItBackIn)
{
    // Here the outgoing and the incoming symbol are the same object, so both placements act on it
    // and the later one decides where it is seen.
    lock_.groupList_.push_back(makeWheel("w", 1, 0, 0));
    clickNext(0);
    EXPECT_THAT(frame(), ElementsAre(STEP_STARTED));
    // Its set-up as the incoming symbol came last: it enters from the entry point.
    EXPECT_EQ(symbol(0, 0).getPosition().x_, ENTRY_X);
    EXPECT_EQ(lock_.groupList_[0].newIndex_, 0);
    playOut();
    EXPECT_EQ(symbol(0, 0).getPosition().x_, REST_X);
    EXPECT_EQ(lock_.groupList_[0].currentIndex_, 0);
}

TEST_F(LockCodeTest, AWheelThatShowsNoSymbolYetStepsToTheFirstOrTheLast)
{
    for (bool next : {true, false}) {
        SCOPED_TRACE(next ? "next" : "previous");
        LockCode lock;
        lock.setName("safe");
        lock.setFlags(FLAG_SENSITIVE);
        lock.groupList_.push_back(makeWheel("w", 4, -1, 2));
        // The queue is signed: positive counts steps forward, negative steps back. From -1 a step
        // forward leads to 0, and a step back to the last symbol, 3 of 4.
        lock.groupList_[0].changeCounter_ = next ? 1 : -1;
        lock.updateState();
        EXPECT_EQ(lock.groupList_[0].newIndex_, next ? 0 : 3);
        for (int i = 0; i < FRAMES_PER_STEP; ++i)
            lock.updateState();
        EXPECT_EQ(lock.groupList_[0].currentIndex_, next ? 0 : 3);
        // Both rounds use the same lock name, so the events are taken here to keep them out of the
        // next round.
        test::takeEvents("safe");
    }
}

TEST_F(LockCodeTest, ADisabledLockSwallowsClicksAndDoesNotStep)
{
    lock_.groupList_.push_back(makeWheel("w", 3, 0, 2));
    // The step is queued beforehand, so a disabled lock has something to hold back.
    lock_.groupList_[0].changeCounter_ = 1;
    lock_.disable();
    // A disabled lock still reports the click as handled but queues nothing. Without
    // FLAG_SENSITIVE, further down, the click is not taken at all and the button no longer counts
    // as inside.
    EXPECT_TRUE(lock_.onLDown(100, 300));
    EXPECT_EQ(lock_.groupList_[0].changeCounter_, 1);
    EXPECT_FALSE(lock_.updateState());
    EXPECT_FALSE(lock_.groupList_[0].isChanging_);

    lock_.clearFlags(FLAG_SENSITIVE);
    EXPECT_FALSE(lock_.onLDown(100, 300));
    EXPECT_FALSE(lock_.isInside(100, 300));
}

TEST_F(LockCodeTest, AQueueOfStepsAtTheIntRangeHoldsThereAgainstMoreClicksAndPlaysDownFromIt)
{
    // Adding one to the largest 32-bit value, or taking one from the smallest, would overflow a
    // signed integer, which is undefined in C++. The queue has to stop at its limit instead.
    lock_.groupList_.push_back(makeWheel("w", 3, 0, 2));
    struct Case {
        const char* what;
        std::int32_t queued;
        bool next;
    };
    const Case cases[] = {
        {"next steps at the most", std::numeric_limits<std::int32_t>::max(), true},
        {"previous steps at the most", std::numeric_limits<std::int32_t>::min(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LockCodeGroup& wheel = lock_.groupList_[0];
        wheel.changeCounter_ = c.queued;
        c.next ? clickNext(0) : clickPrev(0);
        EXPECT_EQ(wheel.changeCounter_, c.queued);
        // The next step starts and takes one off the queue.
        wheel.isChanging_ = false;
        // The second round inherits the step that the first one started. Had the flag not been
        // cleared, this frame would merely slide that step on and leave the queue as it was.
        frame();
        EXPECT_EQ(wheel.changeCounter_, c.next ? c.queued - 1 : c.queued + 1);
        EXPECT_TRUE(wheel.isChanging_);
    }
}

// ---------------------------------------------------------------- the solution

TEST_F(LockCodeTest, WheelsAreSolvedAloneOrAsNamedSetsInAnyOrder)
{
    // Wheels with the same set name are judged together: the symbols they show must match their
    // targets as a group, whichever wheel shows which.
    struct Wheel {
        const char* set;
        int current, result;
    };
    struct Case {
        const char* what;
        std::vector<Wheel> wheels;
        bool solved;
    };
    // In the crosswise case the set shows 2 and 1 for the targets 1 and 2, which fits. Showing 1
    // and 1 for these targets does not, nor does 1 and 2 when both targets are 1, so repeated
    // values count. In the case with two sets, a wheel of b stands between those of a: members of
    // a set need not be neighbours.
    const Case cases[] = {
        {"single wheels on target", {{"", 1, 1}, {"", 2, 2}}, true},
        {"one single wheel off target", {{"", 1, 1}, {"", 2, 0}}, false},
        {"a set showing its targets crosswise", {{"s", 2, 1}, {"s", 1, 2}}, true},
        {"a set showing one target twice", {{"s", 1, 1}, {"s", 1, 2}}, false},
        {"a set whose wheels share a target", {{"s", 1, 1}, {"s", 2, 1}}, false},
        {"two sets judged apart", {{"a", 1, 2}, {"b", 1, 1}, {"a", 2, 1}}, true},
        {"a set and a wrong single wheel", {{"a", 1, 2}, {"", 0, 3}, {"a", 2, 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LockCode lock;
        lock.setName("safe");
        for (const Wheel& w : c.wheels) {
            lock.groupList_.push_back(makeWheel("w", 4, w.current, w.result));
            lock.groupList_.back().groupName_ = w.set;
        }
        // No step is queued, so a single update has to recognise a solution that the wheels
        // already rest on.
        lock.updateState();
        EXPECT_EQ(lock.isDone_, c.solved);
        EXPECT_EQ(test::takeEvents("safe"), c.solved ? std::vector<int>{DONE} : std::vector<int>{});
    }
}

TEST_F(LockCodeTest, TheDoneEventComesOnceWhenTheLastStepEnds)
{
    lock_.groupList_.push_back(makeWheel("w", 4, 0, 2));
    clickNext(0);
    clickNext(0);
    std::vector<int> seen;
    // The two steps end in frame 11, and the loop runs 15. The frames left over would show a done
    // event posted a second time.
    for (int i = 0; i < 3 * FRAMES_PER_STEP; ++i)
        for (int kind : frame())
            seen.push_back(kind);
    EXPECT_THAT(seen, ElementsAre(STEP_STARTED, STEP_STARTED, DONE));
    EXPECT_TRUE(lock_.isDone_);
}

// Opened by the player's clicks or by "$solve", the lock takes no click on its buttons: its
// wheels stay on their symbols and it reports nothing more.
TEST_F(LockCodeTest, AnOpenLockTakesNoClickAndKeepsItsWheelsOnTheirSymbols)
{
    for (bool bySolve : {false, true}) {
        SCOPED_TRACE(bySolve ? "opened by $solve" : "opened by clicks");
        LockCode lock;
        lock.setName("safe");
        lock.setFlags(FLAG_SENSITIVE);
        // The first wheel needs two steps on from 0 to 2, the second two steps back from 3 to 1.
        // Both ways of opening end on the same symbols.
        lock.groupList_.push_back(makeWheel("w", 4, 0, 2));
        lock.groupList_.push_back(makeWheel("v", 4, 3, 1, 200));
        // Returns what onLDown says rather than expecting true as clickNext does, because the same
        // clicks must be refused once the lock is open.
        const auto click = [&lock](std::size_t wheel, bool next) {
            const LockCodeGroup& group = lock.groupList_[wheel];
            const Vector5d at = (next ? group.nextButton_ : group.prevButton_)->getPosition();
            return lock.onLDown(static_cast<int>(at.x_), static_cast<int>(at.y_));
        };
        if (bySolve) {
            ASSERT_TRUE(lock.solve());
        } else {
            ASSERT_TRUE(click(0, true));
            ASSERT_TRUE(click(0, true));
            ASSERT_TRUE(click(1, false));
            ASSERT_TRUE(click(1, false));
        }
        // Two steps need 11 frames, so 20 leave room for the lock to come to rest and be found
        // solved.
        for (int i = 0; i < 4 * FRAMES_PER_STEP; ++i)
            lock.updateState();
        ASSERT_TRUE(lock.isDone_);
        // Takes the events of the opening, so that the check at the end sees just what came after
        // it.
        test::takeEvents("safe");

        for (const bool next : {true, false}) {
            EXPECT_FALSE(click(0, next));
            EXPECT_FALSE(click(1, next));
        }
        // Enough frames for a wrongly queued step to start and finish, which would show in the
        // indices or the events.
        for (int i = 0; i < 3 * FRAMES_PER_STEP; ++i)
            lock.updateState();
        for (const LockCodeGroup& wheel : lock.groupList_) {
            EXPECT_EQ(wheel.changeCounter_, 0);
            EXPECT_FALSE(wheel.isChanging_);
            EXPECT_EQ(wheel.currentIndex_, wheel.resultIndex_);
        }
        EXPECT_TRUE(test::takeEvents("safe").empty());
        EXPECT_TRUE(lock.isDone_);
    }
}

TEST_F(LockCodeTest, SkipReportsDoneWithoutSolvingSoARealSolutionReportsItAgain)
{
    lock_.groupList_.push_back(makeWheel("w", 4, 0, 1));
    // Skip posts the event but moves no wheel and leaves isDone_ false, so the lock remains
    // playable.
    EXPECT_TRUE(lock_.skip());
    EXPECT_THAT(test::takeEvents("safe"), ElementsAre(DONE));
    EXPECT_FALSE(lock_.isDone_);
    EXPECT_EQ(lock_.groupList_[0].currentIndex_, 0);
    clickNext(0);
    std::vector<int> seen;
    // Six frames: one that starts the step and five that slide it.
    for (int i = 0; i <= FRAMES_PER_STEP; ++i)
        for (int kind : frame())
            seen.push_back(kind);
    EXPECT_THAT(seen, ElementsAre(STEP_STARTED, DONE));

    // Once hidden, the lock turns down both calls and posts nothing.
    lock_.hide();
    EXPECT_FALSE(lock_.skip());
    EXPECT_FALSE(lock_.solve());
    EXPECT_TRUE(test::takeEvents("safe").empty());
}

TEST_F(LockCodeTest, SolveQueuesTheShorterWayAndATieGoesBackward)
{
    struct Case {
        const char* what;
        int symbols, current, result;
        int counter;
    };
    // From 0 to 4 of five symbols is 4 steps on or 1 back, giving -1. From 4 to 0 it is 1 on or 4
    // back, giving 1. With four symbols, 1 to 3 is 2 either way and gives -2.
    const Case cases[] = {
        {"one back rather than four on", 5, 0, 4, -1},
        {"two on rather than three back", 5, 1, 3, 2},
        {"a tie of two each way", 4, 1, 3, -2},
        {"back past the first", 5, 4, 0, 1},
        {"back by one", 5, 3, 2, -1},
        {"on target", 5, 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LockCode lock;
        lock.setName("safe");
        lock.setFlags(FLAG_SENSITIVE);
        lock.groupList_.push_back(makeWheel("w", c.symbols, c.current, c.result));
        // Stands for steps queued earlier. Solve replaces them rather than adding to them, but a
        // wheel that already shows its target keeps its queue.
        lock.groupList_[0].changeCounter_ = 7;
        EXPECT_TRUE(lock.solve());
        EXPECT_EQ(lock.groupList_[0].changeCounter_, c.current == c.result ? 7 : c.counter);
    }
}

TEST_F(LockCodeTest, SolveCountsFromTheSymbolComingInAndThenPlaysOutToDone)
{
    lock_.groupList_.push_back(makeWheel("w", 5, 0, 3));
    clickNext(0);
    clickNext(0);
    clickNext(0);
    clickNext(0);
    frame(); // 0 -> 1 under way, three more queued
    ASSERT_TRUE(lock_.groupList_[0].isChanging_);
    // The running step cannot be taken back, so solve counts from symbol 1: to 3 it is 2 on or 3
    // back. Counted from 0 it would be 3 on or 2 back, and a queue of -2 would end on 4.
    EXPECT_TRUE(lock_.solve());
    EXPECT_EQ(lock_.groupList_[0].changeCounter_, 2); // from 1, not from 0
    playOut();
    EXPECT_EQ(lock_.groupList_[0].currentIndex_, 3);
    EXPECT_TRUE(lock_.isDone_);
}

// A lock is a hint candidate (a puzzle in play) while a wheel is still to be set right: not
// once it is solved, nor once its wheels are on their way to the solution, as "$solve" sets
// them going, while their last steps play out.
TEST_F(LockCodeTest, IsAHintCandidateOnlyWhileAWheelIsStillToBeSetRight)
{
    lock_.setShowHint(true);
    lock_.setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    // Wheel a needs three steps from 0 to 3. Wheel b rests on its target, so the answers below
    // depend on a alone.
    lock_.groupList_.push_back(makeWheel("a", 5, 0, 3));
    lock_.groupList_.push_back(makeWheel("b", 4, 2, 2));
    EXPECT_TRUE(lock_.isHintable(PUZZLE_HINT_LEVEL));
    EXPECT_FALSE(lock_.isHintable(1)) << "only at the puzzles' level";
    clickNext(0);
    clickNext(0);
    frame(); // a step under way, one more queued: still a step short
    EXPECT_TRUE(lock_.isHintable(PUZZLE_HINT_LEVEL));
    // The running step leads to 1 and two more are queued, so the wheel will rest on 3, its
    // target. The next click makes it 4, one too far, and the step back after that brings it to 3
    // again.
    clickNext(0);
    EXPECT_FALSE(lock_.isHintable(PUZZLE_HINT_LEVEL)) << "on its way to the solution";
    clickNext(0);
    EXPECT_TRUE(lock_.isHintable(PUZZLE_HINT_LEVEL)) << "past the solution";
    clickPrev(0);
    playOut();
    ASSERT_TRUE(lock_.isDone_);
    EXPECT_FALSE(lock_.isHintable(PUZZLE_HINT_LEVEL)) << "solved";

    // A wheel showing nothing yet on its way back to the last symbol, and a named set whose
    // wheels come to rest on each other's targets.
    LockCode chest;
    chest.setName("chest");
    chest.setShowHint(true);
    chest.setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    // From no symbol, one step back leads to the last one, 4, which is this wheel's target.
    chest.groupList_.push_back(makeWheel("c", 5, -1, 4));
    chest.groupList_.push_back(makeWheel("d", 5, 2, 1));
    chest.groupList_.push_back(makeWheel("e", 5, 0, 2));
    chest.groupList_[1].groupName_ = chest.groupList_[2].groupName_ = "pair";
    EXPECT_TRUE(chest.isHintable(PUZZLE_HINT_LEVEL));
    chest.groupList_[0].changeCounter_ = -1;
    // The pair has the targets 1 and 2. Wheel d stays on 2 and e moves from 0 to 1, so together
    // they show both. With two steps e would end on 2 as well, and target 1 would be missing.
    chest.groupList_[2].changeCounter_ = 1;
    EXPECT_FALSE(chest.isHintable(PUZZLE_HINT_LEVEL));
    chest.groupList_[2].changeCounter_ = 2;
    EXPECT_TRUE(chest.isHintable(PUZZLE_HINT_LEVEL)) << "two wheels of the set on one symbol";

    // Set going by "$solve".
    LockCode box;
    box.setName("box");
    box.setShowHint(true);
    box.setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    box.groupList_.push_back(makeWheel("f", 5, 1, 3));
    EXPECT_TRUE(box.isHintable(PUZZLE_HINT_LEVEL));
    EXPECT_TRUE(box.solve());
    EXPECT_FALSE(box.isHintable(PUZZLE_HINT_LEVEL));
}

// The hint follows the wheels to where their steps will take them, step by step as they go:
// from a symbol past the wheel's last (a level made in code may leave one there) a step on
// comes to the first symbol, and a step back onto no symbol.
TEST_F(LockCodeTest, IsAHintCandidateUnlessItsWheelsWillComeToRestOnTheirTargets)
{
    struct Case {
        const char* what;
        std::int32_t current; // of four symbols
        std::int32_t queued;
        std::int32_t target;
        // The index after the whole queue has been played. It may be 4, which names no symbol of a
        // four-symbol wheel.
        std::int32_t restsOn;
    };
    // Plain remainder arithmetic would miss the cases past the end: 5 and one step on gives 6, or
    // 2 modulo 4, but the wheel goes to 0. From 6, five steps on pass 0, 1, 2, 3 and end on 0.
    // Steps back go down one at a time, so 5 leads to 4 and then to 3.
    const Case cases[] = {
        {"on from past the last", 5, 1, 0, 0},
        {"on from just past the last", 4, 1, 0, 0},
        {"back from past the last, onto no symbol", 5, -1, 0, 4},
        {"back twice from past the last", 5, -2, 3, 3},
        {"on from past the last and round again", 6, 5, 0, 0},
        {"on round the wheel", 2, 6, 0, 0},
        {"back round the wheel", 1, -5, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LockCode lock;
        lock.setName("safe");
        lock.setShowHint(true);
        lock.setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        lock.groupList_.push_back(makeWheel("w", 4, c.current, c.target));
        lock.groupList_[0].changeCounter_ = c.queued;
        const bool solvedWhenAtRest = c.restsOn == c.target;
        // Asked before any frame has run, so this is a forecast. The loop below then plays the
        // queue and checks that the wheel really rests where the forecast assumed.
        EXPECT_EQ(lock.isHintable(PUZZLE_HINT_LEVEL), !solvedWhenAtRest);

        const LockCodeGroup& wheel = lock.groupList_[0];
        // The longest queue here, six steps, needs 31 frames. The limit merely keeps a wheel that
        // does not stop from hanging the test.
        for (int i = 0; i < 100 && (wheel.isChanging_ || wheel.changeCounter_ != 0); ++i)
            lock.updateState();
        test::takeEvents("safe");
        EXPECT_EQ(wheel.currentIndex_, c.restsOn);
        EXPECT_EQ(lock.isDone_, solvedWhenAtRest);
    }
}

// ---------------------------------------------------------------- drawing

class LockCodeDrawTest : public LockCodeTest {
protected:
    void SetUp() override
    {
        LockCodeTest::SetUp();
        // The recorder has to be the renderer in use for its calls to mean anything. If another
        // was made earlier in the process, the drawing tests are skipped rather than failed.
        renderer_ = test::CurrentRecordingRenderer::install();
        if (renderer_ == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        test::useUserDataFolder(home_);
        setLowPerformance(false);
        // A static that an earlier test may have set, put back so that every drawing test starts
        // with nothing held.
        Cursor::heldObject_ = nullptr;
        for (const char* name : {"face.png", "mask.png", "s0.png", "s1.png", "s2.png"})
            textures_.writePng(name, test::TestImage(8, 8));
    }
    void TearDown() override
    {
        lock_.groupList_.clear(); // the pictures go with the wheels below
        for (LockCodeGroup& wheel : wheels_)
            wheel.release();
        LockCodeTest::TearDown();
        // Comes last, after the pictures that loaded their textures from the image files have been
        // released.
        ImageManager::reset();
    }

    Blitable* picture(const std::string& image)
    {
        auto* object = new Blitable(image);
        EXPECT_TRUE(object->loadTexture(image));
        object->setPlacement(Vector5d(REST_X, 100, 8, 8, 0));
        return object;
    }
    LockCodeGroup wheel(bool masked)
    {
        LockCodeGroup made = makeWheel("w", 0, 0, 0);
        for (const char* image : {"s0.png", "s1.png", "s2.png"})
            made.symbolList_.push_back(picture(image));
        made.mask_ = masked ? picture("mask.png") : nullptr;
        // Target 2 is neither the first symbol shown nor the one the drawing test steps to, so the
        // lock does not open while it is being drawn.
        made.resultIndex_ = 2;
        // Kept so that TearDown can release the pictures after the lock's own list has been
        // cleared.
        wheels_.push_back(made);
        return made;
    }
    // The operations of one draw: the masks' and the pictures of the quads by name.
    std::vector<std::string> drawn()
    {
        // Drops the calls of loading and of earlier draws, so the list covers this one draw.
        renderer_->clearCalls();
        lock_.draw(nullptr);
        std::vector<std::string> seen;
        for (const test::RecordingRenderer::Call& call : renderer_->calls()) {
            // Keeps the file name after the last slash, as the folder differs from run to run.
            // Without a slash, rfind gives npos, and adding 1 wraps it to 0, which keeps the whole
            // text.
            if (call.name == "drawQuadImp")
                seen.push_back(call.texturePath.substr(call.texturePath.rfind('/') + 1));
            else if (call.name == "beginMask" || call.name == "applyMask" || call.name == "endMask")
                seen.push_back(call.name);
        }
        return seen;
    }

    test::CurrentRecordingRenderer* renderer_ = nullptr;
    test::TempDir home_;
    test::TextureFolder textures_;
    std::vector<LockCodeGroup> wheels_;
};

TEST_F(LockCodeDrawTest, EachWheelIsDrawnThroughItsMaskAndTheLocksFaceLiesOverAll)
{
    ASSERT_TRUE(lock_.loadTexture("face.png"));
    lock_.groupList_.push_back(wheel(true));
    lock_.groupList_.push_back(wheel(false));
    // The mask picture is drawn between beginMask and applyMask to set the shape, and the symbol
    // between applyMask and endMask to be cut by it. The second wheel has no mask and draws its
    // symbol alone. The face comes after both wheels.
    EXPECT_THAT(drawn(), ElementsAre("beginMask", "mask.png", "applyMask", "s0.png", "endMask", "s0.png", "face.png"));

    // While a step runs, the symbol coming in is drawn after the one going out.
    lock_.groupList_[0].changeCounter_ = 1;
    lock_.updateState();
    EXPECT_THAT(drawn(),
                ElementsAre("beginMask", "mask.png", "applyMask", "s0.png", "s1.png", "endMask", "s0.png", "face.png"));

    lock_.hide();
    renderer_->clearCalls();
    EXPECT_FALSE(lock_.draw(nullptr));
    EXPECT_TRUE(renderer_->callsNamed("drawQuadImp").empty());
}

// ---------------------------------------------------------------- a wheel without symbols

TEST_F(LockCodeTest, AWheelWithoutSymbolsIsLeftOutOfPlayAndLoggedOnce)
{
    // Made before the wheels are used, so that it catches the message whichever call logs it
    // first.
    test::LogCapture log;
    lock_.groupList_.push_back(makeWheel("empty", 0, -1, -1));
    lock_.groupList_.push_back(makeWheel("w", 3, 0, 1, 200));
    // Fixing both indices keeps the second wheel one step from its target through randomize and
    // reset, so the events below are known.
    lock_.groupList_[1].isFixedCurrenttIndex_ = true;
    lock_.groupList_[1].isFixedResultIndex_ = true;
    lock_.randomize();
    lock_.reset();
    EXPECT_EQ(lock_.groupList_[0].currentIndex_, -1);
    EXPECT_EQ(lock_.groupList_[1].currentIndex_, 0);

    // The empty wheel still has its button, so the click is taken, but it must not lead to a step.
    clickNext(0);
    clickNext(1);
    EXPECT_TRUE(lock_.solve());
    lock_.draw(nullptr); // skips the empty wheel: nothing is read at index -1 (the sanitizers watch)
    std::vector<int> seen;
    for (int i = 0; i <= FRAMES_PER_STEP; ++i)
        for (int kind : frame())
            seen.push_back(kind);
    // One start and one done event: the empty wheel neither steps nor keeps the lock from being
    // solved.
    EXPECT_THAT(seen, ElementsAre(STEP_STARTED, DONE));
    EXPECT_EQ(lock_.groupList_[1].currentIndex_, 1);

    int lines = 0;
    for (const std::string& text : log.takeTexts())
        lines += text.find("ERROR: code lock safe has a wheel without symbols") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

// ---------------------------------------------------------------- saved in the middle of play

TEST_F(LockCodeTest, ALockSavedWithAStepUnderWayAndStepsQueuedPlaysOnTheSameAfterLoading)
{
    lock_.groupList_.push_back(makeWheel("w", 4, 0, 3));
    clickNext(0);
    clickNext(0);
    clickNext(0);
    frame();
    frame();
    // The first frame set the step up and the second moved it 20 pixels, so the lock is saved with
    // its symbols between their resting places.
    ASSERT_TRUE(lock_.groupList_[0].isChanging_);

    std::unique_ptr<Serializable> read(test::readThroughPointer(test::writeThroughPointer(&lock_)));
    // The object is read back through its base class, so the cast also checks that its real type
    // was restored. The unique_ptr keeps ownership.
    auto* back = dynamic_cast<LockCode*>(read.get());
    ASSERT_NE(back, nullptr);
    const LockCodeGroup& wheel = back->groupList_[0];
    EXPECT_TRUE(wheel.isChanging_);
    // Three clicks less the step already started. The index still names the old symbol, because
    // the step has not ended.
    EXPECT_EQ(wheel.changeCounter_, 2);
    EXPECT_EQ(wheel.currentIndex_, 0);
    EXPECT_EQ(wheel.newIndex_, 1);

    // Both play the remaining steps frame by frame alike and end solved.
    for (int i = 0; i < 3 * FRAMES_PER_STEP; ++i) {
        // The third step ends in frame 16 counted from the start. Two frames were played before
        // saving, so 14 remain, and the 15 here reach the solution.
        lock_.updateState();
        back->updateState();
        for (int s = 0; s < 4; ++s)
            EXPECT_DOUBLE_EQ(back->groupList_[0].symbolList_[static_cast<std::size_t>(s)]->getPosition().x_,
                             symbol(0, s).getPosition().x_)
                << "frame " << i << " symbol " << s;
    }
    EXPECT_TRUE(lock_.isDone_);
    EXPECT_TRUE(back->isDone_);
    EXPECT_EQ(back->groupList_[0].currentIndex_, 3);
}

} // namespace
} // namespace vantor
