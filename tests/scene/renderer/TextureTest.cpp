/*
 * Checks what a texture description owns, shares and stores. A Texture names an image by path and
 * size, and refers to device textures and a pixel block through plain values that a copy
 * duplicates without duplicating what they refer to. The stored form leaves the device side out,
 * so a texture read back has handle 0 until its image is loaded again. Validity is decided by the
 * renderer currently selected, which is state shared by the whole process.
 */
#include "scene/renderer/Texture.h"

#include <cstdlib>
#include <sstream>

#include <boost/archive/xml_oarchive.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/renderer/RendererSelection.h"
#include "support/ArchiveRoundTrip.h"

namespace vantor {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Makes a pointer that stands for an address only. It may be stored and compared but never
// dereferenced, as no object lies behind it.
IDirect3DTexture9* fakeDirect3DTexture(std::uintptr_t address)
{
    return reinterpret_cast<IDirect3DTexture9*>(address);
}

TEST(Texture, DefaultsDescribeNoImage)
{
    const Texture texture;
    EXPECT_EQ(texture.path_, "");
    EXPECT_EQ(texture.getHandle(), 0u);
    EXPECT_EQ(texture.pixels_, nullptr);
    EXPECT_EQ(texture.format_, PixelFormat::Unset);
    EXPECT_EQ(texture.width_, 0);
    EXPECT_EQ(texture.atlasRows_, 1);
    EXPECT_EQ(texture.atlasCols_, 1);
    EXPECT_FALSE(texture.customTexels_);
    EXPECT_EQ(texture.txo_, 0.0f);
    EXPECT_EQ(texture.tyo_, 0.0f);
    EXPECT_EQ(texture.txc_, 1.0f);
    EXPECT_EQ(texture.tyc_, 1.0f);
}

// The Direct3D pointer is used only when the OpenGL id is 0, so 9 with 0x1000 gives 9. The largest
// id, 0xFFFFFFFF, must widen to 64 bits without sign extension.
TEST(Texture, HandleIsTheOpenGLIdElseTheDirect3DTexture)
{
    const struct {
        std::uint32_t glId;
        std::uintptr_t d3d;
        std::uint64_t handle;
    } cases[] = {
        {0, 0, 0},
        {7, 0, 7},
        {0xFFFFFFFFu, 0, 0xFFFFFFFFull}, // an id is zero-extended
        {0, 0x1000, 0x1000},
        {9, 0x1000, 9}, // the OpenGL id wins
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handle);
        Texture texture;
        texture.glId_ = c.glId;
        texture.d3dTexture_ = fakeDirect3DTexture(c.d3d);
        EXPECT_EQ(texture.getHandle(), c.handle);
    }
}

TEST(Texture, CopiesShareTheDeviceTextureAndClearingForgetsOnlyIt)
{
    Texture original(42, 30, 20, 32, 32, 30.0f / 32, 20.0f / 32, 0.0f, 0.0f, 2, 3);
    original.path_ = "/textures/door.png";
    original.d3dTexture_ = fakeDirect3DTexture(0x2000);
    // A stack array that both textures will point at, so releasePixels must not be called on
    // either of them here.
    char pixels[4] = {};
    original.pixels_ = pixels;
    original.pixelBytes_ = sizeof pixels;

    Texture copy = original;
    EXPECT_EQ(copy.getHandle(), original.getHandle());
    EXPECT_EQ(copy.pixels_, original.pixels_);
    EXPECT_EQ(copy.path_, original.path_);

    // Clears both the OpenGL id and the Direct3D pointer of this copy; the original keeps its id
    // 42, and the copy keeps its path, sizes and pixels.
    copy.clearHandle();
    EXPECT_EQ(copy.getHandle(), 0u);
    EXPECT_EQ(copy.d3dTexture_, nullptr);
    EXPECT_EQ(original.getHandle(), 42u);
    EXPECT_EQ(copy.path_, "/textures/door.png");
    EXPECT_EQ(copy.width_, 30);
    EXPECT_EQ(copy.height_, 20);
    EXPECT_EQ(copy.deviceWidth_, 32);
    EXPECT_EQ(copy.atlasRows_, 2);
    EXPECT_EQ(copy.atlasCols_, 3);
    EXPECT_FLOAT_EQ(copy.txc_, 30.0f / 32);
    EXPECT_EQ(copy.pixels_, pixels);
}

