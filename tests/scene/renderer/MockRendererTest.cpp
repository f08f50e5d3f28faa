/*
 * Checks the two renderers that draw nothing, and the function that picks one of them. The mock is
 * given real image files through a mounted virtual folder and must return textures that carry
 * sizes and texels but no device texture. A table then runs mock and stub through the same calls
 * and records where their answers differ. Both are single instances for the whole process and the
 * chosen kind is a global, so some tests depend on a fresh process or put the global back.
 */
#include "scene/renderer/Mock/MockRenderer.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/win32/Process.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/renderer/StubRenderer.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"
#include "vfs/PhysFS.h"

namespace vantor {
namespace {

// Images of a test folder, seen by the virtual file system at "/textures".
class MockRendererTextures : public ::testing::Test {
protected:
    // The subfolder is created before images are written into it. The mount comes after init, as
    // the virtual file system must be running to accept it.
    void SetUp() override
    {
        test::useUserDataFolder(home_);
        std::filesystem::create_directory(images_.path() / "sub");
        PhysFS::init("/proc/self/exe", false);
        PhysFS::mount(images_.path().string(), "/textures", true);
    }
    void TearDown() override
    {
        // The file system is global to the process and each test starts it anew. It is shut down
        // here, before the members are destroyed and the mounted folder disappears.
        if (PhysFS::isInit())
            PhysFS::deinit();
    }
    void addImage(const std::string& name, int width, int height, test::PngLayout layout = test::PngLayout::Rgba8)
    {
        // Written to the real folder, yet at once visible below "/textures", because the folder is
        // mounted and not copied.
        test::writeWholeFile(images_.file(name), test::encodePng(test::TestImage(width, height), layout));
    }

