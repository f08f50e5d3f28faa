#include "scene/text/Text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "support/CurrentRecordingRenderer.h"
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


// Words drawn through the recording renderer with a drawable "serif": a 20-pixel line,
// 5-pixel blanks, "a" 10 and "b" 12 pixels wide, each glyph's top-left corner on the pen,
// so every quad's top-left corner shows where its letter was put.
class TextDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderer_ = test::CurrentRecordingRenderer::install();
        if (renderer_ == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        test::TestFonts::addDrawable("serif", 20, 5.0, {{'a', 0, 0, 10, 20, 0, 0, 10}, {'b', 10, 0, 12, 20, 0, 0, 12}});
        renderer_->clearCalls();
    }

    // The top-left corner of every glyph drawn, in order, as "x,y".
    std::vector<std::string> placesDrawn() const
    {
        std::vector<std::string> places;
        for (const auto& quad : renderer_->callsNamed("drawQuadImp")) {
            const Vertex& topLeft = quad.corners[1];
            places.push_back(std::to_string(static_cast<int>(topLeft.x_)) + ","
                             + std::to_string(static_cast<int>(topLeft.y_)));
        }
        return places;
    }

    // A block whose rectangle is exactly (100, 200, width, 20).
    static TextBlock block(const std::string& text, int width)
    {
        const SDL_Rect box{100, 200, static_cast<Uint16>(width), 20};
        return TextBlock(text, box, box, "serif", 20.0);
    }

    test::TestFonts fonts_;
    test::CurrentRecordingRenderer* renderer_ = nullptr;
};

TEST_F(TextDrawing, AWordIsDrawnFromWholePixelsAtItsSizeAndRemeasuredForSpacing)
{
    Word word("ab", "serif", 20.0, 0.0);
    EXPECT_TRUE(word.draw(10.7, 20.9, 40.0, RGBQUAD(255, 0, 0, 255)));
    EXPECT_EQ(placesDrawn(), (std::vector<std::string>{"10,20", "30,20"}));
    const auto quads = renderer_->callsNamed("drawQuadImp");
    EXPECT_FLOAT_EQ(quads[1].corners[2].x_, 30.0f + 24.0f); // twice the glyph's width
    EXPECT_FLOAT_EQ(quads[1].corners[0].g_, 0.0f);
    word.setInterval(2.0);
    EXPECT_DOUBLE_EQ(word.getWidth(), 10.0 + 2.0 + 12.0 + 2.0);
    EXPECT_DOUBLE_EQ(word.getInterval(), 2.0);
}

TEST_F(TextDrawing, ALinePastTheIntRangeIsDrawnAtItsEdge)
{
    // A stored block size of 1e30 sets 1.5e30 pixels between the lines of a text drawn at 20.
    TextBlock wrapped = block("a b", 15);
    wrapped.size_ = 1e30;
    wrapped.interval_ = 1;
    EXPECT_TRUE(wrapped.drawColored(100, 200, 20.0, RGBQUAD()));
    const auto quads = renderer_->callsNamed("drawQuadImp");
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].corners[1].y_, 200.0f);
    EXPECT_EQ(quads[1].corners[1].x_, 100.0f);
    EXPECT_EQ(quads[1].corners[1].y_, static_cast<float>(std::numeric_limits<int>::max()));
}

TEST_F(TextDrawing, LeftAlignedLinesWrapAtTheBlocksRightEdge)
{
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> places;
    };
    // "aa" 20, "bb" 24, "a" 10, with 5-pixel gaps. The wrap test takes the word without the
    // gap before it, and a word ending on the edge itself still fits.
    const Case cases[] = {
        {"aa bb a", 50, {"100,200", "110,200", "125,200", "137,200", "100,220"}},
        {"aa bb a", 44, {"100,200", "110,200", "125,200", "137,200", "100,220"}},
        {"aa bb a", 43, {"100,200", "110,200", "100,220", "112,220", "129,220"}},
        {"aa bb a", 300, {"100,200", "110,200", "125,200", "137,200", "154,200"}},
        // A first word wider than the block starts one line lower and sticks out.
        {"aa", 5, {"100,220", "110,220"}},
        {"", 50, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        renderer_->clearCalls();
        TextBlock text = block(c.text, c.width);
        EXPECT_TRUE(text.drawInRect());
        EXPECT_EQ(placesDrawn(), c.places);
    }
}

