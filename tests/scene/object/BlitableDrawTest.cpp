/*
 * Draws Blitable objects through a recording renderer and checks the calls that reach it: which
 * textures are drawn and in what order, where the corners lie, and what texels, colours and
 * opacities they carry. The fixture installs the renderer, writes small pictures and builds
 * objects from them; a test then sets an object's state, draws it and reads the log back through
 * quads(), quadImages() and positions(). The log grows until clearCalls(), so a test that draws
 * several cases clears it in between. The held object, the low-performance switch, the particle
 * manager and the image manager's texel map outlive a test, so changes to them have to be undone.
 */
#include "scene/object/Blitable.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/base/LowPerformance.h"
#include "scene/effects/ParticleManager.h"
#include "scene/gui/Cursor.h"
#include "scene/renderer/ImageManager.h"
#include "scene/renderer/RendererSelection.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/PngWriter.h"
#include "support/StillEffect.h"
#include "support/TempDir.h"
#include "support/TextureFolder.h"

namespace vantor {
namespace {

using test::CurrentRecordingRenderer;
using test::RecordingRenderer;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// An effect that draws one quad with a texture named after it, so that where effects are
// drawn shows among the pictures' quads.
class QuadEffect : public test::StillEffect {
public:
    // The tag is put straight into the path and no file is loaded. It has no "/textures/" in
    // front, so quadImages() returns it unchanged.
    explicit QuadEffect(std::string tag) { texture_.path_ = std::move(tag); }
    bool doDraw() override
    {
        // One default vertex serves for all four corners, because only the texture path of the
        // recorded call is looked at.
        const Vertex v;
        getRenderer().drawQuad(v, v, v, v, texture_);
        return true;
    }
    // The copy takes the texture path along, so a cloned effect still draws under its original's
    // tag.
    std::unique_ptr<IEffects> clone() const override { return std::make_unique<QuadEffect>(*this); }

private:
    Texture texture_;
};

// TearDown runs before the members are destroyed, so the image manager is reset while the
// temporary folders still exist.
class BlitableDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // After a skip the test body does not run but TearDown still does, so TearDown must not
        // use renderer_, which is null in that case.
        renderer_ = CurrentRecordingRenderer::install();
        if (renderer_ == nullptr)
            GTEST_SKIP() << "another renderer was made first in this process";
        test::useUserDataFolder(home_);
        // Both settings are global and could still hold what an earlier test left, so each test
        // starts from known values.
        setLowPerformance(false);
        Cursor::heldObject_ = nullptr;
        // The pictures are square, so in the default 20 x 20 box of picture() keeping the aspect
        // changes nothing. Only f0 to f2 exist, which limits animated() to three frames.
        for (const char* name : {"own.png", "under.png", "over.png", "f0.png", "f1.png", "f2.png"})
            textures_.writePng(name, test::TestImage(8, 8));
        // Drops whatever the preparation recorded, so that the log begins with the test's own
        // drawing.
        renderer_->clearCalls();
    }
    void TearDown() override
    {
        // The held object is a raw pointer to something a test owns; left set, it would dangle
        // once that test's locals are gone.
        Cursor::heldObject_ = nullptr;
        ImageManager::reset();
    }

    // A visible object with the picture name, at (x, y), w x h.
    std::unique_ptr<Blitable> picture(const std::string& image, double x = 50, double y = 50, double w = 20,
                                      double h = 20)
    {
        auto object = std::make_unique<Blitable>(image);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in
        // functions returning void.
        EXPECT_TRUE(object->loadTexture(image));
        // Loading a picture can set the object's size, as AtlasRegionDrawsItsPartOfThePage shows,
        // so the placement has to come after it.
        object->setPlacement(Vector5d(x, y, w, h, 0.0));
        return object;
    }
    // An object with n frames "f0.png" ...
    std::unique_ptr<Blitable> animated(int n)
    {
        auto object = picture("own.png");
        // release() gives up ownership here, leaving the frame to the object it is added to. The
        // own picture differs from every frame, so the log tells which of them was drawn.
        for (int i = 0; i < n; ++i)
            object->addFrame(picture("f" + std::to_string(i) + ".png").release());
        return object;
    }

