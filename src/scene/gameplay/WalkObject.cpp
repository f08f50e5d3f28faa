#include "scene/gameplay/WalkObject.h"

namespace vantor {

WalkObject::WalkObject() = default;

WalkObject::~WalkObject() = default;

Vector2d WalkObject::setZoomPoint(const Vector2d& point)
{
    zoomPoint_ = point;
    return zoomPoint_;
}

Vector2d WalkObject::getZoomPoint() const
{
    return zoomPoint_;
}

float WalkObject::getParticleCoef() const
{
    return particleCoef_;
}

void WalkObject::setParticleCoef(float coef)
{
    particleCoef_ = coef;
}

} // namespace vantor
