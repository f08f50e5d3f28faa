#pragma once

#include <SDL/SDL_video.h>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/version.hpp>

#include "scene/base/Vectors.h"
#include "scene/object/Serializable.h"

namespace vantor {

// A scene object with a place on the screen: centre, size and angle, kept twice
// (the placement drawn and hit-tested, and the placement at rest), plus a
// parallax shift that moves the object against the mouse pointer. Every
// drawable and clickable object is one.
class Placable : public virtual Serializable {
public:
    Placable();
    ~Placable() override;

    // Own virtual operations, in table order.
    virtual bool isMoveOffset() const;
    virtual float getMaxOffsetX() const;
    virtual float getMaxOffsetY() const;
    virtual Vector5d getPosition() const;
    virtual Vector5d getTruePosition() const;
    // The size setters write both placements and accept any value.
    virtual void setWidth(double w);
    virtual void setHeight(double h);
    virtual double getWidth() const;
    virtual double getHeight() const;
    // The centre, in scene pixels.
    virtual double getX() const;
    virtual double getY() const;
    // Both placements, held within MOST_COORDINATE; NaN is refused with false and changes
    // nothing.
    virtual bool setX(double x);
    virtual bool setY(double y);
    // The drawn angle only (radians); the rest placement keeps its angle. NaN is
    // refused.
    virtual bool setAngle(double radians);
    virtual void setPosition(double x, double y, double angle);
    // Both placements, angle included.
    virtual bool setPlacement(const Vector5d& placement);
    virtual bool shiftX(double dx);
    virtual bool shiftY(double dy);
    // Takes a top-left screen rectangle; both placements get its centre form.
    virtual bool setRect(SDL_Rect rect);
    // Told after the placement changed; drawables pass it on to their layers.
    virtual void placementHook();
    // Turns the object about (cx, cy) until its angle is `angle` (absolute,
    // radians).
    virtual void rotateAbout(double cx, double cy, float angle);

    // Overrides of the root's operations.
    double moveX(double dx) override;
    double moveY(double dy) override;
    bool updateState() override;
    // The unturned centre-form rectangle, edges included; no flags tested.
    bool isInside(int x, int y) const override;
    // x - w/2, y - h/2, w and h, each truncated toward zero to 16 bits.
    SDL_Rect getRect() const override;
    // The parallax shift: position_ = truePosition_ + factors * pointer offset.
    bool updateOffset() override;
    void setMoveOffset(bool moveOffset) override;
    void setMaxOffsetX(float factor) override;
    void setMaxOffsetY(float factor) override;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/);

    // How far from the origin a placed object may lie and how large it may be, in scene pixels
    // either way: far beyond any level, and near enough that a coordinate with half a size
    // added still fits an int. The centre's setters hold it to the bound; a placement read
    // beyond it is refused.
    static constexpr double MOST_COORDINATE = 1.0e9;
    // The largest parallax factor read, either way: a shift of that many pixels per pixel of
    // pointer offset keeps the drawn placement near its bound.
    static constexpr float MOST_OFFSET_FACTOR = 1.0e3f;

    // Persisted, in this order (after the Serializable part).
    Vector5d position_;        // drawn and hit-tested: centre x, y; width, height; angle
    Vector5d truePosition_;    // at rest, without the parallax shift
    float maxOffsetX_ = -0.0f; // parallax factor: pixels per pixel of pointer offset
    float maxOffsetY_ = 0.0f;
    bool isMoveOffset_ = false;

private:
    // A placement or factor read outside its bound: ValueRangeError naming the object and the
    // member.
    void checkStored() const;
};

} // namespace vantor

BOOST_CLASS_VERSION(vantor::Placable, 0)
