#include "platform/win32/DataFolderLock.h"

#include <csignal>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TempDir.h"

namespace vantor::platform {
namespace {

// Another process holds the folder until it is killed; the system then drops its lock,
// so nothing stale is left for the next start.
TEST(DataFolderLockTest, HeldFolderIsRefusedUntilItsHolderDiesHoweverItDies)
{
    test::TempDir folder;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const DataFolderLock lock(folder.path().string());
        const char answer = lock.held() ? 'y' : 'n';
        [[maybe_unused]] const auto written = ::write(ready[1], &answer, 1);
        for (;;)
            ::pause();
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    {
        const DataFolderLock second(folder.path().string());
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.inUse());
        EXPECT_NE(second.failure().find("in use"), std::string::npos) << second.failure();
    }

    ASSERT_EQ(::kill(holder, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    ::close(ready[0]);
    ::close(ready[1]);

    const DataFolderLock after(folder.path().string());
    EXPECT_TRUE(after.held()) << after.failure();
    // The lock belongs to the open file: even this process cannot take it twice.
    const DataFolderLock again(folder.path().string());
    EXPECT_TRUE(again.inUse());
}

TEST(DataFolderLockTest, FolderWhereNoLockFileCanBeMadeIsNotInUse)
{
    const DataFolderLock lock("/nonexistent/folder");
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(lock.inUse());
    EXPECT_NE(lock.failure().find("/nonexistent/folder/running.lock"), std::string::npos) << lock.failure();
}

} // namespace
} // namespace vantor::platform
