// The Direct3D particle renderer on the software device: the quads it draws (texture
// rectangle, atlas cells, tint, both blendings, rotation) in one draw call per group, and
// its particle texture's use count through texture changes, copies and device resets.
#include "scene/renderer/DX9/DirectXWindow.h"

#include <array>
#include <limits>
#include <memory>
#include <ostream>

#include "platform/d3d9/Direct3DDevice9.h"
#include "scene/renderer/DX9/DirectXRendererEffects.h"
#include "scene/renderer/ParticleQuadScenes.h"

namespace vantor::test {
namespace {

// Unpacks the colour bytes of a 0xAARRGGBB pixel and sets alpha to 255 whatever the pixel held:
// 0xFF000080 becomes (0, 0, 128, 255).
Rgba colourAt(std::uint32_t argb)
{
    return Rgba{std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb), 255};
}

::testing::AssertionResult within(const Rgba& actual, const Rgba& expected, int tolerance)
{
    // The bytes arrive as ints, so a - b may go below zero instead of wrapping; testing both
    // differences bounds the distance either way, and a difference equal to the tolerance still
    // passes. Alpha is left out of the comparison.
    const auto close = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b))
        return ::testing::AssertionSuccess();
    // The casts to int make the message print numbers; a std::uint8_t would be streamed as a
    // character.
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", "
                                         << int(actual.b) << "), expected (" << int(expected.r) << ", "
                                         << int(expected.g) << ", " << int(expected.b) << ")";
}

// Adds the particle scenes' images to the window fixture. Tests look textures up with cached(),
// hand them to renderers from makeEffects(), and follow ownership through uses(), which reads the
// cache's count for a handle.
class DirectXParticles : public DirectXWindow {
protected:
    void SetUp() override
    {
        DirectXWindow::SetUp();
        writeSceneImages([this](const std::string& name, const TestImage& image) { images_.writePng(name, image); });
    }

    // A particle renderer made by the engine renderer, deleted by the test.
    std::unique_ptr<DirectXRendererEffects> makeEffects()
    {
        // The engine renderer hands out a base pointer that the caller owns. The check is EXPECT
        // because GoogleTest's fatal assertions need a function returning void; a failed cast
        // marks the test failed and yields a null pointer.
        RendererEffectsBase* made = renderer_.createEffectsRenderer();
        auto* effects = dynamic_cast<DirectXRendererEffects*>(made);
        EXPECT_NE(effects, nullptr);
        return std::unique_ptr<DirectXRendererEffects>(effects);
    }

    // A lookup takes no use of its own: a texture that was only looked up counts 0, so the counts
    // in the tests come from the renderers and from explicit retainTexture calls.
    static Texture cached(const std::string& name) { return ImageManager::getTexture(name, "/textures/"); }
    // "quadrants.png" shown through the rectangle (texture coordinates), cut in 2 x 2 cells.
    static Texture quadrants(float left, float top, float right, float bottom)
    {
        // Only this copy's rectangle and grid change. The handle stays that of the cached picture,
        // so all regions of it share one use count.
        Texture region = cached("quadrants.png");
        region.txo_ = left;
        region.tyo_ = top;
        region.txc_ = right;
        region.tyc_ = bottom;
        region.atlasRows_ = 2;
        region.atlasCols_ = 2;
        return region;
    }
    static int uses(const Texture& t) { return ImageManager::getUseCount(t.getHandle()); }
    // The use count of a texture given back by its last holder: the cache deleted it.
    static constexpr int GONE = -1;
};

class DirectXParticleScenes : public DirectXParticles, public ::testing::WithParamInterface<ParticleScene> {};

// Runs once for each entry of particleScenes(), drawing the group over a dark blue ground and then
// comparing the pixels listed in the scene.
TEST_P(DirectXParticleScenes, DrawsEachParticleAsItsQuadInOneDrawCall)
{
    const ParticleScene& scene = GetParam();
    auto effects = makeEffects();
    const Texture texture = withSceneRegion(cached(scene.texture), scene);
    effects->setTexture(texture);
    // Keeps a raw pointer to the renderer; being declared after effects, the system is destroyed
    // before it.
    SceneSystem particles(scene, effects.get());
    const Texture ground = solid("ground.png", 0xFF000080u);
    std::uint64_t drawCalls = 0;
    frame([&] {
        sprite(ground, 0, 0, WIDTH, HEIGHT);
        // Sprites wait in a queue until flushed. Drawing the ground now keeps its draw call out of
        // the difference taken around render().
        renderer_.flushQuads();
        const std::uint64_t before = device().stats().drawCalls;
        particles.render();
        drawCalls = device().stats().drawCalls - before;
    });
    EXPECT_EQ(drawCalls, 1u) << "the whole group in one draw call";
    for (const PixelCheck& check : scene.checks)
        EXPECT_TRUE(within(colourAt(pixel(check.x, check.y)), check.expected, 2))
            << "at (" << check.x << ", " << check.y << ")";
}

