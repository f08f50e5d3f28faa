#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "scene/object/SnapshotIArchive.h"
#include <boost/archive/binary_oarchive.hpp>
#include <gtest/gtest.h>

#include <SDL/SDL_mixer.h>

#include "scene/base/Configuration.h"
#include "scene/core/LevelItems.h"
#include "scene/core/Snapshot.h"
#include "scene/core/TypeRegistration.h"
#include "scene/object/Blitable.h"
#include "scene/object/Clickable.h"
#include "scene/scenes/SceneManager.h"
#include "scene/sound/Player.h"
#include "scene/sound/SoundManager.h"
#include "support/DynamicType.h"
#include "support/GzipBytes.h"
#include "support/LogCapture.h"
#include "support/SoundFolder.h"
#include "support/TempDir.h"

namespace vantor {
namespace {

template <class T>
void valueRoundTrip(const T& object, T& back)
{
    std::stringstream buffer;
    {
        boost::archive::binary_oarchive out(buffer);
        registerTypes(out);
        out << object;
    }
    vantor::SnapshotIArchive in(buffer);
    registerTypes(in);
    in >> back;
}

Sound sound(std::int32_t type, const char* name, std::int32_t volume, std::vector<std::int32_t> iterations)
{
    Sound s;
    s.type_ = type;
    s.name_ = name;
    s.path_ = "/sounds/";
    s.volume_ = volume;
    for (const std::int32_t count : iterations) {
        SoundSchedule schedule;
        schedule.channel_ = 5;
        schedule.iterations_ = count;
        schedule.level_ = 64;
        s.channels_.push_back(schedule);
    }
    return s;
}

TEST(SoundPersistenceTest, SoundsComeBackByNameWithTheirPlayCounts)
{
    SoundManager::instance(); // opens audio
    const test::SoundFolder folder;
    for (const char* file : {"click.wav", "rain.ogg", "theme.ogg", "odd.wav"})
        folder.writeSample(file, test::SoundFolder::tone(20000));
    Sound click;
    click.name_ = "click.wav";
    const std::map<std::string, Sound> maps[] = {
        {},
        {{"click", click}},
        {{"rain", sound(2, "rain.ogg", 40, {0})},
         {"theme", sound(3, "theme.ogg", 128, {3, 1})},
         {"odd", sound(0, "odd.wav", 0, {2})},
         {"bell", sound(1, "click.wav", 7, {1})}},
    };
    for (const auto& sounds : maps) {
        SCOPED_TRACE(sounds.size());
        SoundManager stored;
        stored.sounds_ = sounds;
        SoundManager back;
        back.sounds_ = {{"stale", Sound()}};
        back.volumes_ = {90, 11, 22, 33};
        valueRoundTrip(stored, back);
        ASSERT_EQ(back.sounds_.size(), sounds.size());
        for (const auto& [name, s] : sounds) {
            ASSERT_EQ(back.sounds_.count(name), 1u);
            const Sound& got = back.sounds_.at(name);
            EXPECT_EQ(got.type_, s.type_);
            EXPECT_EQ(got.name_, s.name_);
            EXPECT_EQ(got.path_, s.path_);
            // Read, the sound takes the volume the reading manager keeps for its category.
            EXPECT_EQ(got.volume_, back.volumes_[static_cast<std::size_t>(s.type_)]);
            // Music and ambience start again with their play counts; effects and sounds of
            // other categories do not.
            std::vector<std::int32_t> restarted;
            if (s.type_ == 2 || s.type_ == 3)
                for (const SoundSchedule& schedule : s.channels_)
                    restarted.push_back(schedule.iterations_);
            std::vector<std::int32_t> counts;
            for (const SoundSchedule& schedule : got.channels_) {
                counts.push_back(schedule.iterations_);
                EXPECT_EQ(Mix_Playing(schedule.channel_), 1);
                EXPECT_EQ(schedule.level_, 128);
            }
            EXPECT_EQ(counts, restarted);
        }
        Mix_HaltChannel(-1);
    }
}

// A music sound recording more plays than the mixer has channels starts again until no
// channel is free, and tries no more: however many plays a file records, its read costs a
// play for each channel at most.
TEST(SoundPersistenceTest, RecordedPlaysStartAgainOnlyWhileAChannelIsFree)
{
    SoundManager::instance(); // opens audio
    const test::SoundFolder folder;
    folder.writeSample("theme.ogg", test::SoundFolder::tone(20000));
    Mix_HaltChannel(-1); // every channel free
    const int channels = Mix_AllocateChannels(-1);
    SoundManager stored;
    stored.sounds_ = {{"theme", sound(3, "theme.ogg", 128, std::vector<std::int32_t>(channels + 100, 1))}};
    SoundManager back;
    test::LogCapture log;
    valueRoundTrip(stored, back);
    EXPECT_EQ(back.sounds_.at("theme").channels_.size(), static_cast<std::size_t>(channels));
    int refused = 0;
    for (const std::string& text : log.takeTexts())
        refused += text.find("error creating channel") != std::string::npos ? 1 : 0;
    EXPECT_EQ(refused, 1) << "the first play refused is the last tried";
    Mix_HaltChannel(-1);
}

// The stored fields are the ones written: each changes the bytes of the archive.
TEST(SoundPersistenceTest, EveryStoredFieldReachesTheArchive)
{
    const auto bytesOf = [](const Sound& s) {
        std::stringstream buffer;
        {
            boost::archive::binary_oarchive out(buffer);
            out << s;
        }
        return buffer.str();
    };
    const Sound base = sound(2, "rain.ogg", 40, {0});
    const std::vector<std::function<void(Sound&)>> changes = {
        [](Sound& s) { s.type_ = 3; },
        [](Sound& s) { s.name_ = "wind.ogg"; },
        [](Sound& s) { s.path_ = "/other/"; },
        [](Sound& s) { s.volume_ = 41; },
        [](Sound& s) { s.channels_[0].iterations_ = 2; },
        [](Sound& s) { s.channels_.push_back(SoundSchedule{}); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Sound changed = base;
        changes[i](changed);
        EXPECT_NE(bytesOf(changed), bytesOf(base)) << i;
    }
    // The channel number and level of a schedule belong to the run, not to the file.
    Sound runOnly = base;
    runOnly.channels_[0].channel_ = 6;
    runOnly.channels_[0].level_ = 3;
    EXPECT_EQ(bytesOf(runOnly), bytesOf(base));
}

TEST(SoundPersistenceTest, NewRecordsStartAsEffectsAtFullVolume)
{
    const Sound s;
    EXPECT_EQ(s.type_, 1);
    EXPECT_EQ(s.volume_, 128);
    EXPECT_TRUE(s.channels_.empty());
    const SoundSchedule schedule;
    EXPECT_EQ(schedule.iterations_, 1);
    EXPECT_EQ(schedule.channel_, 0);
    EXPECT_EQ(schedule.level_, 128);
}

TEST(SoundPersistenceTest, PlayerComesBackThroughTheRootPointer)
{
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "filled" : "default");
        auto* player = new Player();
        std::unique_ptr<Serializable> original(player);
        std::unique_ptr<Blitable> mask;
        if (filled) {
            player->setName("intro_video");
            mask = std::make_unique<Blitable>("mask");
            player->mask_ = mask.get();
            player->videoName_ = "/video/intro.ogv";
            player->playing_ = true;
            player->rewind_ = true;
            player->msTime_ = 5000.0f;
            player->playCount_ = 3;
            player->playedCount_ = 2;
            player->requestRestore();
        }
        std::stringstream buffer;
        {
            boost::archive::binary_oarchive out(buffer);
            registerTypes(out);
            Serializable* const saved = original.get();
            out << saved;
        }
        vantor::SnapshotIArchive in(buffer);
        registerTypes(in);
        Serializable* raw = nullptr;
        in >> raw;
        std::unique_ptr<Serializable> back(raw);
        auto* loaded = dynamic_cast<Player*>(back.get());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(test::dynamicType(back), typeid(Player));
        // The mask belongs to its scene; here the test owns the copy the archive made.
        std::unique_ptr<Serializable> loadedMask(loaded->mask_);
        EXPECT_EQ(loaded->getName(), player->getName());
        EXPECT_EQ(loaded->mask_ != nullptr, filled);
        if (filled) {
            EXPECT_EQ(test::dynamicType(loaded->mask_), typeid(Blitable));
            EXPECT_EQ(loaded->mask_->getName(), "mask");
        }
        EXPECT_EQ(loaded->videoName_, player->videoName_);
        // A loaded player reopens its video from the start, stopped (this one is not there).
        EXPECT_FALSE(loaded->isPlaying());
        EXPECT_EQ(loaded->rewind_, player->rewind_);
        EXPECT_EQ(loaded->msTime_, 0.0f);
        EXPECT_EQ(loaded->playCount_, player->playCount_);
        EXPECT_EQ(loaded->playedCount_, player->playedCount_);
        EXPECT_EQ(loaded->restoreFrame_, player->restoreFrame_);
    }
}

// ------------------------------------------------------------- sounds across level loads

// Levels written and read through the engine's own level files, with samples in a mounted
// sounds folder and audio open.
class SoundsAcrossLevels : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::instance();
        SoundManager::instance();
        clearLevel();
        // The samples a test decodes are counted in the cache, which starts empty.
        Mix_HaltChannel(-1);
        SoundManager::instance().freeChunks();
        configuration_["fadein_time"] = "60000";
        configuration_["fadeout_time"] = "60000";
        for (const char* file : {"theme.wav", "rain.wav", "bell.wav", "odd.wav"})
            folder_.writeSample(file, test::SoundFolder::tone(20000));
    }
    void TearDown() override
    {
        clearLevel();
        Mix_HaltChannel(-1);
        SoundManager::instance().volumes_ = {128, 128, 128, 128};
        configuration_.erase("fadein_time");
        configuration_.erase("fadeout_time");
    }
    static SoundManager& sounds() { return SoundManager::instance(); }
    static void add(const std::string& name, const char* file, std::int32_t category)
    {
        Sound made = sound(category, file, 128, {});
        made.load();
        sounds().sounds_[name] = made;
    }
    static const Sound& get(const std::string& name) { return sounds().sounds_.at(name); }

    test::LogCapture log_;
    test::SoundFolder folder_;
    test::TempDir dir_;
};

