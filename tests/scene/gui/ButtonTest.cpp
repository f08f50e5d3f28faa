/*
 * Drives a Button by calling its handlers directly, then compares its state number, the events it
 * posted and the names its images wrote when drawn. The fixture gives the button four probe images
 * that write into one shared list, so the list tells which image a draw picked. Tests put state,
 * timer and flags straight into the button, make the call and read the result. Configuration,
 * frame time, object registry and effect list are global, so the fixture sets what it relies on
 * before a test and empties the registry and the effect list after it.
 */
#include "scene/gui/Button.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetProbe.h"
#include "scene/base/Configuration.h"
#include "scene/object/EffectObject.h"
#include "scene/scenes/SceneManager.h"
#include "support/CaseNames.h"

namespace vantor {
namespace {

using Texts = std::vector<std::string>;
using test::WidgetImage;

// A button "play" with its four images (named after their state), visible, enabled and
// answering the mouse; images own nothing of the test's.
class ButtonTest : public ::testing::Test {
protected:
    // The registry is emptied first so that objects left by an earlier test cannot interfere. A
    // press time of 0 with 20 ms frames ends a press at the first updateState, unless a test sets
    // another press time.
    void SetUp() override
    {
        ObjectManager::clear();
        button_.setName("play");
        // Button and fixture share these pointers. The fixture does not delete the images, so a
        // test that takes one away from the button has to delete it itself.
        button_.disabledImage_ = disabled_ = new WidgetImage("disabled", &drawn_);
        button_.pressedImage_ = pressed_ = new WidgetImage("pressed", &drawn_);
        button_.depressedImage_ = normal_ = new WidgetImage("normal", &drawn_);
        button_.hoveredImage_ = hovered_ = new WidgetImage("hovered", &drawn_);
        button_.setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        configuration_["press_time"] = "0";
        setFrameTime(20);
    }
    // Hints leave their effects in a global list, and they are freed here. The list must be
    // emptied after the deletes, or the next test would find dangling pointers and a wrong count.
    void TearDown() override
    {
        ObjectManager::clear();
        for (EffectObject* effect : SceneManager::globalEffectObjects_)
            delete effect;
        SceneManager::globalEffectObjects_.clear();
    }

