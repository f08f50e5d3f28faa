/*
 * Plays a puzzle that is a chain of steps: take a tool, use it on a source, wait for the
 * animation, pick up the item and give it to a target, until the targets are filled at the same
 * time. The fixture builds the puzzle by hand, and its helpers bring it to a wanted step by clicks
 * and updates. What is on screen is read from the draw list, where the steps swap pictures in and
 * out, and what was reported from the bus recorder, which take empties. Updates drive the
 * animations and also the time after which a filled target empties again.
 */
#include "scene/puzzles/PuzzleCollector.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/renderer/ImageManager.h"
#include "support/BusRecorder.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/PolymorphicRoundTrip.h"
#include "support/TempDir.h"
#include "support/TextureFolder.h"

namespace vantor {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Without any one of these flags the puzzle is not hintable, and without FLAG_ENABLED it also
// refuses clicks.
constexpr std::uint64_t LIVE = FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE;

struct Spot {
    int x;
    int y;
};
// The resting tool, the source and the item it yields lie in a row; the targets lie in a
// row below, target k centred on (100 + 100k, 200). Every picture is 40 x 40.
constexpr Spot TOOL{50, 50};
constexpr Spot SOURCE{150, 50};
constexpr Spot ITEM{250, 50};
// Far from the pictures, whose edges lie 20 from their centres, so a click here hits none.
constexpr Spot NOWHERE{600, 600};
constexpr Spot TARGET[] = {{100, 200}, {200, 200}, {300, 200}};
constexpr int TOOL_TPF = 100;
constexpr int SOURCE_TPF = 200;

// The caller takes over the new picture; build puts each one into a field or list of the puzzle or
// of a target.
Blitable* picture(const std::string& name, Spot at)
{
    auto* made = new Blitable(name);
    made->setPlacement(Vector5d(at.x, at.y, 40, 40, 0));
    return made;
}

// The look of one picture: its own opacity and its brightness.
struct Look {
    float opacity;
    float brightness;
    // Exact comparison of floats is enough here, because 0, 0.25, 0.5 and 1 have exact binary
    // forms.
    bool operator==(const Look&) const = default;
};

// GoogleTest finds this function through the argument's namespace, so a failed expectation prints
// the two numbers instead of raw bytes.
void PrintTo(const Look& look, std::ostream* out)
{
    *out << "(" << look.opacity << ", " << look.brightness << ")";
}

Look lookOf(const Blitable& picture)
{
    return {picture.getOpacity(), picture.getBrightness()};
}

// The looks of levels 0, 1 and 2: an empty target, an empty target while the carried item is over
// one that can take it, and a finished target.
constexpr Look UNSEEN{0.0f, 0.0f};
constexpr Look FAINT{0.25f, 0.5f};
constexpr Look FULL{1.0f, 1.0f};

// A collector with a tool of three frames, a source of two, and three targets "t0" .. "t2"
// (the middle one with two pictures), laid out as above; the resting source and tool are
// on its draw list, as level data puts them.
class PuzzleCollectorTest : public ::testing::Test {
protected:
    void SetUp() override { build(); }
    void TearDown() override { ObjectManager::clear(); }

    // A fresh puzzle as described above, the bus emptied.
    void build()
    {
        // Build runs several times within one test when the cases of a table need an untouched
        // puzzle, so what the previous round left in ObjectManager is cleared first.
        ObjectManager::clear();
        puzzle_ = std::make_unique<PuzzleCollector>();
        puzzle_->setName("collector");
        puzzle_->setFlags(LIVE);
        // These four are the resting source, the resting tool and the item in its two forms:
        // srcItem_ lies ready after the animation, item_ follows the pointer once taken.
        puzzle_->sourceZone_ = picture("well", SOURCE);
        puzzle_->instrumentZone_ = picture("tool", TOOL);
        puzzle_->srcItem_ = picture("bucket", ITEM);
        puzzle_->item_ = picture("carried", ITEM);
        for (int i = 0; i < 3; ++i)
            puzzle_->instrumentFrames_.push_back(picture("tool" + std::to_string(i), TOOL));
        // One offset for each tool frame, subtracted from the pointer position when that frame is
        // placed.
        puzzle_->instrumentDifference_ = {Vector2d(0, 0), Vector2d(5, 5), Vector2d(10, -10)};
        puzzle_->instrumentTPF_ = TOOL_TPF;
        for (int i = 0; i < 2; ++i)
            puzzle_->sourceZoneFrames_.push_back(picture("well" + std::to_string(i), SOURCE));
        puzzle_->sourceZoneTPF_ = SOURCE_TPF;
        for (int k = 0; k < 3; ++k) {
            auto* target = new PuzzleCollectorElement;
            target->setName("t" + std::to_string(k));
            target->drawableList_.push_back(picture("t" + std::to_string(k) + "a", TARGET[k]));
            if (k == 1)
                target->drawableList_.push_back(picture("t1b", TARGET[k]));
            // Targets begin empty, and the pictures of an empty target are unseen.
            target->setLook(0);
            puzzle_->elementList_.push_back(target);
        }
        // The draw list refers to pictures that other fields hold. The steps replace, add and
        // remove its entries, and drawing follows its order.
        puzzle_->drawList_ = {puzzle_->sourceZone_, puzzle_->instrumentZone_};
        bus_.take();
    }

