#include "scene/gui/InventoryPosition.h"

namespace vantor {

InventoryPosition::InventoryPosition() = default;

InventoryPosition::~InventoryPosition() = default;

} // namespace vantor