TEST_F(SoundsAcrossLevels, MusicAndAmbienceThatPlayedWhenSavedStartAgainFadedIn)
{
    add("theme", "theme.wav", 3);
    add("rain", "rain.wav", 2);
    add("bell", "bell.wav", 1);
    add("odd", "odd.wav", 0);
    add("quiet", "theme.wav", 3); // music that was not playing
    for (const char* name : {"theme", "rain", "bell", "odd"})
        sounds().play(name, 0, false, -1);
    sounds().play("rain", 2, false, -1);
    // The music has ended but is still recorded: it starts again all the same.
    Mix_HaltChannel(get("theme").channels_.at(0).channel_);
    const std::string path = dir_.file("saved.dat");
    ASSERT_TRUE(compileLevel(path));

    // The player's volumes are kept across loads.
    sounds().volumes_ = {128, 100, 70, 40};
    ASSERT_TRUE(loadLevel(path, false, false));
    const struct {
        const char* name;
        std::vector<int> counts; // of the channels started again
        int volume;
    } expected[] = {
        {"theme", {0}, 40}, {"rain", {0, 2}, 70}, {"bell", {}, 100}, {"odd", {}, 128}, {"quiet", {}, 40},
    };
    ASSERT_EQ(sounds().sounds_.size(), std::size(expected));
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const Sound& s = get(e.name);
        std::vector<int> counts;
        for (const SoundSchedule& schedule : s.channels_) {
            counts.push_back(schedule.iterations_);
            EXPECT_EQ(Mix_Playing(schedule.channel_), 1);
            EXPECT_EQ(Mix_FadingChannel(schedule.channel_), MIX_FADING_IN);
        }
        EXPECT_EQ(counts, e.counts);
        EXPECT_EQ(s.volume_, e.volume);
        EXPECT_EQ(Mix_VolumeChunk(s.getChunk(), -1), e.volume);
    }
    // Samples already decoded are taken from the cache.
    EXPECT_EQ(Sound::chunks_.size(), 4u);
}

