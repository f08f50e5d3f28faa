#include "scene/text/JournalPage.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "scene/base/Configuration.h"
#include "scene/logic/ObjectManager.h"
#include "scene/renderer/ImageManager.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/SnapshotRoundTrip.h"
#include "support/TempDir.h"
#include "support/TestFont.h"
#include "support/TextureFolder.h"

namespace vantor {
namespace {

using test::CurrentRecordingRenderer;

// Journal texts in a 200 x 100 area at (100, 100), with a journal font whose line is 10
// pixels high at size 10: "a" and "b" advance 10 pixels, a blank 5.
class JournalContent : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderer_ = CurrentRecordingRenderer::install();
        if (renderer_ == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        test::useUserDataFolder(home_);
        textures_.writePng("sketch.png", test::TestImage(8, 8));
        test::TestFonts::addDrawable("jfont", 10, 5.0,
                                     {{'a', 0, 0, 8, 10, 0, 0, 10}, {'b', 10, 0, 8, 10, 0, 0, 10},
                                      {' ', 20, 0, 1, 10, 0, 0, 5}});
        configuration_["journal_ftype"] = "jfont";
        configuration_["journal_font"] = "10";
        ObjectManager::clear();
        renderer_->clearCalls();
    }
    void TearDown() override
    {
        if (renderer_ == nullptr)
            return;
        ObjectManager::clear();
        ImageManager::reset();
        for (const char* key : {"journal_ftype", "journal_font", "journal_fcolor"})
            configuration_.erase(key);
    }

    // A text that answers the pointer over its whole rectangle.
    static std::unique_ptr<JournalText> text(const std::string& words, SDL_Rect area = {100, 100, 200, 100})
    {
        auto made = std::make_unique<JournalText>();
        made->setName("words");
        made->text_ = words;
        made->setRect(area);
        made->useCustomArea_ = false;
        made->setFlags(0x106);
        return made;
    }
    // Each placed word as (word, x, y).
    static std::vector<std::tuple<std::string, int, int>> placed(const JournalText& laidOut)
    {
        std::vector<std::tuple<std::string, int, int>> words;
        for (const JournalWord& word : laidOut.words_)
            words.emplace_back(word.word_, static_cast<int>(word.position_.x_), static_cast<int>(word.position_.y_));
        return words;
    }
    std::size_t glyphQuads() const { return renderer_->callsNamed("drawQuadImp").size(); }

