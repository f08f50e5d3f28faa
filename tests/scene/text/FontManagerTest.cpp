/*
 * Exercises font selection, the parsing of text descriptions, the reading of fonts from a binary
 * archive, and the release and retaking of page textures. FontManager holds its fonts and the
 * current font's name in static members, so the tests work on shared state, behind a TestFonts
 * object or after clearing it themselves. The description tests write a file into a temporary
 * folder and let Font::configure find it through a PhysFS mount. Calls expected to end the program
 * run inside EXPECT_EXIT, in a child process. The drawing test compares the quads and deleted
 * textures noted by a recording renderer.
 */
#include "scene/text/FontManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <boost/archive/binary_oarchive.hpp>

#include "scene/base/Logger.h"
#include "scene/base/ValueRange.h"
#include "scene/core/TypeRegistration.h"
#include "scene/object/SnapshotIArchive.h"
#include "scene/renderer/ImageManager.h"
#include "scene/text/TextDrawing.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestFont.h"
#include "support/TextureFolder.h"
#include "vfs/PhysFS.h"

namespace vantor {
namespace {

TEST(FontManagerSelection, TheCurrentFontIsTheChosenOneOrTheFirstHeld)
{
    test::TestFonts fonts;
    test::TestFonts::add("serif", 20, 5.0, {});
    test::TestFonts::add("arial", 16, 4.0, {});
    // No font is chosen yet. "serif" was added first, but "arial" comes first by name, and the
    // lookup itself stores that name in currentFont_, as the next line checks.
    EXPECT_EQ(FontManager::getCurrentFont().getName(), "arial");
    EXPECT_EQ(FontManager::currentFont_, "arial");
    FontManager::setFont("serif");
    EXPECT_EQ(FontManager::getCurrentFont().getBaseSize(), 20.0);
    // A held font is found without becoming current.
    EXPECT_EQ(FontManager::getFont("arial").getBaseSize(), 16.0);
    EXPECT_EQ(FontManager::currentFont_, "serif");
}

TEST(FontManagerSelection, AFontThatCannotBeHadEndsTheProgram)
{
    // The page image of "broken" is there but is no picture.
    test::TextureFolder textures;
    textures.writeFile("broken.png", "not a picture");
    {
        test::TestFonts fonts;
        // loadFont reports the failure to its caller and leaves the table empty, whereas setFont
        // and getFont end the program for the same name in the cases below.
        EXPECT_FALSE(FontManager::loadFont("broken"));
        EXPECT_TRUE(FontManager::fonts_.empty());
    }
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*call)();
    };
    const Case cases[] = {
        {"no font at all", [] { FontManager::getCurrentFont(); }},
        {"selecting a font that does not load", [] { FontManager::setFont("broken"); }},
        {"finding a font that does not load", [] { FontManager::getFont("broken"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The statement runs in a child process, so clearing the static members there leaves the
        // parent's fonts alone. A call that returns reaches exit(0), which does not match the
        // expected 42 and fails the case.
        EXPECT_EXIT(
            {
                FontManager::fonts_.clear();
                FontManager::currentFont_.clear();
                c.call();
                std::exit(0);
            },
            ::testing::ExitedWithCode(42), "");
    }
}

TEST(FontManagerSelection, AGlyphNotInTheFontIsAllZeros)
{
    Font font;
    Letter a;
    a.xadv_ = 7;
    font.letters_['a'] = a;
    EXPECT_EQ(font.getLetter('a').xadv_, 7);
    // The lookup of a missing glyph yields a zeroed Letter, so unknown characters have no advance
    // and no picture area.
    const Letter none = font.getLetter('q');
    EXPECT_EQ(none.xadv_, 0);
    EXPECT_EQ(none.rect_.w, 0);
    EXPECT_EQ(Font::getTabText(), "    ");
}

// A description file in a private folder mounted at "/fonts".
class FontDescription : public ::testing::Test {
protected:
    // The mount has to follow init. It maps the temporary folder to "/fonts", so "serif.fnt"
    // written there is what configure("serif") reads.
    void SetUp() override
    {
        PhysFS::init(nullptr, false);
        PhysFS::mount(dir_.path().string(), "/fonts", true);
    }
    void TearDown() override { PhysFS::deinit(); }

    // Writes the text under the one name configure is asked for, replacing the file of an earlier
    // call. It expects the text to be accepted; tests of refused texts call configure themselves.
    Font read(const std::string& text)
    {
        test::writeWholeFile(dir_.file("serif.fnt"), text);
        Font font;
        EXPECT_TRUE(font.configure("serif"));
        return font;
    }

    // As a member it outlives TearDown, so PhysFS is shut down before the mounted folder object is
    // destroyed.
    test::TempDir dir_;
};

// The line height of 32 becomes baseSize_ and, with no blank after it, the width of a blank;
// base=26 must not be taken for it.
const char* const COMMON = "common lineHeight=32 base=26 scaleW=256 scaleH=256 pages=1 packed=0 alphaChnl=1 redChnl=0 greenChnl=0 blueChnl=0\n";
// Character 32 is the blank. A glyph line has eleven parts, counting the word "char"; the advance
// of 10 here gives a space_ of 0.9 * 10 = 9.
const char* const SPACE = "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n";

TEST_F(FontDescription, GlyphLinesAndTheCommonLineFillTheFont)
{
    // One text holds the accepted and the odd lines together: a repeated glyph 65, a glyph 66 with
    // one part too many and a glyph 67 with an unreadable x. An odd line must not keep the lines
    // after it from being read.
    const Font font = read(std::string("info face=Serif size=32\n") + COMMON + SPACE
                           + "char id=65 x=4 y=5 width=20 height=30 xoffset=4294967294 yoffset=3 xadvance=21 page=0 "
                             "chnl=15\n"
                           + "char id=65 x=9 y=9 width=9 height=9 xoffset=9 yoffset=9 xadvance=9 page=0 chnl=15\n"
                           + "char id=66 x=4 y=5 width=20 height=30 xoffset=1 yoffset=3 xadvance=21 page=0 chnl=15 "
                             "extra\n"
                           + "char id=67 x=oops y=5 width=20 height=30 xoffset=1 yoffset=3 xadvance=8 page=0 chnl=15\n");
    EXPECT_EQ(font.baseSize_, 32u);
    EXPECT_DOUBLE_EQ(font.indent_, 32.0);
    // The blank after the common line: 0.9 of its advance.
    EXPECT_DOUBLE_EQ(font.space_, 9.0);
    const Letter a = font.getLetter(65);
    EXPECT_EQ(a.rect_.x, 4);
    EXPECT_EQ(a.rect_.h, 30);
    // 4294967294 is 2^32 - 2, which as a signed 32-bit value is -2.
    EXPECT_EQ(a.xoff_, -2); // stored unsigned, read signed
    EXPECT_EQ(a.xadv_, 21); // the first definition wins
    EXPECT_EQ(font.letters_.count(66), 0u); // a line of twelve fields is not a glyph line
    EXPECT_EQ(font.getLetter(67).rect_.x, 0); // a field that does not read is 0
    EXPECT_EQ(font.getLetter(67).xadv_, 8);
}

TEST_F(FontDescription, ABlankDefinedBeforeTheCommonLineTakesTheLineHeight)
{
    // With the two lines swapped, the 9.0 taken from the blank's advance does not last: the result
    // is the line height of 32.
    EXPECT_DOUBLE_EQ(read(std::string(SPACE) + COMMON).space_, 32.0);
}

TEST_F(FontDescription, MetricsPastTheirBoundGiveNoFontAndSayWhich)
{
    struct Case {
        const char* what;
        std::string lines;
        const char* refusal; // null: read
    };
    // An unfinished glyph line; each case that uses it appends the offsets, advance, page and
    // channel, so that just one metric is out of the ordinary.
    const std::string glyph = std::string(COMMON) + "char id=65 x=0 y=0 width=4 height=8 ";
    const auto common = [](const char* lineHeight) {
        return std::string("common lineHeight=") + lineHeight
               + " base=26 scaleW=256 scaleH=256 pages=1 packed=0 alphaChnl=1 redChnl=0 greenChnl=0 blueChnl=0\n";
    };
    // The bound is inclusive in both directions. An advance of 4096 is read and 4097 refused;
    // 4294963200 - 4294967296 = -4096 is the lowest offset still read.
    const Case cases[] = {
        {"a line height at the bound", common("4096"), nullptr},
        {"a line height past it", common("4097"), "baseSize_ is 4097"},
        {"an advance at the bound", glyph + "xoffset=0 yoffset=0 xadvance=4096 page=0 chnl=15\n", nullptr},
        {"an advance past it", glyph + "xoffset=0 yoffset=0 xadvance=4097 page=0 chnl=15\n", "glyph 65: xadv_"},
        // Offsets are written unsigned: 4294963199 is -4097.
        {"an offset at the lowest", glyph + "xoffset=4294963200 yoffset=0 xadvance=5 page=0 chnl=15\n", nullptr},
        {"an offset below it", glyph + "xoffset=4294963199 yoffset=0 xadvance=5 page=0 chnl=15\n", "xoff_"},
        {"a vertical offset past it", glyph + "xoffset=0 yoffset=5000 xadvance=5 page=0 chnl=15\n", "yoff_"},
    };
    test::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeWholeFile(dir_.file("serif.fnt"), c.lines);
        // Drops what was logged before, so that the errors gathered below belong to this configure
        // call.
        log.take();
        Font font;
        // configure must return true exactly for the cases without a refusal text.
        EXPECT_EQ(font.configure("serif"), c.refusal == nullptr);
        std::string errors;
        // The error texts are joined because the refusal may stand in whichever error record names
        // the metric.
        for (const LogRecord& record : log.take())
            if (record.level_ == LEVEL_ERROR)
                errors += record.text_ + "\n";
        // An accepted font must also be silent: a value at the bound gives no error record.
        if (c.refusal == nullptr)
            EXPECT_EQ(errors, "");
        else
            EXPECT_NE(errors.find(c.refusal), std::string::npos) << errors;
    }
}

TEST_F(FontDescription, AMissingDescriptionEndsTheProgram)
{
    // A POSIX parent sees just the low eight bits of an exit status: 2000 = 7 * 256 + 208, so 208
    // is expected. A missing file ends the program, while one that exists but cannot be read makes
    // configure return false.
    EXPECT_EXIT(
        {
            Font font;
            font.configure("absent");
            std::exit(0);
        },
        ::testing::ExitedWithCode(2000 & 0xFF), "");
}

// A font of the core file, changed as a damaged file may change it: written as the core file
// writes the fonts and read back, a font past a bound is refused naming the metric.
TEST(FontManagerCoreFile, MetricsPastTheirBoundAreRefusedAsDamage)
{
    struct Case {
        const char* what;
        // Changes the held font in place, before it is written to the archive.
        void (*damage)(Font&);
        const char* refusal; // null: read
    };
    // The extremes guard against checks that look right but are not. A NaN compares false with
    // every number, so "greater than the bound" alone would let it through; INT32_MIN has no
    // positive int counterpart, so taking its absolute value would overflow; UINT32_MAX turns into
    // -1 when converted to a signed int.
    const Case cases[] = {
        {"as written", [](Font&) {}, nullptr},
        {"a line height at the bound", [](Font& font) { font.baseSize_ = Font::MOST_METRIC; }, nullptr},
        {"a line height past it", [](Font& font) { font.baseSize_ = Font::MOST_METRIC + 1; }, "baseSize_ is 4097"},
        {"the largest line height", [](Font& font) { font.baseSize_ = UINT32_MAX; }, "baseSize_"},
        {"a blank at the lowest", [](Font& font) { font.space_ = -Font::MOST_METRIC; }, nullptr},
        {"a blank below it", [](Font& font) { font.space_ = -Font::MOST_METRIC - 0.5; }, "space_"},
        {"a blank that is not a number", [](Font& font) { font.space_ = std::nan(""); }, "space_"},
        {"an advance at the bound", [](Font& font) { font.letters_[65].xadv_ = Font::MOST_METRIC; }, nullptr},
        {"an advance past it", [](Font& font) { font.letters_[65].xadv_ = Font::MOST_METRIC + 1; }, "glyph 65: xadv_"},
        {"the lowest offset", [](Font& font) { font.letters_[65].xoff_ = INT32_MIN; }, "xoff_"},
        {"a vertical offset past the bound", [](Font& font) { font.letters_[65].yoff_ = Font::MOST_METRIC + 1; },
         "yoff_"},
    };
    test::TestFonts held;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Font& font = test::TestFonts::add("serif", 20, 5.0, {{'A', 9}});
        c.damage(font);
        std::stringstream buffer;
        {
            // The inner block destroys the output archive before the buffer is read, so that
            // everything it holds back is written. Boost numbers types in the order they are
            // registered, so writer and reader both call registerTypes before the first object.
            boost::archive::binary_oarchive out(buffer, 0);
            registerTypes(out);
            // The fonts are static, so a temporary FontManager can stand for them. The cast to
            // const is there because Boost rejects saving a tracked object that is not const.
            out << boost::serialization::make_nvp("FontManager", static_cast<const FontManager&>(FontManager()));
        }
        // Emptied so that the font counted below comes from the archive. `font` refers to a held
        // entry and must not be used after this.
        FontManager::fonts_.clear();
        SnapshotIArchive in(buffer, 0);
        registerTypes(in);
        FontManager handle;
        if (c.refusal == nullptr) {
            EXPECT_NO_THROW(in >> boost::serialization::make_nvp("FontManager", handle));
            EXPECT_EQ(FontManager::fonts_.count("serif"), 1u);
            continue;
        }
        try {
            in >> boost::serialization::make_nvp("FontManager", handle);
            // Reached when the read did not throw, which for a damaged font is the failure.
            ADD_FAILURE() << "the font is read";
        } catch (const ValueRangeError& refused) {
            EXPECT_NE(std::string(refused.what()).find(c.refusal), std::string::npos) << refused.what();
            // The message has to name the font besides the metric, since a core file may hold
            // several.
            EXPECT_NE(std::string(refused.what()).find("font \"serif\""), std::string::npos) << refused.what();
        }
    }
}

// A font's two files: its page "/textures/serif.png" (8 x 8) and its description
// "/fonts/serif.fnt", drawn through the recording renderer, whose textures have ids.
class FontFiles : public ::testing::Test {
protected:
    // A skip here leaves out the test body, but GoogleTest still calls TearDown, which therefore
    // does not rely on renderer_.
    void SetUp() override
    {
        renderer_ = test::CurrentRecordingRenderer::install();
        if (renderer_ == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        PhysFS::mount(fonts_.path().string(), "/fonts", true);
        textures_.writePng("serif.png", test::TestImage(8, 8, test::Rgba{255, 255, 255, 255}));
    }
    void TearDown() override { ImageManager::reset(); }

    void describe(const std::string& text) const { test::writeWholeFile(fonts_.file("serif.fnt"), text); }

    test::TestFonts held_;
    test::LogCapture log_;
    test::TextureFolder textures_;
    test::TempDir fonts_;
    test::CurrentRecordingRenderer* renderer_ = nullptr;
};

// A glyph 4 wide and 8 high in the top left corner, which is the left half of the 8 x 8 page.
const char* const GLYPH_A = "char id=65 x=0 y=0 width=4 height=8 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n";

TEST_F(FontFiles, AFontHoldsItsPageAndItsMakingIsNoError)
{
    describe(std::string(COMMON) + GLYPH_A);
    log_.take();
    ASSERT_TRUE(FontManager::loadFont("serif"));
    Font& font = FontManager::getFont("serif");
    EXPECT_EQ(font.getName(), "serif");
    EXPECT_EQ(font.getBaseSize(), 32.0);
    EXPECT_EQ(font.texture_.path_, "/textures/serif.png");
    // One use means the font alone holds its page texture; a second would keep the texture alive
    // after the font gives it back.
    EXPECT_EQ(ImageManager::getUseCount(font.texture_.getHandle()), 1);
    bool traced = false;
    // Two things are checked in one pass: no record reaches the warning level, and the debug
    // record of the making is there.
    for (const LogRecord& record : log_.take()) {
        EXPECT_LT(record.level_, LEVEL_WARNING) << record.text_;
        traced = traced || record.code_ == LOG_DEBUG + 2869;
    }
    EXPECT_TRUE(traced);
}

TEST_F(FontFiles, ADescriptionThatCannotBeReadGivesNoFont)
{
    // There is something under the description's name, but no file to read.
    std::filesystem::create_directory(fonts_.file("serif.fnt"));
    // The name must exist, because a missing description would end the program instead. A
    // directory passes that check and fails at the reading.
    ASSERT_TRUE(PhysFS::exists("/fonts/serif.fnt"));
    Font font;
    log_.take();
    EXPECT_FALSE(font.configure("serif"));
    EXPECT_TRUE(font.letters_.empty());
    bool reported = false;
    for (const LogRecord& record : log_.take())
        reported = reported || (record.level_ == LEVEL_ERROR && record.text_.find("/fonts/serif.fnt") != std::string::npos);
    EXPECT_TRUE(reported);
    // The same failure through the manager: no half-made font may stay in the table.
    EXPECT_FALSE(FontManager::loadFont("serif"));
    EXPECT_EQ(FontManager::fonts_.count("serif"), 0u);
}

// Counts every texture the renderer gave back since it began: a process of its own.
using FontFilesInAFreshProcess = FontFiles;
TEST_F(FontFilesInAFreshProcess, APageGivenBackBeforeADeviceResetIsTakenAgainAndDrawsAfterIt)
{
    describe(std::string(COMMON) + GLYPH_A);
    ASSERT_TRUE(FontManager::loadFont("serif"));
    FontManager::setFont("serif");
    Font& font = FontManager::getCurrentFont();
    // The page as an atlas region of its picture: the region outlives the reset.
    font.texture_.customTexels_ = true;
    // The region is the right half of the 8 pixel wide picture: it starts at 0.5 * 8 = 4 and is 4
    // wide.
    font.texture_.txo_ = 0.5f;
    font.texture_.txc_ = 1.0f;
    font.texture_.width_ = 4;
    // Kept now because sleeping sets the font's handle to 0.
    const std::uint64_t before = font.texture_.getHandle();

    FontManager::sleep();
    EXPECT_TRUE(font.isSleeping());
    EXPECT_EQ(font.texture_.getHandle(), 0u);
    EXPECT_EQ(renderer_->deleted_, std::vector<std::uint32_t>{static_cast<std::uint32_t>(before)});
    // Asleep twice gives back nothing more.
    EXPECT_TRUE(font.sleep());
    EXPECT_EQ(renderer_->deleted_.size(), 1u);

    FontManager::wakeUp();
    EXPECT_FALSE(font.isSleeping());
    ASSERT_TRUE(font.texture_.isValid());
    // A new handle shows that the texture was really taken again and that the one deleted above is
    // not used.
    EXPECT_NE(font.texture_.getHandle(), before);
    EXPECT_EQ(ImageManager::getUseCount(font.texture_.getHandle()), 1);
    EXPECT_EQ(font.texture_.width_, 4);
    EXPECT_FLOAT_EQ(font.texture_.txo_, 0.5f);

    // Forgets the calls made so far, so that the single quad counted below is the letter's.
    renderer_->clearCalls();
    EXPECT_TRUE(drawText(0, 0, "A", 1.0, 255, 255, 255, 255));
    const auto quads = renderer_->callsNamed("drawQuadImp");
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texturePath, "/textures/serif.png");
    // Glyph columns 0..4 of a region 4 wide, mapped into the right half of the picture.
    EXPECT_FLOAT_EQ(quads[0].corners[0].u_, 0.5f);
    // 0.5 + 4 / 4 * 0.5 = 1. Had waking reset the region to the whole picture, the glyph would run
    // from 0 to 4 / 8 = 0.5.
    EXPECT_FLOAT_EQ(quads[0].corners[2].u_, 1.0f);
}

} // namespace
} // namespace vantor