    bool click(Spot at) { return puzzle_->onLDown(at.x, at.y); }
    bool rightClick(Spot at) { return puzzle_->onRDown(at.x, at.y); }
    void move(Spot at) { puzzle_->onMouseMove(at.x, at.y); }
    // The source animation played out to the item lying ready.
    void waitForTheItem()
    {
        // With two frames this takes two updates, 400 in all, and a finished target that is due to
        // fall back counts that time too. The limit of 10 ends the loop if the animation hangs;
        // the check of the step in playTo then fails.
        for (int frame = 0; frame < 10 && puzzle_->status_ == PuzzleCollector::SOURCE_ANIMATING; ++frame)
            puzzle_->update(SOURCE_TPF);
    }
    // Played by clicks from empty-handed to the step.
    void playTo(PuzzleCollector::Status status)
    {
        // The comparisons rely on the Status values rising in the order of play, so that a later
        // step passes through the earlier ones.
        if (status >= PuzzleCollector::TOOL_CARRIED)
            click(TOOL);
        if (status >= PuzzleCollector::SOURCE_ANIMATING)
            click(SOURCE);
        if (status >= PuzzleCollector::ITEM_READY)
            waitForTheItem();
        if (status >= PuzzleCollector::ITEM_CARRIED)
            click(ITEM);
        ASSERT_EQ(puzzle_->status_, status);
        // Messages sent on the way are dropped, so a test sees just what follows.
        bus_.take();
    }
    // One item carried all the way to the target; the bus emptied.
    void fill(int k)
    {
        // Needs an empty-handed puzzle and an unfinished target k. On return the puzzle is
        // empty-handed again, so calls can follow one another.
        playTo(PuzzleCollector::ITEM_CARRIED);
        click(TARGET[k]);
        ASSERT_TRUE(target(k).isDone());
        bus_.take();
    }
    std::vector<std::string> shown() const
    {
        std::vector<std::string> names;
        for (const Serializable* entry : puzzle_->drawList_)
            names.push_back(entry->getName());
        return names;
    }
    PuzzleCollectorElement& target(int k) { return *puzzle_->elementList_[static_cast<std::size_t>(k)]; }
    std::vector<Look> looks(int k)
    {
        std::vector<Look> seen;
        for (const Blitable* p : target(k).drawableList_)
            seen.push_back(lookOf(*p));
        return seen;
    }

