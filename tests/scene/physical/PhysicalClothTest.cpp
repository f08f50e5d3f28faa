/*
 * Exercises a cloth made of a grid of Box2D bodies, the tiles bound to its cells and the wind that
 * moves it. The tests set properties as text, add marker and tile children, call buildGrid and
 * then look at the stored grid, the cloth's own world and the bodies each tile got. The order
 * matters: children and counts have to be in place before buildGrid, which lays the grid and uses
 * up the markers. Later update calls advance the world and the gust clock by the milliseconds
 * given. The last test draws a single tile without any cloth.
 */
#include "scene/physical/PhysicalCloth.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "scene/object/Placable.h"
#include "support/CurrentRecordingRenderer.h"
#include "support/LogCapture.h"
#include "support/PolymorphicRoundTrip.h"

namespace vantor {
namespace {

// A marker child of the cloth covering the rectangle (centre, size in pixels).
Placable* marker(std::int32_t type, const Vector5d& area)
{
    auto* mark = new Placable();
    mark->setType(type);
    mark->setPlacement(area);
    return mark;
}

// Makes a 10 by 10 pixel tile centred on (x, y). The name says which cell it wants; the place
// decides only when the name can be read as several cells.
PhysicalClothTile* tile(const std::string& name, double x, double y)
{
    auto* t = new PhysicalClothTile();
    t->setName(name);
    t->setType(PhysicalClothTile::TYPE);
    t->setPlacement(Vector5d(x, y, 10, 10, 0));
    return t;
}

// A cloth over (100, 100)-(500, 300): cols and rows count tiles.
void shape(PhysicalCloth& cloth, int cols, int rows)
{
    cloth.physScale_ = 100.0;
    // Centre and size: 300 - 400 / 2 = 100 and 200 - 200 / 2 = 100 give the left and top edges. At
    // 100 pixels to the metre the cloth spans (1, 1) to (5, 3) in metres.
    cloth.setPlacement(Vector5d(300, 200, 400, 200, 0));
    cloth.setParam("cols", std::to_string(cols));
    cloth.setParam("rows", std::to_string(rows));
    cloth.setParam("density", "1");
}

TEST(PhysicalClothTest, PropertiesCountTilesAndSetTheWorld)
{
    PhysicalCloth cloth;
    cloth.setParam("cols", "3");
    cloth.setParam("rows", "2");
    cloth.setParam("gx", "0.5");
    cloth.setParam("gy", "9.5");
    cloth.setParam("xdirection", "-1");
    cloth.setParam("ydirection", "1");
    cloth.setParam("density", "0.25");
    // Three tiles in a row need four points, two rows of tiles need three.
    EXPECT_EQ(cloth.cols_, 4);
    EXPECT_EQ(cloth.rows_, 3);
    // These fractions are exact in binary, so the values can be compared without a tolerance.
    EXPECT_EQ(cloth.gravity_, b2Vec2(0.5f, 9.5f));
    EXPECT_EQ(cloth.xDirection_, -1);
    EXPECT_EQ(cloth.yDirection_, 1);
    EXPECT_EQ(cloth.density_, 0.25f);
    // Unreadable text keeps what was there.
    cloth.setParam("cols", "many");
    EXPECT_EQ(cloth.cols_, 4);
}

// The grid's points along a side are the tiles given plus one, kept to what a cloth takes
// however the text reads, with a warning where it is not taken as given.
TEST(PhysicalClothTest, PointCountsStayWithinTheMostAClothTakes)
{
    // The limit is on the points of the whole grid. With "0" rows there is one row of points, so
    // the columns alone may reach MOST_POINTS; with 32 rows, 40 tiles would need 41 columns and
    // are cut to 32. Adding one to the largest int would overflow if done in 32 bits, and "-7"
    // would give -6 points, which is kept as 0.
    const struct {
        const char* name;
        const char* cols;
        const char* rows;
        std::int32_t colsKept;
        std::int32_t rowsKept;
        bool warned;
    } cases[] = {
        {"as given", "31", "31", 32, 32, false},
        {"the largest int", "2147483647", "0", PhysicalCloth::MOST_POINTS, 1, true},
        {"more points than the rows leave room for", "40", "31", 32, 32, true},
        {"negative", "-7", "2", 0, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicalCloth cloth;
        cloth.setName("banner");
        test::LogCapture log;
        // The rows go first because the columns are cut to the room the rows leave. In the other
        // order the 40 columns would be judged against different rows.
        cloth.setParam("rows", c.rows);
        cloth.setParam("cols", c.cols);
        EXPECT_EQ(cloth.cols_, c.colsKept);
        EXPECT_EQ(cloth.rows_, c.rowsKept);
        bool warned = false;
        // Looks just for the warning about cols under this cloth's name, so other log lines don't
        // decide the case.
        for (const std::string& text : log.takeTexts())
            warned = warned || (text.find("WARNING: \"banner\": cols") != std::string::npos);
        EXPECT_EQ(warned, c.warned);
    }
}

// The stored grid must stay cols_ by rows_ for a save to be read again: once laid, the
// properties change neither.
TEST(PhysicalClothTest, LaidGridKeepsItsPointCounts)
{
    PhysicalCloth cloth;
    cloth.setName("banner");
    shape(cloth, 2, 1);
    // From here on the stored columns and rows have a fixed size, 3 by 2 points for 2 by 1 tiles.
    cloth.buildGrid();
    test::LogCapture log;
    cloth.setParam("cols", "5");
    cloth.setParam("rows", "5");
    EXPECT_EQ(cloth.cols_, 3);
    EXPECT_EQ(cloth.rows_, 2);
    EXPECT_EQ(log.takeTexts().size(), 2u) << "each property left is told";
    const std::unique_ptr<Serializable> back(test::readThroughPointer(test::writeThroughPointer(&cloth)));
    // The cast to a reference throws std::bad_cast if another type was read back, so the test
    // fails instead of using a null pointer.
    EXPECT_EQ(dynamic_cast<PhysicalCloth&>(*back).cols_, 3) << "the save is read again";
}

// A gust's clock stops at its limit: a count read near it goes on to the gust.
TEST(PhysicalClothTest, GustClockNeverOverflows)
{
    PhysicalCloth cloth;
    shape(cloth, 1, 1);
    cloth.buildGrid();
    cloth.windDelay_ = std::numeric_limits<std::int32_t>::max();
    cloth.windDuration_ = 500;
    // Five below the largest int: adding the 20 ms of the update plainly would overflow.
    cloth.windDelayCounter_ = std::numeric_limits<std::int32_t>::max() - 5;
    cloth.update(20);
    EXPECT_EQ(cloth.windDelayCounter_, 0) << "the delay is reached: the gust starts and the clock begins again";
    // The update that starts the gust also spends its 20 ms on it: 500 - 20 = 480.
    EXPECT_EQ(cloth.windDurationCounter_, 480);
}

// A tile's name is a column's digits and a row's: a long name fits no cell and costs no more
// to look at than a short one.
TEST(PhysicalClothTest, TileWithALongNameFitsNoCell)
{
    PhysicalCloth cloth;
    shape(cloth, 2, 2);
    // More than a million digits, far too many to be read as a column and a row of a 2 by 2 cloth.
    PhysicalClothTile* digits = tile(std::string(1 << 20, '1'), 150, 150);
    // "11" splits one way only, into column 1 and row 1, so the tile gets that cell although it
    // lies on the cloth's middle and not on the cell's centre.
    PhysicalClothTile* named = tile("11", 300, 200);
    cloth.addObject(digits, false);
    cloth.addObject(named, false);
    cloth.buildGrid();
    EXPECT_FALSE(digits->hasBodies());
    EXPECT_EQ(named->topLeft_, cloth.getBody(1, 1));
}

TEST(PhysicalClothTest, GridSpacingFollowsTheDirection)
{
    // The offsets are those of five points over a length of 400. Direction 0 gives four equal gaps
    // of 100. Direction 1 halves what is left each time, with gaps of 200, 100 and 50, and the
    // last point takes the remaining 50. Direction -1 has the same gaps in reverse order.
    struct SpacingCase {
        int direction;
        std::vector<double> offsets;
    };
    const SpacingCase cases[] = {
        {0, {0, 100, 200, 300, 400}},
        {1, {0, 200, 300, 350, 400}},
        {-1, {0, 50, 100, 200, 400}},
    };
    for (const SpacingCase& c : cases) {
        SCOPED_TRACE(c.direction);
        for (int column = 0; column < 5; ++column)
            EXPECT_DOUBLE_EQ(PhysicalCloth::gridOffset(column, 5, c.direction, 400.0), c.offsets[column]);
    }
    // A single point has no gap to share the length among; it stays at the start instead of
    // dividing by zero.
    EXPECT_DOUBLE_EQ(PhysicalCloth::gridOffset(0, 1, 0, 400.0), 0.0);
}

TEST(PhysicalClothTest, GridIsBuiltOverTheRectangleWithMarkersAndTiles)
{
    PhysicalCloth cloth;
    shape(cloth, 3, 2); // 4 x 3 points
    // The top row is fixed; the right half feels the wind.
    cloth.addObject(marker(PhysicalCloth::FIXED_MARKER_TYPE, Vector5d(300, 100, 420, 10, 0)), false);
    // This marker covers x from 390 to 510. The columns lie at 100, 233, 367 and 500, so just
    // column 3 is inside, as the loop below expects.
    cloth.addObject(marker(PhysicalCloth::WIND_MARKER_TYPE, Vector5d(450, 200, 120, 220, 0)), false);
    PhysicalClothTile* corner = tile("00", 167, 150);
    PhysicalClothTile* last = tile("21", 433, 250);
    // Column 3, row 7 does not exist in a cloth of 3 by 2 tiles, so this tile has to stay without
    // bodies.
    PhysicalClothTile* stray = tile("37", 0, 0);
    cloth.addObject(corner, false);
    cloth.addObject(last, false);
    cloth.addObject(stray, false);
    cloth.buildGrid();

    ASSERT_EQ(cloth.storageClothPositions_.size(), 4u);
    ASSERT_EQ(cloth.storageClothPositions_[0].size(), 3u);
    EXPECT_EQ(cloth.storageClothPositions_[0][0], b2Vec2(1.0f, 1.0f));
    EXPECT_NEAR(cloth.storageClothPositions_[3][2].x, 5.0f, 1e-5);
    EXPECT_NEAR(cloth.storageClothPositions_[3][2].y, 3.0f, 1e-5);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
            EXPECT_EQ(cloth.storageClothFixed_[c][r], r == 0);
            EXPECT_EQ(cloth.storageClothWinded_[c][r], c == 3);
        }
    }
    // The markers are gone; the tiles stay.
    EXPECT_EQ(cloth.getObjects().size(), 3u);
    b2World* world = cloth.getClothWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->GetBodyCount(), 12 + 1); // the points and the anchor
    // Three links across in each of the 3 rows and two down in each of the 4 columns: 9 + 8 = 17.
    EXPECT_EQ(cloth.linkCount(), 3u * 3u + 4u * 2u);
    // One weld for each of the four fixed points of the top row, 21 joints in all.
    EXPECT_EQ(world->GetJointCount(), static_cast<int>(cloth.linkCount()) + 4); // and the welds
    for (const b2Joint* joint = world->GetJointList(); joint != nullptr; joint = joint->GetNext()) {
        if (joint->GetType() != e_distanceJoint)
            continue;
        const auto* link = static_cast<const b2DistanceJoint*>(joint);
        // No stiffness and equal limits make Box2D hold the link rigidly at its length, instead of
        // as a spring.
        EXPECT_EQ(link->GetStiffness(), 0.0f);
        EXPECT_EQ(link->GetMinLength(), link->GetLength());
        EXPECT_EQ(link->GetMaxLength(), link->GetLength());
    }
    // A tile at column c, row r takes the points (c, r), (c+1, r), (c+1, r+1) and (c, r+1), going
    // round from the top left.
    EXPECT_EQ(corner->topLeft_, cloth.getBody(0, 0));
    EXPECT_EQ(corner->topRight_, cloth.getBody(1, 0));
    EXPECT_EQ(corner->bottomRight_, cloth.getBody(1, 1));
    EXPECT_EQ(corner->bottomLeft_, cloth.getBody(0, 1));
    EXPECT_EQ(last->bottomRight_, cloth.getBody(3, 2));
    EXPECT_FALSE(stray->hasBodies());

