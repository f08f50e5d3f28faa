/*
 * Tests the sound commands $soundplay, $soundplayf, $soundstop, $soundstopf, $soundvol and
 * $soundreplace against a real SDL mixer. The device is opened once for the suite, and the tests
 * are skipped if that fails. Before each test the shared SoundManager is filled with named sounds
 * backed by silent samples; a command line then goes through Action, and the result is read both
 * from the manager's records and from the mixer's channels. Tests that loop over a table halt the
 * channels and clear the sounds' channel lists after each row, since the mixer and the manager
 * keep their state separately.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include "scene/base/Configuration.h"
#include "scene/gui/Scrollbar.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/sound/SoundManager.h"
#include "support/LogCapture.h"
#include "support/MixProbe.h"

namespace vantor {
namespace {

// Four sounds on the mixer, one per group, over ten seconds of silence each, so a started
// channel stays playing for the whole test: "bell" (effect), "wind" (ambient), "theme"
// (music) and "door_creak" (effect, sharing bell's sample).
class SoundCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The mixer is opened only if the audio subsystem came up, and audioOpen_ turns true only
        // if both succeed.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 4096) == 0)
            audioOpen_ = true;
    }
    static void TearDownTestSuite()
    {
        if (audioOpen_)
            Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioOpen_ = false;
    }

    void SetUp() override
    {
        if (!audioOpen_)
            GTEST_SKIP() << "no audio device: " << Mix_GetError();
        ObjectManager::clear();
        // 22050 frames a second, 4 bytes a frame (two channels of 16 bits), 10 seconds: 882000
        // zero bytes.
        silence_.assign(22050 * 4 * 10, 0);
        // Mix_QuickLoad_RAW does not copy the data, so the chunks point into silence_, which must
        // not be resized or destroyed while they exist. Each file still gets a chunk of its own
        // and with it a volume of its own.
        for (const char* file : {"bell.ogg", "wind.ogg", "theme.ogg"})
            Sound::chunks_[file] = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
        SoundManager& manager = sounds();
        manager.sounds_.clear();
        manager.volumes_ = {128, 128, 128, 128};
        add("bell", "bell.ogg", 1);
        add("wind", "wind.ogg", 2);
        add("theme", "theme.ogg", 3);
        add("door_creak", "bell.ogg", 1);
        // A minute is far longer than a test waits, so a fade that ends soon must have taken its
        // time from the command.
        configuration_["fadein_time"] = "60000";
        configuration_["fadeout_time"] = "60000";
    }
    void TearDown() override
    {
        // TearDown() runs even when SetUp() skipped the test, and then there are no chunks to
        // free.
        if (!audioOpen_)
            return;
        // Playback stops first, because the channels read from the chunks freed below and from
        // silence_.
        Mix_HaltChannel(-1);
        sounds().sounds_.clear();
        sounds().volumes_ = {128, 128, 128, 128};
        for (const char* file : {"bell.ogg", "wind.ogg", "theme.ogg"}) {
            Mix_FreeChunk(Sound::chunks_[file]);
            Sound::chunks_.erase(file);
        }
        configuration_.erase("fadein_time");
        configuration_.erase("fadeout_time");
        ObjectManager::clear();
    }

    static SoundManager& sounds() { return SoundManager::instance(); }
    // at() fails on an unknown name, where [] would quietly add an empty sound to the manager.
    static Sound& sound(const std::string& name) { return sounds().sounds_.at(name); }
    // The map key is the name scripts use, while name_ holds the sample file; that is how bell and
    // door_creak can share "bell.ogg". The group is also the index into volumes_: 1 effect, 2
    // ambient, 3 music, with 0 for the total.
    static void add(const std::string& name, const std::string& file, std::int32_t group)
    {
        Sound made;
        made.name_ = file;
        made.type_ = group;
        sounds().sounds_[name] = made;
    }
    // The default source matters: a command without an argument falls back to it, so a bare
    // "$soundplay" plays the bell.
    static bool run(const std::string& line, const std::string& source = "bell")
    {
        Action action(line, source);
        return action.execute(source, "hall");
    }
    // The play counts of the sound's channels, each of them playing.
    static std::vector<int> playing(const std::string& name)
    {
        std::vector<int> counts;
        for (const SoundSchedule& schedule : sound(name).channels_) {
            EXPECT_EQ(Mix_Playing(schedule.channel_), 1) << name;
            counts.push_back(schedule.iterations_);
        }
        return counts;
    }
    // Looks at the first channel only, which is enough because the tests start a sound once before
    // asking. A sound without channels counts as not fading.
    static Mix_Fading fading(const std::string& name)
    {
        return sound(name).channels_.empty() ? MIX_NO_FADING : Mix_FadingChannel(sound(name).channels_[0].channel_);
    }
    // Whether the channel's fade has ended once two more buffers are mixed: over a third of
    // a second of sound, paced by the clock the mixer fades by, which ends a fade of tens of
    // ms but not one of a minute, however busy the machine.
    static bool fadeEndsSoon(int channel)
    {
        test::MixProbe probe;
        // Without this check a stalled mixer, in which no fade can progress, would pass for a long
        // fade. Two buffers of 4096 frames at 22050 Hz come to about 0.37 seconds.
        EXPECT_EQ(probe.buffersAfter(probe.mixed() + 1, 2).size(), 2u) << "the mixer stopped";
        return Mix_FadingChannel(channel) == MIX_NO_FADING;
    }

    // Static, because the device belongs to the whole suite and not to one test.
    static inline bool audioOpen_ = false;
    std::vector<Uint8> silence_;
    test::LogCapture log_;
};

struct PlayCase {
    const char* line;
    // Empty if no sound may start.
    const char* sound;
    int count; // as the sound keeps it; the mixer plays it that often, 0 until stopped
    bool fadesIn;
};

// A count that is not a number, or more than one count, ends up as 0, while -2 is kept as it
// stands. An unknown name such as "rain" starts nothing, and the command still reports itself
// finished.
TEST_F(SoundCommands, PlayingStartsTheNamedSoundWithItsCountAndFinishesAtOnce)
{
    const PlayCase cases[] = {
        {"$soundplay door_creak=1", "door_creak", 1, false},
        {"$soundplay wind", "wind", 0, false},
        {"$soundplay wind=x", "wind", 0, false},
        {"$soundplay bell=3", "bell", 3, false},
        {"$soundplay bell=-2", "bell", -2, false},
        {"$soundplay bell=3=4", "bell", 0, false}, // more than one count: none
        {"$soundplay", "bell", 0, false},         // the source names the sound
        {"$soundplayf wind=0{fadetime=3000}", "wind", 0, true},
        {"$soundplayf wind", "wind", 0, true},
        {"$soundplayf rain=1{fadetime=2000}", "", 0, false},
        {"$soundplayf theme=2", "theme", 2, true},
        {"$soundplayf theme=4{fadetime=3000}", "theme", 4, true},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_TRUE(run(c.line));
        for (const char* name : {"bell", "wind", "theme", "door_creak"}) {
            if (name != std::string(c.sound)) {
                EXPECT_TRUE(sound(name).channels_.empty()) << name;
                continue;
            }
            // Comparing with a one-element list also proves that the command started a single
            // channel.
            EXPECT_EQ(playing(name), std::vector<int>{c.count});
            EXPECT_EQ(fading(name), c.fadesIn ? MIX_FADING_IN : MIX_NO_FADING);
        }
        EXPECT_TRUE(ObjectManager::getBus().empty());
        Mix_HaltChannel(-1);
        // Halting silences the mixer but the sounds keep their own lists; without clearing them
        // the next row would find channels that no longer play.
        for (auto& [name, entry] : sounds().sounds_)
            entry.channels_.clear();
    }
}

TEST_F(SoundCommands, AFadeTimeGivenAfterTheCountIsUsedElseTheConfiguredOne)
{
    // "fadein_time" is a minute: a fade that ends within seconds took the given time.
    EXPECT_TRUE(run("$soundplayf theme=1{fadetime=20}"));
    // 20 ms from the braces is over within the two buffers; the wind below takes the configured
    // 60000 ms and is still fading.
    EXPECT_TRUE(fadeEndsSoon(sound("theme").channels_.at(0).channel_));
    EXPECT_TRUE(run("$soundplayf wind=0"));
    EXPECT_FALSE(fadeEndsSoon(sound("wind").channels_.at(0).channel_));
}

// The sound's channel list is emptied at once in both forms. $soundstop also silences the channel,
// while $soundstopf leaves it fading out in the mixer with no sound listing it any more.
TEST_F(SoundCommands, StoppingEndsTheChannelsOfTheNamedSoundOrOfEverySound)
{
    struct StopCase {
        const char* line;
        std::vector<const char*> stopped;
        bool fadesOut;
    };
    const StopCase cases[] = {
        {"$soundstop wind", {"wind"}, false},
        {"$soundstop *", {"bell", "wind", "theme"}, false},
        {"$soundstop rain", {}, false},
        {"$soundstopf wind{fadetime=500}", {"wind"}, true},
        {"$soundstopf *{fadetime=20}", {"bell", "wind", "theme"}, true},
        {"$soundstopf theme", {"theme"}, true},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.line);
        for (const char* name : {"bell", "wind", "theme"})
            sounds().play(name, 0, false, -1);
        // Noted before the command runs, because stopping empties channels_ and the numbers could
        // not be read from there afterwards.
        std::vector<int> channels;
        for (const char* name : {"bell", "wind", "theme"})
            channels.push_back(sound(name).channels_.at(0).channel_);

        EXPECT_TRUE(run(c.line));
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string name = std::array{"bell", "wind", "theme"}[i];
            bool stopped = false;
            for (const char* s : c.stopped)
                stopped = stopped || name == s;
            EXPECT_EQ(sound(name).channels_.empty(), stopped) << name;
            // Three outcomes: a sound not named plays on, a faded one is still on its channel but
            // fading out, and a stopped one is silent. The row "*{fadetime=20}" is not a race,
            // since "*" fades over the configured minute.
            if (!stopped)
                EXPECT_EQ(Mix_Playing(channels[i]), 1) << name;
            else if (c.fadesOut)
                EXPECT_EQ(Mix_FadingChannel(channels[i]), MIX_FADING_OUT) << name;
            else
                EXPECT_EQ(Mix_Playing(channels[i]), 0) << name;
        }
        Mix_HaltChannel(-1);
        for (auto& [name, entry] : sounds().sounds_)
            entry.channels_.clear();
    }
}

// The same 20 ms is ignored with "*" but obeyed with a name. Both halves use the wind, so the
// argument form is the only difference.
TEST_F(SoundCommands, FadingEverySoundOutTakesTheConfiguredTimeWhateverTheCommandSays)
{
    sounds().play("wind", 0, false, -1);
    const int channel = sound("wind").channels_.at(0).channel_;
    EXPECT_TRUE(run("$soundstopf *{fadetime=20}"));
    EXPECT_FALSE(fadeEndsSoon(channel)) << "\"fadeout_time\" is a minute";

    sounds().play("wind", 0, false, -1);
    // Index 0 is the new channel, because the stop above emptied the list; the first one is still
    // fading out in the mixer.
    const int named = sound("wind").channels_.at(0).channel_;
    EXPECT_TRUE(run("$soundstopf wind{fadetime=20}"));
    EXPECT_TRUE(fadeEndsSoon(named));
}

struct VolumeCase {
    const char* line;
    std::array<int, 4> volumes; // kept per group: total, effect, ambient, music
    std::array<int, 3> heard;   // of bell, wind and theme
};

// A volume is cut to a whole number and held within 0 to 128: 30.9 gives 30, 200 and 1e30 give
// 128, -5 gives 0, and text gives 0. An unknown group changes nothing. A bare number sets the
// total, which reaches every sound while the group values stay as they were: after "$soundvol 50"
// the music group is still 128, but the theme is at 50.
TEST_F(SoundCommands, VolumeSetsTheNamedGroupOrEverySound)
{
    const VolumeCase cases[] = {
        {"$soundvol music=64", {128, 128, 128, 64}, {128, 128, 64}},
        {"$soundvol 200", {128, 128, 128, 128}, {128, 128, 128}},
        {"$soundvol 50", {50, 128, 128, 128}, {50, 50, 50}},
        {"$soundvol total=30.9", {30, 128, 128, 128}, {30, 30, 30}},
        {"$soundvol effect=-5", {128, 0, 128, 128}, {0, 128, 128}},
        {"$soundvol ambient=12", {128, 128, 12, 128}, {128, 12, 128}},
        {"$soundvol voice=50", {128, 128, 128, 128}, {128, 128, 128}},
        {"$soundvol music=loud", {128, 128, 128, 0}, {128, 128, 0}},
        {"$soundvol music=1e30", {128, 128, 128, 128}, {128, 128, 128}},
        {"$soundvol music=nan", {128, 128, 128, 0}, {128, 128, 0}},
        {"$soundvol music=64=1", {0, 128, 128, 128}, {0, 0, 0}}, // not a pair: "music" read as the total
        {"$soundvol music=^slider", {128, 128, 128, 96}, {128, 128, 96}},
        {"$soundvol ^slider", {96, 128, 128, 128}, {96, 96, 96}},
        {"$soundvol music=^slider*", {128, 128, 128, 128}, {128, 128, 128}}, // two objects
    };
    Scrollbar slider;
    slider.setName("slider");
    // A "^" value is read from the named object and scaled to the mixer's range: 0.75 of 128 is
    // 96.
    slider.val_ = 0.75f;
    Scrollbar other;
    // Its name begins with "slider" too, so "^slider*" matches two objects and gives no single
    // value.
    other.setName("slider2");
    ObjectManager::registerObject(&slider);
    ObjectManager::registerObject(&other);
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.line);
        sounds().volumes_ = {128, 128, 128, 128};
        // Channel volumes stay in the mixer after a channel halts, and sample volumes stay in the
        // chunks. Both are put back to 128 before the sounds start, or a row would inherit the
        // level of the one before.
        Mix_Volume(-1, 128);
        for (const char* name : {"bell", "wind", "theme", "door_creak"})
            sound(name).setVolume(128);
        for (const char* name : {"bell", "wind", "theme"})
            sounds().play(name, 0, false, -1);

        EXPECT_TRUE(run(c.line));
        for (std::int32_t group = 0; group < 4; ++group)
            EXPECT_EQ(sounds().getVolume(group), c.volumes[static_cast<std::size_t>(group)]) << group;
        const char* names[] = {"bell", "wind", "theme"};
        for (std::size_t i = 0; i < 3; ++i) {
            const Sound& s = sound(names[i]);
            EXPECT_EQ(s.volume_, c.heard[i]) << names[i];
            // Passing -1 as the volume asks for the current value without changing it. The level
            // must agree in the sound's record, on its channel and in its sample.
            EXPECT_EQ(Mix_Volume(s.channels_.at(0).channel_, -1), c.heard[i]) << names[i];
            EXPECT_EQ(Mix_VolumeChunk(s.getChunk(), -1), c.heard[i]) << names[i];
        }
        // door_creak shares bell's sample: the sample's volume is theirs together.
        EXPECT_EQ(Mix_VolumeChunk(sound("door_creak").getChunk(), -1), c.heard[0]);
        Mix_HaltChannel(-1);
        for (auto& [name, entry] : sounds().sounds_)
            entry.channels_.clear();
    }
}

// $soundreplace leaves a playing sound alone with or without an argument. The other commands get
// neither an argument nor a source to fall back on, so no sound starts or stops, the total stays
// at 128 and nothing is logged.
TEST_F(SoundCommands, ReplacingAndEmptyArgumentsChangeNothing)
{
    sounds().play("wind", 0, false, -1);
    for (const char* line : {"$soundreplace wind", "$soundreplace"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(run(line, "wind"));
        EXPECT_EQ(playing("wind"), std::vector<int>{0});
    }
    for (const char* word : {"$soundplay", "$soundplayf", "$soundstop", "$soundstopf", "$soundvol"}) {
        SCOPED_TRACE(word);
        EXPECT_TRUE(run(word, ""));
        EXPECT_EQ(playing("wind"), std::vector<int>{0});
        EXPECT_EQ(sounds().getVolume(0), 128);
        EXPECT_TRUE(sound("bell").channels_.empty());
    }
    EXPECT_TRUE(log_.takeTexts().empty());
}

} // namespace
} // namespace vantor
