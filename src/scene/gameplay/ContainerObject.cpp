#include "scene/gameplay/ContainerObject.h"

namespace vantor {

ContainerObject::ContainerObject() = default;

ContainerObject::~ContainerObject() = default;

} // namespace vantor