    CurrentRecordingRenderer* renderer_ = nullptr;
    test::TempDir home_;
    test::TextureFolder textures_;
    test::TestFonts fonts_;
};

using Placed = std::vector<std::tuple<std::string, int, int>>;

TEST_F(JournalContent, WordsFlowInRowsAndParagraphsStartIndentedOneLineLower)
{
    struct LayoutCase {
        const char* text;
        Placed words;
    };
    // The pen starts one pixel inside; a paragraph's indent is the line height x 4.
    const LayoutCase cases[] = {
        {"ab ab^ab", {{"ab", 101, 101}, {"ab", 126, 101}, {"ab", 141, 111}}},
        {"ab^^ab", {{"ab", 101, 101}, {"ab", 141, 111}}},
        {"ab^ ^ab", {{"ab", 101, 101}, {"ab", 141, 121}}},
        {"ab\tab", {{"ab", 101, 101}, {"ab", 126, 101}}},
        // A word that would reach past the right edge goes one line lower, at the left.
        {"abababab abababab abababab", {{"abababab", 101, 101}, {"abababab", 186, 101}, {"abababab", 101, 111}}},
        // "~" is four blanks inside one word.
        {"a~b ab", {{"a    b", 101, 101}, {"ab", 146, 101}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.text);
        auto laidOut = text(c.text);
        ASSERT_TRUE(laidOut->prepare());
        EXPECT_EQ(placed(*laidOut), c.words);
        // The bound starts inside the corner and covers every word.
        const SDL_Rect bound = laidOut->getBounds();
        EXPECT_EQ(bound.x, 101);
        EXPECT_EQ(bound.y, 101);
        for (const JournalWord& word : laidOut->words_) {
            EXPECT_LE(word.position_.x_ + word.position_.w_, bound.x + bound.w);
            EXPECT_LE(word.position_.y_ + word.position_.h_, bound.y + bound.h);
        }
    }
}

TEST_F(JournalContent, AWordPlacesItselfWhereItsFourCornersAreInsideTheArea)
{
    // Not answering the pointer, the area holds no corner: the search runs to its last row.
    auto deaf = text("ab");
    deaf->clearFlags(0x100);
    ASSERT_TRUE(deaf->prepare());
    EXPECT_EQ(placed(*deaf), (Placed{{"ab", 101, 191}}));

    // A word whose bottom is below the area already is placed without a search.
    auto low = text("ab");
    EXPECT_EQ(low->findPlace(SDL_Rect{150, 195, 20, 10}).y, 195);
    const SDL_Rect wrapped = low->findPlace(SDL_Rect{290, 195, 20, 10});
    EXPECT_EQ(std::make_pair(int(wrapped.x), int(wrapped.y)), std::make_pair(101, 205));

    // At size 0 the words have no height; the search must still end.
    configuration_["journal_font"] = "0";
    auto flat = text("ab ab");
    flat->clearFlags(0x100);
    EXPECT_TRUE(flat->prepare());
    EXPECT_EQ(flat->words_.size(), 2u);
}

TEST_F(JournalContent, AWordWithNowhereToGoInTheWidestAreaStopsLooking)
{
    // A line one pixel high searched pixel by pixel over 65535 x 65535 would take billions
    // of tries; each word gives up after its share and stays where it got to.
    configuration_["journal_font"] = "1";
    auto deaf = text("ab ab", SDL_Rect{0, 0, 65535, 65535});
    deaf->clearFlags(0x100);
    ASSERT_TRUE(deaf->prepare());
    EXPECT_EQ(deaf->words_.size(), 2u);
}

TEST_F(JournalContent, AJournalSizeFarPastAnyLineLaysOutWithinThePensReach)
{
    // Two thousand million pixels a line: pens and the next paragraph's indent are held to
    // MOST_PEN, so that nothing laid out after them overflows.
    configuration_["journal_font"] = "2000000000";
    auto huge = text("ab ab^ab");
    ASSERT_TRUE(huge->prepare());
    EXPECT_EQ(huge->words_.size(), 3u);
}

TEST_F(JournalContent, LayingOutAgainReplacesTheWordsAndAnUnusableFontKeepsThem)
{
    auto laidOut = text("ab ab^ab");
    ASSERT_TRUE(laidOut->prepare());
    const Placed first = placed(*laidOut);
    // A page is prepared on every activation and after every load.
    ASSERT_TRUE(laidOut->prepare());
    EXPECT_EQ(placed(*laidOut), first);
    const std::unique_ptr<Serializable> loaded = test::snapshotRoundTrip<Serializable>(laidOut.get());
    auto& back = dynamic_cast<JournalText&>(*loaded);
    ASSERT_TRUE(back.prepare());
    EXPECT_EQ(placed(back), first);

    // A font of no size cannot lay out or draw: the words stay as they were.
    test::TestFonts::add("sizeless", 0, 5.0, {{'a', 10}});
    configuration_["journal_ftype"] = "sizeless";
    renderer_->clearCalls();
    EXPECT_FALSE(laidOut->prepare());
    EXPECT_EQ(placed(*laidOut), first);
    EXPECT_FALSE(laidOut->draw(nullptr));
    EXPECT_EQ(glyphQuads(), 0u);
    // Nor can a font of no name, and asking for one does not end the game.
    configuration_["journal_ftype"] = "";
    EXPECT_FALSE(laidOut->prepare());
    EXPECT_EQ(placed(*laidOut), first);
    EXPECT_FALSE(laidOut->draw(nullptr));
    EXPECT_EQ(glyphQuads(), 0u);
}

TEST_F(JournalContent, OnlyWordsMeetingTheClipAreDrawnEdgesIncluded)
{
    auto laidOut = text("ab ab^ab"); // (101, 101), (126, 101), (141, 111), 20 x 10 each
    ASSERT_TRUE(laidOut->prepare());
    struct ClipCase {
        const char* what;
        SDL_Rect clip;
        std::size_t words;
    };
    const ClipCase cases[] = {
        {"all of them", {0, 0, 400, 400}, 3},
        {"the first row only", {0, 0, 400, 105}, 2},
        {"touching the first word's top right corner", {121, 95, 4, 6}, 1},
        {"left of every word", {0, 112, 100, 100}, 0},
        {"below every word", {0, 122, 400, 100}, 0},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.what);
        renderer_->clearCalls();
        EXPECT_TRUE(laidOut->draw(&c.clip));
        renderer_->flushQuads();
        EXPECT_EQ(glyphQuads(), 2 * c.words);
    }
    // Without a clip, the screen is the clip.
    renderer_->clearCalls();
    EXPECT_TRUE(laidOut->draw(nullptr));
    EXPECT_EQ(glyphQuads(), 6u);

    // A place stored past the int range is held at its edge: far off, or reaching over all.
    struct FarCase {
        const char* what;
        double Vector4d::*member;
        double value;
        std::size_t words;
    };
    const FarCase far[] = {
        {"the first word far right", &Vector4d::x_, 1e30, 2},
        {"the first word far above", &Vector4d::y_, -1e30, 2},
        {"the first word infinitely wide", &Vector4d::w_, std::numeric_limits<double>::infinity(), 3},
    };
    const SDL_Rect everything{0, 0, 400, 400};
    for (const FarCase& c : far) {
        SCOPED_TRACE(c.what);
        const Vector4d was = laidOut->words_[0].position_;
        laidOut->words_[0].position_.*c.member = c.value;
        renderer_->clearCalls();
        EXPECT_TRUE(laidOut->draw(&everything));
        renderer_->flushQuads();
        EXPECT_EQ(glyphQuads(), 2 * c.words);
        laidOut->words_[0].position_ = was;
    }
}

TEST_F(JournalContent, APictureIsDrawnOnlyWhereItMeetsTheClip)
{
    JournalPic picture;
    ASSERT_TRUE(picture.loadTexture("sketch.png"));
    picture.setPosition(50, 50, 0.0); // 46..54
    struct PicCase {
        const char* what;
        bool clipped;
        SDL_Rect clip;
        std::size_t quads;
    };
    const PicCase cases[] = {
        {"no clip", false, {}, 1},
        {"a clip over it", true, {0, 0, 60, 60}, 1},
        {"a clip beside it", true, {100, 100, 50, 50}, 0},
    };
    for (const PicCase& c : cases) {
        SCOPED_TRACE(c.what);
        renderer_->clearCalls();
        picture.draw(c.clipped ? &c.clip : nullptr);
        renderer_->flushQuads();
        EXPECT_EQ(glyphQuads(), c.quads);
    }
}

// ----------------------------------------------------------------------------- pages

TEST_F(JournalContent, APageIsAsLargeAsItsContentAndItsBack)
{
    JournalPage empty;
    empty.back_ = SDL_Rect{0, 0, 300, 600};
    EXPECT_GE(empty.getBounds().h, 600);
    ASSERT_TRUE(empty.prepare());
    EXPECT_EQ(empty.getRect().h, 600);

    JournalPage page;
    page.setName("letter");
    page.back_ = SDL_Rect{100, 100, 300, 50};
    page.addObject(text("ab ab^ab").release(), false);
    ASSERT_TRUE(page.prepare());
    // The text's bound (101, 101, 60, 20) lies inside the back: the page is its back; with
    // a shorter back it reaches down to the text's last row.
    const SDL_Rect bounds = page.getBounds();
    EXPECT_EQ(std::vector<int>({bounds.x, bounds.y, bounds.w, bounds.h}), (std::vector<int>{100, 100, 300, 50}));
    page.back_.h = 10;
    const SDL_Rect shorter = page.getBounds();
    EXPECT_EQ(std::vector<int>({shorter.x, shorter.y, shorter.w, shorter.h}), (std::vector<int>{100, 100, 300, 21}));
    // A page without a back is its content alone.
    page.back_ = SDL_Rect{0, 0, 0, 0};
    const SDL_Rect alone = page.getBounds();
    EXPECT_EQ(std::vector<int>({alone.x, alone.y, alone.w, alone.h}), (std::vector<int>{101, 101, 60, 20}));
}

TEST_F(JournalContent, MovingAPageCarriesItsTextsWords)
{
    JournalPage page;
    page.addObject(text("ab ab").release(), false);
    ASSERT_TRUE(page.prepare());
    const double pageY = page.getY();
    page.moveY(30);
    page.moveX(-5);
    EXPECT_EQ(page.getY(), pageY + 30);
    const auto& words = dynamic_cast<const JournalText&>(*page.getObjects().front());
    EXPECT_EQ(placed(words), (Placed{{"ab", 96, 131}, {"ab", 121, 131}}));
    EXPECT_EQ(words.getRect().y, 130);
}

TEST_F(JournalContent, TheFirstDrawMarksThePageSeenAcrossSaves)
{
    JournalPage page;
    page.setName("letter");
    page.addObject(text("ab").release(), false);
    page.prepare();
    ASSERT_FALSE(page.hasFlags(JournalPage::FLAG_SEEN));
    const SDL_Rect zone{0, 0, 400, 400};
    page.draw(&zone);
    page.draw(&zone);
    ASSERT_EQ(ObjectManager::getBus().size(), 1u);
    const Event& posted = ObjectManager::getBus().front();
    EXPECT_EQ(posted.source_, "letter");
    EXPECT_EQ(static_cast<int>(posted.type_), 18);
    EXPECT_EQ(posted.module_, "letter");
    EXPECT_TRUE(page.hasFlags(JournalPage::FLAG_SEEN));

    ObjectManager::bus_.clear();
    const std::unique_ptr<Serializable> loaded = test::snapshotRoundTrip<Serializable>(&page);
    auto& back = dynamic_cast<JournalPage&>(*loaded);
    EXPECT_TRUE(back.hasFlags(JournalPage::FLAG_SEEN));
    back.draw(&zone);
    EXPECT_TRUE(ObjectManager::getBus().empty());
}

} // namespace
} // namespace vantor
