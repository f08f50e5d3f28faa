// The OpenGL particle renderer: the same particle scenes as the Direct3D one, checked
// against the same colours within 8 per channel (see ParticleQuadScenes.h), the states it
// leaves behind, and its place in the renderer's list that a new context goes through.
#include "scene/renderer/OpenGL/OpenGLTestWindow.h"

#include <memory>

#include "scene/renderer/OpenGL/OpenGLRendererEffects.h"
#include "scene/renderer/ParticleQuadScenes.h"

namespace vantor::test {
namespace {

// Adds the scene images and a particle renderer to the window fixture; the images must be on disk
// before a test asks for them through cached().
class OpenGLParticles : public OpenGLWindow {
protected:
    void SetUp() override
    {
        OpenGLWindow::SetUp();
        // A skip or fatal failure in the base SetUp() only returns from that function, so it has
        // to be checked here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        writeSceneImages([this](const std::string& name, const TestImage& image) { images_.writePng(name, image); });
    }

    // The caller owns the result, and destroying it also takes it off the renderer's list. The
    // cast checks the concrete type; EXPECT is used because ASSERT cannot appear in a function
    // that returns a value.
    std::unique_ptr<OpenGLRendererEffects> makeEffects()
    {
        auto* effects = dynamic_cast<OpenGLRendererEffects*>(renderer_.createEffectsRenderer());
        EXPECT_NE(effects, nullptr);
        return std::unique_ptr<OpenGLRendererEffects>(effects);
    }
    static Texture cached(const std::string& name) { return ImageManager::getTexture(name, "/textures/"); }
};

class OpenGLParticleScenes : public OpenGLParticles, public ::testing::WithParamInterface<ParticleScene> {};

TEST_P(OpenGLParticleScenes, DrawsTheColoursTheSoftwareDeviceDraws)
{
    const ParticleScene& scene = GetParam();
    auto effects = makeEffects();
    const Texture texture = withSceneRegion(cached(scene.texture), scene);
    effects->setTexture(texture);
    // Declared after effects, whose plain pointer it is given, so it is destroyed first.
    SceneSystem particles(scene, effects.get());
    beginFrame();
    // The background is exactly 128 in the blue channel, which gives the particles something other
    // than black to blend with.
    solid(0, 0, WIDTH, HEIGHT, 0.0f, 0.0f, 128.0f / 255.0f);
    particles.render();
    for (const PixelCheck& check : scene.checks)
        EXPECT_TRUE(near(pixel(check.x, check.y), check.expected, 8)) << "at (" << check.x << ", " << check.y << ")";
}

// Each scene's name becomes part of its test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, OpenGLParticleScenes, ::testing::ValuesIn(particleScenes()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenGLParticles, LeavesTheAlphaTestOnAndNoTextureBound)
{
    auto effects = makeEffects();
    effects->setTexture(cached("white.png"));
    EXPECT_EQ(effects->getBlending(), SPK::BLENDING_ADD) << "made additive";
    SceneSystem particles(particleScenes()[3], effects.get());
    beginFrame();
    particles.render();
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    GLint function = 0;
    // The starting values here and below differ from the expected ones, so a query that writes
    // nothing cannot pass.
    GLfloat reference = -1.0f;
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &function);
    glGetFloatv(GL_ALPHA_TEST_REF, &reference);
    // Not equal to 0 drops only fully transparent fragments.
    EXPECT_EQ(function, GL_NOTEQUAL);
    EXPECT_EQ(reference, 0.0f);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "the blending goes with the draw";
}

TEST_F(OpenGLParticles, ScreenModeSwitchGivesTheTextureBackAndTakesOneOfTheNewContext)
{
    configuration_["screen_width"] = "1024";
    configuration_["screen_height"] = "768";
    auto effects = makeEffects();
    ASSERT_EQ(renderer_.getEffectsRenderers().size(), 1u) << "listed like the Direct3D ones";
    const Texture before = cached("white.png");
    effects->setTexture(before);
    EXPECT_EQ(ImageManager::getUseCount(before.getHandle()), 1);
    {
        const IgnoringSystemLeaks ignoring;
        ASSERT_TRUE(renderer_.setFullScreen(true));
    }
    ASSERT_EQ(renderer_.getDeviceState(), DEVICE_READY);
    EXPECT_FALSE(effects->isReleased());
    // From here on the checks ask effects for its texture, since the record in before belongs to
    // the old context. Ids are not compared with the old one, because a new context may hand out
    // the same number.
    EXPECT_EQ(effects->getTexture().path_, "/textures/white.png");
    EXPECT_NE(effects->getTextureId(), 0u);
    EXPECT_EQ(effects->getTextureId(), effects->getTexture().glId_);
    EXPECT_TRUE(glIsTexture(effects->getTextureId())) << "a texture of the current context";
    // Still one use: the reload has not counted the texture twice.
    EXPECT_EQ(ImageManager::getUseCount(effects->getTexture().getHandle()), 1);
    effects.reset();
    EXPECT_TRUE(renderer_.getEffectsRenderers().empty());
}

} // namespace
} // namespace vantor::test