TEST_F(TextDrawing, LineSpacingCodesSetTheDistanceBetweenLines)
{
    struct Case {
        std::int32_t interval;
        int secondLineY;
    };
    // Drawn at size 30 (the argument) for a text of size 20.
    const Case cases[] = {{0, 230}, {1, 230}, {2, 240}, {3, 220}, {5, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        renderer_->clearCalls();
        TextBlock text = block("a a", 10);
        text.interval_ = c.interval;
        text.draw(100, 200, 30.0);
        const std::vector<std::string> places = placesDrawn();
        ASSERT_EQ(places.size(), 2u);
        EXPECT_EQ(places[1], "100," + std::to_string(c.secondLineY));
    }
}

TEST_F(TextDrawing, CentredLinesAreCentredOnTheBlockEachWithAtLeastOneWord)
{
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> places;
    };
    const Case cases[] = {
        // "aa bb" is 49 wide, centred on 125 from 100.5; "a" alone from 120.
        {"aa bb a", 50, {"100,200", "110,200", "125,200", "137,200", "120,220"}},
        // "bb" is wider than the block: a line of its own, centred all the same.
        {"a bb a", 15, {"102,200", "95,220", "107,220", "102,240"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        renderer_->clearCalls();
        TextBlock text = block(c.text, c.width);
        text.align_ = Text::ALIGN_CENTRE;
        // x plays no part in centred lines.
        text.draw(-500, 200, 20.0);
        EXPECT_EQ(placesDrawn(), c.places);
    }
}

TEST_F(TextDrawing, ABareTextNeverWrapsAndOtherAlignmentsDrawNothing)
{
    Text text("aa bb a", "serif", 20.0, RGBQUAD(255, 255, 255, 255));
    EXPECT_FALSE(text.overflows(1e9));
    text.draw(0, 0, 20.0);
    EXPECT_EQ(placesDrawn(), (std::vector<std::string>{"0,0", "10,0", "25,0", "37,0", "54,0"}));
    for (std::int32_t align : {2, 3, -1}) {
        renderer_->clearCalls();
        text.align_ = align;
        EXPECT_TRUE(text.draw(0, 0, 20.0));
        EXPECT_TRUE(placesDrawn().empty()) << align;
    }
}

TEST_F(TextDrawing, BlocksDrawInTheirOwnColourOrTheOneGiven)
{
    TextBlock text = block("a", 50);
    text.color_ = RGBQUAD(0, 255, 0, 255);
    text.drawInRect();
    text.drawInRectColored(RGBQUAD(255, 0, 0, 51));
    const auto quads = renderer_->callsNamed("drawQuadImp");
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].corners[0].g_, 1.0f);
    EXPECT_FLOAT_EQ(quads[0].corners[0].r_, 0.0f);
    EXPECT_FLOAT_EQ(quads[1].corners[0].r_, 1.0f);
    EXPECT_FLOAT_EQ(quads[1].corners[0].a_, 0.2f);
}

TEST_F(TextMeasure, FittingComparesTheExtentOrTheBlocksRectangle)
{
    // "a b" measures 27 x 20.
    const Text text("a b", "serif", 20.0, RGBQUAD());
    EXPECT_TRUE(text.fitsIn(SDL_Rect{0, 0, 27, 20}));
    EXPECT_FALSE(text.fitsIn(SDL_Rect{0, 0, 26, 20}));
    EXPECT_FALSE(text.fitsIn(SDL_Rect{0, 0, 27, 19}));
    const TextBlock block("a b", SDL_Rect{0, 0, 10, 10}, SDL_Rect{0, 0, 10, 10}, "serif", 20.0);
    EXPECT_TRUE(block.fitsIn(SDL_Rect{0, 0, 10, 10}));
    EXPECT_FALSE(block.fitsIn(SDL_Rect{0, 0, 9, 10}));
    EXPECT_FALSE(block.overflows(10.0));
    EXPECT_TRUE(block.overflows(10.5));
}

TEST_F(TextMeasure, StoredWidthsAndGapsPastTheIntRangeAreCutAtIt)
{
    struct Case {
        const char* what;
        double width; // of the first word
        int expected;
    };
    // "a b a" at size 30: 15 + 7.5 + 18 + 7.5 + 15, each sum cut to whole pixels.
    const Case cases[] = {
        {"as measured", 15.0, 62},
        {"far past the range", 1e30, 0xFFFF}, // held at the int range, cut to the rectangle's 16 bits
        {"infinite", std::numeric_limits<double>::infinity(), 0xFFFF},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 47},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Text text("a b a", "serif", 30.0, RGBQUAD());
        text.words_[0].first.width_ = c.width;
        EXPECT_EQ(text.getRect().w, c.expected);
    }
}

TEST_F(TextMeasure, AFontWithoutALineHeightMeasuresAndDrawsNothing)
{
    test::TestFonts::add("flat", 0, 5.0, {{'a', 10}});
    const Text text("a a", "flat", 20.0, RGBQUAD());
    ASSERT_EQ(text.words_.size(), 2u);
    EXPECT_DOUBLE_EQ(text.words_[0].first.getWidth(), 0.0);
    EXPECT_DOUBLE_EQ(text.words_[0].second, 0.0);
    EXPECT_EQ(text.getRect().w, 0);
    EXPECT_EQ(text.getRect().h, 0);
    // No page is needed when nothing is drawn.
    Text drawn = text;
    EXPECT_TRUE(drawn.draw(0, 0, 20.0));
}

} // namespace
} // namespace vantor
