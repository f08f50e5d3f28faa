/*
 * Checks a manager of static caches: hit masks and colour centres read from decoded images,
 * regions read from pack files, and device textures with use counts. A test typically writes
 * images or pack text into temporary folders, calls the manager with a file name and the texture
 * folder, then compares the result or looks straight into texelMap_, surfaces_ and textures_.
 * Because that state belongs to the class and not to an object, the fixture's TearDown resets it
 * so that the next test starts empty. The tests of use counts run on a fake renderer that records
 * loads and deletions, and they compare log records counted from the end of SetUp's logger setup.
 */
#include "scene/renderer/ImageManager.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "scene/object/SnapshotIArchive.h"
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "support/FakeDeviceRenderer.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"
#include "support/TextureFolder.h"

namespace vantor {
namespace {

using test::PngLayout;
using test::Rgba;
using test::TestImage;
using ::testing::HasSubstr;

constexpr PngLayout ALL_LAYOUTS[] = {PngLayout::Rgba8, PngLayout::Rgb8, PngLayout::Paletted};
const std::string TEXTURES = "/textures/";

using MaskPtr = std::unique_ptr<std::uint8_t, decltype(&std::free)>;

// The caller owns the returned buffer, which is released with std::free. Width and height go both
// ways: zeros ask for the image's own size and come back filled in, while other values choose the
// mask's size unless the name is an atlas region.
MaskPtr mask(const std::string& name, int& width, int& height)
{
    return MaskPtr(ImageManager::loadSensibleMap(name, width, height, TEXTURES), &std::free);
}

// Alphas from fully transparent to opaque, with the values on both sides of the thresholds
// the tests use; colours vary so that a paletted file keeps one entry per pixel.
TestImage translucentImage()
{
    // Fifteen values for 5 x 3 pixels. The neighbours matter because the comparison is strict: at
    // threshold 128 an alpha of 128 gives 0 and 129 gives 1, while at threshold 0 an alpha of 1 is
    // already solid.
    static constexpr std::uint8_t alphas[] = {0, 1, 2, 3, 127, 128, 129, 130, 200, 254, 255, 0, 64, 192, 255};
    TestImage image(5, 3);
    // Red alone keeps the colours distinct, running from 0 to 238 in steps of 17. Blue wraps
    // around in its byte: pixel 7 gets 280 - 256 = 24.
    for (int i = 0; i < 15; ++i)
        image.pixels[i] = Rgba{static_cast<std::uint8_t>(17 * i), static_cast<std::uint8_t>(255 - 17 * i),
                               static_cast<std::uint8_t>(40 * i), alphas[i]};
    return image;
}

// Only fully transparent and opaque pixels: a paletted file of it marks the transparent
// entry as a colour key instead of giving the image an alpha channel.
TestImage cutoutImage()
{
    // Pixels with (x + y) divisible by 3 stay transparent: three in the first row and two in each
    // of the others, so 7 of the 21. The rest alternate between two opaque colours by column.
    TestImage image(7, 3, Rgba{0, 0, 0, 0});
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if ((x + y) % 3 != 0)
                image.at(x, y) = (x % 2 == 0) ? Rgba{200, 40, 10, 255} : Rgba{10, 200, 40, 255};
    return image;
}

class ImageManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log file ends up below home_, where workLog() searches for it.
        test::useUserDataFolder(home_);
        // The configuration outlives a single test, and the threshold test leaves 128 behind.
        // Setting it here gives every test the same start: a pixel is solid as soon as its alpha
        // is above 0.
        configuration_["alpha_threshold"] = "0";
    }
    // Runs before the temporary folders are destroyed, and clears the static caches that would
    // otherwise carry images and regions into the next test.
    void TearDown() override { ImageManager::reset(); }

    std::string workLog() const
    {
        // The search goes through all subfolders, so the tests need not know where below home_ the
        // logger puts its file. With no log present the result is an empty string, and a later
        // substring check fails with a readable message.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home_.path()))
            if (entry.path().filename() == "work.log")
                return test::readWholeFile(entry.path().string());
        return std::string();
    }

    test::TempDir home_;
    test::TextureFolder textures_;
};

// ---------------------------------------------------------------------------- hit masks

TEST_F(ImageManagerTest, MaskFollowsAlphaThresholdInEveryPixelLayout)
{
    const struct {
        const char* name;
        TestImage image;
    } images[] = {{"translucent", translucentImage()}, {"cutout", cutoutImage()}};

    for (const auto& source : images) {
        for (PngLayout layout : ALL_LAYOUTS) {
            const std::string file = std::string(source.name) + test::layoutName(layout) + ".png";
            textures_.writePng(file, source.image, layout);
            // The expected bits come from what the file can hold, not from the source image: a
            // 24-bit file drops the alpha, so pixels that were transparent in the source count as
            // solid there.
            const TestImage stored = test::storedImage(source.image, layout);
            for (int threshold : {0, 128}) {
                SCOPED_TRACE(file + " threshold " + std::to_string(threshold));
                // Has to be set before the mask is built. The second round finds the image already
                // decoded and must still apply the new threshold, so the cache may hold pixels but
                // not finished masks.
                configuration_["alpha_threshold"] = std::to_string(threshold);
                int width = 0;
                int height = 0;
                const MaskPtr bits = mask(file, width, height);
                // Sizes are asserted, not merely expected, because the loops below index both the
                // buffer and the stored image with them.
                ASSERT_EQ(width, stored.width);
                ASSERT_EQ(height, stored.height);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        EXPECT_EQ(bits.get()[y * width + x], stored.at(x, y).a > threshold ? 1 : 0)
                            << "at " << x << "," << y;
            }
        }
    }
}

