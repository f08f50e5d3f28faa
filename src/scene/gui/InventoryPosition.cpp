#include "scene/gui/InventoryPosition.h"

namespace vantor {

InventoryPosition::InventoryPosition() = default;

InventoryPosition::~InventoryPosition() = default;

bool InventoryPosition::onLUp(int /*x*/, int /*y*/)
{
    return false;
}

bool InventoryPosition::onRUp(int /*x*/, int /*y*/)
{
    return false;
}

bool InventoryPosition::onRDown(int /*x*/, int /*y*/)
{
    return false;
}

bool InventoryPosition::inputHookA(int /*x*/, int /*y*/)
{
    return false;
}

bool InventoryPosition::inputHookB(int /*x*/, int /*y*/)
{
    return false;
}

bool InventoryPosition::inputHookC(int /*value*/)
{
    return false;
}

bool InventoryPosition::inputHookD(int /*value*/)
{
    return false;
}

bool InventoryPosition::clickHook()
{
    return false;
}

} // namespace vantor
