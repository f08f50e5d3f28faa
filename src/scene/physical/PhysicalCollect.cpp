#include "scene/physical/PhysicalCollect.h"

namespace vantor {

PhysicalCollect::~PhysicalCollect() = default;

PhysicalCollectSlot::~PhysicalCollectSlot() = default;

} // namespace vantor