TEST_F(ImageManagerTest, MaskOfARegionReadsItsRectangleOfThePage)
{
    // The stripes shift by one pixel from row to row, so a rectangle read one column or one row
    // off gives different bits.
    TestImage page(12, 10, Rgba{0, 0, 0, 0});
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if ((x + 2 * y) % 3 != 0)
                page.at(x, y) = Rgba{90, 90, 90, 255};
    textures_.writePng("page.png", page);

    const struct {
        const char* region;
        int x, y, w, h;
    } cases[] = {
        {"inside.png", 3, 2, 5, 4},
        {"overhanging.png", 9, 7, 5, 4}, // reaches 2 columns and 1 row beyond the page
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        // Regions are entered directly, without a pack file. The key is the name a caller asks
        // for; the mapping names the page, then the corner and the size in pixels.
        ImageManager::texelMap_[c.region] = TexMapping{"page.png", float(c.x), float(c.y), float(c.w), float(c.h)};
        int width = 77; // a region's own size wins over what the caller passes
        int height = 3;
        const MaskPtr bits = mask(c.region, width, height);
        ASSERT_EQ(width, c.w);
        ASSERT_EQ(height, c.h);
        for (int j = 0; j < c.h; ++j) {
            for (int i = 0; i < c.w; ++i) {
                const int px = c.x + i;
                const int py = c.y + j;
                // Pixels beyond the page must come out as 0 instead of being read from memory past
                // the row or the image. In the second case, mask pixel (3, 0) falls on page column
                // 12 of a page with columns 0 to 11. The test before the && also keeps page.at
                // within its bounds.
                const bool onPage = px < page.width && py < page.height;
                EXPECT_EQ(bits.get()[j * width + i], onPage && page.at(px, py).a > 0 ? 1 : 0)
                    << "at " << i << "," << j;
            }
        }
    }
}

TEST_F(ImageManagerTest, MaskOfAGivenSizeStartsAtTheImagesCorner)
{
    TestImage image(4, 3, Rgba{0, 0, 0, 0});
    // Two solid pixels at the left of the top row, off centre on purpose: a mask that was scaled
    // or centred instead of cropped would show them elsewhere.
    image.fill(0, 0, 2, 1, Rgba{1, 2, 3, 255});
    textures_.writePng("corner.png", image);

    // Both values are non-zero and smaller than the 4 x 3 image, so they are kept and the mask
    // covers just its top left part.
    int width = 3;
    int height = 2;
    MaskPtr bits = mask("corner.png", width, height);
    ASSERT_EQ(width, 3);
    ASSERT_EQ(height, 2);
    // Row by row with a stride of 3, the requested width. A stride of 4, the image's width, would
    // need more than these six bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(bits.get(), bits.get() + 6), (std::vector<std::uint8_t>{1, 1, 0, 0, 0, 0}));

    // A size beyond the image reads nothing past its edges.
    width = 6;
    // Now 6 x 4, larger than the image in both directions. Of the 24 entries, 12 have no pixel
    // behind them and must be 0, so the count of ones stays at 2.
    height = 4;
    bits = mask("corner.png", width, height);
    ASSERT_EQ(width * height, 24);
    EXPECT_EQ(std::count(bits.get(), bits.get() + 24, 1), 2);
    EXPECT_EQ(bits.get()[0], 1);
    EXPECT_EQ(bits.get()[1], 1);
}

TEST_F(ImageManagerTest, ImageCachedInAnotherLayoutIsConvertedBeforeReading)
{
    // A 24-bit surface of 3 x 2 pixels: rows padded to 12 bytes, no alpha channel.
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 24, 0xFF, 0xFF00, 0xFF0000, 0);
    ASSERT_NE(surface, nullptr);
    // Guards the test itself: three pixels of 3 bytes take 9, and without padding a reader that
    // ignores the pitch would pass unnoticed.
    ASSERT_NE(surface->pitch, 9);
    // Stored under folder plus file name, the key the readers look up. No such file exists on
    // disk, so the mask can come from this entry alone; the test gives the surface up and does not
    // free it.
    ImageManager::cacheSurface("/textures/cached.png", surface);

    int width = 0;
    int height = 0;
    const MaskPtr bits = mask("cached.png", width, height);
    ASSERT_EQ(width * height, 6);
    // A surface without an alpha channel counts as opaque throughout, so all six pixels are solid
    // although they are black.
    EXPECT_EQ(std::count(bits.get(), bits.get() + 6, 1), 6);
    // The conversion must not leave a second entry for the same path.
    EXPECT_EQ(ImageManager::surfaces_.size(), 1u);
}

// ---------------------------------------------------------------------------- colour centres

void expectCentres(const std::vector<b2Vec2>& actual, const std::vector<b2Vec2>& expected)
{
    // The order is that of the returned vector, and callers list their expected centres in the
    // same order: three colours, then opacity, then brightness.
    static constexpr const char* kinds[] = {"red", "green", "blue", "opacity", "brightness"};
    // A failed assertion leaves this helper before the loop could index past a shorter vector.
    ASSERT_EQ(actual.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(kinds[k]);
        EXPECT_NEAR(actual[k].x, expected[k].x, 1e-4);
        EXPECT_NEAR(actual[k].y, expected[k].y, 1e-4);
    }
}