    std::unique_ptr<PuzzleCollector> puzzle_;
    test::BusRecorder bus_;
};

// ---------------------------------------------------------------- the chain

struct ClickCase {
    const char* name;
    PuzzleCollector::Status from;
    bool right;
    Spot at;
    PuzzleCollector::Status to;
    std::vector<std::string> shown;
    // What the click handler returns. The right clicks in the table return false even where they
    // change the step, and left clicks return true while something is carried or the source
    // animates, even if they hit nothing.
    bool taken;
};

// The lists of shown pictures trace the swaps. Taking the tool puts tool0 in the place of tool;
// using it brings tool back and adds well0; the end of the animation turns that entry into bucket;
// taking the item turns it into carried; giving the item removes it. A right click undoes the
// carrying step and no other.
TEST_F(PuzzleCollectorTest, EveryStepAnswersLeftAndRightClicks)
{
    using S = PuzzleCollector;
    const std::vector<ClickCase> cases = {
        {"tool taken", S::EMPTY_HANDED, false, TOOL, S::TOOL_CARRIED, {"well", "tool0"}, true},
        {"empty hand misses the tool", S::EMPTY_HANDED, false, SOURCE, S::EMPTY_HANDED, {"well", "tool"}, false},
        {"tool used on the source",
         S::TOOL_CARRIED,
         false,
         SOURCE,
         S::SOURCE_ANIMATING,
         {"well", "tool", "well0"},
         true},
        {"tool used on nothing", S::TOOL_CARRIED, false, NOWHERE, S::TOOL_CARRIED, {"well", "tool0"}, true},
        {"source animating", S::SOURCE_ANIMATING, false, SOURCE, S::SOURCE_ANIMATING, {"well", "tool", "well0"}, true},
        {"item taken", S::ITEM_READY, false, ITEM, S::ITEM_CARRIED, {"well", "tool", "carried"}, true},
        {"item missed", S::ITEM_READY, false, TOOL, S::ITEM_READY, {"well", "tool", "bucket"}, false},
        {"item given", S::ITEM_CARRIED, false, TARGET[2], S::EMPTY_HANDED, {"well", "tool"}, true},
        {"item given to nothing", S::ITEM_CARRIED, false, NOWHERE, S::ITEM_CARRIED, {"well", "tool", "carried"}, true},
        {"right, empty-handed", S::EMPTY_HANDED, true, TOOL, S::EMPTY_HANDED, {"well", "tool"}, false},
        {"right, tool put back", S::TOOL_CARRIED, true, NOWHERE, S::EMPTY_HANDED, {"well", "tool"}, false},
        {"right, source animating",
         S::SOURCE_ANIMATING,
         true,
         SOURCE,
         S::SOURCE_ANIMATING,
         {"well", "tool", "well0"},
         false},
        {"right, item ready", S::ITEM_READY, true, ITEM, S::ITEM_READY, {"well", "tool", "bucket"}, false},
        {"right, item put back", S::ITEM_CARRIED, true, NOWHERE, S::ITEM_READY, {"well", "tool", "bucket"}, false},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        playTo(c.from);
        EXPECT_EQ(c.right ? rightClick(c.at) : click(c.at), c.taken);
        EXPECT_EQ(puzzle_->status_, c.to);
        EXPECT_THAT(shown(), ElementsAreArray(c.shown));
    }
}

TEST_F(PuzzleCollectorTest, GivingTheItemFinishesTheTargetAndStartsTheChainAgain)
{
    playTo(PuzzleCollector::ITEM_CARRIED);
    EXPECT_TRUE(click(TARGET[1]));
    // The target reports before the puzzle does, with the same two numbers.
    EXPECT_THAT(bus_.take(), ElementsAre("t1 6 0", "collector 6 0"));
    EXPECT_TRUE(target(1).isDone());
    EXPECT_THAT(looks(1), ElementsAre(FULL, FULL));
    EXPECT_THAT(looks(0), ElementsAre(UNSEEN));
    // A finished target takes no second item: the click misses and the item stays.
    playTo(PuzzleCollector::ITEM_CARRIED);
    // The click returns true because an item is carried, although the target does not accept it.
    EXPECT_TRUE(click(TARGET[1]));
    EXPECT_EQ(puzzle_->status_, PuzzleCollector::ITEM_CARRIED);
    EXPECT_THAT(bus_.take(), IsEmpty());
    EXPECT_THAT(looks(1), ElementsAre(FULL, FULL));
}

TEST_F(PuzzleCollectorTest, OverlappingTargetsGiveTheItemToTheLastInOrder)
{
    // Target 2 now covers x from 90 to 130 and target 0 covers 80 to 120, so the click at x = 100
    // lies in both.
    target(2).drawableList_[0]->setPlacement(Vector5d(TARGET[0].x + 10, TARGET[0].y, 40, 40, 0));
    playTo(PuzzleCollector::ITEM_CARRIED);
    click(TARGET[0]);
    EXPECT_TRUE(target(2).isDone());
    EXPECT_FALSE(target(0).isDone());
    // With the last one finished, the first takes the next item there.
    fill(0);
}

TEST_F(PuzzleCollectorTest, ADisabledPuzzleRefusesClicks)
{
    puzzle_->clearFlags(FLAG_ENABLED);
    EXPECT_FALSE(click(TOOL));
    EXPECT_EQ(puzzle_->status_, PuzzleCollector::EMPTY_HANDED);
    EXPECT_THAT(shown(), ElementsAre("well", "tool"));
}

// ---------------------------------------------------------------- animations

TEST_F(PuzzleCollectorTest, TheToolAnimatesOnceAndStopsOnItsLastFrame)
{
    playTo(PuzzleCollector::TOOL_CARRIED);
    // With 99 of 100 passed the first frame stays. The next 1 completes it, and the count goes
    // back to 0.
    puzzle_->update(TOOL_TPF - 1);
    EXPECT_THAT(shown(), ElementsAre("well", "tool0"));
    puzzle_->update(1);
    EXPECT_THAT(shown(), ElementsAre("well", "tool1"));
    EXPECT_EQ(puzzle_->instrumentTime_, 0);
    // An update of three frame lengths cannot run past index 2, the last frame.
    puzzle_->update(TOOL_TPF * 3);
    EXPECT_THAT(shown(), ElementsAre("well", "tool2"));
    for (int i = 0; i < 5; ++i)
        puzzle_->update(TOOL_TPF);
    // Further updates neither wrap round to the first frame nor raise the index.
    EXPECT_THAT(shown(), ElementsAre("well", "tool2"));
    EXPECT_EQ(puzzle_->instrumentIndex_, 2);
    // Put back and taken again, it starts from its first frame.
    rightClick(NOWHERE);
    click(TOOL);
    EXPECT_THAT(shown(), ElementsAre("well", "tool0"));
}

TEST_F(PuzzleCollectorTest, TheSourceYieldsTheItemAfterItsLastFrame)
{
    for (int frames : {1, 2}) {
        SCOPED_TRACE(frames);
        build();
        if (frames == 1) {
            // The list holds plain pointers, so the picture is deleted before its entry is
            // removed.
            delete puzzle_->sourceZoneFrames_.back();
            puzzle_->sourceZoneFrames_.pop_back();
        }
        playTo(PuzzleCollector::SOURCE_ANIMATING);
        if (frames == 2) {
            // 199 of 200 leaves the first frame on show, and 1 more brings the second.
            puzzle_->update(SOURCE_TPF - 1);
            EXPECT_THAT(shown(), ElementsAre("well", "tool", "well0"));
            puzzle_->update(1);
            EXPECT_THAT(shown(), ElementsAre("well", "tool", "well1"));
            EXPECT_EQ(puzzle_->status_, PuzzleCollector::SOURCE_ANIMATING);
        }
        // On the last frame the next update yields the item, whatever its length.
        puzzle_->update(1);
        // The last frame is not held for its 200. A source with a single frame is on its last
        // frame from the start, so its very first update yields the item.
        EXPECT_THAT(shown(), ElementsAre("well", "tool", "bucket"));
        EXPECT_EQ(puzzle_->status_, PuzzleCollector::ITEM_READY);
    }
}

TEST_F(PuzzleCollectorTest, FrameTimesReadAtTheTopCountOnNoFurtherAndShowTheNextFrame)
{
    struct Case {
        const char* what;
        PuzzleCollector::Status step;
        // A pointer to member lets the same body check the tool's counter and the source's.
        std::int32_t PuzzleCollector::*time;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"the tool", PuzzleCollector::TOOL_CARRIED, &PuzzleCollector::instrumentTime_, {"well", "tool1"}},
        {"the source", PuzzleCollector::SOURCE_ANIMATING, &PuzzleCollector::sourceZoneTime_, {"well", "tool", "well1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        playTo(c.step);
        (*puzzle_).*c.time = std::numeric_limits<std::int32_t>::max() - 5;
        // The count stands 5 below the largest 32-bit value, so adding 20 would overflow, which is
        // undefined for signed numbers. Held at the top, it is still past the frame length, so the
        // next frame shows and the count starts again at 0.
        puzzle_->update(20);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ((*puzzle_).*c.time, 0);
    }
}

TEST_F(PuzzleCollectorTest, ADoneTimeReadAtTheTopCountsOnNoFurtherAndLetsTheTargetFallBack)
{
    constexpr std::int32_t MOST = std::numeric_limits<std::int32_t>::max();
    // Without a mean delay a finished target counts no time at all, so one is set before the
    // target is filled.
    puzzle_->setParam("meanDelay", "2");
    fill(0);
    target(0).setResetTime(MOST);
    target(0).doneTime_ = MOST - 5;
    // The count stops at the largest value, which is also the reset time: reaching the limit is
    // enough, it need not be passed.
    puzzle_->update(20);
    EXPECT_FALSE(target(0).isDone());
    EXPECT_THAT(bus_.take(), ElementsAre("t0 61 0", "collector 61 0"));
}

TEST_F(PuzzleCollectorTest, EveryToolFrameFollowsThePointerBehindItsOffset)
{
    playTo(PuzzleCollector::TOOL_CARRIED);
    move({400, 300});
    // Pointer minus offset: the third frame goes to (400 - 10, 300 + 10). Frames not on show are
    // moved as well, so the next one appears in its right place when the animation moves on.
    const std::vector<Vector2d> expected = {Vector2d(400, 300), Vector2d(395, 295), Vector2d(390, 310)};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(puzzle_->instrumentFrames_[i]->getPosition().x_, expected[i].x_) << i;
        EXPECT_EQ(puzzle_->instrumentFrames_[i]->getPosition().y_, expected[i].y_) << i;
        EXPECT_EQ(puzzle_->instrumentFrames_[i]->getPosition().w_, 40.0);
    }
}

TEST_F(PuzzleCollectorTest, OnlyTheCarriedToolOrItemFollowsThePointer)
{
    for (auto status :
         {PuzzleCollector::EMPTY_HANDED, PuzzleCollector::SOURCE_ANIMATING, PuzzleCollector::ITEM_READY}) {
        SCOPED_TRACE(status);
        // The step is set directly, without play, so the frames and the item still stand where
        // build put them.
        puzzle_->status_ = status;
        move({400, 300});
        for (const Blitable* frame : puzzle_->instrumentFrames_)
            EXPECT_EQ(frame->getPosition().x_, TOOL.x);
        EXPECT_EQ(puzzle_->item_->getPosition().x_, ITEM.x);
    }
}

// ---------------------------------------------------------------- looks

TEST_F(PuzzleCollectorTest, LookLevelsSetEveryPicturesOpacityAndBrightness)
{
    const std::vector<std::pair<int, Look>> cases = {{0, UNSEEN}, {1, FAINT}, {2, FULL}, {3, UNSEEN}, {-1, UNSEEN}};
    for (const auto& [level, look] : cases) {
        SCOPED_TRACE(level);
        // The full look is set first, so a level that wrote nothing would be noticed in every case
        // but that of level 2 itself.
        target(1).setLook(2);
        // Levels outside 0 to 2 return true as well and give the unseen look.
        EXPECT_TRUE(target(1).setLook(level));
        EXPECT_THAT(looks(1), ElementsAre(look, look));
    }
}

TEST_F(PuzzleCollectorTest, CarryingTheItemOverAnyEmptyTargetShowsAllEmptyTargetsFaintly)
{
    fill(0);
    playTo(PuzzleCollector::ITEM_CARRIED);
    move(TARGET[2]);
    // The item has no offset, unlike the tool frames: its centre goes to the pointer itself.
    EXPECT_EQ(puzzle_->item_->getPosition().x_, TARGET[2].x);
    EXPECT_EQ(puzzle_->item_->getPosition().y_, TARGET[2].y);
    EXPECT_THAT(looks(1), ElementsAre(FAINT, FAINT));
    EXPECT_THAT(looks(2), ElementsAre(FAINT));
    EXPECT_THAT(looks(0), ElementsAre(FULL)) << "a finished target keeps its look";
    // Over a finished target or nothing, the empty ones vanish again.
    for (Spot away : {TARGET[0], NOWHERE}) {
        // Back over an empty target first, so that the faint look is there to be removed in both
        // rounds.
        move(TARGET[1]);
        move(away);
        EXPECT_THAT(looks(1), ElementsAre(UNSEEN, UNSEEN));
        EXPECT_THAT(looks(2), ElementsAre(UNSEEN));
        EXPECT_THAT(looks(0), ElementsAre(FULL));
    }
    // A click that misses leaves them unseen and the item carried.
    move(TARGET[1]);
    // The click hides the empty targets by itself, with no pointer movement in between.
    click(NOWHERE);
    EXPECT_THAT(looks(1), ElementsAre(UNSEEN, UNSEEN));
    EXPECT_EQ(puzzle_->status_, PuzzleCollector::ITEM_CARRIED);
    // Given to one, the other empty targets vanish too.
    move(TARGET[1]);
    // The pointer was last moved to target 1, yet target 2 gets the item: the click's own position
    // decides.
    click(TARGET[2]);
    EXPECT_THAT(looks(1), ElementsAre(UNSEEN, UNSEEN));
    EXPECT_THAT(looks(2), ElementsAre(FULL));
}

// ---------------------------------------------------------------- falling back

TEST_F(PuzzleCollectorTest, AFinishedTargetFallsBackAfterItsRandomTime)
{
    // Delays are given in seconds and counted in milliseconds. A mean of 2 with a variation of 0.5
    // gives reset times from 1500 up to, but not including, 2500.
    puzzle_->setParam("meanDelay", "2");
    puzzle_->setParam("varDelay", "0.5");
    std::set<std::int32_t> times;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::srand(seed);
        fill(0);
        const std::int32_t reset = target(0).getResetTime();
        EXPECT_GE(reset, 1500);
        EXPECT_LT(reset, 2500);
        times.insert(reset);
        // No update follows the giving click inside fill, so the done time is still 0 and this
        // single update brings it to 1 short of the limit.
        puzzle_->update(reset - 1);
        EXPECT_TRUE(target(0).isDone());
        EXPECT_EQ(target(0).getDoneTime(), reset - 1);
        EXPECT_THAT(bus_.take(), IsEmpty());
        puzzle_->update(1);
        EXPECT_FALSE(target(0).isDone());
        EXPECT_EQ(target(0).getDoneTime(), 0);
        EXPECT_THAT(looks(0), ElementsAre(UNSEEN));
        EXPECT_THAT(bus_.take(), ElementsAre("t0 61 0", "collector 61 0"));
    }
    EXPECT_GT(times.size(), 5u) << "the time is drawn anew for each item";
}

