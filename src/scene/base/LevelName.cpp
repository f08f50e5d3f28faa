#include "scene/base/LevelName.h"

namespace vantor {

namespace {

// Never cleared: between two scenes (or with none shown) the last module name still holds.
std::string currentModuleName;

} // namespace

std::string getLevelName()
{
    return currentModuleName;
}

void rememberLevelName(const std::string& sceneName)
{
    if (!sceneName.empty())
        currentModuleName = sceneName;
}

} // namespace vantor
