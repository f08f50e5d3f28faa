#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "builder/SampleMenu.h"
#include "builder/SampleOptions.h"
#include "game/KeptScreens.h"
#include "game/MenuRoad.h"
#include "game/ReadOnlyFolder.h"
#include "platform/win32/Process.h"
#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/core/FrameRequests.h"
#include "scene/core/ProfileManager.h"
#include "scene/gui/Button.h"
#include "scene/gui/Cursor.h"
#include "scene/gui/PopupMessage.h"
#include "scene/gui/Roster.h"
#include "scene/object/Blitable.h"
#include "scene/object/EffectBudget.h"
#include "scene/object/EffectContainer.h"
#include "scene/object/EffectGenerator.h"
#include "scene/sound/SoundManager.h"
#include "scene/text/StringManager.h"
#include "support/FullGameLine.h"
#include "support/GzipBytes.h"
#include "support/StoredGenerators.h"
#include "support/TempDir.h"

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

// --------------------------------------------------------- games kept through damage
// A damaged settings file or save, or a save that cannot be written, never costs the player
// a game, and never passes without a word on the screen.

namespace fs = std::filesystem;

// Bytes no reader can make sense of, the same in every run.
std::string randomBytes(std::size_t count)
{
    std::mt19937 generator(45);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

class DamageRoad : public MainMenuRoad {
protected:
    fs::path settingsFile() const { return dataFolder() / "profile.cfg"; }
    fs::path save(const std::string& player) const { return dataFolder() / (player + ".sav"); }

    // The first player starts a new game and saves it with MENU, back on the main menu.
    void saveANewGame()
    {
        openMenu();
        if (HasFatalFailure())
            return;
        click(NEW_GAME);
        ASSERT_EQ(scene(), "cottage");
        click(MENU);
        ASSERT_EQ(scene(), "main_menu");
    }

    // The first player starts a new game and walks out into the garden.
    void newGameInTheGarden()
    {
        openMenu();
        if (HasFatalFailure())
            return;
        click(NEW_GAME);
        click(DOOR);
        ASSERT_EQ(scene(), "garden");
    }

    // The garden's signpost carries `count` more sparkles, each keeping as many effects as a
    // generator may.
    static void addSparklesKeepingTheMost(int count)
    {
        auto& signpost = dynamic_cast<Blitable&>(object("signpost"));
        EffectGenerator sparkle = *signpost.getPostEffect(0);
        ASSERT_EQ(sparkle.getEffectName(), "sparkle");
        sparkle.maxCount_ = EffectGenerator::MOST_KEPT;
        for (int i = 0; i < count; ++i)
            signpost.postEffects_.push_back(sparkle);
    }

    // Two players, "Player" and "ann": the first starts a new game and stands in the cottage.
    void startTheFirstOfTwoPlayers()
    {
        openMenu();
        if (HasFatalFailure())
            return;
        addPlayer("ann");
        click(playerSlot(1));
        ASSERT_EQ(chosen(), "Player");
        click(NEW_GAME);
        ASSERT_EQ(scene(), "cottage");
    }

    // A new game saved, continued and changed since (the cottage's lamp lit): the save's bytes
    // as they stand on disk.
    void playOnFromASave(std::string& saved)
    {
        saveANewGame();
        if (HasFatalFailure())
            return;
        saved = test::readWholeFile(save("Player").string());
        click(CONTINUE);
        ASSERT_EQ(scene(), "cottage");
        click(LAMP);
        ASSERT_EQ(variable("cottage.lamp"), "lit");
    }

    static PopupMessage& message() { return dynamic_cast<PopupMessage&>(object(PLAYER_MESSAGE_POPUP)); }
    static bool messageShown()
    {
        return message().getStatus() == PopupMessage::APPEARING || message().getStatus() == PopupMessage::SHOWN;
    }

    // The player's message is on its way in or shown, with the string table's text of the key.
    static void expectTold(const std::string& key)
    {
        EXPECT_TRUE(messageShown()) << "the player's message is not shown: " << message().getStatus();
        const std::string text = StringManager::instance().getString(key);
        EXPECT_FALSE(text.empty()) << key;
        EXPECT_EQ(message().block_.text_, text);
    }

    // A message of a lost or refused game is read at leisure: its words are large, it stays
    // far longer than any fading pop-up would, and a click takes it away: on it, or anywhere
    // else (beside it, that click does nothing more: what lies under it is not pressed).
    void expectMessageStaysUntilClicked(Spot at, const std::string& shownScreen)
    {
        EXPECT_GE(message().block_.size_, 24.0f) << "letters a player reads at a glance";
        frames(PATIENCE);
        EXPECT_EQ(message().getStatus(), PopupMessage::SHOWN);
        keepScreen(shownScreen);
        click(at);
        EXPECT_TRUE(framesUntil([] { return message().getStatus() == PopupMessage::HIDDEN; }));
    }
    static Spot onTheMessage()
    {
        const Vector5d at = message().getPosition();
        return Spot{static_cast<int>(at.x_), static_cast<int>(at.y_)};
    }
    // Below the message's band, beside it.
    static bool besideTheMessage(Spot at)
    {
        const SDL_Rect band = message().getObjects().front()->getRect();
        return at.y > band.y + band.h || at.y < band.y || at.x < band.x || at.x > band.x + band.w;
    }
};

TEST_F(DamageRoad, DamagedSettingsComeBackFromTheirLastGoodCopy)
{
    // Two players, the first with a game in progress, the second without.
    startTheFirstOfTwoPlayers();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(fs::exists(settingsFile().string() + ".good"));

    // The settings file is damaged while the game runs; MENU saves and reads it again.
    const std::string damaged = randomBytes(460);
    test::writeWholeFile(settingsFile().string(), damaged);
    click(MENU);
    ASSERT_EQ(scene(), "main_menu");
    EXPECT_EQ(players(), (std::vector<std::string>{"Player", "ann"}));
    EXPECT_EQ(chosen(), "Player");
    EXPECT_EQ(look("continue"), "normal");
    click(playerSlot(1));
    EXPECT_EQ(chosen(), "ann");
    EXPECT_EQ(look("continue"), "disabled");
    EXPECT_EQ(test::readWholeFile(settingsFile().string() + ".damaged"), damaged);
}

// The settings file is gone between two runs, its good copy with it, while the saves stay.
TEST_F(DamageRoad, MissingSettingsComeBackFromTheirLastGoodCopy)
{
    // Two players, the first with a game saved, the second without.
    startTheFirstOfTwoPlayers();
    if (HasFatalFailure())
        return;
    click(MENU);
    ASSERT_EQ(scene(), "main_menu");
    const std::string copy = settingsFile().string() + ".good";
    ASSERT_TRUE(fs::exists(copy));
    fs::remove(settingsFile());
    // The warnings written from here on are kept in memory as well (the log file is the one
    // the process opened first, perhaps in an earlier test's folder).
    Logger& logger = Logger::instance();
    const int threshold = logger.listThreshold();
    logger.setListThreshold(LEVEL_WARNING);
    const std::size_t logged = logger.records().size();

    restart();
    click(BEGIN);
    ASSERT_EQ(scene(), "main_menu");
    EXPECT_EQ(players(), (std::vector<std::string>{"Player", "ann"}));
    ASSERT_EQ(chosen(), "Player");
    EXPECT_EQ(look("continue"), "normal");
    click(playerSlot(1));
    EXPECT_EQ(chosen(), "ann");
    EXPECT_EQ(look("continue"), "disabled");
    // The copy still knows both players; nothing was damaged, so nothing is kept as such.
    const std::string copied = test::readWholeFile(copy);
    EXPECT_NE(copied.find("name=\"ann\""), std::string::npos) << copied;
    EXPECT_NE(copied.find("name=\"Player\""), std::string::npos) << copied;
    EXPECT_FALSE(fs::exists(settingsFile().string() + ".damaged"));
    // One warning in the log says what happened.
    std::vector<std::string> warnings;
    for (auto record = logger.records().begin() + static_cast<std::ptrdiff_t>(logged); record != logger.records().end();
         ++record)
        if (record->text_.starts_with("WARNING: settings file"))
            warnings.push_back(record->text_);
    logger.setListThreshold(threshold);
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
    EXPECT_TRUE(warnings[0].starts_with("WARNING: settings file \"" + settingsFile().string() +
                                        "\" was missing and was replaced by its last good copy"))
        << warnings[0];
}

// Settings damaged or missing, with no copy of them.
struct SettingsLoss {
    const char* name;
    bool damaged; // else missing
};

void PrintTo(const SettingsLoss& loss, std::ostream* out)
{
    *out << loss.name;
}

class SettingsLost : public DamageRoad, public ::testing::WithParamInterface<SettingsLoss> {};

TEST_P(SettingsLost, WithoutACopyGiveBackEveryPlayerWithASave)
{
    // Two players' games from an earlier run: Player's in the garden, ann's, written later,
    // in the cottage; the settings file is damaged or gone, and there is no copy of it.
    fs::create_directories(dataFolder());
    fs::copy_file("garden.dat", save("Player"));
    fs::copy_file("start.dat", save("ann"));
    fs::last_write_time(save("Player"), fs::last_write_time(save("ann")) - std::chrono::hours(1));
    if (GetParam().damaged)
        test::writeWholeFile(settingsFile().string(), randomBytes(460));
    const std::string playerGame = test::readWholeFile(save("Player").string());
    const std::string annGame = test::readWholeFile(save("ann").string());

    openMenu();
    ASSERT_EQ(players(), (std::vector<std::string>{"ann", "Player"}));
    EXPECT_EQ(test::readWholeFile(save("Player").string()), playerGame);
    EXPECT_EQ(test::readWholeFile(save("ann").string()), annGame);

    // Each continues the game of its own save.
    ASSERT_EQ(chosen(), "ann");
    EXPECT_EQ(look("continue"), "normal");
    click(CONTINUE);
    ASSERT_EQ(scene(), "cottage");
    click(MENU);
    ASSERT_EQ(scene(), "main_menu");
    click(playerSlot(1));
    ASSERT_EQ(chosen(), "Player");
    EXPECT_EQ(look("continue"), "normal");
    click(CONTINUE);
    EXPECT_EQ(scene(), "garden");
}

const SettingsLoss SETTINGS_LOSSES[] = {{"Damaged", true}, {"Missing", false}};

INSTANTIATE_TEST_SUITE_P(Losses, SettingsLost, ::testing::ValuesIn(SETTINGS_LOSSES),
                         [](const auto& info) { return std::string(info.param.name); });

// A save damaged in one of the ways found on disks.
struct SaveDamage {
    const char* name;
    std::function<std::string(std::string)> damage;
};

void PrintTo(const SaveDamage& damage, std::ostream* out)
{
    *out << damage.name;
}

class DamagedSave : public DamageRoad, public ::testing::WithParamInterface<SaveDamage> {};

TEST_P(DamagedSave, IsRefusedOnTheScreenAndKept)
{
    saveANewGame();
    if (HasFatalFailure())
        return;
    const std::string game = test::readWholeFile(save("Player").string());
    const std::string damaged = GetParam().damage(game);
    test::writeWholeFile(save("Player").string(), damaged);

    click(CONTINUE);
    EXPECT_EQ(scene(), "main_menu");
    expectTold(SAVE_NOT_LOADED_KEY);
    EXPECT_EQ(test::readWholeFile(save("Player").string()), damaged);
    // QUIT lies just below the message: the click there closes the message and quits nothing
    // (a frame that ended the program would fail the clicks' frames).
    ASSERT_TRUE(besideTheMessage(QUIT));
    platform::setExitHandler(endByThrowing);
    try {
        expectMessageStaysUntilClicked(QUIT, std::string("message_shown_in_the_menu_") + GetParam().name);
    } catch (const ProgramEnded&) {
        platform::setExitHandler(nullptr);
        FAIL() << "the click that closed the message quit the game";
    }
    platform::setExitHandler(nullptr);
    EXPECT_EQ(scene(), "main_menu");
    movePointer(POINTER_AT_REST);
    frames(2);
    keepScreen(std::string("message_closed_by_a_click_on_quit_") + GetParam().name);

    // The menu is as it was: with the save mended, CONTINUE takes the next click.
    test::writeWholeFile(save("Player").string(), game);
    click(CONTINUE);
    EXPECT_EQ(scene(), "cottage");
}

// The saves the level targets found with a hit margin no object needs, kept among their seeds:
// the cottage note's margin 16,384 pixels (its mask was widened for a minute and two gigabytes)
// and the amulet's 2^30 (its hover test overflowed). CONTINUE refuses both and tells the player,
// the file stays as it was, and the game goes on from the player's own save.
TEST_F(DamageRoad, SavesWithAHitMarginNoObjectNeedsAreRefusedAndTheGameGoesOn)
{
    saveANewGame();
    if (HasFatalFailure())
        return;
    keepTheLog();
    const std::string game = test::readWholeFile(save("Player").string());
    const char* fixtures = std::getenv("VANTOR_TEST_FIXTURES");
    ASSERT_NE(fixtures, nullptr);
    const fs::path seeds = fs::path(fixtures).parent_path().parent_path() / "fuzz" / "seeds" / "level_reader";
    for (const char* file : {"oom-hit-margin-16384-on-a-mask.sav", "ub-hit-margin-2pow30.sav"}) {
        SCOPED_TRACE(file);
        const std::string damaged = test::readWholeFile((seeds / file).string());
        ASSERT_FALSE(damaged.empty());
        test::writeWholeFile(save("Player").string(), damaged);
        click(CONTINUE);
        EXPECT_EQ(scene(), "main_menu");
        expectTold(SAVE_NOT_LOADED_KEY);
        EXPECT_FALSE(loggedWith("sensivityExpansion_").empty()) << "the read names the margin it refuses";
        EXPECT_EQ(test::readWholeFile(save("Player").string()), damaged);
        click(onTheMessage());
        EXPECT_TRUE(framesUntil([] { return message().getStatus() == PopupMessage::HIDDEN; }));
        keepTheLog();
    }
    test::writeWholeFile(save("Player").string(), game);
    click(CONTINUE);
    EXPECT_EQ(scene(), "cottage");
    click(LAMP);
    EXPECT_EQ(variable("cottage.lamp"), "lit");
}

// The save with every sparkle generator's stored maximum and count of running effects made
// `count`: the generator's effect name, then those two numbers.
std::string everySparkleSaidToKeep(const std::string& game, std::int32_t count)
{
    std::string archive = test::gunzipOf(game);
    const std::string name = "sparkle";
    const std::uint64_t length = name.size();
    int changed = 0;
    for (std::size_t at = archive.find(name); at != std::string::npos; at = archive.find(name, at + 1)) {
        std::uint64_t stored = 0;
        if (at < sizeof stored || at + name.size() + 2 * sizeof count > archive.size())
            continue;
        std::memcpy(&stored, archive.data() + at - sizeof stored, sizeof stored);
        if (stored != length)
            continue;
        std::memcpy(archive.data() + at + name.size(), &count, sizeof count);
        std::memcpy(archive.data() + at + name.size() + sizeof count, &count, sizeof count);
        ++changed;
    }
    EXPECT_GT(changed, 0) << "the save holds the garden's sparkles";
    return test::gzipOf(archive);
}

const SaveDamage SAVE_DAMAGES[] = {
    {"CutInHalf", [](std::string game) { return game.substr(0, game.size() / 2); }},
    {"Emptied", [](std::string) { return std::string(); }},
    {"OneByteFlipped",
     [](std::string game) {
         game[game.size() / 2] = static_cast<char>(game[game.size() / 2] ^ 0x10);
         return game;
     }},
    // Sound bytes, but more effects running than any generator keeps.
    {"EverySparkleSaidToKeep65536", [](std::string game) { return everySparkleSaidToKeep(game, 65536); }},
    // A small file of zeros that would inflate to a quarter of a gigabyte.
    {"ZerosPastWhatASnapshotHolds", [](std::string) { return test::gzipOfZeros(std::size_t{1} << 28); }},
};

INSTANTIATE_TEST_SUITE_P(Damages, DamagedSave, ::testing::ValuesIn(SAVE_DAMAGES),
                         [](const auto& info) { return std::string(info.param.name); });

// A save whose signpost sparkle may keep 32,769 effects (bit 15 of its maximum of 1 set) is
// read with that maximum, and the garden goes on with no more sparkles than a generator keeps.
TEST_F(DamageRoad, ASparkleWhoseMaximumGrewKeepsNoMoreThanAGeneratorKeeps)
{
    newGameInTheGarden();
    if (HasFatalFailure())
        return;
    const auto sparkle = [] {
        EffectContainer& signpost = dynamic_cast<Blitable&>(object("signpost"));
        for (int i = 0; i < signpost.getPostEffectCount(); ++i)
            if (signpost.getPostEffect(i)->getEffectName() == "sparkle")
                return signpost.getPostEffect(i);
        throw std::runtime_error("the signpost has no sparkle");
    };
    ASSERT_EQ(sparkle()->maxCount_, 1);
    sparkle()->maxCount_ |= 1 << 15;
    click(MENU);
    ASSERT_EQ(scene(), "main_menu");

    click(CONTINUE);
    ASSERT_EQ(scene(), "garden");
    EXPECT_EQ(sparkle()->maxCount_, 32769) << "read as it was stored";
    std::size_t mostKept = 0;
    for (int frame = 0; frame < 40; ++frame) {
        frames(1);
        ASSERT_LE(sparkle()->getEffects().size(), static_cast<std::size_t>(EffectGenerator::MOST_KEPT))
            << "after frame " << frame + 1;
        mostKept = std::max(mostKept, sparkle()->getEffects().size());
    }
    EXPECT_EQ(mostKept, static_cast<std::size_t>(EffectGenerator::MOST_KEPT));
    EXPECT_EQ(sparkle()->getEffects().size(), static_cast<std::size_t>(EffectGenerator::MOST_KEPT));
    click(MENU);
    EXPECT_EQ(scene(), "main_menu") << "saved again, with as many as it keeps";
    click(CONTINUE);
    EXPECT_EQ(scene(), "garden");
}

// The save with the first `count` of its sparkle generators that keep as many as a generator
// may said to run that many.
std::string addedSparklesSaidToRun(const std::string& game, int count)
{
    constexpr std::int32_t MOST = EffectGenerator::MOST_KEPT;
    std::string archive = test::gunzipOf(game);
    EXPECT_EQ(test::setStoredRunning(archive, "sparkle", MOST, std::vector<std::int32_t>(count, MOST)),
              static_cast<std::size_t>(count))
        << "the save holds the added sparkles";
    return test::gzipOf(archive);
}

// A save whose garden holds ten more sparkle generators, each keeping as many as a generator may,
// as a file of a few kilobytes can: said to run that many each, together past what the game runs
// at once, it is refused at CONTINUE and kept; with one of them running, it is read, and the
// garden then never runs more effects than the game runs, whatever the others ask for.
TEST_F(DamageRoad, SparklesTogetherPastWhatTheGameRunsAreRefusedAndWithinItPlay)
{
    newGameInTheGarden();
    if (HasFatalFailure())
        return;
    addSparklesKeepingTheMost(10);
    if (HasFatalFailure())
        return;
    click(MENU);
    ASSERT_EQ(scene(), "main_menu");
    const std::string saved = test::readWholeFile(save("Player").string());

    const std::string damaged = addedSparklesSaidToRun(saved, 10);
    test::writeWholeFile(save("Player").string(), damaged);
    click(CONTINUE);
    EXPECT_EQ(scene(), "main_menu");
    expectTold(SAVE_NOT_LOADED_KEY);
    EXPECT_EQ(test::readWholeFile(save("Player").string()), damaged);
    click(onTheMessage());
    EXPECT_TRUE(framesUntil([] { return message().getStatus() == PopupMessage::HIDDEN; }));

    test::writeWholeFile(save("Player").string(), addedSparklesSaidToRun(saved, 1));
    click(CONTINUE);
    ASSERT_EQ(scene(), "garden");
    EXPECT_GE(EffectBudget::running(), EffectGenerator::MOST_KEPT) << "made at the load";
    for (int frame = 0; frame < 10; ++frame) {
        frames(1);
        ASSERT_LE(EffectBudget::running(), EffectBudget::MOST_RUNNING) << "after frame " << frame + 1;
    }
    EXPECT_EQ(EffectBudget::running(), EffectBudget::MOST_RUNNING) << "the others fill what is left";
}

// Two more sparkles on the signpost, each starting as many effects as a generator keeps with no
// delay between them, as two effect objects asking for the most do: the garden fills what the
// game runs at once, and one of them asks for more in every frame. work.log tells the first effect
// refused, once however long the garden plays, and once more when the garden is read again from
// the save, through the main menu, which tells none.
TEST_F(DamageRoad, AGardenThatFillsWhatTheGameRunsLogsItOnceEachTimeItIsRead)
{
    newGameInTheGarden();
    if (HasFatalFailure())
        return;
    keepTheLog();
    addSparklesKeepingTheMost(2);
    if (HasFatalFailure())
        return;
    const std::string line = "WARNING: effect \"sparkle\" " + test::fullGameWords()
                             + " and runs as many; later refusals in this level are not logged";
    frames(1);
    EXPECT_EQ(EffectBudget::running(), EffectBudget::MOST_RUNNING);
    for (int frame = 0; frame < 20; ++frame) {
        frames(1);
        ASSERT_EQ(loggedWith(test::fullGameWords()), std::vector<std::string>{line}) << "after frame " << frame + 2;
    }

    click(MENU);
    ASSERT_EQ(scene(), "main_menu");
    click(CONTINUE);
    ASSERT_EQ(scene(), "garden");
    EXPECT_EQ(EffectBudget::running(), EffectBudget::MOST_RUNNING) << "made at the load";
    frames(20);
    EXPECT_EQ(loggedWith(test::fullGameWords()), std::vector<std::string>(2, line));
}

TEST_F(DamageRoad, SaveThatCannotBeWrittenIsToldAndThePlayerStaysInTheLevel)
{
    std::string saved;
    playOnFromASave(saved);
    if (HasFatalFailure())
        return;

    const std::size_t logged = Logger::instance().records().size();
    {
        const ReadOnlyFolder readOnly(dataFolder(), save("Player"));
        click(MENU);
        EXPECT_EQ(scene(), "cottage");
        expectTold(SAVE_NOT_WRITTEN_KEY);
        EXPECT_EQ(test::readWholeFile(save("Player").string()), saved);
        EXPECT_TRUE(readOnly.obstacleStays());
        // The game goes on where it was, once the message is read: the first click, on the
        // door beside it, only takes the message away, and the door takes the next.
        EXPECT_EQ(variable("cottage.lamp"), "lit");
        ASSERT_TRUE(besideTheMessage(DOOR));
        click(DOOR);
        EXPECT_EQ(scene(), "cottage") << "the click that closes the message went on through the door";
        EXPECT_TRUE(framesUntil([] { return message().getStatus() == PopupMessage::HIDDEN; }));
        click(DOOR);
        EXPECT_EQ(scene(), "garden");
    }
    // The log names the file and why; the screen only says what happened.
    const auto& records = Logger::instance().records();
    const std::string line = "snapshot \"" + save("Player").string() + "\" not written (cannot create";
    EXPECT_TRUE(std::any_of(records.begin() + static_cast<std::ptrdiff_t>(logged), records.end(),
                            [&line](const LogRecord& record) { return record.text_.find(line) != std::string::npos; }));

    // Writable again, MENU saves the game and returns to the menu.
    click(MENU);
    EXPECT_EQ(scene(), "main_menu");
    EXPECT_NE(test::readWholeFile(save("Player").string()), saved);
}

// A folder that stays read-only must not hold the player in the level: told once, the player
// leaves with MENU pressed again, and finds the last save as it was.
TEST_F(DamageRoad, MenuPressedAgainAfterAFailedSaveLeavesWithoutSaving)
{
    std::string saved;
    playOnFromASave(saved);
    if (HasFatalFailure())
        return;

    {
        const ReadOnlyFolder readOnly(dataFolder(), save("Player"));
        click(MENU);
        ASSERT_EQ(scene(), "cottage");
        expectTold(SAVE_NOT_WRITTEN_KEY);
        const std::string told = message().block_.text_;
        EXPECT_NE(told.find("MENU again"), std::string::npos) << "the message names the way out: " << told;
        expectMessageStaysUntilClicked(onTheMessage(), "message_shown_in_the_game");

        click(MENU);
        EXPECT_EQ(scene(), "main_menu");
        EXPECT_EQ(test::readWholeFile(save("Player").string()), saved);
        // The way out is no habit: back in the game, the next failed save is told again.
        click(CONTINUE);
        ASSERT_EQ(scene(), "cottage");
        EXPECT_EQ(variable("cottage.lamp"), "unlit") << "the game goes on from the last save";
        click(MENU);
        EXPECT_EQ(scene(), "cottage");
        expectTold(SAVE_NOT_WRITTEN_KEY);
        EXPECT_TRUE(readOnly.obstacleStays()) << "every failed save leaves it";
    }
    EXPECT_EQ(test::readWholeFile(save("Player").string()), saved);
}

} // namespace
} // namespace vantor
