#include "scene/logic/TaskManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "scene/base/Exception.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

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


std::vector<std::string> names(const std::vector<Task>& tasks)
{
    std::vector<std::string> result;
    for (const Task& task : tasks)
        result.push_back(task.name_);
    return result;
}

TEST(TaskManagerCreate, NewTasksAreAppendedNotGivenAndARepeatedNameIsRefused)
{
    test::LogCapture log;
    TaskManager manager;
    manager.create("find_key", "Find the key");
    manager.create("Find_key", "Another task");
    manager.activateTask("find_key");
    ASSERT_EQ(manager.tasks_.size(), 2u);
    EXPECT_EQ(manager.tasks_[1].name_, "Find_key");
    EXPECT_EQ(manager.tasks_[1].status_, Task::STATUS_INACTIVE);
    EXPECT_EQ(manager.tasks_[0].getText(), "Find the key");
    EXPECT_TRUE(log.take().empty());

    try {
        manager.create("find_key", "A second text");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.code_, 1068u);
        EXPECT_EQ(e.file_, "src/scene/TaskManager");
        EXPECT_EQ(e.function_, "vantor::TaskManager::create");
    }
    ASSERT_EQ(manager.tasks_.size(), 2u);
    EXPECT_EQ(manager.tasks_[0].getText(), "Find the key");
    EXPECT_EQ(manager.tasks_[0].status_, Task::STATUS_ACTIVE);
    const std::vector<LogRecord> records = log.take();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].code_, 1068u);
}

// "$todo" and "$done" may come in any order and be repeated: the last one wins, and only
// an active task is listed.
TEST(TaskManagerStatus, TheLastChangeWinsAndDecidesWhetherTheTaskIsListed)
{
    struct Case {
        std::vector<char> changes; // 't' activate, 'd' complete
        std::int32_t status;
    };
    const Case cases[] = {
        {{}, Task::STATUS_INACTIVE},
        {{'d'}, Task::STATUS_COMPLETED},
        {{'d', 't'}, Task::STATUS_ACTIVE},
        {{'t', 'd'}, Task::STATUS_COMPLETED},
        {{'t', 't'}, Task::STATUS_ACTIVE},
        {{'t', 'd', 'd', 't'}, Task::STATUS_ACTIVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.changes.begin(), c.changes.end()));
        TaskManager manager;
        manager.create("other", "stays active");
        manager.create("door", "Open the door");
        manager.activateTask("other");
        for (const char change : c.changes)
            change == 't' ? manager.activateTask("door") : manager.completeTask("door");
        EXPECT_EQ(manager.tasks_[1].status_, c.status);
        EXPECT_EQ(manager.tasks_[1].isActive(), c.status == Task::STATUS_ACTIVE);
        const std::vector<std::string> expected =
            c.status == Task::STATUS_ACTIVE ? std::vector<std::string>{"other", "door"} : std::vector<std::string>{"other"};
        EXPECT_EQ(names(manager.getActiveTasks(0, -1)), expected);
    }
}

TEST(TaskManagerActiveTasks, TheWindowIsCutAtTheEndAndAFirstPastItStartsAtZero)
{
    TaskManager manager;
    // Active: a, c, e.
    for (const char* name : {"a", "b", "c", "d", "e"})
        manager.create(name, std::string("text ") + name);
    for (const char* name : {"a", "c", "e"})
        manager.activateTask(name);
    manager.completeTask("d");

    struct Case {
        int first;
        int count;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, -1, {"a", "c", "e"}}, {0, 2, {"a"}},  {1, 2, {"c"}},          {2, 100, {"c", "e"}},
        {4, 1, {"e"}},            {3, 1, {}},     {0, 0, {}},             {3, -7, {"e"}},
        {5, -1, {"a", "c", "e"}}, {5, 1, {"a"}},  {99, 3, {"a", "c"}},    {-2, 2, {"a"}},
        {2, 2147483647, {"c", "e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ", " << c.count);
        const std::vector<Task> active = manager.getActiveTasks(c.first, c.count);
        EXPECT_EQ(names(active), c.expected);
        for (const Task& task : active)
            EXPECT_EQ(task.getText(), "text " + task.name_);
    }
    EXPECT_TRUE(TaskManager().getActiveTasks(0, -1).empty());
    EXPECT_TRUE(TaskManager().getActiveTasks(3, 2).empty());
}

TEST(TaskManagerLoad, OnlyLinesOfExactlyTwoTabSeparatedFieldsMakeTasks)
{
    struct Case {
        const char* what;
        std::string line;
        std::vector<std::pair<std::string, std::string>> tasks; // what the line adds
    };
    const Case cases[] = {
        {"two fields", "key\tFind the key", {{"key", "Find the key"}}},
        {"a run of tabs separates like one", "key\t\t\ttext", {{"key", "text"}}},
        {"leading and trailing tabs make no field", "\tkey\ttext\t", {{"key", "text"}}},
        {"three fields", "key\ttext\tmore", {}},
        {"a word and a tab", "key\t", {}},
        {"one word", "key text", {}},
        {"an empty line", "", {}},
        {"tabs only", "\t\t", {}},
        {"blanks belong to the fields", " key \t a text ", {{" key ", " a text "}}},
        {"each byte is one character", "\xEA\xEB\xFE\tcp\xF7 \x80\xFF", {{"\xEA\xEB\xFE", "cp\xF7 \x80\xFF"}}},
        {"a line ending with a carriage return", "key\ttext\r", {{"key", "text"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string path = dir.file("tasks.txt");
        std::ofstream(path, std::ios::binary) << "first\tFirst task\n" << c.line << "\nlast\tLast task\n";
        TaskManager manager;
        manager.load(path);
        std::vector<std::pair<std::string, std::string>> expected = {{"first", "First task"}};
        expected.insert(expected.end(), c.tasks.begin(), c.tasks.end());
        expected.emplace_back("last", "Last task");
        std::vector<std::pair<std::string, std::string>> got;
        for (const Task& task : manager.tasks_) {
            got.emplace_back(task.name_, task.text_);
            EXPECT_EQ(task.status_, Task::STATUS_INACTIVE);
        }
        EXPECT_EQ(got, expected);
    }
}

TEST(TaskManagerLoad, ARepeatedNameStopsTheLoadAndAMissingFileChangesNothing)
{
    test::LogCapture log;
    test::TempDir dir;
    const std::string path = dir.file("tasks.txt");
    // No final newline: the last line still counts.
    std::ofstream(path, std::ios::binary) << "a\tone\nb\ttwo\na\tagain\nc\tthree";
    TaskManager manager;
    manager.create("z", "before");
    EXPECT_THROW(manager.load(path), Exception);
    EXPECT_EQ(names(manager.tasks_), (std::vector<std::string>{"z", "a", "b"}));
    EXPECT_EQ(manager.tasks_[1].text_, "one");

    TaskManager fresh;
    fresh.load(path + ".missing");
    fresh.load(dir.path().string());
    EXPECT_TRUE(fresh.tasks_.empty());

    std::ofstream(path, std::ios::binary) << "a\tone\nb\ttwo\nc\tthree";
    fresh.load(path);
    EXPECT_EQ(names(fresh.tasks_), (std::vector<std::string>{"a", "b", "c"}));
}

} // namespace
} // namespace vantor