// Transparent black, with a red 2 x 2 block at (1, 1), one green pixel at (7, 1) and a blue
// 3 x 2 block at (4, 5).
TestImage markerImage()
{
    // Each colour has a different place and pixel count, so swapped channels or axes show up. The
    // centres are plain midpoints: red (1.5, 1.5), green (7, 1), blue (5, 5.5).
    TestImage image(10, 8, Rgba{0, 0, 0, 0});
    image.fill(1, 1, 2, 2, Rgba{255, 0, 0, 255});
    image.at(7, 1) = Rgba{0, 255, 0, 255};
    image.fill(4, 5, 3, 2, Rgba{0, 0, 255, 255});
    return image;
}

TEST_F(ImageManagerTest, ColourCentresOfAMarkerImageInEveryLayout)
{
    // The eleven marked pixels weigh alike for opacity and for brightness (each is one pure
    // channel at 255): x 1+2+1+2 + 7 + 3*(4+5+6) = 43, y 1+1+2+2 + 1 + 3*5+3*6 = 40.
    const b2Vec2 marked(43.0f / 11, 40.0f / 11);
    for (PngLayout layout : ALL_LAYOUTS) {
        SCOPED_TRACE(test::layoutName(layout));
        const std::string file = std::string("marker") + test::layoutName(layout) + ".png";
        textures_.writePng(file, markerImage(), layout);
        // A 24-bit file has no transparency: the black background is opaque as well.
        const b2Vec2 opacity = layout == PngLayout::Rgb8 ? b2Vec2(4.5f, 3.5f) : marked;
        // The 24-bit case changes opacity to the middle of the whole 10 x 8 image, (0 + 9) / 2 and
        // (0 + 7) / 2. Brightness stays at the marked pixels, as black weighs nothing even when
        // opaque.
        expectCentres(ImageManager::getColorCenters(file, TEXTURES),
                      {{1.5f, 1.5f}, {7.0f, 1.0f}, {5.0f, 5.5f}, opacity, marked});
    }
}

TEST_F(ImageManagerTest, ColourNeedsAMajorityChannelAndSomeOpacity)
{
    // Three pixels that reach the five results differently: the faint one is missing from red yet
    // adds to opacity and brightness, and the grey one adds to those two but to no colour.
    TestImage image(6, 2, Rgba{0, 0, 0, 0});
    image.at(0, 0) = Rgba{255, 0, 0, 2};       // too faint to count as red
    image.at(3, 0) = Rgba{200, 50, 50, 255};   // red: 200 is more than half of 300
    image.at(5, 1) = Rgba{100, 100, 100, 255}; // grey: no channel has the majority
    textures_.writePng("mixed.png", image);

    const double faint = 2.0 / 255;
    // Opacity weighs by alpha: 2/255 at x 0 and 1 each at x 3 and x 5, which gives about (3.984,
    // 0.498).
    const b2Vec2 opacity(static_cast<float>((3 + 5) / (faint + 2)), static_cast<float>(1 / (faint + 2)));
    // Brightness weighs by the sum of the channels and does not scale it by alpha, so the faint
    // red pixel still counts with its full 255. That gives x (3 * 300 + 5 * 300) / 855, about
    // 2.807.
    const b2Vec2 brightness(2400.0f / 855, 300.0f / 855); // weights 255, 300 and 300 (/765)
    // Red lies exactly on the pixel at (3, 0); had the faint one counted, x would be 1.5. A colour
    // without any pixel, here green and blue, reports (0, 0).
    expectCentres(ImageManager::getColorCenters("mixed.png", TEXTURES),
                  {{3.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, opacity, brightness});
}

TEST_F(ImageManagerTest, ColourCentresOfARegionAreRelativeToItsCorner)
{
    TestImage page(16, 16, Rgba{0, 0, 0, 0});
    page.at(1, 1) = Rgba{255, 0, 0, 255}; // outside the region: not seen
    page.at(9, 6) = Rgba{255, 0, 0, 255};
    page.at(11, 8) = Rgba{0, 0, 255, 255};
    textures_.writePng("atlas.png", page);
    // The region's corner (8, 5) is subtracted from the page positions: red at (9, 6) becomes (1,
    // 1) and blue at (11, 8) becomes (3, 3). Opacity and brightness lie midway at (2, 2).
    ImageManager::texelMap_["marks.png"] = TexMapping{"atlas.png", 8.0f, 5.0f, 6.0f, 6.0f};

    expectCentres(ImageManager::getColorCenters("marks.png", TEXTURES),
                  {{1.0f, 1.0f}, {0.0f, 0.0f}, {3.0f, 3.0f}, {2.0f, 2.0f}, {2.0f, 2.0f}});
}

// ---------------------------------------------------------------------------- decoded-image cache

TEST_F(ImageManagerTest, ReadersReuseTheDecodedImage)
{
    textures_.writePng("once.png", cutoutImage());
    int width = 0;
    int height = 0;
    const MaskPtr first = mask("once.png", width, height);
    // With the file gone, a second read from disk would end the program, so the calls below can
    // succeed only from the cache.
    textures_.removeFile("once.png");

    int again = 0;
    int againHeight = 0;
    const MaskPtr second = mask("once.png", again, againHeight);
    ASSERT_EQ(again * againHeight, width * height);
    EXPECT_TRUE(std::equal(first.get(), first.get() + width * height, second.get()));
    // Masks and colour centres share one cache of decoded images, which is why this reader also
    // works without the file and adds no entry.
    EXPECT_EQ(ImageManager::getColorCenters("once.png", TEXTURES).size(), 5u);
    EXPECT_EQ(ImageManager::surfaces_.size(), 1u);
}

TEST_F(ImageManagerTest, EleventhDecodedImagePushesTheOldestOut)
{
    // Runs to 10 inclusive, which makes eleven images, one more than the cache holds.
    for (int i = 0; i <= 10; ++i) {
        const std::string file = "frame" + std::to_string(i) + ".png";
        textures_.writePng(file, TestImage(2, 2));
        int width = 0;
        int height = 0;
        // The returned mask is freed at once; what matters here is that reading it put the decoded
        // image into the cache.
        mask(file, width, height);
    }
    EXPECT_EQ(ImageManager::surfaces_.size(), ImageManager::SURFACE_CACHE_SIZE);
    // Images are kept in order of use, so the first one read and not touched since is the one that
    // gives way.
    EXPECT_EQ(ImageManager::findSurface("/textures/frame0.png"), nullptr);
    for (int i = 1; i <= 10; ++i)
        EXPECT_NE(ImageManager::findSurface("/textures/frame" + std::to_string(i) + ".png"), nullptr) << i;

    ImageManager::freeSurfaces();
    EXPECT_TRUE(ImageManager::surfaces_.empty());
}

TEST_F(ImageManagerTest, FoundImageSurvivesTheNextEviction)
{
    // The smallest surface that can be told apart by its pointer. Once cached it is left to the
    // manager, so the test frees none of them.
    auto blank = [] { return SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0, 0, 0, 0); };
    for (int i = 0; i < 10; ++i)
        ImageManager::cacheSurface("s" + std::to_string(i), blank());
    // Looking an entry up also moves it to the end of the list: s0 to s9 becomes s1 to s9 followed
    // by s0.
    SDL_Surface* oldest = ImageManager::findSurface("s0");
    ASSERT_NE(oldest, nullptr);
    EXPECT_EQ(ImageManager::surfaces_.back().first, "s0");
    EXPECT_EQ(ImageManager::findSurface("s0"), oldest); // already last: stays there

    // The new entry pushes out the one at the front, which is now s1. Without the move made by the
    // lookup, s0 would have been dropped here and the pointer in oldest would dangle.
    ImageManager::cacheSurface("s10", blank());
    EXPECT_EQ(ImageManager::surfaces_.size(), 10u);
    EXPECT_EQ(ImageManager::findSurface("s0"), oldest);
    EXPECT_EQ(ImageManager::findSurface("missing"), nullptr);
}

