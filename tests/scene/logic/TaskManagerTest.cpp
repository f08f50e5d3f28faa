#include "scene/logic/TaskManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/object/Exception.h"
#include "support/LogCapture.h"

namespace vantor {
namespace {

std::vector<std::int32_t> statuses(const TaskManager& manager)
{
    std::vector<std::int32_t> result;
    for (const Task& task : manager.tasks_)
        result.push_back(task.status_);
    return result;
}

struct StatusCase {
    const char* what;
    bool complete; // completeTask, else activateTask
    const char* name;
    std::vector<std::int32_t> expected; // from {0, 2, 1, 0} of find_key, open_door, find_key, light
};

TEST(TaskManagerStatus, TheFirstTaskOfTheNameTakesTheNewStatusWhateverItHad)
{
    const StatusCase cases[] = {
        {"activating a task not yet given", false, "find_key", {1, 2, 1, 0}},
        {"activating a completed task", false, "open_door", {0, 1, 1, 0}},
        {"completing a task never activated", true, "light", {0, 2, 1, 2}},
        {"completing again", true, "open_door", {0, 2, 1, 0}},
        {"only the first of a repeated name", true, "find_key", {2, 2, 1, 0}},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.what);
        TaskManager manager;
        manager.tasks_ = {Task("find_key", "a"), Task("open_door", "b"), Task("find_key", "c"), Task("light", "d")};
        manager.tasks_[1].status_ = Task::STATUS_COMPLETED;
        manager.tasks_[2].status_ = Task::STATUS_ACTIVE;
        if (c.complete)
            manager.completeTask(c.name);
        else
            manager.activateTask(c.name);
        EXPECT_EQ(statuses(manager), c.expected);
    }
}

TEST(TaskManagerStatus, AnUnknownNameThrowsAfterLoggingAndChangesNothing)
{
    test::LogCapture log;
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "activate");
        TaskManager manager;
        manager.tasks_ = {Task("find_key", "a"), Task("Key", "b")};
        // Names are compared whole and case-sensitively.
        for (const char* name : {"key", "find_key ", "", "find"}) {
            try {
                complete ? manager.completeTask(name) : manager.activateTask(name);
                ADD_FAILURE() << "no exception for " << name;
            } catch (const Exception& e) {
                EXPECT_EQ(e.code_, 812u);
                EXPECT_EQ(e.file_, "src/scene/TaskManager");
                EXPECT_EQ(e.function_, complete ? "vantor::TaskManager::completeTask"
                                                : "vantor::TaskManager::activateTask");
            }
        }
        EXPECT_EQ(statuses(manager), (std::vector<std::int32_t>{0, 0}));
        const std::vector<LogRecord> records = log.take();
        ASSERT_EQ(records.size(), 4u);
        for (const LogRecord& record : records) {
            EXPECT_EQ(record.level_, LEVEL_ERROR);
            EXPECT_EQ(record.code_, 812u);
        }
    }
}

} // namespace
} // namespace vantor
