/*
 * Tests a text that types itself one character at a time and shows a blinking input character
 * behind the typed part. Most of the tests feed frame times to update() and compare the typed
 * part, the two timers and the done flag, which is cleared by reading it. Typing and blinking each
 * gather time on their own, and both stand still while the text is hidden. The drawing tests
 * replace the renderer by a recording one and check where the glyphs land.
 */
#include "scene/puzzles/PrintableText.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/ArchiveRoundTrip.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/TestFont.h"

namespace vantor {
namespace {

using ::testing::ElementsAre;

// A text shown at (10, 20) that types "abc" at 300 ms per character.
PrintableText shownText(const std::string& target = "abc", int delay = 300)
{
    PrintableText text(target, Vector2d(10, 20), delay, "mono", 20, "0xFFFFFFFF", true, "_", 100);
    // Needed before any update, since a hidden text does not type.
    text.show();
    return text;
}

TEST(PrintableTextTest, TypesOneCharacterEachTimeItsDelayHasGatheredAndAtMostOnePerFrame)
{
    struct Case {
        const char* what;
        std::vector<int> frames; // ms of each frame, repeated until the text is typed
        int delay;
        std::vector<int> typedIn; // frame (from 1) that types each character
    };
    // A character is due as soon as the gathered time equals the delay: 15 frames of 20 ms make
    // 300. Whatever goes beyond it is lost: frames of 200 ms type at 400 and start again from 0,
    // giving frames 2, 4, 6, where carrying the extra 100 over would give 2, 3, 5. In the uneven
    // case 10 + 290 types in frame 3 and 5 + 300 in frame 5.
    const Case cases[] = {
        {"frames of 20 ms", {20}, 300, {15, 30, 45}},
        {"frames of a second", {1000}, 300, {1, 2, 3}},
        {"time left over is dropped", {200}, 300, {2, 4, 6}},
        {"uneven frames", {300, 10, 290, 5}, 300, {1, 3, 5}},
        {"no delay", {20}, 0, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrintableText text = shownText("abc", c.delay);
        std::vector<int> typedIn;
        std::vector<int> doneIn;
        // The bound of 60 ends the loop if typing stalls; the slowest case needs 45 frames.
        for (int frame = 1; frame <= 60 && text.drawable_.size() < 3; ++frame) {
            const std::size_t before = text.drawable_.size();
            EXPECT_TRUE(text.update(c.frames[static_cast<std::size_t>(frame - 1) % c.frames.size()]));
            if (text.drawable_.size() != before)
                typedIn.push_back(frame);
            // Asked in every frame, so a flag raised too early would be noted as well.
            if (text.takePrintDone())
                doneIn.push_back(frame);
        }
        EXPECT_EQ(typedIn, c.typedIn);
        EXPECT_EQ(text.drawable_, "abc");
        EXPECT_EQ(text.lastAddIndex_, 2);
        // The flag comes with the last character and is taken once.
        EXPECT_THAT(doneIn, ElementsAre(c.typedIn.back()));
        // Time that passes after the last character must not raise the flag again.
        text.update(1000);
        EXPECT_FALSE(text.takePrintDone());
    }
}

TEST(PrintableTextTest, AnEmptyOrHiddenTextTypesNothingAndNeverReportsDone)
{
    PrintableText empty = shownText("");
    // An empty text has no last character to type, and so no moment at which it is done.
    for (int i = 0; i < 10; ++i)
        empty.update(300);
    EXPECT_FALSE(empty.takePrintDone());

    PrintableText text = shownText();
    text.update(300);
    text.hide();
    const bool blink = text.isBlink_;
    // 500 ms would be enough for another character and for several blinks if the text were shown.
    for (int i = 0; i < 10; ++i)
        text.update(50);
    EXPECT_EQ(text.drawable_, "a");  // hidden: kept, not typed on
    EXPECT_EQ(text.isBlink_, blink); // nor blinking
    text.show();
    text.update(300);
    EXPECT_EQ(text.drawable_, "ab");
}

TEST(PrintableTextTest, SettingAnyTextRestartsTypingAndClearForgetsIt)
{
    PrintableText text = shownText();
    text.update(300);
    text.update(150);
    // Setting the same text again is not ignored: the typed "a" and the 150 ms gathered toward "b"
    // are both dropped.
    text.setText("abc");
    EXPECT_EQ(text.drawable_, "");
    // The index of the last typed character counts from 0, so -1 stands for nothing typed.
    EXPECT_EQ(text.lastAddIndex_, -1);
    EXPECT_EQ(text.waitingTime_, 0);
    text.update(300);
    EXPECT_EQ(text.drawable_, "a");

    text.update(300);
    // Unlike clear(), this keeps the text to type and drops only the progress.
    text.restart();
    EXPECT_EQ(text.drawable_, "");
    EXPECT_EQ(text.getText(), "abc");
    text.clear();
    EXPECT_EQ(text.getText(), "");
    EXPECT_EQ(text.lastAddIndex_, -1);
}

TEST(PrintableTextTest, TheInputCharacterBlinksAtItsPaceOnlyWhenThereIsOne)
{
    struct Case {
        const char* what;
        bool inputChar;
        int blink;
        int frame;
        std::vector<bool> shown; // after each of ten frames
    };
    // The state flips each time 100 ms have gathered: in every second frame of 50 ms and every
    // fifth of 20 ms.
    const Case cases[] = {
        {"100 ms in frames of 50", true, 100, 50, {false, true, true, false, false, true, true, false, false, true}},
        {"100 ms in frames of 20, kept while typing goes on",
         true,
         100,
         20,
         {false, false, false, false, true, true, true, true, true, false}},
        {"no input character", false, 100, 50, std::vector<bool>(10, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With a delay of 20 ms a character is typed in each of the ten frames, so the blink is
        // seen to keep its own time alongside the typing.
        PrintableText text = shownText("abcdefghij", 20);
        text.isInputChar_ = c.inputChar;
        text.blinkTime_ = c.blink;
        std::vector<bool> shown;
        for (int i = 0; i < 10; ++i) {
            text.update(c.frame);
            shown.push_back(text.isBlink_);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(PrintableTextTest, ASavedHalfTypedTextGoesOnWhereItStopped)
{
    PrintableText text = shownText();
    text.update(300);
    text.update(120);
    // Too short to type: the waiting time is now 120 + 50 = 170 ms.
    text.update(50);
    const PrintableText back = test::binaryRoundTrip(text);
    EXPECT_EQ(back.drawable_, "a");
    EXPECT_EQ(back.waitingTime_, 170);
    EXPECT_EQ(back.lastAddIndex_, 0);
    EXPECT_EQ(back.blickShowedTime_, text.blickShowedTime_);
    EXPECT_EQ(back.isBlink_, text.isBlink_);
    EXPECT_TRUE(back.isVisible());
    PrintableText resumed = back;
    // Completes the 300 ms with the 170 that were saved. A timer lost in saving would leave the
    // text at "a".
    resumed.update(130);
    EXPECT_EQ(resumed.drawable_, "ab");
}

TEST(PrintableTextTest, ItsTimersCountOnNoFurtherThanTheIntRange)
{
    constexpr std::int32_t MOST = std::numeric_limits<std::int32_t>::max();
    // Times read at the top type and blink, whether their delays are short or at the top too.
    for (const std::int32_t delay : {300, MOST}) {
        SCOPED_TRACE(delay);
        PrintableText text = shownText("abc", delay);
        text.blinkTime_ = delay;
        text.waitingTime_ = MOST - 5;
        text.blickShowedTime_ = MOST - 5;
        const bool blink = text.isBlink_;
        // Adding 20 to timers 5 below the top would overflow, so they stop at the top. Reaching a
        // delay is enough here, so even a delay at the top is met and both the character and the
        // blink come.
        text.update(20);
        EXPECT_EQ(text.drawable_, "a");
        EXPECT_NE(text.isBlink_, blink);
    }
}

// ---------------------------------------------------------------- drawing

class PrintableTextDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderer_ = test::CurrentRecordingRenderer::install();
        // Skipping in SetUp also keeps the test body from running, so the tests may use renderer_
        // without a check.
        if (renderer_ == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        // 10 pixels high at base size; "a" 6 and "b" 8 wide; the font is drawn at twice
        // its size (20 pixels).
        test::TestFonts::addDrawable("mono", 10, 3.0,
                                     {{'a', 0, 0, 6, 10, 0, 0, 6},
                                      {'b', 6, 0, 8, 10, 0, 0, 8},
                                      {'c', 14, 0, 5, 10, 0, 0, 5},
                                      {'_', 20, 0, 6, 10, 0, 0, 6}});
        // A font of height 0, from which no scale for the wanted size can be worked out.
        test::TestFonts::add("broken", 0, 3.0, {{'a', 6}});
        // Forgets whatever was recorded during the set-up, leaving only the calls of the test.
        renderer_->clearCalls();
    }

    // The left edge of every glyph quad drawn.
    std::vector<float> glyphLefts() const
    {
        std::vector<float> lefts;
        for (const test::RecordingRenderer::Call& call : renderer_->callsNamed("drawQuadImp"))
            lefts.push_back(call.corners[0].x_);
        return lefts;
    }

    test::TestFonts fonts_;
    test::CurrentRecordingRenderer* renderer_ = nullptr;
};

TEST_F(PrintableTextDrawTest, TheTypedPartIsDrawnWithTheInputCharacterRightAfterIt)
{
    PrintableText text = shownText();
    text.update(300);
    text.update(300);
    ASSERT_EQ(text.drawable_, "ab");
    // Set by hand, so the result does not hang on where the blink timer stands. The offsets below
    // are the glyph widths doubled: 10 + 12 = 22 and 22 + 16 = 38.
    text.isBlink_ = true;
    EXPECT_TRUE(text.draw());
    // At scale 2 from x = 10: "a" at 10, "b" at 22, the input character at 38.
    EXPECT_THAT(glyphLefts(), ElementsAre(10.0f, 22.0f, 38.0f));

    renderer_->clearCalls();
    text.isBlink_ = false;
    EXPECT_TRUE(text.draw());
    EXPECT_THAT(glyphLefts(), ElementsAre(10.0f, 22.0f));
}

// A colour that is no number, infinite or far out of range must neither stop the drawing nor move
// the glyphs.
TEST_F(PrintableTextDrawTest, TheTypedPartIsDrawnWhateverItsColourHolds)
{
    for (const float colour : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), 1.0e30f, -1.0e30f}) {
        SCOPED_TRACE(colour);
        PrintableText text = shownText();
        text.update(300);
        text.update(300);
        text.setColor(colour, colour, colour, colour);
        renderer_->clearCalls();
        EXPECT_TRUE(text.draw());
        // Each of the two long updates flipped the blink, so it is off again and no input
        // character follows at 38.
        EXPECT_THAT(glyphLefts(), ElementsAre(10.0f, 22.0f));
    }
}

TEST_F(PrintableTextDrawTest, AHiddenTextDrawsNothingAndAFontWithoutSizeCannotDraw)
{
    PrintableText text = shownText();
    text.update(300);
    text.hide();
    // Drawing nothing because the text is hidden counts as success, while a font that cannot be
    // scaled makes draw() return false.
    EXPECT_TRUE(text.draw());
    EXPECT_TRUE(glyphLefts().empty());

    text.show();
    text.setFontType("broken");
    EXPECT_FALSE(text.draw());
    EXPECT_TRUE(glyphLefts().empty());
}

} // namespace
} // namespace vantor
