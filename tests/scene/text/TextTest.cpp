#include "scene/text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestFont.h"

namespace vantor {
namespace {

// "serif": a 20-pixel line, 5-pixel blanks, a = 10 and b = 12 pixels wide.
class TextMeasure : public ::testing::Test {
protected:
    void SetUp() override { test::TestFonts::add("serif", 20, 5.0, {{'a', 10}, {'b', 12}}); }

    static std::vector<std::string> contents(const Text& text)
    {
        std::vector<std::string> words;
        for (const auto& [word, gap] : text.words_)
            words.push_back("[" + word.content_ + "]" + std::to_string(static_cast<int>(gap)));
        return words;
    }

    test::TestFonts fonts_;
};

TEST_F(TextMeasure, AWordIsMeasuredAtItsSizeWithItsLetterSpacing)
{
    const Word word("ab", "serif", 40.0, 1.0);
    EXPECT_DOUBLE_EQ(word.getWidth(), 20.0 + 1.0 + 24.0 + 1.0);
    EXPECT_DOUBLE_EQ(word.getHeight(), 40.0);
    EXPECT_EQ(FontManager::currentFont_, "serif");
    // A byte without a glyph adds only the spacing.
    EXPECT_DOUBLE_EQ(Word("aZ", "serif", 20.0, 2.0).getWidth(), 10.0 + 2.0 + 2.0);
}

TEST_F(TextMeasure, WordsAreCutAtBlanksAndCaretsAndTildeIndents)
{
    const Text text("~ab\tb^a", "serif", 40.0, RGBQUAD(255, 255, 255, 255));
    EXPECT_EQ(contents(text), (std::vector<std::string>{"[    ]0", "[ab]10", "[b]10", "[a]10"}));
    EXPECT_EQ(text.text_, "~ab\tb^a");
    EXPECT_TRUE(Text("^ ^", "serif", 20.0, RGBQUAD()).words_.empty());
}

TEST_F(TextMeasure, TheExtentAddsWordsAndTheGapsBetweenThemInWholePixels)
{
    // At 1.5 times the base size: a = 15, b = 18, blank 7.5; each sum is cut to whole pixels.
    const SDL_Rect extent = Text("a b a", "serif", 30.0, RGBQUAD()).getRect();
    EXPECT_EQ(extent.w, 62);
    // The line height of the font, whatever the size.
    EXPECT_EQ(extent.h, 20);
    EXPECT_EQ(extent.x, 0);
    EXPECT_EQ(Text("", "serif", 30.0, RGBQUAD()).getRect().w, 0);
}

TEST_F(TextMeasure, ABlockFitsItsRectangleBetweenTheSmallestAndTheLargestBox)
{
    struct FitCase {
        const char* text;
        SDL_Rect min, max, expected;
    };
    // "a b" at size 20 measures 27 x 20.
    const FitCase cases[] = {
        {"a b", {100, 50, 60, 30}, {100, 50, 60, 30}, {100, 50, 60, 30}},
        {"a b", {10, 10, 0, 0}, {10, 10, 200, 100}, {10, 10, 27, 20}},
        {"a b", {0, 0, 0, 0}, {0, 0, 15, 10}, {0, 0, 15, 10}},
        {"a b", {0, 0, 50, 30}, {0, 0, 100, 100}, {0, 0, 50, 30}},
        // The small box lies at the right and bottom of the large one: flush with those.
        {"a b", {180, 80, 20, 20}, {0, 0, 200, 100}, {173, 80, 27, 20}},
        {"", {0, 0, 30, 5}, {0, 0, 100, 15}, {0, 0, 30, 15}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.max.w) + "x" + std::to_string(c.max.h));
        const TextBlock block(c.text, c.min, c.max, "serif", 20.0);
        const SDL_Rect rect = block.getRect();
        EXPECT_EQ(rect.x, c.expected.x);
        EXPECT_EQ(rect.y, c.expected.y);
        EXPECT_EQ(rect.w, c.expected.w);
        EXPECT_EQ(rect.h, c.expected.h);
        EXPECT_EQ(block.font_, "serif");
        EXPECT_EQ(block.color_.a_, 255.0f);
    }
}

} // namespace
} // namespace vantor