TEST_F(PuzzleCollectorTest, WithoutAMeanDelayFinishedTargetsStayAndCountNoTime)
{
    for (const char* mean : {"0", "-1"}) {
        SCOPED_TRACE(mean);
        puzzle_->setParam("meanDelay", mean);
        fill(1);
        puzzle_->update(100000);
        EXPECT_TRUE(target(1).isDone());
        EXPECT_EQ(target(1).getDoneTime(), 0);
        // Time does not empty the target here, so it is emptied by hand for the next round to fill
        // it again.
        target(1).setDone(false);
    }
}

TEST_F(PuzzleCollectorTest, WithoutAVarDelayTheTimeIsExactlyTheMean)
{
    puzzle_->setParam("meanDelay", "1.5");
    puzzle_->setParam("varDelay", "0");
    for (unsigned seed : {1u, 2u, 3u}) {
        std::srand(seed);
        fill(2);
        EXPECT_EQ(target(2).getResetTime(), 1500);
        target(2).setDone(false);
    }
}

TEST_F(PuzzleCollectorTest, DelaysReadAsNumbersAndUnreadableTextChangesNothing)
{
    // The rows build on one another. Each sets one delay and expects both, so a value from an
    // earlier row has to outlive text that cannot be read: "soon" leaves the mean at 2.5. Of "3s"
    // the leading number counts.
    const std::vector<std::tuple<const char*, const char*, float, float>> cases = {
        {"meanDelay", "2.5", 2.5f, 0.0f},   {"varDelay", "5e-1", 2.5f, 0.5f}, {"meanDelay", "soon", 2.5f, 0.5f},
        {"varDelay", "@delay", 2.5f, 0.5f}, {"meanDelay", "3s", 3.0f, 0.5f},
    };
    for (const auto& [name, value, mean, var] : cases) {
        SCOPED_TRACE(std::string(name) + "=" + value);
        // True for unreadable text too, so the return value does not tell whether a delay changed.
        EXPECT_TRUE(puzzle_->setParam(name, value));
        EXPECT_EQ(puzzle_->meanDelay_, mean);
        EXPECT_EQ(puzzle_->varDelay_, var);
    }
    // The root's properties still apply.
    puzzle_->setParam("visible", "false");
    EXPECT_FALSE(puzzle_->isVisible());
}

