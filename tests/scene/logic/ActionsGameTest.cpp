/*
 * Executes the commands that pause the game, load and save levels, switch the snapshot mode and
 * open web links, and checks their effect on the shared scene manager, renderer and profile files.
 * Pausing acts at once, while loads, saves and the renderer's snapshot mode are only requested and
 * take effect in processRequests(), so those tests look at the state both before and after that
 * call. The link tests put a recording function in place of the program starter, so no browser is
 * launched. Scenes, cover, log and starter outlive a single command, which is why the fixtures and
 * loops put them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <SDL/SDL_keysym.h>
#include <unistd.h>

#include "platform/win32/Shell.h"
#include "scene/base/Configuration.h"
#include "scene/core/FrameRequests.h"
#include "scene/core/ProfileFolder.h"
#include "scene/core/ProfileManager.h"
#include "scene/core/Snapshot.h"
#include "scene/logic/Action.h"
#include "scene/logic/ObjectManager.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "support/LogCapture.h"
#include "support/Rules.h"
#include "support/TempDir.h"
#include "vfs/PhysFS.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

// When a line has no argument the source can take its place, so the empty default leaves a command
// truly without one.
bool run(const std::string& line, const std::string& source = "")
{
    Action action(line, source);
    return action.execute(source, "hall");
}

bool anyLineStartsWith(const std::vector<std::string>& lines, const std::string& start)
{
    // A search from the end limited to position 0 can match only at the start of the line. An
    // empty start would match any line, so callers treat "no error expected" separately.
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0)
            return true;
    return false;
}

// ---------------------------------------------------------------- pause

struct PauseCase {
    bool before;
    const char* line;
    bool after;
};

// Each word is tried from both states, which separates "on" from a toggle and shows that an
// unknown word such as "later" keeps the state it finds.
TEST(GamePauseCommand, SwitchesThePauseAsItsArgumentSays)
{
    const PauseCase cases[] = {
        {false, "$game_pause", true},        {true, "$game_pause", false},
        {false, "$game_pause toggle", true}, {true, "$game_pause toggle", false},
        {false, "$game_pause on", true},     {true, "$game_pause on", true},
        {true, "$game_pause off", false},    {false, "$game_pause off", false},
        {false, "$game_pause later", false}, {true, "$game_pause later", true},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(std::string(c.line) + (c.before ? " while paused" : " while running"));
        SceneManager::setPaused(c.before);
        EXPECT_TRUE(run(c.line));
        EXPECT_EQ(SceneManager::isPaused(), c.after);
    }
    // Twice without an argument: running again.
    SceneManager::setPaused(false);
    // Each call builds a new Action, so the second one can end the pause only by reading the state
    // kept in SceneManager.
    run("$game_pause");
    EXPECT_TRUE(SceneManager::isPaused());
    run("$game_pause");
    EXPECT_FALSE(SceneManager::isPaused());
    // Alone in a rule, the source stands in for the argument: not a pause word.
    EXPECT_TRUE(run("$game_pause", "pauseButton"));
    EXPECT_FALSE(SceneManager::isPaused());
}

TEST(GamePauseCommand, AKeyBoundToItEndsAPauseARuleStarted)
{
    test::LogCapture log;
    ObjectManager::clear();
    ObjectManager::addRule(test::makeRule("pauseButton", 7, {"$game_pause on"}));
    ObjectManager::postEvent(test::makeEvent("pauseButton", 7));
    // The pause flag is shared by the whole process and may be left over from another test, so it
    // is cleared before the rule runs.
    SceneManager::setPaused(false);
    test::runBusFrame();
    EXPECT_TRUE(SceneManager::isPaused());

    // Bound actions are built without a source: "$game_pause" alone toggles.
    configuration_["keyP"] = "$game_pause";
    // No bus frame runs here: the key has to end the pause by itself while the game stands still.
    SceneManager::runKeyBinding(SDLK_p);
    EXPECT_FALSE(SceneManager::isPaused());
    // The configuration is shared too, so the binding would otherwise stay active for later tests.
    configuration_.erase("keyP");
    ObjectManager::clear();
}

// ---------------------------------------------------------------- loads and saves

// A game folder holding "level1.dat", "main.dat" (scene "main_menu"), "start.dat" (scene
// "start") and a damaged "broken.dat", the profile "Player" made from "start.dat", and the
// running level "old".
class GameCommands : public test::ProfileFolder {
protected:
    // The order matters: the base fixture provides the folder, and the level files, "start.dat"
    // among them, must exist before the scan that makes the profile. The last line drops what the
    // preparation logged.
    void SetUp() override
    {
        ProfileFolder::SetUp();
        SceneManager::instance();
        writeLevel("level1", "level1");
        writeLevel("main", "main_menu");
        writeLevel("start", "start");
        test::writeWholeFile(game_.file("broken.dat"), "not a snapshot");
        profiles().scanProfiles();
        runLevel("old");
        log_.take();
    }
    // The level and the cover are static state of SceneManager and would otherwise reach the next
    // test.
    void TearDown() override
    {
        clearLevel();
        SceneManager::setCover("", Vector5d());
        ProfileFolder::TearDown();
    }

    static ProfileManager& profiles() { return ProfileManager::instance(); }

    // Makes a level file by running a level with a single scene and compiling it. The scene name
    // is what later tells which file was loaded.
    void writeLevel(const std::string& file, const std::string& sceneName)
    {
        runLevel(sceneName);
        // A failed assertion leaves only this helper, not the calling test. The level then stays
        // in place, but the next runLevel clears it first.
        ASSERT_TRUE(compileLevel(game_.file(file + ".dat")));
        clearLevel();
    }
    // Replaces whatever is running, so it can be called repeatedly within a test.
    static void runLevel(const std::string& sceneName)
    {
        clearLevel();
        auto* scene = new Scene();
        scene->setName(sceneName);
        SceneManager::scenes_.push_back(scene);
        SceneManager::setStarted(true);
    }
    // An empty string stands for no scene at all, so a load that lost the running game shows up as
    // a mismatch and not as a crash.
    static std::string runningScene()
    {
        return SceneManager::scenes_.empty() ? std::string() : SceneManager::scenes_[0]->getName();
    }
    // The scene of a snapshot file, read into the running game.
    static std::string sceneOf(const std::string& path)
    {
        // This replaces the running game, so a test must check the running scene before it calls
        // the helper.
        EXPECT_TRUE(loadLevel(path, false, false));
        return runningScene();
    }
    std::string playerSave() const { return savePath("Player"); }

    test::LogCapture log_;
};

struct LoadCase {
    const char* line;
    // "old" means the load failed and the running game was kept.
    const char* running; // after the end of the frame
    bool saveIsLevel1;   // the player's save became a copy of "level1.dat"
    const char* error;   // the start of the logged error, "" for none
};

TEST_F(GameCommands, LoadsAreQueuedForTheEndOfTheFrameAndABadFileKeepsTheRunningGame)
{
    const LoadCase cases[] = {
        {"$game_load level1", "level1", false, ""},
        {"$game_main", "main_menu", false, ""},
        {"$game_start", "start", false, ""},
        {"$game_start level1", "level1", true, ""},
        {"$game_load missing", "old", false, "ERROR: level not loaded"},
        {"$game_load broken", "old", false, "ERROR: level not loaded"},
        {"$game_start missing", "old", false, "ERROR: new game not started"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(profiles().selectProfile("Player"));
        // "$game_start level1" overwrites the player's save, so each row starts again from a copy
        // of "start.dat"; otherwise the rows after it would wrongly find the level1 copy.
        fs::copy_file(game_.file("start.dat"), playerSave(), fs::copy_options::overwrite_existing);
        runLevel("old");
        log_.take();

        EXPECT_TRUE(run(c.line));
        EXPECT_EQ(runningScene(), "old") << "nothing happens before the end of the frame";
        // Stands for the end of the frame, where the queued load is carried out or fails.
        processRequests();
        EXPECT_EQ(runningScene(), c.running);
        const std::vector<std::string> logged = log_.takeTexts();
        if (*c.error != '\0')
            EXPECT_TRUE(anyLineStartsWith(logged, c.error)) << ::testing::PrintToString(logged);
        else
            EXPECT_FALSE(anyLineStartsWith(logged, "ERROR")) << ::testing::PrintToString(logged);
        // The files are compared byte by byte. "start.dat" holds another scene name, so an
        // untouched save cannot equal "level1.dat".
        EXPECT_EQ(test::readWholeFile(playerSave()) == test::readWholeFile(game_.file("level1.dat")),
                  c.saveIsLevel1);
        // A failed load must use up its request as well, or it would be tried again in the next
        // frame.
        EXPECT_FALSE(isLoadPending());
    }
}

TEST_F(GameCommands, ASaveIsWrittenBeforeALoadOfTheSameFrame)
{
    ASSERT_TRUE(profiles().selectProfile("Player"));
    EXPECT_TRUE(run("$game_save"));
    EXPECT_TRUE(run("$game_main"));
    EXPECT_TRUE(isCompilePending());
    processRequests();
    EXPECT_EQ(runningScene(), "main_menu");
    // If the load had gone first, the save would hold "main_menu". This check comes last because
    // it loads the save over the running game.
    EXPECT_EQ(sceneOf(playerSave()), "old");
}

// Needs a process where no player was ever made current and nothing is queued: a process of its own.
using GameCommandsInAFreshProcess = GameCommands;
// The alias gives the test a suite name of its own, so it can be selected and run apart from the
// other GameCommands tests.
TEST_F(GameCommandsInAFreshProcess, WithoutAPlayerNothingIsSavedOrStartedAndThatIsLogged)
{
    // The profile's save exists although no player is current, so its bytes can show that nothing
    // was written.
    const std::string before = test::readWholeFile(playerSave());
    for (const char* line : {"$game_save", "$game_start", "$game_start level1"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(run(line));
        EXPECT_FALSE(isCompilePending());
        EXPECT_FALSE(isLoadPending());
        const std::vector<LogRecord> records = log_.take();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].level_, LEVEL_ERROR);
        EXPECT_EQ(records[0].text_.rfind("ERROR: ", 0), 0u) << records[0].text_;
    }
    // Even the end of the frame must change nothing, since none of the three commands may have
    // queued a request.
    processRequests();
    EXPECT_EQ(runningScene(), "old");
    EXPECT_EQ(test::readWholeFile(playerSave()), before);
}

TEST_F(GameCommands, EachLoadOrSaveFirstSetsTheLoadingCoverFromItsFields)
{
    ASSERT_TRUE(profiles().selectProfile("Player"));
    for (const char* line : {"$game_load level1", "$game_save", "$game_start", "$game_main"}) {
        SCOPED_TRACE(line);
        // A leftover cover makes a command that forgets to set its own visible: the stale name
        // would remain.
        SceneManager::setCover("stale.png", Vector5d(1, 2, 3, 4, 5));
        Action action(line, "");
        action.file_ = "loading.png";
        action.rect_ = VT_Rect(10, 20, 100, 50);
        EXPECT_TRUE(action.execute("", "hall"));
        EXPECT_EQ(SceneManager::coverName_, "loading.png");
        // The stored cover is given by its centre: x = 10 + 100 / 2 = 60 and y = 20 + 50 / 2 = 45,
        // followed by the unchanged size and no rotation.
        const Vector5d& cover = SceneManager::coverRect_;
        EXPECT_EQ((std::vector<double>{cover.x_, cover.y_, cover.w_, cover.h_, cover.rho_}),
                  (std::vector<double>{60, 45, 100, 50, 0}));

        // Without stored fields the cover goes back to the default picture.
        EXPECT_TRUE(run(line));
        EXPECT_EQ(SceneManager::coverName_, "");
        EXPECT_EQ(SceneManager::coverRect_.w_, 0.0);
        // Carries out what both runs queued, so the next command starts without a pending request.
        processRequests();
    }
}

TEST_F(GameCommands, TheSnapshotModeReachesTheRendererAtTheEndOfTheFrame)
{
    EXPECT_TRUE(run("$snapshot_on"));
    EXPECT_TRUE(isSnapshotEnabled());
    // The request flag changes at once, but the renderer keeps its old mode until the requests are
    // processed.
    EXPECT_FALSE(getRenderer().isSnapshotEnabled());
    processRequests();
    EXPECT_TRUE(getRenderer().isSnapshotEnabled());
    EXPECT_TRUE(run("$snapshot_off"));
    EXPECT_FALSE(isSnapshotEnabled());
    processRequests();
    EXPECT_FALSE(getRenderer().isSnapshotEnabled());
}

// ---------------------------------------------------------------- links

// Link files in the program's folder, and a starter that records what would run.
class UrlCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // PhysFS is initialised for the whole process, so only the first test that gets here does
        // it.
        if (!PhysFS::isInit())
            PhysFS::init(nullptr, false);
        // The starter reads starts_ at the time of the call, so a test can still make it fail
        // after SetUp. It records the arguments in either case.
        platform::setProgramStarter([this](const std::vector<std::string>& argv) {
            started_.push_back(argv);
            return starts_;
        });
    }
    void TearDown() override
    {
        // The installed function holds a pointer to this fixture and must be gone before the
        // fixture is destroyed.
        platform::setProgramStarter({});
        for (const std::string& file : files_)
            fs::remove(PhysFS::getBaseDir() + file);
    }

    // A file of the program's folder, named apart for this process.
    std::string linkFile(const std::string& name, const std::string& content)
    {
        // The process number keeps test processes that run at the same time from writing or
        // removing each other's files.
        const std::string file = "vantor-url-" + std::to_string(getpid()) + "-" + name;
        test::writeWholeFile(PhysFS::getBaseDir() + file, content);
        // Remembered for removal in TearDown; the bare name is kept because the folder is put in
        // front there.
        files_.push_back(file);
        return file;
    }

    std::vector<std::vector<std::string>> started_;
    bool starts_ = true;
    std::vector<std::string> files_;
    test::LogCapture log_;
};

struct UrlCase {
    const char* argument;
    const char* opened; // "" when nothing may be started
};

TEST_F(UrlCommand, OnlyWebLinksReachTheOpenerAsItsOneArgument)
{
    const UrlCase cases[] = {
        {"http://example.com/a?b=c&d", "http://example.com/a?b=c&d"},
        {"https://example.com", "https://example.com"},
        {"HTTPS://Example.com", "HTTPS://Example.com"},
        {"https://example.com/$(reboot);x", "https://example.com/$(reboot);x"},
        {"ftp://example.com", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"-e http://example.com", ""},
        {"/usr/bin/xterm", ""},
        {"http://", ""},
        {"example.com", ""},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.argument);
        started_.clear();
        EXPECT_TRUE(run(std::string("$url ") + c.argument));
        const std::vector<LogRecord> records = log_.take();
        if (*c.opened == '\0') {
            EXPECT_TRUE(started_.empty());
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].level_, LEVEL_ERROR);
            EXPECT_NE(records[0].text_.find("refused"), std::string::npos) << records[0].text_;
            continue;
        }
        // The link must arrive unchanged as a single element, so "$(reboot);x" stays part of the
        // text and is neither split nor expanded.
        EXPECT_EQ(started_, (std::vector<std::vector<std::string>>{{"xdg-open", c.opened}}));
        EXPECT_TRUE(records.empty());
    }
}

TEST_F(UrlCommand, ALinkFileGivesItsFirstLineWithoutBlanks)
{
    struct FileCase {
        const char* content;
        const char* opened; // "" for nothing
    };
    const FileCase cases[] = {
        {"\n  \t\r\n http://a b c \r\nhttps://second\n", "http://abc"},
        {"https://example.com/x", "https://example.com/x"},
        {"", ""},
        {" \t\r\n\n  ", ""},
        {"a b c\nhttp://second", ""}, // the first line is not a web link
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.content);
        started_.clear();
        // The number of files made so far gives each row a file name of its own.
        const std::string file = linkFile("link" + std::to_string(files_.size()) + ".txt", c.content);
        EXPECT_TRUE(run("$url @" + file));
        if (*c.opened == '\0') {
            EXPECT_TRUE(started_.empty());
            EXPECT_EQ(log_.take().size(), 1u);
            continue;
        }
        EXPECT_EQ(started_, (std::vector<std::vector<std::string>>{{"xdg-open", c.opened}}));
        EXPECT_TRUE(log_.take().empty());
    }
}

TEST_F(UrlCommand, ALinkFileMustBeAPlainNameInTheProgramsFolder)
{
    const std::string file = linkFile("plain.txt", "https://example.com\n");
    // A detour through the parent folder back to the same existing file, so a refusal must come
    // from the form of the name. The base folder ends in a separator, hence parent_path() before
    // filename(): "/opt/game/" gives "/opt/game" and then "game".
    const std::string name = "../" + fs::path(PhysFS::getBaseDir()).parent_path().filename().string() + "/" + file;
    for (const std::string& argument :
         {"@" + name, "@./" + file, "@sub\\" + file, "@.." + file, std::string("@"), "@missing-" + file}) {
        SCOPED_TRACE(argument);
        EXPECT_TRUE(run("$url " + argument));
        EXPECT_TRUE(started_.empty());
        const std::vector<std::string> logged = log_.takeTexts();
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].rfind("ERROR: link file", 0), 0u) << logged[0];
    }
    // The plain name of the same file works, so the refusals above were not caused by an
    // unreadable file or a bad link in it.
    EXPECT_TRUE(run("$url @" + file));
    EXPECT_EQ(started_.size(), 1u);
}

TEST_F(UrlCommand, AnOpenerThatCannotStartIsLoggedAndAnEmptyArgumentDoesNothing)
{
    starts_ = false;
    EXPECT_TRUE(run("$url https://example.com"));
    // The attempt is recorded although the starter reports failure, so the command did try once.
    EXPECT_EQ(started_.size(), 1u);
    EXPECT_EQ(log_.takeTexts(), std::vector<std::string>{"ERROR: link \"https://example.com\" could not be opened"});

    // With neither an argument nor a source there is nothing to open: the count stays at the one
    // earlier attempt and no error is logged.
    EXPECT_TRUE(run("$url", ""));
    EXPECT_EQ(started_.size(), 1u);
    EXPECT_TRUE(log_.take().empty());
}

} // namespace
} // namespace vantor
