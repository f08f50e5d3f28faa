/*
 * Builds Clickable objects, puts them at known placements and checks which points hit them, how
 * text properties change them and what survives a trip through an archive. Rectangle tests need
 * nothing but the object; mask tests write small PNG images first, let loadMask turn them into
 * bytes and compare those bytes as rows of text. A mask is widened with the margin and custom-area
 * flag that the object holds when loadMask runs, so these are set beforehand unless a test wants
 * them to disagree. The configuration, the image cache and the Cursor are shared by the whole
 * program, so fixtures or tests empty them when done.
 */
#include "scene/object/Clickable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "scene/object/SnapshotIArchive.h"
#include <boost/archive/binary_oarchive.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scene/base/Configuration.h"
#include "scene/gui/Cursor.h"
#include "scene/renderer/ImageManager.h"
#include "support/LogCapture.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"
#include "support/TextureFolder.h"

namespace vantor {
namespace {

using test::Rgba;
using test::TestImage;
using ::testing::EndsWith;
using ::testing::StartsWith;

constexpr double PI = std::numbers::pi;
constexpr Rgba SOLID{255, 255, 255, 255};
constexpr Rgba CLEAR{0, 0, 0, 0};

// An image whose solid pixels are the '#' of the rows.
TestImage maskImage(const std::vector<std::string>& rows)
{
    // The first row sets the width, so rows must not be empty and no later row may be shorter than
    // the first.
    TestImage image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), CLEAR);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (rows[y][x] == '#')
                image.at(x, y) = SOLID;
    return image;
}

// The mask's bytes as rows of '1' and '0'.
std::vector<std::string> maskRows(const Clickable& object)
{
    std::vector<std::string> rows;
    for (int y = 0; y < object.maskHeight_; ++y) {
        std::string row;
        // Bytes are stored row by row without padding: in a mask 5 wide, cell (2, 1) is byte 1 * 5
        // + 2 = 7. Any byte other than 0 reads as '1'.
        for (int x = 0; x < object.maskWidth_; ++x)
            row += object.maskData_.get()[y * object.maskWidth_ + x] != 0 ? '1' : '0';
        rows.push_back(row);
    }
    return rows;
}

// x and y are the centre, not a corner: place(o, 125, 125, 50, 50, 0) covers 100 to 150 on both
// axes.
void place(Clickable& object, double x, double y, double w, double h, double rho)
{
    object.setPlacement(Vector5d(x, y, w, h, rho));
}

// ---------------------------------------------------------------------------- rectangle

TEST(ClickableTest, NewObjectIsEnabledAndAnswersTheMouse)
{
    Clickable object;
    EXPECT_EQ(object.getName(), "undefined");
    EXPECT_TRUE(object.isSensitive());
    EXPECT_TRUE(object.isEnabled());
    EXPECT_TRUE(object.isVisible());
    EXPECT_EQ(object.getDragType(), Clickable::DRAG_OWNER);
    EXPECT_FALSE(object.isEntered());
}

