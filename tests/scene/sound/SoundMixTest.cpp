// The sound manager as the player hears it: sounds decoded from files of the virtual file
// system, played on the mixer of SDL's dummy audio driver and listened to after mixing.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/Process.h"
#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/core/GameExit.h"
#include "scene/scenes/SceneManager.h"
#include "scene/sound/SampleFile.h"
#include "scene/sound/SoundManager.h"
#include "support/LogCapture.h"
#include "support/MixProbe.h"
#include "support/SoundFolder.h"
#include "support/WaitUntil.h"

namespace vantor {
namespace {

constexpr short LOUD = 8000;   // the amplitude of the test tones
constexpr int LONG_MS = 20000; // long enough to play through any test

// The manager with audio open and an empty registry; samples are written as the test needs
// them and decoded through the manager's own loading.
class Mixer : public ::testing::Test {
protected:
    void SetUp() override
    {
        SoundManager& manager = sounds();
        ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "audio did not open: " << Mix_GetError();
        manager.sounds_.clear();
        manager.volumes_ = {128, 128, 128, 128};
        Mix_Volume(-1, MIX_MAX_VOLUME);
    }
    void TearDown() override
    {
        Mix_HaltChannel(-1);
        sounds().sounds_.clear();
        sounds().freeChunks();
        configuration_.erase("fadein_time");
        configuration_.erase("fadeout_time");
    }

    static SoundManager& sounds() { return SoundManager::instance(); }
    static Sound& sound(const std::string& name) { return sounds().sounds_.at(name); }

    // Registers a loaded sound of the category over the file, writing the file (a tone of
    // `ms`) the first time it is named.
    Sound& add(const std::string& name, const std::string& file, std::int32_t category, int ms = LONG_MS)
    {
        if (written_.insert(file).second)
            folder_.writeSample(file, test::SoundFolder::tone(ms, LOUD));
        Sound made;
        made.type_ = category;
        made.name_ = file;
        made.path_ = "/sounds/";
        made.load();
        return sounds().sounds_[name] = made;
    }
    static int channelOf(const std::string& name) { return sound(name).channels_.at(0).channel_; }

    // The summed level of everything mixed from buffer `from` on, until the mix has been
    // silent for two buffers after some sound (at most 40 buffers).
    std::int64_t levelUntilSilence(std::size_t from)
    {
        std::int64_t level = 0;
        bool heard = false;
        int silent = 0;
        for (std::size_t i = from; i < from + 40 && silent < 2; ++i) {
            const std::vector<test::MixProbe::Buffer> next = probe_.buffersAfter(i, 1);
            if (next.empty())
                break;
            level += next[0].level;
            heard = heard || next[0].level > 0;
            silent = heard && next[0].level == 0 ? silent + 1 : 0;
        }
        return level;
    }

