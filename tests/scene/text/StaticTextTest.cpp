#include "scene/text/StaticText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/text/StringManager.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/LogCapture.h"
#include "support/TestFont.h"

namespace vantor {
namespace {

// A static text over the area (0, 0, 100, 100) in a drawable "serif" (a 20-pixel line,
// "a" 10 and "b" 12 pixels wide, a 5-pixel blank, each glyph's top-left corner on the
// pen), shown so that its hit area answers, at size 20 (scale 1).
class StaticTextLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderer_ = test::CurrentRecordingRenderer::install();
        if (renderer_ == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        test::TestFonts::addDrawable("serif", 20, 5.0,
                                     {{'a', 0, 0, 10, 20, 0, 0, 10}, {'b', 10, 0, 12, 20, 0, 0, 12},
                                      {' ', 30, 0, 1, 1, 0, 0, 5}});
        text_.fontType_ = "serif";
        text_.fontSize_ = 20;
        text_.setRect(SDL_Rect{0, 0, 100, 100});
        text_.show();
    }
    void TearDown() override
    {
        configuration_.clear();
        StringManager::instance().strings_.clear();
    }

    // A click mask over the area with a hole: the pixels with x < holeRight and y <
    // holeBottom are not part of it.
    void maskWithHole(int holeRight, int holeBottom)
    {
        constexpr int SIDE = 100;
        auto* mask = static_cast<std::uint8_t*>(std::malloc(SIDE * SIDE));
        std::memset(mask, 1, SIDE * SIDE);
        for (int y = 0; y < holeBottom; ++y)
            std::memset(mask + y * SIDE, 0, static_cast<std::size_t>(holeRight));
        text_.maskData_.reset(mask);
        text_.maskWidth_ = SIDE;
        text_.maskHeight_ = SIDE;
        text_.useCustomArea_ = true;
    }

    // Every laid-out word as "word@x,y,w,h".
    std::vector<std::string> layout() const
    {
        std::vector<std::string> words;
        for (const StaticWord& word : text_.words_) {
            const Vector4d& at = word.position_;
            words.push_back(word.word_ + "@" + std::to_string(static_cast<int>(at.x_)) + ","
                            + std::to_string(static_cast<int>(at.y_)) + "," + std::to_string(static_cast<int>(at.w_))
                            + "," + std::to_string(static_cast<int>(at.h_)));
        }
        return words;
    }

