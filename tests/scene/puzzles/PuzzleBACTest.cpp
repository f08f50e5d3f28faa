/*
 * Exercises a word-guessing puzzle that hides words among filler characters: how a grid is laid
 * out, how clicks are judged and lives spent, how the word under the pointer is typed out, and how
 * the whole is shifted, drawn and saved. The tests set the grid's fields directly, call its
 * handlers and then look at its list of parts, the events queued under its name and the logic
 * variable holding the answer. A reset turns the word list and layout fields into parts, so those
 * fields must be set before it and pointers to parts looked up after it. Pointer position, logic
 * variables and the object registry are shared by the whole process, so the base fixture clears
 * them around a test. One derived fixture adds a grid with a fixed answer, another a recording
 * renderer.
 */
#include "scene/puzzles/PuzzleBAC.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/gui/Cursor.h"
#include "scene/logic/LogicManager.h"
#include "scene/puzzles/PuzzleEventLog.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/LogCapture.h"
#include "support/PolymorphicRoundTrip.h"
#include "support/TestFont.h"

namespace vantor {
namespace {

using ::testing::ElementsAre;

// Event numbers written as plain literals, so a change of numbering in the puzzle makes the tests
// fail instead of passing unnoticed.
constexpr int WORD_TYPED = 1;
constexpr int LIFE_LOST = 7;
constexpr int DONE = 13;
constexpr int TYPING_STARTED = 15;
constexpr int TYPING_STOPPED = 16;
constexpr int OUT_OF_LIVES = 47;

// None of these is a letter or digit, so filler cannot be mistaken for a word or a counter when
// the parts of a cell are joined.
constexpr const char* FILLER = ".:#%";

// Every glyph of the made-up terminal font is 10 pixels wide and 10 high at base size.
std::vector<test::TestGlyph> terminalGlyphs(int wWidth = 10)
{
    std::vector<test::TestGlyph> glyphs;
    // W is missing from this string because it is added below with a width of its own, which lets
    // a test give it no room while the other glyphs keep their 10 pixels.
    const std::string characters = "ABCDEFGHIJKLMNOPQRSTUVXYZ0123456789.:#%";
    for (std::size_t i = 0; i < characters.size(); ++i)
        glyphs.push_back({static_cast<std::uint32_t>(characters[i]), static_cast<Sint16>(i), 0, 1, 1, 0, 0, 10});
    glyphs.push_back({'W', 90, 0, 1, 1, 0, 0, wWidth});
    glyphs.push_back({' ', 91, 0, 1, 1, 0, 0, 10});
    return glyphs;
}

// The puzzle "terminal" over the area 400 x 100 about (200, 100): two columns of four rows
// in the 10-pixel font at its own size, so a column is 200 pixels and a cell 18 characters.
class PuzzleBACTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Objects and logic variables outlive a test, so an old terminal.answer could otherwise
        // satisfy a check here.
        ObjectManager::clear();
        LogicManager::instance().root_ = LogicVarBucket();
        test::TestFonts::addDrawable("term", 10, 10.0, terminalGlyphs());
        grid_.setName("terminal");
        grid_.setFlags(FLAG_SENSITIVE);
        grid_.mainFontType_ = "term";
        grid_.mainTextFontSize_ = 10;
        grid_.textRows_ = 4;
        grid_.textCols_ = 2;
        // Centre and size, so the area spans x 0 to 400 and y 50 to 150. Two columns and four rows
        // then put the cells at x 0 or 200 and at y 50, 75, 100 or 125.
        grid_.textRect_ = Vector5d(200, 100, 400, 100, 0);
        grid_.trashStr_ = FILLER;
        // The outer list holds groups. With a single group the group index stays 0 whatever the
        // seed.
        grid_.words_ = {{"CANDLE", "CINDER", "CANVAS", "EMBERS"}};
        grid_.totalLives_ = 3;
        grid_.currentLives_ = 3;
        // Four different colours, so a part's colour alone tells a word from a counter and a
        // selected one from a plain one.
        grid_.wordColor_ = RGBQUAD(1, 1, 1, 255);
        grid_.wordSelectedColor_ = RGBQUAD(2, 2, 2, 255);
        grid_.counterColor_ = RGBQUAD(3, 3, 3, 255);
        grid_.counterSelectedColor_ = RGBQUAD(4, 4, 4, 255);
    }
    // GoogleTest calls this even when SetUp skips the test, so it must not rely on anything SetUp
    // prepared. The pointer position is static and would otherwise carry over into a later hover
    // check.
    void TearDown() override
    {
        ObjectManager::clear();
        LogicManager::instance().root_ = LogicVarBucket();
        Cursor::mouseX_ = 0;
        Cursor::mouseY_ = 0;
    }