// The scene's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, DirectXParticleScenes, ::testing::ValuesIn(particleScenes()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectXParticles, EngineQuadsDrawnAfterTheParticlesAreBlendedAsBefore)
{
    auto effects = makeEffects();
    effects->setTexture(cached("white.png"));
    // Picks the scene by position, so this test depends on the order of particleScenes().
    SceneSystem particles(particleScenes()[4], effects.get()); // additive
    const Texture half = solid("half.png", 0x80FF0000u);
    const Texture ground = solid("ground.png", 0xFF000080u);
    frame([&] {
        sprite(ground, 0, 0, WIDTH, HEIGHT);
        particles.render();
        renderer_.enableDefaultBlending();
        // Alpha 128 over the ground (0, 0, 128) gives red 255 * 128 / 255 = 128 and blue 128 * 127
        // / 255, about 64. Were additive blending still on, the blue would stay at 128.
        sprite(half, 50, 30, 8, 8);
    });
    EXPECT_TRUE(within(colourAt(pixel(54, 34)), Rgba{128, 0, 64, 255}, 2)) << "the engine's own blending";
}

TEST_F(DirectXParticles, TextureCoordinatesMapAtlasCellsIntoTheTexturesRectangle)
{
    auto effects = makeEffects();
    // The rectangle is a quarter of the texture wide and high, so a cell of the 2 x 2 grid
    // measures 0.125 each way. These fractions are exact in binary, which lets the arrays be
    // compared with ==.
    effects->setTexture(quadrants(0.25f, 0.5f, 0.5f, 0.75f));
    SPK::Particle particle;
    particle.setParamCurrentValue(SPK::PARAM_SIZE, 2.0f);
    particle.setParamCurrentValue(SPK::PARAM_TEXTURE_INDEX, 1.0f); // cell across 0.5 to 1, down 0 to 0.5
    RendererEffectsBase::Quad quad;

    // Without FLAG_TEXTURE_INDEX the frame number set above is ignored and the quad shows the
    // whole rectangle.
    const SPK::Model plain(SPK::FLAG_SIZE);
    ASSERT_TRUE(effects->computeQuad(particle, plain, RendererEffectsBase::CornerOrder::LeftTopFirst, quad));
    EXPECT_EQ(quad.u, (std::array<float, 4>{0.25f, 0.5f, 0.5f, 0.25f}));
    EXPECT_EQ(quad.v, (std::array<float, 4>{0.5f, 0.5f, 0.75f, 0.75f}));

    const SPK::Model atlas(SPK::FLAG_SIZE | SPK::FLAG_TEXTURE_INDEX);
    ASSERT_TRUE(effects->computeQuad(particle, atlas, RendererEffectsBase::CornerOrder::LeftTopFirst, quad));
    // Cell 1 is the right column of the top row: u runs from 0.25 + 0.5 * 0.25 = 0.375 to 0.5, v
    // from 0.5 to 0.5 + 0.5 * 0.25 = 0.625. Corners go left-top, right-top, right-bottom,
    // left-bottom.
    EXPECT_EQ(quad.u, (std::array<float, 4>{0.375f, 0.5f, 0.5f, 0.375f}));
    EXPECT_EQ(quad.v, (std::array<float, 4>{0.5f, 0.5f, 0.625f, 0.625f}));
    // Size 2 reaches one unit to each side of the particle's position, and the top corners have
    // the smaller y.
    EXPECT_EQ(quad.x, (std::array<float, 4>{-1.0f, 1.0f, 1.0f, -1.0f}));
    EXPECT_EQ(quad.y, (std::array<float, 4>{-1.0f, -1.0f, 1.0f, 1.0f}));

    // OpenGL's order starts at the right-top corner.
    ASSERT_TRUE(effects->computeQuad(particle, atlas, RendererEffectsBase::CornerOrder::RightTopFirst, quad));
    EXPECT_EQ(quad.u, (std::array<float, 4>{0.5f, 0.375f, 0.375f, 0.5f}));
    EXPECT_EQ(quad.v, (std::array<float, 4>{0.5f, 0.5f, 0.625f, 0.625f}));
    EXPECT_EQ(quad.x, (std::array<float, 4>{1.0f, -1.0f, -1.0f, 1.0f}));

    particle.setParamCurrentValue(SPK::PARAM_SIZE, 0.0f);
    EXPECT_FALSE(effects->computeQuad(particle, atlas, RendererEffectsBase::CornerOrder::LeftTopFirst, quad))
        << "a particle of size 0 has no quad";
}

