#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "builder/SampleMenu.h"
#include "builder/SampleOptions.h"
#include "game/MenuRoad.h"
#include "scene/core/Configuration.h"
#include "scene/core/ProfileManager.h"
#include "scene/gui/Button.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/Roster.h"
#include "scene/sound/SoundManager.h"

namespace vantor {
namespace {

constexpr Spot playerSlot(int index)
{
    return Spot{tools::FIRST_PLAYER_SLOT.x, tools::FIRST_PLAYER_SLOT.y + tools::PLAYER_SLOT_STEP * index};
}

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The main menu as a player meets it: the game's buttons, the players' panel and the
// options it opens.
class MainMenuRoad : public MenuRoad {
protected:
    // Empties the name field and types the name (lower-case letters).
    void typeName(const std::string& name)
    {
        for (std::size_t i = object("player_name").getText().size(); i > 0; --i)
            type(SDLK_BACKSPACE);
        for (char letter : name)
            type(static_cast<SDLKey>(letter));
    }

    void addPlayer(const std::string& name)
    {
        typeName(name);
        click(spot(tools::ADD_PLAYER));
    }

    static Button& button(const std::string& name) { return dynamic_cast<Button&>(object(name)); }
    static Roster& roster() { return dynamic_cast<Roster&>(object("__roster")); }
    static std::string chosen() { return ProfileManager::instance().getCurrentProfile(); }
    static std::vector<std::string> players() { return ProfileManager::instance().getProfileNames(); }