    // Finds the first part with this text and kind, or null. The result points into outputText_,
    // so it is stale once a reset rebuilds that list.
    const PuzzleBAC::wordData* part(const std::string& text, bool isWord) const
    {
        for (const PuzzleBAC::wordData& p : grid_.outputText_)
            if (p.text_ == text && p.isWord_ == isWord)
                return &p;
        return nullptr;
    }
    // The counters of the word (the parts that are not words with its group index).
    std::vector<std::string> countersOf(std::int32_t word) const
    {
        std::vector<std::string> counters;
        for (const PuzzleBAC::wordData& p : grid_.outputText_)
            if (!p.isWord_ && p.groupIndex_ == word)
                counters.push_back(p.text_);
        return counters;
    }
    // A click on the centre of the word's box; the events posted.
    std::vector<int> click(const std::string& word, bool taken = true)
    {
        const PuzzleBAC::wordData* at = part(word, true);
        // EXPECT is used because an ASSERT cannot appear in a function that returns a value; the
        // null check below then has to stop the helper itself.
        EXPECT_NE(at, nullptr) << word;
        if (at == nullptr)
            return {};
        // A part's position is the centre of its box, so it serves as the click point. The part is
        // not touched after the call, because a click that takes the last life can rebuild the
        // list when autoReset_ is set.
        EXPECT_EQ(grid_.onLDown(static_cast<int>(at->position_.x_), static_cast<int>(at->position_.y_)), taken);
        return test::takeEvents("terminal");
    }
    std::string answer() const { return LogicManager::instance().get("terminal.answer"); }

    test::TestFonts fonts_;
    PuzzleBAC grid_;
};

// ---------------------------------------------------------------- building a grid

TEST_F(PuzzleBACTest, AGridHidesTheGroupsWordsInCellsOfEqualLengthAmongFiller)
{
    struct Case {
        const char* what;
        int rows, cols;
        std::vector<std::string> words;
        std::vector<std::string> shown; // in byte order
    };
    const Case cases[] = {
        {"more cells than words",
         4,
         2,
         {"CANDLE", "CINDER", "CANVAS", "EMBERS"},
         {"CANDLE", "CANVAS", "CINDER", "EMBERS"}},
        {"more words than cells: the first ones", 1, 2, {"CANDLE", "CINDER", "CANVAS", "EMBERS"}, {"CANDLE", "CINDER"}},
    };
    for (const Case& c : cases) {
        // Where the words land and which one is the answer depend on rand, so fixed seeds vary the
        // layout while keeping a failure repeatable.
        for (unsigned seed : {1u, 7u, 42u}) {
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
            std::srand(seed);
            grid_.textRows_ = c.rows;
            grid_.textCols_ = c.cols;
            grid_.words_ = {c.words};
            // Set below the total of 3, so the check after the reset proves that it refills the
            // lives.
            grid_.currentLives_ = 1;
            EXPECT_TRUE(grid_.reset());
            EXPECT_EQ(grid_.currentLives_, 3);
            EXPECT_EQ(grid_.livesWord_.text_, "3");
            EXPECT_EQ(grid_.gropuIndex_, 0);
            // The group's last word is never the answer.
            EXPECT_GE(grid_.trueWordIndex_, 0);
            EXPECT_LT(grid_.trueWordIndex_, 3);
            EXPECT_EQ(answer(), c.words[static_cast<std::size_t>(grid_.trueWordIndex_)]);

            // The parts of each cell, by the cell's top-left corner.
            std::map<std::pair<int, int>, std::string> cells;
            // The left edge of the first part met in each cell. Texts are joined in list order, so
            // the checks also require the parts of a cell to be stored from left to right.
            std::map<std::pair<int, int>, int> left;
            std::vector<std::string> shown;
            for (const PuzzleBAC::wordData& p : grid_.outputText_) {
                const int top = static_cast<int>(p.position_.y_ - p.position_.h_ / 2);
                // A cell fills 180 of its column's 200 pixels, so dividing a part's left edge by
                // 200 and dropping the remainder gives the column: a part starting at x 340 is in
                // column 1.
                const int column = static_cast<int>(p.position_.x_ - p.position_.w_ / 2) / 200;
                const std::pair<int, int> cell{column, top};
                if (cells[cell].empty())
                    left[cell] = static_cast<int>(p.position_.x_ - p.position_.w_ / 2);
                cells[cell] += p.text_;
                EXPECT_EQ(p.position_.h_, 10);
                EXPECT_EQ(p.position_.w_, 10.0 * static_cast<double>(p.text_.size()));
                if (p.isWord_) {
                    shown.push_back(p.text_);
                    EXPECT_EQ(p.color, grid_.wordColor_);
                    // groupIndex_ ties a counter to its word. There must be exactly one for each
                    // word, still showing no matches.
                    EXPECT_THAT(countersOf(p.groupIndex_), ElementsAre("00"));
                }
            }
            // Sorted because the order in which the words appear changes with the seed.
            std::sort(shown.begin(), shown.end());
            EXPECT_EQ(shown, c.shown);
            ASSERT_EQ(cells.size(), static_cast<std::size_t>(c.rows * c.cols));
            for (const auto& [cell, text] : cells) {
                EXPECT_EQ(left[cell], cell.first * 200);
                EXPECT_EQ(cell.second % 25, 0);
                // In a cell with a six-letter word that is 2 counter digits, 6 letters and 10
                // filler characters. A cell without a word must have the same length and also open
                // with 00.
                EXPECT_EQ(text.size(), 18u) << text;
                EXPECT_EQ(text.substr(0, 2), "00");
                // Filler comes from all but the last filler character.
                EXPECT_EQ(text.find('%'), std::string::npos) << text;
            }
        }
    }
}