    // Returns a copy of the log as it stands at the call. Quads drawn later are not in it, and a
    // reference into the result must not outlive it, so tests that keep corners store the vector
    // first.
    std::vector<RecordingRenderer::Call> quads() const { return renderer_->callsNamed("drawQuadImp"); }
    // The image of each quad drawn, in order ("/textures/" left off).
    std::vector<std::string> quadImages() const
    {
        std::vector<std::string> images;
        for (const auto& call : quads()) {
            const std::string& path = call.texturePath;
            // rfind with position 0 matches only at the start of the path, and 10 is the length of
            // "/textures/": "/textures/own.png" becomes "own.png", while "pre list" stays whole.
            images.push_back(path.rfind("/textures/", 0) == 0 ? path.substr(10) : path);
        }
        return images;
    }

    CurrentRecordingRenderer* renderer_ = nullptr;
    test::TempDir home_;
    test::TextureFolder textures_;
};

// The corners of a quad as (x, y) pairs, bottom-left first.
std::vector<float> positions(const RecordingRenderer::Call& call)
{
    // Gives eight numbers, x before y, in the order bottom-left, top-left, top-right,
    // bottom-right. With y growing downwards, a 150 x 150 quad centred on (400, 300) gives 325,
    // 375, 325, 225, 475, 225, 475, 375.
    std::vector<float> out;
    for (const Vertex& v : call.corners) {
        out.push_back(v.x_);
        out.push_back(v.y_);
    }
    return out;
}

// ---------------------------------------------------------------------------- order

TEST_F(BlitableDrawTest, DrawsUnderlaysEffectsPictureAndOverlaysInOrder)
{
    // Registers the effects under names; the object refers to them by the same names further down,
    // and the flag there decides whether they come before or after the picture.
    ParticleManager::instance().addEffect("preFx", std::make_unique<QuadEffect>("pre list"));
    ParticleManager::instance().addEffect("postFx", std::make_unique<QuadEffect>("post list"));
    auto object = picture("own.png");
    object->addUnderlay(picture("under.png").release(), true);
    object->addUnderlay(picture("f0.png").release(), false); // not switched on
    // Switched on but hidden: a layer needs both the switch and its own visibility to be drawn.
    // The null entry added next must be passed over as well.
    auto* hiddenUnder = picture("f1.png").release();
    hiddenUnder->hide();
    object->addUnderlay(hiddenUnder, true);
    object->addUnderlay(nullptr, true);
    object->addOverlay(picture("over.png").release(), true);
    object->addEffect("preFx", Vector3d(), 0.0f, 0.0f, 1, 1, true);
    object->addEffect("postFx", Vector3d(), 0.0f, 0.0f, 1, 1, false);
    object->update(20);
    // Attached effects come directly to the object instead of by name. Although they are added
    // last, they are expected ahead of the named ones on both sides of the picture.
    ParticleManager::instance().attachEffect(object.get(), true, std::make_unique<QuadEffect>("attached pre"));
    ParticleManager::instance().attachEffect(object.get(), false, std::make_unique<QuadEffect>("attached post"));

    // The answer does not tell whether anything was drawn: here it is false after seven quads,
    // while the skipped objects in the next test answer true.
    EXPECT_FALSE(object->draw(nullptr)) << "without a physics body the debug view answers false";
    EXPECT_THAT(quadImages(), ElementsAre("under.png", "attached pre", "pre list", "own.png", "attached post",
                                          "post list", "over.png"));
    // The manager is shared by the whole process, so effects left in it would reach later tests.
    ParticleManager::instance().clear();
}

// Covers three reasons to skip: hidden, held by the cursor, and put to sleep in low-performance
// mode. The log is not cleared in between, so the single check at the end holds for all three.
TEST_F(BlitableDrawTest, SkippedObjectsDrawNothing)
{
    auto hidden = picture("own.png");
    hidden->hide();
    EXPECT_TRUE(hidden->draw(nullptr));

    auto held = picture("own.png");
    Cursor::heldObject_ = held.get();
    EXPECT_TRUE(held->draw(nullptr)) << "the cursor layer draws what it holds";
    Cursor::heldObject_ = nullptr;

    auto heavy = picture("own.png");
    // With "ext" set and low performance on, drawing does more than pass the object over: it also
    // leaves it asleep, which is checked after the call.
    heavy->setParam("ext", "");
    setLowPerformance(true);
    EXPECT_TRUE(heavy->draw(nullptr));
    EXPECT_TRUE(heavy->isSleeping());
    setLowPerformance(false);

    EXPECT_TRUE(quads().empty());
}

