#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>


#include <gtest/gtest.h>

#include "game/FrameLoop.h"
#include "game/MainRoad.h"
#include "game/Program.h"
#include "game/ScreenCompare.h"
#include "platform/d3d9/Direct3DDevice9.h"
#include "scene/core/ProfileManager.h"
#include "scene/core/Snapshot.h"
#include "scene/logic/LogicManager.h"
#include "scene/logic/ObjectManager.h"
#include "scene/math/SplineManager.h"
#include "scene/object/Blitable.h"
#include "scene/object/Placable.h"
#include "scene/object/Stepper.h"
#include "scene/renderer/DX9/DirectXRenderer.h"
#include "scene/renderer/ImageManager.h"
#include "scene/renderer/OpenGL/OpenGLTestWindow.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/scenes/SceneManager.h"
#include "scene/sound/SoundManager.h"
#include "scene/text/StaticText.h"
#include "support/MixProbe.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"
#include "vfs/PhysFS.h"

namespace vantor {
namespace {

TEST_F(MainRoad, StartUpRunsInItsOrderAndOpensTheIntro)
{
    start();
    const std::vector<std::string> order = {"Mounting paks", "Instantiating ImageManager",
                                            "Instantiating ProfileManager", "Loading conf",
                                            "Init screen",   "Load level",
                                            "Set font"};
    EXPECT_EQ(logged(order), order);
    EXPECT_TRUE(logged({"ERROR! Exception : "}).empty());
    // The first start made the player "Player" from the new-game template.
    EXPECT_TRUE(std::filesystem::exists(dataFolder() / "Player.sav"));
    frames(2);
    EXPECT_EQ(scene(), "intro");
    EXPECT_TRUE(shown("begin"));
}

// Both ways out of the title screen lead to the main menu, where the list of players has
// made the first player current.
class LeavingTheIntro : public MainRoad, public ::testing::WithParamInterface<Spot> {};

TEST_P(LeavingTheIntro, OpensTheMainMenuWithThePlayerChosen)
{
    start();
    frames(1);
    click(GetParam());
    EXPECT_EQ(scene(), "main_menu");
    EXPECT_EQ(ProfileManager::instance().getCurrentProfile(), "Player");
    EXPECT_EQ(variable("_system.scene"), "main_menu");
}

INSTANTIATE_TEST_SUITE_P(Clicks, LeavingTheIntro, ::testing::Values(BEGIN, NOTHING_IN_THE_INTRO),
                         [](const ::testing::TestParamInfo<Spot>& info) {
                             return info.index == 0 ? std::string("OnTheButton") : std::string("OnNothing");
                         });

// The whole road through each renderer. "-opengl" is an argument, so with it the program
// opens no screen itself: the intro level opens its screen when it is loaded.
class RoadOnEachRenderer : public MainRoad, public ::testing::WithParamInterface<bool> {};

TEST_P(RoadOnEachRenderer, NewGameLampRoomsSaveAndContinue)
{
    if (GetParam()) {
        startWithOpenGL();
        if (IsSkipped() || HasFatalFailure())
            return;
    } else {
        start();
    }
    frames(1);
    click(BEGIN);
    ASSERT_EQ(scene(), "main_menu");

    click(NEW_GAME);
    ASSERT_EQ(scene(), "cottage");
    EXPECT_EQ(variable("cottage.lamp"), "unlit");
    EXPECT_FALSE(shown("glow"));
    EXPECT_TRUE(shown("shadow"));

    // The lamp's rule: a variable, a shown and a hidden object, and a moving one.
    click(LAMP);
    EXPECT_EQ(variable("cottage.lamp"), "lit");
    EXPECT_TRUE(shown("glow"));
    EXPECT_FALSE(shown("shadow"));
    frames(100); // the flight takes about a second
    expectAt("moth", MOTH_AT_THE_LIGHT);

    // From room to room and back, as often as the player likes.
    for (int round = 0; round < 2; ++round) {
        click(DOOR);
        EXPECT_EQ(scene(), "garden");
        click(GATE);
        EXPECT_EQ(scene(), "cottage");
    }

    // The menu button saves the game and returns to the main menu.
    const std::filesystem::path save = dataFolder() / "Player.sav";
    const auto before = std::filesystem::last_write_time(save);
    click(MENU);
    EXPECT_EQ(scene(), "main_menu");
    EXPECT_GT(std::filesystem::last_write_time(save), before);
    EXPECT_EQ(variable("cottage.lamp"), ""); // the menu's level holds no such variable

    // Continuing loads the save as it was written.
    click(CONTINUE);
    EXPECT_EQ(scene(), "cottage");
    EXPECT_EQ(variable("cottage.lamp"), "lit");
    EXPECT_TRUE(shown("glow"));
    EXPECT_FALSE(shown("shadow"));
    expectAt("moth", MOTH_AT_THE_LIGHT);
    // The rooms still lead to each other after the load.
    click(DOOR);
    EXPECT_EQ(scene(), "garden");
}

INSTANTIATE_TEST_SUITE_P(Renderers, RoadOnEachRenderer, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("OpenGL") : std::string("Default");
                         });

TEST_F(MainRoad, SignpostLoadsTheMoorLevelAtItsOrigin)
{
    startNewGameInTheGarden();
    if (HasFatalFailure())
        return;
    click(SIGNPOST);
    EXPECT_EQ(scene(), "moor");
    EXPECT_TRUE(SceneManager::isStarted());
    EXPECT_EQ(ObjectManager::findObject("lamp"), nullptr);
}

// --- the moor's glimmer hint: the lantern asks for a hint, and the firefly among the
// things to find blinks once, as its step sequence runs in the firefly's own update.
constexpr Spot LANTERN{180, 590};

TEST_F(MainRoad, TheLanternsHintMakesTheFireflyBlinkOnceAndSettle)
{
    startNewGameOnTheMoor();
    if (HasFatalFailure())
        return;
    auto& firefly = dynamic_cast<Blitable&>(object("firefly"));
    EXPECT_FLOAT_EQ(firefly.getOpacity(), 1.0f);

    click(LANTERN); // the blink starts with the press and has run a few frames since
    ASSERT_TRUE(firefly.isCurrentStep(ST_BLINK));
    float faintest = firefly.getOpacity();
    int frame = 0;
    for (; frame < 60 && firefly.hasStep(ST_BLINK); ++frame) {
        frames(1);
        faintest = std::min(faintest, firefly.getOpacity());
    }
    EXPECT_LT(frame, 30); // half a second of 20 ms frames, not an endless blink
    EXPECT_LT(faintest, 0.1f);
    EXPECT_FLOAT_EQ(firefly.getOpacity(), 1.0f);
    EXPECT_FALSE(firefly.isMoving());
    expectAt("firefly", Spot{820, 250});
}

TEST_F(MainRoad, AGameSavedMidBlinkFinishesTheBlinkAfterContinuing)
{
    startNewGameOnTheMoor();
    if (HasFatalFailure())
        return;
    click(LANTERN);
    click(MENU); // saves while the firefly is half-way through its blink
    ASSERT_EQ(scene(), "main_menu");

    click(CONTINUE);
    ASSERT_EQ(scene(), "moor");
    auto& firefly = dynamic_cast<Blitable&>(object("firefly"));
    ASSERT_TRUE(firefly.hasStep(ST_BLINK));
    EXPECT_GT(firefly.stepper_->steps_.front().var_, -1.0f); // resumed, not started anew
    int frame = 0;
    for (; frame < 60 && firefly.hasStep(ST_BLINK); ++frame)
        frames(1);
    EXPECT_LT(frame, 20);
    EXPECT_FLOAT_EQ(firefly.getOpacity(), 1.0f);
    EXPECT_FALSE(firefly.isMoving());
}

TEST_F(MainRoad, QuitEndsTheProgramWithExitCodeZero)
{
    // The suite's earlier tests leave the program's threads (sound, GL) running, and one may
    // hold a lock when a child is forked: the child starts the program afresh instead.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            start();
            frames(1);
            click(BEGIN);
            click(QUIT);
            std::exit(3); // not reached when the program ended
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(MainRoad, FirstFrameShowsTheIntroThroughTheDefaultRenderer)
{
    start();
    movePointer(POINTER_AT_REST);
    frames(1);
    settlePointer(POINTER_AT_REST);
    ASSERT_NE(dynamic_cast<DirectXRenderer*>(&getRenderer()), nullptr);
    const DriftComparison comparison = compareWithinAPixel(screenshot(), expectedIntro());
    // Filtered sprite edges only: a few pixels of 1024 x 768, and never a wrong colour.
    EXPECT_LE(comparison.overTolerance, 1024 * 768 / 1000);
    EXPECT_LE(comparison.largest, 24);
}

TEST_F(MainRoad, FirstFramesShowTheIntroThroughOpenGL)
{
    startWithOpenGL();
    if (IsSkipped() || HasFatalFailure())
        return;
    // "-opengl" is an argument, so the program opens no scene itself: the intro level opens
    // its screen when it is loaded, in the first frame, and the second frame shows it.
    movePointer(POINTER_AT_REST);
    frames(2);
    settlePointer(POINTER_AT_REST);
    EXPECT_EQ(scene(), "intro");
    EXPECT_LE(largestDifference(screenshot(), expectedIntro()), SCREENSHOT_TOLERANCE);
}

// --------------------------------------------------------------------- the game heard
// The sample game's sounds through the real program, on SDL's dummy audio driver, heard
// after mixing.

class HeardRoad : public MainRoad {
protected:
    static Sound& sound(const std::string& name) { return SoundManager::instance().sounds_.at(name); }
    static bool knows(const std::string& name) { return SoundManager::instance().sounds_.count(name) == 1; }
    // Fades run on the mixer's clock, not the game's frames: waits until no channel is
    // fading out any more.
    static void waitForFades()
    {
        ASSERT_TRUE(test::waitUntil([] {
            for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
                if (Mix_FadingChannel(channel) == MIX_FADING_OUT)
                    return false;
            return true;
        })) << "a fade-out never ended";
    }
    // The sound's channels that are still playing.
    static std::vector<int> playing(const std::string& name)
    {
        std::vector<int> channels;
        for (const SoundSchedule& schedule : sound(name).channels_)
            if (Mix_Playing(schedule.channel_) == 1)
                channels.push_back(schedule.channel_);
        return channels;
    }
};

TEST_F(HeardRoad, TheMenusMusicPlaysAndFadesOutWhenTheMenuIsLeft)
{
    start();
    frames(1);
    click(BEGIN);
    ASSERT_EQ(scene(), "main_menu");
    ASSERT_TRUE(knows("theme"));
    const std::vector<int> music = playing("theme");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(sound("theme").channels_[0].iterations_, 0) << "the music loops";
    test::MixProbe probe;
    EXPECT_GT(probe.loudestOfNext(2), 0);

    click(NEW_GAME);
    ASSERT_EQ(scene(), "cottage");
    EXPECT_FALSE(knows("theme"));
    // Leaving the menu fades the music out on the mixer's own clock, which runs on while
    // the next level loads: in a checked build the load alone outlasts the fade (about
    // 1.5 s against 1 s), so the music is checked ended once the fade is over.
    // The cottage's own ambience may have taken the freed channel by then.
    waitForFades();
    bool takenByTheCottage = false;
    for (const auto& [name, known] : SoundManager::instance().sounds_)
        for (const SoundSchedule& schedule : known.channels_)
            takenByTheCottage = takenByTheCottage || schedule.channel_ == music[0];
    EXPECT_TRUE(Mix_Playing(music[0]) == 0 || takenByTheCottage) << "the theme still plays";
}

TEST_F(HeardRoad, TheLampChimesWhenClicked)
{
    start();
    frames(1);
    click(BEGIN);
    click(NEW_GAME);
    ASSERT_EQ(scene(), "cottage");
    waitForFades();
    // The home level's birds sing in the cottage as well, chirps between quiet spells on the
    // mixer's own clock: they are stopped, so that what is heard after the click is the chime.
    ASSERT_TRUE(knows("birds"));
    for (int channel : playing("birds"))
        Mix_HaltChannel(channel);
    test::MixProbe probe;
    EXPECT_EQ(probe.loudestOfNext(1), 0) << "the cottage is quiet";
    // The chime is mixed on the mixer's own clock while the click's frames run: on a busy
    // machine the whole chime (a second and a half) can be mixed before they end, so it is
    // checked started once, and every buffer from the click on is heard.
    const std::size_t beforeClick = probe.mixed();
    click(LAMP);
    EXPECT_EQ(sound("chime").channels_.size(), 1u);
    int loudest = 0;
    for (const test::MixProbe::Buffer& buffer : probe.buffersAfter(beforeClick, probe.mixed() - beforeClick + 3))
        loudest = std::max(loudest, buffer.loudest);
    EXPECT_GT(loudest, 1000);
}

TEST_F(HeardRoad, TheMoorsWindBlowsAgainAfterASaveAndALoad)
{
    startNewGameOnTheMoor();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(playing("wind").size(), 1u);
    EXPECT_EQ(sound("wind").channels_[0].iterations_, 0);

    // The menu button saves with the wind blowing and opens the menu, where it fades out.
    // The fade runs on the mixer's clock while the menu loads, and on a busy machine the
    // load outlasts it: the wind is checked fading or already ended, then ended. An ended
    // wind's channel may already carry the menu's music.
    const int before = playing("wind")[0];
    const auto carriesTheMusic = [before] {
        const std::vector<int> music = knows("theme") ? playing("theme") : std::vector<int>{};
        return std::find(music.begin(), music.end(), before) != music.end();
    };
    click(MENU);
    ASSERT_EQ(scene(), "main_menu");
    EXPECT_TRUE(Mix_FadingChannel(before) == MIX_FADING_OUT || Mix_Playing(before) == 0 || carriesTheMusic());
    waitForFades();
    EXPECT_TRUE(Mix_Playing(before) == 0 || carriesTheMusic());

    click(CONTINUE);
    ASSERT_EQ(scene(), "moor");
    // One wind: started again from the save, faded in; the moor's rule does not run twice.
    const std::vector<int> wind = playing("wind");
    ASSERT_EQ(wind.size(), 1u);
    EXPECT_EQ(sound("wind").channels_[0].iterations_, 0);
    // What the menu left has faded away, so what is heard is the moor's.
    waitForFades();
    test::MixProbe probe;
    EXPECT_GT(probe.loudestOfNext(2), 0);
}

// The player's volumes from "profile.cfg" reach the categories and the sounds heard.
TEST_F(HeardRoad, TheProfilesVolumesReachTheirCategories)
{
    std::filesystem::create_directories(dataFolder());
    std::ofstream(dataFolder() / "profile.cfg")
        << "<?xml version=\"1.0\"?>\n<gamedata><Quillmoor version=\"1.0\" profile=\"Player\">"
           "<profile name=\"Player\"><audio music=\"40\" effects=\"90\"/></profile></Quillmoor></gamedata>\n";
    start();
    frames(1);
    click(BEGIN);
    ASSERT_EQ(scene(), "main_menu");
    const SoundManager& sounds = SoundManager::instance();
    EXPECT_EQ(sounds.getVolume(3), 40);
    EXPECT_EQ(sounds.getVolume(1), 90);
    EXPECT_EQ(sound("theme").volume_, 40);
    EXPECT_EQ(Mix_VolumeChunk(sound("theme").getChunk(), -1), 40);
    click(NEW_GAME);
    click(LAMP);
    EXPECT_EQ(sound("chime").volume_, 90);
    // On a busy machine the whole chime can be mixed before the click's frames end: its
    // channel keeps the volume it was given once it has played out.
    ASSERT_EQ(sound("chime").channels_.size(), 1u);
    EXPECT_EQ(Mix_Volume(sound("chime").channels_[0].channel_, -1), 90);
}

// ------------------------------------------------------------ the cottage's note

// The screen of the default renderer's software device.
std::vector<std::uint32_t> deviceScreen()
{
    auto* renderer = dynamic_cast<DirectXRenderer*>(&getRenderer());
    std::vector<std::uint32_t> pixels;
    if (renderer == nullptr)
        return pixels;
    const IDirect3DDevice9& device = *renderer->getDevice();
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            pixels.push_back(device.pixel(x, y) & 0xFFFFFFu);
    return pixels;
}

TEST_F(MainRoad, TheCottageNoteIsDrawnWordByWordOnItsParchment)
{
    start();
    movePointer(POINTER_AT_REST);
    frames(1);
    click(BEGIN);
    click(NEW_GAME);
    ASSERT_EQ(scene(), "cottage");
    movePointer(POINTER_AT_REST);
    auto& note = dynamic_cast<StaticText&>(object("cottage_note"));
    ASSERT_TRUE(note.isVisible());
    ASSERT_FALSE(note.words_.empty());

    frames(1);
    const std::vector<std::uint32_t> withNote = deviceScreen();
    ASSERT_EQ(withNote.size(), 1024u * 768u);
    note.hide();
    frames(1);
    const std::vector<std::uint32_t> withoutNote = deviceScreen();

    // Where the text changes the picture: in every word's place, and nowhere else on the
    // parchment; the ink is darker than the parchment.
    const auto inAWord = [&note](int x, int y) {
        for (const StaticWord& word : note.words_) {
            const Vector4d& at = word.position_;
            if (x >= at.x_ - 1 && x <= at.x_ + at.w_ + 1 && y >= at.y_ - 1 && y <= at.y_ + at.h_ + 1)
                return true;
        }
        return false;
    };
    const auto brightness = [](std::uint32_t rgb) { return (rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF); };
    const SDL_Rect area = note.getRect();
    int strayPixels = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * 1024 + x;
            if (withNote[at] == withoutNote[at])
                continue;
            if (!inAWord(x, y))
                ++strayPixels;
            EXPECT_LT(brightness(withNote[at]), brightness(withoutNote[at])) << x << "," << y;
        }
    EXPECT_EQ(strayPixels, 0);
    for (const StaticWord& word : note.words_) {
        const Vector4d& at = word.position_;
        int inked = 0;
        for (int y = static_cast<int>(at.y_); y < static_cast<int>(at.y_ + at.h_); ++y)
            for (int x = static_cast<int>(at.x_); x < static_cast<int>(at.x_ + at.w_); ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * 1024 + x;
                inked += withNote[i] != withoutNote[i] ? 1 : 0;
            }
        EXPECT_GT(inked, 20) << word.word_;
    }
}

// ---------------------------------------------------------------- the garden's butterfly

constexpr Spot BUTTERFLY{600, 300};

// A click sends the butterfly once round its loop; the game is saved half-way through the
// flight, and continuing it picks the flight up where it was saved until the butterfly is
// back where it rested.
TEST_F(MainRoad, TheButterflysLoopGoesOnAfterASaveHalfWay)
{
    startNewGameInTheGarden();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(variable("garden.butterfly"), "resting");
    click(BUTTERFLY);
    EXPECT_EQ(variable("garden.butterfly"), "flying");
    frames(60);
    const auto where = [] { return dynamic_cast<Placable&>(object("butterfly")).getPosition(); };
    const Vector5d before = where();
    EXPECT_GT(std::hypot(before.x_ - BUTTERFLY.x, before.y_ - BUTTERFLY.y), 50.0);
    EXPECT_NE(SplineManager::instance().find("butterfly"), nullptr);

    click(MENU);
    ASSERT_EQ(scene(), "main_menu");
    // The garden's objects went with the level, and their path with them.
    EXPECT_EQ(SplineManager::instance().find("butterfly"), nullptr);

    click(CONTINUE);
    ASSERT_EQ(scene(), "garden");
    EXPECT_EQ(variable("garden.butterfly"), "flying");
    EXPECT_NE(SplineManager::instance().find("butterfly"), nullptr);
    // The flight was saved a few frames after the position taken above (2.4 pixels a
    // frame) and has gone on for the frames of the click since.
    const Vector5d after = where();
    EXPECT_LT(std::hypot(after.x_ - before.x_, after.y_ - before.y_), 40.0);
    int count = 0;
    while (variable("garden.butterfly") != "landed") {
        frames(1);
        ASSERT_LT(++count, 400);
    }
    expectAt("butterfly", BUTTERFLY);
    EXPECT_EQ(SplineManager::instance().find("butterfly"), nullptr);
}

} // namespace
} // namespace vantor