// Bad data must leave no parts, log a single error and give a grid that refuses clicks.
TEST_F(PuzzleBACTest, DataThatCannotMakeAGridLeaveNoneAndOneErrorLine)
{
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> words;
        std::string filler;
        int wWidth;
    };
    // One filler character fails just like none, because the last character of the string is never
    // dealt out and nothing remains to pick. The W case fails although neither word contains a W:
    // that letter's width is what the grid measures its cells by.
    const Case cases[] = {
        {"no word groups", {}, FILLER, 10},
        {"an empty group", {{}}, FILLER, 10},
        {"one filler character", {{"CANDLE", "EMBERS"}}, ".", 10},
        {"no filler", {{"CANDLE", "EMBERS"}}, "", 10},
        {"a font whose W takes no room", {{"CANDLE", "EMBERS"}}, FILLER, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Registered again under the same name, so this case's W width replaces the one left by
        // SetUp or by the case before.
        test::TestFonts::addDrawable("term", 10, 10.0, terminalGlyphs(c.wWidth));
        test::LogCapture log;
        grid_.words_ = c.words;
        grid_.trashStr_ = c.filler;
        // Three leftover parts, so an empty list afterwards proves that the failed reset cleared
        // it.
        grid_.outputText_.assign(3, PuzzleBAC::wordData());
        grid_.reset();
        EXPECT_TRUE(grid_.outputText_.empty());
        int errors = 0;
        for (const std::string& text : log.takeTexts())
            errors += text.rfind("ERROR: word grid terminal cannot be built", 0) == 0 ? 1 : 0;
        EXPECT_EQ(errors, 1);
        EXPECT_FALSE(grid_.onLDown(10, 10));
    }
}

TEST_F(PuzzleBACTest, AGridIsBuiltOnlyUpToTheCharactersAFrameDraws)
{
    // Columns of a few pixels: each cell holds its counter and a word, 9 characters.
    struct Case {
        int rows, cols;
        bool built;
    };
    // The limit falls between 28 and 29 columns: 256 x 28 cells of 9 characters make 64512, which
    // fits in 65536, while 256 x 29 make 66816.
    const Case cases[] = {{256, 28, true}, {256, 29, false}, {256, 256, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols));
        test::LogCapture log;
        grid_.textRows_ = c.rows;
        grid_.textCols_ = c.cols;
        grid_.reset();
        EXPECT_EQ(!grid_.outputText_.empty(), c.built);
        int errors = 0;
        for (const std::string& text : log.takeTexts())
            errors += text.find("characters are more than the 65536 a grid draws") != std::string::npos ? 1 : 0;
        EXPECT_EQ(errors, c.built ? 0 : 1);
    }
}

TEST_F(PuzzleBACTest, AColumnTooNarrowForItsWordsGivesNoNegativeFiller)
{
    // A column of 30 pixels: cells of one character, less than a word and its counter.
    grid_.textRect_ = Vector5d(30, 100, 60, 100, 0);
    // After a word of 6 and a counter of 2, a cell of 1 character has 1 - 6 - 2 = -7 left for
    // filler. Several seeds are tried because the split of the filler around the word is random.
    for (unsigned seed = 1; seed <= 5; ++seed) {
        std::srand(seed);
        grid_.reset();
        ASSERT_FALSE(grid_.outputText_.empty());
        for (const PuzzleBAC::wordData& p : grid_.outputText_)
            if (!p.isWord_ && p.groupIndex_ < 0) {
                // Parts that are not words and have a negative group index are filler. A negative
                // count taken as an unsigned length would be enormous and break this bound.
                EXPECT_LE(p.text_.size(), 3u) << p.text_;
            }
        EXPECT_NE(part("CANDLE", true), nullptr);
    }
}

// ---------------------------------------------------------------- clicks, counters and lives

class PuzzleBACClickTest : public PuzzleBACTest {
protected:
    void SetUp() override
    {
        PuzzleBACTest::SetUp();
        // The answer "ABCDEFGH" among words whose letters agree with it in some places.
        grid_.words_ = {{"ABCDEXYZ", "ABCDEFGH", "ZZZ", "HGFEDCBA", "ABCDEFGX"}};
        // Five rows of one column give each of the five words a cell, so any of them can be
        // clicked whatever the seed.
        grid_.textRows_ = 5;
        grid_.textCols_ = 1;
        grid_.textRect_ = Vector5d(200, 100, 400, 250, 0);
        std::srand(3);
        grid_.reset();
        // The reset draws an answer of its own, so the index and the logic variable are both set
        // over it and must name the same word.
        grid_.trueWordIndex_ = 1;
        LogicManager::instance().set("terminal.answer", "ABCDEFGH");
        // Drops whatever the set-up posted, so a test sees just the events of its own actions.
        test::takeEvents("terminal");
    }
};

