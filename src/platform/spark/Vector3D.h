#pragma once

#include <cmath>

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

    Vector3D operator+(const Vector3D& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3D operator-(const Vector3D& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3D operator*(float k) const { return {x * k, y * k, z * k}; }
    Vector3D& operator+=(const Vector3D& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3D& operator-=(const Vector3D& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3D& operator*=(float k) { x *= k; y *= k; z *= k; return *this; }

    float dot(const Vector3D& o) const { return x * o.x + y * o.y + z * o.z; }
    Vector3D cross(const Vector3D& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    float getSqrNorm() const { return dot(*this); }
    float getNorm() const { return std::sqrt(getSqrNorm()); }
    // Scales to length 1; a zero vector stays zero. Answers the length it had.
    float normalize()
    {
        const float n = getNorm();
        if (n > 0.0f)
            *this *= 1.0f / n;
        return n;
    }
};

} // namespace SPK
