/*
 * Keeps a list of named tasks and changes their status by name. Entries come in one at a time
 * through create, which load calls for each usable line, or in bulk through serialize, which fills
 * the list without create's check for repeated names. activateTask and completeTask share one
 * lookup, and getActiveTasks filters on the status they set.
 */
#include "scene/logic/TaskManager.h"

#include <algorithm>
#include <fstream>

#include "scene/base/Exception.h"
#include "scene/base/TextHelpers.h"
#include "scene/object/ArchiveTypes.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/TaskManager";
constexpr std::uint64_t CODE_UNKNOWN_TASK = 812;
constexpr std::uint64_t CODE_TASK_EXISTS = 1068;

} // namespace

TaskManager& TaskManager::instance()
{
    static TaskManager manager;
    return manager;
}

void TaskManager::create(const std::string& name, const std::string& text)
{
    const auto same = [&](const Task& t) { return t.name_ == name; };
    if (std::any_of(tasks_.begin(), tasks_.end(), same))
        throw Exception(FILE_CONST, "vantor::TaskManager::create", __LINE__, CODE_TASK_EXISTS);
    tasks_.emplace_back(name, text);
}

std::vector<Task> TaskManager::getActiveTasks(int first, int count) const
{
    // The 64-bit type keeps from + count from overflowing an int. With 5 tasks, first 3 and count
    // 4 cover entries 3 and 4, while first 9 and count 2 cover 0 and 1. Inactive entries use up
    // the count too.
    const auto size = static_cast<std::int64_t>(tasks_.size());
    const std::int64_t from = first < 0 || first >= size ? 0 : first;
    const std::int64_t to = count < 0 ? size : std::min(size, from + count);
    std::vector<Task> active;
    for (std::int64_t i = from; i < to; ++i)
        if (tasks_[static_cast<std::size_t>(i)].isActive())
            active.push_back(tasks_[static_cast<std::size_t>(i)]);
    return active;
}

void TaskManager::load(const std::string& path)
{
    // Read as a text file: a line ends at a line feed, a carriage return before it
    // included.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    std::string line;
    while (std::getline(in, line)) {
        // The stream is binary, so a carriage return stays on the line and would otherwise end up
        // in the task's text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> fields = split(line, "\t");
        if (fields.size() == 2)
            create(fields[0], fields[1]);
    }
}

void TaskManager::activateTask(const std::string& name)
{
    // __LINE__ is taken here so the exception points at this method instead of the shared helper.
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
    // Reading takes the fields in the order they were written, so reordering them breaks stored
    // archives.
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
