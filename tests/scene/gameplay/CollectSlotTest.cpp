/*
 * Tests how a slot of a close-up is hit, drawn and marked as collected, with a renderer that
 * records its calls in place of a screen. The fixture builds a close-up holding one slot and sets
 * the pictures and radii that the shared UI lends to slots. Tests then move the slot or flip its
 * flag in the close-up's collection, and read the result from the slot itself or from the recorded
 * quads. The UI and the image manager outlive a test, so they are set up afresh and cleared each
 * time.
 */
#include "scene/gameplay/CollectSlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scene/gui/UI.h"
#include "scene/logic/ObjectManager.h"
#include "scene/renderer/ImageManager.h"
#include "scene/scenes/SceneManager.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/TextureFolder.h"

namespace vantor {
namespace {

// A close-up at (400, 300) with one slot "key"; the panel's round frame is a 40 x 40 picture
// of radius 40, the cover a picture of its own, slots fully opaque 100 pixels out.
class SlotRing : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderer_ = test::CurrentRecordingRenderer::install();
        // A skip here still runs TearDown, which therefore tests the same pointer before it
        // touches anything.
        if (renderer_ == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        ObjectManager::clear();
        // The files have to exist before the UI pictures and the slot load them below.
        for (const char* name : {"frame.png", "cover.png", "key.png"})
            textures_.writePng(name, test::TestImage(40, 40));
        UI& ui = SceneManager::getUI();
        ui.clearChildren();
        ui.collectItem_ = picture("frame.png");
        ui.collectItemCover_ = picture("cover.png");
        ui.collectItemRadius_ = 40.0f;
        ui.collectSlotRadius_ = 100.0f;
        ui.collectActionRadiusMultiplier_ = 1.5f;
        collect_ = new Collect();
        collect_->setName("drawer");
        collect_->setPlacement(Vector5d(400, 300, 10, 10, 0));
        slot_ = new CollectSlot("key");
        ASSERT_TRUE(slot_->loadTexture("key.png"));
        slot_->collect_ = collect_;
        collect_->addObject(slot_, false);
        // One flag for the one slot: the collection must stay as long as the list of slots, or
        // asking it ends the process, as the death test shows.
        collect_->collection_.push_back(false);
    }
    void TearDown() override
    {
        if (renderer_ == nullptr)
            return;
        delete collect_;
        SceneManager::getUI().clearChildren();
        ImageManager::reset();
    }
    static Blitable* picture(const std::string& name)
    {
        auto* made = new Blitable(name);
        // EXPECT, not ASSERT, since a fatal assertion can only stand in a function returning void.
        EXPECT_TRUE(made->loadTexture(name));
        return made;
    }
    // The drawn quads as (texture, left, top, side, alpha of the first corner).
    struct Quad {
        std::string texture;
        float left, top, side, alpha;
    };
    std::vector<Quad> drawn()
    {
        // Quads still waiting in a batch would be absent from the recorded calls without this
        // flush.
        renderer_->flushQuads();
        std::vector<Quad> quads;
        for (const auto& call : renderer_->callsNamed("drawQuadImp")) {
            // Taking the extremes makes the result independent of the corners' order. The side is
            // the width alone; the height is not measured.
            float left = call.corners[0].x_, top = call.corners[0].y_, right = left;
            for (const Vertex& c : call.corners) {
                left = std::min(left, c.x_);
                top = std::min(top, c.y_);
                right = std::max(right, c.x_);
            }
            // With no slash in the path, rfind gives npos, and adding 1 wraps to 0, so the whole
            // name is kept.
            quads.push_back(
                {call.texturePath.substr(call.texturePath.rfind('/') + 1), left, top, right - left, call.corners[0].a_});
        }
        return quads;
    }

