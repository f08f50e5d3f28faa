/*
 * Scales Box2D shapes from metres to game units and breaks them into straight segments for
 * appendSegment, coloured through packColour. Segments are opaque; a four-cornered polygon also
 * gets a fill of alpha 0.3 through drawPlainTriangles. A solid circle is drawn as its outline
 * alone. No method changes a blending state here, so the fill is drawn with the states in force at
 * the call.
 */
#include "scene/renderer/DX9/DirectXRenderer.h"

#include <cmath>

// The Direct3D renderer as the physics world's debug drawer: outlines join the line batch,
// the fill of a four-cornered shape is drawn at once.
namespace vantor {

namespace {

// Box2D metres to game units.
constexpr float UNITS_PER_METRE = 100.0f;
constexpr float Z = 0.5f;

} // namespace

void DirectXRenderer::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color)
{
    // Other corner counts draw nothing, not even an outline; the arrays and loops below rely on
    // exactly four.
    if (vertexCount != 4)
        return;
    b2Vec2 p[4];
    for (int n = 0; n < 4; ++n)
        p[n] = UNITS_PER_METRE * vertices[n];
    const D3DCOLOR outline = packColour(color.r, color.g, color.b, 1.0f);
    for (int n = 0; n < 4; ++n)
        appendSegment(p[n].x, p[n].y, p[(n + 1) % 4].x, p[(n + 1) % 4].y, outline);
    const D3DCOLOR fill = packColour(color.r, color.g, color.b, 0.3f);
    const auto at = [&](int n) { return PlainVertex{p[n].x, p[n].y, Z, fill}; };
    // Both triangles share the diagonal from corner 3 to corner 1, which covers a convex quad
    // without overlap.
    drawPlainTriangles({at(3), at(0), at(1), at(3), at(1), at(2)});
}

void DirectXRenderer::DrawCircle(const b2Vec2& center, float radius, const b2Color& color)
{
    const D3DCOLOR colour = packColour(color.r, color.g, color.b, 1.0f);
    // Sixteen chords of 22.5 degrees each: k = 0 runs from -22.5 to 0 degrees and k = 15 ends at
    // 337.5, where the first began, so the ring closes.
    const float step = 2.0f * b2_pi / 16.0f;
    for (int k = 0; k < 16; ++k) {
        const float theta = k * step;
        const b2Vec2 from =
            UNITS_PER_METRE * (center + radius * b2Vec2(std::cos(theta - step), std::sin(theta - step)));
        const b2Vec2 to = UNITS_PER_METRE * (center + radius * b2Vec2(std::cos(theta), std::sin(theta)));
        appendSegment(from.x, from.y, to.x, to.y, colour);
    }
}

void DirectXRenderer::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& /*axis*/, const b2Color& color)
{
    DrawCircle(center, radius, color);
}

void DirectXRenderer::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color)
{
    appendSegment(UNITS_PER_METRE * p1.x, UNITS_PER_METRE * p1.y, UNITS_PER_METRE * p2.x, UNITS_PER_METRE * p2.y,
                  packColour(color.r, color.g, color.b, 1.0f));
}

void DirectXRenderer::DrawAABB(b2AABB* box, const b2Color& color)
{
    if (box == nullptr)
        return;
    const D3DCOLOR colour = packColour(color.r, color.g, color.b, 1.0f);
    const float x0 = UNITS_PER_METRE * box->lowerBound.x, y0 = UNITS_PER_METRE * box->lowerBound.y;
    const float x1 = UNITS_PER_METRE * box->upperBound.x, y1 = UNITS_PER_METRE * box->upperBound.y;
    appendSegment(x0, y0, x1, y0, colour);
    appendSegment(x1, y0, x1, y1, colour);
    appendSegment(x1, y1, x0, y1, colour);
    appendSegment(x0, y1, x0, y0, colour);
}

} // namespace vantor