    test::LogCapture log_;
    test::SoundFolder folder_;
    test::MixProbe probe_;
    std::set<std::string> written_;
};

TEST_F(Mixer, AudioOpensInTheGamesFormatWithEveryCategoryAtFullVolume)
{
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(format, AUDIO_S16LSB);
    EXPECT_EQ(channels, 2);
    SoundManager fresh;
    fresh.volumes_ = {1, 2, 3, 4};
    fresh.init();
    EXPECT_EQ(fresh.volumes_, (std::array<std::int32_t, 4>{128, 128, 128, 128}));
    EXPECT_TRUE(log_.take().empty()) << "opening audio logs nothing when it works";
}

// Every play of a tone adds the tone's own level to the mix, exactly: at full volume the
// mixer copies the samples (mono into both stereo sides).
TEST_F(Mixer, PlayCountsAreHeardInTheMix)
{
    constexpr int TONE_MS = 100;
    add("bell", "bell.wav", 1, TONE_MS);
    const std::int64_t once = 2LL * LOUD * (test::SoundFolder::RATE * TONE_MS / 1000);
    const struct {
        int count;
        int plays;
    } cases[] = {{1, 1}, {3, 3}, {-2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const std::size_t start = probe_.mixed();
        sounds().play("bell", c.count, false, -1);
        EXPECT_EQ(levelUntilSilence(start), c.plays * once);
    }
    // Count 0 loops until stopped: every buffer mixed after the start sounds, also long
    // after ten plays would have ended (eight buffers of 4096 frames are 1.5 s).
    const std::size_t looping = probe_.mixed();
    sounds().play("bell", 0, false, -1);
    const std::vector<test::MixProbe::Buffer> heard = probe_.buffersAfter(looping + 1, 8);
    ASSERT_EQ(heard.size(), 8u);
    for (const test::MixProbe::Buffer& buffer : heard)
        EXPECT_EQ(buffer.loudest, LOUD);
    sounds().stop("bell", false, -1);
    EXPECT_EQ(probe_.loudestOfNext(2), 0);
}

TEST_F(Mixer, FadesRiseToTheSoundsVolumeAndFallToSilence)
{
    // The mixer fades by the clock, not by what it has mixed: a buffer mixed late on a busy
    // machine is further into the fade. The checks wait for the fade's end, not its time.
    add("wind", "wind.wav", 2);
    sounds().play("wind", 0, true, 1500);
    const int channel = channelOf("wind");
    EXPECT_LT(probe_.loudestOfNext(1), LOUD) << "the first buffers are faded in";
    ASSERT_TRUE(test::waitUntil([&] { return Mix_FadingChannel(channel) == MIX_NO_FADING; }));
    EXPECT_EQ(probe_.loudestOfNext(1), LOUD);

    sounds().stop("wind", true, 1500);
    const int fading = probe_.loudestOfNext(1);
    EXPECT_GT(fading, 0);
    EXPECT_LT(fading, LOUD);
    ASSERT_TRUE(test::waitUntil([&] { return Mix_Playing(channel) == 0; })) << "the fade-out ends the sound";
    EXPECT_EQ(probe_.loudestOfNext(1), 0);
}

// A fade of no time, asked for or set as "fadein_time" and "fadeout_time", starts and stops the
// sound at once: the mixer divides by a fade's length while it mixes one.
TEST_F(Mixer, AFadeOfNoTimeStartsAndStopsAtOnce)
{
    configuration_["fadein_time"] = "0";
    configuration_["fadeout_time"] = "0";
    add("wind", "wind.wav", 2);
    for (const int ms : {0, -1}) {
        SCOPED_TRACE(ms);
        sounds().play("wind", 0, true, ms);
        const int channel = channelOf("wind");
        EXPECT_EQ(Mix_FadingChannel(channel), MIX_NO_FADING);
        sounds().stop("wind", true, ms);
        EXPECT_EQ(Mix_Playing(channel), 0);
    }
}

// A music channel muted by its category leaves channel volume 0 behind; the effect that
// next gets the channel still plays at its own volume.
TEST_F(Mixer, AStartingChannelTakesTheSoundsOwnVolume)
{
    add("theme", "theme.wav", 3);
    add("bell", "bell.wav", 1);
    sounds().play("theme", 0, false, -1);
    const int channel = channelOf("theme");
    sounds().setMusicVolume(0);
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
    sounds().stop("theme", false, -1);

    sounds().play("bell", 1, false, -1);
    ASSERT_EQ(channelOf("bell"), channel) << "the first free channel is the one the music left";
    EXPECT_EQ(Mix_Volume(channel, -1), 128);
    EXPECT_EQ(probe_.loudestOfNext(1), LOUD);

    // A fade-in rises to the sound's volume, not to what the channel held.
    sounds().stop("bell", false, -1);
    sounds().setEffectVolume(64);
    Mix_Volume(channel, 128);
    sounds().play("bell", 0, true, 100);
    ASSERT_TRUE(test::waitUntil([&] { return Mix_FadingChannel(channelOf("bell")) == MIX_NO_FADING; }));
    EXPECT_EQ(Mix_Volume(channelOf("bell"), -1), 64);
}

// Volumes per category: what is kept per category and what each sound ends up with (its
// own volume, its channel's and its sample's).
TEST_F(Mixer, CategoryVolumesReachTheSoundsOfTheirCategory)
{
    struct Step {
        const char* what;
        std::int32_t category; // -1: applyVolumes
        int volume;
        std::array<std::int32_t, 4> kept;
        std::array<int, 4> heard; // of "any" (0), "bell" (1), "wind" (2), "theme" (3)
    };
    const Step steps[] = {
        {"music to half", 3, 64, {128, 128, 128, 64}, {128, 128, 128, 64}},
        {"effects above the top", 1, 200, {128, 128, 128, 64}, {128, 128, 128, 64}},
        {"ambience below zero", 2, -5, {128, 128, 0, 64}, {128, 128, 0, 64}},
        {"total reaches every sound", 0, 50, {50, 128, 0, 64}, {50, 50, 50, 50}},
        {"applying gives each its category's", -1, 0, {50, 128, 0, 64}, {50, 128, 0, 64}},
        {"an unknown category changes nothing", 7, 10, {50, 128, 0, 64}, {50, 128, 0, 64}},
    };
    const char* names[] = {"any", "bell", "wind", "theme"};
    for (std::int32_t category = 0; category < 4; ++category) {
        add(names[category], std::string(names[category]) + ".wav", category);
        sounds().play(names[category], 0, false, -1);
    }
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.category < 0)
            sounds().applyVolumes();
        else
            sounds().setVolume(step.category, step.volume);
        EXPECT_EQ(sounds().volumes_, step.kept);
        for (std::size_t i = 0; i < 4; ++i) {
            const Sound& s = sound(names[i]);
            EXPECT_EQ(s.volume_, step.heard[i]) << names[i];
            EXPECT_EQ(Mix_Volume(s.channels_.at(0).channel_, -1), step.heard[i]) << names[i];
            EXPECT_EQ(Mix_VolumeChunk(s.getChunk(), -1), step.heard[i]) << names[i];
        }
    }
}

TEST_F(Mixer, SoundsOfOneFileShareOneDecodedSample)
{
    add("bell", "bell.wav", 1);
    Mix_Chunk* decoded = sound("bell").getChunk();
    ASSERT_NE(decoded, nullptr);
    // The second sound of the file is not decoded again: the file may even be gone.
    std::filesystem::remove(std::filesystem::path(folder_.root()) / "sounds" / "bell.wav");
    add("door_creak", "bell.wav", 1);
    EXPECT_EQ(sound("door_creak").getChunk(), decoded);
    EXPECT_EQ(Sound::chunks_.size(), 1u);

    // So they share its volume: the bell's new volume is heard on the creak's next channel.
    sounds().sounds_.at("bell").setVolume(32);
    sounds().play("door_creak", 1, false, -1);
    EXPECT_EQ(Mix_VolumeChunk(decoded, -1), 32);
    EXPECT_EQ(probe_.loudestOfNext(1), LOUD * 32 / 128);

    // Clearing the level keeps the cache; freeing the samples empties it.
    sounds().clear();
    EXPECT_EQ(Sound::chunks_.size(), 1u);
    sounds().freeChunks();
    EXPECT_TRUE(Sound::chunks_.empty());
}

TEST_F(Mixer, APlayedSoundRunsOnItsOwnChannelsUntilStopped)
{
    add("bell", "bell.wav", 1);
    sounds().play("bell", 0, false, -1);
    sounds().play("bell", 0, false, -1);
    ASSERT_EQ(sound("bell").channels_.size(), 2u);
    const int first = sound("bell").channels_[0].channel_;
    const int second = sound("bell").channels_[1].channel_;
    EXPECT_NE(first, second);
    EXPECT_EQ(probe_.loudestOfNext(1), 2 * LOUD);
    sounds().stop("bell", false, -1);
    EXPECT_TRUE(sound("bell").channels_.empty());
    EXPECT_EQ(Mix_Playing(first) + Mix_Playing(second), 0);
    // A finished channel is forgotten at the sound's next operation.
    add("tick", "tick.wav", 1, 20);
    sounds().play("tick", 1, false, -1);
    const int tick = channelOf("tick");
    ASSERT_TRUE(test::waitUntil([&] { return Mix_Playing(tick) == 0; }));
    sound("tick").setVolume(100);
    EXPECT_TRUE(sound("tick").channels_.empty());
}

TEST_F(Mixer, DefaultSoundsPlayByObjectTypeAndEvent)
{
    add("door_opened", "creak.wav", 1);
    sounds().playDefault(16, ObjectEvent::Opened);
    ASSERT_EQ(sound("door_opened").channels_.size(), 1u);
    EXPECT_EQ(sound("door_opened").channels_[0].iterations_, 1);
    EXPECT_EQ(Mix_Playing(channelOf("door_opened")), 1);
    sounds().playDefault(5, ObjectEvent::Opened); // a type without default sounds
    EXPECT_EQ(sound("door_opened").channels_.size(), 1u);
}

// Pausing by category, and the window's suspend, which pauses everything.
TEST_F(Mixer, PauseAndResumeTakeTheirCategoryOrEverySound)
{
    add("wind", "wind.wav", 2);
    add("theme", "theme.wav", 3);
    sounds().play("wind", 0, false, -1);
    sounds().play("theme", 0, false, -1);
    const struct {
        std::int32_t category;
        bool matched;
        bool windPaused;
        bool themePaused;
    } cases[] = {{2, true, true, false}, {3, true, false, true}, {0, true, true, true}, {1, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        EXPECT_EQ(sounds().pause(c.category), c.matched);
        EXPECT_EQ(Mix_Paused(channelOf("wind")), c.windPaused ? 1 : 0);
        EXPECT_EQ(Mix_Paused(channelOf("theme")), c.themePaused ? 1 : 0);
        EXPECT_EQ(sounds().resume(c.category), c.matched);
        EXPECT_EQ(Mix_Paused(channelOf("wind")) + Mix_Paused(channelOf("theme")), 0);
    }

    SceneManager::suspend();
    EXPECT_EQ(probe_.loudestOfNext(1), 0);
    SceneManager::resumeFromSuspend();
    EXPECT_EQ(probe_.loudestOfNext(1), 2 * LOUD);
}

TEST_F(Mixer, TheStoredVolumeIsWrittenWithoutTouchingChannelOrSample)
{
    add("bell", "bell.wav", 1);
    sounds().play("bell", 0, false, -1);
    sounds().setStoredVolume("bell", 20);
    sounds().setStoredVolume("ghost", 20);
    EXPECT_EQ(sound("bell").volume_, 20);
    EXPECT_EQ(Mix_Volume(channelOf("bell"), -1), 128);
    EXPECT_EQ(Mix_VolumeChunk(sound("bell").getChunk(), -1), 128);
    EXPECT_EQ(sounds().sounds_.size(), 1u);
}

// Clearing a level fades every channel out over "fadeout_time" and forgets the sounds.
TEST_F(Mixer, ClearingFadesEverySoundOutAndForgetsThem)
{
    configuration_["fadeout_time"] = "60000";
    add("wind", "wind.wav", 2);
    add("bell", "bell.wav", 1);
    sounds().play("wind", 0, false, -1);
    sounds().play("bell", 0, false, -1);
    const int wind = channelOf("wind");
    const int bell = channelOf("bell");
    sounds().clear();
    EXPECT_TRUE(sounds().sounds_.empty());
    EXPECT_EQ(Mix_FadingChannel(wind), MIX_FADING_OUT);
    EXPECT_EQ(Mix_FadingChannel(bell), MIX_FADING_OUT);
}

// ---------------------------------------------------------------------------- samples

TEST_F(Mixer, ASampleThatDecodesToNothingIsReportedOnceAndPlaysNothing)
{
    folder_.writeFile("sounds/broken.wav", "RIFF this is no sound at all");
    log_.take();
    Sound broken;
    broken.name_ = "broken.wav";
    broken.load();
    sounds().sounds_["broken"] = broken;
    std::vector<LogRecord> records = log_.take();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level_, LEVEL_ERROR);
    EXPECT_EQ(records[0].text_.rfind("ERROR: sample /sounds/broken.wav decodes to nothing (", 0), 0u)
        << records[0].text_;
    EXPECT_GT(records[0].text_.size(), std::string("ERROR: sample /sounds/broken.wav decodes to nothing (").size() + 3);
    EXPECT_TRUE(Sound::chunks_.count("broken.wav") == 1 && Sound::chunks_["broken.wav"] == nullptr);

    // Loading it again reports nothing more; playing it logs at verbose level only.
    sound("broken").load();
    sounds().play("broken", 1, false, -1);
    records = log_.take();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text_, "CRITICAL ERROR: chunk is invalid!");
    EXPECT_EQ(records[0].level_, LEVEL_VERBOSE);
    EXPECT_TRUE(sound("broken").channels_.empty());
}

