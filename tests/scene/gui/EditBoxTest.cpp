/*
 * Checks text entry under a length limit, the blinking of the caret and what gets drawn. The first
 * two run over tables of cases, whose rows also supply the test names through nameOf(). The
 * drawing tests take the font from the configuration, send draw() to a recording renderer and read
 * the positions of the glyphs from the recorded quads. That renderer has to be the process's
 * current one, so they skip themselves if it cannot be installed.
 */
#include "scene/gui/EditBox.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetProbe.h"
#include "scene/base/Configuration.h"
#include "support/CaseNames.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/TestFont.h"

namespace vantor {
namespace {

// One row: text is put in, limit is applied, typed is entered and the result must equal after. For
// {"Al", 3, "ex", "Ale"} the e takes the third place and the x is dropped.
struct LengthCase {
    std::string text;
    unsigned int limit;
    std::string typed;
    std::string after;
};

std::string nameOf(const LengthCase& c)
{
    return test::caseName("text", c.text.empty() ? "none" : c.text, "limit", std::to_string(c.limit), "typed",
                          c.typed.empty() ? "none" : c.typed);
}

// GoogleTest finds PrintTo() by argument-dependent lookup, so it has to stay in the namespace of
// the type it prints.
void PrintTo(const LengthCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

class EditBoxLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(EditBoxLength, TypingStopsAtTheLimitAndALowerLimitCutsTheText)
{
    const LengthCase& c = GetParam();
    EditBox box;
    // Set directly and before the limit, so that setMaxLength() has something to cut: "Alexandra"
    // with limit 3 becomes "Ale".
    box.text_ = c.text;
    box.setMaxLength(c.limit);
    // insertChar() answers true even for a character that does not fit, so its result does not
    // tell whether the text grew.
    for (char ch : c.typed)
        EXPECT_TRUE(box.insertChar(ch));
    EXPECT_EQ(box.getText(), c.after);
}

// The first row types 17 characters against a limit of 16 and loses the q. In the last row a limit
// of 0 means no text at all, not an unlimited one.
INSTANTIATE_TEST_SUITE_P(Limits, EditBoxLength,
                         ::testing::Values(LengthCase{"", 16, "abcdefghijklmnopq", "abcdefghijklmnop"},
                                           LengthCase{"Alexandra", 3, "", "Ale"},
                                           LengthCase{"Al", 3, "", "Al"}, LengthCase{"Al", 3, "ex", "Ale"},
                                           LengthCase{"Al", 0, "x", ""}),
                         test::NamedCases());

TEST(EditBoxErase, RemovesTheLastCharacterSoOneCanBeTypedAgain)
{
    EditBox box;
    box.setMaxLength(3);
    for (char ch : std::string("abcd"))
        box.insertChar(ch);
    EXPECT_EQ(box.getText(), "abc");
    // The d was dropped at the limit, so this removes the c and leaves "ab" with room for the z.
    EXPECT_TRUE(box.erase());
    box.insertChar('z');
    EXPECT_EQ(box.getText(), "abz");
    // Five erasures meet three characters; the last two find the text empty and still answer true.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(box.erase());
    EXPECT_EQ(box.getText(), "");
}

// One row of the blink test. With a delay of 30 and frames of 20 the caret turns on at 40, and the
// 10 left over are not carried on: the third frame counts 20 and changes nothing, the fourth
// reaches 40 and turns it off.
struct CaretCase {
    std::string delay; // "cursorDelay"
    int frameTime;
    int frames;
    std::vector<bool> shown; // after each frame
};

std::string nameOf(const CaretCase& c)
{
    return test::caseName("delay", c.delay, "frame", std::to_string(c.frameTime) + "ms");
}

void PrintTo(const CaretCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

class EditBoxCaret : public ::testing::TestWithParam<CaretCase> {};

TEST_P(EditBoxCaret, BlinksEveryCursorDelayOfUpdates)
{
    const CaretCase& c = GetParam();
    EditBox box;
    // A known value first, so that a delay which is no number, such as "soon", can be seen to
    // leave it at 40.
    box.setParam("cursorDelay", "40");
    box.setParam("cursorDelay", c.delay);
    std::vector<bool> shown;
    for (int i = 0; i < c.frames; ++i) {
        box.update(c.frameTime);
        box.updateState();
        shown.push_back(box.caretVisible_);
    }
    EXPECT_EQ(shown, c.shown);
}

// A delay of 0 never shows the caret, rather than flipping it on each frame.
INSTANTIATE_TEST_SUITE_P(
    Delays, EditBoxCaret,
    ::testing::Values(CaretCase{"500", 250, 6, {false, true, true, false, false, true}},
                      CaretCase{"0", 250, 3, {false, false, false}},
                      CaretCase{"soon", 20, 5, {false, true, true, false, false}} /* keeps 40 */,
                      CaretCase{"30", 20, 4, {false, true, true, false}}),
    test::NamedCases());

TEST(EditBoxDrawing, DrawsTheBackgroundThenTheTextWithTheCaretFromTheCorner)
{
    test::CurrentRecordingRenderer* renderer = test::CurrentRecordingRenderer::install();
    if (renderer == nullptr)
        GTEST_SKIP() << "another renderer was made first in this process";
    test::TestFonts fonts;
    test::TestFonts::addDrawable("serif", 20, 5.0, {{'A', 10, 20, 8, 12, 0, 0, 9}, {'_', 30, 20, 6, 12, 0, 0, 7}});
    configuration_["roster_ftype"] = "serif";
    configuration_["roster_font"] = "20";
    configuration_["roster_fcolor"] = "0xFF0000FF";
    std::vector<std::string> drawn;
    EditBox box;
    // The image writes its name into drawn when it is drawn; the box owns it and deletes it.
    box.enabled_ = new test::WidgetImage("field", &drawn);
    box.textPosition_ = Vector5d(100, 50, 80, 20, 0);
    box.text_ = "AA";
    // A period above zero is needed for the caret to be drawn at all, as the end of the test
    // shows.
    box.timerMax_ = 100;

    // Clears both records before drawing, so the quads returned belong to one draw() only, and
    // checks that the background is drawn exactly once each time.
    const auto glyphs = [&] {
        renderer->clearCalls();
        drawn.clear();
        box.draw(nullptr);
        EXPECT_EQ(drawn, std::vector<std::string>{"field"});
        return renderer->callsNamed("drawQuadImp");
    };
    auto quads = glyphs();
    ASSERT_EQ(quads.size(), 2u) << "caret hidden";
    // The rectangle is given by its centre: the left edge is 100 - 80 / 2 = 60 and the top is 50 -
    // 20 / 2 = 40.
    EXPECT_NEAR(quads[0].corners[0].x_, 60.0, 1e-3);
    EXPECT_NEAR(quads[0].corners[0].y_, 40.0 + 12.0, 1e-3) << "the glyph's lower corner, a glyph below the top";
    EXPECT_GT(quads[0].corners[0].r_, 0.5f);
    EXPECT_NEAR(quads[0].corners[0].g_, 0.0f, 1e-3);
    box.caretVisible_ = true;
    EXPECT_EQ(glyphs().size(), 3u) << "text and caret";
    box.timerMax_ = 0;
    EXPECT_EQ(glyphs().size(), 2u) << "no caret without a blink period";

    // The background moves with the box; the text rectangle stays.
    EXPECT_EQ(box.moveX(5.0), 0.0);
    EXPECT_EQ(dynamic_cast<test::WidgetImage*>(box.enabled_)->movedX_, 5.0);
    EXPECT_EQ(box.textPosition_.x_, 100.0);
}

// A text rectangle read from a file however far off, or not a number, writes the text off
// the screen (or at its corner) instead of turning the corner into an integer it cannot be.
TEST(EditBoxDrawing, ATextRectangleFarOffWritesTheTextSaturated)
{
    test::CurrentRecordingRenderer* renderer = test::CurrentRecordingRenderer::install();
    if (renderer == nullptr)
        GTEST_SKIP() << "another renderer was made first in this process";
    test::TestFonts fonts;
    test::TestFonts::addDrawable("serif", 20, 5.0, {{'A', 10, 20, 8, 12, 0, 0, 9}});
    configuration_["roster_ftype"] = "serif";
    configuration_["roster_font"] = "20";
    struct Case {
        const char* what;
        Vector5d rect;
        float left; // of the first glyph
    };
    // The left edge, x minus half the width, is clamped to the range of an int: 1e30 gives the
    // largest int, 100 minus infinity the smallest, and a NaN gives 0.
    const Case cases[] = {
        {"far right", Vector5d(1e30, 50, 80, 20, 0), 2147483647.0f},
        {"far left", Vector5d(-1e30, 50, 80, 20, 0), -2147483648.0f},
        {"infinitely wide", Vector5d(100, 50, std::numeric_limits<double>::infinity(), 20, 0), -2147483648.0f},
        {"not a number", Vector5d(std::nan(""), 50, 80, 20, 0), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditBox box;
        box.textPosition_ = c.rect;
        box.text_ = "A";
        renderer->clearCalls();
        box.draw(nullptr);
        const auto quads = renderer->callsNamed("drawQuadImp");
        ASSERT_EQ(quads.size(), 1u);
        // 2147483647 has no exact float and rounds to 2147483648, so both sides are compared as
        // floats.
        EXPECT_FLOAT_EQ(quads[0].corners[0].x_, c.left);
    }
}

} // namespace
} // namespace vantor