    // Fixed points hang; free ones fall.
    for (int frame = 0; frame < 30; ++frame)
        cloth.update(20);
    EXPECT_NEAR(cloth.getBody(0, 0)->GetPosition().y, 1.0f, 1e-3);
}

TEST(PhysicalClothTest, TileNamesFittingSeveralCellsGoToTheNearestCell)
{
    // 13 x 14 points, 100 pixels apart: "112" is column 1, row 12 and column 11, row 2.
    PhysicalCloth cloth;
    cloth.physScale_ = 100.0;
    cloth.setPlacement(Vector5d(600, 650, 1200, 1300, 0));
    // Twelve columns and thirteen rows of tiles are the fewest for which both readings of "112"
    // are real cells: column 11 and row 12 are the last ones. The name alone can't decide, so the
    // tile's place does.
    cloth.setParam("cols", "12");
    cloth.setParam("rows", "13");
    PhysicalClothTile* low = tile("112", 150, 1250);    // centre of cell (1, 12)
    PhysicalClothTile* right = tile("112", 1150, 250);  // centre of cell (11, 2)
    cloth.addObject(low, false);
    cloth.addObject(right, false);
    cloth.buildGrid();
    EXPECT_EQ(low->topLeft_, cloth.getBody(1, 12));
    EXPECT_EQ(right->topLeft_, cloth.getBody(11, 2));
}