// ---------------------------------------------------------------- done

TEST_F(PuzzleCollectorTest, DoneOnlyWhenEveryTargetIsFinishedAtOnce)
{
    // Each carry takes 400 ms of source animation; the targets fall back after 3 s, the
    // first one after 1 s.
    puzzle_->setParam("meanDelay", "3");
    puzzle_->setParam("varDelay", "0");
    fill(0);
    // Set after the fill, because giving an item draws a new reset time and would replace the
    // 1000.
    target(0).setResetTime(1000);
    fill(1);
    fill(2);
    ASSERT_EQ(target(0).getDoneTime(), 800);
    // The first target falls back in the update that would have finished the puzzle.
    puzzle_->update(200);
    EXPECT_THAT(bus_.take(), ElementsAre("t0 61 0", "collector 61 0"));
    // At 800 + 200 = 1000 target 0 empties. Falling back has to come before the check for
    // completion, or that update would still find three finished targets and end the puzzle.
    EXPECT_FALSE(puzzle_->isDone_);
    fill(0);
    puzzle_->update(1);
    // Completion is checked in update and not on the click, so it takes one more update after the
    // last item. Target 1 has by then counted 400 + 200 + 400 + 1 = 1001, well short of its 3000.
    EXPECT_THAT(bus_.take(), ElementsAre("collector 13 0"));
    EXPECT_TRUE(puzzle_->isDone_);
    // Done, the puzzle is still: nothing falls back, no click is taken, done comes once.
    puzzle_->update(5000);
    // The 5000 just passed is beyond the 3000 after which this target would have emptied in play.
    EXPECT_TRUE(target(1).isDone());
    EXPECT_FALSE(click(TOOL));
    EXPECT_EQ(puzzle_->status_, PuzzleCollector::EMPTY_HANDED);
    puzzle_->update(1);
    EXPECT_THAT(bus_.take(), IsEmpty());
}

