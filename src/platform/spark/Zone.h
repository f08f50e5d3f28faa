#pragma once

#include <string>

#include "platform/spark/Registerable.h"
#include "platform/spark/Vector3D.h"

namespace SPK {

class Particle;

// A region of space that emitters launch particles from and modifiers test particles
// against. Its position is given in its system's own coordinates; the system's transform
// places it in the world (getTransformedPosition), and every question below is asked in
// world coordinates.
class Zone : public Registerable {
public:
    explicit Zone(const Vector3D& position = Vector3D()) : position_(position), transformed_(position) {}

    // Puts the particle's position somewhere in the zone (on its border unless full).
    virtual void generatePosition(Particle& particle, bool full) const = 0;
    virtual bool contains(const Vector3D& point) const = 0;
    // Whether the segment from v0 to v1 crosses the zone's border; when it does and the
    // pointers are given, where, and the border's normal there (pointing to v0's side).
    virtual bool intersects(const Vector3D& v0, const Vector3D& v1, Vector3D* intersection,
                            Vector3D* normal) const = 0;
    // Moves the point onto the border, on its inner or outer side.
    virtual void moveAtBorder(Vector3D& point, bool inside) const = 0;
    // The unit normal of the zone at the point.
    virtual Vector3D computeNormal(const Vector3D& point) const = 0;

    void setPosition(const Vector3D& position)
    {
        position_ = position;
        transformed_ = position + offset_;
    }
    const Vector3D& getPosition() const { return position_; }
    const Vector3D& getTransformedPosition() const { return transformed_; }
    // The system's transform (a translation) moves the zone.
    void updateTransform(const Vector3D& offset)
    {
        offset_ = offset;
        transformed_ = position_ + offset;
        onTransform();
    }
    const Vector3D& getTransformOffset() const { return offset_; }

protected:
    // For zones with more points than their position.
    virtual void onTransform() {}

private:
    Vector3D position_;
    Vector3D transformed_;
    Vector3D offset_;
};

// A single point.
class Point : public Zone {
public:
    explicit Point(const Vector3D& position = Vector3D()) : Zone(position) {}
    static Point* create(const Vector3D& position = Vector3D()) { return new Point(position); }
    std::string getClassName() const override { return "Point"; }
    Registerable* clone() const override { return new Point(*this); }
    void generatePosition(Particle& particle, bool full) const override;
    bool contains(const Vector3D&) const override { return false; }
    bool intersects(const Vector3D&, const Vector3D&, Vector3D*, Vector3D*) const override { return false; }
    void moveAtBorder(Vector3D& point, bool) const override { point = getTransformedPosition(); }
    Vector3D computeNormal(const Vector3D& point) const override;
};

// An infinite plane through the position; points on the side opposite to the normal are
// inside.
class Plane : public Zone {
public:
    explicit Plane(const Vector3D& position = Vector3D(), const Vector3D& normal = Vector3D(0.0f, 1.0f, 0.0f));
    static Plane* create(const Vector3D& position = Vector3D(), const Vector3D& normal = Vector3D(0.0f, 1.0f, 0.0f))
    {
        return new Plane(position, normal);
    }
    std::string getClassName() const override { return "Plane"; }
    Registerable* clone() const override { return new Plane(*this); }
    void setNormal(const Vector3D& normal);
    const Vector3D& getNormal() const { return normal_; }
    void generatePosition(Particle& particle, bool full) const override;
    bool contains(const Vector3D& point) const override;
    bool intersects(const Vector3D& v0, const Vector3D& v1, Vector3D* intersection, Vector3D* normal) const override;
    void moveAtBorder(Vector3D& point, bool inside) const override;
    Vector3D computeNormal(const Vector3D&) const override { return normal_; }

private:
    Vector3D normal_;
};

// A flat ring (a disc when the inner radius is 0) around the position, across the normal.
class Ring : public Zone {
public:
    Ring(const Vector3D& position = Vector3D(), const Vector3D& normal = Vector3D(0.0f, 0.0f, 1.0f),
         float minRadius = 0.0f, float maxRadius = 1.0f);
    static Ring* create(const Vector3D& position = Vector3D(), const Vector3D& normal = Vector3D(0.0f, 0.0f, 1.0f),
                        float minRadius = 0.0f, float maxRadius = 1.0f)
    {
        return new Ring(position, normal, minRadius, maxRadius);
    }
    std::string getClassName() const override { return "Ring"; }
    Registerable* clone() const override { return new Ring(*this); }
    void setRadius(float minRadius, float maxRadius);
    float getMinRadius() const { return minRadius_; }
    float getMaxRadius() const { return maxRadius_; }
    const Vector3D& getNormal() const { return normal_; }
    void generatePosition(Particle& particle, bool full) const override;
    bool contains(const Vector3D&) const override { return false; }
    bool intersects(const Vector3D&, const Vector3D&, Vector3D*, Vector3D*) const override { return false; }
    void moveAtBorder(Vector3D& point, bool inside) const override;
    Vector3D computeNormal(const Vector3D&) const override { return normal_; }

private:
    Vector3D normal_;
    float minRadius_;
    float maxRadius_;
};

// The segment from p0 to p1.
class Line : public Zone {
public:
    Line(const Vector3D& p0 = Vector3D(), const Vector3D& p1 = Vector3D());
    static Line* create(const Vector3D& p0 = Vector3D(), const Vector3D& p1 = Vector3D()) { return new Line(p0, p1); }
    std::string getClassName() const override { return "Line"; }
    Registerable* clone() const override { return new Line(*this); }
    // The ends in world coordinates.
    Vector3D getTransformedBound(int index) const { return (index == 0 ? p0_ : p1_) + getTransformOffset(); }
    void generatePosition(Particle& particle, bool full) const override;
    bool contains(const Vector3D&) const override { return false; }
    bool intersects(const Vector3D&, const Vector3D&, Vector3D*, Vector3D*) const override { return false; }
    void moveAtBorder(Vector3D& point, bool inside) const override;
    Vector3D computeNormal(const Vector3D& point) const override;

private:
    Vector3D p0_;
    Vector3D p1_;
};

// A box with axis-aligned edges of the given lengths, centred on the position.
class AABox : public Zone {
public:
    AABox(const Vector3D& position = Vector3D(), const Vector3D& dimension = Vector3D());
    static AABox* create(const Vector3D& position = Vector3D(), const Vector3D& dimension = Vector3D())
    {
        return new AABox(position, dimension);
    }
    std::string getClassName() const override { return "AABox"; }
    Registerable* clone() const override { return new AABox(*this); }
    const Vector3D& getDimension() const { return dimension_; }
    void generatePosition(Particle& particle, bool full) const override;
    bool contains(const Vector3D& point) const override;
    bool intersects(const Vector3D& v0, const Vector3D& v1, Vector3D* intersection, Vector3D* normal) const override;
    void moveAtBorder(Vector3D& point, bool inside) const override;
    Vector3D computeNormal(const Vector3D& point) const override;

private:
    Vector3D dimension_; // non-negative edge lengths
};

} // namespace SPK