TEST_F(PuzzleBACClickTest, AWrongWordShowsItsMatchesAndCostsALifeOnce)
{
    struct Click {
        const char* word;
        const char* counter;
        int lives;
        std::vector<int> events;
    };
    // A match is the same letter in the same place. ABCDEXYZ agrees with ABCDEFGH from A to E and
    // shows 05; HGFEDCBA has the very same letters, none of them in place, and shows 00. The click
    // that takes the last life posts OUT_OF_LIVES alone, without a LIFE_LOST beside it.
    const Click clicks[] = {
        {"ABCDEXYZ", "05", 2, {LIFE_LOST}},
        {"ZZZ", "00", 1, {LIFE_LOST}}, // another length matches nothing
        {"ABCDEXYZ", "05", 1, {}},     // already counted
        {"HGFEDCBA", "00", 0, {OUT_OF_LIVES}},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(click(c.word), c.events);
        const PuzzleBAC::wordData* word = part(c.word, true);
        EXPECT_THAT(countersOf(word->groupIndex_), ElementsAre(c.counter));
        EXPECT_EQ(grid_.currentLives_, c.lives);
        EXPECT_EQ(grid_.livesWord_.text_, std::to_string(c.lives));
        EXPECT_TRUE(word->isChecked_);
        for (const PuzzleBAC::wordData& p : grid_.outputText_)
            if (!p.isWord_ && p.groupIndex_ == word->groupIndex_) {
                EXPECT_EQ(p.color, grid_.counterSelectedColor_);
            }
    }
    // Out of lives: clicks are ignored until a reset refills them with a new grid.
    EXPECT_FALSE(grid_.onLDown(200, 100));
    // The refusal must hold right on a word not clicked before, not just at the centre of the
    // area.
    EXPECT_TRUE(click("ABCDEFGX", false).empty());
    grid_.reset();
    EXPECT_EQ(grid_.currentLives_, 3);
    for (const PuzzleBAC::wordData& p : grid_.outputText_) {
        EXPECT_FALSE(p.isChecked_);
        if (!p.isWord_ && p.groupIndex_ >= 0) {
            EXPECT_EQ(p.text_, "00");
        }
    }
}

TEST_F(PuzzleBACClickTest, OverlappingWrongWordsEachShowTheirMatchesAndNoOther)
{
    // With a total of 0 a wrong word costs nothing, so lives cannot run out while two words are
    // judged by one click.
    grid_.totalLives_ = 0;
    const PuzzleBAC::wordData* over = part("ABCDEXYZ", true);
    ASSERT_NE(over, nullptr);
    // ZZZ is moved onto the box of ABCDEXYZ, so a single click hits both and both have to be
    // judged.
    for (PuzzleBAC::wordData& p : grid_.outputText_)
        if (p.isWord_ && p.text_ == "ZZZ")
            p.position_ = over->position_;
    click("ABCDEXYZ");
    // Whether the word's counters are shown in the colour of a counted word.
    const auto counted = [this](const std::string& word) {
        const std::int32_t group = part(word, true)->groupIndex_;
        bool selected = false;
        for (const PuzzleBAC::wordData& p : grid_.outputText_)
            if (!p.isWord_ && p.groupIndex_ == group)
                selected = p.color == grid_.counterSelectedColor_;
        return selected;
    };
    EXPECT_TRUE(counted("ABCDEXYZ"));
    EXPECT_TRUE(counted("ZZZ"));
    EXPECT_FALSE(counted("ABCDEFGX"));
    // Each word's result must go to its own counter: if the two were mixed up, the 00 of ZZZ could
    // replace this 05.
    EXPECT_THAT(countersOf(over->groupIndex_), ElementsAre("05"));
}

TEST_F(PuzzleBACClickTest, WithoutLivesWrongWordsCostNothing)
{
    grid_.totalLives_ = 0;
    // One life left while the total is 0: if clicks were charged here, the first one would already
    // post OUT_OF_LIVES.
    grid_.currentLives_ = 1;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(click("ABCDEFGX").empty());
    // Only the last letter differs from the answer, so 7 of the 8 places match, and clicking three
    // times does not add up.
    EXPECT_THAT(countersOf(part("ABCDEFGX", true)->groupIndex_), ElementsAre("07"));
    EXPECT_EQ(grid_.currentLives_, 1);
}

TEST_F(PuzzleBACClickTest, TheLastLifeWithAutoResetBuildsANewGridAtOnce)
{
    grid_.autoReset_ = true;
    grid_.currentLives_ = 1;
    // A copy rather than a reference, because the click below replaces the parts.
    const std::vector<PuzzleBAC::wordData> before = grid_.outputText_;
    // The reset happens inside the click. The event still goes out, and the lives and counters are
    // fresh afterwards without a call to reset here.
    EXPECT_THAT(click("ZZZ"), ElementsAre(OUT_OF_LIVES));
    EXPECT_EQ(grid_.currentLives_, 3);
    EXPECT_EQ(grid_.livesWord_.text_, "3");
    ASSERT_EQ(grid_.outputText_.size(), before.size());
    for (const PuzzleBAC::wordData& p : grid_.outputText_) {
        EXPECT_FALSE(p.isChecked_);
        if (!p.isWord_ && p.groupIndex_ >= 0) {
            EXPECT_EQ(p.text_, "00");
        }
    }
    // The new grid has drawn another answer, so it is looked up by index instead of being taken as
    // ABCDEFGH.
    EXPECT_EQ(answer(), grid_.words_[0][static_cast<std::size_t>(grid_.trueWordIndex_)]);
}

