#include "scene/math/SplineManager.h"

#include "scene/core/ArchiveTypes.h"

namespace vantor {

SplineManager& SplineManager::instance()
{
    static SplineManager manager;
    return manager;
}

SplineManager::~SplineManager() = default;

template <class Archive>
void SplineManager::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("splines_", splines_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::SplineManager)
