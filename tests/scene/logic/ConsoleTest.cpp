/*
 * Checks the developer console: printed lines, typed input, history and drawing. Characters are
 * appended behind a prompt; consoleExecute then echoes the line, stores it in the history and runs
 * it if it is a command. All of this is global state, so the tests clear it around themselves.
 * Typing, running and drawing also need the configuration entry game_debug, which the fixture
 * turns on, while printing and clearing are tested without setting it. Drawing is judged by the
 * quads a recording renderer receives.
 */
#include "scene/logic/Console.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/base/LevelName.h"
#include "scene/base/TextHelpers.h"
#include "scene/scenes/SceneManager.h"
#include "support/ConsoleText.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/LogCapture.h"
#include "support/TestFont.h"

namespace vantor {
namespace {

TEST(ConsoleOutput, KeepsOnlyTheNewestLinesInOrder)
{
    consoleClear();
    for (int i = 0; i < 40; ++i)
        consolePrint("line " + std::to_string(i));
    const auto& lines = consoleLines();
    ASSERT_EQ(lines.size(), consoleMaxLines);
    EXPECT_EQ(lines.front(), u"line 8");
    EXPECT_EQ(lines.back(), u"line 39");
}

TEST(ConsoleOutput, BytesAreWidenedToTheirOwnValue)
{
    consoleClear();
    // Where char is signed, these bytes are negative, and widening them directly would turn E9
    // into FFE9 instead of 00E9.
    consolePrint("caf\xE9 \xFF");
    ASSERT_EQ(consoleLines().size(), 1u);
    EXPECT_EQ(consoleLines().back(), u"caf\u00E9 \u00FF");
}

TEST(ConsoleOutput, ClearEmptiesTheConsoleAndResetsThePrompt)
{
    consolePrint("something");
    EXPECT_TRUE(consoleClear());
    EXPECT_TRUE(consoleLines().empty());
    EXPECT_TRUE(consoleHistory().empty());
    EXPECT_EQ(consoleInput(), u">");
    // An empty history has the index -1, since 0 already means its oldest line.
    EXPECT_EQ(consoleHistoryIndex(), -1);
}

// The console with the developer switch on, emptied before and after.
class ConsoleExecution : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come first, because consoleSetVisible is ignored while the switch is off.
        configuration_["game_debug"] = "true";
        consoleSetVisible(true);
        consoleSetInputActive(true);
        consoleClear();
    }
    void TearDown() override
    {
        // Done while the switch is still on, for the same reason as in SetUp.
        consoleSetVisible(false);
        consoleSetInputActive(false);
        consoleClear();
        configuration_.erase("game_debug");
    }

