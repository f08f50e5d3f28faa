/*
 * Checks what a player roster shows and how it answers the mouse: labels that follow the name
 * list, the look and text drawn per slot, clicks, and settings passed on to children and images.
 * The fixture builds three slots whose images write their names into one shared list when drawn,
 * so a test can compare the drawing order as plain text. Tests set the roster's fields directly
 * and then call updateState(), which turns names and scroll position into active slots and labels;
 * clicks and drawing rely on that step having run. Selections are observed through the event bus,
 * which the fixture clears around a test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetProbe.h"
#include "scene/base/Configuration.h"
#include "scene/gui/EditBox.h"
#include "scene/gui/Roster.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/TestFont.h"

namespace vantor {
namespace {

using Texts = std::vector<std::string>;

// A roster of three slots, 100 x 20 each, stacked from y 100, each with its four images
// named after the slot and the look ("1:enabled").
class RosterView : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectManager::clear();
        roster_.name_ = "__roster";
        for (int i = 0; i < 3; ++i) {
            auto* slot = new RosterPosition();
            slot->roster_ = &roster_;
            // The first two numbers are the centre, the next two the size: slot 0 spans x 150 to
            // 250 and y 100 to 120, and slot 1 starts where it ends.
            slot->slotPosition_ = Vector5d(200, 110 + 20 * i, 100, 20, 0);
            const std::string n = std::to_string(i + 1) + ":";
            slot->disabled_ = new test::WidgetImage(n + "disabled", &drawn_);
            slot->enabled_ = new test::WidgetImage(n + "enabled", &drawn_);
            slot->selected_ = new test::WidgetImage(n + "selected", &drawn_);
            slot->hovered_ = new test::WidgetImage(n + "hovered", &drawn_);
            roster_.positions_.push_back(slot);
        }
    }
    void TearDown() override { ObjectManager::clear(); }

    RosterPosition& slot(int i) { return *roster_.positions_[static_cast<std::size_t>(i)]; }

    // An inactive slot reads as "-" whatever its label holds, so a leftover label has to be
    // checked separately.
    Texts labels()
    {
        Texts texts;
        for (RosterPosition* s : roster_.positions_)
            texts.push_back(s->isActive_ ? s->label_ : "-");
        return texts;
    }

    // Declared before roster_ so that it is destroyed after it: the images in the slots hold a
    // pointer to this list.
    Texts drawn_;
    Roster roster_;
};

// The scroll start is limited to the number of names less the number of slots. Five names in three
// slots allow at most 2, so a start of 4 becomes 2; two names fit without scrolling, so a start of
// 2 becomes 0.
struct LabelCase {
    const char* name;
    Texts names;
    unsigned int start;
    unsigned int startAfter;
    Texts labels;
};

// GoogleTest finds this through the argument's namespace and prints the case name on failure;
// without it the struct would be shown as raw bytes.
void PrintTo(const LabelCase& c, std::ostream* out)
{
    *out << c.name;
}

// RosterView already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RosterLabels : public RosterView, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(RosterLabels, FollowTheNamesAndTheScrollEveryFrame)
{
    const LabelCase& c = GetParam();
    roster_.names_ = c.names;
    roster_.startPosition_ = c.start;
    // Old state is planted in the slots first, so a slot left without a name must be actively
    // cleared to pass, not merely left alone.
    for (int i = 0; i < 3; ++i) {
        slot(i).isActive_ = true;
        slot(i).isSelected_ = true;
        slot(i).label_ = "stale";
    }
    roster_.updateState();
    EXPECT_EQ(roster_.startPosition_, c.startAfter);
    EXPECT_EQ(labels(), c.labels);
    for (int i = 0; i < 3; ++i)
        if (!slot(i).isActive_) {
            EXPECT_FALSE(slot(i).isSelected_) << i;
            EXPECT_TRUE(slot(i).label_.empty()) << i;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, RosterLabels,
    ::testing::Values(LabelCase{"Fewer", {"Anna", "Ben"}, 0, 0, {"Anna", "Ben", "-"}},
                      LabelCase{"FewerScrolled", {"Anna", "Ben"}, 2, 0, {"Anna", "Ben", "-"}},
                      LabelCase{"None", {}, 0, 0, {"-", "-", "-"}},
                      LabelCase{"More", {"A", "B", "C", "D", "E"}, 1, 1, {"B", "C", "D"}},
                      LabelCase{"MorePastTheEnd", {"A", "B", "C", "D", "E"}, 4, 2, {"C", "D", "E"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RosterView, HitsAndHoverReachTheSlotUnderThePointer)
{
    EXPECT_EQ(roster_.getObjectAt(200, 130), &slot(1));
    // The point is the bottom left corner of slot 1: 200 - 50 across and 130 + 10 down.
    EXPECT_TRUE(roster_.isInside(150, 140)) << "edges included";
    EXPECT_EQ(roster_.getObjectAt(500, 130), nullptr);
    EXPECT_FALSE(roster_.isInside(500, 130));
    slot(1).onMouseOver();
    EXPECT_TRUE(slot(1).isHovered_);
    slot(1).onMouseOut();
    EXPECT_FALSE(slot(1).isHovered_);
}

TEST_F(RosterView, ClickingASlotSelectsItsNameAndAnInactiveSlotChangesNothing)
{
    // Two names for three slots: after updateState() the third slot is inactive, which the second
    // click below depends on.
    roster_.names_ = {"Anna", "Ben"};
    roster_.updateState();
    slot(0).isSelected_ = true;
    // Only the roster's own events: choosing a profile tells the rules of its options too.
    const auto rosterEvents = [] {
        std::vector<Event> events;
        for (const Event& e : ObjectManager::getBus())
            if (e.source_ == "__roster")
                events.push_back(e);
        // Emptying the bus on reading lets the last check see only what the second click posted.
        ObjectManager::bus_.clear();
        return events;
    };
    // A click that selects returns false, while one on an inactive slot returns true and leaves
    // the selection alone.
    EXPECT_FALSE(slot(1).onLDown(200, 130));
    EXPECT_EQ(roster_.getSelectedName(), "Ben");
    const std::vector<Event> selected = rosterEvents();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected.front().value_, "Ben");
    EXPECT_EQ(selected.front().module_, "startscene");
    EXPECT_TRUE(slot(2).onLDown(200, 150));
    EXPECT_EQ(roster_.getSelectedName(), "Ben");
    EXPECT_TRUE(rosterEvents().empty());
}

TEST_F(RosterView, DrawsEachSlotsLookThenTheNamesInTheirColours)
{
    test::CurrentRecordingRenderer* renderer = test::CurrentRecordingRenderer::install();
    if (renderer == nullptr)
        GTEST_SKIP() << "another renderer was made first in this process";
    test::TestFonts fonts;
    test::TestFonts::addDrawable("serif", 20, 5.0, {{'A', 10, 20, 8, 12, 0, 0, 9}, {'B', 30, 20, 6, 12, 0, 0, 7}});
    configuration_["roster_ftype"] = "serif";
    // The test font is registered with 20, so a setting of 40 doubles its glyphs: the 'A', 8 wide
    // and 12 high, is expected 16 wide and 24 high.
    configuration_["roster_font"] = "40";
    configuration_["roster_fcolor"] = "0xFFFFFFFF";
    // The two colours differ in red, 0 here against full in roster_fcolor, so the red channel
    // alone tells which one a glyph was drawn with.
    configuration_["roster_afcolor"] = "0x00FF00FF";
    roster_.names_ = {"A", "B"};
    roster_.updateState();
    slot(0).isSelected_ = true;
    slot(0).isHovered_ = true; // selected wins over hovered
    slot(1).isHovered_ = true;
    // Dropping earlier calls leaves only the quads of the draw below to be counted.
    renderer->clearCalls();
    roster_.draw(nullptr);
    EXPECT_EQ(drawn_, (Texts{"1:selected", "2:hovered", "3:disabled"}));
    const auto quads = renderer->callsNamed("drawQuadImp");
    ASSERT_EQ(quads.size(), 2u) << "one glyph per active slot, none for the empty one";
    EXPECT_NEAR(quads[0].corners[0].x_, 150.0, 1e-3) << "from the slot's top-left corner";
    EXPECT_NEAR(quads[0].corners[0].y_, 100.0 + 24.0, 1e-3) << "the glyph's lower corner, 12 x 2 below the top";
    EXPECT_NEAR(quads[0].corners[0].r_, 0.0, 1e-3) << "the selected name in roster_afcolor";
    EXPECT_GT(quads[1].corners[0].r_, 0.5f);
    EXPECT_NEAR(quads[1].corners[0].y_, 120.0 + 24.0, 1e-3);
    EXPECT_NEAR(quads[0].corners[2].x_ - quads[0].corners[0].x_, 16.0, 1e-3) << "scaled by roster_font";
}

TEST_F(RosterView, MaxLengthReachesTheEditBoxesAmongItsChildren)
{
    auto* box = new EditBox();
    box->setType(EditBox::OT_EDITBOX);
    box->text_ = "Maximilian";
    auto* notABox = new EditBox(); // an edit box of another type keeps its limit
    roster_.addObject(box, false);
    roster_.addObject(notABox, false);
    // Both boxes are already children at this point. The limit of 6 also cuts text that is there:
    // the ten letters of "Maximilian" become "Maximi".
    roster_.setParam("maxLength", "6");
    EXPECT_EQ(roster_.maxNameLength_, 6u);
    EXPECT_EQ(box->maxLength_, 6u);
    EXPECT_EQ(box->getText(), "Maximi");
    EXPECT_EQ(notABox->maxLength_, 16u);
    roster_.setParam("maxLength", "long");
    EXPECT_EQ(roster_.maxNameLength_, 6u) << "an unreadable length keeps the old one";
    EXPECT_EQ(box->maxLength_, 6u);
}

TEST_F(RosterView, SlotsMoveTheirImagesAndSleepWithTheRoster)
{
    // The qualified call skips virtual dispatch and sets the slot's own x. The value 3 must
    // survive the moveX() below, which is meant for the images only.
    slot(0).Placable::setX(3.0);
    EXPECT_EQ(slot(0).moveX(4.0), 0.0);
    EXPECT_TRUE(slot(0).setY(77.0));
    roster_.sleep();
    roster_.wakeUp();
    for (Blitable* image : {slot(0).disabled_, slot(0).enabled_, slot(0).selected_, slot(0).hovered_}) {
        // The slot holds plain Blitable pointers, while the counters exist only in the test image,
        // hence the cast and the fatal check before they are read.
        auto* probe = dynamic_cast<test::WidgetImage*>(image);
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->movedX_, 4.0);
        EXPECT_EQ(probe->getY(), 77.0);
        EXPECT_EQ(probe->slept_, 1);
        EXPECT_EQ(probe->woken_, 1);
    }
    EXPECT_EQ(slot(0).Placable::getX(), 3.0);
    EXPECT_EQ(slot(0).slotPosition_.x_, 200.0);
}

} // namespace
} // namespace vantor
