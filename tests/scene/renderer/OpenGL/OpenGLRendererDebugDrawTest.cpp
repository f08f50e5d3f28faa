/*
 * Exercises the renderer as the debug drawer of a Box2D world in a real OpenGL window and judges
 * it by pixels read back. One test goes through a whole b2World, where a setting decides whether
 * anything appears; the others call the Draw functions directly. Shapes are given in metres and
 * checked in game units, 100 to the metre, with y growing downwards. Each case starts a new frame
 * and turns on the blending it needs before it draws. The last test mixes debug shapes with
 * batched quads to check drawing order and texturing state.
 */
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "scene/renderer/OpenGL/OpenGLRenderer.h"
#include "scene/renderer/OpenGL/OpenGLTestWindow.h"

namespace vantor {
namespace {

using test::BLACK;
using test::BLUE;
using test::GREEN;
using test::near;
using test::RED;
using test::Rgba;
using test::WHITE;

using OpenGLDebugDraw = test::OpenGLWindow;

// Positions end in .005 m so that, at 100 units per metre, lines run through pixel centres.
constexpr Rgba HALF_WHITE_FILL{64, 64, 64, 255}; // 0.5 x white at alpha 0.5 over black

TEST_F(OpenGLDebugDraw, PhysicsDebugSettingSwitchesTheWorldsDebugViewOnOrOff)
{
    const struct {
        const char* name;
        std::optional<const char*> setting;
        std::uint32_t flags;
    } cases[] = {
        {"true", "true", 0x1B}, {"false", "false", 0}, {"other case", "TRUE", 0}, {"missing", std::nullopt, 0},
    };
    // The setting has to be in place before openWindow(), because the flags are checked straight
    // after it. The missing case erases the key, as the case before it has left a value there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setting)
            configuration_["physics_debug"] = *c.setting;
        else
            configuration_.erase("physics_debug");
        openWindow();
        ASSERT_EQ(renderer_.getDeviceState(), DEVICE_READY);
        EXPECT_EQ(renderer_.GetFlags(), c.flags);

        // A static 1 m box whose centre is at (3, 2) m: (300, 200) game units.
        b2World world(b2Vec2(0.0f, 0.0f));
        b2BodyDef definition;
        definition.position.Set(3.005f, 2.005f);
        b2Body* body = world.CreateBody(&definition);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        body->CreateFixture(&box, 0.0f);
        // The world keeps only a pointer to the renderer. The fixture's renderer outlives this
        // local world, which also owns the body and its fixture.
        world.SetDebugDraw(&renderer_);
        beginFrame();
        renderer_.enableDefaultBlending();
        world.DebugDraw();
        // The box spans 250.5 to 350.5 across and 150.5 to 250.5 down, so both points lie inside
        // it, the second right at its corner. With a tolerance of 0, even a faint fill counts as
        // drawn.
        const bool drawn = !near(pixel(280, 180), BLACK, 0) && !near(pixel(251, 151), BLACK, 0);
        EXPECT_EQ(drawn, c.flags != 0);
        EXPECT_TRUE(near(pixel(240, 200), BLACK)) << "outside the box";
    }
}

TEST_F(OpenGLDebugDraw, ShapesAreDrawnAtOneHundredUnitsPerMetre)
{
    struct Expected {
        int x, y;
        Rgba colour;
    };
    const b2Color white(1, 1, 1);
    // In game units the corners are (100.5, 300.5), (200.5, 300.5) and (100.5, 400.5), so the
    // slanted side runs where x + y = 501. Point (120, 320) sums to 440 and is inside; (190, 390)
    // sums to 580 and must stay black, which shows that no fourth corner is filled in.
    const b2Vec2 triangle[] = {{1.005f, 3.005f}, {2.005f, 3.005f}, {1.005f, 4.005f}};
    b2AABB box;
    box.lowerBound.Set(1.005f, 1.005f);
    box.upperBound.Set(2.005f, 3.005f);
    const struct {
        const char* name;
        std::function<void()> draw;
        // Points are picked on a line, in a fill and just outside. For the turned transform, a
        // quarter turn takes the x axis from (1, 0) to (0, 1), so red runs down, and the y axis to
        // (-1, 0), so green runs left.
        std::vector<Expected> expected;
    } cases[] = {
        {"segment", [&] { renderer_.DrawSegment({1.005f, 1.005f}, {2.005f, 1.005f}, b2Color(1, 0, 0)); },
         {{150, 100, RED}, {150, 102, BLACK}, {210, 100, BLACK}}},
        {"polygon outline", [&] { renderer_.DrawPolygon(triangle, 3, white); },
         {{150, 300, WHITE}, {100, 350, WHITE}, {120, 320, BLACK}}},
        {"solid polygon with three corners", [&] { renderer_.DrawSolidPolygon(triangle, 3, white); },
         {{150, 300, WHITE}, {100, 350, WHITE}, {120, 320, HALF_WHITE_FILL}, {190, 390, BLACK}}},
        // A circle of radius 0.5 m at (5, 3) m: 50 units around (500, 300).
        {"circle", [&] { renderer_.DrawCircle({5.005f, 3.005f}, 0.5f, white); },
         {{550, 300, WHITE}, {450, 300, WHITE}, {500, 350, WHITE}, {500, 250, WHITE}, {500, 300, BLACK},
          {556, 300, BLACK}}},
        {"solid circle with its axis",
         [&] { renderer_.DrawSolidCircle({5.005f, 3.005f}, 0.5f, {0.0f, 1.0f}, white); },
         {{550, 300, WHITE}, {450, 300, WHITE}, {480, 290, HALF_WHITE_FILL}, {500, 330, WHITE},
          {500, 280, HALF_WHITE_FILL}, {556, 300, BLACK}}},
        {"bounding box", [&] { renderer_.DrawAABB(&box, white); },
         {{150, 100, WHITE}, {200, 200, WHITE}, {150, 300, WHITE}, {100, 200, WHITE}, {150, 200, BLACK}}},
        {"transform",
         [&] { renderer_.DrawTransform(b2Transform({1.005f, 1.005f}, b2Rot(0.0f))); },
         {{120, 100, RED}, {100, 120, GREEN}, {145, 100, BLACK}, {100, 145, BLACK}}},
        {"turned transform",
         [&] { renderer_.DrawTransform(b2Transform({1.005f, 1.005f}, b2Rot(b2_pi / 2))); },
         {{100, 120, RED}, {80, 100, GREEN}, {120, 100, BLACK}}},
        {"point", [&] { renderer_.DrawPoint({3.005f, 3.005f}, 5.0f, b2Color(0, 0, 1)); },
         {{300, 300, BLUE}, {302, 302, BLUE}, {298, 298, BLUE}, {304, 300, BLACK}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        beginFrame();
        // The fills depend on blending: written unblended, half white would read about 128 instead
        // of 64.
        renderer_.enableDefaultBlending();
        c.draw();
        for (const Expected& e : c.expected)
            EXPECT_TRUE(near(pixel(e.x, e.y), e.colour, 3)) << "at " << e.x << ", " << e.y;
    }
    // Point size is state of the context, so the size 5 of the point case would carry over to
    // later drawing unless it is put back to OpenGL's default of 1.
    GLfloat pointSize = 0.0f;
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    EXPECT_EQ(pointSize, 1.0f);
}

TEST_F(OpenGLDebugDraw, ShapesAreDrawnAtOnceAndLeaveTheBatchAndTexturingAlone)
{
    const Texture red = plainTexture("red.png", 4, 4, RED);
    for (bool texturing : {true, false}) {
        SCOPED_TRACE(texturing ? "texturing on" : "texturing off");
        beginFrame();
        if (texturing)
            quad(90, 90, 20, 20, red); // turns texturing on, stays pending
        else
            renderer_.disableTexturing();
        // Taken just before the segment, so the comparison shows that the segment neither drew the
        // batch nor added to it.
        const std::uint32_t pending = renderer_.pendingQuads();
        renderer_.DrawSegment({0.005f, 1.005f}, {2.005f, 1.005f}, b2Color(0, 1, 0));
        EXPECT_EQ(renderer_.pendingQuads(), pending);
        EXPECT_EQ(renderer_.isTexturingEnabled(), texturing);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, texturing);
        // The segment is already there; a quad still pending is drawn over it.
        EXPECT_TRUE(near(pixel(50, 100), GREEN));
        // The segment crosses the quad here. Had the batch been drawn before the segment, green
        // would lie on top and this pixel would be green in the first pass as well.
        EXPECT_TRUE(near(pixel(100, 100), texturing ? RED : GREEN));
    }
}

} // namespace
} // namespace vantor
