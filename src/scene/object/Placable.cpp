#include "scene/object/Placable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "scene/base/Exception.h"
#include "scene/base/ValueRange.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/object/PointerView.h"

namespace vantor {

namespace {

// A screen coordinate: truncated toward zero to an int, then kept in 16 bits
// (the upper bits drop). A value no int can hold, NaN included, counts as 0
// rather than being converted undefinedly.
std::int32_t truncateToInt(double value)
{
    const double t = std::trunc(value);
    if (!(t >= -2147483648.0 && t <= 2147483647.0))
        return 0;
    return static_cast<std::int32_t>(t);
}

constexpr ValueRange COORDINATE{"pixels", -Placable::MOST_COORDINATE, Placable::MOST_COORDINATE};
constexpr ValueRange OFFSET_FACTOR{"pixels a pixel", -Placable::MOST_OFFSET_FACTOR, Placable::MOST_OFFSET_FACTOR};

// A coordinate held within the bound; NaN stays NaN for the setters to refuse.
double withinBound(double value)
{
    return std::clamp(value, -Placable::MOST_COORDINATE, Placable::MOST_COORDINATE);
}

} // namespace

Placable::Placable() : Serializable(std::string("undefined"))
{
    Placable::setX(0.0);
    Placable::setY(0.0);
    Placable::setWidth(0.0);
    Placable::setHeight(0.0);
}

Placable::~Placable() = default;

bool Placable::isMoveOffset() const
{
    return isMoveOffset_;
}

float Placable::getMaxOffsetX() const
{
    return maxOffsetX_;
}

float Placable::getMaxOffsetY() const
{
    return maxOffsetY_;
}

Vector5d Placable::getPosition() const
{
    return position_;
}

Vector5d Placable::getTruePosition() const
{
    return truePosition_;
}

void Placable::setWidth(double w)
{
    if (std::isnan(w))
        return;
    position_.w_ = withinBound(w);
    truePosition_.w_ = position_.w_;
}

void Placable::setHeight(double h)
{
    if (std::isnan(h))
        return;
    position_.h_ = withinBound(h);
    truePosition_.h_ = position_.h_;
}

double Placable::getWidth() const
{
    return position_.w_;
}

double Placable::getHeight() const
{
    return position_.h_;
}

double Placable::getX() const
{
    return position_.x_;
}

double Placable::getY() const
{
    return position_.y_;
}

bool Placable::setX(double x)
{
    if (std::isnan(x))
        return false;
    // Motions, bodies and paths set the centre every frame, and may carry it off without end.
    position_.x_ = withinBound(x);
    truePosition_.x_ = position_.x_;
    return true;
}

bool Placable::setY(double y)
{
    if (std::isnan(y))
        return false;
    position_.y_ = withinBound(y);
    truePosition_.y_ = position_.y_;
    return true;
}

bool Placable::setAngle(double radians)
{
    if (std::isnan(radians))
        return false;
    position_.rho_ = radians;
    return true;
}

void Placable::setPosition(double x, double y, double angle)
{
    setX(x);
    setY(y);
    setAngle(angle);
}

bool Placable::setPlacement(const Vector5d& placement)
{
    // Held as the setters hold each part, within what a save may store: motions, pulses and
    // drags set whole placements every frame, and a save taken after must read again.
    const auto held = [](double value, double was) { return std::isnan(value) ? was : withinBound(value); };
    position_ = Vector5d(held(placement.x_, position_.x_), held(placement.y_, position_.y_),
                         held(placement.w_, position_.w_), held(placement.h_, position_.h_), placement.rho_);
    truePosition_ = position_;
    return true;
}

bool Placable::shiftX(double dx)
{
    return setX(getX() + dx);
}

bool Placable::shiftY(double dy)
{
    return setY(getY() + dy);
}

bool Placable::setRect(SDL_Rect rect)
{
    position_.w_ = rect.w;
    position_.h_ = rect.h;
    position_.x_ = rect.x + rect.w / 2.0;
    position_.y_ = rect.y + rect.h / 2.0;
    truePosition_ = position_;
    return true;
}

void Placable::placementHook()
{
}

void Placable::rotateAbout(double cx, double cy, float angle)
{
    const float d = static_cast<float>(angle - getPosition().rho_);
    const float dx = static_cast<float>(getX() - cx);
    const float dy = static_cast<float>(getY() - cy);
    const float c = std::cos(d);
    const float s = std::sin(d);
    const float nx = c * dx - s * dy;
    const float ny = s * dx + c * dy;
    setX(nx + cx);
    setY(ny + cy);
    setAngle(angle);
}

double Placable::moveX(double dx)
{
    setX(getX() + dx);
    return getX();
}

double Placable::moveY(double dy)
{
    setY(getY() + dy);
    return getY();
}

bool Placable::updateState()
{
    updateOffset();
    Serializable::updateState();
    return true;
}

bool Placable::isInside(int x, int y) const
{
    return position_.contains(x, y);
}

SDL_Rect Placable::getRect() const
{
    const double w = getWidth();
    const double h = getHeight();
    SDL_Rect rect;
    rect.x = static_cast<Sint16>(truncateToInt(getX() - w / 2.0));
    rect.y = static_cast<Sint16>(truncateToInt(getY() - h / 2.0));
    rect.w = static_cast<Uint16>(truncateToInt(w));
    rect.h = static_cast<Uint16>(truncateToInt(h));
    return rect;
}

bool Placable::updateOffset()
{
    if (isMoveOffset_) {
        // Written straight into the drawn placement: the rest placement stays, and
        // the setters' followers are not told of a shift recomputed every frame.
        const Vector2d offset = PointerView::current().screenCenterOffset();
        const float sx = static_cast<float>(maxOffsetX_ * offset.x_);
        const float sy = static_cast<float>(maxOffsetY_ * offset.y_);
        position_.x_ = truePosition_.x_ + sx;
        position_.y_ = truePosition_.y_ + sy;
    }
    return Serializable::updateOffset();
}

void Placable::setMoveOffset(bool moveOffset)
{
    isMoveOffset_ = moveOffset;
}

void Placable::setMaxOffsetX(float factor)
{
    maxOffsetX_ = factor;
}

void Placable::setMaxOffsetY(float factor)
{
    maxOffsetY_ = factor;
}

void Placable::checkStored() const
{
    const std::string object = "\"" + getName() + "\": ";
    for (const auto& [placement, member] :
         {std::pair{&position_, "position_"}, std::pair{&truePosition_, "truePosition_"}}) {
        const std::string what = object + member;
        COORDINATE.check(placement->x_, what + ".x_");
        COORDINATE.check(placement->y_, what + ".y_");
        COORDINATE.check(placement->w_, what + ".w_");
        COORDINATE.check(placement->h_, what + ".h_");
    }
    OFFSET_FACTOR.check(maxOffsetX_, object + "maxOffsetX_");
    OFFSET_FACTOR.check(maxOffsetY_, object + "maxOffsetY_");
}

template <class Archive>
void Placable::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("Serializable", boost::serialization::base_object<Serializable>(*this));
    ar& make_nvp("position_", position_);
    ar& make_nvp("truePosition_", truePosition_);
    ar& make_nvp("maxOffsetX_", maxOffsetX_);
    ar& make_nvp("maxOffsetY_", maxOffsetY_);
    ar& make_nvp("isMoveOffset_", isMoveOffset_);
    // Whatever converts a placement to screen pixels (text, edit boxes, puzzle parts) relies on
    // the bound; the angle is only turned through sines and compared, and needs none.
    if constexpr (Archive::is_loading::value)
        checkStored();
}

// Declared with the vectors, which know no object; defined here, where the object is known.
Vector3d::Vector3d(const Placable* object)
{
    // Where the engine's messages place the placement-to-point conversion.
    constexpr const char* SERIALIZABLE_FILE = "src/scene/Serializable";
    if (object == nullptr)
        throw Exception(SERIALIZABLE_FILE, "vantor::Vector3d::Vector3d", 159, 299);
    x_ = object->getX();
    y_ = object->getY();
    rho_ = object->getPosition().rho_;
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::Placable)