// Loading another level leaves nothing of the old one playing unheld: what played fades
// out, and the new level's sounds are the only ones known.
TEST_F(SoundsAcrossLevels, ALoadFadesTheOldLevelsSoundsOut)
{
    const std::string path = dir_.file("next.dat");
    add("bell", "bell.wav", 1);
    ASSERT_TRUE(compileLevel(path));
    clearLevel();

    add("rain", "rain.wav", 2);
    add("theme", "theme.wav", 3);
    add("odd", "odd.wav", 0);
    sounds().play("rain", 0, false, -1);
    // The mixer raises a fade-in's volume a step each fade length / 128 of wall time: over a
    // fade of eight hours the theme stays silent for minutes, however slowly the load runs.
    constexpr int EIGHT_HOURS_MS = 8 * 3600 * 1000;
    sounds().play("theme", 0, true, EIGHT_HOURS_MS);
    sounds().play("odd", 0, false, -1);
    sounds().sounds_.at("odd").setVolume(0); // muted
    const int rain = get("rain").channels_.at(0).channel_;
    const int theme = get("theme").channels_.at(0).channel_;
    const int odd = get("odd").channels_.at(0).channel_;
    ASSERT_TRUE(loadLevel(path, false, false));
    EXPECT_EQ(Mix_FadingChannel(rain), MIX_FADING_OUT);
    // The mixer cannot fade out what it does not hear: silent channels stop at once.
    EXPECT_EQ(Mix_Playing(theme), 0);
    EXPECT_EQ(Mix_Playing(odd), 0);
    ASSERT_EQ(sounds().sounds_.size(), 1u);
    EXPECT_EQ(sounds().sounds_.count("bell"), 1u);
}

std::vector<int> channelsOf(const Sound& sound)
{
    std::vector<int> channels;
    for (const SoundSchedule& schedule : sound.channels_)
        channels.push_back(schedule.channel_);
    return channels;
}