// ---------------------------------------------------------------------------- fatal reads

TEST_F(ImageManagerTest, UnreadableImagesEndTheProgram)
{
    // The file exists but cannot be decoded, which takes a different way out than a missing file:
    // another status and another message for each reader.
    textures_.writeFile("garbage.png", "this is not a picture");
    const struct {
        const char* reader;
        const char* file;
        int status;
        const char* message;
    } cases[] = {
        {"mask", "absent.png", 208, "BAILING OUT: file not found \"/textures/absent.png\""},
        {"colours", "absent.png", 208, "BAILING OUT: file not found \"/textures/absent.png\""},
        {"mask", "garbage.png", 42,
         "DEBUG: load sensible map encountered unexpected error, /textures/garbage.png is not opened!"},
        {"colours", "garbage.png", 42,
         "DEBUG: get color centers encountered unexpected error, /textures/garbage.png is not opened!"},
    };
    // Each read runs in a child process, since it ends the program. The status is what the parent
    // sees: Linux keeps the low eight bits, and 2000 - 7 * 256 = 208, while 42 passes unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reader) + " " + c.file);
        // Exit code 2000 reaches Linux as 208. The logger takes over standard output, so both
        // readers' messages land in "work.log".
        EXPECT_EXIT(
            {
                Logger::instance();
                int width = 0;
                int height = 0;
                if (std::string(c.reader) == "mask")
                    ImageManager::loadSensibleMap(c.file, width, height, TEXTURES);
                else
                    ImageManager::getColorCenters(c.file, TEXTURES);
            },
            ::testing::ExitedWithCode(c.status), "");
        // The child's memory is gone by now, but its log lies in the folder both processes share,
        // so the message can be read here.
        EXPECT_THAT(workLog(), HasSubstr(c.message));
    }
}

// ---------------------------------------------------------------------------- atlas descriptions

struct PackFile {
    // The name is fixed, so a second pack in the same folder overwrites the first. The file is not
    // deleted here; it goes with the temporary folder.
    std::string path;
    explicit PackFile(const test::TempDir& dir, const std::string& text) : path(dir.file("atlas.pack"))
    {
        test::writeWholeFile(path, text);
    }
};

