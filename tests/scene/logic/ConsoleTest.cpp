#include "scene/logic/Console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/core/Configuration.h"
#include "scene/core/LevelName.h"
#include "scene/object/TextHelpers.h"
#include "scene/scenes/SceneManager.h"
#include "support/ConsoleText.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/LogCapture.h"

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
    EXPECT_EQ(consoleHistoryIndex(), -1);
}

// The console with the developer switch on, emptied before and after.
class ConsoleExecution : public ::testing::Test {
protected:
    void SetUp() override
    {
        configuration_["game_debug"] = "true";
        consoleSetVisible(true);
        consoleSetInputActive(true);
        consoleClear();
    }
    void TearDown() override
    {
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
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(consoleHistoryBack());
    EXPECT_EQ(consoleHistoryIndex(), 0);
    EXPECT_EQ(consoleInput(), u">$nop 2");

    EXPECT_TRUE(consoleHistoryForth());
    EXPECT_EQ(consoleInput(), u">$nop 3");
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
    EXPECT_FALSE(consoleHistoryBack());
    EXPECT_EQ(consoleHistoryIndex(), -1);
    EXPECT_FALSE(consoleHistoryForth());
    EXPECT_EQ(consoleHistoryIndex(), -1);
    EXPECT_EQ(consoleInput(), u">");
}

TEST_F(ConsoleExecution, ErasingNeverTakesThePrompt)
{
    type("ab");
    for (int i = 0; i < 5; ++i)
        consoleEraseChar();
    EXPECT_EQ(consoleInput(), u">");
}

TEST_F(ConsoleExecution, ALevelLoadEmptiesTheConsoleButKeepsItShownAndFocused)
{
    typeAndRun("$nop");
    consoleClear();
    EXPECT_TRUE(consoleLines().empty());
    EXPECT_TRUE(consoleHistory().empty());
    EXPECT_TRUE(consoleIsVisible());
    EXPECT_TRUE(consoleHasFocus());
}

TEST_F(ConsoleExecution, WithoutTheDeveloperSwitchTheConsoleTakesNothing)
{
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
    configuration_.erase("game_debug");
    EXPECT_FALSE(consoleIsVisible());
}

TEST_F(ConsoleExecution, IsDrawnAsADarkPanelAsTallAsItsLinesOnlyWhileEnabledAndShown)
{
    test::CurrentRecordingRenderer* renderer = test::CurrentRecordingRenderer::install();
    if (renderer == nullptr)
        GTEST_SKIP() << "another renderer was made first in this process";
    for (int i = 0; i < 10; ++i)
        consolePrint("line");
    renderer->clearCalls();
    EXPECT_TRUE(consoleDraw());
    const auto quads = renderer->callsNamed("drawQuadImp");
    ASSERT_EQ(quads.size(), 1u);
    const float width = static_cast<float>(SceneManager::getWidth());
    // Ten lines of a 37th of the screen height each, cut to whole pixels.
    const float height = static_cast<float>(static_cast<int>(10 * SceneManager::getHeight() / 37.0));
    const Vertex expected[] = {
        Vertex(-1, -1, 0, 0, 0, 0, 0, 0.7f), Vertex(width + 1, -1, 0, 0, 0, 0, 0, 0.7f),
        Vertex(width + 1, height + 1, 0, 0, 0, 0, 0, 0.7f), Vertex(-1, height + 1, 0, 0, 0, 0, 0, 0.7f)};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(quads[0].corners[static_cast<std::size_t>(i)], expected[i]) << i;
    EXPECT_FALSE(quads[0].textured);

    // Hidden, or with the developer switch off, nothing is drawn.
    consoleSetVisible(false);
    renderer->clearCalls();
    consoleDraw();
    configuration_["game_debug"] = "false";
    consoleSetVisible(true);
    consoleDraw();
    EXPECT_TRUE(renderer->callsNamed("drawQuadImp").empty());
}

} // namespace
} // namespace vantor