    static void type(const std::string& text)
    {
        for (const char c : text)
            consoleAppendChar(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    static void typeAndRun(const std::string& text)
    {
        type(text);
        consoleExecute();
    }
    static std::vector<std::string> output() { return test::consoleText(); }

    test::LogCapture log_;
};

TEST_F(ConsoleExecution, ATypedCommandRunsOnceFromTheConsoleInTheCurrentModule)
{
    rememberLevelName("cellar");
    typeAndRun("$hide  lamp");
    // The echo and the history keep the line as typed, with both spaces, while the command
    // receives the bare argument "lamp". Comparing the whole list also shows that it ran just
    // once.
    EXPECT_EQ(output(), (std::vector<std::string>{">$hide  lamp executed",
                                                  "ACTION: 24, value: lamp, module cellar, timer: 0"}));
    EXPECT_EQ(consoleInput(), u">");
    ASSERT_EQ(consoleHistory().size(), 1u);
    EXPECT_EQ(consoleHistory().back(), u">$hide  lamp");

    // The console has no source object: a word alone gets no argument.
    consoleClear();
    typeAndRun("$show");
    EXPECT_EQ(output(), (std::vector<std::string>{">$show executed", "ACTION: 81, value: , module cellar, timer: 0"}));
}

TEST_F(ConsoleExecution, ALineThatIsNoCommandIsEchoedAndRememberedButRunsNothing)
{
    for (const std::string text : {"", "hello $hide", "   "}) {
        SCOPED_TRACE(text);
        consoleClear();
        typeAndRun(text);
        EXPECT_EQ(output(), std::vector<std::string>{">" + text + " executed"});
        ASSERT_EQ(consoleHistory().size(), 1u);
        EXPECT_EQ(toNarrow(consoleHistory().back()), ">" + text);
        // After a run the index stands one past the newest entry, here 1 with a single line
        // stored.
        EXPECT_EQ(consoleHistoryIndex(), 1);
        EXPECT_EQ(consoleInput(), u">");
    }
}

TEST_F(ConsoleExecution, TheHistoryKeepsTheLastTenLinesAndWalksBetweenThem)
{
    for (int i = 0; i < 12; ++i)
        typeAndRun("$nop " + std::to_string(i));
    ASSERT_EQ(consoleHistory().size(), consoleMaxHistory);
    EXPECT_EQ(consoleHistory().front(), u">$nop 2");
    EXPECT_EQ(consoleHistoryIndex(), 10);

    EXPECT_TRUE(consoleHistoryBack());
    EXPECT_EQ(consoleInput(), u">$nop 11");
    // Starts at index 9: nine steps reach 0, and the other three stay there but still return true.
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(consoleHistoryBack());
    EXPECT_EQ(consoleHistoryIndex(), 0);
    EXPECT_EQ(consoleInput(), u">$nop 2");

    EXPECT_TRUE(consoleHistoryForth());
    EXPECT_EQ(consoleInput(), u">$nop 3");
    // From index 1, eight steps reach "$nop 11" at 9 and the ninth moves past it to 10.
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(consoleHistoryForth());
    // Past the newest line: the bare prompt, the index at the number of lines.
    EXPECT_EQ(consoleInput(), u">");
    EXPECT_EQ(consoleHistoryIndex(), 10);
    EXPECT_TRUE(consoleHistoryForth());
    EXPECT_EQ(consoleHistoryIndex(), 10);
}

TEST_F(ConsoleExecution, WalkingAnEmptyHistoryMarksTheIndex)
{
    // Returns false only because no line is stored; at either end of a filled history the same
    // calls return true.
    EXPECT_FALSE(consoleHistoryBack());
    EXPECT_EQ(consoleHistoryIndex(), -1);
    EXPECT_FALSE(consoleHistoryForth());
    EXPECT_EQ(consoleHistoryIndex(), -1);
    EXPECT_EQ(consoleInput(), u">");
}

TEST_F(ConsoleExecution, ErasingNeverTakesThePrompt)
{
    type("ab");
    // Two calls take the typed characters; the other three find only the prompt and leave it.
    for (int i = 0; i < 5; ++i)
        consoleEraseChar();
    EXPECT_EQ(consoleInput(), u">");
}

TEST_F(ConsoleExecution, ALevelLoadEmptiesTheConsoleButKeepsItShownAndFocused)
{
    typeAndRun("$nop");
    // Drops the lines and the history but not the flags for visibility and focus, which are kept
    // separately.
    consoleClear();
    EXPECT_TRUE(consoleLines().empty());
    EXPECT_TRUE(consoleHistory().empty());
    EXPECT_TRUE(consoleIsVisible());
    EXPECT_TRUE(consoleHasFocus());
}

TEST_F(ConsoleExecution, WithoutTheDeveloperSwitchTheConsoleTakesNothing)
{
    // Only the exact text "true" turns the console on, so "1" and "TRUE" count as off.
    for (const char* value : {"false", "", "1", "TRUE"}) {
        SCOPED_TRACE(value);
        configuration_["game_debug"] = value;
        EXPECT_FALSE(consoleIsVisible());
        EXPECT_FALSE(consoleHasFocus());
        consoleSetVisible(false);
        type("$hide lamp");
        EXPECT_EQ(consoleInput(), u">");
        consoleExecute();
        EXPECT_TRUE(consoleLines().empty());
        EXPECT_TRUE(consoleHistory().empty());
        EXPECT_FALSE(consoleHistoryBack());
        EXPECT_TRUE(consoleDraw());
    }
    // The state set while it was on comes back with the switch; the hide above did not
    // reach it.
    configuration_["game_debug"] = "true";
    EXPECT_TRUE(consoleIsVisible());
    // A missing entry counts as off as well.
    configuration_.erase("game_debug");
    EXPECT_FALSE(consoleIsVisible());
}

TEST_F(ConsoleExecution, IsDrawnAsADarkPanelAsTallAsItsLinesOnlyWhileEnabledAndShown)
{
    test::CurrentRecordingRenderer* renderer = test::CurrentRecordingRenderer::install();
    // Without its own renderer in place the test has no calls to look at, so it is skipped instead
    // of failing.
    if (renderer == nullptr)
        GTEST_SKIP() << "another renderer was made first in this process";
    // A font without glyphs: the lines print nothing, the panel alone is drawn.
    test::TestFonts fonts;
    test::TestFonts::addDrawable("times", 20, 5.0, {});
    for (int i = 0; i < 10; ++i)
        consolePrint("line");
    renderer->clearCalls();
    EXPECT_TRUE(consoleDraw());
    const auto quads = renderer->callsNamed("drawQuadImp");
    ASSERT_EQ(quads.size(), 1u);
    const float width = static_cast<float>(SceneManager::getWidth());
    // Ten lines of a 37th of the screen height each, cut to whole pixels.
    const float height = static_cast<float>(static_cast<int>(10 * SceneManager::getHeight() / 37.0));
    // The panel reaches one pixel past its area on each side. At a screen height of 768, ten lines
    // give 7680 / 37 = 207.6, cut to 207, so the lower corners lie at 208.
    const Vertex expected[] = {
        Vertex(-1, -1, 0, 0, 0, 0, 0, 0.7f), Vertex(width + 1, -1, 0, 0, 0, 0, 0, 0.7f),
        Vertex(width + 1, height + 1, 0, 0, 0, 0, 0, 0.7f), Vertex(-1, height + 1, 0, 0, 0, 0, 0, 0.7f)};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(quads[0].corners[static_cast<std::size_t>(i)], expected[i]) << i;
    EXPECT_FALSE(quads[0].textured);

    // Hidden, or with the developer switch off, nothing is drawn.
    consoleSetVisible(false);
    // Cleared once for both draws that follow, so the last check covers them together.
    renderer->clearCalls();
    consoleDraw();
    configuration_["game_debug"] = "false";
    consoleSetVisible(true);
    consoleDraw();
    EXPECT_TRUE(renderer->callsNamed("drawQuadImp").empty());
}

TEST_F(ConsoleExecution, PrintsItsLinesInWhiteAndTheInputWithABlinkingCaret)
{
    test::CurrentRecordingRenderer* renderer = test::CurrentRecordingRenderer::install();
    if (renderer == nullptr)
        GTEST_SKIP() << "another renderer was made first in this process";
    // Glyphs whose top-left corner is the pen; ">" has none and takes no room.
    test::TestFonts fonts;
    test::TestFonts::addDrawable("times", 20, 5.0,
                                 {{'A', 0, 0, 8, 20, 0, 0, 8}, {'B', 8, 0, 8, 20, 0, 0, 9}, {'_', 16, 0, 8, 20, 0, 0, 8}});
    consolePrint("A");
    consolePrint("AB");
    consoleAppendChar(u'B');
    // A line is a 37th of the screen height; the glyphs are scaled to it.
    const double line = SceneManager::getHeight() / 37.0;
    const double scale = line / 20.0;
    // Leaves out the panel, which has no texture, and notes each glyph by corner 1, cut to whole
    // pixels like the expected places.
    const auto textQuads = [&] {
        std::vector<std::string> places;
        for (const auto& quad : renderer->callsNamed("drawQuadImp"))
            if (quad.textured)
                places.push_back(std::to_string(static_cast<int>(quad.corners[1].x_)) + ","
                                 + std::to_string(static_cast<int>(quad.corners[1].y_)));
        return places;
    };
    const std::string secondLine = std::to_string(static_cast<int>(line));
    // Each line's position is cut to whole pixels before the next is added. At a height of 768 a
    // line is 20.76, so the input lies at 20 + 20.76, cut to 40, and not at 41 as twice the line
    // height would give.
    const std::string inputLine = std::to_string(static_cast<int>(static_cast<int>(line) + line));
    // The text starts at 5 and the last number of a glyph is its advance: 9 for B, 8 for A. At a
    // height of 740 the scale is 1, so the caret stands at 14 and the B of "AB" at 13.
    const std::string afterB = std::to_string(static_cast<int>(5 + 9 * scale));
    const std::string afterAB = std::to_string(static_cast<int>(5 + 8 * scale));

    struct Frame {
        int frameTime;
        bool caret;
    };
    // The caret shows for the first half of every cycle of about a second.
    const Frame frames[] = {{100, true}, {300, true}, {200, false}, {401, false}, {20, true}};
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.frameTime);
        setFrameTime(frame.frameTime);
        renderer->clearCalls();
        EXPECT_TRUE(consoleDraw());
        // In drawing order: the first line, the two glyphs of the second, then the typed B, which
        // also starts at 5 because the prompt takes no room.
        std::vector<std::string> expected = {"5,0", "5," + secondLine, afterAB + "," + secondLine, "5," + inputLine};
        if (frame.caret)
            expected.push_back(afterB + "," + inputLine);
        EXPECT_EQ(textQuads(), expected);
        for (const auto& quad : renderer->callsNamed("drawQuadImp")) {
            if (quad.textured) {
                // With channels of at most 1, a sum of 4 means that each one is at 1: opaque
                // white.
                EXPECT_EQ(quad.corners[0].r_ + quad.corners[0].g_ + quad.corners[0].b_ + quad.corners[0].a_, 4.0f);
            }
        }
    }
    // Without the input line there is neither input nor caret.
    consoleSetInputActive(false);
    renderer->clearCalls();
    consoleDraw();
    EXPECT_EQ(textQuads().size(), 3u);
}

TEST_F(ConsoleExecution, AFontWithoutALineHeightEndsTheProgramWhenTheConsoleIsDrawn)
{
    // The statement runs in a child process, so the font added there does not reach other tests.
    // The exit(0) at its end tells a draw that returns apart from one that ends the program with
    // 42.
    EXPECT_EXIT(
        {
            test::TestFonts fonts;
            test::TestFonts::add("times", 0, 5.0, {});
            consoleDraw();
            std::exit(0);
        },
        ::testing::ExitedWithCode(42), "");
}

} // namespace
} // namespace vantor
