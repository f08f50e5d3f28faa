#include "game/Program.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/win32/DataFolderLock.h"
#include "scene/base/Configuration.h"
#include "scene/core/CoreFile.h"
#include "scene/core/FrameRequests.h"
#include "scene/core/Snapshot.h"
#include "scene/object/Serializable.h"
#include "scene/object/StaticObject.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/scenes/Scene.h"
#include "scene/scenes/SceneManager.h"
#include "scene/text/FontManager.h"
#include "support/PrivateXServer.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"
#include "support/XPointer.h"
#include "support/ZipWriter.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

TEST(ProgramArgumentsTest, ArgumentsChooseTheRendererTheFirstSceneAndTheEnd)
{
    const struct {
        std::vector<const char*> argv;
        int rendererKind;
        bool opensFirstScene;
        bool tooMany;
    } cases[] = {
        {{"game"}, RENDERER_DIRECTX, true, false},
        {{"game", "-opengl"}, RENDERER_OPENGL, false, false},
        {{"game", "-window"}, RENDERER_DIRECTX, false, false},
        {{"game", "-OPENGL"}, RENDERER_DIRECTX, false, false},
        {{"game", "-opengl", "x"}, RENDERER_OPENGL, false, true},
        {{"game", "a", "b"}, RENDERER_DIRECTX, false, true},
        // The program path counts like any element.
        {{"-opengl"}, RENDERER_OPENGL, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv.size() > 1 ? c.argv[1] : c.argv[0]);
        const ProgramArguments arguments(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(arguments.rendererKind(), c.rendererKind);
        EXPECT_EQ(arguments.opensFirstScene(), c.opensFirstScene);
        EXPECT_EQ(arguments.hasTooManyArguments(), c.tooMany);
        EXPECT_EQ(arguments.programPath(), c.argv[0]);
    }
    const char* argv[] = {"game", "-opengl"};
    const ProgramArguments arguments(2, argv);
    EXPECT_TRUE(arguments.hasArgument("game"));
    EXPECT_FALSE(arguments.hasArgument("-open"));
    EXPECT_FALSE(arguments.hasArgument("-opengl "));
}

constexpr const char* PROGRESS[] = {"Mounting paks",
                                    "Instantiating ImageManager",
                                    "Instantiating ProfileManager",
                                    "Loading conf",
                                    "Init screen",
                                    "Load level",
                                    "Set font"};

// Exit codes of the started program that tell the test what was wrong before the loop.
constexpr int WRONG_RENDERER = 10;
constexpr int WRONG_FIRST_SCENE = 11;

// A game folder made by the test, with a private per-user folder; the program starts in a
// child process, as it would start from nothing.
class GameStartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::useUserDataFolder(home_);
        previous_ = fs::current_path();
        fs::current_path(game_.path());
    }
    void TearDown() override { fs::current_path(previous_); }

    // The packs, "core.dat" with a 320 x 240 game, "intro.dat" with the hidden scene "intro"
    // and "start.dat" (and, when asked, BIG_LEVEL), written by the engine in a process of its
    // own; the per-user folder that writing made is removed again.
    void makeGameFolder(bool withSoundPack, bool withBigLevel = false)
    {
        EXPECT_EXIT(
            {
                writeGameFiles(withSoundPack, withBigLevel);
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "");
        fs::remove_all(home_.path() / "Morvane");
    }

    static void writeGameFiles(bool withSoundPack, bool withBigLevel)
    {
        test::ZipWriter sounds;
        sounds.add("ambience.ogg", "not a real sound");
        if (withSoundPack)
            sounds.writeTo("sounds.pak");
        test::ZipWriter textures;
        textures.add("cover.png", "not a real picture");
        textures.writeTo("textures.pak");

        // The start-up makes the font "times" current: "core.dat" brings it.
        Font times;
        times.name_ = "times";
        times.baseSize_ = 16;
        times.indent_ = 16.0;
        FontManager::fonts_["times"] = times;

        configuration_["screen_width"] = "320";
        configuration_["screen_height"] = "240";
        if (!compileCore())
            std::exit(3);
        const auto writeLevel = [](const std::string& sceneName, const std::string& path, int objects) {
            SceneManager::instance();
            clearLevel();
            auto* scene = new Scene();
            scene->setName(sceneName);
            scene->revoke();
            // A level loaded during play opens at its origin.
            if (objects > 0) {
                scene->setType(Scene::OT_SCENE);
                scene->setParam("origin", "true");
            }
            for (int i = 0; i < objects; ++i) {
                auto* object = new StaticObject();
                object->setName("object" + std::to_string(i));
                scene->addObject(object, false);
            }
            SceneManager::scenes_.push_back(scene);
            if (!compileLevel(path))
                std::exit(4);
            clearLevel();
        };
        writeLevel("intro", "intro.dat", 0);
        writeLevel("hall", "start.dat", 0);
        if (withBigLevel)
            writeLevel("vast", BIG_LEVEL, BIG_LEVEL_OBJECTS);
    }

    // A level whose reading and writing take a while, so that a request comes while they
    // are under way.
    static constexpr const char* BIG_LEVEL = "vast.dat";
    static constexpr int BIG_LEVEL_OBJECTS = 5000;

    fs::path dataFolder() const { return home_.path() / "Morvane" / "Quillmoor" / "1.0"; }
    std::string logFile() const { return test::readWholeFile((dataFolder() / "work.log").string()); }

    // The program with these arguments: start-up, a few checks, a save requested for the
    // end of the first frame, the window's quit request, and the frame loop.
    void startAndQuit(std::vector<const char*> argv, int expectedRenderer, bool introOpen)
    {
        const std::string framePath = (dataFolder() / "frame.sav").string();
        EXPECT_EXIT(
            {
                Program program{ProgramArguments(static_cast<int>(argv.size()), argv.data())};
                program.startUp();
                if (getRendererKind() != expectedRenderer)
                    std::exit(WRONG_RENDERER);
                bool introVisible = false;
                for (Serializable* scene : SceneManager::scenes_)
                    if (scene != nullptr && scene->getName() == "intro")
                        introVisible = scene->isVisible();
                if (introVisible != introOpen)
                    std::exit(WRONG_FIRST_SCENE);
                requestCompile(framePath);
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
                program.run();
            },
            ::testing::ExitedWithCode(0), "");
        // The first frame ran to its end: its requests wrote the save.
        EXPECT_NO_THROW(inflateSnapshotFile(framePath));
    }

    static void expectProgressInOrder(const std::string& log)
    {
        std::size_t at = 0;
        for (const char* line : PROGRESS) {
            SCOPED_TRACE(line);
            // A debug record with no function, file or line of its own.
            const std::size_t found = log.find(std::string("\"") + line + "\"\t (, :0)\n", at);
            ASSERT_NE(found, std::string::npos) << log;
            at = found;
        }
    }

    test::TempDir home_;
    test::TempDir game_;
    fs::path previous_;
};

