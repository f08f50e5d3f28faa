#include "scene/gameplay/WalkObject.h"

#include "scene/core/ArchiveTypes.h"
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

template <class Archive>
void WalkObject::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    ar& make_nvp("target_", target_);
    ar& make_nvp("type_", walkType_);
    ar& make_nvp("useDimm_", useDimm_);
    ar& make_nvp("useAutosave_", useAutosave_);
    ar& make_nvp("particles_", particles_);
    ar& make_nvp("particleCoef_", particleCoef_);
    ar& make_nvp("zoomPoint_", zoomPoint_);
    ar& make_nvp("noWalk_", noWalk_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::WalkObject)
