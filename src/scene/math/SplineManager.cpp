#include "scene/math/SplineManager.h"

namespace vantor {

SplineManager& SplineManager::instance()
{
    static SplineManager manager;
    return manager;
}

SplineManager::~SplineManager() = default;

} // namespace vantor
