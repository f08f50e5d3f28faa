#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/gameplay/Hidden.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/TestFont.h"

namespace vantor {
namespace {

// Glyph quads of one list line.
struct LineQuads {
    std::size_t count = 0;
    double firstX = 0.0;     // left edge of the first glyph
    double glyphWidth = 0.0; // width of the first glyph's quad
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

// The list drawn through the recording renderer with a font whose glyphs are 8 pixels wide
// and advance by 10 at base size 20; "hidden_font" 20 draws them 1.5 times that (15 pixels
// a glyph). Three lines 100 wide, at y 100, 200 and 300, starting at x 100.
class HiddenLabels : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderer_ = test::CurrentRecordingRenderer::install();
        if (renderer_ == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        std::vector<test::TestGlyph> glyphs;
        for (const char c : std::string("AB()23"))
            glyphs.push_back({static_cast<std::uint32_t>(c), 10, 20, 8, 12, 0, 0, 10});
        test::TestFonts::addDrawable("serif", 20, 5.0, glyphs);
        configuration_["hidden_ftype"] = "serif";
        configuration_["hidden_font"] = "20";
        configuration_["hidden_fcolor"] = "0xFF0000FF";
        configuration_["hidden_afcolor"] = "0x0000FFFF";
        for (int i = 0; i < 3; ++i)
            hidden_.lines_.emplace_back(100.0, 100.0 + 100.0 * i, 100.0, 30.0);
        room().name_ = "room";
        room().initted_ = true;
    }

    HiddenSet& room() { return hidden_.repo_["room"]; }

    // An item in play with `objects` objects, the first `found` of them found.
    HiddenItem& addItem(const std::string& label, int objects, int found)
    {
        HiddenItem item;
        item.name_ = label;
        item.wname_ = label;
        item.initted_ = true;
        item.active_ = true;
        for (int i = 0; i < objects; ++i) {
            objects_.push_back(std::make_unique<Serializable>(label));
            item.objects_.push_back(HiddenObject{objects_.back().get(), true, i < found});
        }
        room().items_.push_back(item);
        return room().items_.back();
    }

    // Draws the list and sorts the glyph quads into its lines by height.
    std::vector<LineQuads> draw()
    {
        hidden_.currSet_ = "room";
        renderer_->clearCalls();
        hidden_.draw(nullptr);
        std::vector<LineQuads> lines(3);
        for (const auto& quad : renderer_->callsNamed("drawQuadImp")) {
            const auto line = static_cast<std::size_t>((quad.corners[0].y_ - 100.0) / 100.0);
            if (line >= lines.size())
                continue;
            LineQuads& l = lines[line];
            if (l.count++ == 0) {
                l.firstX = quad.corners[0].x_;
                l.glyphWidth = quad.corners[2].x_ - quad.corners[0].x_;
                l.r = quad.corners[0].r_;
                l.g = quad.corners[0].g_;
                l.b = quad.corners[0].b_;
            }
        }
        return lines;
    }

    test::CurrentRecordingRenderer* renderer_ = nullptr;
    test::TestFonts fonts_;
    Hidden hidden_;
    std::vector<std::unique_ptr<Serializable>> objects_;
};

struct LabelCase {
    const char* what;
    const char* label;
    int objects;
    int found;
    bool compact;
    double boxWidth;
    std::size_t glyphs; // quads drawn
    double firstX;
    double glyphWidth;
};

void PrintTo(const LabelCase& c, std::ostream* out)
{
    *out << c.what;
}

class HiddenLabelCases : public HiddenLabels, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(HiddenLabelCases, ShowTheCountLeftAndAreCentredOnTheirLine)
{
    const LabelCase& c = GetParam();
    addItem(c.label, c.objects, c.found);
    hidden_.lines_[0].w = c.boxWidth;
    room().compactNames_ = c.compact;
    const std::vector<LineQuads> lines = draw();
    EXPECT_EQ(lines[0].count, c.glyphs);
    EXPECT_NEAR(lines[0].firstX, c.firstX, 1e-3);
    EXPECT_NEAR(lines[0].glyphWidth, c.glyphWidth, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    EveryLabelForm, HiddenLabelCases,
    ::testing::Values(
        // 2 glyphs, 30 wide, centred on 100 + 50.
        LabelCase{"one object", "AB", 1, 0, false, 100.0, 2, 135.0, 12.0},
        // "AB (3)": the blank has no glyph; 5 glyphs, 75 wide, the start cut to 112.
        LabelCase{"three left", "AB", 3, 0, false, 100.0, 5, 112.0, 12.0},
        LabelCase{"two of three left", "AB", 3, 1, false, 100.0, 5, 112.0, 12.0},
        // One left of two: the label alone.
        LabelCase{"one of two left", "AB", 2, 1, false, 100.0, 2, 135.0, 12.0},
        // 8 glyphs, 120 wide, in a 60 wide line: overflowing both ways, centred...
        LabelCase{"overflowing", "AAAAAAAA", 1, 0, false, 60.0, 8, 100.0 + 30.0 - 60.0, 12.0},
        // ...or, with compact names, halved to fit the line exactly.
        LabelCase{"compacted", "AAAAAAAA", 1, 0, true, 60.0, 8, 100.0, 6.0},
        // A label that fits stays at full size even with compact names.
        LabelCase{"fitting compacted", "AB", 1, 0, true, 100.0, 2, 135.0, 12.0}));

TEST_F(HiddenLabels, OnlyOpenItemsOnTheLinesAreDrawnInTheirColours)
{
    addItem("AA", 1, 0);
    addItem("BB", 1, 1); // found: its line stays blank
    addItem("AB", 1, 0).colorAlternate_ = true;
    addItem("BA", 1, 0); // waits below the last line
    const std::vector<LineQuads> lines = draw();
    EXPECT_EQ(lines[0].count, 2u);
    EXPECT_EQ(lines[1].count, 0u);
    EXPECT_EQ(lines[2].count, 2u);
    EXPECT_EQ(renderer_->callsNamed("drawQuadImp").size(), 4u) << "nothing below the lines";
    EXPECT_NEAR(lines[0].r, 1.0f, 1e-3);
    EXPECT_NEAR(lines[0].b, 0.0f, 1e-3);
    EXPECT_NEAR(lines[2].r, 0.0f, 1e-3);
    EXPECT_NEAR(lines[2].b, 1.0f, 1e-3);
}

TEST_F(HiddenLabels, NothingIsWrittenWithoutACurrentSetOrASizedFont)
{
    addItem("AB", 1, 0);
    hidden_.currSet_ = "";
    renderer_->clearCalls();
    hidden_.draw(nullptr);
    EXPECT_TRUE(renderer_->callsNamed("drawQuadImp").empty());
    FontManager::fonts_["serif"].baseSize_ = 0;
    EXPECT_EQ(draw()[0].count, 0u);
}

} // namespace
} // namespace vantor
