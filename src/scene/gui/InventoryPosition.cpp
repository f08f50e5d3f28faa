#include "scene/gui/InventoryPosition.h"

#include "scene/core/ArchiveTypes.h"

namespace vantor {

InventoryPosition::InventoryPosition() = default;

InventoryPosition::~InventoryPosition() = default;

template <class Archive>
void InventoryPosition::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("DynamicObject", boost::serialization::base_object<DynamicObject>(*this));
    serializeReferences(ar, "content_", content_);
}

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

VANTOR_INSTANTIATE_SERIALIZE(vantor::InventoryPosition)