// However the answer is found, by a click, "$solve" or "$skip", it is reported and its
// variable is gone, and the grid plays on, in a save too: pointing types the word pointed
// at, a wrong word still costs a life and the answer clicked again is reported again.
// "$solve" also shows the answer, lit and typed out whole.
TEST_F(PuzzleBACClickTest, TheAnswerSolvesThePuzzleAndClearsItsVariableButTheGridPlaysOn)
{
    enum class Found { ByClick, BySolve, BySkip };
    struct Case {
        const char* what;
        Found how;
        bool answerShown;
    };
    const Case cases[] = {
        {"a click on the answer", Found::ByClick, false},
        {"$solve", Found::BySolve, true},
        {"$skip", Found::BySkip, false},
    };
    // Does what the fixture's click does, but on a given grid, so the copy read from a save can be
    // played too.
    const auto clickOn = [](PuzzleBAC& grid, const std::string& text) {
        for (const PuzzleBAC::wordData& word : grid.outputText_)
            if (word.isWord_ && word.text_ == text) {
                EXPECT_TRUE(grid.onLDown(static_cast<int>(word.position_.x_), static_cast<int>(word.position_.y_)));
                break;
            }
        return test::takeEvents("terminal");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid_.reset();
        grid_.trueWordIndex_ = 1;
        // With a delay between letters, finding the whole answer right after the solve shows that
        // it was not typed letter by letter.
        grid_.printableText_.printDelay_ = 20;
        LogicManager::instance().set("terminal.answer", "ABCDEFGH");
        test::takeEvents("terminal");

        switch (c.how) {
        case Found::ByClick:
            EXPECT_THAT(click("ABCDEFGH"), ElementsAre(DONE));
            break;
        case Found::BySolve:
            EXPECT_TRUE(grid_.solve());
            EXPECT_THAT(test::takeEvents("terminal"), ElementsAre(DONE));
            break;
        case Found::BySkip:
            EXPECT_TRUE(grid_.skip());
            EXPECT_THAT(test::takeEvents("terminal"), ElementsAre(DONE));
            break;
        }
        EXPECT_EQ(answer(), "");
        EXPECT_EQ(grid_.currentLives_, 3);
        EXPECT_EQ(grid_.printableText_.isVisible(), c.answerShown);
        if (c.answerShown) {
            EXPECT_EQ(grid_.printableText_.drawable_, "ABCDEFGH") << "typed out whole at once";
            EXPECT_EQ(part("ABCDEFGH", true)->color, grid_.wordSelectedColor_);
            EXPECT_EQ(part("ABCDEXYZ", true)->color, grid_.wordColor_);
        }
        EXPECT_TRUE(grid_.isEnabled());
        EXPECT_TRUE(grid_.isHintable(PUZZLE_HINT_LEVEL));

        // Saved before either grid plays on, so both start from the same solved state with 3
        // lives.
        std::unique_ptr<Serializable> read(test::readThroughPointer(test::writeThroughPointer(&grid_)));
        auto* saved = dynamic_cast<PuzzleBAC*>(read.get());
        ASSERT_NE(saved, nullptr);
        // Events are fetched by object name, so the copy gets the same name. Each grid's events
        // are taken before the other one has its turn.
        saved->setName("terminal");
        for (PuzzleBAC* grid : {&grid_, saved}) {
            SCOPED_TRACE(grid == saved ? "read back from a save" : "as it was");
            const PuzzleBAC::wordData* wrong = nullptr;
            for (const PuzzleBAC::wordData& word : grid->outputText_)
                if (word.isWord_ && word.text_ == "ABCDEXYZ")
                    wrong = &word;
            ASSERT_NE(wrong, nullptr);
            // Entering returns false if the pointer already counts as inside, which it may from
            // the case before, so it is taken out first.
            grid->onMouseOut();
            EXPECT_TRUE(grid->onMouseOver());
            Cursor::mouseX_ = static_cast<int>(wrong->position_.x_);
            Cursor::mouseY_ = static_cast<int>(wrong->position_.y_);
            grid->updateState();
            // The answer shown goes from the input line first.
            const std::vector<int> typing =
                c.answerShown ? std::vector<int>{TYPING_STOPPED, TYPING_STARTED} : std::vector<int>{TYPING_STARTED};
            EXPECT_EQ(test::takeEvents("terminal"), typing);
            EXPECT_EQ(grid->printableText_.getText(), "ABCDEXYZ");
            EXPECT_THAT(clickOn(*grid, "ABCDEXYZ"), ElementsAre(LIFE_LOST));
            EXPECT_EQ(grid->currentLives_, 2);
            EXPECT_THAT(clickOn(*grid, "ABCDEFGH"), ElementsAre(DONE));
        }
    }
}

TEST_F(PuzzleBACClickTest, AResetAfterTheAnswerDealsAGridThatIsPlayedAfresh)
{
    ASSERT_THAT(click("ABCDEFGH"), ElementsAre(DONE));
    EXPECT_TRUE(grid_.reset());
    EXPECT_FALSE(grid_.printableText_.isVisible());
    EXPECT_EQ(grid_.printableText_.getText(), "");
    EXPECT_EQ(answer(), grid_.words_[0][static_cast<std::size_t>(grid_.trueWordIndex_)]);
    EXPECT_TRUE(grid_.onMouseOver());
    // A wrong word of the new grid costs a life again.
    for (const PuzzleBAC::wordData& word : grid_.outputText_)
        if (word.isWord_ && word.groupIndex_ != grid_.trueWordIndex_) {
            // A word's groupIndex_ is its place in the group, which is why comparing it with
            // trueWordIndex_ passes over the answer. One click is enough: another wrong word would
            // cost a second life and upset the count below.
            EXPECT_THAT(click(word.text_), ElementsAre(LIFE_LOST));
            break;
        }
    EXPECT_EQ(grid_.currentLives_, 2);
}