TEST(PhysicalClothTest, GustsStartEveryDelayAndBlowForTheirDuration)
{
    PhysicalCloth cloth;
    shape(cloth, 1, 1);
    // Without gravity the wind is what sets the points moving, so a rise in speed marks a gust.
    cloth.gravity_.SetZero();
    cloth.buildGrid();
    // No wind marker was added, so the flags are set by hand, after buildGrid has given the
    // columns their size.
    for (auto& column : cloth.storageClothWinded_)
        column.assign(column.size(), true);
    cloth.windDelay_ = 3000;
    cloth.windDuration_ = 500;
    cloth.windForceMin_ = 100.0f;
    cloth.windForceMax_ = 50.0f; // a range upside down gives its maximum
    cloth.windVector_.Set(1.0f, 0.0f);
    std::vector<int> blowing;
    float speed = 0.0f;
    for (int t = 100; t <= 7000; t += 100) {
        cloth.update(100);
        float now = 0.0f;
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 2; ++r)
                now += cloth.getBody(c, r)->GetLinearVelocity().x;
        // Speed gained in this step means the wind blew during it; the margin keeps rounding noise
        // out.
        if (now > speed + 1e-4f)
            blowing.push_back(t);
        speed = now;
    }
    // A gust of 500 ms fills five steps of 100 ms. The delay is counted from the start of a gust,
    // not its end, so the second begins at 6000 and not at 6500.
    const std::vector<int> expected = {3000, 3100, 3200, 3300, 3400, 6000, 6100, 6200, 6300, 6400};
    EXPECT_EQ(blowing, expected);
}

