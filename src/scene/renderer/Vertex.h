#pragma once

namespace vantor {

// One corner of a quad: position (z is 0 for the 2D scene), texture coordinates and colour.
// Colours are 0 to 1 (the Direct3D renderer also takes r, g, b on the 0 to 255 scale).
// Scene objects list a quad's corners bottom-left, top-left, top-right, bottom-right, with
// y growing downwards; the highlight outline grows the quad in that order.
struct Vertex {
    float x_ = 0.0f;
    float y_ = 0.0f;
    float z_ = 0.0f;
    float u_ = 0.0f;
    float v_ = 0.0f;
    float r_ = 0.0f;
    float g_ = 0.0f;
    float b_ = 0.0f;
    float a_ = 0.0f;

    Vertex() = default;
    Vertex(float x, float y, float u, float v, float r, float g, float b, float a)
        : x_(x), y_(y), u_(u), v_(v), r_(r), g_(g), b_(b), a_(a)
    {
    }
    Vertex(float x, float y, float z, float u, float v, float r, float g, float b, float a)
        : x_(x), y_(y), z_(z), u_(u), v_(v), r_(r), g_(g), b_(b), a_(a)
    {
    }

    bool operator==(const Vertex&) const = default;
};

} // namespace vantor
