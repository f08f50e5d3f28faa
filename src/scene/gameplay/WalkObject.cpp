#include "scene/gameplay/WalkObject.h"

#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"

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

bool WalkObject::hasHintTargets(std::set<std::string>& visited)
{
    if (!isVisible() || !isSensitive() || !isEnabled())
        return false;
    if (visited.count(target_) != 0)
        return false;
    Scene* target = SceneManager::getScene(target_);
    return target != nullptr && target->hasHintTargets(visited);
}

} // namespace vantor
