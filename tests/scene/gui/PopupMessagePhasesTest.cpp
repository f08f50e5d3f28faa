/*
 * Drives a pop-up message through its life of appearing, shown, disappearing and hidden, and
 * checks the opacity, events, clicks, hit area, attributes and drawing on the way. The fixture
 * builds a pop-up named "tip" over a background child that logs its drawing. Most tests then
 * either call invoke and step frames, or put the pop-up straight into a phase with setStatus.
 * Posted events are read with takeEvents, which also empties the queue, so each check sees only
 * what came since the last one. The tests share that queue and the frame time, so both are set
 * afresh before each fixture test.
 */
#include "scene/gui/PopupMessage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WidgetProbe.h"
#include "scene/base/Configuration.h"
#include "scene/scenes/SceneManager.h"
#include "support/CaseNames.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/TestFont.h"
#include "support/TextureFolder.h"

namespace vantor {
namespace {

using Texts = std::vector<std::string>;

// Holds one pop-up and the log of its background child. Tests that count frames without setting a
// time of their own rely on the 20 ms set here.
class PopupPhases : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectManager::clear();
        popup_.setName("tip");
        // Given the address of drawn_, the child adds its name there when it is drawn, which is
        // how the drawing test knows that the background was reached.
        background_ = new test::WidgetImage("background", &drawn_);
        background_->hit_ = Vector5d(100, 100, 40, 20, 0);
        popup_.addObject(background_, false);
        setFrameTime(20);
    }
    void TearDown() override { ObjectManager::clear(); }

    PopupMessage popup_;
    test::WidgetImage* background_ = nullptr;
    Texts drawn_;
};