// A current frame replaces the overlay along with the own picture, which is why an overlay is
// added: exactly one quad may appear.
TEST_F(BlitableDrawTest, CurrentFrameIsDrawnInsteadOfThePicture)
{
    auto object = animated(3);
    object->addOverlay(picture("over.png").release(), true);
    object->setFrame(1);
    object->draw(nullptr);
    EXPECT_THAT(quadImages(), ElementsAre("f1.png"));

    renderer_->clearCalls();
    object->setFrame(7); // clamped to the last frame
    object->draw(nullptr);
    EXPECT_THAT(quadImages(), ElementsAre("f2.png"));
    EXPECT_EQ(object->getFrame(), 2);
}

// In blink mode the direction decides whether the blink frame shows. With animDirection_ true,
// draw leaves it out and resets the frame to -1. With it false, f0 is drawn above the overlay,
// although the first draw left no frame current.
TEST_F(BlitableDrawTest, BlinkingDrawsTheOwnPictureWithTheBlinkFrameOverIt)
{
    auto object = animated(1);
    object->addOverlay(picture("over.png").release(), true);
    object->setAnimType(Blitable::ANIM_BLINK);
    object->setFrame(0);
    object->animDirection_ = true;
    object->draw(nullptr);
    EXPECT_THAT(quadImages(), ElementsAre("own.png", "over.png"));
    EXPECT_EQ(object->getFrame(), -1);

    renderer_->clearCalls();
    object->animDirection_ = false;
    object->draw(nullptr);
    EXPECT_THAT(quadImages(), ElementsAre("own.png", "over.png", "f0.png"));
}

// Runs two rounds on one object, first the frame and then the outline. The underlay carries no
// request of its own, so it must stay an ordinary quad in both.
TEST_F(BlitableDrawTest, HighlightRequestsApplyToTheOwnPictureOnly)
{
    renderer_->enableFrames(true);
    auto object = picture("own.png");
    object->addUnderlay(picture("under.png").release(), true);
    object->setFrameHighlight(true);
    object->draw(nullptr);
    const auto frames = renderer_->callsNamed("drawQuadFrame");
    // One frame call in all shows that the underlay got none; the assertion also guards the index
    // below.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].texturePath, "/textures/own.png");

    renderer_->clearCalls();
    object->setFrameHighlight(false);
    // Switches off the plain drawing of the own picture only; the underlay is still expected among
    // the quads.
    object->setPlainDraw(false);
    object->setOutlineHighlight(true);
    renderer_->enableOutlines(true);
    object->draw(nullptr);
    EXPECT_THAT(quadImages(), ::testing::Contains("under.png"));
    EXPECT_TRUE(renderer_->callsNamed("drawQuadFrame").empty());
    EXPECT_FALSE(renderer_->callsNamed("beginMask").empty()) << "the outline is drawn";
    // The outline passes draw the silhouette, but the plain picture itself is not drawn
    // as a quad of its own before them.
    const auto all = renderer_->calls();
    // Looks at every recorded call up to the first mask, not only at quads. The check above makes
    // sure that there is a mask to stop at.
    for (const auto& call : all) {
        if (call.name == "beginMask")
            break;
        EXPECT_NE(call.texturePath, "/textures/own.png") << call.name;
    }
    renderer_->enableFrames(false);
    renderer_->enableOutlines(false);
}

// ---------------------------------------------------------------------------- the quad