// An unturned rectangle excludes its edges, while a turned one is judged by its bounding box with
// the edges included. The margin is added to each side before either comparison.
TEST(ClickableTest, HitTestTakesTheStrictInteriorOfTheWidenedOrTurnedRectangle)
{
    struct Case {
        const char* what;
        Vector5d placement; // centre x, y; w, h; angle
        int margin;
        int x;
        int y;
        bool hit;
    };
    // An unturned 50 x 50 square with its top-left corner at (100, 100).
    const Vector5d square(125, 125, 50, 50, 0);
    // 100 x 20 centred on the origin, turned upright: its bounding box is 20 wide, 100 high.
    const Vector5d upright(0, 0, 100, 20, PI / 2);
    // The square spans 100 to 150, so 101 and 149 hit while 100 and 150 miss; a margin of 5 moves
    // the missing edge to 95 and 155. The upright box reaches 10 and 50 from the origin, and a
    // margin of 5 makes that 15 and 55. The diagonal square has a half box of 10 * sqrt(2), about
    // 14.14, so 14 hits and 15 misses. The object left of the screen ends at x = -100, so a margin
    // of 256 puts its edge at 156, which misses.
    const Case cases[] = {
        {"left edge", square, 0, 100, 125, false},
        {"right edge", square, 0, 150, 125, false},
        {"top edge", square, 0, 125, 100, false},
        {"bottom edge", square, 0, 125, 150, false},
        {"just inside left", square, 0, 101, 125, true},
        {"just inside right", square, 0, 149, 125, true},
        {"just inside top", square, 0, 125, 101, true},
        {"just inside bottom", square, 0, 125, 149, true},
        {"corner", square, 0, 100, 100, false},
        {"widened left", square, 5, 96, 125, true},
        {"widened left edge", square, 5, 95, 125, false},
        {"widened right", square, 5, 154, 125, true},
        {"widened right edge", square, 5, 155, 125, false},
        {"widened bottom", square, 5, 125, 154, true},
        {"upright long side", upright, 0, 0, 45, true},
        {"upright short side", upright, 0, 45, 0, false},
        {"upright box edges count", upright, 0, 10, 50, true},
        {"upright beyond box", upright, 0, 0, 51, false},
        {"upright widened", upright, 5, 15, 0, true},
        {"upright widened beyond", upright, 5, 16, 0, false},
        {"upright widened end", upright, 5, 0, -55, true},
        // The box of a square turned by 45 degrees reaches its corners' corners.
        {"diagonal box corner", Vector5d(0, 0, 20, 20, PI / 4), 0, 14, 14, true},
        {"diagonal beyond box", Vector5d(0, 0, 20, 20, PI / 4), 0, 15, 0, false},
        // Margins no read takes still widen in wide numbers: no overflow, no 16-bit wrap.
        {"widest margin, object left of the screen", Vector5d(-120, 60, 40, 40, 0), Clickable::MOST_HIT_MARGIN, 115,
         60, true},
        {"widest margin, beyond it", Vector5d(-120, 60, 40, 40, 0), Clickable::MOST_HIT_MARGIN, 156, 60, false},
        {"largest margin, object left of the screen", Vector5d(-120, 60, 40, 40, 0), INT_MAX, 1000, -5000, true},
        {"margin 2^30 at the 16-bit edge", Vector5d(32760, 32760, 20, 20, 0), 1 << 30, -40000, 40000, true},
        {"largest margin, turned", Vector5d(-120, 60, 40, 40, PI / 3), INT_MAX, 1000, 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clickable object;
        object.setPlacement(c.placement);
        // Written straight into the field, because setParam("small") caps the value at
        // MOST_HIT_MARGIN and INT_MAX would never arrive at isInside.
        object.sensivityExpansion_ = c.margin;
        EXPECT_EQ(object.isInside(c.x, c.y), c.hit);
    }
}

// Two separate states stop a hit: the FLAG_SENSITIVE bit and transp_. Setting "transp" changes
// both, so the test moves the bit on its own to show that each one is enough.
TEST(ClickableTest, InsensitiveOrTransparentObjectsAreNeverHit)
{
    Clickable object;
    place(object, 125, 125, 50, 50, 0);
    // Proves that the point hits at first, so each later miss comes from the state just changed
    // and not from the placement.
    ASSERT_TRUE(object.isInside(125, 125));

    object.setInsensitive();
    EXPECT_FALSE(object.isInside(125, 125));

    object.setSensitive();
    object.setParam("transp", "true");
    EXPECT_FALSE(object.hasFlags(FLAG_SENSITIVE));
    // Puts the bit back while transp_ is still true; the miss below can then come from transp_
    // alone.
    object.setSensitive();
    EXPECT_FALSE(object.isInside(125, 125)) << "transparent even while bit 0x100 is set";

    // The bit was set again by hand above. Clearing it here makes its return below the work of
    // setParam("transp", "false").
    object.clearFlags(FLAG_SENSITIVE);
    object.setParam("transp", "false");
    EXPECT_TRUE(object.hasFlags(FLAG_SENSITIVE));
    EXPECT_FALSE(object.transp_);
    EXPECT_TRUE(object.isInside(125, 125));
}

// Answers isInside from a list, recording each corner asked.
class ScriptedClickable : public Clickable {
public:
    // The answers are used up in call order, so answers_ needs at least as many entries as there
    // will be calls.
    bool isInside(int x, int y) const override
    {
        asked_.push_back({x, y});
        // The point was stored first, so the index of this call is the size less one: the first
        // call reads answers_[0].
        return answers_[asked_.size() - 1];
    }
    std::vector<bool> answers_;
    // Mutable because isInside is const and still has to record its calls.
    mutable std::vector<std::pair<int, int>> asked_;
};

TEST(ClickableTest, ContainsRectAsksTheCornersInOrderAndStopsAtTheFirstMiss)
{
    // The far corners are at position plus size: 10 + 30 = 40 and 20 + 40 = 60. For each x the
    // upper corner is asked before the lower one.
    const SDL_Rect rect{10, 20, 30, 40};
    const std::vector<std::pair<int, int>> corners = {{10, 20}, {10, 60}, {40, 20}, {40, 60}};
    // The last round, with miss equal to 4, has no missing corner and is the one case where
    // containsRect must answer true.
    for (std::size_t miss = 0; miss <= corners.size(); ++miss) {
        SCOPED_TRACE("first miss at corner " + std::to_string(miss));
        ScriptedClickable object;
        object.answers_.assign(4, true);
        if (miss < corners.size())
            object.answers_[miss] = false;
        EXPECT_EQ(object.containsRect(rect), miss == corners.size());
        // The missing corner is itself asked: a miss at index 1 means 2 calls. Without a miss the
        // sum would be 5, hence the limit to 4.
        const std::size_t asked = std::min(miss + 1, corners.size());
        const std::vector<std::pair<int, int>> expected(corners.begin(), corners.begin() + asked);
        EXPECT_EQ(object.asked_, expected);
    }
}

// ---------------------------------------------------------------------------- properties

class ClickablePropertyTest : public ::testing::Test {
protected:
    // configuration_ is not a member of the fixture, so entries left in it would still be there
    // for later tests.
    void TearDown() override { configuration_.clear(); }

    test::LogCapture log_;
};

// A value may be a number with text after it, an '@' name that is looked up in the configuration,
// or something without a number, which falls back to object_sensitivity. Results above 256 are
// capped and reported with the object's name; negative ones are kept.
TEST_F(ClickablePropertyTest, SmallTakesTheMarginOrTheConfiguredSensitivity)
{
    // The fraction is dropped, not rounded: 3.9 gives the margin 3 in the cases that fall back.
    configuration_["object_sensitivity"] = "3.9";
    configuration_["big_margin"] = "12";
    const struct {
        const char* value;
        int margin;
        bool warned;
    } cases[] = {
        {"5", 5, false},
        {"7px", 7, false},
        {"@big_margin", 12, false},
        {"wide", 3, false},
        {"", 3, false},
        {"-4", -4, false},
        {"256", Clickable::MOST_HIT_MARGIN, false},
        {"257", Clickable::MOST_HIT_MARGIN, true},
        {"2147483647", Clickable::MOST_HIT_MARGIN, true},
        {"@huge_margin", Clickable::MOST_HIT_MARGIN, true},
    };
    // The table holds just the text "@huge_margin", so the entry may be added after it, as long as
    // it exists before the loop calls setParam.
    configuration_["huge_margin"] = "65536";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Clickable object;
        // The name is what lets the check below tie a warning to this object.
        object.setName("note");
        EXPECT_TRUE(object.setParam("small", c.value));
        EXPECT_EQ(object.sensivityExpansion_, c.margin);
        const std::vector<std::string> logged = log_.takeTexts();
        // One single message has to hold the level, the quoted name and the limit; the three
        // pieces spread over several messages do not count as a warning.
        const bool warned = std::any_of(logged.begin(), logged.end(), [](const std::string& text) {
            return text.find("WARNING") != std::string::npos && text.find("\"note\"") != std::string::npos
                   && text.find("256") != std::string::npos;
        });
        EXPECT_EQ(warned, c.warned);
    }
}

