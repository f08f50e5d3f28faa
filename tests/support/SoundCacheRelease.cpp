// The program frees its decoded samples on the way out (Game::game_exit). A test process
// that decoded samples without going that way frees them once every test has run, so the
// leak checker sees only what the program itself would leak.
#include <gtest/gtest.h>

#include <SDL/SDL_mixer.h>

#include "scene/sound/Sound.h"

namespace vantor::test {
namespace {

class SoundCacheRelease : public ::testing::Environment {
public:
    void TearDown() override
    {
        for (auto& [name, chunk] : Sound::chunks_)
            if (chunk != nullptr)
                Mix_FreeChunk(chunk);
        Sound::chunks_.clear();
    }
};

[[maybe_unused]] ::testing::Environment* const RELEASE = ::testing::AddGlobalTestEnvironment(new SoundCacheRelease);

} // namespace
} // namespace vantor::test
