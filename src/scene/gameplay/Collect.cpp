#include "scene/gameplay/Collect.h"

#include <array>
#include <cstdio>

namespace vantor {

namespace {

// The close-up's decimal properties and the fields they set.
struct FloatProperty {
    const char* name;
    float Collect::*field;
};

constexpr std::array<FloatProperty, 8> FLOAT_PROPERTIES{{
    {"density", &Collect::density_},
    {"friction", &Collect::friction_},
    {"maxForceInvoke", &Collect::maxForceInvoke_},
    {"maxForceRevoke", &Collect::maxForceRevoke_},
    {"maxTorqueInvoke", &Collect::maxTorqueInvoke_},
    {"maxTorqueRevoke", &Collect::maxTorqueRevoke_},
    {"correctionFactorInvoke", &Collect::correctionFactorInvoke_},
    {"correctionFactorRevoke", &Collect::correctionFactorRevoke_},
}};

} // namespace

Collect::Collect() = default;

Collect::~Collect()
{
    delete activezone_;
}

bool Collect::setParam(const std::string& name, const std::string& value)
{
    for (const FloatProperty& property : FLOAT_PROPERTIES) {
        if (name != property.name)
            continue;
        float read = 0.0f;
        if (std::sscanf(value.c_str(), "%f", &read) == 1)
            this->*property.field = read;
        break;
    }
    CompositeObject::setParam(name, value);
    DynamicObject::setParam(name, value);
    return true;
}

bool Collect::isComplete() const
{
    for (const bool collected : collection_)
        if (!collected)
            return false;
    return true;
}

void Collect::setCenter(const Vector2d& center)
{
    if (!useCustomCenter_)
        customCenter_ = center;
}

bool Collect::isInside(int x, int y) const
{
    return isSensitive() && CompositeObject::isInside(x, y);
}

} // namespace vantor