    test::TestFonts fonts_;
    test::CurrentRecordingRenderer* renderer_ = nullptr;
    StaticText text_;
};

TEST_F(StaticTextLayout, WordsFlowIntoTheAreaAndParagraphsStartIndented)
{
    struct Case {
        const char* text;
        std::vector<std::string> words;
        SDL_Rect bound;
    };
    const Case cases[] = {
        // Each word is followed by a blank; a paragraph after the first starts one line
        // lower, indented by 4 x the line height x the scale.
        {"aa bb^a", {"aa@1,1,20,20", "bb@26,1,24,20", "a@81,21,10,20"}, {1, 1, 90, 40}},
        // "~" is four blanks within the word.
        {"~a b", {"    a@1,1,30,20", "b@36,1,12,20"}, {1, 1, 47, 20}},
        {"", {}, {1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        text_.text_ = c.text;
        EXPECT_TRUE(text_.prepare());
        EXPECT_EQ(layout(), c.words);
        EXPECT_EQ(text_.bound_.x, c.bound.x);
        EXPECT_EQ(text_.bound_.y, c.bound.y);
        EXPECT_EQ(text_.bound_.w, c.bound.w);
        EXPECT_EQ(text_.bound_.h, c.bound.h);
    }
}

TEST_F(StaticTextLayout, WordsGoWhereTheyLieWhollyInsideTheClickMask)
{
    struct Case {
        const char* text;
        int holeRight, holeBottom;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        // The top-left 50 x 40 is not part of the area: the search steps right by the word's
        // height, then down a row at a time.
        {"aa bb", 50, 40, {"aa@61,1,20,20", "bb@61,21,24,20"}},
        // No room anywhere: the word still goes in, where the search gave up, and the next
        // one after it.
        {"aa b", 100, 100, {"aa@1,81,20,20", "b@26,81,12,20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        maskWithHole(c.holeRight, c.holeBottom);
        text_.text_ = c.text;
        EXPECT_TRUE(text_.prepare());
        EXPECT_EQ(layout(), c.words);
    }
}

TEST_F(StaticTextLayout, ASecondLayoutReplacesTheFirst)
{
    text_.text_ = "aa bb";
    ASSERT_TRUE(text_.prepare());
    const std::vector<std::string> first = layout();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(text_.prepare());
    EXPECT_EQ(layout(), first);
}

TEST_F(StaticTextLayout, WordsWithoutHeightStillFindTheirPlace)
{
    // Size 0: every word measures 0 x 0, and the search must still move on.
    maskWithHole(30, 30);
    text_.fontSize_ = 0;
    text_.text_ = "aa b";
    ASSERT_TRUE(text_.prepare());
    EXPECT_EQ(layout(), (std::vector<std::string>{"aa@30,1,0,0", "b@30,1,0,0"}));
}

TEST_F(StaticTextLayout, AWordPastTheSixteenBitEdgeWithNowhereToGoStaysOnTheLastRow)
{
    // An area answering no point (a text made insensitive, as a journal page lays it out
    // again) whose right edge lies past 32767: the search runs along the rows in int.
    text_.setRect(SDL_Rect{30000, 0, 5000, 300});
    text_.setInsensitive();
    text_.text_ = "ab";
    ASSERT_TRUE(text_.prepare());
    EXPECT_EQ(layout(), (std::vector<std::string>{"ab@30001,281,22,20"}));
}

TEST_F(StaticTextLayout, ASizeSetOutsideItsRangeIsHeldToItWithAWarning)
{
    struct Case {
        const char* value;
        int expected;
        bool warned;
    };
    const Case cases[] = {
        {"0", 0, false}, {"1024", 1024, false}, {"1025", 1024, true}, {"-1", 0, true}, {"2147483647", 1024, true}};
    test::LogCapture log;
    text_.setName("label");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        log.take();
        text_.setParam("size", c.value);
        EXPECT_EQ(text_.fontSize_, c.expected);
        bool warned = false;
        for (const std::string& line : log.takeTexts())
            warned = warned
                     || (line.find("WARNING") != std::string::npos && line.find("\"label\"") != std::string::npos
                         && line.find(c.value) != std::string::npos);
        EXPECT_EQ(warned, c.warned);
    }
}

TEST_F(StaticTextLayout, AFontWithoutNameOrLineHeightNeitherLaysOutNorDraws)
{
    text_.text_ = "aa";
    ASSERT_TRUE(text_.prepare());
    test::TestFonts::add("flat", 0, 5.0, {{'a', 10}});
    test::TestFonts::add("", 20, 5.0, {{'a', 10}});
    for (const char* font : {"flat", ""}) {
        SCOPED_TRACE(font);
        text_.fontType_ = font;
        renderer_->clearCalls();
        EXPECT_FALSE(text_.prepare());
        EXPECT_EQ(layout(), (std::vector<std::string>{"aa@1,1,20,20"}));
        EXPECT_FALSE(text_.draw(nullptr));
        EXPECT_TRUE(renderer_->callsNamed("drawQuadImp").empty());
    }
}

TEST_F(StaticTextLayout, WordsAreDrawnWhereTheyWerePlacedInTheColour)
{
    text_.text_ = "ab^b";
    ASSERT_TRUE(text_.prepare());
    text_.fontColor_ = RGBQUAD(255, 0, 51, 102);
    // Moving the object later does not move its words.
    text_.setRect(SDL_Rect{40, 40, 100, 100});
    renderer_->clearCalls();
    EXPECT_TRUE(text_.draw(nullptr));
    std::vector<std::string> places;
    for (const auto& quad : renderer_->callsNamed("drawQuadImp")) {
        places.push_back(std::to_string(static_cast<int>(quad.corners[1].x_)) + ","
                         + std::to_string(static_cast<int>(quad.corners[1].y_)));
        EXPECT_FLOAT_EQ(quad.corners[0].r_, 1.0f);
        EXPECT_FLOAT_EQ(quad.corners[0].g_, 0.0f);
        EXPECT_FLOAT_EQ(quad.corners[0].b_, 0.2f);
        EXPECT_FLOAT_EQ(quad.corners[0].a_, 0.4f);
    }
    EXPECT_EQ(places, (std::vector<std::string>{"1,1", "11,1", "81,21"}));

    text_.hide();
    renderer_->clearCalls();
    EXPECT_FALSE(text_.draw(nullptr));
    EXPECT_TRUE(renderer_->callsNamed("drawQuadImp").empty());
}

TEST_F(StaticTextLayout, PropertiesReadTheStringTableAndSettings)
{
    StringManager::instance().strings_["note"] = "aa^bb";
    configuration_["note_font"] = "arial";
    configuration_["note_size"] = "24";
    struct Case {
        const char* name;
        const char* value;
    };
    const Case cases[] = {{"text", "note"}, {"font", "@note_font"}, {"size", "@note_size"}, {"size", "big"},
                          {"color", "0x10203040"}};
    for (const Case& c : cases)
        EXPECT_TRUE(text_.setParam(c.name, c.value)) << c.name;
    EXPECT_EQ(text_.text_, "aa^bb");
    EXPECT_EQ(text_.fontType_, "arial");
    // Unreadable text keeps the size.
    EXPECT_EQ(text_.fontSize_, 24);
    EXPECT_EQ(text_.fontColor_, RGBQUAD(0x10, 0x20, 0x30, 0x40));
    EXPECT_EQ(text_.fontColorBase_, RGBQUAD(0x10, 0x20, 0x30, 0x40));
    EXPECT_TRUE(text_.setParam("text", "missing"));
    EXPECT_EQ(text_.text_, "");
    // A name without "@" is the font itself; the clickable's own properties still apply.
    text_.setParam("font", "serif");
    EXPECT_EQ(text_.fontType_, "serif");
    text_.setParam("transp", "true");
    EXPECT_TRUE(text_.transp_);
}

// The fades, with a colour whose alpha is 128.
class StaticTextFade : public ::testing::Test {
protected:
    void SetUp() override
    {
        text_.fontColorBase_ = RGBQUAD(10, 20, 30, 128);
        text_.fontColor_ = text_.fontColorBase_;
    }

    StaticText text_;
};

TEST_F(StaticTextFade, FadingInClimbsToTheSetAlphaThenJumpsToOpaque)
{
    ASSERT_FALSE(text_.isVisible());
    EXPECT_TRUE(text_.fadeIn(1000));
    EXPECT_TRUE(text_.isVisible());
    EXPECT_EQ(text_.fontColor_.a_, 0.0f);
    struct Step {
        int dt;
        float alpha;
        int timer;
    };
    // The countdown runs once a frame.
    const Step steps[] = {{250, 32.0f, 750}, {250, 64.0f, 500}, {500, 255.0f, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.dt);
        text_.update(step.dt);
        EXPECT_FLOAT_EQ(text_.fontColor_.a_, step.alpha);
        EXPECT_EQ(text_.changeVisibleStateTimer_, step.timer);
    }
    EXPECT_EQ(text_.changeVisibleStateModificator_, 0);
    EXPECT_TRUE(text_.isVisible());
    // Already shown: nothing happens.
    EXPECT_TRUE(text_.fadeIn(1000));
    EXPECT_EQ(text_.changeVisibleStateModificator_, 0);
}

TEST_F(StaticTextFade, FadingOutHidesTheTextWhenTheTimeIsUp)
{
    // Hidden: nothing to fade.
    EXPECT_TRUE(text_.fadeOut(400));
    EXPECT_EQ(text_.changeVisibleStateModificator_, 0);
    text_.show();
    EXPECT_TRUE(text_.fadeOut(400));
    text_.update(100);
    EXPECT_FLOAT_EQ(text_.fontColor_.a_, 96.0f);
    EXPECT_TRUE(text_.isVisible());
    text_.update(300);
    EXPECT_FALSE(text_.isVisible());
    EXPECT_FLOAT_EQ(text_.fontColor_.a_, 255.0f);
    EXPECT_EQ(text_.changeVisibleStateModificator_, 0);
}

TEST_F(StaticTextFade, AFadeWhoseTimeIsLongPastEndsAtOnce)
{
    text_.show();
    text_.fadeOut(400);
    text_.changeVisibleStateTimer_ = std::numeric_limits<std::int32_t>::min();
    text_.update(20);
    EXPECT_FALSE(text_.isVisible());
    EXPECT_EQ(text_.changeVisibleStateTimer_, 0);
    EXPECT_EQ(text_.changeVisibleStateModificator_, 0);
}

TEST_F(StaticTextFade, ShowingAndHidingPutTheColourBack)
{
    text_.setOwnOpacity(0.5f);
    EXPECT_FLOAT_EQ(text_.fontColor_.a_, 127.5f);
    text_.show();
    EXPECT_EQ(text_.fontColor_, text_.fontColorBase_);
    text_.setOwnOpacity(0.0f);
    text_.hide();
    EXPECT_EQ(text_.fontColor_, text_.fontColorBase_);
}

} // namespace
} // namespace vantor