// ------------------------------------------------------------------ definition files

TEST_F(Mixer, DefinitionFileLinesMakeSoundsOfTheirCategory)
{
    for (const char* file : {"bell.wav", "rain.wav", "theme.wav", "odd.wav"})
        folder_.writeSample(file, test::SoundFolder::tone(50, LOUD));
    folder_.writeFile("textual/sounds.txt", "# name\tfile\tcategory\n"
                                            "bell\tbell.wav\n"
                                            "rain\train.wav\tambient\n"
                                            "theme\ttheme.wav\tmusic\textra\n"
                                            "odd\todd.wav\tvoice\n"
                                            "lonely\n"
                                            "\n"
                                            "#skipped\tbell.wav\n"
                                            "bell\ttheme.wav\tmusic\n");
    sounds().loadConfig("sounds.txt");
    const struct {
        const char* name;
        const char* file;
        std::int32_t category;
    } expected[] = {
        {"bell", "theme.wav", 3}, // the later line replaces the earlier
        {"odd", "odd.wav", 0},
        {"rain", "rain.wav", 2},
        {"theme", "theme.wav", 3},
    };
    ASSERT_EQ(sounds().sounds_.size(), std::size(expected));
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const Sound& s = sound(e.name);
        EXPECT_EQ(s.name_, e.file);
        EXPECT_EQ(s.type_, e.category);
        EXPECT_EQ(s.path_, "/sounds/");
        EXPECT_TRUE(s.isValid());
    }
}

