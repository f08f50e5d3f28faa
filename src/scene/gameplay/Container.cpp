#include "scene/gameplay/Container.h"

namespace vantor {

Container::Container() = default;

Container::~Container() = default;

} // namespace vantor