TEST_F(BlitableDrawTest, QuadSizeFollowsScaleAndAspect)
{
    textures_.writePng("square.png", test::TestImage(16, 16));
    textures_.writePng("wide.png", test::TestImage(201, 200)); // aspect 1.005
    // drawnW and drawnH follow from box times scale, cut down to the picture's aspect: 300 x 150
    // at scale 2 is 600 x 300, and the largest square in it is 300 x 300. At aspect 1.005, a 100 x
    // 100 box would strictly give a height of about 99.5, but so small a difference is ignored.
    const struct {
        const char* what;
        const char* image;
        double w, h;
        float scale;
        bool preserve;
        float drawnW, drawnH;
    } cases[] = {
        {"square picture in a wide box keeps its aspect", "square.png", 300, 150, 1.0f, true, 150, 150},
        {"scale first, then the aspect", "square.png", 300, 150, 2.0f, true, 300, 300},
        {"tall box", "square.png", 100, 300, 1.0f, true, 100, 100},
        {"without preserving, the box", "square.png", 300, 150, 1.0f, false, 300, 150},
        {"within the tolerance, unchanged", "wide.png", 100, 100, 1.0f, true, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        renderer_->clearCalls();
        auto object = picture(c.image, 400, 300, c.w, c.h);
        object->setScale(c.scale);
        object->setPreserveAspect(c.preserve);
        object->draw(nullptr);
        ASSERT_EQ(quads().size(), 1u);
        // The placement's x and y are the centre of the quad, so each side lies half the drawn
        // size away from (400, 300).
        const float hw = c.drawnW / 2;
        const float hh = c.drawnH / 2;
        EXPECT_THAT(positions(quads()[0]),
                    ElementsAre(400 - hw, 300 + hh, 400 - hw, 300 - hh, 400 + hw, 300 - hh, 400 + hw, 300 + hh));
    }
}

// The clip rectangle takes over from the placement: neither the centre (500, 500) nor the angle of
// 1 shows. Its far sides are 10 + 100 = 110 and 20 + 50 = 70.
TEST_F(BlitableDrawTest, ClipRectanglePlacesThePictureUnturned)
{
    auto object = picture("own.png", 500, 500, 8, 8);
    object->setAngle(1.0);
    const SDL_Rect clip{10, 20, 100, 50};
    object->setPreserveAspect(false);
    object->draw(&clip);
    ASSERT_EQ(quads().size(), 1u);
    EXPECT_THAT(positions(quads()[0]), ElementsAre(10, 70, 10, 20, 110, 20, 110, 70));
}

// Brightness scales the colours but not the opacity: 200, 100, 50 times 0.5 gives 100, 50, 25 on
// the 0 to 255 scale, while alpha is divided by 255, so 102 becomes 0.4.
TEST_F(BlitableDrawTest, VerticesCarryTexelsColourBrightnessAndOpacity)
{
    auto object = picture("own.png");
    object->setColor(RGBQUAD(200.0f, 100.0f, 50.0f, 102.0f));
    object->setBrightness(0.5f);
    object->draw(nullptr);
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 1u);
    const auto& corners = drawn[0].corners;
    const Texture& t = object->getTexture();
    // Listed in the corner order of the quad: bottom-left takes the left u and the lower v, then
    // top-left, top-right and bottom-right.
    const float texels[4][2] = {{t.txo_, t.tyc_}, {t.txo_, t.tyo_}, {t.txc_, t.tyo_}, {t.txc_, t.tyc_}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(corners[i].u_, texels[i][0]);
        EXPECT_FLOAT_EQ(corners[i].v_, texels[i][1]);
        EXPECT_FLOAT_EQ(corners[i].r_, 100.0f);
        EXPECT_FLOAT_EQ(corners[i].g_, 50.0f);
        EXPECT_FLOAT_EQ(corners[i].b_, 25.0f);
        EXPECT_FLOAT_EQ(corners[i].a_, 0.4f);
    }
    const auto names = renderer_->recorder().callNames();
    // The texture mode has to be set directly after default blending is switched on, so the
    // position in the list of names is compared, not mere presence.
    const auto blend = std::find(names.begin(), names.end(), "enableDefaultBlending");
    ASSERT_NE(blend, names.end());
    EXPECT_EQ(*(blend + 1), "setTextureMode");
    EXPECT_EQ(renderer_->callsNamed("setTextureMode")[0].values, std::vector<double>{1.0});
}

// Three separate reasons for no quad: zero opacity, zero height, and no texture. The last object
// is given a real size, so that the lack of a texture is what stops it.
TEST_F(BlitableDrawTest, TransparentOrEmptyPicturesDrawNoQuad)
{
    auto clear = picture("own.png");
    clear->setOwnOpacity(0.0f);
    clear->draw(nullptr);
    auto flat = picture("own.png", 50, 50, 20, 0);
    flat->draw(nullptr);
    Blitable bare("bare");
    bare.setPlacement(Vector5d(10, 10, 10, 10, 0));
    bare.draw(nullptr);
    EXPECT_TRUE(quads().empty());
}