TEST_F(GameStartUp, NoArgumentOpensTheFirstSceneRunsFramesAndQuitsOnTheWindowsRequest)
{
    makeGameFolder(true);
    startAndQuit({"quillmoor"}, RENDERER_DIRECTX, true);
    const std::string log = logFile();
    expectProgressInOrder(log);
    EXPECT_EQ(log.find("ERROR! Exception"), std::string::npos) << log;
    // The profile manager came up inside the log's creation: the first player exists.
    EXPECT_EQ(test::readWholeFile((dataFolder() / "Player.sav").string()), test::readWholeFile("start.dat"));
    EXPECT_TRUE(fs::exists(dataFolder() / "profile.cfg"));
}

TEST_F(GameStartUp, OneArgumentLeavesTheLevelAsItsSnapshotLeftIt)
{
    makeGameFolder(true);
    startAndQuit({"quillmoor", "-window"}, RENDERER_DIRECTX, false);
    expectProgressInOrder(logFile());
}

TEST_F(GameStartUp, MissingSoundPackIsReportedAndStartUpGoesOn)
{
    makeGameFolder(false);
    startAndQuit({"quillmoor"}, RENDERER_DIRECTX, true);
    const std::string log = logFile();
    const std::size_t error = log.find("ERROR! Exception : ");
    ASSERT_NE(error, std::string::npos) << log;
    EXPECT_GT(log.find('\n', error), error + std::string("ERROR! Exception : ").size()) << "the file system's text";
    EXPECT_LT(log.find("\"Mounting paks\""), error);
    EXPECT_GT(log.find("\"Instantiating ImageManager\""), error);
}

TEST_F(GameStartUp, TwoArgumentsEndTheProgramBeforeAnyPackIsMounted)
{
    makeGameFolder(true);
    for (const auto& argv : {std::vector<const char*>{"quillmoor", "a", "b"},
                             std::vector<const char*>{"quillmoor", "-opengl", "-opengl"}}) {
        EXPECT_EXIT(
            {
                Program program{ProgramArguments(static_cast<int>(argv.size()), argv.data())};
                program.startUp();
            },
            ::testing::ExitedWithCode(42), "");
        const std::string log = logFile();
        EXPECT_EQ(log.find("Mounting paks"), std::string::npos) << log;
        // The log was open and the profiles applied by then.
        EXPECT_TRUE(fs::exists(dataFolder() / "Player.sav"));
        EXPECT_TRUE(fs::exists(dataFolder() / "profile.cfg"));
    }
}

