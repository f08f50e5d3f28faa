#include <sstream>
#include <vector>

#include "scene/object/SnapshotIArchive.h"
#include <boost/archive/binary_oarchive.hpp>
#include <gtest/gtest.h>

#include "scene/core/TypeRegistration.h"
#include "scene/logic/TaskManager.h"

namespace vantor {
namespace {

TaskManager roundTrip(const TaskManager& manager)
{
    std::stringstream buffer;
    {
        boost::archive::binary_oarchive out(buffer);
        registerTypes(out);
        out << boost::serialization::make_nvp("TaskManager", manager);
    }
    vantor::SnapshotIArchive in(buffer);
    registerTypes(in);
    TaskManager back;
    in >> boost::serialization::make_nvp("TaskManager", back);
    return back;
}

TEST(TaskPersistenceTest, TaskListComesBackInOrderWithEveryField)
{
    auto task = [](std::int32_t status, const char* name, const char* text) {
        Task t(name, text);
        t.status_ = status;
        return t;
    };
    const std::vector<std::vector<Task>> lists = {
        {},
        {Task()},
        {task(Task::STATUS_ACTIVE, "find_key", "Find the key"), task(Task::STATUS_COMPLETED, "open_door", ""),
         task(Task::STATUS_INACTIVE, "", "no name")},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.size());
        TaskManager manager;
        manager.tasks_ = list;
        const TaskManager back = roundTrip(manager);
        ASSERT_EQ(back.tasks_.size(), list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(back.tasks_[i].status_, list[i].status_);
            EXPECT_EQ(back.tasks_[i].name_, list[i].name_);
            EXPECT_EQ(back.tasks_[i].text_, list[i].text_);
        }
    }
}

TEST(TaskPersistenceTest, ReadingReplacesTheListOfTheLiveManager)
{
    // "core.dat" is read into a copy of the live manager, then assigned back.
    TaskManager& live = TaskManager::instance();
    live.tasks_ = {Task("old", "stale")};
    TaskManager stored;
    stored.tasks_ = {Task("a", "first"), Task("b", "second")};
    TaskManager copy(live);
    copy = roundTrip(stored);
    live = copy;
    ASSERT_EQ(live.tasks_.size(), 2u);
    EXPECT_EQ(live.tasks_[0].name_, "a");
    EXPECT_EQ(live.tasks_[1].text_, "second");
    EXPECT_EQ(Task().status_, Task::STATUS_INACTIVE);
    live.tasks_.clear();
}

} // namespace
} // namespace vantor
