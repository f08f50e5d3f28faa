// Tests that misbehave on purpose, each in its own way, for the tests of the fork-each runner
// (tests/runner/ForkEachRunnerTest.cpp). They live in a program of their own so the real
// suite never holds a failing test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

int changedByAnEarlierTest = 0;

TEST(ForkEachProbe, Passes)
{
    std::puts("probe: passing");
}

TEST(ForkEachProbe, Fails)
{
    std::puts("probe: about to fail");
    EXPECT_EQ(1 + 1, 3) << "probe: the failure message";
}

TEST(ForkEachProbe, Aborts)
{
    std::puts("probe: about to abort");
    std::fflush(stdout);
    std::abort();
}

[[gnu::noinline]] void loseABlock()
{
    volatile char* block = static_cast<char*>(std::malloc(4096));
    block[0] = 'x';
    block = nullptr;
}

TEST(ForkEachProbe, Leaks)
{
    loseABlock();
}

[[gnu::noinline]] int readPast(const int* values, int index)
{
    return values[index];
}

TEST(ForkEachProbe, ReadsPastItsBuffer)
{
    int* values = new int[4]{};
    const int past = readPast(values, 4);
    delete[] values;
    EXPECT_NE(past, 12345);
}

// Hangs, and so does a child of its own that holds the output open: the runner must end both.
TEST(ForkEachProbe, Hangs)
{
    std::puts("probe: hanging");
    std::fflush(stdout);
    if (fork() == 0) {
        sleep(60);
        std::_Exit(0);
    }
    sleep(60);
}

TEST(ForkEachProbe, ExitsBeforeTheEnd)
{
    std::fflush(stdout);
    std::_Exit(0);
}

TEST(ForkEachProbe, Skips)
{
    GTEST_SKIP() << "probe: nothing to do here";
}

TEST(ForkEachProbe, DeathTestsStillWork)
{
    EXPECT_EXIT(std::_Exit(3), ::testing::ExitedWithCode(3), "");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(4), ::testing::ExitedWithCode(4), "");
}

// These two fail when they share a process: the second sees what the first left behind.
TEST(ForkEachProbe, ChangesProcessWideState)
{
    EXPECT_EQ(changedByAnEarlierTest, 0);
    changedByAnEarlierTest = 1;
}

TEST(ForkEachProbe, FindsProcessWideStateUntouched)
{
    EXPECT_EQ(changedByAnEarlierTest, 0);
}

// Each test gets a data folder of its own, empty, inside the launcher's test home.
void expectFreshDataFolder()
{
    const char* home = std::getenv("XDG_DATA_HOME");
    const char* base = std::getenv("VANTOR_TEST_HOME");
    ASSERT_NE(home, nullptr);
    ASSERT_NE(base, nullptr);
    const std::filesystem::path folder = home;
    EXPECT_EQ(folder.parent_path(), std::filesystem::path(base));
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::ofstream(folder / "profile.cfg") << "left behind";
}

TEST(ForkEachProbe, WritesToItsDataFolder)
{
    expectFreshDataFolder();
}

TEST(ForkEachProbe, WritesToItsDataFolderAgain)
{
    expectFreshDataFolder();
}

} // namespace
