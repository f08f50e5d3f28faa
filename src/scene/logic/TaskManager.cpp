#include "scene/logic/TaskManager.h"

#include <algorithm>

#include "scene/core/ArchiveTypes.h"
#include "scene/object/Exception.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/TaskManager";
constexpr std::uint64_t CODE_UNKNOWN_TASK = 812;

} // namespace

TaskManager& TaskManager::instance()
{
    static TaskManager manager;
    return manager;
}

void TaskManager::activateTask(const std::string& name)
{
    setTaskStatus(name, Task::STATUS_ACTIVE, "vantor::TaskManager::activateTask", __LINE__);
}

void TaskManager::completeTask(const std::string& name)
{
    setTaskStatus(name, Task::STATUS_COMPLETED, "vantor::TaskManager::completeTask", __LINE__);
}

void TaskManager::setTaskStatus(const std::string& name, std::int32_t status, const char* function, int line)
{
    const auto task = std::find_if(tasks_.begin(), tasks_.end(), [&](const Task& t) { return t.name_ == name; });
    if (task == tasks_.end())
        throw Exception(FILE_CONST, function, line, CODE_UNKNOWN_TASK);
    task->status_ = status;
}

template <class Archive>
void Task::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("status_", status_);
    ar& make_nvp("name_", name_);
    ar& make_nvp("text_", text_);
}

template <class Archive>
void TaskManager::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar& boost::serialization::make_nvp("tasks_", tasks_);
}

} // namespace vantor

VANTOR_INSTANTIATE_SERIALIZE(vantor::Task)
VANTOR_INSTANTIATE_SERIALIZE(vantor::TaskManager)