    test::CurrentRecordingRenderer* renderer_ = nullptr;
    test::TextureFolder textures_;
    Collect* collect_ = nullptr;
    CollectSlot* slot_ = nullptr;
};

TEST_F(SlotRing, ANewSlotIsShownDeafToNothingAndNoItem)
{
    EXPECT_EQ(slot_->getType(), 8);
    EXPECT_TRUE(slot_->isVisible());
    EXPECT_TRUE(slot_->isSensitive());
    EXPECT_FALSE(slot_->isCollectable());
    EXPECT_TRUE(slot_->onLDown(0, 0)) << "presses are swallowed";
    EXPECT_FALSE(slot_->dropOn(collect_));
}

// The hit test is round: corners of the rectangle miss; a slot placed without a size takes
// the frame picture's first.
TEST_F(SlotRing, HitTestIsTheInscribedCircle)
{
    slot_->setPlacement(Vector5d(500, 300, 0, 0, 0));
    struct Case {
        int x, y;
        bool hit;
    };
    // The radius is 20 and the edge is outside: 519 is 19 away and hits, 520 is 20 away and
    // misses. (518, 318) lies within the rectangle but about 25.5 from the centre; (486, 286) is
    // about 19.8 away.
    const Case cases[] = {{500, 300, true}, {519, 300, true}, {520, 300, false}, {518, 318, false},
                          {486, 286, true}, {481, 281, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(slot_->isInside(c.x, c.y), c.hit);
    }
    EXPECT_DOUBLE_EQ(slot_->getWidth(), 40.0) << "the frame's size";
    slot_->onMouseOver();
    EXPECT_DOUBLE_EQ(slot_->getWidth(), 60.0) << "grown while the pointer is over it";
    // 28 from the centre: outside the resting radius of 20, inside the grown one of 30.
    EXPECT_TRUE(slot_->isInside(528, 300));
    slot_->onMouseOut();
    EXPECT_DOUBLE_EQ(slot_->getWidth(), 40.0);
}

// Frame 80 x 80 and picture 56 x 56 round the slot; all three fade in with the distance
// from the close-up's centre, the cover at most to 0.9, and the cover goes once the item is
// placed.
TEST_F(SlotRing, GeometryFadingAndCover)
{
    // Opacity is the distance over the slot radius of 100, capped at 1: 20 gives 0.2, 150 gives 1.
    // Under the pointer the frame's 80 grows by the multiplier 1.5 to 120.
    struct Case {
        const char* what;
        double distance;
        bool collected;
        bool entered;
        std::vector<std::string> textures;
        float frameSide;
        float alpha;
        float coverAlpha;
    };
    const Case cases[] = {
        {"near the centre", 20, false, false, {"frame.png", "key.png", "cover.png"}, 80, 0.2f, 0.2f},
        {"half-way out", 50, false, false, {"frame.png", "key.png", "cover.png"}, 80, 0.5f, 0.5f},
        {"all the way out", 150, false, false, {"frame.png", "key.png", "cover.png"}, 80, 1.0f, 0.9f},
        {"collected", 150, true, false, {"frame.png", "key.png"}, 80, 1.0f, 0.0f},
        {"pointer over it", 150, true, true, {"frame.png", "key.png"}, 120, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Calls pile up in the recorder, so the quads of the case before would be counted again.
        renderer_->clearCalls();
        slot_->setPlacement(Vector5d(400 + c.distance, 300, 40, 40, 0));
        collect_->collection_[0] = c.collected;
        slot_->setEntered(c.entered);
        EXPECT_TRUE(slot_->draw(nullptr));
        const std::vector<Quad> quads = drawn();
        std::vector<std::string> textures;
        for (const Quad& q : quads)
            textures.push_back(q.texture);
        // Fatal on a mismatch, because the checks below index the first two quads.
        ASSERT_EQ(textures, c.textures);
        EXPECT_FLOAT_EQ(quads[0].side, c.frameSide);
        EXPECT_FLOAT_EQ(quads[0].left, static_cast<float>(400 + c.distance - c.frameSide / 2));
        // The picture is the square inscribed in the frame's circle, cut to whole pixels: 80 gives
        // 56.57, so 56, and 120 gives 84.85, so 84.
        EXPECT_FLOAT_EQ(quads[1].side, std::trunc(std::sqrt(2.0f) * c.frameSide / 2));
        EXPECT_NEAR(quads[0].alpha, c.alpha, 1e-3);
        EXPECT_NEAR(quads[1].alpha, c.alpha, 1e-3);
        if (quads.size() > 2) {
            EXPECT_NEAR(quads[2].alpha, c.coverAlpha, 1e-3);
        }
        EXPECT_FLOAT_EQ(SceneManager::getUI().collectItem_->getOpacity(), 1.0f) << "the shared frame is put back";
    }
}

// A slot may stand as far off as placements go: its frame is kept in 16 bits, as every screen
// rectangle is, without a float turned past their range.
TEST_F(SlotRing, ASlotFarOffDrawsItsFrameWhereSixteenBitsKeepIt)
{
    for (const double x : {1.0e6, -1.0e6, 1.0e9, -1.0e9}) {
        SCOPED_TRACE(x);
        renderer_->clearCalls();
        slot_->setPlacement(Vector5d(x, 300, 40, 40, 0));
        EXPECT_TRUE(slot_->draw(nullptr));
        const std::vector<Quad> quads = drawn();
        ASSERT_FALSE(quads.empty());
        // The cast goes through int, which holds all four values, and only then drops to 16 bits,
        // where it wraps: 1000000 - 40 = 999960 becomes 16920, and -1000040 becomes -17000.
        EXPECT_FLOAT_EQ(quads[0].left, static_cast<Sint16>(static_cast<int>(x) - 40));
    }
}

TEST_F(SlotRing, CollectedAsksTheCloseUpByName)
{
    EXPECT_FALSE(collect_->isCollected("key"));
    collect_->collection_[0] = true;
    EXPECT_TRUE(collect_->isCollected("key"));
    // An unknown name answers false even while the only flag is set, so the flag is looked up
    // through the slot's name.
    EXPECT_FALSE(collect_->isCollected("ghost"));
}

using SlotRingDeathTest = SlotRing;

TEST_F(SlotRingDeathTest, ACollectionOfTheWrongSizeIsFatal)
{
    collect_->collection_.push_back(true);
    // The call runs in a child process, so its exit with code 42 leaves this one to go on to
    // TearDown.
    EXPECT_EXIT(collect_->isCollected("key"), ::testing::ExitedWithCode(42),
                "");
}

} // namespace
} // namespace vantor
