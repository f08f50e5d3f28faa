/*
 * Tests the lock pad and its keys: how keys go down and pop up, how a code is entered and checked,
 * how the pad solves itself, and how it is configured and loaded. The fixture builds one pad with
 * six keys; tests drive it by clicks through press() and by time through frames(). Both take the
 * events posted under "pad" off the queue, so a test sees what came since the last take. A digit
 * is entered on the click itself, while the enter and reset keys do their work when they pop up.
 */
#include "scene/puzzles/LockPanel.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/gui/Cursor.h"
#include "scene/puzzles/PuzzleEventLog.h"
#include "support/PolymorphicRoundTrip.h"

namespace vantor {
namespace {

using ::testing::ElementsAre;

// The events the pad posts, written as plain numbers, so renumbering them in the pad makes these
// tests fail.
constexpr int KEY_ACCEPTED = 5;
constexpr int ENTER_PRESSED = 17;
constexpr int WRONG = 19;
constexpr int LOCKED = 34;
constexpr int RESET_PRESSED = 46;
constexpr int UNLOCKED = 62;

constexpr int UP = LockPanelButton::KEY_UP;
constexpr int DOWN = LockPanelButton::KEY_DOWN;
constexpr int RELEASED = LockPanelButton::KEY_RELEASED;

// A pressed key comes up in the seventh frame of 20 ms: the first turns DOWN into RELEASED, the
// next five gather exactly 100 ms, and the seventh reaches 120, which is more than the delay.
// Hence the many calls of frames(7).
constexpr int KEY_DELAY = 100;

// A picture that counts its deletions.
class CountedPicture : public DynamicObject {
public:
    // The counter is only borrowed and is written in the destructor, so it must outlive the
    // picture.
    explicit CountedPicture(int* deletions) : deletions_(deletions) {}
    ~CountedPicture() override { ++*deletions_; }

private:
    int* deletions_;
};

// A picture that answers the mouse over 40 x 40 pixels about (x, 100).
DynamicObject* keyPicture(const std::string& name, double x)
{
    // Handed over as a raw pointer: the key that gets the picture deletes it.
    auto* picture = new DynamicObject(name);
    picture->useCustomArea_ = false;
    picture->setFlags(FLAG_SENSITIVE);
    // The placement is centred, so the key at x = 50 covers about 30 to 70 and the next one, at
    // 110, about 90 to 130. The gap between them is where the tests aim their misses.
    picture->setPlacement(Vector5d(x, 100, 40, 40, 0));
    return picture;
}

// The pad "pad" waiting for "1", "2", "3" with room for four keys: digit keys "1" to "4"
// and the keys "$enter" and "$reset", 60 pixels apart from x = 50, each popping up 100 ms
// after it was pressed.
class LockPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The object manager and the held object are static state, so whatever an earlier test
        // left there would reach this one.
        ObjectManager::clear();
        Cursor::heldObject_ = nullptr;
        pad_.setName("pad");
        pad_.setFlags(FLAG_SENSITIVE);
        pad_.key_ = {"1", "2", "3"};
        pad_.locked_ = true;
        pad_.limit_ = 4;
        pad_.autoSolveDelay_ = 500;
        double x = 50;
        // The order fixes the positions: "1" at 50, "2" at 110, "3" at 170, "4" at 230, "$enter"
        // at 290 and "$reset" at 350. Some tests click these coordinates directly.
        for (const char* name : {"1", "2", "3", "4", "$enter", "$reset"}) {
            auto* key = new LockPanelButton;
            key->setName(name);
            key->setType(LockPanelButton::OT_LOCKPANELBUTTON);
            key->setFlags(FLAG_SENSITIVE);
            key->on_ = keyPicture(std::string(name) + ".on", x);
            key->off_ = keyPicture(std::string(name) + ".off", x);
            // Must match the centre of the pictures, because press() clicks at the key's own
            // position.
            key->setPosition(x, 100, 0);
            key->delay_ = KEY_DELAY;
            key->setPanel(&pad_);
            pad_.addObject(key, false);
            x += 60;
        }
    }
    // Runs before the fixture's members are destroyed, so the manager is emptied while the pad
    // still exists.
    void TearDown() override
    {
        ObjectManager::clear();
        Cursor::clear();
    }