    test::TempDir home_;
    test::TempDir images_;
    MockRenderer& renderer_ = MockRenderer::instance();
};

TEST_F(MockRendererTextures, TextureCarriesTheImageSizeWithoutADeviceTexture)
{
    // The texels are those of an image padded to the next power of two: 300 x 200 fits in 512 x
    // 256, and 257 x 3 in 512 x 4. Sizes that are already powers of two, including 1, fill the
    // texture completely and give 1.
    const struct {
        const char* name;
        int width, height;
        test::PngLayout layout;
        float txc, tyc;
    } cases[] = {
        {"door.png", 300, 200, test::PngLayout::Rgba8, 300.0f / 512.0f, 200.0f / 256.0f},
        {"sub/exact.png", 256, 64, test::PngLayout::Rgb8, 1.0f, 1.0f},
        {"dot.png", 1, 1, test::PngLayout::Paletted, 1.0f, 1.0f},
        {"odd.png", 257, 3, test::PngLayout::Rgba8, 257.0f / 512.0f, 3.0f / 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addImage(c.name, c.width, c.height, c.layout);
        const Texture texture = renderer_.loadTexture(c.name, "/textures/");
        EXPECT_EQ(texture.path_, std::string("/textures/") + c.name);
        EXPECT_EQ(texture.width_, c.width);
        EXPECT_EQ(texture.height_, c.height);
        EXPECT_FLOAT_EQ(texture.txc_, c.txc);
        EXPECT_FLOAT_EQ(texture.tyc_, c.tyc);
        EXPECT_FLOAT_EQ(texture.txo_, 0.0f);
        EXPECT_FLOAT_EQ(texture.tyo_, 0.0f);
        // No device is involved, so handle and device sizes stay 0, yet the texture counts as
        // valid on account of its image size.
        EXPECT_EQ(texture.getHandle(), 0u);
        EXPECT_EQ(texture.deviceWidth_, 0);
        EXPECT_EQ(texture.deviceHeight_, 0);
        EXPECT_TRUE(renderer_.isTextureValid(texture));
    }
}

TEST_F(MockRendererTextures, ImageThatDoesNotDecodeGivesAnEmptyTexture)
{
    // A file that exists but cannot be decoded yields an empty texture and the program goes on,
    // whereas a missing one ends it.
    test::writeWholeFile(images_.file("broken.png"), "not a picture at all");
    const Texture texture = renderer_.loadTexture("broken.png", "/textures/");
    EXPECT_TRUE(texture.path_.empty());
    EXPECT_EQ(texture.width_, 0);
    EXPECT_FALSE(renderer_.isTextureValid(texture));
}

// Reads the log file a fresh process opens: a process of its own.
using MockRendererTexturesInAFreshProcess = MockRendererTextures;
TEST_F(MockRendererTexturesInAFreshProcess, MissingImageEndsTheProcessWithTheFileCode)
{
    // The exit status is cut down by the platform, so the code 2000 is converted before the
    // comparison.
    EXPECT_EXIT(renderer_.loadTexture("missing.png", "/textures/"),
                ::testing::ExitedWithCode(platform::reportedExitStatus(2000)), "");
    // The log says which file was missing, with the error code in front.
    const std::string log = test::readWholeFile(
        (home_.path() / "Morvane" / "Quillmoor" / "1.0" / "work.log").string());
    EXPECT_NE(log.find("ERROR: (262948) '/textures/missing.png'"), std::string::npos) << log;
}

// What tells the two draw-nothing renderers apart.
TEST(DrawNothingRenderers, NeitherEverDrawsAFrame)
{
    // Has a size but no device texture, which is enough for the mock to call it valid and not for
    // the stub.
    Texture sized;
    sized.width_ = 300;
    sized.height_ = 200;
    const struct {
        const char* name;
        RendererBase& renderer;
        bool answers;       // beginFrame, endFrame, releaseSnapshot, takeSnapshot...
        bool sizedIsValid;  // a texture with a size counts as drawable
        bool stopClearsState;
    } cases[] = {
        {"mock", MockRenderer::instance(), true, true, true},
        {"stub", StubRenderer::instance(), false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RendererBase& r = c.renderer;
        r.start();
        // Asked repeatedly because the device must not become ready after a few frames either.
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_FALSE(r.checkDevice());
        EXPECT_EQ(r.getDeviceState(), DEVICE_NOT_READY);
        EXPECT_EQ(r.beginFrame(), c.answers);
        EXPECT_EQ(r.clearScreen(), c.answers);
        EXPECT_EQ(r.setDefaultProjection(), c.answers);
        EXPECT_EQ(r.endFrame(), c.answers);
        EXPECT_EQ(r.takeSnapshot(), c.answers);
        EXPECT_EQ(r.releaseSnapshot(), c.answers);
        // The flushes succeed on both renderers, unlike the frame calls above, so they are not
        // part of the table.
        EXPECT_TRUE(r.flushQuads());
        EXPECT_TRUE(r.flushLines());
        EXPECT_EQ(r.isTextureValid(sized), c.sizedIsValid);
        EXPECT_FALSE(r.isTextureValid(Texture()));
        EXPECT_EQ(r.getAuxiliaryValue(), 0u);
        EXPECT_EQ(r.getAvailableTextureMemory(), 0u);
        EXPECT_EQ(r.createTexture(64, 64, PixelFormat::RGBA, nullptr, 0).width_, 0);
        EXPECT_FALSE(r.hasSnapshot());

        // Sets a state that differs from the initial one, so that the effect of stop() can be
        // seen: the mock goes back to not ready, the stub keeps the lost state.
        r.setDeviceState(DEVICE_LOST);
        r.stop();
        EXPECT_EQ(r.getDeviceState(), c.stopClearsState ? DEVICE_NOT_READY : DEVICE_LOST);
    }
}

TEST(DrawNothingRenderers, StubLoadsNothing)
{
    // No virtual file system is set up for this test. The stub returns an empty texture, where the
    // mock would look for the file and end the process if it was missing.
    EXPECT_EQ(StubRenderer::instance().loadTexture("door.png", "/textures/").width_, 0);
    EXPECT_EQ(StubRenderer::instance().createEffectsRenderer(), nullptr);
}

TEST(DrawNothingRenderers, OutlineStillRunsThroughTheEmptyOperations)
{
    MockRenderer& renderer = MockRenderer::instance();
    renderer.enableOutlines(true);
    renderer.requestOutline(true);
    // A colour other than the default, so that the reset after drawing can be noticed.
    renderer.setFillColor(RGBQUAD(1.0f, 2.0f, 3.0f, 4.0f));
    const Vertex corner;
    Texture texture;
    texture.width_ = 10;
    texture.height_ = 10;
    // Drawing uses up the outline request and puts the fill colour back to its default, even
    // though no pixel is drawn.
    renderer.drawQuad(corner, corner, corner, corner, texture);
    EXPECT_FALSE(renderer.isOutlineRequested());
    EXPECT_EQ(renderer.getStyle().fillColor, renderer.getStyle().defaultFillColor);
}

// Needs a process where no renderer was ever chosen: a process of its own.
TEST(RendererSelectionInAFreshProcess, MockServesUntilAKindIsChosen)
{
    EXPECT_EQ(getRendererKind(), 0);
    RendererBase& first = getRenderer();
    EXPECT_EQ(&first, static_cast<RendererBase*>(&MockRenderer::instance()));
    EXPECT_EQ(&getRenderer(), &first) << "one instance for the whole process";
}

TEST(RendererSelection, KindPicksTheRenderer)
{
    // Just the stub's kind leads to the stub; 0 and unknown values, negative ones included, fall
    // back to the mock.
    const struct {
        int kind;
        RendererBase* expected;
    } cases[] = {
        {RENDERER_STUB, &StubRenderer::instance()},
        {0, &MockRenderer::instance()},
        {7, &MockRenderer::instance()},
        {-1, &MockRenderer::instance()},
    };
    for (const auto& c : cases) {
        rendererKind_ = c.kind;
        EXPECT_EQ(&getRenderer(), c.expected) << c.kind;
    }
    // The kind is global, so later tests in this process would otherwise get whatever the last
    // case selected.
    rendererKind_ = 0;
}

TEST(RendererSelection, SecondInstanceIsRefused)
{
    // Makes sure the instance exists first. Without it, the construction below could be the first
    // one and would not throw.
    MockRenderer::instance();
    EXPECT_THROW(MockRenderer(), tarnel::SingletonInstanceException);
    StubRenderer::instance();
    EXPECT_THROW(StubRenderer(), tarnel::SingletonInstanceException);
}

} // namespace
} // namespace vantor
