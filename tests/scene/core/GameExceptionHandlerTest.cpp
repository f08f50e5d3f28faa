/*
 * Covers two process-wide pieces of behaviour: switching the current renderer, and ending the game
 * with an exit code. The renderer test puts a recording mock in place before any other instance
 * exists and reads the order of start, stop and restart from it. The shutdown tests call game_exit
 * in a death-test child process, then read the log that child left in a temporary user folder.
 */
#include "scene/core/GameExceptionHandler.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/Process.h"
#include "scene/object/Logger.h"
#include "scene/renderer/Mock/MockRenderer.h"
#include "scene/renderer/StubRenderer.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

// Takes the draw-nothing renderer's place and records how it is told about its role.
class RoleRenderer final : public MockRenderer {
public:
    // Must run before anything else creates the renderer instance. The static keeps the first
    // outcome: a null result stays null, and a created mock is returned by later calls and never
    // deleted.
    static RoleRenderer* install()
    {
        static RoleRenderer* current = hasInstance() ? nullptr : new RoleRenderer();
        return current;
    }
    void start() override
    {
        MockRenderer::start();
        calls_.push_back("start");
    }
    void stop() override
    {
        MockRenderer::stop();
        calls_.push_back("stop");
    }
    void restart() override { calls_.push_back("restart"); }
    std::vector<std::string> calls_;
};

TEST(RendererSelection, SwitchingStopsTheOldAndStartsTheNew)
{
    RoleRenderer* mock = RoleRenderer::install();
    ASSERT_NE(mock, nullptr) << "needs a process of its own";
    EXPECT_EQ(getRendererKind(), 0);
    EXPECT_EQ(&getRenderer(), mock);

    EXPECT_TRUE(setRenderer(RENDERER_STUB));
    EXPECT_EQ(getRendererKind(), RENDERER_STUB);
    EXPECT_EQ(&getRenderer(), &StubRenderer::instance());
    // The mock records calls made on itself alone, so the stub's start does not appear here.
    EXPECT_EQ(mock->calls_, std::vector<std::string>{"stop"});

    // Any kind but 1, 2 and 3 is the draw-nothing renderer again.
    mock->calls_.clear();
    EXPECT_TRUE(setRenderer(7));
    EXPECT_EQ(&getRenderer(), mock);
    EXPECT_EQ(mock->calls_, std::vector<std::string>{"start"});

    // The current kind again: restarted, then started.
    mock->calls_.clear();
    EXPECT_TRUE(setRenderer(7));
    // The kind is kept as the number given, 7, even though it selects the same renderer as 0.
    EXPECT_EQ(getRendererKind(), 7);
    EXPECT_EQ(mock->calls_, (std::vector<std::string>{"restart", "start"}));
}

class Shutdown : public ::testing::Test {
protected:
    // Set before the child process starts, so that the child's logger writes under home_ and the
    // parent can read the file afterwards.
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
    // The log is read in the parent, after the child has ended.
    EXPECT_EQ(logFile().find("vantor::Game::game_exit"), std::string::npos) << logFile();
}

TEST_F(Shutdown, OtherCodesAreLoggedAndBecomeTheExitStatus)
{
    // The renderer's codes do not fit the 8 bits a Linux status has; a code past 32 bits
    // ends with its low 32 bits.
    const std::uint64_t codes[] = {42, 0x38000000, 0x11000000, 0x10000002AULL};
    for (const std::uint64_t code : codes) {
        SCOPED_TRACE(code);
        // 0x10000002A masked to 32 bits is 0x2A, so it must end with the same status as 42. The
        // low eight bits of 0x38000000 are all zero, hence the conversion through
        // reportedExitStatus.
        EXPECT_EXIT(
            {
                Logger::instance();
                Game::game_exit(code);
            },
            ::testing::ExitedWithCode(platform::reportedExitStatus(code & 0xFFFFFFFFULL)), "");
        const std::string log = logFile();
        // The logged prefix is built from the whole code, unlike the exit status, which uses the
        // masked one.
        const std::string line =
            "\"" + writeLogPrefix(code) + "\"\tvantor::Game::game_exit (src/scene/GameExceptionHandler, :40)";
        EXPECT_NE(log.find(line), std::string::npos) << log;
    }
}

} // namespace
} // namespace vantor
