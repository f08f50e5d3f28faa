/*
 * Stores a target, then lets prepare and activate decide; attaching null keeps the earlier target.
 */
#include "scene/gui/GUISwitchLevelsHandler.h"

namespace vantor {

bool GUISwitchLevelsHandler::reset()
{
    target_ = nullptr;
    return true;
}

bool GUISwitchLevelsHandler::attach(Serializable* target)
{
    if (target == nullptr)
        return false;
    target_ = target;
    return prepare() && activate();
}

} // namespace vantor
