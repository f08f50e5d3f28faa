/*
 * Drives the options screen and the main menu's player list by clicks and key presses, then checks
 * what each did in the objects on the screen and in the state behind them: sound volumes, pointer,
 * full screen and player profiles. Each test opens its own screen first, since the clicks go to
 * fixed points that mean something only there. The volumes are also looked for in the profile
 * file, which is read after the options screen has been left.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/MenuRoad.h"
#include "builder/SampleMenu.h"
#include "builder/SampleOptions.h"
#include "scene/core/ProfileManager.h"
#include "scene/gui/CheckBox.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/Roster.h"
#include "scene/renderer/RendererBase.h"
#include "scene/sound/SoundManager.h"

namespace vantor {
namespace {

// The point of a slider's track at the fraction of its length.
constexpr Spot onTrack(int y, double fraction)
{
    // The cast drops any part of a pixel, so a fraction should land on a whole pixel: the slider's
    // value is later compared with that same fraction.
    return Spot{tools::SLIDER_LEFT + static_cast<int>(tools::SLIDER_LENGTH * fraction), y};
}

constexpr std::int32_t CHANNEL_EFFECTS = 1;
constexpr std::int32_t CHANNEL_MUSIC = 3;

// The sample's options screen, opened from the main menu as a player does.
class WidgetsRoad : public MenuRoad {
protected:
    // The cast is to a reference, so an object of another type throws std::bad_cast instead of
    // giving a null pointer.
    static std::int32_t boxState(const std::string& name) { return dynamic_cast<CheckBox&>(object(name)).getState(); }
    static std::vector<std::string> players() { return ProfileManager::instance().getProfileNames(); }

    std::string profileFile() const
    {
        // Opened afresh on each call, so the text is what the disk holds now. A file that can't be
        // opened gives an empty string, and the searches in it then fail.
        std::ifstream file(ProfileManager::instance().getConfigPath());
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
};

TEST_F(WidgetsRoad, SlidersSetTheVolumesAndLeavingKeepsThemInTheProfile)
{
    openOptions();
    struct SliderCase {
        const char* slider;
        int y;
        double fraction;
        std::int32_t channel;
        int volume; // 0 to 128
    };
    // The volume is the fraction of 128: 0.25 gives 32 and 0.75 gives 96. Neither fraction is the
    // starting 1.0, so a click that does nothing is noticed.
    const SliderCase cases[] = {
        {"music_slider", tools::MUSIC_SLIDER_Y, 0.25, CHANNEL_MUSIC, 32},
        {"sound_slider", tools::SOUND_SLIDER_Y, 0.75, CHANNEL_EFFECTS, 96},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.slider);
        EXPECT_FLOAT_EQ(object(c.slider).getValue(), 1.0f) << "full at the start";
        click(onTrack(c.y, c.fraction));
        EXPECT_FLOAT_EQ(object(c.slider).getValue(), static_cast<float>(c.fraction));
        EXPECT_EQ(SoundManager::instance().getVolume(c.channel), c.volume);
    }
    // Each slider's rule stays armed: a second click moves the volume again.
    click(onTrack(tools::MUSIC_SLIDER_Y, 0.5));
    EXPECT_EQ(SoundManager::instance().getVolume(CHANNEL_MUSIC), 64);

    click(spot(tools::OPTIONS_BACK));
    EXPECT_EQ(scene(), "main_menu");
    // Music is 64 from the second click, not the 32 of the first, while effects keep their 96.
    const std::string settings = profileFile();
    EXPECT_NE(settings.find("music=\"64\""), std::string::npos) << settings;
    EXPECT_NE(settings.find("effects=\"96\""), std::string::npos) << settings;

    // The way in works again, and the screen shows the values as they were left.
    click(spot(tools::OPTIONS_ENTRY));
    ASSERT_EQ(scene(), "options");
    EXPECT_FLOAT_EQ(object("music_slider").getValue(), 0.5f);
}

TEST_F(WidgetsRoad, CheckBoxesSwitchTheSystemPointerAndTheFullScreenBothWays)
{
    openOptions();
    ASSERT_FALSE(Cursor::isSystemCursor());
    EXPECT_FALSE(ticked("system_pointer_box"));
    click(spot(tools::SYSTEM_POINTER_BOX));
    EXPECT_TRUE(ticked("system_pointer_box"));
    EXPECT_TRUE(Cursor::isSystemCursor());
    click(spot(tools::SYSTEM_POINTER_BOX));
    EXPECT_FALSE(ticked("system_pointer_box"));
    EXPECT_FALSE(Cursor::isSystemCursor());

    // A fresh profile plays in full screen, as the box shows at the start.
    ASSERT_TRUE(getRenderer().isFullScreen());
    EXPECT_EQ(boxState("full_screen_box"), CheckBox::CHECKED);
    click(spot(tools::FULL_SCREEN_BOX));
    EXPECT_FALSE(getRenderer().isFullScreen());
    click(spot(tools::FULL_SCREEN_BOX));
    EXPECT_TRUE(getRenderer().isFullScreen());
    // Either box leaves the other alone: they are no radio group.
    EXPECT_FALSE(ticked("system_pointer_box"));
}

TEST_F(WidgetsRoad, APlayerTypedIntoTheNameFieldIsAddedChosenAndDeleted)
{
    openMenu();
    const std::size_t before = players().size();
    for (SDLKey key : {SDLK_z, SDLK_e, SDLK_d})
        type(key);
    // One letter too many, taken back: "zedx" becomes "zed" again.
    type(SDLK_x);
    type(SDLK_BACKSPACE);
    EXPECT_EQ(object("player_name").getText(), "zed");
    click(spot(tools::ADD_PLAYER));
    ASSERT_EQ(players().size(), before + 1);
    EXPECT_EQ(dynamic_cast<Roster&>(object("__roster")).getSelectedName(), "zed");
    EXPECT_EQ(object("player_name").getText(), "") << "the field is emptied for the next name";
    // No player is picked before this click, so it relies on the added one being chosen already.
    click(spot(tools::DELETE_PLAYER));
    EXPECT_EQ(players().size(), before);
    const std::vector<std::string> left = players();
    // The size alone would also match if another player had been deleted, so the name is looked
    // for too.
    EXPECT_EQ(std::count(left.begin(), left.end(), "zed"), 0);
    EXPECT_NE(dynamic_cast<Roster&>(object("__roster")).getSelectedName(), "zed");
}

} // namespace
} // namespace vantor