TEST_F(BlitableDrawTest, TurnedPictureTurnsAboutTheObjectsPoint)
{
    auto object = picture("own.png", 100, 100, 20, 10);
    // Otherwise the square picture would be narrowed to 10 x 10 in the 20 x 10 box, and the
    // expected corners would not apply.
    object->setPreserveAspect(false);
    object->setAngle(std::numbers::pi / 2);
    object->draw(nullptr);
    ASSERT_EQ(quads().size(), 1u);
    const std::vector<float> p = positions(quads()[0]);
    // Left-bottom (90, 105) turns a quarter to (95, 90), and so on round the corners.
    const float expected[] = {95, 90, 105, 90, 105, 110, 95, 110};
    // Compared with a margin, because the cosine of pi / 2 is not exactly zero in floating point.
    // An offset (dx, dy) from the centre turns into (-dy, dx): (-10, 5) becomes (-5, -10).
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(p[i], expected[i], 1e-4) << i;
}

TEST_F(BlitableDrawTest, AtlasRegionDrawsItsPartOfThePage)
{
    textures_.writePng("page.png", test::TestImage(8, 4));
    // Maps a name with no file of its own onto the region at (4, 0), 4 wide and 2 high, of the 8 x
    // 4 page. The object takes its size from the region, not from the page.
    ImageManager::texelMap_["icon.png"] = TexMapping{"page.png", 4.0f, 0.0f, 4.0f, 2.0f};
    Blitable object("icon");
    ASSERT_TRUE(object.loadTexture("icon.png"));
    EXPECT_EQ(object.getWidth(), 4.0);
    EXPECT_EQ(object.getHeight(), 2.0);
    object.setX(10);
    object.setY(10);
    object.draw(nullptr);
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 1u);
    const auto& c = drawn[0].corners;
    EXPECT_EQ(quads()[0].texturePath, "/textures/page.png");
    // Corners 1 and 3 are top-left and bottom-right, enough to fix both ranges: u runs from 4/8 to
    // 8/8 and v from 0/4 to 2/4.
    EXPECT_FLOAT_EQ(c[1].u_, 0.5f);
    EXPECT_FLOAT_EQ(c[1].v_, 0.0f);
    EXPECT_FLOAT_EQ(c[3].u_, 1.0f);
    EXPECT_FLOAT_EQ(c[3].v_, 0.5f);
    EXPECT_THAT(positions(quads()[0]), ElementsAre(8, 11, 8, 9, 12, 9, 12, 11));
}

// ---------------------------------------------------------------------------- opacity

TEST_F(BlitableDrawTest, BlendWithoutFramesPulsesTheOpacity)
{
    // The object has no frames, so the blend acts on the own picture: progress 0.5 lies half-way
    // between 0.2 and 0.6, which gives 0.4.
    auto object = picture("own.png");
    object->setBlendType(Blitable::BLEND_SEQ);
    object->minOpacity_ = 0.2f;
    object->maxOpacity_ = 0.6f;
    object->setAnimProgress(0.5f);
    object->draw(nullptr);
    ASSERT_EQ(quads().size(), 1u);
    EXPECT_FLOAT_EQ(quads()[0].corners[0].a_, 0.4f);
}

// The opacity each drawn picture had, by image.
std::map<std::string, float> drawnOpacities(const std::vector<RecordingRenderer::Call>& quads)
{
    // Keyed by image, so a picture drawn twice counts once with its last opacity. Corner 0 speaks
    // for the whole quad, and the fixed cut of 10 needs paths that begin with "/textures/".
    std::map<std::string, float> opacities;
    for (const auto& call : quads)
        opacities[call.texturePath.substr(10)] = call.corners[0].a_;
    return opacities;
}

