// The stored numbers of the video player and of the level's sounds, each at the extremes of its
// type: the read refuses the file naming the number, or the game plays it bounded.

#include <string>
#include <vector>

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include "builder/SampleSounds.h"
#include "scene/logic/ObjectManager.h"
#include "scene/scenes/Scene.h"
#include "scene/sound/Player.h"
#include "scene/sound/SoundManager.h"
#include "support/StoredNumbers.h"
#include "support/TempDir.h"
#include "support/VideoFolder.h"
#include "vfs/PhysFS.h"

namespace vantor {
namespace {

using test::StoredClass;
using test::StoredNumberTest;

// The clip and the sample every row may play.
constexpr const char* CLIP = "/video/stored.ogv";
constexpr const char* SAMPLE = "stored.wav";
constexpr int SAMPLE_RATE = 22050;

// A film playing for the second of two times.
Serializable* playingFilm(Scene& room)
{
    auto* film = new Player("film");
    film->setPlacement(Vector5d(300.0, 200.0, 32.0, 32.0, 0.0));
    film->setFlags(FLAG_VISIBLE | FLAG_ENABLED | FLAG_SENSITIVE);
    film->setParam("video", CLIP);
    film->playCount_ = 2;
    film->start();
    film->playedCount_ = 1;
    room.addObject(film, false);
    ObjectManager::objects_[film->getName()] = film;
    return film;
}

// The level's music playing on one channel: the read starts it again with its play count. The
// rows before may still be fading out on the mixer's channels, which run in real time: they are
// stopped first, so that a channel is free.
Serializable* musicPlaying(Scene& /*room*/)
{
    Mix_HaltChannel(-1);
    Sound theme;
    theme.type_ = 3;
    theme.name_ = SAMPLE;
    theme.path_ = "/sounds/";
    theme.load();
    theme.volume_ = 100;
    theme.play(2, false, -1);
    SoundManager::instance().sounds_["theme"] = theme;
    return nullptr;
}

// A number of the level's music.
template <class At>
test::StoredNumber themeNumber(const std::string& name, At at)
{
    return test::storedNumber(name, [at](Serializable*) -> auto& {
        return at(SoundManager::instance().sounds_.at("theme"));
    });
}

const std::vector<StoredClass>& classes()
{
    static const std::vector<StoredClass> table = {
        {"Player",
         playingFilm,
         {
             VANTOR_NUMBER(Player, playedCount_),
             VANTOR_NUMBER(Player, playCount_),
             VANTOR_NUMBER(Player, msTime_),
         },
         {}},
        {"Sound",
         musicPlaying,
         {
             themeNumber("Sound::type_", [](Sound& sound) -> auto& { return sound.type_; }),
             themeNumber("Sound::volume_", [](Sound& sound) -> auto& { return sound.volume_; }),
             themeNumber("SoundSchedule::iterations_",
                         [](Sound& sound) -> auto& { return sound.channels_.at(0).iterations_; }),
         },
         {}},
    };
    return table;
}

// The rows' clip under "/video" and their sample under "/sounds", beside the pictures.
class SoundStoredNumbers : public StoredNumberTest {
protected:
    SoundStoredNumbers()
    {
        tools::ClipPlan plan;
        plan.width = 16;
        plan.height = 16;
        plan.frameCount = 3;
        videos_.write("stored.ogv", plan);
        std::vector<short> tone(SAMPLE_RATE / 10, 4000);
        test::writeWholeFile(sounds_.file(SAMPLE), tools::encodeWav(tone, SAMPLE_RATE));
        PhysFS::mount(sounds_.path().string(), "/sounds", true);
        SoundManager::instance();
    }

    test::VideoFolder videos_;
    test::TempDir sounds_;
};

TEST_P(SoundStoredNumbers, AreRefusedOrPlayedWithinTheirBounds)
{
    playRow(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Each, SoundStoredNumbers, ::testing::ValuesIn(test::rowsOf(classes())), test::NamedCases());

} // namespace
} // namespace vantor