    // The picture the button shows now, by its look.
    static std::string look(const std::string& name)
    {
        const DynamicObject* shown = button(name).shownImage();
        return shown != nullptr ? shown->getName().substr(name.size() + 1) : std::string("none");
    }
};

TEST_F(MainMenuRoad, ContinueWaitsForAGameAndNewGameAsksBeforeReplacingIt)
{
    openMenu();
    // A player who never started has nothing to continue: CONTINUE is drawn disabled and
    // takes no click.
    EXPECT_EQ(look("continue"), "disabled");
    click(CONTINUE);
    ASSERT_EQ(scene(), "main_menu");

    // With nothing to lose, NEW GAME starts at once.
    click(NEW_GAME);
    ASSERT_EQ(scene(), "cottage");
    click(LAMP);
    click(MENU);
    ASSERT_EQ(scene(), "main_menu");
    EXPECT_EQ(look("continue"), "normal");
    const std::filesystem::path save = dataFolder() / "Player.sav";
    const std::string saved = fileText(save);

    // NO keeps the game in progress.
    click(NEW_GAME);
    ASSERT_EQ(scene(), "new_game_question");
    click(spot(tools::NEW_GAME_NO));
    ASSERT_EQ(scene(), "main_menu");
    EXPECT_EQ(fileText(save), saved);
    EXPECT_EQ(look("continue"), "normal");

    // Each player has a game of its own: a new one has nothing to continue, and choosing
    // the first again brings its game back within reach.
    addPlayer("ann");
    ASSERT_EQ(chosen(), "ann");
    EXPECT_EQ(look("continue"), "disabled");
    click(playerSlot(1));
    ASSERT_EQ(chosen(), "Player");
    EXPECT_EQ(look("continue"), "normal");

    // YES replaces it by a new game.
    click(NEW_GAME);
    ASSERT_EQ(scene(), "new_game_question");
    click(spot(tools::NEW_GAME_YES));
    ASSERT_EQ(scene(), "cottage");
    EXPECT_EQ(variable("cottage.lamp"), "unlit");
    EXPECT_EQ(fileText(save), fileText("start.dat"));
}

TEST_F(MainMenuRoad, PlayersAreAddedPickedScrolledAndDeletedOnTheMenu)
{
    openMenu();
    ASSERT_EQ(players(), std::vector<std::string>{"Player"});
    // One name fills one slot: no arrows.
    EXPECT_FALSE(button("players_up").isVisible());
    EXPECT_FALSE(button("players_down").isVisible());

    // Each new player is listed first and chosen.
    for (const std::string name : {"ann", "bob", "cy"}) {
        addPlayer(name);
        EXPECT_EQ(chosen(), name);
        EXPECT_EQ(roster().getSelectedName(), name);
    }
    ASSERT_EQ(players().size(), 4u);
    EXPECT_TRUE(std::filesystem::exists(dataFolder() / "ann.sav"));
    // Four names in three slots: the list goes on below.
    EXPECT_FALSE(button("players_up").isVisible());
    EXPECT_TRUE(button("players_down").isVisible());

    // A click on a slot chooses its player.
    click(playerSlot(2));
    EXPECT_EQ(chosen(), "ann");
    EXPECT_EQ(roster().getSelectedName(), "ann");

    // Down shows the last name in the chosen slot; then only up is left.
    click(spot(tools::PLAYERS_DOWN));
    EXPECT_EQ(chosen(), "Player");
    EXPECT_TRUE(button("players_up").isVisible());
    EXPECT_FALSE(button("players_down").isVisible());
    click(spot(tools::PLAYERS_UP));
    EXPECT_EQ(chosen(), "ann");

    // DELETE removes the chosen player with its save; the list returns to its top.
    click(spot(tools::DELETE_PLAYER));
    const std::vector<std::string> left = players();
    EXPECT_EQ(std::count(left.begin(), left.end(), "ann"), 0);
    EXPECT_EQ(left.size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(dataFolder() / "ann.sav"));
    EXPECT_EQ(chosen(), roster().getSelectedName());
    EXPECT_FALSE(button("players_down").isVisible());
}

TEST_F(MainMenuRoad, ButtonsShowThePointerOverThemAndTheirPress)
{
    openMenu();
    // Each button of the menu lights up under the pointer and goes back when it leaves.
    struct HoverCase {
        const char* button;
        Spot at;
    };
    const HoverCase cases[] = {
        {"new_game", NEW_GAME},
        {"quit", QUIT},
        {"open_options", spot(tools::OPTIONS_ENTRY)},
        {"add_player", spot(tools::ADD_PLAYER)},
        {"delete_player", spot(tools::DELETE_PLAYER)},
    };
    for (const HoverCase& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(look(c.button), "normal");
        movePointer(c.at);
        frames(2);
        EXPECT_EQ(look(c.button), "hovered");
        movePointer(POINTER_AT_REST);
        frames(2);
        EXPECT_EQ(look(c.button), "normal");
    }

    // A press shows for "press_time" ms (an empty name adds nobody), then the hovered look.
    click(spot(tools::ADD_PLAYER));
    EXPECT_EQ(look("add_player"), "pressed");
    EXPECT_EQ(players().size(), 1u);
    framesUntil([] { return look("add_player") == "hovered"; });
    EXPECT_EQ(look("add_player"), "hovered");
}

// A profile written as a player left it before: a window, the system pointer, quiet music,
// louder sounds and the hard difficulty.
constexpr const char* KEPT_PROFILE =
    "<?xml version=\"1.0\"?>\n<gamedata><Quillmoor version=\"1.0\" profile=\"Player\">"
    "<profile name=\"Player\"><audio music=\"32\" effects=\"96\"/><video mode=\"windowed\" cursor=\"system\" "
    "low=\"off\"/><advanced difficulty=\"hard\" firstStart=\"true\"/></profile></Quillmoor></gamedata>\n";

TEST_F(MainMenuRoad, OptionsOpenShowingTheProfileAndKeepTheChosenDifficulty)
{
    std::filesystem::create_directories(dataFolder());
    std::ofstream(dataFolder() / "profile.cfg") << KEPT_PROFILE;
    openOptions();
    EXPECT_EQ(getDifficulty(), 2);

    EXPECT_FLOAT_EQ(object("music_slider").getValue(), 0.25f);
    EXPECT_FLOAT_EQ(object("sound_slider").getValue(), 0.75f);
    struct BoxCase {
        const char* box;
        bool ticked;
    };
    const BoxCase shown[] = {
        {"system_pointer_box", true}, {"full_screen_box", false}, {"difficulty_easy", false},
        {"difficulty_medium", false}, {"difficulty_hard", true},
    };
    for (const BoxCase& c : shown)
        EXPECT_EQ(ticked(c.box), c.ticked) << c.box;

    // The system pointer box switches to the game's own pointer and back.
    click(spot(tools::SYSTEM_POINTER_BOX));
    EXPECT_FALSE(ticked("system_pointer_box"));
    EXPECT_FALSE(Cursor::isSystemCursor());
    click(spot(tools::SYSTEM_POINTER_BOX));
    EXPECT_TRUE(ticked("system_pointer_box"));
    EXPECT_TRUE(Cursor::isSystemCursor());

    // One difficulty at a time; the choice goes into the profile with BACK.
    click(spot(tools::EASY_BOX));
    EXPECT_EQ(getDifficulty(), 0);
    EXPECT_TRUE(ticked("difficulty_easy"));
    EXPECT_FALSE(ticked("difficulty_hard"));
    click(spot(tools::OPTIONS_BACK));
    ASSERT_EQ(scene(), "main_menu");
    const std::string settings = fileText(dataFolder() / "profile.cfg");
    EXPECT_NE(settings.find("difficulty=\"easy\""), std::string::npos) << settings;
    EXPECT_NE(settings.find("music=\"32\""), std::string::npos) << settings;
}

} // namespace
} // namespace vantor