void expectRegion(const std::string& key, const TexMapping& expected)
{
    SCOPED_TRACE(key);
    const auto found = ImageManager::texelMap_.find(key);
    // Must stop the helper when the key is absent, because the lines below dereference the
    // iterator.
    ASSERT_NE(found, ImageManager::texelMap_.end());
    EXPECT_EQ(found->second.name_, expected.name_);
    // Exact comparison of floats is fine here: the tests use small whole numbers and 1.5, which a
    // float holds without rounding.
    EXPECT_EQ(found->second.x_, expected.x_);
    EXPECT_EQ(found->second.y_, expected.y_);
    EXPECT_EQ(found->second.width_, expected.width_);
    EXPECT_EQ(found->second.height_, expected.height_);
}

// An empty line opens a page, followed by the image's name and its settings. A line without
// indentation that is not a setting names a region, and the indented lines describe it; xy and
// size are what the tests expect to find in the map. The name "door" appears on both pages on
// purpose.
const char* const TWO_PAGES[] = {
    "",
    "atlas1.png",
    "format: RGBA8888",
    "filter: Linear,Linear",
    "repeat: none",
    "door",
    "  rotate: false",
    "  xy: 10, 20",
    "  size: 30, 40",
    "  orig: 30, 40",
    "  offset: 0, 0",
    "  index: -1",
    "key",
    "  rotate: false",
    "  xy: 50, 2",
    "  size: 8, 16",
    "  orig: 8, 16",
    "  offset: 0, 0",
    "  index: -1",
    "",
    "atlas2.png",
    "format: RGBA8888",
    "filter: Linear,Linear",
    "repeat: none",
    "door",
    "  rotate: false",
    "  xy: 1, 2",
    "  size: 3, 4",
    "  orig: 3, 4",
    "  offset: 0, 0",
    "  index: -1",
};

TEST_F(ImageManagerTest, PackRegionsAreReadPageByPage)
{
    // Carriage returns must be stripped from every line: one left over would make an empty line
    // look filled and end up in page and region names.
    for (const char* lineEnd : {"\n", "\r\n"}) {
        SCOPED_TRACE(lineEnd[0] == '\r' ? "CRLF" : "LF");
        // The map is static and still holds the regions of the previous round, which would hide a
        // parser that reads nothing.
        ImageManager::texelMap_.clear();
        std::string text;
        for (const char* line : TWO_PAGES)
            text += std::string(line) + lineEnd;
        const PackFile pack(textures_.dir(), text);
        ImageManager::parsePack(pack.path);

        // Three regions in the text but two keys, since both doors share one. The parser adds
        // ".png" to the region's name to form the key.
        EXPECT_EQ(ImageManager::texelMap_.size(), 2u);
        expectRegion("key.png", TexMapping{"atlas1.png", 50, 2, 8, 16});
        // The same name on a later page replaces the earlier region.
        expectRegion("door.png", TexMapping{"atlas2.png", 1, 2, 3, 4});
    }
}

TEST_F(ImageManagerTest, PackRegionWithoutPositionLiesAtTheOrigin)
{
    // The region lacking its xy line comes first, so the position of the one after it must not
    // leak back into it.
    const PackFile pack(textures_.dir(), "\natlas.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                                         "lamp\n  rotate: false\n  size: 12, 14\n  orig: 12, 14\n  offset: 0, 0\n"
                                         "  index: -1\n"
                                         "rug\n  rotate: false\n  xy: 5, 6\n  size: 7, 8\n  orig: 7, 8\n"
                                         "  offset: 0, 0\n  index: -1\n");
    ImageManager::parsePack(pack.path);
    expectRegion("lamp.png", TexMapping{"atlas.png", 0, 0, 12, 14});
    expectRegion("rug.png", TexMapping{"atlas.png", 5, 6, 7, 8});
}

TEST_F(ImageManagerTest, PackLinesOfBlanksAmongAttributesAreSkipped)
{
    // Longer than a short string's inline buffer, so that a read before the line's first
    // byte leaves the heap block and the address sanitizer sees it.
    const std::string blanks(40, ' ');
    // Unlike an empty line, one made of spaces, tabs or a carriage return must not start a new
    // page or end the region: lamp still receives the size given after the second blank line.
    for (const std::string& blankLine : {blanks, std::string("\t \t"), blanks + "\r"}) {
        SCOPED_TRACE(static_cast<int>(blankLine.size()));
        ImageManager::texelMap_.clear();
        const PackFile pack(textures_.dir(), "\natlas.png\nformat: RGBA8888\nlamp\n" + blankLine +
                                                 "\n  xy: 5, 6\n" + blankLine + "\n  size: 7, 8\nrug\n  xy: 1, 2\n");
        ImageManager::parsePack(pack.path);
        expectRegion("lamp.png", TexMapping{"atlas.png", 5, 6, 7, 8});
        // A region without a size line is still entered, with width and height 0.
        expectRegion("rug.png", TexMapping{"atlas.png", 1, 2, 0, 0});
    }
}

TEST_F(ImageManagerTest, MissingPackAddsNothing)
{
    // A missing pack is no fatal error, in contrast to a missing image: the call returns and the
    // map stays empty.
    ImageManager::parsePack(textures_.dir().file("none.pack"));
    EXPECT_TRUE(ImageManager::texelMap_.empty());
}