// Phase lengths in milliseconds and the frames each must take. A phase needs its length divided by
// the frame time, rounded up, and at least one frame: 50 ms at 16 ms a frame takes 4, and 0 ms
// takes 1.
struct TimingCase {
    const char* name;
    std::uint32_t start, run, stop; // ms
    int frameTime;
    int appearingFrames, shownFrames, disappearingFrames;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as the
// struct. It makes a failure print the case's name instead of its raw bytes.
void PrintTo(const TimingCase& c, std::ostream* out)
{
    *out << c.name;
}

// Joins the pop-up fixture with the table of cases, so each case gets a new pop-up.
class PopupTiming : public PopupPhases, public ::testing::WithParamInterface<TimingCase> {};

// Walks one pop-up through its whole life. The events come in the order 3 on invoke, 37 when fully
// shown, 4 when the fade-out starts and 8 when hidden.
TEST_P(PopupTiming, FadesInStaysAndFadesOutFrameByFramePostingEachPhase)
{
    const TimingCase& c = GetParam();
    popup_.startTime_ = c.start;
    popup_.runTime_ = c.run;
    popup_.stopTime_ = c.stop;
    setFrameTime(c.frameTime);
    ASSERT_TRUE(popup_.invoke());
    EXPECT_EQ(test::takeEvents(), Texts{"tip 3"});

    // Counts the frames until the phase changes, checking the opacity on the way.
    const auto framesOf = [this](std::int32_t phase, auto opacityAt) {
        // The frame that leaves the phase is counted as part of it, but its opacity is not
        // compared, since the next phase already rules it. The bound of 10000 ends the loop if a
        // phase never changes.
        int frames = 0;
        while (popup_.getStatus() == phase && frames < 10000) {
            popup_.updateState();
            ++frames;
            if (popup_.getStatus() == phase) {
                EXPECT_NEAR(popup_.getOpacity(), opacityAt(popup_.getAnimProgress()), 1e-5) << frames;
            }
        }
        return frames;
    };
    // The share of the fade-in that one frame covers: 20 ms of 500 give 0.04. With no fade-in the
    // first frame already leaves APPEARING, so the fallback of 1 is not compared with anything.
    const float step = c.start > 0 ? static_cast<float>(c.frameTime) / static_cast<float>(c.start) : 1.0f;
    popup_.updateState();
    if (popup_.getStatus() == PopupMessage::APPEARING) {
        EXPECT_NEAR(popup_.getOpacity(), step, 1e-5) << "the first frame of the fade-in";
    }
    // The added 1 is the frame already run above. Without a fade-in the lambda finds the phase
    // over and returns 0, which makes 1 in all.
    const int appearing = 1 + framesOf(PopupMessage::APPEARING, [](float p) { return p; });
    EXPECT_EQ(appearing, c.appearingFrames);
    EXPECT_EQ(popup_.getStatus(), PopupMessage::SHOWN);
    EXPECT_FLOAT_EQ(popup_.getOpacity(), 1.0f);
    EXPECT_EQ(test::takeEvents(), Texts{"tip 37"});

    EXPECT_EQ(framesOf(PopupMessage::SHOWN, [](float) { return 1.0f; }), c.shownFrames);
    EXPECT_EQ(test::takeEvents(), Texts{"tip 4"});
    EXPECT_EQ(framesOf(PopupMessage::DISAPPEARING, [](float p) { return 1.0f - p; }), c.disappearingFrames);
    EXPECT_EQ(popup_.getStatus(), PopupMessage::HIDDEN);
    EXPECT_FLOAT_EQ(popup_.getOpacity(), 0.0f);
    EXPECT_EQ(test::takeEvents(), Texts{"tip 8"});
}

// In "Uneven_frames" the fade-in takes 4 frames, 64 ms, and overshoots its 50 ms by 14. The shown
// phase still takes 3 frames for its 45 ms, so the surplus is not carried over; with it, 2 frames
// would do.
INSTANTIATE_TEST_SUITE_P(Times, PopupTiming,
                         ::testing::Values(TimingCase{"Half_second_fades", 500, 2000, 500, 20, 25, 100, 25},
                                           TimingCase{"No_fade_in", 0, 100, 60, 20, 1, 5, 3},
                                           TimingCase{"Uneven_frames", 50, 45, 0, 16, 4, 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaves runTime_ as the pop-up was built and runs 500 frames, ten seconds, without the phase
// ending.
TEST_F(PopupPhases, WithoutARunTimeItStaysShownUntilRevokedOrDismissed)
{
    popup_.startTime_ = 0;
    popup_.invoke();
    for (int i = 0; i < 500; ++i)
        popup_.updateState();
    EXPECT_EQ(popup_.getStatus(), PopupMessage::SHOWN);
    EXPECT_EQ(test::takeEvents(), (Texts{"tip 3", "tip 37"}));
    // Dismissing skips the fade-out: the pop-up is hidden after one frame and posts neither 4 nor
    // 8, the events that a normal fade-out brings.
    popup_.dismiss();
    popup_.updateState();
    EXPECT_EQ(popup_.getStatus(), PopupMessage::HIDDEN);
    EXPECT_TRUE(test::takeEvents().empty());
}

// After two frames of 20 ms in a 100 ms fade the progress is 0.4. Invoking again keeps it, so the
// next frame gives 0.6; a fade begun anew would give 0.2.
TEST_F(PopupPhases, InvokedAgainWhileFadingInGoesOnFromItsProgressWhenItMaySwitch)
{
    popup_.startTime_ = 100;
    popup_.runTime_ = 0;
    popup_.dynamicSwitching_ = true;
    popup_.invoke();
    popup_.updateState();
    popup_.updateState();
    ASSERT_NEAR(popup_.getAnimProgress(), 0.4f, 1e-5);
    EXPECT_EQ(test::takeEvents(), Texts{"tip 3"});
    popup_.invoke();
    popup_.updateState();
    EXPECT_NEAR(popup_.getOpacity(), 0.6f, 1e-5);
    // With switching off, a second invoke during the fade-in is refused. It posts nothing either:
    // the single "tip 3" read below belongs to the accepted call above.
    popup_.dynamicSwitching_ = false;
    EXPECT_FALSE(popup_.invoke());
    EXPECT_EQ(test::takeEvents(), Texts{"tip 3"});
}

// What a click does under the two flags. Phase 3 is SHOWN, where the test starts, and 5 is the
// phase a revoke leads to. These are not event numbers: event 3 is the one posted on invoke.
struct ClickCase {
    bool dynamicSwitching;
    bool revokeByClick;
    std::int32_t phaseAfter;
    Texts events;
};

// Turns the flags into a readable case name, used both for the name of the test and for printing
// it in a failure.
std::string nameOf(const ClickCase& c)
{
    return test::caseName(c.dynamicSwitching ? "switching" : "fixed", c.revokeByClick ? "revoked by click" : "kept");
}

void PrintTo(const ClickCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

class PopupClick : public PopupPhases, public ::testing::WithParamInterface<ClickCase> {};

// A click on a shown pop-up is taken and posts event 7 whether or not it closes anything. Closing
// needs both flags, and its event 4 follows the click's. Once hidden, the pop-up lets the click
// pass and posts nothing.
TEST_P(PopupClick, PostsTheClickAndRevokesOnlyWhenItMay)
{
    const ClickCase& c = GetParam();
    popup_.dynamicSwitching_ = c.dynamicSwitching;
    popup_.revokeByClick_ = c.revokeByClick;
    popup_.setStatus(PopupMessage::SHOWN);
    EXPECT_TRUE(popup_.onLDown(100, 100));
    EXPECT_EQ(popup_.getStatus(), c.phaseAfter);
    EXPECT_EQ(test::takeEvents(), c.events);
    popup_.setStatus(PopupMessage::HIDDEN);
    EXPECT_FALSE(popup_.onLDown(100, 100));
    EXPECT_TRUE(test::takeEvents().empty());
}

INSTANTIATE_TEST_SUITE_P(Flags, PopupClick,
                         ::testing::Values(ClickCase{true, true, 5, {"tip 7", "tip 4"}},
                                           ClickCase{false, true, 3, {"tip 7"}},
                                           ClickCase{true, false, 3, {"tip 7"}}),
                         test::NamedCases());

// Three things must hold for a hit: the "transp" mark, an answering mouse and a phase other than
// hidden. The object reported is the pop-up itself, not the child under the point.
TEST_F(PopupPhases, IsHitOnlyWhenMarkedTranspAndNotHidden)
{
    popup_.setStatus(PopupMessage::SHOWN);
    popup_.setFlags(FLAG_SENSITIVE);
    EXPECT_FALSE(popup_.isInside(100, 100)) << "without transp clicks go through";
    EXPECT_EQ(popup_.getObjectAt(100, 100), nullptr);
    popup_.setParam("transp", "true");
    // Hidden first, because without dynamicSwitching_ a pop-up that is already up can refuse the
    // invoke needed on the next line.
    popup_.setStatus(PopupMessage::HIDDEN);
    popup_.invoke(); // gives the mouse back after the properties took it
    popup_.setStatus(PopupMessage::SHOWN);
    EXPECT_TRUE(popup_.isInside(100, 100));
    EXPECT_EQ(popup_.getObjectAt(100, 100), &popup_);
    EXPECT_FALSE(popup_.isInside(300, 300));
    popup_.setStatus(PopupMessage::HIDDEN);
    EXPECT_FALSE(popup_.isInside(100, 100));
    EXPECT_EQ(popup_.getObjectAt(100, 100), nullptr);
}

// Where a pop-up is hit follows from its data alone: while it is not hidden, marked "transp"
// and answering the mouse, wherever a child contains the point; never on its own picture, and
// whatever says how a click closes it. A child that covers the screen makes it hit anywhere.
struct PopupHitCase {
    const char* what;
    bool transp;
    bool sensitive;
    std::int32_t phase;
    bool screenChild; // a child covers the screen besides the band
    int x, y;
    bool hit;
};

// Uses no fixture, as a new pop-up is built for each case and each way of closing, so no flag or
// child is left over from the run before.
TEST(PopupHit, IsHitWhereAChildContainsThePointWhileNotHiddenAndMarkedTransp)
{
    constexpr std::int32_t SHOWN = PopupMessage::SHOWN;
    // The band, a child, is 40 x 20 round (100, 100); the pop-up's own picture is 400 x 400
    // round (200, 200); nothing of it is at (900, 700).
    const PopupHitCase cases[] = {
        {"shown, on the band", true, true, SHOWN, false, 100, 100, true},
        {"fading in, on the band", true, true, PopupMessage::APPEARING, false, 100, 100, true},
        {"fading out, on the band", true, true, PopupMessage::DISAPPEARING, false, 100, 100, true},
        {"hidden, on the band", true, true, PopupMessage::HIDDEN, false, 100, 100, false},
        {"not transp, on the band", false, true, SHOWN, false, 100, 100, false},
        {"deaf (transp read, not yet invoked), on the band", true, false, SHOWN, false, 100, 100, false},
        {"on its own picture only", true, true, SHOWN, false, 250, 250, false},
        {"outside every child", true, true, SHOWN, false, 900, 700, false},
        {"a child covers the screen, far from the band", true, true, SHOWN, true, 900, 700, true},
        {"a child covers the screen, at its corner", true, true, SHOWN, true, 0, 0, true},
        {"a child covers the screen, fading out", true, true, PopupMessage::DISAPPEARING, true, 900, 700, true},
        {"a child covers the screen, hidden", true, true, PopupMessage::HIDDEN, true, 900, 700, false},
        {"a child covers the screen, not transp", false, true, SHOWN, true, 900, 700, false},
    };
    for (const PopupHitCase& c : cases) {
        // How a click closes it has no say in where it is hit.
        for (const bool closesAtAClick : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (closesAtAClick ? ", closed by a click" : ", kept at a click"));
            PopupMessage popup;
            // The picture spans 0 to 400 both ways and the band only 80 to 120 by 90 to 110. So
            // (250, 250) lies on the picture alone, and a hit there would mean that the pop-up's
            // own area was counted.
            popup.setPlacement(Vector5d(200, 200, 400, 400, 0));
            auto* band = new test::WidgetImage("band", nullptr);
            band->hit_ = Vector5d(100, 100, 40, 20, 0);
            popup.addObject(band, true);
            if (c.screenChild) {
                auto* screen = new test::WidgetImage("screen", nullptr);
                // Reaches one unit past a 1024 x 768 screen on each side, from -1 to 1025 and from
                // -1 to 769, so the corner (0, 0) lies inside it and not on its edge.
                screen->hit_ = Vector5d(512, 384, 1026, 770, 0);
                popup.addObject(screen, false);
            }
            // Set directly and not through setParam, which would also take the mouse away. The
            // sensitive flag below is then decided by the case alone.
            popup.transp_ = c.transp;
            // Both flags go together because a click closes the pop-up only when both are on.
            popup.revokeByClick_ = popup.dynamicSwitching_ = closesAtAClick;
            popup.setFlags(FLAG_VISIBLE | FLAG_ENABLED);
            if (c.sensitive)
                popup.setFlags(FLAG_SENSITIVE);
            else
                popup.clearFlags(FLAG_SENSITIVE);
            popup.setStatus(c.phase);
            EXPECT_EQ(popup.isInside(c.x, c.y), c.hit);
            EXPECT_EQ(popup.getObjectAt(c.x, c.y), c.hit ? &popup : nullptr);
        }
    }
}

// One attribute as text, then the state of all four fields after reading it. Fields the attribute
// does not name must still show their starting values of 300, 20, 1 and false.
struct PropertyCase {
    std::string name;
    std::string value;
    std::uint32_t startTime;
    float size;
    std::int32_t align;
    bool revokeByClick;
};

std::string nameOf(const PropertyCase& c)
{
    return test::caseName(c.name, c.value);
}

void PrintTo(const PropertyCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

class PopupProperties : public PopupPhases, public ::testing::WithParamInterface<PropertyCase> {};

// Unreadable numbers leave the old value: "soon" keeps 300 and "big" keeps 20. An alignment word
// behaves differently, as "middle" sets 0 and does not keep the 1 it finds.
TEST_P(PopupProperties, ReadTheirValueOrKeepTheOldOneWhenItIsUnreadable)
{
    const PropertyCase& c = GetParam();
    // Only the case that writes "@clicks_close" looks this entry up. The others must leave
    // revokeByClick_ false although the entry is there.
    configuration_["clicks_close"] = "true";
    popup_.startTime_ = 300;
    popup_.block_.size_ = 20.0;
    popup_.block_.align_ = 1;
    popup_.setParam(c.name, c.value);
    EXPECT_EQ(popup_.startTime_, c.startTime);
    EXPECT_FLOAT_EQ(static_cast<float>(popup_.block_.size_), c.size);
    EXPECT_EQ(popup_.block_.align_, c.align);
    EXPECT_EQ(popup_.revokeByClick_, c.revokeByClick);
}

INSTANTIATE_TEST_SUITE_P(Names, PopupProperties,
                         ::testing::Values(PropertyCase{"startTime", "750", 750, 20.0f, 1, false},
                                           PropertyCase{"startTime", "soon", 300, 20.0f, 1, false},
                                           PropertyCase{"fontHeight", "18.5", 300, 18.5f, 1, false},
                                           PropertyCase{"fontHeight", "big", 300, 20.0f, 1, false},
                                           PropertyCase{"textAlignH", "right", 300, 20.0f, 2, false},
                                           PropertyCase{"textAlignH", "middle", 300, 20.0f, 0, false},
                                           PropertyCase{"revokeByClick", "@clicks_close", 300, 20.0f, 1, true}),
                         test::NamedCases());

// Draws hidden, fully shown and at half opacity. A hidden pop-up still returns true from draw, so
// the test looks at the child's log and at the recorded quads to see that nothing came out.
TEST_F(PopupPhases, DrawsTheTextOverTheBackgroundFadedWithTheBalloon)
{
    test::CurrentRecordingRenderer* renderer = test::CurrentRecordingRenderer::install();
    if (renderer == nullptr)
        GTEST_SKIP() << "another renderer was made first in this process";
    test::TestFonts fonts;
    test::TestFonts::addDrawable("serif", 20, 5.0, {{'A', 10, 20, 8, 12, 1, 3, 9}});
    popup_.setParam("font", "serif");
    popup_.setParam("fontColor", "0xFF000080");
    popup_.setParam("fontHeight", "20");
    popup_.block_.rect_ = SDL_Rect{50, 60, 200, 100};
    popup_.setText("A");
    renderer->clearCalls();
    EXPECT_TRUE(popup_.draw(nullptr));
    EXPECT_TRUE(drawn_.empty()) << "nothing while hidden";
    EXPECT_TRUE(renderer->callsNamed("drawQuadImp").empty());

    popup_.setStatus(PopupMessage::SHOWN);
    popup_.setFlags(FLAG_VISIBLE);
    // No frame is run here, so the opacity that a fade would have reached is set by hand.
    popup_.setOwnOpacity(1.0f);
    popup_.draw(nullptr);
    EXPECT_EQ(drawn_, Texts{"background"});
    auto quads = renderer->callsNamed("drawQuadImp");
    ASSERT_EQ(quads.size(), 1u);
    // The block starts at x = 50 and the glyph is declared with an offset of 1, which gives 51.
    EXPECT_NEAR(quads[0].corners[0].x_, 51.0, 1e-3) << "from the block's corner";
    // The full alpha is measured, not assumed, because the font colour has a say in it. The second
    // draw is then compared with half of this number.
    const float fullAlpha = quads[0].corners[0].a_;
    EXPECT_GT(fullAlpha, 0.0f);

    renderer->clearCalls();
    popup_.setOwnOpacity(0.5f);
    popup_.draw(nullptr);
    quads = renderer->callsNamed("drawQuadImp");
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].corners[0].a_, fullAlpha * 0.5f, fullAlpha * 0.02f);
}

// A balloon with a picture of its own, shown by the rules as the level has it: the picture
// goes under the text, placed where the balloon stands and faded with it.
TEST_F(PopupPhases, DrawsItsOwnPictureUnderTheTextWhileShown)
{
    test::CurrentRecordingRenderer* renderer = test::CurrentRecordingRenderer::install();
    if (renderer == nullptr)
        GTEST_SKIP() << "another renderer was made first in this process";
    test::TextureFolder textures;
    textures.writePng("balloon.png", test::TestImage(64, 32));
    test::TestFonts fonts;
    test::TestFonts::addDrawable("serif", 20, 5.0, {{'A', 10, 20, 8, 12, 1, 3, 9}});
    popup_.setParam("font", "serif");
    popup_.setParam("startTime", "100");
    popup_.block_.rect_ = SDL_Rect{50, 60, 200, 100};
    ASSERT_TRUE(popup_.loadTexture("balloon.png"));
    popup_.setPosition(300, 200, 0.0);
    popup_.dismiss();

    // Glyphs and picture go out through the same renderer call, so the texture's path tells them
    // apart. The picture is loaded by its bare file name but recorded with its folder.
    const auto pictureQuads = [renderer] {
        std::vector<test::RecordingRenderer::Call> found;
        for (const test::RecordingRenderer::Call& call : renderer->callsNamed("drawQuadImp"))
            if (call.texturePath == "/textures/balloon.png")
                found.push_back(call);
        return found;
    };
    renderer->clearCalls();
    popup_.draw(nullptr);
    EXPECT_TRUE(pictureQuads().empty()) << "nothing while hidden";

    ASSERT_TRUE(popup_.invoke());
    popup_.setText("A");
    // Half way through the fade-in the picture is half faded, like the text.
    setFrameTime(25);
    popup_.update(25);
    popup_.update(25);
    setFrameTime(20);
    renderer->clearCalls();
    popup_.draw(nullptr);
    auto quads = pictureQuads();
    ASSERT_EQ(quads.size(), 1u) << "the picture is drawn once";
    const float halfAlpha = quads[0].corners[0].a_;

    // The fade has 50 ms left, which takes three frames of 20 ms; the other two only show that the
    // pop-up then stays up.
    for (int frame = 0; frame < 5; ++frame)
        popup_.update(20);
    ASSERT_EQ(popup_.getStatus(), PopupMessage::SHOWN);
    renderer->clearCalls();
    popup_.draw(nullptr);
    quads = pictureQuads();
    ASSERT_EQ(quads.size(), 1u);
    // Centred on the balloon's place, in the picture's size.
    float left = quads[0].corners[0].x_, right = left, top = quads[0].corners[0].y_, bottom = top;
    // Takes the extremes over all corners, so the check does not depend on the order in which the
    // quad lists them.
    for (const Vertex& corner : quads[0].corners) {
        left = std::min(left, corner.x_);
        right = std::max(right, corner.x_);
        top = std::min(top, corner.y_);
        bottom = std::max(bottom, corner.y_);
    }
    // A picture of 64 x 32 centred on (300, 200) reaches 32 to each side and 16 up and down: 268
    // to 332 and 184 to 216.
    EXPECT_NEAR(left, 268.0f, 1.0f);
    EXPECT_NEAR(right, 332.0f, 1.0f);
    EXPECT_NEAR(top, 184.0f, 1.0f);
    EXPECT_NEAR(bottom, 216.0f, 1.0f);
    EXPECT_GT(quads[0].corners[0].a_, 0.0f);
    EXPECT_NEAR(halfAlpha, quads[0].corners[0].a_ * 0.5f, quads[0].corners[0].a_ * 0.05f);
    // The text comes after the picture, so it lies on top.
    const auto calls = renderer->callsNamed("drawQuadImp");
    // At least the picture and one glyph must be there, or the first and last calls compared below
    // could be the same one.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front().texturePath, "/textures/balloon.png");
    EXPECT_NE(calls.back().texturePath, "/textures/balloon.png");
}

} // namespace
} // namespace vantor
