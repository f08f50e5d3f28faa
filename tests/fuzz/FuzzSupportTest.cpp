#include "FuzzSupport.h"

#include <gtest/gtest.h>

#include "scene/object/EffectGenerator.h"

namespace vantor {
namespace {

// The targets' stand-in for the end of the process must pass every handler of the engine,
// as that end does: a generator that cannot build the effect it restores logs why and plays
// on without it, but an effect missing from the library ends the game, there as anywhere.
TEST(FuzzProcessEndInAFreshProcess, ACriticalErrorWhileAGeneratorSpawnsEndsTheInput)
{
    fuzz::useScratchUserFolder();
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