TEST_F(PuzzleCollectorTest, APuzzleWithoutTargetsIsDoneInItsFirstUpdate)
{
    PuzzleCollector bare;
    bare.setName("bare");
    // No time has to pass: with no target left unfinished the check succeeds even for an update of
    // 0.
    bare.update(0);
    EXPECT_TRUE(bare.isDone_);
    EXPECT_THAT(bus_.take(), ElementsAre("bare 13 0"));
}

// One way to end the puzzle, called twice: the messages of the first and of the second call, and
// which targets count as finished afterwards.
struct EndCase {
    const char* name;
    bool solve;
    std::vector<std::string> first;
    std::vector<std::string> second;
    std::vector<bool> done;
};

TEST_F(PuzzleCollectorTest, SkipAndSolveEndThePuzzleOnce)
{
    const std::vector<EndCase> cases = {
        {"skip",
         false,
         {"t0 13 0", "t2 13 0", "collector 6 0", "collector 13 0"},
         {"t0 13 0", "t2 13 0"},
         {false, true, false}},
        {"solve", true, {"t0 6 0", "t2 6 0", "collector 6 0", "collector 13 0"}, {}, {true, true, true}},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        // Target 1 is finished beforehand, so neither skip nor solve reports it again.
        fill(1);
        bus_.take();
        EXPECT_TRUE(c.solve ? puzzle_->solve() : puzzle_->skip());
        EXPECT_THAT(bus_.take(), ElementsAreArray(c.first));
        EXPECT_TRUE(puzzle_->isDone_);
        EXPECT_TRUE(c.solve ? puzzle_->solve() : puzzle_->skip());
        // A second skip repeats the messages of targets 0 and 2, since skipping did not mark them
        // finished, but not those of the puzzle. After solve there is nothing left to report.
        EXPECT_THAT(bus_.take(), ElementsAreArray(c.second));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(target(k).isDone(), c.done[static_cast<std::size_t>(k)]) << k;
        EXPECT_THAT(looks(2), ElementsAre(c.solve ? FULL : UNSEEN));
        puzzle_->update(10);
        EXPECT_THAT(bus_.take(), IsEmpty());
    }
}

