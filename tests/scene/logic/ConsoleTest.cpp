#include "scene/logic/Console.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
} // namespace vantor
