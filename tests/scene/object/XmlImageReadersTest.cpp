/*
 * Checks the readers that turn the attributes of an XML node into a texture or into marked points
 * of an image. The fixture writes two PNG files into a texture folder, and the tests build a bare
 * node naming one of them and pass it to a reader. The image sizes and marked pixels are set in
 * the fixture, so the expected numbers can be traced back to it.
 */
#include "scene/object/XmlImageReaders.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "scene/renderer/ImageManager.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"
#include "support/TextureFolder.h"

namespace vantor {
namespace {

using test::Rgba;
using test::TestImage;

using NodePtr = std::unique_ptr<xmlNode, decltype(&xmlFreeNode)>;

NodePtr element(const std::vector<std::pair<const char*, const char*>>& attributes)
{
    // The node is linked into no document, so xmlFreeNode must release it, along with the
    // attributes added below.
    NodePtr node(xmlNewNode(nullptr, BAD_CAST "object"), &xmlFreeNode);
    for (const auto& [name, value] : attributes)
        xmlNewProp(node.get(), BAD_CAST name, BAD_CAST value);
    return node;
}

class XmlImageReadersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::useUserDataFolder(home_);
        // Red at (2, 3), green at (5, 1), blue at (0, 4) on transparent black.
        TestImage marker(8, 6, Rgba{0, 0, 0, 0});
        marker.at(2, 3) = Rgba{255, 0, 0, 255};
        marker.at(5, 1) = Rgba{0, 255, 0, 255};
        marker.at(0, 4) = Rgba{0, 0, 255, 255};
        textures_.writePng("marker.png", marker);
        textures_.writePng("picture.png", TestImage(24, 10));
    }
    // texelMap_ is static and one test adds an entry to it, hence the reset after every test.
    void TearDown() override { ImageManager::reset(); }

    test::TempDir home_;
    test::TextureFolder textures_;
};

void expectPoint(const b2Vec2& actual, float x, float y)
{
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
}

TEST_F(XmlImageReadersTest, TextureComesFromTheTexturesFolder)
{
    const NodePtr node = element({{"file", "picture.png"}});
    const Texture texture = getXmlTexture(node.get());
    EXPECT_EQ(texture.path_, "/textures/picture.png");
    EXPECT_EQ(texture.width_, 24);
    EXPECT_EQ(texture.height_, 10);

    // No part.png is written to the folder: its name is known from this entry alone, whose last
    // two numbers are the width and height expected below.
    ImageManager::texelMap_["part.png"] = TexMapping{"picture.png", 4, 2, 8, 5};
    const Texture region = getXmlTexture(element({{"file", "part.png"}}).get());
    EXPECT_TRUE(region.customTexels_);
    EXPECT_EQ(region.width_, 8);
    EXPECT_EQ(region.height_, 5);
}

TEST_F(XmlImageReadersTest, ColourPointsAreTheMarkedPixels)
{
    const NodePtr node = element({{"file", "marker.png"}, {"left", "100"}, {"top", "50"}, {"right", "140"}});
    const struct {
        bool shift;
        float dx, dy;
    } cases[] = {{false, 0, 0}, {true, 100, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift ? "shifted by the node's rectangle" : "in the image");
        const std::vector<b2Vec2> points = getXmlColorPoints(node.get(), c.shift);
        ASSERT_EQ(points.size(), 3u);
        // The shift adds the node's left and top: red at (2, 3) becomes (102, 53). The points come
        // in the order red, green, blue, not by their place in the image.
        expectPoint(points[0], 2 + c.dx, 3 + c.dy);
        expectPoint(points[1], 5 + c.dx, 1 + c.dy);
        expectPoint(points[2], 0 + c.dx, 4 + c.dy);
        for (int index = 0; index < 3; ++index) {
            const b2Vec2 point = getXmlColorPoint(node.get(), c.shift, index);
            expectPoint(point, points[index].x, points[index].y);
        }
    }
}

TEST_F(XmlImageReadersTest, ColourPointBeyondTheCentresIsTheOrigin)
{
    const NodePtr node = element({{"file", "marker.png"}, {"left", "100"}, {"top", "50"}});
    // Three marked pixels give indices 0 to 2. Outside them the answer is (0, 0) even with the
    // shift asked for, not (100, 50).
    for (int index : {-1, 5, 1000})
        expectPoint(getXmlColorPoint(node.get(), true, index), 0, 0);
}

} // namespace
} // namespace vantor