// The words are compared whole and with their case: "inv" gives 2, while "INV" and "inventory"
// give 1.
TEST_F(ClickablePropertyTest, DragTakesOnlyTheFourWords)
{
    const struct {
        const char* value;
        std::int32_t type;
    } cases[] = {{"owner", 0}, {"keep", 1}, {"inv", 2}, {"ignore", 3}, {"INV", 1}, {"", 1}, {"inventory", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Clickable object;
        // A new object is at DRAG_OWNER, which is 0. Starting from DRAG_KEEP instead makes "owner"
        // show as a real change.
        object.setDragType(Clickable::DRAG_KEEP);
        object.setParam("drag", c.value);
        EXPECT_EQ(object.getDragType(), c.type);
        // The drag type is written as its number, not as the word it was set with, and it closes
        // the attribute text.
        EXPECT_THAT(object.getXmlAttributes(), EndsWith(" drag=\"" + std::to_string(c.type) + "\""));
    }
}

// A new object is sensitive, so the order "yes", "true", "false" makes each call flip the state,
// and no check can pass merely because nothing happened.
TEST_F(ClickablePropertyTest, KeepMakesSensitiveOnlyForTrue)
{
    Clickable object;
    object.setParam("keep", "yes");
    EXPECT_FALSE(object.isSensitive());
    object.setParam("keep", "true");
    EXPECT_TRUE(object.isSensitive());
    object.setParam("keep", "false");
    EXPECT_FALSE(object.isSensitive());
}

// Neither "visible" nor "status" is about clicking; their effect shows that Clickable::setParam
// hands pairs on to its base as well.
TEST_F(ClickablePropertyTest, EveryPairAlsoReachesTheRootProperties)
{
    Clickable object;
    EXPECT_TRUE(object.setParam("visible", "false"));
    EXPECT_FALSE(object.isVisible());
    object.setParam("status", "9");
    EXPECT_EQ(object.getStatus(), 9);
}

TEST_F(ClickablePropertyTest, AttributesAreTheRootsFollowedByTheDragTypeNumber)
{
    Clickable object;
    object.setName("lever");
    object.setParam("drag", "inv");
    // The qualified name bypasses the override and returns the base part alone, which is then used
    // as the expected beginning of the full text.
    const std::string root = object.Serializable::getXmlAttributes();
    EXPECT_EQ(object.getXmlAttributes(), root + " drag=\"2\"");
    EXPECT_THAT(root, StartsWith(" type=\"0\""));
}

// ---------------------------------------------------------------------------- hover

TEST(ClickableTest, EnteredStateFollowsThePointerThroughTheCursor)
{
    Clickable object;
    // The Cursor's state is static, so leftovers from another test could decide this one. The call
    // at the end matters as much, since the object lives on this stack frame.
    Cursor::clear();
    Cursor::setHovered(&object);
    // The entered state is checked after updateHover, the step that brings the objects in line
    // with what setHovered recorded.
    Cursor::updateHover();
    EXPECT_TRUE(object.isEntered());

    // While the left button is held the lists freeze: the object stays entered.
    Cursor::onLDown();
    // The pointer has left the object here, yet the update below must not clear its entered state
    // while the button counts as down.
    Cursor::setHovered(nullptr);
    Cursor::updateHover();
    EXPECT_TRUE(object.isEntered());

    // The flag is reset directly, so no release handler runs and the next update is the only thing
    // that can end the hover.
    Cursor::leftButtonDown_ = false;
    Cursor::setHovered(nullptr);
    Cursor::updateHover();
    EXPECT_FALSE(object.isEntered());

    // Here the state is set and cleared on the object itself, with no Cursor update in between.
    object.setEntered(true);
    object.clearEntered();
    EXPECT_FALSE(object.isEntered());
    Cursor::clear();
}

// ---------------------------------------------------------------------------- masks

class ClickableMaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::useUserDataFolder(home_);
        // Entered before any mask is built; TearDown empties the configuration, so each test has
        // to start by setting it again.
        configuration_["alpha_threshold"] = "0";
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the image cache is dropped
        // while the temporary folders still exist.
        ImageManager::reset();
        configuration_.clear();
    }

    // A fresh file name per image: the image manager caches decoded images by path.
    std::string write(const TestImage& image)
    {
        // The counter is raised before use, so the first file is mask1.png. A new fixture is made
        // for each test, which starts the numbering over.
        const std::string name = "mask" + std::to_string(++images_) + ".png";
        textures_.writePng(name, image);
        return name;
    }

    // An object whose unturned rectangle is (x, y, w, h), with the mask of the image.
    void build(Clickable& object, const TestImage& image, int x, int y, int margin, bool customArea)
    {
        // The rectangle takes the size of the image, so before any widening one mask cell stands
        // for one unit of the object.
        object.setRect(SDL_Rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(image.width),
                                static_cast<Uint16>(image.height)});
        // The margin and the flag have to be in place before loadMask, which builds the widened
        // mask from them. Set afterwards, they change the hit test but not the mask.
        object.sensivityExpansion_ = margin;
        object.useCustomArea_ = customArea;
        object.loadMask(write(image));
    }

    test::TempDir home_;
    test::TextureFolder textures_;
    int images_ = 0;
};