TEST(Texture, ReleasePixelsFreesOnlyANonEmptyBlock)
{
    // The block comes from malloc because releasePixels frees it, and the texture is its owner
    // from here on.
    void* block = std::malloc(16);
    Texture texture(block, 16);
    texture.releasePixels();
    EXPECT_EQ(texture.pixels_, nullptr);
    EXPECT_EQ(texture.pixelBytes_, 0u);
    texture.releasePixels(); // nothing left to free

    char untouched[1] = {};
    // With a byte count of 0 the pointer is left as it is. Passing this stack array to free would
    // be undefined behaviour, so the size check has to come before the release.
    Texture empty(untouched, 0);
    empty.releasePixels();
    EXPECT_EQ(empty.pixels_, untouched);
}

TEST(Texture, ValidityIsTheCurrentRenderersJudgement)
{
    Texture sized(0, 4, 4, 0, 0);
    Texture sizeless(0, 0, 4, 0, 0);
    // The draw-nothing renderer takes any texture with a size; the empty stub none.
    EXPECT_TRUE(sized.isValid());
    EXPECT_FALSE(sizeless.isValid());
    // Set directly instead of through setRenderer, so only the choice changes and no renderer is
    // started or stopped.
    rendererKind_ = RENDERER_STUB;
    EXPECT_FALSE(sized.isValid());
    // The kind is shared with later tests, which expect the draw-nothing renderer again.
    rendererKind_ = 0;
}

// Gives the stored fields values that differ from the defaults, so a field lost on the way shows
// up. The device fields are filled too, which makes their absence after reading meaningful.
Texture storedTexture()
{
    Texture texture(17, 300, 200, 512, 256, 300.0f / 512, 200.0f / 256, 0.25f, 0.5f, 4, 2);
    texture.path_ = "/textures/anim.png";
    texture.d3dTexture_ = fakeDirect3DTexture(0x3000);
    texture.format_ = PixelFormat::BGRA;
    texture.customTexels_ = true;
    return texture;
}

TEST(Texture, StoredFormKeepsTheImageButNotTheDevice)
{
    const Texture written = storedTexture();
    const Texture read = test::binaryRoundTrip(written);
    EXPECT_EQ(read.path_, written.path_);
    EXPECT_EQ(read.width_, 300);
    EXPECT_EQ(read.height_, 200);
    EXPECT_EQ(read.atlasRows_, 4);
    EXPECT_EQ(read.atlasCols_, 2);
    EXPECT_EQ(read.txo_, written.txo_);
    EXPECT_EQ(read.tyo_, written.tyo_);
    EXPECT_EQ(read.txc_, written.txc_);
    EXPECT_EQ(read.tyc_, written.tyc_);
    EXPECT_EQ(read.format_, PixelFormat::BGRA);
    EXPECT_TRUE(read.customTexels_);
    // The owner loads the image again by its path.
    EXPECT_EQ(read.getHandle(), 0u);
    // The device size goes with the device texture: 512 was written into the source object, but 0
    // comes back.
    EXPECT_EQ(read.deviceWidth_, 0);
}

TEST(Texture, StoredFieldsCarryTheMemberNames)
{
    std::ostringstream stream;
    {
        // The inner block ends the archive's life before the stream is read, because its
        // destructor writes the closing tags.
        boost::archive::xml_oarchive out(stream);
        const Texture texture = storedTexture();
        out << boost::serialization::make_nvp("texture_", texture);
    }
    const std::string xml = stream.str();
    // In the stored order.
    std::size_t from = 0;
    // Each search starts where the last tag was found, so a tag that moved ahead of its
    // predecessor is not found and the test fails. The format appears as the number 3, which ties
    // stored files to the enum's numbering. The four float fields are matched by tag alone,
    // leaving their printed digits open.
    for (const char* tag : {"<path_>/textures/anim.png</path_>", "<width_>300</width_>", "<height_>200</height_>",
                            "<atlasRows_>4</atlasRows_>", "<atlasCols_>2</atlasCols_>", "<txo_>", "<tyo_>", "<txc_>",
                            "<tyc_>", "<format_>3</format_>", "<customTexels_>1</customTexels_>"}) {
        const std::size_t at = xml.find(tag, from);
        ASSERT_NE(at, std::string::npos) << tag << " after position " << from << " in " << xml;
        from = at;
    }
    EXPECT_THAT(xml, Not(HasSubstr("glId_")));
    EXPECT_THAT(xml, Not(HasSubstr("deviceWidth_")));
}

} // namespace
} // namespace vantor