// The console goes into the log, but whoever started the game must still see why it ended.
// From a folder that is not the game's, the core file is missing: the critical line reaches
// the standard error the program started with, after the packs named with their reason.
TEST_F(GameStartUp, StartedFromAnotherFolderTheFatalLineReachesTheTerminal)
{
    const std::vector<const char*> argv{"quillmoor"};
    EXPECT_EXIT(
        {
            Program program{ProgramArguments(static_cast<int>(argv.size()), argv.data())};
            program.startUp();
        },
        ::testing::ExitedWithCode(42), "^CRITICAL ERROR: cannot read the game's core file: [^\n]*core\\.dat[^\n]*\n$");
    const std::string log = logFile();
    EXPECT_NE(log.find("CRITICAL ERROR: cannot read the game's core file"), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR! Exception : not found: the pack \"" + (fs::current_path() / "sounds.pak").string()
                       + "\" is missing"),
              std::string::npos)
        << log;
}

// Two copies on one data folder would overwrite each other's saves and cut each other's
// log: a second copy ends before it writes anything there, and says why.
TEST_F(GameStartUp, ASecondCopyOnTheSameDataFolderEndsAtOnce)
{
    makeGameFolder(true);
    fs::create_directories(dataFolder());
    test::writeWholeFile((dataFolder() / "work.log").string(), "the first copy's log\n");
    const platform::DataFolderLock first(dataFolder().string());
    ASSERT_TRUE(first.held());
    const std::vector<const char*> argv{"quillmoor"};
    EXPECT_EXIT(
        {
            Program program{ProgramArguments(static_cast<int>(argv.size()), argv.data())};
            program.startUp();
        },
        ::testing::ExitedWithCode(42), "CRITICAL ERROR: the data folder \"[^\"]*\" is in use by another running copy");
    EXPECT_EQ(logFile(), "the first copy's log\n");
    EXPECT_FALSE(fs::exists(dataFolder() / "Player.sav"));
    EXPECT_FALSE(fs::exists(dataFolder() / "profile.cfg"));
}

// ------------------------------------------------------------------ stop requests
// A stop request (SIGTERM from a session's end, `kill` or `timeout`) ends the game within a
// few seconds whatever it is doing: at any step of its start-up, at its title, with its
// window minimised.

// The started program, in a process of its own.
class StartedProgram {
public:
    // Starts the program from the current folder; `beforeStart` runs in its process first,
    // `beforeLoop` between its start-up and its frame loop.
    StartedProgram(const std::function<void()>& beforeLoop, const std::function<void()>& beforeStart)
    {
        pid_ = fork();
        if (pid_ == 0) {
            beforeStart();
            const std::vector<const char*> argv{"quillmoor"};
            Program program{ProgramArguments(static_cast<int>(argv.size()), argv.data())};
            program.startUp();
            beforeLoop();
            program.run();
            _exit(99); // the program's run never returns
        }
    }
    ~StartedProgram()
    {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool started() const { return pid_ > 0; }
    bool hasEnded()
    {
        if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_)
            ended_ = true;
        return ended_;
    }
    void stop() const { kill(pid_, SIGTERM); }
    // The exit code, or -1 for a process ended by a signal.
    int exitCode() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

// How the program ends on the request: by itself, in order, once the work under way has
// come back; or by its stop watchdog, held up in a call that does not come back.
enum class Ends { InOrder, ByTheWatchdog };

class StopRequest : public GameStartUp {
protected:
    // The program is started, `reached` waited for, the request sent; it must end with
    // code 0, as `ends` says. Only a hang is timed.
    void expectStopObeyed(
        Ends ends, const std::function<bool()>& reached, const std::function<void()>& beforeLoop,
        const std::function<void()>& beforeStart = [] {})
    {
        StartedProgram program(beforeLoop, beforeStart);
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(test::waitUntil([&] { return reached() || program.hasEnded(); }));
        ASSERT_FALSE(program.hasEnded()) << "the program ended before the request: exit code " << program.exitCode()
                                         << ":\n"
                                         << logFile();
        program.stop();
        ASSERT_TRUE(test::waitUntil([&] { return program.hasEnded(); }))
            << "the program did not end on a stop request:\n"
            << logFile();
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(endedByTheWatchdog(), ends == Ends::ByTheWatchdog) << logFile();
    }

    // Whether the log holds the start-up's progress line.
    bool logged(const std::string& line) const
    {
        return logFile().find("\"" + line + "\"\t (, :0)\n") != std::string::npos;
    }

    std::string marker() const { return (home_.path() / "looping").string(); }