// ------------------------------------------------------------------ no audio device

// Where no sound device opens, one "ERROR: " line says so and the game goes on silently:
// nothing of the sound manager fails or ends the program.
TEST(NoAudioDevice, TheGameRunsOnSilently)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The logger's start applies the player's profile, which first opens audio.
    test::LogCapture log;
    const test::SoundFolder folder;
    folder.writeSample("bell.wav", test::SoundFolder::tone(50, LOUD));
    SoundManager& manager = SoundManager::instance();
    std::vector<std::string> errors;
    for (const LogRecord& record : Logger::instance().records())
        if (record.level_ == LEVEL_ERROR)
            errors.push_back(record.text_);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("ERROR: cannot open audio, the game plays without sound: ", 0), 0u) << errors[0];
    EXPECT_EQ(manager.volumes_, (std::array<std::int32_t, 4>{128, 128, 128, 128}));

    Sound bell;
    bell.name_ = "bell.wav";
    bell.type_ = 3;
    bell.channels_.push_back(SoundSchedule{});
    bell.load(); // a recorded music channel cannot start again
    manager.sounds_["bell"] = bell;
    manager.play("bell", 0, true, 100);
    manager.setVolume(0, 30);
    manager.applyVolumes();
    EXPECT_TRUE(manager.pause(0));
    EXPECT_TRUE(manager.resume(0));
    manager.stop("*", true, -1);
    EXPECT_TRUE(manager.sounds_.at("bell").channels_.empty());
    for (const LogRecord& record : log.take())
        EXPECT_NE(record.level_, LEVEL_ERROR) << record.text_;
    EXPECT_EXIT(Game::game_exit(0), ::testing::ExitedWithCode(0), "");
}

