#include "scene/gui/Indicator.h"

namespace vantor {

Indicator::Indicator() = default;

Indicator::~Indicator() = default;

} // namespace vantor
