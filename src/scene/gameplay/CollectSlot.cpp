#include "scene/gameplay/CollectSlot.h"

namespace vantor {

CollectSlot::CollectSlot() = default;

CollectSlot::~CollectSlot() = default;

} // namespace vantor