// ---------------------------------------------------------------- hover typing

TEST_F(PuzzleBACClickTest, TheWordUnderThePointerIsHighlightedAndTypedOut)
{
    auto* selector = new Blitable("frame");
    // With the hint on, this frame has to take over the box of the word pointed at.
    grid_.selector_ = selector;
    grid_.isHint_ = true;
    grid_.printableText_.printDelay_ = 20;
    const auto pointAt = [&](const PuzzleBAC::wordData* word) {
        // The area ends at x 400 and y 225, so (1000, 1000) stands for pointing at no word.
        Cursor::mouseX_ = word != nullptr ? static_cast<int>(word->position_.x_) : 1000;
        Cursor::mouseY_ = word != nullptr ? static_cast<int>(word->position_.y_) : 1000;
        grid_.updateState();
        return test::takeEvents("terminal");
    };

    EXPECT_TRUE(pointAt(part("ZZZ", true)).empty()); // not entered yet
    EXPECT_TRUE(grid_.onMouseOver());
    EXPECT_FALSE(grid_.onMouseOver()); // once entered

    EXPECT_THAT(pointAt(part("ZZZ", true)), ElementsAre(TYPING_STARTED));
    EXPECT_TRUE(grid_.isSelected_);
    EXPECT_EQ(part("ZZZ", true)->color, grid_.wordSelectedColor_);
    EXPECT_EQ(grid_.printableText_.getText(), "ZZZ");
    EXPECT_TRUE(grid_.printableText_.isVisible());
    EXPECT_EQ(selector->getPosition().x_, part("ZZZ", true)->position_.x_);
    EXPECT_EQ(selector->getPosition().w_, part("ZZZ", true)->position_.w_);
    EXPECT_TRUE(pointAt(part("ZZZ", true)).empty()); // the same word goes on typing

    std::vector<int> typed;
    // Three letters at a delay of 20 are finished within five updates of 20. The spare updates
    // prove that the finished word is reported once and not again on every update.
    for (int i = 0; i < 5; ++i) {
        grid_.update(20);
        for (int kind : test::takeEvents("terminal"))
            typed.push_back(kind);
    }
    EXPECT_THAT(typed, ElementsAre(WORD_TYPED));
    EXPECT_EQ(grid_.printableText_.drawable_, "ZZZ");

    // Going straight to another word ends one typing before the next begins, hence the order of
    // the events. getText gives the whole word, while drawable_ holds the letters shown so far and
    // starts again from nothing.
    EXPECT_THAT(pointAt(part("HGFEDCBA", true)), ElementsAre(TYPING_STOPPED, TYPING_STARTED));
    EXPECT_EQ(part("ZZZ", true)->color, grid_.wordColor_);
    EXPECT_EQ(grid_.printableText_.drawable_, "");

    EXPECT_THAT(pointAt(nullptr), ElementsAre(TYPING_STOPPED));
    EXPECT_FALSE(grid_.isSelected_);
    EXPECT_FALSE(grid_.printableText_.isVisible());
    EXPECT_EQ(grid_.printableText_.getText(), "");

    EXPECT_TRUE(grid_.onMouseOut());
    EXPECT_FALSE(grid_.updateState());
}

// ---------------------------------------------------------------- properties and parallax