    // The watchdog ended the program: the log's last line says so. The program that ends in
    // order logs no such line anywhere.
    bool endedByTheWatchdog() const
    {
        const std::string log = logFile();
        const std::size_t line = log.find("WARNING: a stop request waited ");
        const std::size_t lastLine = log.size() > 1 ? log.rfind('\n', log.size() - 2) : std::string::npos;
        return line != std::string::npos && lastLine != std::string::npos && line > lastLine;
    }
};

TEST_F(StopRequest, EndsTheProgramInOrderAtEveryStepOfItsStartUp)
{
    makeGameFolder(true);
    for (const char* step : PROGRESS) {
        SCOPED_TRACE(step);
        fs::remove_all(home_.path() / "Morvane");
        expectStopObeyed(
            Ends::InOrder, [this, step] { return logged(step); }, [] {});
        if (HasFatalFailure())
            return;
    }
}

TEST_F(StopRequest, EndsTheProgramInOrderAtItsFirstScreen)
{
    makeGameFolder(true);
    const std::string looping = marker();
    expectStopObeyed(
        Ends::InOrder, [&looping] { return fs::exists(looping); }, [&looping] { test::writeWholeFile(looping, ""); });
}

// A minimised window, or one without the focus, leaves the game idle, where the window's own
// events wait (a quit among them is dropped); a stop request is obeyed all the same.
TEST_F(StopRequest, EndsTheProgramInOrderWithItsWindowMinimised)
{
    makeGameFolder(true);
    const std::string minimised = marker();
    const auto minimise = [&minimised] {
        SDL_Event away{};
        away.type = SDL_ACTIVEEVENT;
        away.active.gain = 0;
        away.active.state = SDL_APPACTIVE;
        SDL_PushEvent(&away);
        SceneManager::pollEvents();
        if (!SceneManager::isSuspended())
            _exit(12);
        test::writeWholeFile(minimised, "");
    };
    expectStopObeyed(
        Ends::InOrder, [&minimised] { return fs::exists(minimised); }, minimise);
}

// A level being read when the request comes is read to its end, then the program ends in order.
TEST_F(StopRequest, EndsTheProgramInOrderOnceTheLevelBeingReadIsIn)
{
    makeGameFolder(true, true);
    expectStopObeyed(
        Ends::InOrder, [this] { return logged(std::string("Loading level ") + BIG_LEVEL); },
        [] { requestLoad(BIG_LEVEL, false, false); });
    EXPECT_TRUE(logged(std::string("Loading level ") + BIG_LEVEL + " done!")) << logFile();
}

// A save being written when the request comes is completed and put in place, then the program
// ends in order: the player's save is kept, and nothing is left beside it.
TEST_F(StopRequest, EndsTheProgramInOrderOnceTheSaveBeingWrittenIsInPlace)
{
    makeGameFolder(true, true);
    const std::string save = (dataFolder() / "Player.sav").string();
    const auto bigSave = [&save] {
        if (!loadLevel(BIG_LEVEL, false, false))
            _exit(13);
        requestCompile(save);
    };
    expectStopObeyed(
        Ends::InOrder, [this] { return logged("COMPILING SCENEMANAGER"); }, bigSave);
    std::string state;
    ASSERT_NO_THROW(state = inflateSnapshotFile(save));
    EXPECT_NE(state.find("object" + std::to_string(BIG_LEVEL_OBJECTS - 1)), std::string::npos)
        << "the whole level is in the save";
    EXPECT_FALSE(fs::exists(save + ".tmp"));
}

// Another program holding the pointer (another copy of the game in full screen, an open
// menu, a screen lock) keeps SDL's X11 driver retrying its own grab inside the start of the
// full screen, a call that does not come back while the grab is held: the watchdog ends the
// program, and the next copy finds the data folder free.
TEST_F(StopRequest, EndsTheProgramWhoseFullScreenWaitsForAnotherProgramsPointerGrab)
{
    makeGameFolder(true);
    const test::PrivateXServer display(640, 480);
    ASSERT_TRUE(display.ready()) << display.failure();
    const test::XPointerGrab grab;
    ASSERT_TRUE(grab.held()) << grab.failure();
    // A new player's profile plays in full screen.
    expectStopObeyed(
        Ends::ByTheWatchdog, [this] { return logged("Init screen"); }, [] {},
        [] { setenv("SDL_VIDEODRIVER", "x11", 1); });
    if (HasFatalFailure())
        return;
    EXPECT_NE(logFile().find("held up in a call that does not come back: last seen "), std::string::npos) << logFile();
    const platform::DataFolderLock next(dataFolder().string());
    EXPECT_TRUE(next.held()) << next.failure();
}

} // namespace
} // namespace vantor
