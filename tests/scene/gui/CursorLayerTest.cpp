// The cursor layer over a scene: misclick marks and the misclick penalty, the caption box,
// the pointer animation's pulse, the system pointer and the sleep of the cursor's textures.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/win32/SystemCursor.h"
#include "scene/core/Difficulty.h"
#include "scene/gameplay/Hidden.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/Action.h"
#include "scene/scenes/SceneManagerFixture.h"
#include "scene/text/StringManager.h"
#include "support/TextureFolder.h"

namespace vantor {
namespace {

using test::ProbeScene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::uint32_t testNow = 0;
// A plain function, so that its address can be stored in Cursor::clock_.
std::uint32_t testClock()
{
    return testNow;
}

// A caption piece that notes where and how opaque it was each time it was drawn.
class Piece : public Blitable {
public:
    Piece(double w, double h)
    {
        setWidth(w);
        setHeight(h);
    }
    bool draw(const SDL_Rect*) override { return note(); }
    // Both ways of drawing go through note(), so the counts do not depend on which one the cursor
    // picks.
    bool drawClipped(const SDL_Rect*) override { return note(); }
    bool note()
    {
        // The position is copied at each draw because one middle piece is drawn several times in a
        // frame at different places; its final position alone would show just the last.
        drawn_.push_back(Vector2d(getX(), getY()));
        return true;
    }
    std::vector<Vector2d> drawn_;
};

// A pointer animation with a swing that stands where the test puts it.
class SwingingAnimation : public Blitable {
public:
    double getOscillationProgress() const override { return progress_; }
    // Reports success without touching progress_, so a draw sees exactly the swing that the test
    // has set.
    bool updateMotion() override { return true; }
    double progress_ = 0.0;
};

// A held handle that keeps to the line y = 100 and the x range 0 to 500.
class Handle : public Serializable {
public:
    Handle() : Serializable("handle") {}
    // One class plays both kinds of held object: true makes it a handle bound to its path, false
    // an item that follows the pointer freely.
    bool acceptsDrop() const override { return takesDrops_; }
    Vector2d constrainDrag(const Vector2d& point) const override
    {
        // The fractions tell truncation from rounding: a pointer at x 620 is clamped to 500.5 and
        // must arrive as 500, and 100.7 must arrive as 100, not 101.
        return Vector2d(std::clamp(point.x_, 0.0, 500.5), 100.7);
    }
    bool onDrag(int x, int y) override
    {
        dragged_.push_back(Vector2d(x, y));
        return true;
    }
    bool takesDrops_ = true;
    std::vector<Vector2d> dragged_;
};

class CursorLayer : public test::SceneManagerTest {
protected:
    void SetUp() override
    {
        test::SceneManagerTest::SetUp();
        // A skip in the base SetUp leaves only that function, so it has to be checked again here
        // before the fixture is used.
        if (IsSkipped())
            return;
        room_ = addScreen("room", Scene::OT_SCENE);
        // Misclick marks depend on this flag of the screen; without it a misclick just posts its
        // event.
        room_->drawHits_ = true;
        textures_.writePng("hit.png", test::TestImage(8, 6));
        testNow = 1000;
        // Has to be in place before the first misclick, so that its time is measured on the test's
        // clock.
        Cursor::clock_ = &testClock;
        Cursor::show();
        Cursor::missClicks_.clear();
        Cursor::penaltyStart_.reset();
        SceneManager::hiddenActive_ = false;
    }
    void TearDown() override
    {
        // Goes back to null so that later tests do not run on this file's frozen clock.
        Cursor::clock_ = nullptr;
        Cursor::dispose();
        Cursor::systemCursorIds_.clear();
        SceneManager::hiddenActive_ = false;
        StringManager::instance().strings_.clear();
        // The base goes last, after the cursor has let go of what this fixture gave it.
        test::SceneManagerTest::TearDown();
    }

