#include "scene/gameplay/Hidden.h"

namespace vantor {

Hidden::Hidden() : Serializable("hidden") {}

Hidden::~Hidden() = default;

} // namespace vantor
