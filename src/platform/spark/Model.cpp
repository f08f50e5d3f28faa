/*
 * Settles a model's parameter flags once, at construction, and then accepts values only in the
 * number those flags call for. Values start at the defaults, so a parameter that is never set
 * still has usable ones.
 */
#include "platform/spark/Model.h"

#include <utility>

namespace SPK {

// The other sets are masked with enabled_, so it must stay declared before them. The mask for 10
// parameters is 1023, which drops higher bits.
Model::Model(std::uint32_t enabled, std::uint32_t mutableFlags, std::uint32_t random, std::uint32_t interpolated)
    : enabled_(enabled & ((1u << PARAM_COUNT) - 1)),
      mutable_(mutableFlags & enabled_ & ~interpolated),
      random_(random & enabled_ & ~interpolated),
      interpolated_(interpolated & enabled_)
{
    for (int p = 0; p < PARAM_COUNT; ++p)
        values_[p].fill(getDefaultValue(static_cast<ModelParam>(p)));
}

Model* Model::create(std::uint32_t enabled, std::uint32_t mutableFlags, std::uint32_t random,
                     std::uint32_t interpolated)
{
    return new Model(enabled, mutableFlags, random, interpolated);
}

float Model::getDefaultValue(ModelParam param)
{
    switch (param) {
    case PARAM_RED:
    case PARAM_GREEN:
    case PARAM_BLUE:
    case PARAM_ALPHA:
    case PARAM_SIZE:
    case PARAM_MASS:
        return 1.0f;
    default:
        return 0.0f;
    }
}

bool Model::setParam(ModelParam param, float value)
{
    if (!isEnabled(param) || isMutable(param) || isRandom(param) || isInterpolated(param))
        return false;
    values_[param].fill(value);
    return true;
}

bool Model::setParam(ModelParam param, float a, float b)
{
    // Two values fit exactly one of mutable and random; with both flags four are needed, with
    // neither one.
    if (!isEnabled(param) || isInterpolated(param) || isMutable(param) == isRandom(param))
        return false;
    // Both readers find a and b in the first two places, as birth and death or as min and max.
    values_[param] = {a, b, a, b};
    return true;
}

bool Model::setParam(ModelParam param, float startMin, float startMax, float endMin, float endMax)
{
    if (!isEnabled(param) || !isMutable(param) || !isRandom(param))
        return false;
    values_[param] = {startMin, startMax, endMin, endMax};
    return true;
}

void Model::setLifeTime(float min, float max)
{
    if (min > max)
        std::swap(min, max);
    lifeTimeMin_ = min;
    lifeTimeMax_ = max;
}

Interpolator* Model::getInterpolator(ModelParam param)
{
    // Points into the model itself, so it must not be used after the model is gone.
    return isInterpolated(param) ? &interpolators_[param] : nullptr;
}

const Interpolator* Model::getInterpolator(ModelParam param) const
{
    return isInterpolated(param) ? &interpolators_[param] : nullptr;
}

} // namespace SPK