TEST_F(PuzzleCollectorTest, HintableOnlyAtLevelNineWhileLive)
{
    EXPECT_TRUE(puzzle_->isHintable(9));
    EXPECT_FALSE(puzzle_->isHintable(8));
    for (std::uint64_t flag : {FLAG_VISIBLE, FLAG_ENABLED, FLAG_SENSITIVE}) {
        // One flag is cleared at a time and then set again, so each is shown to matter by itself.
        puzzle_->clearFlags(flag);
        EXPECT_FALSE(puzzle_->isHintable(9)) << flag;
        puzzle_->setFlags(flag);
    }
}

// ---------------------------------------------------------------- damaged data

TEST_F(PuzzleCollectorTest, MissingPicturesAndFramesBlockTheirStepOnly)
{
    // No tool frames: the tool cannot be taken.
    std::vector<Blitable*> frames;
    // The frames are swapped out and not deleted; the same swap puts them back for the next check.
    frames.swap(puzzle_->instrumentFrames_);
    EXPECT_FALSE(click(TOOL));
    EXPECT_EQ(puzzle_->status_, PuzzleCollector::EMPTY_HANDED);
    frames.swap(puzzle_->instrumentFrames_);
    // No source frames: the tool cannot be used.
    playTo(PuzzleCollector::TOOL_CARRIED);
    frames.swap(puzzle_->sourceZoneFrames_);
    // The click is still taken because the tool is carried, but the step does not change.
    EXPECT_TRUE(click(SOURCE));
    EXPECT_EQ(puzzle_->status_, PuzzleCollector::TOOL_CARRIED);
    frames.swap(puzzle_->sourceZoneFrames_);
    // No resting tool: the carried one cannot be put back.
    Blitable* resting = puzzle_->instrumentZone_;
    puzzle_->instrumentZone_ = nullptr;
    rightClick(NOWHERE);
    EXPECT_EQ(puzzle_->status_, PuzzleCollector::TOOL_CARRIED);
    puzzle_->instrumentZone_ = resting;
    // A null target is passed over everywhere.
    puzzle_->elementList_.push_back(nullptr);
    puzzle_->solve();
    EXPECT_TRUE(puzzle_->isDone_);
}

TEST_F(PuzzleCollectorTest, ALoadedStepWithIndicesOutOfRangeReadsNothingOutside)
{
    // As a damaged snapshot could leave it: frame indices past their lists, offsets fewer
    // than the frames, a source step with no frames.
    puzzle_->instrumentDifference_.pop_back();
    // Index 7 with three frames, for which just two offsets are left.
    puzzle_->instrumentIndex_ = 7;
    puzzle_->status_ = PuzzleCollector::TOOL_CARRIED;
    // The tool frame is missing from the draw list as well. Using the tool then finds no entry to
    // replace, and the resting tool is added behind the source.
    puzzle_->drawList_ = {puzzle_->sourceZone_};
    puzzle_->update(TOOL_TPF);
    move({300, 300});
    EXPECT_EQ(puzzle_->instrumentFrames_[2]->getPosition().x_, TOOL.x) << "a frame without an offset stays";
    EXPECT_TRUE(click(SOURCE));
    EXPECT_EQ(puzzle_->status_, PuzzleCollector::SOURCE_ANIMATING);
    std::vector<Blitable*> frames;
    frames.swap(puzzle_->sourceZoneFrames_);
    // The frame list is empty while well0 is still on the draw list. With no frame to look up, the
    // animation counts as ended, and the item is added behind the picture that could not be
    // replaced.
    puzzle_->sourceZoneIndex_ = -3;
    puzzle_->update(1);
    EXPECT_EQ(puzzle_->status_, PuzzleCollector::ITEM_READY);
    EXPECT_THAT(shown(), ElementsAre("well", "tool", "well0", "bucket"))
        << "a frame no longer in the list stays where it was shown";
    // Handed back, so the puzzle holds its source frames again at the end.
    frames.swap(puzzle_->sourceZoneFrames_);
}

// ---------------------------------------------------------------- saving mid-play

TEST_F(PuzzleCollectorTest, APuzzleSavedWhileCarryingComesBackTheSame)
{
    puzzle_->setParam("meanDelay", "10");
    puzzle_->setParam("varDelay", "0.25");
    std::srand(5);
    fill(1);
    // Gives target 1 a done time of 300. Carrying the next item adds 400, so 700 is what gets
    // saved.
    puzzle_->update(300);
    playTo(PuzzleCollector::ITEM_CARRIED);
    move(TARGET[0]);
    const std::string saved = test::writeThroughPointer(puzzle_.get());
    std::unique_ptr<Serializable> loaded(test::readThroughPointer(saved));
    auto& copy = dynamic_cast<PuzzleCollector&>(*loaded);
    EXPECT_EQ(test::writeThroughPointer(&copy), saved) << "every field read back into its own place";
    // The draw list names the copy's own pictures, so play goes on with them.
    ASSERT_THAT(copy.drawList_, ElementsAre(copy.sourceZone_, copy.instrumentZone_, copy.item_));
    EXPECT_EQ(copy.status_, PuzzleCollector::ITEM_CARRIED);
    EXPECT_EQ(copy.elementList_[1]->getDoneTime(), target(1).getDoneTime());
    EXPECT_EQ(copy.elementList_[1]->getResetTime(), target(1).getResetTime());
    // The right click puts the item back, which has to show the copy's own srcItem_. The item is
    // then taken again and given to target 0.
    copy.onRDown(0, 0);
    EXPECT_EQ(copy.drawList_.back(), copy.srcItem_);
    copy.onLDown(ITEM.x, ITEM.y);
    copy.onLDown(TARGET[0].x, TARGET[0].y);
    EXPECT_TRUE(copy.elementList_[0]->isDone());
    bus_.take();
    // Exactly the time target 1 has left. Reset times lie between 9750 and 10250, so at most 10250
    // - 700 = 9550 passes here, and target 0, filled just now, cannot empty in the same update.
    copy.update(copy.elementList_[1]->getResetTime() - copy.elementList_[1]->getDoneTime());
    EXPECT_THAT(bus_.take(), ElementsAre("t1 61 0", "collector 61 0"));
}

