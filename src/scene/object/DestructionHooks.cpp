#include "scene/object/DestructionHooks.h"

#include <algorithm>

namespace vantor {

bool DestructionHooks::add(Hook hook)
{
    const auto end = hooks_.begin() + static_cast<std::ptrdiff_t>(count_);
    if (std::find(hooks_.begin(), end, hook) != end)
        return true;
    if (count_ == CAPACITY)
        return false;
    hooks_[count_++] = hook;
    return true;
}

} // namespace vantor
