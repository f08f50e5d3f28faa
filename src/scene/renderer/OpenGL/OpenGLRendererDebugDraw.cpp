// The physics debug view of the OpenGL renderer: Box2D hands over shapes in metres, which
// are drawn at once in immediate mode, 100 game units per metre, untextured. The quad
// batch is left as it is, so a debug shape may end up under quads still pending.

#include <GL/glew.h>

#include <cmath>
#include <numbers>

#include "scene/renderer/OpenGL/OpenGLRenderer.h"

namespace vantor {

namespace {

constexpr float UNITS_PER_METRE = 100.0f;
constexpr int CIRCLE_SEGMENTS = 16;
// Length of the axes drawn for a transform, in metres.
constexpr float AXIS_LENGTH = 0.4f;

void vertex(const b2Vec2& point) { glVertex2f(point.x * UNITS_PER_METRE, point.y * UNITS_PER_METRE); }

void vertices(const b2Vec2* points, int32 count)
{
    for (int32 i = 0; i < count; ++i)
        vertex(points[i]);
}

void circleVertices(const b2Vec2& centre, float radius)
{
    constexpr float step = 2.0f * std::numbers::pi_v<float> / CIRCLE_SEGMENTS;
    for (int k = 0; k < CIRCLE_SEGMENTS; ++k) {
        const float angle = static_cast<float>(k) * step;
        vertex(centre + radius * b2Vec2(std::cos(angle), std::sin(angle)));
    }
}

// Fills are drawn in half the colour and half opaque, outlines in the full colour.
void fillColour(const b2Color& colour) { glColor4f(0.5f * colour.r, 0.5f * colour.g, 0.5f * colour.b, 0.5f); }
void outlineColour(const b2Color& colour) { glColor4f(colour.r, colour.g, colour.b, 1.0f); }

// Texturing is off while a debug shape is drawn and as the renderer's flag says after it.
class Untextured {
public:
    explicit Untextured(bool texturing) : texturing_(texturing) { glDisable(GL_TEXTURE_2D); }
    ~Untextured()
    {
        if (texturing_)
            glEnable(GL_TEXTURE_2D);
    }
    Untextured(const Untextured&) = delete;
    Untextured& operator=(const Untextured&) = delete;

private:
    bool texturing_;
};

} // namespace

void OpenGLRenderer::DrawPolygon(const b2Vec2* points, int32 count, const b2Color& colour)
{
    const Untextured untextured(texturingOn_);
    outlineColour(colour);
    glBegin(GL_LINE_LOOP);
    vertices(points, count);
    glEnd();
}

void OpenGLRenderer::DrawSolidPolygon(const b2Vec2* points, int32 count, const b2Color& colour)
{
    const Untextured untextured(texturingOn_);
    fillColour(colour);
    glBegin(GL_TRIANGLE_FAN);
    vertices(points, count);
    glEnd();
    outlineColour(colour);
    glBegin(GL_LINE_LOOP);
    vertices(points, count);
    glEnd();
}

void OpenGLRenderer::DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour)
{
    const Untextured untextured(texturingOn_);
    outlineColour(colour);
    glBegin(GL_LINE_LOOP);
    circleVertices(centre, radius);
    glEnd();
}

void OpenGLRenderer::DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis, const b2Color& colour)
{
    const Untextured untextured(texturingOn_);
    fillColour(colour);
    glBegin(GL_TRIANGLE_FAN);
    circleVertices(centre, radius);
    glEnd();
    outlineColour(colour);
    glBegin(GL_LINE_LOOP);
    circleVertices(centre, radius);
    glEnd();
    glBegin(GL_LINES);
    vertex(centre);
    vertex(centre + radius * axis);
    glEnd();
}

void OpenGLRenderer::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour)
{
    const Untextured untextured(texturingOn_);
    outlineColour(colour);
    glBegin(GL_LINES);
    vertex(p1);
    vertex(p2);
    glEnd();
}

void OpenGLRenderer::DrawTransform(const b2Transform& xf)
{
    const Untextured untextured(texturingOn_);
    glBegin(GL_LINES);
    glColor3f(1.0f, 0.0f, 0.0f);
    vertex(xf.p);
    vertex(xf.p + AXIS_LENGTH * xf.q.GetXAxis());
    glColor3f(0.0f, 1.0f, 0.0f);
    vertex(xf.p);
    vertex(xf.p + AXIS_LENGTH * xf.q.GetYAxis());
    glEnd();
}

void OpenGLRenderer::DrawPoint(const b2Vec2& point, float size, const b2Color& colour)
{
    const Untextured untextured(texturingOn_);
    glPointSize(size);
    outlineColour(colour);
    glBegin(GL_POINTS);
    vertex(point);
    glEnd();
    glPointSize(1.0f);
}

void OpenGLRenderer::DrawAABB(b2AABB* box, const b2Color& colour)
{
    if (box == nullptr)
        return;
    const Untextured untextured(texturingOn_);
    outlineColour(colour);
    glBegin(GL_LINE_LOOP);
    vertex(box->lowerBound);
    vertex(b2Vec2(box->upperBound.x, box->lowerBound.y));
    vertex(box->upperBound);
    vertex(b2Vec2(box->lowerBound.x, box->upperBound.y));
    glEnd();
}

} // namespace vantor