TEST_F(ImageManagerTest, LoadPacksReadsThePackFilesOfTheWorkingFolder)
{
    const test::TempDir game;
    test::writeWholeFile(game.file("ui.pack"), "\nui.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                                               "button\n  rotate: false\n  xy: 1, 1\n  size: 2, 2\n");
    // Both decoys hold well-formed pack text, so they would add note.png and deep.png if the
    // extension were ignored or subfolders were searched.
    test::writeWholeFile(game.file("notes.txt"), "\nnotes.png\na\nb\nc\nnote\n  xy: 1, 1\n  size: 2, 2\n");
    std::filesystem::create_directory(game.path() / "more");
    test::writeWholeFile((game.path() / "more" / "deep.pack").string(),
                         "\ndeep.png\na\nb\nc\ndeep\n  xy: 1, 1\n  size: 2, 2\n");

    const auto previous = std::filesystem::current_path();
    // The working folder belongs to the whole process. It is put back before the first assertion,
    // which could leave the test early, and before the temporary folder is removed.
    std::filesystem::current_path(game.path());
    ImageManager::loadPacks();
    std::filesystem::current_path(previous);

    ASSERT_EQ(ImageManager::texelMap_.size(), 1u);
    expectRegion("button.png", TexMapping{"ui.png", 1, 1, 2, 2});
}

// ---------------------------------------------------------------------------- the texture cache

// Tests of the use counts need device textures, which the fake renderer makes.
class TextureCacheTest : public ImageManagerTest {
protected:
    void SetUp() override
    {
        ImageManagerTest::SetUp();
        renderer_ = test::FakeDeviceRenderer::install();
        // Skipping in SetUp keeps the test body from running, so the bodies can use renderer_
        // without checking it.
        if (renderer_ == nullptr)
            GTEST_SKIP() << "a plain MockRenderer exists already: run this test in a process of its own (ctest)";
        // The fake renderer serves several tests in one process, so the loads and deletions
        // recorded by earlier ones have to go.
        renderer_->clearRecords();
        // The warning about hanging textures is logged at the verbose level and would not reach
        // the record list under a stricter threshold.
        Logger::instance().setListThreshold(LEVEL_VERBOSE);
        // Records of earlier tests stay in the logger's list. Remembering an index rather than an
        // iterator still works after the list has grown.
        firstRecord_ = Logger::instance().records().size();
        textures_.writePng("a.png", TestImage(8, 4));
        textures_.writePng("b.png", TestImage(2, 2));
        // Both sides are powers of two, so the expected texels of a region are plain fractions of
        // 256 and 128.
        textures_.writePng("page.png", TestImage(256, 128));
    }

    // The records this test logged, in order.
    std::vector<LogRecord> newRecords() const
    {
        const auto& all = Logger::instance().records();
        return std::vector<LogRecord>(all.begin() + static_cast<std::ptrdiff_t>(firstRecord_), all.end());
    }
    std::vector<std::string> newTexts() const
    {
        std::vector<std::string> texts;
        for (const LogRecord& record : newRecords())
            texts.push_back(record.text_);
        return texts;
    }

    test::FakeDeviceRenderer* renderer_ = nullptr;
    std::size_t firstRecord_ = 0;
};

TEST_F(TextureCacheTest, OnePathIsLoadedOnce)
{
    const Texture first = ImageManager::getTexture("a.png", TEXTURES);
    const Texture second = ImageManager::getTexture("a.png", TEXTURES);
    const Texture third = ImageManager::loadTexture("a.png", TEXTURES);
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(renderer_->loads_, std::vector<std::string>{"/textures/a.png"});
    EXPECT_EQ(second.getHandle(), first.getHandle());
    EXPECT_EQ(third.getHandle(), first.getHandle());
    EXPECT_EQ(first.path_, "/textures/a.png");
    // Fetching a texture does not count as a use, only retaining does. A count of 0 means cached
    // but unheld, whereas -1 means not in the cache.
    EXPECT_EQ(ImageManager::getUseCount(first.getHandle()), 0);
}

TEST_F(TextureCacheTest, LastReleaseDeletesTheTexture)
{
    const Texture texture = ImageManager::getTexture("a.png", TEXTURES);
    const std::uint64_t handle = texture.getHandle();
    ImageManager::retainTexture(texture);
    ImageManager::retainTexture(texture);
    EXPECT_EQ(ImageManager::getUseCount(handle), 2);

    ImageManager::releaseTexture(handle);
    EXPECT_EQ(ImageManager::getUseCount(handle), 1);
    // With one use left, the device texture must survive, since another holder still draws with
    // it.
    EXPECT_TRUE(renderer_->deleted_.empty());

    ImageManager::releaseTexture(handle);
    // The renderer is given the device's own id, while the manager's counts go by handle.
    EXPECT_EQ(renderer_->deleted_, std::vector<std::uint32_t>{texture.glId_});
    EXPECT_EQ(ImageManager::getUseCount(handle), -1);
    EXPECT_TRUE(ImageManager::textures_.empty());

    // The next request makes a new device texture.
    const Texture again = ImageManager::getTexture("a.png", TEXTURES);
    EXPECT_EQ(renderer_->loads_.size(), 2u);
    // A fresh handle keeps holders of the old one from touching the count of the new texture.
    EXPECT_NE(again.getHandle(), handle);
}

TEST_F(TextureCacheTest, InvalidTexturesAndHandleZeroCountNothing)
{
    const Texture texture = ImageManager::getTexture("a.png", TEXTURES);
    ImageManager::retainTexture(texture);

    Texture sizeless = texture; // same device texture, but nothing a renderer would draw
    sizeless.width_ = 0;
    ImageManager::retainTexture(sizeless);
    ImageManager::retainTexture(Texture());
    ImageManager::retainHandle(0);
    ImageManager::releaseTexture(0);
    // Still the single use from the first retain: the copy without a width carries the same handle
    // but is refused as invalid, and handle 0 is ignored by both retain and release.
    EXPECT_EQ(ImageManager::getUseCount(texture.getHandle()), 1);
    EXPECT_EQ(ImageManager::getUseCount(0), -1);
    EXPECT_TRUE(renderer_->deleted_.empty());
}

TEST_F(TextureCacheTest, ReleaseOfAnUnretainedTextureDoesNotWrapItsCount)
{
    const Texture texture = ImageManager::getTexture("a.png", TEXTURES);
    const std::uint64_t handle = texture.getHandle();

    // Nobody has retained the texture, so the count is already 0. It has to stay there, with a
    // warning and without a deletion.
    ImageManager::releaseTexture(handle);
    EXPECT_EQ(ImageManager::getUseCount(handle), 0);
    EXPECT_TRUE(renderer_->deleted_.empty());
    EXPECT_THAT(newTexts(), ::testing::Contains(HasSubstr("\"/textures/a.png\" released more often")));

    // One retain and one release still make a full round trip.
    ImageManager::retainTexture(texture);
    ImageManager::releaseTexture(handle);
    // Had the count gone below 0, this retain and release would not run 0, 1, 0 and the texture
    // would not be deleted at this point.
    EXPECT_EQ(renderer_->deleted_, std::vector<std::uint32_t>{texture.glId_});
}

TEST_F(TextureCacheTest, DestroyAllWarnsAboutTexturesStillHeld)
{
    const Texture held = ImageManager::getTexture("a.png", TEXTURES);
    const Texture unused = ImageManager::getTexture("b.png", TEXTURES);
    for (int i = 0; i < 3; ++i)
        ImageManager::retainTexture(held);
    // From here on the renderer returns invalid textures, which leaves an entry in the cache with
    // nothing to delete on the device.
    renderer_->failLoads_ = true;
    ImageManager::getTexture("page.png", TEXTURES); // cached, but not valid

    ImageManager::destroyAll();
    // The order of deletion is left open. Use counts do not protect a texture here: the one held
    // three times goes as well.
    EXPECT_THAT(renderer_->deleted_, ::testing::UnorderedElementsAre(held.glId_, unused.glId_));
    EXPECT_TRUE(ImageManager::textures_.empty());

    const std::vector<LogRecord> records = newRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text_, "WARNING: hanging texture \"/textures/a.png\" of 3 instances!");
    EXPECT_EQ(records[0].code_, LOG_VERBOSE);
    EXPECT_EQ(records[0].function_, "");
    EXPECT_EQ(records[0].file_, "");
    EXPECT_EQ(records[0].line_, 0);
}