// ---------------------------------------------------------------- drawing

class PuzzleCollectorDrawTest : public PuzzleCollectorTest {
protected:
    void SetUp() override
    {
        // The renderer is installed before any picture is made. If that fails, the skip leaves
        // SetUp before build, so puzzle_ stays null; TearDown still runs and must not use it.
        renderer_ = test::CurrentRecordingRenderer::install();
        if (renderer_ == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        test::useUserDataFolder(home_);
        textures_.writePng("a.png", test::TestImage(8, 8));
        PuzzleCollectorTest::SetUp();
    }
    void TearDown() override
    {
        PuzzleCollectorTest::TearDown();
        ImageManager::reset();
    }
    // Every picture of the puzzle shows the same image; the quads are told apart by place.
    void giveImages()
    {
        std::vector<Blitable*> all = {puzzle_->sourceZone_, puzzle_->instrumentZone_, puzzle_->srcItem_,
                                      puzzle_->item_};
        all.insert(all.end(), puzzle_->instrumentFrames_.begin(), puzzle_->instrumentFrames_.end());
        all.insert(all.end(), puzzle_->sourceZoneFrames_.begin(), puzzle_->sourceZoneFrames_.end());
        for (PuzzleCollectorElement* element : puzzle_->elementList_)
            all.insert(all.end(), element->drawableList_.begin(), element->drawableList_.end());
        for (Blitable* p : all) {
            // The placement is read before the load and set again afterwards, so the quads keep
            // the places they are told apart by, whatever size the 8 x 8 image has.
            const Vector5d at = p->getPosition();
            ASSERT_TRUE(p->loadTexture("a.png"));
            p->setPlacement(at);
        }
    }
    // The centre of each quad drawn, in order.
    std::vector<std::pair<int, int>> quadCentres() const
    {
        std::vector<std::pair<int, int>> centres;
        for (const auto& call : renderer_->callsNamed("drawQuadImp")) {
            float x = 0;
            float y = 0;
            for (const Vertex& v : call.corners) {
                // Each corner adds a quarter, which gives the mean of the four. The places used
                // are whole numbers, so the cut to int loses nothing: corners at 80 and 120 give
                // 20 + 20 + 30 + 30 = 100.
                x += v.x_ / 4;
                y += v.y_ / 4;
            }
            centres.emplace_back(static_cast<int>(x), static_cast<int>(y));
        }
        return centres;
    }

    test::CurrentRecordingRenderer* renderer_ = nullptr;
    test::TempDir home_;
    test::TextureFolder textures_;
};

TEST_F(PuzzleCollectorDrawTest, TargetsAreDrawnUnderTheDrawListInItsOrder)
{
    giveImages();
    fill(1);
    playTo(PuzzleCollector::ITEM_CARRIED);
    // Away from the targets, so the empty ones are not shown faintly, and the item's quad has a
    // place of its own.
    move({400, 400});
    renderer_->clearCalls();
    EXPECT_TRUE(puzzle_->draw(nullptr));
    // The finished target's two pictures (the empty ones are drawn see-through or not at
    // all), then the source, the resting tool and the carried item.
    std::vector<std::pair<int, int>> centres = quadCentres();
    std::erase_if(centres, [](const auto& c) {
        return c == std::pair<int, int>(TARGET[0].x, TARGET[0].y) || c == std::pair<int, int>(TARGET[2].x, TARGET[2].y);
    });
    EXPECT_THAT(centres,
                ElementsAre(std::pair<int, int>(TARGET[1].x, TARGET[1].y),
                            std::pair<int, int>(TARGET[1].x, TARGET[1].y), std::pair<int, int>(SOURCE.x, SOURCE.y),
                            std::pair<int, int>(TOOL.x, TOOL.y), std::pair<int, int>(400, 400)));
    renderer_->clearCalls();
    puzzle_->hide();
    // A hidden puzzle returns false and draws none of its pictures, neither the targets nor the
    // draw list.
    EXPECT_FALSE(puzzle_->draw(nullptr));
    EXPECT_THAT(quadCentres(), IsEmpty());
}

} // namespace
} // namespace vantor
