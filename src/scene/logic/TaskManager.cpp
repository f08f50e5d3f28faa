#include "scene/logic/TaskManager.h"

namespace vantor {

TaskManager& TaskManager::instance()
{
    static TaskManager manager;
    return manager;
}

} // namespace vantor
