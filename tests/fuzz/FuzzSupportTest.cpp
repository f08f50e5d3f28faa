#include "FuzzSupport.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/win32/Process.h"
#include "scene/base/Logger.h"
#include "scene/object/EffectGenerator.h"

namespace vantor {
namespace {

// The targets' set-up changes the whole process: the exit, the user folder and the records the
// logger keeps. A test of it gives them back afterwards, so that the suites after it in the same
// process find them as they would have; its log is opened first, where theirs is, not on the
// null device of the targets' folder.
class FuzzProcessEndInAFreshProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* home = std::getenv("XDG_DATA_HOME"))
            home_ = home;
        listThreshold_ = Logger::instance().listThreshold();
        fuzz::useScratchUserFolder();
    }
    void TearDown() override
    {
        platform::setExitHandler(nullptr);
        if (home_)
            setenv("XDG_DATA_HOME", home_->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        Logger::instance().setListThreshold(listThreshold_);
    }

private:
    std::optional<std::string> home_;
    int listThreshold_ = 0;
};

// The targets' stand-in for the end of the process must pass every handler of the engine,
// as that end does: a generator that cannot build the effect it restores logs why and plays
// on without it, but an effect missing from the library ends the game, there as anywhere.
TEST_F(FuzzProcessEndInAFreshProcess, ACriticalErrorWhileAGeneratorSpawnsEndsTheInput)
{
    EffectGenerator generator("no such effect", EffectGenerator::GEN_POINT, Vector3d());
    try {
        generator.spawnEffect();
        FAIL() << "the generator played on";
    } catch (const fuzz::ProcessEnded& ended) {
        EXPECT_EQ(ended.status(), 42);
    }
    EXPECT_TRUE(generator.particles.empty());
}

} // namespace
} // namespace vantor