// Draws through the renderer a fresh process starts with: a process of its own.
TEST(PhysicalClothTestInAFreshProcess, TileIsDrawnOverItsFourBodies)
{
    test::CurrentRecordingRenderer* renderer = test::CurrentRecordingRenderer::install();
    ASSERT_NE(renderer, nullptr);
    b2World world(b2Vec2(0.0f, 0.0f));
    b2Body* corners[4];
    // Top left, top right, bottom right, bottom left, with y growing downwards: the order
    // setBodies takes. The drawn quad starts at the bottom left instead.
    const b2Vec2 places[4] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
    for (int i = 0; i < 4; ++i) {
        b2BodyDef def;
        def.position = places[i];
        corners[i] = world.CreateBody(&def);
    }
    struct TileCase {
        const char* name;
        bool bodies;
        float opacity;
        bool drawn;
    };
    for (const TileCase& c : {TileCase{"bound", true, 1.0f, true}, TileCase{"transparent", true, 0.0f, false},
                              TileCase{"unbound", false, 1.0f, false}}) {
        SCOPED_TRACE(c.name);
        PhysicalClothTile t;
        t.physScale_ = 50.0;
        if (c.bodies)
            t.setBodies(corners[0], corners[1], corners[2], corners[3]);
        t.setOpacity(c.opacity);
        renderer->clearCalls();
        t.drawImage(t.getPosition());
        const auto quads = renderer->callsNamed("drawQuadImp");
        ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u);
        if (!c.drawn)
            continue;
        // Bottom-left, top-left, top-right, bottom-right.
        const auto& v = quads[0].corners;
        // At 50 pixels to the metre the body at (1, 2) is drawn at (50, 100).
        EXPECT_EQ(v[0].x_, 50.0f);
        EXPECT_EQ(v[0].y_, 100.0f);
        EXPECT_EQ(v[1].y_, 50.0f);
        EXPECT_EQ(v[2].x_, 100.0f);
        EXPECT_EQ(v[3].y_, 100.0f);
        // The bottom edge takes the texture's far v and the top edge its near one, so the image
        // stands upright on the tile.
        EXPECT_EQ(v[0].v_, t.getTexture().tyc_);
        EXPECT_EQ(v[1].v_, t.getTexture().tyo_);
        EXPECT_EQ(v[2].u_, t.getTexture().txc_);
    }
}

} // namespace
} // namespace vantor