TEST_F(ClickableMaskTest, MaskDecidesInsideTheRectangleOnlyWithCustomArea)
{
    // Left half solid.
    const TestImage image = maskImage({"#####.....", "#####.....", "#####.....", "#####.....", "#####....."});
    struct Case {
        const char* what;
        bool customArea;
        int x;
        int y;
        bool hit;
    };
    // The rectangle starts at 100, so x = 102 reads column 2, which is solid, and x = 107 reads
    // column 7, which is clear. Without the custom area the same clear column still hits, because
    // the rectangle alone decides.
    const Case cases[] = {
        {"solid byte", true, 102, 102, true},
        {"clear byte", true, 107, 102, false},
        {"clear byte, no custom area", false, 107, 102, true},
        {"outside the rectangle", true, 111, 102, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clickable object;
        build(object, image, 100, 100, 0, c.customArea);
        EXPECT_EQ(object.isInside(c.x, c.y), c.hit);
    }
}

TEST_F(ClickableMaskTest, PointsBeyondTheMaskMiss)
{
    // The margin comes after the mask was built, so the mask stays unwidened while the
    // hit rectangle grows past it.
    const TestImage image(6, 6, SOLID);
    Clickable object;
    build(object, image, 100, 100, 0, true);
    // The hit rectangle now runs from 96 to 110, but the mask still covers 100 to 106. Point 98
    // lies in the first and would be column -2 of the second, so it has to miss rather than read
    // outside the bytes.
    object.sensivityExpansion_ = 4;
    EXPECT_TRUE(object.isInside(103, 103));
    EXPECT_FALSE(object.isInside(98, 103));
    // Calls the mask lookup directly, past the rectangle check: 107.5 would be column 7 of a mask
    // 6 wide, and 98.5 lies before column 0.
    EXPECT_FALSE(object.hitTest(107.5, 103.5));
    EXPECT_FALSE(object.hitTest(98.5, 103.5));
}

// With no mask loaded, hitTest compares with the rectangle and counts its edges, so (100, 100)
// hits; isInside on an unturned object leaves that corner out. A quarter turn of a square covers
// the same area, 100 to 150.
TEST_F(ClickableMaskTest, WithoutMaskHitTestIsTheRectangleWithItsEdges)
{
    Clickable object;
    place(object, 125, 125, 50, 50, PI / 2);
    EXPECT_TRUE(object.hitTest(100, 100));
    EXPECT_TRUE(object.hitTest(150, 125));
    EXPECT_FALSE(object.hitTest(99.9, 125));
    EXPECT_TRUE(object.contains(125, 125));
    EXPECT_FALSE(object.contains(125, 151));
}

TEST_F(ClickableMaskTest, ObjectsSmallerThanTwoPixelsPassTheMaskTest)
{
    const TestImage image = maskImage({"..", ".."}); // nothing solid
    // Both sides have to be below 2 for the mask to be passed over: 1.9 x 0.5 hits, while 1 x 2
    // and 2 x 1 are looked up in the empty mask and miss.
    const struct {
        double w;
        double h;
        bool hit;
    } cases[] = {{1, 1, true}, {1.9, 0.5, true}, {1, 2, false}, {2, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        Clickable object;
        object.loadMask(write(image));
        ASSERT_EQ(object.maskWidth_, 2);
        // Placed after loading, so the object shrinks while its mask stays 2 x 2.
        place(object, 50, 50, c.w, c.h, 0);
        EXPECT_EQ(object.hitTest(50.5, 50.5), c.hit);
        EXPECT_EQ(object.hitTest(500, 500), c.hit) << "any point, even far away";
    }
}

TEST_F(ClickableMaskTest, WideningGrowsEachEdgePixelOutwardWithoutFeedingOnItself)
{
    struct Case {
        const char* what;
        std::vector<std::string> image;
        int margin;
        bool customArea;
        std::vector<std::string> mask;
    };
    // In the corner shape, padded by 1, the solid cells are (1,1), (2,1) and (2,2) as column, row.
    // The first is open above, below and left and fills columns 0-1 of rows 0-2. The second is
    // open above and right and fills columns 2-3 of rows 0-1. The third is open below, left and
    // right and fills columns 1-3 of rows 2-3. Together they give the rows listed.
    const Case cases[] = {
        {"centre pixel by 1", {"...", ".#.", "..."}, 1, true, {"00000", "01110", "01110", "01110", "00000"}},
        {"centre pixel by 2",
         {"...", ".#.", "..."},
         2,
         true,
         {"0000000", "0111110", "0111110", "0111110", "0111110", "0111110", "0000000"}},
        {"corner shape", {"##.", ".#."}, 1, true, {"11110", "11110", "11110", "01110"}},
        {"no custom area", {"...", ".#.", "..."}, 1, false, {"000", "010", "000"}},
        {"no margin", {"##.", ".#."}, 0, true, {"110", "010"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clickable object;
        // No rectangle is set in this test: the size of the mask comes from the image and the
        // margin alone.
        object.sensivityExpansion_ = c.margin;
        object.useCustomArea_ = c.customArea;
        EXPECT_TRUE(object.loadMask(write(maskImage(c.image))));
        EXPECT_EQ(maskRows(object), c.mask);
    }
}

TEST_F(ClickableMaskTest, RebuildingUsesTheImageSizeAndAnEmptyNameKeepsTheMask)
{
    const std::string name = write(maskImage({"#..", "...", "..#"}));
    Clickable object;
    object.sensivityExpansion_ = 1;
    object.useCustomArea_ = true;
    object.loadMask(name);
    // 3 + 2 * 1 = 5. A second load that started from this size would end at 7.
    ASSERT_EQ(object.maskWidth_, 5);
    const std::vector<std::string> widened = maskRows(object);

    // Built again from the 3 x 3 image, not from the 5 x 5 size it has now.
    object.loadMask(name);
    EXPECT_EQ(maskRows(object), widened);

    // An empty name is stored like any other, but the bytes and the size of the last mask stay as
    // they were.
    object.loadMask("");
    EXPECT_EQ(object.maskFile_, "");
    EXPECT_EQ(maskRows(object), widened);
}

TEST_F(ClickableMaskTest, MissingMaskImageEndsTheProgram)
{
    Clickable object;
    // Exit code 2000 reaches Linux as 208.
    EXPECT_EXIT(object.loadMask("absent.png"), ::testing::ExitedWithCode(2000 & 0xFF), "");
}

// A turned object looks its mask up in its own frame. With a widened mask the lookup must
// start as far out as the widening, as the unturned lookup does; otherwise the turned
// object's mask is shifted by the margin.
TEST_F(ClickableMaskTest, TurnedAndUnturnedObjectsAgreeOnAWidenedMask)
{
    // Asymmetric, so every turn shows.
    const TestImage image = maskImage({"####......", "####......", "####......", "####......", "..........",
                                       ".......#..", "..........", "..........", "..........", ".........#"});
    constexpr double CENTRE = 105.0; // the object covers 100 .. 110 in x and y
    struct Turn {
        const char* what;
        double rho;
        // The offset from the centre at which the unturned object shows what the turned
        // one shows at offset (a, b).
        std::pair<double, double> (*unturned)(double a, double b);
    };
    // Each function turns the offset back by rho. A quarter turn carries the offset (10, 0) to (0,
    // 10), so what the turned object shows at (0, 10) is found on the unturned one at (b, -a) =
    // (10, 0). The lambdas capture nothing, which lets them convert to plain function pointers.
    // The full turn leaves the picture alone although its angle is not 0.
    const Turn turns[] = {
        {"full turn", 2 * PI, [](double a, double b) { return std::pair{a, b}; }},
        {"half turn", PI, [](double a, double b) { return std::pair{-a, -b}; }},
        {"quarter turn", PI / 2, [](double a, double b) { return std::pair{b, -a}; }},
        {"three quarters", 3 * PI / 2, [](double a, double b) { return std::pair{-b, a}; }},
    };
    for (int margin : {1, 3}) {
        Clickable unturned;
        build(unturned, image, 100, 100, margin, true);
        // Stops at once if the mask was not widened; the comparison below would otherwise say
        // nothing about the margin.
        ASSERT_EQ(unturned.maskWidth_, 10 + 2 * margin);
        for (const Turn& turn : turns) {
            SCOPED_TRACE(std::string(turn.what) + ", margin " + std::to_string(margin));
            Clickable turned;
            build(turned, image, 100, 100, margin, true);
            // The angle comes after build, which lays out the unturned rectangle from the image
            // size.
            turned.setAngle(turn.rho);
            // Counts the expected hits, because two objects that miss everywhere would agree as
            // well.
            int solid = 0;
            // Pixel centres over the whole widened area and one pixel beyond.
            for (int i = -(6 + margin); i < 6 + margin; ++i) {
                for (int j = -(6 + margin); j < 6 + margin; ++j) {
                    // Half a unit keeps every sampled point away from cell borders, where the
                    // rounding in a sine or cosine could tip the lookup into the neighbouring
                    // cell. With margin 1 the offsets run from -6.5 to 6.5, and the mask ends at
                    // 6.
                    const double a = i + 0.5;
                    const double b = j + 0.5;
                    const auto [ua, ub] = turn.unturned(a, b);
                    const bool expected = unturned.hitTest(CENTRE + ua, CENTRE + ub);
                    solid += expected ? 1 : 0;
                    EXPECT_EQ(turned.hitTest(CENTRE + a, CENTRE + b), expected) << "offset " << a << ", " << b;
                }
            }
            EXPECT_GT(solid, 0);
        }
    }
}

TEST_F(ClickableMaskTest, TurnedObjectIsHitInTheWidenedMargin)
{
    const TestImage image(10, 10, SOLID);
    constexpr int WIDEST = Clickable::MOST_HIT_MARGIN;
    // The centre is 105 and the half side 5, so margin 3 reaches 113: 112 hits and 114 misses.
    // With margin 256 the edge is at 366, so 365 hits and 367 misses. A solid square covers the
    // same area after each quarter turn, which lets one table serve all three angles.
    const struct {
        int margin;
        int x;
        int y;
        bool hit;
    } points[] = {
        // 7 pixels right of the centre: 2 beyond the edge, inside the margin of 3.
        {3, 112, 105, true},
        {3, 105, 98, true},
        {3, 114, 105, false},
        // The widest margin: the widened mask reaches as far round the turned square.
        {WIDEST, 105 + 5 + WIDEST - 1, 105, true},
        {WIDEST, 105, 105 - 5 - WIDEST + 1, true},
        {WIDEST, 105 + 5 + WIDEST + 1, 105, false},
    };
    for (double rho : {0.0, PI / 2, PI}) {
        for (const auto& p : points) {
            SCOPED_TRACE("turned " + std::to_string(rho) + ", margin " + std::to_string(p.margin) + " at "
                         + std::to_string(p.x) + ", " + std::to_string(p.y));
            Clickable object;
            build(object, image, 100, 100, p.margin, true);
            object.setAngle(rho);
            EXPECT_EQ(object.isInside(p.x, p.y), p.hit);
        }
    }
}

// The widening as it was first written: for each solid pixel, the rectangle it reaches filled
// cell by cell. The linear widening must set the very same cells.
std::vector<std::string> widenedStepByStep(const std::vector<std::string>& mask, int margin)
{
    const int width = static_cast<int>(mask.front().size());
    const int height = static_cast<int>(mask.size());
    // Nothing is added for a margin of 0 or less, so the mask comes back at its own size.
    if (margin <= 0)
        return mask;
    const int w2 = width + 2 * margin;
    const int h2 = height + 2 * margin;
    // The padded copy has the margin on all four sides, so every solid cell starts at least that
    // far from the border.
    std::vector<std::string> src(h2, std::string(w2, '0'));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            src[y + margin][x + margin] = mask[y][x];
    // Cells are read from src and written to out. If both were one grid, freshly filled cells
    // would be taken for solid pixels and grow again.
    std::vector<std::string> out = src;
    const auto clearAt = [&](int x, int y) { return src[y][x] == '0'; };
    for (int y = 0; y < h2; ++y) {
        for (int x = 0; x < w2; ++x) {
            if (clearAt(x, y))
                continue;
            // A pixel reaches out only towards a clear neighbour. The border checks come first so
            // that clearAt is never asked for a cell outside the grid.
            const int up = y > 0 && clearAt(x, y - 1) ? margin : 0;
            const int down = y + 1 < h2 && clearAt(x, y + 1) ? margin : 0;
            const int left = x > 0 && clearAt(x - 1, y) ? margin : 0;
            const int right = x + 1 < w2 && clearAt(x + 1, y) ? margin : 0;
            // A pixel with four solid neighbours reaches nowhere, and its own cell is already set
            // in out.
            if (up == 0 && down == 0 && left == 0 && right == 0)
                continue;
            // The reaches span a whole rectangle, so corners fill too: a single pixel with margin
            // 1 sits at (1, 1) of a 3 x 3 grid and sets all nine cells.
            for (int r = std::max(y - up, 0); r <= std::min(y + down, h2 - 1); ++r)
                for (int c = std::max(x - left, 0); c <= std::min(x + right, w2 - 1); ++c)
                    out[r][c] = '1';
        }
    }
    return out;
}

TEST_F(ClickableMaskTest, WideningSetsTheSameCellsAsFillingEachReachStepByStep)
{
    // The shapes differ in where their pixels are open: the ring also grows into its hole, the
    // checkerboard has no two solid pixels side by side, and the solid block has inner pixels that
    // reach nowhere.
    const struct {
        const char* what;
        std::vector<std::string> image;
    } masks[] = {
        {"one pixel", {"#"}},
        {"a ring", {"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"}},
        {"touching its edges", {"#...#", ".#.#.", "..#..", "#.#.#", "#####"}},
        {"a checkerboard", {"#.#.#.#", ".#.#.#.", "#.#.#.#", ".#.#.#."}},
        {"solid", {"####", "####", "####"}},
    };
    for (const auto& m : masks) {
        for (int margin : {0, 1, 7, Clickable::MOST_HIT_MARGIN}) {
            SCOPED_TRACE(std::string(m.what) + ", margin " + std::to_string(margin));
            const std::string name = write(maskImage(m.image));
            // Loaded without the custom area, this object supplies the unwidened bytes. The
            // reference thus starts from what loadMask reads, not from the rows in the table.
            Clickable plain;
            plain.loadMask(name);
            const std::vector<std::string> unwidened = maskRows(plain);
            Clickable widened;
            widened.sensivityExpansion_ = margin;
            widened.useCustomArea_ = true;
            widened.loadMask(name);
            EXPECT_EQ(maskRows(widened), widenedStepByStep(unwidened, margin));
            // The object remembers the margin its mask was built with, apart from
            // sensivityExpansion_, which can change later.
            EXPECT_EQ(widened.maskMargin_, margin);
        }
    }
}

// The image file has to exist while the object is read, since the bytes are built anew from it.
// Values that differ from those of a new object are set first, so a field left out of the archive
// would show.
TEST_F(ClickableMaskTest, ReadingAnObjectRebuildsItsMaskFromTheFileName)
{
    Clickable original;
    original.setPlacement(Vector5d(50, 60, 3, 3, 0.25));
    original.sensivityExpansion_ = 1;
    original.useCustomArea_ = true;
    original.loadMask(write(maskImage({"...", ".#.", "..."})));
    original.customRect_ = SDL_Rect{1, 2, 3, 4};
    original.setDragType(Clickable::DRAG_INV);
    original.setEntered(true);
    original.transp_ = true;

    std::stringstream buffer;
    {
        // The inner scope destroys the archive before the stream is read, so its output is
        // complete by then.
        boost::archive::binary_oarchive out(buffer);
        out << original;
    }
    Clickable back;
    {
        vantor::SnapshotIArchive in(buffer);
        in >> back;
    }
    EXPECT_EQ(back.getPosition(), original.getPosition());
    EXPECT_DOUBLE_EQ(back.getPosition().rho_, 0.25);
    EXPECT_EQ(back.maskFile_, original.maskFile_);
    EXPECT_TRUE(back.useCustomArea_);
    EXPECT_EQ(back.customRect_.h, 4);
    EXPECT_EQ(back.getDragType(), Clickable::DRAG_INV);
    EXPECT_TRUE(back.isEntered());
    EXPECT_TRUE(back.transp_);
    EXPECT_EQ(back.sensivityExpansion_, 1);
    // 3 + 2 * 1 = 5, so the margin and the custom-area flag were already in place when the mask
    // was rebuilt.
    EXPECT_EQ(back.maskWidth_, 5);
    EXPECT_EQ(maskRows(back), maskRows(original));
}

} // namespace
} // namespace vantor