    std::vector<std::string> uiEvents() const
    {
        std::vector<std::string> events;
        // A misclick also posts an event for the room, such as "room:30". Keeping the "__ui:"
        // prefix alone leaves the start and end of the penalty.
        for (const std::string& event : postedEvents())
            if (event.rfind("__ui:", 0) == 0)
                events.push_back(event);
        return events;
    }

    // The quads of the misclick marks drawn by one cursor draw, as their widths.
    std::vector<float> drawnMarkWidths()
    {
        // Drops the calls of earlier draws, so the result covers this one draw.
        renderer_->clearCalls();
        Cursor::draw();
        // Quads are collected before they reach the renderer; without the flush the call list
        // would not yet hold the marks.
        getRenderer().flushQuads();
        std::vector<float> widths;
        for (const auto& call : renderer_->callsNamed("drawQuadImp")) {
            if (call.texturePath != "/textures/hit.png")
                continue;
            // The width is the span between the smallest and largest x of the corners, so the
            // order of the corners does not matter.
            float left = call.corners[0].x_;
            float right = left;
            for (const Vertex& corner : call.corners) {
                left = std::min(left, corner.x_);
                right = std::max(right, corner.x_);
            }
            widths.push_back(right - left);
        }
        return widths;
    }

    test::TextureFolder textures_;
    ProbeScene* room_ = nullptr;
};

// ------------------------------------------------------------------------ misclicks

TEST_F(CursorLayer, MisclicksCountTowardsThePenaltyOnlyWhileAHiddenListIsOpen)
{
    configuration_["penalty_size_medium"] = "3";
    configuration_["penalty_time_medium"] = "1000";
    setDifficulty("medium");
    // Empties the posted events, so that the expectation below sees those of the misclicks alone.
    ObjectManager::clear();

    Cursor::onMissClick(10, 10);
    Cursor::onMissClick(10, 10);
    Cursor::onMissClick(10, 10);
    EXPECT_THAT(Cursor::missClicks_, IsEmpty()) << "no hidden-object list open";
    // The bus holds one of equal events.
    EXPECT_THAT(postedEvents(), ElementsAre("room:30"));

    ObjectManager::clear();
    // From here on misclicks count. The three before must not, or the first one here would already
    // reach the size of 3.
    SceneManager::hiddenActive_ = true;
    Cursor::onMissClick(10, 10);
    testNow += 100;
    Cursor::onMissClick(10, 10);
    EXPECT_EQ(Cursor::missClicks_.size(), 2u);
    EXPECT_THAT(uiEvents(), IsEmpty());
    testNow += 100;
    // The third misclick falls at 1200, after those at 1000 and 1100. All three lie inside the
    // 1000 ms window, so the count reaches 3 and the penalty starts.
    Cursor::onMissClick(10, 10);
    EXPECT_THAT(uiEvents(), ElementsAre("__ui:23"));
    EXPECT_THAT(Cursor::missClicks_, IsEmpty()) << "the count starts again from zero";
}

TEST_F(CursorLayer, OldMisclicksExpireAndThePenaltyEndsAfterItsWindow)
{
    configuration_["penalty_size_medium"] = "2";
    configuration_["penalty_time_medium"] = "500";
    setDifficulty("medium");
    ObjectManager::clear();
    SceneManager::hiddenActive_ = true;

    Cursor::onMissClick(0, 0);
    // Lands exactly on the limit: the misclick of time 1000 is 500 ms old at 1500, and an age
    // equal to the window already counts as expired.
    testNow += 500;
    Cursor::expireMisclicks();
    EXPECT_THAT(Cursor::missClicks_, IsEmpty()) << "a misclick a whole window old is dropped";
    Cursor::onMissClick(0, 0);
    EXPECT_THAT(uiEvents(), IsEmpty()) << "the expired misclick no longer counts";

    testNow += 100;
    // Second live misclick, at 1600 after the one at 1500, which reaches the size of 2 and starts
    // the penalty at 1600.
    Cursor::onMissClick(0, 0);
    EXPECT_THAT(uiEvents(), ElementsAre("__ui:23"));
    ObjectManager::clear();
    // The clock stands at 2099, one millisecond short of the penalty's 500 ms, so no end may be
    // posted yet.
    testNow += 499;
    Cursor::update(20);
    EXPECT_THAT(uiEvents(), IsEmpty());
    // At 2100 the full 500 ms have passed, and the next update posts the end.
    testNow += 1;
    Cursor::update(20);
    EXPECT_THAT(uiEvents(), ElementsAre("__ui:22"));
    ObjectManager::clear();
    testNow += 5000;
    Cursor::update(20);
    EXPECT_THAT(uiEvents(), IsEmpty()) << "one end per penalty";
}

TEST_F(CursorLayer, APenaltySizeOfZeroNeverPenalises)
{
    SceneManager::hiddenActive_ = true;
    // No penalty size is set in this test. A bare check of the count against a size of zero would
    // fire on the first misclick, so neither a start nor an end may appear.
    for (int i = 0; i < 5; ++i)
        Cursor::onMissClick(0, 0);
    testNow += 100000;
    Cursor::update(20);
    EXPECT_THAT(uiEvents(), IsEmpty());
}

TEST_F(CursorLayer, MarksShrinkOverTheirLifeAndGo)
{
    struct Case {
        const char* what;
        const char* decay;
        // Each draw takes 20 ms off the life before the mark is sized. With 60 ms, the first frame
        // has 40 left and 8 * 40 / 60 = 5.33 gives 5; the second has 20 left and 2.67 gives 2; the
        // third has none left and the mark goes.
        std::vector<float> widths; // the mark's width in each frame it is seen, 20 ms apart
        int frames;                // frames drawn until it is gone
    };
    // The picture is 8 wide; sizes are whole pixels.
    const Case cases[] = {
        {"a 60 ms life", "60", {5.0f, 2.0f}, 3},
        {"no life: one frame at full size", "0", {8.0f}, 1},
        {"a missing life: the same", nullptr, {8.0f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed first, so that the row with a null decay tests an absent key and not the
        // previous row's value.
        configuration_.erase("hit_decay");
        if (c.decay != nullptr)
            configuration_["hit_decay"] = c.decay;
        Cursor::onMissClick(300, 200);
        ASSERT_EQ(Cursor::hits_.size(), 1u);
        EXPECT_EQ(Cursor::hits_.front().first->getX(), 300.0);
        for (int frame = 0; frame < c.frames; ++frame) {
            // The mark has to be in the list before each of its frames, including the last one, so
            // it may not be dropped a frame early.
            EXPECT_EQ(Cursor::hits_.size(), 1u) << "frame " << frame;
            const std::vector<float> drawn = drawnMarkWidths();
            // The 60 ms row has one frame more than it has widths: in that last frame the mark
            // runs out, and its width is not checked.
            if (frame < static_cast<int>(c.widths.size())) {
                ASSERT_EQ(drawn.size(), 1u) << "frame " << frame;
                EXPECT_NEAR(drawn[0], c.widths[frame], 0.01f) << "frame " << frame;
            }
        }
        EXPECT_THAT(Cursor::hits_, IsEmpty());
        EXPECT_THAT(drawnMarkWidths(), IsEmpty());
    }
}

TEST_F(CursorLayer, AScreenThatDrawsNoHitsOnlyHearsOfTheMisclick)
{
    // The misclick still reaches the room as an event; only the picture is left out.
    room_->drawHits_ = false;
    Cursor::onMissClick(5, 5);
    EXPECT_THAT(Cursor::hits_, IsEmpty());
    EXPECT_THAT(postedEvents(), ElementsAre("room:30"));
}

TEST_F(CursorLayer, TheCursorOffWipesMarksAndTheCount)
{
    setDifficulty("medium");
    // A size of 5 keeps this single misclick below the penalty, which would empty the count by
    // itself. The long decay likewise keeps the mark alive until the cursor is switched off.
    configuration_["penalty_size_medium"] = "5";
    configuration_["hit_decay"] = "1000";
    SceneManager::hiddenActive_ = true;
    Cursor::onMissClick(5, 5);
    ASSERT_EQ(Cursor::hits_.size(), 1u);
    ASSERT_EQ(Cursor::missClicks_.size(), 1u);

    Action off("$cursor off", "");
    off.execute("", "room");
    EXPECT_FALSE(Cursor::isShown());
    // Removes the events posted so far, "room:30" among them, so an empty list below proves that
    // the second misclick posted nothing.
    ObjectManager::clear();
    Cursor::onMissClick(5, 5);
    EXPECT_THAT(postedEvents(), IsEmpty()) << "a misclick does nothing at all";
    // No draw has happened since the action ran, so switching the cursor off must have wiped the
    // earlier mark itself.
    EXPECT_THAT(Cursor::hits_, IsEmpty());
    EXPECT_THAT(Cursor::missClicks_, IsEmpty());

    Action on("$cursor on", "");
    on.execute("", "room");
    Cursor::onMissClick(5, 5);
    EXPECT_EQ(Cursor::hits_.size(), 1u);
    // Hides the cursor directly instead of through the action. With a decay of 1000 ms the mark
    // would survive one ordinary draw, so its absence comes from drawing while hidden.
    Cursor::hide();
    EXPECT_THAT(drawnMarkWidths(), IsEmpty());
    EXPECT_THAT(Cursor::hits_, IsEmpty()) << "the layer's draw wipes them too";
}

TEST_F(CursorLayer, AMissingMarkPictureLeavesTheMarkOut)
{
    // When the picture cannot be loaded, no entry is added to hits_, yet the room still hears of
    // the misclick.
    textures_.removeFile("hit.png");
    Cursor::onMissClick(5, 5);
    EXPECT_THAT(Cursor::hits_, IsEmpty());
    EXPECT_THAT(postedEvents(), ElementsAre("room:30"));
}

// ------------------------------------------------------------------------ the caption

class CursorCaption : public CursorLayer {
protected:
    void SetUp() override
    {
        CursorLayer::SetUp();
        if (IsSkipped())
            return;
        // Ten pixels a letter and a line ten high at size 10.
        std::vector<test::TestGlyph> glyphs;
        // The letters a to z are the font's only glyphs, so the tests that check widths use texts
        // made of letters alone: "abc" is 30 wide.
        for (char letter = 'a'; letter <= 'z'; ++letter)
            glyphs.push_back({static_cast<std::uint32_t>(letter), 0, 0, 10, 10, 0, 0, 10});
        test::TestFonts::addDrawable("caption", 10, 10, glyphs);
        configuration_["caption_ftype"] = "caption";
        configuration_["caption_font"] = "10";
        // The fixture keeps the same pointers as the cursor, so a test can resize a piece and read
        // what it noted.
        Cursor::leftCaption_ = left_ = new Piece(20, 30);
        Cursor::midCaption_ = mid_ = new Piece(16, 30);
        Cursor::rightCaption_ = right_ = new Piece(20, 30);
        // With zero offsets the expected positions follow from the pointer, the piece sizes and
        // the text width alone.
        Cursor::leftOffset_ = Vector2d(0, 0);
        Cursor::rightOffset_ = Vector2d(0, 0);
        Cursor::midOffset_ = Vector2d(0, 0);
        Cursor::textOffset_ = Vector2d(0, 0);
        lamp_ = addObject(*room_, "lamp", 100, 100);
        // The caption is looked up by the object's name, so the key has to equal the name given to
        // addObject.
        StringManager::instance().strings_["lamp"] = "oil lamp";
    }

    // Hovers the lamp at the point and lets one frame show the caption.
    void captionAt(int x, int y, const std::string& text)
    {
        StringManager::instance().strings_["lamp"] = text;
        Cursor::mouseX_ = x;
        Cursor::mouseY_ = y;
        Cursor::hoveredObject_ = lamp_;
        // One frame is enough because no fade time is configured here, which brings the caption to
        // full opacity at once.
        Cursor::update(20);
        // Cleared just before the draw, so that drawn_ holds the positions of this draw only.
        for (Piece* piece : {left_, mid_, right_})
            piece->drawn_.clear();
        Cursor::draw();
    }

    Piece* left_ = nullptr;
    Piece* mid_ = nullptr;
    Piece* right_ = nullptr;
    test::ProbeObject* lamp_ = nullptr;
};

TEST_F(CursorCaption, NamesOnlyWhatThePlayerMayUseAndNeedNotFind)
{
    struct Case {
        const char* what;
        std::uint64_t clearedFlags;
        // The object is then entered in a hidden set while hiddenActive_ stays false: belonging to
        // a set is enough to withhold the name, even with the list closed.
        bool inHiddenSet;
        bool named;
        const char* expected;
    };
    const Case cases[] = {
        {"a usable object", 0, false, true, "oil lamp"},
        {"not sensitive", FLAG_SENSITIVE, false, true, ""},
        {"not visible", FLAG_VISIBLE, false, true, ""},
        {"not enabled", FLAG_ENABLED, false, true, ""},
        {"one to find, list closed", 0, true, true, ""},
        {"no entry in the string table", 0, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the flags that the previous row cleared; each row is meant to lack at most one
        // of them.
        lamp_->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
        lamp_->clearFlags(c.clearedFlags);
        Hidden& hidden = SceneManager::getHidden();
        hidden.repo_.clear();
        if (c.inHiddenSet) {
            HiddenSet& set = hidden.repo_["find"];
            set.items_.emplace_back();
            set.items_.back().objects_.push_back(HiddenObject{lamp_, true});
        }
        // Emptied for each row, so that the last one really has no entry for the lamp and must
        // give an empty caption rather than its name.
        StringManager::instance().strings_.clear();
        if (c.named)
            StringManager::instance().strings_["lamp"] = "oil lamp";
        // A caption keeps its old text while it fades out. Without this reset, a row that expects
        // no text could see that of the row before.
        Cursor::captionText_.clear();
        Cursor::captionAlpha_ = 0.0f;
        Cursor::hoveredObject_ = lamp_;
        Cursor::update(20);
        EXPECT_EQ(Cursor::captionText_, c.expected);
    }
    // The set holds a plain pointer to the lamp, which should not stay there after the test.
    SceneManager::getHidden().repo_.clear();
}

TEST_F(CursorCaption, FadesInAndOutKeepingTheTextUntilItIsGone)
{
    // A frame of 20 ms moves the opacity by 20 / 100 = 0.2 on the way in and by 20 / 50 = 0.4 on
    // the way out.
    configuration_["caption_decay_on"] = "100";
    configuration_["caption_decay_off"] = "50";
    Cursor::hoveredObject_ = lamp_;
    // The repeated 1.0 checks that the opacity stops at full instead of going on to 1.2.
    const float fadeIn[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
    for (float alpha : fadeIn) {
        Cursor::update(20);
        EXPECT_FLOAT_EQ(Cursor::captionAlpha_, alpha);
    }
    Cursor::hoveredObject_ = nullptr;
    Cursor::update(20);
    EXPECT_FLOAT_EQ(Cursor::captionAlpha_, 0.6f);
    EXPECT_EQ(Cursor::captionText_, "oil lamp") << "the old text fades with the box";
    Cursor::update(20);
    // The opacity runs 1.0, 0.6, 0.2 and would then be -0.2; it is held at 0, and at that point
    // the text is dropped.
    Cursor::update(20);
    EXPECT_FLOAT_EQ(Cursor::captionAlpha_, 0.0f);
    EXPECT_EQ(Cursor::captionText_, "");

    configuration_.erase("caption_decay_on");
    Cursor::hoveredObject_ = lamp_;
    Cursor::update(20);
    EXPECT_FLOAT_EQ(Cursor::captionAlpha_, 1.0f) << "no fade time: at once";
}

TEST_F(CursorCaption, TheBoxFollowsThePointerAndStaysOnScreen)
{
    struct Case {
        const char* what;
        int x, y;
        // Centres of the pieces, not corners. A pointer at 400, 300 puts the box's corner at 430,
        // 330, which is 30 away each way; half of a 20 by 30 piece more gives 440, 345.
        double leftX, boxY, rightX;
    };
    // "abc" is 30 wide: the end pieces (20 wide) leave a gap of 10 that one middle piece
    // fills, so the right piece sits 16 after the left piece's right edge, and the box is
    // 20 + 16 + 20 wide. At the right edge the whole box stays on the screen, the middle
    // piece that reaches past the text included.
    const Case cases[] = {
        {"below right of the pointer", 400, 300, 440, 345, 440 + 10 + 16 + 10},
        {"above it near the bottom", 400, 730, 440, 685, 440 + 10 + 16 + 10},
        {"against the left edge", -60, 300, 10, 345, 10 + 10 + 16 + 10},
        {"against the right edge", 1000, 300, 1024 - 56 + 10, 345, 1024 - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        captionAt(c.x, c.y, "abc");
        // Stops here if a piece was not drawn, as the lines below read its first entry.
        ASSERT_EQ(left_->drawn_.size(), 1u);
        ASSERT_EQ(right_->drawn_.size(), 1u);
        EXPECT_DOUBLE_EQ(left_->drawn_[0].x_, c.leftX);
        EXPECT_DOUBLE_EQ(left_->drawn_[0].y_, c.boxY);
        EXPECT_DOUBLE_EQ(right_->drawn_[0].x_, c.rightX);
        EXPECT_DOUBLE_EQ(right_->drawn_[0].y_, c.boxY);
    }
}

TEST_F(CursorCaption, MiddlePiecesFillTheGapBetweenTheEnds)
{
    struct Case {
        const char* text;
        double midWidth;
        // The gap divided by the middle width, rounded up: 60 / 16 = 3.75 gives 4. With the
        // smallest positive double the quotient overflows to infinity, so the number has to be
        // capped before it can serve as a count.
        std::size_t middles;
    };
    // The end pieces' inner edges lie 20 apart less than the text's width.
    const Case cases[] = {
        {"a", 16, 0},           // shorter than the ends: they meet
        {"ab", 16, 0},          // exactly as long: no gap
        {"abc", 16, 1},         // gap 10
        {"abcdefgh", 16, 4},    // gap 60: three whole pieces and one more
        {"abcdefgh", 0, 0},     // a middle piece without width cannot fill anything
        // A middle piece of almost no width: no more pieces than the widest screen has pixels.
        {"abcdefgh", std::numeric_limits<double>::denorm_min(), 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.midWidth));
        mid_->setWidth(c.midWidth);
        captionAt(400, 300, c.text);
        EXPECT_EQ(mid_->drawn_.size(), c.middles);
        ASSERT_EQ(right_->drawn_.size(), 1u);
        // From the left piece's centre at 440, half its width leads to its edge at 450; then come
        // the middle pieces and half the right piece. Four middles give 440 + 10 + 64 + 10 = 524.
        EXPECT_DOUBLE_EQ(right_->drawn_[0].x_, 440 + 10 + c.middles * c.midWidth + 10);
        // The middles stand edge to edge from 450, each placed by its centre: with a width of 16
        // that is 458, 474, 490 and 506.
        for (std::size_t i = 0; i < mid_->drawn_.size(); ++i)
            EXPECT_DOUBLE_EQ(mid_->drawn_[i].x_, 450 + (i + 0.5) * c.midWidth);
    }
}

TEST_F(CursorCaption, TheDimmedScreenHidesTheBoxExceptInAZoom)
{
    SceneManager::dimCoef_ = SceneManager::DEFAULT_DIM_MAX;
    // Makes sure that the box is hidden by the dimming level itself, at a point where
    // isDimmedOut() still reports false.
    ASSERT_FALSE(SceneManager::isDimmedOut());
    captionAt(400, 300, "abc");
    EXPECT_THAT(left_->drawn_, IsEmpty());
    // Only the screen's type changes; the dimming stays as it was, so the box returns because of
    // the zoom.
    room_->setType(Scene::OT_ZOOM);
    captionAt(400, 300, "abc");
    EXPECT_EQ(left_->drawn_.size(), 1u);
}

// ------------------------------------------------------------------ pointer and drag

TEST_F(CursorLayer, TheAnimationPulsesWithItsSwing)
{
    struct Case {
        const char* what;
        bool withFactors;
        // Scale at the lowest swing, at rest and at the highest swing, with straight lines between
        // them: a progress of -0.5 gives 1.0 - 0.5 * (1.0 - 0.9) = 0.95.
        Vector3d factors;
        double progress;
        float scale;
    };
    const Case cases[] = {
        {"lowest swing", true, {0.9, 1.0, 1.1}, -1.0, 0.9f},
        {"half way down", true, {0.9, 1.0, 1.1}, -0.5, 0.95f},
        {"at rest", true, {0.9, 1.0, 1.1}, 0.0, 1.0f},
        {"highest swing", true, {0.9, 1.0, 1.1}, 1.0, 1.1f},
        {"equal factors keep the scale", true, {1.0, 1.0, 1.0}, 1.0, 0.5f},
        {"no factors keep the scale", false, {}, 1.0, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the previous row's animation before a new one takes its place under the same name.
        Cursor::dispose();
        auto* animation = new SwingingAnimation();
        // A starting scale that none of the swings would produce, so an untouched scale can be
        // told from one that was set to 1.0.
        animation->setScale(0.5f);
        animation->setMoving(true);
        animation->progress_ = c.progress;
        Cursor::animation_["hand"] = {animation, Vector2d(4, 6)};
        Cursor::animMoveScaleKoef_.clear();
        if (c.withFactors)
            Cursor::animMoveScaleKoef_["hand"] = c.factors;
        Cursor::setAnimation("hand");
        Cursor::mouseX_ = 100;
        Cursor::mouseY_ = 50;
        // The draw places the animation at the pointer plus its registered offset: 100 + 4 and 50
        // + 6.
        Cursor::draw();
        EXPECT_FLOAT_EQ(animation->getScale(), c.scale);
        EXPECT_EQ(animation->getX(), 104.0);
        EXPECT_EQ(animation->getY(), 56.0);
    }
}

TEST_F(CursorLayer, AHeldHandleKeepsToItsPathWhileAnItemFollowsThePointer)
{
    Handle handle;
    Cursor::heldObject_ = &handle;
    int x = 620;
    int y = 340;
    // The coordinates are passed by reference, and the cursor writes the constrained point back
    // into them for the caller.
    Cursor::onMouseMove(x, y);
    EXPECT_EQ(x, 500) << "the constrained point, truncated";
    EXPECT_EQ(y, 100);
    EXPECT_EQ(Cursor::getMouseX(), 500);
    ASSERT_EQ(handle.dragged_.size(), 1u);
    EXPECT_EQ(handle.dragged_[0].x_, 500.0);

    handle.takesDrops_ = false;
    // Both are set again because the first move overwrote them with 500 and 100.
    x = 620;
    y = 340;
    Cursor::onMouseMove(x, y);
    EXPECT_EQ(x, 620) << "an item is not constrained";
    EXPECT_EQ(y, 340);
    // The handle lives on the stack, so the static pointer to it is dropped while it still exists.
    Cursor::heldObject_ = nullptr;
}

// ------------------------------------------------------------------ system pointer

TEST_F(CursorLayer, TheSystemPointerMovesOnlyWhenItSwitchesInFullScreen)
{
    struct Case {
        const char* what;
        bool fullScreen;
        bool from;
        bool to;
        bool moves;
        // Where the pointer must land: the stored window position when shown, or half of the 1280
        // by 800 window when hidden. Rows without a move leave it at zero, and it is not compared.
        int x, y;
    };
    const Case cases[] = {
        {"shown in full screen: back to its window place", true, false, true, true, 130, 90},
        {"hidden in full screen: to the window's centre", true, true, false, true, 640, 400},
        {"shown again: no move", true, true, true, false, 0, 0},
        {"hidden again: no move", true, false, false, false, 0, 0},
        {"shown in a window", false, false, true, false, 0, 0},
        {"hidden in a window", false, true, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenMode mode;
        mode.windowWidth = 1280;
        mode.windowHeight = 800;
        mode.fullScreen = c.fullScreen;
        renderer_->setDeviceMode(mode);
        // Written directly, because going through showSystemCursor() could itself move the
        // pointer.
        Cursor::systemCursor_ = c.from;
        Cursor::setWindowX(130);
        Cursor::setWindowY(90);
        // The number of moves keeps running across the rows, so each row compares against its own
        // starting value.
        const std::uint64_t before = platform::pointerWarps();
        Cursor::showSystemCursor(c.to);
        EXPECT_EQ(Cursor::isSystemCursor(), c.to);
        EXPECT_EQ(platform::pointerWarps() - before, c.moves ? 1u : 0u);
        if (c.moves) {
            EXPECT_EQ(platform::lastPointerWarp().x, c.x);
            EXPECT_EQ(platform::lastPointerWarp().y, c.y);
        }
    }
    Cursor::systemCursor_ = false;
}

TEST_F(CursorLayer, AnAnimationShowsItsRegisteredSystemShape)
{
    Cursor::animation_["grab"] = {new Blitable(), Vector2d()};
    Cursor::animation_["read"] = {new Blitable(), Vector2d()};
    Cursor::animation_["plain"] = {new Blitable(), Vector2d()};
    Cursor::registerSystemCursor("grab", "IDC_HAND");
    // The blank is part of the recognised name. The same name without it, registered for "plain"
    // below, is not recognised and falls back to the arrow.
    Cursor::registerSystemCursor("read", "IDC_APPSTARTING "); // the name ends in a blank
    Cursor::registerSystemCursor("plain", "IDC_APPSTARTING");
    struct Case {
        const char* animation;
        std::int32_t id;
    };
    const Case cases[] = {
        {"grab", platform::IDC_HAND}, {"read", platform::IDC_APPSTARTING}, {"plain", platform::IDC_ARROW},
        {"", platform::IDC_ARROW},    {"none", platform::IDC_ARROW},       {"unknown", platform::IDC_ARROW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        // Starting from the hand shape makes each expected arrow a real change; a call that left
        // the old shape in place would fail.
        Cursor::setAnimation("grab");
        Cursor::setAnimation(c.animation);
        EXPECT_EQ(Cursor::getSystemCursorId(), c.id);
    }
}

TEST_F(CursorLayer, SleepGivesTheLensTexturesBackOnce)
{
    textures_.writePng("lens.png", test::TestImage(4, 4));
    ASSERT_TRUE(Cursor::loadLensTexture("lens.png"));
    const std::uint64_t handle = Cursor::getLensTexture("lens.png").getHandle();
    ASSERT_NE(handle, 0u);

    Cursor::sleep();
    EXPECT_TRUE(Cursor::isSleeping());
    // The entry stays in the map with a handle of 0, which is what lets wakeUp() load the texture
    // again from its kept path.
    EXPECT_EQ(Cursor::getLensTexture("lens.png").getHandle(), 0u);
    Cursor::sleep(); // a second sleep gives nothing back twice
    Cursor::wakeUp();
    EXPECT_FALSE(Cursor::isSleeping());
    EXPECT_TRUE(Cursor::getLensTexture("lens.png").isValid());
    EXPECT_EQ(Cursor::getLensTexture("lens.png").path_, "/textures/lens.png");
    // A second wake-up must leave the cursor awake, just as a second sleep must leave it asleep.
    Cursor::wakeUp();
    EXPECT_FALSE(Cursor::isSleeping());
    Cursor::lensTexMap_.clear();
}

} // namespace
} // namespace vantor
