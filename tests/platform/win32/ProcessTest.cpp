/*
 * Checks how a wide exit code narrows to the status a parent process reads, and how the
 * environment decides the user's data folder.
 */
#include "platform/win32/Process.h"

#include <gtest/gtest.h>

#include "platform/win32/UserFolders.h"
#include "support/TempDir.h"

namespace vantor::platform {
namespace {

TEST(ProcessExit, CodesAboveWhatLinuxReportsNeverReadAsSuccess)
{
    // Only the low 32 bits count, and of these the low byte: 2000 is 7 * 256 + 208, so 208. Where
    // that byte is 0 but the 32 bits are not, as for 256, the status is 1.
    const struct {
        std::uint64_t code;
        int status;
    } cases[] = {
        {0, 0}, {1, 1}, {42, 42}, {255, 255}, {256, 1}, {2000, 208}, {0x38000000, 1}, {0x11000000, 1},
        {0x100000000ULL, 0}, {0x10000002AULL, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(reportedExitStatus(c.code), c.status);
    }
}

TEST(ProcessExit, ExitEndsTheProcessWithTheReportedStatus)
{
    test::TempDir home;
    test::useUserDataFolder(home);
    EXPECT_EXIT(exitProcess(2000), ::testing::ExitedWithCode(208), "");
    EXPECT_EXIT(exitProcess(42), ::testing::ExitedWithCode(42), "");
}

TEST(UserFolders, XdgDataHomeWinsThenHome)
{
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(localAppDataFolder(), "/data/xdg");
    // A relative path is passed over, so HOME decides.
    setenv("XDG_DATA_HOME", "relative/path", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(localAppDataFolder(), "/home/player/.local/share");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(localAppDataFolder(), std::nullopt);
}

} // namespace
} // namespace vantor::platform
