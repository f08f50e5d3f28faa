#pragma once

namespace SPK {

// The particle engine's vector: three floats, z pointing out of the screen.
class Vector3D {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3D() = default;
    Vector3D(float x0, float y0, float z0) : x(x0), y(y0), z(z0) {}

    bool operator==(const Vector3D& other) const = default;
};

} // namespace SPK