TEST_F(BlitableDrawTest, CrossFadeBetweenFrames)
{
    using Opacities = std::map<std::string, float>;
    // Between two positions t runs from 0 to 1. Parallel moves both pictures at once: at 0.375, t
    // is 0.5 and each has 0.2 + 0.5 x 0.6 = 0.5. Sequential raises the next picture only in the
    // second half: at 0.4375, t is 0.75, half-way up that rise, again 0.5. Past frame 2, at 0.75,
    // the own picture has position 1.
    const struct {
        const char* what;
        int blend;
        float progress;
        int frame;
        bool forwards;
        bool stopLastFrame;
        Opacities drawn;
    } cases[] = {
        // Three frames: slots of 0.25; frame 0 sits at 0.25, frame 1 at 0.5.
        {"seq at the middle: both at the lowest opacity", Blitable::BLEND_SEQ, 0.375f, 0, true, false,
         {{"f0.png", 0.2f}, {"f1.png", 0.2f}}},
        {"seq past the middle: the next frame rises", Blitable::BLEND_SEQ, 0.4375f, 0, true, false,
         {{"f0.png", 0.2f}, {"f1.png", 0.5f}}},
        {"parallel on a frame's position: that frame in full", Blitable::BLEND_PARALLEL, 0.25f, 0, true, false,
         {{"f0.png", 0.8f}, {"f1.png", 0.2f}}},
        {"backwards: from the frame before to the current", Blitable::BLEND_PARALLEL, 0.375f, 1, false, false,
         {{"f0.png", 0.5f}, {"f1.png", 0.5f}}},
        {"past the last frame the own picture fades in", Blitable::BLEND_PARALLEL, 0.875f, 2, true, false,
         {{"f2.png", 0.5f}, {"own.png", 0.5f}}},
        {"unless the last frame is kept", Blitable::BLEND_PARALLEL, 0.875f, 2, true, true, {{"f2.png", 0.5f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        renderer_->clearCalls();
        auto object = animated(3);
        object->setBlendType(c.blend);
        object->minOpacity_ = 0.2f;
        object->maxOpacity_ = 0.8f;
        object->setAnimProgress(c.progress);
        object->setFrame(c.frame);
        object->animDirection_ = c.forwards;
        object->stopLastFrame_ = c.stopLastFrame;
        object->draw(nullptr);
        const Opacities drawn = drawnOpacities(quads());
        // The loop below goes through the expected pictures only, so an extra one drawn would show
        // up just here.
        ASSERT_EQ(drawn.size(), c.drawn.size());
        for (const auto& [image, opacity] : c.drawn) {
            ASSERT_EQ(drawn.count(image), 1u) << image;
            EXPECT_NEAR(drawn.at(image), opacity, 1e-5) << image;
        }
    }
}

// ---------------------------------------------------------------------------- grid effects

TEST_F(BlitableDrawTest, GridEffectsCutThePictureIntoCells)
{
    // Cell counts are whole divisions of the drawn size: 20 / 5 by 10 / 5 is 4 x 2 = 8, and 4 / 5
    // leaves no column at all. The caps show in 600 x 300, which would give 200 x 100 shake cells,
    // and in a height of 600, which would give 200 strips.
    const struct {
        const char* what;
        int effect;
        double w, h;
        std::size_t cells;
    } cases[] = {
        {"checker, 20 x 10 in cells of 5", Blitable::DRAW_EFFECT_CHECKER, 20, 10, 8},
        {"checker narrower than a cell draws nothing", Blitable::DRAW_EFFECT_CHECKER, 4, 10, 0},
        {"shake, 9 x 6 in cells of 3", Blitable::DRAW_EFFECT_SHAKE, 9, 6, 6},
        {"shake caps at 50 x 50", Blitable::DRAW_EFFECT_SHAKE, 600, 300, 2500},
        {"strips, one column", Blitable::DRAW_EFFECT_STRIPS, 100, 12, 4},
        {"strips cap at 50", Blitable::DRAW_EFFECT_STRIPS, 100, 600, 50},
        {"leaning strips have no cap of 50", Blitable::DRAW_EFFECT_LEAN, 100, 600, 200},
        {"any other kind: one quad", 3, 100, 600, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        renderer_->clearCalls();
        auto object = picture("own.png", 100, 100, c.w, c.h);
        // Keeping the aspect would shrink the square picture to 10 x 10 in the first case and give
        // 4 cells instead of 8.
        object->setPreserveAspect(false);
        object->setDrawEffect(c.effect);
        object->draw(nullptr);
        EXPECT_EQ(quads().size(), c.cells);
    }
}

TEST_F(BlitableDrawTest, UndistortedCheckerCellsTileThePicture)
{
    auto object = picture("own.png", 10, 5, 20, 10); // from (0, 0) to (20, 10)
    object->setPreserveAspect(false);
    object->setDrawEffect(Blitable::DRAW_EFFECT_CHECKER);
    object->draw(nullptr);
    ASSERT_EQ(quads().size(), 8u);
    // Column by column, each from the top: the first two cells are (0..5, 0..5) and
    // (0..5, 5..10), then the next column.
    EXPECT_THAT(positions(quads()[0]), ElementsAre(0, 5, 0, 0, 5, 0, 5, 5));
    EXPECT_THAT(positions(quads()[1]), ElementsAre(0, 10, 0, 5, 5, 5, 5, 10));
    EXPECT_THAT(positions(quads()[2]), ElementsAre(5, 5, 5, 0, 10, 0, 10, 5));
    // The texels are divided in the same way as the positions. Quad 7 is the bottom cell of the
    // last column and so ends at the picture's far texels; quad 2 opens the second of four
    // columns, a quarter of the way across.
    const Texture& t = object->getTexture();
    EXPECT_FLOAT_EQ(quads()[7].corners[2].u_, t.txc_);
    EXPECT_FLOAT_EQ(quads()[7].corners[0].v_, t.tyc_);
    EXPECT_FLOAT_EQ(quads()[2].corners[1].u_, t.txo_ + (t.txc_ - t.txo_) / 4);
}

TEST_F(BlitableDrawTest, DistortionsMoveTheCellsByTheirStrength)
{
    const struct {
        const char* what;
        int effect;
        std::vector<std::vector<float>> cells; // the first cells' corners
    } cases[] = {
        // 10 x 6 from (0, 0): cells of 3 (3 columns, 2 rows), shifted by 15 q = 3.
        {"shake: x by column, y by cell", Blitable::DRAW_EFFECT_SHAKE,
         {{3, 6, 3, 3, 6.333333f, 3, 6.333333f, 6}, {3, 3, 3, 0, 6.333333f, 0, 6.333333f, 3},
          {0.333333f, 6, 0.333333f, 3, 3.666667f, 3, 3.666667f, 6}}},
        // Strips of 3: bottom right and top left by 3 q = 0.6, alternating.
        {"strips: bottom right, top left", Blitable::DRAW_EFFECT_STRIPS,
         {{0.6f, 3, -0.6f, 0, 9.4f, 0, 10.6f, 3}, {-0.6f, 6, 0.6f, 3, 10.6f, 3, 9.4f, 6}}},
        // Cells of 5 x 6 (2 x 1), sides out by 8 q = 1.6, then in.
        {"checker: grow, shrink", Blitable::DRAW_EFFECT_CHECKER,
         {{-1.6f, 7.6f, -1.6f, -1.6f, 6.6f, -1.6f, 6.6f, 7.6f}, {6.6f, 4.4f, 6.6f, 1.6f, 8.4f, 1.6f, 8.4f, 4.4f}}},
        // Strips of 3: left ends down, right ends up by 10 q = 2.
        {"lean", Blitable::DRAW_EFFECT_LEAN, {{0, 5, 0, 2, 10, -2, 10, 1}, {0, 8, 0, 5, 10, 1, 10, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        renderer_->clearCalls();
        auto object = picture("own.png", 5, 3, 10, 6);
        object->setPreserveAspect(false);
        object->setDrawEffect(c.effect);
        // This 0.2 is the q of the table. Traced for shake: cell 0 moves by (+3, +3), cell 1 below
        // it by (+3, -3), and cell 2, in the next column, by (-3, +3). Its left side thus goes
        // from 3.333 to 0.333, as a column is 10 / 3 wide.
        object->setDrawEffectProgress(0.2f);
        object->draw(nullptr);
        // At least as many, since the table lists only the leading cells: shake draws six and
        // compares three.
        ASSERT_GE(quads().size(), c.cells.size());
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            const std::vector<float> got = positions(quads()[i]);
            for (std::size_t k = 0; k < 8; ++k)
                EXPECT_NEAR(got[k], c.cells[i][k], 1e-4) << "cell " << i << " value " << k;
        }
    }
}

// ---------------------------------------------------------------------------- lens

TEST_F(BlitableDrawTest, LensDrawsThePictureWithTheLensAroundThePointer)
{
    textures_.writePng("lens.png", test::TestImage(20, 40));
    auto object = picture("own.png", 50, 50, 20, 20);
    // With the scale applied the quad would span 20 to 80; the corners expected below stay at 40
    // to 60 and unturned.
    object->setScale(3.0f); // not applied under the lens
    object->setAngle(0.7);
    object->setParam("lens", "lens.png");
    ASSERT_TRUE(object->isLensActivated());
    Cursor::mouseX_ = 45;
    Cursor::mouseY_ = 60;
    object->draw(nullptr);

    // Other calls are filtered out, so only the order of these five relative to one another is
    // fixed.
    std::vector<std::string> lensCalls;
    for (const auto& call : renderer_->calls())
        if (call.name == "flushQuadsImp" || call.name == "bindTexture" || call.name == "beginLens" ||
            call.name == "drawLensQuad" || call.name == "endLens")
            lensCalls.push_back(call.name);
    EXPECT_THAT(lensCalls, ElementsAre("flushQuadsImp", "bindTexture", "beginLens", "drawLensQuad", "endLens"));
    EXPECT_TRUE(quads().empty());
    const auto bind = renderer_->callsNamed("bindTexture")[0];
    EXPECT_EQ(bind.texturePath, "/textures/own.png");
    EXPECT_EQ(bind.values, std::vector<double>{1.0});

    const auto lens = renderer_->callsNamed("drawLensQuad")[0];
    EXPECT_EQ(lens.texturePath, "/textures/lens.png");
    EXPECT_EQ(lens.values, std::vector<double>{0.0});
    EXPECT_THAT(positions(lens), ElementsAre(40, 60, 40, 40, 60, 40, 60, 60));
    // The lens (20 x 40) centred on (45, 60) spans x 35..55, y 40..80.
    EXPECT_FLOAT_EQ(lens.corners[0].u_, 0.25f);
    EXPECT_FLOAT_EQ(lens.corners[0].v_, 0.5f);
    EXPECT_FLOAT_EQ(lens.corners[2].u_, 1.25f);
    EXPECT_FLOAT_EQ(lens.corners[2].v_, 0.0f);

    // The closing call has the same corners as the lens quad but the picture's own texels, so the
    // two quads cover the same area.
    const auto plain = renderer_->callsNamed("endLens")[0];
    EXPECT_THAT(positions(plain), ElementsAre(40, 60, 40, 40, 60, 40, 60, 60));
    EXPECT_FLOAT_EQ(plain.corners[0].u_, object->getTexture().txo_);
    EXPECT_FLOAT_EQ(plain.corners[0].v_, object->getTexture().tyc_);
    EXPECT_FLOAT_EQ(plain.corners[0].a_, 1.0f);

    object->setParam("lens", "none");
    EXPECT_FALSE(object->isLensActivated());
    EXPECT_EQ(object->getLensName(), "");
}

TEST_F(BlitableDrawTest, LensOnAnEmptyObjectDrawsThePlainPicture)
{
    textures_.writePng("lens.png", test::TestImage(20, 20));
    auto object = picture("own.png", 50, 50, 20, 20);
    object->setParam("lens", "lens.png");
    // Calls drawLens directly, first with zero width and then with a full size, so the single lens
    // quad counted below comes from the second call.
    object->drawLens(Vector5d(50, 50, 0, 20, 0));
    object->drawLens(Vector5d(50, 50, 20, 20, 0));
    EXPECT_TRUE(quads().empty()) << "a zero-sized placement draws nothing either way";
    EXPECT_EQ(renderer_->callsNamed("drawLensQuad").size(), 1u);
}

TEST_F(BlitableDrawTest, LensWithoutAValidLensTextureEndsTheProgram)
{
    auto object = picture("own.png");
    // Sets name and switch separately, without loading anything, unlike the "lens" property, which
    // loads the texture as well. Drawing therefore finds the lens active but without a usable
    // texture.
    object->setLensName("never-loaded.png");
    object->setLensActivated(true);
    const std::string out = home_.file("stdout.txt");
    // The block runs in a child process. EXPECT_EXIT can match only stderr, so stdout goes to a
    // file that the parent reads afterwards. Exit code 1 would mean that the redirection failed
    // and 0 that draw returned, so neither passes for 42.
    EXPECT_EXIT(
        {
            if (std::freopen(out.c_str(), "w", stdout) == nullptr)
                std::exit(1);
            object->draw(nullptr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(42), "");
    EXPECT_EQ(test::readWholeFile(out), "CRITICAL ERROR: lens texture is invalid\n");
}

} // namespace
} // namespace vantor