TEST_F(PuzzleBACTest, PropertiesSetLivesGridSizeAndSwitches)
{
    struct Case {
        const char* name;
        const char* value;
        int lives, rows, cols;
        bool hint, autoReset;
        bool warned = false; // a size past the grid's most is taken as the most
    };
    // Text that is no number gives 1 for lives and cols. A size of 0 falls back to 10 for rows and
    // to 1 for cols. The most is 256: 257 is cut to it with a warning, while 256 itself passes
    // without one.
    const Case cases[] = {
        {"lives", "5", 5, 4, 2, false, false},          {"lives", "many", 1, 4, 2, false, false},
        {"rows", "0", 3, 10, 2, false, false},          {"rows", "6", 3, 6, 2, false, false},
        {"cols", "x", 3, 4, 1, false, false},           {"cols", "0", 3, 4, 1, false, false},
        {"hint", "true", 3, 4, 2, true, false},         {"hint", "maybe", 3, 4, 2, false, false},
        {"reset", "true", 3, 4, 2, false, true},        {"rows", "256", 3, 256, 2, false, false},
        {"rows", "257", 3, 256, 2, false, false, true}, {"cols", "2147483647", 3, 4, 256, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        test::LogCapture log;
        // A new grid for each case, so one case's value cannot hide a failure in the next. The
        // starting 3, 4 and 2 differ from the fallbacks 1, 10 and 1, so a fallback can be told
        // from a value left alone.
        PuzzleBAC grid;
        grid.setName("terminal");
        grid.totalLives_ = grid.currentLives_ = 3;
        grid.textRows_ = 4;
        grid.textCols_ = 2;
        // A value that cannot be used still returns true; the fallback is applied instead.
        EXPECT_TRUE(grid.setParam(c.name, c.value));
        EXPECT_EQ(grid.totalLives_, c.lives);
        EXPECT_EQ(grid.currentLives_, c.lives);
        EXPECT_EQ(grid.textRows_, c.rows);
        EXPECT_EQ(grid.textCols_, c.cols);
        EXPECT_EQ(grid.isHint_, c.hint);
        EXPECT_EQ(grid.autoReset_, c.autoReset);
        int warnings = 0;
        for (const std::string& text : log.takeTexts())
            warnings += text.rfind("WARNING: \"terminal\": \"" + std::string(c.name) + "\"", 0) == 0 ? 1 : 0;
        EXPECT_EQ(warnings, c.warned ? 1 : 0);
    }
}

TEST_F(PuzzleBACTest, TheParallaxShiftCarriesTheWholeGridAlong)
{
    std::srand(5);
    grid_.reset();
    PuzzleBAC::wordData caption;
    caption.position_ = Vector4d(50, 10, 40, 12);
    grid_.staticOutputText_.push_back(caption);
    grid_.livesWord_.position_ = Vector4d(300, 10, 20, 12);
    grid_.printableText_.setPosition(100, 200);
    const std::vector<PuzzleBAC::wordData> before = grid_.outputText_;

    grid_.setMoveOffset(true);
    // The shift is the pointer's offset times these factors, so (20, 4) gives (10, 4) and (-10, 0)
    // gives (-5, 0). The second must replace the first: added up, they would leave the area at
    // (205, 104) instead of (195, 100).
    grid_.setMaxOffsetX(0.5f);
    grid_.setMaxOffsetY(1.0f);
    // This offset is static and TearDown does not restore it, so the test has to put it back
    // itself.
    const Vector2d savedOffset = Cursor::screenCenterOffset_;
    for (const Vector2d offset : {Vector2d(20, 4), Vector2d(-10, 0)}) {
        Cursor::screenCenterOffset_ = offset;
        EXPECT_TRUE(grid_.updateOffset());
    }
    Cursor::screenCenterOffset_ = savedOffset;
    // Shifted by the last offset's (-5, 0), whatever came between.
    EXPECT_DOUBLE_EQ(grid_.textRect_.x_, 195);
    EXPECT_DOUBLE_EQ(grid_.textRect_.y_, 100);
    EXPECT_DOUBLE_EQ(grid_.staticOutputText_[0].position_.x_, 45);
    EXPECT_DOUBLE_EQ(grid_.livesWord_.position_.x_, 295);
    EXPECT_DOUBLE_EQ(grid_.printableText_.getPosition().x_, 95);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_DOUBLE_EQ(grid_.outputText_[i].position_.x_, before[i].position_.x_ - 5);

    grid_.setMoveOffset(false);
    Cursor::screenCenterOffset_ = Vector2d(100, 100);
    // With shifting switched off the call still succeeds but moves nothing, not even back to the
    // unshifted 200.
    EXPECT_TRUE(grid_.updateOffset());
    Cursor::screenCenterOffset_ = savedOffset;
    EXPECT_DOUBLE_EQ(grid_.textRect_.x_, 195);
}

// ---------------------------------------------------------------- drawing

class PuzzleBACDrawTest : public PuzzleBACTest {
protected:
    void SetUp() override
    {
        renderer_ = test::CurrentRecordingRenderer::install();
        // Checked before the rest of the set-up: GTEST_SKIP returns at once and keeps the test
        // body from running with a null renderer_.
        if (renderer_ == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        PuzzleBACTest::SetUp();
        // Half the main font's base size, so a caption scaled by the wrong font's size comes out
        // visibly wrong.
        test::TestFonts::addDrawable("caption", 5, 5.0, terminalGlyphs());
        test::TestFonts::add("broken", 0, 3.0, {{'A', 6}});
        // Forgets calls recorded earlier, as the tests count glyphs from zero.
        renderer_->clearCalls();
    }
    static PuzzleBAC::wordData text(const std::string& font, const std::string& shown, Vector4d box)
    {
        PuzzleBAC::wordData made;
        made.fontType_ = font;
        made.text_ = shown;
        made.position_ = box;
        return made;
    }
    // The top-left corner of every glyph quad drawn, and its height.
    std::vector<std::vector<float>> glyphs() const
    {
        std::vector<std::vector<float>> seen;
        // Corner 2 lies on the bottom edge, so its y less that of corner 0 is the height.
        for (const test::RecordingRenderer::Call& call : renderer_->callsNamed("drawQuadImp"))
            seen.push_back({call.corners[0].x_, call.corners[0].y_, call.corners[2].y_ - call.corners[0].y_});
        return seen;
    }

    test::CurrentRecordingRenderer* renderer_ = nullptr;
};

TEST_F(PuzzleBACDrawTest, PartsAreDrawnFromTheirBoxesAndCaptionsAtTheirBoxesHeight)
{
    // The box is centred on (25, 15), so its left edge is 25 - 10 = 15 and its top 15 - 5 = 10.
    // The second glyph follows 10 pixels on, at 25.
    grid_.outputText_ = {text("", "AB", Vector4d(25, 15, 20, 10))};
    // A caption 20 pixels high in a font of base size 5: four times its size.
    grid_.staticOutputText_ = {text("caption", "C", Vector4d(100, 50, 40, 20))};
    grid_.livesWord_ = text("caption", "3", Vector4d(200, 50, 0, 0));
    EXPECT_TRUE(grid_.draw(nullptr));
    const std::vector<std::vector<float>> drawn = glyphs();
    ASSERT_EQ(drawn.size(), 3u); // the lives word has no box yet
    // Glyphs sit a little below the pen, by the same amount at every scale.
    const float below = drawn[0][1] - 10.0f;
    EXPECT_EQ(drawn[0][0], 15.0f);
    EXPECT_EQ(drawn[1][0], 25.0f);
    EXPECT_EQ(drawn[1][1], 10.0f + below);
    // The caption's box starts at 100 - 20 = 80 and 50 - 10 = 40, and its scale is 20 / 5 = 4,
    // which also multiplies the gap below the pen.
    EXPECT_EQ(drawn[2][0], 80.0f);
    EXPECT_EQ(drawn[2][1], 40.0f + 4 * below);
    EXPECT_EQ(drawn[2][2], 4 * drawn[0][2]);

    renderer_->clearCalls();
    grid_.livesWord_.position_ = Vector4d(200, 50, 10, 20);
    EXPECT_TRUE(grid_.draw(nullptr));
    EXPECT_EQ(glyphs().size(), 4u);

    renderer_->clearCalls();
    // If the main font cannot be used nothing at all is drawn, not even the captions, whose own
    // font still works.
    grid_.mainFontType_ = "broken";
    EXPECT_FALSE(grid_.draw(nullptr));
    EXPECT_TRUE(glyphs().empty());
}

TEST_F(PuzzleBACDrawTest, PartsAndCaptionsAnywhereAreDrawnFromCornersHeldAtTheIntRange)
{
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    // Kept as a double so that -MOST - 1 below gives the lowest int without overflowing.
    constexpr double MOST = std::numeric_limits<int>::max();
    struct Case {
        const char* what;
        double x;
        float left; // of the part's glyph, whose box is 20 wide
    };
    // Converting a double outside the int range, or one that is not a number, to int is undefined
    // in C++, so a corner is first held at the ends of the range and NaN becomes 0. The upper end
    // rounds to 2147483648 as a float, which is why the expected value goes through the same cast.
    const Case cases[] = {
        {"on the screen", 25, 15.0f},
        {"not a number", NaN, 0.0f},
        {"far right", 1.0e30, static_cast<float>(MOST)},
        {"far left", -1.0e30, static_cast<float>(-MOST - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer_->clearCalls();
        grid_.outputText_ = {text("", "A", Vector4d(c.x, 15, 20, 10))};
        grid_.staticOutputText_ = {text("caption", "C", Vector4d(c.x, 50, 40, 20))};
        EXPECT_TRUE(grid_.draw(nullptr));
        const std::vector<std::vector<float>> drawn = glyphs();
        // The part and the caption each still give a glyph; neither is dropped for lying far off
        // the screen.
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0][0], c.left);
    }
}

// ---------------------------------------------------------------- saved in the middle of play

TEST_F(PuzzleBACClickTest, AGridSavedInPlayComesBackAsItWas)
{
    click("ABCDEXYZ");
    grid_.printableText_.setText("ZZZ");
    grid_.printableText_.show();
    // This step types just the first of three letters, so the save falls in the middle of a word
    // and the copy must show the same single Z.
    grid_.printableText_.update(300);

    std::unique_ptr<Serializable> read(test::readThroughPointer(test::writeThroughPointer(&grid_)));
    // The grid comes back through a base pointer, so the cast also checks that the right class was
    // made. The object stays owned by read.
    auto* back = dynamic_cast<PuzzleBAC*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->currentLives_, 2);
    EXPECT_EQ(back->livesWord_.text_, "2");
    EXPECT_EQ(back->trueWordIndex_, 1);
    EXPECT_EQ(back->printableText_.drawable_, "Z");
    ASSERT_EQ(back->outputText_.size(), grid_.outputText_.size());
    for (std::size_t i = 0; i < back->outputText_.size(); ++i) {
        const PuzzleBAC::wordData& a = back->outputText_[i];
        const PuzzleBAC::wordData& b = grid_.outputText_[i];
        EXPECT_EQ(a.text_, b.text_);
        EXPECT_EQ(a.color, b.color);
        EXPECT_EQ(a.isWord_, b.isWord_);
        EXPECT_EQ(a.isChecked_, b.isChecked_);
        EXPECT_EQ(a.groupIndex_, b.groupIndex_);
        EXPECT_DOUBLE_EQ(a.position_.x_, b.position_.x_);
    }
    // The loaded grid goes on judging: the counted word costs nothing more.
    const PuzzleBAC::wordData* counted = nullptr;
    for (const PuzzleBAC::wordData& p : back->outputText_)
        if (p.isWord_ && p.text_ == "ABCDEXYZ")
            counted = &p;
    ASSERT_NE(counted, nullptr);
    // ABCDEXYZ was counted before the save. If isChecked_ were lost on the way, this click would
    // cost a second life and leave 1.
    back->onLDown(static_cast<int>(counted->position_.x_), static_cast<int>(counted->position_.y_));
    EXPECT_EQ(back->currentLives_, 2);
}

} // namespace
} // namespace vantor
