#include "scene/text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/text/FontManager.h"

namespace vantor {
namespace {

// A font of base size 20 whose words are 6 pixels apart: "a" advances 10, "b" 12 and a
// blank 5; at size 40 everything doubles.
class TextWords : public ::testing::Test {
protected:
    void SetUp() override
    {
        Font font;
        font.name_ = "serif";
        font.baseSize_ = 20;
        font.space_ = 6.0;
        font.letters_['a'].xadv_ = 10;
        font.letters_['b'].xadv_ = 12;
        font.letters_[' '].xadv_ = 5;
        FontManager::fonts_["serif"] = font;
    }
    void TearDown() override { FontManager::fonts_.erase("serif"); }

    struct Expected {
        std::string content;
        double width;
        double gap;
    };

    static void expectWords(const Text& text, const std::vector<Expected>& expected)
    {
        ASSERT_EQ(text.words_.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& [word, gap] = text.words_[i];
            EXPECT_EQ(word.content_, expected[i].content);
            EXPECT_DOUBLE_EQ(word.width_, expected[i].width);
            EXPECT_DOUBLE_EQ(gap, expected[i].gap);
            EXPECT_EQ(word.font_, text.font_);
            EXPECT_DOUBLE_EQ(word.size_, text.size_);
            EXPECT_DOUBLE_EQ(word.height_, text.size_);
            EXPECT_DOUBLE_EQ(word.interval_, 0.0);
        }
    }
};

TEST_F(TextWords, SetTextCutsAtBlanksTabsAndCaretsAndMeasuresEveryWord)
{
    struct Case {
        const char* text;
        std::vector<Expected> words;
    };
    const Case cases[] = {
        {"ab ba", {{"ab", 44.0, 12.0}, {"ba", 44.0, 12.0}}},
        {"  a\t\tb  ", {{"a", 20.0, 12.0}, {"b", 24.0, 12.0}}},
        // A caret does not start a new line in a text run: the words just follow.
        {"a^b", {{"a", 20.0, 12.0}, {"b", 24.0, 12.0}}},
        {"^", {}},
        {"", {}},
        // An indent marker puts four blanks, with no gap, before its word.
        {"~ab b", {{"    ", 40.0, 0.0}, {"ab", 44.0, 12.0}, {"b", 24.0, 12.0}}},
        // A byte without a glyph measures nothing.
        {"axa", {{"axa", 40.0, 12.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Text text;
        text.font_ = "serif";
        text.size_ = 40.0;
        text.words_ = {{Word("old", "serif", 40.0, 0.0), 1.0}};
        text.setText(c.text);
        EXPECT_EQ(text.text_, c.text);
        expectWords(text, c.words);
    }
}

TEST_F(TextWords, WordsOfAFontTheManagerDoesNotHoldMeasureOnlyTheirSpacing)
{
    Text text;
    text.font_ = "missing";
    text.size_ = 40.0;
    text.setText("ab a");
    expectWords(text, {{"ab", 0.0, 0.0}, {"a", 0.0, 0.0}});

    // Letter spacing still counts once per byte.
    const Word spaced("abc", "missing", 40.0, 1.5);
    EXPECT_DOUBLE_EQ(spaced.width_, 4.5);
    const Word known("ab", "serif", 20.0, 1.0);
    EXPECT_DOUBLE_EQ(known.width_, 24.0);
}

} // namespace
} // namespace vantor
