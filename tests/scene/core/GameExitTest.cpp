#include "scene/core/GameExit.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/win32/Process.h"
#include "scene/base/Logger.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

class Shutdown : public ::testing::Test {
protected:
    void SetUp() override { test::useUserDataFolder(home_); }
    std::string logFile() const
    {
        return test::readWholeFile((home_.path() / "Morvane" / "Quillmoor" / "1.0" / "work.log").string());
    }
    test::TempDir home_;
};

TEST_F(Shutdown, CodeZeroEndsQuietly)
{
    EXPECT_EXIT(
        {
            Logger::instance();
            Game::game_exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(logFile().find("vantor::Game::game_exit"), std::string::npos) << logFile();
}

TEST_F(Shutdown, OtherCodesAreLoggedAndBecomeTheExitStatus)
{
    // The renderer's codes do not fit the 8 bits a Linux status has; a code past 32 bits
    // ends with its low 32 bits.
    const std::uint64_t codes[] = {42, 0x38000000, 0x11000000, 0x10000002AULL};
    for (const std::uint64_t code : codes) {
        SCOPED_TRACE(code);
        EXPECT_EXIT(
            {
                Logger::instance();
                Game::game_exit(code);
            },
            ::testing::ExitedWithCode(platform::reportedExitStatus(code & 0xFFFFFFFFULL)), "");
        const std::string log = logFile();
        // Appended piece by piece: gcc 12 warns of an overflow in a string built by "+" from a
        // literal (a false alarm in its standard library).
        std::string line = "\"";
        line += writeLogPrefix(code);
        line += "\"\tvantor::Game::game_exit (src/scene/GameExceptionHandler, :40)";
        EXPECT_NE(log.find(line), std::string::npos) << log;
    }
}

} // namespace
} // namespace vantor
