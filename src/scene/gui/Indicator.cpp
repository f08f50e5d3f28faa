#include "scene/gui/Indicator.h"

namespace vantor {

Indicator::Indicator() = default;

Indicator::~Indicator() = default;

void Indicator::sleep()
{
    if (pointer_ != nullptr)
        pointer_->sleep();
    CompositeObject::sleep();
}

void Indicator::wakeUp()
{
    if (pointer_ != nullptr)
        pointer_->wakeUp();
    CompositeObject::wakeUp();
}

} // namespace vantor