// ------------------------------------------------------------------ ways out
// Death tests fork: the parent opens no audio (the mixer's thread would not survive the
// fork), the child opens it where it needs it.
class SoundEnd : public ::testing::Test {
protected:
    // A loaded sound over a long tone, registered under its name.
    void add(const std::string& name, std::int32_t category)
    {
        folder_.writeSample(name + ".wav", test::SoundFolder::tone(LONG_MS, LOUD));
        Sound made;
        made.type_ = category;
        made.name_ = name + ".wav";
        made.load();
        SoundManager::instance().sounds_[name] = made;
    }
    std::string out() const { return folder_.root() + "/stdout.txt"; }

    test::SoundFolder folder_;
};

// The way out: sounds cleared, samples freed, audio closed; the leak checker ends the
// process with an error when a sample is left behind.
TEST_F(SoundEnd, TheExitStopsTheSoundsFreesTheSamplesAndClosesAudio)
{
    EXPECT_EXIT(
        {
            SoundManager& sounds = SoundManager::instance();
            add("wind", 2);
            add("bell", 1);
            sounds.play("wind", 0, false, -1);
            sounds.play("bell", 0, false, -1);
            if (Mix_Playing(-1) != 2)
                std::_Exit(8);
            std::atexit([] {
                const bool done = SoundManager::instance().sounds_.empty() && Sound::chunks_.empty()
                                  && Mix_QuerySpec(nullptr, nullptr, nullptr) == 0;
                if (!done)
                    std::_Exit(9);
            });
            Game::game_exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

struct FatalSample {
    const char* what;
    const char* file;  // written under "/sounds/" unless empty
    const char* asked; // the sample asked for
    bool decoderThrows;
    int status;
    std::string line;
};

TEST_F(SoundEnd, MissingOrUnreadableSamplesEndTheProgram)
{
    const std::string bytes = "RIFF" + std::string(96, 'x');
    const FatalSample cases[] = {
        {"missing", "", "absent.wav", false, 2000 & 0xFF,
         "BAILING OUT: file not found \"/sounds/absent.wav\" by PhysFS\n"},
        {"decoder throws", "odd.wav", "odd.wav", true, 42,
         "CRITICAL ERROR: unexpected error trying to open sound, \"/sounds/odd.wav\" of size 100 bytes\n"},
    };
    for (const FatalSample& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.file != '\0')
            folder_.writeFile(std::string("sounds/") + c.file, bytes);
        EXPECT_EXIT(
            {
                if (std::freopen(out().c_str(), "w", stdout) == nullptr)
                    std::exit(1);
                SoundManager::instance(); // the decoder runs only while audio is open
                if (c.decoderThrows) {
                    loadSample(std::string("/sounds/") + c.asked,
                               [](SDL_RWops*, int) -> Mix_Chunk* { throw std::runtime_error("decoder failed"); });
                } else {
                    Sound s;
                    s.name_ = c.asked;
                    s.load();
                }
                std::exit(0);
            },
            ::testing::ExitedWithCode(c.status), "");
        EXPECT_EQ(test::readWholeFile(out()), c.line);
    }
}

TEST_F(SoundEnd, AMissingDefinitionFileEndsTheProgram)
{
    EXPECT_EXIT(
        {
            if (std::freopen(out().c_str(), "w", stdout) == nullptr)
                std::exit(1);
            SoundManager::instance().loadConfig("none.txt");
            std::exit(0);
        },
        ::testing::ExitedWithCode(2000 & 0xFF), "");
    EXPECT_EQ(test::readWholeFile(out()), "BAILING OUT: sound config not found \"none.txt\"\n");
}

} // namespace
} // namespace vantor