    // Declared before the button so that it is destroyed after it; the images hold its address.
    Texts drawn_;
    Button button_;
    WidgetImage* disabled_ = nullptr;
    WidgetImage* pressed_ = nullptr;
    WidgetImage* normal_ = nullptr;
    WidgetImage* hovered_ = nullptr;
};

enum class Pointer { Over, Out, Press };

struct PointerCase {
    const char* what;
    std::int32_t state;
    std::uint64_t clearedFlags; // taken away from a visible, enabled, sensitive button
    Pointer pointer;
    // The handler's return value. True does not mean that something changed: in state 3 the button
    // accepts over and out, yet keeps its state and posts nothing.
    bool result;
    std::int32_t stateAfter;
    Texts events;
};

std::string nameOf(const PointerCase& c)
{
    return test::caseName(c.what);
}

// gtest finds PrintTo through the namespace of its argument and uses it in failure messages, which
// would otherwise show the raw bytes of the struct.
void PrintTo(const PointerCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

class ButtonPointer : public ButtonTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(ButtonPointer, ChangesStateAndPostsOnlyWhenItAnswers)
{
    const PointerCase& c = GetParam();
    button_.state_ = c.state;
    // A value other than 0 lets the check at the end tell a cleared timer from an untouched one.
    button_.timer_ = 40;
    button_.clearFlags(c.clearedFlags);
    bool result = false;
    switch (c.pointer) {
    case Pointer::Over:
        result = button_.onMouseOver();
        break;
    case Pointer::Out:
        result = button_.onMouseOut();
        break;
    case Pointer::Press:
        result = button_.onLDown(5, 5);
        break;
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(button_.getState(), c.stateAfter);
    EXPECT_EQ(test::takeEvents(), c.events);
    if (c.pointer == Pointer::Out && c.result && c.state != Button::DISABLED) {
        EXPECT_EQ(button_.timer_, 0) << "leaving restarts the press time";
    }
}

// An answered over gives state 1 even from pressed, and an answered press gives state 2 and posts
// event 7 even if the button is already pressed. In state 3 a press returns false, unlike over and
// out. In the rows with a cleared flag the result is false, the state stays and nothing is posted.
INSTANTIATE_TEST_SUITE_P(
    States, ButtonPointer,
    ::testing::Values(PointerCase{"over", 0, 0, Pointer::Over, true, 1, {"play 38"}},
                      PointerCase{"over while pressed", 2, 0, Pointer::Over, true, 1, {"play 38"}},
                      PointerCase{"over disabled", 3, 0, Pointer::Over, true, 3, {}},
                      PointerCase{"over not sensitive", 0, FLAG_SENSITIVE, Pointer::Over, false, 0, {}},
                      PointerCase{"over not enabled", 0, FLAG_ENABLED, Pointer::Over, false, 0, {}},
                      PointerCase{"out hovered", 1, 0, Pointer::Out, true, 0, {"play 16"}},
                      PointerCase{"out pressed", 2, 0, Pointer::Out, true, 0, {"play 16"}},
                      PointerCase{"out disabled", 3, 0, Pointer::Out, true, 3, {}},
                      PointerCase{"out not sensitive", 1, FLAG_SENSITIVE, Pointer::Out, false, 1, {}},
                      PointerCase{"press normal", 0, 0, Pointer::Press, true, 2, {"play 7"}},
                      PointerCase{"press hovered", 1, 0, Pointer::Press, true, 2, {"play 7"}},
                      PointerCase{"press pressed", 2, 0, Pointer::Press, true, 2, {"play 7"}},
                      PointerCase{"press disabled", 3, 0, Pointer::Press, false, 3, {}},
                      PointerCase{"press not enabled", 1, FLAG_ENABLED, Pointer::Press, false, 1, {}},
                      PointerCase{"press not sensitive", 1, FLAG_SENSITIVE, Pointer::Press, false, 1, {}}),
    test::NamedCases());

struct PressTimeCase {
    int pressTime; // ms
    int frameTime; // ms
    // The press time divided by the frame time, rounded up and at least one: 200 / 16 is 12.5, so
    // the button stays pressed for 13 frames, and a press time of 0 still gives 1.
    int pressedFrames;
};

std::string nameOf(const PressTimeCase& c)
{
    return test::caseName("press", std::to_string(c.pressTime) + "ms", "frame", std::to_string(c.frameTime) + "ms");
}

void PrintTo(const PressTimeCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

class ButtonPressTime : public ButtonTest, public ::testing::WithParamInterface<PressTimeCase> {};

// Plays the frame loop by hand. updateState adds the frame time to the timer and moves to hovered
// once the press time is reached: with 30 ms and frames of 20 ms the timer goes to 20, then 40,
// and the second update ends the press.
TEST_P(ButtonPressTime, ShowsThePressedImageForThePressTimeThenTheHoveredOne)
{
    const PressTimeCase& c = GetParam();
    configuration_["press_time"] = std::to_string(c.pressTime);
    setFrameTime(c.frameTime);
    ASSERT_TRUE(button_.onLDown(0, 0));
    int frames = 0;
    // The limit of 1000 keeps a press that does not end from hanging the test; the frame count
    // then fails instead.
    while (button_.getState() == Button::PRESSED && frames < 1000) {
        drawn_.clear();
        button_.draw(nullptr);
        EXPECT_EQ(drawn_, Texts{"pressed"});
        button_.updateState();
        ++frames;
    }
    EXPECT_EQ(frames, c.pressedFrames);
    EXPECT_EQ(button_.getState(), Button::HOVERED);
    EXPECT_EQ(button_.timer_, 0);
    // Nothing runs the timer outside the pressed state.
    button_.updateState();
    EXPECT_EQ(button_.timer_, 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, ButtonPressTime,
                         ::testing::Values(PressTimeCase{200, 20, 10}, PressTimeCase{0, 20, 1},
                                           PressTimeCase{30, 20, 2}, PressTimeCase{200, 16, 13}),
                         test::NamedCases());

// A stored press time of any length: the pressed look ends once the time reaches the press
// time, and a time so far below it that it never does keeps counting without wrapping.
TEST_F(ButtonTest, APressedTimeReadFromAFileCountsWithoutWrapping)
{
    struct Case {
        const char* what;
        std::int32_t timer;
        std::int32_t stateAfter;
        std::int32_t timerAfter;
    };
    constexpr std::int32_t MOST = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t LEAST = std::numeric_limits<std::int32_t>::min();
    // With frames of 20 ms, MOST + 20 does not fit in 32 bits, yet the press must still end, while
    // MOST - 20 reaches exactly MOST. LEAST + 20 is far below 200, so the button stays pressed and
    // keeps the sum.
    const Case cases[] = {
        {"the largest time", MOST, Button::HOVERED, 0},
        {"a frame below the largest", MOST - 20, Button::HOVERED, 0},
        {"the lowest time", LEAST, Button::PRESSED, LEAST + 20},
    };
    configuration_["press_time"] = "200";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button_.state_ = Button::PRESSED;
        button_.timer_ = c.timer;
        button_.updateState();
        EXPECT_EQ(button_.getState(), c.stateAfter);
        EXPECT_EQ(button_.timer_, c.timerAfter);
    }
}

// The button starts visible and hovered, so a row that expects true and 1 means that the event
// left it alone.
struct BindingCase {
    const char* word;
    std::string value;
    bool visibleAfter;
    std::int32_t stateAfter;
};

std::string nameOf(const BindingCase& c)
{
    return test::caseName(c.word, c.value);
}

void PrintTo(const BindingCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

class ButtonBindings : public ButtonTest, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(ButtonBindings, ApplyTheWatchedEventsValueByMethodWord)
{
    const BindingCase& c = GetParam();
    button_.cbVector_.push_back(test::binding("lever", 13, ObjEvCb::targetFromWord(c.word)));
    // Hovered is neither the normal nor the disabled state, so a change to either one shows.
    button_.state_ = Button::HOVERED;
    // Another source or kind is not listened to.
    button_.onEvent(test::eventFrom("other", 13, c.value));
    button_.onEvent(test::eventFrom("lever", 14, c.value));
    EXPECT_TRUE(button_.isVisible());
    EXPECT_EQ(button_.getState(), Button::HOVERED);

    button_.onEvent(test::eventFrom("lever", 13, c.value));
    EXPECT_EQ(button_.isVisible(), c.visibleAfter);
    EXPECT_EQ(button_.getState(), c.stateAfter);
    EXPECT_TRUE(button_.isEnabled()) << "bindings never touch the enabled flag";
}

// In these rows yes acts like false. With hide_bool, true keeps the button visible and another
// value hides it, which also drops hovered to 0. With disable_bool, true sets state 3 and another
// value sets 0. The _inv words swap the outcomes, and val changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Words, ButtonBindings,
    ::testing::Values(BindingCase{"hide_bool", "true", true, 1}, BindingCase{"hide_bool", "false", false, 0},
                      BindingCase{"hide_bool", "yes", false, 0}, BindingCase{"hide_bool_inv", "false", true, 1},
                      BindingCase{"hide_bool_inv", "true", false, 0},
                      BindingCase{"disable_bool", "true", true, 3}, BindingCase{"disable_bool", "yes", true, 0},
                      BindingCase{"disable_bool_inv", "false", true, 3},
                      BindingCase{"disable_bool_inv", "true", true, 0}, BindingCase{"val", "true", true, 1}),
    test::NamedCases());

// Walks the states twice: with the enabled flag set the state picks the image, and with the flag
// cleared the flag outranks the state.
TEST_F(ButtonTest, DrawsTheImageOfItsStateAndTheDisabledOneWheneverItIsNotEnabled)
{
    const Texts byState[] = {{"normal"}, {"hovered"}, {"pressed"}, {"disabled"}};
    for (std::int32_t state = 0; state < 4; ++state) {
        button_.state_ = state;
        drawn_.clear();
        EXPECT_TRUE(button_.draw(nullptr));
        EXPECT_EQ(drawn_, byState[state]) << state;
    }
    button_.clearFlags(FLAG_ENABLED);
    for (std::int32_t state = 0; state < 4; ++state) {
        button_.state_ = state;
        drawn_.clear();
        button_.draw(nullptr);
        EXPECT_EQ(drawn_, Texts{"disabled"}) << state;
    }
    // The flag has to be back before the unknown state is tried, so that the disabled image cannot
    // be chosen because of the missing flag.
    button_.setFlags(FLAG_ENABLED);
    button_.state_ = 7;
    drawn_.clear();
    EXPECT_FALSE(button_.draw(nullptr)) << "no image for an unknown state";
    button_.state_ = 0;
    button_.clearFlags(FLAG_VISIBLE);
    EXPECT_FALSE(button_.draw(nullptr));
    // The list was last cleared before state 7, so this covers both refused draws.
    EXPECT_TRUE(drawn_.empty());
}

// disable changes both state and flag, and enable restores both, ending in normal and not in the
// pressed state held before. hide turns hovered into normal but must not lift a disabled button
// out of its state.
TEST_F(ButtonTest, EnableDisableAndHideSetTheStateTheyGuarantee)
{
    button_.state_ = Button::PRESSED;
    button_.disable();
    EXPECT_EQ(button_.getState(), Button::DISABLED);
    EXPECT_FALSE(button_.isEnabled());
    button_.hide();
    EXPECT_EQ(button_.getState(), Button::DISABLED) << "hiding keeps a disabled button disabled";
    EXPECT_FALSE(button_.isVisible());
    button_.enable();
    EXPECT_EQ(button_.getState(), Button::NORMAL);
    EXPECT_TRUE(button_.isEnabled());
    button_.state_ = Button::HOVERED;
    button_.hide();
    EXPECT_EQ(button_.getState(), Button::NORMAL);
}

// The two hit areas lie apart, so the answer shows which image was asked: the normal one in state
// 0, the hovered one in state 1. Each condition is then broken alone and put back before the next.
TEST_F(ButtonTest, IsHitThroughTheImageOfItsStateOnlyWhenItAnswersTheMouse)
{
    normal_->hit_ = Vector5d(50, 50, 20, 20, 0);
    hovered_->hit_ = Vector5d(150, 50, 20, 20, 0);
    EXPECT_TRUE(button_.isInside(50, 50));
    EXPECT_FALSE(button_.isInside(150, 50));
    button_.state_ = Button::HOVERED;
    EXPECT_TRUE(button_.isInside(150, 50));
    button_.changeVisibleStateModificator_ = 1;
    EXPECT_FALSE(button_.isInside(150, 50)) << "not while a delayed show or hide runs";
    button_.changeVisibleStateModificator_ = 0;
    button_.clearFlags(FLAG_SENSITIVE);
    EXPECT_FALSE(button_.isInside(150, 50));
    button_.setFlags(FLAG_SENSITIVE);
    button_.hoveredImage_ = nullptr;
    EXPECT_FALSE(button_.isInside(150, 50));
    delete hovered_;
}

// Calls qualified with Placable go past the button's overrides, which is how the test sets and
// reads the button's own place. Unqualified ones reach the images and leave that place as it was.
TEST_F(ButtonTest, PassesPlacementTimeAndDeviceLossToItsImagesAndKeepsItsOwnPlace)
{
    button_.Placable::setX(10.0);
    EXPECT_EQ(button_.moveX(5.0), 0.0);
    EXPECT_TRUE(button_.setY(300.0));
    button_.update(16);
    button_.sleep();
    button_.wakeUp();
    for (WidgetImage* image : {disabled_, pressed_, normal_, hovered_}) {
        SCOPED_TRACE(image->getName());
        EXPECT_EQ(image->movedX_, 5.0);
        EXPECT_EQ(image->getY(), 300.0);
        EXPECT_EQ(image->updated_, 16);
        EXPECT_EQ(image->slept_, 1);
        EXPECT_EQ(image->woken_, 1);
    }
    EXPECT_EQ(button_.Placable::getX(), 10.0);
    EXPECT_NE(button_.Placable::getY(), 300.0);

    // A visible button does not fade in, nor do its images.
    EXPECT_FALSE(button_.fadeIn(500));
    EXPECT_EQ(normal_->fadedInMs_, -1);
    button_.clearFlags(FLAG_VISIBLE);
    button_.fadeIn(500);
    EXPECT_EQ(normal_->fadedInMs_, 500);
}

// The second hint returns true but adds nothing, as nothing has advanced the first effect in
// between. The configured effect name serves while the button has none of its own.
TEST_F(ButtonTest, HintAddsOneEffectAtTheShownImageWhileTheFirstStillRuns)
{
    configuration_["button_hint_effect"] = "sparkle";
    // Different places for the two images let the effect's position tell which image was used.
    normal_->Placable::setPosition(120.0, 80.0, 0.0);
    disabled_->Placable::setPosition(10.0, 10.0, 0.0);
    ASSERT_TRUE(button_.hint(1));
    ASSERT_TRUE(button_.hint(1));
    ASSERT_EQ(SceneManager::globalEffectObjects_.size(), 1u);
    const EffectObject* effect = SceneManager::globalEffectObjects_.front();
    EXPECT_EQ(effect->getName(), "sparkle");
    EXPECT_EQ(effect->getPosition().x_, 120.0);
    EXPECT_EQ(effect->getPosition().y_, 80.0);

    // The button's own hint effect wins; a disabled button hints at its disabled image.
    button_.setHintEffect("glow");
    button_.clearFlags(FLAG_ENABLED);
    button_.hint(1);
    ASSERT_EQ(SceneManager::globalEffectObjects_.size(), 2u);
    EXPECT_EQ(SceneManager::globalEffectObjects_.back()->getName(), "glow");
    EXPECT_EQ(SceneManager::globalEffectObjects_.back()->getPosition().x_, 10.0);
}

} // namespace
} // namespace vantor
