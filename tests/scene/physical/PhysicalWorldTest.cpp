/*
 * Checks a named PhysicalWorld: the state it starts in, how gravity given as text travels, and
 * what a full box list does. The text goes through setParam into gravity_ and reaches a Box2D
 * world only when one is built, which the second test brings about by writing the world and
 * reading it back. The tests look at members such as gravity_ and fixBoxListDef_ directly beside
 * the public calls.
 */
#include "scene/physical/PhysicalWorld.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include <box2d/box2d.h>

#include "scene/physical/PhysicsRange.h"
#include "support/PolymorphicRoundTrip.h"

namespace vantor {

extern std::map<std::string, std::string> configuration_;

namespace {

TEST(PhysicalWorldTest, NamedWorldIsShownEnabledAndWithoutGravity)
{
    PhysicalWorld world("floor");
    EXPECT_EQ(world.getName(), "floor");
    EXPECT_EQ(world.getType(), PhysicalWorld::TYPE);
    EXPECT_TRUE(world.isEnabled());
    EXPECT_TRUE(world.isVisible());
    ASSERT_TRUE(world.hasWorld());
    EXPECT_EQ(world.getWorld()->GetGravity(), b2Vec2(0.0f, 0.0f));
    EXPECT_TRUE(world.draw(nullptr));
    world.hide();
    EXPECT_FALSE(world.draw(nullptr));
}

TEST(PhysicalWorldTest, GravityPropertiesAreKeptForTheNextWorldAndStored)
{
    struct GravityCase {
        const char* gx;
        const char* gy;
        b2Vec2 gravity;
    };
    // Text that starts with @ names an entry of configuration_, so "@world_pull" becomes 4.5. The
    // map is global, so the entry is taken out again at the end.
    configuration_["world_pull"] = "4.5";
    // The last case holds text that is not a plain number: "left" gives 0, and "3x" gives the 3 it
    // starts with.
    const GravityCase cases[] = {
        {"0", "9.8", b2Vec2(0.0f, 9.8f)},
        {"@world_pull", "-1", b2Vec2(4.5f, -1.0f)},
        {"left", "3x", b2Vec2(0.0f, 3.0f)},
    };
    for (const GravityCase& c : cases) {
        SCOPED_TRACE(c.gx);
        PhysicalWorld world("floor");
        world.setParam("gx", c.gx);
        world.setParam("gy", c.gy);
        EXPECT_EQ(world.gravity_, c.gravity);
        // The running world keeps its gravity until it is made again.
        EXPECT_EQ(world.getWorld()->GetGravity(), b2Vec2(0.0f, 0.0f));
        std::unique_ptr<Serializable> back(test::readThroughPointer(test::writeThroughPointer(&world)));
        auto* loaded = dynamic_cast<PhysicalWorld*>(back.get());
        ASSERT_NE(loaded, nullptr);
        ASSERT_TRUE(loaded->hasWorld());
        EXPECT_EQ(loaded->getWorld()->GetGravity(), c.gravity);
        // A body in the loaded world falls by that gravity for the capped frame.
        b2BodyDef def;
        def.type = b2_dynamicBody;
        b2Body* body = loaded->getWorld()->CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = 0.1f;
        body->CreateFixture(&shape, 1.0f);
        // The 50 ms are cut to 20, so a pull of 9.8 adds 9.8 x 0.02 = 0.196 m/s.
        EXPECT_TRUE(loaded->update(50));
        EXPECT_NEAR(body->GetLinearVelocity().y, c.gravity.y * 0.02f, 1e-5);
    }
    configuration_.erase("world_pull");
}

// A world keeps at most MOST_FIX_BOXES boxes: a new one past them is refused and builds
// nothing, one it has already is built again as before.
TEST(PhysicalWorldTest, WorldTakesNoMoreBoxesThanItKeeps)
{
    PhysicalWorld world("bench");
    for (std::size_t i = 0; i < PhysicalWorld::MOST_FIX_BOXES; ++i)
        world.addFixBox(Vector5d(20.0 * static_cast<double>(i), 500, 10, 10, 0));
    const int before = world.getWorld()->GetBodyCount();
    EXPECT_THROW(world.addFixBox(Vector5d(0, 700, 10, 10, 0)), PhysicsRangeError);
    EXPECT_EQ(world.getWorld()->GetBodyCount(), before);
    // Equal to the box added for i = 0, so it takes no new entry and the size checked below stays
    // at the limit.
    EXPECT_NO_THROW(world.addFixBox(Vector5d(0, 500, 10, 10, 0)));
    EXPECT_EQ(world.fixBoxListDef_.size(), PhysicalWorld::MOST_FIX_BOXES);
}

} // namespace
} // namespace vantor