TEST_F(TextureCacheTest, ResetDeletesTexturesAndForgetsRegionsSilently)
{
    const Texture held = ImageManager::getTexture("a.png", TEXTURES);
    ImageManager::retainTexture(held);
    ImageManager::texelMap_["door.png"] = TexMapping{"page.png", 1, 2, 3, 4};
    int width = 0;
    int height = 0;
    // Puts a decoded image into the surface cache, so that reset has something to clear in all
    // three containers.
    mask("b.png", width, height);

    ImageManager::reset();
    EXPECT_EQ(renderer_->deleted_, std::vector<std::uint32_t>{held.glId_});
    EXPECT_TRUE(ImageManager::textures_.empty());
    EXPECT_TRUE(ImageManager::texelMap_.empty());
    EXPECT_TRUE(ImageManager::surfaces_.empty());
    // The texture was still retained, which destroyAll would have reported; reset deletes it
    // without that warning.
    EXPECT_THAT(newTexts(), ::testing::Not(::testing::Contains(HasSubstr("hanging"))));
}

TEST_F(TextureCacheTest, AtlasRegionIsThePageWithTheRegionsTexels)
{
    // A region is found by its file name or by its full path.
    ImageManager::texelMap_["door.png"] = TexMapping{"page.png", 10, 20, 30, 40};
    ImageManager::texelMap_["/textures/gate.png"] = TexMapping{"page.png", 10, 20, 30, 40};
    const Texture page = ImageManager::getTexture("page.png", TEXTURES);

    for (const char* name : {"door.png", "gate.png"}) {
        SCOPED_TRACE(name);
        const Texture region = ImageManager::getTexture(name, TEXTURES);
        // Texels are fractions of the page: the start is 10/256, the end is (10 + 30)/256, and
        // vertically 20/128 and (20 + 40)/128. Width and height stay in pixels of the region.
        EXPECT_FLOAT_EQ(region.txo_, 10.0f / 256);
        EXPECT_FLOAT_EQ(region.tyo_, 20.0f / 128);
        EXPECT_FLOAT_EQ(region.txc_, 40.0f / 256);
        EXPECT_FLOAT_EQ(region.tyc_, 60.0f / 128);
        EXPECT_EQ(region.width_, 30);
        EXPECT_EQ(region.height_, 40);
        EXPECT_TRUE(region.customTexels_);
        // The region shares the page's device texture and path, so its uses are counted on the
        // page and no second load takes place.
        EXPECT_EQ(region.getHandle(), page.getHandle());
        EXPECT_EQ(region.path_, "/textures/page.png");
    }
    EXPECT_EQ(renderer_->loads_, std::vector<std::string>{"/textures/page.png"});

    // Retaining a region counts a use of its page.
    ImageManager::retainTexture(ImageManager::getTexture("door.png", TEXTURES));
    EXPECT_EQ(ImageManager::getUseCount(page.getHandle()), 1);
}

