#include "scene/gameplay/CollectObject.h"

namespace vantor {

CollectObject::CollectObject() = default;

CollectObject::~CollectObject()
{
    delete inventory_;
    delete dragImage_;
}

} // namespace vantor
