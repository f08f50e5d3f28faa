#pragma once

#include <SDL/SDL_video.h>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/version.hpp>

namespace vantor {

// A point in scene pixels (y grows downward).
struct Vector2d {
    double x_ = 0.0;
    double y_ = 0.0;

    Vector2d() = default;
    Vector2d(double x, double y) : x_(x), y_(y) {}
    // The rectangle's centre, in double precision (odd sizes give half pixels).
    explicit Vector2d(const SDL_Rect& rect);

    Vector2d operator+(const Vector2d& other) const { return {x_ + other.x_, y_ + other.y_}; }

    bool isNonZero() const { return x_ != 0.0 || y_ != 0.0; }
    double length() const;
    double distanceTo(double x, double y) const;
    // The point r pixels away in direction a (radians).
    Vector2d polarOffset(double r, double a) const;
    // The direction from this point to (x, y), in [0, 2pi) measured from the x axis.
    double angleTo(double x, double y) const;
    // Turns the point about (cx, cy) by a radians; an angle of 0 leaves it untouched.
    void rotateAround(double cx, double cy, double a);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::make_nvp("x_", x_);
        ar& boost::serialization::make_nvp("y_", y_);
    }
};

class Placable;
struct VT_Rect;

// A point with an angle (radians).
struct Vector3d : Vector2d {
    double rho_ = 0.0;

    Vector3d() = default;
    Vector3d(double x, double y, double rho) : Vector2d(x, y), rho_(rho) {}
    // A placed object's centre and angle. Throws Exception when there is no object.
    explicit Vector3d(const Placable* object);

    Vector3d operator-(const Vector3d& other) const
    {
        return {x_ - other.x_, y_ - other.y_, rho_ - other.rho_};
    }

    // The centre of a top-left rectangle, angle 0.
    static Vector3d fromRectCentre(const VT_Rect& rect);
    // Turns the point about (cx, cy) by a and takes a as the angle.
    void rotateAround(double cx, double cy, double a);
    // Brings the angle into [0, 2pi) by whole turns (an exact negative multiple of a turn
    // lands on 2pi).
    void normalizeAngle();

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::make_nvp("Vector2d", boost::serialization::base_object<Vector2d>(*this));
        ar& boost::serialization::make_nvp("rho_", rho_);
    }
};

// A rectangle in centre form: (x_, y_) is its centre, w_ and h_ its size.
struct Vector4d : Vector2d {
    double w_ = 0.0;
    double h_ = 0.0;

    Vector4d() = default;
    Vector4d(double x, double y, double w, double h) : Vector2d(x, y), w_(w), h_(h) {}
    explicit Vector4d(const SDL_Rect& rect) : Vector4d(fromRect(rect)) {}

    // The centre form of a top-left rectangle.
    static Vector4d fromRect(const SDL_Rect& rect);

    // Edges included; any turn is ignored.
    bool contains(double x, double y) const;
    bool hasSize() const { return w_ != 0.0 && h_ != 0.0; }
    // The other rectangle lies wholly inside this one, touching no edge: a goal zone holds
    // a ball or a lock part only when there is room around it. Angles play no part.
    bool encloses(const Vector4d& inner) const;
    // A point on whole-pixel steps from the left and top edges, never on the right or
    // bottom edge; the centre when the rectangle has no size. Draws from rand().
    Vector2d randomPoint() const;

    bool operator==(const Vector4d& other) const
    {
        return x_ == other.x_ && y_ == other.y_ && w_ == other.w_ && h_ == other.h_;
    }
    bool operator!=(const Vector4d& other) const { return !(*this == other); }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::make_nvp("Vector2d", boost::serialization::base_object<Vector2d>(*this));
        ar& boost::serialization::make_nvp("w_", w_);
        ar& boost::serialization::make_nvp("h_", h_);
    }
};

// The placement of a placed object: centre, size and the turn about the centre.
struct Vector5d : Vector4d {
    double rho_ = 0.0;

    Vector5d() = default;
    Vector5d(double x, double y) : Vector4d(x, y, 0.0, 0.0) {}
    Vector5d(double x, double y, double w, double h, double rho) : Vector4d(x, y, w, h), rho_(rho) {}
    explicit Vector5d(const SDL_Rect& rect) : Vector4d(fromRect(rect)) {}

    // The same placement moved by minus p.
    Vector5d operator-(const Vector2d& p) const { return {x_ - p.x_, y_ - p.y_, w_, h_, rho_}; }

    // Turns the centre about (cx, cy) and takes a as the placement's angle.
    void rotateAround(double cx, double cy, double a);

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::make_nvp("Vector4d", boost::serialization::base_object<Vector4d>(*this));
        ar& boost::serialization::make_nvp("rho_", rho_);
    }
};

// A rectangle of doubles: top-left corner and size.
struct VT_Rect {
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;

    VT_Rect() = default;
    VT_Rect(double x0, double y0, double w0, double h0) : x(x0), y(y0), w(w0), h(h0) {}

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::make_nvp("x", x);
        ar& boost::serialization::make_nvp("y", y);
        ar& boost::serialization::make_nvp("w", w);
        ar& boost::serialization::make_nvp("h", h);
    }
};

} // namespace vantor

namespace boost::serialization {

// SDL's screen rectangle, as the scene classes store it.
template <class Archive>
void serialize(Archive& ar, SDL_Rect& rect, const unsigned int /*version*/)
{
    ar& make_nvp("rect.x", rect.x);
    ar& make_nvp("rect.y", rect.y);
    ar& make_nvp("rect.w", rect.w);
    ar& make_nvp("rect.h", rect.h);
}

} // namespace boost::serialization

BOOST_CLASS_VERSION(vantor::Vector2d, 0)
BOOST_CLASS_VERSION(vantor::Vector3d, 0)
BOOST_CLASS_VERSION(vantor::Vector4d, 0)
BOOST_CLASS_VERSION(vantor::Vector5d, 0)
BOOST_CLASS_VERSION(vantor::VT_Rect, 0)
BOOST_CLASS_VERSION(SDL_Rect, 0)