TEST_F(TextureCacheTest, RegionNamedLikeItsPageIsCutFromThePageImage)
{
    // Key and page have the same name. The page must then be fetched as an image; looking it up as
    // a region once more would cut it again or not end.
    ImageManager::texelMap_["page.png"] = TexMapping{"page.png", 0, 0, 64, 32};
    const Texture region = ImageManager::getTexture("page.png", TEXTURES);
    EXPECT_TRUE(region.customTexels_);
    EXPECT_EQ(region.width_, 64);
    EXPECT_FLOAT_EQ(region.txc_, 0.25f);
    EXPECT_EQ(renderer_->loads_, std::vector<std::string>{"/textures/page.png"});
}

TEST_F(TextureCacheTest, ImageTheRendererCouldNotLoadIsTriedAgain)
{
    renderer_->failLoads_ = true;
    EXPECT_FALSE(ImageManager::getTexture("a.png", TEXTURES).isValid());
    EXPECT_FALSE(ImageManager::getTexture("a.png", TEXTURES).isValid());
    renderer_->failLoads_ = false;
    EXPECT_TRUE(ImageManager::getTexture("a.png", TEXTURES).isValid());
    // An invalid entry is not reused, so each of the three requests reaches the renderer. All of
    // them go to the same path, which leaves a single entry.
    EXPECT_EQ(renderer_->loads_.size(), 3u);
    EXPECT_EQ(ImageManager::textures_.size(), 1u);
}

TEST_F(TextureCacheTest, DescriptionsOfCachedTextures)
{
    const Texture texture = ImageManager::getTexture("a.png", TEXTURES);
    ImageManager::retainTexture(texture);
    EXPECT_EQ(ImageManager::describeHandle(texture.getHandle()), "\"/textures/a.png\"");
    EXPECT_EQ(ImageManager::describeHandle(12345), "\"\"");
    EXPECT_EQ(ImageManager::getUseCountByName("/textures/a.png"), 1);
    // The lookup by name wants the full path under which the texture is cached; the bare file name
    // is unknown and gives -1.
    EXPECT_EQ(ImageManager::getUseCountByName("a.png"), -1);
    EXPECT_EQ(ImageManager::getUseCountByName(""), -1);
}

// ---------------------------------------------------------------------------- persistence

TEST_F(TextureCacheTest, ReadingTheRegionMapFirstEmptiesTheManager)
{
    ImageManager::texelMap_["door.png"] = TexMapping{"page.png", 10, 20, 30, 40};
    ImageManager::texelMap_["key.png"] = TexMapping{"items.png", 1.5f, 2, 3, 4};
    // A copy, because the static map itself is changed and then replaced below.
    const auto written = ImageManager::texelMap_;
    std::stringstream stream;
    {
        // The block ends the archive before the stream is read again. The manager object carries
        // nothing of its own: the static map is what gets stored, and it is const because Boost
        // refuses to save tracked objects that are not.
        boost::archive::binary_oarchive out(stream);
        const ImageManager manager;
        out << boost::serialization::make_nvp("ImageManager", manager);
    }

    // Added after writing, so it is absent from the archive. It must be gone after reading, which
    // shows that the map is replaced and not merged.
    ImageManager::texelMap_["stale.png"] = TexMapping{"old.png", 0, 0, 1, 1};
    const Texture held = ImageManager::getTexture("a.png", TEXTURES);
    ImageManager::retainTexture(held);
    {
        vantor::SnapshotIArchive in(stream);
        ImageManager manager;
        in >> boost::serialization::make_nvp("ImageManager", manager);
    }
    ASSERT_EQ(ImageManager::texelMap_.size(), written.size());
    for (const auto& [key, region] : written)
        expectRegion(key, region);
    EXPECT_TRUE(ImageManager::textures_.empty());
    // Loading drops device textures even while they are retained, so handles taken before it are
    // no longer valid afterwards.
    EXPECT_EQ(renderer_->deleted_, std::vector<std::uint32_t>{held.glId_});
}

TEST_F(ImageManagerTest, RegionMapIsStoredUnderItsMemberNames)
{
    ImageManager::texelMap_["door.png"] = TexMapping{"page.png", 10, 20, 30, 40};
    std::ostringstream stream;
    {
        // The XML archive writes its closing tag in its destructor, so the text is taken after
        // this block.
        boost::archive::xml_oarchive out(stream);
        const ImageManager manager;
        out << boost::serialization::make_nvp("ImageManager", manager);
    }
    const std::string xml = stream.str();
    // The first tag is left open because the archive may add attributes to it. Renaming one of
    // these members would change the stored format, and this check would notice.
    for (const char* tag : {"<texelMap_", "<name_>page.png</name_>", "<x_>", "<y_>", "<width_>", "<height_>"})
        EXPECT_THAT(xml, HasSubstr(tag));
}

} // namespace
} // namespace vantor