    // The name must be one of the keys made in SetUp; an object of another type would make the
    // cast throw.
    LockPanelButton& key(const std::string& name) { return dynamic_cast<LockPanelButton&>(*pad_.findObject(name)); }
    // A click on the key through the pad; the events the pad posted.
    std::vector<int> press(const std::string& name)
    {
        const Vector5d at = key(name).getPosition();
        // The result of the click is dropped. A refused press shows up as an empty list of events.
        pad_.onLDown(static_cast<int>(at.x_), static_cast<int>(at.y_));
        return test::takeEvents("pad");
    }
    // Frames of dt ms through the pad's update; the events the pad posted.
    std::vector<int> frames(int count, int dt = 20)
    {
        // The events of all the frames come back in one list, so a test that needs to know the
        // frame has to ask for one frame at a time.
        for (int i = 0; i < count; ++i)
            pad_.update(dt);
        return test::takeEvents("pad");
    }
    std::vector<std::string> entry() const
    {
        std::vector<std::string> names;
        // The entry holds pointers to the pressed keys in order, and the same key may stand in it
        // more than once.
        for (const Serializable* entered : pad_.digits_)
            names.push_back(entered->getName());
        return names;
    }

    LockPanel pad_;
};

// ---------------------------------------------------------------- the keys

TEST_F(LockPanelTest, AKeyGoesDownOnAClickAndPopsUpAfterItsDelayUnlessItIsHeldOrSwitchedOff)
{
    struct Case {
        const char* what;
        int delay;
        bool keepPressed;
        // Status after the click, after the next frame, after 100 ms more, after 20 ms more.
        std::vector<int> statuses;
    };
    const Case cases[] = {
        {"pops up once more than its delay passed", KEY_DELAY, false, {DOWN, RELEASED, RELEASED, UP}},
        {"held until the entry is cleared", KEY_DELAY, true, {DOWN, DOWN, DOWN, DOWN}},
        {"a delay of 0 switches the state changes off", 0, false, {DOWN, DOWN, DOWN, DOWN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one key, so its status and timer are put back before each of them.
        LockPanelButton& one = key("1");
        one.status_ = UP;
        one.timer_ = 0;
        one.delay_ = c.delay;
        one.keepPressed_ = c.keepPressed;
        std::vector<int> seen;
        // The key is called directly, without the pad. It takes the click although (0, 0) lies
        // outside its picture: finding the key under the mouse is not done here.
        EXPECT_TRUE(one.onLDown(0, 0));
        seen.push_back(one.status_);
        one.update(20);
        seen.push_back(one.status_);
        // Brings the time since the release to exactly 100 ms, which is not yet more than the
        // delay.
        for (int i = 0; i < 5; ++i)
            one.update(20);
        seen.push_back(one.status_);
        one.update(20);
        seen.push_back(one.status_);
        EXPECT_EQ(seen, c.statuses);
    }
}

TEST_F(LockPanelTest, AKeyShowsItsOffPictureWhileUpAndItsOnPictureWhileDown)
{
    LockPanelButton& one = key("1");
    EXPECT_EQ(one.shownPicture(), one.off_);
    // A key on its way down still shows the off picture; updateState() completes the step to DOWN,
    // and with it the change of picture.
    one.status_ = LockPanelButton::KEY_GOING_DOWN;
    EXPECT_EQ(one.shownPicture(), one.off_);
    for (int status : {DOWN, RELEASED}) {
        one.status_ = status;
        EXPECT_EQ(one.shownPicture(), one.on_);
    }
    one.status_ = LockPanelButton::KEY_GOING_DOWN;
    one.updateState();
    EXPECT_EQ(one.status_, DOWN);

    // Without an off picture the on picture always serves, for the hit test as well.
    one.status_ = UP;
    delete one.off_;
    // The key deletes its pictures when it is destroyed, so the pointer to the one just deleted
    // must not stay.
    one.off_ = nullptr;
    EXPECT_EQ(one.shownPicture(), one.on_);
    EXPECT_TRUE(one.isInside(50, 100));
    // x = 110 is the centre of the next key.
    EXPECT_FALSE(one.isInside(110, 100));
    // Only the key's own flag is cleared. Its picture is still sensitive, yet the key no longer
    // answers.
    one.clearFlags(FLAG_SENSITIVE);
    EXPECT_FALSE(one.isInside(50, 100));
}

TEST_F(LockPanelTest, AKeyDeletesItsPicturesOnceEvenWhenTheyAreShared)
{
    int deletions = 0;
    {
        LockPanelButton button;
        auto* shared = new CountedPicture(&deletions);
        button.on_ = shared;
        button.off_ = shared;
        button.digit_ = new CountedPicture(&deletions);
    }
    // Two and not three: the shared picture counts once, the digit picture once.
    EXPECT_EQ(deletions, 2);
    {
        LockPanelButton onlyOn;
        onlyOn.on_ = new CountedPicture(&deletions);
    }
    // One more than before; the pictures that were not set add nothing.
    EXPECT_EQ(deletions, 3);
}

// Adding 20 ms to a timer 5 below the top would overflow, so the timer has to stop at the top. A
// key pops up only when its timer exceeds its delay, so a delay that is itself at the top can be
// reached but not passed, and that key stays RELEASED.
TEST_F(LockPanelTest, AKeysPopUpTimeCountsOnNoFurtherThanTheIntRange)
{
    constexpr std::int32_t MOST = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* what;
        std::int32_t delay;
        int status; // after the frame
    };
    const Case cases[] = {
        {"a time read at the top pops the key up", KEY_DELAY, UP},
        {"a delay at the top is never passed", MOST, RELEASED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LockPanelButton& one = key("1");
        one.status_ = RELEASED;
        one.delay_ = c.delay;
        one.timer_ = MOST - 5;
        one.update(20);
        one.updateState();
        EXPECT_EQ(one.status_, c.status);
        if (c.status == RELEASED)
            EXPECT_EQ(one.timer_, MOST);
    }
}

// ---------------------------------------------------------------- entering and checking

TEST_F(LockPanelTest, DigitsAreEnteredUpToTheLimitAndAKeyThatIsDownIsNotEnteredAgain)
{
    EXPECT_THAT(press("1"), ElementsAre(KEY_ACCEPTED));
    EXPECT_TRUE(press("1").empty()); // still down
    frames(7);                       // every key is up again
    EXPECT_THAT(press("1"), ElementsAre(KEY_ACCEPTED));
    EXPECT_THAT(press("2"), ElementsAre(KEY_ACCEPTED));
    EXPECT_THAT(press("3"), ElementsAre(KEY_ACCEPTED));
    frames(7);
    // The entry "1", "1", "2", "3" has reached the limit of 4, so the click posts nothing.
    EXPECT_TRUE(press("4").empty()); // the fifth key is refused
    EXPECT_THAT(entry(), ElementsAre("1", "1", "2", "3"));

    // A negative limit is no limit: it is compared as unsigned.
    pad_.limit_ = -1;
    // No frame has passed since "4" was refused, and a key that is down cannot be entered, so this
    // also shows that the refused click left the key up.
    EXPECT_THAT(press("4"), ElementsAre(KEY_ACCEPTED));
    EXPECT_EQ(entry().size(), 5u);
}

// Pressing enter only posts ENTER_PRESSED. The comparison with the code waits until the key comes
// up, and a wrong entry is cleared just like a right one, but leaves the pad locked.
TEST_F(LockPanelTest, TheEnterKeyChecksTheEntryWhenItPopsUp)
{
    struct Case {
        const char* what;
        std::vector<std::string> typed;
        std::vector<int> afterPopUp;
        bool cleared;
        bool unlocked;
    };
    const Case cases[] = {
        {"the right code", {"1", "2", "3"}, {UNLOCKED}, true, true},
        {"a wrong key", {"1", "3", "2"}, {WRONG}, true, false},
        {"too short", {"1", "2"}, {WRONG}, true, false},
        {"too long", {"1", "2", "3", "4"}, {WRONG}, true, false},
        {"nothing entered", {}, {WRONG}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves the pad open, and an open pad would check nothing.
        pad_.locked_ = true;
        pad_.digits_.clear();
        // Gives the keys of the previous case time to come up, since a key still down would not be
        // accepted, and drops any events left over.
        frames(10);
        for (const std::string& name : c.typed)
            EXPECT_THAT(press(name), ElementsAre(KEY_ACCEPTED));
        EXPECT_THAT(press("$enter"), ElementsAre(ENTER_PRESSED));
        EXPECT_EQ(entry().size(), c.typed.size()); // nothing is checked yet
        EXPECT_EQ(frames(7), c.afterPopUp);
        // With nothing typed there is nothing to clear, and the entry is empty all the same.
        EXPECT_EQ(pad_.digits_.empty(), c.cleared || c.typed.empty());
        EXPECT_EQ(pad_.locked_, !c.unlocked);
    }
}

// The entry "3", "2" is wrong, yet enter() succeeds without posting WRONG and leaves the entry as
// it is.
TEST_F(LockPanelTest, AnUnlockedPadTakesKeysButChecksNothing)
{
    pad_.locked_ = false;
    press("3");
    press("2");
    EXPECT_TRUE(pad_.enter());
    EXPECT_TRUE(test::takeEvents("pad").empty());
    EXPECT_THAT(entry(), ElementsAre("3", "2"));
}

// The check runs inside the click that brings the entry to the length of the code, here the third.
// That one click therefore posts two events, and neither the enter key nor a frame is needed.
TEST_F(LockPanelTest, CheckingByLengthRunsOnTheLastDigit)
{
    pad_.autoCheckByLength_ = true;
    EXPECT_THAT(press("1"), ElementsAre(KEY_ACCEPTED));
    EXPECT_THAT(press("3"), ElementsAre(KEY_ACCEPTED));
    EXPECT_THAT(press("2"), ElementsAre(KEY_ACCEPTED, WRONG));
    EXPECT_TRUE(pad_.digits_.empty());
    // The keys must come up before the code can be typed a second time.
    frames(7);
    press("1");
    press("2");
    EXPECT_THAT(press("3"), ElementsAre(KEY_ACCEPTED, UNLOCKED));
    EXPECT_FALSE(pad_.locked_);
}

TEST_F(LockPanelTest, TheResetKeyReleasesEveryHeldKeyWhenItPopsUp)
{
    key("1").keepPressed_ = true;
    key("2").keepPressed_ = true;
    press("1");
    press("2");
    // Longer than an ordinary key stays down, so only keepPressed_ can explain that "1" is still
    // DOWN.
    frames(10);
    EXPECT_EQ(key("1").status_, DOWN);
    EXPECT_TRUE(press("1").empty()); // held keys cannot be entered twice
    EXPECT_THAT(press("$reset"), ElementsAre(RESET_PRESSED));
    EXPECT_THAT(entry(), ElementsAre("1", "2"));
    frames(7); // the reset key pops up and clears the entry
    EXPECT_TRUE(pad_.digits_.empty());
    // Clearing the entry lets the held keys go but does not put them up at once; they still have
    // their own delay to run through.
    EXPECT_EQ(key("1").status_, RELEASED);
    EXPECT_EQ(key("2").status_, RELEASED);
    frames(7);
    EXPECT_EQ(key("1").status_, UP);
    EXPECT_EQ(key("2").status_, UP);
}

// The pad answers for its keys in the hit test, so callers get the pad and the pad finds the key.
// x = 80 lies between the pictures of "1" and "2"; a click there returns false and is left to
// others.
TEST_F(LockPanelTest, ClicksReachThePadNeverAKeyAndMissesAreNotTaken)
{
    EXPECT_EQ(pad_.getObjectAt(50, 100), &pad_);
    EXPECT_EQ(pad_.getObjectAt(80, 100), nullptr); // between two keys
    EXPECT_FALSE(pad_.onLDown(80, 100));
    EXPECT_TRUE(pad_.isInside(110, 100));
}

// A digit picture that notes where the pad draws it.
class NotedDigit : public Blitable {
public:
    explicit NotedDigit(std::vector<int>* lefts) : lefts_(lefts) {}
    bool draw(const SDL_Rect* clip) override
    {
        // Notes only the left edge, which shows both how many digits were drawn and how far apart.
        lefts_->push_back(clip->x);
        return true;
    }

private:
    std::vector<int>* lefts_;
};

// A rectangle's x is a Sint16 and ends at 32767. From 30000 in steps of 1000 the fourth digit
// would start at 33000, so three are drawn. With digits 65535 wide only the first fits; adding up
// all 40000 widths would give 2621400000, beyond the range of a 32-bit int.
TEST_F(LockPanelTest, TheEntryIsDrawnDigitAfterDigitAsFarAsARectangleCanStart)
{
    struct Case {
        const char* what;
        Sint16 indicatorX;
        double digitWidth;
        std::size_t entered;
        std::vector<int> lefts;
    };
    const Case cases[] = {
        {"the digits past the last column are left out", 30000, 1000, 5, {30000, 31000, 32000}},
        {"a long entry of the widest digits", 0, 65535, 40000, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> lefts;
        LockPanelButton& one = key("1");
        // Removes the digit picture of the previous case; in the first case there is none, and
        // deleting null does nothing.
        delete one.digit_;
        one.digit_ = new NotedDigit(&lefts);
        one.digit_->setPlacement(Vector5d(0, 0, c.digitWidth, 10, 0));
        pad_.indicator_ = SDL_Rect{c.indicatorX, 40, 100, 10};
        // Filled directly, because clicks could not get past the limit of 4.
        pad_.digits_.assign(c.entered, &one);
        pad_.draw(nullptr);
        EXPECT_EQ(lefts, c.lefts);
    }
}

// ---------------------------------------------------------------- scripts, skip and solve

TEST_F(LockPanelTest, LockUnlockAndSkipPostTheirEvents)
{
    EXPECT_TRUE(pad_.unlock());
    EXPECT_THAT(test::takeEvents("pad"), ElementsAre(UNLOCKED));
    EXPECT_FALSE(pad_.locked_);
    EXPECT_FALSE(pad_.skip()); // nothing to open
    EXPECT_FALSE(pad_.solve());
    EXPECT_FALSE(pad_.isHintable(9));

    EXPECT_TRUE(pad_.lock());
    // Only LOCKED is in the queue, so the refused skip() and solve() above posted nothing.
    EXPECT_THAT(test::takeEvents("pad"), ElementsAre(LOCKED));
    press("4");
    EXPECT_TRUE(pad_.skip());
    EXPECT_THAT(test::takeEvents("pad"), ElementsAre(UNLOCKED));
    EXPECT_FALSE(pad_.locked_);
    EXPECT_TRUE(pad_.digits_.empty());
    // Skipping clears the entry the way a check does, so the key pressed before it is let go.
    EXPECT_EQ(key("4").status_, RELEASED);
}

// With a delay of 500 ms the keys "1", "2", "3" and "$enter" follow at 500, 1000, 1500 and 2000
// ms. The entry made by hand is cleared first, as a leftover "4" would spoil the code.
TEST_F(LockPanelTest, SolveTypesTheCodeAtItsPaceThenPressesEnterAndIgnoresClicks)
{
    press("4");
    ASSERT_TRUE(pad_.solve());
    EXPECT_TRUE(pad_.digits_.empty());
    std::vector<std::pair<int, int>> seen; // (ms, event)
    for (int ms = 100; ms <= 3000; ms += 100) {
        if (ms == 700) {
            // Falls between "1" at 500 ms and "2" at 1000 ms. The refused click must leave no
            // event in the list below.
            EXPECT_FALSE(pad_.onLDown(230, 100)); // "4" while typing
        }
        for (int kind : frames(1, 100))
            seen.emplace_back(ms, kind);
    }
    // The enter key goes down in the pad's update and is released by its own update in the
    // same frame; it pops up once more than its delay has passed.
    EXPECT_THAT(seen,
                ElementsAre(std::pair{500, KEY_ACCEPTED}, std::pair{1000, KEY_ACCEPTED}, std::pair{1500, KEY_ACCEPTED},
                            std::pair{2000, ENTER_PRESSED}, std::pair{2200, UNLOCKED}));
    // A negative timer means that no solving is under way.
    EXPECT_LT(pad_.autoSolveTimer_, 0);
    EXPECT_FALSE(pad_.locked_);
}

// The pad finds "1" after 500 ms but has no key "9" at 1000 ms. It gives up there without pressing
// enter, so what was typed stays and the pad remains locked.
TEST_F(LockPanelTest, SolveTypesNothingForAKeyThatIsMissingAndStops)
{
    pad_.key_ = {"1", "9"};
    ASSERT_TRUE(pad_.solve());
    EXPECT_THAT(frames(5, 100), ElementsAre(KEY_ACCEPTED));
    EXPECT_TRUE(frames(10, 100).empty());
    EXPECT_LT(pad_.autoSolveTimer_, 0);
    EXPECT_THAT(entry(), ElementsAre("1"));
    EXPECT_TRUE(pad_.locked_);
}

// ---------------------------------------------------------------- properties

TEST_F(LockPanelTest, PropertiesSetTheSwitchesAndTheLimitAndAreWrittenBack)
{
    struct Case {
        const char* name;
        const char* value;
        bool locked, trunc, stick;
        int limit;
    };
    // The value "yes" does not switch "locked" on, and a limit that is no number becomes 5 instead
    // of keeping the 4 set before. "name" is accepted too, but touches none of the four fields.
    const Case cases[] = {
        {"locked", "true", true, false, false, 4}, {"locked", "yes", false, false, false, 4},
        {"trunc", "true", false, true, false, 4},  {"stick", "true", false, false, true, 4},
        {"limit", "7", false, false, false, 7},    {"limit", "-2", false, false, false, -2},
        {"limit", "many", false, false, false, 5}, {"name", "pad", false, false, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        LockPanel pad;
        pad.locked_ = false;
        pad.limit_ = 4;
        EXPECT_TRUE(pad.setParam(c.name, c.value));
        EXPECT_EQ(pad.locked_, c.locked);
        EXPECT_EQ(pad.autoCheckByLength_, c.trunc);
        EXPECT_EQ(pad.keepPressed_, c.stick);
        EXPECT_EQ(pad.limit_, c.limit);
        const std::string expected = std::string(" locked=\"") + (c.locked ? "true" : "false") + "\" trunc=\""
                                     + (c.trunc ? "true" : "false") + "\" stick=\"" + (c.stick ? "true" : "false")
                                     + "\" limit=\"" + std::to_string(c.limit) + "\"";
        const std::string attributes = pad.getXmlAttributes();
        // Without this check the unsigned subtraction below could wrap around.
        ASSERT_GE(attributes.size(), expected.size());
        EXPECT_EQ(attributes.substr(attributes.size() - expected.size()), expected);
        // The qualified call bypasses the override, so the front part is compared with what the
        // base class writes by itself.
        EXPECT_EQ(attributes.substr(0, attributes.size() - expected.size()),
                  static_cast<const CompositeObject&>(pad).CompositeObject::getXmlAttributes());
    }
}

// ---------------------------------------------------------------- saved in the middle of play

TEST_F(LockPanelTest, APadSavedWhileTypingByItselfFinishesTheCodeAfterLoading)
{
    ASSERT_TRUE(pad_.solve());
    frames(6, 100); // "1" typed, 100 ms toward "2"
    ASSERT_THAT(entry(), ElementsAre("1"));

    std::unique_ptr<Serializable> read(test::readThroughPointer(test::writeThroughPointer(&pad_)));
    auto* back = dynamic_cast<LockPanel*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->autoSolveTimer_, pad_.autoSolveTimer_);
    ASSERT_EQ(back->digits_.size(), 1u);
    // The entry must point at the loaded pad's own key, not at a second copy of it, or clearing
    // the entry would release the wrong object.
    EXPECT_EQ(back->digits_[0], back->findObject("1"));
    auto* enterKey = dynamic_cast<LockPanelButton*>(back->findObject("$enter"));
    ASSERT_NE(enterKey, nullptr);
    EXPECT_EQ(enterKey->panel_, back);

    std::vector<int> seen;
    // The loaded timer needs 400 ms more for "2", then 500 each for "3" and enter, and 200 until
    // enter pops up: 1600 of the 3000 ms given. "1" was reported before saving and does not come
    // again.
    for (int i = 0; i < 30; ++i) {
        back->update(100);
        for (int kind : test::takeEvents("pad"))
            seen.push_back(kind);
    }
    EXPECT_THAT(seen, ElementsAre(KEY_ACCEPTED, KEY_ACCEPTED, ENTER_PRESSED, UNLOCKED));
    EXPECT_FALSE(back->locked_);
}

} // namespace
} // namespace vantor