// A file refused during play leaves the running level's sounds playing on as they were, on
// their channels, neither faded out nor started again.
TEST_F(SoundsAcrossLevels, ARefusedLoadLeavesTheRunningLevelsSoundsPlaying)
{
    add("rain", "rain.wav", 2);
    add("bell", "bell.wav", 1);
    sounds().play("rain", 0, false, -1);
    sounds().play("bell", 0, false, -1);
    const std::string whole = dir_.file("whole.dat");
    ASSERT_TRUE(compileLevel(whole));
    // The file's last bytes are missing: its sounds are read, and started, before it is refused.
    const std::string archive = inflateSnapshotFile(whole);
    const std::string cut = dir_.file("cut.dat");
    test::writeWholeFile(cut, test::gzipOf(archive.substr(0, archive.size() - 4)));
    const std::vector<int> rain = channelsOf(get("rain"));
    const std::vector<int> bell = channelsOf(get("bell"));
    ASSERT_EQ(rain.size(), 1u);
    ASSERT_EQ(bell.size(), 1u);

    ASSERT_FALSE(loadLevel(cut, false, false));
    EXPECT_EQ(channelsOf(get("rain")), rain);
    EXPECT_EQ(channelsOf(get("bell")), bell);
    for (const int channel : {rain[0], bell[0]}) {
        EXPECT_EQ(Mix_Playing(channel), 1);
        EXPECT_EQ(Mix_FadingChannel(channel), MIX_NO_FADING);
    }
}

// Sounds set aside play on, but a channel that another sample took meanwhile is not theirs
// when they come back: stopping them then leaves it playing.
TEST_F(SoundsAcrossLevels, SoundsPutBackLeaveTheChannelsOthersTookMeanwhile)
{
    add("rain", "rain.wav", 2);
    add("bell", "bell.wav", 1);
    sounds().play("rain", 0, false, -1);
    sounds().play("bell", 1, false, -1);
    const int rain = get("rain").channels_.at(0).channel_;
    const int bell = get("bell").channels_.at(0).channel_;
    const std::unique_ptr<SetAsideItem> aside = sounds().setAside();
    EXPECT_TRUE(sounds().sounds_.empty());
    EXPECT_EQ(Mix_Playing(rain), 1);

    // The bell ends while its level waits, and the next level's music takes its channel.
    Mix_HaltChannel(bell);
    add("theme", "theme.wav", 3);
    sounds().play("theme", 0, false, -1);
    ASSERT_EQ(get("theme").channels_.at(0).channel_, bell);
    sounds().clear();
    aside->putBack();
    EXPECT_EQ(channelsOf(get("rain")), std::vector<int>{rain});
    EXPECT_TRUE(get("bell").channels_.empty());
    sounds().stop("*", false, -1);
    EXPECT_EQ(Mix_Playing(rain), 0);
    EXPECT_EQ(Mix_Playing(bell), 1) << "the music fading out on the bell's old channel";
}

// Sounds set aside and dropped, neither put back nor ended, stop all the same: the endless
// rain would play on with nothing left to stop it.
TEST_F(SoundsAcrossLevels, SoundsSetAsideStopWhenDroppedUnended)
{
    add("rain", "rain.wav", 2);
    sounds().play("rain", 0, false, -1);
    const int rain = get("rain").channels_.at(0).channel_;
    sounds().setAside().reset();
    EXPECT_TRUE(Mix_Playing(rain) == 0 || Mix_FadingChannel(rain) == MIX_FADING_OUT);
    EXPECT_TRUE(sounds().sounds_.empty());
}

// The old level's sound ends while the next file is read, and the next level starts the same
// sample on the channel it left: when the old level then ends, that play is not the old
// level's to fade, and goes on at its own volume.
TEST_F(SoundsAcrossLevels, TheOldLevelsEndLeavesANewPlayOfItsSampleOnItsChannel)
{
    add("bell", "bell.wav", 1);
    sounds().play("bell", 1, false, -1);
    const int channel = get("bell").channels_.at(0).channel_;
    const std::unique_ptr<SetAsideItem> old = sounds().setAside(); // the read begins

    Mix_HaltChannel(channel); // the old bell ends, as the mixer ends it
    add("bell", "bell.wav", 1);
    sounds().setStoredVolume("bell", 90);
    sounds().play("bell", 1, false, -1);
    ASSERT_EQ(channelsOf(get("bell")), std::vector<int>{channel}) << "the new bell takes the freed channel";

    old->end(); // the read succeeded: the old level is ended where it waits
    EXPECT_EQ(Mix_Playing(channel), 1);
    EXPECT_EQ(Mix_FadingChannel(channel), MIX_NO_FADING);
    EXPECT_EQ(Mix_Volume(channel, -1), 90);
    EXPECT_EQ(channelsOf(get("bell")), std::vector<int>{channel}) << "the new level still holds its play";
}

} // namespace
} // namespace vantor