// Converting a float that is out of range, infinite or NaN to an integer is undefined in C++, so
// the frame number has to be brought into the grid before it is converted. 7.4e20 is too large
// even for 64 bits.
TEST_F(DirectXParticles, FrameNumbersOutsideTheGridTakeItsNearestCell)
{
    auto effects = makeEffects();
    // The whole texture in 2 x 2 cells, numbered 0 to 3 along the rows. Frame 3.5 is past the last
    // whole number and shows cell 3, right column and bottom row, hence 0.5 to 1 both ways.
    effects->setTexture(quadrants(0.0f, 0.0f, 1.0f, 1.0f));
    const SPK::Model atlas(SPK::FLAG_SIZE | SPK::FLAG_TEXTURE_INDEX);
    SPK::Particle particle;
    particle.setParamCurrentValue(SPK::PARAM_SIZE, 2.0f);
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        // NaN compares false with every bound, so it needs a case of its own; it is expected to
        // show the first cell, like the negative frames.
        float frame;
        std::array<float, 4> u; // the first cell's or the last one's
        std::array<float, 4> v;
    } cases[] = {
        {3.5f, {0.5f, 1.0f, 1.0f, 0.5f}, {0.5f, 0.5f, 1.0f, 1.0f}},
        {7.4e20f, {0.5f, 1.0f, 1.0f, 0.5f}, {0.5f, 0.5f, 1.0f, 1.0f}},
        {inf, {0.5f, 1.0f, 1.0f, 0.5f}, {0.5f, 0.5f, 1.0f, 1.0f}},
        {-7.4e20f, {0.0f, 0.5f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.5f, 0.5f}},
        {-inf, {0.0f, 0.5f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.5f, 0.5f}},
        {std::numeric_limits<float>::quiet_NaN(), {0.0f, 0.5f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        particle.setParamCurrentValue(SPK::PARAM_TEXTURE_INDEX, c.frame);
        RendererEffectsBase::Quad quad;
        ASSERT_TRUE(effects->computeQuad(particle, atlas, RendererEffectsBase::CornerOrder::LeftTopFirst, quad));
        EXPECT_EQ(quad.u, c.u);
        EXPECT_EQ(quad.v, c.v);
    }
}

TEST_F(DirectXParticles, ATextureChangeGivesTheOldTextureBackAndACopyHoldsItsOwnUse)
{
    auto effects = makeEffects();
    const Texture white = cached("white.png");
    const Texture quadrants = cached("quadrants.png");
    effects->setTexture(white);
    effects->setTexture(white);
    EXPECT_EQ(uses(white), 1) << "the same texture again takes no second use";
    // The renderer held the only use of white, so changing the texture brings its count to zero
    // and the cache drops it, while quadrants gains its first use.
    effects->setTexture(quadrants);
    EXPECT_EQ(uses(white), GONE);
    EXPECT_EQ(uses(quadrants), 1);
    EXPECT_EQ(effects->getDeviceTexture(), quadrants.d3dTexture_);

    // Taken while effects is already listed, so the later sizes are relative to it: one more with
    // the copy, one fewer once effects is gone.
    const std::size_t listed = renderer_.getEffectsRenderers().size();
    {
        // The copy is owned through its SPK base pointer. Its destruction at the end of the block
        // must give back its use and take it off the renderer's list, which the two checks after
        // the block confirm.
        std::unique_ptr<SPK::Registerable> copy(SPK::Factory::copy(static_cast<SPK::Registerable*>(effects.get())));
        EXPECT_EQ(uses(quadrants), 2);
        EXPECT_EQ(renderer_.getEffectsRenderers().size(), listed + 1) << "a copy goes through device resets too";
    }
    EXPECT_EQ(uses(quadrants), 1);
    EXPECT_EQ(renderer_.getEffectsRenderers().size(), listed);
    effects.reset();
    EXPECT_EQ(uses(quadrants), GONE);
    EXPECT_EQ(renderer_.getEffectsRenderers().size(), listed - 1);
}

TEST_F(DirectXParticles, DeviceResetReleasesAndRestoresEveryParticleTexture)
{
    auto first = makeEffects();
    auto second = makeEffects();
    // Both renderers hold the same cached picture, one through a changed rectangle, so a single
    // handle counts two uses.
    Texture region = cached("quadrants.png");
    region.txo_ = 0.25f;
    region.tyc_ = 0.75f;
    region.atlasRows_ = 2;
    first->setTexture(region);
    second->setTexture(cached("quadrants.png"));
    EXPECT_EQ(uses(region), 2);

    // The order matters: the device is lost, a frame runs in that state, and only after
    // allowReset() can checkDevice() succeed and the renderers take their textures again.
    device().loseDevice();
    frame([&] {});
    device().allowReset();
    ASSERT_TRUE(renderer_.checkDevice());

    for (DirectXRendererEffects* effects : {first.get(), second.get()}) {
        EXPECT_FALSE(effects->isReleased());
        EXPECT_EQ(effects->getTexture().path_, "/textures/quadrants.png");
        // region is the test's own copy and still carries the handle from before the reset, which
        // makes the comparison possible.
        EXPECT_NE(effects->getTexture().getHandle(), region.getHandle()) << "a texture of the new device";
        EXPECT_EQ(effects->getDeviceTexture(), effects->getTexture().d3dTexture_);
        EXPECT_EQ(uses(effects->getTexture()), 2) << "one use each, as before the reset";
    }
    // The restored texture is loaded by path, yet the rectangle set by the caller must survive
    // along with the grid.
    EXPECT_EQ(first->getTexture().txo_, 0.25f);
    EXPECT_EQ(first->getTexture().tyc_, 0.75f);
    EXPECT_EQ(first->getAtlasDimensionX(), 2);
    // Copied before the renderers go, since the handle is still needed to ask for the count after
    // both are deleted.
    const Texture now = first->getTexture();
    first.reset();
    EXPECT_EQ(uses(now), 1);
    second.reset();
    EXPECT_EQ(uses(now), GONE);
}

TEST_F(DirectXParticles, ReleasingTwiceOrRestoringWithoutReleaseChangesNothing)
{
    auto effects = makeEffects();
    const Texture white = cached("white.png");
    effects->setTexture(white);
    // Nothing was released, so this must not take a second use.
    effects->restoreResources();
    EXPECT_EQ(uses(white), 1);
    const Texture other = cached("quadrants.png");
    // Raises the count to 2. Without it the release below would delete the entry, and neither the
    // count of 1 nor the unchanged handle after restoring could be checked.
    ImageManager::retainTexture(white); // a second holder keeps the cache entry
    effects->releaseResources();
    // A second release that counted again would take away the test's own use and leave nothing in
    // the cache.
    effects->releaseResources();
    EXPECT_EQ(uses(white), 1);
    EXPECT_TRUE(effects->isReleased());
    // While released, the handle is 0 but the path remains, as that is what the texture is found
    // by when restored.
    EXPECT_EQ(effects->getTexture().getHandle(), 0u);
    EXPECT_EQ(effects->getTexture().path_, white.path_);
    effects->restoreResources();
    effects->restoreResources();
    EXPECT_EQ(uses(white), 2);
    EXPECT_EQ(effects->getTexture().getHandle(), white.getHandle());
    EXPECT_EQ(uses(other), 0) << "untouched";
    // Gives back the use taken by the test; the renderer's own use ends with its destructor.
    ImageManager::releaseTexture(white.getHandle());
}

TEST_F(DirectXParticles, AnInvalidTextureEndsTheProgram)
{
    auto effects = makeEffects();
    // EXPECT_EXIT runs the call in a child process and matches its error output against the
    // pattern, so effects is unchanged here and the second check starts from the same state.
    EXPECT_EXIT(effects->setTexture(Texture()), ::testing::ExitedWithCode(42),
                "CRITICAL ERROR: RendererEffectsBase::setTexture texture \"\" 0 0 is invalid");
    // A drawable texture without a path cannot be taken again after a reset.
    Texture unnamed = cached("white.png");
    // Clears the path of this copy only; handle and size stay valid, so the missing path alone
    // must cause the exit.
    unnamed.path_.clear();
    EXPECT_EXIT(effects->setTexture(unnamed), ::testing::ExitedWithCode(42),
                "CRITICAL ERROR: RendererEffectsBase::setTexture texture \"\" 0x[0-9a-f]+ [0-9]+ is invalid");
}

} // namespace
} // namespace vantor::test
